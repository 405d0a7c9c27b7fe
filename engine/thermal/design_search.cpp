/*
 * Sizes a heat exchanger design from a few candidate tube lengths. MDXPER first searches the
 * X-side flow whose bundle drop meets the allowed drop and fixes the X-side coefficient in shared
 * data. MDTPER then rates four candidates through MDTPGF, which marches along the tube in steps,
 * MDTSTP giving the heat balance of a step and element() its coefficients and pressure gradient.
 * MDTFIT turns the four results into power laws of mass flux, left in udesgn with the averaged
 * coefficient ratios. Data passes mostly through shared blocks, and a status other than 2 ends the
 * work.
 */
#include "engine/thermal/design_search.h"

#include <algorithm>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/cxsf05.h"
#include "engine/propcalc/pptint.h"
#include "engine/thermal/design_printout.h"
#include "engine/thermal/element_geometry.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/materials.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/property_table_range.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/xside_row_pressure.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kQuarterPi = 0.7853975f;
constexpr int kTemperature = 3;  // unit kinds of message values
constexpr int kPressure = 4;
constexpr int kNoStepPossible = 4031;
constexpr int kNoHeatLoad = 5508;
constexpr int kSearchLimit = 6012;
constexpr int kPropertyFailure = 6013;
constexpr int kNoXsideDrop = 6014;
constexpr int kNoDesignLaw = 6015;
// Shared by two loops that count differently: MDTPGF runs 39 marches before message 3515, since
// its counter stands at 2 on the first, while MDTPER runs rounds 0 to 40.
constexpr int kMaxAttempts = 40;

// The defaults are the real routines. MDTPGF itself is reached through this table, so MDTPER can
// be run with a substitute for a whole candidate.
DesignCallees defaultCallees() {
  DesignCallees c;
  c.mdtpgf = MDTPGF;
  c.qacalc = QACALC;
  c.pxtube = PXTUBE;
  c.pptint = PPTINT;
  return c;
}

bool lineprinterOpen() { return platform::isOpen(qdvice.MLNPRQ); }
bool printing() { return qdvice.MWOUTQ >= 2 && lineprinterOpen(); }

void reserve(int lines) { engineSeams().WRTHDR(lines, 1, 0); }

void print(const char* layout, const FmtValues& values) {
  writeFormatted(qdvice.MLNPRQ, Layout(layout), values);
}

// The tube-side temperature (mode 2) or enthalpy (mode 1) at pressure p; false
// (with message 6013 for the tube side) when the tables fail.
bool tubeState(int mode, float p, float& t, float& h, float& x, int& status) {
  float w = 0.0f;
  int flag = 0;
  streamTableServices().PPTVAL(1, 0, mode, p, t, h, x, w, flag);
  // A clear flag is not enough: the tables can hand back a value that is not finite, which would
  // otherwise spread through the march without a message. The last item of the message is the
  // stream's side, 1 here and 2 in xsideState.
  if (flag == 0 && std::isfinite(t) && std::isfinite(h)) return true;
  raiseStatusMessage(kPropertyFailure, status, {}, {1});
  return false;
}

// The X-side enthalpy from the temperature (mode 1) or the temperature from
// the enthalpy (mode 2) of the dry X-side stream.
bool xsideState(int mode, float p, float& h, float& t, int& status) {
  float hdew = 0.0f;
  float tdew = 0.0f;
  int st = 2;
  XXTHG(0.0f, p, h, t, hdew, tdew, qcntrl.JPHARQ, mode, st);
  if (st == 2 && std::isfinite(h) && std::isfinite(t)) return true;
  if (st == 1) {
    // XXTHG has printed its own message.
    status = 1;
    return false;
  }
  raiseStatusMessage(kPropertyFailure, status, {}, {2});
  return false;
}

int layoutFor(int JLYTUQ) {
  // The two pairs of codes change places: 1 becomes 3 and 3 becomes 1, 2 becomes 4 and 4 becomes
  // 2. Any other code gives 0.
  switch (JLYTUQ) {
  case 1: return 3;
  case 2: return 4;
  case 3: return 1;
  case 4: return 2;
  default: return 0;
  }
}

// The element at the tube-side state (P, h), X-side state (Pa, Ta), into row
// `row` of the design table.
struct ElementCall {
  StepTable elem;
  StepMarks marks;
  ElementResults out;
};

bool element(float GFTSI, float Pa, float P, float h, float Ta, float& ZDTUS, int row,
             DesignTable& table, ElementCall& e, int& status) {
  // ZDTUS is a reference handed on to qacalc, so the callers pass a copy of their step length and
  // the march keeps its own. Column 8 is left out of the copying below because storeRow fills it,
  // and column 9 because MDTSTP does.
  ElementInputs in;
  in.GFTSR = GFTSI;
  in.GHARL = 0.0f;
  in.GXARL = 1.0f;
  in.PSARL = Pa;
  in.PSTSL = P;
  in.SHTSL = h;
  in.TTARL = Ta;
  in.JCNVG = 1;
  in.JDTSW = 1;
  in.JITMX = 1;
  in.KTSPS = 1;
  in.KTUGM = 1;
  in.KTUGT = 1;
  in.KTURW = 1;
  in.KTUSP = row;
  in.KTUSPI = -1;  // no pass-entry row of the marching
  in.KTUSPO = qgtube.NTUSPQ;
  in.tubesInGroup = 1.0f;
  designCallees().qacalc(in, ZDTUS, e.elem, e.marks, e.out, status);
  if (status != 2) return false;
  // The element's columns; 7 and 11 (pressure and temperature) are the
  // design's own.
  for (int c = 2; c <= 19; ++c)
    if (c != 7 && c != 8 && c != 9 && c != 11) table(row, c) = e.elem(row, c);
  return true;
}

// The heated length of the candidates' elements, for as long as the search
// lives (the elements of any other calculation take the tube's own): the
// length of one pass of the candidate, for its path runs pass by pass from
// header to header, each mixing the stream. The longest candidate has passes
// of the longest tube, the shortest of the shortest; the two between take a
// pass length in proportion to their path length between those two.
class CandidateLengthScope {
 public:
  CandidateLengthScope() = default;
  // Copying is barred because the destructor resets a shared value: the end of a copy would clear
  // the candidate length while the search still needs it.
  CandidateLengthScope(const CandidateLengthScope&) = delete;
  CandidateLengthScope& operator=(const CandidateLengthScope&) = delete;
  ~CandidateLengthScope() { candidateHeatedLength() = 0.0f; }
  // Candidate c of path length L; L1 and L2 those of candidates 1 and 2.
  void set(int c, float L, float L1, float L2) {
    const QDESGN& dq = qdesgn;
    // Without a usable spread between L1 and L2 the pass stays the whole path. For candidate 1
    // neither L1 nor L2 is read, so it can be set before the length of candidate 2 is known;
    // candidates 3 and 4 need both.
    float pass = L;
    if (c == 1) {
      pass = dq.ZDTDMQ;
    } else if (c == 2) {
      pass = dq.ZDTDNQ;
    } else if (L1 - L2 > 1.0e-5f) {
      // With longest tube 6, shortest 2, L1 = 24 and L2 = 4, a path of 14 lies halfway, so its
      // pass is 2 + 4 * 10 / 20 = 4.
      pass = dq.ZDTDNQ + (dq.ZDTDMQ - dq.ZDTDNQ) * (L - L2) / (L1 - L2);
    }
    // A pass is held to at most the path itself, and a tube length that was not given falls back
    // to the whole path.
    candidateHeatedLength() = pass > 1.0e-5f ? std::min(pass, L) : L;
  }
};

}  // namespace

DesignCallees& designCallees() {
  // One table for the whole program, built at first use. The reference is writable: a replaced
  // entry stays in force for later calls until resetDesignCallees puts the defaults back.
  static DesignCallees c = defaultCallees();
  return c;
}

void resetDesignCallees() { designCallees() = defaultCallees(); }

// ---------------------------------------------------------------------------
// X-side design flow.

void MDXPER(int& status) {
  const float W = uarinl.GHARIU;
  const float P = uarinl.PSARIU;
  const float T = uarinl.TTARIU;
  const float PDBNOR = qdesgn.PDXDBQ;
  // The search runs in logarithms of the drop: a drop that is not positive
  // cannot be searched for.
  if (!(PDBNOR > 0.0f)) {
    raiseStatusMessage(kNoXsideDrop, status);
    return;
  }
  const double LN = std::log10(static_cast<double>(PDBNOR));
  float rho = 0, rhoL = 0, cp = 0, cpL = 0, mu = 0, muL = 0, k = 0, kL = 0;
  AIRPRP(W, P, T, rho, rhoL, cp, cpL, mu, muL, k, kL, qcntrl.JPHARQ, status);
  if (status != 2) return;
  udesgn.GDXDIU = rho;
  udesgn.CPXDIU = cp;
  const float rows = static_cast<float>(qgbund.NTURWQ);
  // The bundle drop at flow g; false (6014) when it is not positive.
  auto bundleDrop = [&](float g, float& drop) {
    float row = 0.0f;
    designCallees().pxtube(g, W, P, T, row, 1, 1, 1, status);
    if (status != 2) return false;
    drop = rows * row;
    if (drop > 0.0f && std::isfinite(drop)) return true;
    raiseStatusMessage(kNoXsideDrop, status);
    return false;
  };
  // The search starts from flows 1 and 3, whose logarithms are Lg1 = 0 and Lg2. In logarithms a
  // power law is a straight line: for a drop of 2 * g**1.8 and a target of 200, the first step
  // gives Lnew = 0.4771 * 2 / 0.8588 = 1.111, a flow of 12.9, which already meets the target.
  float g = 1.0f;
  float p1 = 0.0f;
  if (!bundleDrop(g, p1)) return;
  double Lg1 = 0.0;
  double Lp1 = std::log10(static_cast<double>(p1));
  double Lg2 = std::log10(3.0);
  float g2 = 3.0f;
  double LgH = 0.0, LpH = 0.0;
  bool bracketed = false;
  float PDBNR2 = p1;
  int IITDES = 0;
  // At least one pass is made, even if flow 1 already meets the target, because the second point
  // is needed for a slope. The search ends within 0.5 per cent of the wanted drop or when the
  // iteration limit is passed.
  while (IITDES == 0 ||
         (IITDES <= qcntrl.IITOLQ && std::fabs(PDBNOR - PDBNR2) / PDBNOR > 0.005f)) {
    ++IITDES;
    g = g2;
    if (!bundleDrop(g, PDBNR2)) return;
    const double Lp2 = std::log10(static_cast<double>(PDBNR2));
    double Lnew = 0.0;
    bool formed = false;
    // The straight line through the lower point and the latest trial, solved for the target. It
    // gives false when both have the same drop, since the division has no meaning then.
    auto lower = [&] {
      const double d = Lp2 - Lp1;
      if (d == 0.0) return false;
      Lnew = Lg1 + (Lg2 - Lg1) * (LN - Lp1) / d;
      return true;
    };
    if (!bracketed) {
      formed = lower();
      if (!formed) {
        // Two flows with one drop: the target at the first trial flow ends
        // the search with that flow; any other target cannot be reached.
        if (LN == Lp1) {
          g = g2 = static_cast<float>(std::pow(10.0, Lg1));
          PDBNR2 = p1;
          break;
        }
        raiseStatusMessage(kNoStepPossible, status, {}, {IITDES});
        break;
      }
      // A proposal below the latest trial means the trial overshot, so it becomes the upper end of
      // the bracket. Otherwise the trial becomes the new lower point and the search goes on
      // upwards.
      if (Lnew < Lg2) {
        LgH = Lg2;
        LpH = Lp2;
        bracketed = true;
      } else {
        Lg1 = Lg2;
        Lp1 = Lp2;
      }
    } else {
      // The latest trial's drop lies at least as far from the lower point as the target does, so
      // the target is sought between those two and the trial becomes the upper end. In the other
      // case it is sought between the trial and the old upper end.
      if (std::fabs(Lp2 - Lp1) >= std::fabs(LN - Lp1)) {
        formed = lower();
        if (formed) {
          LgH = Lg2;
          LpH = Lp2;
        }
      } else if (LpH != Lp2) {
        Lnew = LgH - (LgH - Lg2) * (LpH - LN) / (LpH - Lp2);
        formed = true;
        Lg1 = Lg2;
        Lp1 = Lp2;
      }
      if (!formed) {
        // One drop at two points of the bracket: halve it.
        if ((Lp2 - LN) * (LpH - LN) > 0.0) {
          LgH = Lg2;
          LpH = Lp2;
        } else {
          Lg1 = Lg2;
          Lp1 = Lp2;
        }
        Lnew = 0.5 * (Lg1 + LgH);
      }
    }
    // Keeps the power of ten below within the range of a float. Written as a negated comparison it
    // also stops a proposal that is not a number.
    if (!(std::fabs(Lnew) < 30.0)) {
      raiseStatusMessage(kNoStepPossible, status, {}, {IITDES});
      break;
    }
    Lg2 = Lnew;
    g2 = static_cast<float>(std::pow(10.0, Lnew));
  }
  if (IITDES > qcntrl.IITOLQ) raiseStatusMessage(kSearchLimit, status, {}, {IITDES});
  const float across = qgtube.YDTUPQ * qgtube.ZDTUSQ;
  // g2 is the flow refined once more from the last trial, whereas the coefficient further down
  // uses g, the flow whose drop was really evaluated. Within the tolerance of the search the two
  // lie close together.
  udesgn.GXXDMU = across > 0.0f ? g2 / across : 0.0f;

  // The X-side coefficient at the last evaluated flow, with the fin data of
  // fin type 1 in the correlation package's fin record.
  const QGTUBE& gt = qgtube;
  if (!(k > 0.0f)) {
    raiseStatusMessage(kPropertyFailure, status, {}, {2});
    return;
  }
  const float Pr = cp * mu / k;
  const int layout = layoutFor(gt.JLYTUQ);
  float ARTUS = 0.0f, perLength = 0.0f, zdtus = gt.ZDTUSQ;
  int group = 1;
  QGEOMS(1, ARTUS, perLength, group, zdtus);
  const float D = gt.DITUEQ(1);
  const float area = gt.ACBNSQ(1);
  const int type = gt.JTPFNQ(1);
  float h = 0.0f;
  float exponent = 0.0f;
  if (type == 8 || type == 10) {
    CXSF05(1, g, area, Pr, Pr, D, k, mu, layout, qgbund.NTURWQ, h, exponent);
    udesgn.HTXDBU = h;
    if (type == 10) {
      const float hb = h;
      float hl = 0.0f;
      CXSF04(hl, hb, g, area, mu, k, Pr, layout, exponent);
      float eta = 1.0f;
      CXSF02(hl, gt.CNEXMQ(1), eta);
      CXSF01(hl, eta, gt.DIFNTQ(1), hb, udesgn.HTXDBU);
    }
  } else {
    // Fin types 1 to 6 share code 3, type 7 takes 4 and type 9 takes 10; the remaining types are
    // moved down by six, so type 11 gives 5.
    const int code = type <= 6 ? 3 : type == 7 ? 4 : type == 9 ? 10 : type - 6;
    // The conductivity is looked up from the material only when none is set. It is written to the
    // shared block, and gt refers to that same block, so the calls below see the new value.
    if (gt.CNEXMQ(2) <= 1e-5f) {
      int diagnostic = 0;
      MATPRP(gt.JEXMTQ(2), 2, kMaterialConductivity, T, qgtube.CNEXMQ(2), diagnostic);
    }
    float height = 0.0f;
    float thickness = 0.0f;
    CXSF03(g, area, rho, mu, cp, Pr, D, layout, height, thickness, T, T, gt.CNEXMQ(2), h, exponent,
           code, qcntrl.JSWXSQ);
    // The object has to live through both calls that follow; it ends with this block, so the
    // effective fin dimensions do not reach later calculations.
    const FinDimensionsOverride effective(height, thickness);
    float eta = 1.0f;
    CXSF02(h, gt.CNEXMQ(2), eta);
    CXSF01(h, eta, D, 0.0f, udesgn.HTXDBU);
  }
  // The design tube takes this coefficient as the fixed X-side coefficient
  // of fin type 1 (form 4 of the user's X-side data).
  qpbund.JHIXSQ(1) = 4;
  qpbund.HTARFQ(3) = udesgn.HTXDBU;
  reserve(4);
  if (printing()) {
    print(R"L(/, 1X, "S/R MDXPER - DESIGN RESULTS", /, 1X, "    IITDES     GXXDMU      GDARI     PDBNR2     PDBNOR     HTXDBU", /, 1X, I10, 1P, 5E11.4)L",
          {IITDES, udesgn.GXXDMU, rho, PDBNR2, PDBNOR, udesgn.HTXDBU});
  }
}

// ---------------------------------------------------------------------------
// One design step.

void MDTSTP(DesignStep& s, DesignTable& table, int& status) {
  // SHTS2 and TTAR2 are both input and result: on entry they are the estimate of the step end,
  // used for the mean temperatures, and ends() overwrites them. The caller therefore runs the step
  // again with better end values to settle it.
  float Ha1 = 0.0f;
  float ta1 = s.TTAR1;
  if (!xsideState(1, s.PSAR, Ha1, ta1, status)) return;
  float T1 = 0.0f, h = s.SHTS1, x = 0.0f;
  if (!tubeState(2, s.PSTS1, T1, h, x, status)) return;
  const float Tam = 0.5f * (s.TTAR1 + s.TTAR2);
  float hm = 0.5f * (s.SHTS1 + s.SHTS2);
  float Tm = 0.0f;
  if (!tubeState(2, 0.5f * (s.PSTS1 + s.PSTS2), Tm, hm, x, status)) return;
  const float dT = Tm - Tam;
  float U = 0.5f * (s.HUAR1 + s.HUAR2);
  const float dh = s.SHTS2 - s.SHTS1;
  // A step that crosses a phase boundary weights the two coefficients by the enthalpy on each
  // side. From 100 to 80 with the boundary at 95 and coefficients 50 and 30, U = (-5 * 50 - 15 *
  // 30) / -20 = 35 instead of the mean 40. With equal end enthalpies, as on a first pass, the
  // plain mean stays.
  if (qcntrl.JPHTSQ == 2 && std::fabs(dh) > 1e-5f) {
    auto between = [&](float hb) {
      return (hb - s.SHTS1) * (hb - s.SHTS2) < 0.0f;
    };
    if (between(s.SHTSB))
      U = ((s.SHTSB - s.SHTS1) * s.HUAR1 + (s.SHTS2 - s.SHTSB) * s.HUAR2) / dh;
    if (between(s.SHTSD))
      U = ((s.SHTSD - s.SHTS1) * s.HUAR1 + (s.SHTS2 - s.SHTSD) * s.HUAR2) / dh;
  }
  if (s.factorCode == 1) U *= 0.5f;
  if (s.factorCode == 2) U *= 0.8f;
  if (!(s.GFARS > 0.0f) || !(s.GFTSI > 0.0f)) {
    raiseStatusMessage(kNoHeatLoad, status);
    return;
  }
  // The X-side gains what the tube side loses; marching from the tube inlet,
  // the X-side enthalpy rises along the march when it flows the same way
  // (co-current, JFOTSQ = 2) and falls when it flows against it.
  const float sign = qgunit.JFOTSQ == 2 ? 1.0f : -1.0f;
  float T2 = 0.0f;
  // Puts the heat Q into both balances and finds the end temperatures. Each trial must go through
  // here, because s.SHTS2, s.TTAR2 and T2 are to belong to the same Q when the search for Q stops.
  auto ends = [&](float Q) {
    float Ha2 = Ha1 + sign * Q / s.GFARS;
    s.SHTS2 = s.SHTS1 - Q / s.GFTSI;
    if (!xsideState(2, s.PSAR, Ha2, s.TTAR2, status)) return false;
    float hh = s.SHTS2;
    return tubeState(2, s.PSTS2, T2, hh, x, status);
  };
  // Too much heat in one step drives the end temperatures past each other. Co-current with T1 =
  // 400, T2 = 350 and TTAR2 = 360, the X-side end is 40 from T1 but the tube end 50, so the
  // streams have crossed.
  auto crossed = [&] {
    return std::fabs(s.TTAR2 - T1) < std::fabs(T2 - T1) ||
           std::fabs(T2 - s.TTAR1) < std::fabs(s.TTAR2 - s.TTAR1);
  };
  float Q = U * s.area * dT;
  if (!ends(Q)) return;
  if (crossed()) {
    // Halves the interval between no heat and the first estimate: high is the smallest heat known
    // to cross, low the largest known not to. Starting previous at zero makes the first relative
    // change 1, so the loop is entered; it stops once Q moves by 1 per cent or less.
    float high = Q;
    float low = 0.0f;
    float previous = 0.0f;
    for (int i = 0; i < 100 && std::fabs(Q) > 1e-5f && std::fabs((Q - previous) / Q) > 0.01f;
         ++i) {
      previous = Q;
      Q = 0.5f * (high + low);
      if (!ends(Q)) return;
      if (crossed()) {
        high = Q;
      } else {
        low = Q;
      }
    }
  }
  if (s.JITMX == 1 && s.JCNVG != 2) {
    // Column 9 keeps this heat, as neither element() nor storeRow writes it. Column 11 is
    // provisional: storeRow later replaces it with the element's own temperature.
    table(s.step, 9) = Q;
    table(s.step, 11) = T2 - 273.15f;
  }
}

// ---------------------------------------------------------------------------
// One candidate.

void MDTPGF(const CandidateStreams& st, FArray<float, 3>& ZDTDL, int ILEN, float& GFTSI,
            CandidateResult& out, bool fixedLength, bool& retry, int& status) {
  // Static storage is shared by all calls, so two calls must not overlap. The table is cleared for
  // each attempt, and e holds just the latest element, which is why the inlet results are copied
  // out of it.
  static DesignTable table;
  static ElementCall e;
  const QGTUBE& gt = qgtube;
  const bool coCurrent = qgunit.JFOTSQ == 2;
  const int steps = gt.NTUSPQ;
  if (qmontr.JMNTRQ(23) == 1) {
    writeTraceBlock("S/R MDTPGF - INPUT DATA",
                    {{"GDTSI", st.GDTSI}, {"PSTSI", st.PSTSI}, {"PSTSO", st.PSTSO},
                     {"SHTSI", st.SHTSI}, {"SHTSO", st.SHTSO}, {"TTARI", st.TTARI},
                     {"TTARO", st.TTARO}, {"ZDTDL1", ZDTDL(1)}, {"GFTSI", GFTSI},
                     {"DITUEQ", gt.DITUEQ(1)}, {"ZDTUSQ", gt.ZDTUSQ}},
                    {{"ILEN", ILEN}, {"NTUSPQ", steps}, {"JFOTSQ", qgunit.JFOTSQ}});
  }
  retry = false;
  out.ZDTUC = 0.0f;
  const float duty = std::fabs(st.SHTSO - st.SHTSI);
  const float airRise = st.SHARO - st.SHARI;
  // Both differences are divisors further on: duty scales the distance to the outlet state and
  // airRise gives the X-side flow.
  if (!(duty > 0.0f) || airRise == 0.0f) {
    raiseStatusMessage(kNoHeatLoad, status);
    return;
  }
  // The smallest temperature difference a counter-current march may come down to is a tenth of
  // that between the tube outlet and the X-side inlet: 320 against 300 allows 2 degrees.
  const float approach = std::fabs(st.TTTSO - st.TTARI) / 10.0f;
  int attempt = 1;
  for (;;) {
    ++attempt;
    if (attempt > kMaxAttempts) {
      raiseStatusMessage(3515, status, {}, {attempt});
      if (status != 2) return;
    }
    // Less flow needs less length for the same change of state. With `shorten` the wanted length
    // and both its limits also shrink by 1.1; they belong to the caller, so the change outlives
    // this call.
    auto newAttempt = [&](float flowFactor, bool shorten) {
      GFTSI /= flowFactor;
      if (shorten)
        for (int i = 1; i <= 3; ++i)
          ZDTDL(i) /= 1.1f;
      out.ZDTUC = 0.0f;
    };
    // The X-side flow follows from the heat balance, so the X-side goes through its full enthalpy
    // change just as the tube side reaches SHTSO. With a tube-side drop of 200, GFTSI = 0.1 and a
    // rise of 20, Ga is 1. It has to be formed again whenever GFTSI changes.
    const float Ga = (st.SHTSI - st.SHTSO) * GFTSI / airRise;
    upunit.GFARBU = static_cast<float>(steps) * Ga;
    // The march starts at the tube inlet, which in counter-current flow is where the X-side
    // leaves, so it begins there with the X-side outlet state. The X-side pressure is held at this
    // value for all steps.
    const float Pa = coCurrent ? st.PSARI : st.PSARO;
    const float TaIn = coCurrent ? st.TTARI : st.TTARO;
    float z = gt.ZDTUSQ;
    // Cleared so that rows of a longer earlier attempt cannot remain behind the last step of this
    // one.
    table = DesignTable{};
    if (!element(GFTSI, Pa, st.PSTSI, st.SHTSI, TaIn, z, 0, table, e, status)) return;
    const ElementResults inlet = e.out;
    auto storeRow = [&](int row, float P, float h, float Ta, const ElementResults& r, float grad) {
      table(row, 0) = Ga;
      table(row, 7) = P / 100000.0f;
      table(row, 8) = Pa / 100000.0f;
      table(row, 11) = r.TTTSL - 273.15f;
      table(row, 12) = r.XGTSL;
      table(row, 20) = grad;
      table(row, 21) = (1.0f - r.XGTSL) * GFTSI;
      table(row, 22) = r.XGTSL * GFTSI;
      table(row, 23) = Ta - 273.15f;
      table(row, 24) = h;
    };
    storeRow(0, st.PSTSI, st.SHTSI, TaIn, inlet, inlet.PGTSL);
    // The step start.
    float P1 = st.PSTSI, h1 = st.SHTSI, Ta1 = TaIn, U1 = inlet.HUARB, grad1 = inlet.PGTSL;
    float hb = inlet.SHTSB, hd = inlet.SHTSD;
    bool restart = false;
    bool done = false;
    float s = gt.ZDTUSQ;
    int n = 0;
    for (n = 1; !done; ++n) {
      // The steps ran out before the outlet state was reached: the flow is too large for the
      // table, so it is lowered and the march starts again from the inlet.
      if (n > steps) {
        newAttempt(1.4f, false);
        restart = true;
        break;
      }
      s = gt.ZDTUSQ;
      float P2 = P1 + s * grad1;
      float h2 = h1, Ta2 = Ta1, U2 = U1, grad2 = grad1;
      bool shortened = false;
      DesignStep ds;
      float D = 0.0f;
      // Each pass solves the heat balance twice, with the coefficient and pressure at the step end
      // renewed in between from the element. Another pass follows only when the step ran beyond
      // the outlet state, and the limit of 20 keeps the cutting finite.
      for (int pass = 0;; ++pass) {
        ds = DesignStep{};
        ds.area = gt.DITUEQ(1) * kPi * s;
        ds.GFARS = Ga;
        ds.GFTSI = GFTSI;
        ds.HUAR1 = U1;
        ds.HUAR2 = U2;
        ds.PSAR = Pa;
        ds.PSTS1 = P1;
        ds.PSTS2 = P2;
        ds.SHTSB = hb;
        ds.SHTSD = hd;
        ds.SHTS1 = h1;
        ds.TTAR1 = Ta1;
        ds.SHTS2 = h2;
        ds.TTAR2 = Ta2;
        ds.step = std::min(n, 100);
        MDTSTP(ds, table, status);
        if (status != 2) return;
        float zs = s;
        if (!element(GFTSI, Pa, P2, ds.SHTS2, ds.TTAR2, zs, ds.step, table, e, status)) return;
        U2 = e.out.HUARB;
        grad2 = e.out.PGTSL;
        P2 = P1 + (grad1 + grad2) * s / 2.0f;
        zs = s;
        if (!element(GFTSI, Pa, P2, ds.SHTS2, ds.TTAR2, zs, ds.step, table, e, status)) return;
        ds.HUAR2 = e.out.HUARB;
        MDTSTP(ds, table, status);
        if (status != 2) return;
        h2 = ds.SHTS2;
        Ta2 = ds.TTAR2;
        D = (st.SHTSO - h2) / duty;
        // D is the remaining part of the duty, with the sign telling the side. When cooling from
        // 500 to 300, an end enthalpy of 299 gives D = 1 / 200 = 0.005, beyond the tolerance of
        // 0.001, so the step has gone too far.
        const bool passed = (D > 0.001f && st.TTTSI > st.TTARI) || (D < -0.001f && st.TTTSI < st.TTARI);
        if (!passed || pass >= 20 || h2 == h1) break;
        // The outlet state lies inside the step: cut the step at it.
        s = (st.SHTSO - h1) * s / (h2 - h1);
        shortened = true;
      }
      const bool last = std::fabs(D) <= 0.001f;
      if (last) {
        float zs = s;
        if (!element(GFTSI, Pa, P2, h2, Ta2, zs, ds.step, table, e, status)) return;
        // With steps of 0.1, a march that ends in step 81 cut to 0.05 has reached 80 * 0.1 + 0.05
        // = 8.05.
        out.ZDTUC = shortened ? static_cast<float>(n - 1) * gt.ZDTUSQ + s
                              : static_cast<float>(n) * gt.ZDTUSQ;
        P2 = P1 + (grad1 + e.out.PGTSL) * s / 2.0f;
      }
      // A pressure under half the wanted outlet pressure shows that the flow is far too high. The
      // march is given up here, before the properties are asked for at such a pressure.
      if (P2 < st.PSTSO / 2.0f) {
        newAttempt(1.4f, true);
        restart = true;
        break;
      }
      // The element is evaluated once more at the final end state, so the stored row and the start
      // values of the next step belong to the same pressure and enthalpy.
      float zs = s;
      if (!element(GFTSI, Pa, P2, h2, Ta2, zs, ds.step, table, e, status)) return;
      storeRow(ds.step, P2, h2, Ta2, e.out, e.out.PGTSL);
      if (!coCurrent && std::fabs((e.out.TTTSL) - Ta2) < approach) {
        // The streams have come too close. Normally the caller is asked to lower the X-side outlet
        // temperature and start over; once it has given that up for this candidate, fixedLength is
        // set and the flow and length are reduced here instead.
        if (!fixedLength) {
          retry = true;
          return;
        }
        newAttempt(1.4f, true);
        restart = true;
        break;
      }
      P1 = P2;
      h1 = h2;
      Ta1 = Ta2;
      hb = e.out.SHTSB;
      hd = e.out.SHTSD;
      U1 = e.out.HUARB;
      grad1 = e.out.PGTSL;
      done = last;
    }
    if (restart) continue;
    // The loop still counts up after the step that set `done`, so the last step filled is n - 1.
    const int N = n - 1;
    // Element 2 of ZDTDL is the upper limit and element 3 the lower. A length outside them
    // corrects the flow in proportion: 25 reached where 20 is wanted multiplies the flow by 0.8.
    if (ZDTDL(3) <= out.ZDTUC && out.ZDTUC <= ZDTDL(2)) {
      const float d = gt.DITUIQ(1);
      const float velocity = GFTSI / (st.GDTSI * kQuarterPi * d * d);
      out.GXTS = velocity * st.GDTSI;
      DesignAverages a;
      // A candidate whose inlet velocity lies below the search's own
      // smallest velocity is no design to offer: its averages still give
      // the laws their point, but it is not printed as a design.
      const bool asDesign = !(velocity < qdesgn.VUTDNQ);
      WRTDES(table, out.GXTS, N, velocity, out.ZDTUC, gt.ZDTUSQ, s, ILEN, a, asDesign);
      out.HTTDC = a.HTTDC;
      out.HUTXO = a.HUTXO;
      out.HUTXV = a.HUTXV;
      out.HUTXL = a.HUTXL;
      out.HUTXT = a.HUTXT;
      out.PGTSAV = a.PGTSAV;
      if (qmontr.JMNTRQ(23) == 1) {
        writeTraceBlock("S/R MDTPGF - OUTPUT DATA",
                        {{"GFTSI", GFTSI}, {"GXTS", out.GXTS}, {"HTTDC", out.HTTDC},
                         {"PGTSAV", out.PGTSAV}, {"ZDTUC", out.ZDTUC}},
                        {{"IERFTL", status}});
      }
      return;
    }
    if (out.ZDTUC > 0.0f) {
      GFTSI = GFTSI * ZDTDL(1) / out.ZDTUC;
    } else {
      newAttempt(1.4f, false);
    }
  }
}

// ---------------------------------------------------------------------------
// Least squares.

FitResult MDTFIT(int n, const double* u, const double* v, const double* y, const double* sigma2) {
  // Weighted fit of y = a * u + b * v by the normal equations; with u all ones, a is the intercept
  // and b the slope. The points (0, 1) and (1, 3) give D = 1, a = 4 - 3 = 1 and b = 6 - 4 = 2. A
  // variance that is not positive counts as weight 1.
  FitResult r;
  if (n < 2) {
    r.flag = 1;
    return r;
  }
  double Svv = 0, Suv = 0, Suu = 0, Suy = 0, Svy = 0, Syy = 0;
  for (int i = 0; i < n; ++i) {
    const double w = sigma2[i] > 0.0 ? 1.0 / sigma2[i] : 1.0;
    Svv += w * v[i] * v[i];
    Suv += w * u[i] * v[i];
    Suu += w * u[i] * u[i];
    Suy += w * u[i] * y[i];
    Svy += w * v[i] * y[i];
    Syy += w * y[i] * y[i];
  }
  double D = Svv * Suu - Suv * Suv;
  // Points with the same v make the equations singular. The determinant is held away from zero
  // with its sign kept, so the divisions below stay defined.
  if (std::fabs(D) < 1e-20) D = D < 0.0 ? -1e-20 : 1e-20;
  r.a = (Svv * Suy - Suv * Svy) / D;
  r.b = (Suu * Svy - Suv * Suy) / D;
  // Two points fix the line exactly and leave no degree of freedom, so the scatter and the
  // variances keep their initial values; n - 2 would be a zero divisor.
  if (n == 2) return r;
  r.s2 = std::max(0.0, (Syy - r.a * Suy - r.b * Svy) / (n - 2));
  r.varA = Svv * r.s2 / D;
  r.varB = Suu * r.s2 / D;
  r.covAB = -Suv * r.s2 / D;
  const double q = 1.0 / (n - 2);
  // The two-sided 95 per cent Student factor as a closed form in the inverse degrees of freedom:
  // four points give q = 0.5 and about 4.30, and many points tend to 1.96.
  r.t = 1.95996 + (2.36 + 3.2 * q) * q + 5.2 * std::pow(q, 3.84);
  return r;
}

// ---------------------------------------------------------------------------
// The candidates and the design equations.

void MDTPER(int& status) {
  const float savedFlow = upunit.GFARBU;
  const int savedTubes = qgbund.NTURMQ;
  const int savedSteps = qgtube.NTUSPQ;
  // The candidates are rated with one tube and 100 steps and overwrite the X-side flow, so these
  // three shared values must be put back on every way out, by fail() or at the end.
  auto restore = [&] {
    upunit.GFARBU = savedFlow;
    qgbund.NTURMQ = savedTubes;
    qgtube.NTUSPQ = savedSteps;
  };
  auto fail = [&] { restore(); };
  CandidateLengthScope candidateLength;
  qgtube.NTUSPQ = 100;
  const QDESGN& dq = qdesgn;
  UDESGN& u = udesgn;
  const float Pi = utsinl.PSTSIU, Ti = utsinl.TTTSIU;
  const float Po = utsinl.PSTSIU - dq.PDTDMQ, To = utsout.TTTSOU;
  const float Pai = uarinl.PSARIU, Tai = uarinl.TTARIU, Pao = uarinl.PSARIU - dq.PDXDBQ;
  if (To > Ti) {
    raiseStatusMessage(3517, status);
    return fail();
  }
  if (To == Ti) {
    raiseStatusMessage(kNoHeatLoad, status);
    return fail();
  }
  // An X-side inlet at or above the tube-side outlet cannot cool the stream
  // to it (and would lower the X-side outlet temperature without end).
  if (To <= Tai) {
    raiseStatusMessage(3531, status,
                       {{Tai, kTemperature}, {Ti, kTemperature}, {To, kTemperature}}, {},
                       qcntrl.JUNIT(4));
    return fail();
  }
  const float d = qgtube.DITUIQ(1);
  if (!(d > 0.0f) || !(qgtube.DITUEQ(1) > 0.0f)) {
    raiseStatusMessage(kNoDesignLaw, status);
    return fail();
  }
  const bool coCurrent = qgunit.JFOTSQ == 2;
  const float Tao0 = coCurrent ? 0.5f * (Tai + To) : 0.5f * (Tai + Ti);
  float Tao = Tao0;
  bool fixed[5] = {false, false, false, false, false};
  FArray<float, 3> lengths[5];
  bool retry = false;
  int retryOf = 0;
  CandidateResult results[5];
  float F = 0.0f;
  // The four candidates share one X-side outlet temperature. When one of them asks for a lower
  // value, all are rated again, so that the laws are fitted to points of the same conditions.
  for (int round = 0;; ++round) {
    if (round > kMaxAttempts) {
      raiseStatusMessage(3515, status, {}, {round});
      return fail();
    }
    if (retry) {
      // With Tai = 300, To = 320 and a start at 350, each request takes off 5. At 305 the next
      // value would be 300, below the floor of 302, so the candidate is marked fixed and the
      // temperature returns to 350.
      const float lowered = Tao - (To - Tai) / 4.0f;
      if (lowered <= Tai + 2.0f) {
        fixed[retryOf] = true;
        Tao = Tao0;
      } else {
        Tao = lowered;
      }
      retry = false;
    }
    // The X-side outlet temperature the candidates are rated for, on the
    // X-side stream's own property tables.
    if (qcntrl.JPHARQ >= 3) warnBeyondPropertyTables(2, Tao, status);
    CandidateStreams st;
    float t = Ti, hi = 0.0f, xi = 0.0f;
    if (!tubeState(1, Pi, t, hi, xi, status)) return fail();
    t = To;
    float ho = 0.0f, xo = 0.0f;
    if (!tubeState(1, Po, t, ho, xo, status)) return fail();
    float hai = 0.0f, hao = 0.0f;
    float ta = Tai;
    if (!xsideState(1, Pai, hai, ta, status)) return fail();
    ta = Tao;
    if (!xsideState(1, Pao, hao, ta, status)) return fail();
    if (printing()) {
      reserve(4);
      print(R"L(/, 1X, "S/R MDTPER - STREAM CONDITIONS", /, 1X, "      TTARI      TTARO      TTTSI      TTTSO      SHTSI      SHTSO JFOTSQ", /, 1X, 4F11.2, 1P, 2E11.4, I7)L",
            {Tai - 273.15f, Tao - 273.15f, Ti - 273.15f, To - 273.15f, hi, ho, qgunit.JFOTSQ});
    }
    float rhoL = 0.0f, rhoV = 0.0f, r2 = 0, r3 = 0, r4 = 0, r5 = 0;
    int liquid = kPptintDone, vapour = kPptintDone;
    designCallees().pptint(1, 0, 1, Ti, Pi, 1, 0, 0, 0, 0, rhoL, r2, r3, r4, r5, liquid);
    designCallees().pptint(1, 0, 2, Ti, Pi, 1, 0, 0, 0, 0, rhoV, r2, r3, r4, r5, vapour);
    float rho = 0.0f;
    // Two-phase density as for phases moving at one velocity: with xi = 0.2, rhoL = 800 and rhoV =
    // 20 it is 1 / (0.001 + 0.01) = 90.9. It turns velocities into flows, so a density of zero or
    // less ends the search.
    if (xi <= 0.0f) {
      rho = rhoL;
    } else if (xi >= 1.0f) {
      rho = rhoV;
    } else if (rhoL > 0.0f && rhoV > 0.0f) {
      rho = 1.0f / ((1.0f - xi) / rhoL + xi / rhoV);
    }
    if (liquid == kPptintNoTable || vapour == kPptintNoTable || !(rho > 0.0f)) {
      raiseStatusMessage(kPropertyFailure, status, {}, {1});
      return fail();
    }
    u.GDTDIU = rho;
    st.GDTSI = rho;
    st.PSARI = Pai;
    st.PSARO = Pao;
    st.PSTSI = Pi;
    st.PSTSO = Po;
    st.SHARI = hai;
    st.SHARO = hao;
    st.SHTSI = hi;
    st.SHTSO = ho;
    st.TTARI = Tai;
    st.TTARO = Tao;
    st.TTTSI = Ti;
    st.TTTSO = To;

    auto setLengths = [&](int c, float L, float up, float down) {
      // A fixed candidate keeps the lengths that MDTPGF has already shortened; setting them afresh
      // would undo that in each round.
      if (fixed[c]) return;
      lengths[c](1) = L;
      lengths[c](2) = up * L;
      lengths[c](3) = down * L;
    };
    bool restart = false;
    // The order matters: candidate 1 is the longest and 2 the shortest, and 3 and 4 are placed
    // between the lengths those two actually reached. F goes to MDTPGF by reference, so each
    // candidate starts from the flow its predecessor ended with.
    for (int c = 1; c <= 4 && !restart; ++c) {
      switch (c) {
      case 1: {
        setLengths(1, static_cast<float>(dq.NTDPMQ) * dq.ZDTDMQ, 1.2f, 0.9f);
        if (!(lengths[1](1) > 0.0f)) {
          raiseStatusMessage(3511, status);
          return fail();
        }
        // The wanted length takes 80 of the 100 steps. The spare steps let a march reach 1.25
        // times that length, beyond the upper limit of 1.2.
        qgtube.ZDTUSQ = lengths[1](1) / (static_cast<float>(qgtube.NTUSPQ) * 0.8f);
        QDESGN& w = qdesgn;
        // Limits not given come from WXTDNQ and WXTDMQ as the square root of value over density,
        // 400 at density 100 giving 2, or else from fixed defaults. They stay in qdesgn, where
        // MDTPGF reads the lower one to decide whether a candidate is printed.
        if (w.VUTDNQ < 1e-5f) w.VUTDNQ = w.WXTDNQ > 1e-5f ? std::sqrt(w.WXTDNQ / rho) : 1.0f;
        if (w.VUTDMQ < 1e-5f) w.VUTDMQ = w.WXTDMQ > 1e-5f ? std::sqrt(w.WXTDMQ / rho) : 100.0f;
        F = rho * (w.VUTDNQ + w.VUTDMQ) / 2.0f * kQuarterPi * d * d;
        qgbund.NTURMQ = 1;
        break;
      }
      case 2: {
        setLengths(2, static_cast<float>(dq.NTDPNQ) * dq.ZDTDNQ, 1.1f, 0.8f);
        const float L = lengths[2](1);
        if (!(L > 0.0f)) {
          raiseStatusMessage(3511, status);
          return fail();
        }
        qgtube.ZDTUSQ = L / 80.0f;
        // The shortest candidate must stay clearly below the longest, or the points lie too close
        // together to carry a law.
        if (1.2f * L > u.ZDTDLU(4)) {
          raiseStatusMessage(3514, status, {{dq.PDTDMQ, kPressure}});
          return fail();
        }
        F = F * L / u.ZDTDLU(4);
        break;
      }
      default: {
        const float first = u.ZDTDLU(1);
        const float span = u.ZDTDLU(4) - first;
        // Two reached lengths of 5 and 20 put candidate 3 at 10 and candidate 4 at 15. The flow is
        // scaled from slot c - 2, which holds the candidate rated just before in the case of 4,
        // and candidate 2 in the case of 3.
        setLengths(c, first + static_cast<float>(c - 2) * span / 3.0f, 1.1f, 0.9f);
        const float L = lengths[c](1);
        qgtube.ZDTUSQ = L / 80.0f;
        F = F * L / u.ZDTDLU(c - 2);
        break;
      }
      }
      if (qmontr.JMNTRQ(23) == 1) writeTraceBlock("S/R MDTPER - CANDIDATE", {{"F", F}}, {{"ILEN", c}});
      candidateLength.set(c, lengths[c](1), lengths[1](1), lengths[2](1));
      bool wantsRetry = false;
      designCallees().mdtpgf(st, lengths[c], c, F, results[c], fixed[c], wantsRetry, status);
      if (status != 2) return fail();
      if (wantsRetry) {
        retry = true;
        retryOf = c;
        restart = true;
        break;
      }
      // The slots run from short to long: candidate 2 goes to slot 1, 3 to 2, 4 to 3 and the
      // longest, candidate 1, to slot 4.
      const int slot = c == 1 ? 4 : c - 1;
      u.GXTDFU(slot) = results[c].GXTS;
      u.HTTDCU(slot) = results[c].HTTDC;
      u.PGTDLU(slot) = results[c].PGTSAV;
      u.ZDTDLU(slot) = results[c].ZDTUC;
    }
    if (!restart) break;
  }

  // The design laws, fitted in logarithms.
  double one[4], v[4], y[4];
  bool losses = true, recoveries = true;
  for (int i = 1; i <= 4; ++i) {
    if (!(u.GXTDFU(i) > 0.0f) || !(u.HTTDCU(i) > 0.0f)) {
      raiseStatusMessage(kNoDesignLaw, status);
      return fail();
    }
    losses = losses && u.PGTDLU(i) < 0.0f;
    recoveries = recoveries && u.PGTDLU(i) > 0.0f;
  }
  // A logarithm needs one sign throughout, so the gradients must be all losses or all recoveries;
  // a mixture, or a zero, cannot be fitted by one power law.
  if (!losses && !recoveries) {
    raiseStatusMessage(3520, status);
    return fail();
  }
  for (int i = 0; i < 4; ++i) {
    one[i] = 1.0;
    v[i] = std::log10(static_cast<double>(u.GXTDFU(i + 1)));
    const double g = u.PGTDLU(i + 1);
    y[i] = std::log10(losses ? -g : g);
  }
  // `one` serves twice, as the constant column and as equal variances. The slope is then the
  // exponent and the power of ten of the intercept the factor, so an intercept of -3 gives 0.001.
  FitResult f = MDTFIT(4, one, v, y, one);
  u.CITDPU = static_cast<float>(recoveries ? -f.b : f.b);
  u.CKTDPU = static_cast<float>(std::pow(10.0, f.a));
  for (int i = 0; i < 4; ++i)
    y[i] = std::log10(static_cast<double>(u.HTTDCU(i + 1)));
  f = MDTFIT(4, one, v, y, one);
  u.CITDHU = static_cast<float>(f.b);
  u.CKTDHU = static_cast<float>(std::pow(10.0, f.a));
  if (printing()) {
    reserve(10);
    print(R"L(/, 1X, "S/R MDTPER - DESIGN EQUATIONS", /, 1X, " PGT = ", 1PE11.4, " * GXTDFU(I)**", 0PF8.4, /, 1X, " HTT = ", 1PE11.4, " * GXTDFU(I)**", 0PF8.4)L",
          {u.CKTDPU, u.CITDPU, u.CKTDHU, u.CITDHU});
    // The largest deviation of each law from its points, in per cent of the
    // point: each law is a straight line fitted through four points in
    // logarithms.
    double worstGradient = 0.0;
    double worstCoefficient = 0.0;
    for (int i = 1; i <= 4; ++i) {
      const double g = u.GXTDFU(i);
      const double gradient = u.CKTDPU * std::pow(g, static_cast<double>(u.CITDPU));
      const double coefficient = u.CKTDHU * std::pow(g, static_cast<double>(u.CITDHU));
      print(R"L(1X, 1P, 5E13.4)L", {u.GXTDFU(i), u.PGTDLU(i), gradient, u.HTTDCU(i), coefficient});
      // A recovery law carries its exponent negated; the fitted line has it
      // as it came.
      const double fitted =
          recoveries ? u.CKTDPU * std::pow(g, -static_cast<double>(u.CITDPU)) : gradient;
      const double pg = std::fabs(static_cast<double>(u.PGTDLU(i)));
      worstGradient = std::max(worstGradient, std::fabs(fitted - pg) / pg);
      const double ht = u.HTTDCU(i);
      worstCoefficient = std::max(worstCoefficient, std::fabs(coefficient - ht) / ht);
    }
    print(R"L(1X, " LARGEST DEVIATION FROM THE POINTS:  PGT", 0PF8.2, " %   HTT", 0PF8.2, " %")L",
          {100.0 * worstGradient, 100.0 * worstCoefficient});
  }
  double sl = 0.0, stw = 0.0, sv = 0.0;
  for (int c = 1; c <= 4; ++c) {
    const CandidateResult& r = results[c];
    if (r.HUTXO > 0.0f) {
      sl += r.HUTXL / r.HUTXO;
      stw += r.HUTXT / r.HUTXO;
      sv += r.HUTXV / r.HUTXO;
    }
  }
  // Each ratio compares a phase's coefficient with the overall one, so ratios of 0.9, 1.0, 1.1 and
  // 1.0 average to 1. The divisor is four in any case: a candidate without an overall coefficient
  // counts as zero.
  u.RTTXLU = static_cast<float>(0.25 * sl);
  u.RTTXTU = static_cast<float>(0.25 * stw);
  u.RTTXVU = static_cast<float>(0.25 * sv);
  // Unlike the tables above, this one needs only an open unit, so it also appears below output
  // level 2. Its rows follow the slots, from the shortest candidate to the longest.
  if (lineprinterOpen()) {
    reserve(11);
    print(R"L(/, 1X, "     HUTXLU     HUTXTU     HUTXVU     HUTXOU")L", {});
    for (int slot = 1; slot <= 4; ++slot) {
      const CandidateResult& r = results[slot == 4 ? 1 : slot + 1];
      print(R"L(1X, 1P, 4E11.4)L", {r.HUTXL, r.HUTXT, r.HUTXV, r.HUTXO});
    }
    print(R"L(1X, "     RTTXLU     RTTXTU     RTTXVU", /, 1X, 1P, 3E11.4)L",
          {u.RTTXLU, u.RTTXTU, u.RTTXVU});
  }
  restore();
}

}  // namespace keld::engine
