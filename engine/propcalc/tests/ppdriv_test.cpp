// The property package driver PPDRIV and its table generation: the streams it
// treats, the temperature ranges of the generated tables, the routes of the
// calculated levels, the error flow, the closing lines and, for two complete
// cases, golden printouts of the whole driver output.
//
// The golden files in tests/golden/ (ppdriv_*.printout.txt, ppdriv_*.pad.txt)
// were checked by hand against the message and printout layouts once and are
// compared exactly. After an intended change of the driver's printout,
// rewrite them with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/propcalc/keld_engine_propcalc_tests --gtest_filter='PropertyDriverGolden.*'
//
// and review the diff before committing it.

#include "engine/propcalc/ppdriv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppcprp.h"
#include "engine/propcalc/ppnelc.h"
#include "engine/propcalc/ppvapr.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/golden_file.h"

namespace keld::engine {
namespace ppdriv_test {

using namespace fixtures;
namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr float kBar = 1.0e5f;

// One call of the driver as the input phase makes it: the caller's streams
// with their composition basis, amounts (rows per stream, stream by stream)
// and pressures, the case's end temperatures, printout mode 1 on the test's
// printout unit in units system 4 unless a test changes the control record.
// The scratch pad is the package's own unit, opened as a memory unit.
struct DriverCall {
  DriverControl ctl;
  int rows = 1;
  std::vector<int> basis{0};
  std::vector<float> amount{1.0f};
  std::vector<float> pressure{5.0f * kBar};
  float t1 = 250.0f;
  float t2 = 420.0f;
  MessageCounts status;

  DriverCall() {
    ctl.fill(0);
    ctl(1) = kGenPrintUnit;
    ctl(3) = 60;
    ctl(4) = 1;
    ctl(5) = 4;
    ctl(6) = 1;
    status.fill(0);
  }
  int streams() const { return static_cast<int>(pressure.size()); }
};

void runDriver(DriverCall& d) {
  if (!io::isOpen(kUnitPROPAD)) io::openUnitMemory(kUnitPROPAD, "scratch pad");
  PPDRIV(d.ctl, d.rows, d.streams(), d.basis, d.amount, d.pressure, d.t1, d.t2, "KELD6", d.status);
}

// The records of the driver's printout (the caller's unit in mode 1) and of
// its scratch pad.
Lines printout(const DriverCall& d) { return unitRecords(d.ctl(4) == 1 ? d.ctl(1) : kUnitPROPFI); }
Lines pad() { return unitRecords(kUnitPROPAD); }

std::size_t countStarting(const Lines& lines, const std::string& start) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}
std::size_t countHolding(const Lines& lines, const std::string& part) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

const std::string kClean = " *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS";
const std::string kSuccess = " *** NORV PHYSICAL PROPERTY PACKAGE SUCCESSFULLY TERMINATED ";
const std::string kFailure =
    " *** EXECUTION OF NORV PHYSICAL PROPERTY PACKAGE TERMINATED BECAUSE OF FATAL ERRORS";

// Reads the lines of a case, with the forty-component databank's tables
// installed for its components.
void startCase(GenerationCase& g, const Lines& lines) {
  startGeneration(g, {}, lines);
  installNel40Tables();
}

// Codes of the forty-component databank.
constexpr int kWater = 1;
constexpr int kNitrogen = 5;
constexpr int kPropane = 17;
constexpr int kButane = 18;

// Stream 1 of forty-component databank components (source 3) in units
// system 4, one stream set at each pressure of `levels` (bar), of the given
// phase; `more` adds lines to each stream set. Each component takes the
// caller's amount of its input column.
Lines databankStream(const std::vector<int>& codes, int phase,
                     const std::vector<std::string>& levels, const Lines& more = {}) {
  Lines lines;
  for (const std::string& bar : levels) {
    lines.push_back("301 S    4 DATABANK STREAM");
    lines.push_back("302 1 " + std::to_string(codes.size()) + " " + std::to_string(phase) + " 3" +
                    (codes.size() == 1 ? " " + std::to_string(codes[0]) : ""));
    lines.push_back("303 " + bar);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  if (codes.size() > 1) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      lines.push_back("401 C    4 COMPONENT");
      lines.push_back("402 1 " + std::to_string(i + 1) + " " + std::to_string(phase) + " 3 " +
                      std::to_string(codes[i]) + " 1");
    }
  }
  return lines;
}

// The lines of stream 1 followed by the two components of the fixtures
// (LIGHT and HEAVY, from input).
Lines withTwoComponents(Lines stream) {
  stream.insert(stream.end(), kTwoComponentLines.begin(), kTwoComponentLines.end());
  return stream;
}

// Calculated levels of the two-component stream at 5 and 20 bar.
const Lines kTwoComponentsAt5And20Bar = {
    "301 S    4 TWO COMPONENTS AT 5 BAR",  "302 1 2 2 3", "303 5 * * 250 420",
    "301 S    4 TWO COMPONENTS AT 20 BAR", "302 1 2 2 3", "303 20 * * 250 420",
};

void twoComponentCall(DriverCall& d) {
  d.rows = 2;
  d.amount = {0.4f, 0.6f};
}

// The 5-bar level of the mixture of the fixtures from input, its curve given
// as specific enthalpies or as the heat released from hot to cold by a flow
// of 7200 kg/h (2 kg/s): Q = 2 kg/s (500 kJ/kg - h).
const Lines kMixtureTables = {
    "304 1",
    "311 250 275 300 330 360",
    "312 600 575 550 520 490",
    "313 2.0 2.05 2.1 2.2 2.3",
    "314 0.4 0.3 0.22 0.16 0.12",
    "315 0.13 0.125 0.12 0.11 0.10",
    "331 300 330 360 390 420",
    "332 16.04 14.58 13.36 12.34 11.46",
    "333 1.7 1.8 1.9 2.0 2.1",
    "334 0.0080 0.0086 0.0092 0.0098 0.0104",
    "335 0.017 0.019 0.021 0.023 0.025",
};
const Lines kSpecificEnthalpies = {
    "301 S    4 MIXTURE AT 5 BAR",
    "302 1 * 2 1",
    "303 5 * 80 200 450",
    "321 250 275 300 315 330 345 360 390 420",
    "322 -100 -50 0 120 230 320 380 440 500",
    "323 0 0 0 0.3 0.6 0.85 1 1 1",
};
const Lines kHeatReleased = {
    "301 S    4 MIXTURE AT 5 BAR",
    "302 1 * 2 1",
    "303 5 7200 80 200 450",
    "321 420 390 360 345 330 315 300 275 250",
    "322 0 120 240 360 540 760 1000 1100 1200",
    "323 1 1 1 0.85 0.6 0.3 0 0 0",
};

Lines withMixtureTables(Lines curve) {
  curve.insert(curve.end(), kMixtureTables.begin(), kMixtureTables.end());
  return curve;
}

// A liquid oil from input whose stream set gives no pressure: its level
// takes the caller's pressure.
const Lines kOilWithoutPressure = {
    "301 S    4 OIL", "302 1 * 0 1", "303 * * 250 250 400", "304 1",         "311 300 350",
    "312 900 860",    "313 2.0 2.4", "314 1.0 0.5",         "315 0.13 0.12",
};

std::string pressureError(int s) {
  return " *** ERROR P16 *** SYSTEM PRESSURE FOR STREAM" + std::string(s < 10 ? " " : "") +
         std::to_string(s) + " IS ZERO";
}

// Streams the caller does not supply have no pressure: each is reported and
// takes 1 bar, which the stream set the data checks make for it shows.
TEST(PropertyDriver, StreamsBeyondTheCallersCountHaveNoPressure) {
  struct Case {
    int count;  // KPPCTL(6)
    int reverse;
    std::vector<float> pressure;
    std::vector<int> missing;  // package streams reported
    const char* why;
  };
  const std::vector<int> twoTo15 = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const Case cases[] = {
      {0, 0, {3.0f * kBar}, twoTo15, "a count of 0 treats 15 streams"},
      {16, 0, {3.0f * kBar}, twoTo15, "a count above 15 treats 15 streams"},
      {3, 0, {3.0f * kBar}, {2, 3}, "three streams, one supplied"},
      {2, 0, {3.0f * kBar, 0.05f}, {2}, "a pressure below 0.1 N/m2 is none"},
      {2, 1, {0.0f, 3.0f * kBar}, {2}, "in reverse order stream 1 is the caller's 2"},
      {2, 1, {7.0f * kBar, 3.0f * kBar}, {}, "reverse order, both given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, kOilWithoutPressure);
    DriverCall d;
    d.ctl(6) = c.count;
    d.ctl(7) = c.reverse;
    d.pressure = c.pressure;
    d.basis.assign(c.pressure.size(), 0);
    d.amount.assign(c.pressure.size(), 1.0f);
    runDriver(d);
    const Lines msgs = pad();
    for (int s = 1; s <= kPpStreams; ++s) {
      const bool missing = std::find(c.missing.begin(), c.missing.end(), s) != c.missing.end();
      EXPECT_EQ(countStarting(msgs, pressureError(s)), missing ? 1u : 0u) << "stream " << s;
      if (missing) {
        EXPECT_EQ(pplevd.PLEVEL(ppstrd.LEVRNG(1, s)), 1.0f * kBar) << "stream " << s;
      }
    }
    EXPECT_EQ(countStarting(msgs, " *** ERROR P16 ***"), c.missing.size());
    EXPECT_EQ(pplevd.PLEVEL(ppstrd.LEVRNG(1, 1)), 3.0f * kBar) << "the oil's pressure, every case";
    io::closeAllUnits();
  }
}

// Every table of level L, to compare two runs.
std::vector<float> levelTables(int L) {
  std::vector<float> v;
  for (int k = 1; k <= pplevd.IBUBDW(3, L); ++k)
    for (int j = 1; j <= 3; ++j)
      v.push_back(pptabs.THXTAB(k, j, L));
  for (int k = 1; k <= pplevd.NLQPTS(L); ++k)
    for (int j = 1; j <= 6; ++j)
      v.push_back(pptabs.LIQTAB(k, j, L));
  for (int k = 1; k <= pplevd.NVPPTS(L); ++k)
    for (int j = 1; j <= 5; ++j)
      v.push_back(pptabs.VAPTAB(k, j, L));
  return v;
}

// The default range of the calculated tables is the case's two temperatures
// in either order, its upper end cut to 1473.15 K. The default is set after
// the data checks, which clear the level data: set before them, the range
// would be lost and the fallback to the case's temperatures would not cut.
TEST(PropertyDriver, TableRangeIsTheCasesTemperaturesInEitherOrder) {
  struct Case {
    float t1, t2;
    float lo, hi;
    const char* why;
  };
  const Case cases[] = {
      {250.0f, 900.0f, 250.0f, 900.0f, "within the limit"},
      {250.0f, 1600.0f, 250.0f, 1473.15f, "the upper end cut to 1473.15 K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<float> tables[2];
    for (int order = 0; order < 2; ++order) {
      GenerationCase g;
      startCase(g, databankStream({kNitrogen}, 1, {"5"}));
      DriverCall d;
      d.t1 = order == 0 ? c.t1 : c.t2;
      d.t2 = order == 0 ? c.t2 : c.t1;
      runDriver(d);
      ASSERT_EQ(d.status(1), 0);
      EXPECT_EQ(pplevd.TRANGE(1, 1), c.lo);
      EXPECT_EQ(pplevd.TRANGE(2, 1), c.hi);
      const int n = pplevd.NVPPTS(1);
      ASSERT_GT(n, 1);
      EXPECT_EQ(pptabs.VAPTAB(1, 1, 1), c.lo) << "the vapour table starts at the lower end";
      EXPECT_NEAR(pptabs.VAPTAB(n, 1, 1), c.hi, 1.0e-3f) << "and ends at the upper one";
      tables[order] = levelTables(1);
      io::closeAllUnits();
    }
    EXPECT_EQ(tables[0], tables[1]) << "the same tables whichever temperature comes first";
  }
}

// A vapour-only stream of one databank component, named by its formula and
// given only by its stream number and phase (the source defaults to the
// databank): its component has an ideal-gas table but no saturated-liquid
// table and no correlation, and is non-condensable. The driver completes it
// and makes the level's tables with the traps on, and the component keeps
// the databank's lower temperature (cyclohexane's triple point, 279.47 K:
// CoolProp 6.6.0, /work/shared/reference/components/constants.csv).
TEST(PropertyDriver, VapourOnlyDatabankStreamWithoutFurtherLines) {
  const platform::test::FpTraps traps;
  GenerationCase g;
  startCase(g, {"301 STRE S C6H12GLYCOL", "302 1 * 1"});
  DriverCall d;
  d.pressure = {4.65f * kBar};
  d.t1 = 303.15f;
  d.t2 = 368.15f;
  runDriver(d);
  EXPECT_EQ(d.status(1), 0);
  EXPECT_EQ(countStarting(pad(), " *** ERROR"), 0u);
  EXPECT_EQ(ppcmpd.KCCODE(1), 30) << "cyclohexane";
  EXPECT_EQ(ppcmpd.NCTPTS(1), 0);
  EXPECT_EQ(ppcmpd.KVPSRC(1), 1);
  EXPECT_NEAR(ppcmpd.TVPLOW(1), 279.47f, 0.2f);
  ASSERT_EQ(pplevd.KPHASE(1), 1);
  ASSERT_GT(pplevd.NVPPTS(1), 1);
  for (int k = 1; k <= pplevd.NVPPTS(1); ++k) {
    // Between the ideal gas (Z = 1) and Z = 0.5 at 4.65 bar.
    const float t = pptabs.VAPTAB(k, 1, 1);
    const float ideal = 4.65f * kBar * 84.16f / (8314.46f * t);
    EXPECT_GT(pptabs.VAPTAB(k, 2, 1), ideal) << "row " << k;
    EXPECT_LT(pptabs.VAPTAB(k, 2, 1), 2.0f * ideal) << "row " << k;
  }
  io::closeAllUnits();
}

// A two-phase databank mixture whose second component is given as vapour
// only: that component is non-condensable, so it stays out of the liquid,
// whose properties are the first component's; with the traps on.
TEST(PropertyDriver, VapourOnlyComponentOfATwoPhaseStreamStaysOutOfTheLiquid) {
  const platform::test::FpTraps traps;
  GenerationCase g;
  startCase(g,
            {"301 S    4 LPG", "302 1 2 2 3", "303 12.25 * * 293.15 373.15", "401 C    4 PROPANE",
             "402 1 1 2 3 17 -6000", "401 C    4 N-BUTANE", "402 1 2 1 3 18 -6000"});
  DriverCall d;
  twoComponentCall(d);
  d.pressure = {12.25f * kBar};
  d.t1 = 293.15f;
  d.t2 = 373.15f;
  runDriver(d);
  EXPECT_EQ(d.status(1), 0);
  EXPECT_EQ(ppcmpd.KVPSRC(1), 2);
  EXPECT_EQ(ppcmpd.KVPSRC(2), 1);
  ASSERT_GT(pplevd.NLQPTS(1), 0);
  for (int k = 1; k <= pplevd.NLQPTS(1); ++k) {
    const float rho = pptabs.LIQTAB(k, 2, 1);
    EXPECT_GT(rho, 300.0f) << "row " << k;
    EXPECT_LT(rho, 600.0f) << "row " << k << ": propane's liquid, not butane's";
  }
  io::closeAllUnits();
}

// A databank component takes its vapour pressures from the databank's
// table: a correlation the input gave its set, which no check of a databank
// set sees, is not used (coefficients far outside every permitted range
// here), with the traps on.
TEST(PropertyDriver, DatabankComponentIgnoresTheInputsCorrelation) {
  const platform::test::FpTraps traps;
  float pressure[2] = {0.0f, 0.0f};
  for (const bool withCorrelation : {false, true}) {
    SCOPED_TRACE(withCorrelation ? "with line 405" : "without line 405");
    Lines lines = databankStream({kPropane, kButane}, 2, {"12.25"});
    if (withCorrelation) {
      const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("402 1 1 ", 0) == 0;
      });
      ASSERT_NE(first, lines.end());
      lines.insert(first + 1, "405 77.53 95.636 113.742");
    }
    GenerationCase g;
    startCase(g, lines);
    DriverCall d;
    twoComponentCall(d);
    d.pressure = {12.25f * kBar};
    d.t1 = 293.15f;
    d.t2 = 373.15f;
    runDriver(d);
    EXPECT_EQ(d.status(1), 0);
    EXPECT_FALSE(VALSET(ppcmpd.VPCOFA(1)));
    EXPECT_GT(pplevd.IBUBDW(3, 1), 1) << "the level has its tables";
    float t = 300.0f;
    PPVAPR(1, kVapourPressure, t, pressure[withCorrelation ? 1 : 0]);
    io::closeAllUnits();
  }
  EXPECT_EQ(pressure[1], pressure[0]);
  EXPECT_GT(pressure[0], 5.0f * kBar) << "propane at 300 K, about 10 bar";
  EXPECT_LT(pressure[0], 15.0f * kBar);
}

// A single-phase level between two two-phase levels of a stream leaves no
// bubble or dew point to continue from: the level after it starts afresh,
// as the same level alone would, and gets the same envelope; with the traps
// on.
TEST(PropertyDriver, TwoPhaseLevelAfterASinglePhaseLevelStartsAfresh) {
  const platform::test::FpTraps traps;
  const Lines components = {"401 C    4 PROPANE", "402 1 1 2 3 17 1", "401 C    4 N-BUTANE",
                            "402 1 2 2 3 18 1"};
  const Lines alone = {"301 S    4 LPG", "302 1 2 2 3", "303 12.25"};
  const Lines three = {"301 S    4 LPG", "302 1 2 2 3", "303 4.65",
                       "301 S    4 LPG", "302 1 2 0 3", "303 5",
                       "301 S    4 LPG", "302 1 2 2 3", "303 12.25"};
  struct Envelope {
    float tb, td, dtb, dtd;
  };
  auto envelope = [&](const Lines& levels, int L) {
    Lines lines = levels;
    lines.insert(lines.end(), components.begin(), components.end());
    GenerationCase g;
    startCase(g, lines);
    DriverCall d;
    twoComponentCall(d);
    d.amount = {0.5f, 0.5f};
    d.pressure = {12.25f * kBar};
    d.t1 = 293.15f;
    d.t2 = 373.15f;
    runDriver(d);
    EXPECT_EQ(d.status(1), 0);
    EXPECT_EQ(pplevd.KPHASE(L), 2);
    const Envelope e{pptabs.THXTAB(pplevd.IBUBDW(1, L), 1, L),
                     pptabs.THXTAB(pplevd.IBUBDW(2, L), 1, L), pptabs.DTDLNP(1, L),
                     pptabs.DTDLNP(2, L)};
    io::closeAllUnits();
    return e;
  };
  const Envelope a = envelope(alone, 1);
  const Envelope b = envelope(three, 3);
  EXPECT_LT(a.tb, a.td);
  EXPECT_GT(a.dtb, 0.0f);
  EXPECT_GT(a.dtd, 0.0f);
  EXPECT_EQ(b.tb, a.tb);
  EXPECT_EQ(b.td, a.td);
  EXPECT_EQ(b.dtb, a.dtb);
  EXPECT_EQ(b.dtd, a.dtd);
}

// A calculated two-phase level of a stream whose later level is vapour only:
// the stream's liquid and vapour table ranges hold the two-phase level, whose
// tables are generated although its curve is not given, so that its phase
// molar masses read its own vapour (before, only the later level's, not yet
// made); with the traps on.
TEST(PropertyDriver, CalculatedTwoPhaseLevelIsInTheStreamsTableRanges) {
  const platform::test::FpTraps traps;
  GenerationCase g;
  startCase(g,
            {"301 S    4 LPG", "302 1 2 2 3", "303 5", "301 S    4 LPG", "302 1 2 1 3", "303 0.95",
             "401 C    4 PROPANE", "402 1 1 2 3 17 1", "401 C    4 N-BUTANE", "402 1 2 2 3 18 1"});
  DriverCall d;
  twoComponentCall(d);
  d.amount = {0.5f, 0.5f};
  d.pressure = {5.0f * kBar};
  d.t1 = 250.0f;
  d.t2 = 350.0f;
  runDriver(d);
  EXPECT_EQ(d.status(1), 0);
  for (int k = 3; k <= 5; k += 2)
    EXPECT_EQ(ppstrd.LEVRNG(k, 1), 1) << "first level of range " << k;
  EXPECT_EQ(ppstrd.LEVRNG(6, 1), 2);
  ASSERT_EQ(pplevd.KPHASE(1), 2);
  EXPECT_GT(pplevd.NVPPTS(1), 1);
  io::closeAllUnits();
}

// A pure liquid from the databank ends its tables at its boiling point, when
// that lies below the case's upper temperature or less than 1 K above it.
TEST(PropertyDriver, PureDatabankLiquidEndsAtItsBoilingPoint) {
  const float p = 101325.0f;
  // The boiling point the driver compares with, from the component's table.
  float ts = 0.0f;
  {
    GenerationCase g;
    startCase(g, databankStream({kWater}, 0, {"1.01325"}));
    checkPropertyData(g, 1, p);
    float pp = p;
    PPVAPR(1, kSatTempFromTable, ts, pp);
  }
  // Normal boiling point of water 373.1243 K (CoolProp 6.6.0,
  // /work/shared/reference/components/constants.csv); the component table
  // interpolates ln p linearly in 1/T between points 14 K apart.
  ASSERT_NEAR(ts, 373.1243f, 0.1f);

  struct Case {
    float t1, t2;
    float lo, hi;
    bool warned;
    const char* why;
  };
  const Case cases[] = {
      {280.0f, 420.0f, 280.0f, ts, true, "boiling point below the upper temperature"},
      {280.0f, ts - 0.5f, 280.0f, ts, true, "boiling point less than 1 K above it"},
      {280.0f, ts - 1.5f, 280.0f, ts - 1.5f, false, "boiling point 1.5 K above it"},
      {ts - 0.5f, 420.0f, ts - 1.0f, ts, true, "the range starts 1 K below the boiling point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, databankStream({kWater}, 0, {"1.01325"}));
    checkPropertyData(g, 1, p);
    g.amount(1, 1) = 1.0f;
    const TableGeneration work = generateLevels(g, 1, c.t1, c.t2);
    EXPECT_EQ(g.counts(1), 0);
    EXPECT_FLOAT_EQ(work.range(1, 1), c.lo);
    EXPECT_FLOAT_EQ(work.range(2, 1), c.hi);
    EXPECT_EQ(
        recordsStartingWith(kGenPadUnit, " ** WARNING P37 ** STREAM 1 IS A PURE LIQUID").size(),
        c.warned ? 1u : 0u);
    EXPECT_NEAR(pptabs.LIQTAB(pplevd.NLQPTS(1), 1, 1), c.hi, 1.0e-3f) << "the liquid table's end";
    io::closeAllUnits();
  }
}

std::string mixingWarning(int set) {
  return " ** WARNING P36 ** NORV MIXING RULES USED FOR STREAM 1 (SET" +
         std::string(set < 10 ? " " : "") + std::to_string(set) + " OF STREAM DATA)";
}

// A databank stream falls back to the own mixing rules where the databank's
// rules are not to be trusted: tables beyond 1000 K, a level at 1000 bar, or
// a liquid below 0.9 of a component's lowest vapour-pressure temperature
// (unless the user chose the mixing rules). Each level that falls back says
// so once.
TEST(PropertyDriver, FallbackToTheOwnMixingRulesIsWarnedOncePerLevel) {
  struct Case {
    Lines lines;
    int rows;  // components, in equal amounts
    float t1, t2;
    std::vector<int> fallback;  // levels that fall back
    const char* why;
  };
  const Case cases[] = {
      {databankStream({kNitrogen}, 1, {"5", "10"}),
       1,
       250.0f,
       1600.0f,
       {1, 2},
       "tables beyond 1000 K, at both levels"},
      {databankStream({kNitrogen}, 1, {"5", "10"}), 1, 250.0f, 900.0f, {}, "tables up to 900 K"},
      {databankStream({kNitrogen}, 1, {"5", "1000"}),
       1,
       250.0f,
       900.0f,
       {2},
       "the level at 1000 bar"},
      {databankStream({kPropane, kButane}, 2, {"5", "1000"}),
       2,
       250.0f,
       330.0f,
       {2},
       "a databank mixture, its level at 1000 bar"},
      {databankStream({kWater}, 0, {"1.01325"}),
       1,
       200.0f,
       360.0f,
       {1},
       "a liquid from 200 K, below 0.9 of water's lowest temperature"},
      {databankStream({kWater}, 0, {"1.01325"}, {"304 1 * 1"}),
       1,
       200.0f,
       360.0f,
       {},
       "the same with the mixing rules chosen"},
      {withTwoComponents({"301 S    4 TWO COMPONENTS AT 5 BAR", "302 1 2 1 3", "303 5"}),
       2,
       250.0f,
       1600.0f,
       {},
       "input components never had the databank's rules"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, c.lines);
    DriverCall d;
    d.t1 = c.t1;
    d.t2 = c.t2;
    d.rows = c.rows;
    d.amount.assign(static_cast<std::size_t>(c.rows), 1.0f / static_cast<float>(c.rows));
    runDriver(d);
    const Lines msgs = pad();
    EXPECT_EQ(d.status(1), 0);
    EXPECT_EQ(countStarting(msgs, " ** WARNING P36 **"), c.fallback.size());
    for (int L = 1; L <= ppstrd.LEVRNG(2, 1); ++L) {
      const bool falls = std::find(c.fallback.begin(), c.fallback.end(), L) != c.fallback.end();
      EXPECT_EQ(countStarting(msgs, mixingWarning(L)), falls ? 1u : 0u) << "level " << L;
      EXPECT_EQ(pplevd.KMIXRL(L) == 4, falls) << "level " << L;
      EXPECT_GT(pplevd.IBUBDW(3, L), 1) << "level " << L << " has its tables";
    }
    io::closeAllUnits();
  }
}

// The scratch pad of a case without errors and warnings closes with a line
// that says so; a warning, or an error, keeps it off.
TEST(PropertyDriver, CleanCaseClosesTheScratchPadWithItsOwnLine) {
  struct Case {
    Lines lines;
    float t1, t2;
    int rows;
    bool clean;
    const char* why;
  };
  const Case cases[] = {
      {withMixtureTables(kSpecificEnthalpies), 250.0f, 420.0f, 1, true, "a mixture from input"},
      {databankStream({kPropane, kButane}, 2, {"5"}), 250.0f, 330.0f, 2, true,
       "a databank mixture"},
      {databankStream({kNitrogen}, 1, {"5"}), 250.0f, 1600.0f, 1, false, "only a warning (P36)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, c.lines);
    DriverCall d;
    d.t1 = c.t1;
    d.t2 = c.t2;
    d.rows = c.rows;
    d.amount.assign(static_cast<std::size_t>(c.rows), 1.0f / static_cast<float>(c.rows));
    runDriver(d);
    EXPECT_EQ(d.status(1), 0);
    EXPECT_EQ(d.status(3) == 0, c.clean);
    const Lines msgs = pad();
    EXPECT_EQ(countStarting(msgs, kClean), c.clean ? 1u : 0u);
    if (c.clean) {
      EXPECT_EQ(msgs.back(), kClean);
    }
    EXPECT_EQ(countStarting(printout(d), kClean), 0u) << "the printout has its closing heading";
    EXPECT_EQ(printout(d).end()[-3], kSuccess);
    io::closeAllUnits();
  }
}

// In printout mode 1 the package prints on the caller's unit and goes on
// with its line count and page number, which come back advanced; otherwise it
// prints on its own results file from page 1 and leaves them alone.
TEST(PropertyDriver, PrintoutModeOneContinuesTheCallersPages) {
  struct Case {
    int mode;
    int unit;
    const char* why;
  };
  const Case cases[] = {
      {1, kGenPrintUnit, "on the caller's unit"},
      {2, kUnitPROPFI, "on the property results file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, withMixtureTables(kSpecificEnthalpies));
    io::openUnitMemory(kUnitPROPFI, "property results");
    DriverCall d;
    d.ctl(4) = c.mode;
    d.ctl(11) = 12;
    d.ctl(12) = 7;
    runDriver(d);
    ASSERT_EQ(d.status(1), 0);
    const Lines out = unitRecords(c.unit);
    EXPECT_EQ(unitRecords(c.mode == 1 ? kUnitPROPFI : kGenPrintUnit).size(), 0u);
    const std::size_t pages = countStarting(out, "1 NORV PHYSICAL PROPERTY PACKAGE");
    ASSERT_GE(pages, 2u);
    const int first = c.mode == 1 ? 8 : 1;
    EXPECT_EQ(countHolding(out, std::string("PAGE  P0") + std::to_string(first)), 1u);
    if (c.mode == 1) {
      EXPECT_EQ(d.ctl(12), 7 + static_cast<int>(pages)) << "one page on for every heading";
      EXPECT_GT(d.ctl(11), 0);
      EXPECT_LE(d.ctl(11), d.ctl(3));
      EXPECT_NE(d.ctl(11), 12);
    } else {
      EXPECT_EQ(d.ctl(11), 12);
      EXPECT_EQ(d.ctl(12), 7);
    }
    io::closeAllUnits();
  }
}

// Printed stream headings, one per level whose tables were printed.
std::size_t printedLevels(const Lines& out) { return countStarting(out, "  *** STREAM "); }

// An error before the passes (a stream without pressure) or in the first pass
// (no lower temperature for a calculated level) leaves every level without
// tables; the component data and the closing heading are still printed, and
// the closing heading tells of the fatal errors.
TEST(PropertyDriver, ErrorBeforeTheTablesSkipsThemButNotTheListingAndClosing) {
  struct Case {
    float pressure;
    float t1;
    const char* error;  // start of the error line, empty for none
    const char* why;
  };
  const Case cases[] = {
      {0.0f, 250.0f, " *** ERROR P16 *** SYSTEM PRESSURE FOR STREAM 1 IS ZERO",
       "the caller gives the stream no pressure"},
      {5.0f * kBar, 0.0f, " *** ERROR P17 *** LOWER DEFAULT TEMPERATURE IS ZERO",
       "the case's lower temperature is zero"},
      {5.0f * kBar, 250.0f, "", "no error: both levels printed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    // The stream asks for its tables and its component data on the printout
    // (output code 0101 of line 302).
    Lines lines = kTwoComponentsAt5And20Bar;
    for (std::string& line : lines)
      if (line.rfind("302 ", 0) == 0) line += " 0 101";
    startCase(g, withTwoComponents(lines));
    DriverCall d;
    twoComponentCall(d);
    d.pressure = {c.pressure};
    d.t1 = c.t1;
    d.t2 = 480.0f;
    runDriver(d);
    const bool failed = *c.error != '\0';
    const Lines out = printout(d);
    const Lines msgs = pad();
    EXPECT_EQ(d.status(1), failed ? 1 : 0);
    if (failed) {
      EXPECT_EQ(countStarting(msgs, c.error), 1u);
    }
    for (int L = 1; L <= 2; ++L)
      EXPECT_EQ(pplevd.KTABST(L), failed ? 0 : 1) << "level " << L;
    EXPECT_EQ(printedLevels(out), failed ? 0u : 2u);
    EXPECT_EQ(countStarting(out, "  *** COMPONENT  DATA - SET 1:"), 1u);
    EXPECT_EQ(countStarting(out, "  *** COMPONENT  DATA - SET 2:"), 1u);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.end()[-3], failed ? kFailure : kSuccess);
    EXPECT_EQ(countStarting(out, kSuccess) + countStarting(out, kFailure), 1u);
    EXPECT_EQ(out.back(), " " + std::string(78, '='));
    EXPECT_EQ(countStarting(msgs, kClean), 0u);
    io::closeAllUnits();
  }
}

// A component that fails its checks (a databank component named by a name
// the databank does not know: error P14) ends the case with the fatal
// heading, and no component is completed from the data that are not there.
TEST(PropertyDriver, ComponentsThatFailTheirChecksAreNotCompleted) {
  GenerationCase g;
  startCase(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5", "401 C    4 PROPANE",
                "402 1 1 2 3 17 1", "401 C    4 XYLENE", "402 1 2 2 3 * 1"});
  DriverCall d;
  d.rows = 2;
  d.amount = {0.5f, 0.5f};
  runDriver(d);
  EXPECT_EQ(d.status(1), 1);
  const Lines msgs = pad();
  EXPECT_EQ(countStarting(msgs, " *** ERROR P14 ***"), 1u);
  for (const char* completion :
       {" ** WARNING P12 **", " *** ERROR P12 ***", " ** WARNING P13 **", " ** WARNING P56 **"}) {
    EXPECT_EQ(countStarting(msgs, completion), 0u) << completion;
  }
  EXPECT_EQ(ppcmpd.TVPLOW(2), 0.0f) << "the completion would raise it to 0.2";
  EXPECT_EQ(countStarting(printout(d), kFailure), 1u);
  io::closeAllUnits();
}

// Lines of a two-phase stream set of `stream` from input (the mixture of the
// fixtures at 5 bar, moved up by `shift` K at higher pressures). A faulty set
// has two curve points at one enthalpy, which its preparation refuses (P18).
Lines inputSet(int stream, int bar, int shift, bool faulty) {
  const auto t = [&](std::initializer_list<int> v) {
    std::string s;
    for (int x : v)
      s += " " + std::to_string(x + shift);
    return s;
  };
  return {
      "301 S    4 MIXTURE",
      "302 " + std::to_string(stream) + " * 2 1",
      "303 " + std::to_string(bar) + " * 80 200 450",
      "304 1",
      "311" + t({250, 275, 300, 330, 360}),
      "312 600 575 550 520 490",
      "313 2.0 2.05 2.1 2.2 2.3",
      "314 0.4 0.3 0.22 0.16 0.12",
      "315 0.13 0.125 0.12 0.11 0.10",
      "321" + t({250, 275, 300, 315, 330, 345, 360, 390, 420}),
      faulty ? "322 -100 -50 0 120 230 320 380 380 500" : "322 -100 -50 0 120 230 320 380 440 500",
      "323 0 0 0 0.3 0.6 0.85 1 1 1",
      "331" + t({300, 330, 360, 390, 420}),
      "332 16.04 14.58 13.36 12.34 11.46",
      "333 1.7 1.8 1.9 2.0 2.1",
      "334 0.0080 0.0086 0.0092 0.0098 0.0104",
      "335 0.017 0.019 0.021 0.023 0.025",
  };
}

std::string curveError(int set) {
  return std::string(18, ' ') + " CHANGE BY A ONLY MINIMAL AMOUNT (STREAM DATA SET" +
         (set < 10 ? " " : "") + std::to_string(set) + ")";
}

// Streams 1 and 2 with two stream sets each (sets 1 and 2, 3 and 4). After
// an error the remaining levels of the stream are skipped and, the count
// being cumulative, every later stream is prepared at its first level only;
// an error while every level is prepared first also skips all tables.
TEST(PropertyDriver, ErrorInALevelSkipsTheRemainingLevelsOfItsStream) {
  struct Case {
    int prepare;  // KPPCTL(9)
    std::array<bool, 4> faulty;
    std::vector<int> refused;  // sets reported with P18
    std::size_t printed;       // levels whose tables were printed
    const char* why;
  };
  const Case cases[] = {
      {0, {true, true, true, true}, {1, 3}, 0, "every set faulty, prepared first"},
      {1, {true, true, true, true}, {1, 3}, 0, "every set faulty, prepared level by level"},
      {0, {false, true, false, true}, {2}, 0, "second sets faulty, prepared first"},
      {1,
       {false, true, false, true},
       {2},
       1,
       "second sets faulty, level by level: the first level is complete"},
      {1, {false, false, false, false}, {}, 4, "no fault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Lines lines;
    for (int set = 1; set <= 4; ++set) {
      const int stream = set <= 2 ? 1 : 2;
      const bool higher = set % 2 == 0;
      const Lines one = inputSet(stream, higher ? 10 : 5, higher ? 25 : 0,
                                 c.faulty[static_cast<std::size_t>(set - 1)]);
      lines.insert(lines.end(), one.begin(), one.end());
    }
    GenerationCase g;
    startCase(g, lines);
    DriverCall d;
    d.ctl(6) = 2;
    d.ctl(9) = c.prepare;
    d.pressure = {5.0f * kBar, 5.0f * kBar};
    d.basis = {0, 0};
    d.amount = {1.0f, 1.0f};
    runDriver(d);
    const Lines msgs = pad();
    EXPECT_EQ(d.status(1), static_cast<int>(c.refused.size()));
    for (int set = 1; set <= 4; ++set) {
      const bool refused = std::find(c.refused.begin(), c.refused.end(), set) != c.refused.end();
      EXPECT_EQ(countStarting(msgs, curveError(set)), refused ? 1u : 0u) << "set " << set;
    }
    EXPECT_EQ(printedLevels(printout(d)), c.printed);
    io::closeAllUnits();
  }
}

// True when every value of the level's curve and tables is set (not the
// unset marker that the store starts with); the surface tension, which a
// liquid table may leave out, aside.
bool tablesSet(int L) {
  std::vector<float> v;
  for (int k = 1; k <= pplevd.IBUBDW(3, L); ++k)
    for (int j = 1; j <= 3; ++j)
      v.push_back(pptabs.THXTAB(k, j, L));
  for (int k = 1; k <= pplevd.NLQPTS(L); ++k)
    for (int j = 1; j <= 5; ++j)
      v.push_back(pptabs.LIQTAB(k, j, L));
  for (int k = 1; k <= pplevd.NVPPTS(L); ++k)
    for (int j = 1; j <= 5; ++j)
      v.push_back(pptabs.VAPTAB(k, j, L));
  return !v.empty() && std::all_of(v.begin(), v.end(), [](float x) { return VALSET(x); });
}

// A databank mixture: a calculated two-phase level whose route is judged by
// its own dew point. A dew temperature left in /PPBUDW/ by an earlier level
// or stream (here a stale 5000 K) does not send it to the own mixing rules:
// its tables are those of a clean start, not those of the own rules.
TEST(PropertyDriver, RouteOfALevelFollowsItsOwnDewPoint) {
  struct Case {
    float staleDew;
    const char* rules;  // line 304
    const char* why;
  };
  const Case cases[] = {
      {0.0f, "304 1", "a clean start"},
      {5000.0f, "304 1", "a stale dew point of 5000 K"},
      {0.0f, "304 1 * 2", "the own mixing rules chosen"},
  };
  std::vector<float> tables[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startCase(g, databankStream({kPropane, kButane}, 2, {"5"}, {c.rules}));
    checkPropertyData(g, 1, 5.0f * kBar);
    ASSERT_EQ(g.counts(1), 0);
    g.amount(1, 1) = 0.5f;
    g.amount(2, 1) = 0.5f;
    ppbudw.TDEWP = c.staleDew;
    ppbudw.PBDLST = 7.0f * kBar;
    generateLevels(g, 1, 250.0f, 330.0f);
    EXPECT_EQ(g.counts(1), 0);
    EXPECT_EQ(recordsStartingWith(kGenPadUnit, " ** WARNING P36 **").size(), 0u);
    EXPECT_NE(pplevd.KMIXRL(1), 4);
    EXPECT_LT(ppbudw.TDEWP, 330.0f) << "the level's own dew point";
    EXPECT_TRUE(tablesSet(1));
    tables[k] = levelTables(1);
    io::closeAllUnits();
  }
  EXPECT_EQ(tables[1], tables[0]) << "the databank's mixing rules, as from a clean start";
  EXPECT_NE(tables[2], tables[0]) << "the own rules give other tables";
}

// VLE method 6 of a stream set is computed as ideal, as every method code
// without a routine of its own is (the K-value routine keeps code 6 for
// K-values its caller sets, which no level's caller does); with the traps
// on.
TEST(PropertyDriver, VleMethodSixIsComputedAsIdeal) {
  const platform::test::FpTraps traps;
  std::vector<float> tables[2];
  for (const int method : {0, 6}) {
    SCOPED_TRACE(method);
    GenerationCase g;
    startCase(g, databankStream({kPropane, kButane}, 2, {"12.25"},
                                {"303 12.25 * * * * " + std::to_string(method)}));
    DriverCall d;
    twoComponentCall(d);
    d.amount = {0.5f, 0.5f};
    d.pressure = {12.25f * kBar};
    d.t1 = 293.15f;
    d.t2 = 373.15f;
    runDriver(d);
    EXPECT_EQ(d.status(1), 0);
    EXPECT_EQ(pplevd.KVLEMT(1), method) << "the code as given";
    EXPECT_GT(pplevd.IBUBDW(3, 1), 1);
    tables[method == 0 ? 0 : 1] = levelTables(1);
    io::closeAllUnits();
  }
  EXPECT_EQ(tables[1], tables[0]);
}

// Levels of the external package's sources (5, 6) while that package is not
// active take the own phase equilibrium and the own grid properties: the same
// complete tables as the level of source 3, not the empty external entry's.
TEST(PropertyDriver, ExternalSourceLevelsTakeTheOwnGridProperties) {
  std::vector<float> own;
  for (const int source : {3, 5, 6}) {
    SCOPED_TRACE("data source " + std::to_string(source));
    GenerationCase g;
    startCase(g, withTwoComponents({"301 S    4 TWO COMPONENTS AT 5 BAR",
                                    "302 1 2 2 " + std::to_string(source), "303 5 * * 250 420"}));
    ASSERT_NE(packageFiles.ppdsOption, 2);
    DriverCall d;
    twoComponentCall(d);
    runDriver(d);
    EXPECT_EQ(d.status(1), 0);
    EXPECT_EQ(pplevd.KDSRC(1), source);
    EXPECT_EQ(pplevd.KTABST(1), 1);
    ASSERT_GT(pplevd.NLQPTS(1), 1);
    ASSERT_GT(pplevd.NVPPTS(1), 1);
    ASSERT_GT(pplevd.IBUBDW(3, 1), 1);
    EXPECT_TRUE(tablesSet(1));
    if (source == 3) {
      own = levelTables(1);
    } else {
      EXPECT_EQ(levelTables(1), own);
    }
    io::closeAllUnits();
  }
}

// T-H-X code 2 (the user's temperatures as the grid) with a full user
// curve: 24 temperatures every 7 K from 255 K, enthalpies every 10 kJ/kg.
const Lines kUserCurve = {
    "304 2",
    "321 255 262 269 276 283 290 297 304 311 318 325 332",
    "321B 339 346 353 360 367 374",
    "321C 381 388 395 402 409 416",
    "322 10 20 30 40 50 60 70 80 90 100 110 120",
    "322B 130 140 150 160 170 180",
    "322C 190 200 210 220 230 240",
};

// A calculated level with a T-H-X code of 2 hands its points to the user's
// table /PPUTHX/, which holds 24. A curve of more points is refused (P35)
// before anything is handed over, and the stream's later level is skipped.
TEST(PropertyDriver, UserCurveBeyondTheUsersTableIsRefused) {
  struct Case {
    int points;
    bool refused;
    const char* why;
  };
  const Case cases[] = {
      {24, false, "a full user table"},
      {25, true, "one point more than the user table holds"},
      {26, true, "as many points as the level's curve holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    Lines lines = kTwoComponentsAt5And20Bar;
    lines.insert(lines.begin() + 3, kUserCurve.begin(), kUserCurve.end());
    startCase(g, withTwoComponents(lines));
    g.amount(1, 1) = 0.4f;
    g.amount(2, 1) = 0.6f;
    checkPropertyData(g, 1);
    ASSERT_EQ(g.counts(1), 0);
    ASSERT_EQ(pplevd.KTHXCD(1), 2);
    ASSERT_EQ(pplevd.IBUBDW(3, 1), 24);
    // Input gives at most 24 points; the level's curve holds 26.
    for (int k = 25; k <= c.points; ++k) {
      pptabs.THXTAB(k, 1, 1) = 255.0f + 7.0f * static_cast<float>(k - 1);
      pptabs.THXTAB(k, 2, 1) = 1.0e4f * static_cast<float>(k);
      pptabs.THXTAB(k, 3, 1) = kUnset;
    }
    pplevd.IBUBDW(3, 1) = c.points;
    pputhx.NTHXU = 0;
    generateLevels(g, 1, 250.0f, 420.0f);
    const auto errors = recordsStartingWith(kGenPadUnit, " *** ERROR P35 ***");
    EXPECT_EQ(errors.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(g.counts(1), c.refused ? 1 : 0);
    EXPECT_EQ(pputhx.NTHXU, c.refused ? 0 : c.points) << "handed over only when it fits";
    EXPECT_EQ(pplevd.KTABST(1), c.refused ? 0 : 1);
    EXPECT_EQ(pplevd.KTABST(2), c.refused ? 0 : 1) << "the stream's later level";
    if (c.refused) {
      EXPECT_EQ(recordsStartingWith(kGenPadUnit,
                                    std::string(18, ' ') + " STREAM 1  (SET 1 OF STREAM DATA)")
                    .size(),
                1u);
    }
    io::closeAllUnits();
  }
}

// What every level of a completed stream holds: a rising T-H-X curve with
// its slopes and interpolation error, liquid and vapour tables over the
// level's phases, and for a two-phase level the phase split at every curve
// point from the bubble to the dew point.
void expectCompleteLevel(int L) {
  SCOPED_TRACE("level " + std::to_string(L));
  const PPLEVD& lv = pplevd;
  const int n = lv.IBUBDW(3, L);
  ASSERT_GE(n, 2);
  EXPECT_TRUE(tablesSet(L));
  for (int k = 2; k <= n; ++k) {
    EXPECT_GT(pptabs.THXTAB(k, 1, L), pptabs.THXTAB(k - 1, 1, L)) << k;
    EXPECT_GT(pptabs.THXTAB(k, 2, L), pptabs.THXTAB(k - 1, 2, L)) << k;
    EXPECT_GE(pptabs.THXTAB(k, 3, L), pptabs.THXTAB(k - 1, 3, L)) << k;
  }
  for (int k = 1; k <= n; ++k) {
    EXPECT_TRUE(VALSET(pptabs.THXSLP(k, 1, L))) << k;
    EXPECT_TRUE(VALSET(pptabs.HLATPT(k, L))) << k;
  }
  EXPECT_GE(ppterr.ERRT(1, L), 0.0f);
  EXPECT_LT(ppterr.ERRT(1, L), 4.0f) << "no warning P38 expected";
  const int phase = lv.KPHASE(L);
  EXPECT_EQ(lv.NLQPTS(L) > 1, phase != 1);
  EXPECT_EQ(lv.NVPPTS(L) > 1, phase != 0);
  // Molar masses at the table points come with calculated tables only.
  for (int k = 1; k <= lv.NLQPTS(L) && lv.KDSRC(L) >= 3; ++k)
    EXPECT_GT(pptabs.WMTAB(k, 1, L), 1.0f) << "liquid point " << k;
  for (int k = 1; k <= lv.NVPPTS(L) && lv.KDSRC(L) >= 3; ++k)
    EXPECT_GT(pptabs.WMTAB(k, 2, L), 1.0f) << "vapour point " << k;
  if (phase != 2) return;
  const int ib = lv.IBUBDW(1, L);
  const int id = lv.IBUBDW(2, L);
  ASSERT_GE(ib, 1);
  ASSERT_GT(id, ib);
  EXPECT_EQ(pptabs.THXTAB(ib, 3, L), 0.0f);
  EXPECT_EQ(pptabs.THXTAB(id, 3, L), 1.0f);
  EXPECT_EQ(ppeqtb.IBUBPT(L), ib);
  EXPECT_EQ(ppeqtb.IDEWPT(L), id);
  for (int k = ib; k <= id; ++k) {
    const float x = pptabs.THXTAB(k, 3, L);
    EXPECT_NEAR((1.0f - x) * ppeqtb.HLIQPT(k, L) + x * ppeqtb.HVAPPT(k, L), pptabs.THXTAB(k, 2, L),
                2.0f)
        << "the phase enthalpies make the curve's at point " << k;
    EXPECT_GT(ppeqtb.WMLPT(k, L), 1.0f) << k;
    EXPECT_GT(ppeqtb.WMVPT(k, L), 1.0f) << k;
  }
  EXPECT_GT(ppdiff.DIFEQ(ib, L), 0.0f);
}

// The two-component stream calculated at 5 and 20 bar, printed on the
// caller's unit with run number 3.
void runTwoComponentCase(DriverCall& d) {
  GenerationCase g;
  startCase(g, withTwoComponents(kTwoComponentsAt5And20Bar));
  twoComponentCall(d);
  d.ctl(8) = 3;
  runDriver(d);
}

TEST(PropertyDriver, TwoComponentStreamAtTwoPressuresGetsCompleteTables) {
  DriverCall d;
  runTwoComponentCase(d);
  EXPECT_EQ(d.status(1), 0);
  EXPECT_EQ(d.status(3), 2) << "the component completion's two P13";
  ASSERT_EQ(ppstrd.LEVRNG(1, 1), 1);
  ASSERT_EQ(ppstrd.LEVRNG(2, 1), 2);
  for (int L = 1; L <= 2; ++L) {
    EXPECT_EQ(pplevd.KPHASE(L), 2);
    EXPECT_EQ(pplevd.KTABST(L), 1);
    expectCompleteLevel(L);
  }
  // The higher pressure condenses higher.
  for (int e = 1; e <= 2; ++e) {
    EXPECT_GT(pptabs.THXTAB(pplevd.IBUBDW(e, 2), 1, 2), pptabs.THXTAB(pplevd.IBUBDW(e, 1), 1, 1));
    EXPECT_GT(pptabs.DTDLNP(e, 2), 0.0f);
  }
  EXPECT_NEAR(ppstrd.ZFEED(1, 1), 0.4f, 1.0e-6f);
  EXPECT_NEAR(ppstrd.WMSTRM(1), 0.4f * 44.1f + 0.6f * 100.2f, 1.0e-3f);
  const Lines out = printout(d);
  EXPECT_EQ(printedLevels(out), 2u);
  EXPECT_EQ(countStarting(out, "  Composition:Mole %  40.00 LIGHT         60.00 HEAVY"), 2u);
  io::closeAllUnits();
}

// The mixture from input, printed on the package's results file in units
// system 1.
void runMixtureCase(DriverCall& d, const Lines& curve) {
  GenerationCase g;
  startCase(g, withMixtureTables(curve));
  io::openUnitMemory(kUnitPROPFI, "property results");
  d.ctl(4) = 2;
  d.ctl(5) = 1;
  runDriver(d);
}

TEST(PropertyDriver, HeatReleasedHotToColdGivesTheCurveItStandsFor) {
  DriverCall given;
  runMixtureCase(given, kSpecificEnthalpies);
  ASSERT_EQ(given.status(1), 0);
  expectCompleteLevel(1);
  const int n = pplevd.IBUBDW(3, 1);
  std::vector<float> t, h, x, hl, hv;
  for (int k = 1; k <= n; ++k) {
    t.push_back(pptabs.THXTAB(k, 1, 1));
    h.push_back(pptabs.THXTAB(k, 2, 1));
    x.push_back(pptabs.THXTAB(k, 3, 1));
  }
  const int ib = pplevd.IBUBDW(1, 1);
  const int id = pplevd.IBUBDW(2, 1);
  for (int k = ib; k <= id; ++k) {
    hl.push_back(ppeqtb.HLIQPT(k, 1));
    hv.push_back(ppeqtb.HVAPPT(k, 1));
  }
  io::closeAllUnits();

  DriverCall released;
  runMixtureCase(released, kHeatReleased);
  ASSERT_EQ(released.status(1), 0);
  EXPECT_EQ(released.status(3), given.status(3));
  expectCompleteLevel(1);
  ASSERT_EQ(pplevd.IBUBDW(3, 1), n);
  ASSERT_EQ(pplevd.IBUBDW(1, 1), ib);
  ASSERT_EQ(pplevd.IBUBDW(2, 1), id);
  // Turned round: the same temperatures and vapour fractions from cold to
  // hot, the enthalpy 0 at the hot end, 500 kJ/kg below the given curve.
  const float shift = -500.0e3f;
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    const auto i = static_cast<std::size_t>(k - 1);
    EXPECT_EQ(pptabs.THXTAB(k, 1, 1), t[i]);
    EXPECT_EQ(pptabs.THXTAB(k, 3, 1), x[i]);
    EXPECT_NEAR(pptabs.THXTAB(k, 2, 1), h[i] + shift, 1.0f);
  }
  for (int k = ib; k <= id; ++k) {
    const auto i = static_cast<std::size_t>(k - ib);
    EXPECT_NEAR(ppeqtb.HLIQPT(k, 1), hl[i] + shift, 2.0f) << k;
    EXPECT_NEAR(ppeqtb.HVAPPT(k, 1), hv[i] + shift, 2.0f) << k;
  }
  io::closeAllUnits();
}

// A liquid mixture's density lies between the saturated-liquid densities of
// its components at the same temperature, and the liquid keeps its surface
// tension: a component of a liquid phase is a liquid, also where the level
// pressure lies below its own vapour pressure (a dissolved light component
// evaluated as vapour once gave a liquid of 94 % heavy component 236 kg/m3
// where its components have 580 to 660). The package's own mixing rules: the
// two components from input, and databank components with mixing rules 2
// (near-critical scaling of the components' temperatures, which a margin of
// 1 % allows for) and 3 (every component at the grid temperature). Checked at
// every liquid point below 0.98 of the components' critical temperatures.
TEST(PropertyDriver, MixtureLiquidDensityLiesBetweenItsComponents) {
  struct Case {
    std::vector<int> codes;  // databank components, none for the two from input
    std::vector<float> z;
    const char* bar;
    int rules;  // mixing rules of the stream set (304.3)
    float t1;   // lower end of the tables, K
    const char* why;
  };
  constexpr int kEthane = 16, kHexane = 21, kHeptane = 22, kDecane = 25, kMethanol = 33;
  const Case cases[] = {
      {{}, {0.4f, 0.6f}, "5", 0, 250.0f, "the two components from input at 5 bar"},
      {{}, {0.4f, 0.6f}, "20", 0, 250.0f, "the two components from input at 20 bar"},
      {{kPropane, kHeptane}, {0.06f, 0.94f}, "5", 2, 250.0f, "propane dissolved in heptane"},
      {{kPropane, kHeptane}, {0.06f, 0.94f}, "5", 3, 250.0f, "the same, old mixing rules"},
      {{kPropane, kButane}, {0.5f, 0.5f}, "20", 3, 250.0f, "propane and butane at 20 bar"},
      {{kEthane, kHexane}, {0.1f, 0.9f}, "10", 3, 200.0f, "ethane dissolved in hexane"},
      {{kEthane, kHexane}, {0.1f, 0.9f}, "10", 2, 200.0f, "the same, scaled"},
      {{kButane, kHexane, kDecane}, {0.2f, 0.3f, 0.5f}, "3", 2, 250.0f, "three alkanes"},
      {{kMethanol, kWater}, {0.3f, 0.7f}, "2", 2, 280.0f, "methanol and water"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    if (c.codes.empty()) {
      startCase(g, withTwoComponents(
                       {"301 S    4 LIQUID MIXTURE", "302 1 2 2 3", std::string("303 ") + c.bar}));
    } else {
      startCase(g, databankStream(c.codes, 2, {c.bar}, {"304 * * " + std::to_string(c.rules)}));
    }
    DriverCall d;
    d.rows = static_cast<int>(c.z.size());
    d.amount = c.z;
    d.t1 = c.t1;
    runDriver(d);
    ASSERT_EQ(d.status(1), 0);
    const int L = ppstrd.LEVRNG(1, 1);
    ASSERT_EQ(pplevd.KMIXRL(L), c.rules);
    const int first = ppstrd.ICOMP1(1), last = ppstrd.ICOMPN(1);
    const float p = pplevd.PLEVEL(L);
    int checked = 0, aboveVapourPressure = 0;
    for (int k = 1; k <= pplevd.NLQPTS(L); ++k) {
      const float t = pptabs.LIQTAB(k, 1, L);
      float lo = 1.0e30f, hi = 0.0f;
      bool subcritical = true, above = false;
      for (int i = first; i <= last; ++i) {
        if (t > 0.98f * ppcmpd.TCRIT(i)) subcritical = false;
        float pi = p, rho = 0.0f, u = 0.0f;
        PPCPRP(i, t, pi, kCompSatLiquid, 1, 0, 0, 0, 0, 0, rho, u, u, u, u, u);
        lo = std::min(lo, rho);
        hi = std::max(hi, rho);
        float ti = t, ps = 0.0f;
        PPVAPR(i, kVapourPressure, ti, ps);
        if (ps > p) above = true;
      }
      if (!subcritical) continue;
      ++checked;
      if (above) ++aboveVapourPressure;
      const float rho = pptabs.LIQTAB(k, 2, L);
      EXPECT_GE(rho, 0.99f * lo) << "at " << t << " K";
      EXPECT_LE(rho, 1.01f * hi) << "at " << t << " K";
      EXPECT_TRUE(VALSET(pptabs.LIQTAB(k, 6, L))) << "surface tension at " << t << " K";
    }
    EXPECT_GE(checked, 3);
    EXPECT_GT(aboveVapourPressure, 0) << "a component lies above its vapour pressure somewhere";
    io::closeAllUnits();
  }
}

// Compares the records with the golden file, or rewrites it on request.
void expectGolden(const std::string& name, const Lines& records) {
  platform::test::expectGolden(KELD_TEST_DIR, name, records);
}

// The whole printout and scratch pad of the two complete cases: the
// two-component stream calculated at two pressures (caller's unit, run 3,
// kelvin) and the mixture from input with its heat released from hot to cold
// (the package's results file, SI).
TEST(PropertyDriverGolden, MatchesTheCheckedPrintouts) {
  struct Case {
    std::function<void(DriverCall&)> run;
    const char* name;
  };
  const Case cases[] = {
      {runTwoComponentCase, "ppdriv_two_components"},
      {[](DriverCall& d) { runMixtureCase(d, kHeatReleased); }, "ppdriv_heat_released"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverCall d;
    c.run(d);
    ASSERT_EQ(d.status(1), 0);
    expectGolden(std::string(c.name) + ".printout", printout(d));
    expectGolden(std::string(c.name) + ".pad", pad());
    io::closeAllUnits();
  }
}

}  // namespace ppdriv_test
}  // namespace keld::engine
