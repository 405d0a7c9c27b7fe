#include "engine/propcalc/tests/property_evaluation_fixtures.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pprdin.h"
#include "engine/propcalc/pprnge.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propdata/pprdln.h"

namespace keld::engine::fixtures {

namespace {

// Quantity kinds of the units table.
constexpr int kTemperature = 1;
constexpr int kDensity = 3;
constexpr int kSpecificHeat = 4;
constexpr int kViscosity = 5;
constexpr int kConductivity = 6;
constexpr int kSurfaceTension = 7;
constexpr int kPressure = 8;
constexpr int kEnthalpy = 9;
constexpr int kDiffusivity = 24;
constexpr int kNone = 0;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Value k (1-6) of row r of stream set s, or `otherwise` when not given.
float item(int s, int r, int k, float otherwise) {
  const float v = ppindt.SINDAT(k, r, s);
  return VALSET(v) ? v : otherwise;
}

float toStore(int kind, int s, float v) {
  return kind == kNone ? v : PPUCNV(kind, ppindt.SUNSYS(s), 0, v);
}

// Point i (1-24) of the column of a table group: group g (1-3) takes four
// six-value rows per line number d, from row 24 g - 20 on.
float groupPoint(int s, int g, int d, int i) {
  const int row = 24 * g - 20 + 4 * (d - 1) + (i - 1) / 6;
  return ppindt.SINDAT((i - 1) % 6 + 1, row, s);
}

// Number of leading points of a group with a temperature given.
int groupPoints(int s, int g) {
  int n = 0;
  while (n < kPpTablePoints && VALSET(groupPoint(s, g, 1, n + 1)) == 1)
    ++n;
  return n;
}

// Linear interpolation in x over points i1..i2 of two columns, the end value
// beyond them.
template <typename X, typename Y> float alongColumn(X x, Y y, int i1, int i2, float xv) {
  if (xv <= x(i1)) return y(i1);
  for (int k = i1; k < i2; ++k) {
    if (xv <= x(k + 1)) return y(k) + (y(k + 1) - y(k)) * (xv - x(k)) / (x(k + 1) - x(k));
  }
  return y(i2);
}

}  // namespace

void readPropertyLines(std::initializer_list<std::string> lines) {
  readPropertyLines(std::vector<std::string>(lines));
}

void readPropertyLines(const std::vector<std::string>& lines) {
  IoControl ioctrl;
  ioctrl.fill(0);
  ioctrl(7) = 1;
  MessageCounts counts;
  counts.fill(0);
  int code = kFreeLineFormat;
  PPRDIN(ioctrl, kPpClear, code, {}, "", counts);
  for (const std::string& given : lines) {
    assert(given.size() <= 72 && "free-format property lines end in column 72");
    std::array<float, 12> v;
    v.fill(kUnset);
    std::string text = given;
    FArray<int, 3> digits;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, 12, text, digits, code, v, status);
    int mode = kPpNormal;
    if (code != 302 && code != 402) {
      mode = -kPpNormal;
      v.fill(kUnset);
    }
    PPRDIN(ioctrl, mode, code, v, given, counts);
  }
  assert(counts(1) == 0 && counts(3) == 0 && "every fixture line has its place");
}

// The stream data check files the tables of stream set S as those of
// pressure level S; the property package driver does this copy in a real case.
void copyInputTablesToStore() {
  for (int s = 1; s <= ppindt.NSTRIN; ++s) {
    const int stream = nearest(item(s, 1, 1, 1.0f));
    pplevd.LEVSTR(s) = stream;
    pplevd.KPHASE(s) = nearest(item(s, 1, 3, 2.0f));
    pplevd.KDSRC(s) = nearest(item(s, 1, 4, 1.0f));
    pplevd.PLEVEL(s) = toStore(kPressure, s, item(s, 2, 1, 1.0f));
    pplevd.TRANGE(1, s) = toStore(kTemperature, s, item(s, 2, 4, kUnset));
    pplevd.TRANGE(2, s) = toStore(kTemperature, s, item(s, 2, 5, kUnset));
    pplevd.KTHXCD(s) = nearest(item(s, 3, 1, 1.0f));
    ppdiff.KSTRTY(s) = nearest(item(s, 3, 4, 0.0f));
    if (VALSET(item(s, 2, 3, kUnset)) == 1) ppstrd.WMSTRM(stream) = item(s, 2, 3, kUnset);
    ppdiff.DIFREF(s) = toStore(kDiffusivity, s, ppindt.SPHTAB(1, 1, s));
    ppdiff.TDFREF(s) = toStore(kTemperature, s, ppindt.SPHTAB(2, 1, s));

    static constexpr std::array<int, 6> kLiquidKinds = {
        kTemperature, kDensity, kSpecificHeat, kViscosity, kConductivity, kSurfaceTension};
    static constexpr std::array<int, 3> kCurveKinds = {kTemperature, kEnthalpy, kNone};
    static constexpr std::array<int, 5> kVapourKinds = {kTemperature, kDensity, kSpecificHeat,
                                                        kViscosity, kConductivity};
    pplevd.NLQPTS(s) = groupPoints(s, 1);
    for (int i = 1; i <= pplevd.NLQPTS(s); ++i) {
      for (int c = 1; c <= 6; ++c)
        pptabs.LIQTAB(i, c, s) = toStore(kLiquidKinds[c - 1], s, groupPoint(s, 1, c, i));
    }
    pplevd.IBUBDW(3, s) = groupPoints(s, 2);
    for (int i = 1; i <= pplevd.IBUBDW(3, s); ++i) {
      for (int c = 1; c <= 3; ++c)
        pptabs.THXTAB(i, c, s) = toStore(kCurveKinds[c - 1], s, groupPoint(s, 2, c, i));
    }
    pplevd.NVPPTS(s) = groupPoints(s, 3);
    for (int i = 1; i <= pplevd.NVPPTS(s); ++i) {
      for (int c = 1; c <= 5; ++c)
        pptabs.VAPTAB(i, c, s) = toStore(kVapourKinds[c - 1], s, groupPoint(s, 3, c, i));
    }

    // Phase enthalpies and molecular weights of the T-H-X points (lines 324,
    // 325, 327, 328) and the phase components with their fractions.
    for (int i = 1; i <= pplevd.IBUBDW(3, s); ++i) {
      ppeqtb.TPHPT(i, s) = pptabs.THXTAB(i, 1, s);
      ppeqtb.HLIQPT(i, s) = toStore(kEnthalpy, s, ppindt.SPHTAB(i, 2, s));
      ppeqtb.HVAPPT(i, s) = toStore(kEnthalpy, s, ppindt.SPHTAB(i, 3, s));
      ppeqtb.WMLPT(i, s) = ppindt.SPHTAB(i, 5, s);
      ppeqtb.WMVPT(i, s) = ppindt.SPHTAB(i, 6, s);
      for (int j = 1; j <= ppindt.NPHCIN(s); ++j) {
        ppeqtb.XLIQPT(j, i, s) = ppindt.SPHFRC(1, j, i, s);
        ppeqtb.YVAPPT(j, i, s) = ppindt.SPHFRC(2, j, i, s);
      }
    }
    ppeqtb.NCMPPT(s) = ppindt.NPHCIN(s);
    for (int j = 1; j <= ppindt.NPHCIN(s); ++j) {
      ppeqtb.CMPLEV(1, j, s) = ppindt.SPHCID(1, j, s);
      ppeqtb.CMPLEV(2, j, s) = ppindt.SPHCID(2, j, s);
    }

    // The stream's levels follow one another.
    if (ppstrd.LEVRNG(1, stream) == 0) ppstrd.LEVRNG(1, stream) = s;
    ppstrd.LEVRNG(2, stream) = s;
    for (int k = 3; k <= 6; ++k)
      ppstrd.LEVRNG(k, stream) = ppstrd.LEVRNG(k % 2 == 1 ? 1 : 2, stream);
  }
}

// What table generation leaves for a level from input; the property package
// driver does this in a real case.
void completeInputLevels() {
  for (int s = 1; s <= ppindt.NSTRIN; ++s) {
    const int stream = pplevd.LEVSTR(s);
    const int first = ppstrd.LEVRNG(1, stream);
    const int last = ppstrd.LEVRNG(2, stream);
    pplevd.IPMODE(s) = first == last ? 1 : 2;
    if (VALSET(pptabs.LIQTAB(1, 6, s)) == 1) ppstrd.KSIGOK(stream) = 1;

    // Bubble point: the last liquid point before the vapour appears; dew
    // point: the first all-vapour point after liquid was present.
    const int n = pplevd.IBUBDW(3, s);
    auto X = [s](int k) { return pptabs.THXTAB(k, 3, s); };
    int nb = 0;
    int nd = 0;
    for (int k = 1; k < n; ++k) {
      if (X(k) <= 1.0e-5f && X(k + 1) > 1.0e-5f) nb = k;
    }
    for (int k = n; k > 1; --k) {
      if (X(k) >= 0.99999f && X(k - 1) < 0.99999f) nd = k;
    }
    if (nb == 0 || nd == 0) nb = nd = 0;
    pplevd.IBUBDW(1, s) = nb;
    pplevd.IBUBDW(2, s) = nd;

    // Curve slopes dT/dh and dx/dh: spline slopes of the liquid, two-phase and
    // vapour parts, the two-phase part's at its ends.
    std::array<float, kPpCurvePoints> d{};
    const auto h = tableColumn(pptabs.THXTAB, 2, s);
    for (int c = 1; c <= 2; ++c) {
      const auto y = tableColumn(pptabs.THXTAB, c == 1 ? 1 : 3, s);
      std::vector<std::array<int, 2>> parts;
      if (nb == 0) {
        parts.push_back({1, n});
      } else {
        parts.push_back({1, nb});
        parts.push_back({nd, n});
        parts.push_back({nb, nd});
      }
      for (const auto& part : parts) {
        int ier = 0;
        if (part[1] <= part[0]) continue;  // a single point takes the slope of the next part
        PPRNGE(part[0], part[1], h, y, 10, d, ier);
        assert(ier == 0 && "the fixture curves are monotone in enthalpy");
        for (int k = part[0]; k <= part[1]; ++k)
          pptabs.THXSLP(k, c, s) = d[static_cast<std::size_t>(k - 1)];
      }
    }
    if (nb > 0) {
      ppeqtb.PPHPT(s) = pplevd.PLEVEL(s);
      ppeqtb.IBUBPT(s) = nb;
      ppeqtb.IDEWPT(s) = nd;
      ppeqtb.NPHPT(s) = n;
      for (int k = 1; k <= n; ++k) {
        if (k >= nb && k <= nd) {
          pptabs.HLATPT(k, s) = ppeqtb.HVAPPT(k, s) - ppeqtb.HLIQPT(k, s);
        } else {
          pptabs.HLATPT(k, s) = pptabs.HLATPT(k < nb ? nb : nd, s);
        }
        // Molar vapour fraction from the mass fraction and the phase
        // molecular weights.
        const float x = X(k);
        if (x <= 1.0e-5f) {
          ppeqtb.VFPT(k, s) = 0.0f;
        } else if (x >= 0.99999f) {
          ppeqtb.VFPT(k, s) = 1.0f;
        } else {
          const float nv = x / ppeqtb.WMVPT(k, s);
          ppeqtb.VFPT(k, s) = nv / (nv + (1.0f - x) / ppeqtb.WMLPT(k, s));
        }
      }
      for (int k = nb; k <= nd; ++k) {
        // Mass-transfer factor of the vapour by the heat and mass transfer
        // analogy, (D / a)^(2/3) / cp with a = k / (rho cp).
        float rho = 0.0f, cp = 0.0f, unused = 0.0f, cond = 0.0f;
        int st = 0;
        PPTINT(stream, 0, 2, ppeqtb.TPHPT(k, s), pplevd.PLEVEL(s), 1, 1, 0, 1, 0, rho, cp, unused,
               cond, unused, st);
        if (VALSET(ppdiff.DIFREF(s)) == 1 && VALSET(ppdiff.TDFREF(s)) == 1) {
          const float diff =
              ppdiff.DIFREF(s) * std::pow(ppeqtb.TPHPT(k, s) / ppdiff.TDFREF(s), 1.75f);
          ppdiff.DIFEQ(k, s) = std::pow(diff * rho * cp / cond, 0.66666f) / cp;
        }
      }
      ppdiff.XINC(s) = 0.0f;
      ppdiff.KMWEST(s) = VALSET(ppdiff.DIFREF(s)) == 1 ? 1 : 0;
      ppdiff.WMPSC(1, s) = kUnset;
      ppdiff.WMPSC(2, s) = ppeqtb.WMVPT(nd, s);
    }

    // Phase molecular weights at the property table points: the liquid's
    // over the liquid part of the curve, the vapour's over its vapour part.
    auto T = [s](int k) { return ppeqtb.TPHPT(k, s); };
    auto ML = [s](int k) { return ppeqtb.WMLPT(k, s); };
    auto MV = [s](int k) { return ppeqtb.WMVPT(k, s); };
    const bool phases = nb > 0 && VALSET(ppeqtb.WMLPT(nb, s)) == 1;
    for (int i = 1; i <= pplevd.NLQPTS(s); ++i) {
      pptabs.WMTAB(i, 1, s) =
          phases ? alongColumn(T, ML, 1, nd, pptabs.LIQTAB(i, 1, s)) : ppstrd.WMSTRM(stream);
    }
    for (int i = 1; i <= pplevd.NVPPTS(s); ++i) {
      pptabs.WMTAB(i, 2, s) =
          phases ? alongColumn(T, MV, nb, n, pptabs.VAPTAB(i, 1, s)) : ppstrd.WMSTRM(stream);
    }

    // Components of the stream: the phase components of its first level,
    // whose feed is the liquid at the bubble point.
    if (s == first && ppeqtb.NCMPPT(s) > 0) {
      const int nc = ppeqtb.NCMPPT(s);
      ppstrd.ICOMP1(stream) = 1;
      ppstrd.ICOMPN(stream) = nc;
      float mass = 0.0f;
      for (int c = 1; c <= nc; ++c) {
        ppstrd.KCMPOS(c, stream) = c;
        ppcmpd.MOLWT(c) = ppeqtb.CMPLEV(2, c, s);
        ppstrd.ZFEED(c, stream) = nb > 0 ? ppeqtb.XLIQPT(c, nb, s) : ppeqtb.XLIQPT(c, 1, s);
        mass += ppstrd.ZFEED(c, stream) * ppcmpd.MOLWT(c);
      }
      for (int c = 1; c <= nc; ++c)
        ppstrd.WFEED(c, stream) = ppstrd.ZFEED(c, stream) * ppcmpd.MOLWT(c) / mass;
    }
  }

  // Bubble- and dew-point slopes in ln P between neighbouring levels of a
  // stream (a single level keeps the unset marker).
  for (int s = 1; s <= ppindt.NSTRIN; ++s) {
    const int stream = pplevd.LEVSTR(s);
    const int first = ppstrd.LEVRNG(1, stream);
    const int last = ppstrd.LEVRNG(2, stream);
    if (first == last || pplevd.IBUBDW(1, s) == 0) continue;
    const int lo = s < last ? s : s - 1;
    const int hi = lo + 1;
    const float r = std::log(pplevd.PLEVEL(hi) / pplevd.PLEVEL(lo));
    for (int e = 1; e <= 2; ++e) {
      const int klo = pplevd.IBUBDW(e, lo);
      const int khi = pplevd.IBUBDW(e, hi);
      pptabs.DTDLNP(e, s) = (pptabs.THXTAB(khi, 1, hi) - pptabs.THXTAB(klo, 1, lo)) / r;
      pptabs.DHDLNP(e, s) = (pptabs.THXTAB(khi, 2, hi) - pptabs.THXTAB(klo, 2, lo)) / r;
    }
  }
}

namespace {

void build(const std::vector<std::string>& lines) {
  resetPropcalcBlocks();
  readPropertyLines(lines);
  copyInputTablesToStore();
  completeInputLevels();
}

}  // namespace

// Water at 1.01325 bar, units system 4 (K, bar, kJ/kg, cP). Liquid states at
// 275 K and 300 K and the saturated liquid at 1.01325 bar (373.150831 K,
// written 373.15): rows L01, L02 and P01 of
// /work/shared/reference/water/check-values.csv; molar mass from
// /work/shared/reference/components/constants.csv.
const std::vector<std::string>& liquidWaterLines() {
  static const std::vector<std::string> lines{
      "301 S    4 WATER LIQUID",
      "302 1 0 0 1",
      "303 1.01325 1 18.01527 250 400",
      "304 1 0 0 4 2 0",
      "311 275 300 373.15",
      "312 999.9433772 996.5674285 958.3919831",
      "313 4.21490911 4.18311527 4.217072",
      "314 1.6828513 0.85420991 0.28182943",
      "315 0.56455716 0.61029252 0.67911372",
      "321 275 300 373.15",
      "322 7.87057 112.58232 419.06704",
      "323 0 0 0",
      "350 1 18.01527",
      "351 1 1 1",
  };
  return lines;
}

void buildLiquidWater() { build(liquidWaterLines()); }

void buildFromLines(const std::vector<std::string>& lines) { build(lines); }

// Steam at 1.01325 bar from the saturated vapour to 400 K, units system 4:
// rows P02 and V02 of /work/shared/reference/water/check-values.csv.
void buildSteam() {
  build({
      "301 S    4 STEAM",
      "302 1 0 1 1",
      "303 1.01325 1 18.01527 350 450",
      "304 1 0 0 4 2 0",
      "321 373.15 400",
      "322 2675.72684 2729.91793",
      "323 1 1",
      "331 373.15 400",
      "332 0.597518273 0.5549848944",
      "333 2.04403409 1.99866219",
      "334 0.012268409 0.013282987",
      "335 0.025093241 0.027018099",
  });
}

// A synthetic condensing curve of a propane-heptane mixture (molecular
// weights of the components from /work/shared/reference/components/
// constants.csv, feed molecular weight 80): specific heats of about 2 kJ/kg K
// in both phases, the phase compositions consistent with the phase molecular
// weights. Units system 4 (K, bar, kJ/kg, kg/m3, kJ/kg K, cP, W/m K, dyne/cm).
void buildTwoLevelMixture() {
  build({
      "301 S    4 MIXTURE AT 5 BAR",
      "302 1 2 2 1",
      "303 5 1 80 200 450",
      "304 1 0 0 1 2 2",
      "306 1.0E-5 360",
      "311 250 275 300 330 360",
      "312 600 575 550 520 490",
      "313 2.0 2.05 2.1 2.2 2.3",
      "314 0.4 0.3 0.22 0.16 0.12",
      "315 0.13 0.125 0.12 0.11 0.10",
      "316 18 15 12 9 6",
      "321 250 275 300 315 330 345 360 390 420",
      "322 -100 -50 0 120 230 320 380 440 500",
      "323 0 0 0 0.3 0.6 0.85 1 1 1",
      "324 -100 -50 0 30 60 90 120",
      "325 * * 320 330 343.333 360.588 380 440 500",
      "327 80 80 80 85 90 95 98",
      "328 * * 50 55 62 70 80 80 80",
      "331 300 330 360 390 420",
      "332 12.5 11.2 10.0 9.2 8.5",
      "333 1.7 1.8 1.9 2.0 2.1",
      "334 0.0080 0.0086 0.0092 0.0098 0.0104",
      "335 0.017 0.019 0.021 0.023 0.025",
      "350 17 44.09562",
      "350 22 100.202",
      "351 0.36007 0.36007 0.36007 0.27095 0.18183 0.09272",
      "351A 0.03925",
      "352 0.63993 0.63993 0.63993 0.72905 0.81817 0.90728",
      "352A 0.96075",
      "371 * * 0.89476 0.80565 0.68089 0.53830",
      "371A 0.36007 0.36007 0.36007",
      "372 * * 0.10524 0.19435 0.31911 0.46170",
      "372A 0.63993 0.63993 0.63993",
      "301 S    4 MIXTURE AT 10 BAR",
      "302 1 2 2 1",
      "303 10 1 80 200 450",
      "304 1 0 0 1 2 2",
      "306 1.0E-5 360",
      "311 250 290 325 355 385",
      "312 605 570 540 510 480",
      "313 2.0 2.08 2.15 2.25 2.35",
      "314 0.42 0.27 0.19 0.14 0.105",
      "315 0.132 0.124 0.117 0.108 0.099",
      "316 18.5 14 10.5 7.5 5",
      "321 250 290 325 340 355 370 385 410 440",
      "322 -110 -30 40 150 255 340 400 450 510",
      "323 0 0 0 0.3 0.6 0.85 1 1 1",
      "324 -110 -30 40 70 100 130 160",
      "325 * * 330 336.667 358.333 377.059 400 450 510",
      "327 80 80 80 85 90 95 98",
      "328 * * 50 55 62 70 80 80 80",
      "331 325 355 385 410 440",
      "332 24.0 21.8 20.0 18.7 17.4",
      "333 1.8 1.9 2.0 2.08 2.18",
      "334 0.0087 0.0093 0.0099 0.0104 0.011",
      "335 0.0195 0.0215 0.0235 0.025 0.027",
      "350 17 44.09562",
      "350 22 100.202",
      "351 0.36007 0.36007 0.36007 0.27095 0.18183 0.09272",
      "351A 0.03925",
      "352 0.63993 0.63993 0.63993 0.72905 0.81817 0.90728",
      "352A 0.96075",
      "371 * * 0.89476 0.80565 0.68089 0.53830",
      "371A 0.36007 0.36007 0.36007",
      "372 * * 0.10524 0.19435 0.31911 0.46170",
      "372A 0.63993 0.63993 0.63993",
  });
}

// Water at 1.01325 bar, units system 4. Liquid rows L01, L02 and the
// saturated liquid P01, saturated vapour P02 and vapour V02 of
// /work/shared/reference/water/check-values.csv. The curve puts the bubble
// point 0.05 K below the dew point (373.15 K) so that its temperatures
// keep rising, with one point halfway through the phase change.
void buildPureWater() {
  build({
      "301 S    4 WATER",
      "302 1 1 2 1",
      "303 1.01325 1 18.01527 250 450",
      "304 1 0 0 4 2 1",
      "311 275 300 373.10",
      "312 999.9433772 996.5674285 958.3919831",
      "313 4.21490911 4.18311527 4.217072",
      "314 1.6828513 0.85420991 0.28182943",
      "315 0.56455716 0.61029252 0.67911372",
      "321 275 300 373.10 373.125 373.15 400",
      "322 7.87057 112.58232 419.06704 1547.39694 2675.72684 2729.91793",
      "323 0 0 0 0.5 1 1",
      "324 7.87057 112.58232 419.06704 419.06704 419.06704",
      "325 * * 2675.72684 2675.72684 2675.72684 2729.91793",
      "327 18.01527 18.01527 18.01527 18.01527 18.01527",
      "328 * * 18.01527 18.01527 18.01527 18.01527",
      "331 373.15 400",
      "332 0.597518273 0.5549848944",
      "333 2.04403409 1.99866219",
      "334 0.012268409 0.013282987",
      "335 0.025093241 0.027018099",
      "350 1 18.01527",
      "351 1 1 1 1 1 1",
      "371 * * 1 1 1 1",
  });
}

}  // namespace keld::engine::fixtures
