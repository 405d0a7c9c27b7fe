// Pool-boiling critical heat flux on horizontal tubes and the film-boiling
// coefficients, against the published forms.

#include <cmath>

#include "engine/common/twophase_state.h"
#include "engine/correlations/cplchf.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::steamRecord;

constexpr double kG = 9.807;

using PoolBoiling = CorrelationTest;

// Zuber's critical heat flux with the Lienhard-Dhir cylinder factors as
// published: 0.118 rhoV^0.5 hfg (sigma g (rhoL - rhoV))^0.25 for large
// cylinders (R' >= 1.17), 0.123 R'^-0.25 in place of 0.118 for small ones.
double lienhardDhir(const PropertyPoint& r, double D) {
  const double drho = double{r(1)} - r(11);
  const double Rp = D / 2.0 / std::sqrt(r(5) / (kG * drho));
  const double C = Rp >= 1.17 ? 0.118 : 0.123 * std::pow(Rp, -0.25);
  return C * std::sqrt(double{r(11)}) * r(8) * std::pow(r(5) * kG * drho, 0.25);
}

TEST_F(PoolBoiling, CriticalHeatFluxOfASingleTube) {
  const PropertyPoint r = steamRecord();
  FArray<int, 2> flags;
  flags(1) = flags(2) = 9;
  // R' = 1.17 exactly is a large cylinder; 1 mm and 25 mm tubes either side.
  const double laplace = std::sqrt(r(5) / (kG * (double{r(1)} - r(11))));
  const float D117 = static_cast<float>(2.0 * 1.17 * laplace * (1.0 + 1e-6));
  for (float D : {0.001f, D117, 0.025f}) {
    SCOPED_TRACE(D);
    float qc = 0.0f;
    CPLCHF(3, D, 0.0f, 1, 0.0f, r, 0.0f, 0.0f, qc, flags);
    EXPECT_TRUE(relativelyNear(qc, lienhardDhir(r, D), 2e-5));
  }
  // The values of reference/boiling_reference.py.
  float q1 = 0.0f, q25 = 0.0f;
  CPLCHF(3, 0.001f, 0.0f, 1, 0.0f, r, 0.0f, 0.0f, q1, flags);
  CPLCHF(3, 0.025f, 0.0f, 1, 0.0f, r, 0.0f, 0.0f, q25, flags);
  EXPECT_TRUE(relativelyNear(q1, 1.55754e6, 2e-5));
  EXPECT_TRUE(relativelyNear(q25, 998840.0, 2e-5));
  EXPECT_EQ(flags(1), 0);
  EXPECT_EQ(flags(2), 0);
  float qLarge = 0.0f;
  CPLCHF(3, D117, 0.0f, 1, 0.0f, r, 0.0f, 0.0f, qLarge, flags);
  EXPECT_TRUE(relativelyNear(
      qLarge / (std::sqrt(r(11)) * r(8) * std::pow(r(5) * kG * (double{r(1)} - r(11)), 0.25)),
      0.118, 1e-5));
  // Water at 1 bar on a large tube: about 1.0 MW/m2 (published pool-boiling
  // maxima of water at 1 bar lie between 0.9 and 1.3 MW/m2).
  EXPECT_GT(qLarge, 0.9e6f);
  EXPECT_LT(qLarge, 1.3e6f);
  // Subcooling: 0.1 K or less leaves it, more raises it by
  // 1 + 0.1 (rhoL/rhoV)^0.75 cpL dTsub / hfg.
  float q01 = 0.0f, q10 = 0.0f;
  CPLCHF(3, D117, 0.0f, 1, 0.0f, r, 0.1f, 0.0f, q01, flags);
  CPLCHF(3, D117, 0.0f, 1, 0.0f, r, 10.0f, 0.0f, q10, flags);
  EXPECT_EQ(q01, qLarge);
  EXPECT_TRUE(relativelyNear(
      q10, qLarge * (1.0 + 0.1 * std::pow(r(1) / double{r(11)}, 0.75) * r(2) * 10.0 / r(8)), 1e-5));
}

TEST_F(PoolBoiling, BundleFactor) {
  const PropertyPoint r = steamRecord();
  FArray<int, 2> flags;
  const float D = 0.025f, p = 0.03125f, A = 0.002f, N = 100.0f;
  float single = 0.0f;
  CPLCHF(3, D, p, 1, A, r, 0.0f, N, single, flags);
  auto factor = [](double psi) {
    const double Fb = 6.306 * std::pow(psi, 0.975);
    return std::pow(1.0 / std::pow(Fb, 4) + 1.0, -0.25);
  };
  float qc = 0.0f;
  CPLCHF(0, D, p, 1, 5.0f, r, 0.0f, N, qc, flags);
  EXPECT_TRUE(relativelyNear(qc, single * factor(5.0 / (3.14159 * D * N)), 1e-5));
  CPLCHF(2, D, p, 1, A, r, 0.0f, N, qc, flags);
  const double psi2 = 0.351 * p * p / (A * D);
  EXPECT_TRUE(relativelyNear(qc, single * factor(psi2), 1e-5));
  CPLCHF(2, D, p, 4, A, r, 0.0f, N, qc, flags);
  EXPECT_TRUE(relativelyNear(qc, single * factor(0.405 * p * p / (A * D)), 1e-5));
  // A layout outside 1-4 keeps the parameter of the last call that set it,
  // until the commons are reset.
  CPLCHF(2, D, p, 1, A, r, 0.0f, N, qc, flags);
  CPLCHF(2, D, p, 7, A, r, 0.0f, N, qc, flags);
  EXPECT_TRUE(relativelyNear(qc, single * factor(psi2), 1e-5));
  resetCommons();
  CPLCHF(2, D, p, 7, A, r, 0.0f, N, qc, flags);
  EXPECT_EQ(qc, 0.0f) << "no bundle parameter yet";
}

TEST_F(PoolBoiling, FilmBoilingOnAHorizontalTube) {
  // Bromley's form with the forced-convection term: u = 0 gives the
  // free-convection value 0.62 (kV^3 (rhoL - rhoV) rhoV g h'fg / (dT D muV))^0.25.
  const PropertyPoint r = steamRecord();
  const double D = 0.02, dT = 300.0;
  const double cpV = r(12), kV = r(14), muV = r(13), rhoV = r(11), rhoL = r(1), hfg = r(8);
  const double hfgp = hfg * (1.0 + 0.68 * cpV * dT / hfg);
  const double hn =
      0.62 * std::pow(kV * kV * kV * (rhoL - rhoV) * rhoV * kG * hfgp / (dT * D * muV), 0.25);
  float h = 0.0f;
  CFBHOR(0.02f, 673.15f, 373.15f, 0.0f, r(1), r(11), r(12), r(13), r(14), r(8), h);
  EXPECT_TRUE(relativelyNear(h, hn, 1e-4));
  EXPECT_TRUE(relativelyNear(h, 147.864, 1e-4)) << "reference/boiling_reference.py";
  CFBHOR(0.02f, 673.15f, 373.15f, 2.0f, r(1), r(11), r(12), r(13), r(14), r(8), h);
  const double hf = 2.7 * std::sqrt(2.0 * kV * rhoV * hfgp / (dT * D));
  EXPECT_TRUE(relativelyNear(h, std::pow(hf * hf * hf + hn * hn * hn, 0.33333), 1e-5));
  // Published range for film boiling of water on tubes: a few hundred W/m2 K.
  EXPECT_GT(hn, 100.0);
  EXPECT_LT(hn, 500.0);
}

TEST_F(PoolBoiling, FilmBoilingOnAFlatSurface) {
  // Berenson: 0.425 (kV^3 rhoV g (rhoL - rhoV) h'fg / (muV dT Lb))^0.25 with
  // the Laplace length Lb = sqrt(sigma / (g (rhoL - rhoV))) and
  // h'fg = hfg + 0.5 cpV dT; reduced by sqrt(1 - alpha).
  const PropertyPoint r = steamRecord();
  const double dT = 300.0;
  const double cpV = r(12), kV = r(14), muV = r(13), rhoV = r(11), rhoL = r(1), hfg = r(8);
  const double Lb = std::sqrt(r(5) / (kG * (rhoL - rhoV)));
  const double hB = 0.425 * std::pow(kV * kV * kV * rhoV * kG * (rhoL - rhoV) *
                                         (hfg + 0.5 * cpV * dT) / (muV * dT * Lb),
                                     0.25);
  auto at = [&](float x, float rhoVapour) {
    float h = 0.0f;
    CFBFLT(673.15f, 373.15f, r(1), rhoVapour, r(12), r(13), r(14), r(8), r(5), x, h);
    return double{h};
  };
  EXPECT_TRUE(relativelyNear(at(0.0f, r(11)), hB, 2e-5));
  EXPECT_TRUE(relativelyNear(at(0.0f, r(11)), 168.581, 2e-5)) << "reference/boiling_reference.py";
  EXPECT_EQ(at(1.0f, r(11)), at(0.0f, r(11))) << "x = 1: no void correction";
  const double alpha = 0.5 / (0.5 * rhoV / rhoL + 0.5);
  // (1 - alpha is small here: single-precision cancellation.)
  EXPECT_TRUE(relativelyNear(at(0.5f, r(11)), hB * std::sqrt(1.0 - alpha), 2e-4));
  // With equal densities the void fraction is x itself (the factor sqrt(0.5))
  // and the film form has no buoyancy: 0.
  EXPECT_EQ(at(0.5f, r(1)), 0.0f);
  // No wall superheat: no film boiling, and no trap.
  float h = -1.0f;
  CFBFLT(373.15f, 373.15f, r(1), r(11), r(12), r(13), r(14), r(8), r(5), 0.5f, h);
  EXPECT_EQ(h, 0.0f);
  CFBHOR(0.02f, 373.15f, 373.15f, 1.0f, r(1), r(11), r(12), r(13), r(14), r(8), h);
  EXPECT_EQ(h, 0.0f);
}

}  // namespace
}  // namespace keld::engine
