// The reader's rules for the sibling programs, on their fixture databanks:
// the item corrections, the heater keyword of an older FURN deck, the FURN
// tube-bank rule, the conversions after reading and the worked decks of the
// older versions. None of them touches a KELD case.

#include <gtest/gtest.h>

#include "datamodel/model/error.h"
#include "datamodel/model/tests/sibling_support.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/sibling_rules.h"

namespace keld::datamodel::testing {
namespace {

// Calls the reader's placing, correction, heater keyword, tube-bank and table routines directly,
// without reading a whole deck. The corrections are reached in two ways: place sends a line
// through sb_PlaceRecordLine, so the results end up in the tables, while correct runs
// sb_CorrectProgramSpecificItem for a single item and hands back the changed line and value. Items
// of one line can pass values to each other through the reader context, which some tests therefore
// fill or inspect themselves. The calculation mode and values given beforehand steer many results,
// and where a test keeps one data set, later cases run on what earlier ones left behind.
std::string pad64(std::string s) {
  s.resize(64, ' ');
  return s;
}

// Places one line as the dispatcher does, starting a new run of lines.
void place(DBDataSet& ds, std::int16_t r, const std::string& line, std::int16_t k = 0) {
  // No record has the number -1, so a second call for the same record is not taken as a
  // continuation of the first. The loops below rely on this when they place one record several
  // times at the same index.
  ds.readerContext().iLastPlacedRecord = -1;
  ItemDataTypes& t = tableOf(ds, r);
  // Integer division finds the first record of the hundred: 182 gives 101 and 820 gives 801.
  // Records below 100 belong to block 1.
  const std::int16_t block = r < 100 ? 1 : static_cast<std::int16_t>(r / 100 * 100 + 1);
  sb_PlaceRecordLine(r, line, to16(t.Count() - 1), t, k, block, ds);
}

// The value's own text as the placer left it.
std::string placedText(DBDataSet& ds, std::int16_t r, std::int16_t i, std::int16_t k = 0) {
  ItemDataTypes& t = tableOf(ds, r);
  return trimBlanks(t.Item(k, t.RecordIndex(r, i))->sStrVal());
}

// What one correction leaves behind: the line as rewritten, the value it set and the repeat index
// after the call. An unchanged line or an empty value is a result too, and shows that no rule
// applied.
struct Corrected {
  std::string line;
  ItemDataType value;
  std::int16_t index;
};

// One correction called as the placer calls it.
Corrected correct(DBDataSet& ds, std::int16_t r, std::int16_t i, std::string line,
                  std::int16_t k = 0) {
  // Searches the definitions for the first one with this record and item number, because the
  // correction works from a definition and not from the two numbers.
  NewItemTypes& items = *ds.gxtItems();
  for (std::int32_t p = 0; p < items.Count(); ++p) {
    auto d = items.Item(static_cast<std::int16_t>(p));
    if (d->iInpRecNum != r || d->iItemNumber != i) continue;
    ItemDataType v;
    // Line and index are this function's own copies, so the correction can change them without
    // touching the caller's, and the value starts out fresh.
    sb_CorrectProgramSpecificItem(*d, line, k, v, ds);
    return {line, v, k};
  }
  // The failure does not end the test. The empty result returned next lets the caller go on to its
  // own checks.
  ADD_FAILURE() << "no definition of " << r << ", " << i;
  return {};
}

// One input field serves two items. For 2 and 5 item 1 becomes 2 and item 7 keeps the digit as
// entered; 3 stays in item 1 and leaves item 7 as an asterisk; an empty field gives 1 and an
// asterisk.
TEST(SiblingCorrections, QortSealingStripsShareTheFieldOfItem1) {
  struct Case {
    const char* field;
    const char* item1;
    const char* item7;
  };
  const Case cases[] = {{"5", "2", "5"}, {"2", "2", "2"}, {"3", "3", "*"}, {"", "1", "*"}};
  auto ds = siblingDataSet("QORT");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("item 1 \"") + c.field + "\"");
    place(*ds, 105, deckCard("105", {c.field, "0.5"}));
    EXPECT_EQ(textOf(*ds, 105, 1), c.item1);
    EXPECT_EQ(textOf(*ds, 105, 7), c.item7);
    EXPECT_EQ(textOf(*ds, 105, 2), "0.5");
  }
  // A line that ends inside the field is padded to its end first.
  ds->readerContext().sQort105Text = "5";
  Corrected shortLine = correct(*ds, 105, 7, "105    ");
  // The field covers columns 5 to 14. The line of 7 characters is filled up to 14, with the 5
  // right-aligned in the last column.
  EXPECT_EQ(shortLine.line, "105          5");
}

TEST(SiblingCorrections, FurnPackedValuesAndTheirFlags) {
  struct Case {
    const char* packed;
    std::int16_t number;
    const char* flag;
  };
  // The number is (packed + 1) / 2 in whole numbers, and the flag is 1 for even values above zero.
  // So 13 gives 14 / 2 = 7 with flag 0, and 8 gives 9 / 2 = 4 with flag 1. Zero is even but gives
  // 0 and 0.
  const Case cases[] = {{"13", 7, "0"}, {"8", 4, "1"}, {"2", 1, "1"}, {"1", 1, "0"}, {"0", 0, "0"}};
  auto ds = siblingDataSet("FURN");
  ASSERT_EQ(ds->CalculationMode(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    Corrected one = correct(*ds, 182, 1, deckCard("182", {c.packed, "", "", "9"}));
    EXPECT_EQ(ds->readerContext().iPackedValue, c.number);
    EXPECT_EQ(ds->readerContext().sPackedFlag, c.flag);
    EXPECT_EQ(one.line, pad64(deckCard("182", {integerText(c.number), "", "", "9"})));
    // Item 4 has to follow item 1, because the flag it writes was put into the context by the
    // correction of item 1. The line is handed on too, so both changes build up in it.
    Corrected four = correct(*ds, 182, 4, one.line);
    EXPECT_EQ(four.line.size(), 64u);
    // Offset 34 is column 35, where the fourth ten-column field begins. The 9 entered there has
    // been replaced by the flag.
    EXPECT_EQ(four.line.substr(34, 10), std::string(9, ' ') + c.flag);
    EXPECT_EQ(trimBlanks(four.value.sStrVal()), c.flag);
  }
  // Placed on a line of record 820: the number in item 1, the flag in item 5.
  place(*ds, 820, deckCard("820", {"5", "1.5", "", "", ""}), 10);
  // The packed 5 gives (5 + 1) / 2 = 3, and as 5 is odd the flag is 0.
  EXPECT_EQ(textOf(*ds, 820, 1, 10), "3");
  EXPECT_EQ(textOf(*ds, 820, 5, 10), "0");
  EXPECT_EQ(textOf(*ds, 810, 1, 0), "0") << "the line's own copy only";
}

// The same card is placed in mode 1 and in mode 2. The packed 8 splits into 4 and flag 1 in both;
// the mode decides which record receives the values.
TEST(SiblingCorrections, FurnRecord142MovesToThe800BlockOutOfDesignMode) {
  auto design = siblingDataSet("FURN");
  place(*design, 142, deckCard("142", {"8", "2.5", "1.5", "0"}));
  EXPECT_EQ(textOf(*design, 142, 1), "4");
  // The card has 0 here, so the 1 can only be the flag unpacked from item 1.
  EXPECT_EQ(textOf(*design, 142, 4), "1");
  EXPECT_EQ(textOf(*design, 142, 2), "2.5") << "design mode keeps record 142";
  EXPECT_EQ(textOf(*design, 810, 2), "");

  auto ds = siblingDataSet("FURN");
  ds->CalculationMode(2);
  place(*ds, 142, deckCard("142", {"8", "2.5", "1.5", "0"}));
  EXPECT_EQ(textOf(*ds, 810, 1), "4");
  // The flag goes to item 5 in record 810, although it belongs to item 4 in record 142. Items 1 to
  // 3 keep their numbers.
  EXPECT_EQ(textOf(*ds, 810, 5), "1");
  EXPECT_FLOAT_EQ(valueOf(*ds, 810, 2).fFloatVal(), 2.5f);
  EXPECT_FLOAT_EQ(valueOf(*ds, 810, 3).fFloatVal(), 1.5f);
  for (std::int16_t i = 1; i <= 4; ++i)
    EXPECT_EQ(placedText(*ds, 142, i), "*") << "item " << i;
}

TEST(SiblingCorrections, FurnArborPitchAndSectionCounts) {
  auto ds = siblingDataSet("FURN");
  ds->CalculationMode(2);
  giveChoice(*ds, 102, 1, "4");
  giveValue(*ds, 131, 1, "4");
  place(*ds, 141, deckCard("141", {"3", "2.5"}));
  // The pitch is stored multiplied: 4 x 2.5 = 10.0. Item 2 of record 141 then turns into an
  // asterisk with the number 0, so the factor does not remain there as a second source.
  EXPECT_FLOAT_EQ(valueOf(*ds, 810, 4).fFloatVal(), 10.0f);
  EXPECT_EQ(textOf(*ds, 141, 2), "*");
  EXPECT_EQ(valueOf(*ds, 141, 2).fFloatVal(), 0.0f);
  // Another geometry code: nothing moves.
  giveChoice(*ds, 102, 1, "2");
  // The case before left 10.0 here. Setting it to 1 makes a further write visible.
  giveValue(*ds, 810, 4, "1");
  place(*ds, 141, deckCard("141", {"3", "2.5"}));
  EXPECT_EQ(textOf(*ds, 141, 2), "2.5");
  EXPECT_EQ(textOf(*ds, 810, 4), "1");

  // (170, 2) sets the number of convection sections; a 180 line is placed
  // at the index its first field names.
  place(*ds, 170, deckCard("170", {"1", "4"}));
  EXPECT_EQ(ds->NumberOfConvectionSections, 4);
  place(*ds, 180, deckCard("180", {"3", "7"}));
  // The first field counts from 1 and the copies from 0, so a 3 there selects copy 2, although the
  // line was placed with index 0.
  EXPECT_EQ(valueOf(*ds, 180, 2, 2).iIntVal(), 7);
  EXPECT_EQ(valueOf(*ds, 180, 1, 2).iIntVal(), 3);
  EXPECT_EQ(textOf(*ds, 180, 2, 0), "");
  ScriptedPrompt prompt({platform::kIdOk});
  // An index of 999 brings up a message box that quotes the whole line.
  place(*ds, 180, deckCard("180", {"999", "7"}));
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find(deckCard("180", {"999", "7"})), std::string::npos);
}

TEST(SiblingCorrections, CodeOneFieldsOfQortFurnAndGird) {
  struct Case {
    const char* program;
    std::int16_t record, item;
    int column;
  };
  // Fields are ten columns wide from column 5 on, so item 3 of FURN record 10 starts at 5 + 2 x 10
  // = 25.
  for (const Case& c : {Case{"QORT", 12, 1, 5}, Case{"GIRD", 12, 1, 5}, Case{"FURN", 10, 3, 25}}) {
    SCOPED_TRACE(c.program);
    auto ds = siblingDataSet(c.program);
    const std::string line = deckCard("0" + std::to_string(c.record), {"7", "7", "7"});
    Corrected r = correct(*ds, c.record, c.item, line);
    // An assertion that stops the test, since substr throws when its start lies beyond the end of
    // the line.
    ASSERT_EQ(r.line.size(), 64u);
    EXPECT_EQ(r.line.substr(static_cast<std::size_t>(c.column - 1), 10), "         1");
    EXPECT_EQ(trimBlanks(r.value.sStrVal()), "1");
  }
}

TEST(SiblingCorrections, VranModeCodesOfSidesAndPorts) {
  struct Side {
    const char* field;
    const char* code;
    const char* passes;
  };
  auto ds = siblingDataSet("VRAN");
  ds->CalculationMode(2);
  // One number carries a code and a count. A minus sign gives code -1 and the count without sign;
  // 14 splits into code 10 and 4 passes; 10 is not split and gives code 1 with 10 passes; 3 gives
  // code 0.
  for (const Side& c :
       {Side{"-5", "-1", "5"}, Side{"14", "10", "4"}, Side{"10", "1", "10"}, Side{"3", "0", "3"}}) {
    SCOPED_TRACE(c.field);
    place(*ds, 141, deckCard("141", {c.field, "1.5"}), 1);
    EXPECT_EQ(textOf(*ds, 145, 1, 1), c.code) << "the code at the line's repeat index";
    EXPECT_EQ(textOf(*ds, 141, 7, 1), c.code);
    EXPECT_EQ(textOf(*ds, 141, 1, 1), c.passes);
    EXPECT_EQ(textOf(*ds, 141, 2, 1), "1.5");
  }
  struct Port {
    const char* field;
    const char* code;
    const char* size;
  };
  // Ports follow rules of their own: 10 keeps its size here but has no code, and 8 loses both. As
  // with the sides, 12 splits into 10 and 2, and -6 into -1 and 6.
  for (const Port& c : {Port{"8", "*", "*"}, Port{"10", "*", "10"}, Port{"-6", "-1", "6"},
                        Port{"5", "1", "5"}, Port{"12", "10", "2"}}) {
    SCOPED_TRACE(c.field);
    place(*ds, 144, deckCard("144", {c.field}));
    EXPECT_EQ(textOf(*ds, 145, 3), c.code);
    EXPECT_EQ(textOf(*ds, 144, 7), c.code);
    EXPECT_EQ(placedText(*ds, 144, 1), c.size);
  }
  // In design mode the port's code is not stored in record 145.
  auto design = siblingDataSet("VRAN");
  place(*design, 144, deckCard("144", {"-6"}));
  EXPECT_EQ(textOf(*design, 144, 7), "-1");
  // The source tells an item that was not written from one that was written with the same text.
  // The text check below adds that the code -1 did not arrive.
  EXPECT_EQ(valueOf(*design, 145, 3).Source(), idsDefault) << "as the default fill left it";
  EXPECT_NE(textOf(*design, 145, 3), "-1");
}

TEST(SiblingCorrections, VranPressureDropTravelsInTheSwitchField) {
  struct Case {
    const char* field;
    const char* switchText;
    const char* drop;
  };
  auto ds = siblingDataSet("VRAN");
  // A negative entry is a pressure drop: item 7 gets it without the sign, and the switch becomes
  // an asterisk. That case runs first, so the empty item 7 of the next two also shows that 2.5
  // does not linger.
  for (const Case& c : {Case{"-2.5", "*", "2.5"}, Case{"1", "1", ""}, Case{"0", "0", ""}}) {
    SCOPED_TRACE(c.field);
    place(*ds, 207, deckCard("207", {"0.1", "", "", "", "", c.field}));
    EXPECT_EQ(placedText(*ds, 207, 6), c.switchText);
    EXPECT_EQ(placedText(*ds, 207, 7), c.drop);
  }
  // A line that ends before the field's tenth column leaves both alone.
  ds->readerContext().vVran207Value = 4.0;
  Corrected six = correct(*ds, 207, 6, "207       0.1");
  Corrected seven = correct(*ds, 207, 7, "207       0.1");
  EXPECT_EQ(six.line, "207       0.1");
  EXPECT_EQ(seven.line, "207       0.1");
  EXPECT_EQ(trimBlanks(fn_sCutAtNull(seven.value.sStrVal())), "");
  EXPECT_EQ(*ds->readerContext().vVran207Value, 4.0);
}

TEST(SiblingCorrections, OtherProgramsAndKeldAreLeftAlone) {
  for (const char* program : {"TANLO", "TOLM", "WESK"}) {
    SCOPED_TRACE(program);
    auto ds = siblingDataSet(program);
    const std::string line = deckCard("105", {"5", "2"});
    // For these programs even the length stays as it was, while a corrected line comes back filled
    // up with blanks.
    Corrected r = correct(*ds, 102, 1, line);
    EXPECT_EQ(r.line, line);
    EXPECT_EQ(r.index, 0);
  }
  auto keld = std::make_unique<DBDataSet>();
  keld->ProgramName("KELD");
  ASSERT_TRUE(keld->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                            compiledDatabankName("KELD")));
  const std::string line = deckCard("105", {"13", "8"});
  // Record 105, item 1 is the very item QORT corrects, so the program decides and not the record
  // number alone.
  Corrected r = correct(*keld, 105, 1, line);
  EXPECT_EQ(r.line, line);
  EXPECT_EQ(trimBlanks(fn_sCutAtNull(r.value.sStrVal())), "");
  // Each read starts without what the previous deck left.
  keld->readerContext().sQort105Text = "5";
  keld->readerContext().iPackedValue = 3;
  keld->readerContext().resetForRead();
  EXPECT_EQ(keld->readerContext().sQort105Text, "");
  EXPECT_EQ(keld->readerContext().iPackedValue, 0);
}

TEST(SiblingCorrections, GirdMaterialsEnableTheGeometryItems) {
  struct Case {
    const char* old;
    const char* material;
    const char* item3;
    std::int16_t index3;
    const char* item4;
    std::int16_t index4;
    bool enabled;
  };
  // The host knows three materials: "Old Alloy" 1, "Carbon Steel" 3, "Titanium" 5.
  const Case cases[] = {
      {"Old Alloy", "Carbon Steel", "Old Alloy", 1, "Carbon Steel", 3, true},
      {"Titanium", "Carbon Steel", "Titanium", 5, "Carbon Steel", 3, false},
      {"", "", "", -1, "User Defined", -1, true},
      {"Old Alloy", "", "Old Alloy", 1, "Old Databank", 1, true},
  };
  auto ds = siblingDataSet("GIRD");
  // Plays the host, which answers by setting the index it is passed. Unknown names, the empty one
  // included, get -1.
  ds->FindSpecialEnumerationIndex.connect(
      [](std::int16_t&, std::string& name, std::int16_t& index) {
        index = name == "Old Alloy" ? 1 : name == "Carbon Steel" ? 3 : name == "Titanium" ? 5 : -1;
      });
  // Enabled belongs to the item definition and not to the value, so the way leads from the value
  // in the table through its item index to the definition.
  auto enabled = [&](std::int16_t r, std::int16_t i) {
    ItemStdDataTypes& g = *ds->gxtGeomData();
    return ds->gxtItems()->Item(g.Item(0, g.RecordIndex(r, i))->iItemIndex())->Enabled;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " / " + c.material);
    std::string line = "101  GEOM S";
    // Filling up to 14 and 39 characters makes the old name start in column 15 and the material in
    // column 40.
    line.resize(14, ' ');
    line += c.old;
    line.resize(39, ' ');
    line += c.material;
    place(*ds, 101, line);
    ItemStdDataTypes& g = *ds->gxtGeomData();
    ItemDataTypePtr three = g.Item(0, g.RecordIndex(101, 3));
    ItemDataTypePtr four = g.Item(0, g.RecordIndex(101, 4));
    EXPECT_EQ(trimBlanks(three->sStrVal()), c.item3);
    EXPECT_EQ(three->iIntVal(), c.index3);
    EXPECT_EQ(trimBlanks(four->sStrVal()), c.item4);
    // For item 4 an index of -1 in the table above means that it is not compared. For item 3 the
    // -1 is a real expectation.
    if (c.index4 >= 0) {
      EXPECT_EQ(four->iIntVal(), c.index4);
    }
    for (std::int16_t i = 1; i <= 6; ++i)
      EXPECT_EQ(enabled(102, i), c.enabled) << "102." << i;
    EXPECT_EQ(enabled(103, 1), c.enabled);
    EXPECT_EQ(enabled(103, 2), c.enabled);
    EXPECT_TRUE(enabled(103, 3)) << "only the eight values";
  }
}

TEST(HeaterKeyword, FromRecords102And170) {
  struct Case {
    std::vector<std::string> lines;
    bool freeFormat;
    const char* keyword;
    const char* why;
  };
  const Case cases[] = {
      {{deckCard("170", {"1", "3"})}, false, "CONVB", "no record 102"},
      {{deckCard("102", {"1"}), deckCard("170", {"0", "0"})}, false, "CYLIN", "no tube banks"},
      {{deckCard("102", {"1"}), deckCard("170", {"0", "3"})}, false, "CYL+B", "banks in item 2"},
      {{deckCard("102", {"2"}), deckCard("170", {"0", "1"})}, false, "CAB+B", "a cabin"},
      {{deckCard("102", {"3"})}, false, "CABIN", "a cabin without banks"},
      {{deckCard("102", {"1"}), deckCard("170", {"1"}), deckCard("170", {"0", "0"})},
       false,
       "CYLIN",
       "the later 170 line decides"},
      {{deckCard("102", {"1"}), "170"}, false, "CYLIN", "a short line counts 0"},
      {{deckCard("102", {"1"}), deckCard("170", {"abc", ""})}, false, "CYLIN", "no number is 0"},
      {{"* 102 2", "  1702", deckCard("102", {"0"})}, false, "CONVB", "comments are not lines"},
      {{"102 1 7", "170 0 2"}, true, "CYL+B", "free-format lines in fixed form first"},
      {{deckCard("102", {"1"}), "EXEC", deckCard("102", {"2"})},
       false,
       "CYLIN",
       "the first case only"},
  };
  auto ds = siblingDataSet("FURN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The START line says FIX in every case, so the flag in the context is what selects the free
    // format.
    ds->readerContext().bFreeFormat = c.freeFormat;
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.begin(), "START FURN1 FIX S       ABCD");
    std::string start = lines[0];
    // Starts at 9 so that the 0 expected below must have been written by the call.
    std::int16_t error = 9;
    sb_SetHeaterConfigurationKeyword(*ds, lines, start, error);
    EXPECT_EQ(error, 0);
    // The keyword has five characters and fills columns 19 to 23, so ABCD stays in column 25.
    EXPECT_EQ(start, std::string("START FURN1 FIX S ") + c.keyword + " ABCD");
  }
  // A field beyond 16 bits is a read error naming the line.
  ds->readerContext().bFreeFormat = false;
  // 70000 is above 32767, the largest 16-bit integer, so this tests the range and not the number
  // format.
  std::vector<std::string> lines = {deckCard("102", {"70000"})};
  std::string start = "START FURN1 FIX S";
  std::int16_t error = 0;
  try {
    sb_SetHeaterConfigurationKeyword(*ds, lines, start, error);
    ADD_FAILURE() << "no error";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("70000"), std::string::npos) << e.what();
  }
  // A START line shorter than the field gets blanks up to it.
  lines = {deckCard("102", {"0"})};
  start = "START FURN1";
  sb_SetHeaterConfigurationKeyword(*ds, lines, start, error);
  // The 11 characters of the line are followed by 7 blanks, which puts the keyword in column 19 as
  // before.
  EXPECT_EQ(start, "START FURN1       CONVB");
  // A START table without item 5 has no field for the keyword: the line
  // stays as it is (no other item's field takes it).
  ItemStdDataTypes& table = *ds->gxtStartData();
  // Renumbers item 5 so that no entry answers to it. This comes last because the START table stays
  // changed for the rest of the test.
  for (std::int32_t p = 0; p < table.Count(); ++p) {
    ItemDataTypePtr v = table.Item(0, static_cast<std::int16_t>(p));
    if (v->iItemNumber() == 5) v->iItemNumber(95);
  }
  start = "START FURN1 FIX S       ABCD";
  sb_SetHeaterConfigurationKeyword(*ds, lines, start, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(start, "START FURN1 FIX S       ABCD");
}

TEST(TubeBanks, TheConfigurationAndTheNumberOfTubeBanksAgree) {
  auto ds = siblingDataSet("FURN");
  // Both texts are only the beginnings of the messages and are compared at position 0.
  const std::string zero = "You have entered 0 for the Number of Tube Banks but your Heater "
                           "Configuration includes tube banks.\r\nPlease alter";
  const std::string nonZero = "You have entered a non-zero value for the Number of Tube Banks "
                              "but your Heater Configuration does not include any.\r\nPlease";
  ItemDataType banks;
  {
    // Configuration 2 (a cylinder without banks) and 3 banks.
    ds->CalculationMode(2);
    ds->NumberOfConvectionSections = 1;
    // The 9 is a marker: renumbering the copies would turn it into 1.
    giveValue(*ds, 180, 1, "9", 0);
    banks.iIntVal(3);
    ScriptedPrompt prompt({platform::kIdOk});
    EXPECT_FALSE(fn_bCheckTubeBanksConsistent(*ds, 10, banks));
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text.rfind(nonZero, 0), 0u) << prompt.boxes[0].text;
    // The count is raised from 1 to 3 although the entry contradicts the configuration; the
    // message does not hold back the new number.
    EXPECT_EQ(ds->NumberOfConvectionSections, 3);
    EXPECT_EQ(valueOf(*ds, 180, 1, 0).iIntVal(), 9) << "no 180 value written";
  }
  {
    // Configuration 4 (with banks) and 0 banks: renumbered, then the message.
    ds->CalculationMode(4);
    banks.iIntVal(0);
    bool renumbered = false;
    int boxes = 0;
    // A prompt of its own is needed to look at the data while the box is open. Copy 2 already
    // holding 3 at that moment proves that the renumbering comes before the message.
    platform::Prompt old =
        platform::setPrompt([&](const std::string& text, const std::string&, int) {
          ++boxes;
          renumbered = valueOf(*ds, 180, 1, 2).iIntVal() == 3;
          EXPECT_EQ(text.rfind(zero, 0), 0u) << text;
          return platform::kIdOk;
        });
    fn_bCheckTubeBanksConsistent(*ds, 10, banks);
    // The handler refers to local variables of this block, so the earlier prompt must be back in
    // place before the block ends.
    platform::setPrompt(std::move(old));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(renumbered);
    for (std::int16_t k = 0; k < 3; ++k)
      EXPECT_EQ(valueOf(*ds, 180, 1, k).iIntVal(), k + 1);
    EXPECT_EQ(ds->NumberOfConvectionSections, 3) << "never shrinks here";
  }
  // Configuration changes.
  giveChoice(*ds, 102, 1, "3");
  // With 0 banks and mode 5, a configuration with banks, the call sets the flag in item 1 and
  // brings item 2 back to its default. Mode 3 afterwards clears both, and mode 1 sets item 1 of
  // record 102 to 0. The steps build on each other and cannot be reordered.
  giveValue(*ds, 170, 2, "0");
  ds->CalculationMode(5);
  fn_bCheckTubeBanksConsistent(*ds, 11, banks);
  EXPECT_EQ(textOf(*ds, 170, 1), "1");
  EXPECT_EQ(textOf(*ds, 170, 2), "2") << "its default";
  EXPECT_EQ(textOf(*ds, 102, 1), "3");
  EXPECT_EQ(valueOf(*ds, 102, 1).iIntVal(), 3);
  ds->CalculationMode(3);
  fn_bCheckTubeBanksConsistent(*ds, 11, banks);
  EXPECT_EQ(textOf(*ds, 170, 1), "0");
  EXPECT_EQ(textOf(*ds, 170, 2), "0");
  EXPECT_EQ(textOf(*ds, 102, 1), "3");
  ds->CalculationMode(1);
  fn_bCheckTubeBanksConsistent(*ds, 11, banks);
  EXPECT_EQ(textOf(*ds, 102, 1), "0");
  EXPECT_EQ(textOf(*ds, 170, 1), "1");
  // Another record, another program: nothing, and always false.
  giveValue(*ds, 170, 1, "7");
  EXPECT_FALSE(fn_bCheckTubeBanksConsistent(*ds, 12, banks));
  EXPECT_EQ(textOf(*ds, 170, 1), "7");
  auto qort = siblingDataSet("QORT");
  banks.iIntVal(3);
  EXPECT_FALSE(fn_bCheckTubeBanksConsistent(*qort, 10, banks));
  // The same call with 3 banks raised the count for FURN; here it stays 0.
  EXPECT_EQ(qort->NumberOfConvectionSections, 0);
}

TEST(SiblingConversions, TableValuesByRecordAndItem) {
  auto ds = siblingDataSet("FURN");
  ItemDataTypes& g = *ds->gxtGeomData();
  const std::int16_t last = to16(g.Count() - 1);
  giveValue(*ds, 175, 2, "0.5");
  giveValue(*ds, 176, 1, "7.5");
  giveChoice(*ds, 173, 2, "OIL");
  struct Case {
    std::int16_t record, item, index, last;
    bool found;
    const char* text;
  };
  // Each index moves on six entries: 175.2 at index 1 is the entry six on.
  const Case cases[] = {{175, 2, 0, last, true, "0.5"}, {175, 1, 1, last, true, "7.5"},
                        {173, 2, 0, last, true, "OIL"}, {175, 2, -1, last, false, "-"},
                        {175, 2, 0, 0, false, "-"},     {999, 1, 0, last, false, "-"},
                        {196, 1, 1, last, false, "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + "." + std::to_string(c.item) + " index " +
                 std::to_string(c.index) + " last " + std::to_string(c.last));
    ItemDataType v;
    // The dash shows whether the value was touched: after a failed search it must still be there.
    v.sStrVal("-");
    EXPECT_EQ(sb_GetTableValue(c.last, g, c.record, c.item, c.index, 0, *ds, v, idsUser), c.found);
    EXPECT_EQ(trimBlanks(v.sStrVal()), c.text);
  }
  ItemDataType v;
  v.fFloatVal(2.25f);
  v.sStrVal("2.25");
  // Index 1 from 175.1 leads to 176.1, so reading and writing count the entries in the same way.
  // The source passed in is stored with the value.
  EXPECT_TRUE(sb_PutTableValue(last, g, 175, 1, 1, 0, *ds, v, idsDefault));
  EXPECT_FLOAT_EQ(valueOf(*ds, 176, 1).fFloatVal(), 2.25f);
  EXPECT_EQ(g.Item(0, g.RecordIndex(176, 1))->Source(), idsDefault);
  for (std::int16_t row : {std::int16_t{-1}, to16(g.gridWidth() + 1)})
    EXPECT_FALSE(sb_PutTableValue(last, g, 175, 1, 0, row, *ds, v, idsUser)) << "no row " << row;
  // The refused calls named index 0, which is 175.1 itself. Its 0 shows that they left nothing
  // behind.
  EXPECT_FLOAT_EQ(valueOf(*ds, 175, 1).fFloatVal(), 0.0f);
}

}  // namespace
}  // namespace keld::datamodel::testing
