// The physical-property lines: stream and component headers (by their
// old-style schema) and the property tables, phase components and
// compositions, each value into its own cell.

#include <cmath>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::datamodel {

namespace {

// Rows and items are addressed with 16-bit indexes, so the table's size goes through to16 before
// it reaches a lookup.
std::int16_t recordCount(RecordTypes& records) { return to16(records.Count(), "record count"); }

// The number text as the writer gives it: "." and no leading blank.
std::string plainNumber(double v) { return generalText(static_cast<float>(v)); }

// Stores a whole number by record and item number through sb_PutInputValue, whereas readHeader
// writes its own fields straight into a table cell. readHeader needs it for values that belong to
// record 301 or 401 while it reads a 302 or 402 line.
void putInt(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k, std::int16_t step,
            std::int16_t n) {
  ItemDataType v;
  v.iIntVal(n);
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(r, i, k, step, v, inputType, idsUser, true, false, false);
}

// Binds either the stream or the component schema by reference, so that one loop in readHeader
// serves both and writes into the data set's own tables.
struct HeaderTables {
  RecordTypes& records;
  ItemTypes& items;
  EnumTypes& enums;
  DataTypes& data;
};

// Reads one header line into its cells; stream reader when `stream`.
void readHeader(bool stream, std::int16_t iRecNum, std::string& sLine, std::int16_t first,
                std::int16_t block, PropertyUnits* units, DBDataSet& ds) {
  ReaderContext& c = ds.readerContext();
  HeaderTables t = stream ? HeaderTables{*ds.gxtPropertyRecords(), *ds.gxtPropertyItems(),
                                         *ds.gxtPropertyEnums(), *ds.gxtPropertyData()}
                          : HeaderTables{*ds.gxtCompRecords(), *ds.gxtCompItems(),
                                         *ds.gxtCompEnums(), *ds.gxtCompData()};
  // The lookup gives a combined record, whose run of items can hold definitions for more than one
  // input record. A negative result leaves the line unread.
  const std::int16_t r =
      fn_iFindCombinedRecordInList(t.records, t.items, recordCount(t.records), iRecNum, ds);
  if (r < 0) return;
  auto record = t.records.Item(r);
  const std::int16_t n = to16(t.items.Count(), "item count");
  // Levels and component blocks both count from 1. A stream's level comes from the reader context
  // and its block argument goes unused; a component's block comes from the caller.
  const std::int16_t levelOrComponent = stream ? c.iCurrentPressureLevel : block;
  // Below 1 the cell index computed further down would fall before the start of the table.
  if (levelOrComponent < 1) raise(ErrorKind::OutOfRange, "no block for " + lineText(sLine));
  // Set at position 5 of a 402 line and read at positions 6 and 7, so the schema must keep these
  // items in that order.
  std::int16_t databankCode = 0;
  for (std::int16_t i = 0; i < record->iItemCount; ++i) {
    const std::int16_t k = add16(record->iItemIndex, i);
    auto def = t.items.Item(k);
    // Skips items that another input record fills. i still counts them, so the fixed positions
    // tested below are places in the whole combined record, not in the line.
    if (def->iInpRecNum != iRecNum) continue;
    // Sets the text of columns 55 to 64 flush right before the field is cut out: "12.5" becomes
    // six blanks and "12.5". The rebuilt line drops whatever stood after column 64, and because
    // sLine is a reference the caller sees the change too.
    if (stream && k == 20) {
      std::string head = sLine.substr(0, std::min<std::size_t>(sLine.size(), 54));
      std::string tail = trimBlanks(deckField(sLine, 55, 10));
      if (tail.size() < 10) tail = std::string(10 - tail.size(), ' ') + tail;
      sLine = head + tail;
    }
    const std::string field = deckField(sLine, def->iInpOffset, def->iInpSize);
    const std::string tf = trimBlanks(field);
    // Each level or component has a block of n cells in row first. With 40 items, level 3 and item
    // 5 give (3 - 1) * 40 + 5 = 85. v refers to the cell itself, so the assignments below change
    // the table directly.
    ItemDataType& v = *t.data.Item(first, add16(mul16(levelOrComponent - 1, n), k));
    const double number = deckNumber(tf);
    switch (def->iDataType) {
      // Yes/no item, held as 1 or 0 although the deck writes 2 for no. Other nonzero numbers are
      // kept rounded. Without a number the default decides: 2 becomes 0 in both schemas, while any
      // other default is taken as it is for a stream and becomes 1 for a component.
      case 0:
        if (tf == "Y" || number == 1) v.iIntVal(1);
        else if (tf == "N" || (stream && tf == "0") || number == 2) v.iIntVal(0);
        else if (number != 0) v.iIntVal(round16(number, lineText(sLine)));
        else if (stream) v.iIntVal(def->iIntDef == 2 ? std::int16_t{0} : def->iIntDef);
        else v.iIntVal(def->iIntDef == 2 ? std::int16_t{0} : std::int16_t{1});
        break;
      case 1:
        v.iIntVal(round16(number, lineText(sLine)));
        v.sStrVal(tf);
        break;
      case 2: {
        v.fFloatVal(clampedSingle(number));
        v.sStrVal(tf);
        break;
      }
      case 3: {
        v.sStrVal(tf);
        bool check = true;
        // The deck may give the unit set as a digit or a letter. The cell gets the letter and a
        // position from 0, while giUnits counts from 1: "2" gives "B", position 1 and giUnits 2.
        if (stream && trimBlanks(def->sLabel) == "Units") {
          if (tf == "1" || tf == "S") v.sStrVal("S"), v.iIntVal(0), c.giUnits = 1;
          else if (tf == "2" || tf == "B") v.sStrVal("B"), v.iIntVal(1), c.giUnits = 2;
          else if (tf == "3" || tf == "M") v.sStrVal("M"), v.iIntVal(2), c.giUnits = 3;
          else c.giUnits = round16(number, lineText(sLine));
          // The caller's table has room for rows 0 to 15 and levels 1 to 11; a unit set outside
          // them stays in giUnits only. units is null for component lines, which do not enter this
          // branch.
          if (first >= 0 && first <= 15 && c.iCurrentPressureLevel >= 1 &&
              c.iCurrentPressureLevel <= 11)
            (*units)[first][c.iCurrentPressureLevel - 1] = c.giUnits;
        }
        // The sign of these two items is a flag of its own. "-7" leaves "7" in the cell and puts 1
        // into item 19 of record 301, or item 18 of record 401; "7" puts 0 there. The sign has to
        // go before the entry search below, which compares texts.
        const bool signedItem = stream ? (iRecNum == 302 && i == 3) : (iRecNum == 402 && i == 5);
        if (signedItem) {
          const double s = deckNumber(v.sStrVal());
          if (s < 0) v.sStrVal(plainNumber(std::fabs(s)));
          if (stream)
            putInt(ds, 301, 19, first, c.iCurrentPressureLevel, s < 0 ? 1 : 0);
          else
            putInt(ds, 401, 18, first, block, s < 0 ? 1 : 0);
          if (!stream) databankCode = round16(std::fabs(s), lineText(sLine));
        }
        // The entry whose stored value the text is gives the position, which
        // the gets, the writer and the checks take the value by; a text that
        // names no entry keeps the default, for the range check to judge.
        if (trimBlanks(def->sLabel) != "Units") {
          const std::string text = trimBlanks(v.sStrVal());
          // The first matching entry wins, and its position counts from 0 within the item's own
          // run of entries, not within the whole table.
          for (std::int16_t e = 0; e < def->iEnumCount; ++e)
            if (trimBlanks(t.enums.Item(add16(def->iEnumIndex, e))->sStoredVal) == text) {
              v.iIntVal(e);
              break;
            }
        }
        // Besides being stored, this item tells through bPropertyFlag whether its field was blank.
        // For a stream the number also goes into item 6 of record 301.
        const bool summaryItem = stream ? (iRecNum == 302 && i == 6) : (iRecNum == 402 && i == 4);
        if (summaryItem) {
          if (trimBlanks(v.sStrVal()).empty()) {
            c.bPropertyFlag = true;
          } else {
            c.bPropertyFlag = false;
            // A "*" passes on the position already in the cell. Otherwise floor comes before
            // round16, so that 3.7 gives 3 and not 4.
            if (stream) {
              // Read by the leading-number rule like every other deck number.
              const std::int16_t given =
                  trimBlanks(v.sStrVal()) == "*"
                      ? v.iIntVal()
                      : round16(std::floor(deckNumber(v.sStrVal())), lineText(sLine));
              putInt(ds, 301, 6, first, c.iCurrentPressureLevel, given);
            }
          }
        }
        // For databank code 7 the next two positions hold plain numbers or free values instead of
        // choices, so the range check, which could replace them with a default entry, is skipped.
        if (!stream && iRecNum == 402 && databankCode == 7 && i == 7) check = false;
        if (!stream && iRecNum == 402 && databankCode == 7 && i == 6) {
          v.iIntVal(round16(number, lineText(sLine)));
          check = false;
        }
        // For databank code 3 a nonzero number is taken as it stands. Otherwise the position is
        // looked up among the entries of item 7 of record 402 by the text last read at position 3
        // of a component header, so that text must have been read first.
        if (!stream && iRecNum == 402 && databankCode == 3 && i == 6) {
          if (number != 0) {
            v.iIntVal(round16(number, lineText(sLine)));
          } else {
            std::int16_t item = 7;
            v.iIntVal(fn_iGetEnumerationValue(402, item, c.sLastComponentText, ds));
          }
          check = false;
        }
        // Only choice items are checked here. The check can rewrite v, so it runs after the
        // position and the flags have been taken from the text. The unused one of component and
        // level is passed as 0.
        if (check)
          readerWriterSeams().fn_iItemRangeCheck(v, *record, t.enums, t.items, i, first,
                                                 stream ? std::int16_t{0} : block,
                                                 stream ? c.iCurrentPressureLevel : std::int16_t{0},
                                                 ds);
        break;
      }
      case 4:
        // The text keeps its blanks in the cell, but the copy kept for the lookup under databank
        // code 3 is trimmed.
        v.sStrVal(field);
        if (!stream && i == 3) c.sLastComponentText = tf;
        break;
      default:
        break;
    }
  }
}

// A blank field or "*" counts as no value, and the callers then leave the table cell as it was.
bool given(const std::string& field) {
  const std::string t = trimBlanks(field);
  return !t.empty() && t != "*";
}

float singleOf(const std::string& field) { return clampedSingle(deckNumber(trimBlanks(field))); }

// Lines in the engine's other table forms that the schema cannot hold are
// refused (a factor line, or values beyond the six fields of a line).
bool refusedTableForm(const std::string& line) {
  if (line.size() >= 4 && (line[3] == '*' || line[3] == '/')) {
    refuseLine("a factor line is not held by the data set", line);
    return true;
  }
  // The length test comes first because substr throws when its start lies beyond the end of the
  // line. Trailing blanks after column 64 are accepted.
  if (line.size() > 64 && !trimBlanks(line.substr(64)).empty()) {
    refuseLine("more than six values on a line", line);
    return true;
  }
  return false;
}

// Writes one table value after checking row and cell. The callers compute the cell as a long, so
// an index too large for 16 bits is refused here instead of wrapping round to another cell.
void store(SingleTypes& table, std::int16_t first, long cell, float value,
           const std::string& line) {
  if (first < 0 || cell < 0 || cell > 32767 || first > 15) {
    refuseLine("cell outside the table", line);
    return;
  }
  table.Item(first, static_cast<std::int16_t>(cell), value);
}

}  // namespace

// Passes block 0, since readHeader takes a stream's level from the reader context. The caller must
// have set that level before the line is read.
void sb_ReadPPStreamRecords(std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                            PropertyUnits& iPropertyUnits, DBDataSet& ds) {
  readHeader(true, iRecNum, sLine, iStream, 0, &iPropertyUnits, ds);
}

void sb_ReadPPTableRecords(std::int16_t iRecNum, std::string& sLine, std::int16_t iIndex,
                           std::int16_t iComponent, DBDataSet& ds) {
  readHeader(false, iRecNum, sLine, iIndex, iComponent, nullptr, ds);
}

void sb_Read311Data(std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                    std::int16_t& iContinuation, DBDataSet& ds, std::int16_t& iNextSlot) {
  ReaderContext& c = ds.readerContext();
  RecordTypes& records = *ds.gxtMixtureSprdShtRecords();
  ItemTypes& items = *ds.gxtMixtureSprdShtItems();
  if (iRecNum == 310 || iRecNum == 320 || iRecNum == 330) {
    refuseLine("the sequential table form is not held by the data set", sLine);
    return;
  }
  if (refusedTableForm(sLine)) return;
  const std::int16_t r = fn_iFindRecordInList(records, recordCount(records), iRecNum, ds);
  if (iRecNum == 311) {
    fn_iFindRecordInList(records, recordCount(records), 321, ds);
    fn_iFindRecordInList(records, recordCount(records), 331, ds);
  }
  if (r < 0) return;
  // Column 4 names the part of the table the line carries, in either case; a short line counts as
  // unmarked.
  const char mark = sLine.size() >= 4 ? static_cast<char>(std::toupper(static_cast<unsigned char>(sLine[3]))) : ' ';
  std::int16_t firstPosition = 0;
  // Unmarked lines fill positions 0 to 5, A 6 to 11, B 12 to 17 and C 18 to 23. The range depends
  // on the mark alone, so iContinuation is purely a result here and these lines may come in any
  // order.
  iContinuation = 5;
  if (mark == 'A') firstPosition = 6, iContinuation = 11;
  else if (mark == 'B') firstPosition = 12, iContinuation = 17;
  else if (mark == 'C') firstPosition = 18, iContinuation = 23;
  auto record = records.Item(r);
  const std::int16_t n = to16(items.Count(), "item count");
  const std::int16_t points = items.NumberOfPropertyPoints();
  for (std::int16_t i = firstPosition; i <= iContinuation && i < points; ++i) {
    const std::int16_t k = add16(record->iItemIndex, i);
    // Reports the item index at which the table's first line starts; continuation lines leave it
    // alone.
    if (firstPosition == 0 && i == 0) iNextSlot = k;
    auto def = items.Item(k);
    const std::string field = deckField(sLine, def->iInpOffset, def->iInpSize);
    // Each value at its own point, as the engine reads the table.
    if (given(field))
      store(*ds.gfMixtureSprdShtData(), iStream, (c.iCurrentPressureLevel - 1L) * n + k,
            singleOf(field), sLine);
  }
}

void sb_Read411Data(std::int16_t iRecNum, std::string& sLine, std::int16_t iFirstIndex,
                    std::int16_t iComponentCount, std::int16_t& iContinuation, DBDataSet& ds) {
  RecordTypes& records = *ds.gxtCompSprdShtRecords();
  ItemTypes& items = *ds.gxtCompSprdShtItems();
  if (refusedTableForm(sLine)) return;
  const std::int16_t r = fn_iFindRecordInList(records, recordCount(records), iRecNum, ds);
  // Values of a 411 line are also written to the 431 record's cells at the same positions. A
  // negative start means that there is no such record and no second copy.
  long start431 = -1;
  if (iRecNum == 411) {
    const std::int16_t r431 = fn_iFindRecordInList(records, recordCount(records), 431, ds);
    if (r431 >= 0) start431 = records.Item(r431)->iItemIndex;
  }
  if (r < 0) return;
  std::int16_t firstPosition = 0;
  // Unlike the 311 lines, any mark in column 4 just means the next six positions: after a first
  // line ending at 5 come 6 to 11, then 12 to 17. The caller must therefore keep iContinuation
  // between lines and pass them in order.
  if (sLine.size() < 4 || sLine[3] == ' ') {
    iContinuation = 5;
  } else {
    firstPosition = add16(iContinuation, 1);
    iContinuation = add16(iContinuation, 6);
  }
  auto record = records.Item(r);
  const std::int16_t n = to16(items.Count(), "item count");
  const std::int16_t points = items.NumberOfPropertyPoints();
  if (iComponentCount < 1) return;
  for (std::int16_t i = firstPosition; i <= iContinuation && i < points; ++i) {
    const std::int16_t k = add16(record->iItemIndex, i);
    auto def = items.Item(k);
    const std::string field = deckField(sLine, def->iInpOffset, def->iInpSize);
    if (!given(field)) continue;
    const long block = (iComponentCount - 1L) * n;
    store(*ds.gfCompSprdShtData(), iFirstIndex, block + k, singleOf(field), sLine);
    if (start431 >= 0) store(*ds.gfCompSprdShtData(), iFirstIndex, block + start431 + i,
                             singleOf(field), sLine);
  }
}

// iContinuation has two meanings here: for record 350 it counts the lines read so far, for the
// composition records it is the last position filled. The caller must set it afresh when going
// from one kind to the other.
void sb_Read350Data(std::int16_t, std::int16_t iRecNum, std::string& sLine, std::int16_t iStream,
                    std::int16_t& iContinuation, DBDataSet& ds) {
  ReaderContext& c = ds.readerContext();
  if (iRecNum == 350) {
    RecordTypes& records = *ds.gxtPhaseComponentRecords();
    ItemTypes& items = *ds.gxtPhaseComponentItems();
    if (records.Count() < 1 || items.Count() < 3) return;
    auto record = records.Item(0);
    const long n = items.Count();
    // One phase component per line, as the writer lays them out: the stride
    // is the item count of the 350 record type.
    const long stride = record->iItemCount > 0 ? record->iItemCount : 3;
    for (std::int16_t i = 0; i <= 2; ++i) {
      auto def = items.Item(i);
      const std::string field = deckField(sLine, def->iInpOffset, def->iInpSize);
      if (!given(field)) continue;
      // With stride 3 and an item index of 0, the third line (iContinuation 2) puts its second
      // value at 2 * 3 + 0 + 1 = 7 within the level's block.
      const long p = static_cast<long>(iContinuation) * stride + record->iItemIndex + i;
      // The phase-component table holds cells 0 to 200 of a stream.
      if (p > 200 || (c.iCurrentPressureLevel - 1L) * n + p > 200) {
        refuseLine("more phase components than the table holds", sLine);
        break;
      }
      store(*ds.gfPhaseComponentData(), iStream, (c.iCurrentPressureLevel - 1L) * n + p,
            singleOf(field), sLine);
    }
    // Counts the line even when its fields were blank or refused, so later lines keep their
    // places.
    iContinuation = add16(iContinuation, 1);
    return;
  }
  std::int16_t firstPosition = 0;
  if (sLine.size() < 4 || sLine[3] == ' ') {
    iContinuation = 5;
  } else {
    firstPosition = add16(iContinuation, 1);
    iContinuation = add16(iContinuation, 6);
  }
  RecordTypes& records = *ds.gxtPhaseCompositionRecords();
  ItemTypes& items = *ds.gxtPhaseCompositionItems();
  const std::int16_t r = fn_iFindRecordInList(records, recordCount(records), iRecNum, ds);
  if (r < 0) return;
  auto record = records.Item(r);
  const long n = items.Count();
  for (std::int16_t i = firstPosition; i <= iContinuation && i < 24; ++i) {
    const std::int16_t k = add16(record->iItemIndex, i);
    // The record's run may end before 24 positions; stopping here keeps the item lookup inside the
    // schema.
    if (k >= items.Count()) break;
    auto def = items.Item(k);
    const std::string field = deckField(sLine, def->iInpOffset, def->iInpSize);
    if (given(field))
      store(*ds.gfPhaseCompositionData(), iStream, (c.iCurrentPressureLevel - 1L) * n + k,
            singleOf(field), sLine);
  }
}

}  // namespace keld::datamodel
