#include "browser/logic/thermo_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/item_data.h"
#include "datamodel/writer/xml_form.h"

namespace keld::browser::testing {
namespace thermo_view_test {

using thermo::ThermoStream;

class ThermoView : public BrowserFixture {
 protected:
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
  void put(std::int16_t record, std::int16_t item, std::int16_t integer) {
    datamodel::ItemDataType v;
    v.iIntVal(integer);
    v.sStrVal(std::to_string(integer));
    std::int16_t type = 0;
    ds->sb_PutInputValue(record, item, 0, 1, v, type, datamodel::idsUser, false, false, false);
  }
  void load() { thermo::fn_lLoadPropertiesView(*ds, units, thermo, loaded); }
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
  ASSERT_EQ(thermo.streams.Count(), ds->NumberOfStreams());
  const ThermoStream& s = *thermo.streams.Item(1);
  EXPECT_EQ(s.Name(), "LEAN GLYCOL");
  EXPECT_EQ(s.DataSource(), ThermoStream::DataSourceName(-1)) << "data source 1: not set here";
  // Data source 1 (the list's position 0) has no level data: the levels are
  // the inlet pressure and the inlet pressure less the drop.
  ASSERT_EQ(read(302, 3).iIntVal(), 0);
  ASSERT_EQ(s.Levels().Count(), 2);
  EXPECT_NEAR(*s.Levels().Item(1)->Pressure(), 5.0e5, 1.0);
  EXPECT_NEAR(*s.Levels().Item(2)->Pressure(), 4.3e5, 1.0);
  EXPECT_NEAR(s.LowTemperature(), 313.15, 1e-4) << "95 and 45 C";
  EXPECT_NEAR(s.HighTemperature(), 373.15, 1e-4);
  EXPECT_FALSE(s.Changed());
  EXPECT_EQ(thermo.created, 1) << "no cases in the file";
  EXPECT_EQ(thermo.cases, "cases of " + std::to_string(thermo.streams.Count()));
  EXPECT_TRUE(ds->ThermoInitialized);
  EXPECT_TRUE(prompt.boxes.empty());
  const std::int32_t count = thermo.streams.Count();
  load();
  EXPECT_EQ(thermo.streams.Count(), count) << "loaded once per file";
}

TEST_F(ThermoView, ASourceEnteredElsewhereIsShownAsDirectInputWithAMessage) {
  put(302, 3, 4);
  ScriptedBoxes prompt;
  load();
  ASSERT_FALSE(prompt.boxes.empty());
  EXPECT_EQ(prompt.boxes[0].first,
            "The data for stream 1 was entered using BRAKE.\nHowever, the full configuration "
            "information was not saved (for some reason).\nTherefore, the data is displayed as "
            "<Direct Input>");
  EXPECT_EQ(prompt.boxes[0].second, "") << "the host application's name";
  EXPECT_EQ(thermo.streams.Item(1)->DataSource(), ThermoStream::DataSourceName(9));
}

TEST_F(ThermoView, SavedStreamsAreCopiedAndTheMissingOnesNamed) {
  datamodel::ThermoStreams saved;
  ThermoStream& one = *saved.Add();
  one.Name("saved one");
  one.DataSource(ThermoStream::DataSourceName(9));
  one.Levels().Add()->Pressure(3.0e5);
  ds->StreamData = thermo::fn_StreamDataOf(saved);
  ds->NumberOfStreams(2);
  ds->ThermoCases = "two";
  load();
  ASSERT_EQ(thermo.streams.Count(), 2);
  EXPECT_EQ(thermo.streams.Item(1)->Name(), "saved one");
  EXPECT_EQ(thermo.streams.Item(2)->Name(), "Stream 2");
  EXPECT_EQ(thermo.cases, "two");
  EXPECT_EQ(thermo.created, 0);
}

TEST_F(ThermoView, ChangesNotSetHereAreAskedAboutAndCancelAsksAgain) {
  load();
  ScriptedBoxes prompt;
  thermo.streams.Item(1)->Changed(true);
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
  EXPECT_TRUE(thermo.streams.Item(1)->Changed()) << "Cancel keeps the marks";
  ASSERT_TRUE(ds->StreamData) << "and still hands the streams to the data set";
  EXPECT_EQ(ds->ThermoCases, thermo.cases);
  prompt.answers = {platform::kIdNo};
  keep();
  EXPECT_EQ(prompt.boxes.size(), 2u) << "asked again";
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(thermo.streams.Item(1)->Changed());
  EXPECT_EQ(read(303, 14).sStrVal(), pressure) << "a stream not set here is not written";
}

TEST_F(ThermoView, ADirectStreamIsKeptWithoutAQuestion) {
  load();
  ScriptedBoxes prompt;
  ThermoStream& s = *thermo.streams.Item(1);
  s.DataSource(ThermoStream::DataSourceName(9));
  s.Changed(true);
  keep();
  EXPECT_TRUE(prompt.boxes.empty());
  EXPECT_EQ(read(302, 3).iIntVal(), 5);
  EXPECT_EQ(changes, 1);
  // The data set's StreamData reads back as the control's streams.
  auto* data = dynamic_cast<datamodel::ThermoStreamCollection*>(ds->StreamData.get());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Streams().size(), static_cast<std::size_t>(thermo.streams.Count()));
  const std::optional<ThermoStream> back =
      datamodel::fn_objReadThermoStreamXML(data->Streams()[0], 24);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name(), s.Name());
  EXPECT_EQ(back->Levels().Count(), s.Levels().Count());
}

TEST_F(ThermoView, AnEmptyLevelOfSeveralIsQuestionedAndNoKeepsNothing) {
  load();
  ScriptedBoxes prompt;
  ThermoStream& s = *thermo.streams.Item(1);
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
  EXPECT_FALSE(ds->StreamData);
  EXPECT_EQ(changes, 0);
  // A control that cancels its pending edit, or no loading: nothing at all.
  thermo.endEditAnswer = 2;
  keep();
  thermo.endEditAnswer = 0;
  loaded = false;
  keep();
  EXPECT_EQ(prompt.boxes.size(), 1u);
  EXPECT_FALSE(ds->StreamData);
}

TEST_F(ThermoView, ChangedStreamsRenameTheirNodesAndSetTheirPictures) {
  TreeNode* properties = find("Physical Properties");
  ASSERT_NE(properties, nullptr);
  ASSERT_FALSE(properties->Children().empty());
  TreeNode* node = properties->Children().front();
  thermo::NORVThermo1_StreamsChanged(core, units, thermo);
  EXPECT_TRUE(loaded == false && core.m_bPropertiesLoaded) << "the view loaded through the core";
  EXPECT_EQ(node->Text, "LEAN GLYCOL");
  bool renamed = false;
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
  EXPECT_EQ(core.TreeView1.Nodes().front()->Image, "Error");
  EXPECT_EQ(core.StatusBar1[2].Picture, "InputIncomplete");
  EXPECT_EQ(core.StatusBar1[2].ToolTipText, "Input incomplete");
}

}  // namespace thermo_view_test
}  // namespace keld::browser::testing
