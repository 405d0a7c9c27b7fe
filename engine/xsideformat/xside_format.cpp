/*
 * Turns the fixed-column text of the user databank into Entry records and checks their values. The
 * bytes are split into lines, then walkEntries calls readEntry repeatedly with one shared line
 * index, and readEntry cuts fields by column and converts them. A field that cannot be converted
 * fails its line, and that decides how the walk ends. badElement is a separate check on an entry
 * already read, bounded by its count of elements present.
 */
#include "engine/xsideformat/xside_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "platform/paths.h"

namespace keld::xsideformat {

namespace {

constexpr int kDecimals = 3;  // d of the E9.3 fields
constexpr float kTiny = 1.0e-5f;

// Columns count from 1, as in the layout. A line that ends inside the field gives the shorter
// rest, and one that ends before it gives nothing, which the field readers take as zero.
std::string_view column(std::string_view line, std::size_t first, std::size_t width) {
  if (first > line.size()) return {};
  return line.substr(first - 1, width);
}

// Only spaces are dropped, wherever they stand: "1 2" becomes "12", while a tab stays and makes
// the number fail.
std::string compact(std::string_view field) {
  std::string s;
  for (char c : field)
    if (c != ' ') s += c;
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool readInteger(std::string_view field, int& v) {
  const std::string s = compact(field);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) {
    if (i > 0) return false;  // a sign alone
    v = 0;
    return true;
  }
  long long n = 0;
  for (; i < s.size(); ++i) {
    if (!isDigit(s[i])) return false;
    n = n * 10 + (s[i] - '0');
    // Tested after each digit, so n cannot overflow however long the field is. The limit holds for
    // both signs: -2147483647 is the lowest value accepted.
    if (n > 2147483647LL) return false;
  }
  v = static_cast<int>(negative ? -n : n);
  return true;
}

// An Ew.d field: optional sign, digits with at most one decimal point (none:
// the last d digits are decimals), optional exponent after E or D, or after a
// sign that follows the digits.
bool readReal(std::string_view field, float& v) {
  const std::string s = compact(field);
  if (s.empty()) {
    v = 0.0f;
    return true;
  }
  std::size_t i = 0;
  std::string text;
  if (s[i] == '+' || s[i] == '-') {
    if (s[i] == '-') text += '-';
    ++i;
  }
  bool point = false;
  int digits = 0;
  for (; i < s.size() && (isDigit(s[i]) || (s[i] == '.' && !point)); ++i) {
    if (s[i] == '.') {
      point = true;
    } else {
      ++digits;
    }
    text += s[i];
  }
  if (digits == 0) return false;
  long exponent = 0;
  // A signed exponent needs no letter: "1.5-3" reads as 0.0015. A second decimal point also ends
  // the digits and is refused here.
  if (i < s.size()) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int expDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits)
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    if (expDigits == 0 || i != s.size()) return false;
    if (negative) exponent = -exponent;
  }
  // "12345" becomes 12345e-3, or 12.345, and "12345E2" becomes 12345e-1, or 1234.5.
  if (!point) exponent -= kDecimals;
  text += 'e';
  text += std::to_string(exponent);
  double d = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (end != text.data() + text.size()) return false;
  // from_chars reports overflow and underflow with the same code, so the exponent's sign tells
  // them apart.
  if (ec == std::errc::result_out_of_range) {
    if (exponent > 0) return false;  // beyond any real
    d = 0.0;                         // below the smallest real
  } else if (ec != std::errc()) {
    return false;
  }
  // Checked while still a double, since converting a value beyond float's range is undefined.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
  v = static_cast<float>(d);
  return true;
}

bool readReals(std::string_view line, int count, float* out) {
  for (int k = 0; k < count; ++k) {
    if (!readReal(column(line, static_cast<std::size_t>(9 * k + 1), 9), out[k])) return false;
  }
  return true;
}

bool readHeader(std::string_view line, Entry& en) {
  if (!readInteger(column(line, 1, 10), en.number)) return false;
  std::string identity(column(line, 11, kIdentityWidth));
  identity.resize(kIdentityWidth, ' ');
  en.identity = identity;
  if (!readReals(column(line, 21, 36), 4, &en.e[1])) return false;
  en.kind = column(line, 57, 1) == "N" ? Kind::N : Kind::E;
  return true;
}

int elementCode(float v) {
  // The small addition lifts a code stored just under its whole number: 2.999995 gives 3, while
  // 2.9 gives 2.
  const float x = v + 0.00001f;
  // The negated test catches NaN as well, which is not above zero and so gives 0.
  if (!(x < 2147483647.0f)) return x > 0.0f ? INT_MAX : 0;
  if (x <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(x);
}

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

Read readEntry(const std::vector<std::string>& lines, std::size_t& next, Entry& en,
               std::optional<Kind> kind) {
  en = Entry{};
  if (next >= lines.size()) return Read::None;
  if (!readHeader(lines[next++], en)) return Read::None;
  if (next >= lines.size()) return Read::None;
  if (!readReals(lines[next++], 6, &en.e[5])) return Read::None;
  en.present = 10;
  if (kind) en.kind = *kind;
  if (en.kind == Kind::Truncated) return Read::Partial;

  // Line 3 and 4, and line 5 of kind E.
  const int lastLine = en.kind == Kind::N ? 4 : 5;
  for (int l = 3; l <= lastLine; ++l) {
    if (next >= lines.size()) return Read::Partial;
    const std::string& line = lines[next++];
    const int first = 6 * l - 7;  // 11, 17, 23
    const int count = en.kind == Kind::N && l == 4 ? 4 : 6;
    // On a failure here present is still 10, although elements from 11 on may already be filled
    // in, so callers must go by present.
    if (!readReals(line, count, &en.e[static_cast<std::size_t>(first)])) return Read::Partial;
  }
  en.present = en.kind == Kind::N ? 20 : 28;
  return Read::Whole;
}

Walk walkEntries(const std::vector<std::string>& lines) {
  Walk w;
  std::size_t next = 0;
  for (;;) {
    const std::size_t start = next;
    Entry en;
    const Read r = readEntry(lines, next, en);
    if (r == Read::None) {
      // The line that ended it: the header, or the line 2 that is missing or
      // cannot be read.
      if (start < lines.size()) {
        w.stop = Stop::Unreadable;
        // next is already past the last line read, so as a count from 1 it names that line.
        w.stopLine = static_cast<int>(next);
      }
      break;
    }
    // Tested only once a further entry has been read, so a full databank with nothing after it is
    // no overflow.
    if (static_cast<int>(w.entries.size()) == kEntries) {
      w.stop = Stop::Overflow;
      w.stopLine = static_cast<int>(start) + 1;
      break;
    }
    if (r == Read::Partial) en.kind = Kind::Truncated;
    w.entries.push_back(en);
    if (r == Read::Partial) {
      w.stop = Stop::Truncated;
      w.stopLine = static_cast<int>(next);
      break;
    }
    w.completeEntries = static_cast<int>(w.entries.size());
    w.completeRecords = static_cast<int>(next);
  }
  for (std::size_t i = static_cast<std::size_t>(w.completeRecords); i < lines.size(); ++i) {
    if (!blank(lines[i])) {
      w.tailBlank = false;
      break;
    }
  }
  // Blank lines after the last whole entry end the file.
  if (w.stop == Stop::Unreadable && w.tailBlank) {
    w.stop = Stop::End;
    w.stopLine = 0;
  }
  return w;
}

std::optional<int> badElement(const Entry& en, const CodeRanges& ranges) {
  for (int i = 1; i <= en.present; ++i) {
    const float v = en.e[static_cast<std::size_t>(i)];
    if (i <= 4) {
      // The sign is tested on the value itself, since -0.5 would truncate to the code 0. A value
      // of 9.5 passes as 9.
      if (v < 0.0f || elementCode(v) > 9) return i;
      continue;
    }
    const auto code = std::find_if(ranges.begin(), ranges.end(),
                                   [i](const CodeRange& c) { return c.element == i; });
    if (code == ranges.end()) {
      // Negated so that NaN is refused too.
      if (!(std::fabs(v) <= 1.0e15f)) return i;
      continue;
    }
    // The truncated code is compared, not the raw value: with limits 1 to 4, 4.7 counts as 4 and
    // passes.
    const float n = static_cast<float>(elementCode(v));
    if (n < code->low - kTiny || n > code->high + kTiny) return i;
  }
  return std::nullopt;
}

std::string userDatabankFile() { return platform::windowsFolder() + "/" + kFileName; }

std::string shippedDatabankFile(const std::string& programFolder) {
  std::string folder = programFolder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + kFileName;
}

std::string databankFileToRead(const std::string& programFolder) {
  return platform::userCopyOr(userDatabankFile(), shippedDatabankFile(programFolder));
}

}  // namespace keld::xsideformat
