#pragma once
// Void fraction and slip ratio of the two-phase tube-side flow of an element.

namespace keld::engine {

// Void fraction VNTSG and slip ratio VURTS of a two-phase tube-side flow at
// the vapour mass quality XGTSL, with the vapour and liquid densities GDTGB,
// GDTLB (kg/m3) and viscosities VDTGB, VDTLB (only their ratio is used), the
// mass flux GXTSR (kg/m2 s) in a tube of inside diameter DITUI (m) inclined
// at ANTUT degrees from the horizontal (positive for upward flow). The slip
// correlation is that of the correlation package's CVOIDF, with the
// inclination constant 1.667 horizontal, 1.482 vertical upflow and 1.081
// vertical downflow; a slip ratio below 1 is taken as 1 and a mass flux
// below 10 kg/m2 s counts as 10.
//
// Quality below 1E-5 gives alpha 0, above 0.99999 alpha 1, both with S 1 and
// no test of the other inputs. Then a sine outside -1.0001..1.0001, a mass
// flux, diameter, viscosity or density of 0 or less raise message 4511
// (fatal; IERFTL 1, alpha 1, S 1); a state outside the correlation's range
// (density-viscosity group, mass flux 11 to 9086, diameter 0.009 to 0.216 m)
// raises message 4512 (warning; IERFTL 2) and keeps the computed values.
// Monitor levels 6 (input trace) and 17 (results) of /QMONTR/.
void PGVOID(float ANTUT, float DITUI, float GDTGB, float GDTLB, float GXTSR, float VDTGB,
            float VDTLB, float XGTSL, float& VNTSG, float& VURTS, int& IERFTL);

}  // namespace keld::engine
