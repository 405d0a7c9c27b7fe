#include "app/inputfile/block_card_writer.h"

#include <cmath>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/card_line.h"
#include "app/inputfile/deck_text_file.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

using datamodel::ErrorKind;
using datamodel::ItemDataType;
using datamodel::NewItemType;
using datamodel::raise;
using datamodel::trimBlanks;

bool notGiven(const std::string& trimmed) { return trimmed.empty() || trimmed == "*"; }

bool withoutLetters(std::int16_t record) {
  return record == 110 || record == 111 || record == 112 || record == 710;
}

std::string rtrim(const std::string& s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The width a real must fit: its field, ten columns for an item without one.
std::size_t fieldWidth(const NewItemType& s) {
  return s.iInpSize > 0 ? static_cast<std::size_t>(s.iInpSize) : 10;
}

// The line under construction and what closing it needs.
struct Card {
  CardLine line;
  std::int16_t record = 0;
  bool data = false;
  int continuation = 0;
  // Start column of the last value placed on this line (0 for none).
  long lastColumn = 0;

  void begin(std::int16_t r) {
    line.start(fn_sRecordLabel(r));
    record = r;
    data = false;
    lastColumn = 0;
  }
  // "*" in the last column of every blank field up to the last value placed.
  void markUnset() {
    const long n = std::lrint(static_cast<double>(lastColumn) / 10.0);  // halves to even
    for (long k = 1; k <= n && k <= 6; ++k) {
      const int first = 5 + 10 * static_cast<int>(k - 1);
      if (line.blank(first, first + 9)) line.put(first + 9, "*");
    }
  }
};

// Records 134 and 149 are written when the geometry block holds a positive
// integer or real item of the record, given or not.
bool geometryRecordHasData(std::int16_t record) {
  datamodel::ItemStdDataTypes& geom = *fn_objGeomData();
  datamodel::NewItemTypes& defs = *fn_objItems();
  datamodel::DBDataSet& context = gobjDataSet().syncContext();
  for (std::int16_t n = 1; n < 1000; ++n) {
    const std::int16_t p = geom.RecordIndex(record, n, &context);
    if (p == -1) return false;
    const datamodel::ItemDataTypePtr v = geom.Item(0, p);
    const std::int16_t type = defs.Item(v->iItemIndex())->iDataType;
    if ((type == 1 && v->iIntVal() >= 1) || (type == 2 && v->fFloatVal() > 0)) return true;
  }
  return false;
}

// The START line's run type: I in mode 1, C in mode 2, else the digit of the
// simulation option, or U for none.
std::string runTypeText(std::int16_t simulationOption) {
  if (giCalcMode == 1) return "I";
  if (giCalcMode == 2) return "C";
  if (simulationOption != 0) return datamodel::integerText(simulationOption - 1);
  return "U";
}

// The value text of an item by its data type; sets the card's data flag as
// the type says. A value not given (at the default the reset gave it, and
// not read since) is "*", as the library's writer writes it, so that the
// engine's own default stands: except on the START line and the block key
// lines, which the engine reads whole, and for texts.
std::string valueText(const ItemDataType& d, const NewItemType& s, Card& card,
                      std::int16_t simulationOption) {
  const bool keyLine = s.iInpRecNum == 0 || s.iInpRecNum % 100 == 1;
  if (d.Source() == datamodel::idsDefault && !keyLine && s.iDataType != 4) return "*";
  switch (s.iDataType) {
  case 0: card.data = true; return datamodel::integerText(d.iIntVal());
  case 1: {
    const std::string t = trimBlanks(d.sStrVal());
    if (notGiven(t)) return t;
    card.data = true;
    return datamodel::integerText(d.iIntVal());
  }
  case 2: {
    std::string t = trimBlanks(d.sStrVal());
    if (notGiven(t)) return t;
    card.data = true;
    return deckRealText(t, d.fFloatVal(), fieldWidth(s));
  }
  case 3: {
    // A field read as "*" that kept the default's entry stays not given.
    if (trimBlanks(d.sStrVal()) == "*" && d.iIntVal() == s.iIntDef) return "*";
    std::string t;
    if (trimBlanks(s.sLabel) == "Tube Type" && wholeNumber(d.sStrVal().substr(0, 5)) >= 3) {
      t = datamodel::integerText(wholeNumber(d.sStrVal().substr(0, 5)));
    } else if (d.iIntVal() < 0 || (s.iEnumCount > 0 && d.iIntVal() >= s.iEnumCount)) {
      // A number that names no entry of the item's list (a deck's code the
      // reader kept as it stood) is written as that number, as the engine
      // read it and the library's writer writes it.
      t = datamodel::integerText(d.iIntVal());
    } else {
      // The entry's stored text; an entry outside the table is a fault of
      // the databank.
      const long index = long{s.iEnumIndex} + d.iIntVal();
      if (index < 0 || index >= fn_objEnums()->Count())
        raise(ErrorKind::OutOfRange, "keyword " + std::to_string(d.iIntVal()) + " of record " +
                                         std::to_string(s.iInpRecNum) + " item " +
                                         std::to_string(s.iItemNumber) + " has no entry");
      t = trimBlanks(fn_objEnums()->Item(static_cast<std::int16_t>(index))->sStoredVal);
    }
    if (!notGiven(t)) card.data = true;
    if (s.iInpRecNum == 0 && s.iItemNumber == 8) t = runTypeText(simulationOption);
    return t;
  }
  case 4: {
    // The deck's text is 8-bit: one column a character.
    std::string t = utf8ToDeckBytes(d.sStrVal());
    if (trimBlanks(t) == "KELD5") t = "KELD6";
    if (!trimBlanks(t).empty()) card.data = true;
    return t;
  }
  default: return trimBlanks(d.sStrVal());
  }
}

// Record 207 item 7 is written as the negative of its magnitude: at most
// seven significant digits, no zero before the point (-.25).
std::string negativeMagnitudeText(const std::string& trimmed, const NewItemType& s) {
  const float x = -std::fabs(CIntlSafeSng(trimmed));
  std::string t = datamodel::generalText(x);
  if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return fittedRealText(t, x, fieldWidth(s));
}

}  // namespace

std::string fn_sRecordLabel(std::int16_t record) {
  if (record == 0) return "START";
  const std::string digits = datamodel::integerText(record);
  if (record >= 1 && record <= 9) return "00" + digits;
  if (record >= 10 && record <= 99) return "0" + digits;
  return digits;
}

// Steps: the block's unit set; the first line; for each item the mode
// filter, the line break (closing a line: records 134 and 149, the letter,
// the unset marks), the value text, required items, the repeat letter, the
// position and the placement; the last line.
void sb_WriteBlockCards(DeckOutput& deck, std::int16_t iBaseRec, datamodel::ItemDataTypes& xtBlock,
                        std::int16_t iFirst, std::int16_t iLast, std::int16_t iStep,
                        std::int16_t iSimulationOption) {
  if (iBaseRec != 0) {
    ItemDataType units;
    std::int16_t type = 0;
    sb_getInputValue(iBaseRec, 2, 0, 0, units, type);
    const std::string& u = units.sStrVal();
    giDataUnitSet = u.find('S') != std::string::npos ? 1 : u.find('B') != std::string::npos ? 2 : 3;
  }
  if (iFirst > iLast) return;
  if (iFirst < 0 || iLast >= xtBlock.Count())
    raise(ErrorKind::OutOfRange, "items " + std::to_string(iFirst) + " to " +
                                     std::to_string(iLast) + " lie outside the block");
  if (giCalcMode < 1 || giCalcMode > 8)
    raise(ErrorKind::OutOfRange, "calculation mode " + std::to_string(giCalcMode));
  if (iStep < 0) raise(ErrorKind::OutOfRange, "column " + std::to_string(iStep));
  const std::int16_t mask = currentModeMask();
  datamodel::NewItemTypes& defs = *fn_objItems();

  Card card;
  card.begin(xtBlock.Item(0, iFirst)->iInpRecNum());
  auto close = [&] {
    if ((card.record == 134 || card.record == 149) && !card.data)
      card.data = geometryRecordHasData(card.record);
    if (!card.data) return;
    if (card.continuation > 0 && !withoutLetters(card.record))
      card.line.letter(static_cast<char>(64 + card.continuation));
  };

  for (std::int16_t i = iFirst; i <= iLast; ++i) {
    // The record and definition of a position are the block's own; the
    // column holds the value.
    const datamodel::ItemDataTypePtr position = xtBlock.Item(0, i);
    const datamodel::ItemDataTypePtr value = xtBlock.Item(iStep, i);
    const std::shared_ptr<NewItemType> definition = defs.Item(position->iItemIndex());
    const ItemDataType& d = *value;
    const NewItemType& s = *definition;
    const std::int16_t r = position->iInpRecNum();
    if (s.iCalculationMode != 0 && (s.iCalculationMode & mask) == 0) continue;
    const bool secondHalf = s.iItemSpecialEdit == 710 && (i - iFirst) % 6 >= 3;
    // The first item of the range starts on the line begun for it.
    if (i != iFirst && !secondHalf &&
        (r != card.record || (card.record != 0 && (s.iItemNumber == 1 || s.iInpOffset == 5)))) {
      close();
      if (card.data) {
        card.markUnset();
        deck.sb_PutDeckLine(card.line.text());
      }
      const bool continues = r == card.record;
      card.continuation = continues && card.record != iBaseRec ? card.continuation + 1 : 0;
      card.begin(r);
    }

    std::string text = valueText(d, s, card, iSimulationOption);
    const std::string trimmed = trimBlanks(text);
    if (s.iReqStatus >= 1 && !notGiven(trimmed)) card.data = true;
    if (iStep >= 1 && (r == 108 || r == 603 || r == 604)) {
      // A repeat is named by its letter, A to Z.
      if (iStep > 26) raise(ErrorKind::OutOfRange, "repeat " + std::to_string(iStep));
      card.line.letter(static_cast<char>(64 + iStep));
    }

    if (r == 207 && s.iItemNumber == 7) {
      if (notGiven(trimmed) || s.iInpOffset <= 0) continue;
      const std::string negative = negativeMagnitudeText(trimmed, s);
      card.line.put(s.iInpOffset + s.iInpSize - static_cast<int>(negative.size()), negative);
      continue;
    }

    int length = 0, start = 0;
    if (s.iDataType == 4) {
      // A text is cut at its field, so that it never overwrites the next.
      text = rtrim(text).substr(0, s.iInpSize > 0 ? static_cast<std::size_t>(s.iInpSize) : 0);
      length = static_cast<int>(text.size());
      start = s.iInpOffset;
    } else if (trimmed.empty() && s.iInpSize == 10) {
      text = "*", length = 1, start = s.iInpOffset + 9;
    } else {
      text = trimmed, length = static_cast<int>(text.size());
      start = s.iInpOffset + s.iInpSize - length;
    }
    int fieldStart = s.iInpOffset;
    if (secondHalf) {
      start += 3 * s.iInpSize;
      fieldStart += 3 * s.iInpSize;
    }
    if (s.iInpOffset <= 0 || length <= 0) continue;
    const bool restricted = (s.iCalculationMode & mask) != 0;
    if (!restricted && !card.line.blank(start, start + length - 1)) continue;
    card.lastColumn = start;
    card.line.put(fieldStart, std::string(static_cast<std::size_t>(s.iInpSize), ' '));
    card.line.put(start, text);
  }
  close();
  if (!card.data) return;
  if (iBaseRec != 0) card.markUnset();
  deck.sb_PutDeckLine(card.line.text());
}

}  // namespace keld::app
