// The reset of the input to a new case: the defaults of every data type, the
// calculation modes, the default unit set with the records and unit rows it
// sets and the conversion into it, the property tables, the per-case state,
// and a second reset giving the same state.
#include "app/shell/input_reset.h"

#include <cmath>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/streaminput/component_count_check.h"
#include "app/util/case_shape.h"
#include "platform/ini.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;
using testing::trimmed;

class InputReset : public testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start();
    ASSERT_FALSE(gbQuitProgram);
  }
  static datamodel::ItemDataType value(std::int16_t record, std::int16_t item,
                                       std::int16_t index = 0, std::int16_t step = 0) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    sb_getInputValue(record, item, index, step, v, type);
    return v;
  }
  static void setting(const std::string& key, const std::string& text) {
    platform::writeProfileString(gsUserINI, "General", key, text);
  }
  // The unit set of every block position the reset records, in one list.
  static std::vector<std::int16_t> unitRows() {
    std::vector<std::int16_t> codes;
    auto rows = [&](int block, int last) {
      for (int p = 0; p <= last; ++p)
        codes.push_back(
            giUnitsCurrentBlocks[static_cast<std::size_t>(p)][static_cast<std::size_t>(block)]);
    };
    rows(1, 26), rows(2, 14), rows(0, 0), rows(3, 70), rows(4, 14), rows(5, 0), rows(6, 0),
        rows(7, 19), rows(8, 49);
    return codes;
  }
  // The units value of every record that takes the default unit set.
  static std::vector<std::int16_t> unitsRecords() {
    std::vector<std::int16_t> entries{value(101, 2).iIntVal(), value(1, 2).iIntVal(),
                                      value(501, 2).iIntVal(), value(601, 2).iIntVal(),
                                      value(801, 2).iIntVal()};
    for (std::int16_t p = 0; p <= 14; ++p)
      entries.push_back(value(201, 2, p).iIntVal());
    for (std::int16_t s = 0; s <= 14; ++s)
      entries.push_back(value(301, 9, s, 1).iIntVal());
    for (std::int16_t s = 0; s <= 14; ++s)
      entries.push_back(value(401, 8, s, 1).iIntVal());
    for (std::int16_t p = 0; p <= 19; ++p)
      entries.push_back(value(701, 2, p).iIntVal());
    return entries;
  }
};

TEST_F(InputReset, EveryDataTypeTakesItsDefault) {
  struct Case {
    const char* what;
    std::int16_t record, item, index, step;
    std::int16_t integer;
    float real;
    const char* text;
  };
  const Case kCases[] = {
      {"a logical default of 2 starts at 0", 1, 3, 0, 0, 0, 0, ""},
      {"a logical default of 1", 1, 4, 0, 0, 1, 0, ""},
      {"a Blank integer keeps its number", 1, 5, 0, 0, 5, 0, ""},
      {"an integer with its text", 1, 6, 0, 0, 7, 0, "7"},
      {"a real whose default text is blanks", 1, 7, 0, 0, 0, 0.5f, ""},
      {"a real of the options block, not converted", 1, 9, 0, 0, 0, 0.75f, "0.75"},
      {"a text", 1, 8, 0, 0, 0, 0, "Untitled case"},
      {"the calculation mode", 0, 5, 0, 0, 0, 0, "DES"},
      {"a geometry length at the last position, in mm", 101, 3, 26, 0, 0, 6000.0f, "6000"},
      {"a stream's number", 302, 1, 14, 1, 1, 0, "1"},
      {"a stream's real", 302, 2, 0, 10, 0, 101325.0f, "101325"},
      {"a stream's logical default of 2", 302, 5, 7, 3, 0, 0, ""},
      {"a stream's Blank integer", 302, 6, 14, 10, 4, 0, ""},
      {"a stream's choice", 301, 8, 3, 1, 1, 0, "L"},
      {"a Blank component real", 402, 2, 14, 20, 0, 0, ""},
      {"a component real of component 20", 402, 5, 14, 20, 0, 500.0f, "500"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const datamodel::ItemDataType v = value(c.record, c.item, c.index, c.step);
    EXPECT_EQ(v.iIntVal(), c.integer);
    EXPECT_FLOAT_EQ(v.fFloatVal(), c.real);
    EXPECT_EQ(trimmed(v.sStrVal()), c.text);
  }
  // Internal kelvin shown in SI degrees Celsius; stream p's record 202 item 1 is p + 1.
  EXPECT_NEAR(value(201, 3, 14).fFloatVal(), 26.85f, 1e-4f);
  for (std::int16_t p = 0; p <= 14; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(value(202, 1, p).iIntVal(), p + 1);
    EXPECT_EQ(trimmed(value(202, 1, p).sStrVal()), std::to_string(p + 1));
  }
}

TEST_F(InputReset, ARealsDefaultTextTakesTheLocalDecimalSeparator) {
  gsDecimalSep = ",";
  sb_ResetInputData();
  EXPECT_EQ(trimmed(value(1, 9).sStrVal()), "0,75");
  EXPECT_FLOAT_EQ(value(1, 9).fFloatVal(), 0.75f);
  datamodel::ItemDataTypes& options = *fn_objOptionData();
  const auto held = options.Item(0, options.RecordIndex(1, 9, &gobjDataSet().syncContext()));
  EXPECT_EQ(held->Source(), datamodel::idsDefault) << "still a default, not given";
}

TEST_F(InputReset, TheStartBlockGivesTheCalculationModes) {
  EXPECT_EQ(giCalcMode, 1);
  EXPECT_EQ(giNumCalcModes, 4);
  EXPECT_EQ(giCalcModeMasks[0], 1);
  EXPECT_EQ(giCalcModeMasks[1], 2);
  EXPECT_EQ(giCalcModeMasks[2], 4);
  EXPECT_EQ(giCalcModeMasks[3], 8);
  EXPECT_EQ(gsCalcModeCodes[3], "EST");
  EXPECT_EQ(gsCalcModeNames[0], "Design");
  EXPECT_EQ(gsCalcModeNames[3], "Estimate");
  EXPECT_EQ(window.mode, "Design");
  EXPECT_EQ(window.status, "");
}

TEST_F(InputReset, TheDefaultUnitSetOfTheSettings) {
  struct Case {
    const char* what;
    const char* defaultUnits;  // nullptr: no key
    const char* defaultFile;
    const char* expected;
    std::int16_t entry, unitSystem;
    float tubeLength, finHeight, temperature;  // below 0: not looked at
  };
  const Case kCases[] = {
      // Small lengths: 6 m / 0.0254 = 236.2205 in, 12.5 mm = 0.492126 in;
      // 300 K = 26.85 C = 80.33 F.
      {"British", "B", "", "B", 1, 2, 236.2205f, 0.492126f, 80.33f},
      // The component unit rows go back to SI with the rest (they are not
      // left at the previous case's set).
      {"no key", nullptr, "", "S", 0, 1, 6000.0f, 12.5f, 26.85f},
      {"Metric with blanks", " M ", "", "M", 2, 3, -1, -1, -1},
      {"a default case suppresses it", "B", "/cases/default.KDI", "S", 0, 1, 6000.0f, 12.5f,
       26.85f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    setting("DefaultUnits", c.defaultUnits ? c.defaultUnits : "");
    gsDefaultFile = c.defaultFile;
    window.unitSets.clear();
    sb_ResetInputData();
    EXPECT_EQ(gsDefaultUnits, c.expected);
    for (std::int16_t code : unitRows())
      EXPECT_EQ(code, c.entry + 1);
    for (std::int16_t entry : unitsRecords())
      EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(window.unitSets, std::vector<std::int16_t>{c.unitSystem});
    if (c.tubeLength < 0) continue;
    EXPECT_NEAR(value(101, 3, 26).fFloatVal(), c.tubeLength, 1e-3f);
    EXPECT_NEAR(value(701, 3, 19).fFloatVal(), c.finHeight, 1e-5f);
    EXPECT_NEAR(value(201, 3, 0).fFloatVal(), c.temperature, 1e-3f);
  }
}

TEST_F(InputReset, TheCaseStateIsCleared) {
  gvComponentLines.fill(4);
  giCompStreamRows.fill(2);
  gbHas107Record = gbHas600Records = gbWriteXSideProperties = true;
  gbNo108Records = false;
  giNumberOf108Records = giNumberOf603Records = giNumberOf604Records = giNumberOfFins = 3;
  giRec110Field4 = 4;
  giFin710Lines.fill(2);
  giSimulationOption = 2;
  gbReadError = true;
  gbMultiCaseDeck = gbInputChanged = gbPropertyDataChanged = gbCaseModified = true;
  giCompFlags.fill(1);
  giStreamCount = giComponentCount = 3;
  gxtMixtureSprdSht.data->Item(14, 19, 2.0f);
  gxtPhaseComposition.data->Item(14, 20, 2.0f);
  sb_ResetInputData();
  for (std::size_t s = 0; s <= 14; ++s)
    EXPECT_EQ(gvComponentLines[s], 0);
  // The shape of the last case is gone, so that a new case writes none of
  // its repeated records; the read's failure flag stays its caller's.
  for (std::int16_t rows : giCompStreamRows)
    EXPECT_EQ(rows, 0);
  EXPECT_FALSE(gbHas107Record || gbHas600Records || gbWriteXSideProperties);
  EXPECT_TRUE(gbNo108Records);
  EXPECT_EQ(giNumberOf108Records + giNumberOf603Records + giNumberOf604Records + giNumberOfFins, 0);
  EXPECT_EQ(giRec110Field4, 0);
  EXPECT_EQ(giFin710Lines[20], 0);
  EXPECT_EQ(giSimulationOption, 0);
  EXPECT_TRUE(gbReadError);
  gbReadError = false;
  EXPECT_FALSE(gbMultiCaseDeck || gbInputChanged || gbPropertyDataChanged || gbCaseModified);
  for (std::int16_t flag : giCompFlags)
    EXPECT_EQ(flag, 0);
  EXPECT_EQ(giStreamCount, 0);
  EXPECT_EQ(giComponentCount, 0);
  EXPECT_EQ(gxtMixtureSprdSht.data->Item(14, 19), 1e30f);
  EXPECT_EQ(gxtPhaseComposition.data->Item(14, 20), 1e30f);
  EXPECT_EQ(giPressureLevelCounts[14], 1);
  EXPECT_TRUE(gbNeedPPP);
}

TEST_F(InputReset, LinkUnitsIsTheSettingsRoundedNumber) {
  const std::pair<const char*, std::int16_t> kCases[] = {
      {"", 0}, {"2", 2}, {"2.5", 2}, {"3.5", 4}, {" -7 ", -7}, {"abc", 0}, {"99999", 0}};
  for (const auto& [text, expected] : kCases) {
    SCOPED_TRACE(text);
    setting("LinkUnits", text);
    sb_ResetInputData();
    EXPECT_EQ(giLinkUnits, expected);
  }
}

// Every value of the blocks and property tables, the unit rows and the modes.
std::vector<std::string> snapshot() {
  std::vector<std::string> lines;
  auto cell = [&](const datamodel::ItemDataType& v) {
    lines.push_back(std::to_string(v.iIntVal()) + "|" + std::to_string(v.fFloatVal()) + "|" +
                    v.sStrVal());
  };
  auto block = [&](datamodel::ItemDataTypes& table, int lastPosition) {
    for (std::int16_t i = 0; i < table.Count(); ++i)
      for (std::int16_t p = 0; p <= lastPosition; ++p)
        cell(*table.Item(p, i));
  };
  block(*fn_objStartData(), 0), block(*fn_objOptionData(), 0), block(*fn_objGeomData(), 26);
  // The 500 and 600 blocks at every position they hold (the 603 and 604
  // lines of a case fill positions from 0 on).
  auto held = [](const datamodel::ItemDataTypes& table) {
    return table.hasGrid() ? static_cast<int>(table.gridWidth()) : 0;
  };
  block(*fn_objProcessData(), 14), block(*fn_obj500Data(), held(*fn_obj500Data()));
  block(*fn_obj600Data(), held(*fn_obj600Data()));
  block(*fn_obj700Data(), 19), block(*fn_obj800Data(), 49);
  for (std::int16_t s = 0; s <= 15; ++s) {
    for (std::int16_t r = 0; r <= 10 * giPropertyItemCount; ++r)
      cell(*gxtProperty.data->Item(s, r));
    for (std::int16_t r = 0; r <= 20 * giCompItemCount; ++r)
      cell(*gxtComp.data->Item(s, r));
    for (std::int16_t r = 0; r <= 240; ++r)
      lines.push_back(std::to_string(gxtCompSprdSht.data->Item(s, r)));
  }
  for (const auto& row : giUnitsCurrentBlocks)
    for (std::int16_t code : row)
      lines.push_back(std::to_string(code));
  lines.push_back(std::to_string(giCalcMode) + gsCalcModeNames[3] + gsDefaultUnits);
  return lines;
}

TEST_F(InputReset, TwoResetsGiveTheSameState) {
  setting("DefaultUnits", "B");
  // The 600 block as a case of three 603 lines left it: three positions.
  ASSERT_GT(fn_obj600Data()->Count(), 0);
  const auto last600 = static_cast<std::int16_t>(fn_obj600Data()->Count() - 1);
  fn_obj600Data()->Item(2, last600);
  sb_ResetInputData();
  const std::vector<std::string> first = snapshot();
  // A case's edits in between are undone, and no value is converted twice.
  datamodel::ItemDataType v;
  v.fFloatVal(9.5f);
  v.sStrVal("9.5");
  std::int16_t type = 0;
  sb_PutInputValue(101, 3, 4, 0, v, type);
  sb_PutInputValue(302, 2, 3, 2, v, type);
  giUnitsCurrentBlocks[5][4] = 3;
  // The third 603 line of the last case, at position 2 of the 600 block.
  auto repeated = fn_obj600Data()->Item(2, last600);
  repeated->sStrVal("9"), repeated->iIntVal(9);
  sb_ResetInputData();
  EXPECT_EQ(snapshot(), first);
}

TEST_F(InputReset, TheProgramsDatabanksWithTheirEmptyBlocks) {
  start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
  ASSERT_FALSE(gbQuitProgram);
  ASSERT_EQ(fn_obj500Data()->Count(), 0);
  ASSERT_EQ(fn_obj800Data()->Count(), 0);
  setting("DefaultUnits", "B");
  {
    ScriptedPrompt noBoxes;  // the empty 500 and 800 blocks are not stored into
    sb_ResetInputData();
  }
  EXPECT_EQ(giUnitsCurrentBlocks[0][5], 1);
  EXPECT_EQ(giUnitsCurrentBlocks[49][8], 1);
  EXPECT_EQ(giUnitsCurrentBlocks[19][7], 2);
  EXPECT_EQ(value(301, 9, 14, 1).iIntVal(), 1);
  EXPECT_EQ(value(401, 8, 14, 1).iIntVal(), 1);
  EXPECT_EQ(value(601, 2).iIntVal(), 1);
  for (std::int16_t p = 0; p <= 14; ++p)
    EXPECT_EQ(value(202, 1, p).iIntVal(), p + 1);
  EXPECT_EQ(gsCalcModeNames[giCalcMode - 1], "Simulation") << "the databank's default mode";
  EXPECT_EQ(window.mode, "Simulation");
}

}  // namespace
}  // namespace keld::app
