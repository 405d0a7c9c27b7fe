/*
 * Holds a fixed table of materials and appends it to the value lists of schema items.
 * sb_FillMaterialEnumerations builds the list and hands it, with the program's data set, to
 * fillMaterialEnumerations, which has insertEnumEntries open a run of blank values for each pair
 * and then writes codes and names into that run. The values of different items lie in one shared
 * sequence, where an item owns iEnumCount values from iEnumIndex on, so growing one item means
 * moving the start of the enumerated items behind it.
 */
#include "app/inputaccess/lookup/materials.h"

#include <stdexcept>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

struct BuiltIn {
  const char* name;
  std::int16_t code;
};

// Position and code are independent: entry 4 is "316 Stainless" with code 21. The position sets
// the order of the appended choices, the code becomes the stored text.
const BuiltIn kBuiltIn[45] = {
    {"User Specified", 1},      {"Carbon Steel", 2},
    {"304 Stainless", 3},       {"316 Stainless", 21},
    {"317 Stainless", 22},      {"321 Stainless", 23},
    {"347 Stainless", 24},      {"25Cr-12Ni steel", 25},
    {"23Cr-12Ni: 309 s/s", 26}, {"25Cr-20Ni: 310 s/s", 27},
    {"22Cr-5Ni-3Mo steel", 28}, {"C-0.5Mo steel", 11},
    {"3.5 Ni steel", 12},       {"1Cr-.5Mo steel", 13},
    {"1.25Cr-.5Mo steel", 14},  {"2.25Cr-1Mo steel", 15},
    {"5Cr-.5Mo steel", 16},     {"12-Cr steel", 17},
    {"13-Cr steel:410s/s", 18}, {"15-Cr steel:429s/s", 19},
    {"17-Cr steel:430s/s", 20}, {"Nickel alloy 200", 31},
    {"Monel alloy 400", 32},    {"Inconel 600", 33},
    {"Inconel 625", 34},        {"Incoloy 800", 35},
    {"Incoloy 825", 36},        {"Hastelloy B-2", 37},
    {"Hastelloy C-276", 38},    {"Alloy 904L", 39},
    {"Alloy 28", 40},           {"Cr+ Alloy XM-27", 46},
    {"Cr+ Alloy 20Cb", 47},     {"Copper", 5},
    {"90-10 Cu-Ni", 4},         {"70-30 Cu-Ni", 42},
    {"Admiralty Brass", 8},     {"Naval Brass", 41},
    {"Aluminium Bronze", 7},    {"Al-Ni Bronze", 9},
    {"Muntz metal", 43},        {"Titanium (grade 2)", 10},
    {"Zirconium", 44},          {"Aluminium 3003", 6},
    {"Aluminium 6061", 45},
};

}  // namespace

void ListOfMaterials::AddMaterials() {
  for (const BuiltIn& m : kBuiltIn)
    add(m.name, m.code);
}

const std::pair<std::string, std::int16_t>& ListOfMaterials::entry(std::int16_t i) const {
  // On an empty list Count() is 0, so each i is refused.
  if (i < 1 || i > Count())
    throw std::out_of_range("material " + std::to_string(i) + " outside 1 to " +
                            std::to_string(Count()));
  return entries_[static_cast<std::size_t>(i - 1)];
}

std::string ListOfMaterials::GetMaterialName(std::int16_t i) const { return entry(i).first; }
std::int16_t ListOfMaterials::GetMaterialCode(std::int16_t i) const { return entry(i).second; }

std::optional<std::int16_t> insertEnumEntries(datamodel::NewItemTypes& items,
                                              datamodel::NewEnumTypes& enums, std::int16_t record,
                                              std::int16_t item, std::int16_t count,
                                              std::optional<std::int16_t> position) {
  std::int16_t result;
  if (position) {
    result = *position;
  } else {
    const std::int32_t n = items.Count();
    std::int32_t t = 0;
    // Stops at the first definition; a further one of the same pair gets no new values, but its
    // start is moved like that of other later items.
    while (t < n && !items.Item(static_cast<std::int16_t>(t))->RecordIs(record, item))
      ++t;
    if (t == n) return std::nullopt;
    auto target = items.Item(static_cast<std::int16_t>(t));
    // Must be read before the count grows: a start of 10 with 2 values gives 11. An item without
    // values gives its start less one, so the new values begin at its start.
    result = datamodel::to16(target->iEnumIndex + target->iEnumCount - 1LL, "enumeration index");
    target->iEnumCount = datamodel::add16(target->iEnumCount, count);
    // Relies on the items standing in the same order as their runs of values; items before t are
    // not moved.
    for (std::int32_t k = t + 1; k < n; ++k) {
      auto later = items.Item(static_cast<std::int16_t>(k));
      if (later->iEnumCount > 0) later->iEnumIndex = datamodel::add16(later->iEnumIndex, count);
    }
  }
  // The 1-based position after which each blank value goes is result + 1.
  for (std::int16_t k = 0; k < count; ++k)
    enums.Add(std::make_shared<datamodel::NewEnumType>(), "", std::nullopt,
              datamodel::IndexKey(long{result} + 1));
  return result;
}

void fillMaterialEnumerations(datamodel::NewItemTypes& items, datamodel::NewEnumTypes& enums,
                              const std::vector<std::pair<std::int16_t, std::int16_t>>& pairs,
                              const ListOfMaterials& materials) {
  const std::int16_t n = datamodel::to16(materials.Count(), "number of materials");
  for (const auto& [record, item] : pairs) {
    // Looked up afresh for each pair, because the insertion for one pair moves the starts of those
    // behind it.
    std::optional<std::int16_t> base = insertEnumEntries(items, enums, record, item, n);
    if (!base) continue;
    for (std::int16_t i = 1; i <= n; ++i) {
      // The base is the index before the first blank: with base 11, material 1 goes to 12 and
      // material 45 to 56.
      auto value = enums.Item(datamodel::add16(*base, i));
      value->sStoredVal = datamodel::integerText(materials.GetMaterialCode(i));
      value->sDisplayVal = materials.GetMaterialName(i);
      value->iPictureIndex = 0;
    }
  }
}

std::int16_t fn_iInsertEnumEntries(std::int16_t iRecord, std::int16_t iItem, std::int16_t iCount,
                                   std::optional<std::int16_t> vPosition) {
  // With vPosition the result is never empty, so the exception below can only arise when the item
  // is searched for.
  std::optional<std::int16_t> result =
      insertEnumEntries(*fn_objItems(), *fn_objEnums(), iRecord, iItem, iCount, vPosition);
  if (!result)
    throw std::invalid_argument("no item " + std::to_string(iItem) + " of record " +
                                std::to_string(iRecord) + " in the schema");
  return *result;
}

void sb_FillMaterialEnumerations() {
  DBDataSet& ds = gobjDataSet();
  if (ds.materialsAppended) return;
  ListOfMaterials materials;
  materials.AddMaterials();
  fillMaterialEnumerations(*ds.gxtItems(), *ds.gxtEnums(),
                           {std::begin(kMaterialItems), std::end(kMaterialItems)}, materials);
  // Set after the fill, so an exception on the way leaves it false.
  ds.materialsAppended = true;
}

}  // namespace keld::app
