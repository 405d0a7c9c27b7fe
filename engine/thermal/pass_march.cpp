#include "engine/thermal/pass_march.h"


#include <array>
#include <cassert>
#include <cmath>
#include <span>
#include <vector>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/stream_tables.h"
#include "platform/fileio.h"

// One sweep marches the tube-side stream through every pass and every
// representative tube group: each group gets its entry state (the mixed
// header before the pass, the group feeding it through a U-bend, or a share
// of a header flow split by phases), the group routine adds the tube entry
// and exit pressure changes around the element loop, and at the far header
// the groups are mixed, the flow-weighted pass pressure changes and the
// header change to the next pass are formed and, with the flow distribution
// on, the pass flow is shared among its groups by their pressure drops.
//
// The forward and backward schemes are twins: one routine each for the sweep
// and the group serves both, and the points where they differ are marked.

namespace keld::engine {

PassMarchCallees::PassMarchCallees()
    : elementLoopForward(&MFITDE), elementLoopBackward(&MBITDE), element(&QACALC),
      tubeEntry(&PTUINL), tubeExit(&PTUOUT), passChange(&PTPASS) {}

PassMarchCallees& passMarchCallees() {
  static PassMarchCallees callees;
  return callees;
}

void resetPassMarchCallees() { passMarchCallees() = PassMarchCallees(); }

namespace {

enum class Scheme { forward, backward };

constexpr int kTubeStream = 1;
constexpr int kEnthalpyGiven = 2;  // property point: T and x from P and H
constexpr int kQualityGiven = 3;   // T and H from P and x
// Liquid flow below this (kg/s) counts as placed in the two-phase split.
constexpr float kNoLiquid = 0.0001f;
// A share ratio dPm/dPg beyond this counts as a group without pressure drop:
// its flow factor would not be representable.
constexpr double kLargestDropRatio = 1.0e24;
constexpr int kDistributionColumns = 6;

// Per-group pressure changes of the pass being marched, and the U-bend feeds
// of the backward scheme (first group of the next pass fed by each group).
std::array<float, kGroupsPerPassMax> groupDrops;
std::vector<int> fedGroup;

// Tube-side property point of stream 1 at pressure p (mode 2: x from h;
// mode 3: h from x). False after the fatal 4524.
bool tubeSidePoint(int mode, float p, float& h, float& x, int& IERFTL) {
  float t = 0.0f;
  float w = 0.0f;
  int flag = 0;
  streamTableServices().PPTVAL(kTubeStream, 0, mode, p, t, h, x, w, flag);
  if (flag != 0 || !std::isfinite(h) || !std::isfinite(x)) {
    tubeSidePropertiesFailed(p, IERFTL);
    return false;
  }
  return true;
}

// Marching direction of a group of pass p: forward, odd passes run from
// boundary 0 to NTUSP and even passes back; the backward scheme the other
// way round. The entry boundary is IMN - IINC.
void setDirection(Scheme scheme, int p, int NTUSP, GroupPosition& gp) {
  const bool fromZero = (p % 2 == 1) == (scheme == Scheme::forward);
  if (fromZero) {
    gp.IINC = 1;
    gp.IMN = 1;
    gp.IMX = NTUSP;
  } else {
    gp.IINC = -1;
    gp.IMN = NTUSP - 1;
    gp.IMX = 0;
  }
}

GroupPosition groupPosition(Scheme scheme, const MarchCase& mc, const MarchWorkingSet& ws, int I,
                            int n) {
  const TubeGroups& tg = tubeGroups;
  GroupPosition gp;
  gp.KTUGT = I;
  gp.KTSPS = tg.listEntry(1, I);
  gp.KTURW = tg.listEntry(2, I);
  gp.KTUGM = tg.listEntry(3, I);
  // The air entering row 1 is level 0 of the X-side field, which holds the
  // inlet state of each row-1 group at the group's own position; the feeding
  // group of the list is its inlet column there.
  gp.NTUGAR = gp.KTURW == 1 ? gp.KTUGM : tg.listEntry(4, I);
  gp.inletGroup = tg.listEntry(5, I);
  gp.KTUDS = gp.inletGroup >= 1 && gp.inletGroup <= kDistributionColumns
                 ? qairdv.NTUDSQ(gp.inletGroup)
                 : 0;
  gp.n = n;
  gp.position = tg.group(gp.KTUGM, gp.KTURW, 1);
  gp.tubes = tg.group(gp.KTUGM, gp.KTURW, 2);
  setDirection(scheme, gp.KTSPS, mc.NTUSP, gp);
  gp.GFTSRT = ws.GFTSRG(I);
  return gp;
}

// The U-bend feeds seen from the feeding side: fedGroup[I] is the first
// group k in 1..NTUGT whose NTUPCG entry is I, 0 when none is.
void findFedGroups(int NTUGT) {
  fedGroup.assign(static_cast<std::size_t>(NTUGT) + 1, 0);
  for (int k = NTUGT; k >= 1; --k) {
    const int feeder = qgunit.NTUPCG(k);
    if (feeder >= 1 && feeder <= NTUGT) fedGroup[static_cast<std::size_t>(feeder)] = k;
  }
}

// "S/R <name> MONITOR OUTPUT  -  PASS NO. =" and the pressure drop of each
// group of the pass.
void writeGroupDrops(const char* heading, int p, int count) {
  static const Layout kPassLine("1X, A, I4");
  static const Layout kTitle("1X, A");
  const int unit = qdvice.MONTRQ;
  if (unit <= 0 || !platform::isOpen(unit)) return;
  writeFormatted(unit, kPassLine, {heading, p});
  writeFormatted(unit, kTitle, {"PRESSURE DROP OVER EACH TUBE GROUP"});
  DARRPC(std::span<const float>(groupDrops.data(), static_cast<std::size_t>(count)), 1, 1, 1, 1,
         count, count, unit);
}

// Shares the flow of pass p among its c groups (from index `first` of NTUSS)
// by their pressure drops: factor (dPm/dPg)^0.25 forward, sqrt(dPm/dPg)
// backward, then scaled so that the pass again carries GFTSI. A pass or a
// group without pressure drop has no share (5504); a group whose drop has the
// other sign than the pass's stops the case (3518). The factors of the groups
// treated before either stay changed.
void shareFlow(Scheme scheme, const MarchCase& mc, MarchWorkingSet& ws, int p, int first, int c,
               float dPm, int& IERFTL) {
  const TubeGroups& tg = tubeGroups;
  if (dPm == 0.0f) {
    raiseStatusMessage(5504, IERFTL, {}, {p, 0});
    return;
  }
  float S = 0.0f;
  for (int k = 1; k <= c; ++k) {
    const int j = first + k - 1;
    const float dPg = groupDrops[static_cast<std::size_t>(k - 1)];
    const double ratio = dPg == 0.0f ? 0.0 : static_cast<double>(dPm) / static_cast<double>(dPg);
    if (dPg == 0.0f || std::fabs(ratio) > kLargestDropRatio) {
      raiseStatusMessage(5504, IERFTL, {}, {p, k});
      return;
    }
    if (ratio < 0.0) {
      raiseStatusMessage(3518, IERFTL);
      return;
    }
    const double factor = scheme == Scheme::forward ? std::pow(ratio, 0.25) : std::sqrt(ratio);
    ws.GFTSRG(j) = ws.GFTSRG(j) * static_cast<float>(factor);
    S += static_cast<float>(tg.group(tg.listEntry(3, j), tg.listEntry(2, j), 2)) * ws.GFTSRG(j);
  }
  if (!(S > 0.0f)) {
    raiseStatusMessage(5504, IERFTL, {}, {p, 0});
    return;
  }
  for (int k = 1; k <= c; ++k) {
    const int j = first + k - 1;
    ws.GFTSRG(j) = ws.GFTSRG(j) * mc.GFTSI / S;
  }
}

// The group routine of both schemes.
//  1. Entry end: forward the tube entry (Pe = P - dPin), backward the tube
//     exit (Pe = P + dPout).
//  2. X-side state at the entry step: the upstream group's leaving state, from
//     the second iteration on its mean with the group's own.
//  3. QACALC at the entry boundary starts the element loop's carried state
//     and the group's extremes.
//  4. The element loop, then the far end: forward the tube exit, backward the
//     tube entry.
//  5. Wall temperatures of the group, the step pages on the final sweep, the
//     monitor block.
void marchGroup(Scheme scheme, const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
                const GroupPosition& gp, float P, float& dPin, float& dPout, float& dPrun,
                int& IERFTL) {
  const bool forward = scheme == Scheme::forward;
  PassMarchCallees& call = passMarchCallees();
  const int g = gp.KTUGM;
  const int r = gp.KTURW;
  const int p = gp.KTSPS;
  dPin = 0.0f;
  dPout = 0.0f;
  dPrun = 0.0f;

  const int entry = gp.IMN - gp.IINC;
  const float He = ws.SHTSS(entry, g, r);
  float Pe = P;
  if (forward) {
    call.tubeEntry(gp.GFTSRT, He, P, dPin, r, p, gp.KTUGT, IERFTL);
    if (IERFTL != 2) return;
    Pe = P - dPin;
  } else {
    call.tubeExit(gp.GFTSRT, He, P, dPout, r, p, gp.KTUGT, IERFTL);
    if (IERFTL != 2) return;
    Pe = P + dPout;
  }

  const XsideField& f = ws.field;
  const int s1 = gp.IMN + (gp.IINC > 0 ? 0 : 1);
  float ghar = f.GHARS(s1, gp.NTUGAR, r - 1);
  float ttar = f.TTARS(s1, gp.NTUGAR, r - 1);
  if (sc.IIT != 1) {
    ghar = (ghar + f.GHARS(s1, g, r)) / 2.0f;
    ttar = (ttar + f.TTARS(s1, g, r)) / 2.0f;
  }
  // The inlet element at the entry end: the first along the tube when the
  // group is entered at boundary 0, else the last (with two steps an even
  // pass also has IMN = 1, so the direction decides, not IMN).
  float share = 1.0f;
  if (mc.JIDAR != 2) {
    const int i = gp.IINC > 0 ? 1 : mc.NBNDI;
    share = qairdv.GXARI.flat(gridIndex(mc.NBNDI, i, gp.inletGroup));
  }

  ElementInputs in;
  in.GFTSR = gp.GFTSRT;
  in.GHARL = ghar;
  in.GXARL = share;
  in.PSARL = f.PSAR7;
  in.PSTSL = Pe;
  in.SHTSL = He;
  in.TTARL = ttar;
  in.JCNVG = mc.JCNVG;
  in.JDTSW = 2;
  in.JITMX = sc.JITMX;
  in.KTSPS = p;
  in.KTUDS = gp.KTUDS;
  in.KTUGM = g;
  in.KTUGT = gp.KTUGT;
  in.KTURW = r;
  in.KTUSP = entry;
  in.KTUSPI = entry;
  in.KTUSPO = gp.IMX;
  in.passThrough = sc.IITDM;
  in.tubesInGroup = static_cast<float>(gp.tubes);
  ElementCarry carry;
  ElementResults out;
  call.element(in, carry.ZDTUS, ws.DTWRDT, ws.JWTUSP, out, IERFTL);
  if (IERFTL != 2) return;
  // A two-phase entry state leaves the coefficient iteration short of its
  // solution from the pass's starting guesses. On the final sweep the unit
  // sums take the coefficients of the iteration continued from where it
  // stopped; the march itself goes on as it was.
  ElementFilms entryFilms = out.films;
  if (sc.JITMX == 1 && mc.JPHTS == 2 && qcntrl.JOPTNQ != 10 && out.XGTSL > 0.0f &&
      out.XGTSL < 1.0f) {
    const ElementState kept = elementState;
    ElementInputs again = in;
    again.continueIteration = true;
    ElementResults continued;
    float z = carry.ZDTUS;
    call.element(again, z, ws.DTWRDT, ws.JWTUSP, continued, IERFTL);
    if (IERFTL != 2) return;
    entryFilms = continued.films;
    elementState = kept;
  }
  carry.ARTUSP = out.ARTUS;
  carry.GFARS = out.GFARS;
  carry.GXARS = out.GXALL;
  carry.HUARB = out.HUARB;
  carry.PGTSA = out.PGTSA;
  carry.PGTSF = out.PGTSF;
  carry.PGTSG = out.PGTSG;
  carry.PGTSL = out.PGTSL;
  carry.SHARD = out.SHARD;
  carry.SHARL = out.SHARL;
  carry.SHTSB = out.SHTSB;
  carry.SHTSD = out.SHTSD;
  carry.TTTSL = out.TTTSL;
  carry.PSTSL = Pe;
  carry.TTARW = out.TTARW;
  carry.TTFNF = out.TTFNF;
  carry.TTFNT = out.TTFNT;
  carry.TTTSF = out.TTTSF;
  carry.TTTSW = out.TTTSW;
  carry.TTTUM = out.TTTUM;
  carry.XGTSL = out.XGTSL;
  carry.TTARL = ttar;
  carry.films = entryFilms;
  carry.TTTSFX[0] = carry.TTTSFX[1] = out.TTTSF;
  carry.TTTSWX[0] = carry.TTTSWX[1] = out.TTTSW;
  carry.TTARWX[0] = carry.TTARWX[1] = out.TTARW;
  carry.TTFNTX[0] = carry.TTFNTX[1] = out.TTFNT;
  carry.TTFNFX[0] = carry.TTFNFX[1] = out.TTFNF;
  carry.TTTUMA = out.TTTUM;

  if (forward) {
    call.elementLoopForward(mc, ws, sc, gp, carry, IERFTL);
  } else {
    call.elementLoopBackward(mc, ws, sc, gp, carry, IERFTL);
  }
  if (IERFTL != 2) return;
  const float Pf = carry.PSTSL;
  const float Hf = ws.SHTSS(gp.IMX, g, r);
  if (forward) {
    dPrun = Pe - Pf;
    call.tubeExit(gp.GFTSRT, Hf, Pf, dPout, r, p, gp.KTUGT, IERFTL);
  } else {
    dPrun = Pf - Pe;
    call.tubeEntry(gp.GFTSRT, Hf, Pf, dPin, r, p, gp.KTUGT, IERFTL);
  }
  if (IERFTL != 2) return;

  const float lowest[5] = {carry.TTTSFX[0], carry.TTTSWX[0], carry.TTARWX[0], carry.TTFNTX[0],
                           carry.TTFNFX[0]};
  const float highest[5] = {carry.TTTSFX[1], carry.TTTSWX[1], carry.TTARWX[1], carry.TTFNTX[1],
                            carry.TTFNFX[1]};
  wtttux.TTTUWW(p, gp.n) = carry.TTTUMA / static_cast<float>(mc.NTUSP + 1);
  for (int m = 1; m <= 5; ++m) {
    wtttux.TTTUXW(p, gp.n, m) = lowest[m - 1];
    wtttux.TTTUXW(p, gp.n, m + 5) = highest[m - 1];
  }

  if (sc.JITMX == 1 && mc.JCNVG != 2) {
    calcSeams().WRTSTP(ws, gp, carry);
    if (qcntrl.JPRTRQ(4) == 1) calcSeams().WRTPDT(ws, gp);
  }

  if (mc.JMNTR(10) != 2 || mc.JMNTR(16) != 2) {
    writeTraceBlock(forward ? "S/R MFITDD MONITOR OUTPUT" : "S/R MBITDD MONITOR OUTPUT", {},
                    {{"KTUGM", g}, {"KTURW", r}, {"KTUGT", gp.KTUGT}});
    writeTraceBlock("", {{"TTTSFX(1)", lowest[0]},
                         {"TTTSWX(1)", lowest[1]},
                         {"TTARWX(1)", lowest[2]},
                         {"TTFNTX(1)", lowest[3]},
                         {"TTFNFX(1)", lowest[4]},
                         {"TTTSFX(2)", highest[0]},
                         {"TTTSWX(2)", highest[1]},
                         {"TTARWX(2)", highest[2]},
                         {"TTFNTX(2)", highest[3]},
                         {"TTFNFX(2)", highest[4]}});
  }
}

// The sweep of both schemes, from the state (Pstart, Hstart) at the end of
// the bundle where the march starts: the tube inlet forward (pass 1 first),
// the tube outlet backward (pass NTSPS first). Returns the pressure at the
// far end of the last pass marched and its mixed enthalpy.
void marchSweep(Scheme scheme, const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
                float Pstart, float Hstart, float& Pend, float& Hend, int& IERFTL) {
  const bool forward = scheme == Scheme::forward;
  const TubeGroups& tg = tubeGroups;
  // The mixing and the pass sums divide by the flow into the tubes.
  if (!(mc.GFTSI > 0.0f)) {
    raiseStatusMessage(3532, IERFTL);
    return;
  }
  wtttux.size(mc.NTSPS, mc.NTUGS);
  if (!forward) findFedGroups(mc.NTUGT);
  const bool sharing = forward ? sc.JDSTS >= 3 && sc.JDSTS <= 5 : sc.JDSTS > 3;

  float Hmix = Hstart;   // mixed enthalpy of the header before the next pass
  float Pnext = Pstart;  // pressure where the next pass starts
  for (int step = 0; step < mc.NTSPS; ++step) {
    const int p = forward ? step + 1 : mc.NTSPS - step;
    const int c = tg.NTUST(1, p);
    const int first = tg.NTUST(2, p);
    if (c < 1 || c > kGroupsPerPassMax) {
      raiseStatusMessage(3015, IERFTL);
      return;
    }
    if (sc.IIT == 1) {
      if (qgunit.NTUPSQ(p) <= 0) {
        raiseStatusMessage(3017, IERFTL, {}, {p});
        return;
      }
      const float F =
          static_cast<float>(mc.NRPBN) * mc.GFTSI / static_cast<float>(qgunit.NTUPSQ(p));
      for (int n = 1; n <= c; ++n)
        ws.GFTSRG(first + n - 1) = F;
    }
    const bool uniform = qgbund.JLYBNQ == 1;
    const int rows = uniform ? qgbund.NTURPQ : qgunit.NRWPNQ(p);
    const int tubesPerRow = uniform ? qgbund.NTUTRQ : qgunit.NTRPNQ(p);
    const bool fedByUBends =
        forward ? p > 1 && qgunit.JTPPCQ(p - 1) == 1 : p < mc.NTSPS && qgunit.JTPPCQ(p) == 1;
    // Only the forward scheme splits a two-phase header flow by phases.
    const bool mayShareByPhases = forward && !fedByUBends && rows != 1 && sc.JDSTS == 5;
    const float Pin = Pnext;
    const float Hhead = Hmix;
    bool byPhases = false;
    float liquid = 0.0f;
    float Sh = 0.0f, Sin = 0.0f, Srun = 0.0f, Sout = 0.0f;
    int lastRow = 0;

    for (int n = 1; n <= c; ++n) {
      const int I = first + n - 1;
      const GroupPosition gp = groupPosition(scheme, mc, ws, I, n);
      assert(gp.KTSPS == p && "the groups of a pass are consecutive in NTUSS");
      const int g = gp.KTUGM;
      const int r = gp.KTURW;
      float& entryEnthalpy = ws.SHTSS(gp.IMN - gp.IINC, g, r);
      if (fedByUBends) {
        const int k = forward ? qgunit.NTUPCG(I) : fedGroup[static_cast<std::size_t>(I)];
        if (k >= 1 && k <= mc.NTUGT) {
          entryEnthalpy = ws.SHTSS(gp.IMN - gp.IINC, tg.listEntry(3, k), tg.listEntry(2, k));
        } else {
          entryEnthalpy = Hhead;
        }
      } else if (mayShareByPhases) {
        if (n == 1) {
          float h = Hhead;
          float x = 0.0f;
          if (!tubeSidePoint(kEnthalpyGiven, Pin, h, x, IERFTL)) return;
          byPhases = !(x < kSplitQualityLow || x > kSplitQualityHigh);
          liquid = (1.0f - x) * mc.GFTSI;
        }
        if (byPhases) {
          MFITCS(Pin, ws, liquid, gp, tubesPerRow, IERFTL);
          if (IERFTL != 2) return;
        } else {
          entryEnthalpy = Hhead;
        }
      } else {
        entryEnthalpy = Hhead;
      }

      float dPin = 0.0f, dPout = 0.0f, dPrun = 0.0f;
      if (forward) {
        MFITDD(mc, ws, sc, gp, Pin, dPin, dPout, dPrun, IERFTL);
      } else {
        MBITDD(mc, ws, sc, gp, Pin, dPin, dPout, dPrun, IERFTL);
      }
      if (IERFTL != 2) return;
      const float w = static_cast<float>(gp.tubes) * ws.GFTSRG(I);
      Sh += w * ws.SHTSS(gp.IMX, g, r);
      Sin += w * dPin;
      Srun += w * dPrun;
      Sout += w * dPout;
      groupDrops[static_cast<std::size_t>(n - 1)] = dPin + dPrun + dPout;
      lastRow = r;
    }

    Hmix = Sh / mc.GFTSI;
    wpdtsx.passDrop(p, 1, mc.NTSPS) = Sin / mc.GFTSI;
    wpdtsx.passDrop(p, 2, mc.NTSPS) = Srun / mc.GFTSI;
    wpdtsx.passDrop(p, 3, mc.NTSPS) = Sout / mc.GFTSI;
    const float dPm = (Sin + Srun + Sout) / mc.GFTSI;
    const float Pfar = forward ? Pin - dPm : Pin + dPm;
    Pend = Pfar;
    Hend = Hmix;
    if (sharing) {
      shareFlow(scheme, mc, ws, p, first, c, dPm, IERFTL);
      if (IERFTL != 2) return;
    }
    const char* heading = forward ? "S/R MFITCC MONITOR OUTPUT  -  PASS NO. ="
                                  : "S/R MBITCC MONITOR OUTPUT  -  PASS NO. =";
    const bool header = forward ? p < mc.NTSPS : p > 1;
    if (header) {
      float dPh = 0.0f;
      passMarchCallees().passChange(mc.GFTSI, Hmix, Pfar, dPh, forward ? 0 : -1, lastRow, p,
                                    IERFTL);
      if (IERFTL != 2) return;
      wpdtsx.PDTSCW(forward ? p : p - 1) = dPh;
      Pnext = forward ? Pfar - dPh : Pfar + dPh;
    }
    if ((header || !forward) && mc.JMNTR(17) != 2) writeGroupDrops(heading, p, c);
  }
}

}  // namespace

void MFITCC(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc, float PSTSPI,
            float SHTSI, float& PSTSPO, float& SHTSO, int& IERFTL) {
  marchSweep(Scheme::forward, mc, ws, sc, PSTSPI, SHTSI, PSTSPO, SHTSO, IERFTL);
}

void MBITCC(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc, float PSTSPE,
            float SHTSO, float& PSTSPF, float& SHTSI, int& IERFTL) {
  marchSweep(Scheme::backward, mc, ws, sc, PSTSPE, SHTSO, PSTSPF, SHTSI, IERFTL);
}

void MFITDD(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, float P, float& dPin, float& dPout, float& dPrun,
            int& IERFTL) {
  marchGroup(Scheme::forward, mc, ws, sc, gp, P, dPin, dPout, dPrun, IERFTL);
}

void MBITDD(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, float P, float& dPin, float& dPout, float& dPrun,
            int& IERFTL) {
  marchGroup(Scheme::backward, mc, ws, sc, gp, P, dPin, dPout, dPrun, IERFTL);
}

// Each group takes up to one row's flow of the liquid still to be placed, in
// NTUSS order: a full row's worth gives saturated liquid, the group where the
// liquid runs out the rest with vapour, the later groups saturated vapour.
void MFITCS(float P, MarchWorkingSet& ws, float& liquid, const GroupPosition& gp, int tubesPerRow,
            int& IERFTL) {
  const float Fr = static_cast<float>(tubesPerRow) * ws.GFTSRG(gp.KTUGT);
  float x = 0.0f;
  if (std::fabs(liquid) < kNoLiquid) {
    x = 1.0f;
  } else if (liquid < Fr && Fr > 0.0f) {
    x = (Fr - liquid) / Fr;
    liquid = 0.0f;
  } else {
    x = 0.0f;
    liquid = std::fabs(liquid - Fr);
  }
  float h = 0.0f;
  if (!tubeSidePoint(kQualityGiven, P, h, x, IERFTL)) return;
  ws.SHTSS(gp.IMN - gp.IINC, gp.KTUGM, gp.KTURW) = h;
}

}  // namespace keld::engine
