// The old-style stream property form on a property databank whose units
// list holds all five entries the form knows (SI, British, Metric, and SI
// and Metric with temperatures in kelvin): the fourth and fifth entries
// stand for units sets 4 and 6, with their pressure labels, conversions and
// temperature units, and a stored position beyond the list shows no label.

#include <gtest/gtest.h>

#include "app/compinput/tests/deck_identity.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/program_tables.h"
#include "app/streaminput/oldstyle/advanced_options.h"
#include "app/streaminput/oldstyle/old_style_form.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/typed_number.h"
#include "platform/ui.h"

namespace keld::app {
namespace five_units_test {

using testing::ScriptedPrompt;

class FiveUnitsBank : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    // The program started again over the fixture's property databank.
    testing::resetProgramStart();
    ASSERT_TRUE(testing::startProgram(folder_.path(), KELD_PROGRAM_BANK, KELD_FIVE_UNITS_PPP));
    resetStreamDataSets();
    refreshCompItems();
    gsDecimalSep = ".";
  }
  void TearDown() override {
    streamPropertyWindowServices().unitsPosition = nullptr;
    advanceType() = 0;
    DeckIdentityTest::TearDown();
  }
  static void putUnits(std::int16_t position) {
    datamodel::ItemDataType v;
    v.iIntVal(position);
    std::int16_t type = 0;
    sb_PutInputValue(301, streamItems().units, 0, 1, v, type);
  }
  static float firstTemperature() {
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    for (std::int16_t r = 0; r < f.recordCount; ++r) {
      const datamodel::RecordType rec = *f.records->Item(r);
      if (rec.iRecNum == 311) return f.data->Item(0, rec.iItemIndex);
    }
    return -1;
  }
  OldStyleProperties form{programPropertyLineTables};
};

TEST_F(FiveUnitsBank, TheListHoldsTheFiveSets) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  EXPECT_EQ(form.fields.ddlUnits.entries,
            (std::vector<std::string>{"SI", "British", "Metric", "SI, kelvin", "Metric, kelvin"}));
  form.bCancel_Click();
}

// A data set loaded with each stored position: the list shows its entry
// and the reference pressure its label; a position beyond the list shows
// no entry and no label.
TEST_F(FiveUnitsBank, EachStoredPositionLoadsItsLabel) {
  struct Case {
    std::int16_t position;
    std::string label;
  };
  for (const Case& c : {Case{0, "bars"}, Case{1, "psi"}, Case{2, "kgf/cm" + gsSquareSign},
                        Case{3, "bars"}, Case{4, "kgf/cm" + gsSquareSign}, Case{5, ""}}) {
    SCOPED_TRACE(c.position);
    readExample("LEAN GLYCOL");
    putUnits(c.position);
    OldStyleProperties loaded{programPropertyLineTables};
    ASSERT_TRUE(loaded.Form_Load());
    EXPECT_EQ(loaded.fields.ddlUnits.listIndex, c.position);
    EXPECT_EQ(loaded.fields.lRefPressUnits, c.label);
    loaded.bCancel_Click();
  }
}

// The fifth entry with Yes: the data set is converted into set 6 (Metric,
// kelvin), which the shared units tables and the data units take; the deck
// writes its "6", and the engine reads the written deck as the program
// holds it.
TEST_F(FiveUnitsBank, TheFifthEntryConvertsIntoSetSixAndReadsBack) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  ASSERT_NEAR(firstTemperature(), 23.212, 0.001);
  {
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(4);
    ASSERT_EQ(yes.boxes.size(), 1u);
  }
  EXPECT_EQ(giUnitsCurrentBlocks[1][3], 6);
  EXPECT_EQ(giDataUnitSet, 6);
  EXPECT_EQ(form.fields.lRefPressUnits, "kgf/cm" + gsSquareSign);
  EXPECT_NEAR(CIntlSafeDbl(form.fields.tbRefPress), 5.0986, 0.001) << "5 bars";
  EXPECT_NEAR(firstTemperature(), 296.362, 0.001) << "in kelvin";
  EXPECT_TRUE(form.bOk_Click());
  EXPECT_EQ(streamInputValue(301, streamItems().units, 0, 1).iIntVal(), 4);
  const std::string written = writeDeck("six.KDI");
  bool unitsWritten = false;
  for (const std::string& line : testing::deckLinesOf(testing::fileText(written)))
    if (line.rfind("301", 0) == 0) unitsWritten = line.size() > 9 && line[9] == '6';
  EXPECT_TRUE(unitsWritten) << "column 10 of the stream line";
  auto catalogue = testing::libraryCase();
  const auto engine =
      databank_tests::readWithEngine(testing::deckLinesOf(testing::fileText(written)));
  EXPECT_TRUE(engine->readCleanly()) << databank_tests::joined(engine->messages);
  testing::ProgramValues held;
  const auto comparison = databank_tests::compareWithEngine(*engine, held, *catalogue);
  EXPECT_TRUE(comparison.findings.empty()) << databank_tests::joined(comparison.findings);
  EXPECT_GT(comparison.propertyCells, 0);
}

// The fourth entry with No: the numbers stay, read in set 4 (SI, kelvin)
// from then on; the advanced options label their temperature limits in
// kelvin for both kelvin entries, in degrees for the others.
TEST_F(FiveUnitsBank, TheKelvinEntriesLabelTheTemperatureLimitsInKelvin) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  {
    ScriptedPrompt no({platform::kIdNo});
    form.ddlUnits_Click(3);
  }
  EXPECT_EQ(giUnitsCurrentBlocks[1][3], 4);
  EXPECT_EQ(form.fields.lRefPressUnits, "bars");
  EXPECT_NEAR(firstTemperature(), 23.212, 0.001) << "No keeps the numbers";
  streamPropertyWindowServices().unitsPosition = [this] {
    return static_cast<std::int16_t>(form.fields.ddlUnits.listIndex);
  };
  struct Case {
    int position;
    std::int16_t set;
    std::string label;
  };
  for (const Case& c : {Case{4, 6, "K"}, Case{3, 4, "K"}, Case{2, 3, gsDegreeSign + "C"},
                        Case{1, 2, gsDegreeSign + "F"}}) {
    SCOPED_TRACE(c.position);
    {
      ScriptedPrompt no({platform::kIdNo});
      form.ddlUnits_Click(c.position);
    }
    EXPECT_EQ(giUnitsCurrentBlocks[1][3], c.set);
    giStream = 0;
    giPressureLevel = 1;
    advanceType() = kAdvanceTemperatureRange;
    AdvancedOptions advanced;
    advanced.Form_Load();
    EXPECT_EQ(advanced.fields.Label7, c.label);
    EXPECT_EQ(advanced.fields.Label8, c.label);
    advanced.bCancel_Click();
  }
  form.bCancel_Click();
}

// A deck whose stream is in a kelvin set (made here by the fourth entry with
// Yes: set 4, temperatures in kelvin, "4" in column 10) is read as the
// engine reads it: over a databank that offers the entry the level keeps
// set 4 and its numbers; over the program's own databank (three entries) the
// level's numbers are converted into SI, so the case holds what the deck
// means, and the deck the program writes of it the engine reads the same.
TEST_F(FiveUnitsBank, AKelvinDeckReadsAsTheEngineReadsIt) {
  readExample("LEAN GLYCOL");
  ASSERT_TRUE(form.Form_Load());
  {
    ScriptedPrompt yes({platform::kIdYes});
    form.ddlUnits_Click(3);
  }
  ASSERT_TRUE(form.bOk_Click());
  ASSERT_NEAR(firstTemperature(), 296.362, 0.001);
  const std::string kelvinDeck = writeDeck("kelvin.KDI");
  const auto engineOf = [&](const std::string& path) {
    return databank_tests::readWithEngine(testing::deckLinesOf(testing::fileText(path)));
  };
  const auto agrees = [&](const std::string& path) {
    auto catalogue = testing::libraryCase();
    const auto engine = engineOf(path);
    EXPECT_TRUE(engine->readCleanly()) << databank_tests::joined(engine->messages);
    testing::ProgramValues held;
    const auto comparison = databank_tests::compareWithEngine(*engine, held, *catalogue);
    EXPECT_TRUE(comparison.findings.empty()) << databank_tests::joined(comparison.findings);
    EXPECT_GT(comparison.propertyCells, 0);
  };
  const auto unitsColumn = [](const std::string& path) {
    for (const std::string& line : testing::deckLinesOf(testing::fileText(path)))
      if (line.rfind("301", 0) == 0 && line.size() > 9) return line[9];
    return ' ';
  };
  ASSERT_EQ(unitsColumn(kelvinDeck), '4');

  {
    SCOPED_TRACE("the databank offers set 4");
    readCaseFile(kelvinDeck);
    EXPECT_EQ(streamInputValue(301, streamItems().units, 0, 1).iIntVal(), 3);
    EXPECT_EQ(giUnitsCurrentBlocks[1][3], 4);
    EXPECT_NEAR(firstTemperature(), 296.362, 0.001) << "kept in kelvin";
    agrees(kelvinDeck);
    EXPECT_EQ(unitsColumn(writeDeck("again.KDI")), '4');
  }
  {
    SCOPED_TRACE("the program's own databank");
    testing::resetProgramStart();
    ASSERT_TRUE(testing::startProgram(folder_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP));
    resetStreamDataSets();
    refreshCompItems();
    readCaseFile(kelvinDeck);
    EXPECT_EQ(streamInputValue(301, streamItems().units, 0, 1).iIntVal(), 0) << "SI";
    EXPECT_EQ(giUnitsCurrentBlocks[1][3], 1);
    EXPECT_NEAR(firstTemperature(), 23.212, 0.001) << "converted into degrees";
    const std::string si = writeDeck("si.KDI");
    EXPECT_EQ(unitsColumn(si), 'S');
    agrees(si);
  }
}

}  // namespace five_units_test
}  // namespace keld::app
