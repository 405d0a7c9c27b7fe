#include "engine/control/deck_line.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/common/value_helpers.h"
#include "platform/deck_number.h"

namespace keld::engine {

namespace {

int lineCode(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  switch (c) {
  case '0': return 0;
  case 'S': return kCodeStart;
  case 'E': return kCodeExec;
  case 'C': return kCodeChan;
  case 'F': return kCodeFinish;
  case ' ': return kCodeBlank;
  case '*': return kCodeComment;
  default: return -1;
  }
}

bool isDigitCode(int code) { return code >= 0 && code <= 9; }

constexpr std::uint32_t kFloatExponentBits = 0x7f800000u;
constexpr std::uint32_t kFloatMantissaBits = 0x007fffffu;

// Whether the number in columns from..to holds a digit other than 0 before
// its exponent (which "E", or a sign after digits, begins).
bool nonZeroDigits(std::string_view line, int from, int to) {
  bool digits = false;
  for (int c = from; c <= to; ++c) {
    const char ch = column(line, c);
    if (ch == 'E' || ((ch == '+' || ch == '-') && digits)) return false;
    if (ch >= '1' && ch <= '9') return true;
    if (ch == '0') digits = true;
  }
  return false;
}

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '/'; }

// The name item of a record line (1-4), or 0 when the field holds no name.
int nameItem(int record, int field) {
  if (record == 250 && field == 4) return 1;
  if (record == 250 && field == 6) return 2;
  if (record == 258 && field == 2) return 3;
  if (record == 258 && field == 4) return 4;
  return 0;
}

// The non-blank characters of columns from..to, at most 10.
std::string nameText(std::string_view line, int from, int to) {
  std::string name;
  for (int c = from; c <= to && name.size() < 10; ++c) {
    const char ch = column(line, c);
    if (ch != ' ') name.push_back(ch);
  }
  name.resize(10, ' ');
  return name;
}

}  // namespace

int columnsRead(int readWidth) { return std::clamp(readWidth, 64, kLineWidth); }

int integerPart(float value) {
  if (value >= 2147483647.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

void readDeckField(int readWidth, std::string_view line, int start, int& last, float& value,
                   int& error, bool& tooSmall) {
  const int cols = columnsRead(readWidth);
  const int end = fixedFormat(readWidth) ? std::min(start + 9, cols) : cols;
  const platform::DeckNumber n = platform::scanDeckNumber(line, start, end);
  value = n.given ? n.value : kUnset;
  last = n.last;
  error = n.error;
  // A subnormal single would stop the run at its first use under the
  // engine's floating-point traps (a comparison of it traps too): it is
  // told by its bits, a zero exponent and a mantissa that is not.
  // A number below the subnormals reads as 0 by itself and is told by its
  // digits.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  tooSmall = n.given && (bits & kFloatExponentBits) == 0 &&
             ((bits & kFloatMantissaBits) != 0 || nonZeroDigits(line, start, n.last));
  if (tooSmall) value = 0.0f;
}

void RDNUMB(int readWidth, std::string_view line, int start, int& last, float& value, int& error) {
  bool tooSmall = false;
  readDeckField(readWidth, line, start, last, value, error, tooSmall);
}

int keywordValue(int record, std::string_view key) { return platform::deckKeyword(record, key); }

void splitDeckLine(std::string_view record, int readWidth, FArray<std::string, 4>& names,
                   DeckLine& line) {
  const int cols = columnsRead(readWidth);
  // The columns read, blank to the line's width, written over the buffer of
  // the line before.
  const std::size_t used = std::min(record.size(), static_cast<std::size_t>(cols));
  line.text.resize(kLineWidth);
  char* held = line.text.data();
  if (used > 0) std::memcpy(held, record.data(), used);
  std::memset(held + used, ' ', static_cast<std::size_t>(kLineWidth) - used);
  const std::string_view text = line.text;

  const int o = column(text, 1) == ' ' ? 1 : 0;
  line.code1 = lineCode(column(text, o + 1));
  line.code2 = lineCode(column(text, o + 2));
  line.code3 = lineCode(column(text, o + 3));
  line.record = 0;
  line.subRecord = 0;
  line.status = o == 1 ? -1 : 0;
  line.unreadField = 0;
  line.unreadColumn = 0;
  line.tinyField = 0;
  line.tinyColumn = 0;

  if (line.code1 >= kCodeStart) return;
  if (!isDigitCode(line.code1)) {
    line.status = o + 1;
    return;
  }
  if (!isDigitCode(line.code2)) {
    line.status = o + 2;
    return;
  }
  if (!isDigitCode(line.code3)) {
    line.status = o + 3;
    return;
  }
  line.record = 100 * line.code1 + 10 * line.code2 + line.code3;
  const char letter = column(text, o + 4);
  line.subRecord = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;

  int start = o + 5;
  const bool named = line.record == 250 || line.record == 258;
  for (int k = 1; k <= kFieldCount; ++k) {
    float& value = line.values(k);
    value = kUnset;
    const int n = named ? nameItem(line.record, k) : 0;
    if (start > cols) {
      // A name that the line does not reach is blank, never the name of an
      // earlier line.
      if (n > 0) names(n) = std::string(10, ' ');
      continue;
    }
    int last = start;
    int error = 0;
    bool tooSmall = false;
    // The numbers are read from the record's own columns: those beyond it
    // are blank, as the scan takes any column beyond its text.
    readDeckField(readWidth, text.substr(0, used), start, last, value, error, tooSmall);
    if (tooSmall && line.tinyField == 0) {
      line.tinyField = k;
      line.tinyColumn = static_cast<int>(text.find_first_not_of(' ', static_cast<std::size_t>(start - 1))) + 1;
    }
    // A name fills its ten columns in fixed format; in free format it is one
    // word, and the next field starts after it.
    int nameEnd = 0;
    if (n > 0) {
      if (fixedFormat(readWidth)) {
        names(n) = nameText(text, start, std::min(start + 9, cols));
      } else {
        int p = start;
        while (p <= cols && column(text, p) == ' ')
          ++p;
        nameEnd = p;
        while (nameEnd <= cols && !isSeparator(column(text, nameEnd)))
          ++nameEnd;
        names(n) = nameText(text, p, nameEnd - 1);
      }
    }
    if (error > 0) {
      line.status = error;
      char key[3] = {' ', ' ', ' '};
      int used = 0;
      while (used < 3) {
        const char ch = column(text, error + used);
        if (isSeparator(ch)) break;
        key[used++] = ch;
      }
      last += used;
      if (const int v = keywordValue(line.record, std::string_view(key, 3)); v > 0) {
        value = static_cast<float>(v);
        line.status = 0;
      } else if (line.unreadField == 0 && n == 0) {
        line.unreadField = k;
        line.unreadColumn = error;
      }
    }
    if (nameEnd > 0) last = nameEnd;
    start = fixedFormat(readWidth) ? start + 10 : last + 1;
  }
}

}  // namespace keld::engine
