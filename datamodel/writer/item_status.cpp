// Item status (required, in error, in warning) on the new-style definitions,
// the status queries over the host's errors collection, and the data set's
// item checks and stream/component consistency test.

#include "datamodel/writer/item_status.h"

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "datamodel/model/record_lookup.h"
#include "platform/ui.h"

namespace keld::datamodel {

// Positions count from 0. The entry is returned as a copy, so changing it leaves the collection as
// it was.
NORVErrorEntry NORVErrorList::Entry(std::int32_t position) const {
  if (position < 0 || position >= Count())
    raise(ErrorKind::OutOfRange, "errors collection entry " + std::to_string(position));
  return entries_[static_cast<std::size_t>(position)];
}

namespace {

enum class StatusFlag { Required, Error, Warning };

// The value table of a record for the status operations, and whether the
// step moves the position (every block but the start block); nullptr for a
// record no table takes. Property and component records are looked up (which
// reports a record of another mode) and never take a status.
ItemDataTypes* statusTable(DBDataSet& ds, std::int16_t r, bool& stepped) {
  // The tests below run from low to high and lean on the returns before them: 250 reaches the
  // process block only because it failed the test for 199. Records 311 to 399 and those above 899
  // match no test and end in the null result.
  stepped = true;
  if (r == 0) return stepped = false, ds.gxtStartData().get();
  if (r < 100) return ds.gxtOptionData().get();
  if (r <= 199) return ds.gxtGeomData().get();
  if (r <= 299) return ds.gxtProcessData().get();
  if (r == 300 || (r >= 410 && r <= 599)) return ds.gxt500Data().get();
  if (r >= 301 && r <= 310) {
    ds.fn_iFindCombinedRecord(*ds.gxtPropertyRecords(), *ds.gxtPropertyItems(),
                              to16(ds.gxtPropertyRecords()->Count()), r);
    return nullptr;
  }
  if (r >= 400 && r <= 409) {
    ds.fn_iFindCombinedRecord(*ds.gxtCompRecords(), *ds.gxtCompItems(),
                              to16(ds.gxtCompRecords()->Count()), r);
    return nullptr;
  }
  if (r >= 600 && r <= 699) return ds.gxt600Data().get();
  if (r >= 700 && r <= 799) return ds.gxt700Data().get();
  if (r >= 800 && r <= 899) return ds.gxt800Data().get();
  return nullptr;
}

// The definition position of the value at that address, or -1.
std::int16_t definitionOf(DBDataSet& ds, std::int16_t r, std::int16_t item, std::int16_t index,
                          std::int16_t step) {
  bool stepped = false;
  ItemDataTypes* table = statusTable(ds, r, stepped);
  if (!table) return -1;
  std::int16_t p = table->RecordIndex(r, item);
  if (p == -1) return -1;
  // One step moves six positions: base position 14 with step 2 gives 26. The caller must pass a
  // step that the record really has. For the start block the step is ignored.
  if (stepped) p = add16(p, mul16(6, step));
  return table->Item(index, p)->iItemIndex();
}

// Shared body of the three setters. The mark is put on the definition, so values that share a
// definition share the mark, and only the event carries the index and step that were asked for.
// The result is 0 even when the address has no definition, so a caller cannot tell the two cases
// apart.
std::int32_t setFlag(DBDataSet& ds, StatusFlag flag, std::int16_t r, std::int16_t item,
                     std::int16_t index, std::int16_t step) {
  std::int16_t d = definitionOf(ds, r, item, index, step);
  if (d < 0) return 0;
  NewItemType& def = *ds.gxtItems()->Item(d);
  if (flag == StatusFlag::Required) {
    // Required is stored by adding 100 to the status, which keeps the original: 2 becomes 102, and
    // taking off 100 gives 2 back. Adding it twice would break that, so an item already marked is
    // left alone and raises no second event.
    if (def.iReqStatus >= 100) return 0;
    def.iReqStatus = add16(def.iReqStatus, 100);
    std::int16_t status = def.iReqStatus;
    ds.RequiredStatusChanged.raise(r, item, index, step, d, status);
    return 0;
  }
  // Unlike the required mark, these two flags raise their event on each call, also when the flag
  // was already set.
  bool& field = flag == StatusFlag::Error ? def.Error : def.Warning;
  field = true;
  bool now = field;
  if (flag == StatusFlag::Error)
    ds.ErrorStatusChanged.raise(r, item, index, step, d, now);
  else
    ds.WarningStatusChanged.raise(r, item, index, step, d, now);
  return 0;
}

// Several kinds fold into one status: 1 and 5 are errors, 2, 4 and 6 warnings, and 3 is required.
// An entry of another kind matches no query.
bool kindCounts(StatusFlag flag, std::int32_t kind) {
  switch (flag) {
    case StatusFlag::Error: return kind == 1 || kind == 5;
    case StatusFlag::Warning: return kind == 2 || kind == 4 || kind == 6;
    case StatusFlag::Required: return kind == 3;
  }
  return false;
}

// Answers from the host's collection alone and does not look at the marks setFlag leaves on the
// definitions. An item marked through SetInputValueInError is therefore not reported here unless
// the host also holds an entry for it. Without a collection the answer is false.
bool queryStatus(const DBDataSet& ds, StatusFlag flag, std::int16_t r, std::int16_t item,
                 std::int16_t index) {
  auto errors = ds.NORVErrors();
  if (!errors) return false;
  for (std::int32_t k = 0; k < errors->Count(); ++k) {
    NORVErrorEntry e = errors->Entry(k);
    // Entries count their index from 1, with 0 also standing for the first, while queries count
    // from 0: entry indexes 0 and 1 both match query index 0, and 3 matches 2. The wider type
    // keeps the subtraction from overflowing.
    std::int16_t entryIndex = e.index == 0 ? 0 : to16(static_cast<long long>(e.index) - 1);
    if (e.record == r && e.item == item && entryIndex == index && kindCounts(flag, e.kind))
      return true;
  }
  return false;
}

}  // namespace

std::int32_t DBDataSet::SetInputValueRequired(std::int16_t iRecordNumber, std::int16_t iItem,
                                              std::int16_t iIndexNumber, std::int16_t iStepIndex) {
  return setFlag(*this, StatusFlag::Required, iRecordNumber, iItem, iIndexNumber, iStepIndex);
}

std::int32_t DBDataSet::SetInputValueInError(std::int16_t iRecordNumber, std::int16_t iItem,
                                             std::int16_t iIndexNumber, std::int16_t iStepIndex) {
  return setFlag(*this, StatusFlag::Error, iRecordNumber, iItem, iIndexNumber, iStepIndex);
}

std::int32_t DBDataSet::SetInputValueInWarning(std::int16_t iRecordNumber, std::int16_t iItem,
                                               std::int16_t iIndexNumber,
                                               std::int16_t iStepIndex) {
  return setFlag(*this, StatusFlag::Warning, iRecordNumber, iItem, iIndexNumber, iStepIndex);
}

// Pass 1 clears every mark with its event; pass 2 gives values that still
// hold defaults their definitions' defaults again.
std::int32_t DBDataSet::SetItemsToNotRequired() {
  NewItemTypes& items = *gxtItems();
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    NewItemType& def = *items.Item(to16(i));
    // The marks belong to definitions, so the clearing events carry index 0 and step 0 whatever
    // address the mark was set for. Event handlers must not take them as meaning the first value
    // only.
    std::int16_t r = def.iInpRecNum, item = def.iItemNumber, zero = 0, zeroStep = 0,
                 pos = to16(i);
    if (def.iReqStatus >= 100) {
      def.iReqStatus = static_cast<std::int16_t>(def.iReqStatus - 100);
      std::int16_t status = def.iReqStatus;
      RequiredStatusChanged.raise(r, item, zero, zeroStep, pos, status);
    }
    if (def.Error) {
      def.Error = false;
      bool now = false;
      ErrorStatusChanged.raise(r, item, zero, zeroStep, pos, now);
    }
    if (def.Warning) {
      def.Warning = false;
      bool now = false;
      WarningStatusChanged.raise(r, item, zero, zeroStep, pos, now);
    }
  }
  struct Visit {
    ItemDataTypes* table;
    std::int16_t lastIndex;
  };
  // Each block comes with the last index it is walked to, so the geometry block is visited at 0 to
  // 70, which is 71 values per position. The property and component tables are not part of this
  // pass.
  const Visit visits[] = {{gxtStartData().get(), 0}, {gxtOptionData().get(), 0},
                          {gxtGeomData().get(), 70}, {gxtProcessData().get(), 14},
                          {gxt500Data().get(), 0},   {gxt600Data().get(), 0},
                          {gxt700Data().get(), 19},  {gxt800Data().get(), 49}};
  for (const Visit& v : visits) {
    for (std::int32_t j = 0; j < v.table->Count(); ++j)
      for (std::int16_t k = 0; k <= v.lastIndex; ++k) {
        ItemDataTypePtr value = v.table->Item(k, to16(j));
        // Only values whose source is still the default are reset; values from any other source
        // keep their content.
        if (value->Source() == idsDefault)
          readerWriterSeams().sb_SetItemToDefault(*v.table, to16(j), *value, *this);
      }
  }
  return 0;
}

bool DBDataSet::IsRequiredItem(std::int16_t iInpRecNum, std::int16_t iItemNumber,
                               std::int16_t iIndexNumber) {
  return queryStatus(*this, StatusFlag::Required, iInpRecNum, iItemNumber, iIndexNumber);
}

bool DBDataSet::IsErrorItem(std::int16_t iInpRecNum, std::int16_t iItemNumber,
                            std::int16_t iIndexNumber) {
  return queryStatus(*this, StatusFlag::Error, iInpRecNum, iItemNumber, iIndexNumber);
}

bool DBDataSet::IsWarningItem(std::int16_t iInpRecNum, std::int16_t iItemNumber,
                              std::int16_t iIndexNumber) {
  return queryStatus(*this, StatusFlag::Warning, iInpRecNum, iItemNumber, iIndexNumber);
}

// The result of the range check is dropped and 0 returned, so a caller learns nothing from the
// return value. NewItemErrorCheck does hand its result on.
std::int16_t DBDataSet::ItemErrorCheck(ItemDataType& xtInputValue, RecordType& xtRecord,
                                       EnumTypes& xtEnums, ItemTypes& xtItems,
                                       std::int16_t iItemOffset, std::int16_t iStreamIndex,
                                       std::int16_t iCompNumber, std::int16_t iPressureIndex) {
  readerWriterSeams().fn_iItemRangeCheck(xtInputValue, xtRecord, xtEnums, xtItems, iItemOffset,
                                         iStreamIndex, iCompNumber, iPressureIndex, *this);
  return 0;
}

std::int16_t DBDataSet::NewItemErrorCheck(ItemDataType& xtInputValue,
                                          const std::string& sRecordLabel, NewEnumTypes& xtEnums,
                                          NewItemTypes& xtItems, std::int16_t iItemIndex,
                                          std::int16_t iStreamIndex, std::int16_t iCompNumber) {
  return readerWriterSeams().fn_iNewItemRangeCheck(xtInputValue, sRecordLabel, xtEnums, xtItems,
                                                   iItemIndex, iStreamIndex, iCompNumber, *this);
}

// True means that the check gave a result other than 0.
bool DBDataSet::CheckInputFile() { return readerWriterSeams().fn_iCheckInputData(*this) != 0; }

// Compares the number of components the streams give compositions for with
// the number the case defines, and asks the user when they disagree.
bool DBDataSet::fn_CheckforConsistentStreamsCompOK() {
  // The style and answer numbers of a Windows message box: 4 shows Yes and No, and 6 is the answer
  // Yes.
  constexpr std::int16_t kStyleYesNo = 4, kYes = 6;
  // The card counts are kept for 20 components: more cannot be checked.
  if (NumberOfDefinedComponents > 20) {
    platform::messageBox("More than 20 components are defined: at most 20 can be given.",
                         " Error Message", platform::kMbOk | platform::kMbIconStop);
    return false;
  }
  bool result = true;
  long supplied = 0;
  std::int16_t inputType = 0;
  ItemDataType value;
  for (std::int16_t s = 0; s < NumberOfStreams(); ++s) {
    // Entry 3 (the databank components) and every other entry that stores
    // the same engine code, the mixture of the stream's components ("3.0"),
    // give the stream by components.
    sb_getInputValue(302, 3, s, 1, value, inputType);
    const bool byComponents = value.iIntVal() == 3 || readLeadingNumber(value.sStrVal()) == 3;
    sb_getInputValue(301, 4, s, 1, value, inputType);
    std::int16_t b = value.iIntVal();
    // Only streams given by components whose item 4 of record 301 is 0 add to the count.
    if (b != 0 || !byComponents) continue;
    sb_getInputValue(302, 5, s, 1, value, inputType);
    std::int16_t c = value.iIntVal();
    // Two or more components count as given, and zero or less counts as one: streams with 3 and 0
    // add up to 4. Exactly one component is counted only when the text of item 11 of record 301
    // gives 0 in the enumeration lookup for record 402, item 7.
    if (c >= 2) {
      supplied += c;
    } else if (c <= 0) {
      supplied += 1;
    } else {
      sb_getInputValue(301, 11, s, 1, value, inputType);
      std::int16_t item = 7;
      if (readerWriterSeams().fn_iGetEnumerationValue(402, item, value.sStrVal(), *this) == 0)
        supplied += 1;
    }
  }
  long defined = 0;
  for (std::int16_t k = 1; k <= NumberOfDefinedComponents; ++k)
    defined += NumberOf402Cards(k);
  // Components are defined but no stream uses them. Any answer but Yes ends with false and changes
  // nothing. Yes sets the component count to 0 and stores 0 in record 0, item 7, so that the
  // member and the input value agree. Both number and text are filled, because readers of a value
  // use either.
  if (NumberOfDefinedComponents > 0 && supplied == 0) {
    if (ShowMessage(57, kStyleYesNo) != kYes) return false;
    NumberOfDefinedComponents = 0;
    ItemDataType zero;
    zero.iIntVal(0);
    zero.sStrVal("0");
    sb_PutInputValue(0, 7, 0, 0, zero, inputType, idsUser, true, false, false);
    return result;
  }
  // Here Yes gives false, the reverse of the question above, where Yes lets the caller go on.
  // Equal counts ask nothing.
  if (supplied != defined && ShowMessage(58, kStyleYesNo) == kYes) result = false;
  return result;
}

}  // namespace keld::datamodel
