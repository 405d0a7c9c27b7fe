#include "engine/correlations/ctscof.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/control/seams.h"
#include "engine/correlations/ccondn.h"
#include "engine/correlations/ctssph.h"
#include "engine/correlations/cttins.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/package_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace ctscof_test {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

constexpr float kDo = 0.0254f;
constexpr float kDi = 0.0212f;

// What the doubles saw and what they give back.
struct SinglePhaseCall {
  int mode, heating, direction;
  float G, muW;
};
struct Recorded {
  std::vector<SinglePhaseCall> singlePhase;
  int boilingCalls = 0, boilingMode = 0, boilingMethod = -1;
  float boilingFlux = 0, boilingG = 0, boilingU = 0, boilingTo = 0, boilingC = 0;
  int condensingCalls = 0, condensingMethod = 0;
  float condensingFlux = 0, condensingHF = 0, condensingHV = 0, condensingHL = 0;
  float chfDh = -1.0f;
  float liquidH = 2000.0f, vapourH = 150.0f, filmH = 3000.0f;
};
Recorded recorded;

void singlePhaseDouble(int mode, float G, float, float, float, int direction, int heating, float,
                       float muW, const PropertyPoint&, float&, float&, float&, float& h,
                       int& status) {
  recorded.singlePhase.push_back({mode, heating, direction, G, muW});
  h = (heating == 1 || heating == -1) ? recorded.liquidH : recorded.vapourH;
  status = 0;
}

void boilingDouble(int mode, int method, float G, float, float, float& q, float&, float To, float,
                   float, float Uo, const PropertyPoint&, float c, float, FArray<float, 6>& results,
                   int& status) {
  ++recorded.boilingCalls;
  recorded.boilingMode = mode;
  recorded.boilingMethod = method;
  recorded.boilingFlux = q;
  recorded.boilingG = G;
  recorded.boilingU = Uo;
  recorded.boilingTo = To;
  recorded.boilingC = c;
  q = 50000.0f;
  results(1) = 4000.0f;
  status = -2;
}

void chfDouble(float, float, float, float, const PropertyPoint&, float dh, float& qc) {
  recorded.chfDh = dh;
  qc = 2.0e5f;
}

void filmDouble(float, float, const PropertyPoint&, int, float& h) { h = recorded.filmH; }

void condensationDouble(float, float, float&, float, float, float q, int method, int, int, int,
                        const FArray<int, 3>&, float, float, float, int, int, int, float,
                        const FArray<float, 2>&, float, float, float, float, int, float, float,
                        float hV, float hLo, float, float, float hF, float&, const PropertyPoint&,
                        FArray<float, 6>& results, int& flag, int& status) {
  ++recorded.condensingCalls;
  recorded.condensingMethod = method;
  recorded.condensingFlux = q;
  recorded.condensingHF = hF;
  recorded.condensingHV = hV;
  recorded.condensingHL = hLo;
  results(1) = 1200.0f;
  results(5) = 1800.0f;
  flag = 0;
  status = 0;
}

// A hydrocarbon at 15 bar inside the tubes: liquid 500, vapour 30 kg/m3.
class TubeSideCoefficient : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    resetSeams();
    resetElementSeams();
    recorded = Recorded{};
    correlationSeams().CTSSPH = &singlePhaseDouble;
    elementSeams().CTSBOI = &boilingDouble;
    elementSeams().CTSCHF = &chfDouble;
    elementSeams().CFFILM = &filmDouble;
    elementSeams().CCONDN = &condensationDouble;
    engineSeams().PPTINT = [this](int&, int&, int& phase, float&, float&, int& f1, int&, int& f3,
                                  int&, int&, float& r1, float&, float& r3, float&, float&,
                                  int& status) {
      wallSlotsAsked.push_back({f1, f3});
      if (f1 == 1) r1 = phase == 1 ? 510.0f : 31.0f;
      if (f3 == 1) r3 = phase == 1 ? wallViscosity : 1.0e-5f;
      status = wallStatus;
    };
    cxgeom.outsideDiameter = kDo;
    cxgeom.insideDiameter = kDi;
    streams(1) = 1;
    streams(2) = 1;
    record = correlation_test::propertyRecord({500.0f, 2700.0f, 1.0e-4f, 0.09f, 0.0f},
                                              {30.0f, 2100.0f, 9.0e-6f, 0.021f, 0.0f}, 320.0f);
    record(5) = 0.006f;
    record(18) = 300.0f;
    record(19) = 330.0f;
    record(21) = 1.5e6f;
    record(24) = 0.3f;
    record(25) = 30.0f / 3.3e5f;
  }
  void TearDown() override {
    resetSeams();
    resetElementSeams();
    CorrelationTest::TearDown();
  }

  // One call: S = 1 heats the stream (TA above), S = 2 cools it.
  void run(int S, int phase, int direction = 0) {
    const float TA = S == 1 ? 400.0f : 290.0f;
    CTSCOF(S, streams, phase, 1, 0, options, direction, 0, 0, W, record, Tw, Ts, TA, 2.0f, 0.0f,
           0.0f, Uprime, 0.3f, 0.3f, q, qc, recompute, h, Lc, hV, hL, boiling, condensation,
           postDryout, status, singlePhaseFlag, propertyStatus, condensationStatus);
  }
  float G() const { return W / (0.7854f * kDi * kDi); }
  // The tube-side performance table's Colburn factor with the real
  // single-phase method, a liquid record and a wall status of 1 while the
  // messages are counted: the wall call then asks only for the status.
  void useTableWithWallStatus() {
    correlation_test::setPerformanceTable(1.0e3f, 1.0e5f, 0.01f, 0.004f, 0.004f, 0.002f);
    correlationSeams().CTSSPH = &CTSSPH;
    record(24) = 0.0f;
    startRecording();
    wallStatus = 1;
  }

  FArray<int, 2> streams;
  FArray<int, 3> options;
  PropertyPoint record;
  float W = 0.15f, Tw = 330.0f, Ts = 320.0f, Uprime = 45.0f;
  float q = 0, qc = -1, h = 0, Lc = -1, hV = 0, hL = 0;
  int recompute = 0, postDryout = -1, singlePhaseFlag = -1, propertyStatus = -1;
  int condensationStatus = -1;
  FArray<float, 6> boiling, condensation;
  FArray<int, 5> status;
  float wallViscosity = 1.5e-4f;
  int wallStatus = 0;
  // The density and viscosity flags of each wall call.
  std::vector<std::pair<int, int>> wallSlotsAsked;
};

TEST_F(TubeSideCoefficient, SinglePhaseCoefficientsOnTheOutsideSurface) {
  struct Case {
    int S, phase, heating;
    float x, expected;
  };
  const Case cases[] = {{1, 0, 1, 0.0f, 2000.0f},
                        {2, 0, -1, 0.0f, 2000.0f},
                        {1, 1, 2, 1.0f, 150.0f},
                        {2, 1, -2, 1.0f, 150.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heating);
    recorded.singlePhase.clear();
    record(24) = c.x;
    recompute = 0;
    run(c.S, c.phase);
    ASSERT_EQ(recorded.singlePhase.size(), 1u);
    const SinglePhaseCall& call = recorded.singlePhase[0];
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.heating, c.heating);
    EXPECT_TRUE(relativelyNear(call.G, (c.phase == 0 ? 1.0f : c.x) * G(), 1e-6));
    EXPECT_FLOAT_EQ(call.muW, c.phase == 0 ? 1.5e-4f : 1.0e-5f);
    EXPECT_TRUE(relativelyNear(h, c.expected * kDi / kDo, 1e-6));
    EXPECT_EQ(Lc, 0.0f);
    EXPECT_EQ(recompute, 1);
    EXPECT_EQ(qc, 0.0f);
  }
  // A wall viscosity the tables cannot give is replaced by the bulk one.
  wallViscosity = 0.0f;
  recorded.singlePhase.clear();
  record(24) = 0.0f;
  run(1, 0);
  EXPECT_FLOAT_EQ(recorded.singlePhase[0].muW, 1.0e-4f);
}

TEST_F(TubeSideCoefficient, TwistedTapeTakesTheSwirlFlowCorrelation) {
  qtinsr.insertCode = 2;
  qtinsr.tapeThickness = 0.0008f;
  qtinsr.tapeTwistPitch = 0.1f;
  record(24) = 0.0f;
  run(1, 0);
  EXPECT_TRUE(recorded.singlePhase.empty());
  float expected = 0.0f;
  CTTINS(G(), kDi, 0.0f, 2.0f, 1, Tw, 1.5e-4f, record, expected);
  ASSERT_GT(expected, 0.0f);
  EXPECT_TRUE(relativelyNear(h, expected * kDi / kDo, 1e-6));
}

TEST_F(TubeSideCoefficient, WallPropertyStatusRaisesItsMessage) {
  startRecording();
  record(24) = 0.0f;
  wallStatus = 1;
  run(1, 0);
  EXPECT_EQ(cpkmsb.count(24), 1);
  EXPECT_EQ(propertyStatus, 1);
  wallStatus = 2;
  run(1, 0);
  EXPECT_EQ(cpkmsb.count(25), 1);
  EXPECT_EQ(propertyStatus, 2);
  wallStatus = 0;
  run(1, 0);
  EXPECT_EQ(propertyStatus, 0);
}

TEST_F(TubeSideCoefficient, WallStatusScopeAsksTheTablesOncePerPhaseAndPressure) {
  useTableWithWallStatus();
  run(1, 0);
  const float alone = h;
  {
    const WallStatusScope scope;
    for (int pass = 1; pass <= 3; ++pass) {
      propertyStatus = -1;
      Tw = 330.0f + static_cast<float>(pass);  // the status does not depend on it
      run(1, 0);
      EXPECT_EQ(h, alone) << pass;
      EXPECT_EQ(propertyStatus, 1) << pass;
    }
    // Once for the scope's pressure; a new pressure asks again.
    EXPECT_EQ(wallSlotsAsked.size(), 2u);
    record(21) = 1.6e6f;
    run(1, 0);
    EXPECT_EQ(wallSlotsAsked.size(), 3u);
    {
      // An inner scope keeps its own statuses.
      const WallStatusScope inner;
      wallStatus = 0;
      run(1, 0);
      EXPECT_EQ(wallSlotsAsked.size(), 4u);
      EXPECT_EQ(propertyStatus, 0);
    }
    propertyStatus = -1;
    run(1, 0);
    EXPECT_EQ(wallSlotsAsked.size(), 4u);
    EXPECT_EQ(propertyStatus, 1);
  }
  // Every call raised message 24 as an unkept one does.
  EXPECT_EQ(cpkmsb.count(24), 6);
  EXPECT_EQ(openWallStatusScope(), nullptr);
  // A call that reads the wall viscosity is never served from the scope.
  const WallStatusScope scope;
  correlationSeams().CTSSPH = &singlePhaseDouble;
  wallSlotsAsked.clear();
  run(1, 0);
  run(1, 0);
  EXPECT_EQ(wallSlotsAsked.size(), 2u);
}

TEST_F(TubeSideCoefficient, WallViscosityAskedOnlyWhereTheMethodReadsIt) {
  // The tube-side performance table gives the coefficient from the bulk
  // alone: the wall call then asks for no property, but its status still
  // raises its message.
  useTableWithWallStatus();
  EnhancementPoints& e = enhancementPoints;
  run(1, 0);
  const float tableH = h;
  ASSERT_GT(tableH, 0.0f);
  ASSERT_EQ(wallSlotsAsked.size(), 1u);
  EXPECT_EQ(wallSlotsAsked[0], std::make_pair(0, 0));
  EXPECT_EQ(cpkmsb.count(24), 1);
  EXPECT_EQ(propertyStatus, 1);
  // The answer is the one with the wall viscosity given, whatever its value.
  for (const float muW : {1.0e-4f, 1.5e-4f, 1.0e-3f}) {
    float NuL = 0.0f, NuMin = 0.0f, NuT = 0.0f, hInside = 0.0f;
    int spStatus = 0;
    CTSSPH(1, G(), kDi, 0.0f, 2.0f, 0, 1, Tw, muW, record, NuL, NuMin, NuT, hInside, spStatus);
    EXPECT_EQ(tableH, hInside * (kDi / kDo)) << muW;
  }

  // The dispatcher's direction never takes the table; without a table, with
  // the twisted tape or with another single-phase method the viscosity is
  // asked for.
  const auto asked = [&](int direction) {
    wallSlotsAsked.clear();
    run(1, 0, direction);
    return wallSlotsAsked.size() == 1u && wallSlotsAsked[0] == std::make_pair(0, 1);
  };
  EXPECT_TRUE(asked(kDispatcherDirection));
  e.firstSet = 0;
  EXPECT_TRUE(asked(0));
  e.firstSet = 1;
  correlationSeams().CTSSPH = &singlePhaseDouble;
  EXPECT_TRUE(asked(0));
  correlationSeams().CTSSPH = &CTSSPH;
  qtinsr.insertCode = 2;
  qtinsr.tapeThickness = 0.0008f;
  qtinsr.tapeTwistPitch = 0.1f;
  EXPECT_TRUE(asked(0));
}

TEST_F(TubeSideCoefficient, NearlyLiquidTwoPhaseRunsBothPaths) {
  record(24) = 0.00005f;
  run(1, 2);
  // Indicator 1 (not a true two-phase flow), but the liquid, vapour and
  // boiling paths all run for phase code 2.
  ASSERT_EQ(recorded.singlePhase.size(), 2u);
  EXPECT_EQ(recorded.singlePhase[0].mode, 1);
  EXPECT_EQ(recorded.singlePhase[0].heating, 1);
  EXPECT_EQ(recorded.singlePhase[1].heating, 2);
  EXPECT_EQ(recorded.boilingCalls, 1);
  // A true two-phase flow has indicator 2.
  recorded = Recorded{};
  record(24) = 0.3f;
  run(1, 2);
  EXPECT_EQ(recorded.singlePhase[0].mode, 2);
}

TEST_F(TubeSideCoefficient, BoilingFluxEstimateAndResults) {
  cpkfix.boilingConstant = 0.7f;
  const float TA = 400.0f, T = 320.0f;
  for (float incoming : {0.0f, 3000.0f}) {
    SCOPED_TRACE(incoming);
    recorded = Recorded{};
    h = incoming;
    run(1, 2);
    const float hE = incoming > 0.0f ? incoming : 10000.0f;
    // Estimated on the outside surface, handed over on the inside one.
    const double estimate = (TA - T) / (1.0 / Uprime + 1.0 / hE) * kDo / kDi;
    EXPECT_TRUE(relativelyNear(recorded.boilingFlux, estimate, 1e-5));
    EXPECT_EQ(recorded.boilingMode, 2);
    EXPECT_EQ(recorded.boilingMethod, 0);
    EXPECT_TRUE(relativelyNear(recorded.boilingG, G(), 1e-6));
    EXPECT_FLOAT_EQ(recorded.boilingU, Uprime);
    EXPECT_FLOAT_EQ(recorded.boilingTo, TA);
    EXPECT_FLOAT_EQ(recorded.boilingC, 0.7f);
    EXPECT_TRUE(relativelyNear(q, 50000.0 * kDi / kDo, 1e-6));
    EXPECT_TRUE(relativelyNear(h, 4000.0 * kDi / kDo, 1e-6));
    EXPECT_FLOAT_EQ(Lc, h);
    EXPECT_EQ(status(1), -2);
    EXPECT_EQ(recompute, 1);
  }
}

TEST_F(TubeSideCoefficient, CriticalHeatFluxDividedByTheMixtureFactor) {
  struct Case {
    float x, slope, T, divisor;
    const char* why;
  };
  // F = 1 - (1 - x) cpL dT/dh, held to 0.01..1.
  const Case cases[] = {{0.01f, 1.0e-3f, 290.0f, 0.01f, "heavily subcooled mixture"},
                        {0.3f, 0.0f, 320.0f, 1.0f, "pure component"},
                        {0.3f, 0.5f / (0.7f * 2700.0f), 320.0f, 0.5f, "F = 0.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    record(24) = c.x;
    record(25) = c.slope;
    record(22) = c.T;
    run(1, 2);
    EXPECT_TRUE(relativelyNear(qc, 2.0e5 / c.divisor, 1e-5));
    EXPECT_FLOAT_EQ(recorded.chfDh, std::max(300.0f - c.T, 0.0f) * 2700.0f);
  }
}

TEST_F(TubeSideCoefficient, CondensingInHorizontalTubes) {
  record(22) = 320.0f;
  Ts = 340.0f;  // above the dew point: held just below it
  h = 0.0f;
  run(2, 2, 0);
  EXPECT_EQ(recorded.condensingCalls, 1);
  EXPECT_EQ(recorded.condensingMethod, 4);
  const double estimate = (320.0 - 290.0) / (1.0 / Uprime + 1.0 / 5000.0);
  EXPECT_TRUE(relativelyNear(recorded.condensingFlux, estimate, 1e-5));
  EXPECT_TRUE(relativelyNear(h, 1200.0 * kDi / kDo, 1e-6));
  EXPECT_TRUE(relativelyNear(Lc, 1800.0 * kDi / kDo, 1e-6));
  EXPECT_EQ(recompute, 1);
  EXPECT_FLOAT_EQ(Ts, 330.0f - 1.0e-6f);
  EXPECT_EQ(recorded.boilingCalls, 0);
  // Liquid (code -1), the film at the actual velocity (-1) and the vapour (-2).
  ASSERT_EQ(recorded.singlePhase.size(), 4u);
  EXPECT_EQ(recorded.singlePhase[2].heating, -1);
  EXPECT_GT(recorded.singlePhase[2].G, recorded.singlePhase[0].G);
  EXPECT_EQ(recorded.singlePhase[3].heating, -2);
  EXPECT_FLOAT_EQ(recorded.condensingHF, 2000.0f);
  EXPECT_FLOAT_EQ(recorded.condensingHV, 150.0f);
  EXPECT_FLOAT_EQ(recorded.condensingHL, 2000.0f);
  // Given an incoming coefficient, the estimate uses it.
  h = 800.0f;
  run(2, 2, 0);
  EXPECT_TRUE(relativelyNear(recorded.condensingFlux, 30.0 / (1.0 / Uprime + 1.0 / 800.0), 1e-5));
}

// The package's own single-phase routine in the seam gives what the same
// routine gives through another entry, which the tube side cannot see
// through: every output and message of a condensing flow, over flow
// directions, qualities, flows and walls, and with a vapour the routine
// refuses (no viscosity: message 13 for each vapour call); with the
// package's own film method too, but for the liquid-alone coefficient,
// which nothing reads there and which then stays as it came.
void forwardedSinglePhase(int mode, float G, float D, float x, float L, int direction, int heating,
                          float Tw, float muW, const PropertyPoint& record, float& NuL,
                          float& NuMin, float& NuT, float& h, int& status) {
  CTSSPH(mode, G, D, x, L, direction, heating, Tw, muW, record, NuL, NuMin, NuT, h, status);
}

TEST_F(TubeSideCoefficient, OwnSinglePhaseRoutineGivesWhatItGivesThroughTheSeam) {
  struct Outputs {
    float h, Lc, hV, hL, Ts, q, HF, HV, HL;
    std::array<float, 6> results;
    int flag, messages;
    bool operator==(const Outputs&) const = default;
  };
  constexpr float kIncoming = 123.0f;
  const auto condense = [&](CtssphRoutine routine, float x, float flow, float wall, int direction) {
    correlationSeams().CTSSPH = routine;
    record(24) = x;
    W = flow;
    Tw = wall;
    Ts = 320.0f;
    h = 0.0f;
    hV = 0.0f;
    hL = kIncoming;
    recorded.condensingHF = recorded.condensingHV = recorded.condensingHL = -1.0f;
    startRecording();
    run(2, 2, direction);
    Outputs o{h,
              Lc,
              hV,
              hL,
              Ts,
              q,
              recorded.condensingHF,
              recorded.condensingHV,
              recorded.condensingHL,
              {},
              singlePhaseFlag,
              cpkmsb.count(13)};
    for (int i = 1; i <= 6; ++i)
      o.results[static_cast<std::size_t>(i - 1)] = condensation(i);
    return o;
  };
  record(8) = 3.3e5f;  // the film method's latent heat
  for (const bool ownFilm : {false, true}) {
    if (ownFilm) elementSeams().CCONDN = &CCONDN;
    for (const bool refusedVapour : {false, true}) {
      record(13) = refusedVapour ? 0.0f : 9.0e-6f;
      for (const int direction : {-1, 0, 1}) {
        for (const float x : {0.01f, 0.3f, 0.9f}) {
          for (const float flow : {0.002f, 0.15f, 1.5f}) {
            for (const float wall : {295.0f, 310.0f}) {
              SCOPED_TRACE(testing::Message() << "direction " << direction << " x " << x << " W "
                                              << flow << " Tw " << wall << " refused vapour "
                                              << refusedVapour << " own film " << ownFilm);
              Outputs forwarded = condense(&forwardedSinglePhase, x, flow, wall, direction);
              const Outputs own = condense(&CTSSPH, x, flow, wall, direction);
              EXPECT_EQ(own.messages, refusedVapour ? 2 : 0);
              if (ownFilm) {
                EXPECT_NE(forwarded.hL, kIncoming);
                EXPECT_EQ(own.hL, kIncoming);
                forwarded.hL = own.hL;
              }
              EXPECT_EQ(own, forwarded);
            }
          }
        }
      }
    }
  }
}

TEST_F(TubeSideCoefficient, VerticalCondensingBlendsTheFallingFilm) {
  // jL = (1 - x) G / 500, jV = x G / 30; a = jL - 0.4, b = 1.32 jL - 0.264.
  W = 1000.0f * 0.7854f * kDi * kDi;  // G = 1000
  struct Case {
    float x;
    const char* why;
  };
  const Case cases[] = {{0.001f, "slow vapour: the shear film"},
                        {0.06f, "between: blended"},
                        {0.5f, "fast vapour: the larger of the two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    record(24) = c.x;
    run(2, 2, 1);
    EXPECT_EQ(recorded.condensingMethod, 2);
    const double jL = (1.0 - c.x) * 1000.0 / 500.0, jV = c.x * 1000.0 / 30.0;
    const double a = jL - 0.4, b = 1.32 * jL - 0.264;
    double expected = 2000.0;
    if (jV > b) {
      expected = 3000.0;
    } else if (jV > a) {
      expected = ((b - jV) * 2000.0 + (jV - a) * 3000.0) / (b - a);
    }
    EXPECT_TRUE(relativelyNear(recorded.condensingHF, expected, 1e-5));
  }
}

TEST_F(TubeSideCoefficient, StratifiedSmoothFlowWhileHeatedInHorizontalTubes) {
  W = 5.0f * 0.7854f * kDi * kDi;  // G = 5: a slow stratified flow
  startRecording();
  run(1, 2, 0);
  EXPECT_EQ(cpkmsb.count(5), 1);
  run(1, 2, 1);  // upward flow has no stratified pattern
  run(2, 2, 0);  // cooled
  EXPECT_EQ(cpkmsb.count(5), 1);
  // A fast flow is not stratified.
  W = 0.15f;
  run(1, 2, 0);
  EXPECT_EQ(cpkmsb.count(5), 1);
}

// The flow pattern's messages are kept for the last flow and raised again
// for the same flow; a flow that differs in any one input, or a table whose
// points differ, raises its own messages. Each case below changes one input
// of a slow stratified flow (message 5) whose liquid Reynolds number lies
// below the performance table (message 29), so that the messages change.
TEST_F(TubeSideCoefficient, FlowPatternKeepsOnlyTheMessagesOfItsOwnFlow) {
  struct Flow {
    int S = 1, direction = 0;
    float W = 5.0f * 0.7854f * kDi * kDi;  // G = 5 kg/m2 s
    float x = 0.3f, Di = kDi, rhoL = 500.0f, muL = 1.0e-4f, rhoV = 30.0f, muV = 9.0e-6f;
    float tableLow = 1.0e3f;  // lowest Reynolds number of the table
    int firstSet = 1;
  };
  const auto messages = [](const Flow& f) {
    correlation_test::setPerformanceTable(f.tableLow, 1.0e5f, 0.01f, 0.004f, 0.004f, 0.002f);
    enhancementPoints.firstSet = f.firstSet;
    const int five = cpkmsb.count(5);
    const int table = cpkmsb.count(29);
    flowPatternMessages(f.S, f.direction, f.W, f.x, f.Di, f.rhoL, f.muL, f.rhoV, f.muV);
    return std::make_pair(cpkmsb.count(5) - five, cpkmsb.count(29) - table);
  };
  startRecording();
  const Flow base;
  const auto baseMessages = messages(base);
  EXPECT_EQ(baseMessages, std::make_pair(1, 1));
  EXPECT_EQ(messages(base), baseMessages) << "the same flow again raises the same messages";

  Flow unrelated;
  unrelated.W *= 1000.0f;
  struct Case {
    const char* why;
    Flow flow;
  };
  std::vector<Case> cases;
  const auto change = [&](const char* why, auto edit) {
    Flow f;
    edit(f);
    cases.push_back({why, f});
  };
  change("stream 2", [](Flow& f) { f.S = 2; });
  change("upward flow", [](Flow& f) { f.direction = 1; });
  change("flow", [](Flow& f) { f.W *= 100.0f; });
  change("quality", [](Flow& f) { f.x = 0.07f; });
  change("diameter", [](Flow& f) { f.Di *= 0.5f; });
  change("liquid density", [](Flow& f) { f.rhoL = 31.0f; });
  change("liquid viscosity", [](Flow& f) { f.muL *= 0.5f; });
  change("vapour density", [](Flow& f) { f.rhoV = 0.05f; });
  change("vapour viscosity", [](Flow& f) { f.muV *= 100.0f; });
  change("table points", [](Flow& f) { f.tableLow = 500.0f; });
  change("no table", [](Flow& f) { f.firstSet = 0; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    messages(unrelated);
    const auto own = messages(c.flow);
    EXPECT_NE(own, baseMessages) << "the case changes the messages";
    EXPECT_EQ(messages(base), baseMessages) << "after the case";
    EXPECT_EQ(messages(c.flow), own) << "after the base flow";
  }
}

TEST_F(TubeSideCoefficient, NoTubeDiameterComputesNothing) {
  cxgeom.insideDiameter = 0.0f;
  run(1, 2);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(recompute, 1);
  EXPECT_TRUE(recorded.singlePhase.empty());
}

}  // namespace ctscof_test
}  // namespace keld::engine
