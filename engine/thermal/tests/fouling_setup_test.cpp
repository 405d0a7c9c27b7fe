/*
 * Drives three set-up routines through the engine's global blocks: IFOULX, which turns a fouling
 * layer into fouled dimensions for each tube row and stops a case whose gaps close; IRADXS, which
 * settles x-side radiation; and IDHMID, which traces humidity data. A test writes its inputs into
 * the blocks, calls the routine and reads back the blocks, the message counts or the text caught
 * in memory units. The blocks outlive a test, so the fixture resets them before and after. Row
 * arrays start from a marker value, which makes an entry the routine left alone visible.
 */
#include "engine/thermal/fouling_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace fouling_setup_test {

constexpr int kWarningsUnit = 61;
constexpr int kMonitorUnit = 62;
// The lengths expected in these tests are zero or more, so a row that still holds -1 was not
// written by the routine.
constexpr float kNotWritten = -1.0f;

// Reads the count from the record that messageIndex finds for the number. resetCommons clears the
// counts, which is why a loop that resets for each case can expect exactly 1 or 0.
int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

class FoulingSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    platform::openUnitMemory(kWarningsUnit, "warnings");
    platform::openUnitMemory(kMonitorUnit, "monitor");
    qdvice.MWARNQ = kWarningsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    qcntrl.JUNOPQ = 1;
    soundBundle();
  }
  void TearDown() override {
    platform::closeUnit(kWarningsUnit);
    platform::closeUnit(kMonitorUnit);
    resetCommons();
  }

  // Ten rows of circular tubes of 1 in with round fins (code 1) of 2.25 in,
  // 0.4 mm thick at 2.5 mm pitch, on a 2.5 in triangular pitch; one fin type.
  void soundBundle() {
    qgbund.NTURWQ = 10;
    qgtube.JSHTUQ = 0;
    qgtube.YDTUPQ = 0.0635f;
    qgtube.XDTUPQ = 0.055f;
    qgtube.DDTUPQ = 0.0635f;
    for (int k = 1; k <= 4; ++k) {
      qgtube.JTPFNQ(k) = 1;
      qgtube.DITUEQ(k) = 0.0254f;
      qgtube.DIFNRQ(k) = 0.0254f;
      qgtube.DIFNTQ(k) = 0.05715f;
      qgtube.ZDFNTQ(k) = 0.0004f;
      // This is the clear gap between fins, not their pitch: 2.5 mm less the 0.4 mm of metal
      // leaves 2.1 mm.
      qgtube.ZDFNSQ(k) = 0.0021f;
    }
    qgtube.NFNLRQ(1) = 10;
    // Refilled on each call, so that values from an earlier run cannot pass for new ones. The
    // layer thicknesses are not touched; a test that needs a layer sets it itself.
    for (RowArray* a : rowArrays())
      a->fill(kNotWritten);
  }

  // The eleven output arrays of IFOULX, in the order in which run passes them. One left out here
  // would not start from the marker.
  std::vector<RowArray*> rowArrays() {
    QXFOUL& f = qxfoul;
    return {&f.DDAFRQ, &f.DDTFRQ, &f.DIAFEQ, &f.DIAFMQ, &f.DIAFNQ, &f.DIAFRQ,
            &f.DIAFTQ, &f.DIATMQ, &f.DIATNQ, &f.ZDAFSQ, &f.ZDAFTQ};
  }

  // IFOULX as the initial calculations call it, on the blocks.
  int run(int monitor7 = 2, int monitor6 = 2) {
    // Calls IFOULX on the blocks and returns its status. A monitor level of 1 prints and 2 is
    // silent, so the defaults leave the monitor unit empty. The traps object lives to the end of
    // the method and so spans the whole call.
    const platform::test::FpTraps traps;
    QXFOUL& f = qxfoul;
    const QGTUBE& t = qgtube;
    // 2 means that the case goes on; the routine changes it to 1 when the fouling closes a gap.
    int status = 2;
    // NAFR1Q goes both ways: a 0 on entry comes back as the row count, so a second run on the same
    // blocks starts from the changed value.
    IFOULX(f.DDAF1Q, f.DDAF2Q, t.DDFNRQ, t.DDTUPQ, t.DIFNRQ, t.DIFNTQ, t.DITUEQ, t.DMFNDQ, t.DMTUEQ,
           t.DNFNDQ, t.DNTUEQ, f.NAFR1Q, f.NAFR2Q, t.NFNLRQ, qgbund.NTURWQ, t.XDTUPQ, t.YDTUPQ,
           t.ZDFNSQ, t.ZDFNTQ, f.DDAFRQ, f.DDTFRQ, f.DIAFEQ, f.DIAFMQ, f.DIAFNQ, f.DIAFRQ, f.DIAFTQ,
           f.DIATMQ, f.DIATNQ, f.ZDAFSQ, f.ZDAFTQ, monitor7, monitor6, t.JSHTUQ, t.JTPFNQ,
           qdvice.MONTRQ, status);
    return status;
  }

  static std::vector<std::string> records(int unit) { return *platform::memoryRecords(unit); }
  // Searches record by record, so a text split over two records is not found.
  static bool printed(const std::string& text) {
    for (const std::string& line : records(kWarningsUnit))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// ------------------------------------------------------------ the profile

TEST_F(FoulingSetup, ProfileOverTheRows) {
  struct Case {
    int rows, nafr1, nafr2;
    int nafr1After;
    bool warned;
    const char* why;
    std::vector<float> want;  // rows 0..rows
  };
  const float a = 0.0004f;  // thickness 1
  const float b = 0.0001f;  // thickness 2
  // In the first case the ramp spans rows 2 to 6: (0.0001 - 0.0004) / 4 = -0.000075 m per row,
  // which gives 0.000325 at row 3 and 0.00025 at row 4. On the four-row bundle the same ramp stops
  // at that 0.00025, because the divisor is the distance between the given rows, not the rows
  // present.
  const Case cases[] = {
      {10,
       2,
       6,
       2,
       false,
       "rows 1-2 thickness 1, linear to thickness 2 at row 6, then thickness 2",
       {a, a, a, 0.000325f, 0.00025f, 0.000175f, b, b, b, b, b}},
      {4,
       0,
       3,
       4,
       false,
       "a last row of 0 puts thickness 1 on every row and becomes the row count",
       {a, a, a, a, a}},
      {4, 2, 3, 2, false, "consecutive rows: a step", {a, a, a, b, b}},
      {4, 2, 0, 2, false, "no first row of thickness 2: a step after row 2", {a, a, a, b, b}},
      {4,
       3,
       2,
       3,
       true,
       "thickness 2 from a row before the last of thickness 1: warned",
       {a, a, a, a, b}},
      {4, 2, 2, 2, true, "the same row for both: no ramp to divide over, warned", {a, a, a, b, b}},
      {4,
       2,
       6,
       2,
       false,
       "a ramp that ends beyond the last row keeps its slope",
       {a, a, a, 0.000325f, 0.00025f}},
      {4, 7, 9, 7, false, "thickness 1 beyond the last row: every row", {a, a, a, a, a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    qdvice.MWARNQ = kWarningsUnit;
    soundBundle();
    qgbund.NTURWQ = c.rows;
    qgtube.NFNLRQ(1) = c.rows;
    qxfoul.DDAF1Q = a;
    qxfoul.DDAF2Q = b;
    qxfoul.NAFR1Q = c.nafr1;
    qxfoul.NAFR2Q = c.nafr2;
    // Message 3077 is only a warning: the rows still get a profile and the status stays at 2.
    EXPECT_EQ(run(), 2);
    for (int r = 0; r <= c.rows; ++r)
      EXPECT_NEAR(qxfoul.DDAFRQ(r), c.want[static_cast<std::size_t>(r)], 1e-9f) << "row " << r;
    EXPECT_EQ(qxfoul.DDAFRQ(c.rows + 1), kNotWritten) << "nothing beyond the last row";
    EXPECT_EQ(qxfoul.NAFR1Q, c.nafr1After);
    EXPECT_EQ(occurrences(3077), c.warned ? 1 : 0);
  }
}

// ------------------------------------------------------------ fouled dimensions

TEST_F(FoulingSetup, CleanBundleKeepsItsDimensionsRowByRowWithTheFinTypeOfEachBand) {
  // Bands 1-3, 4-6, 7-8, 9-10 of fin types 1 to 4, told apart by their tube
  // diameters; row 0 takes fin type 1.
  qgtube.NFNLRQ(1) = 3;
  // Each entry is the last row of its band, not the number of rows in it: fin type 2 ends at row 6
  // and has rows 4 to 6.
  qgtube.NFNLRQ(2) = 6;
  qgtube.NFNLRQ(3) = 8;
  qgtube.NFNLRQ(4) = 10;
  for (int k = 1; k <= 4; ++k)
    qgtube.DITUEQ(k) = 0.02f + 0.001f * k;
  const int type[] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4};
  EXPECT_EQ(run(), 2);
  for (int r = 0; r <= 10; ++r) {
    SCOPED_TRACE(r);
    const int k = type[r];
    // No layer is set, so nothing is added to the dimensions and the comparisons can be exact.
    EXPECT_EQ(qxfoul.DDAFRQ(r), 0.0f);
    EXPECT_EQ(qxfoul.DIAFEQ(r), qgtube.DITUEQ(k));
    EXPECT_EQ(qxfoul.DIAFRQ(r), qgtube.DIFNRQ(k));
    EXPECT_EQ(qxfoul.DIAFTQ(r), qgtube.DIFNTQ(k));
    EXPECT_EQ(qxfoul.ZDAFTQ(r), qgtube.ZDFNTQ(k));
    EXPECT_EQ(qxfoul.ZDAFSQ(r), qgtube.ZDFNSQ(k));
    EXPECT_EQ(qxfoul.DIAFMQ(r), kNotWritten) << "no oval axes for circular tubes";
    EXPECT_EQ(qxfoul.DDTFRQ(r), kNotWritten);
  }
  EXPECT_TRUE(records(kWarningsUnit).empty());
}

TEST_F(FoulingSetup, FouledDimensionsOfEachFinFamily) {
  // Fin code: 1-6, 9, 10 fins with root and tip; 7 plate fins (thickness and
  // spacing only); 8 plain tubes and 11-15 studs (tube only).
  struct Case {
    int code;
    bool rootAndTip, spacing;
  };
  const Case cases[] = {{1, true, true}, {6, true, true},  {7, false, true},   {8, false, false},
                        {9, true, true}, {10, true, true}, {11, false, false}, {15, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    soundBundle();
    // The layer sits on both faces, so 0.0002 m changes a dimension by 0.0004 m: the tube grows
    // from 0.0254 to 0.0258 m, the fin thickens from 0.0004 to 0.0008 m and the space between fins
    // shrinks from 0.0021 to 0.0017 m.
    qxfoul.DDAF1Q = 0.0002f;
    qgtube.JTPFNQ(1) = c.code;
    EXPECT_EQ(run(), 2);
    // One row can stand for the bundle: NAFR1Q is 0 in the first run and the row count of 10 after
    // it, and both put thickness 1 on every row.
    const int r = 5;
    EXPECT_FLOAT_EQ(qxfoul.DIAFEQ(r), 0.0258f);
    EXPECT_EQ(qxfoul.DIAFRQ(r), c.rootAndTip ? 0.0254f + 0.0004f : kNotWritten);
    EXPECT_EQ(qxfoul.DIAFTQ(r), c.rootAndTip ? 0.05715f + 0.0004f : kNotWritten);
    EXPECT_EQ(qxfoul.ZDAFTQ(r), c.spacing ? 0.0004f + 0.0004f : kNotWritten);
    EXPECT_EQ(qxfoul.ZDAFSQ(r), c.spacing ? 0.0021f - 0.0004f : kNotWritten);
  }
}

TEST_F(FoulingSetup, OvalTubesGrowTheirAxesAndTestTheDiagonalGap) {
  const auto ovalBundle = [](float diagonalPitch) {
    qgtube.JSHTUQ = 1;
    qgtube.XDTUPQ = 0.03f;
    qgtube.YDTUPQ = 0.05f;
    qgtube.DDTUPQ = diagonalPitch;
    qgtube.DMTUEQ(1) = 0.036f;
    qgtube.DNTUEQ(1) = 0.014f;
    qgtube.DMFNDQ(1) = 0.05f;
    qgtube.DNFNDQ(1) = 0.028f;
    qgtube.DDFNRQ(1) = 0.0003f;
    qxfoul.DDAF1Q = 0.0005f;
  };
  ovalBundle(0.02f);
  EXPECT_EQ(run(), 2);
  EXPECT_FLOAT_EQ(qxfoul.DIAFMQ(3), 0.037f);
  EXPECT_FLOAT_EQ(qxfoul.DIAFNQ(3), 0.015f);
  EXPECT_FLOAT_EQ(qxfoul.DDTFRQ(3), 0.0008f) << "the root thickness grows by one layer";
  EXPECT_FLOAT_EQ(qxfoul.DIATMQ(3), 0.051f);
  EXPECT_FLOAT_EQ(qxfoul.DIATNQ(3), 0.029f);
  EXPECT_EQ(qxfoul.DIAFEQ(3), kNotWritten);

  // Diagonal gap sqrt(0.25 x 0.05^2 + (0.03 - 0.037 + 0.015)^2) - 0.015 =
  // 0.0112488 m: a diagonal pitch of 0.0112 m is closed, 0.0113 m is open,
  // while the transverse pitch stays well above the minor axis.
  ovalBundle(0.0112f);
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(printed("BETWEEN TUBES HAS BEEN BLOCKED OFF"));
  ovalBundle(0.0113f);
  EXPECT_EQ(run(), 2);
}

TEST_F(FoulingSetup, GapsClosedByTheFoulingStopTheCase) {
  // Binary-exact lengths, so that the equality cases are exact: tube 1/16 m,
  // layer 1/512 m on each side, so the fouled tube is 0.06640625 m.
  struct Case {
    float tube, tip, pitch, layer, spacing;
    int code;
    const char* message;  // nullptr: none
    const char* why;
  };
  // Each row lets one gap test decide. In the fin-tip rows the tube of 0.05 m grows to at most
  // 0.054 m and stays clear of the pitch, while the tip of 0.0625 m grows to 0.06640625 m with the
  // thinner layer, equal to the pitch, and to 0.0665 m with the layer of 0.002 m.
  const Case cases[] = {
      {0.0254f, 0.0254f, 0.0264f, 0.0006f, 0.01f, 8, "FOULING LAYER ( 0.600 MM)",
       "a fouled tube of 0.0266 m over a pitch of 0.0264 m"},
      {0.0625f, 0.0625f, 0.06640625f, 0.001953125f, 0.01f, 8, "BETWEEN TUBES",
       "the tube test fires at equality"},
      {0.0625f, 0.0625f, 0.06640625f, 0.0f, 0.01f, 8, nullptr, "clean, the same tube passes"},
      {0.05f, 0.0625f, 0.06640625f, 0.001953125f, 0.01f, 1, nullptr,
       "the fin-tip test is strict: a tip equal to the pitch passes"},
      {0.05f, 0.0625f, 0.06640625f, 0.002f, 0.01f, 1, "BETWEEN THE FIN TIPS",
       "a tip above the pitch"},
      {0.05f, 0.0625f, 0.06640625f, 0.002f, 0.01f, 7, nullptr, "plate fins have no fin-tip test"},
      {0.05f, 0.05f, 0.06640625f, 0.00105f, 0.0021f, 1, "BETWEEN THE FINS",
       "a fin spacing of 0.0021 m closed to 0"},
      {0.05f, 0.05f, 0.06640625f, 0.000995f, 0.0021f, 1, nullptr,
       "a fin spacing closed to 1.1E-5 m stays open"},
      {0.05f, 0.05f, 0.06640625f, 0.00105f, 0.0021f, 8, nullptr, "plain tubes have no fin spacing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Opening the unit again empties it; otherwise printed would still find the message of an
    // earlier case.
    platform::openUnitMemory(kWarningsUnit, "warnings");
    soundBundle();
    qgtube.DITUEQ(1) = c.tube;
    qgtube.DIFNRQ(1) = c.tube;
    qgtube.DIFNTQ(1) = c.tip;
    qgtube.YDTUPQ = c.pitch;
    // Far wider than any tube in the table, so that only the transverse pitch can close the gap
    // between tubes.
    qgtube.DDTUPQ = 0.1f;
    qgtube.JTPFNQ(1) = c.code;
    qgtube.ZDFNSQ(1) = c.spacing;
    qxfoul.DDAF1Q = c.layer;
    const int status = run();
    EXPECT_EQ(status, c.message ? 1 : 2);
    EXPECT_EQ(c.message != nullptr, printed("X-SIDE FLOW AREA"));
    if (c.message) {
      EXPECT_TRUE(printed(c.message));
      EXPECT_EQ(qxfoul.DIAFEQ(1), kNotWritten) << "the loop ends at row 0";
    } else {
      EXPECT_NE(qxfoul.DIAFEQ(10), kNotWritten);
    }
  }
  // Through the diagonal pitch as well.
  soundBundle();
  qgtube.DDTUPQ = 0.0254f;
  EXPECT_EQ(run(), 1);
}

TEST_F(FoulingSetup, AHundredRowsFillTheRowArrays) {
  // The range check of the input allows at most 100 rows (item 105.2).
  qgbund.NTURWQ = NTURWA;
  qgtube.NFNLRQ(1) = NTURWA;
  qxfoul.DDAF1Q = 0.0001f;
  EXPECT_EQ(run(), 2);
  // Rows count from 0, so NTURWA is the index of the last row. Two layers of 0.0001 m give 0.0254
  // + 0.0002 = 0.0256 m.
  EXPECT_FLOAT_EQ(qxfoul.DIAFEQ(NTURWA), 0.0256f);
  EXPECT_FLOAT_EQ(qxfoul.ZDAFSQ(NTURWA), 0.0019f);
}

TEST_F(FoulingSetup, MonitorBlockTracesTheGapTestsAndTheRowArrays) {
  qgbund.NTURWQ = 2;
  qgtube.NFNLRQ(1) = 2;
  qxfoul.DDAF1Q = 0.0001f;
  EXPECT_EQ(run(1, 1), 2);
  const std::vector<std::string> lines = records(kMonitorUnit);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], " SUBROUTINE IFOULX - MONITOR LEVEL CALCULATIONS");
  EXPECT_EQ(lines[2], "      FCHECK     FCHCKD     FCHCKT");
  EXPECT_EQ(lines[3], "  2.5600E-02 0.0000E+00 0.0000E+00") << "row 0 after the tube test";
  // The first column is used again by this test: 0.05715 + 0.0002 = 0.05735 m replaces the 0.0256
  // m of the tube.
  EXPECT_EQ(lines[5], "  5.7350E-02 0.0000E+00 0.0000E+00") << "and after the fin-tip test";
  // Gives the position of the first record equal to the whole text, or lines.size() when there is
  // none, so a comparison with the size tests for presence.
  const auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  EXPECT_LT(at(" INPUT DATA"), at(" CONTROL DATA"));
  EXPECT_LT(at(" CONTROL DATA"), at(" OUTPUT DATA"));
  const auto ddafr = static_cast<std::size_t>(at(" DDAFR"));
  ASSERT_LT(ddafr + 2, lines.size());
  EXPECT_EQ(lines[ddafr + 1], "             0         1         2");
  EXPECT_EQ(lines[ddafr + 2], "    0    1.000E-04 1.000E-04 1.000E-04");
  EXPECT_LT(static_cast<std::size_t>(at(" ZDAFT")), lines.size());
  EXPECT_EQ(lines[lines.size() - 2], "      STATUS");
  EXPECT_EQ(lines.back(), "           2");
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), 80u) << line;

  // Level 7 off: nothing on the monitor.
  platform::openUnitMemory(kMonitorUnit, "monitor");
  EXPECT_EQ(run(2, 1), 2);
  EXPECT_TRUE(records(kMonitorUnit).empty());
}

// ------------------------------------------------------------ radiation

// Stream 2 of the property package: nitrogen (28) with the given mole
// fractions of water (18) and carbon dioxide (44).
void xsideGas(float water, float carbonDioxide) {
  // ICOMP1 and ICOMPN are the first and last compound of a stream, and ZFEED is indexed by
  // compound, then stream. Stream 2 takes compounds 1 to 3, stream 1 compound 2 alone.
  ppstrd.ICOMP1(2) = 1;
  ppstrd.ICOMPN(2) = 3;
  ppcmpd.MOLWT(1) = 28.013f;
  ppcmpd.MOLWT(2) = 18.015f;
  ppcmpd.MOLWT(3) = 44.01f;
  ppstrd.ZFEED(1, 2) = 1.0f - water - carbonDioxide;
  ppstrd.ZFEED(2, 2) = water;
  ppstrd.ZFEED(3, 2) = carbonDioxide;
  // The tube-side stream is all water: its content must not be taken.
  ppstrd.ICOMP1(1) = 2;
  ppstrd.ICOMPN(1) = 2;
  ppstrd.ZFEED(2, 1) = 1.0f;
}

TEST_F(FoulingSetup, RadiationIsSwitchedOffWhereItCannotBeCalculated) {
  struct Case {
    int type, radiation;
    float t, water, co2;
    int message;  // 0: none
    int radiationAfter;
    float wantWater, wantCo2;
    const char* why;
  };
  // A case gives one message at most: a gas at 650 K without water or carbon dioxide is reported
  // as too cold, 3043, and not as lacking them, 3042. Its contents return as 0 when the routine
  // switches radiation off, but are kept when radiation was off on entry.
  const Case cases[] = {
      {1, 1, 700.0f, 0.0f, 0.0f, 3041, 2, 0.0f, 0.0f, "dry air"},
      {2, 1, 300.0f, 0.0f, 0.0f, 3041, 2, 0.0f, 0.0f, "humid air"},
      {2, 2, 300.0f, 0.1f, 0.1f, 0, 2, 0.0f, 0.0f, "air without radiation: contents 0"},
      {3, 1, 700.0f, 0.0f, 0.0f, 3042, 2, 0.0f, 0.0f, "a gas at 700 K without H2O or CO2"},
      {3, 1, 650.0f, 0.0f, 0.0f, 3043, 2, 0.0f, 0.0f, "the same gas at 650 K"},
      {3, 1, 673.15f, 0.1f, 0.1f, 3043, 2, 0.0f, 0.0f, "400 deg C itself is too cold"},
      {3, 1, 700.0f, 0.08f, 0.12f, 0, 1, 0.08f, 0.12f, "flue gas: contents of stream 2"},
      {3, 1, 700.0f, 0.0f, 0.12f, 0, 1, 0.0f, 0.12f, "carbon dioxide alone radiates"},
      {3, 2, 650.0f, 0.08f, 0.12f, 0, 2, 0.08f, 0.12f, "radiation off: contents kept"},
      {4, 1, 650.0f, 0.0f, 0.0f, 0, 1, 0.0f, 0.0f,
       "another gas type below 400 deg C is not tested for its temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetCommons();
    xsideGas(c.water, c.co2);
    // No mole fraction can be 9, so a value the routine does not set shows up, also where 0 is
    // expected.
    xsideRadiation.FNWARQ = 9.0f;
    xsideRadiation.FNCARQ = 9.0f;
    qcntrl.JPHARQ = c.type;
    qcntrl.JSWXRQ = c.radiation;
    uarinl.TTARIU = c.t;
    {
      // The inner block ends the life of the traps object before the checks, so that it covers the
      // routine alone.
      const platform::test::FpTraps traps;
      IRADXS();
    }
    EXPECT_EQ(qcntrl.JSWXRQ, c.radiationAfter);
    for (int n : {3041, 3042, 3043})
      EXPECT_EQ(occurrences(n), n == c.message ? 1 : 0) << n;
    EXPECT_FLOAT_EQ(xsideRadiation.FNWARQ, c.wantWater);
    EXPECT_FLOAT_EQ(xsideRadiation.FNCARQ, c.wantCo2);
  }
}

// ------------------------------------------------------------ humidity trace

TEST_F(FoulingSetup, HumidityTraceWritesItsTwoBlocksByTheirLevels) {
  qpbund.GHUMIQ(1) = 0.01f;
  qpbund.GHUMIQ(2) = 60.0f;
  qpbund.JHUMIQ(1) = 1;
  qpbund.JHUMIQ(2) = 2;
  // 101325 lies halfway between 1.0132E+05 and 1.0133E+05, so the record expected below relies on
  // the tie going to the even digit.
  uarinl.PSARIU = 101325.0f;
  uarinl.TTARIU = 303.15f;
  uarinl.GHARIU = 0.0123f;
  uarout.PSAROU = 101200.0f;
  uarout.TTAROU = 318.15f;
  uarout.GHAROU = 0.0123f;
  qdvice.MLNPRQ = 16;
  qmontr.JMNTRQ(6) = 1;
  qmontr.JMNTRQ(10) = 1;
  int status = 2;
  IDHMID(status);
  EXPECT_EQ(status, 2);
  const std::vector<std::string> expected{
      "",
      " S/R IDHMID INPUT TRACE",
      "   GHUMIQ(1)  GHUMIQ(2)     PSARIU     TTARIU     PSAROU     TTAROU",
      "  1.0000E-02 6.0000E+01 1.0132E+05 3.0315E+02 1.0120E+05 3.1815E+02",
      "      MONTRQ     MLNPRQ  JMNTRQ(6) JMNTRQ(10)  JHUMIQ(1)  JHUMIQ(2)",
      "          62         16          1          1          1          2",
      "",
      " S/R IDHMID MONITOR OUTPUT",
      "      GHARIU     GHAROU     STATUS",
      "  1.2300E-02 1.2300E-02          2",
  };
  EXPECT_EQ(records(kMonitorUnit), expected);

  // Without a fresh unit the ten records of the first call would be counted along with the four of
  // the output block: a blank, the title, the names and the values.
  platform::openUnitMemory(kMonitorUnit, "monitor");
  qmontr.JMNTRQ(6) = 2;
  IDHMID(status);
  EXPECT_EQ(records(kMonitorUnit).size(), 4u) << "only the output block";
}

}  // namespace fouling_setup_test
}  // namespace keld::engine
