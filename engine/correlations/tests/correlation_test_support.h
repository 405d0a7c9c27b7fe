#pragma once
// Helpers of the correlation package's tests: a fixture with clean blocks and
// the engine's floating-point traps, message recording, in-memory output
// units and property-point records.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/control/seams.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/package_seams.h"
#include "engine/propcalc/ppeval.h"
#include "platform/fileio.h"

namespace keld::engine::correlation_test {

// The floating-point traps the engine runs with (invalid, divide by zero,
// overflow), on for the life of the object: an unguarded division, root or
// logarithm of a routine under test stops the test with SIGFPE.
class FpTraps {
 public:
  FpTraps() : saved_(fegetexcept()) {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~FpTraps() {
    fedisableexcept(FE_ALL_EXCEPT);
    feenableexcept(saved_);
  }
  FpTraps(const FpTraps&) = delete;
  FpTraps& operator=(const FpTraps&) = delete;

 private:
  int saved_;
};

// Fixture of every correlation test: all blocks, the engine's and the
// package's seams at their start values, the traps on, every unit closed
// afterwards.
class CorrelationTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override {
    platform::closeAllUnits();
    resetAll();
  }

 private:
  static void resetAll() {
    resetCommons();
    resetSeams();
    resetCorrelationSeams();
    resetElementSeams();
  }

  FpTraps traps_;
};

// The tube-side performance table as one set of two points: Reynolds
// numbers r1, r2 with the friction factors f1, f2 and the Colburn factors
// j1, j2 (kept in logarithms, as the input phase keeps them).
inline void setPerformanceTable(float r1, float r2, float f1, float f2, float j1, float j2) {
  EnhancementPoints& e = enhancementPoints;
  e.firstSet = 1;
  e.startIndex(1) = 1;
  e.endIndex(1) = 2;
  e.lnReynolds(1) = std::log(r1);
  e.lnReynolds(2) = std::log(r2);
  e.lnFriction(1) = std::log(f1);
  e.lnFriction(2) = std::log(f2);
  e.lnColburn(1) = std::log(j1);
  e.lnColburn(2) = std::log(j2);
}

// Recording on with every count at 0, as an iteration controller leaves the
// package before its final pass.
inline void startRecording() {
  cpkmsb.clearCounts();
  cpkmsb.recording = 1;
}

// Opens `unit` on an empty in-memory record list.
inline void openMemoryUnit(int unit) {
  ASSERT_TRUE(platform::openUnitMemory(unit, "unit " + std::to_string(unit)));
}

// The records written so far to an in-memory unit.
inline std::vector<std::string> unitRecords(int unit) {
  const std::vector<std::string>* records = platform::memoryRecords(unit);
  return records ? *records : std::vector<std::string>{};
}

// |a - b| within `tolerance` times |b|.
inline ::testing::AssertionResult relativelyNear(double a, double b, double tolerance) {
  if (std::fabs(a - b) <= tolerance * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " differs from " << b << " by " << (b != 0.0 ? (a - b) / b : a - b)
         << " (relative), more than " << tolerance;
}

// Properties of one phase of a property-point record.
struct PhaseProperties {
  float density = 0.0f;       // kg/m3
  float specificHeat = 0.0f;  // J/(kg K)
  float viscosity = 0.0f;     // Pa s
  float conductivity = 0.0f;  // W/(m K)
  float expansion = 0.0f;     // relative density change per K
};

// A property-point record with the liquid half (slots 1-4, 7), the vapour
// half (slots 11-14, 17) and the bulk temperature (slot 22, K).
inline PropertyPoint propertyRecord(const PhaseProperties& liquid, const PhaseProperties& vapour,
                                    float temperature) {
  PropertyPoint r;
  r(1) = liquid.density;
  r(2) = liquid.specificHeat;
  r(3) = liquid.viscosity;
  r(4) = liquid.conductivity;
  r(7) = liquid.expansion;
  r(11) = vapour.density;
  r(12) = vapour.specificHeat;
  r(13) = vapour.viscosity;
  r(14) = vapour.conductivity;
  r(17) = vapour.expansion;
  r(22) = temperature;
  return r;
}

// Air at about 1 bar and 300 K, and water at about 300 K.
inline constexpr PhaseProperties kAir{1.177f, 1007.0f, 1.85e-5f, 0.0263f, 3.33e-3f};
inline constexpr PhaseProperties kWater{996.5f, 4180.0f, 8.5e-4f, 0.61f, 2.7e-4f};

}  // namespace keld::engine::correlation_test
