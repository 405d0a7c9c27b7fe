#include "engine/correlations/fin_bank.h"

#include <gtest/gtest.h>

#include "engine/common/commons.h"

namespace keld::engine {
namespace {

// 25.4 mm tubes with 57.2 mm fins, 394 fins/m of 0.4 mm, four rows on 52 mm
// by 60 mm pitches.
FinBankGeometry bank() { return {0.0254f, 0.0254f, 0.0572f, 0.052f, 0.060f, 4, 394.0f, 0.0004f}; }

TEST(FinBank, ResistanceOfTheTubesAndFinsAndItsEffectiveValue) {
  // Independent evaluation in double precision of K1 = 4.75 N Pl nu^0.3 /
  // (D^1.3 (Pt/D - 1)^1.86) = 2.39893, K2 = 0.0265 Af (Dt/(Dt - De))^1.7 =
  // 10.9395, Y = (N - 1) atan(Pt/(2 Pl)) r = 10.5029 and
  // Ke = K / (Dt/Pt + (1 - Dt/Pt) (K/Y)^(1/1.7))^1.7, at nu = 1.6E-5 m2/s.
  const FinBankGeometry g = bank();
  const FinBankTerms t = finBankTerms(g);
  ASSERT_TRUE(t.usable);
  EXPECT_NEAR(t.finTerm, 10.939530, 1e-5 * 10.94);
  EXPECT_NEAR(t.gapTerm, 10.502938, 1e-5 * 10.5);
  float K = 0.0f;
  float Ke = 0.0f;
  ASSERT_TRUE(finBankResistance(g, t, 1.6e-5f, K, Ke));
  EXPECT_NEAR(K, 13.338464, 1e-5 * 13.34);
  EXPECT_NEAR(Ke, 13.180239, 1e-5 * 13.18);
}

TEST(FinBank, GeometriesOutsideTheCorrelation) {
  struct Case {
    FinBankGeometry g;
    const char* why;
  };
  FinBankGeometry oneRow = bank();
  oneRow.rows = 1;
  FinBankGeometry solidFins = bank();
  solidFins.fins = 3000.0f;  // 3000 fins of 0.4 mm are more than a metre
  FinBankGeometry overlapping = bank();
  overlapping.transversePitch = 0.040f;  // tips 57.2 mm on a 40 mm pitch
  overlapping.longitudinalPitch = 0.100f;
  FinBankGeometry noSpacing = bank();
  noSpacing.transversePitch = 0.0254f;
  for (const Case& c : {Case{oneRow, "a single row leaves no gap term"},
                        Case{solidFins, "fins that fill the tube spacing"},
                        Case{overlapping, "tips wider than the transverse pitch give a negative gap term"},
                        Case{noSpacing, "no transverse spacing between the tubes"}}) {
    SCOPED_TRACE(c.why);
    float K = -1.0f;
    float Ke = -1.0f;
    EXPECT_FALSE(finBankResistance(c.g, finBankTerms(c.g), 1.6e-5f, K, Ke));
  }
}

TEST(FinBank, KeptTermsFollowTheGeometry) {
  // The terms are formed once for a geometry and again whenever it changes,
  // back and forth between two fin zones.
  resetCommons();
  FinBankMemo memo;
  FinBankGeometry other = bank();
  other.fins = 433.0f;
  other.rows = 6;
  for (const FinBankGeometry& g : {bank(), other, bank(), bank(), other}) {
    const FinBankTerms expected = finBankTerms(g);
    const FinBankTerms& kept = keptFinBankTerms(memo, g);
    EXPECT_EQ(kept.finTerm, expected.finTerm);
    EXPECT_EQ(kept.gapTerm, expected.gapTerm);
    EXPECT_EQ(kept.pitchPower, expected.pitchPower);
  }
}

}  // namespace
}  // namespace keld::engine
