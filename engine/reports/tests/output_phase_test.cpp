// The output-phase driver: the order of its calls by output level, option,
// printed layouts, units passes and requests (pages replaced by doubles that
// record their calls), the messages that reach the files at every level, the
// stream headings, the page numbering over cases and passes, and the defaults
// of the pages not in this build.

#include "engine/reports/output_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/messages.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/reports/page_header.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/calc_seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace output_phase_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

// These numbers also stand as text in the expected call lists ("WRTRES 1 on 16", "WRTRES 3 on
// 26"), so a change here needs a change there.
constexpr int kLineprinter = 16;
constexpr int kSecondLineprinter = 26;
constexpr int kEighty = 17;
constexpr int kErrors = 23;
constexpr int kInterface = 12;

// A unit that has no memory records gives an empty list, so a test can compare without a null
// check. The result is a copy and does not grow with later output.
Lines records(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

// The seam tables outlive a test, and the doubles set by recordCalls capture the fixture. Clearing
// them on both sides of a test keeps a double from being called after its fixture is gone.
void clearAllSeams() {
  resetSeams();
  resetReportSeams();
  resetCalcSeams();
  resetInputPhaseSeams();
}

// A printed case at output level 2, lineprinter only, S.I. units, main
// result pages requested, with memory units for every output.
class OutputPhase : public ::testing::Test {
 protected:
  // Some tests also call this by hand to start a table row afresh, so it has to undo whatever an
  // earlier run left: commons first, then seams, then the units, which are closed before they are
  // opened again. The member calls is not touched here.
  void SetUp() override {
    resetCommons();
    clearAllSeams();
    io::closeAllUnits();
    qdvice.MLNPRQ = qdvice.MLNP1Q = kLineprinter;
    qdvice.MLNP2Q = kSecondLineprinter;
    qdvice.MVDUSQ = kEighty;
    qdvice.MWARNQ = kErrors;
    qdvice.MLNMXQ = 85;
    // In the rows below, 1 gives the 80-column output, 2 the lineprinter and 3 both.
    qdvice.MWOUTQ = 2;
    qcntrl.INOUTQ = 2;
    qcntrl.JOPTNQ = 9;
    qcntrl.JUNOPQ = 1;
    qcntrl.JPRTRQ(1) = 1;
    runState.reportPhase = 4;
    for (int unit : {kLineprinter, kSecondLineprinter, kEighty, kErrors})
      ASSERT_TRUE(io::openUnitMemory(unit, "unit " + std::to_string(unit)));
  }
  void TearDown() override {
    io::closeAllUnits();
    clearAllSeams();
    resetCommons();
  }

  // Every routine the driver calls records its name (with the units system
  // and the lineprinter unit where they matter).
  void recordCalls() {
    ReportSeams& s = reportSeams();
    s.WRTINT = [this](FinalPageTexts&, CaseCounts& counts) {
      calls.push_back("WRTINT");
      // The driver has to hand this count on: "WRTFIN 4" in the expected lists shows that the
      // value set here arrived there.
      counts.NTSPS = 4;
    };
    s.WRTFIN = [this](int ntsps, ResultArrays&) {
      calls.push_back("WRTFIN " + std::to_string(ntsps));
    };
    s.WRTITF = [this](OutputWorkingSet&, int kind, int ncase, int& status, RunControl&) {
      calls.push_back("WRTITF " + std::to_string(kind) + " case " + std::to_string(ncase) +
                      " status " + std::to_string(status));
    };
    s.WRTTTL = [this] { calls.push_back("WRTTTL"); };
    s.WRTPRP = [this](UnitLabels& units, int kunop) {
      calls.push_back("WRTPRP " + std::to_string(kunop));
      // The units system is planted in one label so that the WRTFIL double can read it back.
      // "WRTFIL 3" after "WRTPRP 3" thus proves that the second pass fills its arrays with labels
      // renewed for that pass, not with those of the first.
      units.DTGNV(5) = static_cast<float>(kunop);
    };
    s.WRTFIL = [this](int, const FArray<float, kPassQuantities>& dtgnv, ResultArrays&) {
      calls.push_back("WRTFIL " + std::to_string(static_cast<int>(dtgnv(5))));
    };
    s.WRTBRF = [this](OutputWorkingSet&, int&) { calls.push_back("WRTBRF"); };
    s.WRTTWT = [this](const OutputWorkingSet&) { calls.push_back("WRTTWT"); };
    s.WRTPDP = [this](const OutputWorkingSet&) { calls.push_back("WRTPDP"); };
    s.WRTPDX = [this](const OutputWorkingSet&) { calls.push_back("WRTPDX"); };
    s.WRTNOI = [this](const OutputWorkingSet&) { calls.push_back("WRTNOI"); };
    s.WRTDST = [this](const OutputWorkingSet&) { calls.push_back("WRTDST"); };
    s.WRTRES = [this](const OutputWorkingSet& ws, int&) {
      // MLNPRQ is read at the moment of the call, so the record shows which lineprinter unit the
      // driver had selected by then.
      calls.push_back("WRTRES " + std::to_string(ws.KUNOP) + " on " +
                      std::to_string(qdvice.MLNPRQ));
    };
    s.WRTFRP = [this](const OutputWorkingSet& ws, int&) {
      calls.push_back("WRTFRP " + std::to_string(ws.KUNOP));
    };
    calcSeams().WRTSAH = [this](int mode) { calls.push_back("WRTSAH " + std::to_string(mode)); };
    inputPhaseSeams().DTWOUT = [this](const InputBlocks&, int mode) {
      calls.push_back("DTWOUT " + std::to_string(mode));
    };
  }

  int runOutput(int ncase = 1) {
    // The driver takes status by reference. Starting from 2 and returning it lets the caller see
    // whether the driver changed it.
    int status = 2;
    RunControl rc;
    WOUTPT(ncase, status, rc);
    return status;
  }

  Lines calls;
};

struct OrderCase {
  const char* why;
  // Runs after the fixture's SetUp and states only what differs from the default case.
  std::function<void()> setUp;
  Lines expected;
};

// "case 1 status 2" are the values runOutput passes by default. Rows at output level 0 cannot use
// this head, since WRTITF is not called there.
const Lines kHead = {"WRTINT", "WRTFIN 4", "WRTITF 3 case 1 status 2"};
Lines withHead(const Lines& tail) {
  Lines all = kHead;
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

TEST_F(OutputPhase, CallsItsRoutinesInOrder) {
  const OrderCase cases[] = {
      {"output level 0: no interface file, no pages (the arrays are still filled)",
       [] { qcntrl.INOUTQ = 0; },
       {"WRTINT", "WRTFIN 4", "WRTPRP 1", "WRTFIL 1"}},
      {"output level 1: the interface file only", [] { qcntrl.INOUTQ = 1; },
       withHead({"WRTPRP 1", "WRTFIL 1"})},
      {"output level 2, lineprinter only", [] {},
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTDST", "WRTRES 1 on 16"})},
      {"a design case writes its interface-file record and stops", [] { qcntrl.JOPTNQ = 10; },
       kHead},
      {"80-column output only: no header geometry, the final results page alone",
       [] {
         qdvice.MWOUTQ = 1;
         // This request adds no call to the expected list: none of the pages that requests 2 to 5
         // bring with both layouts appears with the 80-column output alone.
         qcntrl.JPRTRQ(2) = 1;
       },
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTDST", "WRTFRP 1"})},
      {"both layouts and every request, in the driver's order",
       [] {
         qdvice.MWOUTQ = 3;
         // Requests 2 to 5 account for WRTTWT, WRTPDP, WRTPDX and WRTNOI, the calls missing from
         // the plain level 2 row. WRTDST comes without a request.
         for (int k = 2; k <= 5; ++k)
           qcntrl.JPRTRQ(k) = 1;
         // The last row sets JMNTRQ(1) alone, at output level 0, and gets DTWOUT 2 without the
         // WRTSAH calls.
         qmontr.JMNTRQ(1) = 1;
         qmontr.JMNTRQ(2) = 1;
       },
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTTWT", "WRTPDP", "WRTPDX", "WRTNOI",
                 "WRTDST", "WRTSAH 1", "WRTSAH 2", "WRTRES 1 on 16", "WRTFRP 1", "DTWOUT 2"})},
      {"metric repeat after S.I.: only the main and final pages again, on the second unit",
       [] {
         qdvice.MWOUTQ = 3;
         // A second pass runs because 3 differs from the first pass's units system, JUNOPQ = 1.
         qcntrl.JUNRSQ = 3;
         // An extra page is requested to show that it is not repeated: WRTTWT appears once, in the
         // first pass.
         qcntrl.JPRTRQ(3) = 1;
       },
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTTWT", "WRTDST", "WRTRES 1 on 16",
                 "WRTFRP 1", "WRTPRP 3", "WRTFIL 3", "WRTRES 3 on 26", "WRTFRP 3"})},
      {"a repeat in the same units is no second pass", [] { qcntrl.JUNRSQ = 1; },
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTDST", "WRTRES 1 on 16"})},
      {"no main result pages requested", [] { qcntrl.JPRTRQ(1) = 0; },
       withHead({"WRTTTL", "WRTPRP 1", "WRTFIL 1", "WRTBRF", "WRTDST"})},
      {"the block dump whatever the output level",
       [] {
         qcntrl.INOUTQ = 0;
         qmontr.JMNTRQ(1) = 1;
       },
       {"WRTINT", "WRTFIN 4", "WRTPRP 1", "WRTFIL 1", "DTWOUT 2"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The order matters. SetUp clears the seams, so the doubles must be installed after it, and it
    // resets the commons, so the row's own settings must come last. The call list is emptied by
    // hand because SetUp leaves it alone.
    SetUp();
    recordCalls();
    calls.clear();
    c.setUp();
    EXPECT_EQ(runOutput(), 2);
    EXPECT_EQ(calls, c.expected);
  }
  EXPECT_EQ(qdvice.MLNPRQ, kLineprinter) << "the last pass's unit stays in MLNPRQ";
}

TEST_F(OutputPhase, SecondPassLeavesItsLineprinterUnitInUse) {
  recordCalls();
  qcntrl.JUNRSQ = 2;
  runOutput();
  EXPECT_EQ(qdvice.MLNPRQ, kSecondLineprinter);
}

// The recorded messages and the correlation package's messages reach the
// errors-and-warnings file at every output level; the printed outputs only at
// level 2, the package's by the printed layouts.
TEST_F(OutputPhase, MessagesReachTheErrorsFileAtEveryLevel) {
  // Trailing blanks are cut so that the search does not depend on how a file pads its lines. The
  // check that follows is needed because a search for an empty text succeeds in any line.
  const std::string packageText(trimRight(packageMessage(3).lines[0]));
  ASSERT_FALSE(packageText.empty());
  auto holds = [](const Lines& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  struct Level {
    int INOUTQ, MWOUTQ;
    bool onLineprinter, onEighty;
  };
  // The first two rows ask for both layouts, so that only the output level can be what keeps the
  // printed files empty.
  for (const Level l : {Level{0, 3, false, false}, Level{1, 3, false, false},
                        Level{2, 2, true, false}, Level{2, 1, false, true}}) {
    SCOPED_TRACE(testing::Message() << "INOUTQ " << l.INOUTQ << " MWOUTQ " << l.MWOUTQ);
    SetUp();
    recordCalls();
    qcntrl.INOUTQ = l.INOUTQ;
    qdvice.MWOUTQ = l.MWOUTQ;
    MSGREC(5501);
    // Package messages are kept as counts by message number. Index 3 has to agree with
    // packageMessage(3) above, whose text is searched for.
    cpkmsb.count(3) = 2;
    runOutput();
    const Lines errors = records(kErrors);
    EXPECT_TRUE(holds(errors, "WARNING 5501")) << "the recorded message";
    EXPECT_TRUE(holds(errors, packageText)) << "the package's message";
    EXPECT_EQ(holds(records(kLineprinter), packageText), l.onLineprinter);
    EXPECT_EQ(holds(records(kEighty), packageText), l.onEighty);
    if (l.INOUTQ < 2) {
      // Below level 2 the printed units must have no records at all, which is stricter than
      // lacking the package's text.
      EXPECT_TRUE(records(kLineprinter).empty());
      EXPECT_TRUE(records(kEighty).empty());
    }
  }
}

TEST_F(OutputPhase, StreamHeadingsAreNamedAndCentred) {
  recordCalls();
  // LEVRNG(1, stream) selects the stream's entry in SNAMES: stream 1 uses name 1, stream 2 uses
  // name 3, and 0 means no name.
  ppstrd.LEVRNG(1, 1) = 1;
  setField(ppindt.SNAMES(1), "PROPANE-BUTANE");
  ppstrd.LEVRNG(1, 2) = 3;
  setField(ppindt.SNAMES(3), "AIR");
  qcntrl.HEADNG(2).replace(20, 20, fixedText("KEPT", 20));
  struct Kind {
    int JPHARQ;
    std::string xside;
  };
  // With JPHARQ 3 the second stream keeps its table name, while 1 and 2 put DRY AIR and HUMID AIR
  // in its place. An odd blank goes to the right: AIR leaves 17 of 20 characters, 8 before and 9
  // after.
  for (const Kind& k : {Kind{3, blankText(8) + "AIR" + blankText(9)},
                        Kind{1, blankText(6) + "DRY AIR" + blankText(7)},
                        Kind{2, blankText(5) + "HUMID AIR" + blankText(6)}}) {
    SCOPED_TRACE(k.JPHARQ);
    qcntrl.JPHARQ = k.JPHARQ;
    runOutput();
    EXPECT_EQ(qcntrl.HEADNG(1).substr(0, 20), blankText(3) + "PROPANE-BUTANE" + blankText(3));
    EXPECT_EQ(qcntrl.HEADNG(2).substr(0, 20), k.xside);
    EXPECT_EQ(qcntrl.HEADNG(2).substr(20), fixedText("KEPT", 20)) << "characters 21-40 stay";
  }
  // A stream without property tables has no name.
  ppstrd.LEVRNG(1, 1) = 0;
  EXPECT_EQ(STRNAM(1), blankText(20));
  // JPHARQ is still 2 from the loop, yet the name is AIR and starts at the left: STRNAM gives the
  // table name, and both the air wording and the centring belong to the heading.
  EXPECT_EQ(STRNAM(2), fixedText("AIR", 20));
}

TEST(CentreHeading, MovesANameToTheMiddle) {
  struct Case {
    std::string in, out;
  };
  // The shift is half the trailing blanks, rounded down. With 19 characters one blank is left,
  // half of it is 0, and the name stays. Leading blanks count as part of the name: "  AB" has 16
  // blanks after it, moves by 8, and so ends up with 10 in front.
  for (const Case& c :
       {Case{"NAME9CHAR", blankText(5) + "NAME9CHAR" + blankText(6)},
        Case{fixedText("ABCDEFGHIJKLMNOPQRST", 20), "ABCDEFGHIJKLMNOPQRST"},
        Case{fixedText("ABCDEFGHIJKLMNOPQRS", 20), fixedText("ABCDEFGHIJKLMNOPQRS", 20)},
        Case{blankText(20), blankText(20)},
        Case{fixedText("  AB", 20), blankText(10) + "AB" + blankText(8)}}) {
    // The heading is 40 characters wide but centring works within the first 20; the comparison
    // over all 40 shows that the second half stays blank.
    std::string h = fixedText(c.in, 40);
    centreHeading(h);
    EXPECT_EQ(h, fixedText(c.out, 40)) << "'" << c.in << "'";
  }
}

// With the real page header, page numbers count from 1 in every case and run
// on over the two units passes of a case.
TEST_F(OutputPhase, NumbersPagesOverCasesAndUnitsPasses) {
  recordCalls();
  qcntrl.JUNRSQ = 3;
  // Both passes print on one unit here, so a single record list shows the numbering in sequence.
  qdvice.MLNP2Q = kLineprinter;
  // Set after recordCalls to replace its double. Each pass now prints one real header, so a case
  // has the banner as page 1 and the two passes as pages 2 and 3.
  reportSeams().WRTRES = [](const OutputWorkingSet&, int&) { WRTHDR(60, 1, 1); };
  for (int ncase = 1; ncase <= 2; ++ncase) {
    // The input phase's start of a case and its banner page.
    runState.pageNumber = runState.pageLines = runState.pageSection = 0;
    runState.reportPhase = 3;
    WRTHDR(12, 0, 0);
    runState.reportPhase = 4;
    runOutput(ncase);
  }
  Lines pages;
  // Header lines are known by their first three characters, and the page number is the text from
  // the 113th character on, right-justified in 8. The units stay open between the cases, so the
  // list holds the pages of both.
  for (const std::string& line : records(kLineprinter))
    if (line.rfind(" N ", 0) == 0) pages.push_back(line.substr(112));
  const std::string p1 = "       1", p2 = "       2", p3 = "       3";
  EXPECT_EQ(pages, (Lines{p1, p2, p3, p1, p2, p3}));
}

// The defaults: every page is built, so the run monitor hears of no missing
// page; each case ends with status 2, under the traps.
TEST_F(OutputPhase, EveryPageIsBuiltAndEachCaseEndsWithStatus2) {
  Lines monitor;
  engineSeams().MonitorPrintLine = [&](std::string_view text) {
    // Only the part before the first colon is kept, or the whole text if there is none. It is
    // copied into a string because a view does not own its characters.
    monitor.push_back(std::string(text.substr(0, text.find(':'))));
  };
  installReportRoutines();
  // The blank case's option codes are not the pages' concern here.
  reportSeams().WRTINT = [](FinalPageTexts&, CaseCounts&) {};
  qdvice.MWOUTQ = 3;
  qcntrl.JUNRSQ = 2;
  for (int k = 2; k <= 5; ++k)
    qcntrl.JPRTRQ(k) = 1;
  // The fixture does not open the summary and interface units, so they are opened here; TearDown
  // closes them with the rest.
  constexpr int kSummary = 19;
  ASSERT_TRUE(io::openUnitMemory(kSummary, "summary"));
  qdvice.MSUM1Q = kSummary;
  qdvice.MINT1Q = kInterface;
  ASSERT_TRUE(io::openUnitMemory(kInterface, "interface"));
  const Lines perCase = {};
  {
    // The inner block limits the traps to the calculation of the two cases; the counting of lines
    // below runs outside them.
    platform::test::FpTraps traps;
    for (int ncase = 1; ncase <= 2; ++ncase) {
      monitor.clear();
      newCalcCase();
      int status = 2;
      RunControl rc;
      // Called through the seam instead of directly, which also checks that installReportRoutines
      // has connected the driver.
      engineSeams().WOUTPT(ncase, status, rc);
      EXPECT_EQ(status, 2);
      EXPECT_EQ(monitor, perCase) << "case " << ncase;
    }
  }
  // The result layouts are real: a main page and a final page per units
  // pass, a brief output per case.
  auto count = [](const Lines& lines, std::string_view text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // Two cases with two passes each make four main pages, split by pass over the two lineprinter
  // units. The 80-column unit takes both passes, hence four final pages there.
  EXPECT_EQ(count(records(kLineprinter), "PERFORMANCE OF THE UNIT"), 2);
  EXPECT_EQ(count(records(kSecondLineprinter), "PERFORMANCE OF THE UNIT"), 2);
  EXPECT_EQ(count(records(kEighty), "CALCULATION OPTION: "), 2) << "a title box per case";
  EXPECT_EQ(count(records(kEighty), " FINAL RESULTS"), 4);
  EXPECT_EQ(count(records(kSummary), "  Brief Output"), 2);

  // Each case wrote its interface-file sections; the run control's call of a
  // failed case reaches the same writer, which adds the case's short set.
  auto controls = [&] {
    const Lines f = records(kInterface);
    // Compares whole records, so the line must match exactly, including its leading blank.
    return std::count(f.begin(), f.end(), " %%CONTROL");
  };
  EXPECT_EQ(controls(), 2);
  monitor.clear();
  int status = 1;
  RunControl rc;
  // The writer is called here without the driver. It must leave status at 1 and add one more
  // control section, raising the count from 2 to 3, with the diagnostics section closing the file.
  engineSeams().WRTITF(2, 3, status, rc);
  EXPECT_TRUE(monitor.empty());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(controls(), 3);
  EXPECT_EQ(records(kInterface).back(), " %%END DIAGNOSTICS");
}

}  // namespace output_phase_test
}  // namespace keld::engine
