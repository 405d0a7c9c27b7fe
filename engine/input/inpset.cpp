#include "engine/input/inpset.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/air_inlet.h"
#include "engine/control/deck_rows.h"
#include "engine/control/seams.h"
#include "engine/input/input_support.h"
#include "engine/input/xsusdb.h"
#include "engine/propcalc/ppsort.h"
#include "engine/thermal/humid_air.h"

namespace keld::engine {

namespace {

constexpr float kTiny = 1.0e-5f;         // "given" threshold of dimensions and factors
constexpr float kUnsetLimit = 1.0e-20f;  // "given" threshold of the unset marker
constexpr float kZeroBelow = 1.0e-19f;   // distribution values below it count as 0

// Fin type k (1-4): its fin record, second fin record, non-circular tube record.
constexpr std::array<int, 4> kFinRecord{111, 114, 116, 118};
constexpr std::array<int, 4> kStudRecord{112, 115, 117, 119};
constexpr std::array<int, 4> kShapeRecord{121, 122, 123, 124};

// Fin type k: X-side method code, databank request, two-point record and
// coefficient record, as (record, item) of the X-side process block.
struct FinItems {
  int codeRecord, codeItem;
  int requestRecord, requestItem;
  int pointsRecord;
  int coefficientRecord;
};
constexpr std::array<FinItems, 4> kFinItems{{
    {250, 3, 250, 4, 254, 256},
    {250, 5, 250, 6, 255, 257},
    {258, 1, 258, 2, 259, 261},
    {258, 3, 258, 4, 260, 262},
}};

// Material codes of decks of the previous generation, codes 1-8.
constexpr std::array<int, 8> kOldMaterialCode{6, 8, 8, 2, 5, 2, 3, 32};

int oldMaterial(int code) {
  // A code outside the old table is kept as it stands.
  return code >= 1 && code <= 8 ? kOldMaterialCode[static_cast<std::size_t>(code - 1)] : code;
}

bool given(float v) { return v > kTiny; }
// A field that was not given holds the unset marker 1E-20.
bool unset(float v) { return v > 1.0e-21f && v < 1.0e-19f; }

// The items of the case by record number and item, in the blocks the
// transfer reads and changes.
class CaseItems {
 public:
  explicit CaseItems(InputBlocks& b) : b_(b) {}

  float& op(int record, int item) { return b_.DTOP(item, row(kBlockOptions, record)); }
  float& gm(int record, int item) { return b_.DTGM(item, row(kBlockGeometry, record)); }
  int& gmFlag(int record, int item) { return b_.IDTGM(item, row(kBlockGeometry, record)); }
  float& ts(int record, int item) { return b_.DTPR(item, row(kBlockTubeside, record)); }
  int& tsFlag(int record, int item) { return b_.IDTPR(item, row(kBlockTubeside, record)); }
  float& xs(int record, int item) { return b_.DTPR(item, row(kBlockXside, record)); }
  int& xsFlag(int record, int item) { return b_.IDTPR(item, row(kBlockXside, record)); }
  // Field `item` of the n-th line (0 = the line without sub-record letter) of
  // a record of the geometry or distribution block.
  float& gmLine(int record, int n, int item) {
    return b_.DTGM(item, row(kBlockGeometry, record) + n);
  }
  float& dsLine(int record, int n, int item) {
    return b_.DTDS(item, row(kBlockDistribution, record) + n);
  }
  float& pf(int row, int item) { return b_.DTPF(item, row); }

  int iop(int record, int item) { return ival(op(record, item)); }
  int igm(int record, int item) { return ival(gm(record, item)); }
  int its(int record, int item) { return ival(ts(record, item)); }
  int ixs(int record, int item) { return ival(xs(record, item)); }

 private:
  static int row(int block, int record) {
    const int r = findRow(block, record, 0);
    assert(r > 0 && "a record of the block");
    return r;
  }
  InputBlocks& b_;
};

// ---------------------------------------------------------------------------
// Options and geometry

void transferDistribution(CaseItems& in, int& status) {
  const bool frame = in.igm(102, 5) == 1;  // A or V frame unit
  if (!frame) {
    for (int k = 0; k < 144; ++k)
      qairdv.GXARDQ.flat(static_cast<std::size_t>(k)) = in.dsLine(603, k / 6, k % 6 + 1);
  }
  for (float& v : qairdv.GXARDQ)
    if (v < kZeroBelow) v = 0.0f;

  const int along = ival(in.dsLine(602, 0, 1));
  const int across = ival(in.dsLine(602, 0, 2));
  if ((along > 1 || across > 1) && frame) raiseInput(604, status);
  if (!frame) {
    qairdv.NBNDIQ = along;
    qairdv.NBNDJQ = across;
  }
  if (qairdv.NBNDIQ == 0) qairdv.NBNDIQ = 1;
  if (qairdv.NBNDJQ == 0) qairdv.NBNDJQ = 1;

  for (int k = 0; k < 144; ++k) {
    const float v = in.dsLine(604, k / 6, k % 6 + 1);
    qairdv.TTARDQ.flat(static_cast<std::size_t>(k)) = v < kZeroBelow ? 0.0f : v;
  }
}

// Tube-side and X-side temperatures that tell whether the tube side is heated.
// The calculation option of the backward scheme (1, the tube-side inlet
// temperature option) compares the outlet states.
void transferHeatingSense(CaseItems& in) {
  const bool sameEnd = in.igm(105, 6) == 2;
  float xside = 0.0f;
  float tubeside = 0.0f;
  if (qcntrl.JOPTNQ == 1) {
    xside = in.xs(252, 1) > kUnsetLimit ? in.xs(252, 1) : in.xs(204, 2);
    tubeside = sameEnd ? in.ts(204, 2) : in.ts(204, 1);
  } else {
    xside = in.xs(251, 1) > kUnsetLimit ? in.xs(251, 1) : in.xs(204, 1);
    tubeside = sameEnd ? in.ts(204, 1) : in.ts(204, 2);
  }
  qcntrl.JSTHTQ = tubeside > xside ? 2 : 1;
}

void transferOptions(CaseItems& in) {
  qcntrl.IITMXQ = in.iop(21, 1);
  qcntrl.IITDMQ = in.iop(21, 2);
  qcntrl.SHRTOQ = in.op(21, 3);
  qcntrl.SHRTSQ = in.op(21, 4);
  qcntrl.IITOLQ = in.iop(21, 5);
  qcntrl.JCNVGQ = in.iop(10, 3);
  if (qcntrl.JCNVGQ == 0) qcntrl.JCNVGQ = 2;
  qcntrl.NMSGCQ.fill(0);
  qcntrl.JDSTSQ = in.iop(20, 3);
  if (qcntrl.JDSTSQ == 0) qcntrl.JDSTSQ = 2;
  qcntrl.JSWXRQ = in.iop(20, 4);
  qcntrl.JEXCHQ = 0;
  qcntrl.JFACEQ = in.iop(12, 1);
  switch (in.ixs(250, 1)) {
  case 3: qcntrl.JPHARQ = 1; break;  // dry air
  case 4: qcntrl.JPHARQ = 2; break;  // humid air
  case 2: qcntrl.JPHARQ = 3; break;  // a stream with its own property data
  default: break;
  }
  qcntrl.JPHTSQ = in.its(202, 6);
  for (int k = 1; k <= 6; ++k)
    qcntrl.JPRTRQ(k) = in.iop(11, k);
  transferHeatingSense(in);
  qcntrl.JSWXSQ = in.igm(110, 6);
  if (qcntrl.JSWXSQ == 0) qcntrl.JSWXSQ = 2;
  qcntrl.JUNOPQ = unset(in.op(10, 1)) ? qcntrl.JUNIT(2) : in.iop(10, 1);
  qcntrl.JUNRSQ = in.iop(10, 5);
  const int lines = in.iop(10, 4);
  if (lines >= 30 && lines <= 120) qdvice.MLNMXQ = std::min(lines, 85);
  for (int k = 1; k <= 6; ++k) {
    qmontr.JMNTRQ(k) = in.iop(13, k);
    qmontr.JMNTRQ(6 + k) = in.iop(14, k);
    qmontr.JMNTRQ(12 + k) = in.iop(15, k);
  }
  for (int& level : qmontr.JMNTRQ)
    if (level == 0) level = 2;
}

void transferDesign(CaseItems& in) {
  qdesgn.ZDTDMQ = in.gm(170, 1);
  qdesgn.ZDTDNQ = in.gm(170, 2);
  qdesgn.NTDPMQ = in.igm(170, 3);
  qdesgn.NTDPNQ = in.igm(170, 4);
  qdesgn.PDXDBQ = in.xs(270, 1);
  qdesgn.PDTDMQ = in.xs(270, 2);
  qdesgn.VUTDMQ = in.xs(270, 3);
  qdesgn.VUTDNQ = in.xs(270, 4);
  qdesgn.WXTDMQ = in.xs(270, 5);
  qdesgn.WXTDNQ = in.xs(270, 6);
}

void transferFans(CaseItems& in) {
  qfanhw.JTPLVQ = in.igm(160, 1);
  qfanhw.ANLVOQ = in.gm(160, 2);
  qfanhw.PKLVIQ = in.gm(160, 2);
  qfanhw.JSCIDQ = in.igm(160, 3);
  qfanhw.DHPNAQ = in.gm(161, 1);
  qfanhw.DHUNCQ = in.gm(161, 2);
  qfanhw.PKUNEQ = in.gm(161, 3);
  qfanhw.DHBNEQ = in.gm(161, 4);
  qfanhw.PKFAGQ = in.gm(161, 5);
  qfanhw.PKFASQ = in.gm(161, 6);
  qfanhw.EYFADQ = in.gm(162, 1);
  qfanhw.EYFASQ = in.gm(162, 2);
  qfanhw.DIFAEQ = in.gm(162, 3);
  qfanhw.RVFANQ = in.gm(162, 4);
  qfanhw.JTPFIQ = in.igm(162, 5);
  if (qfanhw.JTPFIQ == 0) {
    // The default fan inlet type, marked as a default.
    qfanhw.JTPFIQ = 2;
    in.gmFlag(162, 5) = 1;
  }
  qfanhw.SDFANQ = in.gm(162, 6);
  qfanch.JFACHQ = in.igm(163, 1);
  qfanch.DIFACQ = in.gm(164, 1);
  qfanch.RVFACQ = in.gm(164, 2);
  qfanch.GDARCQ = in.gm(164, 3);
  for (int k = 1; k <= 3; ++k) {
    qfanch.EYFACQ(k) = in.gm(164, 3 + k);
    qfanch.VRARCQ(k) = in.gm(165, 2 * k - 1);
    qfanch.PSFACQ(k) = in.gm(165, 2 * k);
  }
  qfanch.WAFACQ = in.gm(166, 1);
  qfanch.VRARWQ = in.gm(166, 2);
  qfanhw.TTFAWQ = in.xs(251, 5);
  qfanhw.DHALTQ = in.xs(251, 6);
}

// Bundle, tube types, fins and materials.
void transferTubesAndFins(CaseItems& in, int& status) {
  QGTUBE& t = qgtube;
  QGBUND& b = qgbund;

  b.NTUFNQ.fill(0);
  b.JTPBNQ = in.igm(105, 3);
  for (int k = 1; k <= 4; ++k)
    t.JTPFNQ(k) = in.igm(kFinRecord[k - 1], 1);
  b.NRPBNQ = in.igm(107, 1);
  if (b.NRPBNQ == 0) b.NRPBNQ = 1;
  b.NTUBNQ = in.igm(109, 1);
  for (int k = 0; k < 2 * kTubePassSets; ++k)
    b.NTUPIQ.flat(static_cast<std::size_t>(k)) = ival(in.gmLine(108, k / 6, k % 6 + 1));
  b.NTURPQ = in.igm(106, 1);
  b.NTURWQ = in.igm(105, 2);
  b.NTUTRQ = in.igm(106, 2);
  t.NTUSPQ = in.iop(20, 2);
  for (int k = 1; k <= 4; ++k) {
    const int fin = kFinRecord[k - 1];
    t.ACBNSQ(k) = 0.0f;
    t.XDFNLQ(k) = in.gm(fin, 3);
    t.ZDFNFQ(k) = in.gm(fin, 2);
    t.ZDFNTQ(k) = in.gm(fin, 4);
    t.RDFNHQ(k) = 0.0f;
    t.ZDFNPQ(k) = 0.0f;
    t.ZDFNSQ(k) = 0.0f;
    t.DDTUWQ(k) = 0.0f;
    b.DIBNHQ(k) = 0.0f;
  }
  t.XDTUPQ = in.gm(109, 6);
  t.YDTUPQ = in.gm(109, 4);
  t.ZDTUEQ = qcntrl.JOPTNQ == 10 ? in.gm(170, 1) : in.gm(109, 2);
  t.ZDTUTQ = in.gm(109, 2) > in.gm(109, 3) ? in.gm(109, 2) : in.gm(109, 3);
  t.ANLYTQ = in.gm(109, 5);
  if (std::fabs(t.ANLYTQ - 90.0f) < 0.01f) {
    // A pitch angle of 90 degrees is an in-line bundle.
    b.JTPBNQ = 1;
    in.gm(105, 3) = 1.0f;
    in.gmFlag(105, 3) = 3;
  }

  // Materials: 1 tubes, 2-5 fins of fin types 1-4, 6 headers.
  struct MaterialItems {
    int record, code, conductivity, density;  // items; conductivity 0: none
  };
  constexpr std::array<MaterialItems, 6> kMaterials{{
      {141, 1, 2, 3},
      {141, 4, 5, 6},
      {142, 1, 2, 3},
      {143, 1, 2, 3},
      {143, 4, 5, 6},
      {142, 4, 0, 5},
  }};
  for (int e = 1; e <= 6; ++e) {
    const MaterialItems& m = kMaterials[static_cast<std::size_t>(e - 1)];
    t.JEXMTQ(e) = in.igm(m.record, m.code);
    if (m.conductivity > 0) t.CNEXMQ(e) = in.gm(m.record, m.conductivity);
    t.GDEXMQ(e) = in.gm(m.record, m.density);
  }
  const bool previous = qcntrl.JPROGQ == 1;
  if (previous) {
    // Decks of the previous generation give the conductivities in these items.
    if (in.gm(110, 5) > kTiny) t.CNEXMQ(1) = in.gm(110, 5);
    if (in.gm(111, 6) > kTiny) t.CNEXMQ(2) = in.gm(111, 6);
    if (in.gm(114, 6) > kTiny) t.CNEXMQ(3) = in.gm(114, 6);
  }

  // 1-2: stud widths, number of fin types.
  for (int k = 1; k <= 4; ++k)
    t.DDFNWQ(k) = in.gm(kStudRecord[k - 1], 2);
  t.NFNTPQ = in.igm(110, 4);
  if (t.NFNTPQ == 0) t.NFNTPQ = 1;
  // Every loop over the fin types stays within the four arrays' elements.
  const int types = std::clamp(t.NFNTPQ, 0, 4);

  // 3: fin root diameters. The previous generation has other data in these
  // items; its root diameters come from the tube diameters below, on every
  // case alike.
  if (!previous) {
    t.DIFNRQ(1) = in.gm(111, 5);
    t.DIFNRQ(2) = in.gm(114, 5);
  } else {
    t.DIFNRQ(1) = 0.0f;
    t.DIFNRQ(2) = 0.0f;
  }
  if (t.JTPFNQ(1) >= 4 && t.JTPFNQ(1) <= 6 && !given(t.DIFNRQ(1))) t.DIFNRQ(1) = in.gm(110, 3);

  // 4-8.
  for (int k = 2; k <= 4; ++k)
    if (t.NFNTPQ >= k && t.JTPFNQ(k) < 1) t.JTPFNQ(k) = t.JTPFNQ(1);
  for (int k = 1; k <= 4; ++k) {
    t.DIFNTQ(k) = in.gm(kFinRecord[k - 1], 3);
    const float scale = in.gm(kFinRecord[k - 1], 6);
    t.ARENFQ(k) = given(scale) ? scale : 1.0f;
  }
  t.ARENFQ(0) = t.ARENFQ(1);
  constexpr std::array<std::array<int, 2>, 4> kOutside{{{110, 2}, {120, 2}, {120, 4}, {120, 6}}};
  constexpr std::array<std::array<int, 2>, 4> kInside{{{110, 1}, {120, 1}, {120, 3}, {120, 5}}};
  for (int k = 1; k <= 4; ++k) {
    t.DITUEQ(k) = in.gm(kOutside[k - 1][0], kOutside[k - 1][1]);
    t.DITUIQ(k) = in.gm(kInside[k - 1][0], kInside[k - 1][1]);
  }
  t.JSHTUQ = in.igm(110, 5);

  // 9: non-circular tube dimensions, or the wall thickness of round tubes.
  for (int k = 1; k <= types; ++k) {
    if (t.JSHTUQ > 0) {
      const int r = kShapeRecord[k - 1];
      t.DMTUEQ(k) = in.gm(r, 1);
      t.DNTUEQ(k) = in.gm(r, 2);
      t.DDTUWQ(k) = in.gm(r, 3);
      t.DMFNDQ(k) = in.gm(r, 4);
      t.DNFNDQ(k) = in.gm(r, 5);
      t.DDFNRQ(k) = in.gm(r, 6);
      t.DMTUIQ(k) = t.DMTUEQ(k) - 2.0f * t.DDTUWQ(k);
      t.DNTUIQ(k) = t.DNTUEQ(k) - 2.0f * t.DDTUWQ(k);
      t.DITUEQ(k) = 0.0f;
      t.DITUIQ(k) = 0.0f;
      t.DIFNTQ(k) = 0.0f;
      if (k > 1) {
        for (FArray<float, 4>* a : {&t.DMTUEQ, &t.DNTUEQ, &t.DDTUWQ, &t.DMFNDQ, &t.DNFNDQ,
                                    &t.DDFNRQ, &t.DMTUIQ, &t.DNTUIQ}) {
          if (!given((*a)(k))) (*a)(k) = (*a)(1);
        }
      }
    } else if (t.JSHTUQ == 0) {
      t.DDTUWQ(k) = (t.DITUEQ(k) - t.DITUIQ(k)) / 2.0f;
    }
  }
  // 10: fin dimensions missing for a fin type are those of fin type 1.
  for (int k = 1; k <= types; ++k) {
    for (FArray<float, 4>* a : {&t.ZDFNFQ, &t.DIFNTQ, &t.ZDFNTQ, &t.DIFNRQ, &t.DDFNWQ}) {
      if (!given((*a)(k))) (*a)(k) = (*a)(1);
    }
  }
  // 11-12: fin materials.
  if (t.JTPFNQ(1) == 8) t.JEXMTQ(2) = 0;
  for (int k = 2; k <= 4; ++k) {
    if (t.JTPFNQ(k) == 8 || t.NFNTPQ < k) continue;
    if (t.JEXMTQ(k + 1) < 1) t.JEXMTQ(k + 1) = t.JEXMTQ(2);
    if (t.JEXMTQ(k + 1) < 1) {
      t.CNEXMQ(k + 1) = t.CNEXMQ(2);
      t.GDEXMQ(k + 1) = t.GDEXMQ(2);
    }
  }
  // 13: round tubes take missing diameters from tube type 1 and their fin root
  // diameters from the tube outside diameter.
  if (t.JSHTUQ == 0) {
    for (int k = 2; k <= types; ++k) {
      if (!given(t.DITUEQ(k))) t.DITUEQ(k) = t.DITUEQ(1);
      if (!given(t.DITUIQ(k))) t.DITUIQ(k) = t.DITUIQ(1);
      if (!given(t.DDTUWQ(k))) t.DDTUWQ(k) = (t.DITUEQ(k) - t.DITUIQ(k)) * 0.5f;
    }
    if (!given(t.DIFNRQ(1)) && t.JTPFNQ(1) != 8) t.DIFNRQ(1) = t.DITUEQ(1);
    if (!given(t.DIFNRQ(2)) && t.NFNTPQ > 1 && t.JTPFNQ(2) != 8) t.DIFNRQ(2) = t.DITUEQ(2);
    t.DIFNRQ(3) = in.gm(116, 5);
    if (!given(t.DIFNRQ(3)) && t.NFNTPQ > 2 && t.JTPFNQ(3) != 8) t.DIFNRQ(3) = t.DITUEQ(3);
    t.DIFNRQ(4) = in.gm(118, 5);
    if (!given(t.DIFNRQ(4)) && t.NFNTPQ > 3 && t.JTPFNQ(4) != 8) t.DIFNRQ(4) = t.DITUEQ(4);
  }

  // 14: U-bends and the tube-side flow orientation.
  qgunit.JBNUBQ = in.igm(103, 5);
  qgunit.JFOTSQ = in.igm(105, 6);
  if (in.gmFlag(105, 6) == 6 && b.NTURPQ == 0 && b.NTUTRQ == 0) raiseInput(594, status);

  // 15: material codes of the previous generation from its own items.
  if (previous) {
    if (in.gmFlag(110, 4) == 6) {
      const int code = in.igm(110, 4);
      t.JEXMTQ(1) = (given(in.gm(110, 5)) || code < 1) ? 0 : oldMaterial(code);
      if (in.gmFlag(110, 5) == 6) t.JEXMTQ(1) = 1;
    }
    if (in.gmFlag(111, 5) == 6) {
      float v = in.gm(111, 5);
      if (qcntrl.JUNIT(1) == 2) v /= 0.0254f;
      const int code = ival(v);
      t.JEXMTQ(2) = (given(in.gm(111, 6)) || code < 1) ? 0 : oldMaterial(code);
      if (in.gmFlag(111, 6) == 6) t.JEXMTQ(2) = 1;
    }
    if (in.gmFlag(114, 5) == 6) {
      // As for the first fin: no material without a code or with a conductivity.
      const int code = in.igm(114, 5);
      t.JEXMTQ(3) = (given(in.gm(114, 6)) || code < 1) ? 0 : oldMaterial(code);
      if (in.gmFlag(114, 6) == 6) t.JEXMTQ(3) = 1;
    }
  }

  // 16: studs per crown.
  for (int k = 1; k <= 4; ++k)
    t.NFNCRQ(k) = in.igm(kStudRecord[k - 1], 1);
  for (int k = 2; k <= types; ++k)
    if (t.NFNCRQ(k) < 1) t.NFNCRQ(k) = t.NFNCRQ(1);

  // 17-18: the last tube row of each fin type, or an even split of the rows.
  const int rows = b.NTURWQ;
  t.NFNLRQ(0) = 0;
  t.NFNLRQ(4) = 0;
  t.NFNLRQ(1) = t.NFNTPQ == 1 ? rows : in.igm(113, 1);
  t.NFNLRQ(2) = (t.NFNTPQ == 2 && in.igm(113, 2) < 1) ? rows : in.igm(113, 2);
  t.NFNLRQ(3) = (t.NFNTPQ == 3 && in.igm(113, 3) < 1) ? rows : in.igm(113, 3);
  if (t.NFNTPQ == 4) t.NFNLRQ(4) = rows;
  for (int m = 4; m >= 2; --m) {
    if (t.NFNTPQ != m || in.igm(113, m - 1) >= 1) continue;
    for (int j = 1; j <= m; ++j)
      t.NFNLRQ(j) = j * (rows / m);
    if (rows != t.NFNTPQ * t.NFNLRQ(1)) raiseInput(534, status, {rows, t.NFNTPQ});
  }
}

void transferUnit(CaseItems& in, int& status) {
  QGUNIT& u = qgunit;
  qgbund.NTSPSQ = in.igm(105, 1);
  if (qgbund.NTSPSQ == 1) u.JFOTSQ = 3;
  u.ANARFQ = in.gm(105, 4);
  u.ANBNRQ = in.gm(105, 5);
  u.DDHDIQ = in.gm(103, 2);
  u.DDHDOQ = in.gm(103, 3);
  u.DINZIQ = in.gm(104, 3);
  u.DINZOQ = in.gm(104, 4);

  u.JSHFAQ = in.igm(102, 5);
  if (u.JSHFAQ == 0) u.JSHFAQ = 2;
  u.JTPFAQ = in.igm(102, 4);
  if (u.JTPFAQ == 2) {
    u.JTPFAQ = 3;
  } else if (u.JTPFAQ == 3) {
    u.JTPFAQ = 2;
  }
  if (u.JSHFAQ == 1) u.JSHFAQ = u.JTPFAQ == 2 ? 4 : 3;
  u.JTPHDQ = in.igm(103, 1);

  u.NBNBYQ = in.igm(102, 2);
  if (u.JSHFAQ > 2) {
    // An A or V frame holds its bundles in pairs.
    if (u.NBNBYQ < 2) {
      u.NBNBYQ = 2;
      in.gm(102, 2) = 2.0f;
      in.gmFlag(102, 2) = 3;
    }
    if (u.NBNBYQ % 2 != 0) raiseInput(607, status);
  }
  u.NBYUNQ = in.igm(102, 1);
  u.NFABYQ = u.JTPFAQ == 3 ? 0 : in.igm(102, 3);
  if (u.NFABYQ == 0) u.JTPFAQ = 3;
  u.NNZINQ = in.igm(104, 1);
  u.NNZOTQ = in.igm(104, 2);
  u.PKPPPQ = in.gm(103, 4);
  u.tableAfterANTUIQ.fill(0.0f);
  u.tableAfterPKPPPQ.fill(0.0f);
}

// ---------------------------------------------------------------------------
// Process data and X-side performance data

void transferXsideMethods(const FArray<std::string, 4>& identities, CaseItems& in, int& status) {
  QPBUND& p = qpbund;
  for (int k = 1; k <= 3; ++k)
    p.HTARFQ(k) = in.xs(206, k);
  for (int k = 1; k <= 4; ++k) {
    p.JHIXSQ(k) = given(p.HTARFQ(3)) ? 4 : 0;
    p.JPIXSQ(k) = 0;
    p.JFIXSQ(k) = 0;
    p.JMIXSQ(k) = 0;
  }
  for (int k = 1; k <= 4; ++k) {
    const FinItems& f = kFinItems[static_cast<std::size_t>(k - 1)];
    const float c = in.xs(f.codeRecord, f.codeItem);
    if (ival(c) <= 0) continue;
    // The digits HPFM of the method code, without the 0.00001 nudge.
    const int h = integerPart(c / 1000.0f);
    const int pd = integerPart((c - 1000.0f * static_cast<float>(h)) / 100.0f);
    const int fl = integerPart(
        (c - 1000.0f * static_cast<float>(h) - 100.0f * static_cast<float>(pd)) / 10.0f);
    const int m = integerPart(c - 1000.0f * static_cast<float>(h) -
                              100.0f * static_cast<float>(pd) - 10.0f * static_cast<float>(fl));
    p.JHIXSQ(k) = h;
    p.JPIXSQ(k) = pd;
    p.JFIXSQ(k) = fl;
    p.JMIXSQ(k) = m;
  }
  for (int k = 1; k <= 4; ++k) {
    const FinItems& f = kFinItems[static_cast<std::size_t>(k - 1)];
    if (in.ixs(f.requestRecord, f.requestItem) != 1) continue;
    p.JXUSEQ(k) = in.xs(f.codeRecord, f.codeItem) > 1000.0f ? 2 : 1;
  }
  p.GHUMIQ(1) = in.xs(251, 4);
  p.GHUMIQ(2) = in.xs(252, 4);
  for (int k = 1; k <= 4; ++k) {
    const FinItems& f = kFinItems[static_cast<std::size_t>(k - 1)];
    if (p.JMIXSQ(k) < 2) {
      const int r = f.pointsRecord;
      if (p.JFIXSQ(k) < 2) {
        p.GXAR1Q(k) = in.xs(r, 1);
        p.GXAR2Q(k) = in.xs(r, 4);
      } else {
        p.FPXS1Q(k) = in.xs(r, 1);
        p.FPXS2Q(k) = in.xs(r, 4);
      }
      if (p.JHIXSQ(k) < 2) {
        p.HTAR1Q(k) = in.xs(r, 2);
        p.HTAR2Q(k) = in.xs(r, 5);
      } else {
        p.HPXS1Q(k) = in.xs(r, 2);
        p.HPXS2Q(k) = in.xs(r, 5);
      }
      if (p.JPIXSQ(k) < 2) {
        p.PDAR1Q(k) = in.xs(r, 3);
        p.PDAR2Q(k) = in.xs(r, 6);
      } else {
        p.PPXS1Q(k) = in.xs(r, 3);
        p.PPXS2Q(k) = in.xs(r, 6);
      }
    } else {
      const int r = f.coefficientRecord;
      p.HPXSCQ(k) = in.xs(r, 1);
      p.HPXSEQ(k) = in.xs(r, 2);
      p.PPXSCQ(k) = in.xs(r, 3);
      p.PPXSEQ(k) = in.xs(r, 4);
    }
    const float scaling = in.xs(f.coefficientRecord, 6);
    if (scaling > kUnsetLimit) {
      p.JHIXSQ(k) = 5;
      p.HTARXQ(k) = scaling;
    }
  }
  p.QDARIQ = in.xs(205, 1);
  p.JHUMIQ(1) = in.ixs(251, 3);
  p.JHUMIQ(2) = in.ixs(252, 3);

  if (std::any_of(p.JXUSEQ.begin(), p.JXUSEQ.end(), [](int r) { return r > 0; })) {
    XSUSDB(identities, status);
    for (int k = 1; k <= 4; ++k) {
      if (p.JXUSEQ(k) != 1) continue;
      const FinItems& f = kFinItems[static_cast<std::size_t>(k - 1)];
      in.xs(f.codeRecord, f.codeItem) = static_cast<float>(1000 * p.JHIXSQ(k) + 100 * p.JPIXSQ(k) +
                                                           10 * p.JFIXSQ(k) + p.JMIXSQ(k));
      in.xsFlag(f.codeRecord, f.codeItem) = 3;
    }
  }

  if (qcntrl.JOPTNQ == 6) {
    p.VUXSRQ = in.xs(265, 1);
    if (!given(p.VUXSRQ)) in.xsFlag(265, 1) = 3;
  }
  if (qcntrl.JOPTNQ == 7) {
    p.PDXSRQ = in.xs(265, 2);
    if (!given(p.PDXSRQ)) in.xsFlag(265, 2) = 3;
  }
}

void transferTubesideFouling(CaseItems& in, int& status) {
  QTFOUL& f = qtfoul;
  f.JTFSWQ = in.its(240, 1);
  f.HRTFIQ = in.ts(240, 2);
  f.CNTFMQ = in.ts(240, 3);
  f.DDTFIQ = in.ts(240, 4);
  f.JTFSPQ = in.its(240, 5);
  f.JTFSHQ = in.its(240, 6);
  f.JTFFIQ = in.its(241, 1);
  f.JTFCSQ = in.its(241, 2);
  for (int k = 1; k <= 3; ++k) {
    f.HRTFVQ(k) = in.ts(242, 2 * k - 1);
    f.ZZTFPQ(k) = in.ts(242, 2 * k);
    f.HRTFPQ(k) = in.ts(243, k);
  }
  f.DDTFLQ = f.DDTFIQ;

  if (qcntrl.JOPTNQ == 5 && f.JTFSWQ > 1) {
    raiseInput(567, status);
    f.JTFSWQ = 1;
  }
  auto noneGiven = [](const FArray<float, 3>& a) {
    return std::none_of(a.begin(), a.end(), [](float v) { return given(v); });
  };
  // Option 2 forms the resistance from the thickness and the conductivity of
  // the layer: it needs both.
  const int option = f.JTFSWQ;
  const bool missing = (option == 2 && (!given(f.CNTFMQ) || !given(f.DDTFIQ))) ||
                       (option >= 4 && option <= 7 && noneGiven(f.HRTFVQ)) ||
                       (option == 8 && noneGiven(f.HRTFPQ));
  if (missing) {
    raiseInput(606, status, {option});
    f.JTFSWQ = 1;
  }
}

void transferTubesideHeat(CaseItems& in, int& status) {
  QTHEAT& h = qtheat;
  h.RETS1Q = in.ts(230, 1);
  h.HJTS1Q = in.ts(230, 2);
  h.CFTS1Q = in.ts(230, 3);
  h.RETS2Q = in.ts(230, 4);
  h.HJTS2Q = in.ts(230, 5);
  h.CFTS2Q = in.ts(230, 6);
  for (int k = 1; k <= 3; ++k)
    h.HTTSFQ(k) = in.ts(206, k);
  const bool coefficients = given(h.HJTS1Q) || std::any_of(h.HTTSFQ.begin(), h.HTTSFQ.end(), given);
  h.JHITSQ = coefficients ? 1 : 2;
  h.JPITSQ = given(h.CFTS1Q) ? 1 : 2;
  h.JESTSQ = in.its(220, 1);
  h.JEITSQ = in.its(220, 2);
  h.HTTSMQ = in.ts(220, 3);
  h.PGTSMQ = in.ts(220, 4);
  h.MENP1Q = in.its(220, 5);
  if (h.MENP1Q == 0) h.MENP1Q = 1;
  h.MENP2Q = in.its(220, 6);
  if (h.MENP2Q == 0 && h.MENP1Q > 0) h.MENP2Q = qgbund.NTSPSQ;
  h.MENP2Q = std::max(h.MENP2Q, h.MENP1Q);
  h.TETTTQ = in.ts(221, 1);
  h.TETTPQ = in.ts(221, 2);
  if (h.JESTSQ == 3) {
    if (h.TETTTQ < kTiny) h.TETTTQ = 0.0005f;
    if (h.TETTPQ < kTiny) h.TETTPQ = 0.05f;
  }
  h.JBMTSQ = in.its(211, 3);
  h.JFDTSQ = in.its(205, 3);
  h.JVSTSQ = in.its(210, 1);
  h.JWDTSQ = in.its(210, 2);
  if (h.JWDTSQ == 0) h.JWDTSQ = 1;
  h.QDTSIQ = in.ts(205, 1);
  if (qcntrl.JOPTNQ == 5 && given(h.QDTSIQ)) {
    raiseInput(568, status);
    h.QDTSIQ = kUnset;
  }
  h.ZZCTBQ = in.ts(211, 1);
  h.ZZETBQ = in.ts(211, 2);
}

// The Re-f-Cj points of the performance curves, for the enhancement option 4.
void transferEnhancementPoints(CaseItems& in, int& status) {
  EnhancementPoints& e = enhancementPoints;
  e.firstSet = 0;
  for (int s = 1; s <= kEnhancementSets; ++s) {
    const int base = kRowsPerCurve * (s - 1);
    e.surfaceCode(s) = ival(in.pf(base + 1, 1));
    e.correlationType(s) = ival(in.pf(base + 1, 2));
    if (e.firstSet == 0 && in.pf(base + 1, 3) > kUnsetLimit) e.firstSet = s;

    // A point is taken in the logarithms of its three values: one whose
    // friction or Colburn factor is not given, or not positive, is not a point.
    const int start = kPointsPerSet * s - kPointsPerSet + 1;
    int n = 0;
    for (int line = 3; line <= kRowsPerCurve; ++line) {
      for (int first : {1, 4}) {
        if (!(in.pf(base + line, first) > kUnsetLimit)) continue;
        if (!(in.pf(base + line, first + 1) > kUnsetLimit) ||
            !(in.pf(base + line, first + 2) > kUnsetLimit))
          continue;
        const int at = start + n;
        e.lnReynolds(at) = std::log(in.pf(base + line, first));
        e.lnFriction(at) = std::log(in.pf(base + line, first + 1));
        e.lnColburn(at) = std::log(in.pf(base + line, first + 2));
        ++n;
      }
    }
    e.startIndex(s) = start;
    e.endIndex(s) = start + n - 1;

    if (n > 1) {
      std::array<int, kPointsPerSet> pos{};
      int moved = 0;
      const auto at = static_cast<std::size_t>(start - 1);
      PPINDX(std::span<float>(e.lnReynolds.data() + at, static_cast<std::size_t>(n)), 1, 1, n,
             std::span<int>(pos.data(), static_cast<std::size_t>(n)), moved);
      if (moved == 1) {
        std::array<float, kPointsPerSet> f{};
        std::array<float, kPointsPerSet> c{};
        for (int j = 0; j < n; ++j) {
          const auto to = static_cast<std::size_t>(pos[static_cast<std::size_t>(j)] - 1);
          f[to] = e.lnFriction(start + j);
          c[to] = e.lnColburn(start + j);
        }
        for (int j = 0; j < n; ++j) {
          e.lnFriction(start + j) = f[static_cast<std::size_t>(j)];
          e.lnColburn(start + j) = c[static_cast<std::size_t>(j)];
        }
      }
    }
    // The set in use needs two points at least.
    if (n < 2 && s == e.firstSet) {
      raiseInput(609, status, {s});
      e.firstSet = 0;
      qtheat.JESTSQ = 0;
    }
  }
  if (e.firstSet == 0) {
    qtheat.JESTSQ = 0;
  } else if (qcntrl.JPHTSQ == 2) {
    raiseInput(608, status);
  }
}

void transferXsideFouling(CaseItems& in) {
  qxfoul.DDAF1Q = in.xs(253, 1);
  qxfoul.NAFR1Q = in.ixs(253, 2);
  qxfoul.DDAF2Q = in.xs(253, 3);
  qxfoul.NAFR2Q = in.ixs(253, 4);
  qxfoul.CNAFMQ = in.xs(253, 5);
  qxfoul.HRAFCQ = in.xs(253, 6);
}

// A humidity ratio below 1E-20 kg/kg changes no result in single precision
// (1 + W is 1, and the vapour's share of every property is below the last
// digit), while its products with small quantities would only come out as
// denormal numbers: the air is then taken as holding no vapour.
float withoutTinyVapour(float w) {
  constexpr float kNoVapourRatio = 1.0e-20f;
  return std::fabs(w) < kNoVapourRatio ? 0.0f : w;
}

// The X-side inlet state; false when the humidity parameter of humid air is
// neither 1 nor 2 (message 575), which ends the transfer. A relative humidity
// gives no humidity ratio without an inlet temperature (the checks reported
// it, or the inlet distribution gives the temperatures): the ratio stays 0.
bool transferInletState(CaseItems& in, int& status) {
  if (in.xs(251, 3) < 0.95f) uarinl.GHARIU = 0.0f;
  if (qcntrl.JPHARQ < 3) {
    const float pz = atmosphericPressure(in.xs(251, 6));
    uarinl.PSARIU = pz + in.xs(251, 2);
    uarinl.TTARIU = in.xs(251, 1);
    if (qcntrl.JPHARQ == 1 && in.xs(251, 4) > kTiny) {
      in.xs(251, 4) = 0.0f;
      in.xsFlag(251, 4) = 3;
    }
    uarinl.GHARIU = 0.0f;
    if (qcntrl.JPHARQ == 2) {
      const int kind = qpbund.JHUMIQ(1);
      if (kind == 1) {
        uarinl.GHARIU = in.xs(251, 4);
      } else if (kind == 2 && in.xs(251, 1) > kUnsetLimit) {
        float psat = 0.0f;
        float celsius = in.xs(251, 1) - 273.15f;
        WATPRP(psat, celsius, 8);
        float w = 0.0f;
        if (humidityRatioFromRelative(in.xs(251, 4), psat, uarinl.PSARIU, w)) uarinl.GHARIU = w;
      } else if (kind != 2) {
        raiseInput(575, status);
        return false;
      }
      uarinl.GHARIU = withoutTinyVapour(uarinl.GHARIU);
    }
  } else if (qcntrl.JPHARQ == 3) {
    uarinl.PSARIU = in.xs(204, 3);
    uarinl.TTARIU = in.xs(204, 1);
  }
  return true;
}

void transferOutletState(CaseItems& in) {
  if (in.xs(252, 3) < 0.95f) uarout.GHAROU = 0.0f;
  if (qcntrl.JPHARQ < 3) {
    uarout.PSAROU = atmosphericPressure(in.xs(251, 6)) + in.xs(252, 2);
    uarout.TTAROU = in.xs(252, 1);
    if (qcntrl.JPHARQ == 2 && qpbund.JHUMIQ(2) == 1) {
      uarout.GHAROU = withoutTinyVapour(in.xs(252, 4));
    }
  } else if (qcntrl.JPHARQ == 3) {
    uarout.PSAROU = in.xs(204, 3) - in.xs(204, 4);
    uarout.TTAROU = in.xs(204, 2);
  }
}

void transferFlows(CaseItems& in) {
  const QGUNIT& u = qgunit;
  upunit.GFARUU = in.xs(202, 2);
  switch (in.ixs(250, 2)) {
  case 1:  // the flow of one bundle
    upunit.GFARUU = upunit.GFARUU * static_cast<float>(u.NBNBYQ) * static_cast<float>(u.NBYUNQ);
    break;
  case 2: upunit.GFARUU = upunit.GFARUU * static_cast<float>(u.NBYUNQ); break;  // of one bay
  default: break;
  }
  const int flag = in.tsFlag(202, 2);
  const float flow = (qcntrl.JOPTNQ == 3 && (flag == 1 || flag == 2)) ? 0.0f : in.ts(202, 2);
  utsinl.GFTSIU = flow / static_cast<float>(u.NBYUNQ * u.NBNBYQ * qgbund.NRPBNQ);
  utsinl.PSTSIU = in.ts(204, 3);
  utsinl.TTTSIU = in.ts(204, 1);
  utsinl.XGTSIU = in.ts(202, 3);
  utsout.PSTSOU = utsinl.PSTSIU - in.ts(204, 4);
  utsout.TTTSOU = in.ts(204, 2);
  utsout.XGTSOU = in.ts(202, 4);
  wpdtsx.givenPressureDrop = in.ts(204, 4);
}

}  // namespace

void INPSET(const FArray<std::string, 4>& identities, InputBlocks& blocks, int& status) {
  CaseItems in(blocks);
  transferDistribution(in, status);
  transferOptions(in);
  transferDesign(in);
  transferFans(in);
  transferTubesAndFins(in, status);
  transferUnit(in, status);

  transferXsideMethods(identities, in, status);
  transferTubesideFouling(in, status);
  transferTubesideHeat(in, status);
  // The curves in use are the case's own: without the option no set of an
  // earlier case of the run stays in use.
  if (qtheat.JESTSQ == 4)
    transferEnhancementPoints(in, status);
  else
    enhancementPoints.firstSet = 0;
  transferXsideFouling(in);
  if (!transferInletState(in, status)) return;
  transferOutletState(in);
  transferFlows(in);
}

void installInputTransfer() {
  engineSeams().INPSET = [](const FArray<std::string, 4>& identities, InputBlocks& blocks,
                            int& status) { INPSET(identities, blocks, status); };
}

}  // namespace keld::engine
