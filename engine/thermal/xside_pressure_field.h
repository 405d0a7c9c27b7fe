#pragma once
// The X-side pressure field: the static pressure of the air along its path
// through the unit, held as thirteen terms PDARX(1:13) (Pa, a drop in the
// direction of the flow is positive): 1 ground clearance, 2 fan guard, 3 fan
// inlet, 4 fan support, 5 fan (closes the balance), 6 plenum, 7 plenum penalty,
// 8 steam coil, 9 bundle, 10 louvres, 11 exit, 12 acceleration, 13 buoyancy.
//
//   PXAINL  once per rating: fan size, fan and plenum areas, the defaults of
//           ground clearance and plenum depth, and the inlet-side terms.
//   PXACAL  every iteration from the second on: the steam-coil and bundle
//           terms from the row pressure drops of the march, the mixed outlet
//           state, the outlet-side terms (PXAOUT), acceleration and buoyancy
//           (PXBUOY) and the balance by the fan arrangement JTPFAQ (1 forced,
//           2 induced, 3 no fans).
//
// The fan hardware of /QFANHW/ (DIFAEQ, ACFAFQ, ACRTPQ, DHUNCQ, DHPNAQ,
// DHPNMQ) is written here and stays for the rest of the case. Status words:
// 2 carry on, 1 fatal. Nothing here allocates except XsideField::size.

#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/common/farray.h"

namespace keld::engine {

// The X-side field part of a marching driver's working set, owned by the
// driver and kept between its calls: the terms, the station pressures, the
// mixed outlet state and the arrays that the march fills and PXACAL reads.
//   PDARL(b, g, r)  row pressure drop of row r (0 = steam-coil row) of group g
//                   at the tube step that stands for inlet element b, Pa;
//                   b = NBNDL..NBNDH, g = 1..NTUGM, r = 0..NTURW
//   PSARL(b, g)     static pressure behind the last row on the air path that
//                   ends at group g of the last row, Pa
//   GHARS(s, g, k), TTARS(s, g, k)  humidity and temperature (K) of the air
//                   leaving row level k at tube step s; s = 1..NTUSP,
//                   k = 0..NTURW
// The arrays are sized from the case by size(), so no fan section can
// overrun them.
struct XsideField {
  FArray<float, 13> PDARX;
  float PSAR7 = 0.0f;  // static pressure where the air enters the tube rows
  float PSARO = 0.0f;  // static pressure at the outlet of the unit
  float GHARO = 0.0f;  // humidity of the air leaving the last row
  float TTARO = 0.0f;  // temperature of the air leaving the last row, K

  int NBNDL = 1;
  int NBNDH = 0;
  int NTUGM = 0;
  int NTURW = 0;
  int NTUSP = 0;

  // Takes the shape from /QAIRDV/, the tube groups, /QGBUND/ and /QGTUBE/,
  // sizes and clears the arrays and the terms. A fan section outside the
  // inlet grid (NBNDLQ below 1, NBNDHQ below NBNDLQ or above NBNDIQ), a case
  // without groups or rows, or a group whose inlet column lies outside 1..6
  // stops with the fatal 3535 before anything is marched; the arrays are then
  // left empty. Called once per rating, before the march.
  void size(int& IERFTL);

  float& PDARL(int b, int g, int r) { return pdarl_[pdarlIndex(b, g, r)]; }
  float PDARL(int b, int g, int r) const { return pdarl_[pdarlIndex(b, g, r)]; }
  float& PSARL(int b, int g) { return psarl_[psarlIndex(b, g)]; }
  float PSARL(int b, int g) const { return psarl_[psarlIndex(b, g)]; }
  float& GHARS(int s, int g, int k) { return ghars_[stepIndex(s, g, k)]; }
  float GHARS(int s, int g, int k) const { return ghars_[stepIndex(s, g, k)]; }
  float& TTARS(int s, int g, int k) { return ttars_[stepIndex(s, g, k)]; }
  float TTARS(int s, int g, int k) const { return ttars_[stepIndex(s, g, k)]; }

  std::size_t pdarlIndex(int b, int g, int r) const;
  std::size_t psarlIndex(int b, int g) const;
  std::size_t stepIndex(int s, int g, int k) const {
    assert(s >= 1 && s <= NTUSP && g >= 1 && g <= NTUGM && k >= 0 && k <= NTURW);
    return static_cast<std::size_t>(s - 1) +
           static_cast<std::size_t>(NTUSP) *
               (static_cast<std::size_t>(g - 1) + static_cast<std::size_t>(NTUGM) * k);
  }

  const std::vector<float>& pdarl() const { return pdarl_; }
  const std::vector<float>& psarl() const { return psarl_; }
  const std::vector<float>& ghars() const { return ghars_; }
  const std::vector<float>& ttars() const { return ttars_; }

 private:
  std::vector<float> pdarl_;
  std::vector<float> psarl_;
  std::vector<float> ghars_;
  std::vector<float> ttars_;
};

// Relative inlet mass flux phi of tube step s (1..NTUSPQ, plus `offset`) in
// inlet column j: 1 with a uniform inlet (JIDARQ = 2), otherwise the element
// of GXARI that the middle of the step falls in, mixed linearly with the
// neighbouring element when the middle lies less than 0.49999 steps from the
// element's edge. The elements read stay within 1..NBNDIQ.
float inletFluxFactor(int s, float offset, int j);

// The weight of tube step s of group g of row r (the last row) in the mixed
// state of the air leaving the bundle: the group's tubes, times the relative
// inlet mass flux of the step over the tube positions of the group's inlet
// column with an inlet distribution; 0 beyond the last group of the row.
float outletMixWeight(int g, int r, int s);

// Once per rating, after the inlet density GDARI (kg/m3); GFARF is the X-side
// flow through the fan with the largest flow (kg/s). Returns at once without
// fans, after the louvre check. Warnings 4501, 4519, 4520, 4521, 4526; fatal
// 5505 for a louvre angle of 90 degrees or more, or fan data that give no
// plenum face (no fans per bay, a plenum length or width not above 0).
void PXAINL(float GDARI, float GFARF, FArray<float, 13>& PDARX, int& IERFTL);

// Every iteration from the second on, after the march: reads PDARL, GHARS and
// TTARS of the field and the inlet grid, writes PDARX (8, 9 and the outlet
// side), PSAR7, GHARO, TTARO, PSARL and, without fans, PSARO. PSARI is the
// static pressure at the inlet of the unit.
void PXACAL(float GDARI, float GFARF, float PSARI, XsideField& field, int& IERFTL);

// The outlet-side terms and the plenum penalty at the inlet, mean and outlet
// densities. Without fans the louvres take the bundle's own X-side mass flux
// (GFARBU of /UPUNIT/ over the bundle face). Warnings 4502 and 3078 (a
// recommended plenum depth that cannot be formed: fan area above the plenum
// face, or no positive outlet-side resistance).
void PXAOUT(float rhoI, float rhoM, float rhoO, float GFARF, FArray<float, 13>& PDARX, int& IERFTL);

// Acceleration and buoyancy terms (12, 13); nothing without fans. The status
// word is not touched.
void PXBUOY(float rhoI, float rhoM, float rhoO, float GFARF, FArray<float, 13>& PDARX, int& IERFTL);

}  // namespace keld::engine
