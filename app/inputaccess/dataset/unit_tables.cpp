/*
 * Fills the program's global tables of unit names, labels and conversion factors and looks labels
 * up in them. The quantity table comes from the data model's converter and its factors turn
 * display units into internal ones, while the result list is a constant table here whose factors
 * go the other way. sb_InitUnitTables has to run before sb_InitUnitLabelList, because it sets the
 * signs that the result labels are built with. Both must run again when gbStdUnitChars changes.
 */
#include "app/inputaccess/dataset/unit_tables.h"

#include <stdexcept>

#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/units_conversion.h"

namespace keld::app {

// Quantities are numbered from 1 to 48 and unit rows from 1 to 3. Slot 0 of each is never filled,
// so it keeps empty text or 0.
std::array<std::string, 49> gsQuantityNames;
std::array<std::array<std::string, 49>, 4> gsUnitLabels;
std::array<std::array<float, 49>, 4> gfUnitFactors;
std::array<float, 4> gfTempOffsets;
std::array<float, 4> gfTempScales;
std::string gsDegreeSign, gsSquareSign, gsCubeSign;
std::array<std::array<std::string, 4>, 31> gsResultUnitLabels;
std::array<std::array<float, 4>, 31> gfResultUnitFactors;

namespace {

constexpr std::int16_t kTemperature = 16;

// Columns 0 to 2 stand for unit rows 1 to 3. An internal value times the factor gives the display
// value: with 3600 for kg/h, 0.5 becomes 1800.
struct ResultUnit {
  const char* label[3];
  float factor[3];
};

// The result list; "°", "²" and "³" stand for the signs in force.
const ResultUnit kResultUnits[31] = {
    {{"", "", ""}, {0, 0, 0}},
    {{"kg/h", "lb/h", "kg/h"}, {3600, 1 / 0.000125998f, 3600}},
    {{"°C", "°F", "°C"}, {1, 1, 1}},
    {{"bar", "psi", "kgf/cm²"}, {0.00001f, 0.0001450368f, 0.0000101971f}},
    {{"W/m² K", "Btu/h ft² F", "kcal/h m² C"}, {1, 0.176106f, 0.859845f}},
    {{"kW", "kBtu/h", "kcal/h"}, {0.001f, 0.00341215f, 0.859838f}},
    {{"mm", "in", "mm"}, {1000, 39.3701f, 1000}},
    {{"m²", "ft²", "m²"}, {1, 10.7639f, 1}},
    {{"kg/m³", "lb/ft³", "kg/m³"}, {1, 0.062428f, 1}},
    {{"cP", "cP", "cp"}, {1000, 1000, 1000}},
    {{"kJ/kg K", "Btu/lb °F", "kcal/kg °C"}, {0.001f, 0.000238846f, 0.000238846f}},
    {{"W/m K", "Btu/h ft °F", "kcal/h m °C"}, {1, 0.577767f, 0.859845f}},
    {{"kJ/kg", "Btu/lb", "kcal/kg"}, {0.001f, 0.0004299226f, 0.000238846f}},
    {{"kg", "lb", "kg"}, {1, 2.20462f, 1}},
    {{"dyn/cm", "dyn/cm", "dyn/cm"}, {1000, 1000, 1000}},
    {{"m/s", "ft/s", "m/s"}, {1, 3.28084f, 1}},
    {{"°C", "°F", "°C"}, {1, 1.8f, 1}},
    {{"kg/m s²", "lb/ft s²", "kg/m s²"}, {1, 0.67199f, 1}},
    {{"m", "ft", "m"}, {1, 3.2808f, 1}},
    {{"/m", "/in", "/m"}, {1, 0.0254f, 1}},
    {{"m² K/W", "h ft² F/Btu", "h m² C/kcal"}, {1, 1 / 0.176106f, 1 / 0.859845f}},
    {{"Pa", "inH2O", "mmH2O"}, {1, 1 / 249.089f, 1 / 9.80665f}},
    {{"m³", "ft³", "m³"}, {1, 35.3147f, 1}},
    {{"bar (abs)", "psia", "kgf/cm2 (abs)"}, {0.00001f, 0.0001450368f, 0.0000101971f}},
    {{"bar/m", "psi/ft", "kgf/cm2/m"}, {0.00001f, 0.000044208f, 0.0000101971f}},
    {{"fins/m", "fins/in", "fins/m"}, {1, 0.0254f, 1}},
    {{"mm2/m width", "in2/ft width", "mm2/m width"}, {1000000, 12 * 39.3701f, 1000000}},
    {{"mm/m width", "in/ft width", "mm/m width"}, {1000, 12, 1000}},
    {{"kW", "hp", "kW"}, {0.001f, 0.00134102f, 0.001f}},
    {{"in", "in", "in"}, {39.3701f, 39.3701f, 39.3701f}},
    {{"m³/s", "ft³/min", "m³/s"}, {1, 2118.8684f, 1}},
};

// Replaces each sign with the text now in force, so with plain characters "Btu/lb °F" becomes
// "Btu/lb F".
std::string withSigns(std::string text) {
  const std::pair<const char*, const std::string*> signs[] = {
      {"°", &gsDegreeSign}, {"²", &gsSquareSign}, {"³", &gsCubeSign}};
  for (const auto& [sign, with] : signs) {
    const std::string from = sign;
    // The search resumes after the inserted text, so a sign replaced by itself is not found again
    // without end. With an empty replacement it resumes at the same place, where the following
    // text has moved up.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + with->size()))
      text.replace(at, from.size(), *with);
  }
  return text;
}

}  // namespace

void sb_InitUnitTables() {
  gsDegreeSign = gbStdUnitChars ? "°" : "";
  gsSquareSign = gbStdUnitChars ? "²" : "2";
  gsCubeSign = gbStdUnitChars ? "³" : "3";
  datamodel::NORVUnitsConversion table;
  // Set before any label is read, so that the stored labels follow the same choice of signs.
  table.StandardCharacters(gbStdUnitChars);
  for (int q = 1; q <= 48; ++q) {
    gsQuantityNames[static_cast<std::size_t>(q)] = table.storedName(q);
    for (int row = 1; row <= 3; ++row) {
      gsUnitLabels[static_cast<std::size_t>(row)][static_cast<std::size_t>(q)] =
          table.storedLabel(row, q);
      // Temperature keeps this 1, since it needs an offset as well and one factor cannot express
      // that.
      float factor = 1;
      if (q != kTemperature) {
        // The internal value of one display unit is the table's factor.
        std::int32_t mode = 0, set = row, quantity = q;
        // Converting the value 1 yields the factor itself: one ft² gives 0.092903. The text and
        // name that come back are not used.
        float one = 1;
        std::string text, name;
        table.ConvertValue(mode, set, quantity, one, factor, text, name);
      }
      gfUnitFactors[static_cast<std::size_t>(row)][static_cast<std::size_t>(q)] = factor;
    }
  }
  // Row 2 is Fahrenheit: 212 less 32, times 0.555555, is just under 100. Row 0 is unused.
  gfTempOffsets = {0, 0, 32, 0};
  gfTempScales = {0, 1, 0.555555f, 1};
}

void sb_InitUnitLabelList() {
  for (std::size_t r = 1; r <= 30; ++r)
    for (std::size_t row = 1; row <= 3; ++row) {
      // The list's columns start at 0 and the table's rows at 1, hence row - 1.
      gsResultUnitLabels[r][row] = withSigns(kResultUnits[r].label[row - 1]);
      gfResultUnitFactors[r][row] = kResultUnits[r].factor[row - 1];
    }
}

std::string GetUnitsText(std::int16_t iInputUnits, std::int16_t iPositionInTable) {
  // Only quantity 16 is caught here; other temperature quantities go on to the stored labels.
  if (iInputUnits >= 4 && iInputUnits <= 6 && iPositionInTable == kTemperature) return "K";
  // Both numbers index fixed arrays below, so they are checked first. 0 is let through and gives
  // empty text.
  if (iInputUnits < 0 || iInputUnits > 6 || iPositionInTable < 0 || iPositionInTable > 48)
    throw std::out_of_range("units text of unit set " + std::to_string(iInputUnits) +
                            " and quantity " + std::to_string(iPositionInTable));
  // Seven sets share four rows: 4 uses row 1, 5 and 6 use row 3, and 0 to 3 use their own.
  std::size_t row = iInputUnits == 4   ? 1
                    : iInputUnits >= 5 ? 3
                                       : static_cast<std::size_t>(iInputUnits);
  // Stored labels are padded with blanks, which are cut off here.
  return datamodel::trimBlanks(gsUnitLabels[row][static_cast<std::size_t>(iPositionInTable)]);
}

// Position 4 has no set of its own and gives 0 like any unknown or negative position, while
// position 5 gives set 6.
std::int16_t fn_iUnitSetFromIndex(std::int16_t index) {
  switch (index) {
  case 0: return 1;
  case 1: return 2;
  case 2: return 3;
  case 3: return 4;
  case 5: return 6;
  default: return 0;
  }
}

}  // namespace keld::app
