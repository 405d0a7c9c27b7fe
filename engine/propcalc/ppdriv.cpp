#include "engine/propcalc/ppdriv.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/external_interface.h"
#include "engine/propcalc/ppbdpt.h"
#include "engine/propcalc/ppcmpc.h"
#include "engine/propcalc/ppeqlv.h"
#include "engine/propcalc/ppierr.h"
#include "engine/propcalc/pplvfn.h"
#include "engine/propcalc/pplvpr.h"
#include "engine/propcalc/ppmwdf.h"
#include "engine/propcalc/ppnelc.h"
#include "engine/propcalc/ppprpt.h"
#include "engine/propcalc/ppthxd.h"
#include "engine/propcalc/ppvapr.h"
#include "engine/propcalc/ppvlet.h"
#include "engine/propcalc/ppwlin.h"
#include "engine/propdata/ppcomp.h"
#include "engine/propdata/ppstrm.h"
#include "engine/propdata/property_printouts.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr int kTwoPhase = 2;
constexpr int kLiquidOnly = 0;
constexpr int kVapourOnly = 1;
// Data sources of a level: below kCalculated from input; kNel40Source the
// package's own or the databank's equilibrium; kExternalSource and above the
// external package (PPDS, own equilibrium); kDipprSource the DIPPR data.
constexpr int kCalculated = 3;
constexpr int kNel40Source = 3;
constexpr int kExternalSource = 4;
constexpr int kDipprSource = 7;
constexpr int kNel40Component = 3;
constexpr int kOwnRulesForced = 4;
constexpr int kGridPoints = 12;
constexpr float kHighestTable = 1473.15f;
constexpr float kLowestTemperature = 0.1f;
constexpr float kRouteTemperatureLimit = 1000.0f;
constexpr float kRoutePressureLimit = 1.0e8f;

void message(std::span<int> ioctrl, int kind, int number, int n, float x,
             std::initializer_list<int> iv, MessageCounts& status,
             std::string_view name = "     ") {
  PPMSGW(ioctrl, kind, number, n, x, name, static_cast<int>(iv.size()),
         std::span<const int>(iv.begin(), iv.size()), {}, status);
}

// Runs `print` with the second message unit switched off, so that it goes to
// the printout only.
template <typename Print> void printoutOnly(std::span<int> ioctrl, Print print) {
  const int second = ioctrl[1];
  ioctrl[1] = 0;
  print();
  ioctrl[1] = second;
}

int openOrZero(int unit) { return platform::isOpen(unit) ? unit : 0; }

// The output control record of the call, from the caller's control record
// and the package's file record.
IoControl outputControl(const DriverControl& ctl) {
  IoControl io;
  io.fill(0);
  const bool callersUnit = ctl(4) == 1;
  io(1) = callersUnit ? ctl(1) : openOrZero(kUnitPROPFI);
  io(2) = openOrZero(kUnitPROPAD);
  io(3) = ctl(3);
  io(4) = callersUnit ? ctl(11) : 0;
  io(5) = callersUnit ? ctl(12) : 0;
  io(6) = ctl(8);
  io(7) = ctl(5);
  io(8) = kPpStreams;
  io(9) = kPpComponents;
  io(10) = kPpLevels;
  io(11) = kPpTablePoints;
  io(12) = kPpComponentPoints;
  const PackageFiles& f = packageFiles;
  io(13) = f.nel40Linked;
  io(14) = f.ppdsOption;
  io(15) = f.extBankOpen;
  // Stream bank in and out, component bank in and out.
  io(16) = openOrZero(f.bankUnits(1));
  io(17) = openOrZero(f.bankUnits(3));
  io(18) = openOrZero(f.bankUnits(2));
  io(19) = openOrZero(f.bankUnits(4));
  return io;
}

bool hasLevels(int s) { return ppstrd.LEVRNG(1, s) > 0; }

// The preparation of level L of stream s (0 for a stream without levels,
// which it reports).
void prepareLevel(std::span<int> ioctrl, const TableGeneration& g, int s, int L,
                  MessageCounts& status) {
  PPLVPR(ioctrl, s, L, g.basis, g.amount, ppcmpd.MOLWT, g.pressure, ppcmpd.KVPSRC, status);
}

// First pass over one level: its preparation (when every level is prepared
// first), and for a calculated level the temperature range of its tables.
// False when the remaining levels of the stream are to be skipped.
bool firstPass(std::span<int> ioctrl, TableGeneration& g, int s, int L, MessageCounts& status) {
  PPLEVD& lv = pplevd;
  const PPSTRD& st = ppstrd;
  if (g.prepareFirst) {
    prepareLevel(ioctrl, g, s, L, status);
    if (status(1) > 0) return false;
  }
  if (lv.KDSRC(L) < kCalculated) return true;

  float lo = std::min(lv.TRANGE(1, L), lv.TRANGE(2, L));
  float hi = std::max(lv.TRANGE(1, L), lv.TRANGE(2, L));
  if (lo < kLowestTemperature) {
    hi = std::max({g.t2, hi, g.t1});
    lo = std::min(g.t1, g.t2);
    if (lo < kLowestTemperature) {
      message(ioctrl, kPpError, 17, 0, 0.0f, {}, status);
      return false;
    }
  }
  // A pure liquid from the databank: the tables end near its boiling point.
  const int c = st.ICOMP1(s);
  if (c >= 1 && c == st.ICOMPN(s) && ppcmpd.KCMSRC(c) == kNel40Component &&
      lv.KDSRC(L) == kNel40Source && lv.KPHASE(L) == kLiquidOnly) {
    float ts = 0.0f;
    float p = lv.PLEVEL(L);
    PPVAPR(c, kSatTempFromTable, ts, p);
    if (ts > 2.0f && ts < hi + 1.0f) {
      hi = ts;
      lo = std::min(lo, ts - 1.0f);
      message(ioctrl, kPpWarning, 37, s, ts, {}, status);
    }
  }
  g.range(1, L) = lo;
  g.range(2, L) = hi;
  return true;
}

// The K-value method of level L for the package's own phase equilibrium: the
// method code as given, except 6, which the K-value routine keeps for
// K-values that its caller has set (no caller of a level sets them), and
// which is computed as ideal, as every other code without a routine of its
// own is.
int ownMethod(int L) { return pplevd.KVLEMT(L) == 6 ? 0 : pplevd.KVLEMT(L); }

// The level's own dew temperature, from the bubble and dew solve that its
// phase equilibrium makes (and then finds done): 0 for a single-phase level.
float ownDewTemperature(int s, int L) {
  if (pplevd.KPHASE(L) != kTwoPhase) return 0.0f;
  FArray<int, 2> bd;
  bd.fill(0);
  PPBDPT(ppstrd.ICOMP1(s), ppstrd.ICOMPN(s), kBubbleAndDew, ownMethod(L), pplevd.PLEVEL(L),
         std::span<const float>(&ppstrd.ZFEED(1, s), kPpComponents), bd);
  return ppbudw.TDEWP;
}

// The forced own mixing rules and the property route of a level: kVleNel40
// for a stream that may use the databank's mixing rules, unless its dew
// point, its pressure or its tables lie beyond what they cover; kVleExternal
// for the external package's sources; kVleOwn otherwise. Raises P36 when the
// own mixing rules are forced.
int propertyRoute(std::span<int> ioctrl, int s, int L, float lo, float hi, MessageCounts& status) {
  PPLEVD& lv = pplevd;
  PPSTRD& st = ppstrd;
  bool forced = false;
  if (lv.KDSRC(L) >= kCalculated) {
    for (int c = std::max(st.ICOMP1(s), 1); c <= std::min(st.ICOMPN(s), kPpComponents); ++c) {
      if (ppcmpd.KSIGCM(c) == 0) st.KSIGOK(s) = 0;
      if (lv.KDSRC(L) == kNel40Source && lv.KPHASE(L) != kVapourOnly &&
          lo < 0.9f * ppcmpd.TVPLOW(c)) {
        forced = true;
      }
    }
  }
  int route = st.KNELOK(s) > 0 ? kVleNel40 : kVleOwn;
  if (lv.PLEVEL(L) >= kRoutePressureLimit || hi > kRouteTemperatureLimit) route = kVleOwn;
  // Only this level's own dew point counts; it matters only where the
  // databank's rules are still open.
  if (route == kVleNel40 && lv.KDSRC(L) < kExternalSource &&
      ownDewTemperature(s, L) > kRouteTemperatureLimit) {
    route = kVleOwn;
  }
  if (lv.KDSRC(L) >= kExternalSource) route = kVleExternal;
  if (lv.KDSRC(L) == kDipprSource) route = kVleOwn;
  if (forced && lv.KMIXRL(L) == 0) lv.KMIXRL(L) = kOwnRulesForced;
  if (route == kVleOwn && st.KNELOK(s) != 0) lv.KMIXRL(L) = kOwnRulesForced;
  if (lv.KMIXRL(L) == kOwnRulesForced) message(ioctrl, kPpWarning, 36, s, 0.0f, {L}, status);
  return route;
}

// Hands the user's T-H-X points of a level with a T-H-X code of 2 or more to
// /PPUTHX/; a level without points drops its code (P15). False when the
// points do not fit the user's table (error P35).
bool userCurve(std::span<int> ioctrl, int s, int L, MessageCounts& status) {
  PPLEVD& lv = pplevd;
  if (lv.KTHXCD(L) < 2) return true;
  const int n = lv.IBUBDW(3, L);
  if (n < 1) {
    lv.KTHXCD(L) = 1;
    message(ioctrl, kPpWarning, 15, s, 0.0f, {L}, status);
    return true;
  }
  if (n > kPpTablePoints) {
    message(ioctrl, kPpError, 35, s, 0.0f, {L}, status, "NORV ");
    return false;
  }
  PPUTHX& u = pputhx;
  u.IBUBU = lv.IBUBDW(1, L);
  u.IDEWU = lv.IBUBDW(2, L);
  u.NTHXU = n;
  for (int i = 1; i <= n; ++i) {
    u.THXUT(i) = pptabs.THXTAB(i, 1, L);
    u.THXUH(i) = pptabs.THXTAB(i, 2, L);
    u.THXUX(i) = pptabs.THXTAB(i, 3, L);
  }
  return true;
}

// Phase equilibrium and properties of calculated level L over lo..hi. False
// when the level is refused.
bool calculateLevel(std::span<int> ioctrl, int s, int L, float lo, float hi,
                    MessageCounts& status) {
  PPLEVD& lv = pplevd;
  const int route = propertyRoute(ioctrl, s, L, lo, hi, status);
  if (!userCurve(ioctrl, s, L, status)) return false;

  int grid = kGridPoints;
  int checked = kGridPoints;
  if (lv.KTHXCD(L) == 2) {
    grid = -pputhx.NTHXU;
    checked = pputhx.NTHXU;
    for (int i = 1; i <= pputhx.NTHXU; ++i)
      ppgrid.TGRID(i) = pputhx.THXUT(i);
  }
  GridStatus points;
  points.fill(0);
  const std::span<const float> z(&ppstrd.ZFEED(1, s), kPpComponents);
  PPVLET(ppstrd.ICOMP1(s), ppstrd.ICOMPN(s), grid, 0, route,
         route == kVleExternal ? lv.KVLEMT(L) : ownMethod(L), lv.KPHASE(L), lv.PLEVEL(L), lo, hi, z,
         points);
  const std::string_view source = route == kVleExternal ? "PPDS " : "NORV ";
  PPMSGW(ioctrl, kPpVleFailures, ppgrid.IBUBG, ppgrid.IDEWG, lv.PLEVEL(L), source, checked, points,
         ppgrid.TGRID, status);

  // The external package answers only while it is active; otherwise the
  // level's properties come from the own mixing rules, as its equilibrium
  // came from the own solution.
  const bool external = route == kVleExternal && packageFiles.ppdsOption == 2;
  if (route == kVleNel40 && lv.KMIXRL(L) <= 1) {
    PPNELC(ioctrl, L, status);
  } else if (external && lv.KMIXRL(L) <= 1) {
    int level = L;
    ExtPropStubC(ioctrl, level, status);
  } else {
    PPPRPT(L, ppcmpd.TCRIT, ppcmpd.MOLWT);
  }
  return true;
}

// The printouts of a completed level: its tables, its copy to the stream
// bank, and for a calculated level the phase compositions.
void printLevel(std::span<int> ioctrl, int s, int L) {
  printoutOnly(ioctrl, [&] {
    PPWTAB(ioctrl, 0, kPrintResults, L, kRowLayout);
    if (pplevd.KSVLEV(L) == 1) PPWTAB(ioctrl, ioctrl[16], kPrintBankCopy, L, ppindt.SNUMFM(L));
    if (pplevd.KDSRC(L) < kCalculated) return;
    const PPSTRD& st = ppstrd;
    PPWCMP(ioctrl, pplevd.KOUTCD(3, L), s, st.ICOMP1(s), st.ICOMPN(s),
           std::span<const int>(&st.KCMPOS(1, s), kPpComponents), ppindt.CNAMEA, kPpComponents,
           std::span<const float>(&st.WFEED(1, s), kPpComponents),
           std::span<const float>(&st.ZFEED(1, s), kPpComponents), ppcmpd.MOLWT);
  });
}

// Second pass over one level: tables, completion, checks and printouts.
void secondPass(std::span<int> ioctrl, const TableGeneration& g, int s, int L,
                MessageCounts& status) {
  PPLEVD& lv = pplevd;
  if (ioctrl[13] == 2) {
    int stream = s, level = L;
    ExtPropStubB(stream, level, ppcmpd.KCCODE);
  }
  const bool calculated = lv.KDSRC(L) >= kCalculated;
  float lo = g.range(1, L);
  float hi = g.range(2, L);
  if (calculated) {
    if (!calculateLevel(ioctrl, s, L, lo, hi, status)) return;
  } else {
    lv.TRANGE(1, L) = pptabs.THXTAB(1, 1, L);
    lv.TRANGE(2, L) = pptabs.THXTAB(std::clamp(lv.IBUBDW(3, L), 1, kPpCurvePoints), 1, L);
    lo = std::min(g.t1, g.t2);
    hi = std::max(g.t1, g.t2);
  }
  PPTHXD(L, lv.KPHASE);
  if (lv.KPHASE(L) == kTwoPhase) {
    if (calculated) {
      PPEQLV(s, L, pptabs.THXTAB(1, 2, L), lv.PLEVEL(L));
    } else {
      PPEQTX(L);
    }
    PPMWDF(ioctrl, L, lv.LEVSTR, pptabs.THXTAB, ppstrd.WMSTRM, status);
  }
  // A calculated level that the user's curve modifies is printed before and
  // after the modification.
  const bool modified = calculated && lv.KTHXCD(L) > 2;
  if (modified) {
    message(ioctrl, kPpNotice, 4, L, 0.0f, {lv.KTHXCD(L)}, status);
    printoutOnly(ioctrl, [&] { PPWTAB(ioctrl, 0, kPrintResults, L, kRowLayout); });
  }
  PPLVFN(ioctrl, L, g.surfaceTension, status);
  if (modified) PPEQTX(L);
  PPIERR(L, lo, hi);
  if (ppterr.ERRT(1, L) > 2.0f) {
    message(ioctrl, kPpWarning, 38, s, 0.5f * ppterr.ERRT(1, L), {L}, status);
  }
  if (modified) message(ioctrl, kPpNotice, 5, L, 0.0f, {lv.KTHXCD(L)}, status);
  printLevel(ioctrl, s, L);
}

// The component data of the case, each once, in the printout code of the
// streams that hold it, and the copies for the component bank.
void listComponents(std::span<int> ioctrl, const FArray<int, 20>& adjusted) {
  const PPSTRD& st = ppstrd;
  printoutOnly(ioctrl, [&] {
    bool first = true;
    for (int c = 1; c <= kPpComponents; ++c) {
      int code = 0;
      int last = 0;
      for (int s = 1; s <= kPpStreams; ++s) {
        if (st.KCMPOS(c, s) < 1 || !hasLevels(s) || c < st.ICOMP1(s) || c > st.ICOMPN(s)) {
          continue;
        }
        last = s;
        for (int L = st.LEVRNG(1, s); L <= st.LEVRNG(2, s); ++L)
          code = std::max(code, pplevd.KOUTCD(4, L));
      }
      const int source = ppcmpd.KCMSRC(c);
      if (ioctrl[13] == 0 && (source == 4 || source == 5)) code = 0;
      if (adjusted(c) == 1) code = 3;
      if (code >= 1) {
        if (first) PPWLIN(ioctrl, -1);
        first = false;
        PPWSRC(ioctrl, code, kPrintResults, c, kRowLayout);
      }
      if (ppcmpd.KCBOUT(c) == 1) {
        const int layout = last > 0 ? ppindt.SNUMFM(st.LEVRNG(1, last)) : ppindt.CNUMFM(c);
        PPWSRC(ioctrl, ioctrl[18], kPrintBankCopy, c, layout);
      }
    }
  });
}

}  // namespace

void generatePropertyTables(std::span<int> ioctrl, TableGeneration& g, MessageCounts& status) {
  const PPSTRD& st = ppstrd;
  const int n = std::clamp(g.streams, 0, kPpStreams);
  // The default range of every level's tables: the case's temperatures. It
  // is set after the data checks, whose set-up clears the level data.
  for (int L = 1; L <= kPpLevels; ++L) {
    pplevd.TRANGE(1, L) = std::min(g.t1, g.t2);
    pplevd.TRANGE(2, L) = std::min(std::max(g.t1, g.t2), kHighestTable);
  }
  g.adjusted.fill(0);
  // Data that failed their checks are not completed: the completion would
  // work from values that are not there.
  if (status(1) > 0) return;
  PPCMPC(ioctrl, ppindt.NCMPIN, ppcmpd.KCMSRC, g.adjusted, status);
  if (status(1) > 0) return;

  // First pass. A stream without levels is only prepared, which reports it.
  for (int s = 1; s <= n; ++s) {
    ppstrd.KSIGOK(s) = 1;
    if (!hasLevels(s)) {
      if (g.prepareFirst) prepareLevel(ioctrl, g, s, 0, status);
      continue;
    }
    for (int L = st.LEVRNG(1, s); L <= st.LEVRNG(2, s); ++L) {
      if (!firstPass(ioctrl, g, s, L, status)) break;
    }
  }
  if (status(1) > 0) return;

  // Second pass. After an error every later level is at most prepared.
  for (int s = 1; s <= n; ++s) {
    ppbudw.PBDLST = 0.0f;
    if (!hasLevels(s)) {
      if (!g.prepareFirst) prepareLevel(ioctrl, g, s, 0, status);
      continue;
    }
    for (int L = st.LEVRNG(1, s); L <= st.LEVRNG(2, s); ++L) {
      if (!g.prepareFirst) prepareLevel(ioctrl, g, s, L, status);
      if (status(1) > 0) break;
      secondPass(ioctrl, g, s, L, status);
    }
  }
}

// Steps: the output control record and the banner; the callers' streams in
// the package's order with their pressures and compositions; the data checks;
// the table generation; the component listing; the closing heading and the
// clean-case line of the scratch pad.
void PPDRIV(DriverControl& ctl, int ncrows, int nstr, std::span<const int> basis,
            std::span<const float> amount, std::span<const float> pstr, float t1, float t2,
            std::string_view caller, MessageCounts& status) {
  status.fill(0);
  IoControl io = outputControl(ctl);
  for (int k = 1; k <= 7; ++k)
    ppcntl.ICTLC(k) = io(k);
  const int n = ctl(6) == 0 || ctl(6) > kPpStreams ? kPpStreams : std::max(ctl(6), 0);

  printoutOnly(io, [&] {
    const std::span<const int> config(&io(8), 12);
    PPMSGW(io, kPpNotice, 1, 0, 0.0f, fixedText(caller, 5), 12, config, {}, status);
  });

  TableGeneration g;
  g.streams = n;
  g.t1 = t1;
  g.t2 = t2;
  g.prepareFirst = ctl(9) == 0;
  g.surfaceTension = ctl(13);
  g.pressure.fill(0.0f);
  g.basis.fill(0);
  g.amount.fill(0.0f);
  g.range.fill(0.0f);
  const int rows = std::min(std::max(ncrows, 0), kPpComponents);
  for (int s = 1; s <= n; ++s) {
    const int from = ctl(7) == 1 ? nstr - s + 1 : s;
    const bool given = s <= nstr && from >= 1;
    const auto at = [](auto span, std::size_t k) { return k < span.size() ? span[k] : 0; };
    float p = given ? at(pstr, static_cast<std::size_t>(from - 1)) : 0.0f;
    if (p < 0.1f) {
      p = 1.0e5f;
      message(io, kPpError, 16, s, 0.0f, {}, status);
    }
    g.pressure(s) = p;
    if (!given) continue;
    g.basis(s) = at(basis, static_cast<std::size_t>(from - 1));
    for (int j = 1; j <= rows; ++j) {
      g.amount(j, s) = at(amount, static_cast<std::size_t>((from - 1) * ncrows + j - 1));
    }
  }

  PPSTRM(io, g.basis, ctl(14), n, g.pressure, status);
  PPCOMP(io, ctl, status);
  generatePropertyTables(io, g, status);
  listComponents(io, g.adjusted);

  printoutOnly(io, [&] { message(io, kPpNotice, status(1) == 0 ? 2 : 3, 0, 0.0f, {}, status); });
  if (status(1) == 0 && status(3) == 0 && io(2) > 0) {
    static const Layout kClean(R"L(" *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS")L");
    writeFormatted(io(2), kClean);
  }
  if (ctl(4) == 1) {
    ctl(11) = io(4);
    ctl(12) = io(5);
  }
}

}  // namespace keld::engine
