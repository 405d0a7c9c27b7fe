#pragma once
// The built-in list of 45 construction materials, each with its code.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::datamodel {

class SimpleMaterial {
 public:
  std::string Name;
  std::int16_t Code = 0;
};

class ListOfMaterials {
 public:
  // Appends the 45 built-in materials in their order.
  void AddMaterials();
  // Entry i, counted from 1; outside the list an OutOfRange error.
  std::string GetMaterialName(std::int16_t i) const;
  std::int16_t GetMaterialCode(std::int16_t i) const;
  // The name GetMaterialName gives, without a copy.
  const std::string& materialName(std::int16_t i) const { return at(i).Name; }
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

 private:
  const SimpleMaterial& at(std::int16_t i) const;
  std::vector<SimpleMaterial> entries_;
};

}  // namespace keld::datamodel
