// The databank loaders over byte fixtures written here: the counting rules of
// every table, the program adjustments, the property-point expansion, and
// files that end early or hold a bad position.

#include <gtest/gtest.h>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

using testing::Bytes;

// A small but complete compiled databank: two records on one form, four
// items, two enumeration values, start data and geometry values.
Bytes smallBank(int itemEnumIndex = 0, int templateItemIndex = 3) {
  Bytes b;
  // The leading number is the highest index, so 1 announces two records. The last two arguments of
  // a record are its item count and the index of its first item: "Tubes" has two items from index
  // 2.
  b.i16(1).record(0, "Start", 2, 0).record(0, "Tubes", 2, 2);
  // Four items follow for N = 3. "Layout" refers to 2 enumeration values from itemEnumIndex on,
  // which with the default 0 exactly covers the two values written below it.
  b.i16(3)
      .item(0, 1, 0, 0)
      .item(0, 2, 0, 0)
      .item(101, 3, 2, 1, "Pitch")
      .item(101, 4, 3, 1, "Layout", 2, itemEnumIndex);
  b.i16(1).enumValue("A", "Layout A").enumValue("B", "Layout B", 1);
  b.i16(1).value(0, 1, 0, 5).value(0, 2, 1, 6);  // start data
  b.i16(-1);                                     // options
  // templateItemIndex must point at one of the item definitions 0 to 3. The default 3 is the
  // "Layout" item, whose stored value "B" is the second enumeration value.
  b.i16(1).value(101, 3, 2, 0, 0.05f, "0.05").value(101, 4, templateItemIndex, 1, 0, "B");
  // Every table needs its count even when it is empty; -1 says that no entries follow.
  for (int t = 0; t < 5; ++t)
    b.i16(-1);  // process, 500, 600, 700, 800
  b.i16(0).form("Geometry");
  return b;
}

// For most of these tables N is the highest index, so N + 1 entries follow and -1 means none. The
// new-style record table differs at 0: N = 1 holds two records, but N = 0 holds none. The numbers
// written behind a table, such as 1234, show that the reader stopped at the right byte.
TEST(DatabankTables, CountingRulesOfEveryTable) {
  {
    SCOPED_TRACE("a record table with N = 0 is empty and the next table starts after its count");
    Bytes b;
    b.i16(0).i16(1234);
    DBReader f(b.s, "t");
    NewRecordTypes records;
    records.GetFromDBFile(f);
    // Asking an empty record table for its count raises an error, while an empty enumeration table
    // answers 0.
    EXPECT_THROW(records.Count(), DatabaseError);
    EXPECT_EQ(f.i16(), 1234);
  }
  {
    SCOPED_TRACE("an item table with N = 3 holds four definitions");
    Bytes b;
    b.i16(3).item(101, 1, 2, 0).item(101, 2, 2, 0).item(102, 1, 2, 0).item(102, 5, 2, 0, "Last");
    DBReader f(b.s, "t");
    NewItemTypes items;
    items.GetFromDBFile(f);
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(trimBlanks(items.Item(3)->sLabel), "Last");
    EXPECT_EQ(f.left(), 0u);
  }
  {
    SCOPED_TRACE("an enumeration table with N = 0 holds one value, with N = -1 none");
    Bytes b;
    b.i16(0).enumValue("ONE").i16(-1).i16(77);
    DBReader f(b.s, "t");
    NewEnumTypes enums;
    enums.GetFromDBFile(f);
    EXPECT_EQ(enums.Count(), 1);
    // The second load into the same object replaces the first: the count falls from 1 to 0 instead
    // of staying at 1.
    enums.GetFromDBFile(f);
    EXPECT_EQ(enums.Count(), 0);
    EXPECT_EQ(f.i16(), 77);
  }
  {
    SCOPED_TRACE("a variable text of length 0 takes its two length bytes");
    Bytes b;
    b.i16(1).record(0, "R0", 0, 0, 0, 1, "").record(0, "R1", 0, 0, 0, 1, "Heads").i16(99);
    DBReader f(b.s, "t");
    NewRecordTypes records;
    records.GetFromDBFile(f);
    EXPECT_EQ(records.Item(0)->sColumnHeading, "");
    EXPECT_EQ(records.Item(1)->sColumnHeading, "Heads");
    EXPECT_EQ(f.i16(), 99);
  }
  {
    SCOPED_TRACE(
        "a form table with N = 0 holds one form; an old-style record table is a true count");
    Bytes b;
    // Both counting rules meet here: 0 yields one form, while the 4 that follows yields exactly
    // four old-style records, numbered 301 to 304.
    b.i16(0).form("").i16(4);
    for (int k = 0; k < 4; ++k)
      b.oldRecord("R", 301 + k, 301 + k, 0, 0);
    DBReader f(b.s, "t");
    TabbedForms forms;
    forms.GetFromDBFile(f);
    EXPECT_EQ(forms.Count(), 1);
    RecordTypes records;
    records.GetFromDBFile(f);
    EXPECT_EQ(records.Count(), 4);
    EXPECT_EQ(records.Item(3)->iRecNum, 304);
  }
}

TEST(DatabankTables, PropertyPointsExpandEachRecordIntoItsPoints) {
  Bytes b;
  // The header gives the 20 items after the expansion and the 10 points of each property, so just
  // two records are stored and each becomes ten items.
  b.i16(20).i16(10).oldItem("Temp", 2, 1, 10).oldItem("Heat", 2, 5, 8);
  DBReader f(b.s, "t");
  ItemTypes items;
  items.PropertyPoints(true);
  items.GetFromDBFile(f);
  ASSERT_EQ(items.Count(), 20);
  EXPECT_EQ(items.NumberOfPropertyPoints(), 10);
  // Each point lies one field width after the one before: Temp starts at 1 with width 10, Heat at
  // 5 with width 8. The offset returns to the start at every sixth position of the whole table,
  // not of the property. Heat begins at position 10, so it has 5 and 13, starts again at 5 for
  // position 12, and once more for position 18.
  const int offsets[20] = {1, 11, 21, 31, 41, 51, 1,  11, 21, 31,
                           5, 13, 5,  13, 21, 29, 37, 45, 5,  13};
  // The first point of a property is labelled 1, and a later one takes its position in the whole
  // table plus 2. Position 1 is therefore "Temp3" and position 11 is "Heat13"; there is no
  // "Temp2".
  const char* labels[20] = {"Temp1",  "Temp3",  "Temp4",  "Temp5",  "Temp6",  "Temp7",  "Temp8",
                            "Temp9",  "Temp10", "Temp11", "Heat1",  "Heat13", "Heat14", "Heat15",
                            "Heat16", "Heat17", "Heat18", "Heat19", "Heat20", "Heat21"};
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(items.Item(static_cast<std::int16_t>(k))->iInpOffset, offsets[k]);
    EXPECT_EQ(items.Item(static_cast<std::int16_t>(k))->sLabel, labels[k]);
  }
  ItemTypes plain;
  EXPECT_EQ(plain.NumberOfPropertyPoints(), 0);
}

TEST(DatabankLoad, TheProgramGirdTakesItsFourItemsAsTexts) {
  Bytes b;
  b.i16(1).record(0, "Start", 2, 0).record(0, "Tubes", 5, 2);
  // Seven items for N = 6: two for the start record and five for "Tubes", matching the count and
  // first index given in its record.
  b.i16(6)
      .item(0, 1, 0, 0)
      .item(0, 2, 0, 0)
      .item(101, 3, 2, 1)
      .item(101, 4, 2, 1)
      .item(103, 3, 2, 1);
  b.item(103, 4, 2, 1).item(103, 5, 2, 1);
  b.i16(-1);
  for (int t = 0; t < 8; ++t)
    b.i16(-1);
  b.i16(0).form("F");
  testing::installNoDefaultFill();
  DBDataSet ds;
  // The name is set before the load, because the items are adjusted for the program while the
  // databank is loaded.
  ds.ProgramName("GIRD");
  ds.loadCompiledDatabank(b.s, "GIRDdb.dat");
  struct Case {
    int position, type, size;
  } cases[] = {{2, 5, 10}, {3, 5, 10}, {4, 6, 10}, {5, 6, 10}, {6, 2, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(ds.gxtItems()->Item(static_cast<std::int16_t>(c.position))->iDataType, c.type);
    EXPECT_EQ(ds.gxtItems()->Item(static_cast<std::int16_t>(c.position))->iInpSize, c.size);
  }
}

TEST(DatabankLoad, AFaultyFileFailsWithItsMessageAndLeavesTheLoadedDataSetAsItWas) {
  DBDataSet ds;
  ds.loadCompiledDatabank(smallBank().s, "FIXdb.dat");
  ASSERT_EQ(ds.gxtItems()->Count(), 4);
  // Holds the entry itself, so the later comparison fails if the table was rebuilt, even with
  // equal contents.
  auto before = ds.gxtGeomData()->Item(0, 1);
  struct Case {
    std::string bytes;
    // The cases fail at different depths. The item count is checked against the bytes left, the
    // shortened form is found at the very end of the file, and the two index cases are complete
    // files with a bad position: 5 + 2 goes past 2 values, and 9 past 4 items. Even after the
    // earlier tables were read, nothing of the failed load may show in the data set.
    const char* message;
  } cases[] = {
      {smallBank().s.substr(0, 300),
       "FIXdb.dat: item definitions: 4 records do not fit in the 168 bytes left"},
      {smallBank().s.substr(0, smallBank().s.size() - 3),
       "FIXdb.dat: tabbed forms, record 0: the file ends early"},
      {smallBank(5).s, "FIXdb.dat: item definitions, record 3: iEnumIndex 5 + 2 lies outside the 2 "
                       "enumeration values"},
      {smallBank(0, 9).s,
       "FIXdb.dat: geometry, record 1: iItemIndex 9 lies outside the 4 item definitions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ds.loadCompiledDatabank(c.bytes, "FIXdb.dat");
      ADD_FAILURE() << "the load succeeded";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::File);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(ds.gxtItems()->Count(), 4);
    EXPECT_EQ(ds.gxtGeomData()->Item(0, 1), before);
    EXPECT_EQ(trimBlanks(ds.gxtGeomData()->Item(0, 1)->sStrVal()), "B");
    EXPECT_EQ(ds.gxtEnums()->Count(), 2);
  }
}

// A file that is not there is an ordinary answer, false, whereas a file with faulty contents
// raises an error.
TEST(DatabankLoad, AMissingFileReturnsFalseAndTouchesNothing) {
  DBDataSet ds;
  EXPECT_FALSE(ds.sb_ReadCompiledDatabank("/nonexistent/KELDdb.dat"));
  EXPECT_FALSE(ds.sb_ReadPPPCompiledDataBank("/nonexistent/pppdb.dat"));
  EXPECT_FALSE(ds.hasItemDefinitions());
}

TEST(DatabankLoad, IgnoreEventsIsTrueExactlyDuringTheDefaultFill) {
  testing::installNoDefaultFill();
  DBDataSet ds;
  std::vector<bool> seen;
  // The hook samples the flag while the fill is running. The expected list with a single true also
  // proves that one load runs the fill once.
  ds.onDefaultFill = [&](DBDataSet& d) { seen.push_back(d.IgnoreEvents()); };
  EXPECT_FALSE(ds.IgnoreEvents());
  EXPECT_TRUE(ds.sb_ReadPPPCompiledDataBank(KELD_FIXTURE_PPP));
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(ds.IgnoreEvents());
  // A default fill that fails passes its error on, and IgnoreEvents is
  // False again.
  readerWriterSeams().sb_InitDefaultData = [](DBDataSet&) {
    raise(ErrorKind::NotInBuild, "sb_InitDefaultData is not in this build");
  };
  try {
    ds.sb_ReadPPPCompiledDataBank(KELD_FIXTURE_PPP);
    ADD_FAILURE() << "the default fill succeeded";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::NotInBuild);
    EXPECT_STREQ(e.what(), "sb_InitDefaultData is not in this build");
  }
  EXPECT_FALSE(ds.IgnoreEvents());
  // The raising stub would otherwise remain for later tests in this process.
  resetReaderWriterSeams();
}

}  // namespace
}  // namespace keld::datamodel
