#include "app/inputaccess/unit_conversion.h"

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/units_conversion.h"

namespace keld::app {

namespace {

bool notGiven(const std::string& text) {
  std::string t = datamodel::trimBlanks(text);
  return t.empty() || t == "*";
}

// The data model's conversion component, with the program's choice of signs.
datamodel::NORVUnitsConversion& converter() {
  static datamodel::NORVUnitsConversion c;
  c.StandardCharacters(gbStdUnitChars);
  return c;
}

// One conversion; returns whether the value could be converted (the outputs
// it cannot make stay as they were).
bool convertOne(std::int16_t mode, std::int16_t set, std::int16_t q, float in, float& out,
                std::string& text, std::string& name) {
  if (set == 0) {
    out = in;
    return true;
  }
  if (q < 0 || q > 48) return false;
  bool converted = false;
  const bool convertible = set >= 1 && set <= 6 && set != 5;
  if (convertible) {
    if (q == 0) {
      // The factor of "no unit" is 0: mode 0 gives 0, the division cannot be made.
      if (mode == 0) out = 0, converted = true;
    } else {
      std::int32_t m = mode == 0 ? 0 : 1, unitSet = set, quantity = q;
      float value = in, result = out;
      std::string t, n;
      try {
        converter().ConvertValue(m, unitSet, quantity, value, result, t, n);
        out = result, converted = true;
      } catch (const datamodel::DatabaseError&) {
        // beyond the single range: the value stays as it was
      }
    }
    const bool kelvin = (set == 4 || set == 6) && q == 16;
    const std::size_t row = set == 4 ? 1 : set == 6 ? 3 : static_cast<std::size_t>(set);
    text = kelvin ? "K" : gsUnitLabels[row][static_cast<std::size_t>(q)];
  }
  name = gsQuantityNames[static_cast<std::size_t>(q)];
  return converted;
}

// Converts `value` from one unit set to another through the internal units;
// when either step cannot be made the value stays as it was.
void convertBetween(float& value, std::int16_t q, std::int16_t from, std::int16_t to) {
  float internal = value, result = value;
  std::string text, name;
  if (!convertOne(0, from, q, value, internal, text, name)) return;
  if (!convertOne(1, to, q, internal, result, text, name)) return;
  value = result;
}

// A converted value keeps its source: a conversion gives no value, so a
// default stays a default (as the data model's conversion keeps it).
void storeConverted(datamodel::ItemDataType& v, float value) {
  const datamodel::eItemDataSource source = v.Source();
  v.fFloatVal(value);
  v.sStrVal(generalNumberText(value));
  v.Source(source);
}

}  // namespace

void ConvertUnits(std::int16_t iConvertMode, std::int16_t iUnitsIn, std::int16_t iPositionInTable,
                  float fValuein, float& fValueOut, std::string& sUnitTextOut,
                  std::string& sUnitNameOut) {
  convertOne(iConvertMode, iUnitsIn, iPositionInTable, fValuein, fValueOut, sUnitTextOut,
             sUnitNameOut);
}

void sb_ConvertBlockUnits(std::int16_t iLast, datamodel::NewItemTypes& xtItems,
                          datamodel::ItemDataTypes& xtBlock, std::int16_t iIndexNumber,
                          std::int16_t iOldUnits, std::int16_t iNewUnits) {
  for (std::int16_t i = 0; i <= iLast; ++i) {
    const datamodel::NewItemType& d = *xtItems.Item(xtBlock.Item(0, i)->iItemIndex());
    if (d.iDataType != 2) continue;
    datamodel::ItemDataType& v = *xtBlock.Item(iIndexNumber, i);
    if (notGiven(v.sStrVal())) continue;
    float value = v.fFloatVal();
    convertBetween(value, d.iUnits, iOldUnits, iNewUnits);
    storeConverted(v, value);
  }
}

void sb_ConvertItemUnits(std::int16_t iItemCount, datamodel::ItemTypes& xtItems,
                         datamodel::DataTypes& xtValues, std::int16_t iColumn, std::int16_t iBlock,
                         std::int16_t iOldUnits, std::int16_t iNewUnits) {
  for (std::int16_t i = 0; i < iItemCount; ++i) {
    const datamodel::ItemType& d = *xtItems.Item(i);
    if (d.iDataType != 2) continue;
    datamodel::ItemDataType& v =
        *xtValues.Item(iColumn, datamodel::add16(datamodel::mul16(iBlock, iItemCount), i));
    if (notGiven(v.sStrVal())) continue;
    if (d.sUnits.empty())
      datamodel::raise(datamodel::ErrorKind::InvalidArgument,
                       "a real property item without a units letter: " + d.sLabel);
    const std::int16_t q =
        static_cast<std::int16_t>(static_cast<unsigned char>(d.sUnits[0]) - 'A' + 1);
    float value = v.fFloatVal();
    convertBetween(value, q, iOldUnits, iNewUnits);
    storeConverted(v, value);
  }
  gbPropertyDataChanged = true;
  SetInputChanged(true);
}

void sb_ConvertItemToUnits(std::int16_t iLast, datamodel::NewItemTypes& xtItems,
                           datamodel::ItemDataTypes& xtBlock, std::int16_t iIndexNumber,
                           std::int16_t iNewUnits) {
  for (std::int16_t i = 0; i <= iLast; ++i) {
    const datamodel::NewItemType& d = *xtItems.Item(xtBlock.Item(0, i)->iItemIndex());
    datamodel::ItemDataType& v = *xtBlock.Item(iIndexNumber, i);
    float value = v.fFloatVal();
    if (d.iDataType != 2 || value == 0.0f) continue;
    if (notGiven(v.sStrVal())) continue;
    float result = value;
    std::string text, name;
    if (!convertOne(1, iNewUnits, d.iUnits, value, result, text, name)) result = value;
    storeConverted(v, result);
  }
}

}  // namespace keld::app
