/*
 * Fills the thermodynamics control with a case's streams and carries the user's edits back to the
 * data set. Loading takes each stream from the data set's saved collection or rebuilds it from the
 * records, then three passes complete ranges, levels and points. Keeping changes runs the other
 * way: it settles open edits and blank levels, may ask the user, stores, and hands the control's
 * collection to the data set. The stream-change handler loads first if needed, then brings tree,
 * selection list and status bar into line. The streams' Changed marks tie these steps together, so
 * loading ends with them cleared.
 */
#include "browser/logic/thermo_view.h"

#include <algorithm>

#include "datamodel/model/data_set.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/stream_sheet.h"
#include "platform/ui.h"

namespace keld::browser::thermo {

namespace {

std::int16_t readInteger(DBDataSet& ds, std::int16_t record, std::int16_t item,
                         std::int16_t index) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(record, item, index, 1, v, type);
  return v.iIntVal();
}

// Stream s built from the records: its name, source and enumerated text;
// no range and no levels yet (the view's stream conditions give them).
void buildFromRecords(DBDataSet& ds, ThermoUnitSystem& units, std::int32_t s, ThermoStream& stream) {
  ThermoStreams one;
  std::int16_t count = 0;
  // The new stream's name and enumerated text as the count adjustment
  // gives them, from a collection that holds streams up to s.
  for (std::int32_t i = 1; i < s; ++i) one.Add();
  // The temporary collection already holds s - 1 blank streams, so the count adjustment adds and
  // fills just stream s. For s = 3, two blanks are added, the count becomes 3, and only the third
  // is read from the records.
  count = static_cast<std::int16_t>(s);
  sb_SyncThermoStreamCount(ds, units, one, count);
  const ThermoStream& built = *one.Item(s);
  stream.Name(built.Name());
  stream.StreamCode(built.StreamCode());
  if (ds.ProgramName() == "VRAN") stream.StreamOption(21);
  // Records are indexed from 0 and streams from 1, so stream 1 reads index 0.
  const auto index = static_cast<std::int16_t>(s - 1);
  const std::int16_t item3 = readInteger(ds, 302, 3, index);
  const std::int16_t item4 = readInteger(ds, 302, 4, index);
  std::optional<std::int32_t> code;
  // Item 4 matters only when item 3 is 3: 3 with 1 gives code 4, 3 with 2 gives code 3, and 3 with
  // anything else gives -1. For 8 and 9 no code is set, so the source copied from the adjusted
  // stream stays.
  switch (item3) {
    case 3: code = item4 == 1 ? 4 : item4 == 2 ? 3 : -1; break;
    case 4:
      platform::messageBox("The data for stream " + std::to_string(s) +
                               " was entered using BRAKE.\nHowever, the full configuration "
                               "information was not saved (for some reason).\nTherefore, the data "
                               "is displayed as <Direct Input>",
                           "", platform::kMbOk);
      code = 9;
      break;
    case 5: code = 9; break;
    case 8:
    case 9: break;
    default: code = -1; break;
  }
  if (code) stream.DataSource(ThermoStream::DataSourceName(*code));
  // The value the stream's first level reports (its molecular weight) is
  // the stream's, which the store writes back to every level.
  {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    ds.sb_getInputValue(303, 12, index, 1, v, type);
    const std::string text = datamodel::trimBlanks(v.sStrVal());
    if (!text.empty() && text != "*") stream.MolecularWeight(text);
  }
  // A range of 0 to 0 and an empty level list are what the later range and level passes look for;
  // other values here would make them skip the stream.
  stream.LowTemperature(0.0);
  stream.HighTemperature(0.0);
  stream.Levels(datamodel::ThermoLevels{});
  stream.Changed(false);
}

}  // namespace

std::int32_t fn_lLoadPropertiesView(DBDataSet& dataSet, ThermoUnitSystem& units,
                                    ThermoControl& control, bool& loaded) {
  // Set ahead of the early return, so a changed unit set reaches a view that is already loaded.
  units.UnitsSet(dataSet.ThermoUnitsSet);
  if (loaded) return 0;
  // The streams of an earlier file go: the view holds the current file's.
  control.DropStreams();
  ThermoStreams& streams = control.Streams();
  // The case holds at most the collection's 16 streams.
  const std::int32_t n = std::min<std::int32_t>(dataSet.NumberOfStreams(), datamodel::kThermoMaxStreams);
  const datamodel::ThermoStreams* saved = dataSet.StreamData.get();
  for (std::int32_t s = 1; s <= n; ++s) {
    ThermoStream* stream = streams.Add();
    if (!stream) break;
    const ThermoStream* copy = saved ? saved->Item(s) : nullptr;
    // A saved stream is copied only if it was readable. With 2 saved streams and 3 in the case,
    // stream 3 just gets its name and a range still to be filled. An empty saved collection sends
    // every stream to the records.
    if (copy && !copy->KeptElement()) {
      copy->CopyTo(*stream);
      stream->Changed(false);
    } else if (saved && saved->Count() > 0 && s > saved->Count()) {
      stream->Name("Stream " + std::to_string(s));
      stream->LowTemperature(0.0);
      stream->HighTemperature(0.0);
    } else {
      buildFromRecords(dataSet, units, s, *stream);
    }
  }
  // These two passes fill only streams without a range or without levels, so copied streams keep
  // their own. The points pass comes last and also clears every Changed mark, including any set on
  // the way.
  sb_SetStreamTemperatureRanges(dataSet, units, streams);
  sb_SetStreamPressureLevels(dataSet, units, streams);
  sb_LoadPropertyPoints(dataSet, streams, units);
  control.DefinitionsFile(dataSet.ThermoDefsFileName);
  dataSet.ThermoInitialized = true;
  if (!dataSet.ThermoCases.empty())
    control.Cases(dataSet.ThermoCases);
  else
    control.Cases(control.CreateCases(streams.Count()));
  loaded = true;
  return 0;
}

void sb_KeepPropertyChanges(DBDataSet* dataSet, ThermoUnitSystem& units, ThermoControl& control,
                            bool loaded, const std::function<void()>& dataChanged) {
  if (!loaded) return;
  std::int16_t response = 0;
  // Response 2 ends the step before anything is stored or handed over.
  control.EndEdit(response);
  if (response == 2) return;
  ThermoStreams& streams = control.Streams();
  bool changed = false, notSetHere = false;
  for (std::int32_t k = 1; k <= streams.Count(); ++k) {
    ThermoStream& stream = *streams.Item(k);
    datamodel::ThermoLevels& levels = stream.Levels();
    // From here on each stream has at least one level; a single level without a pressure is
    // accepted without a question.
    if (levels.Count() == 0) levels.Add();
    if (levels.Count() >= 2) {
      std::vector<std::int32_t> empty;
      for (std::int32_t l = 1; l <= levels.Count(); ++l)
        if (!levels.Item(l)->Pressure()) empty.push_back(l);
      if (!empty.empty()) {
        const int answer = platform::messageBox(
            kEmptyLevelsPrompt, "Stream " + std::to_string(k),
            platform::kMbYesNo | platform::kMbDefButton2 | platform::kMbIconQuestion);
        if (answer != platform::kIdYes) return;
        // Removed from the highest number down, so the numbers still to come stay valid: with 2
        // and 4 empty, removing 2 first would turn 4 into 3.
        for (auto it = empty.rbegin(); it != empty.rend(); ++it) levels.Remove(*it);
      }
    }
    if (stream.Changed()) {
      changed = true;
      if (stream.DataSource() == ThermoStream::DataSourceName(-1)) notSetHere = true;
    }
  }
  if (changed) {
    // Yes is preset, so ordinary changes are stored without a question.
    int answer = platform::kIdYes;
    if (notSetHere)
      answer = platform::messageBox(std::string(kNotSetHerePrompt) + "\n\n" + kChangedPrompt, "",
                                    platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdYes) {
      if (dataSet) {
        // Checked before the points are cleared below, so a refused store leaves the streams'
        // points as they were.
        if (const std::optional<std::string> refusal = fn_sStoreRefusal(*dataSet, streams)) {
          platform::messageBox(*refusal, "", platform::kMbOk | platform::kMbIconExclamation);
          return;
        }
      }
      for (std::int32_t k = 1; k <= streams.Count(); ++k) {
        ThermoStream& stream = *streams.Item(k);
        // A source without a code compares unequal to all three numbers, so such a stream keeps
        // its points. The clearing covers unchanged streams too.
        const std::optional<std::int32_t> code = stream.DataSourceCode();
        if (code == -1 || code == 3 || code == 4)
          for (std::int32_t l = 1; l <= stream.Levels().Count(); ++l)
            stream.Levels().Item(l)->Points(datamodel::ThermoPoints{});
      }
      if (dataSet) sb_StoreThermoStreams(*dataSet, units, streams);
    }
    if (answer == platform::kIdYes || answer == platform::kIdNo) {
      for (std::int32_t k = 1; k <= streams.Count(); ++k) streams.Item(k)->Changed(false);
      if (dataChanged) dataChanged();
    }
  }
  // Also reached when nothing changed and after No or Cancel; only the early returns above skip
  // it.
  if (dataSet) {
    dataSet->StreamData = control.SharedStreams();
    dataSet->ThermoCases = control.Cases();
  }
}

void NORVThermo1_StreamsChanged(BrowserCore& core, ThermoUnitSystem& units, ThermoControl& control) {
  TreeNode* properties = nullptr;
  for (TreeNode* node : core.TreeView1.Nodes())
    if (node->Text == kPhysicalProperties) {
      properties = node;
      break;
    }
  if (properties) {
    DBDataSet& ds = core.fn_GetDataSet();
    // The loaded flag is passed by reference, so only the first call fills the control and later
    // ones keep its edits.
    fn_lLoadPropertiesView(ds, units, control, core.m_bPropertiesLoaded);
    ThermoStreams& streams = control.Streams();
    std::int32_t i = 1;
    for (TreeNode* child : properties->Children()) {
      // Nodes and streams are paired by position, the first child with stream 1.
      if (i > streams.Count()) break;
      child->Text = streams.Item(i)->Name();
      for (ComboItem& entry : core.ImageCombo1)
        if (entry.Tag == child->Tag) entry.Text = child->Text;
      // The control is asked about completeness only for package streams; any other stream counts
      // as complete.
      const bool complete = !fn_bThermoPackageStream(static_cast<std::int16_t>(i), ds) ||
                            control.StreamComplete(i);
      const std::string picture = complete ? "Checked" : "Error";
      if (picture != child->Image) core.sb_SetNodeStatus(*child, picture);
      ++i;
    }
  }
  // Read after the loop, because a status set on a child can change the first node's picture. An
  // empty tree shows as complete.
  const std::vector<TreeNode*> nodes = core.TreeView1.Nodes();
  const bool error = !nodes.empty() && nodes.front()->Image == "Error";
  core.StatusBar1[2] = error ? StatusPanel{"InputIncomplete", "Input incomplete"}
                             : StatusPanel{"InputComplete", "Input complete"};
}

}  // namespace keld::browser::thermo
