/*
 * Fills a list of named materials with numeric codes and looks them up by a position that counts
 * from 1. Both getters go through one range-checked accessor, so a bad position raises an error
 * instead of giving an empty name or a zero code.
 */
#include "datamodel/reader/materials.h"

#include "datamodel/model/error.h"

namespace keld::datamodel {

// Appends without clearing, so a second call on the same object would hold each material twice.
// Row order sets the positions: inserting a row shifts those after it.
void ListOfMaterials::AddMaterials() {
  static const struct {
    const char* name;
    // Independent of the position: in a list filled once, position 4 is "316 Stainless" with code
    // 21.
    std::int16_t code;
  } list[] = {
      {"User Specified", 1},       {"Carbon Steel", 2},         {"304 Stainless", 3},
      {"316 Stainless", 21},       {"317 Stainless", 22},       {"321 Stainless", 23},
      {"347 Stainless", 24},       {"25Cr-12Ni steel", 25},     {"23Cr-12Ni: 309 s/s", 26},
      {"25Cr-20Ni: 310 s/s", 27},  {"22Cr-5Ni-3Mo steel", 28},  {"C-0.5Mo steel", 11},
      {"3.5 Ni steel", 12},        {"1Cr-.5Mo steel", 13},      {"1.25Cr-.5Mo steel", 14},
      {"2.25Cr-1Mo steel", 15},    {"5Cr-.5Mo steel", 16},      {"12-Cr steel", 17},
      {"13-Cr steel:410s/s", 18},  {"15-Cr steel:429s/s", 19},  {"17-Cr steel:430s/s", 20},
      {"Nickel alloy 200", 31},    {"Monel alloy 400", 32},     {"Inconel 600", 33},
      {"Inconel 625", 34},         {"Incoloy 800", 35},         {"Incoloy 825", 36},
      {"Hastelloy B-2", 37},       {"Hastelloy C-276", 38},     {"Alloy 904L", 39},
      {"Alloy 28", 40},            {"Cr+ Alloy XM-27", 46},     {"Cr+ Alloy 20Cb", 47},
      {"Copper", 5},               {"90-10 Cu-Ni", 4},          {"70-30 Cu-Ni", 42},
      {"Admiralty Brass", 8},      {"Naval Brass", 41},         {"Aluminium Bronze", 7},
      {"Al-Ni Bronze", 9},         {"Muntz metal", 43},         {"Titanium (grade 2)", 10},
      {"Zirconium", 44},           {"Aluminium 3003", 6},       {"Aluminium 6061", 45},
  };
  for (const auto& m : list) entries_.push_back(SimpleMaterial{m.name, m.code});
}

const SimpleMaterial& ListOfMaterials::at(std::int16_t i) const {
  // Zero and negative positions must stop here, since the cast below would turn them into huge
  // indexes.
  if (i < 1 || i > Count())
    raise(ErrorKind::OutOfRange, "material " + std::to_string(i) + " outside the list");
  // Position 1 reads entries_[0].
  return entries_[static_cast<std::size_t>(i - 1)];
}

std::string ListOfMaterials::GetMaterialName(std::int16_t i) const { return at(i).Name; }
std::int16_t ListOfMaterials::GetMaterialCode(std::int16_t i) const { return at(i).Code; }

}  // namespace keld::datamodel
