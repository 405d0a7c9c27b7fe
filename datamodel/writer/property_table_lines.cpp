/*
 * Lays out property table values as fixed-width record lines of 64 characters and hands them to a
 * sink. A component or a pressure level owns one run of cells in a column, as long as the item
 * list, and the writers compute where that run starts. The two table writers choose records by
 * group and share recordLines with the composition writer, while the phase component writer fills
 * its lines itself. A value that counts as not given leaves its field blank.
 */
#include "datamodel/writer/property_table_lines.h"

#include <algorithm>
#include <cmath>

#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {

constexpr std::size_t kLineLength = 64;
constexpr float kNotGiven = 1E30F;

// Group 0 takes records up to last, group 1 those from first on, and any other group takes all.
// The limits may overlap: with 323 and 321, records 321 to 323 belong to both groups.
bool selected(std::int16_t number, std::int16_t group, std::int16_t last, std::int16_t first) {
  if (group == 0) return number <= last;
  if (group == 1) return number >= first;
  return true;
}

float cellOf(SingleTypes& data, std::int16_t column, long cell) {
  return data.Item(column, to16(cell, "property table cell"));
}

// The lines of one record, its values from item k + shift of cell base + k +
// shift for each item k of the record; each line that holds a value goes to
// emit(line, whether it is the record's last line).
template <class Emit>
void recordLines(const PropertyTable& t, const std::string& label, const RecordType& record,
                 std::int16_t column, long base, std::int16_t shift, Emit emit) {
  std::string line = tableLine(label);
  bool data = false;
  for (std::int16_t j = 0; j < record.iItemCount; ++j) {
    const std::int16_t k = add16(add16(record.iItemIndex, j), shift);
    const ItemType& item = *t.items.Item(k);
    if (placeInField(line, item, tableValueText(cellOf(t.data, column, base + k), item.iInpSize)))
      data = true;
    // A line holds six items. The line after items 1 to 6 gets the letter A, the one after 12 gets
    // B. The letter follows the item position, so it advances even when an empty line was dropped.
    if ((j + 1) % 6 == 0) {
      if (data) emit(line, j + 1 == record.iItemCount);
      line = tableLine(label, static_cast<char>('A' + (j + 1) / 6 - 1));
      data = false;
    }
  }
  // Writes a last line of fewer than six items. After a full line the flag is already cleared, so
  // nothing goes out twice.
  if (data) emit(line, true);
}

std::int16_t recordCount(RecordTypes& records) { return to16(records.Count(), "record count"); }

}  // namespace

// The level counts from 1, n and p from 0. With 200 items, a first index of 10 and 7 items per
// component, level 2, n = 2, p = 1 gives 200 + 10 + 14 + 1 = 225. A record without items falls
// back to a stride of 3.
long phaseComponentCell(const RecordType& first, std::int32_t itemCount, std::int16_t level,
                        std::int16_t n, std::int16_t p) {
  const long stride = first.iItemCount > 0 ? first.iItemCount : 3;
  return (level - 1L) * itemCount + first.iItemIndex + n * stride + p;
}

// The negated comparison is deliberate in effect: a NaN compares false and so also counts as not
// given.
bool notGivenCell(float value) { return !(value < kNotGiven) || value <= -kNotGiven; }

std::string tableValueText(float value, std::int16_t width) {
  if (notGivenCell(value)) return "";
  // With a blank before it where its digits allow: a value never runs into
  // the one before it.
  return fitNumberInField(value, width > 0 ? static_cast<std::size_t>(width) : 10);
}

std::string tableLine(const std::string& label, char letter) {
  std::string line(kLineLength, ' ');
  line.replace(0, std::min(label.size(), kLineLength), label.substr(0, kLineLength));
  // The letter takes the fourth column, directly behind a three-digit record number, as in 321A.
  if (letter != ' ') line[3] = letter;
  return line;
}

bool placeInField(std::string& line, const ItemType& item, const std::string& text) {
  if (text.empty()) return false;
  // Text is set flush right, with columns counted from 1: offset 11, size 10 and four characters
  // start at column 17 and end at 20.
  const long start = long{item.iInpOffset} + item.iInpSize - static_cast<long>(text.size());
  if (start < 1 || start - 1 + static_cast<long>(text.size()) > static_cast<long>(kLineLength))
    raise(ErrorKind::OutOfRange,
          "the field of \"" + trimBlanks(item.sLabel) + "\" lies outside the line");
  line.replace(static_cast<std::size_t>(start - 1), text.size(), text);
  return true;
}

void writeComponentTableLines(const PropertyTable& t, std::int16_t column, std::int16_t component,
                              std::int16_t group, const DeckLineSink& sink) {
  const long base = (component - 1L) * t.items.Count();
  for (std::int16_t r = 0; r < recordCount(t.records); ++r) {
    const RecordType record = *t.records.Item(r);
    if (!selected(record.iRecNum, group, 416, 431)) continue;
    recordLines(t, integerText(record.iRecNum), record, column, base, 0,
                [&](const std::string& line, bool) { sink(line); });
  }
}

void writeStreamTableLines(const PropertyTable& t, std::int16_t stream, std::int16_t level,
                           std::int16_t group, double thxOverride, const DeckLineSink& sink) {
  const long base = (level - 1L) * t.items.Count();
  std::string held;
  auto flush = [&] {
    if (!held.empty()) sink(held);
    held.clear();
  };
  for (std::int16_t r = 0; r < recordCount(t.records); ++r) {
    const RecordType record = *t.records.Item(r);
    if (!selected(record.iRecNum, group, 323, 321)) continue;
    // A held 321 line goes out before any record but 322.
    if (record.iRecNum != 322) flush();
    recordLines(t, integerText(record.iRecNum), record, stream, base, 0,
                [&](const std::string& line, bool last) {
                  if (record.iRecNum == 322) flush();
                  if (record.iRecNum == 321 && last && !(thxOverride > 1)) {
                    held = line;
                    return;
                  }
                  sink(line);
                });
  }
  // Needed when no later record has released the held line, as in a table that ends with 321.
  flush();
}

bool writePhaseComponentLines(const PropertyTable& t, std::int16_t count, std::int16_t stream,
                              std::int16_t level, const DeckLineSink& sink) {
  if (count > kLargestPhaseCount) return false;
  const RecordType& record = *t.records.Item(0);
  for (std::int16_t n = 0; n < count; ++n) {
    std::string line = tableLine("350");
    for (std::int16_t j = 0; j < record.iItemCount; ++j) {
      const ItemType& item = *t.items.Item(j);
      const float value =
          cellOf(t.data, stream, phaseComponentCell(record, t.items.Count(), level, n, j));
      std::string text = tableValueText(value, item.iInpSize);
      // A first item of -1 or 0 is written as an asterisk. Unlike in recordLines, the line goes
      // out even if all its fields are blank, so there is one line per component.
      if (j == 0 && (text == "-1" || text == "0")) text = "*";
      placeInField(line, item, text);
    }
    sink(line);
  }
  return true;
}

bool writePhaseCompositionLines(const PropertyTable& t, std::int16_t count, std::int16_t stream,
                                std::int16_t level, const DeckLineSink& sink) {
  if (count > kLargestPhaseCount) return false;
  const long base = (level - 1L) * t.items.Count();
  // The second set of values lies 20 records' worth of items further on: with 7 items per record
  // the shift is 140. Both passes use the same record definitions, so n = 4 is written as 355 and
  // then as 375.
  const std::int16_t vapourShift = mul16(20, t.records.Item(0)->iItemCount);
  for (std::int16_t first : {std::int16_t{351}, std::int16_t{371}}) {
    const std::int16_t shift = first == 351 ? std::int16_t{0} : vapourShift;
    for (std::int16_t n = 0; n < count; ++n) {
      const RecordType record = *t.records.Item(n);
      recordLines(t, integerText(first + n), record, stream, base, shift,
                  [&](const std::string& line, bool) { sink(line); });
    }
  }
  return true;
}

}  // namespace keld::datamodel
