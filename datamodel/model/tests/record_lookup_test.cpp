// The record check of old-style lines and the enumeration lookup, on small
// databanks compiled from the sources below.

#include <gtest/gtest.h>

#include <fstream>
#include <cstdio>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/record_lookup.h"
#include "platform/paths.h"
#include "test_support.h"
#include "tools/keldbank/bank_compiler.h"

namespace keld::datamodel {
namespace {

namespace kb = keld::keldbank;

// Position 0 is an enumeration of its own, so that a lookup that falls back on
// it is told apart from one that searched the item asked for.
const char* const kLookupBank = R"BANK(databank compiled
form name="Main"
record form="Main" label="Start" tab-type=1
item record=0 item=1 label="First" type=3 default-int=7 mode=1
  enum stored="X" display="Ex"
  enum stored="Y" display="Why"
item record=1 item=1 label="Units" type=3 default-int=2 mode=1
  enum stored="S" display="SI"
  enum stored="B" display="British"
  enum stored="M" display="Metric"
item record=1 item=2 label="Passes" type=3 default-int=9 mode=1
  enum stored="1" display="One pass"
  enum stored="2" display="Two passes"
  enum stored="3" display="Three passes"
record form="Main" label="Modes" tab-type=1
item record=150 item=1 label="Rating only" type=3 default-int=4 calc-mode=2 mode=1
  enum stored="Y" display="Why"
item record=160 item=1 label="Choice (rating)" type=3 default-int=5 calc-mode=2 mode=1
  enum stored="P" display="P first"
  enum stored="Q" display="Q second"
item record=160 item=1 label="Choice (design)" type=3 default-int=6 calc-mode=1 mode=1
  enum stored="Q" display="Q first"
  enum stored="P" display="P second"
item record=810 item=1 label="Section material" type=3 default-int=3 mode=1
  enum stored="CS" display="Carbon steel"
  enum stored="AL" display="Aluminium"
)BANK";

// Stream record type 0 is combined (301 to 304) and used in mode 2 only; 321 is
// defined twice, for mode 2 and for mode 1; 330 is used in mode 2 only.
const char* const kLookupPPP = R"BANK(databank physical-properties
group number=1
precord label="Stream header" first=301 last=304 calc-mode=2
pitem label="Stream number" type=1 record=302 offset=5 size=10
pitem label="Phase" type=3 record=302 offset=15 size=10
  penum stored="0" display="Liquid"
  penum stored="1" display="Vapour"
pitem label="Pressure" type=2 units="L " record=303 offset=5 size=10
precord label="Rating temperatures" first=321 calc-mode=2
pitem label="Temperature" type=2 units="P " record=321
precord label="Design temperatures" first=321 calc-mode=1
pitem label="Temperature" type=2 units="P " record=321
precord label="Rating only" first=330 calc-mode=2
pitem label="Density" type=2 units="C " record=330
precord label="Kind" first=305
pitem label="Kind" type=3 record=305
  penum stored="A" display="Liquid"
  penum stored="B" display="LIQUID"
group number=2
precord label="Component" first=401 last=404
pitem label="Keyword" type=4 record=401 offset=5 size=4
pitem label="Name" type=3 record=402 offset=5 size=10
  penum stored="1" display="Water"
  penum stored="2" display="Air"
group number=3 points=1
group number=4 points=1
group number=5
group number=6 points=1
)BANK";

// Compiles a source text to the bytes of a databank. The parser takes paths, so the text goes
// through a file in the temporary folder, which is removed once the bytes are made.
std::string compiled(const char* source, const std::string& name) {
  std::string path = platform::tempFolder() + "/keld_lookup_" + name;
  {
    // The stream lives in a block of its own, so it is flushed and closed before the parser opens
    // the file. Binary mode keeps the line ends as they are in the text.
    std::ofstream out(path, std::ios::binary);
    out << source;
  }
  std::string bytes = kb::writeBank(kb::parseBankSources({path}));
  std::remove(path.c_str());
  return bytes;
}

// Program "KELD" in mode 1 (mask 1); mode 2 has mask 2.
std::unique_ptr<DBDataSet> lookupDataSet(const std::string& program = "KELD") {
  // Installed before the data set is made and reset after both loads, so it is in force while the
  // databanks are read.
  testing::installNoDefaultFill();
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName(program);
  // Each mode gets one bit: mode 1 has 1, mode 2 has 2 and mode 8 has 128. A definition marked
  // calc-mode=2 is thus not in use while the mode is 1.
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(1);
  ds->loadCompiledDatabank(compiled(kLookupBank, "bank.bank"), "LKUPdb.dat");
  ds->loadPPPDatabank(compiled(kLookupPPP, "ppp.bank"), "pppdb.dat");
  resetReaderWriterSeams();
  return ds;
}

const std::string kIllegal = " is illegal.\r\nThe line is removed.\r\n";
const std::string kNotRequired = " not required for this mode.\r\nThe line is removed.\r\n";

// Results are positions in the table: 0 is 301 to 304, 1 and 2 are the two definitions of 321, and
// 3 is 330. Mode 1 skips position 1 and gives 2 for 321. A refusal is -1 with one box, and the box
// tells the two reasons apart: message 1 for a number that exists for another mode, message 2 for
// a number not found.
TEST(RecordCheck, FindsTheRecordUsedInTheModeOrSaysTheLineIsRemoved) {
  auto ds = lookupDataSet();
  RecordTypes& records = *ds->gxtPropertyRecords();
  ItemTypes& items = *ds->gxtPropertyItems();
  const std::int16_t all = static_cast<std::int16_t>(records.Count());
  // The combined search first matters for 303, which only an item carries. It gives type 0 even
  // though that type is for mode 2, while 301, carried by no item, is checked against the type's
  // own mode and refused.
  struct Case {
    const char* what;
    bool combined;
    std::int16_t count, target, result;
    std::string title, text;  // no box when the title is empty
  } cases[] = {
      {"the second 321, the first is for another mode", false, all, 321, 2, "", ""},
      {"a number there for another mode only", false, all, 330, -1, "Informative Message 1",
       "LD Input Line 330" + kNotRequired},
      {"a number the table lacks", false, all, 349, -1, "Informative Message 2",
       "LD Input Line 349" + kIllegal},
      {"no record type to search", false, 0, 321, -1, "Informative Message 2",
       "LD Input Line 321" + kIllegal},
      {"an item's line is no record of its own", false, all, 303, -1, "Informative Message 2",
       "LD Input Line 303" + kIllegal},
      {"found through an item of the combined type, whatever its modes", true, all, 303, 0, "", ""},
      {"the combined type's own number is checked for the mode", true, all, 301, -1,
       "Informative Message 1", "LD Input Line 301" + kNotRequired},
      {"the combined search finds ordinary types as well", true, all, 321, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScriptedPrompt prompt;
    // An answer is scripted only for rows that should show a box.
    if (!c.title.empty()) prompt.expect(1);
    std::int16_t r = c.combined
                         ? fn_iFindCombinedRecordInList(records, items, c.count, c.target, *ds)
                         : fn_iFindRecordInList(records, c.count, c.target, *ds);
    EXPECT_EQ(r, c.result);
    if (c.title.empty()) {
      EXPECT_TRUE(prompt.boxes.empty());
      continue;
    }
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].title, c.title);
    EXPECT_EQ(prompt.boxes[0].text, c.text);
    EXPECT_EQ(prompt.boxes[0].flags, 65);
  }
}

// The answer 2 is kept in the data set but does not silence the next refusal, which asks again and
// overwrites it with 1.
TEST(RecordCheck, CancelIsStoredAndTheNextRefusedLineStillShowsItsBox) {
  auto ds = lookupDataSet("TOLM");
  RecordTypes& records = *ds->gxtPropertyRecords();
  testing::ScriptedPrompt prompt({2, 1});
  EXPECT_EQ(fn_iFindRecordInList(records, static_cast<std::int16_t>(records.Count()), 349, *ds),
            -1);
  EXPECT_EQ(ds->LastMessageAnswer(), 2);
  EXPECT_EQ(fn_iFindRecordInList(records, static_cast<std::int16_t>(records.Count()), 348, *ds),
            -1);
  EXPECT_EQ(ds->LastMessageAnswer(), 1);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[1].text, "LM Input Line 348" + kIllegal) << "third and fourth letters";
}

// The data set's own searches must give the same results and the same boxes as the free functions,
// for numbers that are found, refused for the mode and not found.
TEST(RecordCheck, TheDataSetsSearchesAreTheCheck) {
  auto ds = lookupDataSet();
  RecordTypes& records = *ds->gxtPropertyRecords();
  ItemTypes& items = *ds->gxtPropertyItems();
  const std::int16_t all = static_cast<std::int16_t>(records.Count());
  std::vector<std::string> boxes;
  // The handler notes each text and answers 1. It refers to the local list, so the previous prompt
  // is put back before the test ends.
  platform::Prompt old = platform::setPrompt([&](const std::string& text, const std::string&, int) {
    boxes.push_back(text);
    return 1;
  });
  for (std::int16_t target : {301, 302, 303, 321, 330, 349}) {
    SCOPED_TRACE(target);
    boxes.clear();
    std::int16_t direct = fn_iFindRecordInList(records, all, target, *ds);
    EXPECT_EQ(ds->FindRecord(records, all, target), direct);
    std::int16_t combined = fn_iFindCombinedRecordInList(records, items, all, target, *ds);
    EXPECT_EQ(ds->fn_iFindCombinedRecord(records, items, all, target), combined);
    // Each search runs twice, once directly and once through the data set, and each refusal shows
    // one box. 303 is refused only by the plain search and gives 2 boxes; 349 is refused by both
    // and gives 4; 321 gives none.
    EXPECT_EQ(boxes.size(), 2u * ((direct < 0) + (combined < 0)));
  }
  platform::setPrompt(std::move(old));
}

struct LookupCase {
  const char* what;
  std::int16_t record, item;
  std::string text;
  std::int16_t result;
};

// Runs the rows on one data set in its present mode. The result is the position of the matching
// value counted from 0, or the item's default number when nothing matches.
void expectLookups(DBDataSet& ds, const std::vector<LookupCase>& cases) {
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.text + "\"");
    // The lookup takes the item by reference, so a copy is passed and then compared with the row.
    std::int16_t item = c.item;
    EXPECT_EQ(ds.GetEnumerationValue(c.record, item, c.text), c.result);
    EXPECT_EQ(item, c.item) << "the item number is not changed";
  }
}

// Record 1, item 1 holds S, B, M, so " B " gives 1, while "b" matches nothing and gives the
// default 2. Numbers are compared after rounding halves to the even side: 2.5 becomes 2 and is
// found at position 1, 3.5 becomes 4 and gives the default 9.
TEST(EnumerationLookup, NewStyleComparesStoredValuesAndNumbersAsRoundedNumbers) {
  auto ds = lookupDataSet();
  expectLookups(*ds, {
                         {"stored value with blanks around it", 1, 1, " B ", 1},
                         {"stored values compare with case: the default", 1, 1, "b", 2},
                         {"not there: the default", 1, 1, "Q", 2},
                         {"a number", 1, 2, "2", 1},
                         {"a leading zero", 1, 2, "02", 1},
                         {"blanks around it", 1, 2, " 2 ", 1},
                         {"a decimal point", 1, 2, "2.0", 1},
                         {"2.5 rounds to the even 2", 1, 2, "2.5", 1},
                         {"3.5 rounds to the even 4: the default", 1, 2, "3.5", 9},
                         {"the definition used in mode 1", 160, 1, "P", 1},
                         {"no definition in mode 1: position 0's values", 150, 1, "Y", 1},
                         {"no definition in mode 1: position 0's default", 150, 1, "Z", 7},
                         {"no definition at all: position 0", 199, 1, "X", 0},
                         {"record 810 is itself", 810, 1, "AL", 1},
                     });
  // The mode is read at each lookup. In mode 1 record 160 used the list Q, P and found P at 1; in
  // mode 2 it uses P, Q and finds it at 0. Record 150 now has a definition in use, so "Z" gives
  // its own default 4 and no longer the 7 of position 0.
  ds->CalculationMode(2);
  expectLookups(*ds, {{"the definition used in mode 2", 160, 1, "P", 0},
                      {"the item used in mode 2", 150, 1, "Y", 0},
                      {"the item used in mode 2, its own default", 150, 1, "Z", 4}});
}

// Program FURN looks numbers such as 835 and 859 up as 810. Number 860 is outside that rule and
// has no definition, so it falls back on position 0, where "AL" is not found and the default 7
// results.
TEST(EnumerationLookup, ProgramRules) {
  auto furn = lookupDataSet("FURN");
  expectLookups(*furn, {{"FURN looks 835 up as 810", 835, 1, "AL", 1},
                        {"859 as well", 859, 1, "CS", 0},
                        {"860 is itself", 860, 1, "AL", 7}});
  // These three programs do not filter by mode. Although the mode is 1, record 160 takes its first
  // definition, written for mode 2, and record 150 uses its own default 4.
  for (const char* program : {"VRAN", "FURN", "PLEX"}) {
    auto ds = lookupDataSet(program);
    expectLookups(*ds, {{"these programs take every mode's definition", 160, 1, "P", 0},
                        {"and every item", 150, 1, "Z", 4}});
  }
}

// Here the item number counts from 0 within the record type: 302 with item 1 is the Phase item,
// the second one of its type. Property values are compared with case, so "Liquid" gives 0 and
// "LIQUID" gives 1; component values are compared without it. A text that is not found gives 0,
// the same as the first value.
TEST(EnumerationLookup, OldStyleComparesDisplayValues) {
  auto ds = lookupDataSet();
  expectLookups(*ds, {
                         {"a property display value", 305, 0, "LIQUID", 1},
                         {"with case", 305, 0, "Liquid", 0},
                         {"with case: not there", 305, 0, "liquid", 0},
                         {"blanks around it", 305, 0, "  LIQUID ", 1},
                         {"through the combined record, whatever its modes", 302, 1, "Vapour", 1},
                         {"a component display value without case", 402, 1, "AIR", 1},
                         {"a component not there", 402, 1, "Steam", 0},
                         {"an item outside the record", 305, 3, "LIQUID", 0},
                     });
  // The same two lookups gave 1 before, so the 0 comes from switching the schema off.
  ds->NeedPPP(false);
  expectLookups(*ds, {{"no physical-property schema", 305, 0, "LIQUID", 0},
                      {"no physical-property schema", 402, 1, "AIR", 0}});
}

// These numbers must not fall back on position 0 as 199 does: "1" is not among its values and
// would give its default 7.
TEST(EnumerationLookup, RecordsOfNoEnumerationGiveZero) {
  auto ds = lookupDataSet();
  for (std::int16_t record : {300, 311, 350, 399, 410, 450, 500, 900, 950}) {
    SCOPED_TRACE(record);
    std::int16_t item = 1;
    EXPECT_EQ(ds->GetEnumerationValue(record, item, "1"), 0);
    EXPECT_EQ(ds->GetEnumerationValue(record, item, "X"), 0);
  }
}

TEST(EnumerationLookup, ARefusedRecordGivesZeroAtOnce) {
  auto ds = lookupDataSet();
  // Two answers for two refused records. The third lookup finds its record through an item of the
  // combined type and must show no box, which the count of 2 below confirms.
  testing::ScriptedPrompt prompt({1, 1});
  std::int16_t item = 1;
  // 301 is there for mode 2 only; 309 is not there. Neither goes on with a
  // record definition (the first one's item 1 would give 1).
  EXPECT_EQ(ds->GetEnumerationValue(301, item, "Vapour"), 0);
  EXPECT_EQ(ds->GetEnumerationValue(309, item, "Vapour"), 0);
  EXPECT_EQ(ds->GetEnumerationValue(302, item, "Vapour"), 1);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].title, "Informative Message 1");
  EXPECT_EQ(prompt.boxes[1].title, "Informative Message 2");
}

// The item is number 2 of record 1, whose stored values are numbers, so the text is turned into a
// 16-bit number for comparison. 40000 is above 32767 and -32769 is one below the lowest; neither
// may wrap round to a number that could match.
TEST(EnumerationLookup, ANumberBeyondSixteenBitsIsAnOverflow) {
  auto ds = lookupDataSet();
  for (const char* text : {"40000", "-32769", "1E9"}) {
    SCOPED_TRACE(text);
    std::int16_t item = 2;
    try {
      ds->GetEnumerationValue(1, item, text);
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Overflow);
    }
  }
  std::int16_t item = 2;
  // 32767 still fits, matches none of 1, 2 and 3, and so gives the default 9 without an error.
  EXPECT_EQ(ds->GetEnumerationValue(1, item, "32767"), 9) << "the largest 16-bit number";
}

}  // namespace
}  // namespace keld::datamodel
