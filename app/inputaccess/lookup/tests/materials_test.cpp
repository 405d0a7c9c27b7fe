/*
 * Checks the built-in material list and its insertion into the enumerations of a loaded databank.
 * Most tests load a bank, note the starts or values of some items, run the fill and compare.
 * valuesOf reads an item through its iEnumIndex and iEnumCount, so a start that was not moved
 * correctly shows up as wrong texts. Separate banks cover the complete case, a missing material
 * item and the program's own data.
 */
#include "app/inputaccess/lookup/materials.h"

#include <algorithm>
#include <filesystem>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/tests/app_test_support.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

TEST(ListOfMaterials, TheBuiltInList) {
  ListOfMaterials list;
  EXPECT_EQ(list.Count(), 0);
  list.AddMaterials();
  ASSERT_EQ(list.Count(), 45);
  // Code and position agree at 2 and 45 but not at 4 and 37, so both kinds are checked.
  EXPECT_EQ(list.GetMaterialCode(2), 2);
  EXPECT_EQ(list.GetMaterialCode(4), 21);
  EXPECT_EQ(list.GetMaterialCode(45), 45);
  EXPECT_EQ(list.GetMaterialName(37), "Admiralty Brass");
  EXPECT_EQ(list.GetMaterialCode(37), 8);
  EXPECT_EQ(list.GetMaterialName(1), "User Specified");
  EXPECT_THROW(list.GetMaterialName(46), std::out_of_range);
  list.AddMaterials();
  EXPECT_EQ(list.Count(), 90);
}

// The values of an item as (stored, display) texts, trimmed.
std::vector<std::pair<std::string, std::string>> valuesOf(std::int16_t record, std::int16_t item) {
  std::vector<std::pair<std::string, std::string>> values;
  auto items = fn_objItems();
  for (std::int32_t i = 0; i < items->Count(); ++i) {
    auto d = items->Item(static_cast<std::int16_t>(i));
    // Values of several definitions of the same pair would be gathered one after the other.
    if (!d->RecordIs(record, item)) continue;
    for (std::int16_t k = 0; k < d->iEnumCount; ++k) {
      auto e = fn_objEnums()->Item(static_cast<std::int16_t>(d->iEnumIndex + k));
      values.emplace_back(datamodel::trimBlanks(e->sStoredVal),
                          datamodel::trimBlanks(e->sDisplayVal));
    }
  }
  return values;
}

class MaterialEnumerations : public testing::ProgramTest {
 protected:
  // Each call has a TestFolder of its own: copy_file without options fails when the target exists,
  // and one test loads twice.
  void load(const char* bank) {
    testing::TestFolder folder;
    gsProgramFolder = folder.path();
    std::filesystem::copy_file(bank, programDatabankPath());
    sb_LoadCompiledDatabank();
  }
  // The pair must be in the loaded schema, since the result of IndexOf goes straight into Item.
  std::int16_t enumIndexOf(std::int16_t record, std::int16_t item) {
    return fn_objItems()->Item(fn_objItems()->IndexOf(record, item))->iEnumIndex;
  }
};

TEST_F(MaterialEnumerations, EachMaterialItemGetsTheListBehindItsOwnValues) {
  load(KELD_MATERIALS_BANK);
  // Both starts are noted before the fill, which moves the first and must leave the second.
  const std::int16_t afterIndex = enumIndexOf(150, 1);
  const std::int16_t plainIndex = enumIndexOf(150, 2);
  sb_FillMaterialEnumerations();
  auto tube = valuesOf(141, 1);
  // The two own values come first, so material i stands at tube[i + 1]: tube[5] is material 4 with
  // code 21, tube[46] is material 45.
  ASSERT_EQ(tube.size(), 2u + 45u);
  EXPECT_EQ(tube[0], std::make_pair(std::string("0"), std::string("Databank zero")));
  EXPECT_EQ(tube[1].first, "99");
  EXPECT_EQ(tube[2], std::make_pair(std::string("1"), std::string("User Specified")));
  EXPECT_EQ(tube[5].first, "21");
  EXPECT_EQ(tube[46], std::make_pair(std::string("45"), std::string("Aluminium 6061")));
  for (auto [record, item] : kMaterialItems) {
    SCOPED_TRACE(std::to_string(record) + "/" + std::to_string(item));
    auto values = valuesOf(record, item);
    EXPECT_EQ(values.size(), (record == 141 && item == 1 ? 2u : 1u) + 45u);
    EXPECT_EQ(values.back().second, "Aluminium 6061");
  }
  // This item is no material item and must keep its single value.
  EXPECT_EQ(valuesOf(140, 1),
            (std::vector<std::pair<std::string, std::string>>{{"B1", "Before one"}}));
  // Six insertions of 45 values each move the start by 270.
  EXPECT_EQ(enumIndexOf(150, 1), afterIndex + 6 * 45)
      << "moved up by the list for each material item";
  EXPECT_EQ(valuesOf(150, 1).at(1).first, "A2");
  EXPECT_EQ(enumIndexOf(150, 2), plainIndex) << "a plain item keeps its index";
  // Two behind the start is the first appended value, as the item has two of its own.
  EXPECT_EQ(fn_objEnums()->Item(static_cast<std::int16_t>(enumIndexOf(141, 1) + 2))->iPictureIndex,
            0);

  // A second run after the same load changes nothing; a new load starts again.
  sb_FillMaterialEnumerations();
  // One own value and 45 materials; a second append would have made it 91.
  EXPECT_EQ(valuesOf(141, 4).size(), 46u);
  load(KELD_MATERIALS_BANK);
  EXPECT_EQ(valuesOf(141, 4).size(), 1u);
  sb_FillMaterialEnumerations();
  EXPECT_EQ(valuesOf(141, 4).size(), 46u);
}

TEST_F(MaterialEnumerations, AMissingItemIsLeftOutAndTheOthersFilled) {
  load(KELD_MATERIALS_MISSING_BANK);
  sb_FillMaterialEnumerations();
  for (auto [record, item] : kMaterialItems) {
    SCOPED_TRACE(std::to_string(record) + "/" + std::to_string(item));
    // The pair this bank lacks; the fill passes over it without an exception.
    if (record == 142 && item == 4)
      EXPECT_TRUE(valuesOf(record, item).empty());
    else
      EXPECT_EQ(valuesOf(record, item).back().second, "Aluminium 6061");
  }
  // Only five lists were inserted here, so the start must have moved five times, not six, to still
  // read "A1".
  EXPECT_EQ(valuesOf(150, 1).at(0).first, "A1");
  // The same missing pair throws when the insertion is asked for directly.
  EXPECT_THROW(fn_iInsertEnumEntries(142, 4, 1), std::invalid_argument);
}

TEST_F(MaterialEnumerations, InsertingNothingOrAtAGivenPosition) {
  load(KELD_MATERIALS_BANK);
  const std::int32_t count = fn_objEnums()->Count();
  ListOfMaterials empty;
  // An empty list makes the count 0: the item is found, but nothing is added or moved.
  fillMaterialEnumerations(*fn_objItems(), *fn_objEnums(), {{141, 1}}, empty);
  EXPECT_EQ(fn_objEnums()->Count(), count);
  EXPECT_EQ(valuesOf(141, 1).size(), 2u);
  // The item has two values, so its last one is at the start plus 1.
  std::int16_t tubeLast = static_cast<std::int16_t>(enumIndexOf(141, 1) + 1);
  // Even a count of 0 returns the index of the last value.
  EXPECT_EQ(fn_iInsertEnumEntries(141, 1, 0), tubeLast);
  // Record 0, item 0 need not exist, because a given position skips the search.
  EXPECT_EQ(fn_iInsertEnumEntries(0, 0, 2, tubeLast), tubeLast)
      << "a position is returned as given";
  EXPECT_EQ(fn_objEnums()->Count(), count + 2);
  EXPECT_EQ(valuesOf(141, 1).size(), 2u) << "no definition changes with a position";
  EXPECT_EQ(fn_objEnums()->Item(static_cast<std::int16_t>(tubeLast + 1))->sStoredVal, "");
}

// The program's own databank holds all six material items; each gets the
// whole list behind its own values, and the enumerated items behind them move
// up by the list once per material item before them.
TEST_F(MaterialEnumerations, TheProgramsDatabankHoldsTheSixMaterialItems) {
  load(KELD_PROGRAM_BANK);
  // The counts are taken before the fill, as the expected sizes and the place of the first
  // material depend on them.
  std::vector<std::size_t> own;
  for (auto [record, item] : kMaterialItems) {
    ASSERT_GE(fn_objItems()->IndexOf(record, item), 0) << record << "/" << item;
    own.push_back(valuesOf(record, item).size());
  }
  const std::int16_t louvres = enumIndexOf(160, 1);
  const std::int16_t bundle = enumIndexOf(105, 3);
  const auto louvreValues = valuesOf(160, 1);
  sb_FillMaterialEnumerations();
  ListOfMaterials list;
  list.AddMaterials();
  for (std::size_t m = 0; m < 6; ++m) {
    auto [record, item] = kMaterialItems[m];
    SCOPED_TRACE(std::to_string(record) + "/" + std::to_string(item));
    auto values = valuesOf(record, item);
    ASSERT_EQ(values.size(), own[m] + 45u);
    EXPECT_EQ(values[own[m]], std::make_pair(std::string("1"), std::string("User Specified")));
    EXPECT_EQ(values.back().second, list.GetMaterialName(45));
    // The search begins behind the item's own values, so that one of those stored as "7" cannot be
    // taken for the material.
    const auto bronze = std::find_if(values.begin() + static_cast<std::ptrdiff_t>(own[m]),
                                     values.end(), [](const auto& v) { return v.first == "7"; });
    ASSERT_NE(bronze, values.end());
    EXPECT_EQ(bronze->second, "Aluminium Bronze") << "code 7 is stored as its text \"7\"";
  }
  EXPECT_EQ(enumIndexOf(160, 1), louvres + 6 * 45) << "behind all six material items";
  // The moved start must still lead to the same texts as before the fill.
  EXPECT_EQ(valuesOf(160, 1), louvreValues);
  EXPECT_EQ(enumIndexOf(105, 3), bundle) << "before the material items";
}

}  // namespace
}  // namespace keld::app
