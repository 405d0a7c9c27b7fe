#include "app/inputfile/deck_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/inputfile/tests/reader_fixture.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;
using testing::card;
using testing::kStart;
using testing::ScriptedPrompt;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, split at LF (the example decks end their lines so).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The two cases of the example deck, each a deck of its own.
std::vector<std::vector<std::string>> exampleCases() {
  std::vector<std::vector<std::string>> cases(1);
  for (const std::string& line : linesOf(fileText(KELD_SOURCE_DIR "/examples/aircooler.KDI"))) {
    cases.back().push_back(line);
    if (line == "EXEC") cases.emplace_back();
  }
  return cases;
}

// Everything a read leaves: every value of every block (every step the block
// holds), every property value and table cell, and the case-shape state.
std::vector<std::string> caseSnapshot() {
  std::vector<std::string> out;
  auto addBlock = [&](const char* name, datamodel::ItemDataTypes& block) {
    const int steps = block.hasGrid() ? block.gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < block.Count(); ++p) {
        auto v = block.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        out.push_back(std::string(name) + " " + std::to_string(k) + "," + std::to_string(p) +
                      ": " + std::to_string(v->iIntVal()) + " " +
                      datamodel::generalText(v->fFloatVal()) + " [" + trimBlanks(v->sStrVal()) +
                      "]");
      }
  };
  addBlock("start", *fn_objStartData());
  addBlock("options", *fn_objOptionData());
  addBlock("geometry", *fn_objGeomData());
  addBlock("process", *fn_objProcessData());
  addBlock("500", *fn_obj500Data());
  addBlock("600", *fn_obj600Data());
  addBlock("700", *fn_obj700Data());
  addBlock("800", *fn_obj800Data());
  auto addValues = [&](const char* name, datamodel::DataTypes& table, int slots) {
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < slots; ++s) {
        auto v = table.Item(c, static_cast<std::int16_t>(s));
        out.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) +
                      ": " + std::to_string(v->iIntVal()) + " " +
                      datamodel::generalText(v->fFloatVal()) + " [" + trimBlanks(v->sStrVal()) +
                      "]");
      }
  };
  addValues("stream", *gxtProperty.data, 10 * giPropertyItemCount);
  addValues("component", *gxtComp.data, 20 * giCompItemCount);
  auto addCells = [&](const char* name, datamodel::SingleTypes& table) {
    const std::int32_t slots = table.Count() / 16;
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int32_t s = 0; s < slots; ++s)
        out.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) +
                      ": " +
                      datamodel::generalText(table.Item(c, static_cast<std::int16_t>(s))));
  };
  addCells("component table", *gxtCompSprdSht.data);
  addCells("stream table", *gxtMixtureSprdSht.data);
  addCells("phase component", *gxtPhaseComponent.data);
  addCells("phase composition", *gxtPhaseComposition.data);
  std::ostringstream shape;
  shape << "streams " << giStreamCount << " components " << giComponentCount << " levels";
  for (auto n : giPressureLevelCounts) shape << ' ' << n;
  shape << " rows";
  for (auto n : giCompStreamRows) shape << ' ' << n;
  shape << " 108 " << giNumberOf108Records << " 603 " << giNumberOf603Records << " 604 "
        << giNumberOf604Records << " fins " << giNumberOfFins << " 710";
  for (auto n : giFin710Lines) shape << ' ' << n;
  shape << " 110 " << giRec110Field4 << ' ' << giRec110Field5 << ' ' << giRec110Field6
        << " 250 " << giRec250Letter << " mode " << giCalcMode << " option "
        << giSimulationOption << " basic " << giBasicMode << " units";
  for (const auto& row : giUnitsCurrentBlocks)
    for (auto u : row) shape << ' ' << u;
  out.push_back(shape.str());
  return out;
}

class ReadingDecks : public testing::DeckReaderTest {};

TEST_F(ReadingDecks, ExampleCasesReadWithoutABox) {
  const auto cases = exampleCases();
  ASSERT_GE(cases.size(), 2u);
  ScriptedPrompt prompt;
  ASSERT_EQ(read(cases[0]), 0);
  EXPECT_FALSE(gbReadError);
  EXPECT_FALSE(gbRecordBeforeStart);
  EXPECT_EQ(giCalcMode, 3) << "SIMU: simulation";
  EXPECT_EQ(giSimulationOption, 0);
  EXPECT_EQ(window_.mode, "Simulation");
  EXPECT_EQ(giStreamCount, 2);
  EXPECT_EQ(giPressureLevelCounts[0], 1);
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 2);
  EXPECT_EQ(giNumberOfFins, 1);
  EXPECT_EQ(giFin710Lines[0], 2) << "-1 at 702, +1 a 710 line";
  EXPECT_EQ(text(109, 2), "5944.");
  EXPECT_FLOAT_EQ(value(202, 2, 1).fFloatVal(), 220000.0F) << "the X-side stream";
  EXPECT_EQ(text(603, 2, 1), "0.95") << "603A: the second repetition";
  EXPECT_EQ(window_.status, "");
  EXPECT_EQ(giSuppressWarningsCurrent, 0);

  testing::resetCaseByHand();
  ASSERT_EQ(read(cases[1]), 0);
  EXPECT_FALSE(gbReadError);
  EXPECT_EQ(giComponentCount, 2);
  EXPECT_EQ(giCompStreamRows[0], 1);
  EXPECT_EQ(giCompStreamRows[1], 1);
  EXPECT_EQ(gvComponentLines[0], 2);
}

TEST_F(ReadingDecks, LineEndsFreeFormatAndIndentingReadAlike) {
  ScriptedPrompt prompt;
  const std::string fixed = fileText(KELD_SOURCE_DIR "/examples/aircooler.KDI");
  ASSERT_EQ(readText(fixed), 0);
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
    testing::resetCaseByHand();
    resetReadState();
    ASSERT_EQ(readText(v.bytes), 0);
    EXPECT_FALSE(gbReadError);
    const auto got = caseSnapshot();
    ASSERT_EQ(got.size(), expected.size());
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

const std::string kRefusalTail =
    "will be ignored.\r\nTo correct the data DO NOT SAVE the file, and edit using a text editor";

TEST_F(ReadingDecks, EmptyAndCommentOnlyFilesCompleteQuietly) {
  for (const char* text : {"", "* a comment\n\n*\n", "   \n"}) {
    SCOPED_TRACE(text);
    resetReadState();
    ScriptedPrompt prompt;
    EXPECT_EQ(readText(text), 0);
    EXPECT_FALSE(gbReadError);
    EXPECT_FALSE(gbRecordBeforeStart);
    EXPECT_EQ(window_.status, "") << "the completion ran";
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
  const std::vector<Case> cases = {
      {"indented by one blank", {" " + kStart, bays}, false, "3"},
      {"indented by two: a comment", {"  " + kStart, bays}, true, ""},
      {"lower case", {"start keld6 fix b chec  t001", bays}, true, ""},
      {"000 skipped", {kStart, "000" + bays.substr(3), bays.substr(0, 4) + "         4"}, false,
       "4"},
      {"two blanks then a number: a comment", {kStart, "  " + bays}, false, ""},
      {"FINISH", {kStart, "FINISH", bays}, false, ""},
      {"CHANGE", {kStart, "CHANGE", bays}, false, ""},
      {"EXECUTE", {kStart, "EXECUTE", bays}, false, ""},
      {"550 to 599 and 900 up ignored",
       {kStart, card("550", {"1"}), card("599", {"1"}), card("900", {"1"}), card("999", {"1"}),
        bays},
       false, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::resetCaseByHand();
    resetReadState();
    ScriptedPrompt prompt;  // no box
    EXPECT_EQ(read(c.lines), 0);
    EXPECT_EQ(gbRecordBeforeStart, c.beforeStart);
    EXPECT_EQ(gbReadError, c.beforeStart);
    EXPECT_EQ(text(102, 1), c.bays);
  }
  // "12" is record 12, option data; "  12" a comment.
  testing::resetCaseByHand();
  ScriptedPrompt prompt;
  ASSERT_EQ(read({kStart, "12           2", "  13         2"}), 0);
  EXPECT_EQ(text(12, 1), "2");
  EXPECT_EQ(value(13, 1).iIntVal(), value(14, 1).iIntVal()) << "13 keeps its default";
}

TEST_F(ReadingDecks, OlderVersionAndFreeFormat) {
  {
    ScriptedPrompt prompt({1});
    gbInputChanged = false;
    ASSERT_EQ(read({"START KELD5 FIX B CHEC  T001", card("110", {"21.18", "25.4", "25.4", "3", "1", "1"})}), 0);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "The file was produced for an earlier version of KELD.\r\n\r\n"
              "Please save the file when requested.");
    EXPECT_EQ(prompt.boxes[0].title, "KELD");
    EXPECT_TRUE(gbInputChanged);
    EXPECT_EQ(giRec110Field4, 0) << "the 110 rule is skipped";
    EXPECT_FALSE(gbFreeFormat);
  }
  testing::resetCaseByHand();
  resetReadState();
  ScriptedPrompt prompt;
  gbInputChanged = false;
  ASSERT_EQ(read({"START KELD6 FRE B CHEC  T001", "110 21.18 25.4 25.4 3 0 *", "102 3 2"}), 0);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(gbFreeFormat);
  EXPECT_EQ(giRec110Field4, 3);
  EXPECT_EQ(giRec110Field5, 0);
  EXPECT_EQ(giRec110Field6, 2);
  EXPECT_EQ(text(102, 2), "2");
  EXPECT_EQ(giCalcMode, 2) << "CHEC";
}

TEST_F(ReadingDecks, ProcessStreamsAndTheirXsideRecords) {
  ScriptedPrompt prompt({1});
  ASSERT_EQ(read(deck({card("202", {"T", "5."}), "201 PROC S TUBESIDE",
                       card("202", {"T", "10."}), card("251", {"31."}), "201 PROC S SECOND",
                       card("202", {"X", "20."}), card("251", {"32."}), "201 PROC S THIRD",
                       card("202", {"3", "30."})})),
            0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Error reading process data\r\n\r\nData for stream 1 " + kRefusalTail);
  EXPECT_EQ(giStreamCount, 3);
  for (std::int16_t k = 0; k < 3; ++k) {
    EXPECT_EQ(text(202, 1, k), std::to_string(k + 1)) << "field 1 of stream " << k + 1;
    EXPECT_FLOAT_EQ(value(202, 2, k).fFloatVal(), 10.0F * (k + 1));
  }
  EXPECT_EQ(text(201, 3, 1), "SECOND");
  // The second stream's 251 holds for the first as well; the first's only for it.
  EXPECT_EQ(text(251, 1, 1), "32.");
  EXPECT_EQ(text(251, 1, 0), "32.");
  testing::resetCaseByHand();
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
}

}  // namespace
}  // namespace keld::app
