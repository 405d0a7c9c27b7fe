/*
 * Writes small decks, reads them through the fixture's read and readText, and checks what the read
 * left behind: item values by record, item and repetition, the program's counts and flags, the
 * window's fields and the boxes a ScriptedPrompt collected. All of that is shared program state,
 * so a test that reads more than once calls sb_ResetInputData in between, often with
 * resetReadState, and only then reads again. The tests run from decks that read in full, through
 * property records and lines the reader refuses or stops at, to the changes made once the last
 * line is in. Where a test counts boxes, the list given to its ScriptedPrompt has one entry for
 * each box expected.
 */
#include "app/inputfile/deck_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/inputfile/deck_text_file.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/program_tables.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/databanks.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;
using testing::card;
using testing::caseSnapshot;
using testing::exampleCases;
using testing::fileText;
using testing::kStart;
using testing::linesOf;
using testing::ScriptedPrompt;

class ReadingDecks : public testing::DeckReaderTest {};

TEST_F(ReadingDecks, ExampleCasesReadWithoutABox) {
  const auto cases = exampleCases();
  // exampleCases opens a new entry after each EXEC line, so whatever follows the last EXEC is an
  // entry too. The check therefore asks for at least two, not exactly two.
  ASSERT_GE(cases.size(), 2u);
  ScriptedPrompt prompt;
  // An object is planted first; without it the null check after the read could pass with the read
  // having dropped nothing.
  window_.streams = std::make_shared<int>(1);
  ASSERT_EQ(read(cases[0]), 0);
  EXPECT_EQ(window_.streams, nullptr) << "a read drops the previous case's stream object";
  EXPECT_FALSE(gbReadError);
  EXPECT_FALSE(gbRecordBeforeStart);
  // The mode counts from 1: resetCaseShape stores the item's value plus 1, so 3 goes with value 2.
  EXPECT_EQ(giCalcMode, 3) << "SIMU: simulation";
  EXPECT_EQ(giSimulationOption, 0);
  EXPECT_EQ(window_.mode, "Simulation");
  EXPECT_EQ(giStreamCount, 2);
  EXPECT_EQ(giPressureLevelCounts[0], 1);
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 2);
  EXPECT_EQ(giNumberOfFins, 1);
  // Because the count starts at -1, 2 stands for three 710 lines (-1 + 3), not two.
  EXPECT_EQ(giFin710Lines[0], 2) << "-1 at 702, +1 a 710 line";
  EXPECT_EQ(text(109, 2), "5944.");
  EXPECT_FLOAT_EQ(value(202, 2, 1).fFloatVal(), 220000.0F) << "the X-side stream";
  EXPECT_EQ(text(603, 2, 1), "0.95") << "603A: the second repetition";
  EXPECT_EQ(window_.status, "");
  EXPECT_EQ(giSuppressWarningsCurrent, 0);

  // The second case goes into the same globals and blocks as the first. Without the reset, a count
  // or value left from the first case could satisfy a check meant for the second.
  sb_ResetInputData();
  ASSERT_EQ(read(cases[1]), 0);
  EXPECT_FALSE(gbReadError);
  EXPECT_EQ(giComponentCount, 2);
  EXPECT_EQ(giCompStreamRows[0], 1);
  EXPECT_EQ(giCompStreamRows[1], 1);
  EXPECT_EQ(gvComponentLines[0], 2);
}

// The file with LF ends gives the expected snapshot, and each variant of the same deck must then
// reproduce it entry for entry, the case-shape line included.
TEST_F(ReadingDecks, LineEndsFreeFormatAndIndentingReadAlike) {
  ScriptedPrompt prompt;
  const std::string fixed = fileText(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  ASSERT_EQ(readText(fixed), 0);
  // With no argument the snapshot lists values as they stand, so the integer, the real and the
  // text of each value must agree between the variants, not only what the value means.
  const auto expected = caseSnapshot();
  std::vector<std::string> lines = linesOf(fixed);
  std::string mixed;
  for (std::size_t i = 0; i < lines.size(); ++i)
    mixed += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  struct Variant {
    const char* name;
    std::string bytes;
  };
  const std::string decks = KELD_SOURCE_DIR "/engine/assembly/tests/decks/";
  for (const Variant& v : {Variant{"CR LF", testing::joined(lines, "\r\n")},
                           Variant{"CR", testing::joined(lines, "\r")}, Variant{"mixed", mixed},
                           Variant{"free format", fileText(decks + "aircooler_free.KDI")},
                           Variant{"indented", fileText(decks + "aircooler_indented.KDI")}}) {
    SCOPED_TRACE(v.name);
    // Without these resets a variant that read nothing at all would still show the values of the
    // read before it, and would pass.
    sb_ResetInputData();
    resetReadState();
    ASSERT_EQ(readText(v.bytes), 0);
    EXPECT_FALSE(gbReadError);
    const auto got = caseSnapshot();
    // The sizes must agree before the loop, which uses one index for both listings and would run
    // past the end of the shorter one.
    ASSERT_EQ(got.size(), expected.size());
    // Reporting stops after ten differences, since one misread line can shift many entries of the
    // snapshot.
    int differences = 0;
    for (std::size_t i = 0; i < got.size() && differences < 10; ++i)
      if (got[i] != expected[i]) {
        ADD_FAILURE() << got[i] << "\n  expected " << expected[i];
        ++differences;
      }
  }
}

// A current deck: the START line, the option block key, then the lines given.
std::vector<std::string> deck(std::vector<std::string> body) {
  std::vector<std::string> lines = {kStart, "001 OPTS S OPTIONS", "101 GEOM S GEOMETRY"};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

TEST_F(ReadingDecks, AFinSetWithoutA702LineHoldsTheLinesAfterIts701) {
  // The writer leaves out a 702 line without data; the engine starts a set
  // at its 701 line.
  ScriptedPrompt prompt;
  // Three 701 lines but a single 702: counting sets by their 702 lines would give 1, and the last
  // 710 line would then belong to the first set. The bare second 701 also shows that a set with no
  // data still takes a place.
  ASSERT_EQ(read(deck({"701 PERF S FIRST", card("702", {"1", "1", "1"}), card("710", {"1000"}),
                       "701 PERF S", "701 PERF S THIRD", card("710", {"3000", "0.0178"})})),
            0);
  EXPECT_FALSE(gbReadError);
  EXPECT_EQ(giNumberOfFins, 3);
  EXPECT_FLOAT_EQ(value(710, 1, 0).fFloatVal(), 1000.0F);
  // The second set has no 710 line, so its place must hold 0, not the 1000 or 3000 of a
  // neighbouring set.
  EXPECT_FLOAT_EQ(value(710, 1, 1).fFloatVal(), 0.0F);
  EXPECT_FLOAT_EQ(value(710, 1, 2).fFloatVal(), 3000.0F) << "the third set's curve";
  EXPECT_FLOAT_EQ(value(710, 2, 2).fFloatVal(), 0.0178F);
  EXPECT_EQ(text(701, 3, 1), "") << "the second set's own title";
  EXPECT_EQ(text(701, 3, 2), "THIRD");
  EXPECT_EQ(giFin710Lines[2], 0) << "-1 at the start of the set, +1 a 710 line";
  EXPECT_TRUE(prompt.boxes.empty());
}

// The boxes for process, stream and component data share this ending. The text a test puts before
// it ends in a blank, as in "Data for stream 1 ", because the tail starts straight with a word.
const std::string kRefusalTail =
    "will be ignored.\r\nTo correct the data DO NOT SAVE the file, and edit using a text editor";

TEST_F(ReadingDecks, EmptyAndCommentOnlyFilesCompleteQuietly) {
  for (const char* text : {"", "* a comment\n\n*\n", "   \n"}) {
    SCOPED_TRACE(text);
    resetReadState();
    ScriptedPrompt prompt;
    EXPECT_EQ(readText(text), 0);
    EXPECT_FALSE(gbReadError);
    // Comment lines and blank lines ahead of START are not records, so neither flag may rise for a
    // file that holds nothing else.
    EXPECT_FALSE(gbRecordBeforeStart);
    EXPECT_EQ(window_.status, "") << "the completion ran";
    // This has to stop the test when the list is empty, because back() on an empty vector is
    // undefined. The last entry must be false: the busy pointer is off again after the read.
    ASSERT_FALSE(window_.busyPointer.empty());
    EXPECT_FALSE(window_.busyPointer.back());
    EXPECT_EQ(gsCaseName, "case") << "the case names were set";
  }
}

TEST_F(ReadingDecks, StartLinesRecordNumbersAndControlLines) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool beforeStart;
    const char* bays;  // 102 item 1 afterwards
  };
  const std::string bays = card("102", {"3"});
  // In the 000 case the skipped line carries 3 and the line after it 4, so 4 shows that reading
  // went on. The literal adds ten columns to "102 ", which puts the 4 in column 14, where the
  // first field ends. After FINISH, CHANGE or EXECUTE the 102 line is not read, hence the empty
  // text.
  const std::vector<Case> cases = {
      {"indented by one blank", {" " + kStart, bays}, false, "3"},
      {"indented by two: a comment", {"  " + kStart, bays}, true, ""},
      {"lower case", {"start keld6 fix b chec  t001", bays}, true, ""},
      {"000 skipped",
       {kStart, "000" + bays.substr(3), bays.substr(0, 4) + "         4"},
       false,
       "4"},
      {"two blanks then a number: a comment", {kStart, "  " + bays}, false, ""},
      {"FINISH", {kStart, "FINISH", bays}, false, ""},
      {"CHANGE", {kStart, "CHANGE", bays}, false, ""},
      {"EXECUTE", {kStart, "EXECUTE", bays}, false, ""},
      {"550 to 599 and 900 up ignored",
       {kStart, card("550", {"1"}), card("599", {"1"}), card("900", {"1"}), card("999", {"1"}),
        bays},
       false,
       "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sb_ResetInputData();
    resetReadState();
    ScriptedPrompt prompt;  // no box
    EXPECT_EQ(read(c.lines), 0);
    EXPECT_EQ(gbRecordBeforeStart, c.beforeStart);
    // A record before START raises gbReadError although the read returns 0. The return value alone
    // does not tell that the deck was read cleanly.
    EXPECT_EQ(gbReadError, c.beforeStart);
    EXPECT_EQ(text(102, 1), c.bays);
  }
  // "12" is record 12, option data; "  12" a comment.
  sb_ResetInputData();
  ScriptedPrompt prompt;
  ASSERT_EQ(read({kStart, "12           2", "  13         2"}), 0);
  EXPECT_EQ(text(12, 1), "2");
  // No line gives record 14, so it stands in for the default. The comparison works only while
  // records 13 and 14 share the same default.
  EXPECT_EQ(value(13, 1).iIntVal(), value(14, 1).iIntVal()) << "13 keeps its default";
}

TEST_F(ReadingDecks, OlderVersionAndFreeFormat) {
  {
    // The inner scope ends this prompt, with its one scripted answer, before the second half of
    // the test sets up a prompt that expects no box.
    ScriptedPrompt prompt({1});
    // Cleared first, so that true after the read can only come from reading the older deck. The
    // second half does the same to show that a current deck leaves the flag alone.
    gbInputChanged = false;
    ASSERT_EQ(read({"START KELD5 FIX B CHEC  T001",
                    card("110", {"21.18", "25.4", "25.4", "3", "1", "1"})}),
              0);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "The file was produced for an earlier version of KELD.\r\n\r\n"
                                    "Please save the file when requested.");
    EXPECT_EQ(prompt.boxes[0].title, "KELD");
    EXPECT_TRUE(gbInputChanged);
    EXPECT_EQ(giRec110Field4, 0) << "the 110 rule is skipped";
    EXPECT_FALSE(gbFreeFormat);
  }
  sb_ResetInputData();
  resetReadState();
  ScriptedPrompt prompt;
  gbInputChanged = false;
  // FRE in the START line makes the reader split fields at blanks, so these lines need no padding
  // to columns. The older deck above has FIX and leaves gbFreeFormat false.
  ASSERT_EQ(read({"START KELD6 FRE B CHEC  T001", "110 21.18 25.4 25.4 3 0 *", "102 3 2"}), 0);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(gbFreeFormat);
  EXPECT_EQ(giRec110Field4, 3);
  EXPECT_EQ(giRec110Field5, 0);
  // The deck has "*" in the sixth field of its 110 line, yet 2 is held for it, so "*" must not be
  // taken as 0 here.
  EXPECT_EQ(giRec110Field6, 2);
  EXPECT_EQ(text(102, 2), "2");
  EXPECT_EQ(giCalcMode, 2) << "CHEC";
}

TEST_F(ReadingDecks, ProcessStreamsAndTheirXsideRecords) {
  ScriptedPrompt prompt({1});
  // The first 202 line comes before any 201 header and is refused with a box. T, X and 3 then name
  // streams 1, 2 and 3, and the checks below expect those numbers in field 1 in place of the
  // letters.
  ASSERT_EQ(read(deck({card("202", {"T", "5."}), "201 PROC S TUBESIDE", card("202", {"T", "10."}),
                       card("251", {"31."}), "201 PROC S SECOND", card("202", {"X", "20."}),
                       card("251", {"32."}), "201 PROC S THIRD", card("202", {"3", "30."})})),
            0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Error reading process data\r\n\r\nData for stream 1 " + kRefusalTail);
  EXPECT_EQ(giStreamCount, 3);
  for (std::int16_t k = 0; k < 3; ++k) {
    EXPECT_EQ(text(202, 1, k), std::to_string(k + 1)) << "field 1 of stream " << k + 1;
    // The expected values are 10, 20 and 30. Finding 10 for the first stream also shows that the 5
    // of the refused line was not kept.
    EXPECT_FLOAT_EQ(value(202, 2, k).fFloatVal(), 10.0F * (k + 1));
  }
  EXPECT_EQ(text(201, 3, 1), "SECOND");
  // The second stream's 251 holds for the first as well; the first's only for it.
  EXPECT_EQ(text(251, 1, 1), "32.");
  EXPECT_EQ(text(251, 1, 0), "32.");
  sb_ResetInputData();
  // With only one stream there is no later 251 line to replace the first stream's 31, and the
  // value must not spread to the second stream either.
  ASSERT_EQ(read(deck({"201 PROC S T", card("202", {"T"}), card("251", {"31."})})), 0);
  EXPECT_EQ(text(251, 1, 0), "31.");
  EXPECT_NE(text(251, 1, 1), "31.");
}

TEST_F(ReadingDecks, RepeatedGeometryAndDistributionLines) {
  ScriptedPrompt prompt;
  ASSERT_EQ(read(deck({card("108", {"23", "1"}), card("108A", {"46", "2"}),
                       "601 DIST S DISTRIBUTION", card("603", {"11", "0.9"}),
                       card("603A", {"21", "1.1"}), card("604", {"11", "30."})})),
            0);
  EXPECT_EQ(giNumberOf108Records, 2);
  EXPECT_FALSE(gbNo108Records);
  EXPECT_EQ(text(108, 1, 0), "23");
  EXPECT_EQ(text(108, 1, 1), "46") << "the second 108 line is repetition 1";
  EXPECT_EQ(text(603, 2, 1), "1.1") << "the second 603 line is repetition 1";
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 1);
  EXPECT_TRUE(gbHas600Records);
  // The letter of a 603 or 604 line names its line, as the engine reads it,
  // in any order; a line left out stays empty.
  sb_ResetInputData();
  // The letter sets the repetition: none is 0, A is 1, B is 2, C is 3. The count is the highest
  // repetition plus one, so two 603 lines ending at B give 3, and two 604 lines ending at C give
  // 4.
  ASSERT_EQ(read(deck({"601 DIST S DISTRIBUTION", card("603B", {"21", "1.1"}),
                       card("603", {"11", "0.9"}), card("604A", {"21", "31."}),
                       card("604C", {"31", "32."})})),
            0);
  EXPECT_EQ(text(603, 1, 0), "11");
  EXPECT_EQ(trimBlanks(text(603, 1, 1)), "") << "no 603A";
  EXPECT_EQ(text(603, 1, 2), "21");
  EXPECT_EQ(giNumberOf603Records, 3);
  EXPECT_EQ(text(604, 1, 1), "21");
  EXPECT_EQ(text(604, 1, 3), "31");
  EXPECT_EQ(giNumberOf604Records, 4);
  // So does the letter of a 108 line: 108C before 108, no 108A or 108B, and
  // a second 108C read over the first, as the engine reads them.
  sb_ResetInputData();
  // Taken in order of reading, these three lines would fill repetitions 0, 1 and 2. Taken by
  // letter they go to 3, 0 and 3, and the second 108C replaces 92 and 4 with 99 and 5.
  ASSERT_EQ(read(deck({card("108C", {"92", "4"}), card("108", {"23", "1", "46", "2"}),
                       card("108C", {"99", "5"})})),
            0);
  EXPECT_EQ(giNumberOf108Records, 4) << "the count reaches 108C";
  EXPECT_FALSE(gbNo108Records);
  EXPECT_EQ(text(108, 1, 0), "23");
  EXPECT_EQ(text(108, 3, 0), "46");
  for (std::int16_t line : {1, 2}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(text(108, 1, line), "") << "a line the deck leaves out stays empty";
  }
  EXPECT_EQ(text(108, 1, 3), "99") << "the later 108C";
  EXPECT_EQ(text(108, 2, 3), "5");
}

TEST_F(ReadingDecks, ASavedDeckWritesTheLetteredLinesItRead) {
  // 108 and 108B with no 108A, 603B before 603: the saved deck gives the
  // engine the same lines, not 108A or 603A.
  ScriptedPrompt prompt;
  ASSERT_EQ(read(deck({card("108", {"23", "1", "46", "2"}), card("108B", {"69", "3"}),
                       "601 DIST S DISTRIBUTION", card("603B", {"21", "1.1"}),
                       card("603", {"11", "0.9"})})),
            0);
  const std::string saved = folder_.path() + "/saved.KDI";
  ASSERT_EQ(sb_WriteInputCards(saved, caseWriteContext()), DeckWriteResult::Written);
  // Fourteen columns hold the record number, the letter column and the ten columns of the first
  // field, which is enough to tell which line was written and from which repetition its value
  // came.
  std::vector<std::string> heads;
  for (const std::string& line : linesOf(fileText(saved)))
    if (line.rfind("108", 0) == 0 || line.rfind("603", 0) == 0) heads.push_back(line.substr(0, 14));
  // The saved lines stand in order of their letters, not in the order they were read: 603 comes
  // before 603B although the deck had them the other way round. A repetition left empty gives no
  // line.
  EXPECT_EQ(heads, (std::vector<std::string>{"108         23", "108B        69", "603         11",
                                             "603B        21"}));
}

// The stream property value of a position at a level.
datamodel::ItemDataType& streamValue(std::int16_t p, std::int16_t stream, std::int16_t level = 1) {
  // The levels of a stream lie one after another, each giPropertyItemCount values long. Level and
  // stream count differently: level from 1, stream from 0. With n items a level, position 11 at
  // level 2 is value n + 11.
  return *gxtProperty.data->Item(stream,
                                 static_cast<std::int16_t>((level - 1) * giPropertyItemCount + p));
}
datamodel::ItemDataType& componentValue(std::int16_t p, std::int16_t row, std::int16_t c) {
  // Row 0 belongs to the 401 line and the rows from 1 to its 402 lines, while components count
  // from 1. With n items a component, position 3 of component 2 is value n + 3.
  return *gxtComp.data->Item(row, static_cast<std::int16_t>((c - 1) * giCompItemCount + p));
}

class PropertyRecordReading : public testing::DeckReaderTest {};

TEST_F(PropertyRecordReading, StreamsLevelsAndTheirHeaders) {
  ScriptedPrompt prompt({1, 1});
  ASSERT_EQ(
      read(deck({card("302", {"T"}), "301 STRE S FIRST", card("302", {"T", "*", "*", "1"}),
                 card("303", {"5.0"}), "301 STRE B FIRST AGAIN", card("302", {"T", "*", "*", "1"}),
                 card("303", {"6.0"}), "301 STRE M SECOND", card("302", {"G", "*", "*", "1"}),
                 "301 STRE S THIRD", card("302", {"3", "*", "*", "1"}), card("303", {"7.0"})})),
      0);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Error reading stream data\r\n\r\nData for stream 1 " + kRefusalTail)
      << "a 302 line before its header";
  EXPECT_EQ(prompt.boxes[1].text,
            "Error reading stream data\r\n\r\nData for stream 3 " + kRefusalTail)
      << "a third stream";
  // The second 302 line for T under a new header opens another pressure level of stream 1 and does
  // not overwrite the first, so both levels can be checked separately below.
  EXPECT_EQ(giPressureLevelCounts[0], 2)
      << "two 302 lines of one stream, the early one not counted";
  EXPECT_EQ(giPressureLevelCounts[1], 1);
  EXPECT_EQ(giPressureLevelCounts[2], 0);
  EXPECT_EQ(streamValue(1, 0, 1).iIntVal(), 1) << "T is stream 1";
  EXPECT_EQ(streamValue(1, 1, 1).iIntVal(), 2) << "G is stream 2";
  EXPECT_EQ(trimBlanks(streamValue(11, 0, 2).sStrVal()), "FIRST AGAIN");
  EXPECT_EQ(trimBlanks(streamValue(9, 0, 2).sStrVal()), "B") << "the second level's units";
  // Stream 1 takes entries 1 and 2 for its two levels and stream 2 takes entry 3. Their headers
  // carry S, B and M, which give unit sets 1, 2 and 3.
  EXPECT_EQ(giUnitsCurrentBlocks[1][3], 1) << "the tables' unit sets, numbered over the streams";
  EXPECT_EQ(giUnitsCurrentBlocks[2][3], 2);
  EXPECT_EQ(giUnitsCurrentBlocks[3][3], 3);
}

TEST_F(PropertyRecordReading, TableChoiceCodesFromTheTablesGiven) {
  struct Case {
    std::vector<std::string> tables;
    std::int16_t code;
  };
  // The code depends on which tables are present, not on how many: two tables give 0 or 1
  // according to the pair. A lone 312 gives 2, the same as all three together.
  for (const Case& c : {Case{{"312", "322"}, 0}, Case{{"322", "332"}, 1},
                        Case{{"312", "322", "332"}, 2}, Case{{"312"}, 2}}) {
    sb_ResetInputData();
    resetReadState();
    // The 302 line stops at its fourth field, so the deck does not state item 6. Its code has to
    // be worked out from the table lines that follow.
    std::vector<std::string> body = {"301 STRE S TABLES", card("302", {"T", "*", "", "1"})};
    for (const std::string& t : c.tables)
      body.push_back(card(t, {"1.", "2."}));
    ScriptedPrompt prompt;
    ASSERT_EQ(read(deck(body)), 0);
    EXPECT_EQ(value(302, 6, 0, 1).iIntVal(), c.code) << c.tables.size() << " tables";
    EXPECT_EQ(text(302, 6, 0, 1), std::to_string(c.code));
  }
  // Component tables: 412 alone 0, 433 alone 1, both 2.
  for (auto [tables, code] :
       {std::pair<std::vector<std::string>, int>{{"412"}, 0}, {{"433"}, 1}, {{"412", "433"}, 2}}) {
    sb_ResetInputData();
    std::vector<std::string> body = {"401 COMP S METHANE", card("402", {"1", "1", "", "3", "15"})};
    for (const std::string& t : tables)
      body.push_back(card(t, {"1."}));
    ScriptedPrompt prompt;
    ASSERT_EQ(read(deck(body)), 0);
    EXPECT_EQ(componentValue(4, 1, 1).iIntVal(), code) << "in the row of the 402 line";
  }
}

TEST_F(PropertyRecordReading, ComponentsAndTheirRows) {
  ScriptedPrompt prompt({1, 1});
  ASSERT_EQ(
      read(deck({card("402", {"1", "1", "2", "3", "17"}), "401 COMP S PROPANE",
                 card("402", {"T", "1", "2", "3", "17"}), card("402", {"G", "1", "2", "3", "17"}),
                 card("402", {"3", "1", "2", "3", "17"}), "401 COMP S N-BUTANE",
                 card("402", {"1", "2", "2", "3", "18"})})),
      0);
  ASSERT_EQ(prompt.boxes.size(), 2u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Error reading component data\r\n\r\nData for component 1 " + kRefusalTail);
  EXPECT_EQ(prompt.boxes[1].text,
            "Error reading component data\r\n\r\nData for component 3 " + kRefusalTail)
      << "a third stream";
  EXPECT_EQ(giComponentCount, 2);
  // Three 402 lines are accepted: T and G under PROPANE and 1 under N-BUTANE. Both pairs of counts
  // add up to 3, so the line ahead of the first 401 and the line for a third stream are in
  // neither.
  EXPECT_EQ(giCompStreamRows[0], 2);
  EXPECT_EQ(giCompStreamRows[1], 1);
  EXPECT_EQ(gvComponentLines[0], 2);
  EXPECT_EQ(gvComponentLines[1], 1);
  EXPECT_EQ(trimBlanks(componentValue(3, 0, 1).sStrVal()), "PROPANE") << "row 0 holds the 401 line";
  EXPECT_EQ(componentValue(1, 2, 1).iIntVal(), 2) << "the second row's stream, G rewritten";
  // The deck has no 301 or 302 line, so these values cannot have been read from one; they are set
  // because component data is there.
  EXPECT_EQ(streamValue(2, 0).iIntVal(), 1) << "the streams are built from components";
  EXPECT_EQ(streamValue(2, 1).iIntVal(), 1);
}

TEST_F(PropertyRecordReading, TableLinesWithAndWithoutAHeader) {
  ScriptedPrompt prompt;
  const auto& f = gxtMixtureSprdSht;
  const float before = f.data->Item(0, 0);
  ASSERT_EQ(read(deck({card("311", {"1.", "2."}), card("350", {"1", "0.5", "0.5"}),
                       card("350", {"2", "0.3", "0.7"})})),
            0);
  // The table has 16 stream columns, 0 to 15, so Count() / 16 is the number of cells in one of
  // them. The loop checks the whole column of the first stream.
  for (std::int16_t s = 0; s < f.data->Count() / 16; ++s)
    ASSERT_EQ(f.data->Item(0, s), before) << "31x lines need a 301 line";
  const auto phase = programPropertyLineTables().phaseComponent;
  EXPECT_FLOAT_EQ(gxtPhaseComponent.data->Item(0, phaseComponentSlot(phase, 1, 0, 1)), 0.5F)
      << "35x lines are read without one";
  // 0.7 is the second value of the second 350 line: the last two arguments pick the line, counted
  // from 0, and the value on it, counted from 1.
  EXPECT_FLOAT_EQ(gxtPhaseComponent.data->Item(0, phaseComponentSlot(phase, 1, 1, 2)), 0.7F);
}

class BadDecks : public testing::DeckReaderTest {};

TEST_F(BadDecks, LinesOutsideTheTablesAreRefusedAndTheRestReads) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a 202 line of stream 16",
       {"201 PROC S SIXTEEN", card("202", {"16", "1."}), card("204", {"95."})},
       "Error reading process data\r\n\r\nData for stream 16 " + kRefusalTail},
      {"a 302 line of a third stream",
       {"301 STRE S THIRD", card("302", {"3", "*", "*", "1"}), card("303", {"5.0"}),
        card("311", {"1."})},
       "Error reading stream data\r\n\r\nData for stream 3 " + kRefusalTail},
      {"a 311 line lettered D",
       {"301 STRE S FIRST", card("302", {"T", "*", "*", "1"}), card("311D", {"1.", "2."})},
       "Input line refused (its letter names no line of the table):\r\n" +
           card("311D", {"1.", "2."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sb_ResetInputData();
    resetReadState();
    auto lines = deck(c.lines);
    lines.push_back(card("102", {"3"}));
    const auto stream0 = caseSnapshot();
    ScriptedPrompt prompt({1});
    ASSERT_EQ(read(lines), 0);
    // A refused block opens one box however many lines it has: the 303 and 311 lines that follow
    // the refused 302 line open none of their own. A refusal is not a failed read, so the result
    // stays 0 and gbReadError stays false.
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, c.message);
    EXPECT_FALSE(gbReadError);
    EXPECT_EQ(text(102, 1), "3") << "the rest of the deck reads";
  }
  // Nothing of the refused blocks lands anywhere: the stream tables stay unset.
  for (std::int16_t s = 0; s < gxtMixtureSprdSht.data->Count() / 16; ++s)
    ASSERT_EQ(gxtMixtureSprdSht.data->Item(0, s), 1E30F);
  EXPECT_NE(text(204, 1, 0), "95.");
}

TEST_F(BadDecks, RunTimeErrorsEndTheReadKeepingWhatWasRead) {
  // Each list runs past what its table holds: 21 components for 20 places, 11 pressure levels for
  // 10, and 22 fin sets for 20.
  std::vector<std::string> components, levels, fins;
  for (int c = 1; c <= 21; ++c) {
    components.push_back("401 COMP S C" + std::to_string(c));
    components.push_back(card("402", {"1", std::to_string(c), "2", "3", "15"}));
  }
  for (int l = 1; l <= 11; ++l) {
    levels.push_back("301 STRE S LEVEL " + std::to_string(l));
    levels.push_back(card("302", {"T", "*", "*", "1"}));
  }
  for (int f = 1; f <= 22; ++f) {
    fins.push_back("701 PERF S FIN " + std::to_string(f));
    fins.push_back(card("702", {"1", "1", "1"}));
  }
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string line;  // the line the message names
  };
  // 70000 is above 32767, the largest signed 16-bit integer, so it cannot be stored in an integer
  // item and ends the read.
  const std::vector<Case> cases = {
      {"a 21st component", components, "401 COMP S C21"},
      // The message names the line as read, field 1 rewritten.
      {"an eleventh pressure level", levels, card("302", {"1", "*", "*", "1"})},
      // The 700 block holds the engine's 20 curves: the 21st set ends the read.
      {"a 21st or 22nd fin set", fins, card("702", {"1", "1", "1"})},
      {"70000 in an integer field", {card("102", {"70000"})}, card("102", {"70000"})},
      // A real beyond single precision is no number of the deck (its
      // exponent passes 37): it reads as not given, as the engine reads it.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sb_ResetInputData();
    resetReadState();
    auto lines = deck({card("105", {"4"})});
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(card("106", {"2"}));
    ScriptedPrompt prompt({1});
    EXPECT_EQ(read(lines), kReadFailed);
    EXPECT_TRUE(gbReadError);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    const std::string& box = prompt.boxes[0].text;
    EXPECT_EQ(box.rfind(deckPath() + "  ", 0), 0u) << box;
    const std::size_t at = box.find(c.line);
    ASSERT_NE(at, std::string::npos) << box;
    // Searching again from one character after the first match shows that the box quotes the line
    // a single time.
    EXPECT_EQ(box.find(c.line, at + 1), std::string::npos) << "the line once: " << box;
    EXPECT_EQ(text(105, 1), "4") << "what was read before is kept";
    EXPECT_NE(text(106, 1), "2") << "nothing after";
    EXPECT_EQ(giSuppressWarningsCurrent, 0);
    EXPECT_FALSE(window_.busyPointer.back());
    // The count has already gone up to 21 when the 21st set ends the read. After a failed read it
    // can therefore be one more than the 20 sets the block holds.
    if (c.lines == fins) {
      EXPECT_EQ(giNumberOfFins, 21);
    }
  }
}

TEST_F(BadDecks, VeryLongLines) {
  ScriptedPrompt prompt;
  // A line up to the longest a deck line may be reads as its first columns.
  std::string line = card("102", {"3", "2"});
  // Blanks up to column 64 keep the run of 7s well clear of the two fields given, so that a
  // fixed-format read has no reason to pick them up.
  line.resize(64, ' ');
  line.resize(DeckTextFile::kMaxLineLength, '7');
  ASSERT_EQ(read(deck({line})), 0);
  EXPECT_EQ(text(102, 2), "2") << "a fixed-format line reads as its first columns";
  EXPECT_TRUE(prompt.boxes.empty());
  // One character more, fixed or free format, ends the read with a box that
  // names the line and says why; what was read before it is kept.
  std::string free = "102 3 2 " + std::string(DeckTextFile::kMaxLineLength, '1');
  line.push_back('7');
  const std::vector<std::string> too[] = {deck({card("105", {"4"}), line}),
                                          {"START KELD6 FRE B CHEC  T001", "105 4", free}};
  for (const auto& lines : too) {
    sb_ResetInputData();
    // This prompt is set up while the outer one is still alive. The box is collected by the newer
    // prompt, as the count below shows.
    ScriptedPrompt refused({1});
    EXPECT_EQ(read(lines), kReadFailed);
    ASSERT_EQ(refused.boxes.size(), 1u);
    // The limit is spelled out as a number here, while the lines above are built from
    // DeckTextFile::kMaxLineLength. A change of that constant has to be matched in this text.
    const std::string where = " is longer than 4096 characters, more than a deck line can hold:";
    EXPECT_EQ(refused.boxes[0].text.rfind(deckPath() + "  line ", 0), 0u) << refused.boxes[0].text;
    EXPECT_NE(refused.boxes[0].text.find(where), std::string::npos) << refused.boxes[0].text;
    EXPECT_LT(refused.boxes[0].text.size(), 300u) << "the line's first columns only";
    EXPECT_TRUE(gbReadError);
    EXPECT_EQ(text(105, 1), "4");
  }
}

// A run of lines of one record longer than a case holds ends the read with
// a box naming the record and the fault (the example's record 109 repeated);
// a run just within it reads as the engine reads it, the last line's values
// standing.
TEST_F(BadDecks, ARecordRepeatedBeyondWhatACaseHolds) {
  const std::string first = card("109", {"92", "5944.", "6096.", "63.5", "30."});
  const std::string last = card("109", {"91", "5944.", "6096.", "63.5", "30."});
  for (const long run : {kMaxRecordRun, kMaxRecordRun + 1}) {
    SCOPED_TRACE(run);
    sb_ResetInputData();
    resetReadState();
    // All lines but the last carry 92 and the last carries 91. Reading 91 afterwards shows that
    // the run was followed to its end and that the last line won.
    std::vector<std::string> body(static_cast<std::size_t>(run - 1), first);
    body.push_back(last);
    const std::vector<std::string> lines = deck(body);
    ScriptedPrompt prompt(run == kMaxRecordRun ? std::vector<int>{} : std::vector<int>{1});
    if (run == kMaxRecordRun) {
      EXPECT_EQ(read(lines), 0);
      // The text after << is evaluated only when the expectation fails, that is when there is a
      // box, so boxes[0] is not touched on an empty list.
      EXPECT_TRUE(prompt.boxes.empty()) << prompt.boxes[0].text;
      EXPECT_EQ(text(109, 1), "91");
    } else {
      EXPECT_EQ(read(lines), kReadFailed);
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_NE(prompt.boxes[0].text.find(
                    "record 109 is repeated more than 32767 times from line 4, more lines than "
                    "a case can hold: " + last),
                std::string::npos)
          << prompt.boxes[0].text;
    }
  }
}

class CompletingARead : public testing::DeckReaderTest {};

// The geometry block's value of a record's item (the item list, step 0).
datamodel::ItemDataType& geometryItem(std::int16_t record, std::int16_t item) {
  auto block = fn_objGeomData();
  for (std::int32_t p = 0; p < block->Count(); ++p) {
    auto v = block->Item(0, static_cast<std::int16_t>(p));
    if (v->iInpRecNum() == record && v->iItemNumber() == item) return *v;
  }
  // A reference cannot stand for "not found", so a record or item the block does not hold throws,
  // and GoogleTest reports the exception as a failure of the test.
  throw std::out_of_range("no such geometry item");
}
std::string geometryText(std::int16_t record, std::int16_t item) {
  return trimBlanks(geometryItem(record, item).sStrVal());
}

// The same lines are read twice, first under the current START line, which leaves them as they
// stand, then under the older one, which moves values on to record 141. The first read supplies
// the values a target must keep when its code has no counterpart.
TEST_F(CompletingARead, VersionFiveGeometry) {
  struct Case {
    const char* name;
    std::string r110, r111, r113;
    int fin1;          // 141 item 1 afterwards, -1 kept
    const char* fins;  // 110 item 4 afterwards
    int tube4;         // 141 item 4, -1 kept
  };
  const std::string k5 = "START KELD5 FIX B CHEC  T001";
  // As the rows show, 110 item 4 goes to 141 item 1 (7 becomes 3) and 111 item 5 to 141 item 4 (3
  // becomes 8, 8 becomes 32). 110 item 4 then becomes 2 for 3 rows in record 113, and is empty for
  // 4 rows or 0.
  const std::vector<Case> cases = {
      {"codes 7 and 3, 3 rows of fins below 4", "7", "3", "3", 3, "2", 8},
      {"code 0 and 2.5 keep their targets, 4 rows not below 4", "0", "2.5", "4", -1, "", -1},
      {"code 9 keeps its target, 8 gives 32, 0 rows", "9", "8", "0", -1, "", 32},
      // A float far beyond any code is no code (and converts to no integer).
      {"a code of 2E+37 keeps its target", "7", "2E+37", "4", 3, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sb_ResetInputData();
    resetReadState();
    const std::vector<std::string> lines = {
        "101 GEOM S GEOMETRY",
        card("105", {"4", "4"}),
        card("110", {"21.18", "25.4", "25.4", c.r110, "2", "2"}),
        card("111", {"1", "433.", "57.15", "0.4", c.r111, "1.5"}),
        card("113", {c.r113}),
        card("141", {"6", "*", "*", "6"})};
    {
      ScriptedPrompt prompt;
      std::vector<std::string> current = {kStart};
      current.insert(current.end(), lines.begin(), lines.end());
      ASSERT_EQ(read(current), 0);
    }
    // Copied as numbers, not held as references: the reset and the second read fill the same block
    // again, and a reference would then show the new value.
    const std::int16_t kept1 = geometryItem(141, 1).iIntVal();
    const std::int16_t kept4 = geometryItem(141, 4).iIntVal();
    EXPECT_EQ(geometryText(110, 4), c.r110) << "a current deck is left as read";
    sb_ResetInputData();
    resetReadState();
    ScriptedPrompt prompt({1});
    std::vector<std::string> old = {k5};
    old.insert(old.end(), lines.begin(), lines.end());
    ASSERT_EQ(read(old), 0);
    const auto& fin1 = geometryItem(141, 1);
    EXPECT_EQ(fin1.iIntVal(), c.fin1 < 0 ? kept1 : c.fin1);
    EXPECT_EQ(trimBlanks(fin1.sStrVal()), std::to_string(fin1.iIntVal()))
        << "its text from its value";
    // 110 item 5 is an enumeration here: the float it gives is 0.
    EXPECT_EQ(geometryItem(141, 2).fFloatVal(), geometryItem(110, 5).fFloatVal());
    EXPECT_EQ(geometryText(141, 2), "0");
    EXPECT_EQ(geometryText(110, 4), c.fins);
    EXPECT_EQ(geometryText(110, 5), "") << "moved";
    const auto& tube4 = geometryItem(141, 4);
    EXPECT_EQ(tube4.iIntVal(), c.tube4 < 0 ? kept4 : c.tube4);
    EXPECT_EQ(trimBlanks(tube4.sStrVal()), std::to_string(tube4.iIntVal()));
    EXPECT_EQ(geometryText(141, 5), "1.5");
    EXPECT_FLOAT_EQ(geometryItem(141, 5).fFloatVal(), 1.5F);
    EXPECT_EQ(geometryText(111, 5), "");
    EXPECT_EQ(geometryText(111, 6), "");
  }
}

TEST_F(CompletingARead, StreamHeadersStartItemsAndTheUnreadStreams) {
  // The two decks differ only in the fourth field of the 302 line, and that field decides whether
  // position 2 of the stream ends empty or at 1.
  for (auto [source, expected] : {std::pair<const char*, const char*>{"8", ""}, {"2", "1"}}) {
    sb_ResetInputData();
    resetReadState();
    ScriptedPrompt prompt;
    ASSERT_EQ(read(deck({"201 PROC B ONE", card("202", {"T"}), "301 STRE S ONE LEVEL",
                         card("302", {"T", "*", "0", source})})),
              0);
    EXPECT_EQ(trimBlanks(streamValue(2, 0).sStrVal()), expected) << "source " << source;
  }
  // Three streams: record 201 item 2 of the first copied to slots 3 to 14.
  sb_ResetInputData();
  ScriptedPrompt prompt;
  // The reads in the loop above may have left entries in the list, and the comparison below is
  // with the whole list, so it must start empty.
  rules_.clear();
  ASSERT_EQ(read(deck({"201 PROC B ONE", card("202", {"T"}), "201 PROC M TWO", card("202", {"X"}),
                       "201 PROC S THREE", card("202", {"3"})})),
            0);
  // These slots have no 201 line of their own. They take the first stream's B, not the S of the
  // last one read: B has value 1, and the unit table holds the value plus 1, hence 2.
  for (std::int16_t k = 3; k <= 14; ++k) {
    EXPECT_EQ(value(201, 2, k).iIntVal(), 1) << "slot " << k;
    EXPECT_EQ(giUnitsCurrentBlocks[static_cast<std::size_t>(k)][2], 2);
  }
  EXPECT_EQ(giUnitsCurrentBlocks[1][2], 3) << "the second stream keeps its own";
  // Item 9 goes to the rules; item 8's label holds no "fins".
  EXPECT_EQ(rules_, (std::vector<std::string>{"0.9=0"}));
  // With a label that does: the fin count too.
  for (std::int32_t k = 0; k < fn_objItems()->Count(); ++k) {
    // The label is changed in the program's own item list, which is where the next read finds it.
    // The change stays in force for the rest of the test.
    auto d = fn_objItems()->Item(static_cast<std::int16_t>(k));
    if (d->iInpRecNum == 0 && d->iItemNumber == 8) d->sLabel = "Number of Fins";
  }
  sb_ResetInputData();
  rules_.clear();
  ASSERT_EQ(read(deck({"701 PERF S ONE", card("702", {"1", "1", "1"}), "701 PERF S TWO",
                       card("702", {"1", "1", "1"})})),
            0);
  // An entry is record.item=value, so "0.8=2" is the two fin sets of this deck handed on for item
  // 8. It comes after the entry for item 9, and the comparison depends on that order.
  EXPECT_EQ(rules_, (std::vector<std::string>{"0.9=0", "0.8=2"}));
}

}  // namespace
}  // namespace keld::app
