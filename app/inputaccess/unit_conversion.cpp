#include "app/inputaccess/unit_conversion.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A factor of the table as the decimal it stands for: the shortest text
// that gives the single factor back, read in double precision; the
// Fahrenheit degree's 0.555555 (and 1/1.8) as the exact 5/9.
double exactFactor(float factor) {
  for (int digits = 1; digits <= 9; ++digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(factor));
    const double d = std::strtod(text, nullptr);
    if (static_cast<float>(d) != factor) continue;
    if (std::fabs(d - 5.0 / 9.0) < 1e-6) return 5.0 / 9.0;
    // A per-hour factor held to six digits is the per-second one over
    // 3600 s (1 kg/h, 1 lb/h of 0.45359237 kg): 10 kg/s is 36000 kg/h.
    for (const double perSecond : {1.0, 0.45359237})
      if (std::fabs(d * 3600.0 / perSecond - 1.0) < 2e-6) return perSecond / 3600.0;
    return d;
  }
  return factor;
}

// The count of significant digits of the shortest decimal that gives the
// single value back.
int shortestDigits(float f) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, f, std::chars_format::scientific);
  int digits = 0;
  for (const char* p = text; p < end.ptr && *p != 'e'; ++p) digits += std::isdigit(static_cast<unsigned char>(*p)) ? 1 : 0;
  return digits;
}

// The single value to store for the exact result r of converting the
// single value `source` by a change of slope `slope`. Where the source is
// held more coarsely than the result (a kelvin temperature in degrees
// Celsius), the shortest decimal (0 first) within half a step of the
// source's last bit, as converted, and no longer than the source: 313.15 K
// is 40 C, not 40.000008, and 273.15 K is 0 C. Otherwise the nearest single value, or one of its two
// neighbours when that one is a shorter decimal and no longer than the
// source: a value typed as a decimal, converted and converted back, comes
// back as the decimal it was rather than one step of the last bit off, and
// a conversion by an exact factor gives the decimal (57.15 mm is 2.25 in).
float storedResult(double r, float source, double slope) {
  const float n = static_cast<float>(r);
  if (n == 0.0f || !std::isfinite(n)) return n;
  const int sourceDigits = shortestDigits(source);
  const double sourceStep =
      std::fabs(static_cast<double>(std::nextafter(source, FLT_MAX)) - static_cast<double>(source));
  const double resultStep =
      std::fabs(static_cast<double>(std::nextafter(n, FLT_MAX)) - static_cast<double>(n));
  const double tolerance = std::fabs(slope) * sourceStep / 2.0;
  if (tolerance > 2.0 * resultStep) {
    if (std::fabs(r) <= tolerance) return 0.0f;
    for (int digits = 1; digits <= sourceDigits; ++digits) {
      char text[40];
      std::snprintf(text, sizeof text, "%.*e", digits - 1, r);
      double c = 0.0;
      std::from_chars(text, text + std::strlen(text), c);
      if (std::fabs(c - r) <= tolerance) return static_cast<float>(c);
    }
    return n;
  }
  float best = n;
  int bestDigits = shortestDigits(n);
  for (const float c : {std::nextafter(n, -FLT_MAX), std::nextafter(n, FLT_MAX)}) {
    if (!std::isfinite(c)) continue;
    const int d = shortestDigits(c);
    if (d < bestDigits && d <= sourceDigits) best = c, bestDigits = d;
  }
  return best;
}

// The row of the conversion table of a unit set (4 and 6 are SI and
// Metric with kelvin temperatures); 0 for a set without conversions.
int tableRow(std::int16_t set) {
  if (set == 4) return 1;
  if (set == 6) return 3;
  return set >= 1 && set <= 3 ? set : 0;
}

// Converts `value` from one unit set to another in one double-precision
// step with the exact factors, and stores the nearest single value: a
// change of unit set and its reverse give every value back, and an exact
// conversion (40 C = 104 F, 57.15 mm = 2.25 in) gives the exact value. When
// either set cannot be converted, or the result is beyond the single range,
// the value stays as it was.
void convertBetween(float& value, std::int16_t q, std::int16_t from, std::int16_t to) {
  if (from == to) return;
  if (q <= 0 || q > 48) return;  // quantity 0 has no factor to come back by
  const int rowFrom = from == 0 ? -1 : tableRow(from);
  const int rowTo = to == 0 ? -1 : tableRow(to);
  if (rowFrom == 0 || rowTo == 0) return;
  const datamodel::NORVUnitsConversion& c = converter();
  const double v = value;
  double r = v, slope = 1.0;
  if (q == 16) {
    // A set of its own (0) and the kelvin sets hold kelvin; the others a
    // scale with its zero and its degree.
    const bool kelvinFrom = from == 0 || from == 4 || from == 6;
    const bool kelvinTo = to == 0 || to == 4 || to == 6;
    const double offFrom = kelvinFrom ? 0.0 : c.TemperatureOffset(rowFrom);
    const double scaleFrom = kelvinFrom ? 1.0 : exactFactor(c.Factor(rowFrom, 16));
    const double offTo = kelvinTo ? 0.0 : c.TemperatureOffset(rowTo);
    const double scaleTo = kelvinTo ? 1.0 : exactFactor(c.Factor(rowTo, 16));
    // Between two degree scales the kelvin offset cancels and is left out.
    const double shift = kelvinFrom == kelvinTo ? 0.0 : kelvinFrom ? -273.15 : 273.15;
    r = kelvinFrom && !kelvinTo ? (v + shift) / scaleTo + offTo
        : !kelvinFrom && kelvinTo ? (v - offFrom) * scaleFrom + shift
                                  : (v - offFrom) * scaleFrom / scaleTo + offTo;
    slope = scaleFrom / scaleTo;
  } else {
    const double fFrom = from == 0 ? 1.0 : exactFactor(c.Factor(rowFrom, q));
    const double fTo = to == 0 ? 1.0 : exactFactor(c.Factor(rowTo, q));
    if (fFrom == 0.0 || fTo == 0.0) return;
    r = fFrom == fTo ? v : v * fFrom / fTo;
    slope = fFrom / fTo;
  }
  if (!(std::fabs(r) <= FLT_MAX)) return;
  value = storedResult(r, value, slope);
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

float fn_fConvertBetweenUnitSets(std::int16_t iQuantity, std::int16_t iFrom, std::int16_t iTo,
                                 float fValue) {
  convertBetween(fValue, iQuantity, iFrom, iTo);
  return fValue;
}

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
