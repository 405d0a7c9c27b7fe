#include "engine/propdata/ppstrm.h"

#include <algorithm>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

PropertySets ppsets;

void PropertySets::reset() {
  negativeSource.fill(0);
  bankCode.fill(0);
  occurrence.fill(0);
  tLow.fill(kUnset);
  tHigh.fill(kUnset);
  checkedSets = 0;
  runTLow = kUnset;
  runTHigh = kUnset;
  streamError.fill(0);
  maxComponent.fill(0);
  origin.fill(0);
  compNegativeSource.fill(0);
  compPhase.fill(2);
  diffusion.fill(kUnset);
  amount.fill(kUnset);
  massAmount.fill(0);
  needsLiquid.fill(0);
  needsVapour.fill(0);
  ppdsStreams = 0;
  ppdsComponents = 0;
}

namespace {

// The last of the first `n` points whose value is set.
template <typename Get> int lastSet(int n, Get get) {
  for (int p = n; p >= 1; --p) {
    if (VALSET(get(p))) return p;
  }
  return 0;
}

// Stream set s: liquid rows 4-27 (lines 311-316), T-h-x rows 28-51 (321-323)
// and vapour rows 52-75 (331-335); in the numbered form each quantity is one
// line of 24 points (the line and its A, B, C sub-lines), in the older form
// each point is one line.
void transferStream(int s) {
  const PPINDT& b = ppindt;
  const bool numbered = b.SNUMFM(s) != 0;
  auto value = [&](int firstRow, int column, int point) {
    if (numbered) {
      return b.SINDAT((point - 1) % 6 + 1, firstRow + 4 * (column - 1) + (point - 1) / 6, s);
    }
    return b.SINDAT(column, firstRow + point - 1, s);
  };
  for (int p = 1; p <= kPpTablePoints; ++p) {
    for (int c = 1; c <= 6; ++c)
      pptabs.LIQTAB(p, c, s) = value(4, c, p);
    for (int c = 1; c <= 3; ++c)
      pptabs.THXTAB(p, c, s) = value(28, c, p);
    for (int c = 1; c <= 5; ++c)
      pptabs.VAPTAB(p, c, s) = value(52, c, p);
  }
  for (int p = 1; p <= kPpTablePoints; ++p) {
    if (VALSET(pptabs.THXTAB(p, 2, s)) && !VALSET(pptabs.THXTAB(p, 1, s))) {
      pptabs.THXTAB(p, 1, s) = pptabs.LIQTAB(p, 1, s);
    }
    if (VALSET(pptabs.LIQTAB(p, 2, s)) && !VALSET(pptabs.LIQTAB(p, 1, s))) {
      pptabs.LIQTAB(p, 1, s) = pptabs.THXTAB(p, 1, s);
    }
    if (VALSET(pptabs.VAPTAB(p, 2, s)) && !VALSET(pptabs.VAPTAB(p, 1, s))) {
      pptabs.VAPTAB(p, 1, s) = pptabs.THXTAB(p, 1, s);
    }
  }
  pplevd.NLQPTS(s) = lastSet(kPpTablePoints, [&](int p) { return pptabs.LIQTAB(p, 1, s); });
  pplevd.IBUBDW(3, s) = lastSet(kPpTablePoints, [&](int p) { return pptabs.THXTAB(p, 1, s); });
  pplevd.NVPPTS(s) = lastSet(kPpTablePoints, [&](int p) { return pptabs.VAPTAB(p, 1, s); });
}

// In the transfer of all sets: a set with tables from input whose data show
// no liquid is vapour only, one that shows no vapour liquid only, and a set
// with a liquid or vapour table is input data (source 1). A set without any
// table keeps its phase.
void phaseFromTables(int s) {
  const int n = pplevd.IBUBDW(3, s);
  const bool tables = pplevd.NLQPTS(s) > 0 || pplevd.NVPPTS(s) > 0;
  if (!tables && n == 0) return;
  bool liquid = pplevd.NLQPTS(s) > 0;
  bool vapour = pplevd.NVPPTS(s) > 0;
  for (int p = 1; p <= n; ++p) {
    const float x = pptabs.THXTAB(p, 3, s);
    if (!VALSET(x)) continue;
    if (x < 0.99999f) liquid = true;
    if (x > 0.00001f) vapour = true;
  }
  if (!liquid) pplevd.KPHASE(s) = 1;
  if (!vapour) pplevd.KPHASE(s) = 0;
  if (tables) pplevd.KDSRC(s) = 1;
}

// Component set c: line 403 (row 16) the constants, line 405 (row 18) the
// vapour-pressure coefficients, the saturated-liquid table from lines
// 411-416 and 421-423 (rows 19-36) and the ideal-gas table from lines
// 431-435 (rows 43-52); in the older form one line per point (410, 420, 430).
void transferComponent(int c) {
  const PPINDT& b = ppindt;
  PPCMPD& d = ppcmpd;
  d.MOLWT(c) = b.CINDAT(1, 16, c);
  d.TCRIT(c) = b.CINDAT(2, 16, c);
  d.PCRIT(c) = b.CINDAT(3, 16, c);
  d.VCRIT(c) = b.CINDAT(4, 16, c);
  d.OMEGA(c) = b.CINDAT(5, 16, c);
  d.VPCOFA(c) = b.CINDAT(1, 18, c);
  d.VPCOFB(c) = b.CINDAT(2, 18, c);
  d.VPCOFC(c) = b.CINDAT(3, 18, c);
  d.VPCOFD(c) = b.CINDAT(4, 18, c);
  const bool numbered = b.CNUMFM(c) != 0;
  auto value = [&](int firstRow, int column, int point) {
    if (numbered) {
      return b.CINDAT((point - 1) % 6 + 1, firstRow + 2 * (column - 1) + (point - 1) / 6, c);
    }
    return b.CINDAT(column, firstRow + point - 1, c);
  };
  for (int p = 1; p <= kPpComponentPoints; ++p) {
    for (int q = 1; q <= 6; ++q)
      d.CMPTAB(p, q, c) = value(19, q, p);
    for (int q = 7; q <= 9; ++q)
      d.CMPTAB(p, q, c) = value(31, q - 6, p);
    for (int q = 1; q <= 5; ++q)
      d.CIGTAB(p, q, c) = value(43, q, p);
  }
  d.NCTPTS(c) = lastSet(kPpComponentPoints, [&](int p) { return d.CMPTAB(p, 1, c); });
  d.NCIPTS(c) = lastSet(kPpComponentPoints, [&](int p) { return d.CIGTAB(p, 1, c); });
}

void initialise() {
  ppcmpd.reset();
  ppbudw.reset();
  ppgrid.reset();
  pputhx.reset();
  ppstrd.reset();
  pplevd.reset();
  pptabs.reset();
  ppeqtb.reset();
  ppdiff.reset();
  ppterr.reset();
  ppsets.reset();
  propertySetData.reset();
  for (int s = 1; s <= kPpLevels; ++s) {
    line305.PLXREF(s) = kUnset;
    line305.PLXEXP(1, s) = kUnset;
    line305.PLXEXP(2, s) = kUnset;
  }
  ppindt.NCMPIN = std::clamp(ppindt.NCMPIN, 0, kPpInputComponents);
  ppindt.NSTRIN = std::clamp(ppindt.NSTRIN, 0, kPpInputStreamSets);
  ppindt.NMIXIN = std::clamp(ppindt.NMIXIN, 0, kPpMixRows);
}

}  // namespace

void PPSTIN(int stream, int component) {
  if (stream < 0 && component < 0) initialise();
  if (component == -1) {
    for (int c = 1; c <= ppindt.NCMPIN; ++c)
      transferComponent(c);
  } else if (component > 0 && component <= kPpInputComponents) {
    transferComponent(component);
  }
  if (stream == -1) {
    for (int s = 1; s <= ppindt.NSTRIN; ++s) {
      transferStream(s);
      phaseFromTables(s);
    }
  } else if (stream > 0 && stream <= kPpInputStreamSets) {
    transferStream(stream);
  }
}

}  // namespace keld::engine
