/*
 * Turns the property values of one stream or one component into fixed-column deck lines. The two
 * public functions check their indexes, then fill in a RecordWriter and run it: it walks the
 * record types, makes each item's text and places it in its field. Items must be taken in
 * definition order, because the data-source code found at a component's sixth item decides how
 * later ones are written. A flag gathered along the way tells whether the line still open at the
 * end holds anything worth writing.
 */
#include "app/inputfile/property_record_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/inputfile/card_line.h"
#include "app/inputfile/deck_text_file.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

using datamodel::ErrorKind;
using datamodel::ItemDataType;
using datamodel::ItemType;
using datamodel::raise;
using datamodel::trimBlanks;

// Expects trimmed text: a field of blanks alone would otherwise pass as given.
bool notGiven(const std::string& trimmed) { return trimmed.empty() || trimmed == "*"; }

// Both limits are allowed; a value beyond them raises before any line is written.
void bound(const char* what, long value, long low, long high) {
  if (value < low || value > high)
    raise(ErrorKind::OutOfRange, std::string(what) + " " + std::to_string(value) + " outside " +
                                     std::to_string(low) + " to " + std::to_string(high));
}

// The negated number of a text; "0" when it holds none.
std::string negated(const std::string& text) {
  const double n = datamodel::readLeadingNumber(text);
  if (n == 0) return "0";
  // Whole numbers up to 32767 either way stay integers, so "3" gives "-3" and "-3" gives "3";
  // others, such as 2.5, are negated in single precision.
  if (n == std::floor(n) && std::fabs(n) <= 32767) return datamodel::integerText(-std::llrint(n));
  return datamodel::generalText(static_cast<float>(-n));
}

// The deck records of a record type: its one record, or the distinct records
// its item definitions name (-1 left out), ascending.
std::vector<std::int16_t> deckRecords(const datamodel::RecordType& type,
                                      datamodel::ItemTypes& items) {
  // Equal first and last numbers mean a single record. For a range, only numbers that some item
  // names are listed, so a gap in the range produces no line.
  if (type.iRecNum == type.iRecEnd) return {type.iRecNum};
  std::vector<std::int16_t> list;
  for (std::int16_t j = 0; j < type.iItemCount; ++j) {
    const std::int16_t r = items.Item(datamodel::add16(type.iItemIndex, j))->iInpRecNum;
    if (r != -1 && std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
  }
  std::sort(list.begin(), list.end());
  return list;
}

// One call of either writer: the mechanism both share, the rules of each in
// the `stream` branches.
class RecordWriter {
 public:
  // Deck and group are held by reference and must outlive the writer; the fields below are to be
  // set before run.
  RecordWriter(DeckOutput& deck, PropertyGroup& group, bool stream)
      : deck_(deck), group_(group), stream_(stream) {}

  // Stream writer's arguments.
  std::int16_t iStream = 0, iItem2 = 0, iItem19 = 0;
  // Component writer's arguments.
  std::int16_t iLine = 0, iFlag18 = 0, iLines = 0;
  // First row of the wanted pressure level or component, each taking as many rows as the group has
  // items: with 50 items, component 3 starts at row 100.
  std::int16_t rowBase = 0;

  void run() {
    datamodel::ItemTypes& items = *group_.items;
    const std::int32_t types = group_.records->Count();
    for (std::int32_t t = 0; t < types; ++t) {
      const datamodel::RecordType type = *group_.records->Item(static_cast<std::int16_t>(t));
      const std::vector<std::int16_t> list = deckRecords(type, items);
      for (std::int16_t record : list) {
        if (!stream_ && !selected(record)) continue;
        pass(type, list.size(), record);
      }
    }
  }

 private:
  // Record 401 with the first 402 line, 402 with each, the records above 402
  // with the last; no other record.
  bool selected(std::int16_t record) const {
    // With three 402 lines, the first call writes 401 and 402, the second 402 alone, the third 402
    // and the records above it. With one line, a single call writes them all.
    if (record == 401) return iLine == 1;
    if (record == 402) return true;
    return record > 402 && iLine == iLines;
  }

  void pass(const datamodel::RecordType& type, std::size_t listed, std::int16_t record) {
    CardLine line(datamodel::integerText(record));
    std::int16_t current = record;
    // A component's 402 line is wanted even when all its values are defaults, so its flag starts
    // set.
    bool data = !stream_ && record == 402;
    // Column 0 serves a component's other records; its 402 lines use columns 1 upwards.
    const std::int16_t column = stream_ ? iStream : record == 402 ? iLine : std::int16_t{0};
    for (std::int16_t j = 0; j < type.iItemCount; ++j) {
      const std::int16_t k = datamodel::add16(type.iItemIndex, j);
      const std::shared_ptr<ItemType> definition = group_.items->Item(k);
      const ItemType& def = *definition;
      if (def.iInpRecNum == -1) continue;
      // With several records listed, each pass picks out its own items. With one listed, a single
      // pass takes all items and starts a new line whenever the record number changes.
      if (listed > 1 && def.iInpRecNum != record) continue;
      if (listed == 1 && def.iInpRecNum != current) {
        deck_.sb_PutDeckLine(line.text());
        current = def.iInpRecNum;
        line.start(datamodel::integerText(current));
      }
      const datamodel::ItemDataTypePtr value =
          group_.data->Item(column, datamodel::add16(rowBase, k));
      // Needed even for an item that place then leaves out, since it also updates the data flag
      // and the data-source code.
      std::string text = valueText(*value, def, j, column, data);
      place(line, def, j, text);
    }
    if (data) deck_.sb_PutDeckLine(line.text());
  }

  std::string keywordText(const ItemDataType& v, const ItemType& def, std::int16_t& udbNumber) {
    udbNumber = 0;
    if (trimBlanks(def.sLabel) == "User Databank Code") {
      // The blank is trimmed away in place, which leaves the field empty.
      if (!stream_ && dataSource_ == 1) return " ";
      // A code not given stays so (the number rules would write 0); the
      // forty-component databank's code is its integer, which the reader
      // also finds from the component's name when the field is blank.
      const bool given = !notGiven(trimBlanks(v.sStrVal()));
      if (!stream_ && dataSource_ == 3 && (given || v.iIntVal() != 0))
        return datamodel::integerText(v.iIntVal());
      if (!given) return "*";
      if (stream_) {
        // Only the first three characters count as the code; valueText tests the number again for
        // the stream's fifth item.
        udbNumber = wholeNumber(v.sStrVal().substr(0, 3));
        return datamodel::integerText(udbNumber);
      }
      if (dataSource_ == 2) return datamodel::integerText(wholeNumber(v.sStrVal().substr(0, 3)));
      // Another source's code that is none of the entries: its number.
      if (v.iIntVal() < 0 || v.iIntVal() >= def.iEnumCount)
        return datamodel::integerText(v.iIntVal());
    }
    // A keyword of the item's own list only.
    const long index = long{def.iEnumIndex} + v.iIntVal();
    // A list of 5 entries starting at 40 accepts values 0 to 4, read from entries 40 to 44; 5
    // raises even if entry 45 exists. A definition without a count is held only to the whole
    // table's bounds.
    const bool inList = def.iEnumCount <= 0 || (v.iIntVal() >= 0 && v.iIntVal() < def.iEnumCount);
    if (!inList || index < 0 || index >= group_.enums->Count())
      raise(ErrorKind::OutOfRange, "keyword " + std::to_string(v.iIntVal()) + " of record " +
                                       std::to_string(def.iInpRecNum) + " has no entry");
    return trimBlanks(group_.enums->Item(static_cast<std::int16_t>(index))->sStoredVal);
  }

  // The text of item j by its data type, with each writer's special items.
  std::string valueText(const ItemDataType& v, const ItemType& def, std::int16_t j,
                        std::int16_t column, bool& data) {
    std::int16_t type = def.iDataType;
    // Under source 7 the seventh and eighth items are written as integers, whatever type their
    // definition gives.
    if (!stream_ && dataSource_ == 7 && (j == 6 || j == 7)) type = 1;
    std::string t;
    switch (type) {
    case 0:
      t = datamodel::integerText(v.iIntVal());
      // A value equal to its default leaves the flag alone, so a line of defaults can be dropped.
      if (v.iIntVal() != def.iIntDef) data = true;
      if (!stream_ && t == "0") t = "2";
      break;
    case 1:
      t = trimBlanks(v.sStrVal());
      // The text decides whether a number was given, the integer what is written.
      if (!notGiven(t)) {
        t = datamodel::integerText(v.iIntVal());
        if (v.iIntVal() != def.iIntDef) data = true;
      }
      if (!stream_ && j == 2 && t == "0") t = "*";
      break;
    case 2:
      t = trimBlanks(v.sStrVal());
      if (!notGiven(t)) {
        const std::size_t width = def.iInpSize > 0 ? static_cast<std::size_t>(def.iInpSize) : 10;
        t = deckRealText(t, v.fFloatVal(), width);
        // Reals are compared with zero, not with a default.
        if (v.fFloatVal() != 0) data = true;
      }
      break;
    case 3: {
      std::int16_t udbNumber = 0;
      t = keywordText(v, def, udbNumber);
      if (stream_ && j == 4 && iItem2 == 1 && udbNumber == 0) t = "*";
      if (v.iIntVal() != def.iIntDef) data = true;
      if (stream_) {
        if (j == 3 && iItem19 == 1) t = negated(t);
        // Replaces the keyword by the stream's number counted from 1: stream 0 is written "1".
        if (j == 1) t = datamodel::integerText(iStream + 1);
      } else {
        if (j == 5 && iFlag18 == 1) t = negated(t);
        if (j == 1) {
          t = datamodel::integerText(column + 1);
          data = true;
        }
      }
      break;
    }
    case 4:
      // Converted before placing, so that the field width is counted in deck bytes.
      t = utf8ToDeckBytes(v.sStrVal());
      if (!trimBlanks(t).empty()) data = true;
      break;
    default: break;
    }
    // The sign is dropped because iFlag18 may have negated this item: "-3" still means source 3.
    if (!stream_ && j == 5) dataSource_ = wholeNumberOf(std::fabs(datamodel::readLeadingNumber(t)));
    return t;
  }

  void place(CardLine& line, const ItemType& def, std::int16_t j, std::string t) {
    if (!stream_ && j == 7 &&
        (dataSource_ == 1 || dataSource_ == 2 || dataSource_ == 3 || dataSource_ == 7))
      return;
    t = trimBlanks(t);
    // Text items are exempt: an empty one leaves its field blank in stream records too.
    if (def.iDataType != 4 && stream_ && t.empty()) t = "*";
    if (t.empty() || def.iInpSize <= 0) return;
    const std::size_t size = static_cast<std::size_t>(def.iInpSize);
    if (def.iDataType == 4)
      t = datamodel::padTo(t, size);
    else if (t.size() < size)
      t.insert(0, size - t.size(), ' ');
    line.put(def.iInpOffset, t.substr(0, size));
  }

  DeckOutput& deck_;
  PropertyGroup& group_;
  bool stream_;
  // The component's data-source code, from its sixth item on.
  std::int16_t dataSource_ = 0;
};

}  // namespace

void sb_WriteStreamRecords(DeckOutput& deck, std::int16_t iStream, std::int16_t iItem2,
                           std::int16_t iItem19) {
  bound("stream", iStream, 0, 15);
  // Checked before the level enters the row offset, which would be negative for level 0.
  bound("pressure level", giPressureLevel, 1, 10);
  RecordWriter writer(deck, gxtProperty, true);
  writer.iStream = iStream;
  writer.iItem2 = iItem2;
  writer.iItem19 = iItem19;
  writer.rowBase = datamodel::mul16(giPressureLevel - 1, gxtProperty.items->Count());
  writer.run();
}

// Call it with iLine from 1 to iLines in turn to get the records in ascending order. If iLine
// never reaches iLines, the records above 402 are not written.
void sb_WriteComponentRecords(DeckOutput& deck, std::int16_t iLine, std::int16_t iComp,
                              std::int16_t iFlag18, std::int16_t iLines) {
  bound("component", iComp, 1, 20);
  bound("402 line", iLine, 1, 15);
  RecordWriter writer(deck, gxtComp, false);
  writer.iLine = iLine;
  writer.iFlag18 = iFlag18;
  writer.iLines = iLines;
  writer.rowBase = datamodel::mul16(iComp - 1, gxtComp.items->Count());
  writer.run();
}

}  // namespace keld::app
