#include "engine/control/messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/control/message_texts.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"

namespace keld::engine {

namespace {

// The nine ranges of message numbers, in ascending order, with the position of
// each range's first record in messageRecords.
struct MessageRange {
  int first;
  int last;
  int offset;
};
constexpr std::array<MessageRange, 9> kRanges{{
    {1, 20, 0},
    {501, 620, 20},
    {3001, 3080, 140},
    {3501, 3542, 220},
    {4001, 4035, 262},
    {4501, 4530, 297},
    {5001, 5020, 327},
    {5501, 5510, 347},
    {6001, 6032, 357},
}};
static_assert(kRanges.back().offset + kRanges.back().last - kRanges.back().first + 1 ==
                  kMessageRecordCount,
              "the ranges hold one record per message number");

// Range numbers of the calculation ranges by subject.
constexpr int kMainRange = 4;      // 3501-3542
constexpr int kXsideAirRange = 6;  // 4501-4530

// Width of a message's working text.
constexpr std::size_t kTextWidth = 252;
// Lines of a message: REASON, PROGRAM RESPONSE and ACTION REQUIRED, two each.
constexpr int kLineCount = 6;
// Values of a message record.
constexpr int kValueSlots = 4;

// The working text of a number outside all ranges.
constexpr const char* kOutOfRangeText = "ERROR NUMBER OUT OF RANGE.//THIS IS AN UNKNOWN ERROR.//"
                                        "PLEASE CONTACT NORV IF THIS MESSAGE OCCURS.//";

// The counted-messages pass reports the unrecognised-number count under this
// number. It lies outside every range, so the report carries the out-of-range
// text and is counted only among the total warnings; no real message number
// (whose text would say something else) is borrowed for it.
constexpr int kUnrecognisedReportNumber = 0;

// Calculation-range messages whose counts survive MSGREC(-1): the X-side
// installation and nozzle findings (ground clearance, plenum depth, inlet
// erosion, fan diameter and fan count, minimum number of sides).
constexpr std::array<int, 7> kKeptOnCalculationReset{4501, 4502, 4515, 4519, 4520, 4521, 4526};

int numberAt(int index) {
  for (auto it = kRanges.rbegin(); it != kRanges.rend(); ++it) {
    if (index >= it->offset) return it->first + (index - it->offset);
  }
  return 0;
}

// The table of both text tables in ascending number order, built once. A
// number that neither table lists gets severity 0 and an empty text.
const std::array<MessageEntry, kMessageRecordCount>& fullTable() {
  static const std::array<MessageEntry, kMessageRecordCount> table = [] {
    std::array<MessageEntry, kMessageRecordCount> t{};
    for (int i = 0; i < kMessageRecordCount; ++i)
      t[static_cast<std::size_t>(i)] = {numberAt(i), 0, ""};
    for (const auto& part : {inputMessageEntries(), calculationMessageEntries()}) {
      for (const MessageEntry& e : part) {
        const int index = messageIndex(e.number);
        if (index >= 0) t[static_cast<std::size_t>(index)] = e;
      }
    }
    return t;
  }();
  return table;
}

const char* textOf(const MessageEntry& entry) { return entry.text ? entry.text : ""; }

MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

// One placeholder of a text: "$" and the "R", ".", "E", "I" and "U" characters
// that follow it. Kind 1 fixed-point, 2 exponent, 3 integer, 4 unit text, 0 a
// bare "$" (left as it stands).
struct Placeholder {
  std::size_t begin;
  std::size_t width;
  int kind;
};

bool isPlaceholderChar(char c) { return c == 'R' || c == '.' || c == 'E' || c == 'I' || c == 'U'; }

int placeholderKind(char c) {
  switch (c) {
  case 'R':
  case '.': return 1;
  case 'E': return 2;
  case 'I': return 3;
  case 'U': return 4;
  default: return 0;
  }
}

std::optional<Placeholder> nextPlaceholder(std::string_view text, std::size_t from) {
  const std::size_t begin = text.find('$', from);
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t end = begin + 1;
  while (end < text.size() && isPlaceholderChar(text[end]))
    ++end;
  const int kind = end > begin + 1 ? placeholderKind(text[begin + 1]) : 0;
  return Placeholder{begin, end - begin, kind};
}

// The kinds of a message text's placeholders in order, found once for each
// message number rather than on every raise.
const std::vector<int>& placeholderKinds(int number, const MessageEntry& entry) {
  static std::array<std::vector<int>, kMessageRecordCount> kinds;
  static std::array<bool, kMessageRecordCount> found{};
  const std::size_t index = static_cast<std::size_t>(messageIndex(number));
  if (!found[index]) {
    const std::string_view text = textOf(entry);
    std::size_t from = 0;
    while (const std::optional<Placeholder> p = nextPlaceholder(text, from)) {
      from = p->begin + p->width;
      kinds[index].push_back(p->kind);
    }
    found[index] = true;
  }
  return kinds[index];
}

// Writes the record's values into the first `slotCount` placeholders of the
// working text, converted into the record's unit set.
void fillPlaceholders(std::string& text, const MessageRecord& rec) {
  int realsTaken = 0;
  int intsTaken = 0;
  int lastUnitKind = 0;
  std::size_t from = 0;
  for (int slot = 0; slot < rec.slotCount; ++slot) {
    const std::optional<Placeholder> p = nextPlaceholder(text, from);
    if (!p) return;
    from = p->begin + p->width;
    std::string field = text.substr(p->begin, p->width);
    switch (p->kind) {
    case 1:
    case 2: {
      if (realsTaken == kValueSlots) continue;
      ++realsTaken;
      const float stored = rec.realValues(realsTaken);
      lastUnitKind = rec.unitKinds(realsTaken);
      const float shown = lastUnitKind > 0 ? toUnitSet(stored, rec.unitSet, lastUnitKind) : stored;
      MSGTXT(shown, field, p->kind, rec.unitSet);
      break;
    }
    case 3:
      if (intsTaken == kValueSlots) continue;
      ++intsTaken;
      MSGTXT(rec.intValues(intsTaken), field, 3, rec.unitSet);
      break;
    case 4: MSGTXT(lastUnitKind, field, 4, rec.unitSet); break;
    default: continue;
    }
    text.replace(p->begin, p->width, field);
  }
}

// Start and length of the six lines of a working text: each "/" ends a line;
// the sixth line ends at the sixth "/" or at the end of the text (without the
// text's trailing blanks); lines the text does not reach are empty.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t length = 0;
};
std::array<LineSpan, kLineCount> findLines(std::string_view text) {
  std::array<LineSpan, kLineCount> lines{};
  std::size_t begin = 0;
  for (LineSpan& line : lines) {
    if (begin > text.size()) break;
    const std::size_t slash = text.find('/', begin);
    if (slash == std::string_view::npos) {
      line = {begin, trimRight(text.substr(begin)).size()};
      break;
    }
    line = {begin, slash - begin};
    begin = slash + 1;
  }
  return lines;
}

std::string asterisks(std::size_t width) { return std::string(width, '*'); }

// A number written wide, fitted right-justified into `width` columns, or
// asterisks when it does not fit (the rule of the I and E fields).
std::string fitted(std::string_view wide, std::size_t width) {
  const std::string_view digits = trimBoth(wide);
  if (digits.size() > width || digits.find('*') != std::string_view::npos) return asterisks(width);
  return std::string(width - digits.size(), ' ') + std::string(digits);
}

// The Fw.d layout of a fixed-point field, parsed once per width and decimals.
constexpr int kMaxFixedWidth = 10;
const Layout& fixedLayout(int width, int decimals) {
  static std::array<std::optional<Layout>, (kMaxFixedWidth + 1) * (kMaxFixedWidth + 1)> layouts;
  std::optional<Layout>& slot =
      layouts[static_cast<std::size_t>(width * (kMaxFixedWidth + 1) + decimals)];
  if (!slot) {
    std::string text = "F";
    text += std::to_string(width);
    text += '.';
    text += std::to_string(decimals);
    slot.emplace(text);
  }
  return *slot;
}

void writeFixed(double value, std::string& field) {
  const int width = static_cast<int>(field.size());
  const std::size_t dot = field.find('.');
  int decimals = dot == std::string::npos ? 0 : width - static_cast<int>(dot) - 1;
  if (width <= 2) {
    decimals = 0;
  } else if (width > kMaxFixedWidth || decimals > width - 2) {
    return;
  }
  setField(field, formatInternal(fixedLayout(width, decimals), {FmtValue(value)}));
}

// The 1PEw.4 layout of an exponent field, parsed once per width.
constexpr int kMaxExponentWidth = 24;
const Layout& exponentLayout(int width) {
  static std::array<std::optional<Layout>, kMaxExponentWidth + 1> layouts;
  std::optional<Layout>& slot = layouts[static_cast<std::size_t>(width)];
  if (!slot) slot.emplace("1PE" + std::to_string(width) + ".4");
  return *slot;
}

// Scientific form with one digit before the point and four after, as 1PE10.4
// writes it (exponent placeholders are 10 wide); a value that needs more
// columns than the field has keeps fewer digits after the point, as the
// formatter gives them.
void writeExponent(double value, std::string& field) {
  const int width = static_cast<int>(field.size());
  if (width < 1 || width > kMaxExponentWidth) {
    static const Layout& kWideExponent = layoutOf<"1PE24.4">();
    field = fitted(formatInternal(kWideExponent, {FmtValue(value)}), field.size());
    return;
  }
  field = formatInternal(exponentLayout(width), {FmtValue(value)});
}

constexpr std::size_t kMaxIntegerWidth = 10;
void writeInteger(double value, std::string& field) {
  if (field.size() > kMaxIntegerWidth) return;
  const double whole = std::trunc(value);
  if (!std::isfinite(whole)) {
    field = asterisks(field.size());
    return;
  }
  if (std::fabs(whole) < 1e10) {
    static const Layout& kWideInteger = layoutOf<"I24">();
    field = fitted(formatInternal(kWideInteger, {FmtValue(static_cast<long long>(whole))}),
                   field.size());
    if (field.find('*') == std::string::npos) return;
  }
  // A number too wide for its field shows in the exponent form where that fits.
  field = formatInternal(exponentLayout(static_cast<int>(field.size())), {FmtValue(whole)});
}

// Width of a unit-set label field, "(" label ")" blank-padded.
constexpr std::size_t kLabelWidth = 14;
void writeUnitText(double unitKind, std::string& field, int unitSet) {
  if (unitSet <= 0) return;
  const int kind = std::fabs(unitKind) < 1000.0 ? static_cast<int>(unitKind) : 0;
  const std::string label = fixedText(unitLabel(unitSet, kind), kLabelWidth);
  setField(field, std::string_view(label).substr(1));
  const std::size_t close = field.rfind(')');
  if (close != std::string::npos)
    field.replace(close, field.size() - close, field.size() - close, ' ');
}

// Writes one line (a heading or a text line) to the destinations of a message.
struct Destinations {
  bool eightyColumn;
  bool lineprinter;
};
void writeToDestinations(const Destinations& to, const Layout& layout, const FmtValues& values) {
  if (to.eightyColumn) writeFormatted(qdvice.MVDUSQ, layout, values);
  if (to.lineprinter) writeFormatted(qdvice.MLNPRQ, layout, values);
  writeFormatted(qdvice.MWARNQ, layout, values);
}

}  // namespace

int messageRange(int number) {
  for (std::size_t k = 0; k < kRanges.size(); ++k) {
    if (number >= kRanges[k].first && number <= kRanges[k].last) return static_cast<int>(k) + 1;
  }
  return 0;
}

int messageIndex(int number) {
  const int range = messageRange(number);
  if (range == 0) return -1;
  const MessageRange& r = kRanges[static_cast<std::size_t>(range - 1)];
  return r.offset + (number - r.first);
}

const MessageEntry* messageEntry(int number) {
  const int index = messageIndex(number);
  return index < 0 ? nullptr : &fullTable()[static_cast<std::size_t>(index)];
}

const MessageEntry* messageTable() { return fullTable().data(); }

void MSGREC(int number) {
  if (number == 0) {
    for (MessageRecord& rec : messageRecords.records)
      rec.occurrences = 0;
    messageRecords.unrecognised = 0;
    return;
  }
  if (number == -1) {
    for (std::size_t k = kMainRange - 1; k < kRanges.size(); ++k) {
      for (int n = kRanges[k].first; n <= kRanges[k].last; ++n) {
        if (k + 1 == kXsideAirRange &&
            std::ranges::find(kKeptOnCalculationReset, n) != kKeptOnCalculationReset.end()) {
          continue;
        }
        recordOf(n).occurrences = 0;
      }
    }
    messageRecords.unrecognised = 0;
    return;
  }
  if (number == -2) {
    for (std::size_t k = 0; k < kRanges.size(); ++k) {
      const MessageRange& r = kRanges[k];
      if (static_cast<int>(k) + 1 == kMainRange) qcntrl.JWARNQ = 2;
      for (int n = r.first; n <= r.last; ++n) {
        const int count = recordOf(n).occurrences;
        if (count <= 0) continue;
        if ((n >= 3502 && n <= 3506) || n == 5003) qcntrl.JWARNQ = 1;
        const int severity = messageEntry(n)->severity;
        if (severity == 1 || severity == 2) MSGPRT(n, count, severity);
      }
    }
    if (messageRecords.unrecognised > 0) {
      MSGPRT(kUnrecognisedReportNumber, messageRecords.unrecognised, 2);
    }
    return;
  }
  if (messageRange(number) > 0) {
    ++recordOf(number).occurrences;
  } else {
    ++messageRecords.unrecognised;
  }
}

void MSGPRT(int number, int count, int kind) {
  static const Layout& kFatalHeading = layoutOf<R"L(/, " ** FATAL ERROR", I5, " **")L">();
  static const Layout& kWarningHeading = layoutOf<
      R"L(/, " ** WARNING", I5, " OCCURRED", I4, " TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)")L">();
  static const Layout& kNeutralHeading =
      layoutOf<R"L(/, " ** ERROR/WARNING MESSAGE", I5, " **")L">();
  static const Layout& kTextLine = layoutOf<"A19, A">();
  static const std::array<std::string, kLineCount> kLabels{fixedText(" REASON:", 19),
                                                           blankText(19),
                                                           fixedText(" PROGRAM RESPONSE: ", 19),
                                                           blankText(19),
                                                           fixedText(" ACTION REQUIRED:  ", 19),
                                                           blankText(19)};

  if (count == 0) count = 1;
  const int counter = kind == 2 ? 1 : 2;
  qcntrl.NMSGCQ(counter, 0) += 1;

  const Destinations to{qdvice.MWOUTQ != 2 && qcntrl.INOUTQ == 2,
                        qdvice.MWOUTQ >= 2 && qcntrl.INOUTQ == 2};
  const Layout& heading = kind == 1 ? kFatalHeading : kind == 2 ? kWarningHeading : kNeutralHeading;
  const FmtValues headingValues = kind == 2 ? FmtValues{number, count} : FmtValues{number};
  if (to.lineprinter) engineSeams().WRTHDR(8, kind == 2 ? 18 : 17, 0);
  writeToDestinations(to, heading, headingValues);

  const int range = messageRange(number);
  std::string text =
      fixedText(range > 0 ? textOf(*messageEntry(number)) : kOutOfRangeText, kTextWidth);
  if (range > 0) qcntrl.NMSGCQ(counter, range) += 1;

  // Line boundaries come first: a unit text written into a placeholder may hold a "/".
  const std::array<LineSpan, kLineCount> lines = findLines(text);
  if (range > 0) fillPlaceholders(text, recordOf(number));

  for (int i = 0; i < kLineCount; ++i) {
    const LineSpan& line = lines[static_cast<std::size_t>(i)];
    writeToDestinations(
        to, kTextLine,
        {kLabels[static_cast<std::size_t>(i)], text.substr(line.begin, line.length)});
  }
}

void MSGTXT(double value, std::string& field, int kind, int unitSet) {
  if (field.empty()) return;
  switch (kind) {
  case 1: writeFixed(value, field); break;
  case 2: writeExponent(value, field); break;
  case 3: writeInteger(value, field); break;
  case 4: writeUnitText(value, field, unitSet); break;
  default: break;
  }
}

void storeMessage(int number, std::initializer_list<MessageReal> reals,
                  std::initializer_list<int> ints, int unitSet) {
  // The index is found once, so that the entry and its record are known to
  // exist together (the optimiser otherwise sees a path to a record at -1).
  const int index = messageIndex(number);
  if (index < 0) return;
  const MessageEntry* entry = &fullTable()[static_cast<std::size_t>(index)];
  MessageRecord& rec = messageRecords.records[static_cast<std::size_t>(index)];
  rec.realValues.fill(0.0f);
  rec.unitKinds.fill(0);
  rec.intValues.fill(0);
  int realCount = 0;
  for (const MessageReal& r : reals) {
    if (realCount == kValueSlots) break;
    ++realCount;
    rec.realValues(realCount) = r.value;
    rec.unitKinds(realCount) = r.unitKind;
  }
  int intCount = 0;
  for (int v : ints) {
    if (intCount == kValueSlots) break;
    rec.intValues(++intCount) = v;
  }
  rec.unitSet = unitSet;

  // Slot count: the placeholders, in order, that the given values fill.
  int slots = 0;
  int realsUsed = 0;
  int intsUsed = 0;
  for (const int kind : placeholderKinds(number, *entry)) {
    if (kind == 1 || kind == 2) {
      if (realsUsed == realCount) break;
      ++realsUsed;
    } else if (kind == 3) {
      if (intsUsed == intCount) break;
      ++intsUsed;
    }
    ++slots;
  }
  rec.slotCount = slots;
}

void raiseMessage(int number, std::initializer_list<MessageReal> reals,
                  std::initializer_list<int> ints, int unitSet) {
  const MessageEntry* entry = messageEntry(number);
  if (!entry) {
    MSGREC(number);
    return;
  }
  storeMessage(number, reals, ints, unitSet);
  if (entry->severity == 1) {
    MSGPRT(number, 0, 1);
  } else {
    MSGREC(number);
  }
}

void raiseStatusMessage(int number, int& status, std::initializer_list<MessageReal> reals,
                        std::initializer_list<int> ints, int unitSet) {
  const MessageEntry* entry = messageEntry(number);
  const int severity = entry != nullptr && entry->severity == 2 ? 2 : 1;
  if (severity == 1 || status != 1) status = severity;
  raiseMessage(number, reals, ints, unitSet < 0 ? qcntrl.JUNOPQ : unitSet);
}

}  // namespace keld::engine
