/*
 * Checks INIFileReader against real files in a test folder. Each test writes a whole INI text,
 * reads or edits it through the one reader of the fixture, and compares the values or the file's
 * new contents. The reader remembers the last section it read, and both the index calls and
 * RewriteSection work from that memory, so the order of the calls matters.
 */
#include "app/util/ini_file.h"

#include <fstream>
#include <stdexcept>

#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"
#include "platform/atomic_file.h"

namespace keld::app {
namespace {

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override { ini_.ININame(folder_.file("engines.ini")); }
  // The temporary stream truncates the file and closes it at the end of the statement, so the
  // reader finds the full text.
  void write(const std::string& text) { std::ofstream(ini_.ININame()) << text; }
  std::string contents() { return platform::readWholeFile(ini_.ININame(), 1 << 30).value_or(""); }
  testing::TestFolder folder_;
  INIFileReader ini_;
};

TEST_F(IniFile, SectionsGiveTheirPairsWithoutComments) {
  write("[Engines]\na=1\n;comment=x\n ;indented=y\nb\nk=v=w\n[Other]\nc=3\n");
  EXPECT_EQ(ini_.SectionCount(), 0) << "before any read";
  ini_.ReadSection("engines");
  ASSERT_EQ(ini_.SectionCount(), 4);
  EXPECT_EQ(ini_.SectionKey(1), "a");
  EXPECT_EQ(ini_.SectionValue(1), "1");
  EXPECT_EQ(ini_.SectionKey(2), " ;indented") << "only a ';' in the first column is a comment";
  EXPECT_EQ(ini_.SectionKey(3), "b");
  EXPECT_EQ(ini_.SectionValue(3), "");
  EXPECT_EQ(ini_.SectionKey(4), "k");
  EXPECT_EQ(ini_.SectionValue(4), "v=w");
  EXPECT_THROW(ini_.SectionKey(5), std::out_of_range);
  EXPECT_THROW(ini_.SectionValue(0), std::out_of_range);
  // A missing section and an empty name must both clear the pairs left by the read before.
  for (const char* empty : {"Missing", ""}) {
    ini_.ReadSection(empty);
    EXPECT_EQ(ini_.SectionCount(), 0);
  }
  write("[Empty]\n[Next]\nx=1\n");
  ini_.ReadSection("Empty");
  EXPECT_EQ(ini_.SectionCount(), 0);
}

TEST_F(IniFile, SingleValues) {
  write("[KELD]\nPath =   /opt/data  \nBig=70000\nWord=abc\n");
  EXPECT_EQ(ini_.GetStringVal("keld", "path", "none"), "/opt/data");
  EXPECT_EQ(ini_.GetStringVal("KELD", "Other", "none"), "none");
  ini_.SetIntVal("KELD", "Count", -5);
  EXPECT_EQ(ini_.GetStringVal("KELD", "Count", ""), "-5");
  EXPECT_EQ(ini_.GetIntVal("KELD", "Count", 0), -5);
  EXPECT_EQ(ini_.GetIntVal("KELD", "Missing", 9), 9);
  // The default of 9 is for a missing key only; a value that is no number gives 0.
  EXPECT_EQ(ini_.GetIntVal("KELD", "Word", 9), 0);
  try {
    ini_.GetIntVal("KELD", "Big", 0);
    ADD_FAILURE() << "no overflow";
  } catch (const datamodel::DatabaseError& e) {
    EXPECT_EQ(e.kind(), datamodel::ErrorKind::Overflow);
  }
  write("[KELD]\nLong=" + std::string(1500, 'x') + "\n");
  EXPECT_EQ(ini_.GetStringVal("KELD", "Long", "").size(), 1023u);
}

TEST_F(IniFile, RewriteCopiesTheLastSectionReadWithItsComments) {
  write("[A]\n;note\nx=1\ny=2\n[B]\nold=0\n[C]\nz=3\n");
  ini_.ReadSection("A");
  // B's old line goes, and A's lines take its place with their comment, between the headings that
  // were there.
  ini_.RewriteSection("B");
  EXPECT_EQ(contents(), "[A]\n;note\nx=1\ny=2\n[B]\n;note\nx=1\ny=2\n[C]\nz=3\n");
  ini_.RewriteSection("D");
  // D does not exist yet and is added at the end; its heading and three lines make 4 + 6 + 4 + 4 =
  // 18 characters.
  EXPECT_EQ(contents().substr(contents().size() - 18), "[D]\n;note\nx=1\ny=2\n");
}

TEST_F(IniFile, DeleteSectionsAndKeys) {
  write("[A]\nx=1\ny=2\n[B]\nz=3\n");
  ini_.DeleteKey("a", "X");
  EXPECT_EQ(contents(), "[A]\ny=2\n[B]\nz=3\n");
  ini_.DeleteSection("A");
  EXPECT_EQ(contents(), "[B]\nz=3\n");
  ini_.DeleteSection("Missing");
  EXPECT_EQ(contents(), "[B]\nz=3\n");
}

TEST_F(IniFile, ASectionHoldsWhatFitsItsBuffer) {
  std::string text = "[Big]\n";
  for (int k = 0; k < 400; ++k)
    text += "key" + std::to_string(k) + "=" + std::string(90, 'v') + "\n";
  write(text);
  ini_.ReadSection("Big");
  // Each entry takes about 96 characters and its NUL: the first 309 fit.
  std::size_t used = 1;
  int fit = 0;
  for (int k = 0; k < 400; ++k) {
    std::size_t size = ("key" + std::to_string(k) + "=").size() + 90 + 1;
    // Only whole entries count: key7 takes 96 characters with its NUL, key42 takes 97 and key250
    // takes 98, and the first that does not fit ends the section.
    if (used + size > INIFileReader::kSectionBuffer) break;
    used += size, ++fit;
  }
  EXPECT_EQ(ini_.SectionCount(), fit);
  EXPECT_LT(fit, 400);
}

}  // namespace
}  // namespace keld::app
