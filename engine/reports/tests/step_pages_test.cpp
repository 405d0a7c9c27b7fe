// The step results of a tube group and its pressure-change details: golden
// tables and second-interface-file records of the fixture in SI and British
// units (checked by hand once against the fixture's rules), print order and
// entries in both directions, markers, group numbers, the approach warning,
// the gates of the outlet tables, records and tables, and the flow-pattern
// texts.
//
// After an intended change, rewrite the golden files with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='StepResults*:PressureDetails*'
//
// and review the diff before committing it.

#include "engine/reports/step_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/common/format.h"
#include "engine/reports/tests/step_pages_fixture.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace step_pages_test {

using test::Lines;

bool contains(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The line that starts with `prefix`, or "".
std::string lineStarting(const Lines& lines, const std::string& prefix, std::size_t from = 0) {
  // `from` lets a search start below a heading. The tube-side and X-side tables number their steps
  // alike, so without it the first match is the tube-side line.
  for (std::size_t k = from; k < lines.size(); ++k)
    if (lines[k].rfind(prefix, 0) == 0) return lines[k];
  // With no match the caller gets an empty text, so a find fails its expectation. A substr past
  // position 0 would throw, hence the length checks ahead of the column tests.
  return "";
}

// Adds nothing to the fixture: the name forms a suite of its own, which the golden-file filter
// selects. Tests start with the 4 steps that SetUp shapes.
class StepResults : public test::StepPagesFixture {};

// Option 1: pass 1 is marched back from the last boundary and printed from
// NSTEP down, pass 2 forward from 1, in SI and British units; option 0 the
// other way round.
TEST_F(StepResults, GoldenTablesAndRecordsOfBothPasses) {
  struct Run {
    int units, option;
    const char* name;
  };
  // Option 1 marches odd passes back, option 0 even passes.
  for (const Run& run : {Run{1, 1, "step_results_si"}, Run{2, 1, "step_results_british"},
                         Run{1, 0, "step_results_option0"}}) {
    SCOPED_TRACE(run.name);
    // GoogleTest calls SetUp once per test, so each further run calls it by hand to get empty
    // memory units and reset commons. It sets JUNOPQ and JOPTNQ to 1, so a run's own settings must
    // come after it. The recorded `headers` are not emptied by it.
    SetUp();
    qcntrl.JUNOPQ = run.units;
    qcntrl.JOPTNQ = run.option;
    // With code 1 the inlet record announces pressure-change records, which the WRTPDT calls below
    // then write.
    qcntrl.JPRTRQ(4) = 1;
    {
      platform::test::FpTraps traps;
      // group() refills the one step table in `ws`, so both printers of a pass run before group()
      // is called for the next one. The direction flags are opposite: option 1 gives true for pass
      // 1 and false for pass 2.
      const GroupPosition first = group(1, run.option == 1);
      WRTSTP(ws, first, carry);
      WRTPDT(ws, first);
      const GroupPosition second = group(2, run.option != 1);
      WRTSTP(ws, second, carry);
      WRTPDT(ws, second);
    }
    // A missing golden file ends only the helper, so the second file and the remaining runs are
    // still compared.
    test::expectGoldenLines(std::string(run.name) + ".KDL", lineprinter());
    test::expectGoldenLines(std::string(run.name) + ".INT", second());
  }
}

// The sixth value of the inlet record tells the reader whether the group's
// pressure-change records follow: they do only for JPRTRQ(4) = 1, when the
// group marching calls WRTPDT; any other code says 2, so the reader never
// waits for records that are not written.
TEST_F(StepResults, TheInletRecordSaysWhetherPressureChangeRecordsFollow) {
  for (const auto& [code, said] : {std::pair{1, "1.00000"}, std::pair{2, "2.00000"},
                                   std::pair{0, "2.00000"}, std::pair{3, "2.00000"}}) {
    SCOPED_TRACE(code);
    SetUp();
    qcntrl.JPRTRQ(4) = code;
    {
      platform::test::FpTraps traps;
      WRTSTP(ws, group(1, true), carry);
    }
    // The inlet record is the second record of a group, after one leading record; the size check
    // guards the index.
    const Lines records = second();
    ASSERT_GE(records.size(), 2u);
    std::istringstream fields(records[1]);
    std::string value;
    // Fields are separated by blanks, so after six reads `value` holds the sixth. It is compared
    // as text, including its five decimals.
    for (int k = 0; k < 6; ++k)
      fields >> value;
    EXPECT_EQ(value, said) << records[1];
  }
}

TEST_F(StepResults, OrderAndEntriesFollowTheMarchingDirection) {
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, group(1, true), carry);
  }
  Lines t = lineprinter();
  ASSERT_TRUE(contains(t, " STEP START  PRESSURE"));
  // Back from boundary 4: the inlet (entry 5) numbered 5 at 4 x 1.5 m (in
  // mm), then steps 4 to 1, step i from entry i - 1 at (i - 1) x 1.5 m.
  const std::string inlet = lineStarting(t, "  5  ");
  EXPECT_EQ(inlet.substr(0, 10), "  5  6000.") << inlet;
  EXPECT_NE(inlet.find(" 4.950E+00"), std::string::npos) << "5E5 - 5000 Pa in bar";
  const std::string step4 = lineStarting(t, "  4 ");
  EXPECT_EQ(step4.substr(0, 10), "  4  4500.") << step4;
  EXPECT_NE(step4.find(" 4.970E+00"), std::string::npos) << "entry 3: 5E5 - 3000 Pa";
  const std::string step1 = lineStarting(t, "  1 ");
  EXPECT_EQ(step1.substr(0, 10), "  1     0.") << step1;
  EXPECT_NE(step1.find(" 5.000E+00"), std::string::npos) << "entry 0";

  // Empties the lineprinter unit; otherwise the heading search below would stop at the table of
  // pass 1.
  SetUp();
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, group(2, false), carry);
  }
  t = lineprinter();
  // If the heading is missing, find_if returns the end and `head` equals t.size(), which the
  // assertion below reports as a failure.
  const std::size_t head = static_cast<std::size_t>(
      std::find_if(t.begin(), t.end(),
                   [](const std::string& l) { return l.rfind(" STEP START", 0) == 0; }) -
      t.begin());
  ASSERT_LT(head + 3, t.size());
  // The values begin three lines under the heading, inlet first. Marching forward, step i is read
  // from entry i and shown at i x 1.5 m, whereas marching back reads entry i - 1.
  EXPECT_EQ(t[head + 3].substr(0, 10), "  0     0.") << "inlet 0 at position 0";
  EXPECT_EQ(t[head + 4].substr(0, 10), "  1  1500.") << "step 1 at 1.5 m";
  EXPECT_NE(t[head + 4].find(" 4.990E+00"), std::string::npos) << "entry 1";
}

TEST_F(StepResults, OptionZeroHeadsItsTablesStepEnd) {
  qcntrl.JOPTNQ = 0;
  {
    platform::test::FpTraps traps;
    // Option 0 marches even passes back, so pass 2 is the reversed one here.
    WRTSTP(ws, group(2, true), carry);
  }
  const Lines t = lineprinter();
  EXPECT_TRUE(contains(t, "  STEP END   PRESSURE"));
  EXPECT_FALSE(contains(t, "STEP START"));
  // Step 2 at (2 - 1) x 1.5 m, from entry 1: 3000 + 1 W/m2 K.
  EXPECT_NE(lineStarting(t, "  2 ").find("  3001.0"), std::string::npos);
}

TEST_F(StepResults, StepCodesMarkBothTablesAndTheFootnoteNeedsTheirSum) {
  struct Codes {
    int others;
    std::vector<int> critical;
    bool footnote;
    const char* why;
  };
  // The marks follow each step's own code, but the footnote needs the sum over the steps to exceed
  // NSTEP. Nine 1s and one 2 give 11 > 10; two 2s among 0s give 4, so marks are printed without a
  // footnote.
  const Codes kCases[] = {
      {1, {7}, true, "all 1 but one 2: the sum 11 exceeds NSTEP 10"},
      {0, {3, 8}, false, "all 0 but two 2s: the sum 4"},
  };
  for (const Codes& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    // Must precede group(), which fills the entries up to NSTEP + 1 for the step count it finds in
    // `ws`.
    shape(10);
    GroupPosition gp = group(2, false);
    // Must follow group(), which sets all these codes to 1.
    for (int s = 0; s <= 100; ++s) ws.JWTUSP(s) = c.others;
    for (int s : c.critical) ws.JWTUSP(s) = 2;
    {
      platform::test::FpTraps traps;
      WRTSTP(ws, gp, carry);
    }
    const Lines t = lineprinter();
    EXPECT_EQ(contains(t, " ((X) CRITICAL HEAT FLUX EXCEEDED)"), c.footnote);
    // A mark stands in the fourth column, right after the step number. The footnote also has its X
    // there, as in " ((X)", so lines with a bracket before the X are left out.
    const int marked = static_cast<int>(std::count_if(t.begin(), t.end(), [](const std::string& l) {
      return l.size() > 3 && l[3] == 'X' && l[2] != '(';
    }));
    EXPECT_EQ(marked, 2 * static_cast<int>(c.critical.size())) << "tube-side and X-side lines";
  }
}

TEST_F(StepResults, WetFinMarkers) {
  GroupPosition gp = group(2, false);
  // Column 16 of the step table selects the marker on the X-side line: 1 gives one asterisk, 2
  // gives two, and the fixture's 0 leaves blanks.
  ws.DTWRDT(1, 16) = 1.0f;
  ws.DTWRDT(2, 16) = 2.0f;
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, gp, carry);
  }
  const Lines t = lineprinter();
  const std::size_t xside = static_cast<std::size_t>(
      std::find_if(t.begin(), t.end(), [](const std::string& l) { return l == " ** X-SIDE **" ||
                                                                        l.rfind(" ** X-SIDE **", 0) == 0; }) -
      t.begin());
  const std::string step1 = lineStarting(t, "  1 ", xside);
  const std::string step2 = lineStarting(t, "  2 ", xside);
  const std::string step3 = lineStarting(t, "  3 ", xside);
  ASSERT_GE(step3.size(), 111u);
  EXPECT_EQ(step1.substr(109, 2), "* ");
  EXPECT_EQ(step2.substr(109, 2), "**");
  EXPECT_EQ(step3.substr(109, 2), "  ");
}

TEST_F(StepResults, GroupNumbersAndTheFirstGroupsPage) {
  GroupPosition gp = group(1, true);
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, gp, carry);
    gp.KTUGM = 1;
    // The list has two groups, so an unlisted pass is numbered 2 + 1 = 3.
    gp.KTSPS = 3;  // no line of the group list
    WRTSTP(ws, gp, carry);
  }
  const Lines t = lineprinter();
  EXPECT_TRUE(contains(t, "(REPRESENTATIVE TUBE GROUP   1 IN BUNDLE)"));
  EXPECT_TRUE(contains(t, "(REPRESENTATIVE TUBE GROUP   3 IN BUNDLE)")) << "NTUGT + 1";
  // Each call asks for two headers, tube-side then X-side, so headers[2] is the tube-side header
  // of the second call.
  ASSERT_EQ(headers.size(), 4u);
  EXPECT_EQ(headers[0].lines, 4 + 7);
  EXPECT_EQ(headers[0].newPage, 1) << "the first group of the list";
  EXPECT_EQ(headers[1].lines, 4 + 6) << "the X-side table with its note on the row drop";
  EXPECT_EQ(headers[2].newPage, 0);
}

TEST_F(StepResults, UBendTitleNamesTheFeedingGroup) {
  qgunit.JTPPCQ(1) = 1;
  qgunit.NTUPCQ(2) = 1;
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, group(2, false), carry);
  }
  EXPECT_TRUE(contains(lineprinter(),
                       "(REPRESENTATIVE TUBE GROUP   2 IN BUNDLE CONNECTED TO GROUP   1 BY U-BEND)"));
}

TEST_F(StepResults, BritishTemperatureAndPressureFields) {
  qcntrl.JUNOPQ = 2;
  GroupPosition gp = group(2, false);
  // Forward marching prints entry 0 as the inlet. 373.15 K is 212.0 F, and 100 x 6894.757 Pa is
  // 100 psi.
  ws.DTWRDT(0, 11) = 373.15f;
  ws.DTWRDT(0, 7) = 100.0f * 6894.757f;
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, gp, carry);
  }
  const std::string inlet = lineStarting(lineprinter(), "  0 ");
  EXPECT_NE(inlet.find("0.  1.000E+02"), std::string::npos) << "1X, 1P, E10.3: " << inlet;
  EXPECT_NE(inlet.find("  212.0"), std::string::npos) << inlet;
}

TEST_F(StepResults, EachStepNearTheXsideInletCountsOneApproachWarning) {
  GroupPosition gp = group(2, false);
  // Row 1 takes the air of row level 0: 300 + 2 s K. Steps 2 and 3 lie
  // within 0.05 K of it, step 1 0.06 K off.
  ws.DTWRDT(1, 11) = 302.06f;
  ws.DTWRDT(2, 11) = 304.04f;
  ws.DTWRDT(3, 11) = 306.0f;
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, gp, carry);
  }
  // Steps 2 and 3 are 0.04 K and 0 K off and count once each. Step 4 keeps the fixture's 352 K
  // against 308 K and does not count.
  EXPECT_EQ(occurrences(3538), 2);
}

TEST_F(StepResults, OutletTablesAndRecordsWhateverTheLayout) {
  struct Result {
    Lines records;
    std::vector<float> humidity, temperature;
  };
  auto run = [&](int layouts, int level) {
    SetUp();
    qdvice.MWOUTQ = layouts;
    qcntrl.INOUTQ = level;
    {
      platform::test::FpTraps traps;
      WRTSTP(ws, group(1, true), carry);
      WRTSTP(ws, group(2, false), carry);
    }
    // second() returns a copy, so the records outlive the SetUp of the next run, which closes the
    // units.
    Result r{second(), {}, {}};
    for (int s = 1; s <= 4; ++s) {
      r.humidity.push_back(xsideLeaving.ghar(s, 1));
      r.temperature.push_back(xsideLeaving.ttar(s, 1));
    }
    return r;
  };
  const Result printed = run(3, 2);
  const Result eighty = run(1, 2);
  const Result none = run(3, 0);
  EXPECT_EQ(eighty.records, printed.records);
  // Two groups of 1 + 1 + 3 x 4 = 14 records make 28.
  ASSERT_EQ(printed.records.size(), 2u * (2 + 3 * 4)) << "per group 1 + 1 + 3 NSTEP records";
  EXPECT_TRUE(none.records.empty()) << "no interface file below output level 1";
  for (const Result* r : {&printed, &eighty, &none}) {
    EXPECT_EQ(r->humidity, printed.humidity);
    EXPECT_EQ(r->temperature, printed.temperature);
  }
  // The last row (row 2, pass 1) leaves 300 + 2 s + 10 K.
  EXPECT_FLOAT_EQ(printed.temperature[2], 316.0f);
  // Index 0 is step 1: 0.01 + 0.001 x 1 + 0.0001 x 2 = 0.0112. The temperature above is step 3:
  // 300 + 6 + 10 = 316 K.
  EXPECT_FLOAT_EQ(printed.humidity[0], 0.0112f);
}

TEST_F(StepResults, MoreStepsThanTheTablesHoldAreRefused) {
  shape(21);
  {
    platform::test::FpTraps traps;
    WRTSTP(ws, group(2, false), carry);
  }
  // The refusal comes before any output of the group: neither interface records nor a table
  // heading appear, only the message.
  EXPECT_TRUE(second().empty());
  EXPECT_FALSE(contains(lineprinter(), "TUBESIDE"));
  EXPECT_TRUE(contains(lineprinter(), "3501")) << "the fatal message is printed";
}

class PressureDetails : public test::StepPagesFixture {};

TEST_F(PressureDetails, FlowPatternTextsOfTheSameStepAsTheGradients) {
  struct Step {
    float quality, code;
    const char* regime;
    const char* why;
  };
  // Quality is looked at before the code: at 0 or 1 the single-phase name wins over code 3. The
  // code counts only in between, where a negative one and an unnamed one give different texts.
  const Step kSteps[] = {
      {0.0f, 3.0f, "SNGLIQ", "quality 0"},
      {1.0f, 3.0f, "SNGVAP", "quality 1"},
      {0.5f, -1.0f, "OUTRNG", "a negative code"},
      {0.5f, 7.0f, "      ", "a code without a name"},
  };
  GroupPosition gp = group(2, true);
  for (int i = 1; i <= 4; ++i) {
    const Step& s = kSteps[i - 1];
    // Marched back: step i lies at entry i - 1.
    ws.DTWRDT(i - 1, 12) = s.quality;
    ws.DTWRDT(i - 1, 17) = 1.5f;
    ws.DTWRDT(i - 1, 18) = 2.5f;
    ws.DTWRDT(i - 1, 19) = s.code;
    // A different gradient for each step shows which entry its line was read from; step 2 must
    // print -200 Pa/m, or -2.00E-03 bar/m.
    wpdtsx.PGTSFW(i - 1) = -100.0f * static_cast<float>(i);
  }
  qtheat.JFDTSQ = 1;
  {
    platform::test::FpTraps traps;
    WRTPDT(ws, gp);
  }
  const Lines t = lineprinter();
  for (int i = 1; i <= 4; ++i) {
    const Step& s = kSteps[i - 1];
    SCOPED_TRACE(s.why);
    const std::string l = lineStarting(t, " " + std::string(i < 10 ? " " : "") + std::to_string(i) + " ");
    ASSERT_GE(l.size(), 119u) << l;
    EXPECT_EQ(l.substr(113, 6), s.regime);
    EXPECT_EQ(l.substr(109, 2), "HF");
    const bool single = s.quality <= 0.0f || s.quality >= 1.0f;
    // The values 1.5 and 2.5 are stored for every step, yet single-phase lines must show zeros in
    // their place.
    EXPECT_NE(l.find(single ? "  0.00E+00  0.00E+00" : "  1.50E+00  2.50E+00"), std::string::npos)
        << l;
    // Gradient -100 i Pa/m in bar/m, from the same entry.
    EXPECT_NE(l.find(formatInternal(Layout("1PE10.2"), {-100.0 * i / 1.0e5})), std::string::npos)
        << l;
  }
}

TEST_F(PressureDetails, MapCodesByFlowDirectionAndPass) {
  struct Case {
    int JFDTS, pass;
    const char* code;
  };
  // The size of JFDTS gives the first letter, 2 for V and 3 for I. Its sign and the pass give the
  // second: a positive value reads U in pass 1 and D in pass 2, a negative one D in passes 1 and
  // 3. A size of 9 gives dashes.
  const Case kCases[] = {{2, 1, "VU"}, {2, 2, "VD"}, {-3, 3, "ID"}, {-2, 1, "VD"}, {9, 1, "--"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    SetUp();
    qtheat.JFDTSQ = c.JFDTS;
    // group() knows only the rows of passes 1 and 2, so pass 3 borrows the table of pass 1 and
    // changes its number afterwards.
    GroupPosition gp = group(c.pass == 2 ? 2 : 1, false);
    gp.KTSPS = c.pass;
    {
      platform::test::FpTraps traps;
      WRTPDT(ws, gp);
    }
    const std::string l = lineStarting(lineprinter(), "  1 ");
    ASSERT_GE(l.size(), 111u);
    EXPECT_EQ(l.substr(109, 2), c.code);
  }
}

TEST_F(PressureDetails, NotesOnceAfterTheLastGroupAndBritishHeadings) {
  qcntrl.JOPTNQ = 0;
  qcntrl.JUNOPQ = 2;
  {
    platform::test::FpTraps traps;
    WRTPDT(ws, group(1, false));
    // The stray group is numbered 3, above the last listed group, and is printed before it. It
    // must not bring the notes, which belong to group number 2 alone.
    GroupPosition stray = group(1, false);
    stray.KTSPS = 5;  // numbered NTUGT + 1
    WRTPDT(ws, stray);
    WRTPDT(ws, group(2, false));
  }
  const Lines t = lineprinter();
  EXPECT_EQ(std::count_if(t.begin(), t.end(),
                          [](const std::string& l) {
                            return l.find("EXPLANATORY NOTES") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(t.back(), " " + std::string(120, '-'));
  EXPECT_TRUE(contains(t, "PRESSURE GRADIENT(PSI/FT)"));
  EXPECT_TRUE(contains(t, "PRESSURE CHANGE(PSI)"));
  EXPECT_EQ(std::count(t.begin(), t.end(), " ********************************"), 0)
      << "no asterisks under this title";
}

TEST_F(PressureDetails, RegimeNamesOutsideTheTable) {
  // Each text is six characters wide, blanks included, to fill its field. A code can have a name,
  // dashes, or only blanks.
  EXPECT_STREQ(regimeName(13), "CHURN ");
  EXPECT_STREQ(regimeName(27), "------");
  EXPECT_STREQ(regimeName(16), "      ");
}

TEST_F(PressureDetails, RecordsWithoutThePrintedPage) {
  qdvice.MWOUTQ = 1;
  qtheat.JFDTSQ = 0;
  {
    platform::test::FpTraps traps;
    WRTPDT(ws, group(2, false));
  }
  EXPECT_TRUE(lineprinter().empty());
  const Lines r = second();
  // One record per step, although the lineprinter stays empty with this layout setting.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], formatInternal(Layout("6(1X, G12.6)"), {0.0f, 0.0f, 0.0f, 25.0f}))
      << "X, Y, no direction for JFDTSQ 0, single-phase liquid";
}

}  // namespace step_pages_test
}  // namespace keld::engine
