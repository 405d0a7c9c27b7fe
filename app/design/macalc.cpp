/*
 * Searches for exchanger designs that carry a fixed tube-side duty within the allowed tube
 * lengths. sb_EnumerateDesigns cuts the heat curve to the run's temperature range, derives the
 * duty and sends 40 candidates through temperature differences, correction factor and geometry, in
 * that order because each step reads what the one before left in the shared gfCand arrays. Between
 * passes sb_NarrowAirOutRange turns statuses and tube lengths into the next, narrower range. A
 * giDesignStatus other than 2 ends the run at the next check.
 */
#include "app/design/macalc.h"

#include <cmath>
#include <string>

#include "app/design/calc_guard.h"
#include "app/design/design_globals.h"
#include "app/results/results_store.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

using design::at;
using design::divide;
using design::single;

constexpr double kPi = 3.14159;  // as the screening writes it

std::array<float, kCandidates> gfCandAirFlow{}, gfCandArea{};

// Point k (0 to 12) of stream 1's curve: temperature and specific enthalpy.
double curveT(int k) { return at(gfHeatCurve, k)[1][1]; }
double curveH(int k) { return at(gfHeatCurve, k)[2][1]; }

double H(int j) { return at(gfCurveEnthalpy, j); }
double T(int j) { return at(gfCurveTemp, j); }
void store(int j, double h, double t) {
  at(gfCurveEnthalpy, j) = single(h);
  at(gfCurveTemp, j) = single(t);
}

// Zeroing everything first means that a run which stops early leaves zeros, not figures of the run
// before. giDesignStatus is not touched here.
void clearRun() {
  giCurvePoints = 0;
  gfCurveEnthalpy = {};
  gfCurveTemp = {};
  gfMeanCp = gfThermalDuty = gfTubeHtcRef = gfAirOutTLow = gfAirOutTHigh = 0;
  gfCandAirOutT = gfCandMTD = gfCandMTDCo = gfCandFFactor = gfCandTubesPerRow = {};
  gfCandAirFlow = gfCandArea = {};
  giCandStatus = {};
  gdCandWidth = gdCandTubeLength = gdCandWidthMaxDp = {};
  gdWidthMinVelocity = gdWidthMaxVelocity = 0;
}

// Cooling (the air enters below the tube-side inlet): the points from To to
// Ti in ascending order, an interpolated point at To before the first point
// inside the range (on the segment to the point below it, or for the curve's
// first point on the segment to the next one) and one at Ti where the curve
// passes it.
int coolingCurve(int np, double Ti, double To) {
  // The 0.01 margins keep a curve point that equals To or Ti apart from float rounding inside the
  // range.
  const float lo = static_cast<float>(To) - 0.01f;
  const float hi = static_cast<float>(Ti) + 0.01f;
  int c = 0;
  bool inletDone = false;
  for (int k = 1; k <= np; ++k) {
    const double t = curveT(k);
    if (!(static_cast<float>(t) < lo) && !(static_cast<float>(t) > hi)) {
      if (t != To && c == 0) {
        const int a = k == 1 ? 1 : k - 1;
        const int b = k == 1 ? 2 : k;
        if (b > np) design::calcError();
        c = 1;
        // With curve points 40/100 and 50/140 (temperature/enthalpy) and To = 44, the first point
        // in range is 50, so the stored enthalpy is 140 - 6 * 4 = 116.
        store(1, curveH(k) - (t - To) * divide(curveH(b) - curveH(a), curveT(b) - curveT(a)), To);
      }
      ++c;
      // Reached by the first point above the range. If the point before it lies exactly at Ti,
      // that point is stored twice, which adds a step of zero enthalpy and so nothing to the sum
      // in sb_CandidateMTD.
      store(c, curveH(k), t);
    } else if (t > Ti && !inletDone && k > 1) {
      ++c;
      store(c,
            curveH(k - 1) -
                (curveT(k - 1) - Ti) * divide(curveH(k - 1) - curveH(k), curveT(k - 1) - curveT(k)),
            Ti);
      inletDone = true;
    }
  }
  return c;
}

// Heating (the air enters at or above the tube-side inlet): the points from
// Ti to To, taken from the top down, with an interpolated point at To above
// the highest point inside the range; stored from position 1 upwards in
// ascending temperature.
int heatingCurve(int np, double Ti, double To) {
  const float hi = static_cast<float>(To) + 0.01f;
  const float lo = static_cast<float>(Ti) - 0.01f;
  std::array<double, kCurveSize + 1> h{}, t{};
  int c = 0;
  for (int k = np; k >= 1; --k) {
    const double tk = curveT(k);
    if (static_cast<float>(tk) > hi || static_cast<float>(tk) < lo) continue;
    if (tk != To && c == 0) {
      // The curve's last point has no neighbour above, so the segment below it is extended up to
      // To. With a single curve point there is no segment at all, hence the error.
      const int a = k == np ? k - 1 : k;
      const int b = k == np ? k : k + 1;
      if (a < 1) design::calcError();
      h[1] = curveH(k) + (To - tk) * divide(curveH(b) - curveH(a), curveT(b) - curveT(a));
      t[1] = To;
      c = 1;
    }
    ++c;
    at(h, c) = curveH(k);
    at(t, c) = tk;
  }
  // The scratch arrays run from hot to cold, and callers take position 1 as the coldest point.
  // With c = 3, position 1 receives entry 3.
  for (int j = 1; j <= c; ++j)
    store(j, h[static_cast<std::size_t>(c + 1 - j)], t[static_cast<std::size_t>(c + 1 - j)]);
  return c;
}

// One pass: temperatures and mean differences, the factor, the geometry.
void onePass(double low, double high) {
  gfAirOutTLow = static_cast<float>(low);
  gfAirOutTHigh = static_cast<float>(high);
  sb_CandidateMTD(low, high);
  if (giDesignStatus != 2) return;
  sb_CandidateFFactor();
  if (giDesignStatus != 2) return;
  sb_CandidateGeometry();
}

}  // namespace

// The index is 0-based, unlike the 1-based bounds of sb_NarrowAirOutRange. An index outside 0 to
// 39, negative ones included, throws std::out_of_range.
float candidateAirFlow(int i) { return gfCandAirFlow.at(static_cast<std::size_t>(i)); }
float candidateArea(int i) { return gfCandArea.at(static_cast<std::size_t>(i)); }

void sb_EnumerateDesigns() {
  clearRun();
  design::guarded([] {
    const double W = gfDesTubeFlow, di = gfDesTubeID;
    const double Ti = gfDesTubeInT, To = gfDesTubeOutT, Tai = gfDesAirInT;
    // The mass flux if each row were a single tube, and the coefficient there.
    const double G0 = divide(4.0 * W, kPi * giDesRows * di * di);
    // With N tubes per row and p passes the flux is G0 * p / N, so the real coefficient is this
    // reference times (p / N) to the power gfDesignValue10. sb_CandidateGeometry solves that
    // relation for N.
    gfTubeHtcRef = single(gfDesignValue3 * design::power(G0, gfDesignValue10));

    const int np = giHeatCurvePoints[1];
    const int n = static_cast<float>(Tai) < static_cast<float>(Ti) ? coolingCurve(np, Ti, To)
                                                                   : heatingCurve(np, Ti, To);
    giCurvePoints = static_cast<std::int16_t>(n);
    // The mean heat capacity and the enthalpy fractions divide by the span between first and last
    // point, so two points are the least that will do.
    if (n < 2) design::calcError();
    gfMeanCp = single(divide(H(n) - H(1), T(n) - T(1)));
    gfThermalDuty = single(W * gfMeanCp * std::fabs(Ti - To));

    // In co-current flow (-1) the air can approach only the tube-side outlet temperature,
    // otherwise the inlet. Staying 1 % off both ends avoids a zero air temperature rise and a zero
    // end difference: Tai = 20 and Tlim = 50 give 20.3 to 49.7.
    const double Tlim = giDesFlowOrient == -1 ? To : Ti;
    double low = static_cast<float>(Tai + 0.01 * (Tlim - Tai));
    double high = static_cast<float>(Tai + 0.99 * (Tlim - Tai));
    onePass(low, high);
    if (giDesignStatus != 2) return;
    // The bounds are read from gfCandAirOutT before onePass overwrites it. The length filter runs
    // ahead of passes 2 to 5, so the candidates of the last pass keep the statuses
    // sb_CandidateGeometry gave them.
    for (int pass = 2; pass <= 5; ++pass) {
      std::int16_t a = 0, b = 0;
      sb_NarrowAirOutRange(a, b);
      if (giDesignStatus != 2) return;
      low = at(gfCandAirOutT, a - 1);
      high = at(gfCandAirOutT, b - 1);
      onePass(low, high);
      if (giDesignStatus != 2) return;
    }
    sb_DesignLimitLines();
  });
}

// With enthalpies from 100 to 300, Tai = 20 and Tao = 40, x = 150 is a quarter of the way and
// gives 25. It needs the curve already stored.
float fn_AirTempAtEnthalpy(double x, double Tao) {
  const int n = giCurvePoints;
  const double Tai = gfDesAirInT;
  return single(Tai + divide(x - H(1), H(n) - H(1)) * (Tao - Tai));
}

void sb_CandidateMTD(double low, double high) {
  design::guarded([&] {
    const int n = giCurvePoints;
    const double Ti = gfDesTubeInT, To = gfDesTubeOutT, Tai = gfDesAirInT;
    const double zoneLow = gvDesignValue19, zoneHigh = gvDesignValue18;
    const float fLow = gfDesignValue15, fMid = gfDesignValue16, fHigh = gfDesignValue17;
    for (int i = 1; i <= kCandidates; ++i) {
      const auto s = static_cast<std::size_t>(i - 1);
      // Dividing by 39 makes candidate 1 fall on low and candidate 40 on high.
      gfCandAirOutT[s] = single(low + (i - 1) * (high - low) / 39.0);
      const double Tao = gfCandAirOutT[s];
      float mtd = 0.0f;
      for (int j = 2; j <= n; ++j) {
        const double d1 = T(j - 1) - fn_AirTempAtEnthalpy(H(j - 1), Tao);
        const double d2 = T(j) - fn_AirTempAtEnthalpy(H(j), Tao);
        const double d = (d1 + d2) / 2.0;
        float f = fMid;
        // The enthalpy at the lower end of the step picks the zone. A low factor of practically 1
        // is used for every step; failing that, a high factor of practically 1 is used for every
        // step not below the lower limit.
        if (H(j - 1) < zoneLow - 0.001 || fLow > 0.99999f)
          f = fLow;
        else if (H(j - 1) > zoneHigh + 0.001 || fHigh > 0.99999f)
          f = fHigh;
        // Each step counts by its share of the heat: steps of 100 and 300 with differences 10 and
        // 20 and factors of 1 give 7000 / 400 = 17.5.
        mtd = single(mtd + (H(j) - H(j - 1)) * d * f);
      }
      gfCandMTD[s] = single(divide(mtd, H(n) - H(1)));
      gfCandMTDCo[s] = 0.0f;
      if (giDesFlowOrient != -1) continue;
      const float dTa = single(Ti - Tao), dTb = single(To - Tai);
      // Equal end differences would give 0 / 0, and the log mean is then the difference itself.
      // For Ti = 80, To = 50, Tai = 20 and Tao = 40 the counter-current mean is 10 / ln(40 / 30) =
      // 34.8 and the co-current one 50 / ln(60 / 10) = 27.9, so the zone-weighted value is scaled
      // by 0.80.
      const double counter = dTa == dTb ? dTb : divide(dTa - dTb, design::logOf(divide(dTa, dTb)));
      const double co = divide((Ti - Tai) - (To - Tao), design::logOf(divide(Ti - Tai, To - Tao)));
      gfCandMTDCo[s] = single(gfCandMTD[s] * divide(co, counter));
    }
  });
}

void sb_CandidateFFactor() {
  if (giDesRows < 2) {
    platform::messageBox(std::string("One row exchangers cannot be handled") + '\r' +
                             "         Please increase No. of rows",
                         "Row Check", platform::kMbOk | platform::kMbIconExclamation);
    giDesignStatus = 1;
    return;
  }
  design::guarded([] {
    const int rows = giDesRows, passes = giDesPasses, orient = giDesFlowOrient;
    int set = 0;
    // Co-current flow takes a one-pass set whatever its pass count. Five rows and two passes use
    // set 7 in counter-current flow but set 4 in co-current flow; three or more counter-current
    // passes ignore the row count.
    if (passes == 1 || orient != 1) set = rows == 2 ? 2 : rows == 3 ? 3 : 4;
    if (orient == 1 && passes == 2) set = rows <= 3 ? 5 : 7;
    if (orient == 1 && passes == 3) set = 6;
    if (orient == 1 && passes >= 4) set = 8;
    // Counter-current flow with fewer than one pass has no set.
    if (set < 1) design::calcError();
    const auto& table = at(gfFCorrCoef, set);
    const double Ti = gfDesTubeInT, To = gfDesTubeOutT, Tai = gfDesAirInT;
    for (int i = 1; i <= kCandidates; ++i) {
      const auto c = static_cast<std::size_t>(i - 1);
      // Absolute values let heating and cooling share one table. A mean difference of 30 with Ti =
      // 80, To = 50, Tai = 20 and Tao = 40 gives r = 0.5 and R = 1.5.
      const double r = std::fabs(divide(gfCandMTD[c], Ti - Tai));
      const double R = std::fabs(divide(Ti - To, gfCandAirOutT[c] - Tai));
      float S = 0.0f;
      for (int m = 1; m <= 4; ++m)
        for (int k = 1; k <= 4; ++k)
          S = single(static_cast<double>(S) + static_cast<double>(table[k][m]) *
                                                  std::pow(1.0 - r, k) *
                                                  std::sin(2.0 * m * std::atan(R)));
      float F = 1.0f - S;
      if (orient == -1) {
        // More passes bring the factor linearly up to 1: F = 0.9 with three passes becomes 0.95.
        // The co-current difference replaces the other only after r has been formed from it, and
        // sb_CandidateMTD refills both on each pass.
        F = passes >= 6 ? 1.0f : single(F + (1.0 - F) * passes / 6.0);
        gfCandMTD[c] = gfCandMTDCo[c];
      }
      gfCandFFactor[c] = F;
    }
  });
}

void sb_CandidateGeometry() {
  design::guarded([] {
    const double p = giDesPasses, Nr = giDesRows, pt = gfDesTubePitch, dout = gfDesTubeOD;
    const double nh = gfDesignValue10, Ga = gfDesignValue8, ha = gfDesignValue11;
    const double Q = gfThermalDuty, href = gfTubeHtcRef, Tai = gfDesAirInT;
    const float a = single(design::power(p / 3.0, nh));
    const float b = single(design::power(p / 10000.0, nh));
    // These are the values of y at 3 and at 10000 tubes per row. Sorting them keeps the limits in
    // order for a negative exponent too.
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    for (int i = 0; i < kCandidates; ++i) {
      const auto s = static_cast<std::size_t>(i);
      gfCandAirFlow[s] = single(std::fabs(divide(Q, (gfCandAirOutT[s] - Tai) * gfDesignValue12)));
      // Air flow over Ga is the face area, and each unit of it carries Nr * pi * dout / pt of tube
      // surface. Flow 100, Ga 4, four rows, dout 0.025 and pt 0.05 give 25 * 6.283 = 157.
      gfCandArea[s] = single(divide(Nr * kPi * dout * gfCandAirFlow[s], Ga * pt));
      giCandStatus[s] = 0;
      const double x =
          static_cast<double>(gfCandArea[s]) * gfCandFFactor[s] * gfCandMTD[s] * ha - Q;
      // With x at or below 0 the air side alone cannot pass the duty, however good the tube side.
      // Otherwise Q * (1 / ha + 1 / ht) = area * F * MTD gives ht = Q * ha / x, and y is ht over
      // the reference.
      if (single(x) > 0.0f) {
        const float y = single(divide(Q * ha, href * x));
        giCandStatus[s] = y < lo ? -1 : y > hi ? 1 : 2;
      }
      gfCandTubesPerRow[s] = 0.0f;
      gdCandTubeLength[s] = 0.0;
      if (giCandStatus[s] != 2) continue;
      const float y = single(divide(Q * ha, href * x));
      // Inverts y = (p / N)^nh: p = 2, nh = 0.8 and y = 0.1 give N = 2 / 0.0562 = 35.6, left
      // unrounded.
      gfCandTubesPerRow[s] = single(divide(p, design::power(y, divide(1.0, nh))));
      gdCandWidth[s] = pt * gfCandTubesPerRow[s];
      gdCandTubeLength[s] = divide(gfCandArea[s], Nr * gfCandTubesPerRow[s] * kPi * dout);
    }
  });
}

void sb_NarrowAirOutRange(std::int16_t& first, std::int16_t& last) {
  design::guarded([&] {
    const float Lmin = gfDesMinTubeLength, Lmax = gfDesMaxTubeLength;
    for (int i = 0; i < kCandidates; ++i) {
      const auto s = static_cast<std::size_t>(i);
      if (giCandStatus[s] != 2) continue;
      const float L = single(gdCandTubeLength[s]);
      // The signs matter below: too short goes with too many tubes (negative), while too long
      // keeps status 2 and goes with too few (positive).
      if (L < Lmin) {
        gdCandTubeLength[s] = 0.0;
        gfCandTubesPerRow[s] = 0.0f;
        giCandStatus[s] = -2;
      } else if (L <= Lmax) {
        giCandStatus[s] = 3;
      } else {
        gdCandTubeLength[s] = 0.0;
        gfCandTubesPerRow[s] = 0.0f;
      }
    }
    first = 0;
    last = 0;
    int k = 0;
    for (int i = 1; i <= kCandidates; ++i) {
      if (giCandStatus[static_cast<std::size_t>(i - 1)] != 3) continue;
      ++k;
      if (first == 0) first = static_cast<std::int16_t>(i);
      last = static_cast<std::int16_t>(i);
    }
    // Widening by one on each side brackets the edges of the allowed range, so 12 to 15 becomes 11
    // to 16, and a lone candidate still yields a range with some width.
    if (k > 0 && k < 10) {
      if (first > 1) --first;
      if (last < kCandidates) ++last;
    }
    if (k != 0) return;
    // With no allowed length, a solution may lie between neighbours of opposite sign, and that
    // pair becomes the next range. Status 0 has no side and is passed over.
    for (int i = 2; i <= kCandidates; ++i) {
      first = static_cast<std::int16_t>(i - 1);
      last = static_cast<std::int16_t>(i);
      const int s1 = giCandStatus[static_cast<std::size_t>(i - 2)];
      const int s2 = giCandStatus[static_cast<std::size_t>(i - 1)];
      if (s1 != 0 && s2 != 0 && (s1 > 0) != (s2 > 0)) return;
    }
    // Without such a pair the bounds stay at 39 and 40, and the search continues there only if
    // their statuses differ.
    if (giCandStatus[38] == giCandStatus[39]) {
      platform::messageBox(std::string("No exchanger designs have been found.") + '\r' +
                               "Please check for inconsistencies in the input data." + '\r' +
                               "If you still cannot obtain a design please contact NORV",
                           "Check for designs", platform::kMbOk | platform::kMbIconExclamation);
      giDesignStatus = 1;
    }
  });
}

void sb_DesignLimitLines() {
  design::guarded([] {
    const double rho = gfDesignValue13, W = gfDesTubeFlow, p = giDesPasses, Nr = giDesRows;
    const double pt = gfDesTubePitch, di = gfDesTubeID;
    // A limit of 0 means that it follows from rho * v^2: 4000 at density 1000 gives 2. The result
    // stays in the global, so later calls take it as given.
    if (gfDesMaxVelocity == 0.0f)
      gfDesMaxVelocity = single(design::rootOf(divide(gfDesMaxRhoV2, rho)));
    if (gfDesMinVelocity == 0.0f)
      gfDesMinVelocity = single(design::rootOf(divide(gfDesMinRhoV2, rho)));
    gdWidthMinVelocity = divide(W * p * pt, rho * gfDesMinVelocity * Nr * kPi * di * di / 4.0);
    // Width is inversely proportional to velocity: 6 at velocity 1 becomes 2 at velocity 3.
    gdWidthMaxVelocity = divide(gfDesMinVelocity * gdWidthMinVelocity, gfDesMaxVelocity);
    for (int i = 0; i < kCandidates; ++i) {
      const auto s = static_cast<std::size_t>(i);
      const double L = gdCandTubeLength[s];
      // A candidate without a design has no pressure-drop width.
      if (L == 0.0) {
        gdCandWidthMaxDp[s] = 0.0;
        continue;
      }
      // Solves the pressure-drop formula of sb_SelectedDesignResults for the mass flux; the width
      // is then the one that produces this flux.
      const double Gmax = design::power(divide(gfDesMaxPressDrop, p * L * gfDesignValue2),
                                        divide(1.0, gfDesignValue9));
      gdCandWidthMaxDp[s] = divide(W * pt, Gmax * Nr * kPi * di * di / (4.0 * p));
    }
  });
}

}  // namespace keld::app
