#include "datamodel/writer/sibling_card_rules.h"

#include "datamodel/model/number_text.h"

namespace keld::datamodel {

void programNewLine(const std::string& program, const NewItemType& d, const ItemDataType& v,
                    std::int16_t lineRecord, std::int16_t modeBits, bool& newLine) {
  if (program != "FURN" && program != "VRAN") return;
  // Items 7, 13, 19, ... open the continuation lines of six items each.
  const bool sixth = d.iItemNumber % 6 == 1 && d.iItemNumber != 1 && lineRecord != 0;
  newLine = sixth || v.iInpRecNum() != lineRecord;
  if (program == "VRAN")
    newLine = newLine || (d.iInpRecNum == 110 && modeBits != 0 && d.iCalculationMode != 0) ||
              (d.iItemSpecialEdit == 710 && d.iItemNumber == 1);
}

bool scansGeometryRecord(const std::string& program, std::int16_t lineRecord) {
  return lineRecord == 134 || lineRecord == 149 || (program == "FURN" && lineRecord == 124);
}

namespace {

ItemDataType fetch(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k,
                   std::int16_t& inputType) {
  ItemDataType v;
  ds.sb_getInputValue(r, i, k, 0, v, inputType);
  return v;
}

// FURN item 1 of 142, 182 and 810 to 859 carries the number k and the flag
// of its companion: 2k with flag 1, else 2k - 1.
void furnPacked(DBDataSet& ds, const ItemDataType& v, std::int16_t iIndex, std::string& text) {
  const double number = readLeadingNumber(text);
  if (number == 0) return;
  const std::int16_t r = v.iInpRecNum();
  std::int16_t type = 0;
  const ItemDataType flag = fetch(ds, r, r >= 810 ? 5 : 4, iIndex, type);
  text = doubleText(readLeadingNumber(flag.sStrVal()) == 1 ? 2 * number : 2 * number - 1);
}

// QORT and TANLO: the second letter of a two-letter head type travels in
// record 146 (item 4 for 102.2, item 5 for 102.4).
void headLetters(DBDataSet& ds, const ItemDataType& v, std::string& text) {
  const std::int16_t item = v.iItemNumber() == 2 ? 4 : 5;
  std::int16_t type = 0;
  ItemDataType related = fetch(ds, 146, item, 0, type);
  if (text.size() == 2) {
    const std::string second = text.substr(1);
    const double n = readLeadingNumber(second);
    related.sStrVal(second);
    related.iIntVal(static_cast<std::int16_t>(n));
    related.fFloatVal(static_cast<float>(n));
    text = text.substr(0, 1);
  } else {
    related.sStrVal(" ");
  }
  ds.sb_PutInputValue(146, item, 0, 0, related, type, idsUser, true, false, false);
}

}  // namespace

void programEnumerationText(DBDataSet& ds, ItemDataType& v, std::int16_t iIndex, std::string& text,
                            bool& hasData) {
  const std::string& program = ds.ProgramName();
  const std::int16_t r = v.iInpRecNum(), i = v.iItemNumber();
  if (program == "VRAN") {
    if ((r == 141 || r == 142 || r == 144) && i == 7) hasData = false;
  } else if (program == "FURN") {
    const bool block = r >= 810 && r <= 859;
    if (i == 1 && (block || r == 182 || r == 142))
      furnPacked(ds, v, iIndex, text);
    else if ((i == 4 && (r == 182 || r == 142)) || (i == 5 && block))
      text = "skip";  // written with item 1
  } else if (program == "QORT" || program == "TANLO") {
    if (r == 102 && (i == 2 || i == 4)) {
      headLetters(ds, v, text);
    } else if (r == 105 && i == 1) {
      // Code 2 (a given number of sealing strips) is written as that number,
      // which the reader takes apart again; codes 1 and 3 stand as they are,
      // and so does a 2 whose number is not given.
      std::int16_t type = 0;
      const std::string strips = trimBlanks(fetch(ds, 105, 7, iIndex, type).sStrVal());
      if (readLeadingNumber(text) == 2 && !strips.empty() && strips != "*") text = strips;
    } else if (r == 105 && i == 7) {
      hasData = false;
    }
  }
}

bool programHostEnumerationText(const std::string& program, ItemDataType& v, std::string& text,
                                bool& hasData) {
  if (program != "GIRD" || v.iInpRecNum() != 101 || (v.iItemNumber() != 3 && v.iItemNumber() != 4))
    return false;
  text = trimBlanks(v.sStrVal());
  if (v.iItemNumber() == 4) hasData = true;
  return true;
}

}  // namespace keld::datamodel
