// The crossflow correction factor of the screening against an independent
// model of the exchanger, solved row by row: the rows of a pass in parallel
// and mixed in the header after the pass, the direction reversing from pass
// to pass; the tube fluid mixed over its cross-section; the air unmixed,
// crossing the rows in turn; the passes counter to the air, the first where
// the air leaves. The model is first checked against the closed forms of one
// pass of one and of two rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/design/aadsgscr.h"
#include "app/design/macalc.h"
#include "app/design/module3.h"
#include "app/design/tests/design_fixture.h"

namespace keld::app::design::testing {
namespace fcorr_test {

// The outlets of the model for tube inlet Ti, air inlet Tai, NTUt = UA / Ct
// and R = Ca / Ct... given as Rc = Ct / Ca; `segments` steps along the tube.
struct Outlets {
  double To = 0, Tao = 0;
};

Outlets model(int rows, int passes, double ntut, double rc, double Ti, double Tai, int segments) {
  const int perPass = rows / passes;
  const double dx = 1.0 / segments;
  // The air strip's effectiveness over one row (air NTU of a row NTUt Rc / rows).
  const double K = 1.0 - std::exp(-ntut * rc / rows);
  // Air leaving row r (1 the first the air meets) at segment s; row 0 the inlet.
  std::vector<std::vector<double>> air(
      static_cast<std::size_t>(rows + 1),
      std::vector<double>(static_cast<std::size_t>(segments), Tai));
  const double ctRow = 1.0 / perPass;  // Ct = 1, Ca = 1 / rc
  const double ca = 1.0 / rc;
  double To = Ti;
  for (int sweep = 0; sweep < 5000; ++sweep) {
    double change = 0;
    double Tin = Ti;
    for (int j = 1; j <= passes; ++j) {
      const int firstRow = rows - j * perPass + 1;  // pass 1 holds the last rows
      const bool forward = j % 2 == 1;
      std::vector<double> Tt(static_cast<std::size_t>(perPass), Tin);
      for (int step = 0; step < segments; ++step) {
        const auto s = static_cast<std::size_t>(forward ? step : segments - 1 - step);
        for (int q = 0; q < perPass; ++q) {
          const int r = firstRow + q;
          const double in = air[static_cast<std::size_t>(r - 1)][s];
          const double lambda = ca * K * dx / ctRow;
          const double a = Tt[static_cast<std::size_t>(q)];
          const double b = in + (a - in) * std::exp(-lambda);
          const double out = in + ctRow * (a - b) / (ca * dx);
          double& stored = air[static_cast<std::size_t>(r)][s];
          change = std::max(change, std::fabs(stored - out));
          stored = out;
          Tt[static_cast<std::size_t>(q)] = b;
        }
      }
      Tin = 0;
      for (double t : Tt)
        Tin += t / perPass;
    }
    To = Tin;
    if (change < 1e-11) break;
  }
  double Tao = 0;
  for (double t : air[static_cast<std::size_t>(rows)])
    Tao += t / segments;
  return {To, Tao};
}

double lmtd(double Ti, double To, double Tai, double Tao) {
  const double a = Ti - Tao, b = To - Tai;
  return std::fabs(a - b) < 1e-12 ? a : (a - b) / std::log(a / b);
}

// The screening's factor for r and R, through all 40 candidates alike.
float screeningF(int rows, int passes, int orient, double Ti, double To, double Tai, double Tao,
                 double mtd) {
  sb_InitCorrectionTables();
  giDesRows = static_cast<std::int16_t>(rows);
  giDesPasses = static_cast<std::int16_t>(passes);
  giDesFlowOrient = static_cast<std::int16_t>(orient);
  gfDesTubeInT = static_cast<float>(Ti);
  gfDesTubeOutT = static_cast<float>(To);
  gfDesAirInT = static_cast<float>(Tai);
  gfCandAirOutT.fill(static_cast<float>(Tao));
  gfCandMTD.fill(static_cast<float>(mtd));
  sb_CandidateFFactor();
  return gfCandFFactor[17];
}

struct Arrangement {
  int rows, passes, set;
};
constexpr Arrangement kSets[] = {{2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {2, 2, 5},
                                 {3, 3, 6}, {4, 2, 7}, {4, 4, 8}};

class FFactor : public DesignTest {};

TEST_F(FFactor, ModelMeetsTheClosedFormsOfOnePass) {
  for (double ntut : {0.2, 1.0, 3.0})
    for (double rc : {0.25, 1.0, 4.0}) {
      SCOPED_TRACE("NTUt " + std::to_string(ntut) + " Rc " + std::to_string(rc));
      const Outlets one = model(1, 1, ntut, rc, 1.0, 0.0, 400);
      const double K1 = 1.0 - std::exp(-ntut * rc);
      EXPECT_NEAR(1.0 - one.To, 1.0 - std::exp(-K1 / rc), 1e-9);
      const Outlets two = model(2, 1, ntut, rc, 1.0, 0.0, 400);
      const double K = 1.0 - std::exp(-ntut * rc / 2.0);
      const double c = 2.0 * K / rc;
      EXPECT_NEAR(two.To, std::exp(-c) * (1.0 + c * K / 2.0), 1e-6);
      // The duties balance: Ct dTt = Ca dTa.
      EXPECT_NEAR(1.0 - two.To, two.Tao / rc, 1e-9);
    }
}

TEST_F(FFactor, FixedPointsOfTheModelAndTheTable) {
  struct Point {
    int rows, passes;
    double ntut, R, To, Tao, lmtd, fModel, fTable;
  };
  const Point kPoints[] = {
      {2, 1, 1.00, 1.00, 62.057, 57.943, 42.057, 0.9022, 0.9106},
      {3, 1, 1.00, 1.00, 61.971, 58.029, 41.971, 0.9061, 0.9090},
      {4, 1, 1.50, 2.00, 47.261, 46.369, 38.970, 0.9022, 0.9016},
      {2, 2, 1.50, 1.00, 53.632, 66.368, 33.632, 0.9191, 0.9194},
      {3, 3, 2.00, 2.00, 38.794, 50.603, 31.669, 0.9663, 0.9683},
      {4, 2, 1.00, 0.50, 69.750, 80.499, 32.299, 0.9366, 0.9396},
      {4, 4, 2.00, 1.00, 47.379, 72.621, 27.379, 0.9610, 0.9612},
  };
  for (const Point& p : kPoints) {
    SCOPED_TRACE(std::to_string(p.rows) + " rows " + std::to_string(p.passes) + " passes");
    const Outlets o = model(p.rows, p.passes, p.ntut, 1.0 / p.R, 100.0, 20.0, 800);
    EXPECT_NEAR(o.To, p.To, 0.002);
    EXPECT_NEAR(o.Tao, p.Tao, 0.002);
    const double m = lmtd(100.0, o.To, 20.0, o.Tao);
    EXPECT_NEAR(m, p.lmtd, 0.002);
    EXPECT_NEAR((100.0 - o.To) / (p.ntut * m), p.fModel, 0.0001);
    EXPECT_NEAR(screeningF(p.rows, p.passes, 1, 100.0, p.To, 20.0, p.Tao, p.lmtd), p.fTable,
                0.0005);
  }
}

// The largest |F screening - F model| over a grid where F model >= fMin.
struct Sweep {
  double inside = 0, outside = 0;
  double insideR = 0, insideNtu = 0, outsideR = 0, outsideNtu = 0;
};

TEST_F(FFactor, AgreesWithTheModelOverTheApproximationsRange) {
  const double kR[] = {0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0};
  const double kNtu[] = {0.1, 0.2, 0.35, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0};
  for (const Arrangement& a : kSets) {
    const bool few = a.set <= 5;
    const double rLo = few ? 0.25 : 0.5, ntuLo = few ? 0.2 : 0.5, ntuHi = few ? 4.0 : 3.0;
    const double fMin = few ? 0.8 : 0.9, bound = few ? 0.01 : 0.02;
    Sweep s;
    for (double R : kR)
      for (double ntut : kNtu) {
        const Outlets o = model(a.rows, a.passes, ntut, 1.0 / R, 100.0, 20.0, 200);
        const double m = lmtd(100.0, o.To, 20.0, o.Tao);
        const double fModel = (100.0 - o.To) / (ntut * m);
        if (fModel < 0.5) continue;
        const double f = screeningF(a.rows, a.passes, 1, 100.0, o.To, 20.0, o.Tao, m);
        const double d = std::fabs(f - fModel);
        const bool inside =
            R >= rLo && R <= 4.0 && ntut >= ntuLo && ntut <= ntuHi && fModel >= fMin;
        if (inside && d > s.inside) s = {d, s.outside, R, ntut, s.outsideR, s.outsideNtu};
        if (!inside && d > s.outside) {
          s.outside = d;
          s.outsideR = R;
          s.outsideNtu = ntut;
        }
      }
    std::printf("set %d: largest departure inside %.4f (R %.2f, NTUt %.2f), outside %.4f (R %.2f, "
                "NTUt %.2f)\n",
                a.set, s.inside, s.insideR, s.insideNtu, s.outside, s.outsideR, s.outsideNtu);
    EXPECT_LE(s.inside, bound) << "set " << a.set << " at R " << s.insideR << " NTUt "
                               << s.insideNtu;
  }
}

TEST_F(FFactor, HandCases) {
  // R = 0 (no tube-side change) and r = 1 make every term 0.
  EXPECT_EQ(screeningF(2, 1, 1, 100.0, 100.0, 20.0, 50.0, 40.0), 1.0f);
  EXPECT_EQ(screeningF(4, 2, 1, 100.0, 60.0, 20.0, 50.0, 80.0), 1.0f);

  // Co-current: six passes give 1 exactly; three passes take half of what is left
  // to 1. The mean difference becomes the co-current one after r is taken.
  gfCandMTDCo.fill(12.5f);
  EXPECT_EQ(screeningF(4, 6, -1, 100.0, 60.0, 20.0, 50.0, 30.0), 1.0f);
  EXPECT_EQ(gfCandMTD[0], 12.5f);
  gfCandMTDCo.fill(12.5f);
  const float cross = screeningF(4, 3, 0, 100.0, 60.0, 20.0, 50.0, 30.0);
  gfCandMTDCo.fill(12.5f);
  EXPECT_FLOAT_EQ(screeningF(4, 3, -1, 100.0, 60.0, 20.0, 50.0, 30.0), cross + (1 - cross) * 0.5f);
}

TEST_F(FFactor, ArrangementSetsByRowsPassesAndOrientation) {
  struct Case {
    int rows, passes, orient, set;
    const char* why;
  };
  const Case kCases[] = {
      {2, 4, 0, 2, "crossflow uses the one-pass sets whatever the passes"},
      {3, 6, -1, 3, "so does co-current flow"},
      {6, 1, 1, 4, "four or more rows in one pass"},
      {3, 2, 1, 5, "counter-current two passes up to three rows"},
      {4, 2, 1, 7, "counter-current two passes of four rows"},
      {6, 3, 1, 6, "counter-current three passes"},
      {8, 5, 1, 8, "counter-current four or more passes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // The set's own sum for one r and R, written out from the table.
    sb_InitCorrectionTables();
    const double r = 0.7, R = 1.3;
    double S = 0;
    for (int m = 1; m <= 4; ++m)
      for (int k = 1; k <= 4; ++k)
        S += gfFCorrCoef[static_cast<std::size_t>(c.set)][static_cast<std::size_t>(k)]
                        [static_cast<std::size_t>(m)] *
             std::pow(1 - r, k) * std::sin(2 * m * std::atan(R));
    const float f = screeningF(c.rows, c.passes, c.orient == -1 ? 0 : c.orient, 100.0,
                               100.0 - 1.3 * 30.0, 20.0, 50.0, 0.7 * 80.0);
    EXPECT_NEAR(f, 1.0 - S, 2e-6);
  }
}

TEST_F(FFactor, OneRowStopsWithItsWarningOnce) {
  const float before = 0.25f;
  gfCandFFactor.fill(before);
  screeningF(1, 1, 1, 100.0, 60.0, 20.0, 50.0, 30.0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0],
            "Row Check|One row exchangers cannot be handled\r         Please increase "
            "No. of rows|" +
                std::to_string(kWarning));
  EXPECT_EQ(giDesignStatus, 1);
  EXPECT_EQ(gfCandFFactor[0], before);
  EXPECT_FALSE(gbDesignCalcError);
}

TEST_F(FFactor, ErrorPathsEndTheProcedure) {
  struct Case {
    int passes, orient;
    double Ti, Tai, Tao;
    const char* why;
  };
  const Case kCases[] = {
      {0, 1, 100.0, 20.0, 50.0, "counter-current with no pass has no set"},
      {2, 1, 20.0, 20.0, 50.0, "no inlet temperature difference"},
      {2, 1, 100.0, 20.0, 20.0, "no air temperature rise"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    gbDesignCalcError = false;
    giDesignStatus = 2;
    gfCandFFactor.fill(0.5f);
    screeningF(4, c.passes, c.orient, c.Ti, 60.0, c.Tai, c.Tao, 30.0);
    EXPECT_TRUE(gbDesignCalcError);
    EXPECT_EQ(giDesignStatus, 2);
    EXPECT_EQ(gfCandFFactor[0], 0.5f) << "the candidates keep the factors they had";
  }
}

TEST_F(FFactor, TableHoldsSetOneZeroAndTheConstantsAsSingles) {
  gfFCorrCoef[1][2][3] = 7.0f;
  sb_InitCorrectionTables();
  for (int k = 1; k <= 4; ++k)
    for (int m = 1; m <= 4; ++m)
      EXPECT_EQ(gfFCorrCoef[1][static_cast<std::size_t>(k)][static_cast<std::size_t>(m)], 0.0f);
  EXPECT_EQ(gfFCorrCoef[2][1][1], -0.334f);
  EXPECT_EQ(gfFCorrCoef[6][2][2], -0.00964f);
  EXPECT_EQ(gfFCorrCoef[8][4][2], -0.000845f);
  EXPECT_EQ(gfFCorrCoef[8][4][4], -0.0981f);
}

TEST_F(FFactor, ScreeningLeavesThePointUnselected) {
  gdSelWidth = 3.0;
  gdSelTubeLength = 9.0;
  giDesRows = 1;  // stops in the first pass
  sb_DesignScreening();
  EXPECT_EQ(gdSelWidth, 1e-10);
  EXPECT_EQ(gdSelTubeLength, 1e-10);
}

}  // namespace fcorr_test
}  // namespace keld::app::design::testing
