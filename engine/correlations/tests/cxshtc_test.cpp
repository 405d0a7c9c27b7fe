/*
 * Drives the dispatcher CXSHTC through its branches and compares each result with the same
 * correlations called by hand in the order the branch needs them. A call record holds a complete
 * argument list with working defaults, so a test states only what differs. Much of the data
 * travels outside the arguments: cxgeom feeds the fin correlations, cxifin carries the internal
 * fins' input and results, and a seam entry names the in-tube function. A test that alters cxgeom
 * to form an expected value must keep the altered record away from the dispatcher call.
 */
#include "engine/correlations/cxshtc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cxrads.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/cxsf05.h"
#include "engine/correlations/package_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"
#include "engine/correlations/tests/xside_bank.h"

namespace keld::engine {
namespace cxshtc_test {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

// The arguments of one dispatcher call, with a crossflow bank of air by
// default.
struct Call {
  int geometryClass = 1;
  int code = 1;
  int phase = 0;
  int method = 1;
  float Wi = 0.0f;
  float W = correlation_test::AirFlow{}.W;
  float W2 = 0.0f;
  float A = correlation_test::AirFlow{}.A;
  float A1z = 0.0f;
  float Ai = 0.0f;
  std::array<float, 4> G1{};
  float A4z = 0.0f;
  float Di = 0.0212f;
  std::array<float, 4> G2{};
  float L = 10.0f;
  float phi = 0.0f;
  int Nz = 0;
  int Nt = 4;
  int row = 2;
  float Rf = 0.0f;
  float Lz = 0.0f;
  float Lc = 0.0f;
  float D = 0.0254f;
  int layout = 1;
  float segmentWidth = 0.0f;
  // The record has a liquid half, here water, and a vapour half, here air, both at 300. The
  // default phase set of -2 picks the air.
  PropertyPoint record =
      correlation_test::propertyRecord(correlation_test::kWater, correlation_test::kAir, 300.0f);
  float muw = 1.85e-5f;
  float kw = 0.0263f;
  float cpw = 1007.0f;
  float Tw = 320.0f;
  int phaseSet = -2;
  int inTubeMode = 1;
  int radiation = 0;
  float y1 = 0.1f;
  float y2 = 0.15f;
};

// The value -7 marks an output the dispatcher did not touch. Tests rely on it to tell a branch
// that writes nothing from one that writes 0.
struct Outputs {
  float hr = -7.0f;
  float h = -7.0f;
  float G = -7.0f;
  float n = -7.0f;
  float eta = -7.0f;
  float hF = -7.0f;
};

class OutsideDispatcher : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    correlation_test::setAnnularFinBank();
    // The two entries differ on purpose, so that using the wrong fin conductivity shows in the
    // efficiency: low fins take the first, high fins the second.
    kf_(1) = 50.0f;
    kf_(2) = 200.0f;
  }
  Outputs run(const Call& c) {
    Outputs o;
    CXSHTC(c.geometryClass, c.code, c.phase, c.method, c.Wi, c.W, c.W2, c.A, c.A1z, c.Ai, c.G1,
           c.A4z, c.Di, c.G2, c.L, c.phi, c.Nz, c.Nt, c.row, c.Rf, kf_, c.Lz, c.Lc, c.D, c.layout,
           c.segmentWidth, c.record, c.muw, c.kw, c.cpw, c.Tw, c.phaseSet, c.inTubeMode,
           c.radiation, c.y1, c.y2, o.hr, o.h, o.G, o.n, o.eta, o.hF);
    return o;
  }
  // The plain-tube coefficient of the call's stream (air) and its exponent.
  float plain(const Call& c, int mode, float* m = nullptr) {
    const correlation_test::PhaseProperties air = correlation_test::kAir;
    float hp = 0.0f;
    float exponent = 0.0f;
    CXSF05(mode, c.W, c.A, air.specificHeat * air.viscosity / air.conductivity,
           c.cpw * c.muw / c.kw, c.D, air.conductivity, air.viscosity, c.layout, c.row, hp,
           exponent);
    if (m) *m = exponent;
    return hp;
  }
  FArray<float, 2> kf_;
};

TEST_F(OutsideDispatcher, PlainTubesInCrossflow) {
  for (int code : {0, 1}) {
    SCOPED_TRACE(code);
    Call c;
    c.code = code;
    float m = 0.0f;
    const float hp = plain(c, 0, &m);
    const Outputs o = run(c);
    // Exact equality holds because radiation is off and the dispatcher passes the plain-tube
    // coefficient on unchanged.
    EXPECT_EQ(o.h, hp);
    EXPECT_EQ(o.hr, 0.0f);
    EXPECT_EQ(o.n, m);
    EXPECT_FLOAT_EQ(o.G, c.W / c.A);
    EXPECT_EQ(o.eta, -7.0f) << "no fins, no fin efficiency";
  }
  Call c;
  c.geometryClass = 3;
  EXPECT_EQ(run(c).h, plain(c, 1)) << "classes 3 and 4 correct for a bank of rows";
  c.phaseSet = 2;
  EXPECT_EQ(run(c).h, plain(c, 1)) << "the sign of the phase set does not matter here";

  c.radiation = 1;
  // Entry 22 is the bulk temperature of the vapour half. Raising it to 900 over a wall at 320
  // gives radiation something to exchange.
  c.record(22) = 900.0f;
  const Outputs o = run(c);
  EXPECT_GT(o.hr, 0.0f);
  EXPECT_FLOAT_EQ(o.h, plain(c, 1) + o.hr) << "plain tubes: coefficient plus radiation";
}

TEST_F(OutsideDispatcher, LowFinsAreHeldAtThePlainTubeValue) {
  cxgeom.finRootDiameter = 0.0159f;
  cxgeom.finTipDiameter = 0.019f;
  cxgeom.finSpacing = 0.001f;
  cxgeom.finHeight = 0.00155f;
  cxgeom.finThickness = 0.0003f;
  cxgeom.bareArea = 0.02f;
  cxgeom.finArea = 0.1f;
  correlation_test::startRecording();
  Call c;
  c.code = 2;
  c.D = 0.019f;
  // The plain-tube value comes first because it is used twice: as the floor inside CXSF04 and
  // again when CXSF01 forms the final coefficient.
  const float hp = plain(c, 0);
  const correlation_test::PhaseProperties air = correlation_test::kAir;
  float hl = 0.0f;
  float n = 0.0f;
  CXSF04(hl, hp, c.W, c.A, air.viscosity, air.conductivity,
         air.specificHeat * air.viscosity / air.conductivity, c.layout, n);
  float eta = 0.0f;
  // CXSF02 needs the low-fin coefficient as its input, so the efficiency cannot be formed before
  // CXSF04 has run.
  CXSF02(hl, kf_(1), eta);
  const Outputs o = run(c);
  EXPECT_FLOAT_EQ(o.eta, eta) << "the low fins' conductivity";
  EXPECT_EQ(o.n, n);
  // Finned coefficient and efficiency together must not fall below the plain tube.
  EXPECT_GE(o.h, hp);
  float expected = 0.0f;
  CXSF01(hl, eta, c.D, hp, expected);
  EXPECT_FLOAT_EQ(o.h, expected);
}

TEST_F(OutsideDispatcher, HighFinsUseTheCorrelationsFinHeightForTheEfficiency) {
  Call c;
  c.code = 3;
  const float height = cxgeom.finHeight;
  const float thickness = cxgeom.finThickness;
  const correlation_test::PhaseProperties air = correlation_test::kAir;
  const float Pr = air.specificHeat * air.viscosity / air.conductivity;
  float hout = 0.0f, tout = 0.0f, hf = 0.0f, nout = 0.0f;
  CXSF03(c.W, c.A, air.density, air.viscosity, air.specificHeat, Pr, c.D, c.layout, hout, tout,
         300.0f, c.Tw, kf_(2), hf, nout, 3, 1);
  // CXSF02 reads the fin height from cxgeom, so the height that CXSF03 returned has to stand there
  // while the efficiency is formed.
  cxgeom.finHeight = hout;
  float eta = 0.0f;
  CXSF02(hf, kf_(2), eta);
  float expected = 0.0f;
  CXSF01(hf, eta, c.D, plain(c, 0), expected);
  // Put back before the dispatcher runs; otherwise it would start from the effective height and
  // the checks on restored dimensions would mean nothing.
  cxgeom.finHeight = height;

  const Outputs o = run(c);
  EXPECT_FLOAT_EQ(o.eta, eta);
  EXPECT_FLOAT_EQ(o.h, expected);
  EXPECT_FLOAT_EQ(o.n, nout);
  EXPECT_EQ(cxgeom.finHeight, height) << "the row's fin data are put back";
  EXPECT_EQ(cxgeom.finThickness, thickness);

  // Method 3 takes the solid-fin efficiency of that method with the row's
  // own fin height.
  c.method = 3;
  float eta6 = 0.0f;
  CXSF03(c.W, c.A, air.density, air.viscosity, air.specificHeat, Pr, c.D, c.layout, hout, tout,
         300.0f, c.Tw, kf_(2), hf, nout, 3, 3);
  // CXSF06 is given the row's height as an argument, so this method needs no change to the fin
  // record.
  CXSF06(hf, kf_(2), height, 0.0f, 3, eta6);
  EXPECT_FLOAT_EQ(run(c).eta, eta6);
}

// The effective fin dimensions stand in the fin record only while the fin
// efficiency is computed: an inner call that fails (a fault unwinding
// through it, as the server turns a floating-point fault into) leaves the
// row's own dimensions behind, and overrides nest.
TEST_F(OutsideDispatcher, EffectiveFinDimensionsAreRestoredWhenTheInnerCallFails) {
  // Set here and not taken from the bank, so that the three pairs of dimensions are plainly
  // different and each restore can be recognised.
  cxgeom.finHeight = 0.0159f;
  cxgeom.finThickness = 0.0004f;
  const auto failingEfficiency = [] {
    // The override must be a named object. A temporary would end with its own statement and put
    // the old dimensions back at once.
    const FinDimensionsOverride outer(0.012f, 0.0003f);
    {
      const FinDimensionsOverride inner(0.010f, 0.0002f);
      EXPECT_EQ(cxgeom.finHeight, 0.010f);
    }
    // The end of the inner block brings back the outer override's values, not the row's own. Only
    // the unwinding of the outer object restores 0.0159 and 0.0004.
    EXPECT_EQ(cxgeom.finHeight, 0.012f);
    EXPECT_EQ(cxgeom.finThickness, 0.0003f);
    throw std::runtime_error("the fin efficiency failed");
  };
  EXPECT_THROW(failingEfficiency(), std::runtime_error);
  EXPECT_EQ(cxgeom.finHeight, 0.0159f);
  EXPECT_EQ(cxgeom.finThickness, 0.0004f);
}

TEST_F(OutsideDispatcher, HighFinsWithRadiationReturnTheSecondRadiationValue) {
  Call c;
  c.code = 3;
  c.radiation = 1;
  c.record(22) = 900.0f;
  c.Tw = 500.0f;
  const correlation_test::PhaseProperties air = correlation_test::kAir;
  float hout = 0.0f, tout = 0.0f, hf = 0.0f, nout = 0.0f;
  CXSF03(c.W, c.A, air.density, air.viscosity, air.specificHeat,
         air.specificHeat * air.viscosity / air.conductivity, c.D, c.layout, hout, tout, 900.0f,
         c.Tw, kf_(2), hf, nout, 3, 1);
  float hrFins = 0.0f, hrPlain = 0.0f;
  int conv = 0;
  // The radiation coefficient depends on the convective one passed in, so fins and plain tube give
  // two values. The fins' value is the one that must come back.
  CXRADS(c.y1, c.y2, hf, c.layout, 3, kf_, 900.0f, c.Tw, hrFins, conv);
  CXRADS(c.y1, c.y2, plain(c, 0), c.layout, 3, kf_, 900.0f, c.Tw, hrPlain, conv);
  // Were the two equal, the check on hr could not tell which of them was returned, so the test
  // stops here in that case.
  ASSERT_NE(hrFins, hrPlain);
  // The dispatcher runs before the fin height is altered below, so it sees the row's own record.
  const Outputs o = run(c);
  EXPECT_EQ(o.hr, hrFins);
  const float height = cxgeom.finHeight;
  cxgeom.finHeight = hout;
  float eta = 0.0f;
  CXSF02(hf + hrFins, kf_(2), eta);
  cxgeom.finHeight = height;
  EXPECT_FLOAT_EQ(o.eta, eta) << "the fin efficiency of convection plus radiation";
}

TEST_F(OutsideDispatcher, TwoZoneBankWeighsRowsAndCorrectsTheAreaRatio) {
  Call c;
  c.geometryClass = 5;
  c.W2 = 2.0f * c.W;
  // The area ratio is 0.5 / 1.0 and applies to the fraction phi = 0.4 of the surface. With an
  // exponent of 0.635, for example, the correction is 0.6 + 0.4 x 0.5^0.635 = 0.858.
  c.A1z = 0.5f;
  c.A4z = 1.0f;
  c.phi = 0.4f;
  c.Nt = 6;
  float n1 = 0.0f;
  const float h1 = plain(c, 0, &n1);
  Call second = c;
  // The second zone is the same bank with twice the flow, and it brings its own exponent n2, which
  // the correction uses as soon as that zone has a row.
  second.W = c.W2;
  float n2 = 0.0f;
  const float h2 = plain(second, 0, &n2);

  c.Nz = 0;
  EXPECT_TRUE(relativelyNear(run(c).h, h1 * ((1 - 0.4) + std::pow(0.5, n1) * 0.4), 1e-6))
      << "no second zone: h1 with the area-ratio correction";
  // The weight is 3 Nz / Nt = 3 / 6, so each zone counts half. At Nz = 2 it reaches 6 / 6 and the
  // first zone drops out.
  c.Nz = 1;
  EXPECT_TRUE(relativelyNear(
      run(c).h, (3.0 / 6.0 * h2 + 3.0 / 6.0 * h1) * ((1 - 0.4) + std::pow(0.5, n2) * 0.4), 1e-6))
      << "one row of the second zone weighs three";
  c.Nz = 2;
  EXPECT_TRUE(relativelyNear(run(c).h, h2 * ((1 - 0.4) + std::pow(0.5, n2) * 0.4), 1e-6))
      << "3 Nz >= Nt: the second zone alone";
  c.A1z = 1.0f;
  EXPECT_TRUE(relativelyNear(run(c).h, h2, 1e-6)) << "an area ratio of 1: no correction";
}

// A stand-in for the in-tube coefficient that records its arguments.
struct InTubeCall {
  int mode, direction, heating;
  float G, D, x, L;
  int calls = 0;
};
InTubeCall lastInTube;
void fakeInTube(int mode, float G, float D, float x, float L, int direction, int heating, float,
                float, const PropertyPoint&, float& NuL, float& NuMin, float& NuT, float& h,
                int& status) {
  // The braces follow the order of the fields, not that of the parameters: direction and heating
  // come before the flow and the lengths. Adding or moving a field means changing this line too.
  lastInTube = InTubeCall{mode, direction, heating, G, D, x, L, lastInTube.calls + 1};
  // A laminar Nusselt number of 5 above the turbulent 3 makes the dispatcher report the exponent
  // 1. The round h of 1000 keeps the fouling sums below easy to follow.
  NuL = 5.0f;
  NuT = 3.0f;
  NuMin = 3.0f;
  h = 1000.0f;
  status = 0;
}

TEST_F(OutsideDispatcher, FlowInsideTubes) {
  Call c;
  c.geometryClass = 7;
  c.Wi = 0.5f;
  c.Ai = 0.25f;
  c.phaseSet = 1;
  // This run has to come first, while the seam still holds the package's function; the entry is
  // replaced for the rest of the test.
  Outputs o = run(c);
  EXPECT_GT(o.h, 0.0f) << "the package's own in-tube coefficient";
  EXPECT_TRUE(std::isfinite(o.h));

  correlationSeams().CTSSPH = nullptr;
  o = run(c);
  EXPECT_EQ(o.h, 0.0f) << "an empty entry refuses the branch";

  lastInTube = {};
  correlationSeams().CTSSPH = &fakeInTube;
  o = run(c);
  EXPECT_EQ(o.h, 1000.0f);
  // The mass flux is Wi / Ai = 0.5 / 0.25.
  EXPECT_FLOAT_EQ(o.G, 2.0f);
  EXPECT_EQ(o.n, 1.0f) << "laminar Nusselt number above the turbulent one";
  EXPECT_EQ(lastInTube.mode, 3);
  EXPECT_EQ(lastInTube.direction, 2);
  EXPECT_EQ(lastInTube.heating, 1);
  EXPECT_EQ(lastInTube.D, c.Di);
  EXPECT_EQ(lastInTube.x, 0.0f);
  EXPECT_EQ(lastInTube.L, c.L);

  // Internally finned tubes.
  cxifin.finFlag = 1;
  cxifin.finCount = 10;
  cxifin.finThickness = 0.0005f;
  cxifin.finHeight = 0.002f;
  c.code = 20;
  c.Rf = 1.0e-4f;
  c.inTubeMode = 2;
  o = run(c);
  EXPECT_EQ(lastInTube.mode, 2);
  EXPECT_EQ(lastInTube.direction, 0);
  // The fouling resistance is added in series: 1 / (0.001 + 0.0001) = 909.1.
  const double hF = 1.0 / (1.0 / 1000.0 + 1.0e-4);
  // Ten fins with two flanks of 0.002 and a tip of 0.0005 give 0.045; the bare wall between them
  // keeps 0.0798 - 0.005 = 0.0748.
  const double pf = 2 * 10 * 0.002 + 10 * 0.0005;
  const double pb = 3.14159 * c.D - 10 * 0.0005;
  // With the fin conductivity of 200, m = sqrt(0.0727) = 0.270 and the efficiency tanh(m) / m =
  // 0.976.
  const double m = std::sqrt(2 * hF * 0.002 * 0.002 / (0.0005 * 200.0));
  const double eta = std::tanh(m) / m;
  EXPECT_TRUE(relativelyNear(o.hF, hF, 1e-6));
  // The dispatcher leaves the efficiency and both perimeters in cxifin, so they are read there and
  // not from its arguments.
  EXPECT_TRUE(relativelyNear(cxifin.finEfficiency, eta, 1e-6));
  EXPECT_TRUE(relativelyNear(cxifin.finPerimeter, pf, 1e-6));
  EXPECT_TRUE(relativelyNear(cxifin.barePerimeter, pb, 1e-6));
  // Fin and bare wall are weighed by perimeter and referred to the smooth circumference: (0.976 x
  // 0.045 + 0.0748) x 909.1 / 0.0798 = 1353, more than the 1000 of the in-tube function.
  EXPECT_TRUE(relativelyNear(o.h, (eta * pf + pb) * hF / (3.14159 * c.D), 1e-5));

  cxifin.hydraulicLength = 0.3f;
  c.inTubeMode = 1;
  run(c);
  EXPECT_EQ(lastInTube.mode, 1);
  EXPECT_EQ(lastInTube.L, 0.3f) << "the alternative hydraulic length";
}

TEST_F(OutsideDispatcher, RodBafflesAndCombinationsOutsideTheBranches) {
  Call c;
  c.geometryClass = 6;
  c.phase = 4;
  c.Wi = 3000.0f;
  c.G1 = {1.0f, 0.0f, 0.5f, 0.0f};
  c.G2 = {0.02f, 0.0f, 1.0f, 0.3f};
  Outputs o = run(c);
  float h = 0.0f;
  const correlation_test::PhaseProperties air = correlation_test::kAir;
  CXRODB(c.Wi, c.L, c.G2, c.G1, air.viscosity, air.conductivity,
         air.specificHeat * air.viscosity / air.conductivity, c.muw, h);
  EXPECT_EQ(o.h, h);
  EXPECT_EQ(o.G, -7.0f) << "the rod-baffle branch writes the coefficient only";

  // A combination no branch covers leaves the outputs as they were, here at -7. A caller therefore
  // has to set them beforehand if it wants a defined result.
  for (const auto& [klass, code, phase] :
       {std::tuple{9, 1, 0}, std::tuple{0, 1, 0}, std::tuple{7, 1, 1}, std::tuple{5, 3, 0}}) {
    SCOPED_TRACE(::testing::Message() << klass << " " << code << " " << phase);
    Call other;
    other.geometryClass = klass;
    other.code = code;
    other.phase = phase;
    o = run(other);
    EXPECT_EQ(o.h, -7.0f);
    EXPECT_EQ(o.G, -7.0f);
    EXPECT_EQ(o.n, -7.0f);
  }
}

TEST_F(OutsideDispatcher, PhaseSetOutsideLiquidAndVapourIsRefused) {
  Call c;
  // The same call succeeds with the default phase set, so the zeros that follow come from the
  // phase set alone.
  EXPECT_GT(run(c).h, 0.0f);
  for (int set : {0, 3, -3}) {
    c.phaseSet = set;
    const Outputs o = run(c);
    // Unlike an uncovered combination, a bad phase set overwrites all six outputs with 0.
    EXPECT_EQ(o.h, 0.0f) << set;
    EXPECT_EQ(o.hr, 0.0f);
    EXPECT_EQ(o.G, 0.0f);
    EXPECT_EQ(o.n, 0.0f);
    EXPECT_EQ(o.eta, 0.0f);
    EXPECT_EQ(o.hF, 0.0f);
  }
  c.phaseSet = 1;
  EXPECT_GT(run(c).h, 5.0f * run(Call{}).h) << "the liquid half of the record: water";
}

// Rod baffles with G1(1) = G2(1) = mu = k = muw = 1, so that Re = W and h = Nu.
TEST_F(OutsideDispatcher, RodBaffleLaminarTurbulentAndTheRangeMessage) {
  correlation_test::startRecording();
  const std::array<float, 4> g1{1.0f, 0.0f, 0.6f, 0.0f};
  const float Pr = 0.7f;
  // An independent double-precision form of the rod-baffle law, where j = 0 picks the laminar
  // constants and j = 1 the turbulent ones. F is the row factor, held between 1 and 1.2. Equal
  // bulk and wall viscosities leave no viscosity correction to include.
  auto nusselt = [&](float Re, float q, int j) {
    const double s = std::sqrt(0.6 + 0.1);
    const double m[2] = {0.6, 0.8}, b1[2] = {0.2697, 0.2437}, b2[2] = {-0.01705, -0.01614},
                 c0[2] = {0.182, 0.042}, c1[2] = {0.172, 0.04167}, d0[2] = {0.12, 0.023},
                 d1[2] = {0.0533, 0.01167}, e[2] = {-6.15, -4.96};
    const double C = (c0[j] - s * c1[j]) + (d0[j] - s * d1[j]) * std::exp(0.2 * e[j]);
    const double F = std::clamp(0.96 + b1[j] * std::exp(b2[j] * q * q), 1.0, 1.2);
    return std::pow(Pr, 0.4) * std::pow(Re, m[j]) * C * F;
  };
  auto rod = [&](float Re, float q) {
    const std::array<float, 4> g2{1.0f, 0.0f, 1.0f, 0.2f};
    float h = 0.0f;
    // With G2(3) = 1 the length q + 1 gives back exactly the q asked for.
    CXRODB(Re, q + 1.0f, g2, g1, 1.0f, 1.0f, Pr, 1.0f, h);
    return h;
  };
  // q = L / G2(3) - 1 = 5: both row factors lie within 1 to 1.2.
  EXPECT_TRUE(relativelyNear(rod(1000.0f, 5.0f), nusselt(1000.0f, 5.0f, 0), 1e-5));
  EXPECT_TRUE(relativelyNear(rod(1900.0f, 5.0f), nusselt(1900.0f, 5.0f, 0), 1e-5))
      << "Re 1900: the laminar set";
  EXPECT_TRUE(relativelyNear(rod(2000.0f, 5.0f),
                             (nusselt(2000.0f, 5.0f, 0) + nusselt(2000.0f, 5.0f, 1)) / 2, 1e-5))
      << "Re 2000: the mean";
  EXPECT_TRUE(relativelyNear(rod(2101.0f, 5.0f), nusselt(2101.0f, 5.0f, 1), 1e-5));
  EXPECT_EQ(cpkmsb.count(22), 0);

  // q = 2: the laminar row factor is above 1.2 (limited), the turbulent not.
  EXPECT_TRUE(relativelyNear(rod(1900.0f, 2.0f), nusselt(1900.0f, 2.0f, 0), 1e-5));
  EXPECT_EQ(cpkmsb.count(22), 1);
  // The next two calls matter only for the message count, which runs on through the test, so their
  // order must be kept.
  rod(2500.0f, 2.0f);
  EXPECT_EQ(cpkmsb.count(22), 1) << "the turbulent set is in range";
  rod(2000.0f, 2.0f);
  EXPECT_EQ(cpkmsb.count(22), 2) << "in the transition a note of either set counts";

  float h = -1.0f;
  // The zero in G2(1) would make the Reynolds number useless, and the result is 0.
  CXRODB(1000.0f, 1.0f, std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.2f}, g1, 1.0f, 1.0f, Pr, 1.0f, h);
  EXPECT_EQ(h, 0.0f) << "no hydraulic diameter";
}

}  // namespace cxshtc_test
}  // namespace keld::engine
