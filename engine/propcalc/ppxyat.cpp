#include "engine/propcalc/ppxyat.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

int componentSlot(int c, int s) {
  const int j = ppstrd.KCMPOS(c, s);
  return j < 1 || j > kPpComponents ? c : j;
}

// Mole fractions turned into mass fractions of the components c1..cn.
void toMassFractions(int c1, int cn, ComponentFractions& v) {
  float sum = 0.0f;
  for (int c = c1; c <= cn; ++c) {
    v(c) *= ppcmpd.MOLWT(c);
    sum += v(c);
  }
  if (sum <= 0.0f) return;
  for (int c = c1; c <= cn; ++c)
    v(c) /= sum;
}

}  // namespace

// Steps: region of the first level; bracketing levels; bubble and dew
// temperatures at the pressure from the first bracketing level; inside the
// two-phase range the compositions of each level at the same relative
// position between its own bubble and dew points, blended in pressure;
// otherwise the feed.
void PPXYAT(int stream, int imass, float p, float t, int& icf, int& icl, ComponentFractions& xl,
            ComponentFractions& yv, int& ireg) {
  xl.fill(0.0f);
  yv.fill(0.0f);
  icf = 0;
  icl = 0;
  ireg = 0;
  if (!validStream(stream)) return;
  icf = ppstrd.ICOMP1(stream);
  icl = ppstrd.ICOMPN(stream);
  const int c1 = std::max(icf, 1);
  const int cn = icf < 1 ? 0 : std::min(icl, kPpComponents);
  const bool byMass = imass == 1;
  auto feed = [&]() {
    for (int c = c1; c <= cn; ++c)
      xl(c) = yv(c) = byMass ? ppstrd.WFEED(c, stream) : ppstrd.ZFEED(c, stream);
  };

  const int l1 = ppstrd.LEVRNG(1, stream);
  const int l2 = ppstrd.LEVRNG(2, stream);
  if (!validLevel(l1) || !validLevel(l2)) {
    feed();
    return;
  }
  ireg = 2;
  if (pplevd.IBUBDW(1, l1) == 0) {
    ireg = pplevd.NLQPTS(l1) == 0 ? 1 : 0;
    feed();
    return;
  }

  const PressureChoice pc = choosePressureMode(p, l1);
  int la = l1;
  int lb = l1;
  if (pc.mode != 1) bracketLevels(l1, l2, pc.p, pplevd.PLEVEL, la, lb);
  // Compositions come only from levels with a two-phase part.
  keepTwoPhaseLevel(pplevd.IBUBDW(1, la), pplevd.IBUBDW(1, lb), la, lb);

  const auto& thx = pptabs.THXTAB;
  const float r = pc.mode == 2 ? std::log(pc.p / pplevd.PLEVEL(la)) : 0.0f;
  float tb = thx(pplevd.IBUBDW(1, la), 1, la) + pptabs.DTDLNP(1, la) * r;
  float td = thx(pplevd.IBUBDW(2, la), 1, la) + pptabs.DTDLNP(2, la) * r;
  if (tb > td) tb = td = (tb + td) / 2.0f;
  if (t < tb) {
    ireg = 0;
  } else if (t > td) {
    ireg = 1;
  }
  if (ireg != 2 || td - tb < 0.1f) {
    feed();
    return;
  }

  auto atLevel = [&](int level, ComponentFractions& x, ComponentFractions& y) {
    const int nb = pplevd.IBUBDW(1, level);
    const int nd = pplevd.IBUBDW(2, level);
    const float tb0 = thx(nb, 1, level);
    const float td0 = thx(nd, 1, level);
    const float tq = tb0 + (t - tb) / (td - tb) * (td0 - tb0);
    int k = nb;
    while (k + 1 < nd && tq > thx(k + 1, 1, level))
      ++k;
    const float w =
        nd > k ? (tq - thx(k, 1, level)) / (thx(k + 1, 1, level) - thx(k, 1, level)) : 0.0f;
    const int k2 = nd > k ? k + 1 : k;
    for (int c = c1; c <= cn; ++c) {
      const int j = componentSlot(c, stream);
      const float xk = ppeqtb.XLIQPT(j, k, level);
      const float yk = ppeqtb.YVAPPT(j, k, level);
      x(c) = xk + w * (ppeqtb.XLIQPT(j, k2, level) - xk);
      y(c) = yk + w * (ppeqtb.YVAPPT(j, k2, level) - yk);
    }
    if (byMass) {
      toMassFractions(c1, cn, x);
      toMassFractions(c1, cn, y);
    }
  };
  atLevel(la, xl, yv);
  if (lb == la) return;
  ComponentFractions xb;
  ComponentFractions yb;
  xb.fill(0.0f);
  yb.fill(0.0f);
  atLevel(lb, xb, yb);
  const float g = (pc.p - pplevd.PLEVEL(la)) / (pplevd.PLEVEL(lb) - pplevd.PLEVEL(la));
  for (int c = c1; c <= cn; ++c) {
    xl(c) += g * (xb(c) - xl(c));
    yv(c) += g * (yb(c) - yv(c));
  }
}

}  // namespace keld::engine
