/*
 * Answers queries about streams from the shared property blocks, which it only reads. The mode
 * picks the quantity, and the answer goes into the caller's integer or real array, one element per
 * stream or a pair for a single stream. Per-level answers go through the stream's level range,
 * where an invalid level becomes 0 and yields a fallback value. The table status at the end is a
 * one-stream reading of the mode 4 query.
 */
#include "engine/propcalc/ppcopy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

// Sum of the mass (by mass) or mole fractions of the stream's components that
// `counts` picks; 0 without a component range.
template <typename Pick> float componentShare(int s, bool byMass, Pick counts) {
  float sum = 0.0f;
  const int c1 = std::max(ppstrd.ICOMP1(s), 1);
  const int cn = std::min(ppstrd.ICOMPN(s), kPpComponents);
  // Needed because the clamp above has already turned a first component of 0 into 1, so the loop
  // would otherwise sum a stream that has no range.
  if (ppstrd.ICOMP1(s) == 0) return 0.0f;
  for (int c = c1; c <= cn; ++c) {
    if (counts(c)) sum += byMass ? ppstrd.WFEED(c, s) : ppstrd.ZFEED(c, s);
  }
  return sum;
}

bool near(float m, float target) { return std::fabs(m - target) < 0.2f; }

int firstLevel(int s) {
  const int f = ppstrd.LEVRNG(1, s);
  return validLevel(f) ? f : 0;
}

int lastLevel(int s) {
  const int l = ppstrd.LEVRNG(2, s);
  return validLevel(l) ? l : 0;
}

// Starts from the negated third entry and adds one for each bubble or dew point outside lo..hi;
// the sign of the result carries the source test. With a stored -1 and both points outside, k is 1
// + 1 + 1 = 3, returned as -3 when KDSRC is 2.
int curvePointCount(int f, float lo, float hi) {
  const int nb = pplevd.IBUBDW(1, f);
  const int nd = pplevd.IBUBDW(2, f);
  int k = -pplevd.IBUBDW(3, f);
  if (nb > 0 && pptabs.THXTAB(nb, 1, f) < lo) ++k;
  if (nd > 0 && pptabs.THXTAB(nd, 1, f) > hi) ++k;
  if (pplevd.KDSRC(f) < 3 || pplevd.KTHXCD(f) > 2) k = -k;
  return k;
}

}  // namespace

void PPCOPY(int mode, int n, int stream, std::span<int> iout, std::span<float> rout) {
  // Bounded by the shorter of request, stream limit and array, so a zero or negative n writes
  // nothing in the per-stream modes.
  const int intCount = std::min({n, kPpStreams, static_cast<int>(iout.size())});
  const int realCount = std::min({n, kPpStreams, static_cast<int>(rout.size())});
  auto I = [&](int s) -> int& { return iout[static_cast<std::size_t>(s - 1)]; };
  auto R = [&](int s) -> float& { return rout[static_cast<std::size_t>(s - 1)]; };
  const int m = std::abs(mode);
  const bool byMass = mode > 0;

  switch (mode) {
  case 1:
    for (int s = 1; s <= intCount; ++s)
      I(s) = ppstrd.KSIGOK(s);
    return;
  case 2:
  case -2:
  case 3:
  case -3:
  case 9:
  case -9:
    for (int s = 1; s <= realCount; ++s) {
      R(s) = componentShare(s, byMass, [m](int c) {
        if (m == 2) return ppcmpd.KVPSRC(c) == 1;
        if (m == 3) return near(ppcmpd.MOLWT(c), 18.0f);
        // For source 3 the code alone decides; the molar mass is not consulted.
        if (ppcmpd.KCMSRC(c) == 3) return ppcmpd.KCCODE(c) == 13;
        return near(ppcmpd.MOLWT(c), 44.0f);
      });
    }
    return;
  case 4:
    for (int s = 1; s <= intCount; ++s) {
      const int f = firstLevel(s);
      I(s) = f == 0 ? -1 : pplevd.KPHASE(f);
    }
    return;
  case 5: {
    if (rout.size() < 2) return;
    // Here rout is input: two temperatures in either order. Limits of 350 and 300 give 299.99 to
    // 350.01, so a point exactly on a limit is not counted as outside.
    const float lo = std::min(rout[0], rout[1]) - 0.01f;
    const float hi = std::max(rout[0], rout[1]) + 0.01f;
    for (int s = 1; s <= intCount; ++s) {
      const int f = firstLevel(s);
      I(s) = f == 0 ? 0 : curvePointCount(f, lo, hi);
    }
    return;
  }
  case 6:
  case 7: {
    const int f = validStream(stream) ? firstLevel(stream) : 0;
    const int l = validStream(stream) ? lastLevel(stream) : 0;
    if (rout.size() < 2 || (mode == 7 && iout.size() < 2)) return;
    if (f == 0 || l == 0) {
      rout[0] = rout[1] = 0.0f;
      if (mode == 7) iout[0] = iout[1] = 0;
      return;
    }
    if (mode == 6) {
      // Only the first and last levels are compared, not those between them.
      rout[0] = std::min(pplevd.TRANGE(1, f), pplevd.TRANGE(1, l));
      rout[1] = std::max(pplevd.TRANGE(2, f), pplevd.TRANGE(2, l));
    } else {
      rout[0] = pplevd.PLEVEL(f);
      rout[1] = pplevd.PLEVEL(l);
      iout[0] = pplevd.IPMODE(f);
      iout[1] = pplevd.IPMODE(l);
    }
    return;
  }
  case 8:
    for (int s = 1; s <= intCount; ++s) {
      const int f = firstLevel(s);
      I(s) = f == 0 ? 0 : ppdiff.KSTRTY(f);
    }
    return;
  default: return;
  }
}

int streamTableStatus(int stream) {
  if (!validStream(stream)) return kNoVapourTable;
  std::array<int, kPpStreams> phase{};
  std::array<float, kPpStreams> unused{};
  // Passing the stream number as n makes the loop end at this stream; -1 for no valid level falls
  // to the default below.
  PPCOPY(4, stream, 0, phase, unused);
  switch (phase[static_cast<std::size_t>(stream - 1)]) {
  case 1: return kVapourTableOnly;
  case 2: return kTwoPhaseTables;
  default: return kNoVapourTable;
  }
}

}  // namespace keld::engine
