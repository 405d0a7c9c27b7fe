// nel40fit: fits the coefficient rows of the forty-component databank to the
// reference tables and prints them.
//
//   nel40fit <reference folder> [--source FILE] [--errors FILE]
//
// The reference folder holds constants.csv, one table per component
// (<n>-<name>.csv) and README.md (data/reference/components). The tool keeps
// the databank's own rows of water, air and methane (and the fixed rows of
// helium and argon), fits every other row in the databank's own form, and
// prints per component and table the largest deviation from the reference
// over the range the form is used in. --source writes the databank source
// file (engine/propdata/nel40_bank.cpp), --errors the table of largest
// deviations (data/reference/components/nel40-fit-errors.csv). The tests hold
// the engine to the reviewed tolerances of
// engine/propdata/tests/nel40_fit_tolerances.csv, not to this output: after a
// refit, review the change of every error and update that table by hand.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms.h"
#include "lsq.h"

namespace nel40fit {
namespace {

constexpr double kT0 = 298.15;

// What the databank keeps of a component besides its fitted rows.
struct Meta {
  int n;
  const char* name;
  int id;
  int family;
  int carbons;
  int atoms;
  bool linear;
  bool strongPolar;  // named strongly polar (class above 6)
};

// Identification numbers 1 (hydrogen), 7 (helium), 10 (argon), 29 (ammonia),
// 33 (water), 140 (methane), 236 (benzene), 268 (refrigerant 12) and 566
// (air) are the databank's own; the other components are numbered 1000 + n.
const Meta kMeta[40] = {
    {1, "WATER", 33, 94, 0, 3, false, true},
    {2, "AIR", 566, 92, 0, 2, true, false},
    {3, "HYDROGEN (NORMAL)", 1, 94, 0, 2, true, false},
    {4, "HELIUM-4", 7, 94, 0, 1, false, false},
    {5, "NITROGEN", 1005, 92, 0, 2, true, false},
    {6, "OXYGEN", 1006, 92, 0, 2, true, false},
    {7, "CHLORINE", 1007, 92, 0, 2, true, false},
    {8, "ARGON", 10, 92, 0, 1, false, false},
    {9, "AMMONIA", 29, 94, 0, 4, false, true},
    {10, "HYDROGEN CHLORIDE", 1010, 92, 0, 2, true, true},
    {11, "HYDROGEN SULPHIDE", 1011, 92, 0, 3, false, true},
    {12, "CARBON MONOXIDE", 1012, 92, 1, 2, true, false},
    {13, "CARBON DIOXIDE", 1013, 92, 1, 3, true, false},
    {14, "SULPHUR DIOXIDE", 1014, 92, 0, 3, false, false},
    {15, "METHANE", 140, 10, 1, 5, false, false},
    {16, "ETHANE", 1016, 10, 2, 8, false, false},
    {17, "PROPANE", 1017, 10, 3, 11, false, false},
    {18, "BUTANE", 1018, 10, 4, 14, false, false},
    {19, "ISOBUTANE", 1019, 10, 4, 14, false, false},
    {20, "PENTANE", 1020, 10, 5, 17, false, false},
    {21, "HEXANE", 1021, 10, 6, 20, false, false},
    {22, "HEPTANE", 1022, 10, 7, 23, false, false},
    {23, "OCTANE", 1023, 10, 8, 26, false, false},
    {24, "NONANE", 1024, 10, 9, 29, false, false},
    {25, "DECANE", 1025, 10, 10, 32, false, false},
    {26, "ETHYLENE", 1026, 11, 2, 6, false, false},
    {27, "PROPENE", 1027, 11, 3, 9, false, false},
    {28, "BUT-1-ENE", 1028, 11, 4, 12, false, false},
    {29, "BUTA-1,3-DIENE", 1029, 12, 4, 10, false, false},
    {30, "CYCLOHEXANE", 1030, 14, 6, 18, false, false},
    {31, "BENZENE", 236, 16, 6, 12, false, false},
    {32, "TOLUENE", 1032, 16, 7, 15, false, false},
    {33, "METHANOL", 1033, 20, 1, 6, false, true},
    {34, "ETHANOL", 1034, 20, 2, 9, false, true},
    {35, "ETHYLENE GLYCOL", 1035, 21, 2, 10, false, true},
    {36, "REFRIGERANT 12", 268, 40, 1, 5, false, false},
    {37, "REFRIGERANT 13", 1037, 40, 1, 5, false, false},
    {38, "REFRIGERANT 22", 1038, 40, 1, 5, false, true},
    {39, "REFRIGERANT 113", 1039, 40, 2, 8, false, false},
    {40, "REFRIGERANT 114", 1040, 40, 2, 8, false, false},
};

// The databank's own constants (M, Tm, Tb, Tc, pc, rho_c, omega) where it
// has them; the other components take those of constants.csv.
struct OwnConstants {
  int n;
  Constants c;
  int polar;
};
const OwnConstants kOwnConstants[] = {
    {1, {18.0152, 273.15, 373.15, 647.3, 2.212e7, 320, 0.344}, 9},
    {2, {28.96, 60, 81.75, 132.55, 3.769e6, 324, 0.086}, 0},
    {4, {4, 2.1773, 4.224, 5.2014, 227460, 69.6, -0.387}, 0},
    {15, {16.04, 90.67, 111.63, 190.53, 4.595e6, 162, 0.011}, 0},
    {31, {78.11, 278.68, 353.24, 562.16, 4.898e6, 302, 0.212}, 0},
    {36, {120.91, 115, 243.33, 384.95, 4.125e6, 558, 0.179}, 0},
};

// The databank's own coefficient rows of water, air and methane.
struct OwnRows {
  Row6 T1;
  Row7 T2;
  Row6 T3, T4, T5, T6;
  Row7 T7;
  Row6 T8, T9, T10;
};
const OwnRows kWaterRows = {{-7.86389, 1.89853, -2.36489, -9.91141, 9.98295, 0},
                            {640817, 27979.3, 10.4298, 0.00394735, -1.72955e-06, 0, 0},
                            {0.52999, 8.0667, -2.19001, 4.13319, 0, 0},
                            {18158.3, 17762.4, 10528.7, -3674.4, 0, 0},
                            {1.5537, -0.20276, 1.9107, -0.63486, 0.0050468, 0},
                            {2.02223, 14.1117, 5.25597, -2.0187, 0, 0},
                            {0.132999, -1.0816, 3.3213, -5.04211, 3.906, 0.276012, 0.00544624},
                            {2.02332, -0.498644, -1.02825, 0.946553, -0.301781, 0},
                            {4.47343, 16.9579, -12.7479, 0, 7.09134, 0},
                            {0.2358, 1.256, -0.625, 0, 0, 0}};
const OwnRows kAirRows = {{-6.30112, 1.00834, -0.91773, -0.936954, 0, 0},
                          {360, 3.5, 4.5, 3.19889, -16.3727, 49.4515, -43.9247},
                          {0.999302, -6.0198, 83.8302, -286.279, 462.207, -284.899},
                          {9.20192e-06, 0.339178, 0.981766, 0, 0, 0},
                          {1.79964, 0.00684302, 132.55, 10, 3.05e-05, 0},
                          {33.542, 59.7924, -12.9361, 1.74034, 0, 0},
                          {0.04075, 3.5, -8.1, 11, 0, 0, 0},
                          {67.4375, 2519.96, -3494.64, 1803.39, 0, 0},
                          {4.83913, 5.09746, 0, -6.05567, 14.558, 0},
                          {0.0255433, 1.11074, 0, 0, 0, 0}};
const OwnRows kMethaneRows = {{-6.06903, 1.34396, -1.06325, -0.83804, 0, 0},
                              {430, 4, 13, 0.138607, 8.14142, -12.6893, 0},
                              {0.400127, 7.433, -13.2172, 35.9126, -33.38, 0},
                              {7.43779e-06, 0.31454, 0.977116, 0, 0, 0},
                              {2.1277, 0.2834, 190.53, 17.64, 1.26e-05, 0},
                              {1.443, 64.031, -15.218, -0.578, 0, 0},
                              {0.0606, 4.5, -12.5, 13.5, 0, 0, 0},
                              {292.306, 20.1165, 107.258, -31.2161, 0, 0},
                              {4.52208, 7.68483, -5.97496, 0, -0.829291, 0},
                              {0.039434, 1.2822, 0, 0, 0, 0}};

struct Point {
  double T, v;
};

struct Table {
  std::map<std::string, std::vector<Point>> col;
};

std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
    } else if (ch != '\r') {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

bool readLines(const std::string& path, std::vector<std::vector<std::string>>& rows) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(splitCsv(line));
  return !rows.empty();
}

// Float rounding of a fitted coefficient: the engine stores it in single
// precision, so the errors are those of the stored value.
double asStored(double v) { return static_cast<double>(static_cast<float>(v)); }
template <std::size_t N> std::array<double, N> stored(const std::array<double, N>& r) {
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i)
    out[i] = asStored(r[i]);
  return out;
}

struct Result {
  std::string property;
  std::string table;
  int points = 0;
  double maxDev = 0.0;  // percent, signed
  double atT = 0.0;
  double tLo = 0.0, tHi = 0.0;
  bool own = false;  // the databank's own row
};

template <typename F>
Result deviation(const char* property, const char* table, const std::vector<Point>& pts, F model,
                 bool own) {
  Result r{property, table, static_cast<int>(pts.size()), 0.0, 0.0, 0.0, 0.0, own};
  if (pts.empty()) return r;
  r.tLo = pts.front().T;
  r.tHi = pts.back().T;
  for (const Point& p : pts) {
    const double d = 100.0 * (model(p.T) - p.v) / p.v;
    if (!std::isfinite(d)) {
      r.maxDev = INFINITY;
      r.atT = p.T;
      continue;
    }
    if (std::fabs(d) > std::fabs(r.maxDev)) {
      r.maxDev = d;
      r.atT = p.T;
    }
  }
  return r;
}

struct Component {
  Meta meta;
  Constants k;
  int polar = 0;
  double dipole = -1;      // debye, -1 unknown
  double tcReference = 0;  // K, the reference's critical temperature
  Row6 T1{}, T3{}, T4{}, T5{}, T6{}, T8{}, T9{}, T10{};
  Row7 T2{}, T7{};
  double H0 = 0, S0 = 0, S1 = 0;
  std::vector<Result> results;
  std::vector<std::string> sources;
  bool water() const { return meta.id == 33; }
  bool hydrogen() const { return meta.id == 1; }
  bool monatomic() const { return meta.atoms == 1; }
  double tLow() const { return k.Tm < 80 ? 0.75 * k.Tm : k.Tm - 20; }
};

// Points of a column within [lo, hi].
std::vector<Point> range(const std::vector<Point>& pts, double lo, double hi) {
  std::vector<Point> out;
  for (const Point& p : pts)
    if (p.T >= lo - 1e-9 && p.T <= hi + 1e-9) out.push_back(p);
  return out;
}

// Top of the saturation columns: the reference grid ends on 0.99 of the
// reference's critical temperature (constants.csv), the engine's upper liquid
// limit, with its temperatures stored to six significant digits, so the top
// point can lie a few parts in a million above 0.99 Tc. Reduced temperatures
// are compared within 1E-5, far below the grid spacing.
constexpr double kTrLiquidTop = 0.99;
constexpr double kTrTolerance = 1e-5;

// Points of a saturation column from lo up to 0.99 Tc, tc the reference's.
std::vector<Point> liquidRange(const std::vector<Point>& pts, double lo, double tc) {
  std::vector<Point> out;
  for (const Point& p : pts)
    if (p.T >= lo - 1e-9 && p.T / tc <= kTrLiquidTop + kTrTolerance) out.push_back(p);
  return out;
}

// Surface-tension points of a reference set whose own critical temperature
// lies below the databank's, which shows as a value at or below zero on the
// grid: values below 0.5 % of the largest one are the set's near-critical tail
// (or negative), not a trend the form can follow. Any other set is kept whole,
// up to its point at 0.99 Tc.
std::vector<Point> nearCriticalDropped(const std::vector<Point>& pts) {
  double mx = 0;
  bool vanishes = false;
  for (const Point& p : pts) {
    mx = std::max(mx, p.v);
    if (p.v <= 0) vanishes = true;
  }
  if (!vanishes) return pts;
  std::vector<Point> out;
  for (const Point& p : pts)
    if (p.v >= 0.005 * mx) out.push_back(p);
  return out;
}

// ---- fits, one per table -------------------------------------------------

// T1: Tr ln(p/pc) = A tau + B tau^1.5 + C tau^3 + D tau^6, least squares in
// ln p, with the normal boiling point held by a heavy weight.
Row6 fitT1(const Component& c, const std::vector<Point>& pts) {
  std::vector<std::vector<double>> a;
  std::vector<double> b, w;
  auto add = [&](double T, double p, double weight) {
    const double tr = T / c.k.Tc, tau = 1 - tr;
    a.push_back({tau, std::pow(tau, 1.5), std::pow(tau, 3), std::pow(tau, 6)});
    b.push_back(tr * std::log(p / c.k.pc));
    w.push_back(weight / tr);
  };
  for (const Point& p : pts)
    add(p.T, p.v, 1.0);
  if (c.k.Tb > c.k.Tm) add(c.k.Tb, 101325.0, 30.0);
  std::vector<double> x;
  minimaxFit(a, b, w, x);
  return {x[0], x[1], x[2], x[3], 0, 0};
}

// T2: Cp/R = B + (C - B) y^2 [1 + (y - 1)(D + E y + F y^2 + G y^3)], y = T/(T + A).
// B and C are the low- and high-temperature limits of the molecule (3.5 and
// 3N - 1.5 for a linear molecule, 4 and 3N - 2 otherwise; 2.5 for hydrogen,
// whose rotation freezes out); A by a one-dimensional search, D..G linear.
Row7 fitT2(const Component& c, const std::vector<Point>& pts) {
  const int n = c.meta.atoms;
  double B = c.meta.linear ? 3.5 : 4.0;
  const double C = c.meta.linear ? 3.0 * n - 1.5 : 3.0 * n - 2.0;
  if (c.hydrogen()) B = 2.5;
  auto solve = [&](double A, Row7& row) -> double {
    std::vector<std::vector<double>> a;
    std::vector<double> b, w;
    for (const Point& p : pts) {
      const double y = p.T / (p.T + A), f = (C - B) * y * y * (y - 1);
      a.push_back({f, f * y, f * y * y, f * y * y * y});
      b.push_back(p.v / kR - B - (C - B) * y * y);
      w.push_back(kR / p.v);
    }
    std::vector<double> x;
    if (!minimaxFit(a, b, w, x, 25)) return INFINITY;
    row = {A, B, C, x[0], x[1], x[2], x[3]};
    double s = 0;
    for (const Point& p : pts) {
      const double d = (cpIdeal(row, p.T, false, c.hydrogen()) - p.v) / p.v;
      s = std::max(s, std::fabs(d));
    }
    return s;
  };
  double best = INFINITY, bestA = 100;
  Row7 row{};
  for (int i = 0; i <= 400; ++i) {
    const double A = std::pow(10.0, 1.0 + 3.0 * i / 400.0);
    const double s = solve(A, row);
    if (s < best) {
      best = s;
      bestA = A;
    }
  }
  double lo = bestA / 1.02, hi = bestA * 1.02;
  for (int i = 0; i < 60; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (solve(m1, row) < solve(m2, row))
      hi = m2;
    else
      lo = m1;
  }
  solve(0.5 * (lo + hi), row);
  return row;
}

// T3: Cp/R = A/tau + B + C tau + D tau^2 + E tau^3 + F tau^4, linear; with data
// that stop below 0.9 Tc only B + C tau + D tau^2.
Row6 fitT3(const Component& c, const std::vector<Point>& pts) {
  const bool full = pts.back().T / c.k.Tc >= 0.9;
  std::vector<std::vector<double>> a;
  std::vector<double> b, w;
  for (const Point& p : pts) {
    const double t = 1 - p.T / c.k.Tc;
    if (full)
      a.push_back({1 / t, 1, t, t * t, t * t * t, t * t * t * t});
    else
      a.push_back({1, t, t * t});
    b.push_back(p.v / kR);
    w.push_back(kR / p.v);
  }
  std::vector<double> x;
  minimaxFit(a, b, w, x);
  if (full) return {x[0], x[1], x[2], x[3], x[4], x[5]};
  return {0, x[0], x[1], x[2], 0, 0};
}

// True when a gas form stays finite and positive from the lower limit to 1500 K.
template <typename F> bool positiveOver(const Component& c, F model) {
  for (int i = 0; i <= 400; ++i) {
    const double T = c.tLow() + (1500.0 - c.tLow()) * i / 400.0;
    const double v = model(T);
    if (!std::isfinite(v) || v <= 0) return false;
  }
  return true;
}

// T4: mu = c1 Tr / (1 + c2 (Tr - 1) Tr^c3)^(1/6) or the kinetic-theory form
// (c1 = -sigma, c2 = epsilon/k, c3 = delta), whichever fits better; least
// squares in ln mu by Levenberg-Marquardt.
Row6 fitT4(const Component& c, const std::vector<Point>& pts) {
  auto makeRes = [&](bool kinetic) {
    return [&, kinetic](const std::vector<double>& p, std::vector<double>& r) {
      Row6 row{kinetic ? -p[0] : p[0], p[1], p[2], 0, 0, 0};
      if (!kinetic && p[0] <= 0) return false;
      if (kinetic && (p[0] <= 0 || p[1] <= 0)) return false;
      r.clear();
      for (const Point& q : pts) {
        const double m = muGas(row, c.k, q.T, false);
        if (!std::isfinite(m) || m <= 0) return false;
        r.push_back(std::log(m / q.v));
      }
      return true;
    };
  };
  // c1 is the viscosity at Tc: start from the reference point nearest to Tc.
  double muTc = pts.front().v, dist = INFINITY;
  for (const Point& p : pts)
    if (std::fabs(p.T - c.k.Tc) < dist) {
      dist = std::fabs(p.T - c.k.Tc);
      muTc = p.v * c.k.Tc / p.T;
    }
  Row6 best{};
  double bestMax = INFINITY;
  auto consider = [&](bool kinetic, std::vector<double> p) {
    levenbergMarquardt(makeRes(kinetic), p);
    Row6 row{kinetic ? -p[0] : p[0], p[1], p[2], 0, 0, 0};
    row = stored(row);
    if (!positiveOver(c, [&](double T) { return muGas(row, c.k, T, false); })) return;
    double mx = 0;
    for (const Point& q : pts)
      mx = std::max(mx, std::fabs(muGas(row, c.k, q.T, false) / q.v - 1));
    if (mx < bestMax) {
      bestMax = mx;
      best = row;
    }
  };
  for (double c2 : {0.2, 0.35, 0.6})
    for (double c3 : {0.6, 1.0, 1.4})
      consider(false, {muTc, c2, c3});
  const double vc = c.k.M / c.k.rhoc * 1000.0;  // cm3/mol
  for (double d : {0.0, 0.5, 1.5})
    consider(true, {0.809 * std::cbrt(vc), c.k.Tc / 1.2593, d});
  return best;
}

// T5: mu = E exp(A X^(1/3) + B X^(4/3)), X = (C - D)/(T - D) - 1; C (from Tc
// up, so that X stays positive over the liquid range) and D by search, ln E,
// A, B minimax-linear in ln mu.
Row6 fitT5(const Component& c, const std::vector<Point>& pts) {
  const double tmin = pts.front().T;
  Row6 best{};
  double bestMax = INFINITY;
  auto tryCD = [&](double C, double D) {
    std::vector<std::vector<double>> a;
    std::vector<double> b, w;
    for (const Point& p : pts) {
      const double X = (C - D) / (p.T - D) - 1;
      a.push_back({1, std::cbrt(X), std::pow(X, 4.0 / 3.0)});
      b.push_back(std::log(p.v));
      w.push_back(1);
    }
    std::vector<double> x;
    if (!minimaxFit(a, b, w, x, 15)) return;
    const Row6 row = stored(Row6{x[1], x[2], C, D, std::exp(x[0]), 0});
    double mx = 0;
    for (const Point& p : pts)
      mx = std::max(mx, std::fabs(muLiquid(row, c.k, p.T, false) / p.v - 1));
    if (mx < bestMax) {
      bestMax = mx;
      best = row;
    }
  };
  for (int j = 0; j <= 20; ++j) {
    const double C = c.k.Tc * (1.0 + 0.05 * j);
    for (int i = 0; i <= 140; ++i) {
      const double D = -0.5 * tmin + 1.4 * tmin * i / 140.0;
      if (D >= tmin - 1) break;
      tryCD(C, D);
    }
  }
  // Refine around the best pair.
  const double C0 = best[2], D0 = best[3];
  for (int j = -10; j <= 10; ++j)
    for (int i = -10; i <= 10; ++i) {
      const double C = std::max(c.k.Tc, C0 * (1.0 + 0.005 * j)), D = D0 + 0.01 * tmin * i;
      if (D < tmin - 1) tryCD(C, D);
    }
  return best;
}

// T6: sqrt(Tr)/k = L1 + L2/Tr + L3/Tr^2 + L4/Tr^3, linear, relative weights;
// fewer terms when the full form would not stay positive over the gas range.
Row6 fitT6(const Component& c, const std::vector<Point>& pts) {
  for (int terms = 4; terms >= 2; --terms) {
    std::vector<std::vector<double>> a;
    std::vector<double> b, w;
    for (const Point& p : pts) {
      const double tr = p.T / c.k.Tc;
      std::vector<double> row;
      for (int j = 0; j < terms; ++j)
        row.push_back(std::pow(tr, -j));
      a.push_back(row);
      b.push_back(std::sqrt(tr) / p.v);
      w.push_back(p.v / std::sqrt(tr));
    }
    std::vector<double> x;
    if (!minimaxFit(a, b, w, x)) continue;
    Row6 row{};
    for (int j = 0; j < terms; ++j)
      row[j] = x[j];
    row = stored(row);
    if (c.hydrogen() || positiveOver(c, [&](double T) { return kGas(row, T / c.k.Tc); }))
      return row;
  }
  return {};
}

// T7: k = A (1 + B x + C x^2 + D (1 - Tr)), x = (1 - Tr)^(1/3), linear in A, AB,
// AC, AD; with data that stop below 0.9 Tc only A (1 + D (1 - Tr)).
Row7 fitT7(const Component& c, const std::vector<Point>& pts) {
  const bool full = pts.back().T / c.k.Tc >= 0.9 && pts.size() >= 8;
  std::vector<std::vector<double>> a;
  std::vector<double> b, w;
  for (const Point& p : pts) {
    const double t = 1 - p.T / c.k.Tc, x = std::cbrt(t);
    if (full)
      a.push_back({1, x, x * x, t});
    else
      a.push_back({1, t});
    b.push_back(p.v);
    w.push_back(1 / p.v);
  }
  std::vector<double> x;
  minimaxFit(a, b, w, x);
  if (full) return {x[0], x[1] / x[0], x[2] / x[0], x[3] / x[0], 0, 0, 0};
  return {x[0], 0, 0, x[1] / x[0], 0, 0, 0};
}

// T8: rho - rho_c = A tau^0.35 + B tau^(2/3) + C tau + D tau^(4/3), linear.
Row6 fitT8(const Component& c, const std::vector<Point>& pts) {
  std::vector<std::vector<double>> a;
  std::vector<double> b, w;
  for (const Point& p : pts) {
    const double tau = 1 - p.T / c.k.Tc, u = std::pow(tau, 0.333333);
    a.push_back({std::pow(tau, 0.35), u * u, u * u * u, u * u * u * u});
    b.push_back(p.v - c.k.rhoc);
    w.push_back(1 / p.v);
  }
  std::vector<double> x;
  minimaxFit(a, b, w, x);
  return {x[0], x[1], x[2], x[3], 0, 0};
}

// T9: dH/(R Tc) = A x + B x^2 + C x^3 + D tau^2 + E tau^6, x = tau^(1/3), linear.
Row6 fitT9(const Component& c, const std::vector<Point>& pts) {
  std::vector<std::vector<double>> a;
  std::vector<double> b, w;
  for (const Point& p : pts) {
    const double tau = 1 - p.T / c.k.Tc, x = std::pow(tau, 0.3333333);
    a.push_back({x, x * x, x * x * x, tau * tau, std::pow(tau, 6)});
    b.push_back(p.v / (kR * c.k.Tc));
    w.push_back(kR * c.k.Tc / p.v);
  }
  std::vector<double> x;
  minimaxFit(a, b, w, x);
  return {x[0], x[1], x[2], x[3], x[4], 0};
}

// T10: sigma = A tau^B (1 + C tau); C by search, ln A and B linear.
Row6 fitT10(const Component& c, const std::vector<Point>& pts) {
  Row6 best{};
  double bestMax = INFINITY;
  for (int i = 0; i <= 800; ++i) {
    const double C = -0.95 + 4.95 * i / 800.0;
    std::vector<std::vector<double>> a;
    std::vector<double> b, w;
    for (const Point& p : pts) {
      const double tau = 1 - p.T / c.k.Tc;
      a.push_back({1, std::log(tau)});
      b.push_back(std::log(p.v) - std::log(1 + C * tau));
      w.push_back(1);
    }
    std::vector<double> x;
    if (!linearFit(a, b, w, x)) continue;
    const Row6 row = stored(Row6{std::exp(x[0]), x[1], C, 0, 0, 0});
    double mx = 0;
    for (const Point& p : pts)
      mx = std::max(mx, std::fabs(sigma(row, p.T / c.k.Tc) / p.v - 1));
    if (mx < bestMax) {
      bestMax = mx;
      best = row;
    }
  }
  // Refine all three on the largest relative deviation by Levenberg-Marquardt
  // on the relative residuals, keeping the refinement only when it helps.
  std::vector<double> p{best[0], best[1], best[2]};
  levenbergMarquardt(
      [&](const std::vector<double>& q, std::vector<double>& r) {
        if (q[0] <= 0 || q[2] <= -1) return false;
        r.clear();
        for (const Point& pt : pts)
          r.push_back(sigma(Row6{q[0], q[1], q[2], 0, 0, 0}, pt.T / c.k.Tc) / pt.v - 1);
        return true;
      },
      p);
  const Row6 lm = stored(Row6{p[0], p[1], p[2], 0, 0, 0});
  double mx = 0;
  for (const Point& pt : pts)
    mx = std::max(mx, std::fabs(sigma(lm, pt.T / c.k.Tc) / pt.v - 1));
  return mx < bestMax ? lm : best;
}

// ---- the component loop --------------------------------------------------

void fitComponent(Component& c, const Table& t) {
  // Refrigerant 13: the reference equation of state turns unphysical towards its
  // lower limit (liquid cp rising sevenfold, enthalpy of vaporisation 40 % up
  // between 130 and 98 K), so its saturation columns are fitted from 125 K.
  const double tsat = c.meta.n == 37 ? 125.0 : 0.0;
  auto liq = [&](const char* col) { return liquidRange(t.col.at(col), tsat, c.tcReference); };
  auto gas = [&](const char* col) { return range(t.col.at(col), 0, 1e9); };
  const OwnRows* own = c.meta.n == 1    ? &kWaterRows
                       : c.meta.n == 2  ? &kAirRows
                       : c.meta.n == 15 ? &kMethaneRows
                                        : nullptr;
  const bool w = c.water();
  const auto psatPts = liq("psat_Pa"), rhoPts = liq("rho_liq_sat"), cplPts = liq("cp_liq_sat"),
             mulPts = liq("mu_liq_sat"), klPts = liq("k_liq_sat"), hvPts = liq("hvap"),
             sigPts = nearCriticalDropped(liq("sigma"));
  auto cpPts = gas("cp_ig");
  auto mugPts = gas("mu_gas_lowp");
  auto kgPts = gas("k_gas_lowp");
  auto cplFit = cplPts;
  if (c.hydrogen()) {
    cpPts = range(cpPts, 85.0, 1e9);
    kgPts = range(kgPts, 300.0, 1e9);
  }
  if (own) {
    c.T1 = own->T1;
    c.T2 = own->T2;
    c.T3 = own->T3;
    c.T4 = own->T4;
    c.T5 = own->T5;
    c.T6 = own->T6;
    c.T7 = own->T7;
    c.T8 = own->T8;
    c.T9 = own->T9;
    c.T10 = own->T10;
  } else {
    c.T1 = stored(fitT1(c, psatPts));
    c.T2 = c.monatomic() ? Row7{0, 2.5, 2.5, 0, 0, 0, 0} : stored(fitT2(c, cpPts));
    c.T3 = stored(fitT3(c, cplFit));
    c.T4 = fitT4(c, mugPts);
    c.T5 = fitT5(c, mulPts);
    c.T6 = c.meta.id == 7 ? Row6{} : fitT6(c, kgPts);
    c.T7 = stored(fitT7(c, klPts));
    c.T8 = stored(fitT8(c, rhoPts));
    c.T9 = stored(fitT9(c, hvPts));
    c.T10 = fitT10(c, sigPts);
  }
  const bool o = own != nullptr;
  const bool fixedT2 = o || c.monatomic();
  auto& R = c.results;
  R.push_back(deviation(
      "psat_Pa", "T1", psatPts, [&](double T) { return psat(c.T1, c.k, T, w); }, o));
  R.push_back(deviation(
      "rho_liq_sat", "T8", rhoPts, [&](double T) { return rhoLiquid(c.T8, c.k, T, w); }, o));
  R.push_back(deviation(
      "cp_ig", "T2", cpPts, [&](double T) { return cpIdeal(c.T2, T, w, c.hydrogen()); }, fixedT2));
  R.push_back(deviation(
      "cp_liq_sat", "T3", o ? cplPts : cplFit, [&](double T) { return cpLiquid(c.T3, T / c.k.Tc); },
      o));
  R.push_back(deviation(
      "mu_gas_lowp", "T4", mugPts, [&](double T) { return muGas(c.T4, c.k, T, w); }, o));
  R.push_back(deviation(
      "mu_liq_sat", "T5", mulPts, [&](double T) { return muLiquid(c.T5, c.k, T, w); }, o));
  if (c.meta.id == 7) {
    // Helium's gas conductivity is 15/4 R eta / M from its gas viscosity.
    R.push_back(deviation(
        "k_gas_lowp", "T4", kgPts,
        [&](double T) { return 31179.0 * muGas(c.T4, c.k, T, false) / c.k.M; }, false));
  } else {
    R.push_back(deviation(
        "k_gas_lowp", "T6", kgPts, [&](double T) { return kGas(c.T6, T / c.k.Tc); }, o));
  }
  R.push_back(deviation(
      "k_liq_sat", "T7", klPts, [&](double T) { return kLiquid(c.T7, T / c.k.Tc, w); }, o));
  if (!w)
    R.push_back(deviation(
        "hvap", "T9", hvPts, [&](double T) { return hVap(c.T9, c.k, T / c.k.Tc); }, o));
  R.push_back(deviation(
      "sigma", "T10", sigPts, [&](double T) { return sigma(c.T10, T / c.k.Tc); }, o));

  // Constants of the ideal-gas enthalpy and entropy: both are 0 at 298.15 K.
  Row7 t2 = c.T2;
  for (double& v : t2)
    v = asStored(v);
  double h = 0, s = 0;
  idealIntegrals(t2, kT0, w, h, s);
  c.S0 = 0.0;
  if (w) {
    c.H0 = -h;  // water: H = integral + H0
  } else {
    c.H0 = h;  // others: H = integral - H0
  }
  c.S1 = -s;
}

std::string fmt(double v) {
  if (v == 0.0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<float>(v) == 0.0f ? 0.0 : v);
  std::string out = buf;
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out + "f";
}

template <std::size_t N> std::string rowText(const std::array<double, N>& r) {
  std::string out = "{";
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ", ";
    out += fmt(r[i]);
  }
  return out + "}";
}

void wrapComment(std::ostream& os, const std::string& text, const char* indent) {
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (line.size() + word.size() + 1 > 92) {
      os << indent << "// " << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) os << indent << "// " << line << "\n";
}

void writeSource(std::ostream& os, const std::vector<Component>& comps) {
  os << "// Constant records of the forty-component databank (generated by tools/nel40fit from\n"
        "// data/reference/components; regenerate with\n"
        "//   nel40fit data/reference/components --source engine/propdata/nel40_bank.cpp\n"
        "// and review the diff). Water, air and methane carry the databank's own rows; the\n"
        "// other rows are fits of the databank's forms to the reference tables named per\n"
        "// component: vapour pressure, liquid density, liquid heat capacity, liquid\n"
        "// viscosity, liquid conductivity, enthalpy of vaporisation and surface tension\n"
        "// over the reference grid from the triple point to 0.99 Tc; ideal-gas heat\n"
        "// capacity, gas viscosity and gas conductivity over the whole gas grid (to 1500 K\n"
        "// where the reference goes so far). H0, S0 and S1 set the ideal-gas enthalpy and\n"
        "// entropy to 0 at 298.15 K (S0 = 0, S1 holds the whole constant). Polarity\n"
        "// classes: the strongly polar components 7 to 9 by dipole moment (below 1.0 D 7,\n"
        "// below 1.5 D 8, else 9), the others 0 up to 0.5 D, else the moment over 0.3 D\n"
        "// rounded, at most 6. No component carries a group value for the liquid-mixture\n"
        "// viscosity rule (GN -1E20, structure code 0).\n\n"
        "#include \"engine/propdata/nel40_bank.h\"\n\n"
        "namespace keld::engine {\n\n"
        "// clang-format off\n"
        "constinit const std::array<NelRecord, 40> kNelBank = {{\n";
  for (const Component& c : comps) {
    os << "    // " << c.meta.n << " " << c.meta.name << "\n";
    for (const std::string& s : c.sources)
      wrapComment(os, s, "    ");
    os << "    {\"" << c.meta.name << "\", " << fmt(c.k.M) << ", " << fmt(c.k.Tm) << ", "
       << fmt(c.k.Tb) << ", " << fmt(c.k.Tc) << ", " << fmt(c.k.pc) << ", " << fmt(c.k.rhoc) << ", "
       << fmt(c.k.omega) << ",\n     " << fmt(c.H0) << ", kNelUnset, " << fmt(c.S0) << ", "
       << fmt(c.S1) << ", " << c.meta.id << ", " << c.polar << ", " << c.meta.family << ", "
       << c.meta.carbons << ", 0,\n";
    os << "     " << rowText(c.T1) << ",\n     " << rowText(c.T2) << ",\n     " << rowText(c.T3)
       << ",\n     " << rowText(c.T4) << ",\n     " << rowText(c.T5) << ",\n     " << rowText(c.T6)
       << ",\n     " << rowText(c.T7) << ",\n     " << rowText(c.T8) << ",\n     " << rowText(c.T9)
       << ",\n     " << rowText(c.T10) << "},\n";
  }
  os << "}};\n// clang-format on\n\n}  // namespace keld::engine\n";
}

void writeErrors(std::ostream& os, const std::vector<Component>& comps) {
  os << "n,component,property,table,points,max_dev_percent,at_T_K,T_lo_K,T_hi_K,row\n";
  for (const Component& c : comps)
    for (const Result& r : c.results) {
      if (r.points == 0) continue;
      char buf[256];
      std::snprintf(buf, sizeof buf, "%d,\"%s\",%s,%s,%d,%.3f,%.2f,%.2f,%.2f,%s\n", c.meta.n,
                    c.meta.name, r.property.c_str(), r.table.c_str(), r.points, r.maxDev, r.atT,
                    r.tLo, r.tHi, r.own ? "own" : "fitted");
      os << buf;
    }
}

// Source bullets of one component from the reference README ("### n NAME").
std::vector<std::string> readSources(const std::string& readme, int n) {
  std::vector<std::string> out;
  std::ifstream in(readme);
  std::string line;
  const std::string head = "### " + std::to_string(n) + " ";
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0 || line.rfind("## ", 0) == 0) {
      if (inside) break;
      inside = line.rfind(head, 0) == 0;
      continue;
    }
    if (inside && line.rfind("- ", 0) == 0) {
      std::string s = line.substr(2);
      s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
      out.push_back(s);
    }
  }
  return out;
}

int polarClass(bool strong, double dipole) {
  if (strong) return dipole < 1.0 ? 7 : dipole < 1.5 ? 8 : 9;
  if (dipole <= 0.5) return 0;
  return std::min(6, static_cast<int>(std::lround(dipole / 0.3)));
}

int run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: nel40fit <reference folder> [--source FILE] [--errors FILE]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string sourcePath, errorsPath;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--source")
      sourcePath = argv[i + 1];
    else if (opt == "--errors")
      errorsPath = argv[i + 1];
  }
  std::vector<std::vector<std::string>> constRows;
  if (!readLines(dir + "/constants.csv", constRows)) {
    std::fprintf(stderr, "nel40fit: cannot read %s/constants.csv\n", dir.c_str());
    return 1;
  }
  std::vector<Component> comps;
  for (const Meta& m : kMeta) {
    Component c;
    c.meta = m;
    const auto& row = constRows.at(m.n);
    c.k = {std::stod(row[4]), std::stod(row[5]), std::stod(row[6]), std::stod(row[7]),
           std::stod(row[8]), std::stod(row[9]), std::stod(row[10])};
    c.tcReference = c.k.Tc;
    c.dipole = row[11].empty() ? 0.0 : std::stod(row[11]);
    c.polar = polarClass(m.strongPolar, c.dipole);
    for (const OwnConstants& oc : kOwnConstants)
      if (oc.n == m.n) {
        c.k = oc.c;
        c.polar = oc.polar;
      }
    // The reference table of the component.
    std::string file;
    std::vector<std::vector<std::string>> rows;
    const char* shortNames[40] = {"water",
                                  "air",
                                  "hydrogen",
                                  "helium",
                                  "nitrogen",
                                  "oxygen",
                                  "chlorine",
                                  "argon",
                                  "ammonia",
                                  "hydrogen-chloride",
                                  "hydrogen-sulphide",
                                  "carbon-monoxide",
                                  "carbon-dioxide",
                                  "sulphur-dioxide",
                                  "methane",
                                  "ethane",
                                  "propane",
                                  "butane",
                                  "isobutane",
                                  "pentane",
                                  "hexane",
                                  "heptane",
                                  "octane",
                                  "nonane",
                                  "decane",
                                  "ethylene",
                                  "propene",
                                  "but-1-ene",
                                  "buta-1-3-diene",
                                  "cyclohexane",
                                  "benzene",
                                  "toluene",
                                  "methanol",
                                  "ethanol",
                                  "ethylene-glycol",
                                  "r12",
                                  "r13",
                                  "r22",
                                  "r113",
                                  "r114"};
    file = dir + "/" + std::to_string(m.n) + "-" + shortNames[m.n - 1] + ".csv";
    if (!readLines(file, rows)) {
      std::fprintf(stderr, "nel40fit: cannot read %s\n", file.c_str());
      return 1;
    }
    Table t;
    for (std::size_t j = 1; j < rows[0].size(); ++j) {
      auto& col = t.col[rows[0][j]];
      for (std::size_t i = 1; i < rows.size(); ++i)
        if (j < rows[i].size() && !rows[i][j].empty())
          col.push_back({std::stod(rows[i][0]), std::stod(rows[i][j])});
    }
    c.sources = readSources(dir + "/README.md", m.n);
    fitComponent(c, t);
    comps.push_back(c);
  }
  std::printf("%-3s %-18s %-12s %-4s %4s %9s %9s %17s %s\n", "n", "component", "property", "tab",
              "pts", "maxdev%", "at T", "T range", "row");
  for (const Component& c : comps)
    for (const Result& r : c.results) {
      if (r.points == 0) continue;
      std::printf("%-3d %-18s %-12s %-4s %4d %+9.3f %9.2f %8.2f-%8.2f %s\n", c.meta.n, c.meta.name,
                  r.property.c_str(), r.table.c_str(), r.points, r.maxDev, r.atT, r.tLo, r.tHi,
                  r.own ? "own" : "fitted");
    }
  if (!sourcePath.empty()) {
    std::ofstream os(sourcePath);
    writeSource(os, comps);
  }
  if (!errorsPath.empty()) {
    std::ofstream os(errorsPath);
    writeErrors(os, comps);
  }
  return 0;
}

}  // namespace
}  // namespace nel40fit

int main(int argc, char** argv) { return nel40fit::run(argc, argv); }
