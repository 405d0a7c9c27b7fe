/*
 * Interprets the deck's control lines, block key lines and item line by column position. RDCTRL
 * picks the control line by its first letter and leaves the outcome in deckReader.ICNTRL, while
 * RDBKEY hands its results back through its arguments and RDITEM fills qcntrl. Columns count from
 * 1, and a blank in column 1 shifts the keywords one column to the right. Spelling errors go
 * through warn, and apart from a misspelt START the line is still acted on.
 */
#include "engine/control/deck_control.h"

#include <algorithm>
#include <span>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_line.h"
#include "engine/control/seams.h"

namespace keld::engine {

namespace {

constexpr int kWarnIncorrect = 2;
constexpr int kWarnTooManyBlocks = 3;

// Control lines pass 0 as lineNumber, block key lines their record number. IERRDT goes out as a
// writable span, so the warning routine can update it.
void warn(int kind, int lineNumber, int col, std::string_view line) {
  DeckReaderData& r = deckReader;
  engineSeams().INPWRN(std::span<const int, 7>(r.deviceList.data(), kDeviceListSize), kind,
                       lineNumber, col, line, std::span<int, 3>(r.IERRDT.data(), 3));
}

// The last column from `from` on whose character differs from `expected`, or 0.
int lastDiffering(std::string_view line, int from, std::string_view expected) {
  // 0 can mean "no difference" because columns start at 1. For "EXXC" checked from column 2
  // against "XEC", only column 3 differs, so the result is 3.
  int differs = 0;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const int c = from + static_cast<int>(k);
    if (column(line, c) != expected[k]) differs = c;
  }
  return differs;
}

// Columns from..from + count - 1 of the line, blank where the line has none.
std::string columns(std::string_view line, int from, int count) {
  // The result has exactly `count` characters: from = 8, count = 5 on a 10-character line copies
  // columns 8 to 10 and leaves two blanks.
  std::string text(static_cast<std::size_t>(std::max(count, 0)), ' ');
  const int first = std::max(from, 1);
  const int last = std::min(from + count - 1, static_cast<int>(line.size()));
  if (first <= last) {
    line.copy(text.data() + (first - from), static_cast<std::size_t>(last - first + 1),
              static_cast<std::size_t>(first - 1));
  }
  return text;
}

// p moves by at most `most` columns, so after a wider gap it still stands on a blank.
void skipBlanks(std::string_view line, int& p, int most) {
  for (int k = 0; k < most && column(line, p) == ' '; ++k)
    ++p;
}

void skipWord(std::string_view line, int& p, int most) {
  for (int k = 0; k < most && column(line, p) != ' '; ++k)
    ++p;
}

// The START line: program tag, format word, output destination, run type and
// run identifier, each after a few blanks.
void readStart(std::string_view line, int p0) {
  DeckReaderData& r = deckReader;
  if (const int d = lastDiffering(line, p0 + 1, "TART"); d > 0) {
    warn(kWarnIncorrect, 0, d, line);
    // Returning here leaves ICNTRL and the start count as they were.
    return;
  }
  int p = p0 + 6;
  skipBlanks(line, p, 3);
  r.programTag = columns(line, p, 5);
  p += 6;
  skipBlanks(line, p, 3);
  // Only a word beginning "FI" selects fixed format; another word, or none, gives free format. The
  // step of 2 and up to 2 more columns passes a four-letter word such as "FREE".
  const bool fixed = column(line, p) == 'F' && column(line, p + 1) == 'I';
  if (column(line, p) == 'F') {
    p += 2;
    skipWord(line, p, 2);
  }
  r.readWidth = fixed ? kWidthFixed : kWidthFree;
  skipBlanks(line, p, 3);
  // Without T, L or B here, MWOUTQ keeps its earlier value.
  switch (column(line, p)) {
  case 'T': qdvice.MWOUTQ = 1; break;
  case 'L': qdvice.MWOUTQ = 2; break;
  case 'B': qdvice.MWOUTQ = 3; break;
  default: break;
  }
  ++p;
  // Passes the second character of a two-character destination.
  if (column(line, p) != ' ') ++p;
  skipBlanks(line, p, 2);
  r.runType = columns(line, p, 5);
  skipWord(line, p, 10);
  skipBlanks(line, p, 10);
  r.runIdent = columns(line, p, 4) + " ";
  ++r.deviceList(kDeviceStartCount);
  r.ICNTRL = 1;
}

}  // namespace

void RDCTRL(std::string_view line) {
  DeckReaderData& r = deckReader;
  const int p0 = column(line, 1) == ' ' ? 2 : 1;
  const auto expect = [&](std::string_view rest) {
    if (const int d = lastDiffering(line, p0 + 1, rest); d > 0) warn(kWarnIncorrect, 0, d, line);
  };
  switch (column(line, p0)) {
  case 'S': readStart(line, p0); return;
  case 'E':
    expect("XEC");
    r.ICNTRL = 2;
    return;
  case 'C':
    expect("HAN");
    ++r.deviceList(kDeviceStartCount);
    r.ICNTRL = 3;
    return;
  case 'F':
    expect("INI");
    r.ICNTRL = 4;
    return;
  default:
    warn(kWarnIncorrect, 0, p0, line);
    // An unknown first letter is treated as FINISH after the warning.
    r.ICNTRL = 4;
    return;
  }
}

bool RDBKEY(int record, std::string_view key, int& counter, int maximum, std::string_view line,
            int& unitSet, std::string& title) {
  const int o = column(line, 1) == ' ' ? 1 : 0;
  if (const int d = lastDiffering(line, o + 5, key); d > 0) warn(kWarnIncorrect, record, d, line);
  // The counter stops one above the maximum, so that no count of key lines
  // can run past the blocks it counts.
  if (counter <= maximum) ++counter;
  // With maximum 3, the fourth key line raises the counter to 4 and is refused, as is each later
  // one; unitSet and title then stay unchanged.
  if (counter > maximum) {
    warn(kWarnTooManyBlocks, record, 0, line);
    return false;
  }
  const int unitColumn = o + 10;
  switch (column(line, unitColumn)) {
  case '1':
  case ' ':
  case 'S': unitSet = 1; break;
  case 'B':
  case '2': unitSet = 2; break;
  case 'M':
  case '3': unitSet = 3; break;
  default:
    warn(kWarnIncorrect, record, unitColumn, line);
    // An unknown unit code falls back to SI.
    unitSet = 1;
    break;
  }
  title = columns(line, 12, static_cast<int>(kBlockTitleWidth));
  return true;
}

void RDITEM(std::string_view line) {
  const int o = column(line, 1) == ' ' ? 1 : 0;
  std::string tag;
  std::string title;
  bool inTag = true;
  for (int c = o + 5; c <= kLineWidth && title.size() < 52; ++c) {
    const char ch = column(line, c);
    if (inTag) {
      // The blank that ends a short tag is dropped. A tag of 8 characters ends by its length
      // instead, so a blank after it becomes the first character of the title.
      if (ch == ' ' && !tag.empty()) {
        inTag = false;
        continue;
      }
      tag.push_back(ch);
      if (tag.size() == 8) inTag = false;
      continue;
    }
    title.push_back(ch);
  }
  qcntrl.ITMTAG = fixedText(tag, 8);
  qcntrl.ITMTTL = fixedText(title, 52);
}

}  // namespace keld::engine
