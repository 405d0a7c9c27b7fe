// The geometry block of a KELD deck on the program's own databank: record
// 106 where it is given, one copy of the items after 107 item 1 for each 108
// line, and the fin-type records 113 to 120 where they are given, all of
// which the engine reads whatever the bundle and the number of fin types.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "datamodel/writer/tests/round_trip_support.h"
#include "datamodel/writer/tests/writer_support.h"

namespace keld::datamodel::testing {
namespace {

using Lines = std::vector<std::string>;

class KeldGeometry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ds_ = keldCase().release();
    ds_->fn_ReadInputFile(
        std::string(KELD_SOURCE_DIR) + "/datamodel/writer/tests/data/every_record.KDI", nullptr);
    ASSERT_FALSE(ds_->ErrorReadingInputFile);
    // Record 106 given, as a symmetric bundle would give it.
    for (std::int16_t item : {1, 2}) {
      ItemDataType v;
      v.sStrVal(item == 1 ? "3" : "12");
      v.iIntVal(item == 1 ? 3 : 12);
      std::int16_t type = 0;
      ds_->sb_PutInputValue(106, item, 0, 0, v, type, idsUser, true, false, false);
    }
  }
  static void TearDownTestSuite() {
    delete ds_;
    ds_ = nullptr;
  }
  void SetUp() override {
    ds_->KELDSymmetricalBundle = false;
    ds_->NumberOfKELDFinTypes = 4;
  }
  // The lines of records 101 to 199 of the deck written.
  static Lines geometry() {
    const std::string path =
        ::testing::TempDir() + "/keld_geometry_" + std::to_string(::getpid()) + ".KDI";
    EXPECT_EQ(ds_->sb_WriteInputData(path), 0);
    Lines lines;
    for (const std::string& l : deckLines(deckOfXmlFile(path))) {
      const int record = std::atoi(l.substr(0, 3).c_str());
      if (record >= 101 && record <= 199) lines.push_back(l);
    }
    std::remove(path.c_str());
    return lines;
  }
  static Lines labels(const Lines& lines, int from, int to) {
    Lines out;
    for (const std::string& l : lines) {
      const int record = std::atoi(l.substr(0, 3).c_str());
      if (record >= from && record <= to) out.push_back(trimBlanks(l.substr(0, 4)));
    }
    return out;
  }
  static std::string lineOf(const Lines& lines, const std::string& label) {
    for (const std::string& l : lines)
      if (trimBlanks(l.substr(0, 4)) == label) return l;
    return "no line " + label;
  }
  static DBDataSet* ds_;
};
DBDataSet* KeldGeometry::ds_ = nullptr;

TEST_F(KeldGeometry, ThreeLines108AndRecord106) {
  const Lines lines = geometry();
  EXPECT_EQ(labels(lines, 101, 112), (Lines{"101", "102", "103", "104", "105", "106", "107", "108",
                                            "108A", "108B", "109", "110", "111", "112"}));
  EXPECT_EQ(lineOf(lines, "106"), card("106", ' ', {"3", "12"}));
  EXPECT_EQ(lineOf(lines, "107"), card("107", ' ', {"2"}));
  EXPECT_EQ(lineOf(lines, "108"), card("108", ' ', {"23", "1", "46", "2", "69", "3"}));
  EXPECT_EQ(lineOf(lines, "108A"), card("108", 'A', {"92", "4", "115", "1", "*", "*"}));
  EXPECT_EQ(lineOf(lines, "108B"), card("108", 'B', {"138", "2", "*", "*", "*", "*"}));
}

TEST_F(KeldGeometry, ASymmetricBundleWritesTwoItemsOf106AndNo108) {
  ds_->KELDSymmetricalBundle = true;
  const Lines lines = geometry();
  EXPECT_EQ(labels(lines, 101, 112),
            (Lines{"101", "102", "103", "104", "105", "106", "107", "109", "110", "111", "112"}));
  EXPECT_EQ(lineOf(lines, "106"), card("106", ' ', {"3", "12"}));
}

// The engine takes the last rows of 113 and the diameters of 120 as given,
// whatever the number of fin types of 110: what the case holds is written.
TEST_F(KeldGeometry, FinTypeRecordsAreWrittenWhateverTheNumberOfFinTypes) {
  for (std::int16_t n : {1, 2, 4}) {
    SCOPED_TRACE("fin types " + std::to_string(n));
    ds_->NumberOfKELDFinTypes = n;
    const Lines lines = geometry();
    EXPECT_EQ(labels(lines, 113, 120),
              (Lines{"113", "114", "115", "116", "117", "118", "119", "120"}));
    EXPECT_EQ(lineOf(lines, "113"), card("113", ' ', {"1", "2", "3", "*"}));
    EXPECT_EQ(lineOf(lines, "120"),
              card("120", ' ', {"21.18", "25.4", "20.1", "25.4", "19.0", "25.4"}));
    EXPECT_EQ(labels(lines, 121, 124), (Lines{"121", "122", "123", "124"}));
  }
}

}  // namespace
}  // namespace keld::datamodel::testing
