#pragma once
// Watched values (a list that relays the Modified events of its values with
// the entry's position) and the stream-by-item tables of the
// physical-property values.

#include <cstdint>
#include <memory>
#include <vector>

#include "datamodel/model/events.h"
#include "datamodel/model/item_data.h"

namespace keld::datamodel {

class colDataItems;

// The entry of a watched list: holds one value, receives its Modified and
// passes it to its list. It refers to the list by a weak reference, so it
// never keeps the list alive and relays nothing once the list is gone.
class LocalDataItem {
 public:
  ~LocalDataItem();
  const ItemDataTypePtr& DataItem() const { return item_; }
  void DataItem(ItemDataTypePtr value);
  // Fails with "Pointer already initialized" when the parent is already set.
  void SetParentPointer(const std::weak_ptr<colDataItems>& parent);

 private:
  void m_objDataItem_Modified(ItemDataType& objSrcItem);
  std::weak_ptr<colDataItems> parent_;
  bool parentSet_ = false;
  ItemDataTypePtr item_;
  Event<ItemDataType>::Connection connection_ = 0;
};

class colDataItems : public std::enable_shared_from_this<colDataItems> {
 public:
  // Lists are made through create(): their entries hold weak references to them.
  static std::shared_ptr<colDataItems> create();
  ~colDataItems();

  void Add(ItemDataTypePtr m_objDataItem);
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

  // ChildChanged(nIndex, intItem): nIndex the entry's position from 1.
  Event<std::int32_t, ItemDataType> ChildChanged;

  void NotifyChildChanged(const LocalDataItem* entry, ItemDataType& item);

 private:
  colDataItems() = default;
  std::vector<std::unique_ptr<LocalDataItem>> entries_;
};

class DataTypes {
 public:
  ItemDataTypePtr Item(std::int16_t iIndex1, std::int16_t iIndex2);
  std::int32_t Count() const;
  void ReDimension(std::int16_t iNStreams, std::int16_t iNItems);

 private:
  bool sized_ = false;
  int streams_ = 0, items_ = 0;
  std::vector<ItemDataTypePtr> cells_;
};

class SingleTypes {
 public:
  std::int32_t Count() const;
  float Item(std::int16_t iIndex1, std::int16_t iIndex2) const;
  void Item(std::int16_t iIndex1, std::int16_t iIndex2, float value);
  // Item(s, k, value) for streams 0 to lastStream and k 0 to lastItem, in
  // that order (a cell outside the table raises there, the cells before it
  // set).
  void Fill(int lastStream, int lastItem, float value);
  void ReDimension(std::int16_t iNStreams, std::int16_t iNItems);

 private:
  std::size_t cell(int i1, int i2) const;
  bool sized_ = false;
  int streams_ = 0, items_ = 0;
  std::vector<float> cells_;
};

}  // namespace keld::datamodel
