// What a case file holds besides the case the program loads (its comment
// lines and the cases after the first) survives a save of the case.
#include "app/inputfile/deck_extras.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app {
namespace {

using databank_tests::blockDifferences;
using databank_tests::joined;
using databank_tests::readWithEngine;
using testing::deckLinesOf;
using testing::ScriptedPrompt;

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

std::vector<std::string> plainLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string line : testing::linesOf(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool commentLine(const std::string& line) {
  const std::string t = datamodel::trimBlanks(line);
  return (!t.empty() && t[0] == '*') || line.rfind("  ", 0) == 0;
}

std::vector<std::string> commentsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (commentLine(line)) out.push_back(line);
  return out;
}

// The lines of the file from its first case's end line on.
std::vector<std::string> afterFirstCase(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!commentLine(lines[i]) && datamodel::trimBlanks(lines[i]).rfind("EXEC", 0) == 0)
      return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
  return {};
}

// The lines of the first case (START to its EXEC) less comments.
std::vector<std::string> firstCase(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (commentLine(line)) continue;
    out.push_back(line);
    if (datamodel::trimBlanks(line).rfind("EXEC", 0) == 0) break;
  }
  return out;
}

class DeckExtrasTest : public testing::DeckReaderTest {};

// The two-case example read, one value edited, saved (as the XML form):
// every comment line in its order, the second case as it was, and the
// engine reads the first case as before but for the edited value.
TEST_F(DeckExtrasTest, ASaveKeepsTheCommentsAndTheCasesAfterTheFirst) {
  ScriptedPrompt noBox;
  const std::vector<std::string> original = plainLines(testing::fileText(kExample));
  ASSERT_EQ(commentsOf(original).size(), 36u);
  const std::string path = folder_.path() + "/aircooler.KDI";
  std::filesystem::copy_file(kExample, path);
  readCaseFile(path);
  EXPECT_EQ(caseDeckExtras().furtherCases(), 1u);
  EXPECT_EQ(caseDeckExtras().commentLines(), 36u);

  // Record 21 item 1 (300) becomes 310.
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(21, 1, 0, 0, v, type);
  ASSERT_EQ(datamodel::trimBlanks(v.sStrVal()), "300");
  v.sStrVal("310");
  v.iIntVal(310);
  sb_PutInputValue(21, 1, 0, 0, v, type);

  DeckWriteContext context = caseWriteContext();
  context.extras = &caseDeckExtras();
  ASSERT_EQ(sb_WriteInputCards(path, context), DeckWriteResult::Written);
  const std::vector<std::string> saved = deckLinesOf(testing::fileText(path));
  EXPECT_EQ(commentsOf(saved), commentsOf(original)) << joined(saved);
  EXPECT_EQ(afterFirstCase(saved), afterFirstCase(original)) << joined(saved);

  // The first case, for the engine: the blocks it reads are those of the
  // original but record 21.
  const auto before = readWithEngine(firstCase(original));
  const auto after = readWithEngine(firstCase(saved));
  ASSERT_EQ(before->status, 2) << joined(before->messages);
  ASSERT_EQ(after->status, 2) << joined(after->messages);
  const std::vector<std::string> differences = blockDifferences(before->defaulted, after->defaulted);
  ASSERT_EQ(differences.size(), 1u) << joined(differences);
  EXPECT_NE(differences.front().find("300.000000 and 310.000000"), std::string::npos)
      << differences.front();

  // Read back, the saved file gives the same extras again, and a second
  // save leaves it as it is.
  const std::string first = testing::fileText(path);
  readCaseFile(path);
  EXPECT_EQ(caseDeckExtras().commentLines(), 36u);
  EXPECT_EQ(caseDeckExtras().furtherCases(), 1u);
  context = caseWriteContext();
  context.extras = &caseDeckExtras();
  ASSERT_EQ(sb_WriteInputCards(path, context), DeckWriteResult::Written);
  EXPECT_EQ(testing::fileText(path), first);
}

// Where the comment runs and the lines after the first case go.
TEST(DeckExtras, TheExtrasGoBackWhereTheyStood) {
  struct Row {
    const char* what;
    std::vector<std::string> file, written, saved;
  };
  const std::vector<std::string> written{"START KELD6 FIX", "001 A", "010 1", "010 2", "EXEC",
                                         "FINISH"};
  const Row rows[] = {
      {"nothing beside the case",
       {"START KELD6 FIX", "001 A", "010 1", "EXEC", "FINISH"}, written, written},
      {"comments before START, after a repeated record and before EXEC",
       {"* head", "START KELD6 FIX", "001 A", "010 1", "010 2", "* after the second 010",
        "  indented", "EXEC", "FINISH"},
       written,
       {"* head", "START KELD6 FIX", "001 A", "010 1", "010 2", "* after the second 010",
        "  indented", "EXEC", "FINISH"}},
      {"a comment whose line is no longer written, and an ignored record",
       {"START KELD6 FIX", "001 A", "099 x", "950 kept", "* after 099", "EXEC"},
       written,
       {"START KELD6 FIX", "001 A", "010 1", "010 2", "950 kept", "* after 099", "EXEC",
        "FINISH"}},
      {"a second case",
       {"START KELD6 FIX", "001 A", "EXEC", "* two", "START KELD6 FIX", "001 B", "EXEC",
        "FINISH", ""},
       written,
       {"START KELD6 FIX", "001 A", "010 1", "010 2", "EXEC", "* two", "START KELD6 FIX",
        "001 B", "EXEC", "FINISH"}},
      {"a change case",
       {"START KELD6 FIX", "001 A", "CHANGE", "010 5", "EXEC", "FINISH"},
       written,
       {"START KELD6 FIX", "001 A", "010 1", "010 2", "CHANGE", "010 5", "EXEC", "FINISH"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(fn_vDeckWithExtras(row.written, fn_objDeckExtras(row.file)), row.saved);
  }
  const DeckExtras two = fn_objDeckExtras(rows[3].file);
  EXPECT_FALSE(two.empty());
  EXPECT_EQ(two.furtherCases(), 1u);
  EXPECT_EQ(two.commentLines(), 1u);
  EXPECT_TRUE(fn_objDeckExtras(rows[0].file).empty());
}

}  // namespace
}  // namespace keld::app
