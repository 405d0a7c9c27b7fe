/*
 * Runs the transfer INPSET on a small case and checks the working variables it fills, the input
 * items and flags it changes and the messages it raises. The fixture writes the case into the
 * global input blocks; tests then alter single items and call run(), which returns status 2 to go
 * on or 1 to stop. A second run() sees what the first one left, which some tests use to look for
 * stale values, while the tables of cases that need a fresh start call SetUp() again. Expected
 * messages carry W for a warning, which leaves the status alone, or F for a fatal one.
 */
#include "engine/input/inpset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/deck_rows.h"
#include "engine/input/xsusdb.h"
#include "platform/fileio.h"
#include "test_support.h"

namespace keld::engine {
namespace {

using Msgs = std::vector<std::string>;
// Equal to the limit in put(), which asks for a value above it, so an item set to kU counts as not
// given.
constexpr float kU = 1.0e-20f;  // not given

constexpr int OP = kBlockOptions;
constexpr int GM = kBlockGeometry;
constexpr int TS = kBlockTubeside;
constexpr int XS = kBlockXside;
constexpr int DS = kBlockDistribution;

// A small case set item by item, as the input checks leave it.
class Transfer : public testing::EngineCase {
 protected:
  void SetUp() override {
    EngineCase::SetUp();
    int jexec = 0;
    CLRINP(jexec);
    // INPSET reads the option and the program generation from qcntrl, so a test selects them by
    // assignment before run(), and after SetUp(), which sets them back to 9 and 2.
    qcntrl.JOPTNQ = 9;
    qcntrl.JPROGQ = 2;
    put(OP, 20, 2, 10);
    row(GM, 102, {1, 1, 1, 1, 2});
    row(GM, 105, {2, 4, 2});
    row(GM, 106, {2, 20});
    row(GM, 109, {80, 6, 6, 0.06f, 30});
    row(GM, 110, {0.02f, 0.025f, kU, 1, 0});
    row(GM, 111, {1, 400, 0.057f, 0.0004f, 0.025f});
    row(TS, 202, {1, 10});
    row(TS, 204, {350, 320, 500000, 20000});
    row(XS, 202, {2, 100});
    row(XS, 250, {3});
    row(XS, 251, {300, 0});
  }

  // The value of item `item` of a record line (sub-record n), and its flag.
  float& at(int block, int record, int item, int sub = 0) {
    const int r = findRow(block, record, sub);
    // Rows count from 1, so this reports a record number that has no row at the place where it is
    // used.
    EXPECT_GT(r, 0) << record;
    InputBlocks& b = inputBlocks;
    switch (blockArray(block)) {
    case InputArray::DTOP: return b.DTOP(item, r);
    case InputArray::DTGM: return b.DTGM(item, r);
    case InputArray::DTPR: return b.DTPR(item, r);
    case InputArray::DTDS: return b.DTDS(item, r);
    default: return b.DTPF(item, r);
    }
  }
  int& flag(int block, int record, int item, int sub = 0) {
    // put() calls at() for the same record first, so the row check there serves both.
    const int r = findRow(block, record, sub);
    InputBlocks& b = inputBlocks;
    switch (blockArray(block)) {
    case InputArray::DTOP: return b.IDTOP(item, r);
    case InputArray::DTGM: return b.IDTGM(item, r);
    case InputArray::DTPR: return b.IDTPR(item, r);
    case InputArray::DTDS: return b.IDTDS(item, r);
    default: return b.IDTPF(item, r);
    }
  }
  // Gives a value as the deck does (flag 6).
  void put(int block, int record, int item, float v, int sub = 0) {
    at(block, record, item, sub) = v;
    // Zero and negative values get flag 0 as well, though the value itself is stored. put(GM, 110,
    // 5, 0) therefore withdraws an item that was given before.
    flag(block, record, item, sub) = v > 1.0e-20f ? 6 : 0;
  }
  void row(int block, int record, std::vector<float> values, int sub = 0) {
    // Items beyond the end of the list keep their earlier values: row(GM, 102, {2, 3}) leaves
    // 102.3 to 102.5 as they were, and an empty list changes nothing.
    for (std::size_t i = 0; i < values.size(); ++i)
      put(block, record, static_cast<int>(i) + 1, values[i], sub);
  }
  // Performance curve k, its line 702 (n = 0) or its n-th 710 line.
  void curve(int k, int n, std::vector<float> values) {
    const int r = kRowsPerCurve * (k - 1) + (n == 0 ? 1 : n + 2);
    for (std::size_t i = 0; i < values.size(); ++i)
      inputBlocks.DTPF(static_cast<int>(i) + 1, r) = values[i];
  }

  int run(int status = 2) {
    INPSET(deckReader.names, inputBlocks, status);
    return status;
  }
};

TEST_F(Transfer, LinesPerPageAreTakenBetween30And120AtMost85) {
  struct Case {
    float lines;
    int expected;
  };
  // From 30 to 120 the number is taken and cut to 85, so 100 and 120 both give 85. The values 20
  // and 121 lie outside and 60 is expected.
  const Case cases[] = {{100, 85}, {20, 60}, {30, 30}, {85, 85}, {120, 85}, {121, 60}, {kU, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Set anew in each turn, so that the 85 of the first case cannot show up in the second, which
    // expects 60.
    qdvice.MLNMXQ = 60;
    put(OP, 10, 4, c.lines);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(qdvice.MLNMXQ, c.expected);
  }
}

TEST_F(Transfer, SwitchesNotGivenTakeTheirDefaults) {
  // A zero gets flag 0 in put(), so the fan inlet type counts as not given.
  put(GM, 162, 5, 0);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qcntrl.JCNVGQ, 2);
  EXPECT_EQ(qcntrl.JDSTSQ, 2);
  EXPECT_EQ(qcntrl.JSWXSQ, 2);
  for (int k = 1; k <= 24; ++k)
    EXPECT_EQ(qmontr.JMNTRQ(k), 2) << k;
  EXPECT_EQ(qgbund.NRPBNQ, 1);
  EXPECT_EQ(qgunit.JSHFAQ, 2);
  EXPECT_EQ(qtheat.JWDTSQ, 1);
  EXPECT_EQ(qtheat.MENP1Q, 1);
  // SetUp() gives two tube passes in 105.1, and the end of the enhanced range follows that number.
  EXPECT_EQ(qtheat.MENP2Q, 2) << "the last pass";
  EXPECT_EQ(qfanhw.JTPFIQ, 2);
  EXPECT_EQ(flag(GM, 162, 5), 1) << "the fan inlet type is a default";
  EXPECT_EQ(qcntrl.JUNOPQ, qcntrl.JUNIT(2)) << "units of the tubeside block";
  EXPECT_EQ(qairdv.NBNDIQ, 1);
  EXPECT_EQ(qairdv.NBNDJQ, 1);

  // Now the same switches are given, to show that the transfer prefers them to the defaults: item
  // 10.1 replaces the unit set of the tubeside block, and 13.2 sets monitor switch 2.
  put(OP, 10, 1, 3);
  put(OP, 13, 2, 1);
  put(GM, 162, 5, 4);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qcntrl.JUNOPQ, 3);
  EXPECT_EQ(qmontr.JMNTRQ(2), 1);
  EXPECT_EQ(qfanhw.JTPFIQ, 4);
  EXPECT_EQ(flag(GM, 162, 5), 6) << "a given fan inlet type keeps its flag";
}

TEST_F(Transfer, HeatingSenseComparesTheEndsTheOptionSpecifies) {
  struct Case {
    int option;
    float orientation;  // 105.6
    // The four end temperatures go to 204.1, 204.2, 251.1 and 252.1. The last one is the X-side
    // 204.1, which counts when 251.1 is not given.
    float tsIn, tsOut, xsIn, xsOut, xsStreamIn;
    // 1 when the tube side is heated, 2 when it is cooled.
    int expected;
    const char* why;
  };
  // In the first row the tubeside outlet 320 is above the X-side inlet 300, so the tube side is
  // cooled. In the last row the X-side outlet 340 is above the tubeside outlet 320, so it is
  // heated.
  const Case cases[] = {
      {9, 1, 350, 320, 300, kU, kU, 2, "tubeside outlet above the X-side inlet: cooled"},
      {9, 1, 350, 290, 300, kU, kU, 1, "tubeside outlet below the X-side inlet: heated"},
      {9, 2, 280, 320, 300, kU, kU, 1, "orientation 2 compares the tubeside inlet"},
      {9, 1, 350, 320, kU, kU, 330, 1, "no dry-bulb temperature: the X-side stream inlet"},
      {1, 1, 350, 320, 300, 340, kU, 2, "option 1: the X-side outlet against the tubeside inlet"},
      {1, 2, 350, 320, 300, 340, kU, 1, "option 1, orientation 2: the tubeside outlet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qcntrl.JOPTNQ = c.option;
    // The table writes the same seven settings in each turn, so no SetUp() is needed between the
    // cases.
    put(GM, 105, 6, c.orientation);
    put(TS, 204, 1, c.tsIn);
    put(TS, 204, 2, c.tsOut);
    put(XS, 251, 1, c.xsIn);
    put(XS, 252, 1, c.xsOut);
    put(XS, 204, 1, c.xsStreamIn);
    run();
    EXPECT_EQ(qcntrl.JSTHTQ, c.expected);
  }
}

TEST_F(Transfer, DistributionValuesBelowTheMarkerBecomeZero) {
  row(DS, 602, {2, 1});
  // Items go to the array in pairs: items 1 and 2 fill column 1, items 3 and 4 fill column 2.
  row(DS, 603, {11, 0.9f, 21, kU, kU, kU});
  row(DS, 604, {11, 301, 21, 299});
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qairdv.NBNDIQ, 2);
  EXPECT_EQ(qairdv.NBNDJQ, 1);
  EXPECT_EQ(qairdv.GXARDQ(1, 1), 11.0f);
  EXPECT_EQ(qairdv.GXARDQ(2, 1), 0.9f);
  EXPECT_EQ(qairdv.GXARDQ(1, 2), 21.0f);
  // The marker itself must not arrive here, since it would look like a very small factor instead
  // of none.
  EXPECT_EQ(qairdv.GXARDQ(2, 2), 0.0f) << "an unset value is transferred as 0";
  EXPECT_EQ(qairdv.GXARDQ(1, 72), 0.0f);
  EXPECT_EQ(qairdv.TTARDQ(2, 2), 299.0f);
  EXPECT_EQ(messages(), Msgs{});
}

TEST_F(Transfer, FrameUnitIgnoresTheFluxDistributionButNotTheTemperatures) {
  // With 102.5 = 1 the unit is a frame, for which the flux factors of record 603 are dropped with
  // a warning.
  put(GM, 102, 5, 1);
  put(GM, 102, 2, 2);
  row(DS, 602, {2, 2});
  row(DS, 603, {11, 0.9f, 12, 1.1f});
  row(DS, 604, {11, 301});
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(messages(), Msgs{"W604"});
  EXPECT_EQ(qairdv.GXARDQ(1, 1), 0.0f);
  // The 2 by 2 grid of record 602 goes back to 1 by 1 together with the factors.
  EXPECT_EQ(qairdv.NBNDIQ, 1);
  EXPECT_EQ(qairdv.NBNDJQ, 1);
  EXPECT_EQ(qairdv.TTARDQ(2, 1), 301.0f);
}

TEST_F(Transfer, FinRowsAreSplitEvenlyWhenTheLastRowsAreNotGiven) {
  struct Case {
    float types, rows;
    std::vector<float> lastRows;  // record 113
    // Entry k is the last tube row that has fin type k, and 0 stands for a type that is not in
    // use.
    std::vector<int> expected;    // NFNLRQ(1..4)
    Msgs messages;
  };
  // Five rows over two types give 5 / 2 = 2 rows each with one left over, hence 2, 4 and F534.
  // With a last row of 4 given for type 1 and six rows in all, type 2 ends at 6.
  const Case cases[] = {
      {2, 5, {}, {2, 4, 0, 0}, {"F534"}}, {3, 6, {}, {2, 4, 6, 0}, {}},
      {4, 8, {}, {2, 4, 6, 8}, {}},       {2, 6, {4}, {4, 6, 0, 0}, {}},
      {3, 7, {2, 5}, {2, 5, 7, 0}, {}},   {1, 5, {}, {5, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    // Clears record 113 and the messages; a case with an empty list would otherwise keep the last
    // rows of the one before.
    SetUp();
    put(GM, 110, 4, c.types);
    put(GM, 105, 2, c.rows);
    row(GM, 113, c.lastRows);
    const int status = run();
    EXPECT_EQ(status, c.messages.empty() ? 2 : 1);
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(qgtube.NFNLRQ(k), c.expected[static_cast<std::size_t>(k - 1)]) << k;
    // With 0 at index 0, the rows of type k run from NFNLRQ(k - 1) + 1 to NFNLRQ(k) for the first
    // type as well.
    EXPECT_EQ(qgtube.NFNLRQ(0), 0);
    EXPECT_EQ(messages(), c.messages);
  }
  // The first case left 5 in this record, so the 0 also shows that SetUp() cleared it.
  EXPECT_EQ(record(534).intValues(1), 0) << "the last case raised nothing";
}

TEST_F(Transfer, MessageOfAnUnevenSplitQuotesRowsAndFinTypes) {
  put(GM, 110, 4, 2);
  put(GM, 105, 2, 5);
  run();
  // A fatal message prints at once; its values stay in its record.
  EXPECT_EQ(record(534).intValues(1), 5);
  EXPECT_EQ(record(534).intValues(2), 2);
}

TEST_F(Transfer, UnitArrangementAndFrameUnits) {
  struct Case {
    // Items 102.2 to 102.5, in this order.
    float bundles, fans, config, frame;
    // A bundles flag of 3 marks an input item that the transfer has changed, 6 one that stays as
    // given.
    int nbnby, bundlesFlag, nfaby, jtpfa, jshfa;
    Msgs messages;
    const char* why;
  };
  // A frame with one bundle is raised to 2 and the item gets flag 3. Three bundles cannot be
  // paired either, but they stay 3 and raise F607. Draught type 3 results from configuration 2 as
  // well as from zero fans.
  const Case cases[] = {
      {2, 2, 1, 2, 2, 6, 2, 1, 2, {}, "forced draught, no frame"},
      {2, 2, 3, 2, 2, 6, 2, 2, 2, {}, "induced draught"},
      {2, 2, 2, 2, 2, 6, 0, 3, 2, {}, "no fans"},
      {2, 0, 1, 2, 2, 6, 0, 3, 2, {}, "no fans per bay"},
      {1, 2, 1, 1, 2, 3, 2, 1, 3, {}, "an A frame takes its bundles in pairs"},
      {4, 2, 3, 1, 4, 6, 2, 2, 4, {}, "a V frame (induced draught)"},
      {3, 2, 1, 1, 3, 6, 2, 1, 3, {"F607"}, "an odd number of bundles in a frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    row(GM, 102, {1, c.bundles, c.fans, c.config, c.frame});
    run();
    EXPECT_EQ(qgunit.NBNBYQ, c.nbnby);
    EXPECT_EQ(flag(GM, 102, 2), c.bundlesFlag);
    // The corrected number is also written back into the input item, so input and working variable
    // agree.
    EXPECT_EQ(at(GM, 102, 2), static_cast<float>(c.nbnby));
    EXPECT_EQ(qgunit.NFABYQ, c.nfaby);
    EXPECT_EQ(qgunit.JTPFAQ, c.jtpfa);
    EXPECT_EQ(qgunit.JSHFAQ, c.jshfa);
    EXPECT_EQ(messages(), c.messages);
  }
}

TEST_F(Transfer, PitchAngleOf90DegreesMakesTheBundleInLine) {
  // Slightly off 90 and still taken as a right angle, whereas 89.98 below is not.
  put(GM, 109, 5, 90.005f);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qgbund.JTPBNQ, 1);
  EXPECT_EQ(at(GM, 105, 3), 1.0f);
  // SetUp() gave 105.3 as 2 with flag 6; the pitch angle overrides that and leaves flag 3 as the
  // trace of it.
  EXPECT_EQ(flag(GM, 105, 3), 3);

  // Needed because the first run has overwritten 105.3 in the input block.
  SetUp();
  put(GM, 109, 5, 89.98f);
  run();
  EXPECT_EQ(qgbund.JTPBNQ, 2);
  EXPECT_EQ(flag(GM, 105, 3), 6);
}

TEST_F(Transfer, OrientationIsNotUsedForANonSymmetricalBundle) {
  put(GM, 105, 6, 2);
  // Without items 106.1 and 106.2 the bundle counts as non-symmetrical, and the orientation given
  // in 105.6 draws the warning.
  put(GM, 106, 1, kU);
  put(GM, 106, 2, kU);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(messages(), Msgs{"W594"});
  EXPECT_EQ(qgunit.JFOTSQ, 2);

  SetUp();
  // SetUp() has restored record 106 and cleared 105.6, so the result 3 comes from the single pass.
  put(GM, 105, 1, 1);
  run();
  EXPECT_EQ(qgunit.JFOTSQ, 3) << "one pass runs over all rows";
}

TEST_F(Transfer, MaterialCodesOfThePreviousGeneration) {
  struct Case {
    int program;
    // An empty list keeps what SetUp() wrote in that record.
    std::vector<float> r110, r111, r114;
    float unitSet;
    // Index 1 is the tube, index 2 the first fin type and index 3 the second.
    std::vector<int> codes;  // JEXMTQ(1..3)
    const char* why;
  };
  // For program 1, item 111.5 is a material code, so the 0.025 left from SetUp() is below any code
  // and gives 0. In the British case 3 was converted as inches to 0.0762, and dividing by 0.0254
  // brings back 3, which maps to 8. A conductivity next to the code wins over it and gives 1.
  const Case cases[] = {
      {1, {0.02f, 0.025f, kU, 4, kU}, {}, {}, 1, {2, 0, 0}, "110.4 = 4 gives tube code 2"},
      {1, {0.02f, 0.025f, kU, 4, 45}, {}, {}, 1, {1, 0, 0}, "a conductivity: the user's material"},
      {1,
       {0.02f, 0.025f, kU, 8},
       {1, 400, 0.057f, 0.0004f, 3},
       {},
       1,
       {32, 8, 0},
       "111.5 = 3 gives fin code 8"},
      {1,
       {},
       {1, 400, 0.057f, 0.0004f, 3 * 0.0254f},
       {},
       2,
       {6, 8, 0},
       "a British deck has 111.5 converted as a length"},
      {1, {}, {}, {2, 394, 0.057f, 0.0004f, 7}, 1, {6, 0, 3}, "114.5 = 7 gives code 3"},
      {1,
       {},
       {},
       {2, 394, 0.057f, 0.0004f, 0.5f},
       1,
       {6, 0, 0},
       "no code in 114.5: no material, as for the first fin"},
      {1,
       {},
       {},
       {2, 394, 0.057f, 0.0004f, 7, 200},
       1,
       {6, 0, 1},
       "a conductivity in 114.6: the user's material"},
      {2, {0.02f, 0.025f, kU, 4, kU}, {}, {}, 1, {0, 0, 0}, "the current generation keeps 141"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    // Has to follow SetUp(), which sets the program back to 2.
    qcntrl.JPROGQ = c.program;
    qcntrl.JUNIT(1) = static_cast<int>(c.unitSet);
    row(GM, 110, c.r110);
    row(GM, 111, c.r111);
    row(GM, 114, c.r114);
    run();
    for (int e = 1; e <= 3; ++e)
      EXPECT_EQ(qgtube.JEXMTQ(e), c.codes[static_cast<std::size_t>(e - 1)]) << e;
  }
}

TEST_F(Transfer, PreviousGenerationConductivitiesAndRootDiametersOnEveryCase) {
  qcntrl.JPROGQ = 1;
  row(GM, 110, {0.02f, 0.025f, kU, 1, 45});
  row(GM, 111, {1, 400, 0.057f, 0.0004f, 3, 205});
  row(GM, 114, {1, 400, 0.057f, 0.0004f, 3, 210});
  run();
  // Conductivities come from 110.5, 111.6 and 114.6, in the order tube, first fin, second fin.
  EXPECT_EQ(qgtube.CNEXMQ(1), 45.0f);
  EXPECT_EQ(qgtube.CNEXMQ(2), 205.0f);
  EXPECT_EQ(qgtube.CNEXMQ(3), 210.0f);

  put(GM, 110, 5, 0);
  run();
  // Item 111.5 holds a material code here, not a diameter, so the root diameter comes from 110.2.
  EXPECT_EQ(qgtube.DIFNRQ(1), 0.025f) << "the root diameter is the tube outside diameter";
  // A second case of the same deck: nothing of the first case's root diameter stays.
  put(GM, 110, 2, 0.03f);
  run();
  EXPECT_EQ(qgtube.DIFNRQ(1), 0.03f);
}

TEST_F(Transfer, LaterFinTypesTakeTheDataOfTheFirst) {
  put(GM, 110, 4, 3);
  row(GM, 141, {10, 45, 7850, 12, 205, 2700});
  // Gives fin type 2 its own tip diameter; the two leading kU leave the other items to be copied
  // from type 1.
  row(GM, 114, {kU, kU, 0.06f});
  row(GM, 112, {6, 0.002f});
  // Inside and outside diameter of the second tube type; the third has none of its own.
  row(GM, 120, {0.024f, 0.03f});
  run();
  const QGTUBE& t = qgtube;
  EXPECT_EQ(t.NFNTPQ, 3);
  for (int k = 2; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(t.JTPFNQ(k), 1);
    EXPECT_EQ(t.ZDFNFQ(k), 400.0f);
    EXPECT_EQ(t.ZDFNTQ(k), 0.0004f);
    EXPECT_EQ(t.DDFNWQ(k), 0.002f);
    EXPECT_EQ(t.NFNCRQ(k), 6);
    // Index 1 is the tube material, so fin type k sits at k + 1. The 12 comes from item 141.4.
    EXPECT_EQ(t.JEXMTQ(k + 1), 12);
  }
  EXPECT_EQ(t.DIFNTQ(2), 0.06f) << "a given value stays";
  EXPECT_EQ(t.DIFNTQ(3), 0.057f);
  EXPECT_EQ(t.DITUEQ(2), 0.03f);
  EXPECT_EQ(t.DITUIQ(2), 0.024f);
  // Half the difference of the type's own diameters: (0.030 - 0.024) / 2 = 0.003.
  EXPECT_FLOAT_EQ(t.DDTUWQ(2), 0.003f);
  EXPECT_EQ(t.DITUEQ(3), 0.025f) << "tube diameters of type 1";
  EXPECT_EQ(t.DITUIQ(3), 0.02f);
  EXPECT_FLOAT_EQ(t.DDTUWQ(3), 0.0025f);
  // The order of copying shows here: type 2 has its own outside diameter 0.03, yet its root
  // diameter is the 0.025 of type 1.
  EXPECT_EQ(t.DIFNRQ(2), 0.025f) << "of fin type 1 before the tube diameters";
  EXPECT_EQ(t.DIFNRQ(3), 0.025f) << "116.5 not given: the outside diameter of type 3";
  EXPECT_EQ(t.JTPFNQ(4), 0) << "beyond the fin types nothing is copied";
  EXPECT_EQ(t.ARENFQ(0), 1.0f);
  EXPECT_EQ(t.ARENFQ(4), 1.0f);
}

TEST_F(Transfer, NonCircularTubesTakeTheirAxes) {
  put(GM, 110, 4, 2);
  // For the current program 110.5 = 1 selects non-circular tubes, which take their sizes from
  // records 121 and 122.
  put(GM, 110, 5, 1);
  row(GM, 121, {0.036f, 0.014f, 0.0015f, 0.057f, 0.035f, 0.0006f});
  row(GM, 122, {0.040f, kU, 0.001f});
  run();
  const QGTUBE& t = qgtube;
  EXPECT_EQ(t.JSHTUQ, 1);
  // The wall is taken off on both sides: 0.036 - 2 * 0.0015 = 0.033, and 0.014 - 0.003 = 0.011 for
  // the other axis.
  EXPECT_FLOAT_EQ(t.DMTUIQ(1), 0.033f);
  EXPECT_FLOAT_EQ(t.DNTUIQ(1), 0.011f);
  // The circular diameters are zero, so the axes alone describe the tube and the fin.
  EXPECT_EQ(t.DITUEQ(1), 0.0f);
  EXPECT_EQ(t.DITUIQ(1), 0.0f);
  EXPECT_EQ(t.DIFNTQ(1), 0.0f);
  EXPECT_EQ(t.DMTUEQ(2), 0.040f);
  EXPECT_EQ(t.DNTUEQ(2), 0.014f) << "of tube type 1";
  EXPECT_EQ(t.DDTUWQ(2), 0.001f);
  EXPECT_FLOAT_EQ(t.DMTUIQ(2), 0.038f) << "from its own outside axis";
  // The copied outside axis is not combined with the new wall: the result is type 1's 0.011, not
  // 0.014 - 2 * 0.001 = 0.012.
  EXPECT_EQ(t.DNTUIQ(2), t.DNTUIQ(1)) << "not computable from its own data: type 1's";
  EXPECT_EQ(t.DDFNRQ(2), 0.0006f);
}

TEST_F(Transfer, FinTypeCountsBeyondTheArraysStayInBounds) {
  // More types than the four for which last rows are kept.
  put(GM, 110, 4, 9);
  put(GM, 110, 5, 1);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qgtube.NFNTPQ, 9);
  // The split over the rows is left out: 4 rows do not divide by 9, yet the status stays 2 and no
  // last row is set.
  EXPECT_EQ(qgtube.NFNLRQ(1), 0);
}

TEST_F(Transfer, MethodCodeDigitsChooseWhereTheTwoPointsGo) {
  // Item 250.3 is the method code of fin type 1 and 250.5 that of type 2. The four digits go in
  // order to JHIXSQ, JPIXSQ, JFIXSQ and JMIXSQ.
  row(XS, 250, {3, kU, 2211, kU, 1321});
  // Two points of three values each: items 1 to 3 are the first point, items 4 to 6 the second.
  row(XS, 254, {4, 0.006f, 0.03f, 6, 0.005f, 0.025f});
  row(XS, 255, {1000, 40, 20, 3000, 60, 30});
  row(XS, 262, {kU, kU, kU, kU, kU, 1.2f});
  EXPECT_EQ(run(), 2);
  const QPBUND& p = qpbund;
  EXPECT_EQ(p.JHIXSQ(1), 2);
  EXPECT_EQ(p.JPIXSQ(1), 2);
  EXPECT_EQ(p.JFIXSQ(1), 1);
  EXPECT_EQ(p.JMIXSQ(1), 1);
  // The third digit is 1, so the first value of a point goes to the GXAR fields; a 2 there, as for
  // fin type 2, sends it to the FPXS fields.
  EXPECT_EQ(p.GXAR1Q(1), 4.0f);
  EXPECT_EQ(p.GXAR2Q(1), 6.0f);
  EXPECT_EQ(p.HPXS1Q(1), 0.006f);
  EXPECT_EQ(p.HPXS2Q(1), 0.005f);
  EXPECT_EQ(p.PPXS1Q(1), 0.03f);
  EXPECT_EQ(p.PPXS2Q(1), 0.025f);
  // 1321: coefficients and friction parameters against Reynolds numbers.
  EXPECT_EQ(p.JHIXSQ(2), 1);
  EXPECT_EQ(p.JPIXSQ(2), 3);
  EXPECT_EQ(p.JFIXSQ(2), 2);
  EXPECT_EQ(p.FPXS1Q(2), 1000.0f);
  EXPECT_EQ(p.HTAR1Q(2), 40.0f);
  EXPECT_EQ(p.PPXS2Q(2), 30.0f);
  // Fin type 4 has no method code; its scaling factor makes it a multiplier.
  EXPECT_EQ(p.JHIXSQ(4), 5);
  EXPECT_EQ(p.HTARXQ(4), 1.2f);
  EXPECT_EQ(p.JXUSEQ(1), 0);
}

TEST_F(Transfer, FixedGasCoefficientIsTheDataFormOfEveryFinType) {
  // A coefficient in 206.3 sets data form 4 for the fin types first; a method code is applied
  // afterwards and replaces it for its own type.
  row(XS, 206, {kU, kU, 55});
  row(XS, 250, {3, kU, 1112});
  row(XS, 256, {45, 0.4f, 12, 1.8f});
  run();
  const QPBUND& p = qpbund;
  EXPECT_EQ(p.HTARFQ(3), 55.0f);
  EXPECT_EQ(p.JHIXSQ(1), 1) << "the method code replaces it";
  // With code 1112 the data are read from record 256, its first item as the constant and its
  // fourth as the pressure drop exponent.
  EXPECT_EQ(p.HPXSCQ(1), 45.0f);
  EXPECT_EQ(p.PPXSEQ(1), 1.8f);
  for (int k = 2; k <= 4; ++k)
    EXPECT_EQ(p.JHIXSQ(k), 4) << k;
}

TEST_F(Transfer, DatabankRequestsFollowTheMethodCode) {
  // Names have a fixed length of ten characters, so the text must be padded for the later lookup
  // to match it.
  deckReader.names(1) = fixedText("FINDATA1", 10);
  // Item 250.4 = 1 asks for the databank. Together with a method code and data this means storing,
  // without them it means fetching.
  row(XS, 250, {3, kU, 2211, 1});
  row(XS, 254, {4, 0.006f, 0.03f, 6, 0.005f, 0.025f});
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qpbund.JXUSEQ(1), 2) << "data given: store them";
  EXPECT_TRUE(platform::fileExists(xsideDatabankPath()));

  // A new case asks for them by name only.
  SetUp();
  deckReader.names(1) = fixedText("FINDATA1", 10);
  // The databank entry outlives SetUp(), and the second point, 6.0, can come from there alone
  // because record 254 is now empty.
  row(XS, 250, {3, kU, kU, 1});
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qpbund.JXUSEQ(1), 1);
  EXPECT_EQ(qpbund.GXAR2Q(1), 6.0f);
  EXPECT_EQ(at(XS, 250, 3), 2211.0f) << "the method code of the entry";
  // The fetched code is written back into the input with flag 3, which keeps it apart from a code
  // given by the deck.
  EXPECT_EQ(flag(XS, 250, 3), 3);

  SetUp();
  deckReader.names(2) = fixedText("UNKNOWN", 10);
  // Item 250.6 is the request for fin type 2 and goes with the second name. An entry that is not
  // found is fatal.
  row(XS, 250, {3, kU, kU, kU, kU, 1});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(messages(), Msgs{"F571"});
}

TEST_F(Transfer, RequiredFaceVelocityAndBundlePressureDrop) {
  qcntrl.JOPTNQ = 6;
  run();
  // Under option 6 the face velocity is a required item, so a missing one is marked and not filled
  // with a number.
  EXPECT_EQ(flag(XS, 265, 1), 3) << "not given: to be supplied";
  put(XS, 265, 1, 2.5f);
  run();
  EXPECT_EQ(qpbund.VUXSRQ, 2.5f);
  EXPECT_EQ(flag(XS, 265, 1), 6);

  qcntrl.JOPTNQ = 7;
  // Option 7 requires the pressure drop in the second item of the same record.
  put(XS, 265, 2, 120);
  run();
  EXPECT_EQ(qpbund.PDXSRQ, 120.0f);
}

TEST_F(Transfer, TubesideFoulingOptionsWithoutTheirDataFallBackToOne) {
  struct Case {
    int option;
    std::vector<float> r240, r242, r243;
    int expected;
    Msgs messages;
    // The fouling option that message 606 must quote; 0 leaves the quote unchecked.
    int quoted;
  };
  // Option 2 stays when both 240.3 and 240.4 are there. Option 7 is satisfied by record 242 and
  // option 8 by item 243.2. With calculation option 5 a fouling option other than 1 is set back
  // with W567 instead.
  const Case cases[] = {
      {9, {2}, {}, {}, 1, {"W606"}, 2},
      {9, {2, kU, 0.5f, 0.001f}, {}, {}, 2, {}, 0},
      // Option 2 forms its resistance from both: one alone falls back too.
      {9, {2, kU, kU, 0.001f}, {}, {}, 1, {"W606"}, 2},
      {9, {2, kU, 0.5f}, {}, {}, 1, {"W606"}, 2},
      {9, {4}, {}, {}, 1, {"W606"}, 4},
      {9, {7}, {0.0002f, 1}, {}, 7, {}, 0},
      {9, {8}, {}, {}, 1, {"W606"}, 8},
      {9, {8}, {}, {kU, 0.0003f}, 8, {}, 0},
      {5, {4}, {0.0002f, 1}, {}, 1, {"W567"}, 0},
      {5, {1, 0.0002f}, {}, {}, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.r240));
    SetUp();
    qcntrl.JOPTNQ = c.option;
    row(TS, 240, c.r240);
    row(TS, 242, c.r242);
    row(TS, 243, c.r243);
    // The fallback is a warning, so the case goes on.
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(qtfoul.JTFSWQ, c.expected);
    EXPECT_EQ(messages(), c.messages);
    if (c.quoted > 0) {
      EXPECT_EQ(record(606).intValues(1), c.quoted);
    }
  }
}

TEST_F(Transfer, HeatLoadIsIgnoredWithTheFoulingResistanceOption) {
  put(TS, 205, 1, 1.0e6f);
  run();
  EXPECT_EQ(qtheat.QDTSIQ, 1.0e6f);
  qcntrl.JOPTNQ = 5;
  run();
  EXPECT_EQ(messages(), Msgs{"W568"});
  // The marker has to replace the 1.0e6 of the first run; a load left standing would still count
  // as given.
  EXPECT_EQ(qtheat.QDTSIQ, kU);
}

TEST_F(Transfer, TubesideEnhancementSwitches) {
  // Items 5 and 6 are the first and last enhanced pass. Here the last, 2, lies before the first,
  // 3, and is raised to it.
  row(TS, 220, {3, 1, kU, kU, 3, 2});
  row(TS, 221, {kU, 0.08f});
  // Four passes, so that pass 3 exists in the bundle.
  put(GM, 105, 1, 4);
  row(TS, 230, {10000, kU, 0.008f});
  run();
  const QTHEAT& h = qtheat;
  // Item 221.1 is not given, so this is a default, while 221.2 is taken as 0.08.
  EXPECT_EQ(h.TETTTQ, 0.0005f);
  EXPECT_EQ(h.TETTPQ, 0.08f);
  EXPECT_EQ(h.MENP1Q, 3);
  EXPECT_EQ(h.MENP2Q, 3) << "raised to the first enhanced pass";
  // Item 230.2 is missing and 230.3 is there, so the heat transfer switch stays at 2 and the
  // friction switch is 1.
  EXPECT_EQ(h.JHITSQ, 2);
  EXPECT_EQ(h.JPITSQ, 1);
  put(TS, 206, 2, 900);
  run();
  EXPECT_EQ(h.JHITSQ, 1);
}

TEST_F(Transfer, EnhancementPointsOfThePerformanceCurves) {
  put(TS, 220, 1, 4);
  curve(1, 0, {1, 2});     // not used
  curve(2, 0, {1, 2, 1});  // the first set in use
  // A 710 line holds two points of Reynolds number, friction factor and Colburn factor. They are
  // entered out of order here, so the test sees the sorting.
  curve(2, 1, {20000, 0.008f, 0.004f, 5000, 0.012f, 0.006f});
  curve(2, 2, {10000, 0.010f, 0.005f});
  run();
  const EnhancementPoints& e = enhancementPoints;
  EXPECT_EQ(e.firstSet, 2);
  // The second set begins at 17 and its three points end at 19. An unused set has its end one
  // below its start, which makes end - start + 1 zero.
  EXPECT_EQ(e.startIndex(2), 17);
  EXPECT_EQ(e.endIndex(2), 19);
  EXPECT_EQ(e.endIndex(1), 0) << "no points: the end before the start";
  // Ascending Reynolds numbers, although the deck order was 20000, 5000, 10000. The other two
  // factors must move with their point.
  const float re[] = {5000, 10000, 20000};
  const float f[] = {0.012f, 0.010f, 0.008f};
  const float j[] = {0.006f, 0.005f, 0.004f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.lnReynolds(17 + i), std::log(re[i])) << i;
    EXPECT_EQ(e.lnFriction(17 + i), std::log(f[i])) << "friction follows its point";
    EXPECT_EQ(e.lnColburn(17 + i), std::log(j[i])) << "Colburn factor follows its point";
  }
  EXPECT_EQ(qtheat.JESTSQ, 4);
  EXPECT_EQ(messages(), Msgs{});

  put(TS, 202, 6, 2);  // the tubeside stream changes phase
  run();
  EXPECT_EQ(messages(), Msgs{"W608"});

  put(TS, 220, 1, 1);  // a later case without the performance curves
  run();
  // e refers to the global structure, so it shows the state after the latest run.
  EXPECT_EQ(e.firstSet, 0) << "no curve of an earlier case stays in use";
}

TEST_F(Transfer, EnhancementNeedsTwoPointsInTheFirstSetInUse) {
  struct Case {
    std::vector<float> points;
    bool used;
    int jest;
    Msgs messages;
  };
  // One point or none gives no line to interpolate on: the switch becomes 0 and W609 names set 3.
  // A curve that is not in use also gives 0, but without a message.
  const Case cases[] = {
      {{20000, 0.008f, 0.004f}, true, 0, {"W609"}},
      {{}, true, 0, {"W609"}},
      {{20000, 0.008f, 0.004f, 5000, 0.012f, 0.006f}, true, 4, {}},
      {{20000, 0.008f, 0.004f, 5000, 0.012f, 0.006f}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.size());
    SetUp();
    put(TS, 220, 1, 4);
    curve(3, 0, {1, 2, c.used ? 1.0f : kU});
    curve(3, 1, c.points);
    run();
    EXPECT_EQ(qtheat.JESTSQ, c.jest);
    EXPECT_EQ(messages(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(record(609).intValues(1), 3);
    }
  }
}

// A point of a curve goes into logarithms: one whose friction or Colburn
// factor is not given, zero or negative is not a point of the curve.
TEST_F(Transfer, EnhancementPointsNeedPositiveValues) {
  struct Case {
    std::vector<float> second;
    // The number of points that remain of the two entered.
    int points;
    int jest;
    Msgs messages;
  };
  // The first point is valid throughout, so a rejected second one leaves a single point, which is
  // too few and raises W609.
  const Case cases[] = {
      {{10000, 0.010f, 0.005f}, 2, 4, {}},       {{10000, 0.0f, 0.005f}, 1, 0, {"W609"}},
      {{10000, 0.010f, -1.0f}, 1, 0, {"W609"}},  {{10000, kU, 0.005f}, 1, 0, {"W609"}},
      {{-1.0f, 0.010f, 0.005f}, 1, 0, {"W609"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.second));
    SetUp();
    put(TS, 220, 1, 4);
    curve(1, 0, {1, 2, 1});
    curve(1, 1, {20000, 0.008f, 0.004f});
    curve(1, 2, c.second);
    run();
    const EnhancementPoints& e = enhancementPoints;
    EXPECT_EQ(e.endIndex(1) - e.startIndex(1) + 1, c.points);
    for (int i = e.startIndex(1); i <= e.endIndex(1); ++i) {
      // The logarithm of zero is minus infinity and that of a negative number is NaN; neither may
      // reach the stored curve.
      EXPECT_TRUE(std::isfinite(e.lnFriction(i)) && std::isfinite(e.lnColburn(i))) << i;
    }
    EXPECT_EQ(qtheat.JESTSQ, c.jest);
    EXPECT_EQ(messages(), c.messages);
  }
}

TEST_F(Transfer, HumidAirFromARelativeHumidity) {
  // 50 per cent at 100 kPa and 20 deg C: a humidity ratio near 0.0073.
  row(XS, 250, {4});
  // The pressure is entered relative to 101326.2 Pa, here as -1326.2. put() gives a negative value
  // flag 0, but the transfer still adds it. Item 3 = 2 says that item 4 is a relative humidity in
  // per cent.
  row(XS, 251, {293.15f, 100000.0f - 101326.2f, 2, 50, kU, 0});
  EXPECT_EQ(run(), 2);
  EXPECT_NEAR(uarinl.PSARIU, 100000.0f, 0.01f);
  // Saturation pressure at 20 deg C is about 2339 Pa, half of it 1170 Pa, and 0.622 * 1170 /
  // (100000 - 1170) is about 0.0074, within the tolerance.
  EXPECT_NEAR(uarinl.GHARIU, 0.0073f, 0.0001f);
  EXPECT_EQ(uarinl.TTARIU, 293.15f);

  // Identifier 1 makes item 4 a humidity ratio, which passes through without the saturation
  // pressure.
  put(XS, 251, 3, 1);
  put(XS, 251, 4, 0.009f);
  row(XS, 252, {310, 0, 1, 0.011f});
  run();
  EXPECT_EQ(uarinl.GHARIU, 0.009f) << "a humidity ratio as given";
  EXPECT_EQ(uarout.GHAROU, 0.011f);
  EXPECT_EQ(uarout.TTAROU, 310.0f);
}

TEST_F(Transfer, DryAirDropsAGivenHumidity) {
  row(XS, 251, {300, 0, 1, 0.01f});
  run();
  EXPECT_EQ(uarinl.GHARIU, 0.0f);
  // The input item is cleared too and gets flag 3, so the dropped humidity does not remain in the
  // input.
  EXPECT_EQ(at(XS, 251, 4), 0.0f);
  EXPECT_EQ(flag(XS, 251, 4), 3);
}

// Humid air needs a humidity identifier of 1 or 2; any other (0 and a
// negative one included, which the defaults do not replace) is 575.
TEST_F(Transfer, UnknownHumidityParameterEndsTheTransfer) {
  for (const float identifier : {3.0f, 0.0f, -1.0f}) {
    SCOPED_TRACE(identifier);
    SetUp();
    row(XS, 250, {4});
    row(XS, 251, {300, 0, identifier, 50});
    // Marks that a completed transfer would overwrite: the tubeside flow of this case is 10, not
    // 7.
    utsinl.GFTSIU = 7.0f;
    upunit.GFARUU = 8.0f;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(messages(), Msgs{"F575"});
    EXPECT_EQ(utsinl.GFTSIU, 7.0f) << "the flows keep the previous case's values";
    EXPECT_EQ(upunit.GFARUU, 8.0f);
  }
}

// A relative humidity gives no humidity ratio without an inlet temperature
// (the distribution's temperature lines give the air its temperatures): the
// saturation pressure is not taken at an unset temperature.
TEST_F(Transfer, NoHumidityRatioWithoutAnInletTemperature) {
  row(XS, 250, {4});
  row(XS, 251, {kU, 0, 2, 50});
  // A value left by an earlier case, so the expected 0 has to be written by the transfer.
  uarinl.GHARIU = 7.0f;
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(uarinl.GHARIU, 0.0f);
  EXPECT_EQ(messages(), Msgs{});
}

TEST_F(Transfer, XsideStreamStatesComeFromItsProcessRecord) {
  row(XS, 250, {2});
  // Inlet and outlet temperature, inlet pressure and pressure drop. The 300 that SetUp() put in
  // 251.1 is not used for this kind of X-side stream.
  row(XS, 204, {400, 350, 200000, 1500});
  uarinl.GHARIU = 0.5f;
  run();
  EXPECT_EQ(qcntrl.JPHARQ, 3);
  EXPECT_EQ(uarinl.GHARIU, 0.0f) << "no humidity parameter";
  EXPECT_EQ(uarinl.PSARIU, 200000.0f);
  EXPECT_EQ(uarinl.TTARIU, 400.0f);
  // Inlet pressure less the given drop: 200000 - 1500 = 198500.
  EXPECT_EQ(uarout.PSAROU, 198500.0f);
  EXPECT_EQ(uarout.TTAROU, 350.0f);
}

TEST_F(Transfer, FlowsPerUnitAndPerSection) {
  struct Case {
    float appliesTo;
    float expected;
  };
  // With three bundles, a flow of 100 becomes 100 * 3 * 2 = 600 or 100 * 2 = 200, or stays 100 for
  // code 3. A code that is not given acts like 3.
  const Case cases[] = {{1, 100 * 3 * 2}, {2, 100 * 2}, {3, 100}, {kU, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appliesTo);
    row(GM, 102, {2, 3});
    put(GM, 107, 1, 2);
    put(XS, 250, 2, c.appliesTo);
    run();
    EXPECT_EQ(upunit.GFARUU, c.expected);
    // The tubeside flow is divided instead: 2 * 3 * 2 = 12 from items 102.1, 102.2 and 107.1. The
    // code in 250.2 has no effect on it.
    EXPECT_FLOAT_EQ(utsinl.GFTSIU, 10.0f / 12.0f);
    EXPECT_EQ(utsout.PSTSOU, 480000.0f);
    EXPECT_EQ(wpdtsx.givenPressureDrop, 20000.0f);
  }
}

TEST_F(Transfer, TubesideFlowOfTheFlowOptionIsTakenOnlyWhenGiven) {
  qcntrl.JOPTNQ = 3;
  // Changes the flag alone; the value 10 stays in the item, so the test shows that the flag
  // decides.
  flag(TS, 202, 2) = 1;
  run();
  EXPECT_EQ(utsinl.GFTSIU, 0.0f) << "a default is no estimate";
  flag(TS, 202, 2) = 6;
  run();
  EXPECT_EQ(utsinl.GFTSIU, 10.0f);
}

TEST_F(Transfer, AWarningNeverUndoesAFatalStatus) {
  put(GM, 105, 6, 2);
  put(GM, 106, 1, kU);
  put(GM, 106, 2, kU);
  // The run starts with status 1 from an earlier step. The warning is still raised, but the status
  // must not return to 2, or a case with a fatal error would go on.
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(messages(), Msgs{"W594"});
}

}  // namespace
}  // namespace keld::engine
