/*
 * Checks how QRIBlockScanner takes numbered lines out of a DeckTextFile and hands back their texts
 * and values. The scanner tests build a file from a string, load a range of line numbers and query
 * the result. The read position belongs to the file, so scanners sharing one take consecutive
 * blocks and the order of their loads matters. The last tests cover the section letter of
 * QRILineRecord and the line splitting and text conversion of the file, without a scanner.
 */
#include "app/inputfile/block_scanner.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace keld::app {
namespace {

DeckTextFile fileOf(const std::string& content) {
  DeckTextFile file;
  file.setContent(content);
  return file;
}

TEST(BlockScanner, LoadStopsAtTheNextBlockAndLeavesTheFileThere) {
  DeckTextFile file = fileOf(
      "1   WATER\n"
      "  \n"
      "204 1 2 3 4 5 6\n"
      "299 9\n"
      "300 0.5 *\n"
      "301 7\n");
  QRIBlockScanner stream;
  ASSERT_TRUE(stream.fn_bLoadFromFile(file, "a.txt", 1, 299));
  // The line holding only blanks is not counted.
  EXPECT_EQ(stream.iLineCount(), 3);
  EXPECT_EQ(stream.sLines(0), "WATER");
  EXPECT_EQ(stream.LowestLineFound(), 1);
  EXPECT_EQ(stream.HighestLineFound(), 299);
  EXPECT_TRUE(stream.bScanned());
  EXPECT_EQ(stream.sFileSource(), "a.txt");
  EXPECT_EQ(stream.iScannedStart(), 1);
  EXPECT_EQ(stream.iScannedEnd(), 299);

  QRIBlockScanner properties;
  ASSERT_TRUE(properties.fn_bLoadFromFile(file, "a.txt", 300, 335));
  EXPECT_EQ(properties.iLineCount(), 2) << "line 300 is stored by the second scanner first";
  EXPECT_EQ(properties.sLines(0), "0.5 *");
  EXPECT_FLOAT_EQ(properties.fn_fGetNumberedValue(300, 0), 0.5F);
  EXPECT_EQ(properties.fn_fGetNumberedValue(300, 1), kNumberedValueNotGiven) << "*";
  EXPECT_EQ(properties.fn_fGetNumberedValue(300, 2), kNumberedValueNotGiven) << "missing";
  EXPECT_TRUE(file.atEnd());
  EXPECT_FALSE(properties.fn_bLoadFromFile(file, "a.txt", 300, 335)) << "file at its end";
  EXPECT_TRUE(properties.bScanned()) << "a load at the end keeps bScanned";
  // The failed load has dropped the two lines held before, although bScanned stays true.
  EXPECT_EQ(properties.iLineCount(), 0);
}

// A failure keeps nothing, not even the good line read before the duplicate.
TEST(BlockScanner, FailedLoads) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"one key twice (0012 and 12)", "0012 1\n12   2\n"},
      {"a line longer than 4096 characters", "1   " + std::string(4100, '1') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckTextFile file = fileOf(c.content);
    QRIBlockScanner scanner;
    EXPECT_FALSE(scanner.fn_bLoadFromFile(file, "f", 1, 32767));
    EXPECT_FALSE(scanner.bScanned());
    EXPECT_EQ(scanner.iLineCount(), 0);
    EXPECT_EQ(scanner.fn_sGetNumberedLine(1), "");
  }
}

TEST(BlockScanner, SectionsAndValueIndexes) {
  DeckTextFile file = fileOf(
      "204 1 2 3 4 5 6\r\n"
      "204A 7 8 * 10\r\n"
      "\f205 x\r\n"
      "\t206 1.5E2 12abc abc\r\n");
  QRIBlockScanner scanner;
  ASSERT_TRUE(scanner.fn_bLoadFromFile(file, "f", 200, 210));
  // A section holds six indexes, so an index is 6 * section + place: 7 is section 1 (204A), place
  // 1.
  EXPECT_FLOAT_EQ(scanner.fn_fGetNumberedValue(204, 7), 8.0F) << "second value of 204A";
  EXPECT_EQ(scanner.fn_fGetNumberedValue(204, 8), kNumberedValueNotGiven);
  // Two sections of six end at index 11, even though 204A has only four values.
  EXPECT_EQ(scanner.fn_iGetMaxLineIndex(204), 11);
  EXPECT_EQ(scanner.fn_iGetMaxLineIndex(203), -1);
  EXPECT_EQ(scanner.fn_sGetNumberedLine(204, 1), "7 8 * 10");
  EXPECT_FLOAT_EQ(scanner.fn_fGetNumberedValue(206, 0), 150.0F) << "a tab at the start is dropped";
  // A number is read up to the first character that does not belong to it; a text without one
  // reads as 0, not as missing.
  EXPECT_FLOAT_EQ(scanner.fn_fGetNumberedValue(206, 1), 12.0F);
  EXPECT_FLOAT_EQ(scanner.fn_fGetNumberedValue(206, 2), 0.0F);

  std::array<float, 12> values{};
  // Differs from all expected values, so an element left unwritten would show.
  values.fill(-1.0F);
  scanner.sb_GetNumberedValueSet(204, values);
  const std::array<float, 12> expected = {1, 2, 3, 4, 5, 6, 7, 8, 1E-20F, 10, 1E-20F, 1E-20F};
  EXPECT_EQ(values, expected);

  // The size of the array sets how many values are read; these three run across from 204 into
  // 204A.
  std::array<float, 3> middle{};
  scanner.sb_GetNumberedValueSet(204, middle, 5);  // indexes 5 to 7
  EXPECT_EQ(middle, (std::array<float, 3>{6, 7, 8}));

  const QRILineRecord* record = scanner.fn_objInitLineScan(205);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->iLineNum, 205);
  EXPECT_EQ(record->sLine, "x") << "a form feed at the start is dropped";
  EXPECT_EQ(record->iRepeatNum, -1);
  record = scanner.fn_objNextScanLine();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->iLineNum, 206);
  EXPECT_EQ(scanner.fn_objNextScanLine(), nullptr);
  // Ends the scan that began at 205; the next one, without arguments, begins at the first line
  // again.
  scanner.sb_TermLineScan();
  ASSERT_NE(scanner.fn_objInitLineScan(), nullptr);
  // Calling it again restarts the scan, so the step below goes from 204 to 204A.
  EXPECT_EQ(scanner.fn_objInitLineScan()->iLineSec, 0);
  EXPECT_EQ(scanner.fn_objNextScanLine()->iLineSec, 1) << "204A";
  EXPECT_EQ(scanner.fn_objInitLineScan(200, 203), nullptr) << "walk ends at a line above its end";
}

// 15 lies within the range asked for, but numbers must not fall within a block.
TEST(BlockScanner, ALowerLineNumberEndsTheBlock) {
  DeckTextFile file = fileOf("10 a\n20 b\n15 c\n");
  QRIBlockScanner scanner;
  ASSERT_TRUE(scanner.fn_bLoadFromFile(file, "f", 1, 299));
  EXPECT_EQ(scanner.iLineCount(), 2);
  EXPECT_EQ(file.readLine(), "15 c") << "the file waits at the lower line";
}

TEST(BlockScanner, NothingFoundAndQueriesBeforeALoad) {
  QRIBlockScanner scanner;
  std::array<float, 2> values = {3, 4};
  EXPECT_EQ(scanner.fn_sGetNumberedLine(1), "");
  EXPECT_EQ(scanner.fn_fGetNumberedValue(1, 0), kNumberedValueNotGiven);
  EXPECT_EQ(scanner.fn_iGetMaxLineIndex(1), -1);
  // Without a load the caller's array stays as it was.
  scanner.sb_GetNumberedValueSet(1, values);
  EXPECT_EQ(values, (std::array<float, 2>{3, 4}));
  EXPECT_EQ(scanner.fn_objInitLineScan(), nullptr);

  DeckTextFile file = fileOf("500 1\n");
  EXPECT_FALSE(scanner.fn_bLoadFromFile(file, "f", 1, 299));
  EXPECT_FALSE(scanner.bScanned());
  EXPECT_EQ(scanner.LowestLineFound(), -1);
  EXPECT_EQ(scanner.HighestLineFound(), -1);
  // The line beyond the range is not used up, so another scanner can still take it.
  EXPECT_EQ(file.position(), 0U);
}

// Blanks around the text are ignored and small letters count too, unlike in deckLineLetter(),
// which accepts capitals only.
TEST(LineRecord, SectionFromTheLastCharacter) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {"204A", 1}, {" 12z ", 26}, {"12", 0}, {"", 0}, {"1-", 0}};
  for (const auto& [text, section] : cases) {
    QRILineRecord record;
    record.SetLineSec(text);
    EXPECT_EQ(record.iLineSec, section) << text;
  }
}

// A carriage return with a line feed is one line end, each alone is one as well, and an empty line
// is kept.
TEST(DeckTextFile, LineEndsAndEightBitText) {
  DeckTextFile file = fileOf("a\r\nb\nc\rd\r\n\ne\xE9");
  EXPECT_EQ(file.lines(), (std::vector<std::string>{"a", "b", "c", "d", "", "e\xC3\xA9"}));
  EXPECT_EQ(utf8ToDeckBytes("e\xC3\xA9"), "e\xE9");
  // The three bytes are one character with no deck byte, so a single question mark replaces them.
  EXPECT_EQ(utf8ToDeckBytes("\xE2\x82\xAC"), "?");
}

}  // namespace
}  // namespace keld::app
