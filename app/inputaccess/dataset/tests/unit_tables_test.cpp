/*
 * Checks the unit labels, factors and list choices that the unit tables give, with and without the
 * special signs. Each test that reads the tables builds them first, as they are globals that keep
 * the last build.
 */
#include "app/inputaccess/dataset/unit_tables.h"

#include <stdexcept>

#include "app/util/number_text.h"
#include "app/util/tests/app_test_support.h"

namespace keld::app {
namespace {

class UnitTables : public testing::ProgramTest {
 protected:
  // The order matters: the label list inserts signs that sb_InitUnitTables sets from
  // gbStdUnitChars.
  void build(bool signs) {
    gbStdUnitChars = signs;
    sb_InitUnitTables();
    sb_InitUnitLabelList();
  }
};

TEST_F(UnitTables, LabelsOfUnitSetsAndQuantities) {
  build(true);
  struct LabelCase {
    std::int16_t set, quantity;
    const char* label;
  };
  // Set 6 shows K for quantity 16 but °C for quantity 32, since only quantity 16 has the kelvin
  // rule. Set 0 and quantity 0 are valid and give empty text.
  const LabelCase kCases[] = {
      {2, 16, "°F"},
      {4, 16, "K"},
      {5, 16, "K"},
      {6, 16, "K"},
      {4, 32, "K"},
      {6, 32, "°C"},
      {1, 14, "0 to 1"},
      {3, 25, ""},
      {0, 10, ""},
      {0, 16, ""},
      {1, 0, ""},
      {5, 6, "kgf/cm²(g)"},
      {2, 5, "h ft² °F/Btu"},
      {1, 3, "kg / m³"},
      {3, 48, "N/mm"},
      {2, 33, "/in"},
  };
  for (const LabelCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.quantity));
    EXPECT_EQ(GetUnitsText(c.set, c.quantity), c.label);
  }
  // One past each upper limit: sets end at 6 and quantities at 48.
  EXPECT_THROW(GetUnitsText(7, 10), std::out_of_range);
  EXPECT_THROW(GetUnitsText(1, 49), std::out_of_range);
  EXPECT_EQ(GetUnitsText(6, 16), "K") << "kelvin is given before any subscript";
}

TEST_F(UnitTables, PlainCharactersReplaceTheSigns) {
  build(false);
  EXPECT_EQ(GetUnitsText(2, 5), "h ft2 F/Btu");
  EXPECT_EQ(GetUnitsText(1, 3), "kg / m3");
  EXPECT_EQ(gsResultUnitLabels[10][2], "Btu/lb F");
  // This label is written with a plain 2 in the list itself, so it reads the same under either
  // setting.
  EXPECT_EQ(gsResultUnitLabels[23][3], "kgf/cm2 (abs)");
  build(true);
  EXPECT_EQ(gsResultUnitLabels[10][2], "Btu/lb °F");
  EXPECT_EQ(gsResultUnitLabels[4][2], "Btu/h ft² F") << "entry 4 writes F without the sign";
}

TEST_F(UnitTables, StoredLabelsArePaddedByCharacters) {
  build(true);
  struct StoredCase {
    std::size_t row, quantity;
    const char* stored;
  };
  const StoredCase kCases[] = {
      {1, 10, "mm          "},  {2, 16, "°F          "}, {1, 1, "m²          "},
      {1, 6, "bar(g)  "},       {3, 6, "kgf/cm²(g)"},    {3, 28, "m          "},
      {3, 33, "/mm          "}, {1, 14, " 0 to 1     "}, {1, 25, "            "},
      {2, 42, "in²"},
  };
  for (const StoredCase& c : kCases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(gsUnitLabels[c.row][c.quantity], c.stored);
  }
  // "°F" and ten blanks make 12 characters, but 13 bytes in UTF-8, where the degree sign takes
  // two.
  EXPECT_EQ(characterCount(gsUnitLabels[2][16]), 12u);
  EXPECT_EQ(gsQuantityNames[44], "Coefficient of Expansion");
  EXPECT_EQ(gsQuantityNames[34], "Mass Flux");
  EXPECT_EQ(gsQuantityNames[16], "Temperature ");
  EXPECT_EQ(gsUnitLabels[0][10], "");
}

TEST_F(UnitTables, FactorsAndTemperatureRows) {
  build(true);
  EXPECT_FLOAT_EQ(gfUnitFactors[2][1], 0.092903f);
  EXPECT_FLOAT_EQ(gfUnitFactors[1][11], 0.000277778f);
  EXPECT_FLOAT_EQ(gfUnitFactors[2][27], 1 / 0.0254f);
  EXPECT_FLOAT_EQ(gfUnitFactors[3][42], 1 / 1000000.0f);
  EXPECT_FLOAT_EQ(gfUnitFactors[3][22], 98066500000.0f);
  // Temperature keeps a factor of 1 and has its offset and scale in tables of their own.
  EXPECT_EQ(gfUnitFactors[1][16], 1.0f);
  EXPECT_EQ(gfUnitFactors[0][10], 0.0f);
  EXPECT_EQ(gfUnitFactors[1][0], 0.0f);
  EXPECT_EQ(gfTempOffsets[2], 32.0f);
  EXPECT_EQ(gfTempScales[2], 0.555555f);
  EXPECT_EQ(gfTempScales[0], 0.0f);
  EXPECT_FLOAT_EQ(gfResultUnitFactors[26][2], 12 * 39.3701f);
  EXPECT_FLOAT_EQ(gfResultUnitFactors[20][3], 1 / 0.859845f);
  EXPECT_EQ(gsResultUnitLabels[9][3], "cp");
  EXPECT_EQ(gsResultUnitLabels[0][1], "");
  // Each factor of the result list and of the quantity table undo each other
  // where both describe one quantity (kg/h: result 1, quantity 11).
  EXPECT_NEAR(gfResultUnitFactors[1][2] * gfUnitFactors[2][11], 1.0, 1e-6);
  EXPECT_NEAR(gfResultUnitFactors[15][2] * gfUnitFactors[2][20], 1.0, 1e-5);
}

TEST_F(UnitTables, UnitSetsOfTheChoiceList) {
  // Positions 4 and 6 give 0, so the set is not simply the position plus one.
  const std::int16_t kExpected[] = {1, 2, 3, 4, 0, 6, 0};
  for (std::int16_t i = 0; i < 7; ++i)
    EXPECT_EQ(fn_iUnitSetFromIndex(i), kExpected[i]) << i;
  EXPECT_EQ(fn_iUnitSetFromIndex(-1), 0);
}

}  // namespace
}  // namespace keld::app
