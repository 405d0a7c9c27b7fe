// The engine and the program read alike: each deck of the round trips, read
// by the program, holds what the engine reads of it (every value item by
// item through the shared catalogue, the property headers and every table
// cell), and the engine reads the program's written deck W1 into the blocks
// it reads of D0, through the harness of data/databanks/tests with an
// adapter for the program's data set and property tables.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/library_case.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app {
namespace {

using databank_tests::blockDifferences;
using databank_tests::compareWithEngine;
using databank_tests::DeckComparison;
using databank_tests::HeldValue;
using databank_tests::joined;
using databank_tests::propertyDifferences;
using databank_tests::readWithEngine;
using testing::ScriptedPrompt;

using testing::deckLinesOf;
using testing::ProgramValues;


// A line 410, 420 or 430 puts the rest of the component's tables into the
// engine's sequential form (each later line is the next row, whatever its
// number), which the program's reader and the library's do not know: they
// read the line as a record of its own and the next lines by their numbers.
// The engine's comparison leaves these lines out.
bool sequentialForm(const std::string& line) {
  return line.rfind("410", 0) == 0 || line.rfind("420", 0) == 0 || line.rfind("430", 0) == 0;
}

// The program's values with one table cell changed or dropped.
class ChangedCell : public ProgramValues {
 public:
  ChangedCell(int record, int point, int step, std::optional<float> value)
      : record_(record), point_(point), step_(step), value_(value) {}
  std::optional<float> tableValue(int record, int point, int index, int step) override {
    if (record == record_ && point == point_ && step == step_) return value_;
    return ProgramValues::tableValue(record, point, index, step);
  }

 private:
  int record_, point_, step_;
  std::optional<float> value_;
};

class EngineAgreement : public testing::DeckReaderTest {};

TEST_F(EngineAgreement, EveryDeckReadsInTheProgramAsInTheEngineAndSoDoesItsWrittenDeck) {
  ScriptedPrompt noBox;
  auto catalogue = testing::libraryCase();
  for (const testing::Deck& deck : testing::tripDecks()) {
    SCOPED_TRACE(deck.name);
    std::vector<std::string> lines;
    for (std::string line : deck.lines) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (sequentialForm(line)) continue;
      lines.push_back(line);
    }
    const auto fromD0 = readWithEngine(lines);
    EXPECT_TRUE(fromD0->readCleanly()) << "status " << fromD0->status << ", warnings "
                                       << fromD0->readerWarnings << joined(fromD0->messages);
    const std::string deckFile = folder_.path() + "/d0.KDI";
    std::ofstream(deckFile, std::ios::binary | std::ios::trunc)
        << testing::withLineEnds(lines, "\r\n");
    readCaseFile(deckFile);
    ProgramValues held;
    const DeckComparison d0 = compareWithEngine(*fromD0, held, *catalogue);
    EXPECT_TRUE(d0.findings.empty())
        << d0.findings.size() << " disagreements with D0:" << joined(d0.findings);
    EXPECT_GT(d0.values, 200);
    EXPECT_GT(d0.propertyCells, 1000);

    const std::string w1 = folder_.path() + "/w1.KDI";
    ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
    const auto fromW1 = readWithEngine(deckLinesOf(testing::fileText(w1)));
    EXPECT_TRUE(fromW1->readCleanly()) << "status " << fromW1->status << ", warnings "
                                       << fromW1->readerWarnings << joined(fromW1->messages);
    const DeckComparison w = compareWithEngine(*fromW1, held, *catalogue);
    EXPECT_TRUE(w.findings.empty())
        << w.findings.size() << " disagreements with W1:" << joined(w.findings);
    EXPECT_EQ(w.values, d0.values);
    EXPECT_EQ(w.propertyCells, d0.propertyCells);

    if (deck.name != "every_record.KDI") continue;
    // A cell of 341 (whose lines B and C the engine files over it: the
    // change is found at the three points of that cell) and of the 441
    // lines of component 1 (the engine's list of every component's mixture
    // lines, found once), changed or dropped.
    struct Change {
      int record, point, step;
      std::optional<float> value;
      std::size_t found;
    } changes[] = {{341, 1, 1, 2.5f, 3},
                   {341, 1, 1, std::nullopt, 3},
                   {441, 7, 1, 0.25f, 1},
                   {441, 0, 1, std::nullopt, 1}};
    for (const Change& c : changes) {
      SCOPED_TRACE(std::to_string(c.record) + " point " + std::to_string(c.point));
      ChangedCell changed(c.record, c.point, c.step, c.value);
      EXPECT_EQ(compareWithEngine(*fromD0, changed, *catalogue).findings.size(), c.found);
    }
  }
}

// The engine reads the deck the program writes into the input it reads of
// the deck the program read: every value of the five record blocks after the
// default fill, and the property input. Besides the round trips' decks, the
// fixture of every record the engine echoes, whose 106 beside its 108
// lines, 113 and 120 of a case of one fin type and the X side's 210 the
// engine reads as given, and whose fin format code 2131 names no entry of
// its list (kept and written as that number); its lettered lines as they
// stand (108 and 108B, 603 and 603B, 604, 604A and 604C: the lines the deck
// leaves out stay out).
TEST_F(EngineAgreement, TheWrittenDeckGivesTheEngineTheInputOfTheDeckRead) {
  ScriptedPrompt noBox;
  std::vector<testing::Deck> decks = testing::tripDecks();
  std::vector<std::string> echo;
  for (const std::string& line : testing::linesOf(testing::fileText(
           KELD_SOURCE_DIR "/engine/assembly/tests/decks/echo_every_record.KDI"))) {
    echo.push_back(line);
    if (testing::trimBlanks(line).rfind("EXEC", 0) == 0) break;
  }
  decks.push_back({"echo_every_record.KDI", echo});
  for (const testing::Deck& deck : decks) {
    SCOPED_TRACE(deck.name);
    std::vector<std::string> lines;
    for (std::string line : deck.lines) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (sequentialForm(line)) continue;
      lines.push_back(line);
    }
    const auto fromD0 = readWithEngine(lines);
    ASSERT_EQ(fromD0->status, 2) << joined(fromD0->messages);
    const std::string deckFile = folder_.path() + "/d0.KDI";
    std::ofstream(deckFile, std::ios::binary | std::ios::trunc)
        << testing::withLineEnds(lines, "\r\n");
    readCaseFile(deckFile);
    const std::string w1 = folder_.path() + "/w1.KDI";
    ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
    const auto fromW1 = readWithEngine(deckLinesOf(testing::fileText(w1)));
    EXPECT_EQ(fromW1->status, 2) << joined(fromW1->messages);
    EXPECT_EQ(fromW1->messages, fromD0->messages);
    const std::vector<std::string> blocks = blockDifferences(fromD0->defaulted, fromW1->defaulted);
    EXPECT_TRUE(blocks.empty()) << blocks.size() << " differences:" << joined(blocks);
    const std::vector<std::string> property = propertyDifferences(fromD0->property, fromW1->property);
    EXPECT_TRUE(property.empty()) << property.size() << " differences:" << joined(property);
  }
}

}  // namespace
}  // namespace keld::app
