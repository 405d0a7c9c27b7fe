#pragma once
// Representative tube groups of the initial calculations. The tubes of each
// row are divided into groups that lie in one row, belong to one tube-side
// pass and take their X-side flow from one source (a column of the X-side
// inlet distribution for row 1, one group of the row before otherwise); the
// main calculation marches the middle tube of each group for all of them.
//
// Rows run 1..NTURWQ in the direction of the X-side flow, positions
// 1..NTURMQ across a row; row 0 of the tube map stands for the X-side inlet.
// The arrays of the groups are tubeGroups (thermal_blocks.h); the element
// grid of the inlet distribution is GXARI and TTARI of /QAIRDV/.
//
// Every routine ends with the status word (1 fatal, 2 carry on) and leaves it
// as it is unless it raises a message. Levels A and B are the monitor flags
// JMNTRQ(2) and JMNTRQ(6) (1 on); each routine hands its arguments to its own
// monitor block (the routine's name with a leading W) when level A is 1, and
// for IRTSB also when level B is 1.

#include "engine/common/calc_blocks.h"
#include "engine/common/farray.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"

namespace keld::engine {

// Element grid of the X-side inlet distribution (see gridIndex).
using DistributionGrid = FArray<float, kDistributionElements>;
// Inlet distribution list: (1, e) element code i x 10 + j, (2, e) value.
using DistributionList = FArray<float, 2, kDistributionElements>;
using PassCounts = FArray<int, NTSPSA>;
using PassList = FArray<int, 2, kTubePassSets>;
// Pressure-drop level of each tube step (JPDCL).
using StepLevels = FArray<int, NTUSPA>;

// Driver, called once per case by the initial calculations (not for the
// design option). From the blocks: the tube-pass map and per-pass row
// statistics (IRTSB), the inlet distribution and the inlet row of the map
// (IRTSI; its flux-weighted mean temperature into TTARAU of /UARINL/), the
// flows per bundle and fan (IRTSCL), then the groups (IRTSGP) in one
// orientation of the short rows, or in both for bundle types 4 and 5
// (IRTSTR flips them; the second stands unless it gives more groups than the
// first), the sorted group list (IRTSS) and the per-pass statistics (IRTST),
// and last the tube counts NTUGR, also after a fatal status. A failed
// grouping attempt is marked by a flag of its own (NTUGT then holds 10000);
// 3016 when no attempt succeeds. A bundle beyond the storage of the group
// arrays raises 3002; counts the map divides by that are not above zero
// raise 3075; repeated sections of a type 4 or 5 bundle are refused (3073).
void IRTGRP(int& status);

// Pass map (plane 1 of the tube map, rows 1..NTURW) and, for the
// non-symmetrical layout, the rows NRWPN and largest tubes per row NTRPN of
// each pass. JLYBN = 1 symmetrical (NTURP > 0, IRTSBS), 2 non-symmetrical
// (the list NTUPI, IRTSBN); JRPBN = 1 when NRPBN > 1.
void IRTSB(int JFOTS, int JTPBN, int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTURM,
           int NTURP, int NTURW, int NTUTR, int& JLYBN, int& JRPBN, PassCounts& NRWPN,
           PassCounts& NTRPN, TubeGroups& map, int levelA, int levelB, int MONTR, int& status);

// Non-symmetrical pass map from the NTUPM leading entries of NTUPI (last-tube
// code row x 100 + position, pass), filled in reading order over the first
// section of each row, the last position of a short row left empty, then
// copied into every section. 3006 for a pass or row outside the bundle, 3005
// for a position outside it (the map stays as far as it was filled), 3007
// when the tubes placed differ from NTUBN.
void IRTSBN(int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTUPM, int NTURM, int NTURW,
            TubeGroups& map, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR, int& status);

// Symmetrical pass map: blocks of NTURP rows by NTUTR positions numbered from
// pass NTSPS down (JFOTS = 1) or from pass 1 up (JFOTS = 2), column blocks
// turning back in every second row block; JFOTS >= 3 puts every position into
// pass 1 (3037 when NTURM differs from NTUTR). Short rows of types 4 and 5
// lose position NTURM. 3008 when the tubes placed differ from NTUBN.
void IRTSBS(int NRPBN, int NTSPS, int NTUBN, int NTURP, int NTURM, int NTURW, int NTUTR,
            TubeGroups& map, int JFOTS, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR,
            int& status);

// X-side inlet distribution: JIDAR (1 given, 2 none), the grids GXARI and
// TTARI from the lists GXARD and TTARD (IRTSID), their flux-weighted mean
// temperature TTARA, the positions NTUDS of each distribution column and the
// inlet row (row 0) of the tube map (IRTSIG). 3010 for a grid that is empty,
// wider than 6 or larger than 72 elements.
void IRTSI(const DistributionList& GXARD, int NTURM, const DistributionList& TTARD,
           DistributionGrid& GXARI, int& JIDAR, FArray<int, 6>& NTUDS, TubeGroups& map,
           float& TTARA, DistributionGrid& TTARI, int levelA, int levelB, int JRPBN, int MONTR,
           int NBNDI, int NBNDJ, int& status);

// One list (n leading entries) onto the element grid, entries taken from the
// last to the first so that each covers the elements after the previous
// entry's up to its own (i outer, j inner). KTYPE 1 flux, 2 temperature
// (3009 otherwise); 3011 or 3012 for an element outside the grid; a value
// below 1E-5 becomes 1.0E-4 with 3070.
void IRTSID(const DistributionList& list, int n, DistributionGrid& grid, int levelA, int levelB,
            int KTYPE, int MONTR, int NBNDI, int NBNDJ, int& status);

// Inlet row of the tube map: column j takes the next NTUDS(j) positions;
// plane 1 of row 0 the column, plane 2 the inlet group (the column).
void IRTSIG(const DistributionGrid& GXARI, const FArray<int, 6>& NTUDS, int NTURM,
            const DistributionGrid& TTARI, TubeGroups& map, int levelA, int levelB, int MONTR,
            int NBNDI, int NBNDJ, int& status);

// X-side flows per bundle GFARB and per fan GFARF (the fan with the largest
// flow, whose elements along the bundle are NBNDL..NBNDH), and the tube steps
// JPDCL that stand for those elements (the middle step without a
// distribution). Every marked step lies in 1..NTUSP; a single element along
// the bundle is shared equally by the fans. 3013 when NBNDI >= 2 is not a
// multiple of the fans per bay, 3014 when the distribution's flows differ
// from GFARU by more than 0.1 %; 3075 for bundles or bays per unit not above
// zero.
void IRTSCL(float GFARU, const DistributionGrid& GXARI, int NBNBY, int NBNDI, int NBNDJ, int NBYUN,
            int NFABY, int NTUSP, float& GFARB, float& GFARF, StepLevels& JPDCL, int& NBNDH,
            int& NBNDL, int JIDAR, int levelA, int levelB, int MONTR, int& status);

// Forms the groups of every row from plane 1 of the tube map into plane 2
// and NTUGP, with NTUGM and NTUGT. JTPBT 1: the short rows of a type 4 or 5
// bundle have their gap at the last position, 2 at the first. `failed`
// becomes 1 when this orientation cannot be grouped (a partner tube of
// another pass), else 0; it is not a message.
void IRTSGP(int NRPBN, int NTURM, int NTURW, TubeGroups& groups, int JBNUB, int JLYBN, int levelA,
            int levelB, int JRPBN, int JTPBN, int JTPBT, int MONTR, int& failed);

// Group list NTUSS sorted stably by pass, then row, and the feeding and
// inlet groups NTUSG. 3019 for more groups than NTUGT, 3020 for a group
// index above NTURM.
void IRTSS(TubeGroups& groups, int NTURM, int NTURW, int levelA, int levelB, int MONTR,
           int& status);

// Per-pass runs of the sorted list: NTUST and the largest run NTUGS. 3035
// when NTUGS exceeds 2550/NTSPS, 3015 when the passes found differ from NTSPS
// (a pass outside 1..NTSPS counts as not found).
void IRTST(int NTSPS, TubeGroups& groups, int levelA, int levelB, int MONTR, int& status);

// Shifts the pass numbers of every short row one position towards the end
// (JTPBT = 1) or the start (JTPBT = 2), then flips JTPBT.
void IRTSTR(int NTURM, int NTURW, int& JTPBT, TubeGroups& map, int levelA, int levelB, int JTPBN,
            int MONTR, int& status);

// Monitor blocks on MONTR (written only when that unit is open): a heading
// with the routine's name and both levels, "INPUT DATA" and "CONTROL DATA"
// when level B is 1, then "OUTPUT DATA" (with "INPUT/OUTPUT DATA" before it
// for IRTSGP and IRTSTR) ending with the status word. They compute nothing.
void WRTSB(int JFOTS, int JTPBN, int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTURM,
           int NTURP, int NTURW, int NTUTR, int JLYBN, int JRPBN, const PassCounts& NRWPN,
           const PassCounts& NTRPN, const TubeGroups& map, int levelA, int levelB, int MONTR,
           int status);
void WRTSBN(int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTUPM, int NTURM, int NTURW,
            const TubeGroups& map, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR,
            int status);
void WRTSBS(int NRPBN, int NTSPS, int NTUBN, int NTURP, int NTURM, int NTURW, int NTUTR,
            const TubeGroups& map, int JFOTS, int levelA, int levelB, int JRPBN, int JTPBN,
            int MONTR, int status);
void WRTSI(const DistributionList& GXARD, int NTURM, const DistributionList& TTARD,
           const DistributionGrid& GXARI, int JIDAR, const FArray<int, 6>& NTUDS,
           const TubeGroups& map, float TTARA, const DistributionGrid& TTARI, int levelA,
           int levelB, int JRPBN, int MONTR, int NBNDI, int NBNDJ, int status);
void WRTSID(const DistributionList& list, int n, const DistributionGrid& grid, int levelA,
            int levelB, int KTYPE, int MONTR, int NBNDI, int NBNDJ, int status);
void WRTSIG(const DistributionGrid& GXARI, const FArray<int, 6>& NTUDS, int NTURM,
            const DistributionGrid& TTARI, const TubeGroups& map, int levelA, int levelB, int MONTR,
            int NBNDI, int NBNDJ, int status);
void WRTSCL(float GFARU, const DistributionGrid& GXARI, int NBNBY, int NBNDI, int NBNDJ, int NBYUN,
            int NFABY, int NTUSP, float GFARB, float GFARF, const StepLevels& JPDCL, int NBNDH,
            int NBNDL, int JIDAR, int levelA, int levelB, int MONTR, int status);
void WRTSGP(int NRPBN, int NTURM, int NTURW, const TubeGroups& groups, int JBNUB, int JLYBN,
            int levelA, int levelB, int JRPBN, int JTPBN, int JTPBT, int MONTR, int failed);
void WRTSS(const TubeGroups& groups, int NTURM, int NTURW, int levelA, int levelB, int MONTR,
           int status);
void WRTST(int NTSPS, const TubeGroups& groups, int levelA, int levelB, int MONTR, int status);
void WRTSTR(int NTURM, int NTURW, int JTPBT, const TubeGroups& map, int levelA, int levelB,
            int JTPBN, int MONTR, int status);

}  // namespace keld::engine
