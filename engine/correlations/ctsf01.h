#pragma once
// Single-phase Fanning friction factors of the correlation package: CTSF01
// by channel kind, with its two companions, the twisted-tape insert (CTSTTF)
// and the tube-side user performance table (CTSUTB).
//
// The frictional gradient of a flow of mass flux G and density rho in a
// channel of hydraulic diameter D is 4 f G^2 / (2 rho D).

namespace keld::engine {

// Channel kinds of CTSF01 (its third argument).
inline constexpr int kPlainTubeChannel = 0;      // tube side of a tube without inserts
inline constexpr int kBankChannel = 1;           // flow across the tube bank (also 7)
inline constexpr int kGapChannel = 2;            // narrow gaps and lanes beside the bank (also 3)
inline constexpr int kFrictionlessChannel = 4;   // a stream without friction
inline constexpr int kRectangularChannel = 5;    // rectangular lanes (also 6)
inline constexpr int kExchangerTubeChannel = 8;  // exchanger tube side, which may carry inserts

// Fanning friction factor at Reynolds number Re. phase: 0 liquid, 1 vapour,
// 2 one phase of a two-phase flow (it selects the plain-tube law). kind: the
// channel kind above; any kind not listed takes the plain-tube law. Kind 8
// takes the tube-side performance table when one is in use, else the twisted
// tape of /QTINSR/ when the row carries one (insert code above 1), else the
// plain-tube law. Reads /CXGEOM/ (the inside diameter; the bank geometry for
// kinds 1 and 7), /QTINSR/, the performance tables and, for kinds 5 and 6,
// the shell-side lane dimensions.
//
// Guard values (a factor of 0, never a division by zero): Re of 0 or less
// (no flow), a phase code outside 0 to 2 on the plain-tube law, a bank layout
// code outside 1 to 4 or a bank dimension of 0 or less. Without lane
// dimensions kinds 5 and 6 keep the plain-tube value.
float CTSF01(float Re, int phase, int kind);

// Fanning friction factor f of a tube of inside diameter D with the twisted
// tape of /QTINSR/ at Reynolds number Re (on D): the laminar and turbulent
// swirl-flow laws of Manglik and Bergles, joined by their tenth-power mean
// where the two are within a factor of 10. f = 0 without a twisted tape
// (insert code other than 2), and for Re, D or a twist pitch of 0 or less or a
// tape too thick for the tube (4 thickness / D not below pi).
void CTSTTF(float Re, float D, float& f);

// Friction factor y1 and Colburn factor j y2 of performance-table set `set`
// at Reynolds number Re: linear in the logarithms between the set's points,
// extrapolated from its end interval outside them, which counts package
// message 29 once. y1 = y2 = 0 for a set number outside 1 to 20, a set without
// points or Re of 0 or less; a factor is at most 1.65E38 and is 0 where it
// would fall below the normal floats (an extrapolation far beyond the points).
void CTSUTB(int set, float Re, float& y1, float& y2);

// The factors of CTSUTB without its message, for a check of what the table
// gives; true when Re lies outside the set's points (extrapolated).
bool performanceTableFactors(int set, float Re, float& y1, float& y2);

}  // namespace keld::engine
