/*
 * Tests how stream properties pass between a case's data set and a thermo control, with a fake
 * control and scripted message boxes standing in for the user. Loading fills the control's streams
 * either from the case's numbered records or from streams saved in the data set. Keeping goes the
 * other way: it may ask questions, then hands the control's collection to the data set and writes
 * records for streams whose data source allows it. The two directions share a loaded flag, so a
 * load has to come before a keep. The last test drives the same machinery through the browser core
 * and looks at the tree, combo box and status bar.
 */
#include "browser/logic/thermo_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/item_data.h"

namespace keld::browser::testing {
namespace thermo_view_test {

using thermo::ThermoStream;

class ThermoView : public BrowserFixture {
 protected:
  // A fatal assertion here makes gtest skip the test body, so no test runs with a null `ds`. The
  // pointer is borrowed from `core` and is taken after the case is attached.
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
    ds = &core.fn_GetDataSet();
  }
  datamodel::ItemDataType read(std::int16_t record, std::int16_t item, std::int16_t step = 1) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    ds->sb_getInputValue(record, item, 0, step, v, type);
    return v;
  }
  // Writes straight into the record, bypassing the control, to imitate a value entered elsewhere.
  // Number and text are both set, so put(302, 3, 4) stores 4 and "4", and it writes step 1, which
  // is the step `read` looks at by default.
  void put(std::int16_t record, std::int16_t item, std::int16_t integer) {
    datamodel::ItemDataType v;
    v.iIntVal(integer);
    v.sStrVal(std::to_string(integer));
    std::int16_t type = 0;
    ds->sb_PutInputValue(record, item, 0, 1, v, type, datamodel::idsUser, false, false, false);
  }
  // The member named `thermo` does not get in the way of the namespace: a name before :: is looked
  // up among namespaces and types, not variables.
  void load() { thermo::fn_lLoadPropertiesView(*ds, units, thermo, loaded); }
  // The callback counts how often a keep reports a change, which lets tests tell a completed keep
  // from an abandoned one.
  void keep() { thermo::sb_KeepPropertyChanges(ds, units, thermo, loaded, [this] { ++changes; }); }

  datamodel::DBDataSet* ds = nullptr;
  thermo::ThermoUnitSystem units;
  FakeThermo thermo;
  bool loaded = false;
  int changes = 0;
};

TEST_F(ThermoView, TheFirstLoadingBuildsTheStreamsFromTheRecordsOnce) {
  ScriptedBoxes prompt;
  load();
  EXPECT_TRUE(loaded);
  ASSERT_EQ(thermo.Streams().Count(), ds->NumberOfStreams());
  const ThermoStream& s = *thermo.Streams().Item(1);
  EXPECT_EQ(s.Name(), "LEAN GLYCOL");
  EXPECT_EQ(s.DataSource(), ThermoStream::DataSourceName(-1)) << "data source 1: not set here";
  // Data source 1 (the list's position 0) has no level data: the levels are
  // the inlet pressure and the inlet pressure less the drop.
  ASSERT_EQ(read(302, 3).iIntVal(), 0);
  ASSERT_EQ(s.Levels().Count(), 2);
  // The two levels differ by the drop: 5.0e5 less 0.7e5 gives 4.3e5.
  EXPECT_NEAR(*s.Levels().Item(1)->Pressure(), 5.0e5, 1.0);
  EXPECT_NEAR(*s.Levels().Item(2)->Pressure(), 4.3e5, 1.0);
  // The range is wider than the stream's own temperatures by 5 K at each end: 45 C is 318.15 K,
  // giving 313.15, and 95 C is 368.15 K, giving 373.15.
  EXPECT_NEAR(s.LowTemperature(), 313.15, 1e-4) << "95 and 45 C";
  EXPECT_NEAR(s.HighTemperature(), 373.15, 1e-4);
  EXPECT_FALSE(s.Changed());
  EXPECT_EQ(thermo.created, 1) << "no cases in the file";
  EXPECT_EQ(thermo.cases, "cases of " + std::to_string(thermo.Streams().Count()));
  EXPECT_TRUE(ds->ThermoInitialized);
  EXPECT_TRUE(prompt.boxes.empty());
  const std::int32_t count = thermo.Streams().Count();
  // `loaded` is already true, so this second call must not append the same streams again.
  load();
  EXPECT_EQ(thermo.Streams().Count(), count) << "loaded once per file";
}

TEST_F(ThermoView, ASourceEnteredElsewhereIsShownAsDirectInputWithAMessage) {
  // Must precede the load, because the load is what reads this record and raises the message.
  put(302, 3, 4);
  ScriptedBoxes prompt;
  load();
  ASSERT_FALSE(prompt.boxes.empty());
  EXPECT_EQ(prompt.boxes[0].first,
            "The data for stream 1 was entered using BRAKE.\nHowever, the full configuration "
            "information was not saved (for some reason).\nTherefore, the data is displayed as "
            "<Direct Input>");
  EXPECT_EQ(prompt.boxes[0].second, "") << "the host application's name";
  EXPECT_EQ(thermo.Streams().Item(1)->DataSource(), ThermoStream::DataSourceName(9));
}

TEST_F(ThermoView, SavedStreamsAreCopiedAndTheMissingOnesNamed) {
  auto saved = std::make_shared<datamodel::ThermoStreams>();
  ThermoStream& one = *saved->Add();
  one.Name("saved one");
  one.DataSource(ThermoStream::DataSourceName(9));
  one.Levels().Add()->Pressure(3.0e5);
  one.Changed(true);
  // A stream of an older layout, kept as its element.
  datamodel::XmlNode old;
  old.name = "Stream";
  old.attributes = {{"Name", "older layout"}};
  old.children.push_back(datamodel::XmlNode{"Comp", {}, {}, "water", false});
  saved->Add()->KeptElement(old);
  ds->StreamData = saved;
  // One more than the two saved streams, so the third has no saved counterpart and must come from
  // the records, under the default name "Stream 3".
  ds->NumberOfStreams(3);
  ds->ThermoCases = "three";
  load();
  ASSERT_EQ(thermo.Streams().Count(), 3);
  EXPECT_NE(&thermo.Streams(), saved.get()) << "the control holds copies";
  EXPECT_EQ(thermo.Streams().Item(1)->Name(), "saved one");
  EXPECT_FALSE(thermo.Streams().Item(1)->Changed()) << "a loaded stream is unchanged";
  // `one` still refers to the stream inside `saved`; its mark surviving the load shows that
  // clearing was done on the copy.
  EXPECT_TRUE(one.Changed()) << "and the saved one as it was";
  const ThermoStream& built = *thermo.Streams().Item(2);
  EXPECT_FALSE(built.KeptElement()) << "the older layout's stream is built from the records";
  EXPECT_NE(built.Name(), "older layout");
  EXPECT_EQ(built.DataSource(), ThermoStream::DataSourceName(-1)) << "as the records give it";
  EXPECT_EQ(thermo.Streams().Item(3)->Name(), "Stream 3");
  EXPECT_EQ(thermo.cases, "three");
  EXPECT_EQ(thermo.created, 0);
}

TEST_F(ThermoView, ChangesNotSetHereAreAskedAboutAndCancelAsksAgain) {
  load();
  // Created after the load, so its list holds just the boxes that `keep` raises.
  ScriptedBoxes prompt;
  // The records gave this stream the "not set here" source, so marking it changed is enough to
  // bring up the warning text ahead of the question.
  thermo.Streams().Item(1)->Changed(true);
  const std::string pressure = read(303, 14).sStrVal();
  prompt.answers = {platform::kIdCancel};
  keep();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].first,
            "One or more streams have been changed but have the data source set to <Not Set "
            "Here>.\nNo changes will be kept for a stream with this setting, whichever option "
            "you choose.\n\nThe current Physical Properties Data has changed.\nDo you want to "
            "keep the changes?");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(thermo.Streams().Item(1)->Changed()) << "Cancel keeps the marks";
  ASSERT_TRUE(ds->StreamData) << "and still hands the streams to the data set";
  EXPECT_EQ(ds->ThermoCases, thermo.cases);
  prompt.answers = {platform::kIdNo};
  keep();
  // The list accumulates over both keeps, so 2 means one further box. No counts as a finished
  // keep: the callback runs and the mark is cleared, though the record stays as it was.
  EXPECT_EQ(prompt.boxes.size(), 2u) << "asked again";
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(thermo.Streams().Item(1)->Changed());
  EXPECT_EQ(read(303, 14).sStrVal(), pressure) << "a stream not set here is not written";
}

TEST_F(ThermoView, ADirectStreamIsKeptWithoutAQuestion) {
  load();
  ScriptedBoxes prompt;
  ThermoStream& s = *thermo.Streams().Item(1);
  s.DataSource(ThermoStream::DataSourceName(9));
  s.Changed(true);
  keep();
  EXPECT_TRUE(prompt.boxes.empty());
  // The source chosen by list entry 9 is stored in the record as 5, so the stored number is not
  // the list position.
  EXPECT_EQ(read(302, 3).iIntVal(), 5);
  EXPECT_EQ(changes, 1);
  // The data set holds the control's own collection.
  EXPECT_EQ(ds->StreamData, thermo.SharedStreams());
}

TEST_F(ThermoView, AnEmptyLevelOfSeveralIsQuestionedAndNoKeepsNothing) {
  load();
  ScriptedBoxes prompt;
  ThermoStream& s = *thermo.Streams().Item(1);
  s.DataSource(ThermoStream::DataSourceName(9));
  s.Levels().Add();  // a second level without a pressure
  s.Changed(true);
  const std::string source = read(302, 3).sStrVal();
  prompt.answers = {platform::kIdNo};
  keep();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].first, thermo::kEmptyLevelsPrompt);
  EXPECT_EQ(prompt.boxes[0].second, "Stream 1");
  EXPECT_EQ(read(302, 3).sStrVal(), source);
  // Unlike Cancel on the general question, No on this one stops before the collection is handed
  // over.
  EXPECT_FALSE(ds->StreamData);
  EXPECT_EQ(changes, 0);
  // A control that cancels its pending edit, or no loading: nothing at all.
  thermo.endEditAnswer = 2;
  keep();
  // Put back so that the next keep is held up by `loaded` alone.
  thermo.endEditAnswer = 0;
  loaded = false;
  keep();
  EXPECT_EQ(prompt.boxes.size(), 1u);
  EXPECT_FALSE(ds->StreamData);
}

// The keep-changes step hands the control's own collection to the data set,
// which holds it, and writes it into the case file, after the control is gone.
TEST_F(ThermoView, TheDataSetHoldsAndWritesTheControlsStreamsAfterTheControlIsGone) {
  // A control separate from the fixture's, so that the test can destroy it while the data set
  // lives on.
  auto control = std::make_unique<FakeThermo>();
  thermo::fn_lLoadPropertiesView(*ds, units, *control, loaded);
  ASSERT_GE(control->Streams().Count(), 1);
  control->Streams().Item(1)->Name("Kept after the control");
  thermo::sb_KeepPropertyChanges(ds, units, *control, loaded, {});
  // A weak pointer, since a shared one here would itself keep the collection alive and prove
  // nothing about the data set.
  const std::weak_ptr<datamodel::ThermoStreams> held = control->SharedStreams();
  control.reset();
  ASSERT_FALSE(held.expired()) << "the data set holds the collection";
  EXPECT_EQ(ds->StreamData, held.lock());
  const std::string saved = files.file("kept.KDI");
  ASSERT_EQ(ds->fn_WriteInputData(saved, nullptr), 0);

  // A fresh data set, so the streams compared below can have come only from the written file. Both
  // databanks are read before the case.
  datamodel::DBDataSet back;
  back.ProgramName("KELD");
  ASSERT_TRUE(back.sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                           datamodel::compiledDatabankName("KELD")));
  ASSERT_TRUE(back.sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" +
                                              datamodel::kPropertyDatabankName));
  back.fn_ReadInputFile(saved, nullptr);
  ASSERT_FALSE(back.ErrorReadingInputFile);
  ASSERT_NE(back.StreamData, nullptr);
  EXPECT_EQ(back.StreamData->Item(1)->Name(), "Kept after the control");
  EXPECT_EQ(*back.StreamData, *held.lock()) << "every stream, level and point as the control had them";
}

TEST_F(ThermoView, ChangedStreamsRenameTheirNodesAndSetTheirPictures) {
  TreeNode* properties = find("Physical Properties");
  ASSERT_NE(properties, nullptr);
  ASSERT_FALSE(properties->Children().empty());
  TreeNode* node = properties->Children().front();
  // No `load` comes first: the handler is given the core rather than the fixture's flag, and so
  // `loaded` stays false.
  thermo::NORVThermo1_StreamsChanged(core, units, thermo);
  EXPECT_TRUE(loaded == false && core.m_bPropertiesLoaded) << "the view loaded through the core";
  EXPECT_EQ(node->Text, "LEAN GLYCOL");
  bool renamed = false;
  // Entries are matched to the node by Tag, as the text is the very thing being changed; without a
  // match `renamed` stays false and the test fails.
  for (const ComboItem& entry : core.ImageCombo1)
    if (entry.Tag == node->Tag) renamed = entry.Text == "LEAN GLYCOL";
  EXPECT_TRUE(renamed);
  EXPECT_EQ(node->Image, "Checked");
  // A package stream the control finds incomplete is in error, up the tree.
  put(302, 3, 4);
  thermo.complete = false;
  {
    ScriptedBoxes prompt;
    thermo::NORVThermo1_StreamsChanged(core, units, thermo);
  }
  EXPECT_EQ(node->Image, "Error");
  // The first top-level node shows the error too, so it has spread upwards from the stream's node.
  EXPECT_EQ(core.TreeView1.Nodes().front()->Image, "Error");
  EXPECT_EQ(core.StatusBar1[2].Picture, "InputIncomplete");
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input incomplete");
}

}  // namespace thermo_view_test
}  // namespace keld::browser::testing
