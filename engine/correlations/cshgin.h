#pragma once
// Shell-side geometry of the shell-and-tube exchanger types that the package
// serves besides the air cooler: CSHGIN stores the input geometry, CSHSTG
// derives the seven-stream geometry of the shell-side flow, CSHTCT the tube
// rows of the bundle, CSHWIN area-change losses of openings and CSHLKF a
// leakage distribution factor. Nothing in this program calls them. The
// stored and derived values are in shellGeometry (shell_geometry.h) and the
// lane dimensions in shellChannels (shell_blocks.h), where the rectangular
// channel friction laws read them. SI units: m, m2.

#include "engine/common/farray.h"
#include "engine/common/shell_geometry.h"

namespace keld::engine {

// Status of the geometry routines.
inline constexpr int kShellGeometryValid = 0;
inline constexpr int kShellGeometryRefused = 1;  // nothing stored or derived

// Area of the segment of a circle of diameter D cut off by a chord at the
// distance y from the centre (y may be negative: more than half the circle).
float shellSegmentArea(float D, float y);

// Stores the shell-side geometry and derives the fin tip diameter, fin gap,
// tube gap, pitch components, pitch ratio, shape factor and the equivalent
// diameter for longitudinal flow. D shell diameter, d tube outside diameter,
// dR fin root diameter, h fin height, pF fin pitch, tF fin thickness, p tube
// pitch; layout 1-4; tube type 0, 1, 20 or 21 (finCount fins per tube for
// 20 and 21); the baffle cut (per cent of D), the clearance from the shell
// to the outermost tubes, the option word, shell code, pass-lane option (1-3)
// and pass-lane rows, the count of flow divisions, the tube count, the baffle
// spacing, the diametral tube-to-baffle and shell-to-baffle clearances and
// the baffle thickness; the lane width a and depths b, b2. Refused (status 1,
// nothing stored) for a layout or tube type outside those above, D, d, p of
// 0 or less, a pitch not above the tube (or fin tip) diameter, and for the
// finned types a root diameter or fin pitch of 0 or less.
void CSHGIN(float D, float d, float dR, float h, float pF, float tF, float p, int layout,
            int tubeType, int finCount, float cut, float clearance, int options, int shellCode,
            int passLaneOption, int passLanes, int flowDivisions, int tubeCount,
            float baffleSpacing, float tubeBaffleClearance, float shellBaffleClearance,
            float baffleThickness, float a, float b, float b2, int& status);

// Derives the stream geometry of the stored shell: the baffle cosine, the
// bundle limit diameter, the rows crossed between the baffle tips, the pass
// lane width, the two lane loss factors, the window share of the tubes, the
// bundle-size factor and the seven-stream tables, and copies the tables
// (areas of row 1, friction lengths, loss counts, hydraulic diameters) into
// the caller's arrays. Refused (status 1, nothing written) when no geometry
// is stored or the baffle spacing or cut leave no crossflow.
void CSHSTG(ShellStreamTable& area, ShellStreamTable& length, ShellStreamTable& loss,
            ShellStreamTable& diameter, int& status);

// Tube rows of the stored bundle between the outermost-row distances t1 and
// t2 from the shell with a pass-lane width w: the row count (at least 1;
// halved, at least 2, for two flow divisions), the two distances after the
// rows are re-centred, and the areas of the shell segments beyond the two
// row limits and of the baffle window. Refused (status 1) without a stored
// geometry.
void CSHTCT(float t1, float t2, float w, int& rows, float& t1Out, float& t2Out, float& segment1,
            float& segment2, float& window, int& status);

// Area-change loss coefficients of n = 1 or 2 openings: the approach area
// of opening i is uA uB uC sin(angle_i) / uD + extraA_i + extraB_i (angles in
// radians), its own area A_i. K(1) is the coefficient of the first opening;
// with two openings K(2) is the mean of the two. Refused (status 1, K = 0)
// for n outside 1-2, uD or an opening area of 0 or less, or no approach area.
void CSHWIN(int n, float uA, float uB, float uC, float uD, const FArray<float, 2>& angle,
            const FArray<float, 2>& extraA, const FArray<float, 2>& extraB,
            const FArray<float, 2>& A, FArray<float, 2>& K, int& status);

// Leakage distribution factor x with (1 - x) exp(-R x) = 0.5, R = min(vA /
// vB, 5) (fK1 vC / (fK0 vD))^(1/3) from the bank (kind 1) and plain-tube
// (kind 0) friction factors at Re 10000: Newton steps from 0.1 until a step
// changes x by less than 1 per cent (the value before that step is kept).
// failed = 0; 1 with x = 0.333333 when R x reaches 50, 20 steps pass, or the
// ratio cannot be formed (vB, vD or a friction factor of 0 or less, a
// negative ratio).
void CSHLKF(float vA, float vB, float vC, float vD, float& x, int& failed);

}  // namespace keld::engine
