/*
 * Converts single values between internal units and the display units of a unit set, and supplies
 * the matching labels and names. ConvertValue checks its codes, maps the unit set to a table row,
 * computes in double and rounds near-whole results, then fills its output parameters. Temperature
 * takes a separate path because it needs an offset as well as a scale. UnitsText gives the label
 * alone, and accepts unit sets that ConvertValue refuses.
 */
#include "datamodel/model/units_conversion.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

// The quantity table: name and its stored width, the labels of SI, British and
// Metric, and the internal value of one display unit in each.
struct Quantity {
  const char* name;
  // Handed to padTo by storedName; label widths come from storedWidth instead.
  int nameWidth;
  const char* label[3];
  // Multiply by it to reach the internal value, divide to come back: 2 bar times 100000 is 200000
  // Pa. Indexed by row less one, whereas the temperature arrays below are indexed by the row
  // itself.
  float factor[3];
};

// "°", "²" and "³" stand for the signs in force.
const Quantity kQuantities[49] = {
    {"", 0, {"", "", ""}, {0.0f, 0.0f, 0.0f}},
    {"Area", 12, {"m²", "ft²", "m²"}, {1.0f, 0.092903f, 1.0f}},
    {"Clearance", 12, {"mm", "in", "mm"}, {0.001f, 0.0254f, 0.001f}},
    {"Density", 12, {"kg / m³", "lb / ft³", "kg / m³"}, {1.0f, 16.0185f, 1.0f}},
    {"Diameter", 12, {"mm", "in", "mm"}, {0.001f, 0.0254f, 0.001f}},
    {"Fouling", 12, {"m² K/W", "h ft² °F/Btu", "h m² °C/kcal"}, {1.0f, 0.17611f, 0.8598f}},
    {"Design Press.", 13, {"bar(g)", "psig", "kgf/cm²(g)"}, {100000.0f, 6894.76f, 98066.5f}},
    {"Heat Coeff.", 12, {"W/m² K", "Btu/h ft² °F", "kcal/h m² °C"}, {1.0f, 5.67826f, 1.163f}},
    {"Heat Load", 12, {"kW", "Btu/h", "kcal/h"}, {1000.0f, 0.29307f, 1.16301f}},
    {"Latent Heat", 12, {"kJ/kg", "Btu/lb", "kcal/kg"}, {1000.0f, 2326.0f, 4186.8f}},
    {"Length", 12, {"mm", "in", "mm"}, {0.001f, 0.0254f, 0.001f}},
    {"Flow Rate", 12, {"kg/h", "lb/h", "kg/h"}, {0.000277778f, 0.000125998f, 0.000277778f}},
    {"Pressure", 12, {"bar(abs)", "psia", "kgf/cm²(abs)"}, {100000.0f, 6894.76f, 98066.5f}},
    {"Press. Drop", 12, {"bar", "psi", "kgf/cm²"}, {100000.0f, 6894.76f, 98066.5f}},
    {"Quality", 12, {" 0 to 1", " 0 to 1", " 0 to 1"}, {1.0f, 1.0f, 1.0f}},
    {"Spec. Heat", 12, {"kJ/kg K", "Btu/lb °F", "kcal/kg °C"}, {1000.0f, 4186.8f, 4186.8f}},
    {"Temperature", 12, {"°C", "°F", "°C"}, {1.0f, 1.0f, 1.0f}},
    {"Therm. Cond.", 12, {"W/m K", "Btu/h ft °F", "kcal/h m °C"}, {1.0f, 1.73073f, 1.163f}},
    {"Thickness", 12, {"mm", "in", "mm"}, {0.001f, 0.0254f, 0.001f}},
    {"Vapour Pres.", 12, {"bar(abs)", "psia", "kgf/cm²(abs)"}, {100000.0f, 6894.76f, 98066.5f}},
    {"Velocity", 12, {"m/s", "ft/s", "m/s"}, {1.0f, 0.3048f, 1.0f}},
    {"Viscosity", 12, {"centipoise", "centipoise", "centipoise"}, {0.001f, 0.001f, 0.001f}},
    {"Youngs  Mod.",
     12,
     {"M N/m²", "M psi", "M kgf/cm²"},
     {1000000.0f, 6894760000.0f, 98066500000.0f}},
    {"Percent", 12, {"%", "%", "%"}, {1.0f, 1.0f, 1.0f}},
    {"Surf. Tens.", 12, {"dyn/cm", "dyn/cm", "dyn/cm"}, {0.001f, 0.001f, 0.001f}},
    {"", 12, {"", "", ""}, {1.0f, 1.0f, 1.0f}},
    {"Weight", 12, {"kg", "lb", "kg"}, {1.0f, 0.4535923f, 1.0f}},
    {"Fin frequency", 13, {"/m", "/in", "/m"}, {1.0f, 1.0f / 0.0254f, 1.0f}},
    {"Height", 12, {"m", "ft", "m"}, {1.0f, 0.3048f, 1.0f}},
    {"Calorific Val.",
     14,
     {"MJ/kg", "MBtu/lb", "Mcal/kg"},
     {1000000.0f, 2326000000.0f, 4186800.0f}},
    {"Gas Abs.Coeff", 13, {"/m", "/ft", "/m"}, {1.0f, 1.0f / 0.3048f, 1.0f}},
    {"Heat Flux", 12, {"kW/m²", "Btu/h ft²", "kcal/h m²"}, {1000.0f, 3.15459f, 1.16301f}},
    {"Temp.Diff.", 12, {"K", "°F", "°C"}, {1.0f, 1.0f / 1.8f, 1.0f}},
    {"Fin Freq.(FURN)", 15, {"/mm", "/in", "/mm"}, {1000.0f, 1.0f / 0.0254f, 1000.0f}},
    {"Mass Flux", 9, {"kg/s m²", "lb/h ft²", "kg/s m²"}, {1.0f, 0.00135623f, 1.0f}},
    {"Air Pressure", 15, {"Pa", "in H20", "mm H20"}, {1.0f, 249.089f, 9.80665f}},
    {"Fan speed", 15, {"rev/min", "rev/min", "rev/min"}, {1.0f, 1.0f, 1.0f}},
    {"rho-v-squared", 15, {"kg/m s²", "lb/ft s²", "kg/m s²"}, {1.0f, 1.48817f, 1.0f}},
    {"Volume", 15, {"m³", "ft³", "m³"}, {1.0f, 0.028316846f, 1.0f}},
    {"Volume Flow", 15, {"m³/s", "ft³/min", "m³/s"}, {1.0f, 0.000472f, 1.0f}},
    {"Power", 15, {"kW", "hp", "kW"}, {1000.0f, 745.7f, 1000.0f}},
    {"Diffusion coeff", 15, {"m²/s", "ft²/h", "m²/s"}, {1.0f, 0.0000258064f, 1.0f}},
    {"Bolt Area", 9, {"mm²", "in²", "mm²"}, {1.0f / 1000000.0f, 0.00064516f, 1.0f / 1000000.0f}},
    {"Design Stress", 13, {"MPa", "psi", "N/mm²"}, {1.0f, 1.0f / 145.03774f, 1.0f}},
    {"Coefficient of Expansion", 24, {"mm/mm/°C", "in/in/°F", "mm/mm/°C"}, {1.0f, 1.8f, 1.0f}},
    {"Force", 5, {"N", "lbf", "N"}, {1.0f, 4.44822f, 1.0f}},
    {"Moment/Torque", 13, {"N m", "ft lbf", "N m"}, {1.0f, 1.355817f, 1.0f}},
    {"Angular", 7, {"degrees", "degrees", "degrees"}, {1.0f, 1.0f, 1.0f}},
    {"Axial Load", 10, {"N/mm", "lbf/in", "N/mm"}, {1.0f, 0.17512828f, 1.0f}},
};

// Degrees to subtract before scaling. Entry 0 is only a filler, so that rows 1 to 3 index
// directly.
const float kTempOffsets[4] = {0.0f, 0.0f, 32.0f, 0.0f};
const float kTempScales[4] = {0.0f, 1.0f, 0.555555f, 1.0f};
// Must equal the position of "Temperature" in kQuantities; a row inserted above that one would
// send another quantity down the temperature path.
constexpr int kTemperature = 16;

// Characters of a UTF-8 text (each sign counts as one).
std::size_t characters(const std::string& s) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped, so "m²" counts 2 although it
  // takes 3 bytes.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the sought text is
  // not replaced again. The sought text must not be empty, or the loop would not end.
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Without the standard signs "ft² °F" becomes "ft2 F": the degree sign vanishes and the powers
// turn into plain digits.
std::string withSigns(const std::string& s, bool standard) {
  if (standard) return s;
  return replaceAll(replaceAll(replaceAll(s, "°", ""), "²", "2"), "³", "3");
}

// The stored width of a label: 12 for quantities 1 to 41, with the few
// exceptions of the desktop program's table; none for 42 to 48.
std::size_t storedWidth(int row, int q, const std::string& text) {
  // The exceptions must come before the general range test, which would otherwise give them 12.
  // Here "bar(g)", six characters, is filled to 8.
  if (q == 6 && row == 1) return 8;
  if (q == 6 && row == 3) return characters(text);
  if (q == 28 && row == 3) return 11;
  if (q == 33 && row == 3) return 13;
  if (q >= 1 && q <= 41) return 12;
  return characters(text);
}

// Rounds to the nearest integer with ties to even; false outside 32 bits.
bool nearestInt32(double v, double& n) {
  // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  // nearbyint follows the rounding mode in force; under the default mode 2.5 gives 2 and 3.5 gives
  // 4.
  n = std::nearbyint(v);
  return true;
}

}  // namespace

NORVUnitsConversion::NORVUnitsConversion() = default;

std::string NORVUnitsConversion::storedLabel(int row, int q) const {
  if (row < 1 || row > 3 || q < 0 || q > 48) return "";
  // The signs are replaced before measuring, because dropping a degree sign shortens the label and
  // calls for one more blank.
  std::string text = withSigns(kQuantities[q].label[row - 1], standardCharacters_);
  std::size_t width = storedWidth(row, q, text);
  std::size_t n = characters(text);
  if (n < width) text += std::string(width - n, ' ');
  return text;
}

float NORVUnitsConversion::Factor(int unitSet, int q) const {
  // Zero marks a bad unit set or quantity, and also quantity 0, so a caller must test for it
  // before dividing.
  if (unitSet < 1 || unitSet > 3 || q < 1 || q > 48) return 0.0f;
  // The table holds 1 for temperature in every row; the real scale is here and is only half of the
  // conversion, the other half being TemperatureOffset.
  if (q == kTemperature) return kTempScales[unitSet];
  return kQuantities[q].factor[unitSet - 1];
}

// This is the display offset alone, 32 for British and 0 otherwise. The 273.15 between Celsius and
// kelvin is not part of it.
float NORVUnitsConversion::TemperatureOffset(int unitSet) const {
  if (unitSet < 1 || unitSet > 3) return 0.0f;
  return kTempOffsets[unitSet];
}

std::string NORVUnitsConversion::storedName(int q) const {
  if (q < 0 || q > 48) return "";
  return padTo(kQuantities[q].name, static_cast<std::size_t>(kQuantities[q].nameWidth));
}

// Mode 0 goes from display to internal units, any other mode goes back. The outputs are written
// only after all checks have passed, so a raised error leaves them untouched.
std::string NORVUnitsConversion::ConvertValue(std::int32_t& mode, std::int32_t& unitSet,
                                              std::int32_t& quantity, float& valueIn,
                                              float& valueOut, std::string& unitText,
                                              std::string& unitName) {
  const int q = quantity;
  if (q < 0 || q > 48)
    raise(ErrorKind::Conversion,
          "units conversion: quantity " + std::to_string(q) + " outside 0 to 48");
  // Unit set 0 passes the value through and leaves both texts as the caller set them, but the
  // quantity has been checked already.
  if (unitSet == 0) {
    valueOut = valueIn;
    return unitText;
  }
  if (unitSet < 1 || unitSet > 6 || unitSet == 5)
    raise(ErrorKind::Conversion,
          "units conversion: unit set " + std::to_string(unitSet) + " cannot be converted");
  const bool kelvinSet = unitSet == 4 || unitSet == 6;
  // Sets 4 and 6 reuse rows 1 and 3 and differ from them only in showing temperature in kelvin.
  const int row = kelvinSet ? unitSet - 3 : unitSet;
  const bool kelvin = kelvinSet && q == kTemperature;

  float result;
  if (q == 0) {
    // No unit: nothing to convert (the table's factor 0 would lose the value).
    result = valueIn;
  } else if (q == kTemperature) {
    // Worked in double and rounded once at the end. For 50 °F the way in is (50 - 32) * 0.555555 +
    // 273.15, about 283.15 K; a kelvin set returns the value as it is in both directions.
    double v = valueIn;
    double r;
    if (kelvin)
      r = v;
    else if (mode == 0)
      r = (v - kTempOffsets[row]) * static_cast<double>(kTempScales[row]) + 273.15;
    else
      r = (v - 273.15) / static_cast<double>(kTempScales[row]) + kTempOffsets[row];
    // The negated comparison catches a NaN along with results that are too large for a float.
    if (!(std::fabs(r) <= FLT_MAX))
      raise(ErrorKind::Conversion, "units conversion: the temperature is beyond the single range");
    result = static_cast<float>(r);
    if (std::fabs(result) < 0.000001f) result = 0.0f;
    double n;
    // The tolerance is absolute here. The float just below 10 is about 0.00000095 away and becomes
    // 10; above 16 neighbouring floats lie further apart than the tolerance, so nothing more is
    // pulled in.
    if (result < 1000000.0f && nearestInt32(result, n) &&
        static_cast<float>(std::fabs(result - n)) < 0.000001f && std::fabs(result) > 1.0f)
      result = static_cast<float>(n);
  } else {
    // The single product or quotient, formed in double and rounded once (the
    // same number), so that a result beyond the single range is refused
    // instead of overflowing.
    const double factor = kQuantities[q].factor[row - 1];
    const double r = mode == 0 ? factor * valueIn : valueIn / factor;
    if (!(std::fabs(r) <= FLT_MAX))
      raise(ErrorKind::Conversion, "units conversion: the value of quantity " + std::to_string(q) +
                                       " is beyond the single range");
    result = static_cast<float>(r);
    double n;
    // The tolerance is relative here: 250.0001 is off by 0.0000004 of itself and becomes 250,
    // while 250.001 is off by 0.000004 and stays. The test for zero protects the division by the
    // result.
    if (!(result >= 1000000.0f) && result != 0.0f && nearestInt32(result, n) &&
        static_cast<float>(std::fabs((result - n) / result)) < 0.000001f &&
        std::fabs(result) > 1.0f)
      result = static_cast<float>(n);
  }
  valueOut = result;
  unitText = kelvin ? std::string("K") : storedLabel(row, q);
  unitName = storedName(q);
  return unitText;
}

std::string NORVUnitsConversion::UnitsText(std::int16_t& unitSet, std::int16_t& quantity) {
  if (quantity < 0 || quantity > 48)
    raise(ErrorKind::Conversion,
          "units text: quantity " + std::to_string(quantity) + " outside 0 to 48");
  if (unitSet < 0 || unitSet > 6)
    raise(ErrorKind::Conversion,
          "units text: unit set " + std::to_string(unitSet) + " outside 0 to 6");
  // Must come before the mapping to a row, which would lose the difference between a kelvin set
  // and its Celsius row.
  if (unitSet >= 4 && quantity == kTemperature) return "K";
  // Set 4 shares the labels of row 1, sets 5 and 6 those of row 3. Set 0 stays 0 and gives an
  // empty text.
  int row = unitSet == 4 ? 1 : (unitSet == 5 || unitSet == 6) ? 3 : unitSet;
  if (row == 0) return "";
  return trimBlanks(storedLabel(row, quantity));
}

}  // namespace keld::datamodel
