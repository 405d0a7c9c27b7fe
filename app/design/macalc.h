#pragma once
// The exchanger design enumeration and the crossflow correction factor
// (module MACALC). With the tube-side duty fixed, five passes of 40 candidate
// air outlet temperatures narrow the range to the candidates whose tube
// length is allowed; each candidate gets its mean temperature difference,
// correction factor, air flow, bare tube area, tubes per row, overall width
// and tube length. Then the limit lines of the design chart: the widths at
// the minimum and maximum tube-side velocity and, at each candidate's tube
// length, the width at the maximum tube-side pressure drop.
//
// Candidate status (giCandStatus): 0 the air cannot carry the duty; -1 more
// than 10000 tubes per row needed; 1 fewer than 3; 2 feasible (after the
// tube-length filter: longer than the maximum, length and tubes 0); 3
// feasible within the tube-length range; -2 shorter than the minimum
// (length and tubes 0).

#include <cstdint>

namespace keld::app {

// The whole enumeration. Every run first clears the curve, every candidate
// array and the limit lines.
void sb_EnumerateDesigns();
// The air temperature where the tube side has the enthalpy x, for the air
// outlet temperature Tao: linear in the heat taken up, from the air inlet at
// the curve's first point to Tao at its last.
float fn_AirTempAtEnthalpy(double x, double Tao);
// The 40 candidate temperatures from low to high with their zone-weighted
// mean temperature differences (and the co-current ones).
void sb_CandidateMTD(double low, double high);
// The correction factor of the 40 candidates; one tube row shows "Row Check".
void sb_CandidateFFactor();
// Air flow, area, status, tubes per row, width and tube length of the 40.
void sb_CandidateGeometry();
// The tube-length filter and the 1-based candidates that bound the next pass.
void sb_NarrowAirOutRange(std::int16_t& first, std::int16_t& last);
// The velocity limits and the three limit lines.
void sb_DesignLimitLines();

// The air flow and the bare outside tube area of candidate i (0 to 39).
float candidateAirFlow(int i);
float candidateArea(int i);

}  // namespace keld::app
