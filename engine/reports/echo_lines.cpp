/*
 * Turns one record line of an input block into printable pieces and sends finished lines to the
 * printer unit. An EchoLine carries the state: its status codes and markers must be filled before
 * labelLine builds the labels, and its types before convertLine changes the values in place and
 * fetches the unit labels. The entry functions then take a plain entry and rebuild it in a fresh
 * string, replacing its tail with an option text, a code or a unit label. Text is cut or
 * blank-padded to fixed widths, so that columns line up under the layouts passed to echoWrite.
 */
#include "engine/reports/echo_lines.h"

#include <algorithm>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/seams.h"
#include "engine/reports/description_tables.h"
#include "engine/reports/echo_format.h"

namespace keld::engine {

namespace {

constexpr std::array<char, 8> kStatusLetters{' ', 'D', 'X', 'C', 'F', 'U', ' ', ' '};
constexpr int kBlankLabelStatus = 7;

// The first `n` characters of a text (fewer when it is shorter; none for n
// of 0 or below).
std::string_view head(std::string_view text, int n) {
  if (n <= 0) return {};
  return text.substr(0, std::min(text.size(), static_cast<std::size_t>(n)));
}

// The characters of a text from position `from` on (none when it is shorter).
std::string_view from(std::string_view text, std::size_t at) {
  return at < text.size() ? text.substr(at) : std::string_view{};
}

// An entry built from the left in one string of the entry's width: what goes
// beyond the width is cut, and the entry is blank after what was written.
class EntryText {
 public:
  EntryText() : text_(kEchoEntryWidth, ' ') {}
  void add(std::string_view s) {
    const std::size_t n = std::min(s.size(), kEchoEntryWidth - at_);
    std::copy_n(s.begin(), n, text_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ += n;
  }
  // Moving the position is enough, because the text starts out all blank. The position never
  // passes the width, so the unsigned subtraction here and in add cannot wrap.
  void blanks(std::size_t n) { at_ += std::min(n, kEchoEntryWidth - at_); }
  // The text cut or blank-padded to `width` characters.
  void addFixed(std::string_view s, std::size_t width) {
    const std::string_view kept = s.substr(0, std::min(s.size(), width));
    add(kept);
    blanks(width - kept.size());
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace

int roundedValue(float value) {
  // 2.1E9 lies inside the integer range with room for the rounding.
  constexpr float kLimit = 2.1e9f;
  // The negated comparison lets NaN in here too, which gives 0, while positive infinity gives
  // 2100000000. Both must be stopped before the conversion to int.
  if (!(value < kLimit)) return value > 0.0f ? static_cast<int>(kLimit) : 0;
  if (!(value > -kLimit)) return -static_cast<int>(kLimit);
  return static_cast<int>(std::lround(value));
}

int optionCode(float value) {
  // The small addend lifts a value stored just under a whole number: 2.999995 becomes about
  // 3.000005 and gives 3. The conversion cuts instead of rounding, so 3.7 gives 3 where
  // roundedValue gives 4.
  const float v = value + 0.00001f;
  if (!(v < 2.1e9f) || !(v > -2.1e9f)) return 0;
  return static_cast<int>(v);
}

void ECHLAB(int subRecord, std::span<const int, kEchoFields> status, std::string_view record,
            std::span<const char, kEchoFields> markers,
            std::span<std::string, kEchoFields> labels) {
  const char sub = subRecord >= 1 && subRecord <= 26 ? static_cast<char>('A' + subRecord - 1) : '.';
  const std::string number = fixedText(record, 3);
  for (int i = 1; i <= kEchoFields; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    std::string& label = labels[k];
    label = blankText(kEchoLabelWidth);
    const int code = status[k];
    // The label is already blank at this point, and the marker is left out as well.
    if (code == kBlankLabelStatus) continue;
    // With status 1 and a blank marker, record 203 and sub-record 2 give "203B1D " for field 1 and
    // "   .3D " for field 3.
    if (i <= 2) {
      label.replace(0, 3, number);
      label[3] = sub;
    } else {
      label[3] = '.';
    }
    label[4] = static_cast<char>('0' + i);
    // A code outside the table gets no letter.
    label[5] = code >= 0 && code < static_cast<int>(kStatusLetters.size())
                   ? kStatusLetters[static_cast<std::size_t>(code)]
                   : ' ';
    label[6] = markers[k];
  }
}

void labelLine(EchoLine& line, int record, int subRecord) {
  char number[4];
  // Clamping keeps the label at three digits: 42 gives "042" and 1234 gives "999". The record
  // number kept in the line is not clamped.
  const int r = std::clamp(record, 0, 999);
  number[0] = static_cast<char>('0' + r / 100);
  number[1] = static_cast<char>('0' + r / 10 % 10);
  number[2] = static_cast<char>('0' + r % 10);
  number[3] = '\0';
  line.record = record;
  ECHLAB(subRecord, line.status, number, line.markers, line.labels);
}

namespace {

// The item's text in its width and "=" after it, in an entry's width, written
// into `entry` (its storage kept).
void setPlainEntry(std::string& entry, std::string_view itemText) {
  static_assert(kEchoItemWidth < kEchoEntryWidth);
  entry.assign(kEchoEntryWidth, ' ');
  const std::string_view item = itemText.substr(0, kEchoItemWidth);
  std::copy(item.begin(), item.end(), entry.begin());
  entry[kEchoItemWidth] = '=';
}

}  // namespace

std::string plainEntry(std::string_view itemText) {
  std::string entry;
  setPlainEntry(entry, itemText);
  return entry;
}

void fillEntries(EchoLine& line, std::span<const std::string_view> itemTexts, int count) {
  for (int i = 1; i <= kEchoFields; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // The second test guards a list shorter than `count`; a field beyond either limit gets an
    // entirely blank entry, without "=".
    if (i <= count && k < itemTexts.size()) {
      setPlainEntry(line.entries[k], itemTexts[k]);
    } else {
      line.entries[k].assign(kEchoEntryWidth, ' ');
    }
  }
  line.texted = count;
}

void convertLine(EchoLine& line, int units, std::size_t labelWidth) {
  // Changes the values in place, so a second call would convert them twice. The rounded values
  // stay in stored units, and option codes can still be read from them.
  ECHCNV(line.values, line.types, 1, units);
  for (std::string& label : line.unitLabels)
    label.assign(labelWidth, ' ');
  ECHUNT(line.types, units, line.unitLengths, line.unitLabels);
}

std::string optionText(int& code, int table, int& length) {
  std::string text;
  OPTTXT(code, table, text, length);
  return text;
}

std::string codedEntry(std::string_view entry, int table, int& textCode,
                       std::optional<int> shownCode, CodedForm form) {
  int textLength = 0;
  const std::string text = optionText(textCode, table, textLength);
  std::string code;
  int codeLength = 0, gap = 0, headLength = 0;
  // The fallback to `textCode` is taken only now, after OPTTXT may have set it to 0.
  ECHNUM(code, 1, shownCode.value_or(textCode), codeLength, gap, headLength, textLength);
  // With a 3-character code and a 20-character text the head keeps min(35, 27) = 27 characters; a
  // negative result makes head() return nothing.
  if (form == CodedForm::kSecond) headLength = std::min(35, 50 - codeLength - textLength);
  EntryText out;
  out.add(head(entry, headLength));
  out.add(head(code, codeLength));
  out.blanks(static_cast<std::size_t>(gap));
  out.add(head(text, textLength));
  return out.take();
}

std::string codeEntry(std::string_view entry, int code) {
  std::string text;
  int codeLength = 0, gap = 0, headLength = 0;
  ECHNUM(text, 1, code, codeLength, gap, headLength, 0);
  EntryText out;
  // Head and code text share 38 columns: a 3-character code leaves 35 for the head, and 35 + 13 +
  // 3 = 51.
  out.add(head(entry, 38 - codeLength));
  out.blanks(static_cast<std::size_t>(gap));
  out.add(head(text, codeLength));
  return out.take();
}

std::string unitEntry(std::string_view entry, std::string_view unitLabel, int length) {
  const auto n = static_cast<std::size_t>(std::clamp(length, 1, 38));
  EntryText out;
  // The three parts add up to 41 characters, which leaves ten columns for a value. A 5-character
  // label replaces characters 34 to 38 of the entry.
  out.addFixed(entry, 38 - n);
  out.addFixed(unitLabel, n);
  out.addFixed(from(entry, 38), 3);
  return out.take();
}

std::string cutUnitEntry(std::string_view entry, std::string_view unitLabel, int length) {
  const auto n = static_cast<std::size_t>(std::clamp(length, 1, 17));
  EntryText out;
  // Here "=" follows the label instead of standing in column 40: a 6-character label puts it in
  // column 42.
  out.addFixed(entry, 34);
  out.addFixed(unitLabel, n);
  out.addFixed(from(entry, 38), 1);
  out.add("= ");
  return out.take();
}

std::string smallRealText(float value, int decimals) {
  std::string text;
  // For 4 decimals the limit is 0.001: 0.00085 would keep one significant digit and takes form 1
  // of ECHREL, while 0.002 takes form 6. Zero keeps the fixed form.
  const float limit = std::pow(10.0f, static_cast<float>(1 - decimals));
  const bool small = value != 0.0f && std::fabs(value) < limit;
  ECHREL(text, small ? 1 : decimals + 2, value);
  return text;
}

void echoWrite(const Layout& layout, const FmtValues& values) {
  writeFormatted(qdvice.MLNPRQ, layout, values);
}

void echoWrite(const Layout& layout, std::initializer_list<FmtValue> values) {
  writeFormatted(qdvice.MLNPRQ, layout, values);
}

void echoHeader(int lines, int section) { engineSeams().WRTHDR(lines, section, 0); }

}  // namespace keld::engine
