#pragma once
// Two-phase flow-pattern maps of the tube side: the horizontal map of Taitel
// and Dukler (1976), the upflow map of Hewitt and Roberts (1969) and the
// downflow map of Golan and Stenning (1969). Pure calculations: no result
// depends on an earlier call.

namespace keld::engine {

// Pattern codes of CFLPAT.
inline constexpr int kStratifiedSmooth = 1;  // horizontal 1 to 5
inline constexpr int kStratifiedWavy = 2;
inline constexpr int kAnnularDispersed = 3;
inline constexpr int kIntermittent = 4;
inline constexpr int kDispersedBubble = 5;
inline constexpr int kUpflowAnnular = 11;  // upflow 11 to 15
inline constexpr int kUpflowWispyAnnular = 12;
inline constexpr int kUpflowChurn = 13;
inline constexpr int kUpflowBubblySlug = 14;
inline constexpr int kUpflowBubbly = 15;
inline constexpr int kDownflowAnnular = 21;  // downflow 21 to 23
inline constexpr int kDownflowOscillatory = 22;
inline constexpr int kDownflowBubbleSlug = 23;
inline constexpr int kOutsideMap = -1;

// Flow-direction classes of CFLPAT and CFLPVT.
inline constexpr int kHorizontalFlow = 1;
inline constexpr int kDownwardFlow = 2;
inline constexpr int kUpwardFlow = 3;

// Flow pattern of a flow of mass flux G at quality x in a channel of diameter
// D whose direction rises at the sine s, with the liquid and vapour densities
// rhoL, rhoG, the liquid viscosity muL (muG is not used) and the Fanning
// factors fL, fG of each phase flowing alone. |s| < 0.5 is horizontal (map
// coordinates the Martinelli parameter X and, by the pattern, K, F or T), s
// of -0.5 or less downward (superficial velocities jL, jG), any other upward
// (superficial momentum fluxes rhoL jL^2, rhoG jG^2). code: 1-5, 11-15,
// 21-23, or -1 outside the map (the coordinates still returned; for the
// horizontal map the ordinate is T then). Input that no map can take (a
// density of 0 or less; for the horizontal map also x outside (0, 1], a
// negative G, D, muL or fG of 0 or less, fL below 0, or a liquid density not
// above the vapour density) gives -1 with both coordinates 0.
void CFLPAT(float rhoL, float rhoG, float muL, float muG, float x, float G, float s, float fL,
            float fG, float D, float& abscissa, float& ordinate, int& code);

// Pattern on the horizontal map from X, F, K and T: 1 stratified smooth, 2
// stratified wavy, 3 annular with dispersed liquid, 4 intermittent, 5
// dispersed bubble, 6 outside the map.
void CFLPHZ(float X, float F, float K, float T, int& pattern);

// Pattern on a vertical map. direction 2 (downflow, abscissa jL, ordinate
// jG): 1 annular, 2 oscillatory, 3 bubble-slug, 4 outside (a negative
// velocity). direction 3 (upflow, abscissa rhoL jL^2, ordinate rhoG jG^2): 1
// annular, 2 wispy annular, 3 churn, 4 bubbly slug, 5 bubbly, 6 outside. Any
// other direction has no map: pattern 0.
void CFLPVT(int direction, float abscissa, float ordinate, int& pattern);

}  // namespace keld::engine
