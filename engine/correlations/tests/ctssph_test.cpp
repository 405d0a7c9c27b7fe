#include "engine/correlations/ctssph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/package_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace ctssph_test {

using correlation_test::CorrelationTest;
using correlation_test::kAir;
using correlation_test::kWater;
using correlation_test::PhaseProperties;
using correlation_test::propertyRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

using InTubeHeatTransfer = CorrelationTest;

constexpr float kD = 0.02f;
constexpr float kTb = 300.0f;
// A viscous oil (Pr 308) and a dense gas.
constexpr PhaseProperties kOil{850.0f, 2000.0f, 0.02f, 0.13f, 7.0e-4f};
constexpr PhaseProperties kDenseGas{50.0f, 2500.0f, 1.5e-5f, 0.03f, 5.0e-3f};

struct Result {
  float NuL = -1.0f;
  float NuMin = -1.0f;
  float NuT = -1.0f;
  float h = 0.0f;
  int status = 99;
};

struct Call {
  int mode;
  float Re;
  float x;
  float L;
  int direction;
  int heating;
  float Tw;
  float muW;
  PhaseProperties phase = kWater;
  float D = kD;
  float hStart = 0.0f;
};

Result ctssph(const Call& c) {
  Result r;
  r.h = c.hStart;
  const float G = c.D > 0.0f ? c.Re * c.phase.viscosity / c.D : 1.0f;
  const PropertyPoint record = propertyRecord(c.phase, c.phase, kTb);
  CTSSPH(c.mode, G, c.D, c.x, c.L, c.direction, c.heating, c.Tw, c.muW, record, r.NuL, r.NuMin,
         r.NuT, r.h, r.status);
  return r;
}

struct SinglePhaseCase {
  const char* why;
  Call call;
  double NuL, NuT, h;  // intube_reference.py (NuT after the floor of 1)
};

TEST_F(InTubeHeatTransfer, CoefficientsByModeDirectionAndHeating) {
  const SinglePhaseCase cases[] = {
      {"mode 0: turbulent only, water heated",
       {0, 1.0e4f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       12.95530,
       78.10723,
       2382.271},
      {"mode 0 at Re 100: the floor 4.23 k / D",
       {0, 100.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       4.699578,
       2.007665,
       4.23 * 0.61 / 0.02},
      {"mode 3, horizontal laminar",
       {3, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       5.820033,
       1.0,
       177.5110},
      {"mode 3, horizontal turbulent",
       {3, 3.0e4f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       19.07280,
       187.0694,
       5705.615},
      {"mode 2: the larger Nusselt number, no blending",
       {2, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       5.820033,
       7.217261,
       220.1265},
      {"mode 1, horizontal with natural convection",
       {1, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       15.91124,
       1.515451,
       485.2928},
      {"heated upflow: aided",
       {1, 500.0f, 0.0f, 3.0f, 1, 1, 320.0f, 6.5e-4f},
       10.12297,
       1.0,
       308.7506},
      {"cooled downflow: aided",
       {1, 500.0f, 0.0f, 3.0f, -1, -1, 280.0f, 1.1e-3f},
       9.199078,
       1.0,
       280.5719},
      {"cooled upflow: opposed",
       {1, 500.0f, 0.0f, 3.0f, 1, -1, 280.0f, 1.1e-3f},
       5.413994,
       1.0,
       165.2223},
      {"heated downflow: opposed",
       {1, 500.0f, 0.0f, 3.0f, -1, 1, 320.0f, 6.5e-4f},
       5.413994,
       1.0,
       165.2543},
      {"heated upflow, turbulent",
       {1, 5000.0f, 0.0f, 3.0f, 1, 1, 320.0f, 6.5e-4f},
       14.47096,
       41.05532,
       1252.187},
      {"beyond x = 1 m of a 3 m tube: the mean over the rest",
       {3, 500.0f, 1.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
       4.968867,
       1.0,
       151.5505},
      {"air heated: (Tb / Tw)^0.47",
       {3, 2.0e4f, 0.0f, 3.0f, 0, 2, 350.0f, 2.0e-5f, kAir},
       8.333249,
       46.12891,
       60.65952},
      {"air cooled: no wall correction",
       {3, 2.0e4f, 0.0f, 3.0f, 0, -2, 280.0f, 1.7e-5f, kAir},
       8.480921,
       49.59504,
       65.21747},
  };
  for (const SinglePhaseCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Result r = ctssph(c.call);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(relativelyNear(r.NuL, c.NuL, 2.0e-4));
    EXPECT_TRUE(relativelyNear(r.NuT, c.NuT, 2.0e-4));
    EXPECT_TRUE(relativelyNear(r.h, c.h, 2.0e-4));
    EXPECT_EQ(r.NuMin, std::min(r.NuL, r.NuT));
  }
}

// Published forms the in-tube correlations follow: the fully developed
// laminar value 4.364 (constant heat flux, Shah and London), and in turbulent
// flow Dittus-Boelter (0.023 Re^0.8 Pr^0.4) within 5 % from Re 1E4 to 3E5,
// and up to Re 1E5 Gnielinski (with Petukhov's friction factor) within 16 %
// (the fit falls below it as Re rises: -20 % at 3E5).
TEST_F(InTubeHeatTransfer, PublishedForms) {
  const Result laminar = ctssph({2, 500.0f, 0.0f, 1000.0f, 0, 1, 300.0f, kWater.viscosity});
  EXPECT_TRUE(relativelyNear(laminar.NuL, 4.364, 0.005));
  const double Pr = kWater.specificHeat * kWater.viscosity / kWater.conductivity;
  for (double Re : {1.0e4, 3.0e4, 1.0e5, 3.0e5}) {
    SCOPED_TRACE(Re);
    const Result r =
        ctssph({0, static_cast<float>(Re), 0.0f, 3.0f, 0, 1, 300.0f, kWater.viscosity});
    const double f = std::pow(1.58 * std::log(Re) - 3.28, -2.0);
    const double gnielinski = (f / 2.0) * (Re - 1000.0) * Pr /
                              (1.0 + 12.7 * std::sqrt(f / 2.0) * (std::pow(Pr, 2.0 / 3.0) - 1.0));
    EXPECT_TRUE(relativelyNear(r.NuT, 0.023 * std::pow(Re, 0.8) * std::pow(Pr, 0.4), 0.05));
    if (Re <= 1.0e5) {
      EXPECT_TRUE(relativelyNear(r.NuT, gnielinski, 0.16));
    }
  }
}

// The transition factor 1 / ((2200 / Re)^5 + 1), at least 0.1, scales the
// turbulent value of a vertical tube: NuT of mode 3 over NuT of mode 0.
TEST_F(InTubeHeatTransfer, TransitionFactor) {
  struct FactorCase {
    float Re;
    double Ftr;
  };
  for (const FactorCase& c : {FactorCase{2200.0f, 0.5}, FactorCase{1000.0f, 0.1},
                              FactorCase{3000.0f, 1.0 / (std::pow(2200.0 / 3000.0, 5.0) + 1.0)},
                              FactorCase{500.0f, 0.1}}) {
    SCOPED_TRACE(c.Re);
    const Call mixed{3, c.Re, 0.0f, 3.0f, 1, -1, 300.0f, kOil.viscosity, kOil};
    Call turbulent = mixed;
    turbulent.mode = 0;
    EXPECT_TRUE(relativelyNear(ctssph(mixed).NuT / ctssph(turbulent).NuT, c.Ftr, 1.0e-5));
  }
}

// How the laminar and turbulent values combine: the larger in aided
// vertical flow, the cube-root sum in opposed flow, and in a horizontal tube
// the turbulent value reduced by exp((min(Re, 10000) - 2200) / 730) NuL.
TEST_F(InTubeHeatTransfer, CombinationByDirection) {
  for (int heating : {1, -1}) {
    SCOPED_TRACE(heating);
    const float Tw = heating > 0 ? 320.0f : 280.0f;
    const float muW = heating > 0 ? 6.5e-4f : 1.1e-3f;
    const Result aided = ctssph({1, 1500.0f, 0.0f, 3.0f, heating, heating, Tw, muW});
    EXPECT_FLOAT_EQ(aided.h * kD / kWater.conductivity, std::max(aided.NuL, aided.NuT));
    const Result opposed = ctssph({1, 1500.0f, 0.0f, 3.0f, -heating, heating, Tw, muW});
    EXPECT_TRUE(relativelyNear(opposed.h * kD / kWater.conductivity,
                               std::cbrt(std::pow(opposed.NuL, 3.0) + std::pow(opposed.NuT, 3.0)),
                               1.0e-4));
  }
  // Re 1E6 in a horizontal tube: the exponent stops at Re 10000 (beyond it
  // the exponential would leave the range of a float).
  const Call horizontal{3, 1.0e6f, 0.0f, 1.0e4f, 0, 1, 300.0f, kOil.viscosity, kOil};
  Call turbulent = horizontal;
  turbulent.mode = 0;
  const Result mixed = ctssph(horizontal);
  const double NuT0 = ctssph(turbulent).NuT;
  const double Nutr = std::exp((10000.0 - 2200.0) / 730.0) * mixed.NuL;
  EXPECT_TRUE(
      relativelyNear(mixed.NuT, std::pow(1.0 / (NuT0 * NuT0) + 1.0 / (Nutr * Nutr), -0.5), 2.0e-6));
  EXPECT_LT(mixed.NuT, NuT0 * (1.0 - 5.0e-5));
}

TEST_F(InTubeHeatTransfer, NaturalConvectionPasses) {
  // An expansion coefficient below 1E-10 makes one pass: mode 1 is mode 3.
  PhaseProperties rigid = kWater;
  rigid.expansion = 0.99e-10f;
  for (int direction : {0, 1, -1}) {
    const Result full = ctssph({1, 500.0f, 0.0f, 3.0f, direction, 1, 320.0f, 6.5e-4f, rigid});
    const Result forced = ctssph({3, 500.0f, 0.0f, 3.0f, direction, 1, 320.0f, 6.5e-4f, rigid});
    EXPECT_EQ(full.h, forced.h) << direction;
    EXPECT_EQ(full.status, 0);
  }
  // A dense gas in aided upflow converges slowly from a far starting
  // estimate: after 10 passes status -11 with the last values, which lie
  // within a per cent of the converged result (intube_reference.py: 58.723
  // from 1E4, 58.599 converged in 9 passes from no estimate).
  Call slow{1, 3.0e4f, 0.0f, 1.0f, 1, 1, 310.0f, kDenseGas.viscosity, kDenseGas, 0.03f};
  const Result converged = ctssph(slow);
  EXPECT_EQ(converged.status, 0);
  EXPECT_TRUE(relativelyNear(converged.h, 58.59908, 2.0e-4));
  slow.hStart = 1.0e4f;
  const Result failed = ctssph(slow);
  EXPECT_EQ(failed.status, kMixedConvectionFailed);
  EXPECT_TRUE(relativelyNear(failed.h, 58.72325, 2.0e-4));
  EXPECT_TRUE(relativelyNear(failed.h, converged.h, 0.01));
}

// In a horizontal tube the wall heat flux enters no term: every pass gives
// the first pass's coefficient, whatever the starting estimate, and the
// passes end on the second at the latest.
TEST_F(InTubeHeatTransfer, HorizontalTubeIgnoresTheStartingEstimate) {
  for (const Call& base : {Call{1, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f},
                           Call{1, 5000.0f, 1.0f, 3.0f, 0, -1, 280.0f, 1.1e-3f},
                           Call{1, 3.0e4f, 0.0f, 1.0f, 0, 1, 310.0f, kDenseGas.viscosity,
                                kDenseGas, 0.03f}}) {
    const Result fresh = ctssph(base);
    EXPECT_EQ(fresh.status, 0);
    for (float start : {1.0f, 1.0e4f, fresh.h}) {
      Call c = base;
      c.hStart = start;
      const Result r = ctssph(c);
      EXPECT_EQ(r.status, 0) << start;
      EXPECT_EQ(r.h, fresh.h) << start;
      EXPECT_EQ(r.NuL, fresh.NuL) << start;
      EXPECT_EQ(r.NuT, fresh.NuT) << start;
    }
  }
}

// The bulk terms of the last four calls are kept for their inputs. A call
// differing from the one before in one input only gives what it gives after
// the kept terms made way for others, and two streams taking turns keep
// their own results.
TEST_F(InTubeHeatTransfer, KeptBulkTermsFollowEachInput) {
  const Call base{1, 500.0f, 0.0f, 3.0f, 1, 1, 320.0f, 6.5e-4f};
  const auto changed = [&](auto change) {
    Call c = base;
    change(c);
    return c;
  };
  const Call variants[] = {
      changed([](Call& c) { c.mode = 3; }),
      changed([](Call& c) { c.Re = 600.0f; }),
      changed([](Call& c) { c.L = 2.0f; }),
      changed([](Call& c) { c.D = 0.025f; }),
      changed([](Call& c) { c.phase = kOil; }),
      changed([](Call& c) { c.phase.expansion *= 2.0f; }),
      changed([](Call& c) { c.phase.density *= 1.1f; }),
      changed([](Call& c) { c.phase.conductivity *= 1.1f; }),
  };
  const auto flush = [] {
    for (int i = 1; i <= 4; ++i)
      ctssph(Call{0, 1000.0f * static_cast<float>(i), 0.0f, 1.0f, 0, 1, 320.0f, 6.5e-4f});
  };
  for (const Call& v : variants) {
    flush();
    const Result before = ctssph(base);
    const Result after = ctssph(v);
    flush();
    const Result alone = ctssph(v);
    EXPECT_EQ(after.h, alone.h);
    EXPECT_EQ(after.NuL, alone.NuL);
    EXPECT_EQ(after.NuT, alone.NuT);
    EXPECT_NE(after.h, before.h);
  }
  flush();
  const Result water = ctssph(base);
  const Result oil = ctssph(changed([](Call& c) { c.phase = kOil; }));
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_EQ(ctssph(base).h, water.h);
    EXPECT_EQ(ctssph(changed([](Call& c) { c.phase = kOil; })).h, oil.h);
  }
}

TEST_F(InTubeHeatTransfer, PerformanceTableGivesTheColburnFactor) {
  correlation_test::setPerformanceTable(1.0e3f, 1.0e5f, 0.01f, 0.004f, 0.004f, 0.002f);
  EnhancementPoints& e = enhancementPoints;

  Result r;
  r.NuL = 7.0f;
  r.NuT = 0.5f;
  const float G = 1.0e4f * kWater.viscosity / kD;
  const PropertyPoint record = propertyRecord(kWater, kAir, kTb);
  CTSSPH(1, G, kD, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f, record, r.NuL, r.NuMin, r.NuT, r.h, r.status);
  const double Pr = kWater.specificHeat * kWater.viscosity / kWater.conductivity;
  EXPECT_TRUE(relativelyNear(
      r.h, std::sqrt(0.004 * 0.002) * G * kWater.specificHeat / std::pow(Pr, 0.66667), 2.0e-5));
  EXPECT_EQ(r.NuL, 7.0f) << "the Nusselt numbers are not recomputed";
  EXPECT_EQ(r.NuT, 1.0f) << "only floored at 1";
  EXPECT_EQ(r.NuMin, 1.0f);
  EXPECT_EQ(r.status, 0);

  // The dispatcher's direction 2 never takes the table.
  const Result correlation = ctssph({3, 1.0e4f, 0.0f, 3.0f, 2, 1, 320.0f, 6.5e-4f});
  e.firstSet = 0;
  EXPECT_EQ(correlation.h, ctssph({3, 1.0e4f, 0.0f, 3.0f, 1, 1, 320.0f, 6.5e-4f}).h);
  e.firstSet = 1;
  CTSSPH(3, G, kD, 0.0f, 3.0f, 2, 1, 320.0f, 6.5e-4f, record, r.NuL, r.NuMin, r.NuT, r.h, r.status);
  EXPECT_EQ(r.h, correlation.h);
}

TEST_F(InTubeHeatTransfer, PerformanceTableKeepsOnlyItsLastPrandtlPower) {
  correlation_test::setPerformanceTable(1.0e3f, 1.0e5f, 0.01f, 0.004f, 0.004f, 0.002f);
  // The coefficient of the table afresh from its Colburn factor.
  const auto fresh = [](const PhaseProperties& p, float G) {
    float f = 0.0f, j = 0.0f;
    performanceTableFactors(1, G * kD / p.viscosity, f, j);
    return j * G * p.specificHeat / std::pow(p.specificHeat * p.viscosity / p.conductivity, 0.66667f);
  };
  PhaseProperties warmer = kWater;
  warmer.specificHeat *= 1.01f;
  PhaseProperties conducting = kWater;
  conducting.conductivity *= 1.05f;
  const PhaseProperties states[] = {kWater, kWater, warmer, kWater, conducting, warmer};
  for (const PhaseProperties& p : states) {
    const float G = 1.0e4f * p.viscosity / kD;
    const PropertyPoint record = propertyRecord(p, kAir, kTb);
    Result r;
    CTSSPH(1, G, kD, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f, record, r.NuL, r.NuMin, r.NuT, r.h,
           r.status);
    EXPECT_EQ(r.h, fresh(p, G)) << p.specificHeat << " " << p.conductivity;
  }
}

TEST_F(InTubeHeatTransfer, RefusesInputItCannotEvaluate) {
  PhaseProperties noViscosity = kWater;
  noViscosity.viscosity = 0.0f;
  struct Refused {
    const char* why;
    Call call;
  };
  const Refused cases[] = {
      {"heating code 0", {1, 500.0f, 0.0f, 3.0f, 0, 0, 320.0f, 6.5e-4f}},
      {"heating code 3", {1, 500.0f, 0.0f, 3.0f, 0, 3, 320.0f, 6.5e-4f}},
      {"mode 4", {4, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f}},
      {"no diameter", {1, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f, kWater, 0.0f}},
      {"no wall viscosity", {1, 500.0f, 0.0f, 3.0f, 0, 1, 320.0f, 0.0f}},
      {"heated vapour without a wall temperature",
       {1, 500.0f, 0.0f, 3.0f, 0, 2, 0.0f, 2.0e-5f, kAir}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.why);
    startRecording();
    Call call = c.call;
    call.hStart = 500.0f;
    const Result r = ctssph(call);
    EXPECT_EQ(r.status, kSinglePhaseRefused);
    EXPECT_EQ(r.h, 0.0f);
    EXPECT_EQ(r.NuL, 0.0f);
    EXPECT_EQ(r.NuT, 0.0f);
    EXPECT_EQ(r.NuMin, 0.0f);
    EXPECT_EQ(cpkmsb.count(13), 1);
  }
  // No flow is no fault: the fully developed laminar value (the wall
  // correction acts on the developing term only).
  const PropertyPoint record = propertyRecord(kWater, kAir, kTb);
  Result r;
  CTSSPH(2, 0.0f, kD, 0.0f, 3.0f, 1, 1, 320.0f, 6.5e-4f, record, r.NuL, r.NuMin, r.NuT, r.h,
         r.status);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(relativelyNear(r.NuL, 4.36, 1.0e-4));
  EXPECT_EQ(r.h, std::max(r.NuL, r.NuT) * kWater.conductivity / kD);
  // A viscosity of 0 cannot give a Reynolds number.
  EXPECT_EQ(ctssph({1, 0.0f, 0.0f, 3.0f, 0, 1, 320.0f, 6.5e-4f, noViscosity}).status,
            kSinglePhaseRefused);
}

// The coefficient alone is CTSSPH's to the bit, with its status and
// messages, over modes, phases, flow and heating directions, wall
// viscosities and a fine sweep of Reynolds numbers through the crossing of
// the laminar and the turbulent values, where the larger-value mode may take
// the turbulent one without forming the laminar one.
TEST_F(InTubeHeatTransfer, CoefficientAloneIsTheRoutinesCoefficient) {
  const PhaseProperties phases[] = {kWater, kOil, kAir, kDenseGas};
  const float wallRatios[] = {0.2f, 0.9f, 1.0f, 1.3f, 5.0f};
  for (const PhaseProperties& phase : phases) {
    for (int mode = 0; mode <= 3; ++mode) {
      for (const int heating : {-2, -1, 1, 2}) {
        for (const int direction : {-1, 0, 1, 2}) {
          for (const float ratio : wallRatios) {
            for (const float x : {0.0f, 1.0f}) {
              for (int step = 0; step <= 120; ++step) {
                const float Re = 10.0f * std::pow(10.0f, 0.05f * static_cast<float>(step));
                const float G = Re * phase.viscosity / kD;
                const float muW = phase.viscosity / ratio;
                const float Tw = heating > 0 ? 330.0f : 280.0f;
                const PropertyPoint record = propertyRecord(phase, phase, kTb);
                startRecording();
                Result r;
                CTSSPH(mode, G, kD, x, 3.0f, direction, heating, Tw, muW, record, r.NuL, r.NuMin,
                       r.NuT, r.h, r.status);
                const int messages = cpkmsb.count(13);
                startRecording();
                float h = 0.0f;
                int status = 99;
                singlePhaseCoefficient(mode, G, kD, x, 3.0f, direction, heating, Tw, muW, record, h,
                                       status);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(h), std::bit_cast<std::uint32_t>(r.h))
                    << "mode " << mode << " heating " << heating << " direction " << direction
                    << " wall ratio " << ratio << " x " << x << " Re " << Re;
                ASSERT_EQ(status, r.status);
                ASSERT_EQ(cpkmsb.count(13), messages);
              }
            }
          }
        }
      }
    }
  }
  // A wall viscosity far below the bulk one (a ratio of 3E38) and a long
  // Graetz term: the bound must not overflow where the routine does not.
  const PropertyPoint record = propertyRecord(kWater, kAir, kTb);
  for (const float Re : {100.0f, 1.0e4f, 1.0e6f}) {
    SCOPED_TRACE(Re);
    const float G = Re * kWater.viscosity / kD;
    const float muW = kWater.viscosity / 3.0e38f;
    Result r;
    CTSSPH(2, G, kD, 0.0f, 1.0e-3f, 0, -1, 280.0f, muW, record, r.NuL, r.NuMin, r.NuT, r.h,
           r.status);
    float h = 0.0f;
    int status = 99;
    singlePhaseCoefficient(2, G, kD, 0.0f, 1.0e-3f, 0, -1, 280.0f, muW, record, h, status);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(h), std::bit_cast<std::uint32_t>(r.h));
    EXPECT_EQ(status, r.status);
  }
  // A refused input: the same refusal and message.
  startRecording();
  float h = 500.0f;
  int status = 0;
  singlePhaseCoefficient(2, 1.0f, kD, 0.0f, 3.0f, 0, 1, 320.0f, 0.0f, record, h, status);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(status, kSinglePhaseRefused);
  EXPECT_EQ(cpkmsb.count(13), 1);
}

// CTSSPH fits the package's seam through which the X-side dispatcher calls
// the in-tube coefficient.
TEST_F(InTubeHeatTransfer, InstallsInThePackageSeam) {
  correlationSeams().CTSSPH = &CTSSPH;
  const PropertyPoint record = propertyRecord(kWater, kAir, kTb);
  Result r;
  correlationSeams().CTSSPH(3, 1.0e4f * kWater.viscosity / kD, kD, 0.0f, 3.0f, 2, 1, 320.0f,
                            6.5e-4f, record, r.NuL, r.NuMin, r.NuT, r.h, r.status);
  EXPECT_EQ(r.h, ctssph({3, 1.0e4f, 0.0f, 3.0f, 2, 1, 320.0f, 6.5e-4f}).h);
}

}  // namespace ctssph_test
}  // namespace keld::engine
