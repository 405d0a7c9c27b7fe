/*
 * Loads the definition tables from the databank through a DBReader and hands out their elements by
 * position. A load reads a count, announces the records it needs and lets the elements read their
 * own fields in file order. The new-style item table then builds an index by record and item
 * number, on which Positions and IndexOf depend, and the old-style item table can expand one file
 * record into a definition for each property point. Definitions point into other tables by 0-based
 * position (iItemIndex, iEnumIndex), so the order of a table carries meaning.
 */
#include "datamodel/model/schema.h"

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::datamodel {

namespace {
[[noreturn]] void outOfRange(const char* table, long index) {
  raise(ErrorKind::OutOfRange,
        std::string(table) + ": position " + std::to_string(index) + " out of range");
}
}  // namespace

// ---- elements ----

void NewRecordType::GetItem(DBReader& f) {
  // The order of these reads is the file layout and must not change. The heading has no fixed
  // length, which is why this type declares a minimum record size and the others an exact one.
  iGroupNumber = f.i16();
  iObjectNumber = f.i16();
  sLabel = f.fixedText(40);
  iTabType = f.i16();
  iItemCount = f.i16();
  iSpecEdit = f.i16();
  iCalcMode = f.i16();
  iMultiCardIndicator = f.i16();
  iNumofColumns = f.i16();
  sColumnHeading = f.variableText();
  iHelpIndex = f.i32();
  iItemIndex = f.i16();
}

// The fields add up to kRecordSize, 136 bytes, so a field added here must change that constant
// too. Error, Warning and Enabled are not in the file and keep the values they had.
void NewItemType::GetItem(DBReader& f) {
  iInpRecNum = f.i16();
  iItemNumber = f.i16();
  iCalculationMode = f.i16();
  iMode = f.i16();
  iBasicMode = f.i16();
  sLabel = f.fixedText(40);
  iDataType = f.i16();
  sStrDef = f.fixedText(40);
  iUnits = f.i16();
  iErrorCode = f.i16();
  // The Per limits come before the Exp limits here; ItemType reads them the other way round.
  fMinPerVal = f.f32();
  fMaxPerVal = f.f32();
  fMinExpVal = f.f32();
  fMaxExpVal = f.f32();
  iReqStatus = f.i16();
  iItemSpecialEdit = f.i16();
  iInpOffset = f.i16();
  iInpSize = f.i16();
  iHelpIndex = f.i32();
  iEnumCount = f.i16();
  iEnumIndex = f.i16();
  iRecordIndex = f.i16();
  iIntDef = f.i16();
  fFloatDef = f.f32();
}

void NewEnumType::GetItem(DBReader& f) {
  sStoredVal = f.fixedText(40);
  sDisplayVal = f.fixedText(80);
  iPictureIndex = f.i16();
}

void RecordType::GetItem(DBReader& f) {
  sLabel = f.fixedText(40);
  iRecNum = f.i16();
  iRecEnd = f.i16();
  iItemIndex = f.i16();
  iItemCount = f.i16();
  iSpecEdit = f.i16();
  iCalcMode = f.i16();
  iMinCard = f.i16();
  iMaxCard = f.i16();
  iNumofColumns = f.i16();
  iHelpIndex = f.i32();
}

void ItemType::GetItem(DBReader& f) {
  iMode = f.i16();
  sLabel = f.fixedText(40);
  iDataType = f.i16();
  iEnumCount = f.i16();
  iEnumIndex = f.i16();
  sUnits = f.fixedText(2);
  iIntDef = f.i16();
  sStrDef = f.fixedText(40);
  fFloatDef = f.f32();
  iErrorCode = f.i16();
  fMinExpVal = f.f32();
  fMaxExpVal = f.f32();
  fMinPerVal = f.f32();
  fMaxPerVal = f.f32();
  iReqStatus = f.i16();
  iInpRecNum = f.i16();
  iInpOffset = f.i16();
  iInpSize = f.i16();
  iHelpIndex = f.i32();
}

void EnumType::GetItem(DBReader& f) {
  sStoredVal = f.fixedText(40);
  sDisplayVal = f.fixedText(80);
}

// ---- NewRecordTypes ----

std::shared_ptr<NewRecordType> NewRecordTypes::Item(std::int16_t i) {
  // items_ stays unset until a load with a positive count succeeds, so a table that was never
  // loaded raises here just as a bad position does.
  if (!items_ || i < 0 || i >= static_cast<long>(items_->size()))
    outOfRange("record definitions", i);
  auto& slot = (*items_)[static_cast<std::size_t>(i)];
  if (!slot) slot = std::make_shared<NewRecordType>();
  return slot;
}

std::int32_t NewRecordTypes::Count() const {
  if (!items_) raise(ErrorKind::OutOfRange, "record definitions: the table holds no array");
  return static_cast<std::int32_t>(items_->size());
}

void NewRecordTypes::GetFromDBFile(DBReader& f) {
  f.beginTable("record definitions");
  // n is the last position, not the number of records: 3 means four records, 0 to 3. A count of 0
  // or less leaves the table as it was.
  std::int16_t n = f.i16();
  if (n <= 0) return;
  f.needRecords(n + 1, NewRecordType::kMinRecordSize);
  std::vector<std::shared_ptr<NewRecordType>> items(static_cast<std::size_t>(n) + 1);
  for (long k = 0; k <= n; ++k) {
    f.beginRecord(k);
    items[static_cast<std::size_t>(k)] = std::make_shared<NewRecordType>();
    items[static_cast<std::size_t>(k)]->GetItem(f);
  }
  // The new array replaces the old one only after the last record is read, so a read that throws
  // part-way leaves the former contents in place.
  items_ = std::move(items);
}

// ---- NewItemTypes ----

std::shared_ptr<NewItemType> NewItemTypes::Item(std::int16_t i) {
  if (i < 0 || i >= Count()) outOfRange("item definitions", i);
  auto& slot = items_[static_cast<std::size_t>(i)];
  if (!slot) slot = std::make_shared<NewItemType>();
  return slot;
}

NewItemType& NewItemTypes::itemAt(std::int16_t i) {
  if (i < 0 || i >= Count()) outOfRange("item definitions", i);
  auto& slot = items_[static_cast<std::size_t>(i)];
  if (!slot) slot = std::make_shared<NewItemType>();
  return *slot;
}

void NewItemTypes::GetFromDBFile(DBReader& f) {
  f.beginTable("item definitions");
  std::int16_t n = f.i16();
  // Unlike the record table, this one reads into the definitions it already holds, so holders of
  // shared references see the reloaded values. With a count below 1 the items stay, and the index
  // is still rebuilt.
  if (n >= 1) {
    f.needRecords(n + 1, NewItemType::kRecordSize);
    items_.resize(static_cast<std::size_t>(n) + 1);
    for (long k = 0; k <= n; ++k) {
      f.beginRecord(k);
      auto& slot = items_[static_cast<std::size_t>(k)];
      if (!slot) slot = std::make_shared<NewItemType>();
      slot->GetItem(f);
    }
  }
  buildIndex();
}

void NewItemTypes::buildIndex() {
  // The first definition seeds the ranges below, so an empty table raises; a load that ends
  // without definitions therefore fails here.
  if (items_.empty()) raise(ErrorKind::OutOfRange, "item definitions: no definition to index");
  int recLo = Item(0)->iInpRecNum, recHi = recLo;
  int itemLo = Item(0)->iItemNumber, itemHi = itemLo;
  // The counter is 32-bit because a table can hold 32768 definitions, one more than a 16-bit
  // counter can pass; the positions themselves, up to 32767, still fit the cast.
  for (std::int32_t p = 0; p < Count(); ++p) {
    auto d = Item(static_cast<std::int16_t>(p));
    recLo = std::min<int>(recLo, d->iInpRecNum), recHi = std::max<int>(recHi, d->iInpRecNum);
    itemLo = std::min<int>(itemLo, d->iItemNumber), itemHi = std::max<int>(itemHi, d->iItemNumber);
  }
  recLo_ = recLo, recHi_ = recHi, itemLo_ = itemLo, itemHi_ = itemHi;
  index_.clear();
  for (std::int32_t p = 0; p < Count(); ++p) {
    auto d = Item(static_cast<std::int16_t>(p));
    // The item part is shifted to 0 to 65535, so two pairs never share a key, and the extremes
    // just fit 32 bits. Record 2, item -1 gives 131072 + 32767 = 163839. Positions are appended in
    // ascending order, which IndexOf relies on.
    index_[d->iInpRecNum * 65536 + (d->iItemNumber + 32768)].push_back(static_cast<std::int16_t>(p));
  }
  hasIndex_ = true;
}

const std::vector<std::int16_t>* NewItemTypes::Positions(std::int16_t r, std::int16_t i) const {
  // The ranges turn away most foreign numbers without a hash look-up. The pointer returned below
  // leads into the index and is no longer valid after the next buildIndex.
  if (!hasIndex_ || r < recLo_ || r > recHi_ || i < itemLo_ || i > itemHi_) return nullptr;
  auto cell = index_.find(r * 65536 + (i + 32768));
  return cell == index_.end() ? nullptr : &cell->second;
}

std::int16_t NewItemTypes::IndexOf(std::int16_t r, std::int16_t i) const {
  const std::vector<std::int16_t>* cell = Positions(r, i);
  // A cell comes into being with its first position, so it is never empty and back() is valid.
  return cell == nullptr ? std::int16_t{-1} : cell->back();
}

// ---- NewEnumTypes ----

std::size_t NewEnumTypes::positionOf(const IndexKey& key) const {
  // A number is a 1-based position and becomes 0-based here: 1 gives 0. A string is searched as a
  // key.
  if (const long* n = std::get_if<long>(&key)) {
    if (*n < 1 || *n > static_cast<long>(items_.size()))
      raise(ErrorKind::InvalidArgument,
            "enumeration values: position " + std::to_string(*n) + " out of range");
    return static_cast<std::size_t>(*n - 1);
  }
  const std::string& s = std::get<std::string>(key);
  for (std::size_t k = 0; k < items_.size(); ++k)
    if (!items_[k].first.empty() && items_[k].first == s) return k;
  raise(ErrorKind::InvalidArgument, "enumeration values: no key \"" + s + "\"");
}

std::shared_ptr<NewEnumType> NewEnumTypes::Add(std::shared_ptr<NewEnumType> obj,
                                               const std::string& sKey,
                                               std::optional<IndexKey> before,
                                               std::optional<IndexKey> after) {
  // Keys must be unique, but any number of entries may have none.
  if (!sKey.empty())
    for (auto& e : items_)
      if (e.first == sKey)
        raise(ErrorKind::DuplicateKey, "enumeration values: key \"" + sKey + "\" already there");
  std::size_t at = items_.size();
  // before wins when both are given, and with neither the entry goes to the end. After position 3
  // the new entry lands at 0-based 2 + 1 = 3.
  if (before)
    at = positionOf(*before);
  else if (after)
    at = positionOf(*after) + 1;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), {sKey, obj});
  return obj;
}

std::shared_ptr<NewEnumType> NewEnumTypes::AddAfter(std::shared_ptr<NewEnumType> obj,
                                                    std::int16_t iAfter) {
  // iAfter is 0-based, unlike the positions Add takes: 0 puts the entry second. Later entries move
  // up by one, so an iEnumIndex that points behind the new entry has to be moved by the caller.
  if (iAfter < 0 || iAfter >= Count()) outOfRange("enumeration values", iAfter);
  items_.insert(items_.begin() + iAfter + 1, {std::string(), obj});
  return obj;
}

std::shared_ptr<NewEnumType> NewEnumTypes::Item(std::int16_t i) const {
  // A bad position raises InvalidArgument here, where the record and item tables raise OutOfRange.
  // The pointer is handed out as stored; no empty slot is filled.
  if (i < 0 || i >= Count())
    raise(ErrorKind::InvalidArgument,
          "enumeration values: position " + std::to_string(i) + " out of range");
  return items_[static_cast<std::size_t>(i)].second;
}

const NewEnumType& NewEnumTypes::entryAt(std::int16_t i) const {
  if (i < 0 || i >= Count())
    raise(ErrorKind::InvalidArgument,
          "enumeration values: position " + std::to_string(i) + " out of range");
  return *items_[static_cast<std::size_t>(i)].second;
}

void NewEnumTypes::Remove(const IndexKey& key) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(positionOf(key)));
}

void NewEnumTypes::GetFromDBFile(DBReader& f) {
  f.beginTable("enumeration values");
  // The old entries go before anything is read, so a failed load leaves a partly filled table. As
  // n is the last position, 0 still reads one entry and -1 reads none.
  ClearAll();
  std::int16_t n = f.i16();
  f.needRecords(static_cast<long long>(n) + 1, NewEnumType::kRecordSize);
  for (long k = 0; k <= n; ++k) {
    f.beginRecord(k);
    auto v = std::make_shared<NewEnumType>();
    v->GetItem(f);
    Add(v);
  }
}

// ---- old style ----

template <class T> std::int32_t OldStyleTable<T>::Count() const {
  if (!items_) raise(ErrorKind::OutOfRange, "old-style table: never loaded");
  return static_cast<std::int32_t>(items_->size());
}

template <class T> std::shared_ptr<T> OldStyleTable<T>::Item(std::int16_t i) {
  if (!items_ || i < 0 || i >= static_cast<long>(items_->size())) outOfRange("old-style table", i);
  auto& slot = (*items_)[static_cast<std::size_t>(i)];
  if (!slot) slot = std::make_shared<T>();
  return slot;
}

template <class T> void OldStyleTable<T>::GetFromDBFile(DBReader& f) {
  // Here n is the number of records, not the last position: 3 reads records 0 to 2.
  std::int16_t n = f.i16();
  if (n <= 0) return;
  f.needRecords(n, T::kRecordSize);
  std::vector<std::shared_ptr<T>> items(static_cast<std::size_t>(n));
  for (long k = 0; k < n; ++k) {
    f.beginRecord(k);
    items[static_cast<std::size_t>(k)] = std::make_shared<T>();
    items[static_cast<std::size_t>(k)]->GetItem(f);
  }
  items_ = std::move(items);
}

// The template bodies live in this source file, so other sources can link against these three
// instances only; a table of a new element type needs its own line here.
template class OldStyleTable<RecordType>;
template class OldStyleTable<EnumType>;
template class OldStyleTable<ItemType>;

// Hides the base function rather than overriding it, as neither is virtual: a call through an
// OldStyleTable reference would skip the expansion. PropertyPoints must be set before the load,
// because it decides how the file is read.
void ItemTypes::GetFromDBFile(DBReader& f) {
  if (!propertyPoints_) {
    OldStyleTable<ItemType>::GetFromDBFile(f);
    return;
  }
  std::int16_t n = f.i16();
  std::int16_t p = f.i16();
  points_ = p;
  if (n <= 0) return;
  // Testing p first keeps the remainder from dividing by zero.
  if (p < 1 || n % p != 0)
    f.fail(std::to_string(n) + " item definitions are not a whole number of " + std::to_string(p) +
           " property points");
  // The file holds one record for each group of p definitions: n = 12 and p = 3 read 4 records and
  // give 12 definitions.
  f.needRecords(n / p, ItemType::kRecordSize);
  std::vector<std::shared_ptr<ItemType>> items(static_cast<std::size_t>(n));
  for (long g = 0; g <= n - p; g += p) {
    f.beginRecord(g / p);
    auto first = std::make_shared<ItemType>();
    first->GetItem(f);
    items[static_cast<std::size_t>(g)] = first;
    std::string label = first->sLabel;
    std::size_t end = label.find_last_not_of(' ');
    label = end == std::string::npos ? std::string() : label.substr(0, end + 1);
    for (long j = 1; j < p; ++j) {
      auto d = std::make_shared<ItemType>();
      d->CopyItem(*first);
      const ItemType& previous = *items[static_cast<std::size_t>(g + j - 1)];
      // Each further point starts where the previous one ends, and at table positions divisible by
      // 6 the offset returns to that of the group's first. In a first group with offset 0 and size
      // 10, positions 0 to 5 get 0 to 50 and position 6 gets 0 again.
      d->iInpOffset =
          (g + j) % 6 == 0 ? first->iInpOffset : add16(previous.iInpOffset, previous.iInpSize);
      d->sLabel = label + std::to_string(g + j + 2);
      items[static_cast<std::size_t>(g + j)] = d;
    }
    first->sLabel = label + "1";
  }
  items_ = std::move(items);
}

}  // namespace keld::datamodel
