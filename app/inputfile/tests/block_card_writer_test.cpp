// The card lines of a block: labels, continuation and repeat letters, the
// "*" marks, value texts by data type (reals never rounded away), the START
// line's run type, record 207 item 7, the paired layout of record 710,
// records 134 and 149, and items restricted to the calculation mode.

#include "app/inputfile/block_card_writer.h"

#include <functional>

#include "app/inputfile/tests/deck_writer_support.h"
#include "datamodel/model/error.h"

namespace keld::app {
namespace {

using Lines = std::vector<std::string>;
using testing::card;
using testing::give;
using testing::pad64;
using testing::positionOf;

// Adds nothing to DeckTest and only names the group; the tests work on data blocks and settings
// such as giCalcMode that are shared as globals, so what they set outlives the single call.
class BlockCards : public testing::DeckTest {};

// The lines of one call over items (r1, i1) to (r2, i2) of their block.
Lines writeBlock(std::int16_t base, std::int16_t r1, std::int16_t i1, std::int16_t r2,
                 std::int16_t i2, std::int16_t step = 0, std::int16_t simulationOption = 0) {
  // A new deck for each call, so the lines returned are those of this call alone.
  DeckOutput deck;
  // The writer takes positions within a block, not record and item numbers. The block is looked up
  // from r1 only, so r2 has to be a record of that same block.
  sb_WriteBlockCards(deck, base, testing::blockOfRecord(r1), positionOf(r1, i1), positionOf(r2, i2),
                     step, simulationOption);
  // Called for its check of the lines; the result is not used.
  testing::labels(deck.lines());  // each 64 characters
  return deck.lines();
}

// One row of the table below: the values to set, the range to write and the lines expected. The
// numbers in a row carry no names, so their order must follow the members here.
struct BlockCase {
  const char* why;
  // Run only after reload(), so a row describes its values without touching the blocks while the
  // table is being built.
  std::function<void()> given;
  // mode goes into giCalcMode, the others to writeBlock(). option is one above the digit written
  // in a simulation: 1 gives SIM0, 8 gives SIM7, and 0 gives SIMU. The checking row passes 4 and
  // still expects CHEC, since the option counts in a simulation only.
  std::int16_t base, r1, i1, r2, i2, step, mode, option;
  Lines expected;
};

// Compares whole lines, so a wrong column, letter, mark or missing line fails a row. Rows are
// independent of one another and may be added in any order.
TEST_F(BlockCards, WritesTheLinesOfARange) {
  const std::vector<BlockCase> cases = {
      {"labels of records 1, 5, 10 and 45; a yes/no value given counts as data, also when no",
       [] {
         // Record 1 is given nothing here, yet its line is expected: the key line of the block is
         // written in full, while records 5, 10 and 45 appear because of these values.
         give(5, 1, "Note");
         give(10, 3, "0");
         give(45, 1, "0.5");
       },
       1,
       1,
       1,
       45,
       1,
       0,
       1,
       0,
       {pad64("001 OPTS S"), pad64("005 Note"), card("010", ' ', {"*", "*", "0"}),
        card("045", ' ', {"0.5"})}},
      {"values not given (at the defaults the reset gave them) are written as unset",
       [] {
         // The items do hold the text "1", but their source is set back to the default. Record 10
         // must therefore vanish from the output, which shows that the source decides and not the
         // text.
         for (std::int16_t item = 1; item <= 3; ++item)
           give(10, item, "1").Source(datamodel::idsDefault);
         // A value that is given, so the row also shows that leaving out record 10 does not stop
         // the records after it.
         give(45, 1, "0.5");
       },
       1,
       10,
       1,
       45,
       1,
       0,
       1,
       0,
       {card("045", ' ', {"0.5"})}},
      {"unset fields of ten columns get their mark",
       [] { give(103, 3, "2.5"); },
       101,
       103,
       1,
       103,
       11,
       0,
       1,
       0,
       {card("103", ' ', {"*", "*", "2.5", "*", "*", "*"})}},
      {"a line left out still uses up its letter, and the last line keeps its own",
       [] { give(103, 11, "7.5"); },
       101,
       103,
       1,
       103,
       11,
       0,
       1,
       0,
       {card("103", 'B', {"7.5"})}},
      {"continuation lines",
       [] {
         // Items 1 and 7 each open a card line, so both lines are written and the second takes the
         // letter A. The last line is filled with marks up to its fourth field.
         give(103, 1, "1.5");
         give(103, 7, "7.5");
       },
       101,
       103,
       1,
       103,
       11,
       0,
       1,
       0,
       {card("103", ' ', {"1.5", "*", "*", "*", "*", "*"}),
        card("103", 'A', {"7.5", "*", "*", "*"})}},
      {"an item of the current mode is placed over an all-modes item, not the reverse",
       [] {
         // Items 8 and 9 compete for the second field and items 12 and 13 for the third; in mode 2
         // items 9 and 13 win. Item 9 is set before item 8, so the order of setting has no
         // influence.
         give(103, 7, "7"), give(103, 9, "9"), give(103, 8, "8");
         // Items 12 and 13 are reached although the range ends at item 11, because the range runs
         // over positions in the block and not over item numbers.
         give(103, 12, "12"), give(103, 13, "13");
       },
       101,
       103,
       1,
       103,
       11,
       0,
       2,
       0,
       {card("103", 'A', {"7", "9", "13", "*"})}},
      {"items of another mode are left out",
       [] {
         // The same values as in the row before, now in mode 1: items 8 and 12 take the two fields
         // and items 9 and 13 are dropped.
         give(103, 7, "7"), give(103, 9, "9"), give(103, 8, "8");
         give(103, 12, "12"), give(103, 13, "13");
       },
       101,
       103,
       1,
       103,
       11,
       0,
       1,
       0,
       {card("103", 'A', {"7", "8", "12", "*"})}},
      {"a tube type of 3 or more is written as its number",
       [] { give(103, 10, "4 OVAL", 0, 9); },
       101,
       103,
       7,
       103,
       10,
       0,
       1,
       0,
       {card("103", ' ', {"*", "*", "*", "4"})}},
      {"another tube type by its keyword",
       [] { give(103, 10, "FINNED", 0, 2); },
       101,
       103,
       7,
       103,
       10,
       0,
       1,
       0,
       {card("103", ' ', {"*", "*", "*", "FINNED"})}},
      {"reals keep their digits in the field",
       [] {
         // The texts are shortened to fit the field while keeping as many digits as they can.
         // 0.0001234567 becomes 123457E-9, six digits in nine characters, where .00012346 would
         // hold only five. The negative value loses its leading zero to make room for the sign.
         give(103, 1, "1.23456789012");
         give(103, 2, "1.2345678E+05");
         give(103, 3, "0.0000000000");
         give(103, 4, "1.5e3");
         give(103, 5, "0.0001234567");
         give(103, 6, "-0.01234568");
       },
       101,
       103,
       1,
       103,
       6,
       0,
       1,
       0,
       {card("103", ' ', {"1.2345679", "123456.78", "0", "1.5E3", "123457E-9", "-.01234568"})}},
      {"a comma as the decimal separator is written as a point",
       [] {
         // The separators are set before the values, whose texts are written in that notation. The
         // output must not depend on them: 2,5 is expected as 2.5.
         gsDecimalSep = ",", gsThousandSep = ".";
         give(103, 1, "2,5");
         give(103, 2, "0,00012345678");
       },
       101,
       103,
       1,
       103,
       2,
       0,
       1,
       0,
       {card("103", ' ', {"2.5", "123457E-9"})}},
      {"records 110 to 112 and 710 carry no letter; blank fields before the last value are marked",
       [] {
         // Item 7 falls on a second line that has no letter either. The decoder places such lines
         // by counting the items of the lines before, so their order carries the meaning that a
         // letter has elsewhere.
         give(110, 1, "0.02");
         give(110, 7, "0.03");
       },
       101,
       110,
       1,
       110,
       7,
       0,
       1,
       0,
       {card("110", ' ', {"0.02", "*", "*", "*"}), card("110", ' ', {"0.03"})}},
      {"record 108 of a repeat carries the repeat's letter",
       [] { give(108, 1, "12", 2); },
       101,
       108,
       1,
       108,
       2,
       2,
       1,
       0,
       {card("108", 'B', {"12", "*"})}},
      {"record 207 item 7 is written negative",
       [] { give(207, 7, "12.5"); },
       201,
       207,
       1,
       207,
       7,
       0,
       1,
       0,
       {pad64("207A     -12.5")}},
      {"a negative value stays negative",
       [] { give(207, 7, "-3"); },
       201,
       207,
       1,
       207,
       7,
       0,
       1,
       0,
       {pad64("207A        -3")}},
      {"no zero before the point",
       [] { give(207, 7, "0.25"); },
       201,
       207,
       1,
       207,
       7,
       0,
       1,
       0,
       {pad64("207A      -.25")}},
      {"record 134 is written for a positive integer of the geometry block",
       [] { give(134, 1, "", 0, 2); },
       101,
       134,
       1,
       149,
       1,
       0,
       1,
       0,
       {card("134", ' ', {"*", "*"})}},
      {"record 149 for a positive real",
       [] { give(149, 1, "").fFloatVal(1.5F); },
       101,
       134,
       1,
       149,
       1,
       0,
       1,
       0,
       {card("149", ' ', {"*"})}},
      {"neither without them", [] {}, 101, 134, 1, 149, 1, 0, 1, 0, {}},
      {"the START line: KELD5 becomes KELD6, design mode writes I",
       [] {
         // The stored text differs from the expected KELD6, so a writer that merely copied the
         // item would fail.
         give(0, 1, "KELD5");
         give(0, 4, "EX01");
       },
       0,
       0,
       1,
       0,
       7,
       0,
       1,
       0,
       {pad64("START KELD6 FIX   DESI  EX01")}},
      {"checking mode writes C",
       [] { give(0, 5, "CHE", 0, 1); },
       0,
       0,
       1,
       0,
       7,
       0,
       2,
       4,
       {pad64("START KELD6 FIX   CHEC")}},
      {"simulation without an option writes U",
       [] { give(0, 5, "SIM", 0, 2); },
       0,
       0,
       1,
       0,
       7,
       0,
       3,
       0,
       {pad64("START KELD6 FIX   SIMU")}},
      {"simulation option 0",
       [] { give(0, 5, "SIM", 0, 2); },
       0,
       0,
       1,
       0,
       7,
       0,
       3,
       1,
       {pad64("START KELD6 FIX   SIM0")}},
      {"simulation option 7",
       [] { give(0, 5, "SIM", 0, 2); },
       0,
       0,
       1,
       0,
       7,
       0,
       3,
       8,
       {pad64("START KELD6 FIX   SIM7")}},
  };
  // reload() comes first because mode and values would otherwise be lost or carried over. The row
  // that expects no lines follows two that fill records 134 and 149, and passes only if their
  // values are gone.
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.why);
    reload();
    giCalcMode = c.mode;
    c.given();
    EXPECT_EQ(writeBlock(c.base, c.r1, c.i1, c.r2, c.i2, c.step, c.option), c.expected);
  }
}

TEST_F(BlockCards, TheUnitsItemOfTheBlockSetsTheUnitSetOfTheData) {
  // The integer given to the item counts from 0 and giDataUnitSet from 1: B is given as 1 and must
  // set 2.
  for (const auto& [letter, set] : {std::pair{"S", 1}, std::pair{"B", 2}, std::pair{"M", 3}}) {
    give(101, 2, letter, 0, static_cast<std::int16_t>(set - 1));
    writeBlock(101, 101, 1, 101, 2);
    EXPECT_EQ(giDataUnitSet, set) << letter;
  }
  // None of the three unit sets has the number 7, so an assignment by the start block would show.
  giDataUnitSet = 7;
  writeBlock(0, 0, 1, 0, 7);
  EXPECT_EQ(giDataUnitSet, 7) << "the start block reads no units";
}

// Curve points six to a line: the first three at their own columns, the next
// three thirty columns on, without letters.
TEST_F(BlockCards, FinCurvePointsGoSixToALine) {
  // The block is addressed directly, at step 1, because the points are reached by their distance
  // from item 1 of record 710.
  datamodel::ItemDataTypes& fins = *fn_obj700Data();
  const std::int16_t first = positionOf(710, 1);
  auto point = [&](int k, const std::string& text) {
    auto v = fins.Item(1, static_cast<std::int16_t>(first + k));
    v->sStrVal(text), v->fFloatVal(CIntlSafeSng(text));
  };
  const char* group1[] = {"100", "0.05", "0.01", "200", "0.04", "0.02"};
  for (int k = 0; k < 6; ++k)
    point(k, group1[k]);
  // Counted in sixes, position 42 opens the eighth group. The six groups between, positions 6 to
  // 41, hold nothing and yield no line, so this point comes out right after the first group.
  point(42, "300");
  DeckOutput deck;
  // The range runs to the last position of the block, for which writeBlock() would need a record
  // and item number.
  sb_WriteBlockCards(deck, 701, fins, first, static_cast<std::int16_t>(fins.Count() - 1), 1, 0);
  EXPECT_EQ(deck.lines(), (Lines{card("710", ' ', {"100", "0.05", "0.01", "200", "0.04", "0.02"}),
                                 card("710", ' ', {"300", "*", "*", "*", "*", "*"})}));
}

// Covers the conditions under which the writer raises DatabaseError, and what the deck holds
// afterwards.
TEST_F(BlockCards, WhatCannotBeWrittenIsAnErrorAndKeepsTheLinesWritten) {
  DeckOutput deck;
  datamodel::ItemDataTypes& geom = *fn_objGeomData();
  // Item 1 stands on the first line and item 10 on the next, so one line is complete before the
  // failure.
  give(103, 1, "1");
  give(103, 10, "X", 0, 2);
  {
    // The inner braces limit the broken table to this one call; the later calls need the lookup to
    // work again.
    testing::EntriesOutsideTheTable broken(103, 10);  // a keyword that cannot be written
    EXPECT_THROW(
        sb_WriteBlockCards(deck, 101, geom, positionOf(103, 1), positionOf(110, 1), 0, 0),
        datamodel::DatabaseError);
  }
  EXPECT_EQ(deck.lines(), (Lines{card("103", ' ', {"1", "*", "*", "*", "*", "*"})}))
      << "the line being built is lost, the others stay";
  // A number that names no entry of the item's list, as the reader keeps a
  // deck's code, is written as that number.
  deck = DeckOutput{};
  give(103, 10, "X", 0, 9);
  sb_WriteBlockCards(deck, 101, geom, positionOf(103, 10), positionOf(103, 10), 0, 0);
  // Item 10 keeps its fourth field although the range starts with it. The line has no letter
  // because lines are counted from the start of the range, not of the record.
  EXPECT_EQ(deck.lines(), (Lines{card("103", ' ', {"*", "*", "*", "9"})}));
  // Positions count from 0, so Count() is the first one past the end.
  EXPECT_THROW(sb_WriteBlockCards(deck, 0, geom, 0, static_cast<std::int16_t>(geom.Count()), 0, 0),
               datamodel::DatabaseError)
      << "a position past the block";
  // Repeat 2 is lettered B, so 26 is Z and 27 has no letter left.
  EXPECT_THROW(sb_WriteBlockCards(deck, 0, geom, positionOf(108, 1), positionOf(108, 2), 27, 0),
               datamodel::DatabaseError)
      << "a repeat beyond Z";
  // Set last, since the calls above need a valid mode; the label checks below do not use it.
  giCalcMode = 9;
  EXPECT_THROW(sb_WriteBlockCards(deck, 0, geom, positionOf(103, 1), positionOf(103, 2), 0, 0),
               datamodel::DatabaseError);
  // Record 0 is labelled by a word, the others by their number filled with zeros to three digits.
  EXPECT_EQ(fn_sRecordLabel(0), "START");
  EXPECT_EQ(fn_sRecordLabel(5), "005");
  EXPECT_EQ(fn_sRecordLabel(45), "045");
  EXPECT_EQ(fn_sRecordLabel(101), "101");
}

}  // namespace
}  // namespace keld::app
