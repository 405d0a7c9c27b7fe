// The old-style stream property form over the example's two cases, each a
// deck of its own: what the form shows after loading, what it stores, the
// pressure-level commands, the header fields, the units-set change and the
// OK, Apply and Cancel commands.

#include "app/streaminput/oldstyle/old_style_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/compinput/tests/deck_identity.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/program_tables.h"
#include "app/streaminput/component_count_check.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/typed_number.h"
#include "app/util/number_text.h"
#include "platform/ui.h"

namespace keld::app {
namespace old_style_form_test {

using testing::ScriptedPrompt;

// Fixture for the tests below: the form is a member, so each test starts with one of its own that
// is not loaded until the test calls Form_Load. The case itself comes from readExample, which has
// to run before the load.
class OldStyleForm : public testing::DeckIdentityTest {
 protected:
  // The base set-up runs first, then the decimal separator is fixed, because the tests type and
  // compare texts such as "11.0" and "12.25" and one of them switches the separator to a comma for
  // a moment.
  void SetUp() override {
    DeckIdentityTest::SetUp();
    gsDecimalSep = ".";
  }
  // Reads the text held in the program's input, not the one on the form. Streams count from 0 and
  // levels from 1; blanks are trimmed, so an item holding only blanks compares equal to "".
  static std::string streamText(std::int16_t item, std::int16_t stream = 0,
                                std::int16_t level = 1) {
    return datamodel::trimBlanks(streamInputValue(301, item, stream, level).sStrVal());
  }
  // Looks a value up in the mixture tables by record number. The levels of a stream lie one after
  // another, itemCount cells each, so level 2 starts itemCount cells after level 1 and the point
  // is added to the record's own index. A record that is not in the list gives -1, which fails
  // every comparison made here.
  static float tableValue(std::int16_t record, std::int16_t point, std::int16_t stream,
                          std::int16_t level) {
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    for (std::int16_t r = 0; r < f.recordCount; ++r) {
      const datamodel::RecordType rec = *f.records->Item(r);
      if (rec.iRecNum == record)
        return f.data->Item(
            stream, static_cast<std::int16_t>((level - 1) * f.itemCount + rec.iItemIndex + point));
    }
    return -1;
  }
  OldStyleProperties form{programPropertyLineTables};
};

// The stream record's items the forms address, found by their labels in the
// program's property databank.
TEST_F(OldStyleForm, TheStreamItemsStandWhereTheDatabankPutsThem) {
  // The right-hand numbers are the fixed positions expected in record 301; positions 2, 17, 19 and
  // 20 are not checked here.
  const StreamItems& i = streamItems();
  const std::pair<std::int16_t, std::int16_t> positions[] = {
      {i.streamNumber, 1},   {i.source, 3},
      {i.code, 4},           {i.components, 5},
      {i.phase, 6},          {i.vle, 7},
      {i.mixing, 8},         {i.units, 9},
      {i.lowerLimit, 10},    {i.name, 11},
      {i.molWeight, 12},     {i.pressDep, 13},
      {i.refPress, 14},      {i.flowRate, 15},
      {i.upperLimit, 16},    {i.override, 18},
      {i.shearRate, 21},     {i.lowerExponent, 22},
      {i.upperExponent, 23}, {i.diffusion, 24},
      {i.streamType, 25},    {i.diffusionTemperature, 26}};
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows all the items
  // that have moved.
  for (const auto& [found, expected] : positions)
    EXPECT_EQ(found, expected);
}

TEST_F(OldStyleForm, LeanGlycolShowsOneDirectInputTab) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  // A long name is cut to six characters and three dots on its tab; "Stream 2", with eight
  // characters, stays whole in a later test.
  EXPECT_EQ(form.fields.tabs, std::vector<std::string>{"LEAN G..."});
  // The tag sets the stream number before the level number, both from 1: 11 is stream 1 at level
  // 1, 12 its level 2, and 21 the first level of stream 2.
  EXPECT_EQ(form.fields.tabTags, std::vector<std::int16_t>{11});
  EXPECT_EQ(form.statusText(0), "Stream 1: Pressure Level 1");
  // The caption is reached through the selected index. With nothing selected the index is no valid
  // position, and at() throws instead of reading outside the list.
  EXPECT_EQ(form.fields.ddlDataSource.entries.at(
                static_cast<std::size_t>(form.fields.ddlDataSource.listIndex)),
            "Direct input of property tables");
  // The input holds "5.0"; the form shows the number without its trailing zero.
  EXPECT_EQ(form.fields.tbRefPress, "5");
  EXPECT_EQ(form.fields.lRefPressUnits, "bars");
  EXPECT_TRUE(form.fields.Com_PropertyTable);
  EXPECT_FALSE(form.fields.Com_Advanced);
  EXPECT_EQ(form.fields.Com_AdvancedCaption, "&Advanced...");
  // Delete is disabled while the stream has a single level, since a stream shown on the form keeps
  // at least one.
  EXPECT_FALSE(form.fields.Com_DelPressure);
  EXPECT_TRUE(form.fields.Com_AddPressure);
  EXPECT_EQ(giNumPPDataSets, 1);
  EXPECT_EQ(giPPSetFromComponents[0], 0);
}

TEST_F(OldStyleForm, LpgIsAMixtureOfItsComponents) {
  readExample("LPG");
  ASSERT_TRUE(form.Form_Load());
  // The list position and the stored source are different numbers: a mixture stands at position 1
  // here, while its record holds kMixtureStoredSource. giPPSetFromComponents marks the data set as
  // made from components.
  EXPECT_EQ(form.fields.ddlDataSource.listIndex, 1);
  EXPECT_EQ(giPPSetFromComponents[0], 1);
  EXPECT_EQ(form.fields.Com_AdvancedCaption, "Specify Mixture...");
  EXPECT_TRUE(form.fields.Com_Advanced);
  EXPECT_EQ(form.AdvanceType, 1);
  EXPECT_EQ(form.fields.tabs, std::vector<std::string>{"LPG"});
  EXPECT_EQ(form.fields.tbRefPress, "12.25");
  // The component forms see the loaded form's data sets.
  const std::vector<StreamDataSet> sets = fn_tStreamDataSets();
  // The size is asserted first, because the next line indexes the first set.
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_TRUE(sets[0].fromComponents);
  form.bCancel_Click();
}

TEST_F(OldStyleForm, AnUneditedOkChangesNothingInEitherCase) {
  for (const char* stream : {"LEAN GLYCOL", "LPG"}) {
    SCOPED_TRACE(stream);
    readExample(stream);
    // The snapshot is taken before the form is loaded, so a change made by loading shows up as
    // well as one made by OK.
    const auto before = testing::caseSnapshot();
    // OK closes the form, so each stream gets a new one instead of the fixture's member.
    OldStyleProperties shown{programPropertyLineTables};
    ASSERT_TRUE(shown.Form_Load());
    EXPECT_TRUE(shown.bOk_Click());
    EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
    EXPECT_TRUE(gbInputChanged) << "OK always marks the input changed";
    EXPECT_FALSE(gbPropertyDataChanged);
    // The deck is written only after the snapshots are compared; the run over it has to end with
    // 0.
    EXPECT_EQ(keldrun(plainDeck(writeDeck("unedited.KDI"))), 0);
  }
}

TEST_F(OldStyleForm, AddPressureKeepsTheCountOnTheFormUntilAStore) {
  readExample("LPG");
  ASSERT_TRUE(form.Form_Load());
  // Add appends a level, selects its tab and leaves its reference pressure empty. It also turns on
  // pressure dependence for the level that was there before, as two levels only make sense with
  // it.
  form.Com_AddPressure_Click();
  EXPECT_EQ(form.fields.tabs, (std::vector<std::string>{"LPG", "LPG"}));
  EXPECT_EQ(form.fields.tabTags, (std::vector<std::int16_t>{11, 12}));
  EXPECT_EQ(form.fields.selectedTab, 1);
  EXPECT_EQ(form.fields.tbRefPress, "");
  EXPECT_EQ(form.fields.cbPressDep, 1);
  EXPECT_TRUE(form.fields.Com_DelPressure);
  EXPECT_EQ(form.m_colStreams[0].PressDep, 1) << "the first level is pressure-dependent too";
  EXPECT_EQ(giPPSetFromComponents[1], 1);
  EXPECT_EQ(form.statusText(1), "Stream 1: Pressure Level 2");
  // giPressureLevelCounts belongs to the stored input and lags behind the tabs until Apply, OK or
  // another storing command runs.
  EXPECT_EQ(giPressureLevelCounts[0], 1) << "not in the input before a store";
  // Taken after Add, so the comparison below covers Cancel alone; that Add left the count as it
  // was is checked on its own just above.
  const auto before = testing::caseSnapshot();
  form.bCancel_Click();
  EXPECT_EQ(giPressureLevelCounts[0], 1);
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");
}

TEST_F(OldStyleForm, LpgAtTwoLevelsWrittenReadsBackAndTheEngineAgrees) {
  readExample("LPG");
  ASSERT_TRUE(form.Form_Load());
  form.Com_AddPressure_Click();
  form.tbRefPress_Change("11.0");
  form.bApply_Click();
  EXPECT_EQ(giPressureLevelCounts[0], 2);
  // The typed "11.0" is stored as the number's text, "11", and under level 2, the level Add
  // selected.
  EXPECT_EQ(streamText(streamItems().refPress, 0, 2), "11");
  EXPECT_EQ(streamText(streamItems().components, 0, 2), "2") << "the stream's components";
  EXPECT_EQ(streamText(streamItems().refPress, 0, 1), "12.25");
  // The ticked box counts as 1 on the form and is stored as 2 in the record. Level 1 was never
  // edited by hand: its value comes from adding the second level.
  EXPECT_EQ(streamInputValue(301, streamItems().pressDep, 0, 1).iIntVal(), 2);
  EXPECT_EQ(streamInputValue(301, streamItems().source, 0, 2).iIntVal(), kMixtureStoredSource);
  EXPECT_TRUE(form.bOk_Click());
  // The engine reads the written deck into the property input the program
  // holds; the program reads back the header of both levels.
  writtenAndReadBack(false);
  // From here on the values are those read from the written deck, so the count of 2 shows that
  // both levels were written.
  EXPECT_EQ(giPressureLevelCounts[0], 2);
  for (std::int16_t level : {1, 2}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(streamText(streamItems().name, 0, level), "LPG");
    EXPECT_EQ(streamInputValue(301, streamItems().source, 0, level).iIntVal(),
              kMixtureStoredSource);
    EXPECT_EQ(streamInputValue(301, streamItems().phase, 0, level).iIntVal(), 2);
    EXPECT_EQ(streamInputValue(301, streamItems().pressDep, 0, level).iIntVal(), 2);
  }
  EXPECT_EQ(streamText(streamItems().refPress, 0, 1), "12.25");
  EXPECT_EQ(streamText(streamItems().refPress, 0, 2), "11");
}

TEST_F(OldStyleForm, DeletingALevelMovesTheLaterLevelsDownAndClearsTheLast) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  // Builds three levels at 5, 6 and 7 bars. Apply has to come before the tables are filled below,
  // as the input knows only one level until then.
  form.Com_AddPressure_Click();
  form.tbRefPress_Change("6");
  form.Com_AddPressure_Click();
  form.tbRefPress_Change("7");
  form.bApply_Click();
  ASSERT_EQ(giPressureLevelCounts[0], 3);
  // Each level its own table: level 2 starts at 30 C, level 3 at 40 C.
  tableValue(321, 0, 0, 1);
  // The family refers to the program's own tables through pointers, so the writes below change the
  // case itself and not a copy.
  const PropertyLineFamily f = programPropertyLineTables().mixture;
  // Uses the same cell arithmetic as tableValue, for the first point of stream 0.
  auto setFirstTemperature = [&](std::int16_t level, float t) {
    for (std::int16_t r = 0; r < f.recordCount; ++r)
      if (f.records->Item(r)->iRecNum == 321)
        f.data->Item(
            0,
            static_cast<std::int16_t>((level - 1) * f.itemCount + f.records->Item(r)->iItemIndex),
            t);
  };
  setFirstTemperature(2, 30);
  setFirstTemperature(3, 40);
  // Delete works on the selected tab. Choosing the first one makes both later levels move:
  // pressures 5, 6, 7 become 6, 7, and the first temperatures 30 and 40 go to levels 1 and 2.
  form.tabClick(0);
  form.Com_DelPressure_Click();
  // Unlike Add, Delete changes the input at once. The moved table values are already in place, so
  // a count still at 3 would no longer fit them.
  EXPECT_EQ(giPressureLevelCounts[0], 2) << "stored with the values it moved";
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(form.fields.tabTags, (std::vector<std::int16_t>{11, 12}));
  EXPECT_EQ(form.m_colStreams[0].level, 1);
  EXPECT_EQ(form.m_colStreams[0].RefPress, "6");
  EXPECT_EQ(streamText(streamItems().refPress, 0, 1), "6");
  EXPECT_EQ(streamText(streamItems().refPress, 0, 2), "7");
  EXPECT_EQ(streamText(streamItems().refPress, 0, 3), "") << "the freed level is cleared";
  EXPECT_EQ(tableValue(321, 0, 0, 1), 30);
  EXPECT_EQ(tableValue(321, 0, 0, 2), 40);
  // A cleared cell does not hold 0, which would pass for a real temperature; it has to hold
  // something that is not below 1E30.
  EXPECT_FALSE(tableValue(321, 0, 0, 3) < 1E30F);
  EXPECT_EQ(form.fields.tbRefPress, "6");
  // Down to one level: Delete is disabled.
  form.Com_DelPressure_Click();
  EXPECT_FALSE(form.fields.Com_DelPressure);
  EXPECT_EQ(form.fields.selectedTab, 0);
  form.bCancel_Click();
  // Cancel does not bring back the deleted levels: their values were overwritten by the move, so
  // the count stays at 1 as well.
  EXPECT_EQ(giPressureLevelCounts[0], 1) << "Cancel keeps count and data in step";
}

TEST_F(OldStyleForm, TheNameRenamesEveryLevelOfItsStream) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  form.Com_AddPressure_Click();
  form.Com_AddPressure_Click();
  // The middle level is selected, so the checks show that the new name reaches the level before it
  // and the one after it.
  form.tabClick(1);
  // The text has 39 characters and is cut after the thirtieth, in the middle of the last word.
  form.tbName_Change("GLYCOL RETURN LINE FROM THE REGENERATOR");
  EXPECT_EQ(form.fields.tbName, "GLYCOL RETURN LINE FROM THE RE") << "30 characters";
  EXPECT_EQ(form.fields.tabs, (std::vector<std::string>(3, "GLYCOL...")));
  for (const StreamData& d : form.m_colStreams)
    EXPECT_EQ(d.Name, "GLYCOL RETURN LINE FROM THE RE");
  // An empty name is not passed on: the tabs and the held names keep the last name given.
  form.tbName_Change("");
  EXPECT_EQ(form.fields.tabs, (std::vector<std::string>(3, "GLYCOL...")));
  EXPECT_EQ(form.m_colStreams[2].Name, "GLYCOL RETURN LINE FROM THE RE");
  form.bCancel_Click();
}

TEST_F(OldStyleForm, AThermodynamicsSourceIsRefusedAndThePreviousComesBack) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  // Position 2 has no databank to choose from here, so the code list holds just the kNoDatabank
  // entry and the label changes to "Code"; going back to direct input restores the stream types.
  form.ddlDataSource_Click(2);
  EXPECT_EQ(form.fields.ddlCode.entries, std::vector<std::string>{kNoDatabank});
  EXPECT_EQ(form.fields.lCode, "Code");
  form.ddlDataSource_Click(0);
  EXPECT_EQ(form.fields.lCode, "Stream Type");
  for (const std::string& e : form.fields.ddlCode.entries) {
    EXPECT_EQ(e.find("Non-Newtonian"), std::string::npos);
    EXPECT_EQ(e.find("Flue gas"), std::string::npos);
  }
  // Positions 4 and 5 are refused with one message each, and the list returns to the last accepted
  // position, 0. The data set is therefore never left with a source the form cannot handle.
  for (int refused : {4, 5}) {
    ScriptedPrompt box({platform::kIdOk});
    form.ddlDataSource_Click(refused);
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].text, kOldStyleRefusal);
    EXPECT_EQ(form.fields.ddlDataSource.listIndex, 0);
  }
  // Position 6 is accepted but locks the header fields and Add; choosing the mixture afterwards
  // unlocks the header again.
  form.ddlDataSource_Click(6);
  EXPECT_FALSE(form.fields.headerEnabled);
  EXPECT_FALSE(form.fields.Com_AddPressure);
  form.ddlDataSource_Click(1);
  EXPECT_TRUE(form.fields.headerEnabled);
  EXPECT_EQ(giPPSetFromComponents[0], 1);
  // True means the key is let through. "e" is needed for exponents, and a comma passes only while
  // it is the decimal separator.
  EXPECT_TRUE(form.tbRefPress_KeyPress("e"));
  EXPECT_FALSE(form.tbRefPress_KeyPress("x"));
  EXPECT_FALSE(form.tbRefPress_KeyPress(","));
  gsDecimalSep = ",";
  EXPECT_TRUE(form.tbRefPress_KeyPress(","));
  // The separator is a global, so it is put back before the form is used again.
  gsDecimalSep = ".";
  form.bCancel_Click();
}

TEST_F(OldStyleForm, BritishUnitsWithYesConvertTheHeaderAndTheTables) {
  readExample("LEAN GLYCOL");
  // A phase component of level 1 with a critical temperature of 100 C.
  const PropertyLineFamily pc = programPropertyLineTables().phaseComponent;
  // Written before the load, so that the conversion finds a value in the phase component table too
  // and not only in the mixture table.
  pc.data->Item(0, phaseComponentSlot(pc, 1, 0, 2), 100);
  auto phaseComponentCriticalTemperature = [&pc] {
    return pc.data->Item(0, phaseComponentSlot(pc, 1, 0, 2));
  };
  ASSERT_TRUE(form.Form_Load());
  {
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(1);
    ASSERT_EQ(yes.boxes.size(), 1u);
    EXPECT_EQ(yes.boxes[0].title, "Units Conversion");
  }
  EXPECT_EQ(form.fields.lRefPressUnits, "psi");
  // 5 bars times 14.5038 is 72.519 psi.
  EXPECT_NEAR(CIntlSafeDbl(form.fields.tbRefPress), 72.519, 0.001);
  // The first temperature was 23.212 C: 23.212 * 1.8 + 32 = 73.782 F. In the same way the 100 C
  // written above becomes 212 F.
  EXPECT_NEAR(tableValue(311, 0, 0, 1), 73.782, 0.001);
  // The units set number is one above the list position for this entry: position 1 is stored in
  // the record, set 2 in the shared units table.
  EXPECT_EQ(giUnitsCurrentBlocks[1][3], 2);
  EXPECT_NEAR(phaseComponentCriticalTemperature(), 212, 0.01) << "100 C";
  EXPECT_EQ(streamInputValue(301, streamItems().units, 0, 1).iIntVal(), 1);
  // No keeps the numbers and changes the label; a later Yes converts from
  // British.
  {
    // With No only the meaning changes: 73.782, until now in Fahrenheit, counts as degrees Celsius
    // from here on.
    ScriptedPrompt no({platform::kIdNo});
    form.ddlUnits_Click(0);
  }
  EXPECT_EQ(form.fields.lRefPressUnits, "bars");
  EXPECT_NEAR(tableValue(311, 0, 0, 1), 73.782, 0.001);
  {
    // The conversion starts from the set the list showed last, SI, and not from the one the
    // numbers were once converted into. Starting from British it would give 23.212 again.
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(2);
  }
  // The numbers are SI's since No: SI to Metric keeps degrees Celsius.
  EXPECT_NEAR(tableValue(311, 0, 0, 1), 73.782, 0.001);
  EXPECT_EQ(form.fields.lRefPressUnits, "kgf/cm" + gsSquareSign);
  form.bOk_Click();
}

TEST_F(OldStyleForm, LeanGlycolTurnedBritishIsReadByTheEngineAsTheProgramHoldsIt) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  {
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(1);
  }
  EXPECT_TRUE(form.bOk_Click());
  // The converted reference pressure is held to the bit, its text to seven
  // digits (72.51884): the program reads back the text's value, one unit of
  // the last place away, so only the engine's reading is compared whole.
  writtenAndReadBack(false);
  // These values come after the round trip through the deck, so they are compared with a tolerance
  // and not for equality.
  EXPECT_NEAR(CIntlSafeDbl(streamText(streamItems().refPress)), 72.519, 0.001);
  EXPECT_NEAR(tableValue(311, 0, 0, 1), 73.782, 0.01);
  EXPECT_EQ(streamInputValue(301, streamItems().units, 0, 1).iIntVal(), 1);
}

TEST_F(OldStyleForm, TheSubFormsGetTheDataSetsStreamAndLevel) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  // Five more levels after the first; the last one added stays selected, so the sub-forms below
  // get level 6.
  for (int i = 0; i < 5; ++i)
    form.Com_AddPressure_Click();
  // The target counts the stream from 0 and the level from 1, as the input access does, and the
  // global level is set along with it.
  SubFormTarget t = form.Com_Advanced_Click();
  EXPECT_EQ(t.stream, 0);
  EXPECT_EQ(t.level, 6);
  EXPECT_EQ(giPressureLevel, 6);
  form.tbName_Change(" ");
  // The field is emptied directly, because an empty text given to tbName_Change leaves the old
  // name in place. The title is then built around an empty name, which is why "Stream  6" has two
  // blanks.
  form.fields.tbName.clear();
  EXPECT_EQ(form.Com_PropertyTable_Click(t), "Stream  6");
  // The 8 stays in the field only: the held data set still has no reference pressure after Output
  // Options, whereas Apply would have stored it.
  form.tbRefPress_Change("8");
  form.Com_OutputCode_Click();
  EXPECT_EQ(form.m_colStreams[5].RefPress, "") << "Output Options saves nothing";
  form.bCancel_Click();
}

TEST_F(OldStyleForm, TheComponentCheckCountsOnlyStreamsWithPropertyData) {
  // The X side's air is the case's second stream, with no property data.
  readExample("LEAN GLYCOL");
  ASSERT_EQ(giStreamCount, 2);
  EXPECT_EQ(giPressureLevelCounts[1], 0);
  // No answers are scripted, as the check is expected to pass without asking anything.
  ScriptedPrompt noBox;
  EXPECT_TRUE(fn_vCheckPPDataSetCount());
}

// The thermodynamics cases as a fake component keeps them: each code
// answered with its own text.
class FakeThermoCases : public ThermoCases {
 public:
  // Cases are numbered from 1, hence the i - 1 in the methods below; at() throws for a number
  // without a case, so a store that names a case before adding it fails the test.
  int Count() const override { return static_cast<int>(texts.size()); }
  void Add() override {
    texts.emplace_back();
    names.emplace_back();
  }
  void Name(int i, const std::string& name) override {
    names.at(static_cast<std::size_t>(i - 1)) = name;
  }
  // Puts the requested code into the text, so that the test can see afterwards which code the
  // store asked for.
  std::string CodeText(int, int code) override { return "code " + std::to_string(code); }
  void TakeText(int i, const std::string& text) override {
    texts.at(static_cast<std::size_t>(i - 1)) = text;
  }
  std::vector<std::string> texts, names;
};

TEST_F(OldStyleForm, TheStoreKeepsTheThermodynamicsCasesInStep) {
  FakeThermoCases cases;
  // The fake lives on this function's stack and the program keeps a pointer to it, so the previous
  // object is put back at the end.
  ThermoCases* old = setThermoCases(&cases);
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  form.bApply_Click();
  // One case is added although the example has two streams: the second has no property data.
  EXPECT_EQ(cases.texts, std::vector<std::string>{"code 1"}) << "direct input";
  EXPECT_EQ(cases.names, std::vector<std::string>{"Stream 1"});
  struct Case {
    int source, code;
    const char* text;
  };
  // Each row gives source, databank code and the expected text. For source 3 the code decides: 1
  // asks for code 4 and 2 for code 3. The order matters, as the check after the loop relies on the
  // last row's "code 9".
  for (const Case c : {Case{1, 0, "code -1"}, Case{3, 1, "code 4"}, Case{3, 2, "code 3"},
                       Case{2, 0, "code 2"}, Case{5, 0, "code 9"}}) {
    SCOPED_TRACE(c.source);
    // The held data set is changed directly, which reaches combinations that the list on the form
    // refuses.
    form.m_colStreams[0].Source = static_cast<std::int16_t>(c.source);
    form.m_colStreams[0].DBCode = static_cast<std::int16_t>(c.code);
    form.sb_StoreTheStreamValues();
    EXPECT_EQ(cases.texts.at(0), c.text);
  }
  // Source 4 leaves the cases as they are.
  form.m_colStreams[0].Source = 4;
  form.sb_StoreTheStreamValues();
  EXPECT_EQ(cases.texts.at(0), "code 9");
  EXPECT_FALSE(gbPropertyDataChanged);
  form.bCancel_Click();
  setThermoCases(old);
}

TEST_F(OldStyleForm, TabsClickedWhileLoadingAndActivationOnALaterTab) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  form.Com_AddPressure_Click();
  form.Com_AddPressure_Click();
  EXPECT_EQ(form.fields.tabTags, (std::vector<std::int16_t>{11, 12, 13}));
  // Imitates a tab click raised while the form fills its tabs: that click only clears the flag,
  // and the selection stays on the third tab, index 2.
  form.m_bLoading = true;
  form.tabClick(0);
  EXPECT_FALSE(form.m_bLoading);
  EXPECT_EQ(form.fields.selectedTab, 2) << "the click raised by the program changes nothing";
  // Activation writes the status text of the first level even though the third tab is selected.
  form.activate();
  EXPECT_EQ(window_.status, "Stream 1: Pressure Level 1");
  form.bCancel_Click();
}

TEST_F(OldStyleForm, TheStreamsWalkedTheProgramsTypesAndOneNamedComponent) {
  readExample("LEAN GLYCOL");
  EXPECT_FALSE(gbSecondStreamInUse()) << "the X side is air";
  // A process stream on the X side: its data set gets a tab "Stream 2".
  datamodel::ItemDataType v;
  // The value carries an integer and a text form side by side; both are set so that they agree
  // however the item is read.
  v.iIntVal(kProcessStreamXSide);
  v.sStrVal("2");
  std::int16_t type = 0;
  sb_PutInputValue(250, 1, 0, 0, v, type);
  ASSERT_TRUE(gbSecondStreamInUse());
  ASSERT_TRUE(form.Form_Load());
  // The second stream has no name, so its tab falls back to "Stream" and the number.
  EXPECT_EQ(form.fields.tabs, (std::vector<std::string>{"LEAN G...", "Stream 2"}));
  EXPECT_EQ(form.fields.tabTags, (std::vector<std::int16_t>{11, 21}));
  // The loaded form is dropped before the loop loads others, since the data sets are shared
  // through globals.
  form.discard();
  // The stream types of other programs.
  for (const char* program : {"GIRD", "FURN", "KELD"}) {
    SCOPED_TRACE(program);
    // The program name is read when the form loads, so it has to be set before each new form. It
    // is a global and goes back to "KELD" after the loop.
    gsProgramName = program;
    OldStyleProperties shown{programPropertyLineTables};
    ASSERT_TRUE(shown.Form_Load());
    const std::vector<std::string>& types = shown.fields.ddlCode.entries;
    const bool nonNewtonian = std::find(types.begin(), types.end(), "Non-Newtonian") != types.end();
    const bool flueGas = std::find(types.begin(), types.end(), "Flue gas") != types.end();
    EXPECT_EQ(nonNewtonian, std::string(program) == "GIRD");
    EXPECT_EQ(flueGas, std::string(program) == "FURN");
    shown.discard();
  }
  gsProgramName = "KELD";
}

TEST_F(OldStyleForm, OneComponentNamedAsADatabankEntryTakesItsCode) {
  readExample("LPG");
  std::int16_t type = 0;
  datamodel::ItemDataType one;
  // The component count is set to one, because a single component can stand for a databank entry
  // while a mixture of two cannot.
  one.iIntVal(1);
  one.sStrVal("1");
  sb_PutInputValue(301, streamItems().components, 0, 1, one, type);
  datamodel::ItemDataType name;
  // Lower case and surrounding blanks are there on purpose: the name still has to match "AIR".
  name.sStrVal(" air ");
  sb_PutInputValue(301, streamItems().name, 0, 1, name, type);
  const int air = fortyComponentPosition("AIR");
  ASSERT_EQ(air, 2) << "AIR, the databank's second entry";
  ASSERT_TRUE(form.Form_Load());
  // The code is already in the input after loading, without OK or Apply.
  EXPECT_EQ(streamInputValue(301, streamItems().code, 0, 1).iIntVal(), air);
  EXPECT_EQ(giPPSetFromComponents[0], 0) << "not from components";
  // The stored source is the same as for a mixture; with the data set no longer marked as made
  // from components, the list shows the databank position instead of position 1.
  EXPECT_EQ(form.fields.ddlDataSource.listIndex, kMixtureStoredSource);
  form.bCancel_Click();
}

TEST_F(OldStyleForm, MoreDataSetsThanTheFormHoldsAreRefused) {
  readExample("LEAN GLYCOL");
  // The count is raised directly in the input, which is quicker than adding nine levels and leaves
  // them without data.
  giPressureLevelCounts[0] = 10;
  EXPECT_TRUE(form.Form_Load()) << "ten levels fit";
  EXPECT_EQ(form.fields.tabs.size(), 10u);
  // Ten levels are the most a stream can have on the form, so Add is disabled.
  EXPECT_FALSE(form.fields.Com_AddPressure);
  form.discard();
  giStreamCount = 3;
  gsProgramName = "QORT";
  // Three streams now need 10 + 6 + 6 = 22 data sets where the form holds 20; the message has to
  // name both numbers, and Form_Load returns false.
  giPressureLevelCounts[1] = giPressureLevelCounts[2] = 6;
  ScriptedPrompt box({platform::kIdOk});
  OldStyleProperties refused{programPropertyLineTables};
  EXPECT_FALSE(refused.Form_Load());
  ASSERT_EQ(box.boxes.size(), 1u);
  EXPECT_NE(box.boxes[0].text.find("22"), std::string::npos) << box.boxes[0].text;
  EXPECT_NE(box.boxes[0].text.find("20"), std::string::npos) << box.boxes[0].text;
  gsProgramName = "KELD";
}

// Values no deck of the program writes, and texts typed into the fields: a
// message or a sound default, nothing lost, nothing outside a table touched.
TEST_F(OldStyleForm, BadValuesAndTextsKeepWhatIsHeld) {
  // The item is kept as a pointer to member, because its position is looked up in the databank's
  // items only when the case runs.
  struct Case {
    const char* what;
    std::int16_t StreamItems::*item;
    std::int16_t integer;
    const char* text;
  };
  const Case cases[] = {{"source code 99", &StreamItems::source, 99, "99"},
                        {"stream type 12", &StreamItems::streamType, 12, "12"},
                        {"stream type -1", &StreamItems::streamType, -1, "-1"},
                        {"units set 7", &StreamItems::units, 7, "X"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readExample("LEAN GLYCOL");
    datamodel::ItemDataType v;
    // All three representations get a bad value, so that no reading of the item falls back to a
    // good one.
    v.iIntVal(c.integer);
    v.fFloatVal(c.integer);
    v.sStrVal(c.text);
    std::int16_t type = 0;
    sb_PutInputValue(301, streamItems().*c.item, 0, 1, v, type);
    const auto before = testing::caseSnapshot();
    OldStyleProperties shown{programPropertyLineTables};
    ASSERT_TRUE(shown.Form_Load());
    // Even a store must not replace the odd value by the default the form shows for it.
    shown.bApply_Click();
    EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "") << "kept as held";
    // Adds level 2, then deletes level 1, so level 2 moves into its place. The value checked next
    // is therefore the one copied to the new level, not the one written above.
    shown.Com_AddPressure_Click();
    shown.tabClick(0);
    shown.Com_DelPressure_Click();
    EXPECT_EQ(streamInputValue(301, streamItems().*c.item, 0, 1).iIntVal(), c.integer);
    shown.bCancel_Click();
  }
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  // 1E40 is a number, but too large for a float, whose limit is about 3.4E38; the other texts
  // contain no digit at all. It comes first, while the deck's own "5.0" is still held.
  for (const char* typed : {"1E40", "-", "E", "*"}) {
    SCOPED_TRACE(typed);
    form.tbRefPress_Change(typed);
    // Only the overflowing number is expected to raise a message; the texts without digits are
    // stored as not given, without a box.
    ScriptedPrompt box(std::string(typed) == "1E40" ? std::vector<int>{platform::kIdOk}
                                                    : std::vector<int>{});
    form.bApply_Click();
    if (std::string(typed) == "1E40") {
      ASSERT_EQ(box.boxes.size(), 1u);
      EXPECT_EQ(box.boxes[0].text, kInvalidInput);
      EXPECT_EQ(streamText(streamItems().refPress), "5.0") << "the held value stays";
    } else {
      EXPECT_EQ(streamText(streamItems().refPress), "") << "not given";
    }
    // Each pass ends by storing a good pressure, so the next bad text starts from a value that
    // could be lost.
    form.tbRefPress_Change("5");
    form.bApply_Click();
  }
  form.tbName_Change(std::string(41, 'N'));
  EXPECT_EQ(form.fields.tbName, std::string(30, 'N'));
  form.bApply_Click();
  EXPECT_EQ(streamText(streamItems().name), std::string(30, 'N'));
  form.bCancel_Click();
}

}  // namespace old_style_form_test
}  // namespace keld::app

namespace keld::app {
namespace old_style_form_test {

// OK refused by the component count check: LPG turned into direct input no
// longer needs its two components; No to message 57 keeps the form with its
// data stored, Yes then lets it close with no component left.
TEST_F(OldStyleForm, OkRefusedByTheComponentCheckKeepsTheFormWithItsDataStored) {
  readExample("LPG");
  // Without components in the case there would be nothing to ask about, and the test would prove
  // nothing.
  ASSERT_GT(giComponentCount, 0);
  ASSERT_TRUE(form.Form_Load());
  form.ddlDataSource_Click(0);
  {
    ScriptedPrompt no({platform::kIdNo});
    // The store runs before the check, so No stops the closing but does not take back the new
    // source, as the lines below show.
    EXPECT_FALSE(form.bOk_Click());
    EXPECT_EQ(no.boxes.size(), 1u);
  }
  EXPECT_TRUE(form.loaded) << "the form stays";
  EXPECT_EQ(streamInputValue(301, streamItems().source, 0, 1).iIntVal(), 0) << "stored";
  EXPECT_FALSE(gbPropertyDataChanged);
  {
    // Cancel asks the same question again, because the stored source already makes the components
    // superfluous; Yes removes them and lets the form close.
    ScriptedPrompt yes({platform::kIdYes});
    EXPECT_TRUE(form.bCancel_Click());
  }
  EXPECT_FALSE(form.loaded);
  EXPECT_EQ(giComponentCount, 0);
}

}  // namespace old_style_form_test
}  // namespace keld::app
