// Monitor blocks of the representative tube groups. Every block has the same
// form: a heading with the routine's name and both monitor levels; when level
// B is 1 the sections "INPUT DATA" and "CONTROL DATA"; "INPUT/OUTPUT DATA"
// for the routines that change their input; "OUTPUT DATA" ending with the
// status word. Scalars stand under their names; each array is preceded by a
// line with its name and bounds IMN, IMX, JMN, JMX (and KDM for a plane of a
// three-dimensional array) and printed by the array printers.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/common/array_printers.h"
#include "engine/common/format.h"
#include "engine/thermal/monitor_lines.h"
#include "engine/thermal/tube_groups.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

// The return value decides the whole block: each writer leaves at once on false, so an unopened
// unit gets no output. Level A is only printed, not tested, because the calling routine has
// already decided whether its block is wanted. Level B is printed here and tested by the writer
// itself.
bool heading(std::string_view routine, int levelA, int levelB, int unit) {
  static const Layout kHeading(R"(/, 1X, "SUBROUTINE ", A6, " - MONITOR LEVEL ", 2I3)");
  // The sign test comes first, so isOpen is asked only about unit numbers above zero.
  if (unit <= 0 || !platform::isOpen(unit)) return false;
  // Names of five letters stand left in their six columns.
  std::string name(routine);
  // Fills with blanks up to the width of the A6 field: "IRTSI" becomes "IRTSI" plus one blank. A
  // name longer than six letters would be cut to its first six.
  name.resize(6, ' ');
  writeFormatted(unit, kHeading, {name, levelA, levelB});
  return true;
}

void title(std::string_view text, int unit) {
  static const Layout kTitle("/, 1X, A");
  writeFormatted(unit, kTitle, {text});
}

// Bounds line of an array; kdm 0 for a two-dimensional array.
void bounds(std::string_view name, int imn, int imx, int jmn, int jmx, int kdm) {
  if (kdm > 0) {
    // No unit is handed over here, unlike in the calls of writeFormatted and the array printers;
    // this holds for every writeTraceBlock call of the monitor blocks.
    writeTraceBlock(name, {},
                    {{"IMN", imn}, {"IMX", imx}, {"JMN", jmn}, {"JMX", jmx}, {"KDM", kdm}});
  } else {
    writeTraceBlock(name, {}, {{"IMN", imn}, {"IMX", imx}, {"JMN", jmn}, {"JMX", jmx}});
  }
}

// Planes 1 and 2 of the tube map over rows fromRow..toRow.
void tubeMap(const TubeGroups& map, int fromRow, int toRow, int unit) {
  // Counts the stored rows from fromRow to the end of the map, not to toRow. With NTURW = 4 the
  // inlet row (0, 0) gives 5 and the tube rows (1, 4) give 4.
  const int rows = map.NTURW + 1 - fromRow;
  for (int plane = 1; plane <= 2; ++plane) {
    // Written before the size test, so an empty map still shows its bounds, which come from the
    // map itself and not from the scalar arguments of the calling block.
    bounds("NTUPG", 1, map.NTURM, fromRow, toRow, plane);
    if (map.NTURM < 1 || rows < 1) continue;
    // The view begins at position 1 of fromRow in the wanted plane and relies on positions running
    // fastest, with the rows of one plane back to back. For NTURM = 10, NTURW = 4 and fromRow = 0
    // it covers 50 integers.
    const std::span<const int> s(map.NTUPG.data() + map.mapIndex(1, fromRow, plane),
                                 static_cast<std::size_t>(map.NTURM * rows));
    // The last stored row and the last wanted row go in separately, so a call for row 0 alone
    // passes the whole plane but asks for one row.
    DARRPA(s, 1, map.NTURM, map.NTURM, fromRow, map.NTURW, toRow, unit);
  }
}

// The planes 1..planes of a three-dimensional array of `across` x `rows`
// per plane, stored plane after plane from `first`.
void planes(std::string_view name, const int* first, int across, int rows, int planes, int unit) {
  const int perPlane = across * rows;
  for (int item = 1; item <= planes; ++item) {
    bounds(name, 1, across, 1, rows, item);
    // An empty plane keeps its bounds line but reads no elements; the remaining planes are still
    // listed.
    if (perPlane < 1) continue;
    // Planes are packed without gaps, so across and rows must be the extents the array was stored
    // with. For 10 x 4 per plane, item 3 starts at offset 80.
    const std::span<const int> s(first + static_cast<std::ptrdiff_t>(perPlane) * (item - 1),
                                 static_cast<std::size_t>(perPlane));
    DARRPB(s, 1, across, across, 1, rows, rows, unit);
  }
}

// The extents are those held in the groups object; they must match the packing of NTUGP, or planes
// 2 and 3 would be read from the wrong offset.
void groupTable(const TubeGroups& t, int unit) {
  planes("NTUGP", t.NTUGP.data(), t.NTURM, t.NTURW, 3, unit);
}

void groupList(const TubeGroups& t, int unit) {
  bounds("NTUSS", 1, 5, 1, t.NTUGT, 0);
  // Five integers make one group entry. The full capacity in entries is given as the stored bound,
  // while NTUGT is the last entry asked for.
  DARRPB(std::span<const int>(t.NTUSS.data(), t.NTUSS.size()), 1, 5, 5, 1,
         static_cast<int>(t.NTUSS.size() / 5), t.NTUGT, unit);
}

void writeGrid(std::string_view name, const DistributionGrid& g, int NBNDI, int NBNDJ, int unit) {
  bounds(name, 1, NBNDI, 1, NBNDJ, 0);
  // Guards the division below against NBNDI = 0 and keeps the printed range within the storage. A
  // refused grid still leaves its bounds line, so the sizes that caused the refusal can be read.
  if (NBNDI < 1 || NBNDJ < 1 || NBNDI * NBNDJ > kDistributionElements) return;
  // Elements are packed with i running fastest over NBNDI. The whole-number division gives the
  // columns that fit: with 72 elements and NBNDI = 5 it is 14, and the last two elements stay
  // unused. The test above ensures NBNDJ does not exceed this.
  DARRPC(std::span<const float>(g.data(), g.size()), 1, NBNDI, NBNDI, 1,
         kDistributionElements / NBNDI, NBNDJ, unit);
}

// Each entry is a pair, so n counts pairs, not numbers. It is used as given and must not exceed
// kDistributionElements.
void writeList(std::string_view name, const DistributionList& l, int n, int unit) {
  bounds(name, 1, 2, 1, n, 0);
  DARRPC(l, 2, n, unit);
}

// Closes every block except that of IRTSGP, which ends with its own failure flag.
void finalStatus(int value) { writeTraceBlock("", {}, {{"IERFTL", value}}); }

}  // namespace

void WRTSB(int JFOTS, int JTPBN, int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTURM,
           int NTURP, int NTURW, int NTUTR, int JLYBN, int JRPBN, const PassCounts& NRWPN,
           const PassCounts& NTRPN, const TubeGroups& map, int levelA, int levelB, int MONTR,
           int status) {
  if (!heading("IRTSB", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {},
                    {{"JFOTS", JFOTS},
                     {"JTPBN", JTPBN},
                     {"NRPBN", NRPBN},
                     {"NTSPS", NTSPS},
                     {"NTUBN", NTUBN},
                     {"NTURM", NTURM},
                     {"NTURP", NTURP},
                     {"NTURW", NTURW},
                     {"NTUTR", NTUTR}});
    // The list is shown only for the non-symmetrical layout, the one built from it. Its full
    // capacity is printed because the count of leading entries is not an argument here; the IRTSBN
    // block has it as NTUPM.
    if (JLYBN == 2) {
      bounds("NTUPI", 1, 2, 1, kTubePassSets, 0);
      DARRPB(NTUPI, 2, kTubePassSets, MONTR);
    }
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  writeTraceBlock("", {}, {{"JLYBN", JLYBN}, {"JRPBN", JRPBN}});
  // A pass count outside 1..NTSPSA falls back to the full array length, so the value is still
  // visible under INPUT DATA while the two arrays are read only within their storage.
  const int passes = NTSPS >= 1 && NTSPS <= NTSPSA ? NTSPS : NTSPSA;
  bounds("NRWPN", 1, 1, 1, passes, 0);
  DARRPB(NRWPN, passes, MONTR);
  bounds("NTRPN", 1, 1, 1, passes, 0);
  DARRPB(NTRPN, passes, MONTR);
  // Starts at row 1, as the inlet row is filled later by IRTSIG and shown in the blocks of IRTSI
  // and IRTSIG.
  tubeMap(map, 1, map.NTURW, MONTR);
  finalStatus(status);
}

void WRTSBN(int NRPBN, int NTSPS, int NTUBN, const PassList& NTUPI, int NTUPM, int NTURM, int NTURW,
            const TubeGroups& map, int levelA, int levelB, int JRPBN, int JTPBN, int MONTR,
            int status) {
  if (!heading("IRTSBN", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {},
                    {{"NRPBN", NRPBN},
                     {"NTSPS", NTSPS},
                     {"NTUBN", NTUBN},
                     {"NTUPM", NTUPM},
                     {"NTURM", NTURM},
                     {"NTURW", NTURW}});
    bounds("NTUPI", 1, 2, 1, NTUPM, 0);
    // Only the NTUPM leading entries are printed, without a limit here, so NTUPM must lie within
    // kTubePassSets.
    DARRPB(NTUPI, 2, NTUPM, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"JRPBN", JRPBN}, {"JTPBN", JTPBN}, {"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  // After status 3005 this shows the map as far as it was filled, which helps to find the list
  // entry that stopped it.
  tubeMap(map, 1, map.NTURW, MONTR);
  finalStatus(status);
}

void WRTSBS(int NRPBN, int NTSPS, int NTUBN, int NTURP, int NTURM, int NTURW, int NTUTR,
            const TubeGroups& map, int JFOTS, int levelA, int levelB, int JRPBN, int JTPBN,
            int MONTR, int status) {
  if (!heading("IRTSBS", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {},
                    {{"NRPBN", NRPBN},
                     {"NTSPS", NTSPS},
                     {"NTUBN", NTUBN},
                     {"NTURP", NTURP},
                     {"NTURM", NTURM},
                     {"NTURW", NTURW},
                     {"NTUTR", NTUTR}});
    title("CONTROL DATA", MONTR);
    // JFOTS stands among the control data here, though the IRTSB block lists it as input.
    writeTraceBlock("", {},
                    {{"JFOTS", JFOTS}, {"JRPBN", JRPBN}, {"JTPBN", JTPBN}, {"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  tubeMap(map, 1, map.NTURW, MONTR);
  finalStatus(status);
}

void WRTSI(const DistributionList& GXARD, int NTURM, const DistributionList& TTARD,
           const DistributionGrid& GXARI, int JIDAR, const FArray<int, 6>& NTUDS,
           const TubeGroups& map, float TTARA, const DistributionGrid& TTARI, int levelA,
           int levelB, int JRPBN, int MONTR, int NBNDI, int NBNDJ, int status) {
  if (!heading("IRTSI", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{"NTURM", NTURM}});
    // Both lists are printed at full capacity, since the number of entries in use is not passed
    // in; the IRTSID block prints just its n entries.
    writeList("GXARD", GXARD, kDistributionElements, MONTR);
    writeList("TTARD", TTARD, kDistributionElements, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {},
                    {{"JRPBN", JRPBN}, {"MONTR", MONTR}, {"NBNDI", NBNDI}, {"NBNDJ", NBNDJ}});
  }
  title("OUTPUT DATA", MONTR);
  writeTraceBlock("", {{"TTARA", TTARA}}, {{"JIDAR", JIDAR}});
  bounds("NTUDS", 1, 1, 1, 6, 0);
  DARRPB(NTUDS, 6, MONTR);
  writeGrid("GXARI", GXARI, NBNDI, NBNDJ, MONTR);
  writeGrid("TTARI", TTARI, NBNDI, NBNDJ, MONTR);
  // Row 0 alone: plane 1 holds the distribution column of each position and plane 2 the inlet
  // group.
  tubeMap(map, 0, 0, MONTR);
  finalStatus(status);
}

void WRTSID(const DistributionList& list, int n, const DistributionGrid& grid, int levelA,
            int levelB, int KTYPE, int MONTR, int NBNDI, int NBNDJ, int status) {
  if (!heading("IRTSID", levelA, levelB, MONTR)) return;
  // Picks the names for list, count and grid. Every KTYPE other than 1 gets the temperature names,
  // including a value refused with 3009, so KTYPE under CONTROL DATA tells the cases apart.
  const bool flux = KTYPE == 1;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{flux ? "NARDG" : "NARDT", n}});
    writeList(flux ? "GXARD" : "TTARD", list, n, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {},
                    {{"KTYPE", KTYPE}, {"MONTR", MONTR}, {"NBNDI", NBNDI}, {"NBNDJ", NBNDJ}});
  }
  title("OUTPUT DATA", MONTR);
  writeGrid(flux ? "GXARI" : "TTARI", grid, NBNDI, NBNDJ, MONTR);
  finalStatus(status);
}

void WRTSIG(const DistributionGrid& GXARI, const FArray<int, 6>& NTUDS, int NTURM,
            const DistributionGrid& TTARI, const TubeGroups& map, int levelA, int levelB, int MONTR,
            int NBNDI, int NBNDJ, int status) {
  if (!heading("IRTSIG", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{"NTURM", NTURM}});
    writeGrid("GXARI", GXARI, NBNDI, NBNDJ, MONTR);
    bounds("NTUDS", 1, 1, 1, 6, 0);
    DARRPB(NTUDS, 6, MONTR);
    writeGrid("TTARI", TTARI, NBNDI, NBNDJ, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"MONTR", MONTR}, {"NBNDI", NBNDI}, {"NBNDJ", NBNDJ}});
  }
  title("OUTPUT DATA", MONTR);
  tubeMap(map, 0, 0, MONTR);
  finalStatus(status);
}

void WRTSCL(float GFARU, const DistributionGrid& GXARI, int NBNBY, int NBNDI, int NBNDJ, int NBYUN,
            int NFABY, int NTUSP, float GFARB, float GFARF, const StepLevels& JPDCL, int NBNDH,
            int NBNDL, int JIDAR, int levelA, int levelB, int MONTR, int status) {
  if (!heading("IRTSCL", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {{"GFARU", GFARU}},
                    {{"NBNBY", NBNBY},
                     {"NBNDI", NBNDI},
                     {"NBNDJ", NBNDJ},
                     {"NBYUN", NBYUN},
                     {"NFABY", NFABY},
                     {"NTUSP", NTUSP}});
    // Printed whatever JIDAR says; with JIDAR = 2 no distribution was given and the grid values
    // should not be read as one.
    writeGrid("GXARI", GXARI, NBNDI, NBNDJ, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"JIDAR", JIDAR}, {"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  writeTraceBlock("", {{"GFARB", GFARB}, {"GFARF", GFARF}}, {{"NBNDH", NBNDH}, {"NBNDL", NBNDL}});
  // Same fallback as for the passes: a step count outside 1..NTUSPA prints the whole of JPDCL.
  const int steps = NTUSP >= 1 && NTUSP <= NTUSPA ? NTUSP : NTUSPA;
  bounds("JPDCL", 1, 1, 1, steps, 0);
  DARRPB(JPDCL, steps, MONTR);
  finalStatus(status);
}

void WRTSGP(int NRPBN, int NTURM, int NTURW, const TubeGroups& groups, int JBNUB, int JLYBN,
            int levelA, int levelB, int JRPBN, int JTPBN, int JTPBT, int MONTR, int failed) {
  if (!heading("IRTSGP", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{"NRPBN", NRPBN}, {"NTURM", NTURM}, {"NTURW", NTURW}});
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {},
                    {{"JBNUB", JBNUB},
                     {"JLYBN", JLYBN},
                     {"JRPBN", JRPBN},
                     {"JTPBN", JTPBN},
                     {"JTPBT", JTPBT},
                     {"MONTR", MONTR}});
  }
  title("INPUT/OUTPUT DATA", MONTR);
  // Plane 1 is what the grouping reads and plane 2 what it fills, so both stand together under
  // this title.
  tubeMap(groups, 1, groups.NTURW, MONTR);
  title("OUTPUT DATA", MONTR);
  writeTraceBlock("", {}, {{"NTUGM", groups.NTUGM}, {"NTUGT", groups.NTUGT}});
  groupTable(groups, MONTR);
  // The flag is not a message: 1 means this orientation could not be grouped, and the driver may
  // still succeed with the other one.
  writeTraceBlock("", {}, {{"IFAIL", failed}});
}

void WRTSS(const TubeGroups& groups, int NTURM, int NTURW, int levelA, int levelB, int MONTR,
           int status) {
  if (!heading("IRTSS", levelA, levelB, MONTR)) return;
  const TubeGroups& t = groups;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {},
                    {{"NTUGM", t.NTUGM}, {"NTUGT", t.NTUGT}, {"NTURM", NTURM}, {"NTURW", NTURW}});
    groupTable(t, MONTR);
    // Includes row 0, because the groups of row 1 are fed from the inlet groups in its plane 2.
    tubeMap(t, 0, t.NTURW, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  // NTUSG is packed by the largest group count NTUGM, not by NTURM as NTUGP is. With NTUGM = 3 and
  // NTURW = 4 the second plane starts at offset 12.
  planes("NTUSG", t.NTUSG.data(), t.NTUGM, t.NTURW, 2, MONTR);
  groupList(t, MONTR);
  finalStatus(status);
}

void WRTST(int NTSPS, const TubeGroups& groups, int levelA, int levelB, int MONTR, int status) {
  if (!heading("IRTST", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{"NTSPS", NTSPS}, {"NTUGT", groups.NTUGT}});
    groupList(groups, MONTR);
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"MONTR", MONTR}});
  }
  title("OUTPUT DATA", MONTR);
  writeTraceBlock("", {}, {{"NTUGS", groups.NTUGS}});
  // Keeps the read of NTUST within its storage when NTSPS is out of range.
  const int passes = NTSPS >= 1 && NTSPS <= NTSPSA ? NTSPS : NTSPSA;
  bounds("NTUST", 1, 2, 1, passes, 0);
  DARRPB(groups.NTUST, 2, passes, MONTR);
  finalStatus(status);
}

void WRTSTR(int NTURM, int NTURW, int JTPBT, const TubeGroups& map, int levelA, int levelB,
            int JTPBN, int MONTR, int status) {
  if (!heading("IRTSTR", levelA, levelB, MONTR)) return;
  if (levelB == 1) {
    title("INPUT DATA", MONTR);
    writeTraceBlock("", {}, {{"NTURM", NTURM}, {"NTURW", NTURW}});
    title("CONTROL DATA", MONTR);
    writeTraceBlock("", {}, {{"JTPBN", JTPBN}, {"MONTR", MONTR}});
  }
  title("INPUT/OUTPUT DATA", MONTR);
  // IRTSTR flips JTPBT after shifting the passes, so a value taken after the flip names the gap
  // position that goes with the shifted map: 1 last, 2 first.
  writeTraceBlock("", {}, {{"JTPBT", JTPBT}});
  tubeMap(map, 1, map.NTURW, MONTR);
  title("OUTPUT DATA", MONTR);
  finalStatus(status);
}

}  // namespace keld::engine
