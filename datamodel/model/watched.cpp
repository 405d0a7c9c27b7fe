#include "datamodel/model/watched.h"

#include <algorithm>

#include "datamodel/model/error.h"

namespace keld::datamodel {

LocalDataItem::~LocalDataItem() { DataItem(nullptr); }

void LocalDataItem::DataItem(ItemDataTypePtr value) {
  if (item_) item_->Modified.disconnect(connection_);
  item_ = std::move(value);
  connection_ = 0;
  if (item_)
    connection_ =
        item_->Modified.connect([this](ItemDataType& src) { m_objDataItem_Modified(src); });
}

void LocalDataItem::SetParentPointer(const std::weak_ptr<colDataItems>& parent) {
  if (parentSet_) raise(ErrorKind::PointerAlreadyInitialized, "Pointer already initialized");
  parent_ = parent;
  parentSet_ = true;
}

void LocalDataItem::m_objDataItem_Modified(ItemDataType& objSrcItem) {
  std::shared_ptr<colDataItems> list = parent_.lock();
  if (!list) return;
  list->NotifyChildChanged(this, objSrcItem);
}

std::shared_ptr<colDataItems> colDataItems::create() {
  return std::shared_ptr<colDataItems>(new colDataItems());
}

colDataItems::~colDataItems() { entries_.clear(); }

void colDataItems::Add(ItemDataTypePtr value) {
  auto entry = std::make_unique<LocalDataItem>();
  entry->SetParentPointer(weak_from_this());
  entry->DataItem(std::move(value));
  entries_.push_back(std::move(entry));
}

void colDataItems::NotifyChildChanged(const LocalDataItem* entry, ItemDataType& item) {
  for (std::size_t k = 0; k < entries_.size(); ++k)
    if (entries_[k].get() == entry) {
      std::int32_t position = static_cast<std::int32_t>(k + 1);
      ChildChanged.raise(position, item);
      return;
    }
}

// ---- DataTypes ----

ItemDataTypePtr DataTypes::Item(std::int16_t i1, std::int16_t i2) {
  if (!sized_ || i1 < 0 || i1 > streams_ || i2 < 0 || i2 > items_)
    raise(ErrorKind::OutOfRange, "value table: cell (" + std::to_string(i1) + ", " +
                                     std::to_string(i2) + ") out of range");
  auto& cell = cells_[static_cast<std::size_t>(i1) * static_cast<std::size_t>(items_ + 1) +
                      static_cast<std::size_t>(i2)];
  if (!cell) cell = std::make_shared<ItemDataType>();
  return cell;
}

std::int32_t DataTypes::Count() const {
  if (!sized_) raise(ErrorKind::OutOfRange, "value table: not sized");
  return streams_;
}

void DataTypes::ReDimension(std::int16_t n, std::int16_t m) {
  if (n < 0 || m < 0) raise(ErrorKind::OutOfRange, "value table: negative size");
  streams_ = n, items_ = m, sized_ = true;
  cells_.assign(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(m + 1), nullptr);
}

// ---- SingleTypes ----

std::size_t SingleTypes::cell(int i1, int i2) const {
  if (!sized_ || i1 < 0 || i1 > streams_ || i2 < 0 || i2 > items_)
    raise(ErrorKind::OutOfRange, "number table: cell (" + std::to_string(i1) + ", " +
                                     std::to_string(i2) + ") out of range");
  return static_cast<std::size_t>(i1) * static_cast<std::size_t>(items_ + 1) +
         static_cast<std::size_t>(i2);
}

std::int32_t SingleTypes::Count() const {
  if (!sized_) raise(ErrorKind::OutOfRange, "number table: not sized");
  return streams_;
}

float SingleTypes::Item(std::int16_t i1, std::int16_t i2) const { return cells_[cell(i1, i2)]; }
void SingleTypes::Item(std::int16_t i1, std::int16_t i2, float v) { cells_[cell(i1, i2)] = v; }

void SingleTypes::Fill(int lastStream, int lastItem, float v) {
  if (sized_ && lastStream <= streams_ && lastItem <= items_) {
    for (int s = 0; s <= lastStream; ++s) {
      const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(cell(s, 0));
      std::fill(from, from + (lastItem + 1), v);
    }
    return;
  }
  for (int s = 0; s <= lastStream; ++s)
    for (int k = 0; k <= lastItem; ++k)
      Item(static_cast<std::int16_t>(s), static_cast<std::int16_t>(k), v);
}

void SingleTypes::ReDimension(std::int16_t n, std::int16_t m) {
  if (n < 0 || m < 0) raise(ErrorKind::OutOfRange, "number table: negative size");
  streams_ = n, items_ = m, sized_ = true;
  cells_.assign(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(m + 1), 0.0f);
}

}  // namespace keld::datamodel
