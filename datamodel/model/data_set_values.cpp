// Value get and put by record, item, index and step; the lookup and display
// helpers of the data set.

#include <cmath>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/model/record_lookup.h"
#include "platform/ui.h"

namespace keld::datamodel {

// Picks the table that holds a record and sets group, the column that the put passes to
// UnitsCurrentBlocks. Record 0 and negative records give group 0, as 1 to 99 do. Records 301 to
// 409 and those from 900 up give nullptr and leave group as it was; callers then try the property
// and component tables.
ItemDataTypes* DBDataSet::tableOf(std::int16_t r, int& group) {
  if (r == 0) return group = 0, gxtStartData().get();
  if (r < 0 || r <= 99) return group = 0, gxtOptionData().get();
  if (r <= 199) return group = 1, gxtGeomData().get();
  if (r <= 299) return group = 2, gxtProcessData().get();
  if (r == 300 || (r >= 410 && r <= 599)) return group = 5, gxt500Data().get();
  if (r >= 600 && r <= 699) return group = 6, gxt600Data().get();
  if (r >= 700 && r <= 799) return group = 7, gxt700Data().get();
  if (r >= 800 && r <= 899) return group = 8, gxt800Data().get();
  return nullptr;
}

namespace {

// Together with the component test below, this covers the records that tableOf leaves out but that
// still have a place. A number that passes neither, such as 350, is ignored by get, put and
// SetSource.
bool isStreamPropertyRecord(std::int16_t r) { return r >= 301 && r <= 310; }
bool isComponentRecord(std::int16_t r) { return r >= 400 && r <= 409; }

// The text of a real as the put stores it.
std::string putRealText(float f) {
  // Zero and negative values take the general form too, as they are not above 0.001; only values
  // strictly between 0.001 and 1, such as 0.25, get the decimal form.
  if (f >= 1.0f || f <= 0.001f) return generalText(f);
  return upTo7DecimalsText(f);
}

}  // namespace

// Clears value first, so a record that is not found reads as zero and empty text, with iInputType
// as the caller left it. Records with a table go through fn_iLoadRecord; the property and
// component records are read here, and only when NeedPPP() holds.
void DBDataSet::sb_getInputValue(std::int16_t iRecordNumber, std::int16_t iItem,
                                 std::int16_t iIndexNumber, std::int16_t iStepIndex,
                                 ItemDataType& value, std::int16_t& iInputType) {
  value.iIntVal(0);
  value.fFloatVal(0);
  value.sStrVal("");
  int group = 0;
  if (ItemDataTypes* table = tableOf(iRecordNumber, group)) {
    fn_iLoadRecord(*table, to16(table->Count() - 1), iRecordNumber, iItem, iIndexNumber, iStepIndex,
                   value, iInputType);
    return;
  }
  bool property = isStreamPropertyRecord(iRecordNumber);
  if (!property && !isComponentRecord(iRecordNumber)) return;
  if (!NeedPPP()) return;
  RecordTypes& records = property ? *gxtPropertyRecords() : *gxtCompRecords();
  ItemTypes& items = property ? *gxtPropertyItems() : *gxtCompItems();
  EnumTypes& enums = property ? *gxtPropertyEnums() : *gxtCompEnums();
  DataTypes& data = property ? *gxtPropertyData() : *gxtCompData();
  std::int16_t r = fn_iFindCombinedRecord(records, items, to16(records.Count()), iRecordNumber);
  if (r < 0) return;
  std::int16_t t = add16(records.Item(r)->iItemIndex, iItem);
  auto e = items.Item(t);
  iInputType = e->iDataType;
  // Steps count from 1 here and each step holds one full run of the items: with 50 items, step 2
  // and t = 4 the position is 54. The tables of fn_iLoadRecord count steps from 0 instead.
  auto d = data.Item(iIndexNumber, add16(mul16(iStepIndex - 1, items.Count()), t));
  switch (e->iDataType) {
  case 0: value.iIntVal(d->iIntVal()); break;
  case 1: value.iIntVal(d->iIntVal()), value.sStrVal(d->sStrVal()); break;
  case 2: value.fFloatVal(d->fFloatVal()), value.sStrVal(d->sStrVal()); break;
  case 3:
    if (property) {
      // The item at position 4 of the property items shows its own stored text, not the text of
      // the enumeration entry.
      if (t == 4) {
        value.iIntVal(d->iIntVal()), value.sStrVal(d->sStrVal());
        break;
      }
      value.sStrVal(enumerationText(*e, d->iIntVal(), enums));
    } else if (d->iIntVal() <= 40) {
      value.sStrVal(enumerationText(*e, d->iIntVal(), enums));
    }
    value.iIntVal(d->iIntVal());
    break;
  case 4: value.sStrVal(d->sStrVal()); break;
  default: break;
  }
}

// Finds the template position of the item, reads its definition, then copies the value of the
// wanted index and step. Returns the position read, or -1 if there is no template. It also leaves
// the help index, input size, units and item index in the last... members, which therefore
// describe the latest successful load, not an earlier one.
std::int16_t DBDataSet::fn_iLoadRecord(ItemDataTypes& table, std::int16_t,
                                       std::int16_t iRecordNumber, std::int16_t iItem,
                                       std::int16_t iIndexNumber, std::int16_t iStepIndex,
                                       ItemDataType& value, std::int16_t& iInputType) {
  std::int16_t p = table.RecordIndex(iRecordNumber, iItem, this);
  // No valid template: the caller's value keeps its reset state.
  if (p < 0) return -1;
  // Row 0 of the table carries the link from a position to its item definition, whichever index
  // the caller asked for.
  std::int16_t schemaPosition = table.Item(0, p)->iItemIndex();
  auto e = gxtItems()->Item(schemaPosition);
  iInputType = e->iDataType;
  lastHelpIndex_ = e->iHelpIndex;
  lastInputSize_ = e->iInpSize;
  lastPositionInTable_ = e->iUnits;
  // Six positions separate one step from the next, and step 0 is the template position itself: p =
  // 3 at step 2 gives 15.
  std::int16_t position = add16(mul16(6, iStepIndex), p);
  lastItemIndex_ = schemaPosition;
  value.iItemIndex(schemaPosition);
  auto d = table.Item(iIndexNumber, position);
  switch (e->iDataType) {
  case 0: value.iIntVal(d->iIntVal()); break;
  case 1: value.iIntVal(d->iIntVal()), value.sStrVal(d->sStrVal()); break;
  case 2: value.fFloatVal(d->fFloatVal()), value.sStrVal(d->sStrVal()); break;
  case 3: {
    // An integer that names no entry is a number the deck gave.
    const std::int16_t k = d->iIntVal();
    value.sStrVal(trimBlanks(enumerationText(*e, k, *gxtEnums())));
    value.iIntVal(k);
    // The display text is kept only for records 100 to 199 and, in FURN, from 800 up. Other
    // enumerations leave the previous lastEnumDisplayValue_ in place. The range test on k keeps a
    // number outside the entries from indexing another item's entries; the stored text is shown
    // for it.
    if ((iRecordNumber >= 100 && iRecordNumber <= 199) ||
        (ProgramName() == "FURN" && iRecordNumber >= 800))
      lastEnumDisplayValue_ =
          k >= 0 && k < e->iEnumCount
              ? trimBlanks(gxtEnums()->Item(add16(k, e->iEnumIndex))->sDisplayVal)
              : value.sStrVal();
    break;
  }
  case 4: value.sStrVal(d->sStrVal()); break;
  case 5:
  case 6: value.sStrVal(d->sStrVal()), value.iIntVal(d->iIntVal()); break;
  default: break;
  }
  value.Source(d->Source());
  return position;
}

// Copies source into target by the data type of the item that target.iItemIndex() names, so that
// index must be set beforehand. The source mark is left to the caller.
void sb_TransferItemValue(ItemDataType& target, ItemDataType& source, DBDataSet& ds,
                          bool MapEnumerations, bool PerformUnitsConversion, std::int16_t u) {
  auto e = ds.gxtItems()->Item(target.iItemIndex());
  std::string s = trimBlanks(source.sStrVal());
  switch (e->iDataType) {
  case 0: target.iIntVal(source.iIntVal()); break;
  case 1:
    // A blank or "*" is an entry without a number: the text is kept and the number becomes 0, so a
    // reader must look at the text to tell it from a typed 0.
    if (s == "*" || s.empty()) {
      target.sStrVal(s), target.iIntVal(0);
    } else {
      target.sStrVal(integerText(source.iIntVal()));
      target.iIntVal(source.iIntVal());
    }
    break;
  case 2: {
    if (s == "*" || s.empty()) {
      target.sStrVal(s), target.fFloatVal(0);
      break;
    }
    float f = source.fFloatVal();
    if (PerformUnitsConversion) {
      // Starts as f, so the value survives if the conversion leaves its output alone.
      float converted = f;
      std::string text, name;
      sb_DoUnitsConversion(1, u, e->iUnits, f, converted, text, name, ds);
      // The caller's object takes the converted number as well; passing the same object to a
      // second converting put would convert it again.
      source.fFloatVal(converted);
      f = converted;
    }
    target.sStrVal(putRealText(f));
    target.fFloatVal(f);
    break;
  }
  case 3:
    if (!MapEnumerations) {
      target.sStrVal(enumerationText(*e, source.iIntVal(), *ds.gxtEnums()));
      target.iIntVal(source.iIntVal());
    } else {
      // Mapping goes by the stored text and ignores the integer of source. Without a match target
      // keeps its old value; if two entries have the same text, the later one wins, as the loop
      // runs on.
      std::string wanted = trimBlanks(source.sStrVal());
      for (std::int16_t k = 0; k < e->iEnumCount; ++k) {
        auto entry = ds.gxtEnums()->Item(add16(e->iEnumIndex, k));
        if (trimBlanks(entry->sStoredVal) != wanted) continue;
        target.sStrVal(entry->sStoredVal);
        target.iIntVal(k);
      }
    }
    break;
  case 4:
    target.sStrVal(source.sStrVal());
    // The integer of a text item is not copied from source: it flips between 0 and 1 at each put.
    target.iIntVal(target.iIntVal() != 0 ? 0 : 1);
    break;
  case 5:
  case 6: target.sStrVal(source.sStrVal()), target.iIntVal(source.iIntVal()); break;
  default: break;
  }
}

// Stores a value and marks where it came from. Table records go through sb_TransferItemValue;
// property and component records are stored directly, with neither units conversion nor
// enumeration mapping, whatever the flags say.
void DBDataSet::sb_PutInputValue(std::int16_t iRecordNumber, std::int16_t iItem,
                                 std::int16_t iIndexNumber, std::int16_t iStepIndex,
                                 ItemDataType& value, std::int16_t& iInputType,
                                 eItemDataSource idsSource, bool IssueMessages,
                                 bool PerformUnitsConversion, bool MapEnumerations) {
  int group = 0;
  if (ItemDataTypes* table = tableOf(iRecordNumber, group)) {
    std::int16_t p = table->RecordIndex(iRecordNumber, iItem);
    if (p == -1) {
      if (IssueMessages)
        platform::messageBox("sb_PutInputValue record not found, should not happen check code" +
                                 signedNumberText(iRecordNumber) + "." + signedNumberText(iItem),
                             "In sb_getInputValue", platform::kMbOk);
      return;
    }
    // Record 0 has no steps, so iStepIndex is ignored for it.
    std::int16_t position = iRecordNumber == 0 ? p : add16(p, mul16(6, iStepIndex));
    auto d = table->Item(iIndexNumber, position);
    // A default never replaces what the user entered; a default over another default, or any user
    // value, goes through.
    if (d->Source() == idsUser && idsSource == idsDefault) return;
    if (group == 7) {
      // The index is checked before it is used on Record710State, and a bad one raises before the
      // value is stored.
      if (iIndexNumber < 0 || iIndexNumber > 20)
        raise(ErrorKind::OutOfRange,
              "700 block: index " + std::to_string(iIndexNumber) + " outside 0 to 20");
      // Only the state -1 turns into 1 on a put; any other state stays.
      if (iRecordNumber == 710 && Record710State[static_cast<std::size_t>(iIndexNumber)] == -1)
        Record710State[static_cast<std::size_t>(iIndexNumber)] = 1;
    }
    // Records up to 99 use unit set 0; the others use the current set of their group, so record
    // 250 takes UnitsCurrentBlocks(0, 2).
    std::int16_t u = (iRecordNumber >= 0 && iRecordNumber <= 99) || iRecordNumber < 0
                         ? 0
                         : UnitsCurrentBlocks(0, static_cast<std::int16_t>(group));
    sb_TransferItemValue(*d, value, *this, MapEnumerations, PerformUnitsConversion, u);
    d->Source(idsSource);
    return;
  }
  bool property = isStreamPropertyRecord(iRecordNumber);
  if (!property && !isComponentRecord(iRecordNumber)) return;
  RecordTypes& records = property ? *gxtPropertyRecords() : *gxtCompRecords();
  ItemTypes& items = property ? *gxtPropertyItems() : *gxtCompItems();
  EnumTypes& enums = property ? *gxtPropertyEnums() : *gxtCompEnums();
  DataTypes& data = property ? *gxtPropertyData() : *gxtCompData();
  std::int16_t r = fn_iFindCombinedRecord(records, items, to16(records.Count()), iRecordNumber);
  if (r < 0) return;  // no record: nothing is stored (never into another record's value)
  std::int16_t t = add16(records.Item(r)->iItemIndex, iItem);
  auto e = items.Item(t);
  iInputType = e->iDataType;
  auto d = data.Item(iIndexNumber, add16(mul16(iStepIndex - 1, items.Count()), t));
  if (d->Source() == idsUser && idsSource == idsDefault) return;
  std::string s = trimBlanks(value.sStrVal());
  switch (e->iDataType) {
  case 0: d->iIntVal(value.iIntVal()); break;
  case 1:
    if (s != "" && s != "*")
      d->iIntVal(value.iIntVal()), d->sStrVal(integerText(value.iIntVal()));
    else
      d->iIntVal(0), d->sStrVal(s);
    break;
  case 2:
    if (s != "" && s != "*")
      d->fFloatVal(value.fFloatVal()), d->sStrVal(putRealText(value.fFloatVal()));
    else
      d->fFloatVal(0), d->sStrVal(s);
    break;
  case 3:
    d->iIntVal(value.iIntVal());
    // The item is recognised by its label, so renaming that label in the item definitions would
    // change what is stored here. Its text is the caller's own, not that of an entry.
    if (trimBlanks(e->sLabel) == "User Databank Code")
      d->sStrVal(value.sStrVal());
    else if (property || value.iIntVal() <= 40)
      d->sStrVal(enumerationText(*e, value.iIntVal(), enums));
    break;
  case 4: d->sStrVal(value.sStrVal()); break;
  default: break;
  }
  d->Source(idsSource);
}

// Changes only the source mark of a value, found from its item definition by the same position
// rules as the put. Unlike the put it does not protect a user mark, so idsDefault here opens the
// value to later defaults. The result is 0 in every case, found or not.
std::int32_t DBDataSet::SetSource(std::int16_t iItemIndex, std::int16_t iIndexNumber,
                                  std::int16_t iStepIndex, eItemDataSource idsSource) {
  auto entry = gxtItems()->Item(iItemIndex);
  std::int16_t record = entry->iInpRecNum, item = entry->iItemNumber;
  int group = 0;
  if (ItemDataTypes* table = tableOf(record, group)) {
    std::int16_t p = table->RecordIndex(record, item);
    if (p == -1) return 0;
    std::int16_t position = record == 0 ? p : add16(p, mul16(6, iStepIndex));
    table->Item(iIndexNumber, position)->Source(idsSource);
    return 0;
  }
  bool property = isStreamPropertyRecord(record);
  if (!property && !isComponentRecord(record)) return 0;
  RecordTypes& records = property ? *gxtPropertyRecords() : *gxtCompRecords();
  ItemTypes& items = property ? *gxtPropertyItems() : *gxtCompItems();
  DataTypes& data = property ? *gxtPropertyData() : *gxtCompData();
  std::int16_t r = fn_iFindCombinedRecord(records, items, to16(records.Count()), record);
  if (r < 0) return 0;
  std::int16_t t = add16(records.Item(r)->iItemIndex, item);
  data.Item(iIndexNumber, add16(mul16(iStepIndex - 1, items.Count()), t))->Source(idsSource);
  return 0;
}

std::int16_t DBDataSet::fn_iFindCombinedRecord(RecordTypes& xtRecords, ItemTypes& xtItems,
                                               std::int16_t iRecCount, std::int16_t iTarget) {
  return fn_iFindCombinedRecordInList(xtRecords, xtItems, iRecCount, iTarget, *this);
}

std::int16_t DBDataSet::FindRecord(RecordTypes& xtRecords, std::int16_t iRecCount,
                                   std::int16_t iTarget) {
  return readerWriterSeams().fn_iFindRecordInList(xtRecords, iRecCount, iTarget, *this);
}

// ---- lookup and display ----

std::int16_t DBDataSet::GetEnumerationValue(std::int16_t iRecordNumber, std::int16_t& iItemIndex,
                                            const std::string& sEnumValue) {
  return readerWriterSeams().fn_iGetEnumerationValue(iRecordNumber, iItemIndex, sEnumValue, *this);
}

// Returns the item index of the first item on tab iTab, among the forms with this caption, that
// matches record and item number and applies in the current modes; -1 if there is none.
std::int16_t DBDataSet::FindInputItem(const std::string& sFormCaption, std::int16_t iTab,
                                      std::int16_t RecordNumber, std::int16_t ItemNumber) {
  std::int16_t m = CalculationModes(CalculationMode());
  for (std::int32_t f = 0; f < gxtForms()->Count(); ++f) {
    if (trimBlanks(gxtForms()->Item(static_cast<std::int16_t>(f))->sGroupName) != sFormCaption)
      continue;
    auto tab = gxtEachTabInfo()->Item(static_cast<std::int16_t>(f), iTab);
    auto record = gxtRecords()->Item(tab->iRecordNumber);
    std::int16_t s = tab->iStartItem;
    bool grid = record->iTabType == 2 || record->iTabType == 3 || record->iTabType == 5 ||
                record->iTabType == 7 || record->iTabType == 8;
    // The test for an empty tab comes first, so Item(s) is read only when the tab has a first
    // item.
    bool folded = grid && tab->iEndItem >= s && gxtItems()->Item(s)->iItemSpecialEdit == 710;
    for (long k = s; k <= tab->iEndItem; ++k) {
      // In a folded grid the items from the fourth on stand for the first three in turn: with s =
      // 100, k = 104 gives 100 + 4 % 3 = 101.
      long q = (folded && k - s >= 3) ? s + (k - s) % 3 : k;
      auto d = gxtItems()->Item(static_cast<std::int16_t>(q));
      // An item with calculation mode 0 fits every calculation mode; otherwise one shared bit is
      // enough, so m = 4 accepts 6 but not 3. In basic mode only items with iBasicMode 1 remain.
      bool applies = d->iMode != 0 &&
                     (d->iCalculationMode == 0 || (m & d->iCalculationMode) != 0) &&
                     (!BasicMode || d->iBasicMode == 1);
      if (applies && d->iInpRecNum == RecordNumber && d->iItemNumber == ItemNumber)
        return static_cast<std::int16_t>(q);
    }
  }
  return -1;
}

// Rewrites the text with '.' as decimal point before reading it: with '.' for thousands and ','
// for decimals, "1.234,5" becomes "1234.5". Thousands separators must be dropped before the
// decimal test, on the original characters, or that '.' would survive as a decimal point.
double DBDataSet::CIntlSafeDbl(const std::string& text) const {
  std::string out;
  for (char c : text) {
    if (c == thousandsSeparator_) continue;
    out += c == decimalSeparator_ ? '.' : c;
  }
  return readLeadingNumber(out);
}

float DBDataSet::CIntlSafeSng(const std::string& text) const {
  return clampedSingle(CIntlSafeDbl(text));
}

// Replaces the first '.' only and adds no thousands separators, so it suits the plain text of a
// number, not one already grouped.
void DBDataSet::sb_LocaliseDecimalPoint(std::string& text) const {
  std::size_t dot = text.find('.');
  if (dot != std::string::npos && decimalSeparator_ != '.') text[dot] = decimalSeparator_;
}

std::string DBDataSet::GetUnitsText(std::int16_t iInputUnits, std::int16_t iPositionInTable) {
  return units_->UnitsText(iInputUnits, iPositionInTable);
}

}  // namespace keld::datamodel
