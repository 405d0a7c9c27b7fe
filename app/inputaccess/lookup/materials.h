#pragma once
// The construction materials: the built-in list, and its entries appended to
// the enumerations of the program's six material items once per loading of
// the databank.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/model/schema.h"

namespace keld::app {

// The built-in list of construction materials, 1-based.
class ListOfMaterials {
 public:
  // Appends the 45 built-in entries (a second call appends them again).
  void AddMaterials();
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // Entry i (1 to Count); outside that range std::out_of_range.
  std::string GetMaterialName(std::int16_t i) const;
  std::int16_t GetMaterialCode(std::int16_t i) const;
  void add(std::string name, std::int16_t code) { entries_.emplace_back(std::move(name), code); }

 private:
  const std::pair<std::string, std::int16_t>& entry(std::int16_t i) const;
  std::vector<std::pair<std::string, std::int16_t>> entries_;
};

// The material items of the program, in the order they are filled.
inline constexpr std::pair<std::int16_t, std::int16_t> kMaterialItems[6] = {
    {141, 1}, {141, 4}, {142, 1}, {142, 4}, {143, 1}, {143, 4}};

// Opens room for `count` blank values behind the last value of the first
// definition of (record, item), moving the start of every later enumerated
// item up by count; returns the index of that last value before the
// insertion. With a position the definitions are left and the values go
// behind it. Nothing when the schema has no such item (and nothing changes).
std::optional<std::int16_t> insertEnumEntries(datamodel::NewItemTypes& items,
                                              datamodel::NewEnumTypes& enums, std::int16_t record,
                                              std::int16_t item, std::int16_t count,
                                              std::optional<std::int16_t> position = std::nullopt);
// Appends the materials to the enumerations of each (record, item) pair, in
// order: stored text the code, display text the name, picture 0. A pair the
// schema does not hold is left out; the others are filled.
void fillMaterialEnumerations(datamodel::NewItemTypes& items, datamodel::NewEnumTypes& enums,
                              const std::vector<std::pair<std::int16_t, std::int16_t>>& pairs,
                              const ListOfMaterials& materials);

// The same on the program's data set: a missing item throws std::invalid_argument.
std::int16_t fn_iInsertEnumEntries(std::int16_t iRecord, std::int16_t iItem, std::int16_t iCount,
                                   std::optional<std::int16_t> vPosition = std::nullopt);
// Appends the built-in list to the six material items of gobjDataSet, unless
// it was appended since the last load.
void sb_FillMaterialEnumerations();

}  // namespace keld::app
