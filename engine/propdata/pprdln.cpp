#include "engine/propdata/pprdln.h"

#include <algorithm>
#include <array>

#include "engine/common/fixed_text.h"
#include "engine/common/value_helpers.h"
#include "engine/control/files.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

NumberReader gNumberReader = nullptr;

// Table position of a record-number character in "1234567890SECF *", with
// the digit 0 at 0 and -1 for a character not in the table.
int recordCode(char ch) {
  static constexpr std::string_view kTable = "1234567890SECF *";
  const std::size_t pos = kTable.find(ch);
  if (pos == std::string_view::npos) return -1;
  const int code = static_cast<int>(pos) + 1;
  return code == 10 ? 0 : code;
}

// The word of up to four characters at column `col` (1-based): it ends at a
// blank, a slash or a comma. Returns its value (1 yes, 0 no) and its length,
// or -1 when it is not one of the yes and no words.
int yesNoWord(std::string_view line, int col, int& length) {
  std::string word;
  for (int c = col; c < col + 4 && c <= static_cast<int>(line.size()); ++c) {
    const char ch = line[static_cast<std::size_t>(c - 1)];
    if (ch == ' ' || ch == '/' || ch == ',') break;
    word.push_back(ch);
  }
  length = static_cast<int>(word.size());
  static constexpr std::array<std::string_view, 6> kYes = {"SI", "OUI", "OK", "JA", "Y", "YES"};
  static constexpr std::array<std::string_view, 5> kNo = {"NE", "NEIN", "NON", "N", "NO"};
  if (std::find(kYes.begin(), kYes.end(), word) != kYes.end()) return 1;
  if (std::find(kNo.begin(), kNo.end(), word) != kNo.end()) return 0;
  return -1;
}

void readNumber(int format, std::string_view line, int start, int& last, float& value,
                int& errpos) {
  if (gNumberReader != nullptr) {
    gNumberReader(format, line, start, last, value, errpos);
    return;
  }
  // Without the number reader no field can be read.
  last = start;
  value = kUnset;
  errpos = start;
}

}  // namespace

void setNumberReader(NumberReader reader) { gNumberReader = reader; }

void PPRDLN(int unit, int format, int count, std::string& line, FArray<int, 3>& digits, int& record,
            std::span<float> values, int& status) {
  const int width = std::clamp(format, 64, kPropertyLineWidth);
  if (unit >= 1) {
    status = 100;
    // Property lines are read 80 characters a line, through the server's
    // storage layer when the run's files are kept by its host.
    std::string rec;
    if (SioRead(unit, rec, kPropertyLineWidth) == 0) return;
    line = fixedText(std::string_view(rec).substr(0, static_cast<std::size_t>(width)),
                     kPropertyLineWidth);
  }
  const std::string text = fixedText(line, kPropertyLineWidth);

  // Record number in columns s..s+2.
  const int s = text[0] == ' ' ? 2 : 1;
  for (int k = 1; k <= 3; ++k)
    digits(k) = recordCode(text[static_cast<std::size_t>(s + k - 2)]);
  const int baseStatus = s == 2 ? -1 : 0;
  status = baseStatus;
  record = 0;
  for (int k = 1; k <= 3; ++k) {
    if (digits(k) >= 0 && digits(k) <= 9) continue;
    // The column of the first character that is not a digit, when the first is one.
    if (k > 1) status = s + k - 1;
    return;
  }
  record = 100 * digits(1) + 10 * digits(2) + digits(3);

  // Values from column s+4 (5, or 6 on an indented line).
  const bool fixed = format == 2;
  const int readerFormat = fixed ? 2 : width;
  const int wanted = std::clamp(count, 0, static_cast<int>(values.size()));
  int pos = s + 4;
  for (int k = 0; k < wanted; ++k) {
    values[static_cast<std::size_t>(k)] = kUnset;
    if (pos > width || status > 0) continue;
    int last = pos;
    int errpos = 0;
    float v = kUnset;
    readNumber(readerFormat, text, pos, last, v, errpos);
    if (errpos > 0) {
      int length = 0;
      const int word = yesNoWord(text, errpos, length);
      if (word < 0) {
        status = errpos;
      } else {
        v = static_cast<float>(word);
        status = 0;
        // Reading goes on after the word.
        last = errpos + length - 1;
      }
    }
    values[static_cast<std::size_t>(k)] = v;
    pos = fixed ? pos + 10 : last + 1;
  }
}

}  // namespace keld::engine
