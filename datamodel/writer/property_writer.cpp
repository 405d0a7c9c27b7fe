/*
 * Turns the header and property-table values of one stream level or one component into card lines
 * and hands them to sb_WriteCardLine. For the headers, a HeaderWriter is set up per call: it goes
 * through the schema's record types, chooses the text of an item, places it in the current line
 * and sends the line out. A type that spans several record numbers is first reduced to a sorted
 * number list, kept in the data set, and then walked number by number. The property tables are
 * just selected here; the shared line functions lay them out and write through a sink that ends in
 * the same card call.
 */
#include "datamodel/writer/property_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datamodel/model/error.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/record_lookup.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/writer/card_writer.h"
#include "datamodel/writer/property_table_lines.h"

namespace keld::datamodel {

// The reference reaches into the data set's reader context. HeaderWriter refills its side's list
// at a combined record type, so the numbers in it hold until the next such type.
RecordList& aiCompRecordList(DBDataSet& ds) { return ds.readerContext().aiCompRecordList; }

RecordList& aiPropRecordList(DBDataSet& ds) { return ds.readerContext().aiPropRecordList; }

// Compares neighbouring items and looks a number up only where it changes. Items numbered 402,
// 402, -1, 403, 402 give the list 402, 403 and the result 1. The first item is read before the
// loop, so iFirst must be a valid position even when iCount is 0.
std::int16_t fn_iSortedRecordList(std::int16_t iCount, ItemTypes& xtItems, RecordList& aiList,
                                  std::int16_t iFirst) {
  std::size_t c = 0;
  auto add = [&](std::int16_t number) {
    if (c >= aiList.size())
      raise(ErrorKind::OutOfRange, "a combined record type names more than " +
                                       std::to_string(aiList.size()) + " record numbers");
    aiList[c++] = number;
  };
  add(xtItems.Item(iFirst)->iInpRecNum);
  for (std::int16_t i = 1; i < iCount; ++i) {
    const std::int16_t p = xtItems.Item(add16(iFirst, i - 1))->iInpRecNum;
    const std::int16_t q = xtItems.Item(add16(iFirst, i))->iInpRecNum;
    if (p == q || q == -1) continue;
    // The search stops at c because the entries behind it may still hold numbers from an earlier
    // call.
    if (std::find(aiList.begin(), aiList.begin() + static_cast<long>(c), q) ==
        aiList.begin() + static_cast<long>(c))
      add(q);
  }
  std::sort(aiList.begin(), aiList.begin() + static_cast<long>(c));
  return static_cast<std::int16_t>(c - 1);
}

namespace {

constexpr std::size_t kLineLength = 64;

bool notGivenText(const std::string& trimmed) { return trimmed.empty() || trimmed == "*"; }

// The whole number of a text by the leading-number rule, halves to even.
std::int16_t wholeNumberOf(const std::string& text) {
  return round16(readLeadingNumber(trimBlanks(text)), "whole number of a text");
}

// The writer of the header lines of one stream level or one 402 line of a
// component: the two share everything but the rules that name them.
class HeaderWriter {
 public:
  HeaderWriter(bool stream, DBDataSet& ds, QRIStream* out)
      : stream_(stream), ds_(ds), out_(out),
        records_(stream ? *ds.gxtPropertyRecords() : *ds.gxtCompRecords()),
        items_(stream ? *ds.gxtPropertyItems() : *ds.gxtCompItems()),
        enums_(stream ? *ds.gxtPropertyEnums() : *ds.gxtCompEnums()),
        data_(stream ? *ds.gxtPropertyData() : *ds.gxtCompData()),
        list_(stream ? aiPropRecordList(ds) : aiCompRecordList(ds)), n_(items_.Count()) {}

  // Stream: the row, the number of record 301 item 2, the sign flag, the level.
  void streamLevel(std::int16_t stream, std::int16_t item2, std::int16_t sign, std::int16_t level) {
    row_ = stream;
    item2_ = item2;
    sign_ = sign;
    block_ = level;
  }
  // Component: the 402 line, the component, the sign flag.
  void component(std::int16_t line402, std::int16_t component, std::int16_t sign) {
    line402_ = line402;
    block_ = component;
    sign_ = sign;
  }

  void write() {
    std::int16_t current = 0;
    for (std::int16_t r = 0; r < to16(records_.Count(), "record count"); ++r) {
      const RecordType type = *records_.Item(r);
      // A stream type is combined when its first and last numbers differ. A component type is
      // compared with the number reached last (0 at the start), so it counts as single only when
      // its end equals that number.
      const bool combined = stream_ ? type.iRecNum != type.iRecEnd : type.iRecEnd != current;
      std::int16_t last = 0;
      if (combined) {
        last = fn_iSortedRecordList(type.iItemCount, items_, list_, type.iItemIndex);
        current = list_[0];
      } else {
        current = type.iRecNum;
      }
      begin(current);
      for (std::int16_t p = 0; p <= last; ++p) {
        // Ends the passes of this type, not the loop over types. The list is ascending, so the
        // numbers still to come are above 402 too.
        if (!stream_ && line402_ != ds_.NumberOf402Cards(block_) && current > 402) break;
        const bool carried =
            stream_ || current == 402 || (current == 401 && line402_ == 1) || current > 402;
        if (carried) {
          // A 402 line is written whatever it holds, and so is a 302 line:
          // both readers open the stream or component data set with it.
          hasData_ = current == 402 || (stream_ && current == 302);
          rowIndex_ = !stream_ && current == 402 ? line402_ : std::int16_t{0};
          walk(type, combined ? list_[static_cast<std::size_t>(p)] : std::int16_t{-1}, current);
          if (hasData_) writeLine();
        }
        // current must move on before the next pass tests it. The fresh line drops whatever a pass
        // without data had placed.
        if (p < last) {
          current = list_[static_cast<std::size_t>(p + 1)];
          begin(current);
        }
      }
    }
  }

 private:
  void begin(std::int16_t record) { line_ = tableLine(integerText(record)); }
  void writeLine() { sb_WriteCardLine(ds_.StructuredStorage, line_, out_, ds_); }

  // A row holds one block of n_ cells per level or component. With n_ 40, block 2 and item 3 the
  // cell is 1 * 40 + 3 = 43, worked out as long before to16 narrows it.
  ItemDataType& cell(std::int16_t k) {
    const long slot = (block_ - 1L) * n_ + k;
    return *data_.Item(stream_ ? row_ : rowIndex_, to16(slot, "header cell"));
  }

  // The items of one pass: those of record `only` of a combined type, or all
  // of a single type (a new record number ends the line).
  void walk(const RecordType& type, std::int16_t only, std::int16_t& current) {
    for (std::int16_t i = 0; i < type.iItemCount; ++i) {
      const std::int16_t k = add16(type.iItemIndex, i);
      const ItemType& def = *items_.Item(k);
      if (def.iInpRecNum == -1) continue;
      if (only != -1) {
        if (def.iInpRecNum != only) continue;
      } else if (def.iInpRecNum != current) {
        writeLine();
        current = def.iInpRecNum;
        begin(current);
      }
      std::int16_t t = def.iDataType;
      // databankCode_ is taken from item 5 at the end of this loop, so item 5 has to be walked
      // before items 6 and 7 for these tests to see it.
      if (!stream_ && databankCode_ == 7 && (i == 6 || i == 7)) t = 1;
      const std::string text = valueText(def, cell(k), i, t);
      // With these codes item 7 still goes through valueText and can raise hasData_, but its field
      // in the line stays blank.
      const bool kept =
          !stream_ && i == 7 &&
          (databankCode_ == 1 || databankCode_ == 2 || databankCode_ == 3 || databankCode_ == 7);
      if (!kept) place(def, text);
      // The databank code comes from the data source's own text only.
      if (!stream_ && i == 5)
        databankCode_ =
            to16(std::abs(round16(readLeadingNumber(trimBlanks(text)), "databank code")),
                 "databank code");
    }
  }

  // Gives the text for data type t and raises hasData_ when the value alone justifies a line. It
  // never clears the flag, so one such item is enough.
  std::string valueText(const ItemType& def, ItemDataType& v, std::int16_t i, std::int16_t t) {
    const std::string trimmed = trimBlanks(v.sStrVal());
    switch (t) {
    case 0: {
      if (v.iIntVal() != def.iIntDef) hasData_ = true;
      std::string text = integerText(v.iIntVal());
      // The flag is settled before this change: a component integer 0 whose default is 0 is
      // written as 2 without counting as data.
      if (!stream_ && text == "0") text = "2";
      return text;
    }
    case 1: {
      std::string text = trimmed;
      if (!notGivenText(trimmed)) {
        text = integerText(v.iIntVal());
        if (v.iIntVal() != def.iIntDef) hasData_ = true;
      }
      if (!stream_ && i == 2 && text == "0") text = "*";
      return text;
    }
    case 2: {
      if (notGivenText(trimmed)) return trimmed;
      if (v.fFloatVal() != 0) hasData_ = true;
      return realFieldText(trimmed, v.fFloatVal(), def.iInpSize, ds_.DecimalSeparator());
    }
    case 3: return enumerationText(def, v, i);
    case 4:
      if (!trimmed.empty()) hasData_ = true;
      return v.sStrVal();
    default: return trimmed;
    }
  }

  std::string storedText(const ItemType& def, std::int16_t index) {
    return trimBlanks(::keld::datamodel::enumerationText(def, index, enums_));
  }

  // The order of the branches decides the databank code item. A component with databankCode_ 1
  // gets a blank, which place trims to nothing, leaving the field empty. On a stream, or with
  // databankCode_ 2, "12 ABC" is cut to "12 " and written as 12.
  std::string enumerationText(const ItemType& def, ItemDataType& v, std::int16_t i) {
    const std::string label = trimBlanks(def.sLabel);
    const bool codeItem = label == "User Databank Code";
    const std::string first3 = v.sStrVal().substr(0, 3);
    std::string text;
    if (codeItem && !stream_ && databankCode_ == 1)
      text = " ";
    else if (codeItem && notGivenText(trimBlanks(v.sStrVal())))
      // A code not given stays not given (the rules below would write 0).
      text = "*";
    else if (codeItem && (stream_ || databankCode_ == 2))
      text = integerText(wholeNumberOf(first3));
    else if (codeItem && databankCode_ == 3)
      text = integerText(v.iIntVal());
    else
      // The stored value of its entry; a value that names none (a code of
      // another source) as its number.
      text = storedText(def, v.iIntVal());
    // With item2_ 1, item 4 of a stream becomes "*" unless it is a databank code with a nonzero
    // number: "12 ABC" stays 12, "0" turns into "*".
    if (stream_ && item2_ == 1 && i == 4 && !(codeItem && wholeNumberOf(first3) != 0)) text = "*";
    if (v.iIntVal() != def.iIntDef) hasData_ = true;
    // On the component side this is the item walk reads databankCode_ from; the std::abs there
    // turns a negated "-3" back into code 3.
    if (sign_ == 1 && i == (stream_ ? 3 : 5)) text = negated(text);
    if (i == 1) {
      text = integerText((stream_ ? row_ : rowIndex_) + 1);
      if (!stream_) hasData_ = true;
    }
    return text;
  }

  // Minus a positive number keeps its text ("3.0" becomes "-3.0").
  static std::string negated(const std::string& text) {
    const std::string t = trimBlanks(text);
    const double number = readLeadingNumber(t);
    // The text is kept only if it is numeric as a whole. A leading plus is left out because "+3"
    // would become "-+3"; such texts, and numbers of 0 or below, are formatted anew from the
    // negated number.
    if (number > 0 && isNumericText(t) && t[0] != '+') return "-" + t;
    return generalText(static_cast<float>(-number));
  }

  void place(const ItemType& def, const std::string& text) {
    std::string t = trimBlanks(text);
    if (stream_ && def.iDataType <= 3 && t.empty()) t = "*";
    if (t.empty()) return;
    if (def.iInpOffset < 1 || def.iInpSize < 1)
      raise(ErrorKind::OutOfRange,
            "the field of \"" + trimBlanks(def.sLabel) + "\" lies outside the line");
    const auto size = static_cast<std::size_t>(def.iInpSize);
    std::string field;
    if (def.iDataType == 4)
      field = t.size() >= size ? t.substr(0, size) : t + std::string(size - t.size(), ' ');
    else
      field = t.size() >= size ? t.substr(0, size) : std::string(size - t.size(), ' ') + t;
    // Offsets count from 1. A field at offset 61 with size 10 starts at position 60, where four
    // columns remain, so its first four characters go in and the line keeps its length.
    const auto start = static_cast<std::size_t>(def.iInpOffset - 1);
    if (start >= kLineLength) return;
    line_.replace(start, std::min(field.size(), kLineLength - start),
                  field.substr(0, kLineLength - start));
  }

  const bool stream_;
  DBDataSet& ds_;
  QRIStream* out_;
  RecordTypes& records_;
  ItemTypes& items_;
  EnumTypes& enums_;
  DataTypes& data_;
  RecordList& list_;
  // Must stay declared after items_: members are initialized in declaration order, and this one
  // calls items_.Count().
  const std::int32_t n_;
  std::int16_t row_ = 0, item2_ = 0, sign_ = 0, block_ = 1, line402_ = 1;
  std::int16_t rowIndex_ = 0, databankCode_ = 0;
  bool hasData_ = false;
  std::string line_;
};

// The sink refers to the data set and the stream without owning them, so it must not outlive
// either.
DeckLineSink cardSink(DBDataSet& ds, QRIStream* out) {
  return [&ds, out](const std::string& line) {
    sb_WriteCardLine(ds.StructuredStorage, line, out, ds);
  };
}

// The phase components (record 350) or their compositions of a stream
// level; more than the record numbers name is a file error.
void writePhaseLines(bool compositions, std::int16_t count, std::int16_t stream, std::int16_t level,
                     DBDataSet& ds, QRIStream* out) {
  const PropertyTable table =
      compositions ? PropertyTable{*ds.gxtPhaseCompositionRecords(), *ds.gxtPhaseCompositionItems(),
                                   *ds.gfPhaseCompositionData()}
                   : PropertyTable{*ds.gxtPhaseComponentRecords(), *ds.gxtPhaseComponentItems(),
                                   *ds.gfPhaseComponentData()};
  const bool written =
      compositions ? writePhaseCompositionLines(table, count, stream, level, cardSink(ds, out))
                   : writePhaseComponentLines(table, count, stream, level, cardSink(ds, out));
  if (!written)
    raise(ErrorKind::File, std::to_string(count) +
                               " phase components cannot be written: the deck names " +
                               std::to_string(kLargestPhaseCount) + " at most");
}

}  // namespace

void sb_WritePPStreamRecords(std::int16_t iStream, std::int16_t iRecord301Item2,
                             std::int16_t iSignFlag, std::int16_t iPressureLevel,
                             DBDataSet& objDataSet, QRIStream* objStream) {
  // A new writer per call starts with databankCode_ 0 and hasData_ false, so neither carries over
  // from another level.
  HeaderWriter writer(true, objDataSet, objStream);
  writer.streamLevel(iStream, iRecord301Item2, iSignFlag, iPressureLevel);
  writer.write();
}

void sb_WritePPTableRecords(std::int16_t iLine402, std::int16_t iComponent, std::int16_t iSignFlag,
                            DBDataSet& objDataSet, QRIStream* objStream) {
  HeaderWriter writer(false, objDataSet, objStream);
  writer.component(iLine402, iComponent, iSignFlag);
  writer.write();
}

void sb_Write311Data(std::int16_t iStream, std::int16_t iRecord301Item6,
                     std::int16_t iPressureLevel, DBDataSet& objDataSet, QRIStream* objStream) {
  ItemDataType choice;
  std::int16_t inputType = 0;
  // Item 18 of record 304 is taken from its text, not its number field, and goes on as
  // thxOverride, which decides whether the last line of record 321 waits for 322.
  objDataSet.sb_getInputValue(304, 18, iStream, iPressureLevel, choice, inputType);
  const PropertyTable table{*objDataSet.gxtMixtureSprdShtRecords(),
                            *objDataSet.gxtMixtureSprdShtItems(),
                            *objDataSet.gfMixtureSprdShtData()};
  writeStreamTableLines(table, iStream, iPressureLevel, iRecord301Item6,
                        readLeadingNumber(trimBlanks(choice.sStrVal())),
                        cardSink(objDataSet, objStream));
}

void sb_Write411Data(std::int16_t iFirstIndex, std::int16_t iComponent,
                     std::int16_t iRecord401Item4, DBDataSet& objDataSet, QRIStream* objStream) {
  const PropertyTable table{*objDataSet.gxtCompSprdShtRecords(), *objDataSet.gxtCompSprdShtItems(),
                            *objDataSet.gfCompSprdShtData()};
  writeComponentTableLines(table, iFirstIndex, iComponent, iRecord401Item4,
                           cardSink(objDataSet, objStream));
}

void sb_Write350Data(std::int16_t iPhaseCount, std::int16_t iStream, std::int16_t iPressureLevel,
                     DBDataSet& objDataSet, QRIStream* objStream) {
  writePhaseLines(false, iPhaseCount, iStream, iPressureLevel, objDataSet, objStream);
}

void sb_Write351Data(std::int16_t iPhaseCount, std::int16_t iStream, std::int16_t iPressureLevel,
                     DBDataSet& objDataSet, QRIStream* objStream) {
  writePhaseLines(true, iPhaseCount, iStream, iPressureLevel, objDataSet, objStream);
}

}  // namespace keld::datamodel
