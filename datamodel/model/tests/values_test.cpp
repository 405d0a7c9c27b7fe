// Value get and put over every record group of the fixture databank, and the
// lookup and number-text helpers of the data set.

#include <gtest/gtest.h>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "test_support.h"

namespace keld::datamodel {
namespace {

// The outcome of one get, with the text already trimmed so that it compares directly with a
// literal.
struct Got {
  std::int16_t integer;
  float real;
  std::string text;
  std::int16_t type;
  eItemDataSource source;
};

// Each output starts with a value that no test expects, so a field the get leaves alone is told
// from one it sets. A type of -7 in the result means that the type was not written.
Got get(DBDataSet& ds, int rec, int item, int index = 0, int step = 0) {
  ItemDataType v;
  v.sStrVal("junk");
  v.iIntVal(99);
  v.fFloatVal(9.5f);
  std::int16_t type = -7;
  ds.sb_getInputValue(static_cast<std::int16_t>(rec), static_cast<std::int16_t>(item),
                      static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), v, type);
  return {v.iIntVal(), v.fFloatVal(), trimBlanks(v.sStrVal()), type, v.Source()};
}

// The last three flags come in another order than in sb_PutInputValue: here convert, map,
// messages, there messages, convert, map. The caller's value is a local copy, so a converted
// result is seen only by getting it back.
void put(DBDataSet& ds, int rec, int item, int index, int step, std::int16_t integer, float real,
         const std::string& text, eItemDataSource source = idsUser, bool convert = false,
         bool map = false, bool messages = false) {
  ItemDataType v;
  v.iIntVal(integer);
  v.fFloatVal(real);
  v.sStrVal(text);
  std::int16_t type = 0;
  ds.sb_PutInputValue(static_cast<std::int16_t>(rec), static_cast<std::int16_t>(item),
                      static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), v, type,
                      source, messages, convert, map);
}

TEST(GetAndPut, RecordsOfNoTableGiveTheResetValueAndStoreNothing) {
  auto ds = testing::fixtureDataSet();
  // With an empty script any box fails the test. The puts below do ask for messages, so this shows
  // that such records are passed over in silence.
  testing::ScriptedPrompt prompt;
  for (int rec : {350, 950, 311, 399}) {
    SCOPED_TRACE(rec);
    Got g = get(*ds, rec, 1);
    EXPECT_EQ(g.integer, 0);
    EXPECT_EQ(g.real, 0.0f);
    EXPECT_EQ(g.text, "");
    EXPECT_EQ(g.type, -7) << "the type is not set";
    put(*ds, rec, 1, 0, 0, 5, 5, "5", idsUser, false, false, true);
  }
  EXPECT_EQ(get(*ds, 300, 1).real, 1000000.0f) << "record 300 lives in the 500 block";
  Got minus = get(*ds, -3, 1);
  EXPECT_EQ(minus.text, "") << "no template: the reset value, not the first template's";
  EXPECT_EQ(minus.integer, 0);
}

TEST(GetAndPut, ThePhysicalPropertyRecordsAndNeedPPP) {
  auto ds = testing::fixtureDataSet();
  ds->NeedPPP(false);
  // NeedPPP holds back the read and not the write: the value is stored now and appears once the
  // flag is on.
  put(*ds, 305, 0, 2, 1, 0, 1.5E-3f, "0.0015");
  Got off = get(*ds, 305, 0, 2, 1);
  EXPECT_EQ(off.real, 0.0f);
  EXPECT_EQ(off.type, -7);
  ds->NeedPPP(true);
  Got on = get(*ds, 305, 0, 2, 1);
  EXPECT_EQ(on.real, 1.5E-3f) << "the put stored it all the same";
  EXPECT_EQ(on.text, "0.0015");
  EXPECT_EQ(on.type, 2);
  // Record 306 is found through the combined record 305 to 306 by its item.
  put(*ds, 306, 1, 2, 1, 0, 0.6f, "0.6");
  EXPECT_EQ(get(*ds, 306, 1, 2, 1).real, 0.6f);
  // A component enumeration value above 40 keeps its text out.
  put(*ds, 401, 1, 0, 2, 41, 0, "WATER");
  Got comp = get(*ds, 401, 1, 0, 2);
  EXPECT_EQ(comp.integer, 41);
  EXPECT_EQ(comp.text, "");
  // Enumeration value 1 is put without a text and is given the text of its entry, AIR.
  put(*ds, 401, 1, 0, 3, 1, 0, "");
  EXPECT_EQ(get(*ds, 401, 1, 0, 3).text, "AIR");
  // A record no definition names: the box, and nothing read or stored.
  testing::ScriptedPrompt prompt({2, 1});
  // The get takes the first scripted answer, 2, and the put the second, 1. That is why the last
  // message answer is 1 at the end.
  Got none = get(*ds, 303, 1, 0, 1);
  EXPECT_EQ(none.text, "");
  put(*ds, 303, 1, 0, 1, 3, 3, "3");
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].text, "LD Input Line 303 is illegal.\r\nThe line is removed.\r\n");
  EXPECT_EQ(prompt.boxes[0].title, "Informative Message 2");
  EXPECT_EQ(prompt.boxes[0].flags, 65);
  EXPECT_EQ(ds->LastMessageAnswer(), 1);
}

TEST(GetAndPut, StepsSourcesAndTexts) {
  auto ds = testing::fixtureDataSet();
  {
    SCOPED_TRACE("record 0 ignores the step on put but not on get");
    // The put lands on item 1 itself despite step 2, so the plain get finds 42 there.
    put(*ds, 0, 1, 0, 2, 42, 0, "");
    EXPECT_EQ(get(*ds, 0, 1).integer, 42);
    EXPECT_EQ(get(*ds, 0, 1, 0, 2).integer, 13) << "twelve positions on: item 13's template";
  }
  {
    SCOPED_TRACE("a default does not overwrite the user's value");
    put(*ds, 101, 1, 1, 0, 0, 0.03f, "0.03", idsUser);
    // A default comes second here on purpose: it is dropped because the stored value is the
    // user's. The clone source at index 2 is stored as given.
    put(*ds, 101, 1, 1, 0, 0, 0.05f, "0.05", idsDefault);
    Got g = get(*ds, 101, 1, 1);
    EXPECT_EQ(g.real, 0.03f);
    EXPECT_EQ(g.source, idsUser);
    put(*ds, 101, 1, 2, 0, 0, 0.05f, "0.05", idsUserClone);
    EXPECT_EQ(get(*ds, 101, 1, 2).source, idsUserClone);
  }
  // The stored text is written from the real with seven significant digits and not copied, so "x"
  // with 1234567.5 gives 1234568. A "*" stays and blanks become an empty text.
  struct Text {
    float real;
    const char* in;
    const char* stored;
  } texts[] = {
      {0.25f, "0.25", "0.25"},    {0.1234567891f, "x", "0.1234568"}, {1, "1", "1"},
      {0.001f, "0.001", "0.001"}, {-0.5f, "-0.5", "-0.5"},           {2.5f, "*", "*"},
      {2.5f, "  ", ""},           {1234567.5f, "x", "1234568"},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.stored);
    put(*ds, 101, 5, 3, 0, 0, t.real, t.in);
    Got g = get(*ds, 101, 5, 3);
    EXPECT_EQ(g.text, t.stored);
    // For a "*" or a blank text the real is dropped too: 2.5 goes in and 0 comes back.
    EXPECT_EQ(g.real,
              std::string(t.stored).empty() || std::string(t.stored) == "*" ? 0.0f : t.real);
  }
  {
    SCOPED_TRACE("the last-loaded item");
    get(*ds, 101, 1);
    // A get also leaves the properties of the item it loaded on the data set, so these checks
    // depend on the get just before them.
    EXPECT_EQ(ds->HelpIndex(), 1011);
    EXPECT_EQ(ds->InputSize(), 10);
    EXPECT_EQ(ds->PositionInTable(), 4);
    EXPECT_EQ(ds->gxtItems()->Item(ds->ItemIndex())->iItemNumber, 1);
    get(*ds, 101, 2);
    EXPECT_EQ(ds->EnumDisplayValue(), "Carbon steel");
    get(*ds, 1, 1);
    EXPECT_EQ(ds->EnumDisplayValue(), "Carbon steel") << "kept through other records";
  }
}

TEST(GetAndPut, EnumerationsTextsAndMarks) {
  auto ds = testing::fixtureDataSet();
  {
    SCOPED_TRACE("mapping: the last match wins, no match changes nothing");
    // With mapping on, the text decides: the integer 0 is passed, but CS is looked up and gives 2.
    put(*ds, 101, 2, 1, 0, 0, 0, "CS", idsUser, false, true);
    EXPECT_EQ(get(*ds, 101, 2, 1).integer, 2);
    // An unknown text leaves the stored 2 alone, although the integer passed is 1.
    put(*ds, 101, 2, 1, 0, 1, 0, "XX", idsUser, false, true);
    EXPECT_EQ(get(*ds, 101, 2, 1).integer, 2);
    // Without mapping the integer decides, and the text passed is replaced by the one of entry 1.
    put(*ds, 101, 2, 1, 0, 1, 0, "ignored", idsUser, false, false);
    Got g = get(*ds, 101, 2, 1);
    EXPECT_EQ(g.integer, 1);
    EXPECT_EQ(g.text, "SS");
  }
  {
    SCOPED_TRACE("a text put flips the integer and raises Modified once");
    std::int16_t p = ds->gxtProcessData()->RecordIndex(201, 4);
    auto stored = ds->gxtProcessData()->Item(1, p);
    // The handler is connected to the stored object itself, so it sees what a put does to it. The
    // test sets the flag first so that the put raises the event.
    stored->bEventIfModified = true;
    int events = 0;
    stored->Modified.connect([&](ItemDataType&) { ++events; });
    std::int16_t before = stored->iIntVal();
    put(*ds, 201, 4, 1, 0, 0, 0, "Water");
    EXPECT_EQ(stored->iIntVal(), before == 0 ? 1 : 0);
    EXPECT_EQ(events, 1);
    // The same text put again still flips the integer and raises the event. A put counts as a
    // change whether or not the text differs.
    put(*ds, 201, 4, 1, 0, 0, 0, "Water");
    EXPECT_EQ(stored->iIntVal(), before);
    EXPECT_EQ(events, 2);
  }
  {
    SCOPED_TRACE("the 710 marks");
    ds->Record710State.fill(0);
    ds->Record710State[3] = -1;
    ds->Record710State[4] = -1;
    // A put to record 710 turns the mark of its own index from -1 to 1. The put to record 701 at
    // index 4 leaves that mark as it was.
    put(*ds, 710, 1, 3, 0, 0, 2000, "2000");
    put(*ds, 701, 1, 4, 0, 2, 0, "2");
    EXPECT_EQ(ds->Record710State[3], 1);
    EXPECT_EQ(ds->Record710State[4], -1);
    // Index 21 ends in an exception, and the value put earlier at index 3 is still there
    // afterwards.
    EXPECT_THROW(put(*ds, 710, 1, 21, 0, 0, 1, "1"), DatabaseError);
    EXPECT_EQ(get(*ds, 710, 1, 3).real, 2000.0f);
    EXPECT_EQ(get(*ds, 710, 4, 3, 1).real, 1000.0f) << "step 1 of the fourth curve item";
  }
  {
    SCOPED_TRACE("a missing item: the box when asked for, nothing stored");
    testing::ScriptedPrompt prompt({1});
    put(*ds, 101, 9, 0, 0, 1, 1, "1", idsUser, false, false, true);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "sb_PutInputValue record not found, should not happen check code 101. 9");
    EXPECT_EQ(prompt.boxes[0].title, "In sb_getInputValue");
    EXPECT_EQ(prompt.boxes[0].flags, 0);
    // The same put without messages. The one scripted answer is used up, so a second box would
    // fail the test.
    put(*ds, 101, 9, 0, 0, 1, 1, "1");
  }
}

TEST(GetAndPut, UnitConversionOnPutAndSetSource) {
  auto ds = testing::fixtureDataSet();
  // Entry (0, 1) is the unit set of the geometry block. In set 2 the length 0.0254 m becomes 1
  // inch, and its text becomes "1".
  ds->UnitsCurrentBlocks(0, 1, 2);
  ItemDataType v;
  v.fFloatVal(0.0254f);
  v.sStrVal("0.0254");
  std::int16_t type = 0;
  ds->sb_PutInputValue(101, 1, 4, 0, v, type, idsUser, false, true, false);
  EXPECT_EQ(v.fFloatVal(), 1.0f) << "the caller's value is converted too";
  Got g = get(*ds, 101, 1, 4);
  EXPECT_EQ(g.real, 1.0f);
  EXPECT_EQ(g.text, "1");
  // Records 0 to 99 pass unit set 0: nothing is converted.
  ds->UnitsCurrentBlocks(0, 0, 2);
  put(*ds, 1, 5, 0, 0, 0, 300, "300", idsUser, true);
  EXPECT_EQ(get(*ds, 1, 5).real, 300.0f);
  // SetSource wants the position among the item definitions, not a record and item number. The
  // template row of the first geometry item, record 101 item 1, supplies it.
  std::int16_t position = ds->gxtGeomData()->Item(0)->iItemIndex();
  ds->SetSource(position, 4, 0, idsTANLO);
  EXPECT_EQ(get(*ds, 101, 1, 4).source, idsTANLO);
  // Changing the source leaves the number as it was.
  EXPECT_EQ(get(*ds, 101, 1, 4).real, 1.0f);
}

TEST(DataSetHelpers, CIntlSafeDblUnderBothSeparatorSettings) {
  // The thousands mark is dropped before the number is read. With a decimal comma "12,345.6"
  // therefore loses its point and gives 12.3456, and "1.5" gives 15. Reading stops at the first
  // character that does not fit, and text without a number gives 0.
  struct Case {
    const char* decimal;
    const char* thousands;
    const char* text;
    double value;
  } cases[] = {
      {".", ",", "12,345.6", 12345.6},
      {",", ".", "12,345.6", 12.3456},
      {",", ".", "1.234,5", 1234.5},
      {",", ".", "1.5", 15},
      {".", ",", "", 0},
      {".", ",", "abc", 0},
      {".", ",", "2.5E3", 2500},
      {".", ",", " -4.5e-2xyz", -0.045},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::SeparatorScope scope(c.decimal, c.thousands);
    DBDataSet ds;
    EXPECT_DOUBLE_EQ(ds.CIntlSafeDbl(c.text), c.value);
    EXPECT_FLOAT_EQ(ds.CIntlSafeSng(c.text), static_cast<float>(c.value));
  }
  testing::SeparatorScope comma(" , ", "");
  DBDataSet ds;
  // Blanks around a separator are cut off.
  EXPECT_EQ(ds.DecimalSeparator(), ',');
  EXPECT_EQ(ds.ThousandsSeparator(), ',') << "a missing key gives the default";
  std::string t = "1.5.3";
  ds.sb_LocaliseDecimalPoint(t);
  // Only the first point is replaced.
  EXPECT_EQ(t, "1,5.3");
  // A separator that is nothing but a blank is kept as a blank. This scope lies inside the comma
  // one and ends first, so the sources are restored in the right order.
  testing::SeparatorScope blank(" ", ".");
  DBDataSet ds2;
  EXPECT_EQ(ds2.DecimalSeparator(), ' ');
  // The explicit length of 5 keeps the null character inside the string; without it the literal
  // would end at "ab" and there would be nothing to cut.
  EXPECT_EQ(fn_sCutAtNull(std::string("ab\0cd", 5)), "ab");
}

TEST(DataSetHelpers, FindInputItem) {
  auto ds = testing::fixtureDataSet();
  std::int16_t p = ds->FindInputItem("Geometry", 0, 101, 2);
  // A result of -1 means not found, so the position is checked before it is used as an index.
  ASSERT_GE(p, 0);
  EXPECT_TRUE(ds->gxtItems()->Item(p)->RecordIs(101, 2));
  EXPECT_EQ(ds->FindInputItem("Geometry", 0, 101, 6), -1) << "an item without a tab";
  EXPECT_EQ(ds->FindInputItem("geometry", 0, 101, 2), -1) << "captions compare exactly";
  // Basic mode hides item 4 but still finds item 1, so it filters item by item and not by record.
  ds->BasicMode = true;
  EXPECT_EQ(ds->FindInputItem("Geometry", 0, 101, 4), -1) << "not for basic mode";
  EXPECT_GE(ds->FindInputItem("Geometry", 0, 101, 1), 0);
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

TEST(ItemTables, LoadRecordCopiesByTypeAndSaysWhenTheRecordIsMissing) {
  auto ds = testing::fixtureDataSet();
  auto geom = ds->gxtGeomData();
  ItemDataType v;
  std::int16_t type = -1;
  // The return value is the position that RecordIndex gives, and the type and the value come back
  // through the last two arguments.
  EXPECT_EQ(geom->fniLoadRecord(101, 2, 0, 0, v, type), geom->RecordIndex(101, 2));
  EXPECT_EQ(type, 3);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "CS");
  testing::ScriptedPrompt prompt({1});
  // For a missing item the result is -1 and the caller's value is left alone, where
  // sb_getInputValue resets it for a record of no table.
  ItemDataType untouched;
  untouched.sStrVal("keep");
  EXPECT_EQ(geom->fniLoadRecord(101, 9, 0, 0, untouched, type), -1);
  EXPECT_EQ(trimBlanks(untouched.sStrVal()), "keep");
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Record 101,9\r\nsb_getInputValue record not found, should not happen check code");
  EXPECT_EQ(prompt.boxes[0].title, "In sb_getInputValue");
}

TEST(ItemTables, ClearUserDataReturnsTheRepetitionsToTheirTemplates) {
  auto ds = testing::fixtureDataSet();
  auto geom = ds->gxtGeomData();
  std::int16_t p = geom->RecordIndex(101, 1);
  // The flag is changed along with the value, so a reset that copied back the number alone would
  // be noticed.
  geom->Item(5, p)->bEventIfModified = true;
  geom->Item(5, p)->fFloatVal(0.5f);
  geom->ClearUserData();
  EXPECT_EQ(geom->Item(5, p)->fFloatVal(), 0.0254f);
  EXPECT_FALSE(geom->Item(5, p)->bEventIfModified) << "the template's flag";
  EXPECT_EQ(geom->Item(5, p)->Source(), idsDefault);
}

TEST(UnitSets, DefaultValuesConvertFromTheInternalUnitsButNotAZero) {
  auto ds = testing::fixtureDataSet();
  auto process = ds->gxtProcessData();
  std::int16_t t = process->RecordIndex(201, 1), q = process->RecordIndex(201, 2),
               z = process->RecordIndex(201, 5);
  // The text "0" marks a default of zero. Converted like the others, 0 K would become -459.67 °F.
  process->Item(1, z)->sStrVal("0");
  // The first argument is the last position to convert, not a count.
  sb_ConvertDefaultValuesUnits(static_cast<std::int16_t>(process->Count() - 1), *ds->gxtItems(),
                               *process, 1, 2, *ds);
  // 353.15 K is 80 °C, and 80 * 1.8 + 32 = 176.
  EXPECT_NEAR(process->Item(1, t)->fFloatVal(), 176.0f, 1E-3f) << "353.15 K in °F";
  // One lb/h is 0.000125998 kg/s, so 10 kg/s comes to about 79366 lb/h. The wider tolerance allows
  // for rounding at that size.
  EXPECT_NEAR(process->Item(1, q)->fFloatVal(), 10.0f / 0.000125998f, 1.0f) << "kg/s in lb/h";
  EXPECT_EQ(process->Item(1, z)->fFloatVal(), 0.0f) << "a default of 0 stays, even a temperature";
  EXPECT_EQ(process->Item(1, t)->Source(), idsDefault);
  EXPECT_EQ(process->Item(0, t)->fFloatVal(), 353.15f) << "the template is row 0";
}

}  // namespace
}  // namespace keld::datamodel
