/*
 * Fills in the molar masses, vapour fractions and diffusion data of one pressure level, in place
 * in the shared blocks ppeqtb and ppdiff. PPMWDF settles the stream's molar mass from the vapour
 * at the dew point, walks from there down to the bubble point, forms two pseudo-components, and
 * last turns their masses and their volumes from PPDFVL into a diffusion coefficient and one
 * factor per point. Each stage reads what the stage before it stored, so their order is fixed. The
 * levels of one stream have to come in ascending order, because a level without phase compositions
 * also adjusts the split of the one or two levels before it.
 */
#include "engine/propcalc/ppmwdf.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptint.h"

namespace keld::engine {

namespace {

constexpr float kGasConstant = 8314.3f;  // J/kmol K

// Molar mass and diffusion volume of the components of the NEL40 list, by
// code (the atomic diffusion volumes of the Fuller-Schettler-Giddings
// correlation summed over each molecule).
struct DiffusionEntry {
  float m;
  float v;
};
constexpr std::array<DiffusionEntry, 40> kDiffusion = {{
    {18.0f, 13.1f},  {28.8f, 19.7f},   {2.0f, 6.12f},    {4.0f, 2.67f},    {28.0f, 18.5f},
    {32.0f, 16.3f},  {35.5f, 38.4f},   {39.0f, 16.2f},   {17.0f, 20.7f},   {36.5f, 23.3f},
    {33.0f, 55.4f},  {28.0f, 18.0f},   {44.0f, 26.7f},   {64.0f, 41.8f},   {16.0f, 25.1f},
    {30.0f, 45.7f},  {44.0f, 66.2f},   {58.0f, 86.7f},   {58.0f, 86.7f},   {72.0f, 101.2f},
    {86.0f, 127.7f}, {100.0f, 148.3f}, {114.0f, 168.8f}, {128.0f, 203.4f}, {142.0f, 209.8f},
    {28.0f, 41.1f},  {42.0f, 61.8f},   {56.0f, 82.1f},   {54.0f, 223.4f},  {84.0f, 123.1f},
    {78.0f, 91.0f},  {92.0f, 115.5f},  {32.0f, 31.2f},   {46.0f, 51.8f},   {62.0f, 74.6f},
    {121.0f, 87.3f}, {104.5f, 81.0f},  {86.5f, 68.6f},   {187.5f, 138.9f}, {171.0f, 132.6f},
}};

// Vapour density, and with `all` also specific heat and conductivity, of
// stream s at (t, p).
struct VapourProps {
  float rho = 0.0f;
  float cp = 0.0f;
  float cond = 0.0f;
};
// The locals visc, r5 and status only take outputs that no caller here uses. With all false, cp
// and cond are not asked for and must not be read.
VapourProps vapour(int s, float t, float p, bool all) {
  VapourProps v;
  float visc = 0.0f, r5 = 0.0f;
  int status = 0;
  PPTINT(s, 0, 2, t, p, 1, all ? 1 : 0, 0, all ? 1 : 0, 0, v.rho, v.cp, visc, v.cond, r5, status);
  return v;
}

void warn(std::span<int> ioctrl, int number, int s, float p, MessageCounts& counts,
          std::span<const float> values = {}) {
  PPMSGW(ioctrl, kPpWarning, number, s, p, "     ", 0, {}, values, counts);
}

}  // namespace

void PPDFVL(int code, float& m, float& v) {
  // A listed code overwrites the caller's m, so a caller that must keep its own mass passes a
  // copy, as PPMWDF does for the components of a level.
  if (code >= 1 && code <= 40) {
    m = kDiffusion[static_cast<std::size_t>(code - 1)].m;
    v = kDiffusion[static_cast<std::size_t>(code - 1)].v;
    return;
  }
  // The light masses are tested before the stream type: m = 2 with code -1 gives 6.12, not 1.5 * 2
  // = 3, while m = 100 with code -1 gives 150.
  if (m < 3.0f) {
    v = 6.12f;
  } else if (m < 5.0f) {
    v = 2.67f;
  } else if (code == -1) {
    v = 1.5f * m;  // hydrocarbon
  } else if (code == -2) {
    v = 0.76f * m;  // refrigerant
  } else if (code == -4) {
    v = 13.1f;  // aqueous
  } else if (code == -5) {
    v = 19.7f;  // air
  } else {
    v = 1.2f * m;
  }
}

void PPMWDF(std::span<int> ioctrl, int L, const FArray<int, 25>& levstr,
            const FArray<float, 26, 3, 25>& thxtab, FArray<float, 15>& wmstrm,
            MessageCounts& counts) {
  if (L < 1 || L > kPpLevels) return;
  PPEQTB& e = ppeqtb;
  PPDIFF& df = ppdiff;
  const int s = levstr(L);
  const float P = e.PPHPT(L);
  const int ib = e.IBUBPT(L);
  const int id = e.IDEWPT(L);
  // Held to the array size, because slot and ratio below have room for kPpComponents components
  // only.
  const int nc = std::clamp(e.NCMPPT(L), 0, kPpComponents);
  // A level without a two-phase part on its split has nothing to complete.
  if (s < 1 || s > kPpStreams || ib < 1 || id <= ib || id > kPpCurvePoints) return;
  const float Tb = e.TPHPT(ib, L);
  const float Td = e.TPHPT(id, L);
  auto X = [&](int k) { return thxtab(k, 3, L); };
  auto T = [&](int k) { return thxtab(k, 1, L); };

  // Stream molar mass, checked by the compressibility of the vapour at the
  // dew point.
  const float rhoDew = vapour(s, Td, P, false).rho;
  float M = wmstrm(s);
  // A mass below 0.1 counts as unknown. Without a stored dew-point value it comes from the ideal
  // gas law, which makes Z below exactly or nearly 1.
  if (M < 0.1f) {
    M = VALSET(e.WMVPT(id, L)) ? e.WMVPT(id, L) : kGasConstant * Td * rhoDew / P;
    wmstrm(s) = M;
  }
  // Compressibility factor at the dew point. At 101325 Pa, 373.15 K and 0.598 kg/m3 a mass of 18
  // gives Z = 0.983; a value outside 0.5 to 1.3 means that mass and density do not fit together.
  float Z = P * M / (kGasConstant * Td * rhoDew);
  if (M > 1000.0f || Z < 0.5f || Z > 1.3f || M < 1.9f) {
    const std::array<float, 2> values{Z, M};
    warn(ioctrl, 21, s, P, counts, values);
  }

  // Phase molar masses and molar vapour fraction at the two-phase points.
  int flag = 0;
  float lo = 0.0f;
  for (int k = id - 1; k >= ib; --k) {
    const float tk = e.TPHPT(k, L);
    if (!VALSET(e.WMVPT(k, L))) {
      const float rho = vapour(s, tk, P, false).rho;
      e.WMVPT(k, L) = Z * kGasConstant * tk * rho / P;
      lo = M / ((1.0f - X(k)) * 1000.0f / M + 1.0f);
      const float hi = M / std::max(X(k), 1.0e-4f);
      if (e.WMVPT(k, L) > hi || e.WMVPT(k, L) < lo) {
        flag = 1;
        e.WMVPT(k, L) = std::clamp(e.WMVPT(k, L), lo, std::max(lo, hi));
      }
    }
    if (!VALSET(e.VFPT(k, L))) {
      e.VFPT(k, L) = X(k) * e.WMVPT(k, L) / M;
      if (e.VFPT(k, L) > 0.99999f) {
        e.WMVPT(k, L) /= e.VFPT(k, L);
        Z /= e.VFPT(k, L);
        e.VFPT(k, L) = 0.99999f;
        flag = 1;
      }
    }
    if (!VALSET(e.WMLPT(k, L))) {
      // Kept below 1 so that the division by 1 - v stays finite when the point is almost all
      // vapour.
      const float v = std::min(e.VFPT(k, L), 0.999999f);
      const float q = v * e.WMVPT(k, L) / M;
      // Solves the balance M = v * Mv + (1 - v) * Ml for the liquid mass. With M = 30, v = 0.5 and
      // Mv = 20, q is 0.333 and m is 30 * 0.667 / 0.5 = 40.
      const float m = M * std::min((1.0f - q) / (1.0f - v), 100.0f);
      e.WMLPT(k, L) = std::max({std::min(m, 1000.0f), lo, 2.0f});
      if (std::fabs(e.WMLPT(k, L) - m) > 0.1f) flag = 1;
    }
  }
  // The dew point is all vapour with the stream's own mass, whatever was stored before.
  e.VFPT(id, L) = 1.0f;
  e.WMVPT(id, L) = M;
  if (!VALSET(e.WMLPT(id, L))) {
    float m = e.WMLPT(id - 1, L);
    if (id >= ib + 2) {
      const float d = e.VFPT(id - 1, L) - e.VFPT(id - 2, L);
      // Two points with nearly the same vapour fraction give no usable slope; the liquid mass of
      // the point before is then taken unchanged.
      if (d > 1.0e-5f && m > 1.0e-5f) {
        const float g = (m - e.WMLPT(id - 2, L)) / d;
        // Extends the liquid mass linearly in the vapour fraction to 1, by at most 20 percent.
        // Masses 45 and 50 at fractions 0.7 and 0.9 give g = 25, r = 1.05 and a mass of 52.5 at
        // the dew point.
        const float r = std::clamp(1.0f + (1.0f - e.VFPT(id - 1, L)) * g / m, 0.8f, 1.2f);
        m = r * m;
      }
    }
    e.WMLPT(id, L) = m;
  }
  // KMWEST at 0 silences the warning only; the limited values stay stored.
  if (flag != 0 && df.KMWEST(L) != 0) warn(ioctrl, 22, s, P, counts);

  // Incondensable and condensable pseudo-components.
  // The level's components: a stream may leave component numbers below its
  // largest without a component (and without an amount); such a slot has no
  // molar mass and takes no part.
  std::array<int, kPpComponents> slot{};
  int np = 0;
  for (int i = 1; i <= nc; ++i) {
    if (VALSET(e.CMPLEV(2, i, L))) slot[static_cast<std::size_t>(np++)] = i;
  }
  // Ends as 1 when the diffusion coefficient was given, 2 or 3 for a split from the compositions
  // of two or more than two components, 4 for a split from the curve, and -2 when no incondensable
  // part was found.
  int method = 0;
  if (e.KLSRC3(L) > 0) {
    std::array<float, kPpComponents + 1> ratio{};
    float xs = 0.0f;
    for (int n = 0; n < np; ++n) {
      const int i = slot[static_cast<std::size_t>(n)];
      const float y = std::max(e.YVAPPT(i, id, L), 1.0e-6f);
      // Liquid over vapour fraction at the dew point: the smaller it is, the less the component
      // condenses. The array is indexed by component number from 1, hence its one extra element.
      ratio[i] = e.XLIQPT(i, id, L) / y;
      if (ratio[i] < 0.1f) xs += y;
      if (!VALSET(e.CMPLEV(6, i, L))) {
        const int code = static_cast<int>(std::lround(e.CMPLEV(1, i, L)));
        // PPDFVL may replace the mass it is given, so it works on a copy and the level's own mass
        // stays.
        float m = e.CMPLEV(2, i, L);
        PPDFVL(code, m, e.CMPLEV(6, i, L));
      }
    }
    bool estimate = true;
    if (np == 1) {
      const int i = slot[0];
      xs = 0.0f;
      df.WMPSC(1, L) = df.WMPSC(2, L) = e.CMPLEV(2, i, L);
      df.DIFVOL(1, L) = df.DIFVOL(2, L) = e.CMPLEV(6, i, L);
    } else if (np == 2) {
      const int first = slot[0];
      const int second = slot[1];
      // The component with the smaller ratio is the incondensable one; on a tie it is the first.
      const int j = ratio[second] < ratio[first] ? second : first;
      const int other = j == first ? second : first;
      xs = e.YVAPPT(j, id, L);
      df.WMPSC(1, L) = e.CMPLEV(2, j, L);
      df.WMPSC(2, L) = e.CMPLEV(2, other, L);
      df.DIFVOL(1, L) = e.CMPLEV(6, j, L);
      df.DIFVOL(2, L) = e.CMPLEV(6, other, L);
    } else if (np > 2) {
      // If hardly any vapour lies below the ratio 0.1, the limit is raised to 0.5, so a component
      // with ratio 0.3 then counts as incondensable.
      const float theta = xs < 1.0e-4f ? 0.5f : 0.1f;
      xs = 0.0f;
      for (int n = 0; n < np; ++n) {
        const int i = slot[static_cast<std::size_t>(n)];
        if (ratio[i] < theta) xs += e.YVAPPT(i, id, L);
      }
      df.XINC(L) = xs;
      if (xs < 1.0e-10f) {
        method = -2;
        estimate = false;
      } else {
        float vol1 = 0.0f, vol2 = 0.0f, mw1 = 0.0f, mw2 = 0.0f;
        for (int k = ib; k <= id; ++k) {
          float a = 0.0f, b = 0.0f, m1 = 0.0f, a2 = 0.0f, b2 = 0.0f, m2 = 0.0f;
          for (int n = 0; n < np; ++n) {
            const int i = slot[static_cast<std::size_t>(n)];
            if (ratio[i] < theta) {
              const float w = e.YVAPPT(i, k, L);
              a += w;
              b += w * e.CMPLEV(6, i, L);
              m1 += w * e.CMPLEV(2, i, L);
            } else {
              // The condensable part takes the composition of the next point at the bubble point,
              // and the small addition keeps its sum above zero.
              const float w = e.YVAPPT(i, std::max(k, ib + 1), L) + 1.0e-6f;
              a2 += w;
              b2 += w * e.CMPLEV(6, i, L);
              m2 += w * e.CMPLEV(2, i, L);
            }
          }
          vol1 += b / std::max(a, 1.0e-20f);
          vol2 += b2 / std::max(a2, 1.0e-20f);
          mw1 += m1 / std::max(a, 1.0e-20f);
          mw2 += m2 / std::max(a2, 1.0e-20f);
        }
        const float points = static_cast<float>(id - ib + 1);
        df.DIFVOL(1, L) = vol1 / points;
        df.DIFVOL(2, L) = vol2 / points;
        df.WMPSC(1, L) = mw1 / points;
        df.WMPSC(2, L) = mw2 / points;
      }
    }
    if (estimate) df.XINC(L) = std::min(xs, e.VFPT(ib + 1, L));
  } else {
    // From the curve: the slope of the vapour fraction near the bubble point
    // against that near the dew point gives the vapour share that does not
    // condense.
    flag = 0;
    const int j = ib + 1;
    // The slopes below reach to point j + 2, so at least four points are needed. Without a usable
    // curve the share is 0 and both parts get the vapour mass at j.
    if (Tb >= 0.8f * Td || id <= ib + 2 || e.KBUBX(L) != 2) {
      df.XINC(L) = 0.0f;
      df.WMPSC(1, L) = df.WMPSC(2, L) = e.WMVPT(j, L);
    } else {
      const float sB = (T(j + 1) - T(j)) / std::max(X(j + 1) - X(j), 1.0e-4f);
      const float sA = (T(j + 2) - T(j + 1)) / std::max(X(j + 2) - X(j + 1), 1.0e-4f);
      // Extends the two interval slopes back to point j and inverts the result. Slopes of 40 and
      // 30 K give (3 * 40 - 30) / 2 = 45 K, so q = 0.0222 per K.
      const float q = 2.0f / (3.0f * sB - sA);
      const float sD = (X(id) - X(id - 1)) / std::max(T(id) - T(id - 1), 0.01f);
      const float r = std::min(q / sD, 0.99f);
      float b = 1.0f - r;
      if (r > 0.1f) flag = 1;
      if (e.VFPT(j, L) > 0.999f) flag = 2;
      const float v = std::min(e.VFPT(j, L), 0.999f);
      const float Mj = e.WMVPT(j, L);
      const float Md = e.WMVPT(id, L);
      // Mass left for the condensable part when the vapour at j is taken out of the whole stream;
      // the floor below keeps it from going to zero or negative.
      float Mc = (Md - v * Mj) / (1.0f - v);
      if (Mc < 0.5f * v * std::min(Mj, Md)) {
        Mc = 0.5f * v * std::min(Mj, Md);
        flag = 3;
      }
      float Mi = (Mj - (1.0f - b) * Mc) / b;
      if (Mi < 2.0f) {
        flag = 4;
        Mi = 2.0f;
        // With Mi fixed at 2, the share b follows from Mj = 2 * b + Mc * (1 - b).
        b = std::clamp((Mc - Mj) / std::max(Mc - 2.0f, 1.0f), 0.0f, 1.0f);
      }
      df.WMPSC(1, L) = Mi;
      df.WMPSC(2, L) = Mc;
      df.XINC(L) = v * b;
    }
    if (flag != 0 && df.KMWEST(L) != 0) warn(ioctrl, 23, s, P, counts);

    auto volumes = [&](int level) {
      // The stream type is used only for the part that dominates the stream; with a share between
      // 0.2 and 0.8 both parts get the general volume estimate.
      const int code1 = df.XINC(level) > 0.8f ? -df.KSTRTY(level) : 0;
      const int code2 = df.XINC(level) < 0.2f ? -df.KSTRTY(level) : 0;
      PPDFVL(code1, df.WMPSC(1, level), df.DIFVOL(1, level));
      PPDFVL(code2, df.WMPSC(2, level), df.DIFVOL(2, level));
    };
    volumes(L);

    // The levels of one stream agree on the split.
    if (L > 1 && levstr(L - 1) == s) {
      // The smallest share found so far for the stream holds for up to three neighbouring levels,
      // while the masses are averaged over the last two.
      float x = std::min(df.XINC(L), df.XINC(L - 1));
      const int L2 = std::max(L - 2, 1);
      if (levstr(L2) == s) x = std::min(x, df.XINC(L2));
      df.XINC(L) = df.XINC(L - 1) = x;
      if (levstr(L2) == s) df.XINC(L2) = x;
      for (int k = 1; k <= 2; ++k) {
        const float mean = (df.WMPSC(k, L) + df.WMPSC(k, L - 1)) / 2.0f;
        df.WMPSC(k, L) = df.WMPSC(k, L - 1) = mean;
      }
      // The volumes depend on the share and the masses just changed, so they have to be formed
      // again.
      volumes(L);
      df.DIFVOL(1, L - 1) = df.DIFVOL(1, L);
      df.DIFVOL(2, L - 1) = df.DIFVOL(2, L);
    }
    method = 4;
  }

  // Reference diffusion coefficient of the vapour (Fuller, Schettler and
  // Giddings: pressure in bar, result in m2/s).
  if (!VALSET(df.TDFREF(L))) df.TDFREF(L) = Td;
  // A given coefficient wins over each estimate, also over the split from the curve.
  if (VALSET(df.DIFREF(L))) {
    method = 1;
  } else if (method == 0) {
    if (np == 2) method = 2;
    if (np > 2) method = 3;
  }
  // The value -1 asks for the method to be reported back and is replaced by it.
  if (df.KMWEST(L) == -1) df.KMWEST(L) = method;
  if (method > 0 && !VALSET(df.DIFREF(L))) {
    const float sumRoots =
        std::pow(df.DIFVOL(2, L), 0.33333f) + std::pow(df.DIFVOL(1, L), 0.33333f);
    // Water and air (18 and 28.8, volumes 13.1 and 19.7) at 298 K and 100000 Pa give about 2.5e-5
    // m2/s.
    df.DIFREF(L) = 1.01325e-7f * std::pow(df.TDFREF(L), 1.75f) *
                   std::sqrt(1.0f / df.WMPSC(2, L) + 1.0f / df.WMPSC(1, L)) /
                   (1.0e-5f * P * sumRoots * sumRoots);
  }

  // Heat-to-mass-transfer analogy factor at the two-phase points.
  if (VALSET(df.DIFREF(L))) {
    for (int k = ib; k <= id; ++k) {
      const float t = e.TPHPT(k, L);
      const VapourProps v = vapour(s, t, P, true);
      const float D = df.DIFREF(L) * std::pow(t / df.TDFREF(L), 1.75f);
      // The first factor is the inverse Lewis number to the power 2/3, with the diffusion
      // coefficient moved to t by the 1.75 power law. The mass used is that of the condensable
      // part, the one that is transferred.
      df.DIFEQ(k, L) = std::pow(v.rho * v.cp * D / v.cond, 0.66666f) * df.WMPSC(2, L) * P /
                       (kGasConstant * t * v.rho * v.cp);
    }
  }
}

}  // namespace keld::engine
