/*
 * Checks the property tables built from the NEL40 databank by asking the databank directly for the
 * same states and comparing the numbers. A typical test declares a stream, lets an ideal phase
 * split write the temperature grid into the shared blocks, runs PPNELC and then reads the level
 * tables and the messages on the pad unit. The stream has to come before PPNELC, because it sets
 * the feed fractions and the molar mass that the expectations use. All of this passes through
 * global blocks, so the fixture resets them before each of its tests. The component tables of
 * PPNELP and the mass-to-mole conversion of PPMFRC are checked in the same way, without a phase
 * split.
 */
#include "engine/propcalc/ppnelc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/propdata_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/seams.h"
#include "engine/propcalc/ppservices.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/propdata/nel40.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace ppnelc_test {

namespace io = keld::platform;

// Unit numbers of the two in-memory files; SetUp passes them to the code under test through
// control(1) and control(2).
constexpr int kPrint = 61;
constexpr int kPad = 62;
// Level pressure in Pa, used for the phase split, the pressures given to PPSTRM and the direct
// requests, which have to agree for the comparisons to hold.
constexpr float kP = 5.0e5f;
constexpr int kPropane = 17;
constexpr int kButane = 18;

// One databank request at a state, as the tests compare with.
struct Nel {
  NelConstants k;
  NelValues liq, vap, lt, lp, vt, vp;
  NelStatuses ls, vs;
  int status = 0;
};
// Wraps NELPRP so that a test can state a request in one line. The tests use option 1 for the
// constants k, 2 for a liquid, 3 for a vapour, 4 for saturation and 7 for the ideal gas. The codes
// and x must have the same length. The names and polar flags are sized to match and then dropped,
// and the status is returned but not checked here.
Nel nel(int option, float t, float p, std::vector<int> codes, std::vector<float> x) {
  Nel r;
  std::vector<std::string> names(codes.size());
  std::vector<int> polar(codes.size());
  int phase = 0;
  NELPRP(option, 1, t, p, static_cast<int>(codes.size()), codes, x, phase, names, polar, r.k, r.liq,
         r.vap, r.lt, r.lp, r.vt, r.vp, r.ls, r.vs, r.status);
  return r;
}

// Vapour pressure of a databank component, Pa.
float psat(int code, float t) { return nel(4, t, 101325.0f, {code}, {1.0f}).liq(10); }

// An ideal (Raoult) phase split of a feed of two databank components: the
// grid that the phase equilibrium leaves for the tables.
struct IdealSplit {
  std::array<int, 2> codes;
  std::array<float, 2> z;
  float p;

  // Raoult's law: K = y / x = psat / p. It is above 1 where the component's vapour pressure
  // exceeds the level pressure. Each call makes two databank requests, so callers keep the result
  // rather than asking per component.
  std::array<float, 2> k(float t) const { return {psat(codes[0], t) / p, psat(codes[1], t) / p}; }
  // Temperature where f(t) = 0 for a rising f, by bisection.
  template <typename F> float solve(F f) const {
    // The root has to lie between 150 and 450 K; without a sign change the search just closes in
    // on one end. Sixty halvings of 300 K go well past float resolution, so the result is as exact
    // as a float allows.
    float lo = 150.0f, hi = 450.0f;
    for (int it = 0; it < 60; ++it) {
      const float mid = 0.5f * (lo + hi);
      (f(mid) > 0.0f ? hi : lo) = mid;
    }
    return 0.5f * (lo + hi);
  }
  float bubble() const {
    // At the bubble point the liquid is the feed and the vapour fractions z K add up to 1. The sum
    // rises with temperature because the vapour pressures do, as solve needs.
    return solve([&](float t) {
      const auto kk = k(t);
      return z[0] * kk[0] + z[1] * kk[1] - 1.0f;
    });
  }
  float dew() const {
    // At the dew point the vapour is the feed and the liquid fractions z / K add up to 1. That sum
    // falls with temperature, so it is subtracted from 1 to give solve a rising function.
    return solve([&](float t) {
      const auto kk = k(t);
      return 1.0f - (z[0] / kk[0] + z[1] / kk[1]);
    });
  }
  // Molar vapour fraction and phase compositions at t inside the two-phase
  // range.
  void flash(float t, float& v, std::array<float, 2>& x, std::array<float, 2>& y) const {
    // Solves the Rachford-Rice equation for v by bisection. Here g falls as v grows, so a positive
    // g moves the lower bound up, the reverse of solve. With z = 0.5 / 0.5 and K = 2 / 0.5, g is
    // 0.25 at v = 0 and -0.25 at v = 1. The root is v = 0.5, which gives x = 1/3, 2/3 and y = 2/3,
    // 1/3.
    const auto kk = k(t);
    float lo = 0.0f, hi = 1.0f;
    for (int it = 0; it < 60; ++it) {
      v = 0.5f * (lo + hi);
      float g = 0.0f;
      for (int i = 0; i < 2; ++i)
        g += z[i] * (kk[i] - 1.0f) / (1.0f + v * (kk[i] - 1.0f));
      (g > 0.0f ? lo : hi) = v;
    }
    for (int i = 0; i < 2; ++i) {
      x[i] = z[i] / (1.0f + v * (kk[i] - 1.0f));
      y[i] = kk[i] * x[i];
    }
  }

  // Fills /PPGRID/ and /PPBUDW/ with the temperatures t (rising); a point
  // within 0.01 K of the bubble or dew temperature is that point.
  void grid(const std::vector<float>& temps) const {
    const float tb = bubble();
    const float td = dew();
    ppgrid.PGRID = p;
    ppgrid.NGRID = static_cast<int>(temps.size());
    // Zero means that the bubble or dew point is not a grid point; the loop overwrites it only
    // when a temperature matches.
    ppgrid.IBUBG = 0;
    ppgrid.IDEWG = 0;
    for (int i = 1; i <= ppgrid.NGRID; ++i) {
      const float t = temps[static_cast<std::size_t>(i - 1)];
      ppgrid.TGRID(i) = t;
      float v = 0.0f;
      // Both phases start as the feed. That is what a point below the bubble or above the dew
      // temperature keeps, so the grid holds a composition even for the phase that is absent.
      std::array<float, 2> x = z, y = z;
      // The two end points are set directly rather than through flash: v is exactly 0 or 1, the
      // phase that makes up the whole stream keeps the feed composition, and the other phase
      // follows from K.
      if (std::fabs(t - tb) < 0.01f) {
        ppgrid.IBUBG = i;
        const auto kk = k(t);
        y = {z[0] * kk[0], z[1] * kk[1]};
      } else if (std::fabs(t - td) < 0.01f) {
        ppgrid.IDEWG = i;
        v = 1.0f;
        const auto kk = k(t);
        x = {z[0] / kk[0], z[1] / kk[1]};
      } else if (t > td) {
        v = 1.0f;
      } else if (t > tb) {
        flash(t, v, x, y);
      }
      ppgrid.VFGRID(i) = v;
      for (int c = 1; c <= 2; ++c) {
        ppgrid.XGRID(c, i) = x[static_cast<std::size_t>(c - 1)];
        ppgrid.YGRID(c, i) = y[static_cast<std::size_t>(c - 1)];
      }
    }
    // The end temperatures and compositions are stored whether or not they are grid points, so
    // they are available when the curve has to be extended to them.
    ppbudw.TBUBL = tb;
    ppbudw.TDEWP = td;
    const auto kb = k(tb);
    const auto kd = k(td);
    for (int c = 1; c <= 2; ++c) {
      const auto i = static_cast<std::size_t>(c - 1);
      ppbudw.YBUBL(c) = z[i] * kb[i];
      ppbudw.XDEWP(c) = z[i] / kd[i];
    }
    // Fixed slopes of the bubble and dew temperatures in ln P, chosen as inputs and not derived
    // from the split. The expectations on DHDLNP use the same 22 and 24.
    ppbudw.DTBDLP = 22.0f;
    ppbudw.DTDDLP = 24.0f;
  }
};

class Nel40Tables : public ::testing::Test {
 protected:
  // The resets come before the installs, since resetting the property seams afterwards would undo
  // the installation. The units are closed first so that the in-memory files start empty for each
  // test.
  void SetUp() override {
    io::closeAllUnits();
    resetCommons();
    resetSeams();
    resetPropertySeams();
    installPropertyServices();
    installNel40Tables();
    io::openUnitMemory(kPrint, "printout");
    io::openUnitMemory(kPad, "scratch pad");
    control.fill(0);
    control(1) = kPrint;
    control(2) = kPad;
    control(3) = 60;
    control(7) = 1;
    counts.fill(0);
  }
  void TearDown() override {
    io::closeAllUnits();
    resetPropertySeams();
  }

  // A stream of the given databank components, checked by the stream data
  // checks (which call PPNELP for its component data sets), with the feed
  // mole fractions z.
  void stream(const std::vector<int>& codes, const std::vector<float>& z, int phase = 2) {
    // Builds one stream header of two lines and two lines per component, so one component gives 4
    // lines and two give 6. The switch below spells out those two cases with braced lists and
    // fails on another count.
    std::vector<std::string> lines{"301 S    1 NEL40 STREAM",
                                   "302 1 " + std::to_string(codes.size()) + " " +
                                       std::to_string(phase) + " 3"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
      lines.push_back("401 C    1 COMPONENT");
      lines.push_back("402 1 " + std::to_string(i + 1) + " " + std::to_string(phase) + " 3 " +
                      std::to_string(codes[i]) + " " + std::to_string(z[i]));
    }
    std::vector<std::string> given(lines.begin(), lines.end());
    switch (given.size()) {
    case 4: fixtures::readPropertyLines({given[0], given[1], given[2], given[3]}); break;
    case 6:
      fixtures::readPropertyLines({given[0], given[1], given[2], given[3], given[4], given[5]});
      break;
    default: FAIL() << "one or two components";
    }
    std::array<int, 15> flags{};
    std::array<float, 15> pressures{};
    pressures.fill(kP);
    PPSTRM(control, flags, 0, 1, pressures, counts);
    ASSERT_EQ(counts(1), 0);
    // The feed molar mass is the mole-weighted sum of the component molar masses, which are read
    // after PPSTRM has run. ZFEED receives z itself, whereas the text lines carry it with the six
    // decimals of std::to_string.
    float m = 0.0f;
    for (std::size_t i = 0; i < z.size(); ++i) {
      ppstrd.ZFEED(static_cast<int>(i) + 1, 1) = z[i];
      m += z[i] * ppcmpd.MOLWT(static_cast<int>(i) + 1);
    }
    ppstrd.WMSTRM(1) = m;
  }
  // Returns the pad records that begin with the given text; text found further along a line does
  // not count. The result is empty if the unit has no records.
  std::vector<std::string> pad(const std::string& start) const {
    std::vector<std::string> out;
    if (const auto* r = io::memoryRecords(kPad))
      for (const std::string& l : *r)
        if (l.rfind(start, 0) == 0) out.push_back(l);
    return out;
  }

  // Liquid rows, vapour rows and curve points of level 1 against direct
  // databank requests at the same states; the curve's enthalpy rises with
  // temperature and its vapour fraction runs from 0 to 1.
  void expectConsistentWithDatabank(const std::vector<int>& codes) {
    const int n = ppgrid.NGRID;
    const int nl = pplevd.NLQPTS(1);
    const int nv = pplevd.NVPPTS(1);
    // Curve row j is grid row i shifted by one when the bubble point was added in front of the
    // grid, and equal to it otherwise.
    const int badd = ppeqtb.KBUBX(1);
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE("grid point " + std::to_string(i));
      const float t = ppgrid.TGRID(i);
      std::vector<float> x, y;
      for (int c = 1; c <= static_cast<int>(codes.size()); ++c) {
        x.push_back(ppgrid.XGRID(c, i));
        y.push_back(ppgrid.YGRID(c, i));
      }
      float hl = 0.0f, hv = 0.0f, ml = 0.0f, mv = 0.0f;
      // Liquid rows belong to the first nl grid points, so they share the grid's index.
      if (i <= nl) {
        const Nel r = nel(2, t, kP, codes, x);
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 1, 1), t);
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 2, 1), r.liq(1));
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 3, 1), r.liq(2));
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 4, 1), r.liq(5));
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 5, 1), r.liq(6));
        EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 6, 1), r.liq(7));
        EXPECT_FLOAT_EQ(pptabs.WMTAB(i, 1, 1), r.k(1));
        hl = r.liq(3);
        ml = r.k(1);
      }
      // Vapour rows belong to the last nv grid points and are numbered from 1. With n = 10 and nv
      // = 8, grid point 3 is vapour row 1 and points 1 and 2 have none.
      const int v = i - (n - nv);
      if (v > 0) {
        const Nel r = nel(3, t, kP, codes, y);
        EXPECT_FLOAT_EQ(pptabs.VAPTAB(v, 1, 1), t);
        EXPECT_FLOAT_EQ(pptabs.VAPTAB(v, 2, 1), r.vap(1));
        EXPECT_FLOAT_EQ(pptabs.VAPTAB(v, 3, 1), r.vap(2));
        EXPECT_FLOAT_EQ(pptabs.VAPTAB(v, 4, 1), r.vap(5));
        EXPECT_FLOAT_EQ(pptabs.VAPTAB(v, 5, 1), r.vap(6));
        EXPECT_FLOAT_EQ(pptabs.WMTAB(v, 2, 1), r.k(1));
        hv = r.vap(3);
        mv = r.k(1);
      }
      const float vf = ppgrid.VFGRID(i);
      // Turns the molar vapour fraction into a mass fraction. With vf = 0.5, ml = 58 and mv = 44
      // it is 22 / (29 + 22) = 0.431. A phase without a row leaves its molar mass at 0, which
      // still gives 0 for an all-liquid point and 1 for an all-vapour one.
      const float w = mv * vf / ((1.0f - vf) * ml + mv * vf);
      const int j = i + badd;
      EXPECT_FLOAT_EQ(pptabs.THXTAB(j, 1, 1), t);
      EXPECT_NEAR(pptabs.THXTAB(j, 3, 1), w, 1e-6f);
      // The enthalpy is the mass-weighted mean of the two phases, and the tolerance scales with
      // the difference between them.
      EXPECT_NEAR(pptabs.THXTAB(j, 2, 1), w * hv + (1.0f - w) * hl, 1e-3f * std::fabs(hv - hl));
      EXPECT_FLOAT_EQ(ppeqtb.TPHPT(j, 1), t);
    }
    const int m = pplevd.IBUBDW(3, 1);
    for (int j = 2; j <= m; ++j) {
      SCOPED_TRACE("curve point " + std::to_string(j));
      // Temperature and enthalpy must rise strictly, while the vapour fraction may repeat: it
      // stays 0 below the bubble point and 1 above the dew point.
      EXPECT_GT(pptabs.THXTAB(j, 1, 1), pptabs.THXTAB(j - 1, 1, 1));
      EXPECT_GT(pptabs.THXTAB(j, 2, 1), pptabs.THXTAB(j - 1, 2, 1));
      EXPECT_GE(pptabs.THXTAB(j, 3, 1), pptabs.THXTAB(j - 1, 3, 1));
    }
    EXPECT_FLOAT_EQ(pptabs.THXTAB(pplevd.IBUBDW(1, 1), 3, 1), 0.0f);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(pplevd.IBUBDW(2, 1), 3, 1), 1.0f);
  }

  IoControl control;
  MessageCounts counts;
};

TEST_F(Nel40Tables, PropaneButaneGridWithBubbleAndDewPoints) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  EXPECT_GT(ppcmpd.TCRIT(1), 360.0f) << "the component tables come from the databank";
  const IdealSplit split{{kPropane, kButane}, {0.5f, 0.5f}, kP};
  const float tb = split.bubble();
  const float td = split.dew();
  // Keeps the end points well apart, so that the four points between them fall outside the 0.01 K
  // matching band of grid.
  ASSERT_LT(tb + 5.0f, td);
  std::vector<float> temps{tb - 30.0f, tb - 15.0f, tb};
  for (int k = 1; k <= 4; ++k)
    temps.push_back(tb + (td - tb) * static_cast<float>(k) / 5.0f);
  temps.insert(temps.end(), {td, td + 15.0f, td + 30.0f});
  split.grid(temps);
  // Three points up to the bubble point, four inside and three from the dew point on make ten
  // rows, with the ends at rows 3 and 8.
  ASSERT_EQ(ppgrid.IBUBG, 3);
  ASSERT_EQ(ppgrid.IDEWG, 8);

  PPNELC(control, 1, counts);
  EXPECT_EQ(counts(1), 0);
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 3);
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 8);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), 10);
  // Rows 1 to 8 have liquid and rows 3 to 10 have vapour, so the two-phase rows, ends included,
  // count in both tables.
  EXPECT_EQ(pplevd.NLQPTS(1), 8);
  EXPECT_EQ(pplevd.NVPPTS(1), 8);
  EXPECT_EQ(ppeqtb.KBUBX(1), 0);
  EXPECT_EQ(ppeqtb.KDEWX(1), 0);
  EXPECT_EQ(ppeqtb.KLSRC1(1), 2);
  EXPECT_EQ(pplevd.KTABST(1), 1);
  EXPECT_EQ(ppstrd.KSIGOK(1), 1);
  expectConsistentWithDatabank({kPropane, kButane});

  // Slopes in ln P: the vapour of the feed at the dew temperature moved
  // along its slope, 5 % below the level pressure.
  const float d = -0.051293306f;
  // d is ln 0.95, so the dew temperature moves by 24 d, about -1.23 K, as the pressure drops to
  // 0.95 kP. The enthalpy change divided by d is then the expected slope DHDLNP.
  const Nel dew = nel(3, td + d * 24.0f, 0.95f * kP, {kPropane, kButane}, {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(pptabs.DTDLNP(2, 1), 24.0f);
  EXPECT_NEAR(pptabs.DHDLNP(2, 1), (dew.vap(3) - pptabs.THXTAB(8, 2, 1)) / d, 1.0f);
  // The same step for the liquid at the bubble point, where 22 d is about -1.13 K.
  const Nel bub = nel(2, tb + d * 22.0f, 0.95f * kP, {kPropane, kButane}, {0.5f, 0.5f});
  EXPECT_NEAR(pptabs.DHDLNP(1, 1), (bub.liq(3) - pptabs.THXTAB(3, 2, 1)) / d, 1.0f);
}

TEST_F(Nel40Tables, BubbleAndDewPointsOutsideTheGridAreAddedAsCurveEnds) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  const IdealSplit split{{kPropane, kButane}, {0.5f, 0.5f}, kP};
  const float tb = split.bubble();
  const float td = split.dew();
  std::vector<float> temps;
  // Points at 1/7 to 6/7 of the range, so neither end matches a grid temperature and both indices
  // stay 0.
  for (int k = 1; k <= 6; ++k)
    temps.push_back(tb + (td - tb) * static_cast<float>(k) / 7.0f);
  split.grid(temps);

  PPNELC(control, 1, counts);
  EXPECT_EQ(counts(1), 0);
  EXPECT_EQ(ppeqtb.KBUBX(1), 1);
  EXPECT_EQ(ppeqtb.KDEWX(1), 1);
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 1);
  // Six grid points plus the two added ends give eight curve points; the dew point is also the
  // last one.
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 8);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), 8);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 1, 1), tb);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(8, 1, 1), td);
  const Nel liquid = nel(2, tb, kP, {kPropane, kButane}, {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 2, 1), liquid.liq(3));
  // At the bubble point the liquid still has the feed composition, so its molar mass is the
  // stream's. The same holds for the vapour at the dew point.
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(1, 1), ppstrd.WMSTRM(1));
  const Nel vapour = nel(3, td, kP, {kPropane, kButane}, {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(pptabs.THXTAB(8, 2, 1), vapour.vap(3));
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(8, 1), ppstrd.WMSTRM(1));
  expectConsistentWithDatabank({kPropane, kButane});
  // Neither point is a grid point: the slopes in ln P are not formed.
  EXPECT_FLOAT_EQ(pptabs.DHDLNP(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(pptabs.DHDLNP(2, 1), 1.0f);
}

TEST_F(Nel40Tables, SingleComponentAndSinglePhaseLevels) {
  // Pure liquid water: the curve's enthalpy carries the liquid offset.
  stream({1}, {1.0f}, 0);
  // This test fills the grid by hand because IdealSplit handles exactly two components. The
  // temperatures run from 300 to 360 K, below water's boiling point at this pressure.
  ppgrid.PGRID = 101325.0f;
  ppgrid.NGRID = 4;
  for (int i = 1; i <= 4; ++i) {
    ppgrid.TGRID(i) = 280.0f + 20.0f * static_cast<float>(i);
    ppgrid.VFGRID(i) = 0.0f;
    ppgrid.XGRID(1, i) = 1.0f;
    ppgrid.YGRID(1, i) = 1.0f;
  }
  PPNELC(control, 1, counts);
  EXPECT_EQ(pplevd.KPHASE(1), 0);
  EXPECT_EQ(pplevd.NLQPTS(1), 4);
  EXPECT_EQ(pplevd.NVPPTS(1), 0);
  for (int i = 1; i <= 4; ++i) {
    const Nel r = nel(2, ppgrid.TGRID(i), 101325.0f, {1}, {1.0f});
    EXPECT_FLOAT_EQ(pptabs.THXTAB(i, 2, 1), r.liq(3) + 2.547e6f);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(i, 3, 1), 0.0f);
  }

  // The same grid all vapour: a vapour-only level.
  for (int i = 1; i <= 4; ++i)
    ppgrid.VFGRID(i) = 0.95f;
  // Only VFGRID has changed since the first call, so the phase of the level must follow the vapour
  // fraction and not the temperatures. The value 0.95 is expected to count as vapour only, with no
  // liquid rows.
  PPNELC(control, 1, counts);
  EXPECT_EQ(pplevd.KPHASE(1), 1);
  EXPECT_EQ(pplevd.NLQPTS(1), 0);
  EXPECT_EQ(pplevd.NVPPTS(1), 4);
}

TEST_F(Nel40Tables, CoincidentBubbleAndDewRowsShareTheirPhases) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  const IdealSplit split{{kPropane, kButane}, {0.5f, 0.5f}, kP};
  const float tb = split.bubble();
  split.grid({tb - 20.0f, tb - 10.0f, tb, tb + 5.0f, tb + 10.0f});
  // A near-pure stream: the dew point 0.05 K above the bubble point.
  ppgrid.TGRID(4) = tb + 0.05f;
  // Row 4 is turned by hand into the dew point, and row 5 into vapour to match. The split itself
  // had placed both inside the two-phase range.
  ppgrid.IDEWG = 4;
  ppgrid.VFGRID(4) = 1.0f;
  ppgrid.VFGRID(5) = 1.0f;
  PPNELC(control, 1, counts);
  // Unlike the wide-range grid, where the end rows count in both tables, the liquid table stops at
  // row 3 and the vapour table starts at row 4. Each end row takes the phase it lacks from its
  // neighbour, which the equalities below check.
  EXPECT_EQ(pplevd.NLQPTS(1), 3);
  EXPECT_EQ(pplevd.NVPPTS(1), 2);
  EXPECT_FLOAT_EQ(ppeqtb.HLIQPT(4, 1), ppeqtb.HLIQPT(3, 1));
  EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(3, 1), ppeqtb.HVAPPT(4, 1));
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(3, 1), ppeqtb.WMVPT(4, 1));
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(4, 1), ppeqtb.WMVPT(4, 1));
}

TEST_F(Nel40Tables, ALevelWithoutAGridIsRefused) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  // A point count with no grid behind it. The call has to stop with one P35 error before it marks
  // the level's tables as present in KTABST.
  ppgrid.NGRID = 25;
  PPNELC(control, 1, counts);
  EXPECT_EQ(counts(1), 1);
  EXPECT_EQ(pad(" *** ERROR P35 *** PROPERTY ERRORS FROM NEL40:").size(), 1u);
  EXPECT_EQ(pplevd.KTABST(1), 0) << "nothing is written";
}

TEST_F(Nel40Tables, DatabankFailuresAreReportedOncePerSeverity) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  // Far beyond the databank's range: every request fails alike.
  ppgrid.PGRID = kP;
  ppgrid.NGRID = 3;
  for (int i = 1; i <= 3; ++i) {
    // Temperatures of 5, 10 and 15 K with a vapour fraction of 0 lead to three failing liquid
    // requests.
    ppgrid.TGRID(i) = 5.0f * static_cast<float>(i);
    ppgrid.VFGRID(i) = 0.0f;
    ppgrid.XGRID(1, i) = ppgrid.XGRID(2, i) = 0.5f;
  }
  PPNELC(control, 1, counts);
  const auto errors = pad(" *** ERROR P35 ***");
  const auto warnings = pad(" ** WARNING P35 **");
  // Errors and warnings are added because the test does not fix which severity the databank
  // returns, only that a repeated one is headed once. The notes are still written for each of the
  // three requests.
  EXPECT_EQ(errors.size() + warnings.size(), 1u) << "one message while the severity stays";
  EXPECT_EQ(pad(" *** LIQUID PROPERTIES AT").size() + pad(" ** LIQUID PROPERTIES AT").size(), 3u)
      << "a note for every request";
}

TEST_F(Nel40Tables, ComponentTablesOverTheRunRange) {
  stream({kPropane}, {1.0f});
  // The range is passed with its high end first, yet the tables are expected to rise from the low
  // end.
  PPNELP(control, 1, kPropane, 300.0f, 250.0f, counts);
  EXPECT_EQ(counts(1), 0);
  const Nel k = nel(1, 298.15f, 101325.0f, {kPropane}, {1.0f});
  EXPECT_FLOAT_EQ(ppcmpd.MOLWT(1), k.k(1));
  EXPECT_FLOAT_EQ(ppcmpd.TCRIT(1), k.k(2));
  EXPECT_FLOAT_EQ(ppcmpd.PCRIT(1), k.k(3));
  EXPECT_FLOAT_EQ(ppcmpd.VCRIT(1), k.k(4));
  EXPECT_FLOAT_EQ(ppcmpd.OMEGA(1), k.k(5));
  EXPECT_FLOAT_EQ(ppcmpd.TVPLOW(1), k.k(6));
  ASSERT_LT(k.k(8), 1.0f) << "propane's vapour pressure at its triple point";
  EXPECT_FLOAT_EQ(ppcmpd.VPLNLO(1), 0.0f);
  EXPECT_EQ(trimRight(ppindt.CNAMEB(1)), "PROPANE");
  EXPECT_EQ(trimRight(ppindt.CNAMEA(1)), "COMPONENT") << "a given name is kept";
  ASSERT_EQ(ppcmpd.NCTPTS(1), 12);
  ASSERT_EQ(ppcmpd.NCIPTS(1), 12);
  EXPECT_EQ(ppcmpd.KSIGCM(1), 1);
  for (int j = 1; j <= 12; ++j) {
    SCOPED_TRACE(j);
    // Twelve points 6 K apart run from 250.15 to 316.15 K and so cover the requested 250 to 300 K.
    const float t = 250.15f + 6.0f * static_cast<float>(j - 1);
    EXPECT_NEAR(ppcmpd.CMPTAB(j, 1, 1), t, 1e-3f);
    EXPECT_NEAR(ppcmpd.CIGTAB(j, 1, 1), t, 1e-3f);
    // Asks at the temperature stored in the table rather than at t, so rounding in the table's
    // temperatures cannot disturb the close float comparisons.
    const Nel sat = nel(4, ppcmpd.CMPTAB(j, 1, 1), 101325.0f, {kPropane}, {1.0f});
    EXPECT_FLOAT_EQ(ppcmpd.CMPTAB(j, 2, 1), sat.liq(1));
    EXPECT_FLOAT_EQ(ppcmpd.CMPTAB(j, 7, 1), sat.liq(10));
    EXPECT_FLOAT_EQ(ppcmpd.CMPTAB(j, 8, 1), sat.liq(8));
    EXPECT_FLOAT_EQ(ppcmpd.CMPTAB(j, 9, 1), sat.vap(3));
    const Nel ig = nel(7, ppcmpd.CIGTAB(j, 1, 1), 101325.0f, {kPropane}, {1.0f});
    EXPECT_FLOAT_EQ(ppcmpd.CIGTAB(j, 2, 1), ig.vap(3));
    EXPECT_FLOAT_EQ(ppcmpd.CIGTAB(j, 3, 1), ig.vap(2));
  }
}

TEST_F(Nel40Tables, AnIncondensibleAndAnUnknownCode) {
  stream({5}, {1.0f});
  PPNELP(control, 1, 5, 250.0f, 300.0f, counts);
  EXPECT_EQ(pad(" ** WARNING P33 ** COMPONENT (").size(), 1u);
  const float tm = ppcmpd.TVPLOW(1);
  const float tc = ppcmpd.TCRIT(1);
  // The table is expected to follow the component's own limits, from at least 0.1 K above TVPLOW
  // up to 0.989 of TCRIT, instead of the 250 to 300 K that were passed.
  EXPECT_GE(ppcmpd.CMPTAB(1, 1, 1), tm + 0.1f);
  EXPECT_LE(ppcmpd.CMPTAB(12, 1, 1), 0.989f * tc + 1e-3f);
  EXPECT_GT(ppcmpd.CMPTAB(12, 1, 1), 0.9f * tc) << "the whole valid range";

  // Cleared so that the counts checked below come from the unknown code alone.
  counts.fill(0);
  PPNELP(control, 2, 41, 250.0f, 300.0f, counts);
  EXPECT_EQ(counts(1), 1);
  EXPECT_EQ(counts(2), 2);
  EXPECT_EQ(pad(" *** ERROR P33 *** NO DATA FOR CODE   41 IN NEL40:").size(), 1u);
}

TEST_F(Nel40Tables, InstalledBehindThePropertySeams) {
  stream({kPropane, kButane}, {0.5f, 0.5f});
  // An empty grid makes the installed routine stop with its own P35 message, which shows through
  // the seam that the real PPNELC answered; the default would have written P32.
  ppgrid.NGRID = 0;
  propertySeams().PPNELC(control, 1, counts);
  EXPECT_EQ(pad(" *** ERROR P32").size(), 0u) << "not the not-linked default";
  EXPECT_EQ(pad(" *** ERROR P35").size(), 1u);
}

// PPMFRC divides each mass fraction by its molar mass and normalises: 0.2 / 18 and 0.8 / 72 are
// both 0.0111, so each mole fraction is 0.5. It works on the shared working set, hence the reset
// first.
TEST(Nel40WorkingSet, MoleFractionsFromMassFractions) {
  resetPropdataBlocks();
  nelWorkingSet.slot(1).rec.M = 18.0f;
  nelWorkingSet.slot(2).rec.M = 72.0f;
  nelWorkingSet.slot(1).w = 0.2f;
  nelWorkingSet.slot(2).w = 0.8f;
  PPMFRC(2);
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(1).x, 0.5f);
  EXPECT_FLOAT_EQ(nelWorkingSet.slot(2).x, 0.5f);
}

}  // namespace ppnelc_test
}  // namespace keld::engine
