#include "engine/propcalc/pprdin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propdata/pprdln.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr int kMaxValues = 12;
using Values = std::array<float, kMaxValues>;  // element k - 1 holds value k

// The columns of a property line: c0 = 1 when column 1 is blank, so that
// every column below moves one to the right.
struct PropertyLine {
  std::string text;
  int c0 = 0;

  explicit PropertyLine(std::string_view line) : text(fixedText(line, kPropertyLineWidth)) {
    c0 = text[0] == ' ' ? 1 : 0;
  }
  char at(int col) const {
    const int c = col + c0;
    return c >= 1 && c <= kPropertyLineWidth ? text[static_cast<std::size_t>(c - 1)] : ' ';
  }
  void blank(int col) {
    const int c = col + c0;
    if (c >= 1 && c <= kPropertyLineWidth) text[static_cast<std::size_t>(c - 1)] = ' ';
  }
  std::string field(int from, int width) const {
    std::string s;
    for (int c = from; c < from + width; ++c)
      s.push_back(at(c));
    return s;
  }
  char letter() const { return at(4); }
  char kind() const { return at(5); }
  // Units system from the units letter of lines 301 and 401.
  int unitsSystem() const {
    switch (at(10)) {
    case 'B':
    case '2': return 2;
    case 'M':
    case '3': return 3;
    case '4': return 4;
    case '6': return 6;
    default: return 1;
    }
  }
};

// Sub-line index of the letter column: 0 none, 1 A, 2 B, 3 C. Any other
// character counts as no letter.
int subLine(char letter) {
  switch (letter) {
  case 'A': return 1;
  case 'B': return 2;
  case 'C': return 3;
  default: return 0;
  }
}

void warn(std::span<int> ioctrl, int number, int n, int index, float x, MessageCounts& counters) {
  const std::array<int, 1> iv{index};
  PPMSGW(ioctrl, kPpWarning, number, n, x, "     ", 1, iv, {}, counters);
}

// The first two words of the output control record, restored when a line is
// done; while a line of a case in units system 2 is processed its warnings go
// to the scratch pad only.
class MessageUnits {
 public:
  explicit MessageUnits(std::span<int> ioctrl) : ioctrl_(ioctrl) {
    if (ioctrl_.size() < 2) return;
    saved_ = {ioctrl_[0], ioctrl_[1]};
    if (ioctrl_.size() >= 7 && ioctrl_[6] == 2) {
      ioctrl_[0] = 0;
      ioctrl_[1] = kUnitPROPAD;
    }
  }
  ~MessageUnits() {
    if (ioctrl_.size() < 2) return;
    ioctrl_[0] = saved_[0];
    ioctrl_[1] = saved_[1];
  }
  MessageUnits(const MessageUnits&) = delete;
  MessageUnits& operator=(const MessageUnits&) = delete;

 private:
  std::span<int> ioctrl_;
  std::array<int, 2> saved_{};
};

void setRow6(FArray<float, 6, 75, 25>& a, int row, int set, const Values& v, int from) {
  for (int k = 1; k <= 6; ++k)
    a(k, row, set) = v[static_cast<std::size_t>(from + k - 2)];
}
void setRow6(FArray<float, 6, 54, 20>& a, int row, int set, const Values& v, int from) {
  for (int k = 1; k <= 6; ++k)
    a(k, row, set) = v[static_cast<std::size_t>(from + k - 2)];
}

// A factor line (* or / in the letter column) takes its first value as the
// factor and its values from the second field on. Unset values stay unset. A
// factor that is not given, or a zero divisor, cannot be applied: false.
bool applyFactor(char mark, Values& v) {
  const float factor = v[0];
  if (!VALSET(factor) || (mark == '/' && factor == 0.0f)) return false;
  for (int k = 1; k < kMaxValues; ++k) {
    const float x = v[static_cast<std::size_t>(k)];
    v[static_cast<std::size_t>(k - 1)] = !VALSET(x) ? x : (mark == '*' ? x * factor : x / factor);
  }
  v[kMaxValues - 1] = kUnset;
  return true;
}

// Where a group line goes: the first row it fills and whether it takes
// twelve values (numbered form without letter) or six. Returns false for a
// line that has no place: a component sub-line other than A in numbered form,
// or a sequential line beyond the rows of its group.
struct GroupPlace {
  int row;
  bool twelve;
};
bool placeGroupLine(int& formFlag, int& counter, int firstRow, int rowsPerLine, int groupRows,
                    int digit, int sub, bool component, GroupPlace& place) {
  if (digit == 0 && formFlag != 0) {
    // 3g0 / 4g0 start the sequential form; the line is the first of the sequence.
    formFlag = 0;
    counter = 1;
    place = {firstRow, false};
    return true;
  }
  if (formFlag == 0) {
    if (counter >= groupRows) return false;
    counter += 1;
    place = {firstRow + counter - 1, false};
    return true;
  }
  if (component && sub > 1) return false;
  place = {firstRow + sub + rowsPerLine * (digit - 1), sub == 0};
  return true;
}

// Stream block: files the line in stream set s; false when the record has no place.
bool fileStreamLine(int code, int sub, Values& v, int s) {
  PPINDT& b = ppindt;
  if (code >= 302 && code <= 304) {
    setRow6(b.SINDAT, code - 301, s, v, 1);
    return true;
  }
  if (code == 305) {
    for (int k = 1; k <= 6; ++k)
      line305.S305DT(k, s) = v[static_cast<std::size_t>(k - 1)];
    line305.S305FL(s) = 1;
    return true;
  }
  if (code == 306) {
    for (int k = 1; k <= 6; ++k)
      b.SPHTAB(k, 1, s) = v[static_cast<std::size_t>(k - 1)];
    return true;
  }
  const int g = (code / 10) % 10;
  const int d = code % 10;
  if (code >= 310 && code <= 335 && g >= 1 && g <= 3) {
    const bool rows = (g == 1 && d <= 6) || (g == 2 && d <= 3) || (g == 3 && d <= 5);
    const bool columns = g == 2 && d >= 4 && d <= 8;
    int& counter = b.NGRPLN(g);
    if (rows) {
      GroupPlace place{};
      if (!placeGroupLine(b.SNUMFM(s), counter, 24 * g - 20, 4, 24, d, sub, false, place))
        return false;
      setRow6(b.SINDAT, place.row, s, v, 1);
      if (place.twelve) setRow6(b.SINDAT, place.row + 1, s, v, 7);
      return true;
    }
    if (columns) {
      // Lines 324-328 fill column d - 2 of the stream set's table, from point 6(n - 1) + 1.
      int first = 0;
      int count = 6;
      if (b.SNUMFM(s) == 0) {
        if (counter >= 4) return false;
        counter += 1;
        first = 6 * (counter - 1) + 1;
      } else {
        first = 6 * sub + 1;
        if (sub == 0) count = 12;
      }
      for (int k = 0; k < count; ++k)
        b.SPHTAB(first + k, d - 2, s) = v[static_cast<std::size_t>(k)];
      return true;
    }
    return false;
  }
  if (code >= 341 && code <= 347) {
    static constexpr std::array<int, 7> kRow = {1, 2, 3, 5, 7, 9, 11};   // 341-347
    static constexpr std::array<int, 7> kRowA = {0, 0, 4, 6, 8, 10, 0};  // 341A-347A
    const std::size_t i = static_cast<std::size_t>(code - 341);
    const int row = sub == 1 ? kRowA[i] : kRow[i];
    if (row == 0) return false;
    for (int k = 1; k <= 6; ++k)
      b.SXTDAT(k, row, s) = v[static_cast<std::size_t>(k - 1)];
    return true;
  }
  if (code == 350) {
    // Lines beyond the twentieth are dropped.
    if (b.NPHCIN(s) >= 20) return true;
    b.NPHCIN(s) += 1;
    for (int k = 1; k <= 6; ++k)
      b.SPHCID(k, b.NPHCIN(s), s) = v[static_cast<std::size_t>(k - 1)];
    return true;
  }
  if (code >= 351 && code <= 390) {
    const int half = code <= 370 ? 1 : 2;
    const int p = half == 1 ? code - 350 : code - 370;
    const int offset = 6 * sub;
    for (int k = 1; k <= 6; ++k)
      b.SPHFRC(half, p, offset + k, s) = v[static_cast<std::size_t>(k - 1)];
    return true;
  }
  return false;
}

// Line 441: one or two six-value rows appended to the mixture rows of component c.
void fileMixtureLine(std::span<int> ioctrl, const Values& v, int c, MessageCounts& counters) {
  PPINDT& b = ppindt;
  const int rows = VALSET(v[6]) ? 2 : 1;
  for (int r = 0; r < rows; ++r) {
    if (b.NMIXIN >= kPpMixRows) {
      warn(ioctrl, 6, b.NMIXIN + 1, kPpMixRows, 0.0f, counters);
      return;
    }
    b.NMIXIN += 1;
    for (int k = 1; k <= 6; ++k)
      b.CMIXDT(k, b.NMIXIN) = v[static_cast<std::size_t>(6 * r + k - 1)];
    b.MIXCMP(b.NMIXIN) = c;
  }
}

// Component block: files the line in component c; false when the record has no place.
bool fileComponentLine(int code, int sub, Values& v, int c) {
  PPINDT& b = ppindt;
  if (code == 402) {
    // The k-th 402 line fills row k; from the fifteenth on, row 15.
    b.NGRPLN(4) = std::min(b.NGRPLN(4) + 1, 15);
    setRow6(b.CINDAT, b.NGRPLN(4), c, v, 1);
    return true;
  }
  if (code >= 403 && code <= 405) {
    setRow6(b.CINDAT, code - 387, c, v, 1);
    return true;
  }
  const int g = (code / 10) % 10;
  const int d = code % 10;
  const bool rows = code >= 410 && code <= 435 &&
                    ((g == 1 && d <= 6) || (g == 2 && d <= 3) || (g == 3 && d <= 5));
  if (!rows) return false;
  GroupPlace place{};
  if (!placeGroupLine(b.CNUMFM(c), b.NGRPLN(g), 12 * g + 7, 2, 12, d, sub, true, place))
    return false;
  setRow6(b.CINDAT, place.row, c, v, 1);
  if (place.twelve) setRow6(b.CINDAT, place.row + 1, c, v, 7);
  return true;
}

// Mode 0: the block, the counts and the bank units start afresh for a case.
// The first `used` of the `count` sets of an array whose last index is the
// set, back to the unset marker.
template <typename Array> void unsetLeading(Array& a, int used, int count) {
  const std::size_t each = Array::size() / static_cast<std::size_t>(count);
  std::fill_n(a.data(), each * static_cast<std::size_t>(used), kUnset);
}

void clearInput(int code, MessageCounts& counters) {
  PPINDT& b = ppindt;
  // The names are blanked in place, their storage kept from case to case.
  for (int s = 1; s <= kPpInputStreamSets; ++s) {
    b.SNAMES(s).assign(20, ' ');
    b.SNAMEB(s).assign(20, ' ');
    b.SUNSYS(s) = 1;
    b.SNUMFM(s) = 1;
    b.SNAMEL(s).assign(40, ' ');
    line305.S305FL(s) = 0;
    for (int k = 1; k <= 6; ++k)
      line305.S305DT(k, s) = kUnset;
    b.NPHCIN(s) = 0;
  }
  for (int c = 1; c <= kPpInputComponents; ++c) {
    b.CNAMEA(c).assign(20, ' ');
    b.CNAMEB(c).assign(20, ' ');
    b.CUNSYS(c) = 1;
    b.CNUMFM(c) = 1;
  }
  // The data arrays of the sets and components that can hold values: the
  // counted ones and those a writer beyond the counts filled. The others
  // are clear since the last clearing (each set's values lie together, the
  // set being the arrays' last index).
  const int sets = std::clamp(std::max(b.NSTRIN, b.filledStreamSets), 0, kPpInputStreamSets);
  const int components = std::clamp(std::max(b.NCMPIN, b.filledComponents), 0, kPpInputComponents);
  unsetLeading(b.SINDAT, sets, kPpInputStreamSets);
  unsetLeading(b.CINDAT, components, kPpInputComponents);
  unsetLeading(b.SPHTAB, sets, kPpInputStreamSets);
  unsetLeading(b.SXTDAT, sets, kPpInputStreamSets);
  unsetLeading(b.SPHCID, sets, kPpInputStreamSets);
  unsetLeading(b.SPHFRC, sets, kPpInputStreamSets);
  b.filledStreamSets = 0;
  b.filledComponents = 0;
  b.MIXCMP.fill(0);
  b.CMIXDT.fill(kUnset);
  b.NCMPIN = 0;
  b.NSTRIN = 0;
  b.NMIXIN = 0;
  b.KINBLK = 0;
  for (int k = 1; k <= 3; ++k)
    counters(k) = 0;
  packageFiles.bankUnits(1) = kUnitSBANKI;
  packageFiles.bankUnits(2) = kUnitCBANKI;
  packageFiles.bankUnits(3) = kUnitSBANKO;
  packageFiles.bankUnits(4) = kUnitCBANKO;
  packageFiles.lineFormat = code == 2 ? kFixedLineFormat : kFreeLineFormat;
}

// Line 300: the bank units from values 1-4, each only when it names a bank unit.
void setBankUnits(const Values& v) {
  for (int k = 1; k <= 4; ++k) {
    const float x = v[static_cast<std::size_t>(k - 1)];
    const float lo = static_cast<float>(k <= 2 ? kFirstBankUnit : kUnitSBANKO) - 0.01f;
    const float hi = static_cast<float>(kLastBankUnit) + 0.01f;
    if (x >= lo && x <= hi) packageFiles.bankUnits(k) = static_cast<int>(std::lround(x));
  }
}

// Line 301 or 401 with its kind letter opens a stream set or a component.
void openBlock(std::span<int> ioctrl, int code, int absMode, int forced, const PropertyLine& pl,
               MessageCounts& counters) {
  PPINDT& b = ppindt;
  if (code == 301) {
    b.KINBLK = 0;
    if (b.NSTRIN + 1 > kPpInputStreamSets) {
      warn(ioctrl, 4, b.NSTRIN + 1, kPpInputStreamSets, 0.0f, counters);
    } else {
      b.NSTRIN += 1;
      const int s = b.NSTRIN;
      b.SNUMFM(s) = 1;
      b.SUNSYS(s) = pl.unitsSystem();
      if (absMode == kPpNormal) {
        b.SNAMES(s) = pl.field(12, 20);
        b.SNAMEL(s) = pl.field(12, 40);
      } else if (absMode == kPpSecondName) {
        b.SNAMEB(s) = pl.field(12, 20);
      }
    }
  } else {
    b.KINBLK = 1;
    const int c = forced != 0 ? forced : b.NCMPIN + 1;
    if (b.NCMPIN + 1 > kPpInputComponents) {
      warn(ioctrl, 5, b.NCMPIN + 1, kPpInputComponents, 0.0f, counters);
    } else if (c > kPpInputComponents) {
      b.NCMPIN += 1;
      warn(ioctrl, 2, code, c, 0.0f, counters);
    } else {
      b.NCMPIN += 1;
      b.CNUMFM(c) = 1;
      b.CUNSYS(c) = pl.unitsSystem();
      if (absMode == kPpNormal) {
        b.CNAMEA(c) = pl.field(12, 20);
      } else if (absMode == kPpSecondName) {
        b.CNAMEB(c) = pl.field(12, 20);
      }
    }
  }
  b.NGRPLN(1) = 0;
  b.NGRPLN(2) = 0;
  b.NGRPLN(3) = 0;
  b.NGRPLN(4) = 0;
}

}  // namespace

void PPRDIN(std::span<int> ioctrl, int mode, int& code, std::span<float> values,
            std::string_view line, MessageCounts& counters) {
  installPropertyServices();
  if (mode == kPpClear) {
    clearInput(code, counters);
    return;
  }

  PropertyLine pl(line);
  Values v;
  v.fill(kUnset);
  if (mode < 0) {
    FArray<int, 3> digits;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, kMaxValues, pl.text, digits, code, v, status);
    const std::size_t n = std::min(values.size(), v.size());
    std::copy_n(v.begin(), n, values.begin());
  } else {
    std::copy_n(values.begin(), std::min(values.size(), v.size()), v.begin());
  }
  if (code < 300 || code > 499) return;

  MessageUnits units(ioctrl);
  PPINDT& b = ppindt;
  const int absMode = std::abs(mode);
  const int forced = absMode > 10 ? absMode - 10 : (absMode == kPpChange ? std::abs(b.KINBLK) : 0);

  if (absMode == kPpChange) {
    if (pl.letter() != 'C') {
      PPRDCH(ioctrl, code, v, pl.text, counters);
      return;
    }
    pl.blank(4);
  }

  if (code == 300) {
    setBankUnits(v);
    return;
  }
  if (code == 301 || code == 401) {
    const char wanted = code == 301 ? 'S' : 'C';
    if (pl.kind() == wanted) {
      openBlock(ioctrl, code, absMode, forced, pl, counters);
    } else {
      // Not a set header: nothing is opened.
      warn(ioctrl, code == 301 ? 1 : 2, code, code == 301 ? b.NSTRIN + 1 : b.NCMPIN + 1, 0.0f,
           counters);
      b.KINBLK = 0;
    }
    return;
  }

  const bool streamBlock = b.KINBLK < 1;
  int index = std::max(forced != 0 ? forced : (streamBlock ? b.NSTRIN : b.NCMPIN), 1);
  const int limit = streamBlock ? kPpInputStreamSets : kPpInputComponents;
  const int warning = streamBlock ? 1 : 2;
  if (index > limit) {
    warn(ioctrl, warning, code, index, 0.0f, counters);
    return;
  }
  int& filled = streamBlock ? b.filledStreamSets : b.filledComponents;
  filled = std::max(filled, index);

  int sub = subLine(pl.letter());
  const bool groupLine = streamBlock ? (code >= 310 && code <= 335) : (code >= 411 && code <= 435);
  if (groupLine && (pl.letter() == '*' || pl.letter() == '/')) {
    if (!applyFactor(pl.letter(), v)) {
      warn(ioctrl, warning, code, index, 0.0f, counters);
      return;
    }
    sub = 0;
  }

  if (!streamBlock && code == 441) {
    fileMixtureLine(ioctrl, v, index, counters);
    return;
  }
  const bool placed =
      streamBlock ? fileStreamLine(code, sub, v, index) : fileComponentLine(code, sub, v, index);
  if (!placed) warn(ioctrl, warning, code, index, 0.0f, counters);
}

void PPRDCH(std::span<int> ioctrl, int code, std::span<const float> values, std::string_view line,
            MessageCounts& counters) {
  (void)line;
  if (code < 300 || code > 499) return;
  PPINDT& b = ppindt;
  auto value = [&](int k) {
    return k <= static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k - 1)] : kUnset;
  };
  auto refuse = [&](float item) { warn(ioctrl, 3, code, std::abs(b.KINBLK), item, counters); };

  int r = code;
  for (int k = 1, change = 1; change <= 4; k += 3, ++change) {
    const float position = value(k);
    if (!(position > -0.1f && position < 10000.0f)) return refuse(position);
    const int p = static_cast<int>(std::lround(position));
    const float x = value(k + 1);

    if (r == 300) {
      if (!(x > 33.0f - 0.01f && x < 39.0f + 0.01f) || p > 6) return refuse(p > 6 ? position : x);
      const int u = static_cast<int>(std::lround(x));
      if (p == 1) packageFiles.bankUnits(1) = u;
      if (p == 2) packageFiles.bankUnits(2) = u;
      if (p == 3 && u >= kUnitSBANKO) packageFiles.bankUnits(3) = u;
      if (p == 4 && u >= kUnitSBANKO) packageFiles.bankUnits(4) = u;
    } else if (r == 301 || r == 401) {
      if (change == 1) {
        if (r == 301 && p < 26) {
          b.KINBLK = -p;
        } else if (r == 401 && p <= kPpInputComponents) {
          b.KINBLK = p;
        } else {
          refuse(position);
        }
      } else if (b.KINBLK != 0) {
        warn(ioctrl, b.KINBLK < 0 ? 1 : 2, code, std::abs(b.KINBLK), 0.0f, counters);
      }
      for (int g = 1; g <= 4; ++g)
        b.NGRPLN(g) = 0;
      return;
    } else if (b.KINBLK < 0) {
      // A value of the selected stream set: the p-th value from the record's first row.
      const int s = -b.KINBLK;
      b.filledStreamSets = std::max(b.filledStreamSets, s);
      const int g = (r / 10) % 10;
      const int d = r % 10;
      b.SNUMFM(s) = (r == 310 || r == 320 || r == 330) ? 0 : 1;
      int firstRow = 0;
      int highest = 0;
      if (r == 305) {
        firstRow = -1;
        highest = 6;
      } else if (r >= 302 && r <= 304) {
        firstRow = r - 301;
        highest = 6;
      } else if (r == 310 || r == 320 || r == 330) {
        firstRow = 24 * g - 20;
        highest = 144;
      } else if ((r >= 311 && r <= 316) || (r >= 321 && r <= 323) || (r >= 331 && r <= 335)) {
        firstRow = 24 * g - 20 + 4 * (d - 1);
        highest = 24;
      } else {
        return refuse(static_cast<float>(r));
      }
      if (p < 1 || p > highest) return refuse(position);
      if (firstRow < 0) {
        line305.S305DT(p, s) = x;
      } else {
        b.SINDAT((p - 1) % 6 + 1, firstRow + (p - 1) / 6, s) = x;
      }
    } else if (b.KINBLK > 0) {
      // A value of the selected component.
      const int c = b.KINBLK;
      b.filledComponents = std::max(b.filledComponents, c);
      const int g = (r / 10) % 10;
      const int d = r % 10;
      b.CNUMFM(c) = (r == 410 || r == 420 || r == 430) ? 0 : 1;
      if (r == 441) {
        int first = 0;
        int last = 0;
        for (int m = 1; m <= b.NMIXIN; ++m) {
          if (b.MIXCMP(m) != c) continue;
          if (first == 0) first = m;
          last = m;
        }
        if (first == 0 || p < 1 || p > 6 * (last - first + 1)) return refuse(position);
        b.CMIXDT((p - 1) % 6 + 1, first + (p - 1) / 6) = x;
      } else {
        int firstRow = 0;
        int highest = 0;
        if (r == 402) {
          firstRow = 1;
          highest = 90;
        } else if (r >= 403 && r <= 405) {
          firstRow = r - 387;
          highest = 6;
        } else if (r == 410 || r == 420 || r == 430) {
          firstRow = 12 * g + 7;
          highest = 72;
        } else if ((r >= 411 && r <= 416) || (r >= 421 && r <= 423) || (r >= 431 && r <= 435)) {
          firstRow = 12 * g + 7 + 2 * (d - 1);
          highest = 12;
        } else {
          return refuse(static_cast<float>(r));
        }
        if (p < 1 || p > highest) return refuse(position);
        b.CINDAT((p - 1) % 6 + 1, firstRow + (p - 1) / 6, c) = x;
      }
    } else {
      // Nothing selected: nothing to change.
      return;
    }

    // The next change names its record in the value after this one.
    if (change == 4) return;
    const float next = value(k + 2);
    if (!VALSET(next)) return;
    if (next < 299.9f || next > 499.1f) return refuse(next);
    r = static_cast<int>(std::lround(next));
  }
}

void PPRDPD(std::span<int> ioctrl, int mode, int& unit, MessageCounts& counters) {
  installPropertyServices();
  unit = kUnitPROPAD;
  platform::rewindUnit(unit);
  if (mode == 0) return;

  // The lines are taken in first and filed afterwards: the warnings of the
  // lines are written to this same file, and a record written in the middle
  // of a sequential file would cut off the records after it.
  constexpr int kMaxLines = 1000;
  std::vector<std::string> lines;
  while (true) {
    FArray<int, 3> digits;
    std::string text = blankText(kPropertyLineWidth);
    int record = 0;
    int status = 0;
    Values v;
    PPRDLN(unit, packageFiles.lineFormat, kMaxValues, text, digits, record, v, status);
    if (status == 100) break;
    if (static_cast<int>(lines.size()) < kMaxLines) lines.push_back(text);
  }
  for (const std::string& text : lines) {
    FArray<int, 3> digits;
    std::string copy = text;
    int code = 0;
    int status = 0;
    Values v;
    PPRDLN(0, packageFiles.lineFormat, kMaxValues, copy, digits, code, v, status);
    PPRDIN(ioctrl, mode, code, v, text, counters);
  }
  platform::rewindUnit(unit);
}

}  // namespace keld::engine
