#pragma once
// The library's own errors collection: entries of kind, record, item and
// index that a host adds and that the item-status queries of the data set
// read (DBDataSet::IsRequiredItem, IsErrorItem, IsWarningItem).

#include <cstdint>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

class NORVErrorList final : public NORVErrorsCollection {
 public:
  void Add(std::int32_t kind, std::int32_t record, std::int32_t item, std::int32_t index) {
    entries_.push_back({kind, record, item, index});
  }
  void Clear() { entries_.clear(); }
  std::int32_t Count() const override { return static_cast<std::int32_t>(entries_.size()); }
  NORVErrorEntry Entry(std::int32_t position) const override;

 private:
  std::vector<NORVErrorEntry> entries_;
};

}  // namespace keld::datamodel
