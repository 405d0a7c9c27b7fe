#include "engine/propcalc/ppmxpt.h"

#include <gtest/gtest.h>

#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/tests/ppprpt_fakes.h"

namespace keld::engine {
namespace {

FArray<float, 2> two(float a, float b) {
  FArray<float, 2> v;
  v(1) = a;
  v(2) = b;
  return v;
}
FArray<int, 2> phases(int a, int b) {
  FArray<int, 2> v;
  v(1) = a;
  v(2) = b;
  return v;
}

// Part 1 a hydrocarbon of molecular weight 72, part 2 steam (18): each slot
// k of part 1 holds 1000 + k, of part 2 2000 + k, except the molecular
// weights and the state.
PropertyPoint part(float m, float base, float t) {
  PropertyPoint r;
  for (int k = 1; k <= 50; ++k)
    r(k) = base + static_cast<float>(k);
  r(9) = m;
  r(37) = m;
  r(38) = m;
  r(21) = 1.0e5f;
  r(22) = t;
  return r;
}

class MixturePoint : public ::testing::Test {
 protected:
  void SetUp() override { fakes::installGenerationFakes(); }
  void TearDown() override { resetGenerationCalls(); }

  PropertyPoint mix(int ireg, FArray<int, 2> ipart, int iqmass, float vfrac,
                    FArray<float, 2> xp = two(0.9f, 0.1f), int iprev = 0,
                    const PropertyPoint* prev = nullptr) {
    PropertyPoint none;
    none.fill(kUnset);
    PropertyPoint out;
    PPMXPT(ireg, ipart, iqmass, iprev, prev ? *prev : none, p1, p2, xp, two(0.3f, 0.7f),
           two(0.8f, 0.2f), 300.0f, 380.0f, vfrac, out);
    return out;
  }

  PropertyPoint p1 = part(72.0f, 1000.0f, 350.0f);
  PropertyPoint p2 = part(18.0f, 2000.0f, 350.0f);
};

TEST_F(MixturePoint, TwoPhasePointAgainstAHandCalculation) {
  // 20 % steam by mass, 40 % vapour by mass, liquid mole fractions 0.9 / 0.1.
  const PropertyPoint r = mix(2, phases(2, 2), 1, 0.4f);
  const float mm = 1.0f / (0.8f / 72.0f + 0.2f / 18.0f);  // 45
  const float ml = 0.9f * 72.0f + 0.1f * 18.0f;           // 66.6
  const float nl = 0.6f * mm / ml;
  const float mv = (mm - ml * nl) / (1.0f - nl);
  const float u1 = 72.0f * 0.9f / ml;
  const float u2 = 18.0f * 0.1f / ml;
  EXPECT_FLOAT_EQ(r(9), mm);
  EXPECT_FLOAT_EQ(r(37), ml);
  EXPECT_FLOAT_EQ(r(38), mv);
  EXPECT_FLOAT_EQ(r(24), 0.4f);
  EXPECT_FLOAT_EQ(r(21), 1.0e5f);
  EXPECT_FLOAT_EQ(r(22), 350.0f);
  EXPECT_FLOAT_EQ(r(20), 45.0f);
  EXPECT_FLOAT_EQ(r(18), 300.0f);
  EXPECT_FLOAT_EQ(r(19), 380.0f);
  EXPECT_FLOAT_EQ(r(10), 1010.0f) << "the stream type of part 1";
  EXPECT_FLOAT_EQ(r(8), u1 * 1008.0f + u2 * 2008.0f);
  // The stand-in rule is the mole-fraction average: the liquid with x, the
  // vapour with y, the curve slopes and critical estimates with z = (0.5, 0.5).
  EXPECT_FLOAT_EQ(r(1), 0.9f * 1001.0f + 0.1f * 2001.0f);
  EXPECT_FLOAT_EQ(r(29), 0.9f * 1029.0f + 0.1f * 2029.0f);
  EXPECT_FLOAT_EQ(r(12), 0.3f * 1012.0f + 0.7f * 2012.0f);
  EXPECT_FLOAT_EQ(r(44), 1044.0f * (0.3f + 0.7f)) << "part 1's value for both parts";
  EXPECT_NEAR(r(27), 0.5f * 1027.0f + 0.5f * 2027.0f, 1e-3f);
  EXPECT_FLOAT_EQ(r(15), 0.3f * 1015.0f + 0.7f * 2015.0f);
  // The first point of a table: mass-weighted enthalpy, the vapour's equal to it.
  EXPECT_FLOAT_EQ(r(23), 0.8f * 1023.0f + 0.2f * 2023.0f);
  EXPECT_FLOAT_EQ(r(36), r(23));
  EXPECT_FLOAT_EQ(r(35), u1 * 1035.0f + u2 * 2035.0f);
  for (int k : {6, 16, 30, 39, 46})
    EXPECT_EQ(VALSET(r(k)), 0) << "slot " << k << " is not formed";
}

TEST_F(MixturePoint, RegionsAndSinglePhaseParts) {
  // Liquid only: no vapour slots; vapour only: no liquid slots.
  const PropertyPoint liquid = mix(0, phases(2, 2), 1, 0.0f);
  for (int k : {11, 12, 13, 14, 16, 17, 41, 42, 43, 44, 45})
    EXPECT_EQ(VALSET(liquid(k)), 0) << k;
  const PropertyPoint vapour = mix(1, phases(2, 2), 1, 1.0f);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 29})
    EXPECT_EQ(VALSET(vapour(k)), 0) << k;
  EXPECT_EQ(VALSET(vapour(37)), 1) << "the phase molecular weights stay";

  // Steam all vapour, part 1 two-phase: the liquid is part 1's, unchanged.
  const PropertyPoint steam = mix(2, phases(2, 1), 1, 0.4f);
  for (int k : {1, 2, 3, 4, 5, 6, 7, 29, 37})
    EXPECT_FLOAT_EQ(steam(k), p1(k)) << k;
  // Part 2 liquid only: the vapour slots are part 1's.
  const PropertyPoint water = mix(2, phases(2, 0), 1, 0.4f);
  for (int k : {11, 12, 13, 14, 16, 17, 38, 41, 45})
    EXPECT_FLOAT_EQ(water(k), p1(k)) << k;
}

TEST_F(MixturePoint, EnthalpyCarriedFromThePreviousPoint) {
  PropertyPoint prev = mix(2, phases(2, 2), 1, 0.5f);
  p1(22) = 340.0f;
  p2(22) = 340.0f;
  const PropertyPoint r = mix(2, phases(2, 2), 1, 0.4f, two(0.9f, 0.1f), 1, &prev);
  const float cl = (prev(2) + r(2)) / 2.0f;
  const float cv = (prev(12) + r(12)) / 2.0f;
  const float h = prev(23) + (0.6f * cl + 0.4f * cv) * (340.0f - 350.0f) + r(8) * (0.4f - 0.5f);
  const float hv = prev(36) + cv * (340.0f - 350.0f);
  EXPECT_FLOAT_EQ(r(23), h);
  EXPECT_FLOAT_EQ(r(36), hv);
  EXPECT_FLOAT_EQ(r(35), (h - 0.4f * hv) / 0.6f);

  // Nearly all vapour: the liquid enthalpy falls back to the parts' own.
  const PropertyPoint dry = mix(2, phases(2, 2), 1, 0.9995f, two(0.9f, 0.1f), 1, &prev);
  const float ml = 0.9f * 72.0f + 0.1f * 18.0f;
  EXPECT_FLOAT_EQ(dry(35), (72.0f * 0.9f / ml) * 1035.0f + (18.0f * 0.1f / ml) * 2035.0f);
}

TEST_F(MixturePoint, MolarVapourFractionAndTheVapourMolecularWeight) {
  // A molar vapour fraction below 1E-4: the vapour takes the liquid's weight.
  const PropertyPoint r = mix(2, phases(2, 2), 0, 0.00005f);
  EXPECT_FLOAT_EQ(r(38), r(37));
  // Molar split: nL = 1 - 0.5, the liquid mass fraction nL ML / Mm.
  const PropertyPoint h = mix(2, phases(2, 2), 0, 0.5f);
  EXPECT_FLOAT_EQ(h(24), 1.0f - 0.5f * (0.9f * 72.0f + 0.1f * 18.0f) / 45.0f);
}

}  // namespace
}  // namespace keld::engine
