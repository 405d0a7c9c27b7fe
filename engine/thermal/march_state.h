#pragma once
// The tube-marching schemes: what a driver takes from the case, the working
// set it owns and keeps between its calls, and the routines of one rating.
//
//   driver            MFITAA (forward), MBITAA (backward), MCITAA (counter-current)
//   X-side set-up     MFITAC (field ahead of the first row, cleared arrays),
//                     MFITAE (inlet density, inlet-side pressure terms, PSAR7)
//   iteration         MFITBB / MBITBB (sweeps until the node enthalpies settle,
//                     then a final sweep), MFITBE / MBITBE (convergence test)
//   pass marching     MFITCC / MBITCC (passes and groups, header mixing,
//                     U-bend feeds, flow sharing), MFITCS (two-phase header
//                     split), MFITDD / MBITDD (one representative tube group)
//   element marching  MFITDE / MBITDE (element loop along the tube),
//                     MFITEG / MBITEG (one element), MFITSF / MBITSB (heat
//                     balance of one step), MFITGA (X-side flow through a step)
//
// The order of the sweeps and of the groups (NTUSS) decides the results:
// nothing is reordered inside a case. Everything here runs on the engine's
// single thread. Status words: 2 carry on, 1 fatal; after every call of a
// callee a routine returns at once when the status is not 2.
//
// SI units: K, Pa, J/kg, kg/s, m, W/(m2 K).

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/farray.h"
#include "engine/thermal/element.h"
#include "engine/thermal/xside_pressure_field.h"

namespace keld::engine {

// Storage of the node arrays: half of (NTUSPA + 1) NTUGMA NTURWA with
// NTUGMA = NTURWA = 100 and NTUSPA = 20. (NTUSP + 1) NTUGM NTURW above it
// stops the rating with 3501.
inline constexpr int kNodeStorage = 105000;
// Groups of one pass that the sweep's per-group pressure changes hold.
inline constexpr int kGroupsPerPassMax = 2550;

// The scalars of the case that a driver copies at the start of every call
// (load()). The routines of the rating work on these copies, so a change a
// callee makes (JDSTS) never reaches the input blocks.
struct MarchCase {
  // X-side: flow for the pressure changes (GFARFU), inlet humidity, static
  // pressure and temperature, inlet distribution switch (2 uniform), draught
  // type (1 forced, 2 induced, 3 no fans), phase code.
  float GFARF = 0.0f;
  float GHARIU = 0.0f;
  float PSARIU = 0.0f;
  float TTARIU = 0.0f;
  int JIDAR = 0;
  int JTPFA = 0;
  int JPHAR = 0;
  // Tube side: flow through the inlet and outlet nozzles, flow into the
  // tubes, the inlet and outlet states as the blocks hold them, phase code.
  float GFTHI = 0.0f;
  float GFTHO = 0.0f;
  float GFTSI = 0.0f;
  float PSTSI = 0.0f;
  float TTTSI = 0.0f;
  float XGTSI = 0.0f;
  float PSTSO = 0.0f;
  float TTTSO = 0.0f;
  float XGTSO = 0.0f;
  int JPHTS = 0;
  // Iteration control of /QCNTRL/: iteration limit, convergence mode (2: the
  // end enthalpy alone decides), distribution switch, tolerances in percent on
  // the end enthalpy and on each node.
  int IITMX = 0;
  int JCNVG = 0;
  int JDSTS = 0;
  float SHRTO = 0.0f;
  float SHRTS = 0.0f;
  // Counts: inlet grid (elements along and across, fan section NBNDL..NBNDH),
  // passes, groups (largest in a row, in all, largest in a pass), tubes in a
  // full row, rows, steps per tube, bundles in parallel.
  int NBNDI = 0;
  int NBNDJ = 0;
  int NBNDL = 0;
  int NBNDH = 0;
  int NTSPS = 0;
  int NTUGM = 0;
  int NTUGT = 0;
  int NTUGS = 0;
  int NTURM = 0;
  int NTURW = 0;
  int NTUSP = 0;
  int NRPBN = 0;
  // Monitor unit and levels (1 on, 2 off).
  int MONTR = 0;
  FArray<int, 24> JMNTR;

  // Copies the values from /QAIRDV/, /QCNTRL/, /QGUNIT/, /QGBUND/, /QGTUBE/,
  // /QDVICE/, /QMONTR/, /UTSINL/, /UTSOUT/, /UARINL/, /UPUNIT/ and the tube
  // group counts.
  void load();
};

// The carried state of the element loop along one tube: set at the tube
// entry by the group routine, overwritten by each element for the next.
struct ElementCarry {
  float ARTUSP = 0.0f;  // bare outside tube area of the element
  float GFARS = 0.0f;   // X-side flow and condensation rate of QACALC
  float GXARS = 0.0f;
  float HUARB = 0.0f;  // overall coefficient
  float PGTSA = 0.0f;  // tube-side pressure gradients, Pa/m: acceleration,
  float PGTSF = 0.0f;  // friction,
  float PGTSG = 0.0f;  // gravity,
  float PGTSL = 0.0f;  // total
  float SHARD = 0.0f;  // X-side dew-point and actual enthalpies
  float SHARL = 0.0f;
  float SHTSB = 0.0f;  // tube-side bubble-point and dew-point enthalpies
  float SHTSD = 0.0f;
  float TTTSL = 0.0f;  // tube-side temperature
  float ZDTUS = 0.0f;  // element length
  float PSTSL = 0.0f;  // tube-side pressure at the element start
  // Element temperatures: X-side wall, fin on the fouling surface, fin tip,
  // tube-side fouling surface, tube-side wall, mean tube wall; quality.
  float TTARW = 0.0f;
  float TTFNF = 0.0f;
  float TTFNT = 0.0f;
  float TTTSF = 0.0f;
  float TTTSW = 0.0f;
  float TTTUM = 0.0f;
  float XGTSL = 0.0f;
  // The X-side temperature the state was evaluated at, and the coefficients
  // of the state that enter the unit sums.
  float TTARL = 0.0f;
  ElementFilms films;
  float TTTSB = 0.0f;  // tube-side bubble-point and dew-point temperatures
  float TTTSD = 0.0f;
  // The group's running extremes along the tube, (0) lowest, (1) highest, and
  // the running sum of the mean tube wall temperature.
  float TTTSFX[2] = {0.0f, 0.0f};
  float TTTSWX[2] = {0.0f, 0.0f};
  float TTARWX[2] = {0.0f, 0.0f};
  float TTFNTX[2] = {0.0f, 0.0f};
  float TTFNFX[2] = {0.0f, 0.0f};
  float TTTUMA = 0.0f;
};

// Tube-side temperatures of the last (pressure, enthalpy) pairs the step
// balance converted. A step starts where the step before it ended, and the
// balance's last passes often ask for the enthalpy of the pass before, so a
// pair comes back within a few conversions. Pairs are compared by their bits,
// so a kept temperature is the one the conversion gives; the property tables
// stay as they are while a group's elements are marched, and the element
// loop forgets the pairs when it starts.
class TubeTemperatures {
 public:
  bool find(float p, float h, float& t) const {
    const std::uint64_t key = pairKey(p, h);
    for (std::size_t i = 0; i < count_; ++i) {
      if (keys_[i] == key) {
        t = temperatures_[i];
        return true;
      }
    }
    return false;
  }
  void keep(float p, float h, float t) {
    keys_[next_] = pairKey(p, h);
    temperatures_[next_] = t;
    next_ = (next_ + 1) % kPairs;
    if (count_ < kPairs) ++count_;
  }
  void forget() {
    count_ = 0;
    next_ = 0;
  }

 private:
  // The pair's bits as one word, compared in one instruction: the balance
  // looks here five times a step.
  static std::uint64_t pairKey(float p, float h) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(p)} << 32) | std::bit_cast<std::uint32_t>(h);
  }
  static constexpr std::size_t kPairs = 4;
  std::array<std::uint64_t, kPairs> keys_{};
  std::array<float, kPairs> temperatures_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

// The working set a driver owns and keeps between its calls; MFITAC sets it
// afresh at the start of every rating (the counter-current sweeps share one).
struct MarchWorkingSet {
  // X-side field: PDARX(1:13), PSAR7, PSARO, GHARO, TTARO, PDARL, PSARL,
  // GHARS and TTARS (engine/thermal/xside_pressure_field.h).
  XsideField field;

  // Node shape, set by sizeNodes(): nodes 0..NTUSP of positions 1..NTUGM of
  // rows 1..NTURW, and NTUGT representative groups.
  int NTUSP = 0;
  int NTUGM = 0;
  int NTURW = 0;
  int NTUGT = 0;

  // Node arrays: enthalpy from the latest march, its value at the previous
  // test, the change found at the previous test (J/kg), the node state
  // (0 not tested, 1 not converged, 2 converged, 3 converged after
  // oscillation, 4 oscillating, 5 not converged after oscillation).
  float& SHTSS(int k, int j, int r) { return shtss_[nodeIndex(k, j, r)]; }
  float SHTSS(int k, int j, int r) const { return shtss_[nodeIndex(k, j, r)]; }
  float& SHTSU(int k, int j, int r) { return shtsu_[nodeIndex(k, j, r)]; }
  float SHTSU(int k, int j, int r) const { return shtsu_[nodeIndex(k, j, r)]; }
  float& DFTSSH(int k, int j, int r) { return dftssh_[nodeIndex(k, j, r)]; }
  float DFTSSH(int k, int j, int r) const { return dftssh_[nodeIndex(k, j, r)]; }
  int& IITCN(int k, int j, int r) { return iitcn_[nodeIndex(k, j, r)]; }
  int IITCN(int k, int j, int r) const { return iitcn_[nodeIndex(k, j, r)]; }
  // Tube-side mass flow per tube of group I = 1..NTUGT (index in NTUSS).
  float& GFTSRG(int I) { return gftsrg_[groupIndex(I)]; }
  float GFTSRG(int I) const { return gftsrg_[groupIndex(I)]; }

  // Step table and step marks of the group being marched (QACALC and the
  // marching write them; the step pages print them).
  StepTable DTWRDT;
  StepMarks JWTUSP;

  // Element-end values of the element loop, kept between elements and
  // between sweeps.
  ElementCarry elementEnd;

  // Tube-side temperatures of the step balance, kept along an element loop.
  TubeTemperatures tubeTemperatures;

  // Sizes the node arrays and GFTSRG for the shape (no allocation when the
  // shape does not grow) and clears them. The caller has checked
  // (NTUSP + 1) NTUGM NTURW against kNodeStorage.
  void sizeNodes(int nodesNTUSP, int groupsNTUGM, int rowsNTURW, int groupsNTUGT);

  std::size_t nodeIndex(int k, int j, int r) const {
    assert(k >= 0 && k <= NTUSP && j >= 1 && j <= NTUGM && r >= 1 && r <= NTURW);
    return static_cast<std::size_t>(k) +
           static_cast<std::size_t>(NTUSP + 1) *
               (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(NTUGM) * (r - 1));
  }
  std::size_t groupIndex(int I) const {
    assert(I >= 1 && I <= NTUGT);
    return static_cast<std::size_t>(I - 1);
  }

  const std::vector<float>& shtss() const { return shtss_; }
  const std::vector<int>& iitcn() const { return iitcn_; }

 private:
  std::vector<float> shtss_;
  std::vector<float> shtsu_;
  std::vector<float> dftssh_;
  std::vector<int> iitcn_;
  std::vector<float> gftsrg_;
};

// One sweep's control values, passed down to the group and element routines.
struct SweepControl {
  int IIT = 0;    // iteration number, 1 the first
  int JITMX = 0;  // 1: the final sweep (unit sums, step results, messages)
  int JDSTS = 0;  // tube-side flow distribution state (the iteration's copy)
  int IITDM = 0;  // always 0; handed to the element routines
  // Below 1 once the iteration has been seen in a limit cycle: the share of
  // its new value that a node which has oscillated takes (Part of the store
  // of the element march).
  float relaxation = 1.0f;
};

// The representative tube group being marched and its direction.
struct GroupPosition {
  int KTUGT = 0;       // index I in NTUSS
  int KTSPS = 0;       // pass p
  int KTURW = 0;       // row r
  int KTUGM = 0;       // group g within the row
  int NTUGAR = 0;      // upstream group (row r - 1) whose leaving air feeds it
  int inletGroup = 0;  // column of the X-side inlet distribution
  int KTUDS = 0;       // NTUDSQ of the inlet group
  int n = 0;           // position of the group in its pass, 1..count
  int position = 0;    // NTUGP(g, r, 1): position of the representative tube
  int tubes = 0;       // NTUGP(g, r, 2): tubes the group stands for
  // Marching direction: boundaries IMN, IMN + IINC, .., IMX; the entry
  // boundary is IMN - IINC.
  int IINC = 1;
  int IMN = 1;
  int IMX = 0;
  float GFTSRT = 0.0f;  // tube-side flow per tube
};

// Convergence measures of one test, kept by the iteration between its tests.
struct ConvergenceMeasures {
  float ERTSOV = 0.0f;       // overall percentage error of the end enthalpy
  float ERTSMX = 0.0f;       // largest percentage node error, with sign
  float previousEnd = 0.0f;  // SHTSOP (forward) or SHTSIP (backward), 0 before the first
  int NITCN = 0;             // nodes found converged
  int NITOS = 0;             // nodes found oscillating
};

// --- X-side set-up ----------------------------------------------------------

// Capacity check (3501), the cleared working set, the X-side temperature and
// humidity ahead of and behind every row (uniform or from the inlet grid), and
// the lowest and highest X-side entry temperatures TTARNU and TTARXU of
// /UARINL/.
void MFITAC(const MarchCase& mc, MarchWorkingSet& ws, int& IERFTL);

// Inlet density GDARI, the inlet-side terms of ws.field.PDARX (PXAINL) and
// ws.field.PSAR7.
void MFITAE(const MarchCase& mc, MarchWorkingSet& ws, float& GDARI, int& IERFTL);

// --- Iteration control -----------------------------------------------------------

// Forward iteration from the starting end: SHTSI (in and out: the degenerate
// balance lowers it), PSTSPI the pressure at the first node; returns the
// pressure at the last node PSTSPO and the end enthalpy SHTSO. JSWEEP 0 for a
// plain rating, 2 and 4 for the forward sweeps of the counter-current scheme.
// JDSTS is the driver's copy (1 -> 4, 3 -> 5 on first meeting the end test).
void MFITBB(const MarchCase& mc, MarchWorkingSet& ws, int JSWEEP, float GDARI, float PSTSPI,
            float& SHTSI, float& PSTSPO, float& SHTSO, int& JDSTS, int& IERFTL);

// Backward iteration from the tube outlet: SHTSO given, PSTSPE the tube-end
// pressure; returns the pressure at the first tube step PSTSPF and the inlet
// enthalpy SHTSI. JSWEEP 0, or 1 and 3 in the counter-current scheme.
void MBITBB(const MarchCase& mc, MarchWorkingSet& ws, int JSWEEP, float GDARI, float PSTSPE,
            float SHTSO, float& PSTSPF, float& SHTSI, int& JDSTS, int& IERFTL);

// Convergence tests after a sweep. MFITBE may lower SHTSI (degenerate
// balance), MBITBE the computed SHTSI.
void MFITBE(const MarchCase& mc, MarchWorkingSet& ws, float& SHTSI, float SHTSO,
            ConvergenceMeasures& cm, int IIT, int JITMX);
void MBITBE(const MarchCase& mc, MarchWorkingSet& ws, float& SHTSI, float SHTSO,
            ConvergenceMeasures& cm, int IIT, int JITMX);

// --- Pass and group marching --------------------------------------------------

// One forward sweep over all passes and groups from the tube inlet enthalpy
// SHTSI at pressure PSTSPI; returns the pressure at the end of the last pass
// and the mixed enthalpy leaving it. Fills PDTSPW and PDTSCW of /WPDTSX/ and
// /WTTTUX/.
void MFITCC(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc, float PSTSPI,
            float SHTSI, float& PSTSPO, float& SHTSO, int& IERFTL);

// One backward sweep from the outlet enthalpy SHTSO at the tube-end pressure
// PSTSPE; returns the pressure at the first tube step and the mixed enthalpy
// entering the first pass.
void MBITCC(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc, float PSTSPE,
            float SHTSO, float& PSTSPF, float& SHTSI, int& IERFTL);

// One representative tube group, entered at pressure P: the entry, exit and
// run pressure changes (Pa, positive a drop).
void MFITDD(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, float P, float& dPin, float& dPout, float& dPrun, int& IERFTL);
void MBITDD(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, float P, float& dPin, float& dPout, float& dPrun, int& IERFTL);

// Two-phase header split: the entry enthalpy of group gp at header pressure P
// from the liquid flow still to be placed (in and out); tubesPerRow is the
// pass's tubes per row.
void MFITCS(float P, MarchWorkingSet& ws, float& liquid, const GroupPosition& gp, int tubesPerRow,
            int& IERFTL);

// --- Element marching ----------------------------------------------------------------

// The element loop of one group from the carried state at its entry
// boundary; returns with carry.PSTSL the pressure at the far end.
void MFITDE(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, ElementCarry& carry, int& IERFTL);
void MBITDE(const MarchCase& mc, MarchWorkingSet& ws, const SweepControl& sc,
            const GroupPosition& gp, ElementCarry& carry, int& IERFTL);

// X-side mass flow through tube step s + s0 of a tube in row KTURW (kg/s) and
// the interpolated share factor of the inlet distribution (JIDAR 2: uniform).
void MFITGA(int s, int s0, int JIDAR, int inletGroup, int KTURW, float& GFARSP, float& share);

// --- Drivers --------------------------------------------------------------------------

// One rating for the current X-side flow and tube-side boundary state:
// forward (tube-side inlet given), backward (outlet given) and counter-current
// schemes. A fatal status leaves the result blocks as they were (MCITAA has
// stored SHTSIU once the inlet enthalpy is known).
void MFITAA(int& IERFTL);
void MBITAA(int& IERFTL);
void MCITAA(int& IERFTL);

}  // namespace keld::engine
