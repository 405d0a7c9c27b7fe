// The process-stream file scanner over a table of small files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/import/psf_scanner.h"
#include "keld_test_paths.h"

namespace keld::app::psf {
namespace psf_scanner_test {

// A property set at a pressure (kilo-units) for stream number `key`; empty
// key leaves line 302 out.
std::string set(const std::string& title, const std::string& pressure,
                const std::string& key = "1") {
  std::string text = "300\n301 " + title + "\n";
  if (!key.empty()) text += "302 " + key + " 0\n";
  text += "303 " + pressure + "\n";
  text += "311 300 310 320\n312 1.1 1.2 1.3\n";
  return text;
}

std::string processPart(const std::string& caption, const std::string& number = "1") {
  return "1   " + caption + "\n2   E-101\n201 " + caption +
         " title\n202 " + number + " 2.5 0 0\n204 350 310 500 20\n212 0.001 *\n";
}

std::string write(const std::string& name, const std::string& content) {
  const std::filesystem::path dir = std::filesystem::path(KELD_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / name;
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

struct SetCase {
  int sets;
  int preselected;
};


TEST(PSFScanner, PreselectsTheMiddleSet) {
  for (const SetCase c : {SetCase{1, 0}, SetCase{2, 1}, SetCase{3, 1}, SetCase{4, 2}}) {
    std::string text = processPart("Hot");
    for (int i = 0; i < c.sets; ++i) text += set("P" + std::to_string(i), std::to_string(100 + i));
    PSFScanner scanner;
    ASSERT_TRUE(scanner.ScanBytes(text)) << c.sets;
    EXPECT_EQ(scanner.State(), 2);
    ASSERT_EQ(scanner.StreamCount(), 1);
    const auto stream = scanner.Streams(0);
    ASSERT_EQ(stream->PropertyCount(), c.sets);
    EXPECT_EQ(stream->PropertyImportCount(), 1);
    for (int i = 0; i < c.sets; ++i)
      EXPECT_EQ(stream->PropertySet(static_cast<std::int16_t>(i))->Import(), i == c.preselected)
          << c.sets << " sets, set " << i;
    EXPECT_EQ(stream->PropertySets(static_cast<std::int16_t>(c.sets)), nullptr);
    EXPECT_EQ(stream->PropertySets(-1), nullptr);
    EXPECT_EQ(stream->PropertySet(0)->Title(), "P0");
  }
}

TEST(PSFScanner, ReadsTheProcessPartOfEachBlock) {
  PSFScanner scanner;
  EXPECT_EQ(scanner.State(), 0);
  EXPECT_EQ(scanner.StreamCount(), 0);
  ASSERT_TRUE(scanner.ScanBytes(processPart("Hot") + set("A", "500") + processPart("Cold", "2") +
                                set("B", "200", "2") + set("C", "180", "2")));
  ASSERT_EQ(scanner.StreamCount(), 2);
  EXPECT_EQ(scanner.Streams(2), nullptr);
  EXPECT_EQ(scanner.Streams(-1), nullptr);
  const auto hot = scanner.Streams(0);
  EXPECT_TRUE(hot->HasProcessData());
  EXPECT_EQ(hot->Caption(), "Hot");
  EXPECT_EQ(hot->Title(), "Hot title");
  EXPECT_EQ(hot->ExchangerName(), "E-101");
  EXPECT_FLOAT_EQ(hot->tInlet(), 350.0F);
  EXPECT_FLOAT_EQ(hot->tOutlet(), 310.0F);
  EXPECT_EQ(hot->ImportAs(), 0);
  EXPECT_TRUE(hot->IsValid());
  EXPECT_EQ(scanner.Streams(1)->PropertyCount(), 2);
  EXPECT_EQ(scanner.Title(), "Hot");
  EXPECT_EQ(scanner.ExchangerName(), "E-101");
  EXPECT_TRUE(hot->ContainsPressureForImport(500.0F));
  EXPECT_TRUE(hot->ContainsPressureForImport(500.2F));
  EXPECT_FALSE(hot->ContainsPressureForImport(501.0F));
  hot->PropertySet(0)->Import(false);
  EXPECT_FALSE(hot->ContainsPressureForImport(500.0F));
}

// The equal-count rule of the three table ranges, and the lines a set never
// holds.
TEST(PSFScanner, ValueCountsWithinARange) {
  struct Case {
    const char* lines;
    std::int32_t state;
    int setsInFirstStream;
  };
  const std::vector<Case> cases = {
      {"311 1 2 3 4 5\n312 1 2 3 4\n", 3, 1},
      {"311 1 2 3 4 5 6\n311A 7 8\n312 1 2 3 4 5 6\n312A 7 8\n", 2, 1},
      {"311 1 2 3 4 5 6\n311A 7 8\n312 1 2 3 4 5 6 7 8\n", 2, 1},
      {"321 1 2\n329 1 2 3\n", 3, 1},
      {"311 1 2\n321 1 2 3\n331 1 2 3 4\n", 2, 1},
      // 336 cannot belong to a set: it ends the block and the file's content.
      {"331 1 2\n336 1 2 3\n", 2, 1},
  };
  for (const Case& c : cases) {
    PSFScanner scanner;
    EXPECT_TRUE(scanner.ScanBytes(processPart("S") + "301 T\n303 100\n" + c.lines)) << c.lines;
    EXPECT_EQ(scanner.State(), c.state) << c.lines;
    ASSERT_EQ(scanner.StreamCount(), 1);
    EXPECT_EQ(scanner.Streams(0)->PropertyCount(), c.setsInFirstStream);
    EXPECT_EQ(scanner.Streams(0)->PropertySet(0)->FileData().fn_sGetNumberedLine(336), "");
  }
}

TEST(PSFScanner, RegroupsAFileOfPropertySetsAlone) {
  PSFScanner scanner;
  ASSERT_TRUE(scanner.ScanBytes(set("one", "100", "1") + set("two", "200", "2") +
                                set("three", "300", "1") + set("four", "400", "")));
  ASSERT_EQ(scanner.StreamCount(), 2);
  const auto first = scanner.Streams(0);
  const auto second = scanner.Streams(1);
  ASSERT_EQ(first->PropertyCount(), 2);
  EXPECT_EQ(first->PropertySet(0)->Title(), "one");
  EXPECT_EQ(first->PropertySet(1)->Title(), "three");
  ASSERT_EQ(second->PropertyCount(), 2);
  EXPECT_EQ(second->PropertySet(0)->Title(), "two");
  EXPECT_EQ(second->PropertySet(1)->Title(), "four");
  EXPECT_FALSE(first->HasProcessData());
  EXPECT_EQ(scanner.Title(), "");
  EXPECT_EQ(scanner.ExchangerName(), "");
  // The sets are shared, not copied.
  first->PropertySet(0)->ImportAs(5);
  EXPECT_EQ(scanner.Streams(0)->PropertySet(0)->ImportAs(), 5);
}

TEST(PSFScanner, TitleOfAFileWithoutProcessData) {
  // Two blocks that hold captions but no line of 200 or more: the title is
  // the last stream's caption (no regrouping with two streams).
  PSFScanner scanner;
  ASSERT_TRUE(scanner.ScanBytes("1   First\n2   X-1\n" + set("a", "100") + "1   Second\n2   X-2\n" +
                                set("b", "100")));
  ASSERT_EQ(scanner.StreamCount(), 2);
  EXPECT_EQ(scanner.Title(), "Second");
  EXPECT_EQ(scanner.ExchangerName(), "X-2");
}

TEST(PSFScanner, FilesWithoutAStream) {
  for (const std::string& text : {std::string(), std::string("400 1 2 3\n201 T\n204 300\n"),
                                 std::string("\n\n   \n"), std::string("0   nothing\n204 1\n")}) {
    PSFScanner scanner;
    EXPECT_FALSE(scanner.ScanBytes(text)) << text;
    EXPECT_FALSE(scanner.IsValid());
    EXPECT_EQ(scanner.State(), 1);
    EXPECT_EQ(scanner.StreamCount(), 0);
    EXPECT_EQ(scanner.Title(), "");
  }
}

TEST(PSFScanner, EndsAtALineThatStartsNoBlock) {
  // A line numbered 0 where a block is expected ends the usable content.
  PSFScanner scanner;
  ASSERT_TRUE(scanner.ScanBytes(processPart("A") + set("a", "1") + "0 stop\n" + processPart("B")));
  EXPECT_EQ(scanner.StreamCount(), 1);
  // A line above 335 does too.
  ASSERT_TRUE(scanner.ScanBytes(processPart("A") + "999 stop\n" + processPart("B")));
  EXPECT_EQ(scanner.StreamCount(), 1);
}

TEST(PSFScanner, ALineNumberGivenTwiceDropsItsPart) {
  PSFScanner scanner;
  // Twice in the process part: the part's lines are dropped, the block has
  // no data and the scan finds nothing.
  EXPECT_FALSE(scanner.ScanBytes("1 A\n201 T\n204 300 310\n204 1 2\n"));
  EXPECT_EQ(scanner.State(), 1);
  // Twice in the second set: the block keeps its first set only.
  ASSERT_TRUE(scanner.ScanBytes(processPart("A") + set("a", "1") + "301 b\n303 2\n303 3\n"));
  EXPECT_EQ(scanner.Streams(0)->PropertyCount(), 1);
}

TEST(PSFScanner, ValuesNotGiven) {
  PSFScanner scanner;
  ASSERT_TRUE(scanner.ScanBytes("1 A\n201 T\n202 1\n"));
  const auto stream = scanner.Streams(0);
  EXPECT_FLOAT_EQ(stream->tInlet(), kNumberedValueNotGiven);
  EXPECT_FLOAT_EQ(stream->tOutlet(), kNumberedValueNotGiven);
  EXPECT_EQ(stream->PropertyCount(), 0);
  EXPECT_FALSE(stream->ContainsPressureForImport(0.0F));
}

TEST(PSFScanner, NearEquality) {
  struct Case {
    float a, b, tolerance;
    bool equal;
  };
  for (const Case c : {Case{0, 0, 0.001F, false}, Case{100, 100, 0.001F, true},
                       Case{100, 100.09F, 0.001F, true}, Case{100, 100.2F, 0.001F, false},
                       Case{-5, -5, 0.001F, false}, Case{5, -5, 0.5F, false}})
    EXPECT_EQ(fn_bNearlyEqual(c.a, c.b, c.tolerance), c.equal) << c.a << " " << c.b;
}

TEST(PSFScanner, CollectionMembers) {
  PSFPropertySetCollection sets;
  auto a = std::make_shared<PSFPropertySet>();
  auto b = std::make_shared<PSFPropertySet>();
  sets.Add(a);
  sets.Add(b, "key");
  b->Import(true);
  EXPECT_EQ(sets.PropertyCount(), 2);
  EXPECT_EQ(sets.ImportCount(), 1);
  EXPECT_EQ(sets.PropertySets(1), b);
  sets.Remove(7);
  EXPECT_EQ(sets.PropertyCount(), 2);
  sets.Remove(0);
  EXPECT_EQ(sets.PropertySets(0), b);
  EXPECT_EQ(sets.PropertySets(1), nullptr);
}

TEST(PSFScanner, FilesThatCannotBeRead) {
  PSFScanner scanner;
  EXPECT_FALSE(scanner.ScanFile(std::string(KELD_TEST_OUTPUT_DIR) + "/no such file.psf"));
  EXPECT_EQ(scanner.State(), 1);
  EXPECT_FALSE(scanner.IsValid());
  // A file above the size limit is refused without being read.
  const std::string big = write("big.psf", "");
  std::filesystem::resize_file(big, PSFScanner::kMaxFileBytes + 1);
  EXPECT_FALSE(scanner.ScanFile(big));
  EXPECT_EQ(scanner.State(), 1);
  std::filesystem::remove(big);
  const std::string good = write("good.psf", processPart("A") + set("a", "1"));
  EXPECT_TRUE(scanner.ScanFile(good));
  EXPECT_EQ(scanner.FileName(), good);
  // A new scan replaces the streams and keeps the merge option.
  scanner.PropertyMergeOption(1);
  EXPECT_FALSE(scanner.ScanBytes(""));
  EXPECT_EQ(scanner.StreamCount(), 0);
  EXPECT_EQ(scanner.PropertyMergeOption(), 1);
}

TEST(PSFScanner, BadInputGivesAClearAnswer) {
  struct Case {
    std::string text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"99999 x\n", false},
      {"-5 x\n", false},
      {"1 A\n1A more\n1Z last\n201 T\n", true},
      {"1 A\n201 " + std::string(100000, 'x') + "\n", false},
      {std::string("\x01\x02\xff\xfe\x00\x7f", 6) + "\n\x90\x91\n", false},
      {"1 A\n204 1e40 nan -* 1E+30\n", true},
  };
  for (const Case& c : cases) {
    PSFScanner scanner;
    EXPECT_EQ(scanner.ScanBytes(c.text), c.valid) << c.text.substr(0, 20);
    if (c.valid) {
      EXPECT_FLOAT_EQ(scanner.Streams(0)->tInlet(), kNumberedValueNotGiven);
    }
  }
}

}  // namespace psf_scanner_test
}  // namespace keld::app::psf
