#pragma once
// The first case of the example deck, the lean glycol cooler, as its
// calculated data blocks would stand at the output phase (SI units), for the
// tests of the three result layouts. The values are consistent with the deck
// and with each other:
// - geometry of the deck: two bundles in one bay, 4 rows of 23 tubes in 4
//   passes, 25.4 x 2.11 mm carbon steel tubes 6.096 m long (5.944 m finned)
//   at 63.5 mm equilateral pitch, extruded aluminium fins 57.15 mm, 0.4 mm,
//   433 per metre; two forced-draught fans of 2.743 m;
// - 36000 kg/h of glycol cooled from 95 C to 45.3 C: the enthalpies of the
//   deck's table give 1309.3 kW; 220000 kg/h of humid air (humidity ratio
//   0.0133) from 30 C warms by 21.1 K to 51.1 C;
// - bare area 2 x 43.64 m2, external 2 x 1027.9 m2 (ratio 23.55); overall
//   coefficient 592.3 W/m2 K from the resistances, effective mean
//   temperature difference 1309.3 kW / (592.3 x 87.28 m2) = 25.33 K (the
//   counter-current LMTD is 27.15 K);
// - tube-side pressure 5 bar, drop 0.52 bar = the sum of nozzles, headers,
//   pass connections and tubes; X-side static drop 152.3 Pa = bundle 118 Pa
//   plus the other 34.3 Pa, as much as the fan delivers.

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine::test {

inline void setUpGlycolCooler(bool ovalTubes) {
  QCNTRL& c = qcntrl;
  setField(c.releaseDate, "31- 7-2004");
  setField(c.runDate, "17-DEC-2026");
  setField(c.runTime, "0930");
  setField(c.RUNID, "EX01");
  setField(c.ITMTAG, "E-1401");
  setField(c.ITMTTL, "LEAN GLYCOL COOLER, FORCED DRAUGHT");
  setField(c.inputPath, "/home/engineer/cases/aircooler.KDI");
  c.INOUTQ = 2;
  c.JOPTNQ = 0;
  c.JPHARQ = 2;
  c.JSWXSQ = 2;
  c.JPRTRQ(1) = 1;
  c.JWARNQ = 2;
  qtheat.JESTSQ = 2;  // twisted-tape inserts
  qairdv.JIDARQ = 1;  // the deck's inlet distribution
  ppstrd.LEVRNG(1, 1) = 1;
  setField(ppindt.SNAMES(1), "LEAN GLYCOL");

  QGBUND& b = qgbund;
  b.JTPBNQ = 2;
  b.JLYBNQ = 1;
  b.NTSPSQ = 4;
  b.NTUBNQ = 92;
  b.NTURMQ = 23;
  b.NTURWQ = 4;
  b.DDBNLQ = 5.944f;
  b.DDBNWQ = 1.524f;
  b.DDBNHQ = 0.2286f;
  b.DIBNHQ(1) = 0.01046f;
  b.ACBNFQ = 8.681f / 230.0f;

  QGTUBE& t = qgtube;
  t.NTUSPQ = 10;
  t.NFNTPQ = 1;
  t.NFNLRQ(1) = 4;
  t.JTPFNQ(1) = 1;
  t.JEXMTQ(1) = 2;
  t.JEXMTQ(2) = 6;
  t.JEXMTQ(6) = 2;
  t.DITUEQ(1) = 0.0254f;
  t.DITUIQ(1) = 0.02118f;
  t.DDTUWQ(1) = 0.00211f;
  t.DIFNTQ(1) = 0.05715f;
  t.DIFNRQ(1) = 0.0254f;
  t.RDFNHQ(1) = 0.015875f;
  t.ZDFNTQ(1) = 0.0004f;
  t.ZDFNFQ(1) = 433.0f;
  t.YDTUPQ = 0.0635f;
  t.XDTUPQ = 0.05499f;
  t.ZDTUEQ = 5.944f;
  t.ZDTUTQ = 6.096f;
  t.ACBNSQ(1) = 4.452f / 230.0f;
  t.CNEXMQ(1) = 45.0f;
  t.CNEXMQ(2) = 220.0f;
  t.CNEXMQ(6) = 45.0f;
  t.GDEXMQ(1) = 7850.0f;
  t.GDEXMQ(2) = 2700.0f;
  t.GDEXMQ(6) = 7850.0f;
  if (ovalTubes) {
    // Oval tubes of the same perimeter class: 36 x 14 mm outside, fins
    // 55 x 26 mm around them.
    t.JSHTUQ = 1;
    t.DMTUEQ(1) = 0.036f;
    t.DNTUEQ(1) = 0.014f;
    t.DMTUIQ(1) = 0.0318f;
    t.DNTUIQ(1) = 0.0098f;
    t.DITUHQ(1) = 0.0150f;
    t.ACTUIQ(1) = 2.91e-4f;
    t.DMFNDQ(1) = 0.055f;
    t.DNFNDQ(1) = 0.026f;
    t.DDFNRQ(1) = 0.0004f;
  }

  QGUNIT& u = qgunit;
  u.NBNBYQ = 2;
  u.NBYUNQ = 1;
  u.NFABYQ = 2;
  u.NNZINQ = 1;
  u.NNZOTQ = 1;
  u.JTPFAQ = 1;
  u.JFOTSQ = 1;
  u.JBNUBQ = 1;
  u.JTPHDQ = 1;
  u.DDHDIQ = 0.15f;
  u.DDHDOQ = 0.15f;
  u.DINZIQ = 0.1023f;
  u.DINZOQ = 0.1023f;

  QFANHW& f = qfanhw;
  f.DIFAEQ = 2.743f;
  f.EYFADQ = 95.0f;
  f.EYFASQ = 65.0f;
  f.TTFAWQ = 263.15f;
  f.JSCIDQ = 2;

  utsinl.TTTSIU = 368.15f;
  utsout.TTTSOU = 318.45f;
  uarinl.TTARIU = 303.15f;
  uarout.TTAROU = 324.21f;
  uarinl.GHARIU = 0.0133f;
  uarout.GHAROU = 0.0133f;
  utsinl.PSTSIU = 500000.0f;
  utsout.PSTSOU = 448000.0f;
  uarinl.PSARIU = 101477.3f;
  uarout.PSAROU = 101325.0f;

  WGFTSX& w = wgftsx;
  w.GFTSUW = 10.0f;
  w.GFTSLW(1) = 10.0f;
  w.GFTSLW(2) = 10.0f;
  w.GFARUW = 61.111111f;
  w.GFARNW = 60.309f;
  w.GFARGW(1) = 0.8021f;
  w.GFARGW(2) = 0.8021f;
  w.GFARSW = 0.8021f;
  w.VUTSIW = 1.1662f;
  w.VUTSOW = 1.1247f;
  w.VUARIW = 5.92f;
  w.VUAROW = 6.33f;
  w.VUNZIW = 1.150f;
  w.VUNZOW = 1.1085f;

  WHUNIT& h = whunit;
  h.ARBNBW = 43.64f;
  h.ARBNEW = 1027.9f;
  h.ARTFTW = 2055.8f;
  h.ARRTBW = 23.55f;
  h.DDUNDW = 0.2286f;
  h.DDUNLW = 6.396f;
  h.DDUNWW = 3.048f;
  h.ESARFW(1) = 0.852f;
  h.QDTSTW(3) = 1309310.0f;
  h.QDXSTW(1) = 1308900.0f;
  h.QDTOTW(1) = 1309310.0f;
  h.QDTOTW(2) = 1308900.0f;
  h.QDRTUW = 0.9942f;
  h.HTTSBW = 3300.0f;
  h.HRTSBW = 3.0303e-4f;
  h.HTXSBW = 1400.0f;
  h.HRXSBW = 7.1429e-4f;
  h.HRTFBW = 4.1974e-4f;
  h.HRXFBW = 2.0e-4f;
  h.HRTWBW = 5.128e-5f;
  h.HUTXBW = 592.3f;
  h.HRTXBW = 1.68834e-3f;
  h.TDEFMW = 25.33f;
  h.HTFRCW = 1.021f;

  WPDTSX& p = wpdtsx;
  p.PDTS1W = 4200.0f;
  p.PDTS2W = 1800.0f;
  p.PDTS3W = 1500.0f;
  p.PDTS4W = 3900.0f;
  for (int pass = 1; pass <= 4; ++pass) {
    p.PDTSCW(pass) = 1500.0f;
    p.PDTSPW(pass) = 300.0f;
    p.PDTSPW(4 + pass) = 8050.0f;
    p.PDTSPW(8 + pass) = 300.0f;
  }
  const float xside[13] = {2.0f, 4.0f,   6.0f, 3.0f, -152.3f, 8.0f, 5.0f,
                           0.0f, 118.0f, 0.0f, 6.3f, 0.0f,    0.0f};
  for (int i = 1; i <= 13; ++i)
    wpdarx.PDARXW(i) = xside[i - 1];

  WSTPRP& s = wstprp;
  s.GDTSLW(1) = 1058.2f;
  s.GDTSLW(2) = 1097.2f;
  s.VDTSLW(1) = 0.00225f;
  s.VDTSLW(2) = 0.0081f;
  s.CPTSLW(1) = 2761.0f;
  s.CPTSLW(2) = 2508.0f;
  s.CNTSLW(1) = 0.2591f;
  s.CNTSLW(2) = 0.2568f;
  s.SRTSLW(1) = 0.04196f;
  s.SRTSLW(2) = 0.04621f;
  s.GDARGW(1) = 1.158f;
  s.GDARGW(2) = 1.081f;
  s.VDARGW(1) = 1.86e-5f;
  s.VDARGW(2) = 1.96e-5f;
  s.CPARGW(1) = 1030.7f;
  s.CPARGW(2) = 1032.0f;
  s.CNARGW(1) = 0.0265f;
  s.CNARGW(2) = 0.0280f;
  s.SLARGW(1) = 2.459e6f;
  s.SLARGW(2) = 2.459e6f;
  s.PNTSLW(1) = 23.98f;
  s.PNTSLW(2) = 79.11f;
  s.PNARGW(1) = 0.7234f;
  s.PNARGW(2) = 0.7224f;
  s.REXHGW(1) = 3855.0f;
  s.REXHGW(2) = 3651.0f;
  if (ovalTubes) {
    s.RETHLW(1) = 8230.0f;
    s.RETHLW(2) = 2286.0f;
  } else {
    s.RETSLW(1) = 11619.0f;
    s.RETSLW(2) = 3227.0f;
    s.REARGW(1) = 9362.0f;
    s.REARGW(2) = 8867.0f;
  }
  s.OGTSSW = 62.07f;
  s.OGARSW = 28.73f;

  WNOISE& n = wnoise;
  n.VRFANW = 26.34f;
  n.VRFASW = 25.46f;
  n.VUFACW = 3.034f;
  n.VUFASW = 2.933f;
  n.WWFASW = 6497.0f;
  n.WWFAWW = 7505.0f;
  n.GDARSW = 1.2f;
  n.PSARSW = 101325.0f;
  n.TTARSW = 293.15f;

  WEIGHT& g = weight;
  g.GWHDIW = 410.0f;
  g.GWHDOW = 385.0f;
  g.GWNZIW = 18.5f;
  g.GWNZOW = 18.5f;
  g.GWTUFW = 1206.1f;
  g.GWSFTW = 520.0f;
  g.GWBNEW = 2558.1f;
  g.GWBNFW = 2890.7f;
  g.GWUNEW = 5116.2f;
  g.GWUNFW = 5781.4f;
}

}  // namespace keld::engine::test
