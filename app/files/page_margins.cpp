/*
 * Converts page margins between typed text, points and scroll bar positions, and checks a set of
 * four against the page. Points are the working unit, at 72 to the inch, while rows show
 * centimetres and the bar counts millimetres. fn_fMarginFromText reads what marginRow and
 * marginTextOfScroll write, so their formats must stay in step. A negative margin means unreadable
 * text throughout.
 */
#include "app/files/page_margins.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace keld::app {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Digits with at most one ".", at least one digit; nothing else.
std::optional<double> decimalNumber(std::string_view s) {
  // The scan comes first because from_chars alone would also take a minus sign, an exponent, "inf"
  // or "nan". ".5" and "5." pass, "." does not.
  int points = 0, digits = 0;
  for (char c : s) {
    if (c == '.')
      ++points;
    else if (c >= '0' && c <= '9')
      ++digits;
    else
      return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return std::nullopt;
  // Out of range covers values too small for a double as well as too large; both are refused.
  if (ec == std::errc::result_out_of_range || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// A bare number counts as centimetres: "2.54" and "1in" both give about 72 points. "Cm" in mixed
// case matches no unit and gives -1.
float fn_fMarginFromText(const std::string& text) {
  std::string_view t = text;
  bool inches = false;
  std::size_t suffix = 0;
  if (endsWith(t, "cm") || endsWith(t, "CM")) {
    suffix = 2;
  } else if (endsWith(t, "in") || endsWith(t, "IN")) {
    inches = true;
    suffix = 2;
  } else if (endsWith(t, "\"")) {
    inches = true;
    suffix = 1;
  }
  // Without a unit the last character must be a digit or a point, so "2 " is refused although "2
  // cm" is read.
  if (suffix == 0 && (t.empty() || !((t.back() >= '0' && t.back() <= '9') || t.back() == '.')))
    return -1.0f;
  const auto number = decimalNumber(trimBlanks(t.substr(0, t.size() - suffix)));
  if (!number) return -1.0f;
  float value = static_cast<float>(*number);
  if (!std::isfinite(value)) return -1.0f;
  if (!inches) value = value / 2.54f;
  value = value * 72.0f;
  // A value that fitted a float can still overflow when multiplied by 72.
  return std::isfinite(value) ? value : -1.0f;
}

std::string marginNumberText(double value) {
  // Plain decimals, never an exponent: the row's text is read back by
  // fn_fMarginFromText, which takes digits and a point only ("1e+06cm"
  // would read as no measurement). The largest single-precision margin has
  // 39 digits.
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string s = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  return value >= 0 ? " " + s : s;
}

// For 100 points the bar stands at 35 and the text is " 3.52cm". Negative and non-finite input is
// shown as 0. Only the bar value is limited to kMarginScrollMin; the text keeps the full size.
MarginRow marginRow(float points) {
  MarginRow row;
  const double m = std::isfinite(points) ? std::max(0.0, static_cast<double>(points)) : 0.0;
  const double millimetres = std::floor(m * 10.0 / 72.0 * 2.54);
  row.scrollValue = static_cast<int>(std::clamp(millimetres, 0.0, double(kMarginScrollMin)));
  const double hundredths = std::floor(m / 72.0 * 2.54 * 100.0);
  // Cut to two decimals through the whole hundredths, so that the text has
  // no binary tail.
  const double whole = std::floor(hundredths / 100.0);
  const int rest = static_cast<int>(hundredths - whole * 100.0);
  // substr(1) drops the blank that marginNumberText puts before a value of 0 or more.
  std::string text = " " + marginNumberText(whole).substr(1);
  if (rest != 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    // A trailing zero is left out: a rest of 50 gives ".5", while 5 gives ".05".
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  row.text = text + "cm";
  return row;
}

// The value is in millimetres: 25 gives " 2.5cm" and 30 gives " 3cm".
std::string marginTextOfScroll(int value) {
  const int v = std::clamp(value, 0, kMarginScrollMin);
  std::string text = " " + std::to_string(v / 10);
  if (v % 10 != 0) text += "." + std::to_string(v % 10);
  return text + "cm";
}

// Capitals and blanks are dropped here, although fn_fMarginFromText can read both.
MarginKey marginKey(int keyAscii) {
  if (keyAscii == 13) return MarginKey::Enter;
  if (keyAscii == 8) return MarginKey::Accept;
  if (keyAscii >= '0' && keyAscii <= '9') return MarginKey::Accept;
  switch (keyAscii) {
  case '.': case '"': case 'c': case 'm': case 'i': case 'n': return MarginKey::Accept;
  default: return MarginKey::Drop;
  }
}

MarginCheck checkMargins(const std::array<std::string, 4>& texts,
                         const std::array<bool, 4>& edited, const std::array<float, 4>& before,
                         double pageHeight, double pageWidth) {
  MarginCheck check;
  const auto read = [&](int row) {
    // An unedited row keeps its exact earlier value, because its text is cut to two decimals: 100
    // points shown as 3.52cm would read back as about 99.78.
    return edited[row] ? fn_fMarginFromText(texts[row]) : before[row];
  };
  for (int pair = 0; pair < 2; ++pair) {
    const int a = 2 * pair, b = 2 * pair + 1;
    const float first = read(a);
    const float second = first < 0 ? -1.0f : read(b);
    // Written as a negated comparison so that NaN fails too.
    if (!(first >= 0) || !(second >= 0)) {
      check.failure = kMarginInvalidText;
      return check;
    }
    // Rows 0 and 1 share the height, rows 2 and 3 the width, both in points. Margins that exactly
    // fill the page pass.
    const double page = pair == 0 ? pageHeight : pageWidth;
    if (page < static_cast<double>(first) + static_cast<double>(second)) {
      check.failure = kMarginTooBigText;
      return check;
    }
    // Stored pair by pair, so a failure in the second pair leaves the first already filled in;
    // look at failure before using margins.
    check.margins[a] = first;
    check.margins[b] = second;
  }
  return check;
}

}  // namespace keld::app
