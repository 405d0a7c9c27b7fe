#pragma once
// Single-phase heat transfer on the outside of a tube bundle (and, for two
// geometry classes, inside tubes): the dispatcher CXSHTC over the package's
// bank correlations with fin efficiency and flue-gas radiation, the
// internally finned tube CXIFHT and the rod-baffled bundle CXRODB.

#include <span>

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// The coefficient of the outside stream by geometry class:
//   1-4 tube bank in crossflow (3 and 4 with the row correction of a bank of
//       rows), code 1 plain tubes, 2 low fins, 3 to 10 (and 303) the
//       high-fin geometry types; optional gas radiation (radiation = 1);
//   5-6 with phase 4 a rod-baffled bundle; otherwise with code 1 or 2 a
//       two-zone bank weighted by rows and corrected by a flow-area ratio;
//   7-8 with phase 0 flow inside tubes: code 1 or 2 the plain tube, 20 or 21
//       internally finned tubes.
// Other combinations leave the outputs as they are.
//
// Arguments in order: class, code, phase, X-side method; Wi the flow of the
// in-tube and rod-baffle branches, W the crossflow mass flow, W2 that of the
// second zone, A the flow area, A1z and A4z the areas of the area ratio, Ai
// the in-tube flow area, G1 and G2 the rod-baffle geometry lists (G1: 1 a
// flow area, 3 a second area; G2: 1 hydraulic diameter, 3 a reference
// length, 4 a shape parameter), Di the inside diameter, L a length (the
// bundle length), phi the fraction of the area-ratio correction, Nz rows in
// the second zone, Nt tube rows, row the current row, Rf a fouling
// resistance, kf the fin conductivities (1 low fins, 2 high and internal
// fins), Lz and Lc the plain-land lengths of low-finned tubes, D the tube
// outside diameter, the layout code, the segment width, the property record
// (slots 1-4 liquid, 11-14 vapour, 22 the bulk temperature, K), the wall
// viscosity, conductivity and specific heat, the wall temperature Tw (K), the
// phase set (+-1 liquid, +-2 vapour properties; the sign is the heat
// direction of the in-tube branches), the in-tube mode (2 mode 2 of CXIFHT,
// else 1), the radiation switch and the two mole fractions of radiating
// gases.
// Written: hr the radiation coefficient, h the coefficient, G the mass flux,
// n the Reynolds exponent of the Nusselt form, eta the fin efficiency, hF the
// coefficient with fouling (internally finned tubes).
//
// A phase set other than +-1 and +-2 selects no properties: the call is
// refused with h, hr, G, n, eta and hF all 0. The in-tube branches call the
// in-tube coefficient through correlationSeams().
void CXSHTC(int geometryClass, int code, int phase, int method, float Wi, float W, float W2,
            float A, float A1z, float Ai, std::span<const float> G1, float A4z, float Di,
            std::span<const float> G2, float L, float phi, int Nz, int Nt, int row, float Rf,
            const FArray<float, 2>& kf, float Lz, float Lc, float D, int layout, float segmentWidth,
            const PropertyPoint& record, float muw, float kw, float cpw, float Tw, int phaseSet,
            int inTubeMode, int radiation, float y1, float y2, float& hr, float& h, float& G,
            float& n, float& eta, float& hF);

// Internally finned tube: the in-tube coefficient at mass flux G in a tube
// of diameter Di (perimeters on diameter D) with the internal fins of
// /CXIFIN/, referred to the plain inner surface pi D; hF the in-tube
// coefficient with the fouling resistance Rf; n the Reynolds exponent. The
// perimeters and the fin efficiency are stored in /CXIFIN/.
void CXIFHT(int mode, float G, float D, float Di, float x0, float L, int direction, int heating,
            float Tw, float muw, const PropertyPoint& record, float Rf, float kf, float& h,
            float& hF, float& n);

// Rod-baffled bundle: the coefficient h for the flow W with the geometry
// lists G2 and G1 and length L, viscosity mu, conductivity k, Prandtl number
// Pr and wall viscosity muw. A row factor outside 1 to 1.2 is limited to it
// and raises package message 22. Geometry or properties that the correlation
// cannot use give h = 0.
void CXRODB(float W, float L, std::span<const float> G2, std::span<const float> G1, float mu,
            float k, float Pr, float muw, float& h);

}  // namespace keld::engine
