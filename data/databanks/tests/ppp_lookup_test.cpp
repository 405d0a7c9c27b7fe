// The enumeration lookup and the record check on both compiled databanks of
// KELD, as the reader and the hosts use them through the data set.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "bank_data_sets.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::datamodel {
namespace {

std::unique_ptr<DBDataSet> keldDataSet() { return loadedDataSet(Banks::KeldAndProperty); }

// The default integer of the first definition of (record, item).
std::int16_t defaultOf(DBDataSet& ds, std::int16_t record, std::int16_t item) {
  // A negative index means the item has no definition. EXPECT_GE only records the failure, so the
  // -1 return is what keeps Item from being called with a negative index.
  std::int16_t p = ds.gxtItems()->IndexOf(record, item);
  EXPECT_GE(p, 0) << record << ", " << item;
  return p < 0 ? std::int16_t{-1} : ds.gxtItems()->Item(p)->iIntDef;
}

TEST(KeldLookup, StoredValuesOfTheDeckRecordsAndTheirDefaults) {
  auto ds = keldDataSet();
  // Both defaults are read from the databank, so the expected results below follow it if a default
  // changes.
  const std::int16_t unitsDefault = defaultOf(*ds, 101, 2);
  const std::int16_t outputDefault = defaultOf(*ds, 10, 1);
  // Index 1 is what "B" gives. With a default of 1, the row for "b" would pass whether the lookup
  // matched or fell back.
  ASSERT_NE(unitsDefault, 1) << "the default must differ from the index of B";
  ASSERT_NE(outputDefault, 2) << "the default must differ from the index of 2";
  struct Case {
    std::int16_t record, item;
    const char* text;
    // The index in the item's enumeration, or its default integer where the text matches no entry:
    // for item (10, 1), "2.5" still gives 2 while "3.5" gives the default.
    std::int16_t result;
  } cases[] = {
      {101, 2, "B", 1},  {101, 2, " B ", 1}, {101, 2, "b", unitsDefault},
      {201, 2, "M", 2},  {1, 2, "S", 0},     {101, 2, "British", unitsDefault},
      {10, 1, "2", 2},   {10, 1, "02", 2},   {10, 1, " 2 ", 2},
      {10, 1, "2.0", 2}, {10, 1, "2.5", 2},  {10, 1, "3.5", outputDefault},
      {0, 5, "DES", 0},  {0, 5, "SIM", 2},   {0, 5, "des", defaultOf(*ds, 0, 5)},
      {350, 1, "1", 0},  {950, 1, "1", 0},   {300, 1, "1", 0},
  };
  ScriptedBoxes none;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + ", " + std::to_string(c.item) + ": \"" + c.text + "\"");
    std::int16_t item = c.item;
    EXPECT_EQ(ds->GetEnumerationValue(c.record, item, c.text), c.result);
  }
}

TEST(KeldLookup, APropertyRecordTheSchemaLacksIsRefusedAndGivesZero) {
  auto ds = keldDataSet();
  std::vector<std::pair<std::string, std::string>> boxes;
  // The handler holds a reference to the local boxes, so the previous prompt is kept here and must
  // be put back before the test ends.
  platform::Prompt old =
      platform::setPrompt([&](const std::string& text, const std::string& title, int) {
        boxes.push_back({title, text});
        // This answer is what LastMessageAnswer reports after the calls.
        return 2;
      });
  std::int16_t item = 1;
  EXPECT_EQ(ds->GetEnumerationValue(309, item, "Vapour"), 0);
  EXPECT_EQ(ds->GetEnumerationValue(405, item, "WATER"), 0) << "405 is a table, no header";
  // Restored ahead of the ASSERT below, which leaves the test at once on failure.
  platform::setPrompt(std::move(old));
  EXPECT_EQ(ds->LastMessageAnswer(), 2);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].first, "Informative Message 2");
  EXPECT_EQ(boxes[0].second, "LD Input Line 309 is illegal.\r\nThe line is removed.\r\n");
  EXPECT_EQ(boxes[1].second, "LD Input Line 405 is illegal.\r\nThe line is removed.\r\n");
}

}  // namespace
}  // namespace keld::datamodel
