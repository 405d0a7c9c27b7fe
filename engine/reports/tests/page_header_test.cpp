// The page header and the run title box: golden bytes of the lineprinter and
// 80-column files of a scripted run (85, 60 and 40 lines per page), the page
// and line counting, the page-fit rule and the option lists.
//
// The files in tests/golden/ were checked by hand against the layouts once and
// are compared byte for byte (CR LF line ends included). After an intended
// change, rewrite them with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='PageHeaderGolden.*'
//
// and review the diff before committing it.

#include "engine/reports/page_header.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace page_header_test {

namespace fs = std::filesystem;
namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kLineprinter = 16;
constexpr int kEighty = 17;

// The run texts and switches of a printed run at output level 2 with both
// printed layouts.
void setUpRun(int linesPerPage) {
  resetCommons();
  io::closeAllUnits();
  // All three lineprinter unit numbers name one unit, so whatever the header routines send to any
  // of them lands in the same file or memory unit in call order.
  qdvice.MLNPRQ = qdvice.MLNP1Q = qdvice.MLNP2Q = kLineprinter;
  qdvice.MVDUSQ = kEighty;
  qdvice.MLNMXQ = linesPerPage;
  // Value 3 selects both layouts: with 1 WRTHDR writes no pages, and with 2 WRTTTL writes no box.
  // Both also need output level 2 in INOUTQ.
  qdvice.MWOUTQ = 3;
  qcntrl.INOUTQ = 2;
  qcntrl.JOPTNQ = 9;
  setField(qcntrl.releaseDate, "31- 7-2004");
  setField(qcntrl.runDate, "17-DEC-2026");
  setField(qcntrl.runTime, "0930");
  // Five characters, one more than the header line prints, so FirstPageOpensWithTheProgramLine can
  // see the cut to LPG1.
  setField(qcntrl.RUNID, "LPG12");
  setField(qcntrl.ITMTAG, "E-101");
  setField(qcntrl.ITMTTL, "LPG CONDENSER, TWO BAYS");
  setField(qcntrl.inputPath, "/home/engineer/cases/aircooler.KDI");
  // By the rules in kLists these five switches give the tube-side list FLOW
  // DISTRIBUTION,ENHANCEMENT and the x-side list E.S.D.U. with its four blanks, then INLET
  // DISTRIBUTION and RADIATION INCLUDED. Changing one of them can change the golden files.
  qcntrl.JDSTSQ = 1;
  qtheat.JESTSQ = 2;
  qcntrl.JSWXSQ = 3;
  qairdv.JIDARQ = 1;
  qcntrl.JSWXRQ = 1;
}

// Returns a copy, so the lines stay valid after the unit is opened again. A unit without memory
// records reads as no lines, which lets callers test the size directly.
Lines records(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

// A line of the body of a page, counted as the pages count it.
void bodyLine(const std::string& text) {
  static const Layout kLine("1X, A");
  // The request comes before the write because WRTHDR puts out the page break itself; the other
  // way round, the line that fills the page would stand on the old one. Section 0 keeps the
  // current section.
  WRTHDR(1, 0, 0);
  writeFormatted(kLineprinter, kLine, {text});
}

// One case as the phases write it: the package banner and the input echo in
// the input stage, warnings, a monitor block and a result page in the
// calculation stage.
void scriptedCase() {
  static const Layout kLine("1X, A");
  // Page section 0 marks the start of a case: the next WRTHDR call opens a page even with section
  // 0 and no forced page. The page number must also restart, since the loop over page lengths runs
  // this case three times in one process.
  runState.pageNumber = runState.pageLines = runState.pageSection = 0;
  runState.reportPhase = 3;
  WRTHDR(12, 0, 0);
  for (int k = 1; k <= 12; ++k)
    writeFormatted(kLineprinter, kLine, {"BANNER LINE " + std::to_string(k)});
  WRTHDR(2, 3, 0);
  for (int k = 1; k <= 70; ++k)
    bodyLine("INPUT ECHO LINE " + std::to_string(k));
  runState.reportPhase = 4;
  // 18 is the highest section number kept as it is; kCounts shows 19 falling back to section 1.
  WRTHDR(8, 18, 0);
  writeFormatted(kLineprinter, kLine, {"WARNING BLOCK"});
  WRTHDR(3, 2, 0);
  writeFormatted(kLineprinter, kLine, {"MONITOR BLOCK"});
  // Sixty lines are claimed and one is written. After the seven header lines the count stands at
  // 67, past the limit of the 60 and 40 line pages, and no further page opens because the count is
  // tested only in a WRTHDR call.
  WRTHDR(60, 1, 1);
  writeFormatted(kLineprinter, kLine, {"RESULT PAGE"});
  WRTTTL();
}

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened yields an
// empty string, not an error, hence the separate existence check in expectGoldenBytes.
std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expectGoldenBytes(const std::string& name, const fs::path& written) {
  const fs::path golden = fs::path(KELD_TEST_DIR) / "golden" / name;
  const std::string bytes = fileBytes(written);
  const char* update = std::getenv("KELD_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites. The golden file is then replaced without any comparison, so
  // an update run says nothing about whether the output was right.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden file " << golden;
  EXPECT_EQ(fileBytes(golden), bytes) << name;
}

TEST(PageHeaderGolden, PagesAndTitleBoxOfAScriptedRun) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const fs::path dir =
      fs::temp_directory_path() / ("keld_page_header_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int perPage : {85, 60, 40}) {
    SCOPED_TRACE(perPage);
    setUpRun(perPage);
    const fs::path lp = dir / ("page_header_" + std::to_string(perPage) + ".KDL");
    // The same name is replaced in each round and compared with one golden file, so the title box
    // must not depend on the lines per page.
    const fs::path tt = dir / "title_box.KDT";
    ASSERT_TRUE(io::openUnit(kLineprinter, lp.string(), io::OpenStatus::Replace));
    ASSERT_TRUE(io::openUnit(kEighty, tt.string(), io::OpenStatus::Replace));
    scriptedCase();
    // Both units are closed before the comparison, which reads the files back from disk and needs
    // them complete.
    ASSERT_TRUE(io::closeUnit(kLineprinter));
    ASSERT_TRUE(io::closeUnit(kEighty));
    expectGoldenBytes(lp.filename().string(), lp);
    expectGoldenBytes("title_box.KDT", tt);
  }
  fs::remove_all(dir);
}

class PageHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the units are opened, because setUpRun closes every unit.
    setUpRun(85);
    ASSERT_TRUE(io::openUnitMemory(kLineprinter, "lineprinter"));
    ASSERT_TRUE(io::openUnitMemory(kEighty, "eighty"));
    runState.reportPhase = 4;
  }
  void TearDown() override { io::closeAllUnits(); }
};

TEST_F(PageHeader, FirstPageOpensWithTheProgramLine) {
  runState.reportPhase = 3;
  WRTHDR(12, 0, 0);
  const Lines lp = records(kLineprinter);
  // The first record is the carriage control 1 that ejects the page. It is a record but not a
  // counted line, so 8 records go with a count of 7, and the 12 requested lines bring pageLines to
  // 19.
  ASSERT_EQ(lp.size(), 8u) << "the eject line and seven header lines, no section title";
  EXPECT_EQ(lp[0], "1");
  const std::string first =
      " N     CROSSFLOW HEAT EXCHANGER SIMULATION PROGRAM    VELRA KELD 2004     RELEASE DATE "
      "31- 7-2004          PAGE:       1";
  EXPECT_EQ(lp[1], first);
  EXPECT_EQ(lp[1].size(), 120u);
  EXPECT_EQ(lp[2].substr(lp[2].size() - 4), "LPG1") << "a five-character identifier prints four";
  // The pieces add up to the full width: 7 + 27 + 5 + 6 + 52 + 6 + 17 = 120 characters.
  EXPECT_EQ(lp[3], "   R   " + fixedText("STANDARD SIMULATION", 27) + " *** " + blankText(6) +
                       fixedText("LPG CONDENSER, TWO BAYS", 52) + blankText(6) +
                       "*** ITEM:E-101   ");
  EXPECT_EQ(lp[5], "  INPUT FILE: " + fixedText("/home/engineer/cases/aircooler.KDI", 108));
  EXPECT_EQ(runState.pageLines, 19);
}

// Page line counts and page breaks, from a page state set by each row.
struct CountCase {
  int stage, pageSection, pageStage, pageLines;  // state before the call
  int lines, section, newPage;                   // the call
  bool breaks;
  int countAfter;
  int recordsWritten;
  const char* why;
};
// countAfter and recordsWritten follow different rules and need setting separately. On a break the
// count restarts at the header lines plus the request, 7 + 6 = 13 in the first row, while the
// records hold the eject and header lines but not the requested ones. Section 2 adds two records
// but only one to the count.
const CountCase kCounts[] = {
    {4, 1, 4, 20, 6, 1, 1, true, 13, 8, "forced page, section 1: the header's seven lines"},
    {4, 1, 4, 20, 6, 4, 1, true, 16, 11, "section 4 adds the three title lines"},
    {4, 1, 4, 20, 6, 2, 1, true, 14, 10, "section 2 adds the two monitor-form lines"},
    {4, 1, 4, 84, 1, 0, 0, true, 8, 8, "84 + 1 reaches 85 lines per page: new page"},
    {4, 1, 4, 83, 1, 0, 0, false, 84, 0, "83 + 1 still fits"},
    {4, 3, 3, 20, 1, 3, 0, true, 11, 11, "same section, stage 3 to 4: new page"},
    {3, 0, 4, 0, 12, 0, 0, true, 19, 8, "first call of a case: page 1, no title"},
    {4, 5, 4, 30, 2, 0, 0, false, 32, 0, "section 0 continues the current section"},
    {4, 1, 4, 20, 6, 19, 0, false, 26, 0, "a section above 18 is section 1"},
    {4, 1, 4, 20, 6, -3, 0, false, 26, 0, "a negative section is section 1 too"},
};

TEST_F(PageHeader, CountsLinesAndBreaksPages) {
  for (const CountCase& c : kCounts) {
    SCOPED_TRACE(c.why);
    // Opening the unit again empties it, so the record count belongs to this row alone.
    ASSERT_TRUE(io::openUnitMemory(kLineprinter, "lineprinter"));
    runState.reportPhase = c.stage;
    runState.pageSection = c.pageSection;
    runState.pageStage = c.pageStage;
    runState.pageLines = c.pageLines;
    runState.pageNumber = 3;
    WRTHDR(c.lines, c.section, c.newPage);
    EXPECT_EQ(runState.pageNumber, c.breaks ? 4 : 3);
    EXPECT_EQ(runState.pageLines, c.countAfter);
    EXPECT_EQ(records(kLineprinter).size(), static_cast<std::size_t>(c.recordsWritten));
  }
}

TEST_F(PageHeader, SectionTitleFollowsStageAndLegend) {
  runState.reportPhase = 3;
  WRTHDR(1, 3, 0);
  WRTHDR(1, 10, 0);
  const Lines lp = records(kLineprinter);
  // Two pages of 11 records: eject, seven header lines, a blank line, the section title and the
  // legend. The second page therefore has its title at index 20 and its legend at 21.
  ASSERT_EQ(lp.size(), 22u);
  EXPECT_EQ(lp[8], " ");
  EXPECT_EQ(lp[9], "  " + fixedText("DATA USED BY PROGRAM", 22) + blankText(14) + "***** " +
                       fixedText(blankText(12) + "FORMATTED INPUT DATA", 44) + " *****");
  EXPECT_EQ(lp[10], "  " + fixedText(" (F=FATAL ERROR, D=DEFAULT, X=USER DEFAULT, C=CALCULATED, "
                                     "U=UNUSED, BLANK=INPUT VALUE)",
                                     118));
  EXPECT_EQ(lp[20].substr(0, 24), "  DATA USED BY PROGRAM  ");
  EXPECT_EQ(lp[21], "  " + blankText(118)) << "sections from 10 on print the legend line blank";
}

TEST_F(PageHeader, WritesAndCountsNothingWithoutLineprinterPages) {
  struct Device {
    int MWOUTQ, INOUTQ;
  };
  for (const Device d : {Device{1, 2}, Device{3, 1}, Device{2, 0}}) {
    SCOPED_TRACE(testing::Message() << "MWOUTQ " << d.MWOUTQ << " INOUTQ " << d.INOUTQ);
    qdvice.MWOUTQ = d.MWOUTQ;
    qcntrl.INOUTQ = d.INOUTQ;
    // With 84 lines used, a new section and a forced page, this call would break for three
    // separate reasons. Unchanged state shows that the device and level are tested before anything
    // is counted.
    runState.pageLines = 84;
    runState.pageSection = 1;
    runState.pageStage = 4;
    runState.pageNumber = 2;
    WRTHDR(5, 3, 1);
    EXPECT_EQ(runState.pageLines, 84);
    EXPECT_EQ(runState.pageSection, 1);
    EXPECT_EQ(runState.pageNumber, 2);
    EXPECT_TRUE(records(kLineprinter).empty());
  }
}

TEST_F(PageHeader, TitleBoxOnlyOnTheEightyColumnOutputAtLevelTwo) {
  for (int devices : {1, 2, 3}) {
    for (int level : {1, 2}) {
      ASSERT_TRUE(io::openUnitMemory(kEighty, "eighty"));
      qdvice.MWOUTQ = devices;
      qcntrl.INOUTQ = level;
      WRTTTL();
      const bool box = devices != 2 && level == 2;
      EXPECT_EQ(records(kEighty).size(), box ? 14u : 0u) << devices << " " << level;
    }
  }
  // The checking option is named in the box; the design option never reaches it.
  ASSERT_TRUE(io::openUnitMemory(kEighty, "eighty"));
  qcntrl.JOPTNQ = 8;
  WRTTTL();
  const Lines box = records(kEighty);
  ASSERT_EQ(box.size(), 14u);
  // 2 + 15 + 20 + 30 + 12 + 1 = 80 characters, so the closing star falls in the last column.
  EXPECT_EQ(box[11], " *" + blankText(15) + "CALCULATION OPTION: " +
                         fixedText("CHECKING OPTION", 30) + blankText(12) + "*");
  EXPECT_EQ(box[11].size(), 80u);
}

// Page-fit rule with 85 lines per page: half the page is 42 lines and a table
// of 79 lines or more starts where it is.
struct FitCase {
  int pageLines, tableLines, flag;
  const char* why;
};
// Every row fits one rule: break when the table is longer than the lines left and shorter than the
// limit. At 10 lines used 75 are left, so tables of 76 to 78 lines break, while 75 fits and 79
// starts at once.
const FitCase kFits[] = {
    {50, 35, 0, "35 left, under half a page: a table of 35 fits"},
    {50, 36, 1, "a table of 36 needs a new page"},
    {43, 42, 0, "exactly half a page left (42): fits"},
    {43, 43, 1, "42 left, a table of 43 breaks"},
    {10, 75, 0, "75 left: fits"},
    {10, 76, 1, "75 left, 76 lines under the limit: new page"},
    {10, 78, 1, "78 is still below the limit of 79"},
    {10, 79, 0, "79 lines or more start on the current page"},
    {10, 200, 0, "a long table runs on over later pages"},
};

TEST_F(PageHeader, PageFitRule) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(c.why);
    runState.pageLines = c.pageLines;
    EXPECT_EQ(pageFitFlag(c.tableLines), c.flag);
  }
  // The limit moves with the page length and stays 6 below it: 79 for 85 lines, 34 for 40. A table
  // of 34 lines thus starts here although only 30 are left.
  qdvice.MLNMXQ = 40;
  runState.pageLines = 10;
  EXPECT_EQ(pageFitFlag(31), 1) << "30 left of 40: 31 lines, under the limit 34, break";
  EXPECT_EQ(pageFitFlag(34), 0);
}

struct ListCase {
  // The digit ending the last four x-side names is the element of the array that the test sets,
  // JPIXSQ(1) to JMIXSQ(4).
  int JDSTSQ, JHITSQ, JPITSQ, JESTSQ;
  int JSWXSQ, JIDARQ, JSWXRQ, JPIXSQ1, JHIXSQ2, JFIXSQ3, JMIXSQ4;
  const char* tubeside;
  const char* xside;
  const char* why;
};
// The method texts are all 12 characters wide, which is where the four blanks after E.S.D.U. come
// from. JPIXSQ(1) or JHIXSQ(2) drops the method without adding a text, whereas JFIXSQ(3) and
// JMIXSQ(4) together add USER INPUT DATA once and keep it.
const ListCase kLists[] = {
    {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, "", "INLET DISTRIBUTION,RADIATION INCLUDED",
     "no method: the two texts joined by one comma"},
    {0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0, "", "E.S.D.U.    ,INLET DISTRIBUTION",
     "the method text keeps its four blanks"},
    {0, 0, 0, 0, 3, 1, 1, 0, 0, 0, 0, "", "E.S.D.U.    ,INLET DISTRIBUTION,RADIATION INCLUDED",
     "radiation follows whole"},
    {1, 0, 0, 0, 2, 1, 0, 1, 0, 0, 0, "FLOW DISTRIBUTION", "INLET DISTRIBUTION",
     "user pressure-drop data drop the method: no leading comma"},
    {3, 1, 0, 2, 2, 0, 0, 0, 0, 0, 0, "FLOW DIST.AND SEPARATION,USER INPUT DATA,ENHANCEMENT",
     "NORV3 METHOD", "the longest tube-side list"},
    {0, 0, 1, 1, 1, 0, 0, 0, 4, 0, 0, "USER INPUT DATA", "",
     "enhancement only above 1; user heat-transfer data drop the method"},
    {0, 0, 0, 0, 7, 1, 1, 0, 0, 2, 1, "",
     "P.F.R.(1976),INLET DISTRIBUTION,USER INPUT DATA,RADIATION INCLUDED",
     "any other positive method, and the further user data"},
};

TEST_F(PageHeader, OptionListsJoinTheirItems) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.why);
    // Clears the switches of the previous row and the run settings from SetUp, so the lists depend
    // on this row's values only.
    resetCommons();
    qcntrl.JDSTSQ = c.JDSTSQ;
    qtheat.JHITSQ = c.JHITSQ;
    qtheat.JPITSQ = c.JPITSQ;
    qtheat.JESTSQ = c.JESTSQ;
    qcntrl.JSWXSQ = c.JSWXSQ;
    qairdv.JIDARQ = c.JIDARQ;
    qcntrl.JSWXRQ = c.JSWXRQ;
    qpbund.JPIXSQ(1) = c.JPIXSQ1;
    qpbund.JHIXSQ(2) = c.JHIXSQ2;
    qpbund.JFIXSQ(3) = c.JFIXSQ3;
    qpbund.JMIXSQ(4) = c.JMIXSQ4;
    // The lists come back padded to 110 characters, so an empty list is 110 blanks and a stray
    // trailing comma would also fail.
    EXPECT_EQ(tubesideOptionList(), fixedText(c.tubeside, 110));
    EXPECT_EQ(xsideOptionList(), fixedText(c.xside, 110));
  }
}

}  // namespace page_header_test
}  // namespace keld::engine
