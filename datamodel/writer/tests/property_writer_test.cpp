// The physical-property block of a deck as the library writes it: the header
// lines of a component with several 402 lines, the stream and component
// tables with gaps and empty continuation lines, the held last line of
// record 321, the phase components and their compositions, and the limit of
// nine phase components.

#include "datamodel/writer/property_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "datamodel/model/messages.h"
#include "datamodel/model/tests/test_support.h"
#include "datamodel/writer/card_writer.h"
#include "datamodel/writer/property_table_lines.h"
#include "datamodel/writer/tests/round_trip_support.h"
#include "datamodel/writer/tests/writer_support.h"

namespace keld::datamodel::testing {
namespace {

const std::string kFixture =
    std::string(KELD_SOURCE_DIR) + "/datamodel/writer/tests/data/every_record.KDI";

// The lines the writer calls of `write` give.
template <class Write> std::vector<std::string> linesOf(DBDataSet& ds, Write write) {
  std::ostringstream out;
  cardWriterState(ds).deck = &out;
  write();
  cardWriterState(ds).deck = nullptr;
  std::vector<std::string> lines = deckLines(out.str());
  for (const std::string& l : lines)
    EXPECT_EQ(l.size(), 64u) << l;
  return lines;
}

// The fixture deck read; every test that changes it reads its own.
std::unique_ptr<DBDataSet> fixtureCase() {
  auto ds = keldCase();
  ds->fn_ReadInputFile(kFixture, nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile);
  return ds;
}

std::int16_t firstItemOf(RecordTypes& records, std::int16_t number) {
  for (std::int16_t r = 0; r < records.Count(); ++r)
    if (records.Item(r)->iRecNum == number) return records.Item(r)->iItemIndex;
  ADD_FAILURE() << "no record " << number;
  return 0;
}

// Value p of stream record `number` at level 1 of stream 0.
void setStream(DBDataSet& ds, std::int16_t number, std::int16_t p, float v) {
  ds.gfMixtureSprdShtData()->Item(
      0, static_cast<std::int16_t>(firstItemOf(*ds.gxtMixtureSprdShtRecords(), number) + p), v);
}

void putText(DBDataSet& ds, std::int16_t record, std::int16_t item, const std::string& text,
             std::int16_t intVal) {
  ItemDataType v;
  v.sStrVal(text);
  v.iIntVal(intVal);
  std::int16_t type = 0;
  ds.sb_PutInputValue(record, item, 0, 1, v, type, idsUser, true, false, false);
}

TEST(PropertyWriter, AComponentWithThreeLines402) {
  auto ds = fixtureCase();
  ASSERT_EQ(ds->NumberOf402Cards(1), 3);
  auto call = [&](std::int16_t line, std::int16_t sign) {
    return linesOf(*ds, [&] { sb_WritePPTableRecords(line, 1, sign, *ds, nullptr); });
  };
  const std::string header = pad64("401 COMP S ETHYLENE GLYCOL");
  // Data source 1: the user databank code field stays blank.
  EXPECT_EQ(call(1, 0),
            (std::vector<std::string>{header, card("402", ' ', {"1", "1", "2", "1", "", "0.9"})}));
  EXPECT_EQ(call(2, 0),
            (std::vector<std::string>{card("402", ' ', {"2", "1", "2", "1", "", "0.5"})}));
  EXPECT_EQ(call(3, 0), (std::vector<std::string>{
                            card("402", ' ', {"3", "1", "1", "1", "", "0.25"}),
                            card("403", ' ', {"62.068", "720.", "8.2E6", "325.", "0.5", "10."}),
                            card("404", ' ', {"470.", "480.", "1.0", "2.0"})}));
  // The sign flag writes the data source negative; its code stays 1.
  EXPECT_EQ(call(2, 1),
            (std::vector<std::string>{card("402", ' ', {"2", "1", "2", "-1", "", "0.5"})}));
  // The other components: one 402 line each, with the code of their source.
  EXPECT_EQ(linesOf(*ds, [&] { sb_WritePPTableRecords(1, 2, 0, *ds, nullptr); }),
            (std::vector<std::string>{pad64("401 COMP S WATER"),
                                      card("402", ' ', {"1", "2", "2", "3", "1", "0.08"})}));
  EXPECT_EQ(linesOf(*ds, [&] { sb_WritePPTableRecords(1, 3, 0, *ds, nullptr); }),
            (std::vector<std::string>{pad64("401 COMP S METHANOL"),
                                      card("402", ' ', {"1", "3", "2", "3", "33", "0.02"})}));
}

TEST(PropertyWriter, StreamTablesLeaveOutWhatIsNotGiven) {
  auto ds = keldCase();
  // Record 311: the first and the third line given, the second empty.
  for (std::int16_t p : {0, 1, 2, 3, 4, 5})
    setStream(*ds, 311, p, 10.0F * (p + 1));
  setStream(*ds, 311, 12, 140);
  setStream(*ds, 311, 13, 150);
  // Record 312 with gaps in both lines; 313 only on its second line.
  for (std::int16_t p : {0, 1, 3, 6, 8})
    setStream(*ds, 312, p, 1000.5F + p);
  setStream(*ds, 313, 7, 2.5);
  const std::vector<std::string> lines = linesOf(*ds, [&] { sb_Write311Data(0, 2, 1, *ds, nullptr); });
  EXPECT_EQ(lines, (std::vector<std::string>{card("311", ' ', {"10", "20", "30", "40", "50", "60"}),
                                             card("311", 'B', {"140", "150"}),
                                             card("312", ' ', {"1000.5", "1001.5", "", "1003.5"}),
                                             card("312", 'A', {"1006.5", "", "1008.5"}),
                                             card("313", 'A', {"", "2.5"})}));
  // The selection: 0 the records up to 323, 1 those from 321.
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 1, 1, *ds, nullptr); }), std::vector<std::string>{});
  setStream(*ds, 331, 0, 7);
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 0, 1, *ds, nullptr); }), lines);
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 1, 1, *ds, nullptr); }),
            (std::vector<std::string>{card("331", ' ', {"7"})}));
}

// The T-h-x override takes the engine's codes 1 to 6, its list ends at 5: a 6
// (the range check keeps it as a number) reads and is written as 6, not as
// the entry of another item that stands where a sixth would.
TEST(PropertyWriter, AnOverrideCodeNoEntryStoresIsWrittenAsItsNumber) {
  auto ds = keldCase();
  putText(*ds, 304, 18, "6", 6);
  ItemDataType v;
  std::int16_t type = 0;
  ds->sb_getInputValue(304, 18, 0, 1, v, type);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "6");
  EXPECT_EQ(v.iIntVal(), 6);
  int found = 0;
  for (const std::string& l : linesOf(*ds, [&] { sb_WritePPStreamRecords(0, 1, 0, 1, *ds, nullptr); }))
    if (l.rfind("304", 0) == 0) {
      ++found;
      EXPECT_EQ(l.substr(4, 10), "         6") << l;
    }
  EXPECT_EQ(found, 1);
}

TEST(PropertyWriter, TheLastLineOfRecord321IsAlwaysWritten) {
  auto ds = keldCase();
  for (std::int16_t p = 0; p < 8; ++p)
    setStream(*ds, 321, p, 20.0F + p);
  const std::vector<std::string> lines321{card("321", ' ', {"20", "21", "22", "23", "24", "25"}),
                                          card("321", 'A', {"26", "27"})};
  for (const char* choice : {"1", "2"}) {
    SCOPED_TRACE(std::string("304 item 18 ") + choice);
    putText(*ds, 304, 18, choice, static_cast<std::int16_t>(choice[0] - '0'));
    // No record 322: the held line still goes out.
    EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 1, 1, *ds, nullptr); }), lines321);
    // Record 322 only on its second line, then on both: the 321 lines come
    // first, once.
    setStream(*ds, 322, 6, 5);
    std::vector<std::string> expected = lines321;
    expected.push_back(card("322", 'A', {"5"}));
    EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 1, 1, *ds, nullptr); }), expected);
    setStream(*ds, 322, 0, 4);
    expected.insert(expected.end() - 1, card("322", ' ', {"4"}));
    EXPECT_EQ(linesOf(*ds, [&] { sb_Write311Data(0, 1, 1, *ds, nullptr); }), expected);
    setStream(*ds, 322, 0, 1E30F);
    setStream(*ds, 322, 6, 1E30F);
  }
}

TEST(PropertyWriter, ThreePhaseComponentsAndTheirCompositions) {
  auto ds = keldCase();
  SingleTypes& components = *ds->gfPhaseComponentData();
  const RecordType first = *ds->gxtPhaseComponentRecords()->Item(0);
  const std::int32_t n = ds->gxtPhaseComponentItems()->Count();
  auto component = [&](std::int16_t c, std::int16_t p, float v) {
    components.Item(0, static_cast<std::int16_t>(phaseComponentCell(first, n, 1, c, p)), v);
  };
  // The first with its values, the second numbered 0 (written "*"), the
  // third with none (its line written blank).
  component(0, 0, 1);
  component(0, 1, 62.068F);
  component(0, 2, 720);
  component(1, 0, 0);
  component(1, 1, 18.015F);
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write350Data(3, 0, 1, *ds, nullptr); }),
            (std::vector<std::string>{card("350", ' ', {"1", "62.068", "720"}),
                                      card("350", ' ', {"*", "18.015"}), pad64("350")}));

  SingleTypes& compositions = *ds->gfPhaseCompositionData();
  RecordTypes& records = *ds->gxtPhaseCompositionRecords();
  const std::int16_t vapour = static_cast<std::int16_t>(20 * records.Item(0)->iItemCount);
  for (std::int16_t j = 0; j < 3; ++j) {
    const std::int16_t at = records.Item(j)->iItemIndex;
    ASSERT_GE(records.Item(j)->iItemCount, 12);
    compositions.Item(0, at, 0.5F + j);                                  // the liquid at position 0
    compositions.Item(0, static_cast<std::int16_t>(at + 7), 0.25F + j);  // and at 7
    compositions.Item(0, static_cast<std::int16_t>(at + vapour + 6), 0.125F + j);  // vapour, 6
  }
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write351Data(3, 0, 1, *ds, nullptr); }),
            (std::vector<std::string>{card("351", ' ', {"0.5"}), card("351", 'A', {"", "0.25"}),
                                      card("352", ' ', {"1.5"}), card("352", 'A', {"", "1.25"}),
                                      card("353", ' ', {"2.5"}), card("353", 'A', {"", "2.25"}),
                                      card("371", 'A', {"0.125"}), card("372", 'A', {"1.125"}),
                                      card("373", 'A', {"2.125"})}));
}

TEST(PropertyWriter, TenPhaseComponentsAreAFailedSave) {
  auto ds = fixtureCase();
  const std::string path = ::testing::TempDir() + "/keld_ten_phases.KDI";
  {
    std::ofstream old(path, std::ios::binary);
    old << "the previous content";
  }
  ItemDataType v;
  v.iIntVal(10);
  v.sStrVal("10");
  std::int16_t type = 0;
  ds->sb_PutInputValue(304, 27, 0, 1, v, type, idsUser, true, false, false);
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_EQ(ds->sb_WriteInputData(path), 1);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text, gsMessages[79]);
  EXPECT_EQ(readText(path), "the previous content");
  EXPECT_THROW(sb_Write350Data(10, 0, 1, *ds, nullptr), DatabaseError);
  EXPECT_THROW(sb_Write351Data(10, 0, 1, *ds, nullptr), DatabaseError);
  // Nine still go.
  EXPECT_EQ(linesOf(*ds, [&] { sb_Write350Data(9, 0, 1, *ds, nullptr); }).size(), 9u);
  std::remove(path.c_str());
}

TEST(PropertyWriter, TheRecordListOfACombinedType) {
  auto ds = keldCase();
  for (bool stream : {true, false}) {
    RecordTypes& records = stream ? *ds->gxtPropertyRecords() : *ds->gxtCompRecords();
    ItemTypes& items = stream ? *ds->gxtPropertyItems() : *ds->gxtCompItems();
    RecordList& list = stream ? aiPropRecordList(*ds) : aiCompRecordList(*ds);
    int combined = 0;
    for (std::int16_t r = 0; r < records.Count(); ++r) {
      const RecordType type = *records.Item(r);
      std::set<std::int16_t> numbers{items.Item(type.iItemIndex)->iInpRecNum};
      for (std::int16_t i = 1; i < type.iItemCount; ++i) {
        const std::int16_t q =
            items.Item(static_cast<std::int16_t>(type.iItemIndex + i))->iInpRecNum;
        if (q != -1) numbers.insert(q);
      }
      if (numbers.size() < 2) continue;
      ++combined;
      const std::int16_t last = fn_iSortedRecordList(type.iItemCount, items, list, type.iItemIndex);
      ASSERT_EQ(last + 1, static_cast<int>(numbers.size())) << type.iRecNum;
      EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), list.begin())) << type.iRecNum;
    }
    EXPECT_GT(combined, 0) << (stream ? "stream" : "component") << " headers";
  }
}

}  // namespace
}  // namespace keld::datamodel::testing
