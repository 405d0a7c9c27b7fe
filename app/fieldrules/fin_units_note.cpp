#include "app/fieldrules/fin_units_note.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"

namespace keld::app::fieldrules {

namespace {

// By unit set, in the cycle SI, British/US, Metric, SI, British/US: the two
// sets after any current one are the next two entries.
constexpr const char* kUnitSetName[] = {"SI", "British/US", "Metric", "SI", "British/US"};
constexpr const char* kPdRowText[] = {"Pa", "ins H2O", "mm H2O", "Pa", "ins H2O"};
// The factor at k turns a value in unit set k into the next set's unit.
constexpr float kHtcFactor[] = {0.1761f, 4.88244f, 1.163f, 0.1761f};
constexpr float kPdRowFactor[] = {0.0040146f, 25.4f, 9.807f, 0.0040146f};

std::string htcText(int set, const std::string& mark) {
  switch (set % 3) {
  case 0: return "W/m" + mark + " K";
  case 1: return "Btu/h ft" + mark + " F";
  default: return "kcal/h m" + mark + " C";
  }
}

// A single-precision factor as the note writes it: seven significant digits,
// trailing zeros dropped, a period whatever the locale, no exponent and no
// zero before the point.
std::string number(float x) {
  char buffer[64];
  const double v = x;
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
  std::string text(buffer, r.ptr);
  if (text.find('e') != std::string::npos && v != 0) {
    const int decimals = std::max(0, 6 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    text.assign(buffer, r.ptr);
    if (text.find('.') != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
  }
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text;
}

}  // namespace

std::string composeFinDataUnitsNote(std::int16_t code, const std::string& squareMark) {
  std::string note =
      "Please note that as most of the values for this item are non-dimensional, the values of "
      "'htc' and 'pd/row' cannot be converted to a different system of units. If you wish to "
      "convert to a different system of units then please enter the converted values manually.";
  // The tables hold the codes -1 to 2 only.
  if (code < -1 || code > 2) return note;
  const int c = code < 0 ? 0 : code;  // the current set; the next c + 1, then c + 2
  const std::string cr = "\r", blanks(10, ' ');
  const std::string htc = htcText(c, squareMark), pdRow = kPdRowText[c];
  note += cr + cr + "The current units are " + kUnitSetName[c] + ": 'htc' in " + htc +
          " and 'pd/row' in " + pdRow + ".";
  note += cr + cr + "To convert to " + kUnitSetName[c + 1] +
          " units use the following conversion factors.";
  note += cr + htc + " x " + number(kHtcFactor[c]) + " = " + htcText(c + 1, squareMark) + blanks +
          pdRow + " x " + number(kPdRowFactor[c]) + " = " + kPdRowText[c + 1];
  note += cr + cr + "To convert to " + kUnitSetName[c + 2] +
          " units use the following conversion factors.";
  // The two factors' product, in single precision.
  const float htcBoth = kHtcFactor[c] * kHtcFactor[c + 1];
  const float pdRowBoth = kPdRowFactor[c] * kPdRowFactor[c + 1];
  note += cr + htc + " x " + number(htcBoth) + " = " + htcText(c + 2, squareMark) + blanks + pdRow +
          " x " + number(pdRowBoth) + " = " + kPdRowText[c + 2];
  return note;
}

std::string caseFinDataUnitsNote() {
  datamodel::ItemDataType code;
  std::int16_t type = 0;
  sb_getInputValue(201, 2, 1, 0, code, type);
  return composeFinDataUnitsNote(code.iIntVal(), gsSquareSign);
}

}  // namespace keld::app::fieldrules
