// The property lines as the data model writes them are read by the engine's
// line splitter into the items the data model means: each header item of the
// physical-property databank, written right-aligned in its field as the writer
// places it, lands on the engine's item of that line (the engine's items as
// its stream and component checks number them).

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propdata/pprdln.h"
#include "bank_data_sets.h"
#include "keld_test_paths.h"

namespace keld::datamodel {
namespace ppp_engine_fields_test {

std::unique_ptr<DBDataSet> pppOnly() { return loadedDataSet(Banks::Property); }

// A 64-column line of the record with the text right-aligned in the field.
std::string lineWith(int record, const std::string& text, const ItemType& d) {
  std::string line = std::to_string(record) + std::string(61, ' ');
  const int end = d.iInpOffset + d.iInpSize - 1;
  line.replace(static_cast<std::size_t>(end - static_cast<int>(text.size())), text.size(), text);
  return line;
}

// The engine's values of a line split in fixed ten-column fields.
std::array<float, 12> engineValues(const std::string& text, int& record) {
  engine::installPropertyServices();
  std::string line = text;
  engine::FArray<int, 3> digits;
  std::array<float, 12> values{};
  int status = 0;
  engine::PPRDLN(0, 2, 12, line, digits, record, values, status);
  EXPECT_EQ(status, 0) << text;
  return values;
}

TEST(PPPEngineFields, EachHeaderItemIsTheEnginesItemOfItsLine) {
  auto ds = pppOnly();
  struct Case {
    bool component;
    std::int16_t position;
    int line, engineItem;
  } cases[] = {
      {false, 1, 302, 1},  {false, 5, 302, 2},  {false, 6, 302, 3},  {false, 3, 302, 4},
      {false, 4, 302, 5},  {false, 20, 302, 6}, {false, 14, 303, 1}, {false, 15, 303, 2},
      {false, 12, 303, 3}, {false, 10, 303, 4}, {false, 16, 303, 5}, {false, 7, 303, 6},
      {false, 18, 304, 1}, {false, 13, 304, 2}, {false, 8, 304, 3},  {false, 25, 304, 4},
      {false, 17, 304, 5}, {false, 27, 304, 6}, {false, 21, 305, 1}, {false, 22, 305, 2},
      {false, 23, 305, 3}, {false, 24, 306, 1}, {false, 26, 306, 2}, {true, 1, 402, 1},
      {true, 2, 402, 2},   {true, 4, 402, 3},   {true, 5, 402, 4},   {true, 6, 402, 5},
      {true, 9, 402, 6},   {true, 10, 403, 1},  {true, 11, 403, 2},  {true, 12, 403, 3},
      {true, 13, 403, 4},  {true, 14, 403, 5},  {true, 15, 403, 6},  {true, 16, 404, 1},
      {true, 17, 404, 2},  {true, 19, 404, 3},  {true, 20, 404, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.component ? "component " : "stream ") + std::to_string(c.position));
    ItemTypes& items = c.component ? *ds->gxtCompItems() : *ds->gxtPropertyItems();
    auto d = items.Item(c.position);
    ASSERT_EQ(d->iInpRecNum, c.line);
    int record = 0;
    std::array<float, 12> v = engineValues(lineWith(c.line, "-1234.5", *d), record);
    EXPECT_EQ(record, c.line);
    for (int k = 1; k <= 6; ++k)
      if (k == c.engineItem)
        EXPECT_EQ(v[static_cast<std::size_t>(k - 1)], -1234.5f);
      else
        EXPECT_EQ(v[static_cast<std::size_t>(k - 1)], engine::kUnset) << "item " << k;
  }
}

// The 301 and 401 lines: the kind word from column 5, the units letter in
// column 10 and the name from column 12, where the engine takes them.
TEST(PPPEngineFields, TheKindUnitsAndNameColumnsOfTheHeaderLines) {
  auto ds = pppOnly();
  struct Case {
    bool component;
    std::int16_t position;
    int line, column, width;
  } cases[] = {
      {false, 0, 301, 5, 4}, {false, 9, 301, 10, 1}, {false, 11, 301, 12, 40},
      {true, 0, 401, 5, 4},  {true, 8, 401, 10, 1},  {true, 3, 401, 12, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.component ? "component " : "stream ") + std::to_string(c.position));
    auto d = (c.component ? *ds->gxtCompItems() : *ds->gxtPropertyItems()).Item(c.position);
    EXPECT_EQ(d->iInpRecNum, c.line);
    EXPECT_EQ(d->iInpOffset, c.column);
    EXPECT_EQ(d->iInpSize, c.width);
  }
  // The kind words open a stream set ("S") and a component set ("C").
  EXPECT_EQ(trimBlanks(ds->gxtPropertyItems()->Item(0)->sStrDef), "STRE");
  EXPECT_EQ(trimBlanks(ds->gxtCompItems()->Item(0)->sStrDef), "COMP");
}

// A property-table line: its six points, each in its field, are the engine's
// six values of that line, and the A line's points the next six.
TEST(PPPEngineFields, TablePointsAreTheEnginesValuesOfTheirLine) {
  auto ds = pppOnly();
  ItemTypes& items = *ds->gxtMixtureSprdShtItems();
  RecordTypes& records = *ds->gxtMixtureSprdShtRecords();
  for (std::int32_t r = 0; r < records.Count(); ++r) {
    auto record = records.Item(static_cast<std::int16_t>(r));
    SCOPED_TRACE(record->iRecNum);
    for (int first : {0, 6}) {
      std::string line = std::to_string(record->iRecNum) + (first == 0 ? " " : "A");
      line += std::string(60, ' ');
      for (int p = first; p < first + 6; ++p) {
        auto d = items.Item(static_cast<std::int16_t>(record->iItemIndex + p));
        std::string text = std::to_string(p + 1);
        line.replace(static_cast<std::size_t>(d->iInpOffset + d->iInpSize - 1 -
                                              static_cast<int>(text.size())),
                     text.size(), text);
      }
      int number = 0;
      std::array<float, 12> v = engineValues(line, number);
      EXPECT_EQ(number, record->iRecNum);
      for (int k = 0; k < 6; ++k)
        EXPECT_EQ(v[static_cast<std::size_t>(k)], static_cast<float>(first + k + 1));
    }
  }
}

}  // namespace ppp_engine_fields_test
}  // namespace keld::datamodel
