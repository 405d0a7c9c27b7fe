// The schema tables, the item tables, the tab tables and the watched lists.

#include <gtest/gtest.h>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

using testing::Bytes;

// The last definition wins here, the opposite of the item tables' RecordIndex, and a miss is
// answered with -1 rather than an exception.
TEST(NewItemTypes, IndexOfTakesTheLastDefinitionAndIsMinusOneOutsideTheRanges) {
  Bytes b;
  // The leading number is the highest position, not the count: 9 announces the ten items written
  // below.
  b.i16(9);
  const int numbers[10][2] = {{100, 1}, {100, 2}, {101, 1}, {101, 3}, {102, 1},
                              {101, 2}, {103, 1}, {103, 4}, {104, 1}, {101, 2}};
  for (const auto& n : numbers)
    b.item(n[0], n[1], 2, 0);
  DBReader f(b.s, "t");
  NewItemTypes items;
  items.GetFromDBFile(f);
  struct Case {
    int rec, item, position;
    const char* why;
  } cases[] = {
      {101, 2, 9, "two definitions at 5 and 9: the last"},
      {103, 4, 7, "a single definition"},
      {99, 1, -1, "below the lowest record"},
      {105, 1, -1, "above the highest record"},
      {101, 5, -1, "above the highest item"},
      {102, 3, -1, "inside the ranges, no definition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(items.IndexOf(static_cast<std::int16_t>(c.rec), static_cast<std::int16_t>(c.item)),
              c.position);
  }
  // Positions holds every definition of the record's item in table order.
  for (const auto& n : numbers) {
    // A record and item without a definition give a null pointer, so the pointer is asserted
    // before it is read.
    const auto* positions =
        items.Positions(static_cast<std::int16_t>(n[0]), static_cast<std::int16_t>(n[1]));
    ASSERT_NE(positions, nullptr);
    // A plain walk over the table builds the expected list independently of the index; for 101/2
    // it collects 5 and 9.
    std::vector<std::int16_t> scan;
    for (std::int16_t p = 0; p < items.Count(); ++p)
      if (items.Item(p)->RecordIs(static_cast<std::int16_t>(n[0]), static_cast<std::int16_t>(n[1])))
        scan.push_back(p);
    EXPECT_EQ(*positions, scan);
    // Both accessors must hand out the same object, so the addresses are compared, not the
    // contents.
    EXPECT_EQ(&items.itemAt(positions->front()), items.Item(positions->front()).get());
  }
  EXPECT_EQ(items.Positions(102, 3), nullptr);
  EXPECT_EQ(items.Positions(99, 1), nullptr);
  NewItemType fresh;
  EXPECT_TRUE(fresh.RecordIs(0, 0));
  // Reloading overwrites the definitions in place: the flags set at run time survive.
  items.Item(3)->Error = true;
  // A second reader starts again at the front of the same bytes. The reload finds ten items for
  // ten existing positions, which is the case where the objects are kept.
  DBReader again(b.s, "t");
  items.GetFromDBFile(again);
  EXPECT_TRUE(items.Item(3)->Error);
}

// Item takes a position counted from 0, while IndexKey takes either a number counted from 1 or a
// text key.
TEST(NewEnumTypes, AddAfterAndRemoveMoveTheValuesBehind) {
  NewEnumTypes enums;
  for (int k = 0; k < 10; ++k) {
    auto v = std::make_shared<NewEnumType>();
    v->sStoredVal = std::to_string(k);
    enums.Add(v);
  }
  auto v = std::make_shared<NewEnumType>();
  v->sStoredVal = "new";
  // The 4 is a position counted from 0: "new" lands at 5 and the old value "5" moves from 5 to 6.
  enums.AddAfter(v, 4);
  EXPECT_EQ(enums.Item(5)->sStoredVal, "new");
  EXPECT_EQ(enums.Item(6)->sStoredVal, "5");
  EXPECT_EQ(enums.Count(), 11);
  // Key 1 is the first entry, the value "0", so "1" moves to the front and 10 entries remain.
  enums.Remove(IndexKey(1L));
  EXPECT_EQ(enums.Item(0)->sStoredVal, "1");
  auto keyed = std::make_shared<NewEnumType>();
  enums.Add(keyed, "k");
  // A key can be used once. The refused entry must not stay in the list: the count goes from 10 to
  // 11 with the first "k" and is back at 10 after the removal.
  EXPECT_THROW(enums.Add(std::make_shared<NewEnumType>(), "k"), DatabaseError);
  enums.Remove(IndexKey(std::string("k")));
  EXPECT_EQ(enums.Count(), 10);
}

TEST(TabTables, EachBuildAppendsTheFormDescriptionsAndRewritesTheFirst) {
  auto ds = testing::fixtureDataSet();
  const std::int32_t n = ds->gxtForms()->Count();
  // Loading the fixture has already built the tab tables once, which is why the explicit build
  // below is the second and gives 2 * n.
  ASSERT_EQ(ds->gxtTabInfo()->Count(), n);
  ds->InitFormArrays();
  EXPECT_EQ(ds->gxtTabInfo()->Count(), 2 * n);
  // In this table the numeric key counts from 0, unlike the enumeration list: key 1 is the second
  // form.
  auto geometry = ds->gxtTabInfo()->Item(IndexKey(1L));
  EXPECT_EQ(geometry->sTabFormCaption, "Geometry");
  // Mode 1 (mask 1): the bundle record (calc-mode 4) is no tab.
  EXPECT_EQ(geometry->iNumTabs, 1);
  // Key n + 1 is the same form in the appended batch. Its tab count stays 0 because the build
  // counts tabs only in the first batch.
  EXPECT_EQ(ds->gxtTabInfo()->Item(IndexKey(static_cast<long>(n + 1)))->iNumTabs, 0);
  auto tab = ds->gxtEachTabInfo()->Item(1, 0);
  EXPECT_EQ(tab->sTabCaption, "Tubes");
  EXPECT_EQ(tab->iRecordNumber, 2);
  EXPECT_EQ(tab->iHelpIndex, 101);
  // The name search ignores case but does not trim, so a leading blank makes it miss.
  EXPECT_EQ(ds->gxtEachTabInfo()->IndexOfNamedTab(1, "TUBES"), 0);
  EXPECT_EQ(ds->gxtEachTabInfo()->IndexOfNamedTab(1, " Tubes"), -1);
  // With the mask of mode 1 set to 4, the bundle record's calc-mode 4 matches too, and the next
  // build counts two tabs instead of one. The mask has no effect on the tab tables until that
  // build.
  ds->CalculationModes(1, 4);
  ds->InitFormArrays();
  EXPECT_EQ(ds->gxtTabInfo()->Item(IndexKey(1L))->iNumTabs, 2);
}

// A form holds at most 26 tabs, at positions 0 to 25. The build fails on the next one and leaves
// what it has stored so far in place.
TEST(TabTables, The27thTabOfAFormFails) {
  Bytes b;
  // Highest position 26, hence 27 records, all of them tabs of form 0.
  b.i16(26);
  for (int k = 0; k < 27; ++k)
    b.record(0, "Tab " + std::to_string(k), 1, 0);
  DBReader f(b.s, "t");
  auto records = std::make_shared<NewRecordTypes>();
  records->GetFromDBFile(f);
  Bytes fb;
  fb.i16(0).form("Only");
  DBReader ff(fb.s, "t");
  DBDataSet ds;
  ds.gxtRecords(records);
  ds.gxtForms()->GetFromDBFile(ff);
  EXPECT_THROW(ds.sb_BuildFormTabInfo(), DatabaseError);
  // The tables are read after the exception: tab 25 is the last one stored, and the count stands
  // at 26, not 27.
  EXPECT_EQ(ds.gxtEachTabInfo()->Item(0, 25)->sTabCaption, "Tab 25");
  EXPECT_EQ(ds.gxtTabInfo()->Item(IndexKey(0L))->iNumTabs, 26);
}

TEST(TabTables, AGridTabOfCurvesTestsOnlyItsFirstThreeItems) {
  // A grid tab of nine items whose first is a curve item of record 710: only
  // the first three are looked at.
  Bytes b;
  // Two records: "Curves" covers nine items from position 0, and "Other" covers the single item at
  // position 9.
  b.i16(1).record(0, "Curves", 9, 0, 0, 2).record(0, "Other", 1, 9);
  b.i16(9);
  for (int k = 0; k < 3; ++k)
    b.item(710, k + 1, 2, 0, "Curve value");
  for (int k = 3; k < 10; ++k)
    b.item(711, k, 2, 0, "Later");
  // A highest position of -1 stands for an empty table. Nine empty tables have to precede the
  // forms, since the databank is read strictly in order.
  b.i16(-1);
  for (int t = 0; t < 8; ++t)
    b.i16(-1);
  b.i16(0).form("Fins");
  DBDataSet ds;
  ds.loadCompiledDatabank(b.s, "t");
  // Only items 0 to 2 leave basic mode. Items 3 to 8 of the same tab keep it, so a check that went
  // past the third item would find the tab visible.
  for (int k = 0; k < 3; ++k)
    ds.gxtItems()->Item(static_cast<std::int16_t>(k))->iBasicMode = 0;
  struct Case {
    bool basic;
    int mode0;
    bool visible;
    const char* why;
  } cases[] = {
      {false, 1, true, "all shown outside basic mode"},
      {true, 1, false,
       "the first three are not for basic mode; later ones are, and are not looked at"},
      {false, 0, false, "the first three have no tab (iMode 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The data set is shared by the cases, so each case sets both the basic mode and the three
    // iMode values instead of relying on the case before.
    ds.BasicMode = c.basic;
    for (int k = 0; k < 3; ++k)
      ds.gxtItems()->Item(static_cast<std::int16_t>(k))->iMode = static_cast<std::int16_t>(c.mode0);
    EXPECT_EQ(ds.CheckTabVisibility(0, 0), c.visible);
  }
  ds.BasicMode = true;
  // Position 9 is the only item of "Other", so no item is left that could show the tab in basic
  // mode.
  ds.gxtItems()->Item(9)->iBasicMode = 0;
  EXPECT_FALSE(ds.CheckTabVisibility(0, 1)) << "a tab whose items all have iBasicMode 0";
}

TEST(ItemTables, The700BlockGrowsInStepsOfSix) {
  auto ds = testing::fixtureDataSet();
  auto t = ds->gxt700Data();
  EXPECT_EQ(t->Count(), 4 + 45);
  EXPECT_EQ(trimBlanks(ds->gxtItems()->Item(t->Item(1)->iItemIndex())->sLabel), "Reynolds number");
  for (int item = 1; item <= 6; ++item) {
    std::int16_t p0 = t->RecordIndex(710, static_cast<std::int16_t>(item));
    ASSERT_GE(p0, 0) << item;
    // The same item returns every six positions. With p0 = 1, the eight steps would visit 1, 7, 13
    // and so on up to 43.
    for (int s = 0; s <= 7; ++s) {
      auto v = t->Item(static_cast<std::int16_t>(p0 + 6 * s));
      EXPECT_TRUE(v->RecordIs(710, static_cast<std::int16_t>(item))) << item << " step " << s;
    }
  }
}

TEST(ItemTables, TheFurnSectionsAndTheRecordsTheyShare) {
  auto ds = testing::fixtureDataSet("FURN", 2, 2);
  auto t = ds->gxt800Data();
  std::int16_t k = t->RecordIndex(810, 2);
  ASSERT_GE(k, 0);
  // The first argument is the repetition, and it is added to the record number: 810 + 7 = 817,
  // while repetition 0 stays at 810.
  EXPECT_EQ(t->Item(7, k)->iInpRecNum(), 817);
  EXPECT_EQ(t->Item(0, k)->iInpRecNum(), 810);
  // Record 820 has no entries of its own for this item and is answered with the position of 810;
  // record 850, below, has its own.
  EXPECT_EQ(t->RecordIndex(820, 3), t->RecordIndex(810, 3));
  EXPECT_GE(t->RecordIndex(820, 3), 0) << "a definition without a tab passes in the 800 table";
  EXPECT_GE(t->RecordIndex(850, 3), 0);
  EXPECT_NE(t->RecordIndex(850, 3), t->RecordIndex(810, 3));
  // In a standard table of FURN the lack of a tab does not excuse the mode.
  EXPECT_EQ(ds->gxtGeomData()->RecordIndex(101, 6), -1);
  // Only the name changes and nothing is reloaded, so the look-up must consult the program name
  // each time it is called.
  ds->ProgramName("KELD");
  EXPECT_GE(ds->gxtGeomData()->RecordIndex(101, 6), 0);
}

TEST(ItemTables, RecordIndexTakesTheFirstDefinitionValidInTheMode) {
  auto ds = testing::fixtureDataSet("KELD", 2, 2);
  auto geom = ds->gxtGeomData();
  std::int16_t p = geom->RecordIndex(101, 3);
  EXPECT_EQ(trimBlanks(ds->gxtItems()->Item(geom->Item(p)->iItemIndex())->sLabel),
            "Tube length (rating)");
  // With the mode ignored the answer is still p, although position p - 1 defines the same item and
  // is the one mode 1 receives below.
  geom->IgnoreModeForRecordIndex = true;
  EXPECT_EQ(geom->RecordIndex(101, 3), p);
  ds->CalculationMode(1);
  ds->CalculationModes(1, 1);
  // The flag has to be cleared again, or the new mode and its mask would not take part in the
  // look-up.
  geom->IgnoreModeForRecordIndex = false;
  EXPECT_EQ(geom->RecordIndex(101, 3), p - 1);
  EXPECT_EQ(geom->Item(3, p)->fFloatVal(), 9.0f) << "a repetition starts as its template";
  // Repetition 3 is an object of its own, so writing to it leaves the template alone; asking for
  // it twice gives the same object.
  EXPECT_NE(geom->Item(3, p), geom->Item(0, p));
  EXPECT_EQ(geom->Item(3, p), geom->Item(3, p));
  EXPECT_EQ(geom->Item(0, 5), geom->Item(5));
  EXPECT_THROW(geom->SetGridWidth(10), DatabaseError);
  ItemStdDataTypes empty;
  // An empty table answers -1 even when a data set is passed to it.
  EXPECT_EQ(empty.RecordIndex(101, 1, ds.get()), -1);
}

TEST(WatchedList, RelaysChangesWithTheEntryPositionWhileTheListExists) {
  auto a = std::make_shared<ItemDataType>(), b = std::make_shared<ItemDataType>(),
       c = std::make_shared<ItemDataType>();
  for (auto& v : {a, b, c})
    v->bEventIfModified = true;
  std::vector<std::pair<int, ItemDataType*>> first, second;
  {
    auto list = colDataItems::create();
    auto other = colDataItems::create();
    list->ChildChanged.connect([&](std::int32_t& n, ItemDataType& item) {
      first.push_back({n, &item});
    });
    other->ChildChanged.connect([&](std::int32_t& n, ItemDataType& item) {
      second.push_back({n, &item});
    });
    // The same item may be in a list more than once. b stands at positions 2 and 4, so one change
    // is relayed twice, with positions counted from 1.
    list->Add(a), list->Add(b), list->Add(c), list->Add(b);
    other->Add(b);
    b->iIntVal(5);
    EXPECT_EQ(first, (std::vector<std::pair<int, ItemDataType*>>{{2, b.get()}, {4, b.get()}}));
    EXPECT_EQ(second, (std::vector<std::pair<int, ItemDataType*>>{{1, b.get()}}));
  }
  first.clear();
  second.clear();
  // The items outlive both lists. A change or an explicit raise must then reach no handler, since
  // the relays ended with the lists.
  b->iIntVal(6);
  a->RaiseModifiedEvent();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  LocalDataItem entry;
  auto list = colDataItems::create();
  entry.SetParentPointer(list);
  try {
    // Setting the parent a second time fails even when it is the same list.
    entry.SetParentPointer(list);
    ADD_FAILURE();
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::PointerAlreadyInitialized);
    EXPECT_STREQ(e.what(), "Pointer already initialized");
  }
}

TEST(TypedTables, BoundsAfterReDimension) {
  DataTypes d;
  EXPECT_THROW(d.Count(), DatabaseError);
  // The dimensions are highest indices, not sizes: Item(15, 40) is valid and row 16 is the first
  // outside. Before this call even Count throws.
  d.ReDimension(15, 40);
  EXPECT_EQ(d.Count(), 15);
  EXPECT_NO_THROW(d.Item(15, 40));
  EXPECT_THROW(d.Item(16, 0), DatabaseError);
  SingleTypes s;
  s.ReDimension(2, 3);
  EXPECT_EQ(s.Item(2, 3), 0.0f);
  s.Item(2, 3, 1.5f);
  EXPECT_EQ(s.Item(2, 3), 1.5f);
  EXPECT_THROW(s.Item(3, 0), DatabaseError);
  // Fill sets what Item would, cell by cell, and a fill past the table sets
  // the cells before the first outside it and then fails there.
  s.Fill(1, 3, 7.0f);
  for (int r = 0; r <= 2; ++r)
    for (int k = 0; k <= 3; ++k)
      EXPECT_EQ(s.Item(static_cast<std::int16_t>(r), static_cast<std::int16_t>(k)),
                r <= 1 ? 7.0f : (k == 3 ? 1.5f : 0.0f));
  // Column 4 is outside. Row 0 gets 9 in columns 0 to 3, then the fill fails before it reaches row
  // 1, which keeps its 7.
  EXPECT_THROW(s.Fill(1, 4, 9.0f), DatabaseError);
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(s.Item(0, static_cast<std::int16_t>(k)), 9.0f);
  EXPECT_EQ(s.Item(1, 0), 7.0f) << "the fill stopped at stream 0's fifth cell";
  SingleTypes unsized;
  EXPECT_THROW(unsized.Fill(0, 0, 1.0f), DatabaseError);
  EXPECT_NO_THROW(unsized.Fill(0, -1, 1.0f)) << "nothing to fill";
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

TEST(ItemTables, ATableAHostGivesReadsItsDataSetAndAnOrphanFailsCleanly) {
  DBDataSet ds;
  auto table = std::make_shared<ItemStdDataTypes>();
  ds.gxtGeomData(table);
  EXPECT_EQ(table->dataSet(), &ds);
  Item700DataTypes orphan;
  // Without a data set a look-up finds nothing, whereas loading a record or a table throws.
  EXPECT_EQ(orphan.RecordIndex(710, 1), -1);
  ItemDataType v;
  std::int16_t type = 0;
  EXPECT_THROW(orphan.fniLoadRecord(710, 1, 0, 0, v, type), DatabaseError);
  Bytes b;
  // Even a table announced as empty cannot be loaded without a data set.
  b.i16(-1);
  DBReader f(b.s, "t");
  EXPECT_THROW(orphan.GetFromDBFile(f), DatabaseError);
}

}  // namespace
}  // namespace keld::datamodel
