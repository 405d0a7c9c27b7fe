#pragma once
// Static pressure drop of the air (the X-side stream) across one tube row of
// one representative tube group over one tube step: PXTUBE, which selects the
// correlation by the fin type of the row's fin zone, the tube shape and the
// X-side method (or the user's performance data of the zone) and checks the
// velocity against sonic flow, and the eight correlation routines it calls.
//
// SI units: Pa, kg/s, kg/(m2 s), m, kg/m3, Pa s. Every correlation routine
// returns the row pressure drop dp (Pa) and passes the status word (2 carry
// on, 1 fatal); a warning leaves the computed value and the status as they
// are. Geometry is read from /QGTUBE/, /QGBUND/ and /QXFOUL/; nothing is
// allocated.

namespace keld::engine {

// Row pressure drop PDBNR (Pa) for the air mass flow GFARSP (kg/s) through one
// transverse pitch over one tube step, at humidity GHARM, local static
// pressure PSARL (Pa) and mean temperature TTARM (K) of the air at row KTURW
// (0 = the steam-coil row; PDBNR is left unchanged there when JSCIDQ is not 1).
// KTUSP and KTUGM (tube step and group) are only printed. IERFTL: 2, or 1
// after a fatal message (3523, or 3524 under option 4, for a Mach number
// above 0.9 in the minimum section, left unprinted while a SonicLimitWatch
// is held; 4510, 4516, 4517 from the correlations;
// 4527 a row geometry or air state that gives no pressure drop; 4528 user
// pressure-drop data that cannot be interpolated on log-log axes); PDBNR is
// then left unchanged. With user pressure-drop data of the zone (JPIXSQ > 0)
// the derived point fields of /QPBUND/ (GXAR1Q, GXAR2Q, FPXS1Q, FPXS2Q,
// PPXS1Q, PPXS2Q, PDAR1Q, PDAR2Q) are rewritten on every call. No air flow
// (a minimum-section or face mass flux of 1E-6 kg/(m2 s) or less) gives
// PDBNR = 0. Writes the traces of monitor level 5 of JMNTRQ.
void PXTUBE(float GFARSP, float GHARM, float PSARL, float TTARM, float& PDBNR, int KTUSP, int KTUGM,
            int KTURW, int& IERFTL);

// The high-fin correlation for hydraulic diameter dh, density rho, mass flux
// g in the minimum section and Reynolds number re = g dh / mu, with
// X = XDTUPQ / dh: f = c (1.8 Re^-0.2 + 150/Re) X^0.35 for X > 4, else
// f = c 13.5 Re^-0.3 X^-0.42; dp = f g^2 / (2 rho); c = 1, or 0.6 for the
// in-line layouts (JLYTUQ 1 and 5). Re outside 400 to 10000: warning 4503.
void PXHFIN(float dh, float rho, float g, float re, float& dp, int& status);

// The bundle correlation for high fins: tube, root and tip diameters, tubes
// per row and rows, longitudinal and transverse pitches, fin frequency (1/m)
// and thickness, effective tube length (the step length is that over
// NTUSPQ), the row's air flow (kg/s), density, viscosity and minimum flow
// area; the bundle drop over the rows is divided by NTURW.
void PXHFBN(float tubeDiameter, float rootDiameter, float tipDiameter, int NTURM, int NTURW,
            float XDTUP, float YDTUP, float finFrequency, float finThickness, float ZDTUE,
            float flow, float rho, float mu, float& dp, float minimumArea, int& status);

// The low-fin correlation: root and tip diameters, density, minimum-section
// mass flux, fin height, Reynolds number on the root diameter and fin gap;
// dp = 4 f g^2 / (2 rho). Warnings 4504 (Re outside 1000 to 25000), 4505
// (longitudinal pitch above the transverse), 4506 (fewer than 6 rows), 4507
// (in-line layouts, f times 0.666).
void PXLFIN(float rootDiameter, float tipDiameter, float rho, float g, float finHeight,
            float reRoot, float finGap, float& dp, int& status);

// The tube-in-plate correlation: f = (1.35 Re^-0.2 + 110/Re)(XDTUPQ/dh)^0.35,
// times 0.6 with warning 4507 for the in-line layouts; dp = f g^2 / (2 rho).
void PXTIPL(float dh, float rho, float g, float re, float& dp, int& status);

// The plain-tube bank correlation on the face mass flux gFace and its
// Reynolds number reFace = gFace do / mu: layout codes above 4 stop with
// 4510; warnings 4508 (pitch ratio outside 1.2 to 3), 4506 (fewer than 6
// rows), 4509 (Re outside 0.9 to 1.1E6).
void PXPLTB(float tubeDiameter, float rho, float gFace, float reFace, float& dp, int& status);

// The serrated-fin form of the high-fin correlation (c = 1.4, in-line 0.84),
// with the same Reynolds range and warning 4503.
void PXSERF(float dh, float rho, float g, float re, float& dp, int& status);

// The stud forms of the high-fin correlation: fin type 11 (circular studs)
// c = 1.4 (in-line 0.84), types 12 and above c = 0.91 (in-line 0.55); no
// range check.
void PXSTUD(float dh, float rho, float g, float re, float& dp, int finType, int& status);

// The user's pressure drop per row, interpolated on log-log axes at the face
// mass flux gFace between (g1, dp1) and (g2, dp2). gFace inside g1 - 1E-5 to
// g2 + 1E-5 interpolates; outside it two-point data (dataForm below 2) stop
// with 4516 (below) or 4517 (above), power-law data (dataForm 2) extrapolate
// on the same line with warning 4513 (below) or 4514 (above). Points that are
// not positive or not distinct stop with 4528 (fin type `finType` printed).
void PXUSER(float g1, float g2, float gFace, float dp1, float dp2, float& dp, int dataForm,
            int finType, int& status);

}  // namespace keld::engine
