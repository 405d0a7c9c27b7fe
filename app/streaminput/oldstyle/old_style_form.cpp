/*
 * Edits stream headers through one tab per stream and pressure level. Form_Load reads the property
 * table into m_colStreams, sb_ShowStream copies one record into fields, sb_SaveStreamFromControls
 * copies it back, and sb_StoreTheStreamValues writes the records to the input. Handlers only mark
 * gbPropertyDataChanged, so a store that should include the shown panel has to be preceded by a
 * save. Records, tabs, tags, giPPSetFromComponents and m_iStreamUnits run parallel by tab index,
 * in order of stream and then level, and adding or deleting a level must move them together.
 */
#include "app/streaminput/oldstyle/old_style_form.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/input_reset.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_level_units.h"
#include "app/streaminput/typed_number.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using datamodel::trimBlanks;

// Data-source positions of the list (the property databank's order).
constexpr int kDirectInput = 0, kMixture = 1, kUserDatabank = 2, kFortyComponents = 3,
              kThermoPackage = 4, kThermoDirect = 5, kPpds = 6;
// Stream-type enumeration positions that open the advanced form's
// non-Newtonian and fuel modes.
constexpr std::int16_t kNonNewtonianType = 7, kFlueGasType = 8;
// The forty-component databank's list: the component record's position 7.
constexpr std::int16_t kDatabankListItem = 7;

StreamItems& cachedItems() {
  static StreamItems items;
  return items;
}
// Address of the item table the cached positions were found in. It is only compared, never
// dereferenced.
const void* cachedTable = nullptr;

// Finds items by their label instead of by fixed numbers. The positions are relative to the first
// record's iItemIndex: with an index of 20, a label found at table item 23 is stored as 3. An item
// whose label is absent keeps its negative start value, which the helpers below treat as missing.
// An empty table returns before record 0 is read.
StreamItems findItems() {
  StreamItems found;
  if (!gxtProperty.records || gxtProperty.records->Count() < 1) return found;
  const datamodel::RecordType record = *gxtProperty.records->Item(0);
  // Cut to what the item table really holds, so a record that claims more items than there are
  // does not read past its end.
  const std::int16_t count = static_cast<std::int16_t>(
      std::min<std::int32_t>(record.iItemCount, gxtProperty.items->Count() - record.iItemIndex));
  struct Named {
    const char* label;
    std::int16_t* position;
  };
  const Named names[] = {{"Stream Number", &found.streamNumber},
                         {"Stream Data Form", &found.dataForm},
                         {"Data Source", &found.source},
                         {"User Databank Code", &found.code},
                         {"Number of Components", &found.components},
                         {"Phase", &found.phase},
                         {"VLE Method", &found.vle},
                         {"Mixing Rules", &found.mixing},
                         {"Units", &found.units},
                         {"Lower Temperature Limit", &found.lowerLimit},
                         {"Stream Name", &found.name},
                         {"Stream Molecular Weight", &found.molWeight},
                         {"Pressure Dependence", &found.pressDep},
                         {"Reference Pressure", &found.refPress},
                         {"Flowrate for Heat Load Data", &found.flowRate},
                         {"Upper Temperature Limit", &found.upperLimit},
                         {"T-h-x Override", &found.override},
                         {"Stream Type", &found.streamType},
                         {"Reference Shear Rate", &found.shearRate},
                         {"Power-law Exponent at Lower End", &found.lowerExponent},
                         {"Power-law Exponent at Upper End", &found.upperExponent},
                         {"Vapour Diffusion Coefficient", &found.diffusion},
                         {"Temperature for Diffusion Coefficient", &found.diffusionTemperature}};
  for (std::int16_t p = 0; p < count; ++p) {
    const std::string label = trimBlanks(
        gxtProperty.items->Item(static_cast<std::int16_t>(record.iItemIndex + p))->sLabel);
    // The first item with a label wins, because a position already found is no longer negative and
    // a later duplicate is passed over.
    for (const Named& n : names)
      if (label == n.label && *n.position < 0) *n.position = p;
  }
  return found;
}

const StreamItems& it() { return streamItems(); }

// A missing item reads as a default value, so callers need no test of their own before they take
// its number or text.
datamodel::ItemDataType value(std::int16_t item, std::int16_t stream, std::int16_t level) {
  if (item < 0) return {};
  return streamInputValue(301, item, stream, level);
}

// The help context of an item (its read sets glHelpIndex).
std::int32_t helpContext(std::int16_t item, std::int16_t stream, std::int16_t level) {
  // Zero for a missing item, and no read takes place, so glHelpIndex keeps its earlier value.
  if (item < 0) return 0;
  (void)value(item, stream, level);
  return glHelpIndex;
}

// Writes a value with all three members set; a value equal to the stored
// one is left as it stands (a number of the same value, "*" or nothing for
// 0; the same trimmed text), so an unedited store changes nothing the deck
// or the engine reads.
bool sameNumber(const datamodel::ItemDataType& held, std::int16_t integer) {
  const std::string text = trimBlanks(held.sStrVal());
  if (text.empty() || text == "*") return integer == 0;
  return held.iIntVal() == integer && CIntlSafeDbl(text) == integer;
}

// Writes without any comparison or test for a missing item; put, putNumber and putChoice add
// those. Callers use it directly when the value has to be written even if it looks unchanged.
void write(std::int16_t item, std::int16_t stream, std::int16_t level, std::int16_t integer,
           float real, const std::string& text) {
  datamodel::ItemDataType v;
  v.iIntVal(integer);
  v.fFloatVal(real);
  v.sStrVal(text);
  std::int16_t type = 0;
  sb_PutInputValue(301, item, stream, level, v, type);
}

// Skips the write only when integer and trimmed text both match and the text is not blank. The
// real number is not compared, and a blank text is written each time.
void put(std::int16_t item, std::int16_t stream, std::int16_t level, std::int16_t integer,
         float real, const std::string& text) {
  if (item < 0) return;
  const datamodel::ItemDataType held = value(item, stream, level);
  if (held.iIntVal() == integer && trimBlanks(held.sStrVal()) == trimBlanks(text) &&
      !trimBlanks(text).empty())
    return;
  write(item, stream, level, integer, real, text);
}

// Goes through sameNumber, so writing 0 over a blank or "*" leaves the store as it is, and a level
// that never had the number does not gain a "0".
void putNumber(std::int16_t item, std::int16_t stream, std::int16_t level, std::int16_t n) {
  if (item < 0 || sameNumber(value(item, stream, level), n)) return;
  write(item, stream, level, n, static_cast<float>(n), datamodel::integerText(n));
}

// An enumeration written by position, with the position's display text.
void putChoice(std::int16_t item, std::int16_t stream, std::int16_t level, std::int16_t position) {
  // The texts are indexed by enumeration position. A position outside the list, such as -1 for no
  // selection, is stored with its number as the text.
  const std::vector<std::string> texts = groupChoiceTexts(gxtProperty, item);
  const datamodel::ItemDataType held = value(item, stream, level);
  // A value not given (a level the form added) is written all the same.
  if (held.iIntVal() == position && !trimBlanks(held.sStrVal()).empty()) return;
  put(item, stream, level, position, static_cast<float>(position),
      position >= 0 && position < static_cast<int>(texts.size())
          ? texts[static_cast<std::size_t>(position)]
          : datamodel::integerText(position));
}

// The pointer lives in a function static and is null until setThermoCases is called. Nothing here
// deletes it, so whoever sets it must keep the object alive while it is set.
ThermoCases*& thermoCases() {
  static ThermoCases* cases = nullptr;
  return cases;
}

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// Looks the labels up again when gxtProperty.items points to another table. A table changed in
// place keeps its address and is not noticed here, which is why Form_Load calls refreshStreamItems
// itself.
const StreamItems& streamItems() {
  if (cachedTable != gxtProperty.items.get()) refreshStreamItems();
  return cachedItems();
}

void refreshStreamItems() {
  cachedItems() = findItems();
  cachedTable = gxtProperty.items.get();
}

ThermoCases* objThermoCases() { return thermoCases(); }
// Returns the pointer that was set before, so a caller can put it back afterwards.
ThermoCases* setThermoCases(ThermoCases* cases) { return std::exchange(thermoCases(), cases); }

// Several positions share a pressure unit: 0 and 3 are both bars, 2 and 4 both kgf/cm². A position
// outside 0 to 4, including -1 for no selection, gives an empty label.
std::string pressureUnitsLabel(int position) {
  switch (position) {
  case 0:
  case 3: return "bars";
  case 1: return "psi";
  case 2:
  case 4: return "kgf/cm" + gsSquareSign;
  default: return {};
  }
}

OldStyleProperties::OldStyleProperties(std::function<PropertyLineTables()> tables)
    : tables_(std::move(tables)) {}

// Without a supplier the result is a set of default families; clearLevel and
// sb_ShiftPropertyArrays test each family's data pointer before using it.
PropertyLineTables OldStyleProperties::tables() const {
  return tables_ ? tables_() : PropertyLineTables{};
}

// Bounds every loop over streams, so the arrays of 16 are not overrun. For KELD the count is cut
// further: a stream count of 4 gives 2 when the second stream is in use and 1 otherwise.
std::int16_t OldStyleProperties::streamsWalked() const {
  std::int16_t n = std::clamp<std::int16_t>(giStreamCount, 0, 16);
  if (gsProgramName == "KELD") n = std::min<std::int16_t>(n, gbSecondStreamInUse() ? 2 : 1);
  return n;
}

// Adds up the form's own level counts, which may be ahead of giPressureLevelCounts until the next
// store.
std::int16_t OldStyleProperties::totalLevels() const {
  int total = 0;
  for (std::int16_t s = 0; s < streamsWalked(); ++s)
    total += levels[static_cast<std::size_t>(s)];
  return static_cast<std::int16_t>(total);
}

std::string OldStyleProperties::statusText(int tab) const {
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return {};
  const StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  return "Stream" + datamodel::signedNumberText(d.Stream) + ": Pressure Level" +
         datamodel::signedNumberText(d.level);
}

TabLayout OldStyleProperties::layout(int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                                     int stripTop) const {
  return arrangeTabs(giNumPPDataSets, tabHeight, tabsPerRow, panelWidth, panelHeight, stripTop);
}

// Maps a control name to the help number collected while loading. A control not listed falls back
// to the help of the form as a whole.
std::int32_t OldStyleProperties::helpOf(const std::string& control) const {
  if (control == "tbName") return fields.tbNameTag;
  if (control == "ddlPhase") return fields.ddlPhaseTag;
  if (control == "ddlDataSource") return fields.ddlDataSourceTag;
  if (control == "ddlCode") return fields.ddlCodeTag;
  if (control == "tbRefPress") return fields.tbRefPressTag;
  if (control == "cbPressDep") return fields.cbPressDepTag;
  if (control == "ddlUnits") return fields.ddlUnitsTag;
  if (control == "ssTab_Streams") return kOldStyleTabHelp;
  return kOldStyleHelp;
}

// Returns false, before any stream record is read, when the case has too many data sets. Otherwise
// the order matters: the databank entries must be in place before sb_ShowStream fills the code
// list, and the records before the first tab is shown.
bool OldStyleProperties::Form_Load() {
  refreshStreamItems();
  levels.fill(0);
  for (std::int16_t s = 0; s < 16; ++s)
    levels[static_cast<std::size_t>(s)] = std::clamp<std::int16_t>(giPressureLevelCounts[s], 0, 10);
  // A stream without levels counts as one set because sb_GetTheStreamValues gives it one: levels
  // of 0 and 3 make 1 + 3 = 4 sets.
  int sets = 0;
  for (std::int16_t s = 0; s < streamsWalked(); ++s)
    sets += std::max<std::int16_t>(1, levels[static_cast<std::size_t>(s)]);
  if (sets > kMaxStreamDataSets) {
    platform::messageBox("The case has " + std::to_string(sets) +
                             " stream data sets (streams and pressure levels); the form takes at "
                             "most " +
                             std::to_string(kMaxStreamDataSets) + ".",
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // While this is set, the change handlers do not mark the data as changed, so filling the
  // controls does not look like an edit.
  m_bLoading = true;
  platform::BusyPointer busy;
  MainForm().StatusCaption("Loading Stream Input Form");
  m_bCancelled = false;
  gbPropertyDataChanged = false;
  m_objUserDataBank.SetupDataBank(3, gsSUDBName, "");
  m_iUserDBEntryCount = 0;
  m_iUserDBMaxNumber = 0;
  m_objUserDataBank.GetDataItems(m_iUserDBEntryCount, m_iUserDBMaxNumber);
  // The count is held between 0 and the number of entries really present, since fillCodeList
  // indexes colBankItems with it. A reported 12 with 10 entries becomes 10, and a negative count
  // becomes 0.
  m_iUserDBEntryCount = static_cast<std::int16_t>(std::min<std::size_t>(
      m_objUserDataBank.colBankItems.size(),
      static_cast<std::size_t>(std::max<std::int16_t>(0, m_iUserDBEntryCount))));
  sb_GetTheStreamValues();
  fields.selectedTab = 0;
  if (!m_colStreams.empty()) sb_ShowStream(0);
  MainForm().StatusCaption(statusText(0));
  // Remembered so that a change event repeating the loaded name is ignored by tbName_Change.
  m_sLastName = fields.tbName;
  m_bLoading = false;
  loaded = true;
  // The provider captures this and builds its list from the records at each call, so it reflects
  // levels added or deleted later. It must not outlive the form's records; discard() takes it out.
  setStreamDataSetProvider([this] {
    std::vector<StreamDataSet> sets;
    for (std::size_t t = 0; t < m_colStreams.size(); ++t) {
      const StreamData& d = m_colStreams[t];
      sets.push_back({d.Stream, d.level, d.Name,
                      t < giPPSetFromComponents.size() && giPPSetFromComponents[t] == 1});
    }
    return sets;
  });
  return true;
}

// Rebuilds the records and the per-tab arrays from the stored values, walking streams and then
// levels. sb_StoreTheStreamValues walks in the same order and pairs records with levels purely by
// counting, so the two loops must stay alike.
void OldStyleProperties::sb_GetTheStreamValues() {
  m_colStreams.clear();
  fields.tabs.clear();
  fields.tabTags.clear();
  m_iStreamUnits.fill(0);
  giPPSetFromComponents.fill(0);
  int t = 0;
  for (std::int16_t s = 0; s < streamsWalked(); ++s) {
    std::int16_t& count = levels[static_cast<std::size_t>(s)];
    // A stream without levels gets one in both the form's count and the input's, so that it has a
    // tab to edit. count is a reference, so the loop below sees the 1.
    if (count == 0) count = giPressureLevelCounts[static_cast<std::size_t>(s)] = 1;
    for (std::int16_t l = 1; l <= count && t < kMaxStreamDataSets; ++l) {
      StreamData d;
      d.Stream = static_cast<std::int16_t>(s + 1);
      d.level = l;
      // Ten times the stream number plus the level: stream 2, level 3 gives 23. With at most 10
      // levels the tags stay distinct, since stream 1, level 10 gives 20 and stream 2 starts at
      // 21.
      d.Tag = static_cast<std::int16_t>(10 * (s + 1) + l);
      d.Phase = value(it().phase, s, l).iIntVal();
      d.Source = value(it().source, s, l).iIntVal();
      const std::int16_t m = value(it().components, s, l).iIntVal();
      const std::int16_t c = value(it().code, s, l).iIntVal();
      const std::string name = trimBlanks(value(it().name, s, l).sStrVal());
      std::string caption;
      // A blank stored name is replaced by a default that depends on the program. The default goes
      // into the record as well as the caption, so a later store writes it as the stream's name.
      if (!name.empty()) {
        d.Name = caption = name;
      } else if (gsProgramName != "QORT" && gsProgramName != "TANLO") {
        d.Name = caption = "Stream" + datamodel::signedNumberText(s + 1);
      } else {
        d.Name = s == 0 ? "(Hot) Stream 1" : s == 1 ? "(Cold) Stream 2" : "";
        caption = d.Name;
      }
      if (t == 0) fields.tbNameTag = helpContext(it().name, s, l);
      sb_AbbreviateCaption(caption, 8);
      fields.tabs.push_back(caption);
      fields.tabTags.push_back(d.Tag);
      // The mixture rule, for the databank code a mixture is stored as.
      std::int16_t& fromComponents = giPPSetFromComponents[static_cast<std::size_t>(t)];
      // More than one component means a mixture, whatever code is held. With a single component a
      // positive code keeps the source; without one the choice rests on the name, below.
      if (d.Source == kMixtureStoredSource && m > 1) {
        d.Source = kMixture;
        fromComponents = 1;
      } else if (d.Source == kMixtureStoredSource && m == 1 && c > 0) {
        fromComponents = 1;
      } else if (d.Source == kMixtureStoredSource && m == 1) {
        // With one component and no code, the name is looked up in the component list. A match is
        // written to the input during loading, and the later read of DBCode then picks up that new
        // code. No match turns the set into a mixture.
        const int k = fortyComponentPosition(d.Name);
        if (k > 0) {
          putNumber(it().code, s, l, static_cast<std::int16_t>(k));
          fromComponents = 0;
        } else {
          d.Source = kMixture;
          fromComponents = 1;
        }
      }
      // Indexed by stream number, from 1, unlike the arrays indexed by tab. All levels of a stream
      // share the slot, so the last level read decides its value.
      m_iStreamSource[static_cast<std::size_t>(s + 1)] = d.Source;
      // DBCode has two meanings: for the two databanks it is the item code, for the other known
      // sources it is the stream type. A source outside 0 to 6 leaves the record's default.
      if (d.Source == kUserDatabank || d.Source == kFortyComponents)
        d.DBCode = value(it().code, s, l).iIntVal();
      else if (d.Source >= kDirectInput && d.Source <= kPpds)
        d.DBCode = value(it().streamType, s, l).iIntVal();
      // Blank, "0" and "*" all show as an empty box. Any other value is formatted from the stored
      // number and not from its text.
      const std::string pressure = trimBlanks(value(it().refPress, s, l).sStrVal());
      if (!pressure.empty() && pressure != "0" && pressure != "*")
        d.RefPress = putRealText(value(it().refPress, s, l).fFloatVal());
      d.pressDepCode = value(it().pressDep, s, l).iIntVal();
      // The box has two states but the stored code has more, so the code read is kept in
      // pressDepCode. A store can then give back a 0 or 1 that the user never touched.
      d.PressDep = d.pressDepCode == 2 ? 1 : 0;
      d.UNITS = value(it().units, s, l).iIntVal();
      d.PressLabel = pressureUnitsLabel(d.UNITS);
      d.AddPStatus = 1;
      m_iStreamUnits[static_cast<std::size_t>(t)] = d.UNITS;
      m_colStreams.push_back(d);
      ++t;
    }
  }
  giNumPPDataSets = static_cast<std::int16_t>(t);
  // Lists and help numbers are the same for every data set, so they are taken once, with stream 0
  // and level 1 standing for all.
  fields.ddlPhase.entries = groupChoiceTexts(gxtProperty, it().phase);
  fields.ddlDataSource.entries = groupChoiceTexts(gxtProperty, it().source);
  fields.ddlUnits.entries = groupChoiceTexts(gxtProperty, it().units);
  fields.ddlPhaseTag = helpContext(it().phase, 0, 1);
  fields.ddlDataSourceTag = helpContext(it().source, 0, 1);
  fields.ddlUnitsTag = helpContext(it().units, 0, 1);
  fields.tbRefPressTag = helpContext(it().refPress, 0, 1);
  fields.cbPressDepTag = helpContext(it().pressDep, 0, 1);
}

// Fills entries and itemData side by side. The list index is only a place on screen; itemData
// carries the code that is stored, and the two differ once entries have been removed. The
// selection is left to the caller.
void OldStyleProperties::fillCodeList(int source) {
  ListState& list = fields.ddlCode;
  list.entries.clear();
  list.itemData.clear();
  if (source == kUserDatabank) {
    fields.lCode = "Code";
    fields.ddlCodeTag = helpContext(it().code, 0, 1);
    // An empty databank still gets one entry, with code 0, so the list is not blank. The store
    // tests the entry count again and writes a blank name for it.
    if (m_iUserDBEntryCount < 1) {
      list.entries.push_back(kNoDatabank);
      list.itemData.push_back(0);
    } else {
      for (std::int16_t e = 0; e < m_iUserDBEntryCount; ++e) {
        list.entries.push_back(
            trimBlanks(m_objUserDataBank.colBankItems[static_cast<std::size_t>(e)].second));
        list.itemData.push_back(e);
      }
    }
    return;
  }
  if (source == kFortyComponents) {
    fields.lCode = "Code";
    fields.ddlCodeTag = helpContext(it().code, 0, 1);
    list.entries = groupChoiceTexts(gxtComp, kDatabankListItem);
    for (std::size_t k = 0; k < list.entries.size(); ++k)
      list.itemData.push_back(static_cast<std::int16_t>(k));
    return;
  }
  fields.lCode = "Stream Type";
  fields.ddlCodeTag = helpContext(it().streamType, 0, 1);
  list.entries = groupChoiceTexts(gxtProperty, it().streamType);
  for (std::size_t k = 0; k < list.entries.size(); ++k)
    list.itemData.push_back(static_cast<std::int16_t>(k));
  // Must follow the numbering above, so that each remaining entry keeps its original enumeration
  // position.
  sb_RemoveUnavailableStreamTypes();
  // Provisional for the known sources: both callers go on to sb_EnableForDataSource, which sets
  // the button again for sources 0 to 6.
  if (source != kMixture) fields.Com_PropertyTable = true;
}

// Drops the types that the running program does not offer, matching on upper-case text. Entry and
// code are erased together: for FURN, once position 7 is gone, position 8 sits at index 7 but
// still carries 8.
void OldStyleProperties::sb_RemoveUnavailableStreamTypes() {
  ListState& list = fields.ddlCode;
  // Runs from the end, so an erase shifts only entries already looked at. The test comes before
  // the decrement, which keeps the unsigned index from wrapping on an empty list.
  for (std::size_t k = list.entries.size(); k-- > 0;) {
    const std::string text = upper(list.entries[k]);
    if ((gsProgramName != "GIRD" && text.find("NON-NEWTONIAN") != std::string::npos) ||
        (gsProgramName != "FURN" && text.find("FLUE GAS") != std::string::npos)) {
      list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(k));
      list.itemData.erase(list.itemData.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

// Sets the level buttons from the counts first and then lets the source override them, so
// thermodynamic and PPDS sources end with both off. A level can be deleted only while the stream
// has at least two, so its last one stays.
void OldStyleProperties::sb_EnableForDataSource(int source, std::int16_t stream) {
  if (stream >= 1 && stream <= 16) {
    const std::int16_t n = levels[static_cast<std::size_t>(stream - 1)];
    fields.Com_DelPressure = n >= 2;
    fields.Com_AddPressure = n < kMaxPressureLevelsAdded && giNumPPDataSets < kMaxStreamDataSets;
  }
  switch (source) {
  case kDirectInput:
    fields.Com_PropertyTable = true;
    fields.Com_PropertyTableCaption = "&Property Table...";
    fields.Com_Advanced = true;
    break;
  case kMixture:
  case kUserDatabank:
  case kFortyComponents:
    fields.Com_PropertyTable = false;
    fields.Com_Advanced = true;
    break;
  case kThermoPackage:
  case kThermoDirect:
    fields.Com_PropertyTable = true;
    fields.Com_PropertyTableCaption = "&View Properties...";
    fields.Com_Advanced = false;
    fields.Com_AddPressure = fields.Com_DelPressure = false;
    break;
  case kPpds:
    fields.Com_PropertyTable = false;
    fields.Com_Advanced = false;
    fields.Com_AddPressure = fields.Com_DelPressure = false;
    break;
  default: break;
  }
  // Sources 4 to 6 lock the header controls. No selection (-1) leaves them enabled.
  fields.headerEnabled = source < kThermoPackage || source > kPpds;
}

// The argument is the source position plus one, so 0 means no source is selected, 2 a mixture and
// 4 the forty-component databank. AdvanceType records which sub-form the button stands for; in the
// default case it keeps its earlier value.
void OldStyleProperties::sb_SetAdvancedButton(int k) {
  switch (k) {
  case 0:
    fields.Com_Advanced = true;
    fields.Com_AdvancedCaption = "Diffusion Coefficient...";
    AdvanceType = 3;
    break;
  case 2:
    fields.Com_Advanced = true;
    fields.Com_AdvancedCaption = "Specify Mixture...";
    AdvanceType = 1;
    break;
  case 4:
    fields.Com_Advanced = true;
    fields.Com_AdvancedCaption = "Temperature Range...";
    AdvanceType = 2;
    break;
  case 1:
  case 3: {
    fields.Com_Advanced = false;
    fields.Com_AdvancedCaption = "&Advanced...";
    // The stream type chosen, by its enumeration position.
    const ListState& list = fields.ddlCode;
    // Read from itemData, since the list index no longer equals the enumeration position after
    // removals. Without a valid selection the type is -1 and matches neither special case.
    const std::int16_t type =
        list.listIndex >= 0 && list.listIndex < static_cast<int>(list.itemData.size())
            ? list.itemData[static_cast<std::size_t>(list.listIndex)]
            : std::int16_t{-1};
    if (type == kNonNewtonianType) {
      AdvanceType = 4;
    } else if (type == kFlueGasType) {
      fields.Com_Advanced = true;
      fields.Com_AdvancedCaption = "Fuel / oxidant...";
      AdvanceType = 5;
    } else {
      AdvanceType = 5;
    }
    break;
  }
  default:
    fields.Com_Advanced = false;
    fields.Com_AdvancedCaption = "&Advanced...";
    break;
  }
}

// Fills the controls from one record without changing selectedTab or saving the panel shown
// before; callers do both. m_bLoading is false on return even if it was true on entry.
void OldStyleProperties::sb_ShowStream(int tab) {
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  const StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  m_bLoading = true;
  fields.tbName = d.Name;
  fields.ddlPhase.listIndex = d.Phase;
  fields.ddlDataSource.listIndex = d.Source;
  fields.Com_PropertyTable = false;
  fillCodeList(d.Source);
  // A code naming no entry selects nothing and is kept until the user picks.
  const auto at =
      std::find(fields.ddlCode.itemData.begin(), fields.ddlCode.itemData.end(), d.DBCode);
  fields.ddlCode.listIndex = at == fields.ddlCode.itemData.end()
                                 ? -1
                                 : static_cast<int>(at - fields.ddlCode.itemData.begin());
  // This order matters: both calls set Com_Advanced and the second has the last word. For direct
  // input the first turns it on, and the second turns it off again unless the type is flue gas.
  sb_EnableForDataSource(d.Source, d.Stream);
  sb_SetAdvancedButton(d.Source + 1);
  fields.tbRefPress = d.RefPress;
  fields.cbPressDep = d.PressDep;
  fields.ddlUnits.listIndex = d.UNITS;
  fields.lRefPressUnits = d.PressLabel;
  m_bLoading = false;
}

// Copies the controls into the record only; the input is untouched until sb_StoreTheStreamValues
// runs. pressDepCode is left alone because the store needs the code last held to interpret the
// box.
void OldStyleProperties::sb_SaveStreamFromControls(int tab) {
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  d.Name = fields.tbName;
  d.Phase = static_cast<std::int16_t>(fields.ddlPhase.listIndex);
  d.Source = static_cast<std::int16_t>(fields.ddlDataSource.listIndex);
  const ListState& code = fields.ddlCode;
  // With no valid selection the record keeps its code, so a code that names no entry survives a
  // save.
  if (code.listIndex >= 0 && code.listIndex < static_cast<int>(code.itemData.size()))
    d.DBCode = code.itemData[static_cast<std::size_t>(code.listIndex)];
  d.UNITS = static_cast<std::int16_t>(fields.ddlUnits.listIndex);
  d.RefPress = fields.tbRefPress;
  d.PressDep = fields.cbPressDep;
  d.PressLabel = fields.lRefPressUnits;
}

// Writes every record to the input, not only the shown one, and clears gbPropertyDataChanged. The
// units set of tab t goes into block t + 1, the same offset ddlUnits_Click uses.
void OldStyleProperties::sb_StoreTheStreamValues() {
  // The level counts and every data set's units set reach the input with
  // the values.
  for (std::int16_t s = 0; s < streamsWalked(); ++s)
    giPressureLevelCounts[static_cast<std::size_t>(s)] = levels[static_cast<std::size_t>(s)];
  // (a units position beyond the list's five names no set and is kept).
  for (std::size_t t = 0; t < m_colStreams.size() && t + 1 < giUnitsCurrentBlocks.size(); ++t)
    if (m_colStreams[t].UNITS >= 0 && m_colStreams[t].UNITS <= 4)
      giUnitsCurrentBlocks[t + 1][3] = unitSetOfPosition(m_colStreams[t].UNITS);
  std::size_t t = 0;
  for (std::int16_t s = 0; s < streamsWalked(); ++s) {
    for (std::int16_t l = 1; l <= levels[static_cast<std::size_t>(s)]; ++l) {
      // Stops this stream's levels when the records run out, so level counts larger than the
      // record list cannot index past its end.
      if (t >= m_colStreams.size()) break;
      const StreamData& d = m_colStreams[t];
      // The stream number is written on every level (a level the form added
      // holds none).
      if (trimBlanks(value(it().streamNumber, s, l).sStrVal()).empty() ||
          !sameNumber(value(it().streamNumber, s, l), static_cast<std::int16_t>(s + 1)))
        write(it().streamNumber, s, l, static_cast<std::int16_t>(s + 1), static_cast<float>(s + 1),
              datamodel::signedNumberText(s + 1));
      putChoice(it().phase, s, l, d.Phase);
      // The data form (item 2) is the reader's to derive: no line carries it.
      int k = -1;
      switch (d.Source) {
      case kDirectInput:
        putChoice(it().source, s, l, d.Source);
        putNumber(it().code, s, l, 0);
        putNumber(it().components, s, l, 0);
        putChoice(it().streamType, s, l, d.DBCode);
        k = 1;
        break;
      // The reverse of the mixture rule applied on loading. The code is set to 0 so that none is
      // left over from an earlier databank choice.
      case kMixture:
        // A mixture is stored as the databank code the engine reads so.
        putChoice(it().source, s, l, kMixtureStoredSource);
        putNumber(it().code, s, l, 0);
        // A level the form added is of the same components as the first.
        if (l > 1 && trimBlanks(value(it().components, s, l).sStrVal()).empty()) {
          // Taken from level 1, which this inner loop has already passed, and only when the later
          // level holds no count of its own.
          const std::int16_t n = value(it().components, s, 1).iIntVal();
          write(it().components, s, l, n, static_cast<float>(n), datamodel::integerText(n));
        }
        putChoice(it().streamType, s, l, d.DBCode);
        break;
      case kUserDatabank: {
        putChoice(it().source, s, l, d.Source);
        putNumber(it().components, s, l, 0);
        // A code outside the entries, or a databank without entries, stores a single blank as the
        // name and avoids indexing colBankItems out of range.
        const std::string name =
            m_iUserDBEntryCount < 1 || d.DBCode < 0 ||
                    d.DBCode >= static_cast<int>(m_objUserDataBank.colBankItems.size())
                ? std::string(" ")
                : trimBlanks(
                      m_objUserDataBank.colBankItems[static_cast<std::size_t>(d.DBCode)].second);
        put(it().code, s, l, d.DBCode, static_cast<float>(d.DBCode), name);
        k = 2;
        break;
      }
      case kFortyComponents:
        putChoice(it().source, s, l, d.Source);
        putNumber(it().components, s, l, 1);
        putNumber(it().code, s, l, d.DBCode);
        k = d.DBCode == 1 ? 4 : d.DBCode == 2 ? 3 : -1;
        break;
      case kThermoPackage:
        putChoice(it().source, s, l, d.Source);
        k = 8;
        break;
      case kThermoDirect:
        putChoice(it().source, s, l, d.Source);
        k = 9;
        break;
      default: putChoice(it().source, s, l, d.Source); break;
      }
      // Skipped when no case list is set, and for k = 8, where the stream's case text stays as it
      // is. Case numbers start at 1, hence s + 1, and a case is added and named first when the
      // list is too short for the stream.
      if (ThermoCases* cases = objThermoCases(); cases && k != 8) {
        if (cases->Count() < s + 1) {
          cases->Add();
          cases->Name(s + 1, "Stream" + datamodel::signedNumberText(s + 1));
        }
        cases->TakeText(s + 1, cases->CodeText(1, k));
      }
      // A reference pressure beyond the single range keeps the held value.
      const TypedNumber pressure = typedNumber(d.RefPress);
      // The typed text is compared with the held value as numbers, so an equal pressure spelled
      // differently is not rewritten. Clearing the box writes an empty value only if a number was
      // held before.
      const datamodel::ItemDataType heldPressure = value(it().refPress, s, l);
      const bool heldGiven = typedNumber(heldPressure.sStrVal()).kind == TypedNumber::Number;
      // After the message neither branch below applies, so the held pressure stays and the
      // remaining values of the set are still stored.
      if (pressure.kind == TypedNumber::Invalid) showInvalidInput();
      if (pressure.kind == TypedNumber::Number &&
          !(heldGiven && heldPressure.fFloatVal() == pressure.value))
        write(it().refPress, s, l, 0, pressure.value, d.RefPress);
      else if (pressure.kind == TypedNumber::NotGiven && heldGiven)
        write(it().refPress, s, l, 0, 0, "");
      // A ticked box gives 2. An unticked one gives 1 if the code was 2, and otherwise keeps the
      // code held: a 0 that was never ticked is put back as 0, not turned into 1.
      const std::int16_t dependence = d.PressDep == 1       ? std::int16_t{2}
                                      : d.pressDepCode == 2 ? std::int16_t{1}
                                                            : d.pressDepCode;
      putNumber(it().pressDep, s, l, dependence);
      putChoice(it().units, s, l, d.UNITS);
      put(it().name, s, l, 0, 0, d.Name);
      ++t;
    }
  }
  // Brings the kept codes in line with what was just stored. A set loaded with 0 and then ticked
  // now holds 2, so unticking it later stores 1; with the old 0 kept, it would store 0.
  for (StreamData& d : m_colStreams)
    d.pressDepCode = d.PressDep == 1 ? 2 : d.pressDepCode == 2 ? 1 : d.pressDepCode;
  gbPropertyDataChanged = false;
}

// Resets one level's header items to their defaults and overwrites its table slots. The stream is
// counted from 0 and the level from 1. The level counts are not touched, so the caller has to
// lower them.
void OldStyleProperties::clearLevel(std::int16_t s, std::int16_t level) {
  const std::int16_t n = giPropertyItemCount;
  const std::int16_t base = gxtProperty.records->Item(0)->iItemIndex;
  // Levels lie one after another, n items each: with n = 40, level 3 starts at 80 plus base. The
  // default is looked up by base + i alone, since the item table describes a single level.
  for (std::int16_t i = 0; i < n; ++i)
    sb_SetPropertyItemDefault(
        *gxtProperty.data->Item(s, static_cast<std::int16_t>((level - 1) * n + base + i)),
        *gxtProperty.items, static_cast<std::int16_t>(base + i));
  const PropertyLineTables families = tables();
  for (const PropertyLineFamily* f : {&families.mixture, &families.phaseComposition}) {
    if (!f->data || f->itemCount <= 0) continue;
    for (std::int16_t j = 0; j < f->itemCount; ++j)
      f->data->Item(s, static_cast<std::int16_t>((level - 1) * f->itemCount + j), 1E30F);
  }
  const PropertyLineFamily& pc = families.phaseComponent;
  if (pc.data && pc.records && pc.records->Count() > 0) {
    // At least 1, so a record with an item count of zero still has one slot per component handled.
    const std::int16_t stride = std::max<std::int16_t>(1, pc.records->Item(0)->iItemCount);
    for (std::int16_t c = 0; c < kPhaseComponentsPerLevel; ++c)
      for (std::int16_t p = 0; p < stride; ++p)
        pc.data->Item(s, phaseComponentSlot(pc, level, c, p), 1E30F);
  }
}

// Closes the gap left by level p by moving levels p + 1 to n down by one, headers and tables
// alike. Level n still holds its old values afterwards, so the caller clears it.
void OldStyleProperties::sb_ShiftPropertyArrays(std::int16_t s, std::int16_t p, std::int16_t n) {
  // Deleting the last level needs no move, so p equal to n returns here and clearLevel alone does
  // the work.
  if (p >= n || s < 0 || s > 15 || p < 1 || n > kPressureLevels) return;
  const std::int16_t count = giPropertyItemCount;
  const std::int16_t base = gxtProperty.records->Item(0)->iItemIndex;
  // Has to run upwards so that each level is read before it is overwritten: with p = 2 and n = 4,
  // level 3 goes to 2 and then 4 to 3. L * count is the offset of level L + 1.
  for (std::int16_t L = p; L < n; ++L)
    for (std::int16_t i = 0; i < count; ++i)
      gxtProperty.data->Item(s, static_cast<std::int16_t>((L - 1) * count + base + i))
          ->CopyItem(*gxtProperty.data->Item(s, static_cast<std::int16_t>(L * count + base + i)));
  // Every table of the later levels moves with their headers.
  const PropertyLineTables families = tables();
  for (const PropertyLineFamily* f : {&families.mixture, &families.phaseComposition}) {
    if (!f->data || f->itemCount <= 0) continue;
    for (std::int16_t L = p; L < n; ++L)
      for (std::int16_t j = 0; j < f->itemCount; ++j)
        f->data->Item(s, static_cast<std::int16_t>((L - 1) * f->itemCount + j),
                      f->data->Item(s, static_cast<std::int16_t>(L * f->itemCount + j)));
  }
  const PropertyLineFamily& pc = families.phaseComponent;
  if (pc.data && pc.records && pc.records->Count() > 0) {
    const std::int16_t stride = std::max<std::int16_t>(1, pc.records->Item(0)->iItemCount);
    for (std::int16_t L = p; L < n; ++L)
      for (std::int16_t c = 0; c < kPhaseComponentsPerLevel; ++c)
        for (std::int16_t q = 0; q < stride; ++q)
          pc.data->Item(
              s, phaseComponentSlot(pc, L, c, q),
              pc.data->Item(s, phaseComponentSlot(pc, static_cast<std::int16_t>(L + 1), c, q)));
  }
}

// Switches tabs. The old panel is saved while selectedTab still names it; saving after the change
// would put its values into the new tab's record.
void OldStyleProperties::tabClick(int tab) {
  // A click that arrives during loading is swallowed and ends the loading state, so it neither
  // saves nor switches.
  if (m_bLoading) {
    m_bLoading = false;
    return;
  }
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  sb_SaveStreamFromControls(fields.selectedTab);
  fields.selectedTab = tab;
  sb_ShowStream(tab);
  m_sLastName = fields.tbName;
  MainForm().StatusCaption(statusText(tab));
}

void OldStyleProperties::activate() { MainForm().StatusCaption(statusText(0)); }

// Stores pending edits when the form loses focus, so other windows read current input. The store
// clears the changed flag, and a later unload has nothing left to write.
void OldStyleProperties::deactivate() {
  if (gbPropertyDataChanged) {
    // The shown panel is saved first, so that nothing typed is lost.
    sb_SaveStreamFromControls(fields.selectedTab);
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  MainForm().StatusCaption("");
}

// Returns false to keep the form open. After OK the store has already cleared the changed flag, so
// the second test writes nothing; after Cancel m_bCancelled blocks it.
bool OldStyleProperties::Form_Unload() {
  // Runs before the records are discarded, so a failed check leaves them in place for further
  // editing.
  if (gbInputChanged && !fn_vCheckPPDataSetCount()) return false;
  if (!m_bCancelled && gbPropertyDataChanged) {
    sb_SaveStreamFromControls(fields.selectedTab);
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  MainForm().StatusCaption("");
  discard();
  return true;
}

// Can be called more than once: the provider is removed only if this form was loaded, so an
// unloaded form does not take away one that is not its own.
void OldStyleProperties::discard() {
  if (loaded) setStreamDataSetProvider({});
  loaded = false;
  m_colStreams.clear();
}

// Works on a copy, so only the tab text is shortened and the record keeps the full name.
void OldStyleProperties::setTabCaption(int tab, const std::string& name) {
  if (tab < 0 || tab >= static_cast<int>(fields.tabs.size())) return;
  std::string caption = name;
  sb_AbbreviateCaption(caption, 8);
  fields.tabs[static_cast<std::size_t>(tab)] = caption;
}

// Adds a level behind the stream's last one, whichever of its levels is selected. The current
// panel is saved and pending edits stored first, then the parallel arrays are opened up, the
// record inserted and the new tab shown. The new level reaches the input only with the next store.
void OldStyleProperties::Com_AddPressure_Click() {
  const int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  const std::int16_t s = m_colStreams[static_cast<std::size_t>(tab)].Stream;
  if (s < 1 || s > 16) return;
  const std::int16_t m = levels[static_cast<std::size_t>(s - 1)];
  if (m >= kMaxPressureLevelsAdded || giNumPPDataSets >= kMaxStreamDataSets) return;
  // Going from one level to two makes the first pressure dependent as well. It is set before the
  // save so that it enters that level's record.
  if (m == 1) fields.cbPressDep = 1;
  sb_SaveStreamFromControls(tab);
  if (gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  platform::BusyPointer busy;
  StreamData added;
  StreamData::Copy(m_colStreams[static_cast<std::size_t>(tab)], added);
  const std::int16_t p = m_colStreams[static_cast<std::size_t>(tab)].level;
  // The form holds the new count until it stores.
  levels[static_cast<std::size_t>(s - 1)] = static_cast<std::int16_t>(m + 1);
  ++giNumPPDataSets;
  const int N = giNumPPDataSets;
  // Index just after the stream's last level. With tab 1 showing level 2 of 3, u = 1 + (3 - 2) + 1
  // = 3, and the tabs of later streams move up by one.
  const int u = tab + (m - p) + 1;
  fields.tabs.push_back("");
  fields.tabTags.push_back(0);
  // Runs from the end down to u so that no entry is overwritten before it has been moved. The two
  // push_back calls above made room for the last one.
  for (int i = N - 1; i > u; --i) {
    fields.tabs[static_cast<std::size_t>(i)] = fields.tabs[static_cast<std::size_t>(i - 1)];
    fields.tabTags[static_cast<std::size_t>(i)] = fields.tabTags[static_cast<std::size_t>(i - 1)];
    giPPSetFromComponents[static_cast<std::size_t>(i)] =
        giPPSetFromComponents[static_cast<std::size_t>(i - 1)];
    m_iStreamUnits[static_cast<std::size_t>(i)] = m_iStreamUnits[static_cast<std::size_t>(i - 1)];
  }
  // Taken from the selected tab, which lies below u and was therefore not moved by the loop.
  giPPSetFromComponents[static_cast<std::size_t>(u)] =
      giPPSetFromComponents[static_cast<std::size_t>(tab)];
  m_iStreamUnits[static_cast<std::size_t>(u)] = m_iStreamUnits[static_cast<std::size_t>(tab)];
  sb_ShowStream(tab);
  added.Name = fields.tbName;
  added.level = static_cast<std::int16_t>(m + 1);
  added.Tag = static_cast<std::int16_t>(10 * s + m + 1);
  // A copied reference pressure would give two levels the same one, so the new level starts with
  // none.
  added.RefPress.clear();
  added.PressDep = 1;
  added.pressDepCode = 0;
  m_colStreams.insert(m_colStreams.begin() + u, added);
  setTabCaption(u, fields.tbName);
  fields.tabTags[static_cast<std::size_t>(u)] = added.Tag;
  // The new tab is selected without its click saving the panel.
  fields.selectedTab = u;
  sb_ShowStream(u);
  fields.Com_AddPressure = N < kMaxStreamDataSets && m + 1 < kMaxPressureLevelsAdded;
  fields.Com_DelPressure = true;
  fields.cbPressDep = 1;
  fields.tbRefPress.clear();
  m_sLastName = fields.tbName;
  MainForm().StatusCaption(statusText(u));
  // Marks the added level as pending, since at this point it exists only in the form's records and
  // counts.
  gbPropertyDataChanged = true;
}

// Unlike adding, deleting changes the stored input at once, so Cancel does not bring the level
// back.
void OldStyleProperties::Com_DelPressure_Click() {
  int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  // A copy and not a reference, because the record is erased further down while its stream and
  // level are still needed.
  const StreamData deleted = m_colStreams[static_cast<std::size_t>(tab)];
  const std::int16_t s = deleted.Stream, p = deleted.level;
  if (s < 1 || s > 16 || levels[static_cast<std::size_t>(s - 1)] < 2) return;
  // The stored values move at once: what the form holds (a level added but
  // not stored) reaches the input first.
  if (gbPropertyDataChanged) {
    sb_SaveStreamFromControls(tab);
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  platform::BusyPointer busy;
  giPressureLevel = p;
  const int last = static_cast<int>(m_colStreams.size()) - 1;
  // Only the captions, flags and units move here. The tags are rebuilt from the records later, as
  // the levels behind the deleted one also get new numbers.
  for (int i = tab; i < last; ++i) {
    fields.tabs[static_cast<std::size_t>(i)] = fields.tabs[static_cast<std::size_t>(i + 1)];
    giPPSetFromComponents[static_cast<std::size_t>(i)] =
        giPPSetFromComponents[static_cast<std::size_t>(i + 1)];
    m_iStreamUnits[static_cast<std::size_t>(i)] = m_iStreamUnits[static_cast<std::size_t>(i + 1)];
  }
  giPPSetFromComponents[static_cast<std::size_t>(last)] = 0;
  // Refers to the form's count and is lowered only after the shift and the clearing, which both
  // need the old number. Deleting level 2 of 3 moves 3 to 2, clears 3 and then leaves a count of
  // 2.
  std::int16_t& n = levels[static_cast<std::size_t>(s - 1)];
  // The stored values move at once, and the count with them.
  sb_ShiftPropertyArrays(static_cast<std::int16_t>(s - 1), p, n);
  clearLevel(static_cast<std::int16_t>(s - 1), n);
  --n;
  giPressureLevelCounts[static_cast<std::size_t>(s - 1)] = n;
  SetInputChanged(true);
  m_colStreams.erase(m_colStreams.begin() + tab);
  fields.tabs.pop_back();
  fields.tabTags.clear();
  // Closes the numbering of this stream: after level 2 of stream 2 goes, its level 3 becomes 2 and
  // its tag changes from 23 to 22. Other streams keep their numbers.
  for (StreamData& d : m_colStreams)
    if (d.Stream == s && d.level > p) {
      --d.level;
      d.Tag = static_cast<std::int16_t>(10 * s + d.level);
    }
  for (const StreamData& d : m_colStreams)
    fields.tabTags.push_back(d.Tag);
  --giNumPPDataSets;
  // last is the old final index, so last - 1 is the new one. A record always remains, because the
  // stream had at least two levels.
  if (tab > last - 1) tab = last - 1;
  fields.selectedTab = tab;
  sb_ShowStream(tab);
  m_sLastName = fields.tbName;
  fields.Com_AddPressure = n < kMaxPressureLevelsAdded;
  fields.Com_DelPressure = n > 1;
}

// A name belongs to the stream and not to the level, so an edit on one tab is carried to the
// records and captions of all its levels. Text over the limit is cut first.
void OldStyleProperties::tbName_Change(const std::string& text) {
  if (characterCount(text) > kStreamNameLimit) {
    std::string cut = text;
    std::size_t bytes = 0, chars = 0;
    // Counts characters, not bytes: after each lead byte, the UTF-8 continuation bytes (10xxxxxx)
    // are taken along, so a two-byte é counts once and is never split.
    while (bytes < cut.size() && chars < kStreamNameLimit) {
      ++bytes;
      while (bytes < cut.size() && (static_cast<unsigned char>(cut[bytes]) & 0xC0) == 0x80)
        ++bytes;
      ++chars;
    }
    fields.tbName = cut.substr(0, bytes);
  } else {
    fields.tbName = text;
  }
  const std::string& name = fields.tbName;
  // A blank name stays in the box but is not passed on to the other levels, and an unchanged one
  // stops here without marking an edit.
  if (trimBlanks(name).empty() || name == m_sLastName) return;
  const int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  const std::int16_t s = m_colStreams[static_cast<std::size_t>(tab)].Stream;
  if (!m_bLoading) gbPropertyDataChanged = true;
  for (std::size_t i = 0; i < m_colStreams.size(); ++i)
    if (m_colStreams[i].Stream == s) {
      m_colStreams[i].Name = name;
      setTabCaption(static_cast<int>(i), name);
    }
  m_sLastName = name;
}

bool OldStyleProperties::tbRefPress_KeyPress(const std::string& character) const {
  return numberKeyAllowed(character);
}

// Keeps whatever was typed, valid or not; the number is checked only when the values are stored.
void OldStyleProperties::tbRefPress_Change(const std::string& text) {
  fields.tbRefPress = text;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void OldStyleProperties::cbPressDep_Click(std::int16_t v) {
  fields.cbPressDep = v;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void OldStyleProperties::ddlPhase_Click(int index) {
  fields.ddlPhase.listIndex = index;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

// Picking a stream type can change what the advanced button offers, so the button is set again
// from the source and the new selection.
void OldStyleProperties::ddlCode_Click(int index) {
  fields.ddlCode.listIndex = index;
  if (m_bLoading) return;
  gbPropertyDataChanged = true;
  sb_SetAdvancedButton(fields.ddlDataSource.listIndex + 1);
}

// Switches the data source of the shown tab. The record itself still holds the old source and code
// until the panel is next saved, which lets a refused choice be undone.
void OldStyleProperties::ddlDataSource_Click(int index) {
  if (m_bLoading) return;
  const int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  const StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  gbPropertyDataChanged = true;
  giStream = static_cast<std::int16_t>(d.Stream - 1);
  giPressureLevel = d.level;
  if (index == kThermoPackage || index == kThermoDirect) {
    platform::messageBox(kOldStyleRefusal, gsProgramName, platform::kMbOk);
    // The previous source comes back with its code.
    const std::int16_t previous = m_iStreamSource[static_cast<std::size_t>(d.Stream)];
    // Still the code from the last save, as the record has not been touched. If the previous
    // source's list no longer contains it, the first entry is selected.
    const std::int16_t code = d.DBCode;
    fields.ddlDataSource.listIndex = previous;
    fields.Com_PropertyTable = false;
    fillCodeList(previous);
    const auto at = std::find(fields.ddlCode.itemData.begin(), fields.ddlCode.itemData.end(), code);
    fields.ddlCode.listIndex = at == fields.ddlCode.itemData.end()
                                   ? (fields.ddlCode.entries.empty() ? -1 : 0)
                                   : static_cast<int>(at - fields.ddlCode.itemData.begin());
    // The steps after the branch then act on the restored source, as if the refused one had not
    // been picked.
    index = previous;
  } else {
    fields.ddlDataSource.listIndex = index;
    fields.Com_PropertyTable = false;
    fillCodeList(index);
    // Codes of different sources do not correspond, so a new source starts at its first entry.
    fields.ddlCode.listIndex = fields.ddlCode.entries.empty() ? -1 : 0;
    if (index == kDirectInput || index == kMixture) setTabCaption(tab, fields.tbName);
  }
  giPPSetFromComponents[static_cast<std::size_t>(tab)] = index == kMixture ? 1 : 0;
  m_iStreamSource[static_cast<std::size_t>(d.Stream)] = static_cast<std::int16_t>(index);
  sb_EnableForDataSource(index, d.Stream);
  sb_SetAdvancedButton(index + 1);
}

// Converts the stored numbers of one data set, not the text in the controls, so the panel must
// have been stored before this is called.
void OldStyleProperties::convert(int tab, std::int16_t from, std::int16_t to) {
  const StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  const std::int16_t s = static_cast<std::int16_t>(d.Stream - 1);
  giStream = s;
  giPressureLevel = d.level;
  // Property tables are converted for direct input, or when the set's override item is above zero.
  // Otherwise the flag is false.
  const bool withTables = fields.ddlDataSource.listIndex == kDirectInput ||
                          value(it().override, s, d.level).iIntVal() > 0;
  sb_ConvertStreamLevelUnits(tables(), s, d.level, from, to, withTables);
}

// Changing the units asks whether the existing numbers should be converted. With No the numbers
// stay and only their unit changes; with Yes they are stored first and then converted in place.
void OldStyleProperties::ddlUnits_Click(int index) {
  fields.ddlUnits.listIndex = index;
  if (m_bLoading) return;
  const int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return;
  gbPropertyDataChanged = true;
  StreamData& d = m_colStreams[static_cast<std::size_t>(tab)];
  const std::int16_t held = m_iStreamUnits[static_cast<std::size_t>(tab)];
  // Compared with the units last accepted for this tab, so picking the same entry again asks
  // nothing.
  if (index != held) {
    giUnitsCurrentBlocks[static_cast<std::size_t>(tab + 1)][3] = unitSetOfPosition(index);
    if (platform::messageBox("Do you want existing data to be converted?", "Units Conversion",
                             platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes) {
      // The store puts the new units set with the converted numbers.
      bApply_Click();
      // Must come after the apply. In the other order the apply would write the unconverted
      // pressure from the box over the converted one.
      convert(tab, unitSetOfPosition(held), unitSetOfPosition(index));
      // The box shows the converted reference pressure; without a
      // conversion it keeps what was typed.
      const std::string pressure = trimBlanks(
          value(it().refPress, static_cast<std::int16_t>(d.Stream - 1), d.level).sStrVal());
      // Record and box are both updated; with either left behind, a later save or redisplay would
      // bring the old number back.
      d.RefPress = fields.tbRefPress = pressure == "*" ? "" : pressure;
    }
    fields.lRefPressUnits = pressureUnitsLabel(index);
  }
  giStream = static_cast<std::int16_t>(d.Stream - 1);
  giPressureLevel = d.level;
  // Changed last, since the comparison and the conversion above need the earlier position.
  m_iStreamUnits[static_cast<std::size_t>(tab)] = static_cast<std::int16_t>(index);
}

// Stores without looking at the changed flag, so it also marks the input as changed when nothing
// was edited.
void OldStyleProperties::bApply_Click() {
  sb_SaveStreamFromControls(fields.selectedTab);
  SetInputChanged(true);
  sb_StoreTheStreamValues();
}

bool OldStyleProperties::bOk_Click() {
  bApply_Click();
  m_bCancelled = false;
  return Form_Unload();
}

// Drops only what has not been stored yet. Edits stored earlier by Apply, by losing focus, or by
// opening a sub-form stay in the input.
bool OldStyleProperties::bCancel_Click() {
  m_bCancelled = true;
  return Form_Unload();
}

namespace {

// Turns a record's stream number, counted from 1, into the index from 0 that the globals use, and
// sets both pairs of globals as well as the result. Stream 2, level 3 gives stream 1, level 3.
SubFormTarget targetOf(const StreamData& d) {
  SubFormTarget t;
  t.stream = static_cast<std::int16_t>(d.Stream - 1);
  t.level = d.level < 1 ? std::int16_t{1} : d.level;
  giStream = t.stream;
  giPressureLevel = t.level;
  // The stream property windows read the same data set.
  giCurrentStream = t.stream;
  giCurrentPressureLevel = t.level;
  return t;
}

// No data set (a case without streams): a stream and level the sub-forms
// refuse, so none opens on a data set of an earlier showing.
SubFormTarget noDataSet() {
  SubFormTarget t;
  t.stream = giStream = giCurrentStream = -1;
  t.level = giPressureLevel = giCurrentPressureLevel = 0;
  return t;
}

}  // namespace

// Saves and stores before returning the target, so that the sub-form opens on the input as shown
// on the panel. An invalid tab is refused by the save itself and then yields noDataSet().
SubFormTarget OldStyleProperties::Com_Advanced_Click() {
  const int tab = fields.selectedTab;
  sb_SaveStreamFromControls(tab);
  if (gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return noDataSet();
  return targetOf(m_colStreams[static_cast<std::size_t>(tab)]);
}

// Only picks the data set; unlike the other two buttons it neither saves the panel nor stores
// pending edits.
SubFormTarget OldStyleProperties::Com_OutputCode_Click() {
  const int tab = fields.selectedTab;
  if (tab < 0 || tab >= static_cast<int>(m_colStreams.size())) return noDataSet();
  return targetOf(m_colStreams[static_cast<std::size_t>(tab)]);
}

// Returns the name to show for the stream and sets target through the reference. Pending edits are
// stored first, as for the advanced form.
std::string OldStyleProperties::Com_PropertyTable_Click(SubFormTarget& target) {
  const int tab = fields.selectedTab;
  sb_SaveStreamFromControls(tab);
  if (gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheStreamValues();
  }
  target = tab < 0 || tab >= static_cast<int>(m_colStreams.size())
               ? noDataSet()
               : targetOf(m_colStreams[static_cast<std::size_t>(tab)]);
  // A blank name falls back to the tab number counted from 1. That is not the stream number once
  // an earlier stream has several levels.
  return trimBlanks(fields.tbName).empty() ? "Stream " + datamodel::signedNumberText(tab + 1)
                                           : fields.tbName;
}

}  // namespace keld::app
