#pragma once
// Stand-ins for the routines of the table generation that the tests of the
// grid properties, the two-part mixture point and the steam-mixture set-up
// reach through their seams (engine/propcalc/ppprpt_seams.h): simple rules
// whose results a test can work out by hand.

#include <vector>

namespace keld::engine::fakes {

// The mixing rule of the stand-in: for every rule code the mole-fraction
// average sum x(i) p(i).
//
// Component properties of component c at t: liquid density 500 + 10 c,
// specific heat 2000 + c, viscosity 1E-4 c, conductivity 0.1, surface
// tension 0.01 (0 for the components listed in noSigma), enthalpy
// (2000 + c)(t - 250); ideal gas specific heat 1500, viscosity 1E-5,
// conductivity 0.02, enthalpy 3E5 + 1500 (t - 250). The equation of state
// is the ideal gas (no departures), the dense-fluid excess 1E-6 Pa s and
// 1E-3 W/m K, the saturation temperature at 1 bar 200 + 10 c.
struct Calls {
  std::vector<float> liquidTemperatures;  // temperatures of the liquid requests
  std::vector<int> noSigma;
  int pseudoCriticalCalls = 0;
};

// Installs the stand-ins (the returned record collects what they saw) in
// the generation calls; resetGenerationCalls() removes them.
Calls& installGenerationFakes();

}  // namespace keld::engine::fakes
