#include "engine/thermal/thermal_phases.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/fouling_setup.h"
#include "engine/thermal/property_table_range.h"
#include "engine/thermal/ubend_list.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr int kLength = 1;       // unit kind of a length in a message
constexpr int kTemperature = 3;  // unit kind of a temperature
constexpr int kDesignOption = 10;

// The fatal message of the fin tip check against the diagonal pitch, by fin type.
constexpr int kTipAboveDiagonalPitch[] = {3027, 3028, 3031, 3032};

// Step 3 for fin type k: tube-side flow area, tube and fin geometry,
// equivalent diameters of non-circular tubes, the enhancement warning and the
// pitch checks.
void finTypeGeometry(int k, int& status) {
  QGTUBE& t = qgtube;
  t.ACTUIQ(k) = 0.7853975f * t.DITUIQ(k) * t.DITUIQ(k);
  IBNDLEArgs a = loadFinType(k);
  IBNDLE(a, status);
  storeFinType(a, k);

  if (t.JSHTUQ > 0) {
    // The equivalent outside diameter keeps the ratio of the outside to the
    // inside perimeter. An inside outline without size has been refused by
    // the geometry of the fin type (fatal status), and is left alone here.
    t.DITUIQ(k) = t.DITUHQ(k);
    const float inside = outlinePerimeter(t.DMTUIQ(k), t.DNTUIQ(k), t.JSHTUQ);
    const float outside = outlinePerimeter(t.DMTUEQ(k), t.DNTUEQ(k), t.JSHTUQ);
    if (inside > 0.0f) {
      t.DITUEQ(k) = t.DITUIQ(k) * outside / inside;
    } else {
      status = 1;
    }
  }

  if (t.ARENFQ(k) > 1.00001f) raiseStatusMessage(3062, status, {{t.ARENFQ(k)}}, {k});

  // Tube-in-plate and plain tubes have no fin tip that could meet the next tube.
  if (t.JTPFNQ(k) == 7 || t.JTPFNQ(k) == 8) return;
  if (t.DDTUPQ < t.DIFNTQ(k)) {
    raiseStatusMessage(kTipAboveDiagonalPitch[k - 1], status,
                       {{t.DIFNTQ(k), kLength}, {t.DDTUPQ, kLength}});
  }
  if (qgbund.JTPBNQ == 1 && t.XDTUPQ < t.DIFNTQ(k)) {
    raiseStatusMessage(3069, status, {{t.DIFNTQ(k), kLength}, {t.XDTUPQ, kLength}}, {k});
  }
}

// Step 5: the reference configuration of fin type 1, one row of NTURMQ/2
// tubes at twice the transverse pitch. It needs two tubes per row of the
// bundle (3079) and of fin type 1 over its rows (3080), before any division
// by them.
void referenceConfiguration(int& status) {
  if (qgbund.NTURMQ / 2 < 1) {
    raiseStatusMessage(3079, status, {}, {qgbund.NTURMQ});
    return;
  }
  if (qgtube.NFNLRQ(1) < 1 || qgbund.NTUFNQ(1) / (2 * qgtube.NFNLRQ(1)) < 1) {
    raiseStatusMessage(3080, status, {}, {qgbund.NTUFNQ(1), qgtube.NFNLRQ(1)});
    return;
  }
  IBNDLEArgs a = loadReference();
  IBNDLE(a, status);
  storeReference(a);
}

// Step 6: the per-row fouled dimensions.
void rowFouling(int& status) {
  QGTUBE& t = qgtube;
  QXFOUL& f = qxfoul;
  IFOULX(f.DDAF1Q, f.DDAF2Q, t.DDFNRQ, t.DDTUPQ, t.DIFNRQ, t.DIFNTQ, t.DITUEQ, t.DMFNDQ, t.DMTUEQ,
         t.DNFNDQ, t.DNTUEQ, f.NAFR1Q, f.NAFR2Q, t.NFNLRQ, qgbund.NTURWQ, t.XDTUPQ, t.YDTUPQ,
         t.ZDFNSQ, t.ZDFNTQ, f.DDAFRQ, f.DDTFRQ, f.DIAFEQ, f.DIAFMQ, f.DIAFNQ, f.DIAFRQ, f.DIAFTQ,
         f.DIATMQ, f.DIATNQ, f.ZDAFSQ, f.ZDAFTQ, qmontr.JMNTRQ(7), qmontr.JMNTRQ(6), t.JSHTUQ,
         t.JTPFNQ, qdvice.MONTRQ, status);
}

// A size check of the working arrays of the marching schemes: a needed size
// above its limit raises 3002 with both. The sizes are formed in 64 bits, and
// a size beyond the integers of a message prints as the largest one.
bool sizeFits(std::int64_t size, int limit, int& status) {
  if (size <= limit) return true;
  raiseStatusMessage(3002, status, {},
                     {static_cast<int>(std::min<std::int64_t>(size, INT_MAX)), limit});
  return false;
}

// Step 9: the U-bend connection list from the unit of the deck's U file, read
// from its first record in every case that asks for it.
void ubendConnections(int& status) {
  const int unit = qdvice.MUCONQ;
  platform::rewindUnit(unit);
  FArray<int, kTubeGroupsMax>& list = qgunit.NTUPCQ;
  const UbendListRead read = readUbendList([unit] { return platform::readRecord(unit); },
                                           std::span<int>(list.data(), list.size()));
  if (read.message == 3071)
    raiseStatusMessage(3071, status, {}, {static_cast<int>(list.size()), read.record});
  if (read.message == 3072) raiseStatusMessage(3072, status, {}, {read.record});
}

// Steps 8 to 12, after the geometry: size checks, tube groups, U-bend list,
// headers and passes, radiation, heat load and humid-air inlet.
void groupsPassesAndLoads(int& status) {
  CalcSeams& seams = calcSeams();
  const QGBUND& b = qgbund;
  const std::int64_t rows = b.NTURWQ;
  const std::int64_t perRow = b.NTURMQ;
  if (!sizeFits(3 * perRow * rows, 20000, status)) return;
  if (!sizeFits(2 * (rows + 1) * perRow, 13466, status)) return;
  if (!sizeFits(2 * static_cast<std::int64_t>(b.NTSPSQ), 100, status)) return;

  UARINL& in = uarinl;
  in.TTARAU = in.TTARIU;
  if (qcntrl.JOPTNQ != kDesignOption) seams.IRTGRP(status);
  if (qairdv.JIDARQ == 1 && in.TTARIU > 1e-20f && std::fabs(in.TTARAU - in.TTARIU) > 0.5f) {
    // In the unit set of the X-side inlet distribution block.
    raiseStatusMessage(3058, status, {{in.TTARIU, kTemperature}, {in.TTARAU, kTemperature}}, {},
                       qcntrl.JUNIT(46));
    in.TTARIU = in.TTARAU;
  }
  if (in.TTARIU <= 1e-20f) in.TTARIU = in.TTARAU;
  if (status == 1) return;
  if (!sizeFits(5 * static_cast<std::int64_t>(tubeGroups.NTUGT), 50000, status)) return;
  if (!sizeFits(2 * static_cast<std::int64_t>(tubeGroups.NTUGM) * rows, 13333, status)) return;

  if (qcntrl.JUCONQ == 1 && b.JLYBNQ == 2 && qgunit.JBNUBQ == 3) {
    ubendConnections(status);
    if (status == 1) return;
  }

  if (qcntrl.JOPTNQ != kDesignOption) {
    seams.IPASSC(status);
    if (status == 1) return;
    bool noFlow = false;
    for (int m = 1; m <= b.NTSPSQ - 1; ++m) {
      if (qgunit.ACHDPQ(m) >= 1e-5f) continue;
      raiseStatusMessage(3036, status, {}, {m, m + 1});
      noFlow = true;
    }
    if (noFlow) {
      // The tube groups and U-bend connections show the user the arrangement.
      if (qcntrl.JPRTRQ(2) == 1 && qdvice.MWOUTQ != 1) seams.WRTSAH(1);
      return;
    }
  }

  IRADXS();
  seams.IQLOAD(status);
  if (status == 1) return;
  IDHMID(status);
}

}  // namespace

void INICAL(int& status) {
  newCalcCase();
  // The element's coefficient iteration starts from the last element's
  // coefficients: every case starts from the same guesses, not from the end
  // of the case (or run) before it.
  resetElementState();
  MSGREC(0);
  IBNDIM(1, status);
  // At most four fin types (the range of item 110.4).
  for (int k = 1; k <= std::min(qgtube.NFNTPQ, 4); ++k) {
    finTypeGeometry(k, status);
    if (status == 1) return;
  }
  const float tip = qgtube.DIFNTQ(1);
  IBNDIM(3, status);
  referenceConfiguration(status);
  qgtube.DIFNTQ(1) = tip;
  if (status == 1) return;
  rowFouling(status);
  if (status == 1) return;
  for (int r = 1; r <= qgbund.NTURWQ; ++r) {
    IBNDLEArgs a = loadRow(r);
    IBNDLE(a, status);
    storeRow(a, r);
    if (status == 1) return;
  }
  groupsPassesAndLoads(status);
}

void MAINSW(int& status) {
  CalcSeams& s = calcSeams();
  qcntrl.JFINLQ = 0;
  const GivenTableStates given = givenTableStates();
  switch (qcntrl.JOPTNQ) {
  case 0: s.MFITAA(status); break;
  case 1: MAOPT1(status); break;
  case 2: s.MAOPT2(status); break;
  case 3: s.MAOPT3(status); break;
  case 4: s.MAOPT4(status); break;
  case 5: s.MAOPT5(status); break;
  case 6: s.MAOPT6(status); break;
  case 7: s.MAOPT7(status); break;
  case 8: s.MAOPT8(status); break;
  case 9:
    if (qgunit.JFOTSQ >= 2) {
      s.MFITAA(status);
    } else {
      s.MCITAA(status);
    }
    break;
  case kDesignOption:
    if (qgtube.JSHTUQ > 0) {
      raiseStatusMessage(3525, status);
    } else {
      MDESGN(status);
    }
    break;
  default: return;
  }
  // A given or rated state beyond the property tables is extrapolated.
  if (status == 2) checkStatesAgainstPropertyTables(given, status);
}

void MAOPT1(int& status) { calcSeams().MBITAA(status); }

void MDESGN(int& status) {
  CalcSeams& s = calcSeams();
  s.MDXPER(status);
  if (status == 2) s.MDTPER(status);
}

void UACALC(int& status) {
  CalcSeams& s = calcSeams();
  s.UQCALC(status);
  if (status != 1) s.UAPROP(status);
  if (status != 1) {
    const QGBUND& b = qgbund;
    const QGUNIT& u = qgunit;
    whunit.DDUNLW = b.DDBNLQ + u.DDHDIQ + u.DDHDOQ;
    // 0.1524 m (6 in) of side frames per bundle, except without fans.
    const float bundles = static_cast<float>(u.NBNBYQ);
    const float bays = static_cast<float>(u.NBYUNQ);
    whunit.DDUNWW =
        u.JTPFAQ == 3 ? bundles * b.DDBNWQ * bays : (b.DDBNWQ + 0.1524f) * bundles * bays;
    whunit.DDUNDW = b.DDBNHQ;
    if (qcntrl.JOPTNQ != 2) s.UAFANS(status);
  }
  if (qmontr.JMNTRQ(20) == 1) s.UCWOUT(status);
  s.UWCALC(status);
}

}  // namespace keld::engine
