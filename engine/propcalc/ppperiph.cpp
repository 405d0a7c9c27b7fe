/*
 * Four independent helpers that return text or interpolated numbers. PPSNAM and PPNEXP go from a
 * stream to its level range in ppstrd and then read the shared level data, so those blocks must be
 * filled first; PPNEXP leaves the work at each level to levelPowerLaw and blends the results in
 * pressure. PPXWGT and PPABBR depend on their arguments alone.
 */
#include "engine/propcalc/ppperiph.h"

#include <algorithm>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"

namespace keld::engine {

std::string PPSNAM(int stream) {
  if (stream < 1 || stream > kPpStreams) return blankText(40);
  const int f = ppstrd.LEVRNG(1, stream);
  if (f < 1 || f > kPpLevels) return blankText(40);
  return fixedText(ppindt.SNAMEL(f), 40);
}

namespace {

// Exponent and coefficient of the power law of level L at temperature t.
void levelPowerLaw(int L, float t, float value, float& coefficient, float& exponent) {
  const int points = std::clamp(pplevd.NLQPTS(L), 1, kPpTablePoints);
  const float tlo = pptabs.LIQTAB(1, 1, L);
  const float thi = pptabs.LIQTAB(points, 1, L);
  const float n1 = line305.PLXEXP(1, L);
  const float n2 = line305.PLXEXP(2, L);
  float n = n1;
  // The exponent varies with temperature only when the flag is 2; a table span under 0.1 keeps the
  // first exponent, which also avoids dividing by almost zero below.
  if (line305.S305FL(L) != 2 || t <= tlo || std::fabs(thi - tlo) < 0.1f) {
    n = n1;
  } else if (t > thi) {
    n = n2;
  } else {
    n = n1 + (t - tlo) * (n2 - n1) / (thi - tlo);
  }
  exponent = n;
  // Chosen so that coefficient * PLXREF^(n - 1) gives value back: with n = 0.5 and a reference of
  // 100, the coefficient is 10 * value.
  coefficient = value / std::pow(line305.PLXREF(L), n - 1.0f);
}

}  // namespace

void PPNEXP(int stream, float pressure, float temperature, float rate, float& value,
            float& coefficient, float& exponent) {
  // These defaults stand at every early return, where value also stays as it came in.
  exponent = 1.0f;
  coefficient = value;
  if (stream < 1 || stream > kPpStreams) return;
  int f = ppstrd.LEVRNG(3, stream);
  int l = ppstrd.LEVRNG(4, stream);
  if (f < 1 || f > kPpLevels || l < 1 || l > kPpLevels) return;
  // A level without line-305 data takes the data of the other.
  const bool fData = line305.S305FL(f) != 0;
  const bool lData = line305.S305FL(l) != 0;
  if (!fData && lData) f = l;
  if (fData && !lData) l = f;
  if (!fData && !lData) return;

  // The levels that bracket the pressure, as the liquid-table interpolation takes them.
  int a = f;
  int b = f;
  float p = std::fabs(pressure);
  // The sign of pressure is a switch and its magnitude the pressure used: a negative one asks for
  // interpolation even when IPMODE is 1.
  const bool twoLevels = p > 0.001f && (pressure < -0.001f || pplevd.IPMODE(f) != 1) && f != l;
  if (twoLevels) {
    const float pf = pplevd.PLEVEL(f);
    const float pe = pplevd.PLEVEL(l);
    const int step = l > f ? 1 : -1;
    const bool rising = pf < pe;
    // Levels may run up or down in pressure. Beyond either end the end level is used alone,
    // without extrapolation.
    if ((rising && p <= pf) || (!rising && p >= pf)) {
      a = b = f;
    } else if ((rising && p >= pe) || (!rising && p <= pe)) {
      a = b = l;
    } else {
      // Stops at the first level that reaches p. With levels at 1, 2 and 4 bar and p = 3 bar, b is
      // the third, a the second and w below is 0.5.
      b = f + step;
      while (b != l && (rising ? p > pplevd.PLEVEL(b) : p < pplevd.PLEVEL(b)))
        b += step;
      a = b - step;
    }
  }

  float ca = 0.0f;
  float na = 0.0f;
  levelPowerLaw(a, temperature, value, ca, na);
  if (a == b) {
    coefficient = ca;
    exponent = na;
  } else {
    float cb = 0.0f;
    float nb = 0.0f;
    levelPowerLaw(b, temperature, value, cb, nb);
    const float pa = pplevd.PLEVEL(a);
    const float pb = pplevd.PLEVEL(b);
    const float w = std::fabs(pb - pa) > 0.0f ? (p - pa) / (pb - pa) : 0.0f;
    coefficient = ca + w * (cb - ca);
    exponent = na + w * (nb - na);
  }
  if (std::fabs(rate) > 1.0e19f) value = coefficient * std::pow(std::fabs(rate), exponent);
}

void PPXWGT(float x1, float x2, float y1, float y2, float s1, float s2, float& w, float& w2) {
  constexpr float kLiquid = 1.0e-5f;
  constexpr float kVapour = 0.99999f;
  w = 0.5f;
  w2 = 0.5f;
  if (std::fabs(y1 - y2) < 1.0e-10f || std::fabs(x1 - x2) < 1.0e-6f) return;
  const float lo = std::min(x1, x2);
  const float hi = std::max(x1, x2);
  // One weight needs exactly one phase boundary between the points, so a span across the whole
  // two-phase range, or one wholly inside it, keeps 0.5.
  if (lo < kLiquid && hi > kVapour) return;
  if (lo > kLiquid && hi < kVapour) return;
  float ym = 0.0f;
  // The two-phase point is carried along its slope to x = 0. For x1 = 0, x2 = 0.2, y1 = 10, y2 =
  // 16 and s2 = 20, ym is 12 and w is 1/3.
  if (x1 < kLiquid) {
    ym = y2 - s2 * x2;
  } else if (x2 < kLiquid) {
    ym = y1 - s1 * x1;
  } else if (x1 > kVapour) {
    ym = y2 - (1.0f - x2) * s2;
  } else if (x2 > kVapour) {
    ym = y1 - (1.0f - x1) * s1;
  } else {
    ym = (y1 + y2) / 2.0f;
  }
  w = std::clamp((ym - y1) / (y2 - y1), 0.0f, 1.0f);
  // w2 is the middle of the two-phase part of the interval: half of w when point 1 is two-phase,
  // otherwise halfway from w to 1, so 2/3 for w = 1/3.
  w2 = x1 > kLiquid && x1 < kVapour ? 0.5f * w : w + (1.0f - w) / 2.0f;
}

std::string PPABBR(std::string_view path, int width) {
  const std::string_view p =
      trimRight(path.substr(0, std::min<std::size_t>(path.size(), kPathWidth)));
  const int length = static_cast<int>(p.size());
  if (length < width) return fixedText(p, kPathWidth);
  const std::size_t lastSlash = p.rfind('\\');
  const std::size_t pos = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;  // 1-based
  const std::string_view tail = pos == 0 ? p : p.substr(pos - 1);
  std::string_view head = p.substr(0, pos > 4 ? pos - 4 : 0);
  // Folders are dropped from the right until head, tail and five more characters fit. At width 24,
  // C:\data\projects\run1\file.dat becomes C:\data\...\file.dat.
  while (head.find('\\') != std::string_view::npos &&
         static_cast<int>(head.size() + tail.size()) + 5 > width) {
    head = head.substr(0, head.rfind('\\'));
  }
  // With no folder left to keep, the end of the path matters most: at width 12 the same path gives
  // two dots and its last 9 characters.
  if (head.find('\\') == std::string_view::npos) {
    const std::size_t keep = static_cast<std::size_t>(std::clamp(width - 3, 0, length));
    return fixedText(std::string("..") + std::string(p.substr(p.size() - keep)), kPathWidth);
  }
  return fixedText(std::string(head) + "\\..." + std::string(tail), kPathWidth);
}

}  // namespace keld::engine
