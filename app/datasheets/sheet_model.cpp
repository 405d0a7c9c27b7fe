/*
 * Turns page positions on the API sheet into rows and fields, moves between fields by key, and
 * makes the sheet's texts from stored results and the case's values from typed text. A mouse
 * position becomes a row through sheetRowOf, and the layout's fields are then searched by row and
 * horizontal range; SheetPointer carries row, position and current field between these calls.
 * sheetKeyAccepted builds the editor's text and sets the edited flag, without which
 * sb_StoreEditedValue does nothing. Results are taken in SI units and scaled to the chosen unit
 * set when their texts are made.
 */
#include "app/datasheets/sheet_model.h"

#include <cmath>
#include <limits>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/results/results_store.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

// Rounds down to the row that holds y: y = 100 gives 90 / 4.6167 + 1 = 20.49, so row 20. A y above
// 10 mm on the page gives 0 or less, for which sb_LocateSheetEntry finds no entry.
std::int16_t sheetRowOf(float y) {
  return static_cast<std::int16_t>(std::floor((y - 10.0f) / kSheetRowHeight + 1.0f));
}

// Upper edge of the row, the inverse of sheetRowOf: row 20 begins at 19 x 4.6167 + 10 = 97.72 mm.
float sheetRowTop(std::int16_t row) { return static_cast<float>(row - 1) * kSheetRowHeight + 10.0f; }

// The row goes back through the reference, while the pointer itself takes just x and y.
// sheetClickedField compares with pointer.iMouseRow, so that member must hold the row before it is
// called.
void sb_LocateSheetEntry(float x, float y, std::int16_t& row, std::int16_t& entry,
                         SheetPointer& pointer) {
  row = sheetRowOf(y);
  entry = 0;
  auto within = [x](float low, float high) { return x > low && x < high; };
  if (row >= 1 && row <= 4) {
    if (within(150, 200)) entry = 1;
  } else if (row >= 5 && row <= 30) {
    // Four columns of 30 mm from x = 80: x = 125 lies between 110 and 140 and gives entry 2. A
    // point exactly on an edge, such as 110, gives none.
    for (int c = 0; c < 4; ++c) {
      if (within(80.0f + 30.0f * static_cast<float>(c), 110.0f + 30.0f * static_cast<float>(c)))
        entry = static_cast<std::int16_t>(c + 1);
    }
  } else if ((row >= 31 && row <= 39) || (row >= 41 && row <= 50)) {
    if (within(100, 150)) entry = 1;
    if (within(150, 200)) entry = 2;
  } else if (row == 40) {
    if (within(20, 150)) entry = 1;
  }
  pointer.sngMouseX = x;
  pointer.sngMouseY = y;
}

std::optional<std::int16_t> sheetClickedField(const SheetLayout& sheet, const SheetPointer& pointer) {
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    // Both edges count here, so where two fields of a row touch, the earlier one in the layout
    // wins.
    if (f.iRow == pointer.iMouseRow && f.sngX <= pointer.sngMouseX && pointer.sngMouseX <= f.sngRight)
      return static_cast<std::int16_t>(p);
  }
  return std::nullopt;
}

namespace {

// A number as the status strip prints it: a blank (or the sign) before, a
// blank after.
std::string printedNumber(int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; }

}  // namespace

std::string sheetStatusLine(const SheetLayout& sheet, float x, float y, bool& over) {
  std::int16_t row = sheetRowOf(y);
  // The probe is the next whole millimetre: x = 79.4 becomes 80. A field from 80 to 110 is
  // therefore reported for x from 79 up to, but not including, 110.
  float probe = std::floor(x + 1.0f);
  std::string line = " Line=" + printedNumber(row);
  over = false;
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    if (f.iRow == row && f.sngX <= probe && probe <= f.sngRight) {
      over = true;
      // A free-text cell has record 0: it counts as under the pointer but adds no record or item
      // to the line.
      if (f.iRecord != 0) line += " Record " + printedNumber(f.iRecord) + " Item" + printedNumber(f.iItem);
      break;
    }
  }
  return line;
}

bool sheetArrowKeyActs(SheetKey key, const SheetPointer& pointer) {
  switch (key) {
    case SheetKey::Down:
      return pointer.iMouseRow < 50;
    case SheetKey::Up:
      return pointer.iMouseRow >= 1;
    default:
      return true;
  }
}

void sheetMoveByKey(SheetKey key, const SheetLayout& sheet, SheetPointer& pointer) {
  const int last = sheet.giSheetFieldMax - 1;
  if (last < 0) return;
  auto field = [&](int p) -> const SheetLayoutRecord& {
    return sheet.gtSheetFields[static_cast<std::size_t>(p)];
  };
  switch (key) {
    case SheetKey::Down:
      ++pointer.iMouseRow;
      // Takes the first field at or below the new row, which relies on the layout being in row
      // order. With fields in rows 5, 5 and 8, Down from row 5 looks for row 6 and lands on row 8.
      for (int p = 0; p <= last; ++p) {
        if (field(p).iRow >= pointer.iMouseRow) {
          pointer.iCurField = static_cast<std::int16_t>(p);
          pointer.iMouseRow = field(p).iRow;
          break;
        }
      }
      break;
    case SheetKey::Up:
      --pointer.iMouseRow;
      // Searching from the end lands on the last field of the nearest row above: from row 8 in
      // that example, the second field of row 5.
      for (int p = last; p >= 0; --p) {
        if (field(p).iRow <= pointer.iMouseRow) {
          pointer.iCurField = static_cast<std::int16_t>(p);
          pointer.iMouseRow = field(p).iRow;
          break;
        }
      }
      break;
    case SheetKey::Left:
    case SheetKey::Right: {
      // Steps through the layout order and wraps at both ends: with 10 fields, Right from 9 goes
      // to 0 and Left from 0 goes to 9. The row and x follow the field, so that a later Up or Down
      // starts from it.
      int next = pointer.iCurField + (key == SheetKey::Left ? -1 : 1);
      if (next < 0) next = last;
      if (next > last) next = 0;
      pointer.iCurField = static_cast<std::int16_t>(next);
      pointer.iMouseRow = field(next).iRow;
      pointer.sngMouseX = field(next).sngX;
      break;
    }
  }
}

// ---- result values and unit labels ----

const std::array<SheetValuePlace, kSheetValuePlaceCount> kSheetValuePlaces = {{
    {0, 4, 48, 48},     {1, 4, 62, 62},     {2, 5, 77, 77},     {3, 5, 147, 147},
    {4, 5, 195, 195},   {5, 6, 77, 77},     {6, 6, 147, 147},   {7, 7, 72, 72},
    {8, 7, 130, 130},   {9, 7, 170, 170},   {10, 10, 90, 90},   {11, 10, 161, 161},
    {12, 10, 174, 174}, {13, 10, 186, 186}, {14, 10, 200, 200}, {15, 11, 161, 161},
    {16, 11, 174, 174}, {17, 11, 186, 186}, {18, 11, 200, 200}, {19, 12, 73, 73},
    {20, 12, 99, 99},   {21, 12, 161, 161}, {22, 12, 174, 174}, {23, 12, 186, 186},
    {24, 12, 200, 200}, {25, 13, 68, 68},   {26, 13, 92, 92},   {27, 13, 161, 161},
    {28, 13, 174, 174}, {29, 13, 186, 186}, {30, 13, 200, 200}, {31, 14, 64, 65},
    {32, 14, 89, 90},   {46, 15, 62, 62},   {46, 15, 87, 87},   {47, 16, 80, 80},
    {33, 16, 166, 170}, {53, 16, 190, 190}, {48, 17, 80, 80},   {34, 17, 190, 190},
    {49, 18, 92, 92},   {45, 20, 91, 90},   {35, 21, 77, 77},   {36, 22, 77, 77},
    {37, 22, 175, 175}, {38, 23, 53, 53},   {39, 23, 130, 130}, {40, 27, 43, 43},
    {41, 27, 57, 57},   {42, 28, 120, 120}, {50, 57, 134, 135}, {51, 57, 170, 171},
    {52, 57, 200, 201},
}};

// Members are row, screen x, print x and quantity. The quantity is the index into the texts of
// sb_ComputeUnitLabels, so a quantity added here must be in that function's list too, or its label
// is not refreshed.
const std::array<SheetLabelPlace, 48> kSheetLabelPlaces = {{
    {4, 75, 75, 28},    {5, 85, 85, 1},     {5, 155, 155, 1},   {6, 85, 85, 8},
    {6, 155, 155, 16},  {7, 198, 198, 7},   {10, 100, 100, 11}, {10, 150, 150, 3},
    {11, 150, 150, 15}, {12, 50, 50, 16},   {12, 150, 150, 21}, {13, 50, 50, 11},
    {13, 150, 150, 17}, {14, 40, 40, 11},   {14, 150, 150, 16}, {15, 40, 40, 11},
    {15, 150, 150, 16}, {16, 50, 50, 11},   {16, 150, 150, 9},  {17, 50, 50, 11},
    {17, 150, 150, 13}, {18, 50, 50, 12},   {18, 150, 150, 5},  {20, 100, 100, 11},
    {20, 198, 198, 28}, {21, 100, 100, 39}, {21, 198, 198, 16}, {22, 100, 100, 35},
    {22, 198, 198, 16}, {23, 72, 72, 20},   {23, 142, 142, 34}, {23, 198, 198, 16},
    {25, 70, 70, 12},   {25, 134, 134, 12}, {25, 198, 198, 16}, {27, 70, 70, 28},
    {28, 167, 167, 10}, {28, 198, 199, 10}, {29, 199, 201, 10}, {30, 175, 175, 10},
    {32, 135, 135, 10}, {33, 135, 135, 10}, {33, 168, 168, 10}, {33, 198, 201, 10},
    {34, 148, 148, 27}, {34, 198, 198, 16}, {41, 40, 40, 10},   {57, 109, 110, 26},
}};

// Converts the value 1, so the result serves as a factor just for quantities that are a pure
// scale, without an offset.
float sheetUnitFactor(std::int16_t unitSet, std::int16_t quantity) {
  float out = 1.0f;
  std::string label, name;
  ConvertUnits(1, unitSet, quantity, 1.0f, out, label, name);
  return out;
}

namespace {

// Temperatures are converted as values, since their scales are offset: 300 K is 26.85 degrees
// Celsius or 80.33 Fahrenheit, which no single factor gives.
float shownTemperature(std::int16_t unitSet, float kelvin) {
  float out = kelvin;
  std::string label, name;
  ConvertUnits(1, unitSet, 16, kelvin, out, label, name);
  return out;
}

std::string numberText(double value) {
  float v = static_cast<float>(value);
  return fn_sFormatSheetNumber(v);
}

}  // namespace

void sb_ComputeResultValues(std::int16_t unitSet, SheetValueTexts& t) {
  auto F = [unitSet](std::int16_t q) { return static_cast<double>(sheetUnitFactor(unitSet, q)); };
  auto temperature = [unitSet](float kelvin) {
    return numberText(std::nearbyint(static_cast<double>(shownTemperature(unitSet, kelvin))));
  };
  // Bare area times the number of bundles and bays, the divisor of the area ratio. It is zero
  // without results or counts, and the entries that divide by it are then skipped.
  const float B = static_cast<float>(static_cast<double>(gfBareArea) * giBundleCount * giBayCount);
  t[0] = numberText(gfUnitLength * F(28));
  t[1] = numberText(gfUnitWidth * F(28));
  t[2] = numberText(gfTotalArea * F(1));
  t[3] = numberText(gfBareArea * F(1));
  if (B > 0) t[4] = numberText(gfTotalArea / B);
  t[5] = numberText(gfHeatLoad[1] * F(8));
  // A temperature difference has no offset, so it is scaled by 9/5 alone: 10 K becomes 18.
  t[6] = numberText(unitSet == 2 ? gfMeanTempDiff[1] * 9.0 / 5.0 : gfMeanTempDiff[1]);
  if (gfTotalArea > 0 && B > 0) t[7] = numberText(gfServiceCoeff * F(7) / (gfTotalArea / B));
  if (B > 0) t[8] = numberText(gfServiceCoeff * F(7));
  t[9] = numberText(gfCleanCoeff * F(7));
  t[10] = numberText(gfFlowRates[1][1] * F(11));
  // The order in a row is liquid in, vapour in, liquid out, vapour out, and sb_WriteDataBookmarks
  // reads the entries in that order. The density row fills 11 to 14; the gaps between the groups,
  // such as 19 and 20, are filled separately below.
  const float* sets[4][4] = {
      {&gfLiqDensityIn[1], &gfVapDensityIn[1], &gfLiqDensityOut[1], &gfVapDensityOut[1]},
      {&gfLiqSpecHeatIn[1], &gfVapSpecHeatIn[1], &gfLiqSpecHeatOut[1], &gfVapSpecHeatOut[1]},
      {&gfLiqViscosityIn[1], &gfVapViscosityIn[1], &gfLiqViscosityOut[1], &gfVapViscosityOut[1]},
      {&gfLiqConductivityIn[1], &gfVapConductivityIn[1], &gfLiqConductivityOut[1],
       &gfVapConductivityOut[1]},
  };
  const std::int16_t setQuantity[4] = {3, 15, 21, 17};
  const int setFirst[4] = {11, 15, 21, 27};
  for (int s = 0; s < 4; ++s) {
    for (int c = 0; c < 4; ++c)
      t[static_cast<std::size_t>(setFirst[s] + c)] = numberText(*sets[s][c] * F(setQuantity[s]));
  }
  t[19] = temperature(gfInletTemp[1]);
  t[20] = temperature(gfOutletTemp[1]);
  t[25] = numberText(gfFlowRates[4][1] * F(11));
  t[26] = numberText(gfFlowRates[5][1] * F(11));
  t[31] = numberText(gfFlowRates[2][1] * F(11));
  t[32] = numberText(gfFlowRates[3][1] * F(11));
  t[46] = numberText(gfFlowRates[7][1] * F(11));
  t[47] = numberText(gfFlowRates[6][1] * F(11));
  t[33] = numberText(gfLatentHeatIn[1] * F(9));
  t[53] = numberText(gfLatentHeatOut[1] * F(9));
  t[48] = numberText(gfFlowRates[8][1] * F(11));
  t[34] = numberText(gfPressureDrop[1] * F(13));
  t[49] = numberText((static_cast<double>(gfInletPressure[1]) - gfPressureDrop[1]) * F(12));
  t[45] = numberText(gfFlowRates[1][2] * F(11));
  t[35] = numberText(gfFanVolumeFlow * F(39));
  t[36] = numberText(gfFanStaticPressure * F(35));
  t[37] = temperature(gfOutletTemp[2]);
  t[38] = numberText(gfFaceVelocity * F(20));
  if (gfMiscValue169 > 0) t[39] = numberText(static_cast<double>(gfFaceVelocity) * gfVapDensityIn[2] * F(34));
  t[40] = numberText((static_cast<double>(gfUnitLength) - gfSideWidth1 - gfSideWidth2) * F(28));
  // The product in 32 bits, so no count of bundles and bays overflows it.
  const std::int32_t bundles = static_cast<std::int32_t>(giBundleCount) * giBayCount;
  // Width of one bundle: a unit 6 m wide with 2 bundles gives 6 / 2 - 0.1524 = 2.8476 m before
  // scaling.
  if (bundles > 0) t[41] = numberText((static_cast<double>(gfUnitWidth) / bundles - 0.1524) * F(28));
  t[42] = numberText(gfTubeInclination);
  if (t[42] == " ") t[42] = "0";
  t[50] = numberText(gfBundleWeight * F(26));
  t[51] = numberText(gfUnitWeightDry * F(26));
  t[52] = numberText(gfUnitWeightFull * F(26));
}

void sb_ComputeUnitLabels(std::int16_t unitSet, SheetUnitTexts& sUnitTexts) {
  // Entries outside this list, such as 6 or 40, keep what they held. GetUnitsText can throw for a
  // unit set outside its tables, and here that reaches the caller.
  static const std::int16_t kQuantities[] = {1,  2,  3,  4,  5,  26, 7,  8,  9,  10, 11, 12, 13, 14,
                                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 39, 35, 34, 27};
  for (std::int16_t q : kQuantities) sUnitTexts[static_cast<std::size_t>(q)] = GetUnitsText(unitSet, q);
}

// ---- in-place editing ----

bool sheetKeyAccepted(const SheetLayoutRecord& field, char key, SheetEditor& editor) {
  // Done before the key is filtered, and just once, so the first key replaces the old text and
  // later keys extend it.
  if (editor.bTypeOver) {
    editor.bTypeOver = false;
    editor.sText.clear();
  }
  const bool digit = key >= '0' && key <= '9';
  bool allowed = true;
  // Key 8 is backspace. Type 1 takes whole numbers, type 2 also a point and an exponent; other
  // types take whatever is typed.
  if (field.iDataType == 1) {
    allowed = digit || key == 8 || key == '-' || key == '*' || key == ' ';
  } else if (field.iDataType == 2) {
    allowed = digit || key == 8 || key == '-' || key == '.' || key == 'e' || key == 'E' || key == '*' ||
              key == ' ';
  }
  if (!allowed) return false;
  std::string shown = editor.sText;
  // Trailing blanks do not count towards the width. For an empty or blank text the search gives
  // npos, and npos + 1 wraps to 0, which erases the whole copy.
  shown.erase(shown.find_last_not_of(' ') + 1);
  if (static_cast<int>(shown.size()) > field.iWidth) return false;
  if (key == 8) {
    if (!editor.sText.empty()) editor.sText.pop_back();
  } else {
    editor.sText += key;
  }
  editor.bTextEdited = true;
  return true;
}

SheetStoreResult sb_StoreEditedValue(SheetLayoutRecord& field, SheetEditor& editor,
                                     std::int16_t sheetUnits, SheetInputService& input,
                                     SheetInputStore& store) {
  if (!editor.bTextEdited) return SheetStoreResult::Nothing;
  std::string text = editor.sText;
  text.erase(text.find_last_not_of(' ') + 1);
  // Record 0 has no place in the case: the text stays in the layout and the store is not called.
  if (field.iRecord == 0) {
    field.sText = text;
    editor.bTextEdited = false;
    return SheetStoreResult::FreeText;
  }
  std::int16_t intValue = 0;
  float floatValue = 0;
  const double v = sheetTextValue(editor.sText);
  if (field.iDataType == 1) {
    // Rounded first and checked before the cast, since casting a double outside the 16-bit range
    // is undefined: 40000 is refused. The field and the edited flag are untouched then, so the
    // edit stays pending.
    const double rounded = std::nearbyint(v);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
      return SheetStoreResult::Refused;
    intValue = static_cast<std::int16_t>(rounded);
  } else if (field.iDataType == 2) {
    float value = static_cast<float>(v);
    // Records below 200 are kept in the geometry block's unit set, 200 to 299 in the process
    // block's; from 300 on the number is stored as typed.
    if (field.iRecord < 300) {
      const std::int16_t block = field.iRecord < 200 ? input.geometryUnitSet() : input.processUnitSet();
      if (block != sheetUnits) {
        // Goes through SI: from the sheet's set (0), then into the block's (1). A length typed as
        // 10 inches for a block in millimetres becomes 0.254 m and then 254. Equal sets skip this,
        // so the number takes no rounding.
        value = input.convert(1, block, field.iQuantity, input.convert(0, sheetUnits, field.iQuantity, value));
      }
    }
    floatValue = value;
  }
  // The field keeps the text as typed in the sheet's units; the converted number goes just to the
  // store.
  field.sText = text;
  store.put(field.iRecord, field.iItem, field.iIndex, sheetFieldRow(field, input), editor.sText, intValue,
            floatValue);
  store.setInputChanged();
  editor.bTextEdited = false;
  return SheetStoreResult::Stored;
}

bool sheetStoreEnumChoice(SheetLayoutRecord& field, const std::string& choice, bool changed,
                          SheetInputStore& store) {
  bool stored = false;
  if (changed) {
    // A choice that matches no enumeration value leaves the field and the case as they were.
    std::optional<std::int16_t> position = store.enumPosition(field.iRecord, field.iItem, choice);
    if (position) {
      field.sText = choice;
      store.put(field.iRecord, field.iItem, field.iIndex, 0, choice, *position, 0);
      store.setInputChanged();
      stored = true;
    }
  }
  // Runs for an unchanged choice too, and the width can just grow: a 12-character text widens a
  // field of 8 to 12, and a shorter one later leaves it at 12.
  if (field.iShowEnumText == 1 && static_cast<int>(field.sText.size()) > field.iWidth)
    field.iWidth = static_cast<std::int16_t>(field.sText.size());
  return stored;
}

}  // namespace keld::app
