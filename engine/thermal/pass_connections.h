#pragma once
// Headers, tubes and pass connections of the initial calculations: the tube
// count and extent of every pass, the flow area and hydraulic diameter of the
// inlet and outlet header sections along the first and last pass, the flow
// area and kind of each turn between consecutive passes (through the header
// or through U-bends), and the U-bend feed of the representative tube groups.
//
// A header is a box on the tube ends: its length runs along the rows, its
// width across the rows, its depth away from the tube sheet. A D-header
// (header type 2) has a flat tube sheet and an outer wall that is a circular
// arc; a manifold (type 5) is a circular duct whose diameter is its depth.
// Lengths in m, areas in m2; the geometry constants are the engine's own
// (pi/2 = 1.570795, pi/4 = 0.7853975). Every routine ends with the status
// word: 1 fatal, 2 carry on, left as it is unless the routine raises a
// message.
//
// The user's U-bend connection list that the initial calculations read into
// NTUPCQ of /QGUNIT/ is kept as read; the group-by-group U-bend feed worked
// out here goes into NTUPCG of /QGUNIT/.

#include <span>

namespace keld::engine {

// The results of the representative tube groups that the pass connections
// read, as views on the engine-wide storage (column-major, indices as named):
//   passMap    NTUPG(i, j, 1), i = 1..mapPositions, j = 0..mapRows: the pass
//              of the tube at position i of row j (0 = no tube)
//   groupList  NTUSS(k, g), k = 1..5, g = 1..NTUGT: pass, row, group in the
//              row, feeding group, inlet group
//   passGroups NTUST(k, p), k = 1..2, p = 1..50: groups of pass p, index in
//              NTUSS of its first group
struct TubeGroupView {
  std::span<const int> passMap;
  int mapPositions = 0;  // declared first extent of NTUPG
  int mapRows = 0;       // declared last row of NTUPG (rows 0..mapRows)
  std::span<const int> groupList;
  std::span<const int> passGroups;
  int NTUGT = 0;

  int pass(int i, int j) const {
    return passMap[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(mapPositions) * j];
  }
  int listEntry(int k, int g) const {
    return groupList[static_cast<std::size_t>(5 * (g - 1) + k - 1)];
  }
  int passEntry(int k, int p) const {
    return passGroups[static_cast<std::size_t>(2 * (p - 1) + k - 1)];
  }
};

// Headers, tubes and pass connections of the case from the common blocks and
// the tube groups: writes DDHDLQ, DDHDWQ, NTUPSQ, DDPSHQ, DDPSVQ, ACHDPQ,
// DIHDIQ, DIHDOQ, DDHDXQ, JTPPCQ and NTUPCG of /QGUNIT/ (and JBNUBQ = 1 when
// consecutive U-bend passes hold different tube counts, warning 3051). A pass
// without tubes (3017) or pass counts that do not add up to NTUBNQ (3018) end
// it after its monitor block; so does a pass count beyond the 50 passes of the
// pass arrays (3017 with the first pass beyond them).
void IPASSC(const TubeGroupView& groups, int& status);
// The same on the engine-wide tube group storage (tubeGroups); the seam of
// the initial calculations.
void IPASSC(int& status);
// The view on the engine-wide tube group storage.
TubeGroupView tubeGroupView();

// D-section of width WDH and depth DDH: its area ADH and the radius RDH of
// its arc. A section deeper than a semicircle (3025) takes the radius DDH; a
// radius below half the width (3026) takes half the width. A depth of 1E-5
// or less has no section: ADH = 0 and RDH = half the width.
void IPDHDA(float WDH, float DDH, float& ADH, float& RDH, int JMNT13, int JMNT6, int MONTR,
            int& status);

// The part of a D-section (area ADH, radius RDH, depth DDH, header length
// ALDH and width WDH) between the two cuts DVERTL[0] < DVERTL[1] across the
// width, measured from one edge: its flow area APH and equivalent diameter
// EDH = 4 APH / wetted perimeter. DHORIZ is the extent along the header that
// the caller quotes; ISECT is always 1.
void IPDHED(float ADH, float ALDH, float WDH, float DHORIZ, const float (&DVERTL)[2], float RDH,
            float DDH, float& APH, float& EDH, int ISECT, int JMNT13, int JMNT6, int MONTR,
            int& status);

// Arguments of IPHEAD: the flow area of the turn from pass MTSPS to pass
// MTSPS + 1 through the header, summed over the faces between neighbouring
// tubes of the two passes.
struct IPHEADArgs {
  float ACHDD = 0.0f;  // D-section area
  float ANLYT = 0.0f;  // layout angle, degrees
  float DDHDD = 0.0f;  // header depth of the turn
  float DDHDL = 0.0f;  // header length
  float DDHDW = 0.0f;  // header width
  float DDTUP = 0.0f;  // diagonal tube pitch
  int MTSPS = 0;       // the pass p
  int NTURM = 0;       // tube positions per row
  int NTURW = 0;       // rows
  float RRHDD = 0.0f;  // D-section radius
  float XDTUP = 0.0f;  // longitudinal pitch (row pitch)
  float YDTUP = 0.0f;  // transverse pitch (in-row pitch)
  float ACHDP = 0.0f;  // out: flow area of the turn
  int JLYTU = 0;       // tube layout code
  int JMNT13 = 2;      // monitor level JMNTRQ(13)
  int JMNT6 = 2;       // monitor level JMNTRQ(6)
  int JTPBN = 0;       // bundle type
  int JTPBT = 0;       // bundle transformation type
  int JTPHD = 0;       // header type
  int MONTR = 0;       // monitor unit
};
void IPHEAD(IPHEADArgs& a, const TubeGroupView& groups, int& status);

// Arguments of IPUTUB: the U-bend feed of the representative tube groups.
struct IPUTUBArgs {
  std::span<const int> JTPPC;  // JTPPC(p), p = 1..NTSPS - 1: 1 U-bend turn
  int NRPBN = 0;
  std::span<const int> NRWPN;  // rows of each pass (per-pass layout)
  std::span<const int> NTRPN;
  int NTSPS = 0;
  int NCOLS = 0;  // connection columns
  int NTUGT = 0;
  int NTURM = 0;
  int NTURP = 0;
  int NTURW = 0;
  int NTUTR = 0;
  std::span<int> NTUPC;  // out: feeding group of each group, 0 from a header
  int JBNUB = 0;
  int JLYBN = 0;
  int JMNT13 = 2;
  int JMNT6 = 2;
  int JRPBN = 0;
  int JTPBN = 0;
  int JUCON = 0;
  int MONTR = 0;
  // The user's connection list (NTUPCQ as read), used with JUCON = 1 for a
  // bundle of per-pass layout (JLYBN = 2) with U-bends in every pass.
  std::span<const int> userList;
};
// A group of a U-bend pass without a place in the position map raises the
// fatal 3038 and ends it. With the user's connections the groups are fed
// along the user's chains instead: one chain per tube of pass 1, each of one
// tube per pass in pass order, tubes numbered in the order of the group list;
// a number outside the groups, a chain member in the wrong pass or used
// twice, or a group that no chain reaches raises 3038 and leaves the feed of
// the position map.
void IPUTUB(IPUTUBArgs& a, const TubeGroupView& groups, int& status);

}  // namespace keld::engine
