/*
 * Runs the input phase on small decks and data images, and calls its banner, trace and property
 * set-up directly. Most tests write a deck, run one or two cases from it and compare the recorded
 * seam calls, in order, with an expected list; the status word, the raised messages, the monitor
 * lines and the shared blocks are checked beside it. The engine state is global, so a value left
 * by one run is visible to the next. Some tests rely on this to plant leftovers, and those that
 * loop over cases call the fixture's set-up again for each one.
 */
#include "engine/inputphase/inprun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/data_image.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/messages.h"
#include "engine/inputphase/tests/input_phase_fixture.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

using Lines = std::vector<std::string>;
using testing::InputPhase;
using testing::rec;

// A small SI case with the trace (013.5), the input data listing (013.1) and
// the formatted echo (011.6) asked for, and an X-side that is air.
Lines siCase(const std::string& start = "START KELD6 FIX B SIM3  RT01") {
  // Tests change these lines by position: index 6 is the geometry heading, 7 to 9 are records 105,
  // 109 and 110, and the last two are EXEC and FINISH. A line put in further up shifts them all.
  return {
      start,
      "001 OPTS S OPTIONS",
      rec("010", {"1", "1", "0", "60", "0"}),
      rec("011", {"1", "2", "2", "2", "2", "1"}),
      rec("013", {"1", "2", "2", "2", "1"}),
      rec("020", {"0", "10"}),
      "101 GEOM S",
      rec("105", {"4", "4", "2"}),
      rec("109", {"92", "5944.", "6096.", "63.5", "30."}),
      rec("110", {"21.18", "25.4", "25.4", "1", "0", "2"}),
      "201 PROC S TUBESIDE",
      rec("202", {"1", "36000.", "0.", "0.", "1"}),
      rec("204", {"95.", "45.", "5.0", "0.7"}),
      "201 PROC S X-SIDE",
      rec("202", {"2", "220000."}),
      rec("250", {"4"}),
      rec("251", {"30.", "0.", "2", "50.", "-10.", "100."}),
      "EXEC",
      "FINISH",
  };
}

// ---------------------------------------------------------------------------
// The steps of the phase

TEST_F(InputPhase, ADeckCaseRunsItsStepsInOrder) {
  // Switches that an earlier case left.
  qcntrl.JDSTSQ = 3;
  // Each leftover differs from the value the phase starts a case with, so the checks after the run
  // pass only if it was really cleared. JTPPCQ starts at 2, not 0, hence the 1 below.
  qtheat.JESTSQ = 4;
  qairdv.JIDARQ = 1;
  qpbund.JXUSEQ(2) = 1;
  qgunit.JTPPCQ(7) = 1;
  deckReader.names(3) = fixedText("FINS", 10);
  deck(siCase());
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qcntrl.JDSTSQ, 0);
  EXPECT_EQ(qtheat.JESTSQ, 0);
  EXPECT_EQ(qairdv.JIDARQ, 0);
  EXPECT_EQ(qpbund.JXUSEQ(2), 0);
  EXPECT_EQ(qgunit.JTPPCQ(7), 2) << "a header after every pass";
  EXPECT_EQ(deckReader.names(3), blankText(10));
  // Only routines reached through a seam are recorded. The range check and the defaults are called
  // directly and leave no entry, so they are proved further down by the values the checks saw.
  // DTWOUT and WRTECH appear because 013.1 and 011.6 are 1.
  const Lines expected{
      "WRTHDR 12 0 0",  // the banner on the lineprinter output, then on the 80-column output
      "INPCHK",        "INPSET", "DTWOUT 1", "PPDRIV", "INPCLR", "WRTECH",
  };
  EXPECT_EQ(calls, expected);
  const Lines trace = records(kMonitorUnit);
  // DTPF is the last of the five tables, so its heading shows that the trace ran through to its
  // end.
  EXPECT_NE(std::find(trace.begin(), trace.end(), " DTPF(6,NDTPF)"), trace.end())
      << "the trace of the checked arrays is on the monitor file";
  // Record 110 gives 25.4 mm, which is 0.0254 m.
  EXPECT_FLOAT_EQ(odAtChecks, 0.0254f) << "the checks see the case in internal units";
  EXPECT_EQ(iterationsAtChecks, 300.0f) << "and with its defaults";
  EXPECT_EQ(inputBlocks.IDTOP(1, 8), 1);
  EXPECT_EQ(qcntrl.JOPTNQ, 3);
  // The flag 6 is set before the defaults are filled in, so it marks what the deck gave. Record
  // 109 lies in row 34 and gives five items, which leaves the flag of its sixth at 0.
  EXPECT_EQ(inputBlocks.IDTGM(2, 35), 6) << "a given value is flagged as given";
  EXPECT_EQ(inputBlocks.IDTGM(6, 34), 0);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(monitor.empty()) << monitor.front();
}

// Run-control flag 1 leaves the phase right after the deck is read. The geometry is given in
// British units and the other blocks in SI, which shows that each block is converted by its own
// unit set.
TEST_F(InputPhase, AnImportOnlyReadsConvertsAndStores) {
  Lines lines = siCase("START KELD6 FIX B SIMU");
  lines[6] = "101 GEOM B";
  lines[7] = rec("105", {"4", "4", "2"});
  lines[8] = rec("109", {"92", "234.", "240.", "2.5", "30."});
  lines[9] = rec("110", {"0.834", "1.", "1.", "1", "0", "2"});
  deck(lines);
  // The image must have its full length before the run: the import refuses a shorter one and does
  // not enlarge it.
  std::vector<std::int32_t> image(kDataImageWords, 0);
  EXPECT_EQ(run(1, 1, image), 2);
  EXPECT_TRUE(calls.empty()) << "no banner, range check, default, check or echo: " << calls[0];
  // Five heading records and one record for each deck line but one: 5 + 19 - 1 = 23.
  EXPECT_EQ(records(kEightyUnit).size(), 5 + lines.size() - 1)
      << "the reader's heading and echo are all the output";

  InputBlocks stored;
  // The values are read back from the image and not from the shared blocks, so a store made before
  // the conversion would be noticed.
  loadBlocksFromImage(image.data(), stored);
  EXPECT_NEAR(stored.DTGM(2, 35), 0.0254f, 1e-7f) << "1 in";
  EXPECT_NEAR(stored.DTGM(2, 34), 234.0f * 0.0254f, 1e-5f) << "234 in";
  // 95 + 273.15 = 368.15 K; the pressure below is 5 bar at 100000 Pa each.
  EXPECT_NEAR(stored.DTPR(1, 6), 368.15f, 1e-3f) << "95 C";
  EXPECT_NEAR(stored.DTPR(3, 6), 5.0e5f, 1.0f) << "5 bar";
  // 36000 kg/h over 3600 s is 10 kg/s.
  EXPECT_NEAR(stored.DTPR(2, 1), 10.0f, 1e-4f) << "36000 kg/h";
  // The unit labels must change together with the values; blocks still labelled as deck units
  // could be converted a second time.
  for (int block : {0, 1, 2, 3})
    EXPECT_EQ(qcntrl.JUNIT(block), 0) << "the blocks now hold internal units";
}

// A British deck imported into the caller's data image arrives there in
// internal (SI) units item by item, the items whose units the deck writer
// once took differently from the range check among them.
TEST_F(InputPhase, ABritishDeckImportsIntoTheDataImageInInternalUnits) {
  deck({
      "START KELD6 FIX B SIMU",
      "001 OPTS B",
      rec("010", {"2", "1", "0", "60", "0"}),
      "101 GEOM B",
      rec("109", {"92", "234.", "240.", "2.5", "30."}),
      rec("110", {"0.834", "1.", "1.", "2", "0", "2"}),
      rec("111", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("112", {"12", "0.125"}),
      rec("114", {"7", "11.", "2.25", "0.016", "1.", "1."}),
      rec("115", {"12", "0.75"}),
      "201 PROC B",
      rec("202", {"1", "79366."}),
      rec("203", {"40000.", "39366."}),
      rec("204", {"203.", "113.", "72.5", "10.2"}),
      rec("240", {"1", "0.002"}),
      "201 PROC B",
      rec("202", {"2", "485017."}),
      rec("250", {"3", "2", "1111"}),
      rec("251", {"86.", "0.", "*", "*", "14.", "328."}),
      rec("254", {"500.", "10.", "0.5", "1500.", "15.", "1.2"}),
      rec("265", {"10.", "0.5"}),
      rec("270", {"0.8", "10.", "10.", "3.", "4000.", "700."}),
      "EXEC",
  });
  std::vector<std::int32_t> image(kDataImageWords, 0);
  // The run must succeed before the values are looked at, since a refused import leaves the image
  // all zeros.
  ASSERT_EQ(run(1, 1, image), 2);
  InputBlocks b;
  loadBlocksFromImage(image.data(), b);
  // The expected values are worked out here with factors written in the test, so a wrong factor in
  // the engine cannot confirm itself.
  struct Item {
    float got;
    float si;
    const char* what;
  };
  constexpr float kInch = 0.0254f;
  // 0.45359 kg over 3600 s; the total flow of 79366 lb/h comes to about 10 kg/s.
  constexpr float kLbPerHour = 0.000125998f;  // kg/s
  const Item items[] = {
      {b.DTGM(2, 34), 234.0f * kInch, "effective tube length, in"},
      {b.DTGM(2, 35), kInch, "tube outside diameter 1 in"},
      {b.DTGM(2, 36), 11.0f * 39.37f, "11 fins per inch"},
      {b.DTGM(2, 37), 0.125f * kInch, "stud width of fin type 1"},
      {b.DTGM(2, 40), 0.75f * kInch, "stud width of fin type 2"},
      {b.DTPR(2, 1), 79366.0f * kLbPerHour, "total flow, lb/h"},
      {b.DTPR(1, 2), 40000.0f * kLbPerHour, "component flow 1, lb/h"},
      {b.DTPR(2, 2), 39366.0f * kLbPerHour, "component flow 2, lb/h"},
      {b.DTPR(1, 6), 368.15f, "inlet 203 F"},
      {b.DTPR(3, 6), 72.5f * 6894.76f, "inlet pressure, psia"},
      {b.DTPR(2, 14), 0.002f * 0.17611f, "fouling, h ft2 F/Btu"},
      {b.DTPR(1, 28), 303.15f, "air inlet 86 F"},
      {b.DTPR(6, 28), 328.0f * 0.3048f, "altitude, ft"},
      {b.DTPR(1, 31), 500.0f * 0.00135623f, "254 flow parameter, lb/h ft2"},
      {b.DTPR(2, 31), 10.0f * 5.67826f, "254 heat transfer parameter, Btu/h ft2 F"},
      {b.DTPR(3, 31), 0.5f * 249.089f, "254 pressure drop parameter, in H2O"},
      {b.DTPR(1, 40), 10.0f * 0.3048f, "required face velocity, ft/s"},
      {b.DTPR(2, 40), 0.5f * 249.089f, "required bundle pressure drop, in H2O"},
      {b.DTPR(1, 41), 0.8f * 249.089f, "X-side bundle pressure drop, in H2O"},
  };
  // The tolerance is relative because the values run from about 0.00035 for the fouling to about
  // 500000 Pa for the inlet pressure; one absolute limit could not serve both.
  for (const Item& it : items)
    EXPECT_NEAR(it.got, it.si, 1e-4f * std::fabs(it.si)) << it.what;
  EXPECT_EQ(b.DTOP(1, 1), 2.0f) << "the options are codes, never converted";
  EXPECT_TRUE(calls.empty());
}

// A case of the caller's data image: the blocks as they stand (internal
// units, no conversion), the run texts of an image case, the calculation
// option and the stream data from the image.
TEST_F(InputPhase, ADataImageCaseRunsFromTheImage) {
  // This first run only produces blocks in internal units with their defaults filled in; they
  // become the image of the case under test.
  deck(siCase());
  ASSERT_EQ(run(), 2);
  std::vector<std::int32_t> image(kDataImageWords, 0);
  storeBlocksToImage(inputBlocks, image.data());
  const float value = 1234.5f;
  // The image words are integers, so the float goes in bit by bit; a plain assignment would store
  // the whole number 1234. Offset 6 is the seventh value, which the load places at SINDAT(1, 2,
  // 1).
  std::memcpy(&image[kImageWordStreamValues + 6], &value, sizeof value);  // set 1, row 2
  image[kImageWordStreamUnitSets] = 1;
  image[kImageWordStreamCount] = 1;
  // The deck case had option 3, so a 9 after the run can only come from the image.
  image[kImageWordJOPTNQ] = 9;
  // This copy is taken before the second run clears and reloads the shared blocks.
  const InputBlocks internal = inputBlocks;

  // Whatever an earlier case left is not taken for this one.
  resetCommons();
  // An image case reads no START line, so the output settings are given here. INOUTQ 2 with MWOUTQ
  // 3 opens both banner outputs and the echo.
  qcntrl.INOUTQ = 2;
  qdvice.MWOUTQ = 3;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MONTRQ = kMonitorUnit;
  // Each leftover would show if it survived: the error count would make the case fatal, the FINISH
  // code 4 would suppress the trace and the echo, and the flags of 4 would stay on items that are
  // not given.
  deckReader.IERRDT(1) = 3;
  deckReader.ICNTRL = 4;
  inputBlocks.IDTGM.fill(4);
  calls.clear();
  // With the deck closed, the blocks can come from nowhere but the image.
  platform::closeUnit(kDeckUnit);

  // The arguments are the case number, the run-control flag and the image; a flag of 2 or more
  // selects the image.
  EXPECT_EQ(run(1, 3, image), 2);
  const Lines expected{
      "WRTHDR 12 0 0", "INPCHK", "INPSET", "DTWOUT 1", "PPDRIV", "INPCLR", "WRTECH",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(inputBlocks.DTGM, internal.DTGM) << "internal units are not converted again";
  EXPECT_EQ(inputBlocks.DTPR, internal.DTPR);
  EXPECT_EQ(inputBlocks.IDTGM(2, 35), 6);
  EXPECT_EQ(inputBlocks.IDTGM(6, 34), 0) << "no data flag of an earlier case is left";
  EXPECT_EQ(qcntrl.JOPTNQ, 9);
  EXPECT_EQ(ppindt.NSTRIN, 1);
  EXPECT_EQ(ppindt.SINDAT(1, 2, 1), value);
  EXPECT_EQ(ppindt.SPHTAB(1, 1, 1), kUnset);
  // The phase sets these texts itself for an image case. The comparison includes the blanks that
  // fill each field to its full width.
  EXPECT_EQ(qcntrl.RUNID, fixedText("1", 5));
  EXPECT_EQ(qcntrl.ITMTAG, fixedText("1", 8));
  EXPECT_EQ(qcntrl.ITMTTL, fixedText("SIMVO", 52));
  EXPECT_EQ(ppindt.SNAMES(1), fixedText("STREAM 1", 20));
  EXPECT_EQ(ppindt.SNAMEL(1), fixedText("STREAM 1", 40));
  EXPECT_EQ(qcntrl.OPTCOM[0], blankText(64));

  // Without an image there is nothing to run.
  calls.clear();
  // The refusal comes before the banner, so even a first case leaves no recorded call.
  EXPECT_EQ(run(1, 3, {}), 1);
  EXPECT_TRUE(calls.empty());
  ASSERT_FALSE(monitor.empty());
  EXPECT_NE(monitor.back().find("NONE WAS GIVEN"), std::string::npos);

  // An image shorter than a case is not read past its end.
  std::vector<std::int32_t> shortImage(kDataImageWords - 1, 0);
  // One word too few is the nearest length that must be refused; the exact length ran above.
  EXPECT_EQ(run(1, 3, shortImage), 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(monitor.back().find("SHORTER"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The status word

TEST_F(InputPhase, AFatalInputErrorStaysFatal) {
  // A tube length of 25 m is above the permitted range: error 501. The checks
  // after it then report a warning that would set the word back to 2.
  Lines lines = siCase();
  lines[8] = rec("109", {"92", "25000.", "25000.", "63.5", "30."});
  deck(lines);
  checkStatus = 2;
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(raised(501));
  // The range check sets the word to 1, which closes the way to everything after it. The header
  // call belongs to the first case's banner, and the echo does not ask for the status.
  EXPECT_EQ(calls, (Lines{"WRTHDR 12 0 0", "WRTECH"}))
      << "no defaults, checks or transfer; the echo still runs";

  // The checks find the case fatal: no transfer, no property package.
  deck(siCase());
  checkStatus = 1;
  calls.clear();
  // As case 2 this run writes no banner, which is why the list below has no WRTHDR.
  EXPECT_EQ(run(2), 1);
  EXPECT_EQ(calls, (Lines{"INPCHK", "WRTECH"}));
  checkStatus = 0;

  // An image case that is fatal on entry stays fatal: it does not start
  // afresh at 2. Only the echo runs.
  resetInputPhaseSeams();
  // Recording has to be set up after the reset, because the reset replaces the whole table.
  record();
  deck(siCase());
  ASSERT_EQ(run(2), 2);
  std::vector<std::int32_t> image(kDataImageWords, 0);
  storeBlocksToImage(inputBlocks, image.data());
  calls.clear();
  // The last argument is the status word on entry. Loading a good image does not touch it, so the
  // 1 lasts and the range check, the checks and the transfer are all passed over.
  EXPECT_EQ(run(2, 3, image, 1), 1);
  EXPECT_EQ(calls, Lines{"WRTECH"});
}

// The results of a case never reach the next: the input phase of a clean case
// gives the written-result blocks their start values, that of a case with a
// fatal input error leaves them as they are (no calculation follows).
TEST_F(InputPhase, TheResultBlocksStartEveryCalculatedCaseFromTheirStartValues) {
  // The real routine takes the place of the recording one, since this test looks at its effect and
  // not at the call.
  inputPhaseSeams().INPCLR = &INPCLR;
  // None of the fields expected to be reset gets its start value here, so a reset that did not
  // happen cannot pass unnoticed.
  const auto leaveResults = [] {
    whunit.HTFACW = 0.5f;
    whunit.HTFRCW = 2.0f;
    whunit.TDEFMW = 12.0f;
    wgftsx.VUTSOW = 1.5f;
    wnoise.VRFASW = 3.0f;
    wnoise.PSARSW = 101300.0f;
    wpdtsx.PDTSCW(50) = 4.0f;
    wpdtsx.PDTSPW(150) = 5.0f;
    wpdarx.PDARXW(13) = 6.0f;
    wstprp.RETHGW(2) = 7.0f;
    wstprp.REXHGW(1) = 8.0f;
    weight.GWBNEW = 900.0f;
  };
  leaveResults();
  deck(siCase());
  // A fatal result of the checks stops the case before the transfer, and so before INPCLR.
  checkStatus = 1;
  EXPECT_EQ(run(2), 1);
  EXPECT_EQ(whunit.HTFACW, 0.5f) << "a fatal case resets nothing";
  EXPECT_EQ(whunit.TDEFMW, 12.0f);
  EXPECT_EQ(wpdtsx.PDTSPW(150), 5.0f);

  // The fatal case left the planted values in place, so they serve again for the clean one.
  deck(siCase());
  checkStatus = 0;
  EXPECT_EQ(run(2), 2);
  // This start value is 1, unlike the zeros expected below.
  EXPECT_EQ(whunit.HTFACW, 1.0f);
  for (float v : {whunit.HTFRCW, whunit.TDEFMW, wgftsx.VUTSOW, wnoise.VRFASW, wpdtsx.PDTSCW(50),
                  wpdtsx.PDTSPW(150), wpdarx.PDARXW(13), wstprp.RETHGW(2)})
    EXPECT_EQ(v, 0.0f);
  // The remaining three fields must come through with the values planted above, because INPCLR is
  // not to touch them.
  EXPECT_EQ(wnoise.PSARSW, 101300.0f) << "the standard conditions are rewritten by every case";
  EXPECT_EQ(wstprp.REXHGW(1), 8.0f) << "only the calculation writes REXHGW";
  EXPECT_EQ(weight.GWBNEW, 900.0f) << "the weights are recomputed by every case";
}

TEST_F(InputPhase, FatalInputErrorCountsOfTheReaderMakeTheCaseFatal) {
  // Stands in for the package's record reader. Mode 0 clears the error count and every other call
  // adds one, without touching the status word, so the count alone has to make the case fatal.
  engineSeams().PPRDIN = [](std::span<int, 7>, int mode, int&, std::span<float, 12>,
                            std::string_view, std::span<int, 3> counters) {
    counters[0] = mode == 0 ? 0 : counters[0] + 1;
  };
  Lines lines = siCase();
  // The records go in before EXEC, the last line but one, so that they still belong to the case.
  lines.insert(lines.end() - 2, {"301 STRE S", rec("302", {"1"})});
  deck(lines);
  EXPECT_EQ(run(), 1) << "IERRDT(1) above 0 with no message that set the word";
  EXPECT_EQ(calls, (Lines{"WRTHDR 12 0 0", "WRTECH"}));
}

// A run type that the START line does not name makes its case fatal; the
// option of the case before it is never taken for it.
TEST_F(InputPhase, ARunTypeNotRecognisedIsNeverAnEarlierCasesOption) {
  // Without its FINISH line the first case is followed by a second START, and the second run reads
  // on from there in the same deck.
  Lines lines = siCase();
  lines.pop_back();  // FINISH
  for (const std::string& l : siCase("START KELD6 FIX B SIMX  RT02"))
    lines.push_back(l);
  deck(lines);
  ASSERT_EQ(run(1), 2);
  // The first case must really have left option 3, or the second could not show that it is not
  // taken over.
  ASSERT_EQ(qcntrl.JOPTNQ, 3);
  calls.clear();
  EXPECT_EQ(run(2), 1);
  EXPECT_TRUE(raised(12));
  // The echo is missing too, unlike for other fatal input errors: it needs 011.6 to be 1, and that
  // item was never read.
  EXPECT_EQ(calls, Lines{}) << "nothing runs for the case: no checks, no property package, no "
                               "echo of a case that was not read";
}

// ---------------------------------------------------------------------------
// The package banner

TEST_F(InputPhase, TheBannerNamesThePackages) {
  // The blank entries come from the slashes of the layouts: three before the heading, two after it
  // and one after each package. With the heading and three packages that makes 12 records.
  const Lines banner{
      "",
      "",
      "",
      "     THIS PROGRAM CONTAINS THE FOLLOWING NORV STANDARD PACKAGES:",
      "",
      "",
      "     PPP    13.10  " + fixedText("NORV PHYSICAL PROPERTY PACKAGE", 60),
      "",
      "     NEL40   1.44  " + fixedText("NEL40 PHYSICAL PROPERTY DATABASE", 60),
      "",
      "     " + blankText(6) + "  0.00  " +
          fixedText("CORRELATION PACKAGE NOT AVAILABLE IN THIS BUILD", 60),
      "",
  };
  // The default table is needed here for its correlation package entry, whose banner says that the
  // package is not available.
  resetInputPhaseSeams();
  WRTPKG(kEightyUnit);
  EXPECT_EQ(records(kEightyUnit), banner);
  EXPECT_EQ(calls, Lines{}) << "the page header only on the lineprinter output";
  WRTPKG(kPrinterUnit);
  EXPECT_EQ(records(kPrinterUnit), banner);
  EXPECT_EQ(calls, Lines{"WRTHDR 12 0 0"});

  // Below output level 2 nothing is printed; the lineprinter still gets its header call.
  qcntrl.INOUTQ = 1;
  calls.clear();
  WRTPKG(kPrinterUnit);
  WRTPKG(kEightyUnit);
  // The records of a unit add up over the calls, so an unchanged count means that nothing more was
  // written.
  EXPECT_EQ(records(kPrinterUnit).size(), banner.size());
  EXPECT_EQ(records(kEightyUnit).size(), banner.size());
  EXPECT_EQ(calls, Lines{"WRTHDR 12 0 0"});
}

TEST_F(InputPhase, TheBannerGoesToTheOutputsOfTheStartLineForTheFirstCaseOnly) {
  struct Case {
    const char* letter;
    bool printer;
    bool eighty;
  };
  // B stands for both outputs, L for the lineprinter only and T for the 80-column output only.
  for (const Case c : {Case{"B", true, true}, Case{"L", true, false}, Case{"T", false, true}}) {
    SCOPED_TRACE(c.letter);
    // The set-up is called by hand because the framework runs it once per test, and records left
    // by one letter would be counted for the next.
    SetUp();
    Lines lines = siCase(std::string("START KELD6 FIX ") + c.letter + " SIM3");
    lines.pop_back();
    for (const std::string& l : siCase(std::string("START KELD6 FIX ") + c.letter + " SIM3"))
      lines.push_back(l);
    deck(lines);
    // Counts the heading line of the banner, which occurs once in each banner; the comparison adds
    // 1 or 0.
    const auto banners = [](int unit) {
      int n = 0;
      for (const std::string& l : records(unit))
        n += l.find("NORV STANDARD PACKAGES") != std::string::npos;
      return n;
    };
    ASSERT_EQ(run(1), 2);
    // The second case must run through as well; a count of 1 after two good cases shows that only
    // the first printed the banner.
    ASSERT_EQ(run(2), 2);
    EXPECT_EQ(banners(kPrinterUnit), c.printer ? 1 : 0);
    EXPECT_EQ(banners(kEightyUnit), c.eighty ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------
// The trace

TEST_F(InputPhase, TheTraceListsTheControlWordsAndTheArrays) {
  // The control words are chosen to differ from their neighbours where possible, so that exchanged
  // columns would show.
  deckReader.ICNTRL = 2;
  deckReader.IERRDT(2) = -1;
  deckReader.IERRDT(3) = 4;
  qcntrl.JOPTNQ = 9;
  qcntrl.JUNIT.fill(1);
  qcntrl.JUNIT(3) = 2;
  qcntrl.OPTCOM[1] = fixedText("SECOND COMMENT", 64);
  inputBlocks.DTOP(1, 1) = 2.0f;
  inputBlocks.DTOP(3, 2) = -1.5f;
  inputBlocks.DTOP(6, 8) = 1.0e-20f;
  // The execute flag is passed first, but the trace prints JINPUT before JEXEC, so the last two
  // numbers read 1 and 2.
  DGWINP(inputBlocks, 2, 1);
  const std::string index = "             1         2         3         4         5         6";
  const std::string zeros = "   0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00";
  const Lines expected{
      "",
      " S/R DGWINP TRACE OUTPUT OF INPUT DATA ARRAYS",
      "",
      "     ICNTRL  IERRDT(1)  IERRDT(2)  IERRDT(3)      JOPTN     JINPUT      JEXEC",
      "          2          0         -1          4          9          1          2",
      "   JUNIT(0)   JUNIT(1)   JUNIT(2)   JUNIT(3)  JUNIT(46)",
      "          1          1          1          2          1",
      " OPTION BLOCK USER DEFINED COMMENTS:",
      "         " + blankText(64),
      "         " + fixedText("SECOND COMMENT", 64),
      "         " + blankText(64),
      " DTOP(6,NDTOP)",
      // A 6 x n table runs its six rows of items across, one line per record.
      index,
      "    1    2.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00",
      "    2    0.000E+00 0.000E+00-1.500E+00 0.000E+00 0.000E+00 0.000E+00",
      "    3 " + zeros,
      "    4 " + zeros,
      "    5 " + zeros,
      "    6 " + zeros,
      "    7 " + zeros,
      "    8    0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 1.000E-20",
      index,
      "",
  };
  const Lines lines = records(kMonitorUnit);
  // Guards the copy below, which would otherwise run past the end of a short trace.
  ASSERT_GT(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
  // The other four tables: heading, index line, a line per record, index
  // line, empty line.
  std::size_t at = expected.size();
  for (const auto& [name, n] :
       {std::pair{"DTGM(6,NDTGM)", NDTGM}, std::pair{"DTPR(6,NDTPR)", NDTPR},
        std::pair{"DTDS(6,NDTDS)", NDTDS}, std::pair{"DTPF(6,NDTPF)", NDTPF}}) {
    SCOPED_TRACE(name);
    ASSERT_LE(at + static_cast<std::size_t>(n) + 4, lines.size());
    EXPECT_EQ(lines[at], std::string(" ") + name);
    EXPECT_EQ(lines[at + 1], index);
    for (int j = 1; j <= n; ++j) {
      const std::string label = std::to_string(j);
      // The row number is set right in five columns: row 12 gives three blanks, then 12, then the
      // blank before the values.
      EXPECT_EQ(lines[at + 1 + static_cast<std::size_t>(j)],
                " " + std::string(4 - label.size(), ' ') + label + " " + zeros);
    }
    EXPECT_EQ(lines[at + static_cast<std::size_t>(n) + 2], index);
    EXPECT_EQ(lines[at + static_cast<std::size_t>(n) + 3], "");
    // Heading, two index lines and an empty line make four records beside the n rows.
    at += static_cast<std::size_t>(n) + 4;
  }
  // The trace must end exactly here, so surplus records fail the test as well.
  EXPECT_EQ(at, lines.size());

  // Without the monitor file (output levels below 2) there is no trace.
  platform::closeUnit(kMonitorUnit);
  calls.clear();
  DGWINP(inputBlocks, 2, 1);
  EXPECT_TRUE(calls.empty());
  // Nothing may even be attempted on the closed unit, since a failed write would leave an I/O
  // failure behind for a later caller.
  EXPECT_FALSE(platform::takeIoFailure().has_value());
}

// ---------------------------------------------------------------------------
// The property package

TEST_F(InputPhase, ThePropertyDriverGetsTheProcessStreams) {
  InputBlocks& b = inputBlocks;
  // Items not set below count as not given. As a code such an item reads 0, and as a flow it is
  // below 1E-19 and becomes 0.
  b.DTPR.fill(kUnset);
  b.DTDS.fill(kUnset);
  b.DTOP.fill(kUnset);
  b.DTOP(1, 1) = 2.0f;   // units of output
  b.DTOP(2, 1) = 1.0f;   // property output
  b.DTPR(5, 1) = 1.0f;   // tubeside molar composition
  b.DTPR(5, 18) = 2.0f;  // X-side mass composition
  b.DTPR(1, 2) = 0.5f;   // component 1
  // Six components fill a row, starting at row 2: for component 18, 17 = 2 * 6 + 5 gives item 6 of
  // row 4. Component 20 in the same way is item 2 of row 5.
  b.DTPR(6, 4) = 0.25f;  // component 18
  b.DTPR(2, 5) = 1.0e-20f;
  b.DTPR(1, 19) = -3.0f;  // below 1E-19: none
  b.DTPR(1, 6) = 350.0f;
  b.DTPR(3, 6) = 5.0e5f;
  b.DTPR(4, 6) = 0.6e5f;
  b.DTPR(3, 23) = 1.2e5f;
  b.DTPR(1, 27) = 3.0f;  // air
  b.DTPR(1, 28) = 303.15f;
  deckReader.packageValueA = 1.5f;
  deckReader.packageValueB = 2.5f;
  qdvice.MWOUTQ = 2;
  int status = 2;
  INPPKG(b, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(driverControl.lineprinter, kPrinterUnit);
  EXPECT_EQ(driverControl.eighty, 0) << "MWOUTQ 2: the lineprinter only";
  EXPECT_EQ(driverControl.linesPerPage, 85);
  EXPECT_EQ(driverControl.propertyOutput, 1);
  EXPECT_EQ(driverControl.unitsOfOutput, 2);
  EXPECT_EQ(driverControl.streamCount, 1) << "air is no process stream";
  EXPECT_EQ(driverControl.valueA, 1.5f);
  EXPECT_EQ(driverControl.valueB, 2.5f);
  EXPECT_EQ(deckReader.packageValueA, 7.0f) << "the driver's values are taken back";
  // Only a code of 1 gives switch 1; the X-side's code of 2 becomes 0.
  EXPECT_EQ(driverStreams.compositionSwitches, (std::array<int, 2>{1, 0}));
  EXPECT_EQ(driverStreams.componentFlows(1, 1), 0.5f);
  EXPECT_EQ(driverStreams.componentFlows(18, 1), 0.25f);
  EXPECT_EQ(driverStreams.componentFlows(20, 1), 0.0f);
  EXPECT_EQ(driverStreams.componentFlows(1, 2), 0.0f);
  // 500000 - 60000 / 2 = 470000 Pa.
  EXPECT_FLOAT_EQ(driverStreams.referencePressures[0], 4.7e5f) << "inlet less half the drop";
  EXPECT_FLOAT_EQ(driverStreams.referencePressures[1], 1.2e5f);
  EXPECT_EQ(driverStreams.referenceTemperatures[0], 350.0f);
  EXPECT_EQ(driverStreams.referenceTemperatures[1], 303.15f);
  EXPECT_EQ(driverStreams.programTag, "KELD6");
  EXPECT_EQ(qcntrl.JPHTSQ, 1) << "no table: the liquid state";
  EXPECT_EQ(calls, Lines{"PPDRIV"});

  // An X-side process stream: its inlet temperature, the second stream's tables.
  b.DTPR(1, 27) = 2.0f;
  b.DTPR(1, 23) = 320.0f;
  qcntrl.INOUTQ = 1;
  calls.clear();
  INPPKG(b, status);
  EXPECT_EQ(driverControl.streamCount, 2);
  EXPECT_EQ(driverControl.lineprinter, 0) << "nothing printed below output level 2";
  // The air inlet of 303.15 is still in its row, but option 2 takes the inlet temperature of the
  // X-side stream.
  EXPECT_EQ(driverStreams.referenceTemperatures[1], 320.0f);
  EXPECT_EQ(calls, Lines{"PPDRIV"});
}

TEST_F(InputPhase, TheXsideReferenceTemperatureMayComeFromTheDistribution) {
  struct Case {
    std::vector<float> temperatures;  // 604.2, 604.4, 604.6, 604A.2, ...
    float expected;
    const char* why;
  };
  const Case cases[] = {
      {{300.0f, 295.0f, 305.0f}, 295.0f, "air colder than the stream: the lowest"},
      {{360.0f, 370.0f, 355.0f}, 370.0f, "air hotter than the stream: the highest"},
      {{300.0f, 290.0f, 1.0e-20f, 280.0f}, 290.0f, "up to the first not given"},
      {{300.0f, 305.0f, 301.0f, 299.0f}, 299.0f, "row by row"},
      {{}, 1.0e-20f, "none given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    InputBlocks b;
    b.DTPR.fill(kUnset);
    b.DTDS.fill(kUnset);
    // The tubeside inlet of 350 decides between the lowest and the highest. The X-side option, its
    // inlet and the air inlet stay unset, which is what sends the search to the distribution.
    b.DTPR(1, 6) = 350.0f;
    // Three temperatures go into items 2, 4 and 6 of a row, starting at row 26; the fourth, k = 3,
    // lands in item 2 of row 27.
    for (std::size_t k = 0; k < c.temperatures.size(); ++k)
      b.DTDS(2 + 2 * static_cast<int>(k % 3), 26 + static_cast<int>(k / 3)) = c.temperatures[k];
    EXPECT_EQ(propertyStreams(b).referenceTemperatures[1], c.expected);
  }
}

TEST_F(InputPhase, TheTableStateOfTheCaseAndItsMessages) {
  struct Case {
    int tubeTables;  // phase of the stream's first level, -1 no tables
    int xsideTables;
    int xsideOption;
    int distribution;  // JDSTSQ before
    int errors;
    int phase;  // JPHTSQ after
    int distributionAfter;
    int status;
    std::vector<int> messages;
    const char* why;
  };
  const Case cases[] = {
      {2, 0, 3, 3, 0, 2, 3, 2, {}, "two-phase: the headers may separate the phases"},
      {1, 0, 3, 3, 0, 3, 2, 2, {615}, "vapour only: no phase separation"},
      {0, 0, 3, 2, 0, 1, 2, 2, {}, "liquid, no phase separation asked"},
      {-1, 0, 3, 2, 0, 1, 2, 2, {}, "no tables at all: the liquid state"},
      {2, 0, 3, 2, 1, 2, 2, 1, {559}, "the driver found an error"},
      {2, 0, 2, 2, 0, 2, 2, 1, {614}, "a liquid-only X-side stream"},
      {2, -1, 2, 2, 0, 2, 2, 1, {614}, "an X-side stream without tables"},
      {2, 1, 2, 2, 0, 2, 2, 2, {}, "a vapour X-side stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the messages raised by the case before, which would otherwise count for this one.
    SetUp();
    InputBlocks b;
    b.DTPR.fill(kUnset);
    // With option 3 the X-side is air and its tables are not looked at. With option 2 it is a
    // process stream, and both 0 and -1 for its tables end in message 614.
    b.DTPR(1, 27) = static_cast<float>(c.xsideOption);
    tubeTables = c.tubeTables;
    xsideTables = c.xsideTables;
    driverErrors = c.errors;
    qcntrl.JDSTSQ = c.distribution;
    int status = 2;
    INPPKG(b, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(qcntrl.JPHTSQ, c.phase);
    EXPECT_EQ(qcntrl.JDSTSQ, c.distributionAfter);
    // All three numbers are looked up for each case, so a message that is not wanted fails as well
    // as one that is missing.
    for (int n : {559, 614, 615}) {
      const bool wanted = std::find(c.messages.begin(), c.messages.end(), n) != c.messages.end();
      EXPECT_EQ(raised(n), wanted) << n;
    }
  }
}

// ---------------------------------------------------------------------------
// The seams of routines that are not in this build

TEST_F(InputPhase, RoutinesNotInThisBuildSaySoAndOnlyTheNeededOnesAreFatal) {
  resetInputPhaseSeams();
  InputPhaseSeams& s = inputPhaseSeams();
  InputBlocks b;
  const FArray<int, Bounds{0, 46}> junit;
  struct Case {
    const char* routine;
    std::function<void(int& status)> call;
    int status;
  };
  const Case cases[] = {
      {"DTWOUT", [&](int&) { s.DTWOUT(b, 1); }, 2},
      {"WRTECH", [&](int&) { s.WRTECH(b, junit); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    // Each routine must add exactly one line, so the lines of the one before are dropped first.
    monitor.clear();
    int status = 2;
    c.call(status);
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(monitor.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the routine's name.
    EXPECT_EQ(monitor[0].rfind(std::string(" ") + c.routine + ": ", 0), 0u) << monitor[0];
    EXPECT_NE(monitor[0].find("is not available in this build"), std::string::npos);
  }

  // Through the phase: a case ends fatal at the property driver, plainly
  // said, without message 559, and the missing echo changes nothing.
  record();
  // Returning false ends the set-up before the error count is looked at, so the case is fatal
  // without message 559.
  s.PPDRIV = [](PackageControl&, const PropertyStreams&, int& e) {
    e = 0;
    MonitorPrintLine(" PPDRIV: the physical property driver is not available in this build");
    return false;
  };
  // The default echo would add its own monitor line and spoil the count of one below.
  s.WRTECH = [](const InputBlocks&, const FArray<int, Bounds{0, 46}>&) {};
  deck(siCase());
  monitor.clear();
  EXPECT_EQ(run(), 1);
  EXPECT_FALSE(raised(559));
  ASSERT_EQ(monitor.size(), 1u);
  EXPECT_NE(monitor[0].find("PPDRIV"), std::string::npos);
}

}  // namespace
}  // namespace keld::engine
