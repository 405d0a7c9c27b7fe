// The physical-property databank into the program's six groups: the repeat
// expansion of the spreadsheet groups, and the failures that leave the tables
// as they were.
#include "app/shell/databanks.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/shell_state.h"
#include "app/util/language.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::TestFolder;

// gsProgramFolder points at program_, so sb_LocateDatabanks reads whatever PPPDB.DAT the test last
// installed there.
class Databanks : public testing::ProgramTest {
 public:
  // The databank tables and the shell state are globals, so they are cleared here before the
  // test's own program name and folder are set. The name matters to the failure test, whose
  // message ends with it.
  void SetUp() override {
    ProgramTest::SetUp();
    resetShellState();
    resetDatabankGroups();
    gsProgramName = "KELD";
    gsProgramFolder = program_.path();
    LoadMessageTexts();
  }
  void TearDown() override {
    resetDatabankGroups();
    resetShellState();
    ProgramTest::TearDown();
  }
  // Opening the stream truncates, so each call replaces the whole file. The temporary stream
  // closes at the end of the statement, which puts the bytes on disk before the load that follows.
  void install(const std::string& bytes) {
    std::ofstream(program_.file("PPPDB.DAT"), std::ios::binary) << bytes;
  }
  static std::string fixture() {
    std::ifstream in(KELD_FIXTURE_PPP, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TestFolder program_;
};

TEST_F(Databanks, SpreadsheetItemsAreExpandedFromTheirBaseItem) {
  install(fixture());
  ASSERT_TRUE(sb_LocateDatabanks());
  EXPECT_FALSE(gbQuitProgram);
  EXPECT_EQ(giCompSprdShtRepeat, 10);
  EXPECT_EQ(giMixtureSprdShtRepeat, 10);
  auto& items = *gxtCompSprdSht.items;
  ASSERT_EQ(items.Count(), 10);
  const std::int16_t base = items.Item(0)->iInpOffset;
  const std::int16_t size = items.Item(0)->iInpSize;
  // Items 0 to 5 step along one card line. Item 6 is back at the base offset (6 % 6 = 0), and item
  // 9 stands at base + 3 * size.
  for (std::int16_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const auto& item = *items.Item(i);
    std::string label = item.sLabel;
    // Trailing blanks are padding. For an all-blank label find_last_not_of gives npos, and npos +
    // 1 is 0, so the label becomes empty.
    label.erase(label.find_last_not_of(' ') + 1);
    EXPECT_EQ(label, "Vapour pressure" + std::to_string(i + 1));
    // Six fields to a card line, then the base item's field again.
    EXPECT_EQ(item.iInpOffset, base + (i % 6) * size);
  }
  EXPECT_EQ(gxtPhaseComposition.items->Count(), 10);
  EXPECT_EQ(gxtPhaseComponent.items->Count(), 1);
  EXPECT_GT(gxtProperty.records->Count(), 0);
}

TEST_F(Databanks, AFailedLoadShowsMessage55AndLeavesTheTables) {
  install(fixture());
  ASSERT_TRUE(sb_LocateDatabanks());
  // These are the handles, not copies of the contents: the comparisons at the end check that the
  // same objects are still in place.
  const auto records = gxtProperty.records;
  const auto items = gxtCompSprdSht.items;
  const std::string bytes = fixture();
  struct Case {
    const char* name;
    std::function<void(Databanks&)> arrange;
  };
  const Case kCases[] = {
      {"missing", [](Databanks& t) { fs::remove(t.program_.file("PPPDB.DAT")); }},
      {"short", [&](Databanks& t) { t.install(bytes.substr(0, bytes.size() / 2)); }},
      {"empty", [](Databanks& t) { t.install(""); }},
      {"a count beyond the file", [&](Databanks& t) { t.install("\xff\x7f" + bytes.substr(2)); }},
      {"repeat count 0", [&](Databanks& t) {
         // Group 4 holds 30 items of 10 property points: the only "30, 10".
         const std::string header("\x1e\x00\x0a\x00", 4);
         const std::size_t at = bytes.find(header);
         ASSERT_NE(at, std::string::npos);
         ASSERT_EQ(bytes.find(header, at + 1), std::string::npos);
         std::string patched = bytes;
         // The byte at + 2 is the low byte of the second number, so 0a 00 becomes 00 00 and the
         // repeat count reads 0.
         patched[at + 2] = '\0';
         t.install(patched);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A failed load sets the flag, so without this the check below would pass on the previous
    // case's value.
    gbQuitProgram = false;
    c.arrange(*this);
    ScriptedPrompt prompt({platform::kIdOk});
    EXPECT_FALSE(sb_LocateDatabanks());
    EXPECT_TRUE(gbQuitProgram);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    // The message's own text for a missing file; for one that is there, its
    // reason in place of the sentence that says it is not.
    const std::string& text = prompt.boxes[0].text;
    if (std::string(c.name) == "missing") {
      EXPECT_EQ(text.substr(0, 34), "PPPDB.DAT is not in the directory\r");
    } else {
      EXPECT_EQ(text.rfind(program_.file("PPPDB.DAT") + ": ", 0), 0u) << text;
      EXPECT_EQ(text.find("not in the directory"), std::string::npos) << text;
    }
    // The closing text is 29 characters long, counting its two carriage returns.
    EXPECT_EQ(text.substr(text.size() - 29), "\r\rKELD is unable to continue!") << text;
    EXPECT_EQ(gxtProperty.records, records);
    EXPECT_EQ(gxtCompSprdSht.items, items);
  }
}

}  // namespace
}  // namespace keld::app
