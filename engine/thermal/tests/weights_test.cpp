/*
 * Runs UWCALC, which reads the geometry, material and stream blocks and writes the weights of the
 * parts, the bundle and the unit into the weight block. The fixture fills the blocks with one base
 * bundle; a test changes a few inputs, calls UWCALC and reads the results back. The blocks are
 * global, so a changed input lasts until the fixture sets the base values again. Three groups of
 * behaviour are covered: weights by geometry, densities filled in from the material table, and
 * warnings where a division has nothing to divide by.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/tests/message_capture.h"
#include "engine/thermal/written_results.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

// A bundle of 100 steel tubes 25.4 x 2.1 mm, 9.144 m long (9.0 m finned), in
// 4 rows of 25, 2 passes of 2 rows, with aluminium fins 57.2 mm over the
// tips, 0.4 mm thick, 433 per m; box headers 0.2 x 3.0 x 0.15 m with two
// nozzles of 100 mm bore at each end; bundle 9.144 x 3.0 x 0.25 m; 2 bundles
// per bay, 3 bays; tube side at up to 1.5 MPa and 400 K.
class Weights : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    QGTUBE& t = qgtube;
    QGBUND& b = qgbund;
    QGUNIT& u = qgunit;
    t.GDEXMQ(1) = 7850.0f;
    t.GDEXMQ(2) = 2700.0f;
    t.GDEXMQ(6) = 7850.0f;
    t.JSHTUQ = 0;
    t.NFNTPQ = 1;
    t.NFNLRQ(1) = 4;
    t.JTPFNQ(1) = 1;
    t.DITUEQ(1) = 0.0254f;
    t.DITUIQ(1) = 0.0212f;
    t.DIFNTQ(1) = 0.0572f;
    t.DIFNRQ(1) = 0.0254f;
    t.ZDFNTQ(1) = 0.0004f;
    t.ZDFNFQ(1) = 433.0f;
    t.ZDTUEQ = 9.0f;
    t.ZDTUTQ = 9.144f;
    t.XDTUPQ = 0.052f;
    t.YDTUPQ = 0.06f;
    b.NTUBNQ = 100;
    b.NTUFNQ(1) = 100;
    b.NTURWQ = 4;
    b.NTSPSQ = 2;
    b.JLYBNQ = 1;
    b.NTURPQ = 2;
    b.NTUTRQ = 25;
    b.DDBNLQ = 9.144f;
    b.DDBNWQ = 3.0f;
    b.DDBNHQ = 0.25f;
    // Two rows of 25 tubes in each pass. Over the passes these add up to NTUBNQ, so a case that
    // changes the number of passes has to set them anew.
    u.NTUPSQ(1) = 50;
    u.NTUPSQ(2) = 50;
    u.JBNUBQ = 1;
    u.JTPHDQ = 1;
    u.JFOTSQ = 1;
    u.DDHDWQ = 0.2f;
    u.DDHDLQ = 3.0f;
    u.DDHDIQ = 0.15f;
    u.DDHDOQ = 0.15f;
    u.NNZINQ = 2;
    u.NNZOTQ = 2;
    u.DINZIQ = 0.1f;
    u.DINZOQ = 0.1f;
    u.NBNBYQ = 2;
    u.NBYUNQ = 3;
    utsinl.PSTSIU = 1.5e6f;
    utsout.PSTSOU = 1.4e6f;
    utsinl.TTTSIU = 400.0f;
    utsout.TTTSOU = 320.0f;
  }
  void TearDown() override { resetCommons(); }

  // The first six entries are parts, the seventh is their sum (3788.0 kg in the base case), the
  // eighth adds the contents, and the last two are the bundle values times 2 x 3 = 6 bundles.
  static std::array<float, 10> weights() {
    const WEIGHT& w = weight;
    return {w.GWHDIW, w.GWHDOW, w.GWNZIW, w.GWNZOW, w.GWTUFW,
            w.GWSFTW, w.GWBNEW, w.GWBNFW, w.GWUNEW, w.GWUNFW};
  }
};

// Expected weights (kg) from an independent double-precision evaluation of
// the method, in the order of /WEIGHT/. Plausibility of the base case: the
// tubes alone are 100 x pi/4 (0.0254^2 - 0.0212^2) x 9.144 x 7850 = 1103 kg,
// the fins 8.7 kg per tube, a 4-inch nozzle with its flange about 20 kg.
struct WeightCase {
  const char* why;
  std::function<void()> change;
  // Filled less empty is 502.8 kg in the base case: at 1000 kg/m3, 322.8 kg in the tube bores and
  // 2 x 90 kg in the box headers.
  std::array<float, 10> expected;
};

TEST_F(Weights, FollowTheGeometryOfEachPart) {
  const WeightCase cases[] = {
      {"base: box headers, circular fins",
       [] {},
       {278.419f, 278.419f, 39.4093f, 39.4093f, 1971.66f, 1180.7f, 3788.01f, 4290.79f, 22728.1f,
        25744.7f}},
      {"2E6 Pa exactly: base plate thicknesses, a heavier flange",
       [] { utsinl.PSTSIU = 2e6f; },
       {278.419f, 278.419f, 42.9296f, 42.9296f, 1971.66f, 1180.7f, 3795.05f, 4297.83f, 22770.3f,
        25787.0f}},
      {"above 2E6 Pa the plates are 1.2 times and more as thick",
       [] { utsinl.PSTSIU = 2.1e6f; },
       {336.887f, 336.887f, 43.6149f, 43.6149f, 1971.66f, 1180.7f, 3913.36f, 4416.13f, 23480.2f,
        26496.8f}},
      {"a bundle 3.24 m long has one tube support",
       [] { qgbund.DDBNLQ = 3.24f; },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 1971.66f, 345.338f, 2952.65f, 3455.43f, 17715.9f,
        20732.6f}},
      {"a bundle 4.5 m long has 2.5 rounded to 3",
       [] { qgbund.DDBNLQ = 4.5f; },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 1971.66f, 632.092f, 3239.41f, 3742.18f, 19436.4f,
        22453.1f}},
      {"127 mm bore: the small pipe table (18.26 mm wall)",
       [] { qgunit.DINZIQ = 0.127f; },
       {277.512f, 278.419f, 65.1464f, 39.4093f, 1971.66f, 1180.7f, 3812.84f, 4315.62f, 22877.1f,
        25893.7f}},
      {"128 mm bore: the large pipe table (9.52 mm wall)",
       [] { qgunit.DINZIQ = 0.128f; },
       {277.475f, 278.419f, 44.5412f, 39.4093f, 1971.66f, 1180.7f, 3792.2f, 4294.98f, 22753.2f,
        25769.9f}},
      {"plain tubes carry no fin weight",
       [] { qgtube.JTPFNQ(1) = 8; },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 1103.39f, 1180.7f, 2919.75f, 3422.52f, 17518.5f,
        20535.1f}},
      {"plate fins: a hole per tube in each plate, support beams only",
       [] {
         // A plate of 0.25 x 3.0 m less 100 holes of 25.4 mm leaves 0.6993 m2. Times 0.4 mm, 433 x
         // 9 = 3897 plates and 2700 kg/m3 that is 2943.3 kg, and with 1103.4 kg of tubes 4046.7
         // kg.
         qgtube.JTPFNQ(1) = 7;
         qgtube.XDFNLQ(1) = 0.25f;
       },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 4046.7f, 1138.52f, 5820.89f, 6323.66f, 34925.3f,
        37942.0f}},
      {"fins with a foot: discs and the foot along the tube",
       [] {
         // The larger root makes room for a foot 1 mm thick. Per tube the discs weigh 8.33 kg and
         // the foot, a sleeve 9 m long from 25.4 to 27.4 mm, 2.02 kg; 100 tubes add 1034.9 kg to
         // the bare 1103.4 kg.
         qgtube.JTPFNQ(1) = 4;
         qgtube.DIFNRQ(1) = 0.0274f;
       },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 2138.29f, 1180.02f, 3953.97f, 4456.74f, 23723.8f,
        26740.5f}},
      {"studs",
       [] {
         // Per tube: 12 studs x 1E-5 m2 x 0.012 m x 200 per m x 9 m x 2700 kg/m3 = 7.0 kg, so 100
         // tubes come to 1103.4 + 699.8 = 1803.2 kg.
         qgtube.JTPFNQ(1) = 11;
         qgtube.NFNCRQ(1) = 12;
         qgtube.ACFNSQ(1) = 1.0e-5f;
         qgtube.RDFNHQ(1) = 0.012f;
         qgtube.ZDFNFQ(1) = 200.0f;
       },
       {278.419f, 278.419f, 39.4093f, 39.4093f, 1803.23f, 1180.7f, 3619.59f, 4122.36f, 21717.5f,
        24734.2f}},
      {"one header with both nozzle sets (U-bends in alternate passes)",
       [] {
         // The outlet header weight must be overwritten with 0, not left as it was, when one
         // header serves both nozzle sets.
         weight.GWHDOW = 999.0f;
         qgunit.JBNUBQ = 2;
         qgbund.NTSPSQ = 4;
         qgbund.NTURPQ = 1;
         for (int p = 1; p <= 4; ++p)
           qgunit.NTUPSQ(p) = 25;
       },
       {276.94f, 0.0f, 39.4093f, 39.4093f, 1976.59f, 1180.7f, 3513.04f, 3927.26f, 21078.3f,
        23563.6f}},
      {"U-bends after every pass: pass-sized headers",
       [] { qgunit.JBNUBQ = 3; },
       {92.373f, 92.373f, 39.4093f, 39.4093f, 1976.59f, 1180.7f, 3420.85f, 3791.87f, 20525.1f,
        22751.2f}},
      {"D-headers",
       [] {
         // The filled weight treats the section as a circular segment of chord 0.25 m and depth
         // 0.1 m: radius 0.128 m, area 0.01864 m2, so two headers 3 m long hold 111.8 kg.
         qgunit.JTPHDQ = 2;
         qgunit.DDHDWQ = 0.25f;
         qgunit.DDHDIQ = 0.1f;
         qgunit.DDHDOQ = 0.1f;
       },
       {220.336f, 220.336f, 39.4093f, 39.4093f, 1971.66f, 1180.7f, 3671.85f, 4106.45f, 22031.1f,
        24638.7f}},
      {"manifolds with a wall on both sides of the bore",
       [] { qgunit.JTPHDQ = 5; },
       {140.902f, 140.902f, 39.4093f, 39.4093f, 1971.66f, 1180.7f, 3512.98f, 3941.78f, 21077.9f,
        23650.7f}},
      {"cover-plate headers",
       [] { qgunit.JTPHDQ = 4; },
       {601.525f, 601.525f, 39.4093f, 39.4093f, 1971.66f, 1180.7f, 4434.23f, 4937.0f, 26605.4f,
        29622.0f}},
      {"plug headers",
       [] { qgunit.JTPHDQ = 3; },
       {297.259f, 297.259f, 39.4093f, 39.4093f, 1971.66f, 1180.7f, 3825.69f, 4328.47f, 22954.2f,
        25970.8f}},
      {"a design temperature beyond the flange formula's rating terms",
       [] { utsinl.TTTSIU = 700.0f; },
       {278.419f, 278.419f, 44.8198f, 44.8198f, 1971.66f, 1180.7f, 3798.84f, 4301.61f, 22793.0f,
        25809.7f}},
  };
  const char* names[] = {"GWHDIW", "GWHDOW", "GWNZIW", "GWNZOW", "GWTUFW",
                         "GWSFTW", "GWBNEW", "GWBNFW", "GWUNEW", "GWUNFW"};
  platform::test::FpTraps traps;
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes the previous case's change, so it must come before change(); each case then states
    // just its difference from the base bundle.
    SetUp();
    c.change();
    UWCALC();
    const std::array<float, 10> got = weights();
    // The relative part allows 0.056 kg on a header of 278.419 kg; the absolute 0.001 kg leaves
    // some room where the expected weight is 0.
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.expected[i], 2e-4f * std::fabs(c.expected[i]) + 1e-3f) << names[i];
  }
}

// A density of 1E-6 counts as missing, just as 0 does. The fin material -1 takes over the tube
// density, which is itself missing here, so the tube value has to be found before the fin value.
TEST_F(Weights, FillMissingDensitiesFromTheMaterialTable) {
  qgtube.GDEXMQ(1) = 0.0f;
  qgtube.JEXMTQ(1) = 2;  // carbon steel
  qgtube.GDEXMQ(2) = 1e-6f;
  qgtube.JEXMTQ(2) = -1;  // the tube material
  UWCALC();
  EXPECT_GT(qgtube.GDEXMQ(1), 7000.0f);
  EXPECT_LT(qgtube.GDEXMQ(1), 8500.0f);
  EXPECT_EQ(qgtube.GDEXMQ(2), qgtube.GDEXMQ(1));
  EXPECT_EQ(qgtube.GDEXMQ(6), 7850.0f) << "a given density stays";
}

// Inputs that leave nothing to divide by: warnings, and weights of 0 for what
// cannot be weighed; never an earlier case's value.
TEST_F(Weights, GuardTheDivisionsWithWarnings) {
  platform::test::FpTraps traps;
  struct Guard {
    const char* why;
    std::function<void()> change;
    int message;
  };
  const Guard guards[] = {
      {"no tubes", [] { qgbund.NTUBNQ = 0; }, 5009},
      {"no tube rows", [] { qgbund.NTURWQ = 0; }, 5009},
      {"inlet nozzles without a bore", [] { qgunit.DINZIQ = 0.0f; }, 5010},
      {"outlet nozzles without a bore", [] { qgunit.DINZOQ = 0.0f; }, 5011},
      {"a manifold without depth or nozzle bore given",
       [] {
         // Tiny values rather than zeros: 1E-20 squared is 1E-40, below the smallest normal float
         // of about 1.2E-38, so a test for exactly zero would let them through to the division.
         qgunit.JTPHDQ = 5;
         qgunit.DDHDOQ = 1e-20f;
         qgunit.DINZOQ = 1e-20f;
       },
       5011},
  };
  for (const Guard& g : guards) {
    SCOPED_TRACE(g.why);
    SetUp();
    // Two cases expect 5009 and two expect 5011, each exactly once, so the count has to start
    // afresh for every case.
    MSGREC(0);
    weight.GWNZIW = weight.GWNZOW = weight.GWBNEW = 999.0f;
    g.change();
    UWCALC();
    EXPECT_EQ(test::warningCount(g.message), 1);
    // Without tubes or rows nothing is weighed and all ten results are 0. A missing bore costs
    // just its own nozzle set: the other set keeps its base weight and the bundle is still summed.
    if (g.message == 5009) {
      for (float v : weights())
        EXPECT_EQ(v, 0.0f);
    } else {
      EXPECT_EQ(g.message == 5010 ? weight.GWNZIW : weight.GWNZOW, 0.0f);
      EXPECT_NEAR(g.message == 5010 ? weight.GWNZOW : weight.GWNZIW, 39.4093f, 0.01f);
      EXPECT_GT(weight.GWBNEW, 3000.0f);
    }
  }
  SetUp();
  MSGREC(0);
  // With a nozzle count of 0 the missing bore does not matter, so it must not raise the warning.
  qgunit.NNZOTQ = 0;
  qgunit.DINZOQ = 0.0f;
  UWCALC();
  EXPECT_EQ(test::warningCount(5011), 0) << "no outlet nozzles, nothing to weigh";
  EXPECT_EQ(weight.GWNZOW, 0.0f);
}

}  // namespace
}  // namespace keld::engine
