#pragma once
// Common data blocks of the physical-property data: the forty-component
// databank's records and mixture working set, and the water and steam
// formulation's state.

#include <array>
#include <string_view>

#include "engine/common/farray.h"

namespace keld::engine {

// Unset marker of the forty-component databank: every result value it has not
// computed holds this value (not the engine's 1E-20).
inline constexpr float kNelUnset = -1.0e20f;

// Number of component slots of one databank request.
inline constexpr int kNelSlots = 20;

// Constant record of one databank component (K, Pa, kg, kmol, J). The
// coefficient rows T1 to T10 are read by the property forms of the databank;
// columns a form does not use are 0.
struct NelRecord {
  std::string_view name;       // blank name when the slot is empty
  float M = kNelUnset;         // molar mass, kg/kmol
  float TM = kNelUnset;        // melting or triple-point temperature, K
  float TB = kNelUnset;        // normal boiling temperature, K
  float TC = kNelUnset;        // critical temperature, K
  float PC = kNelUnset;        // critical pressure, Pa
  float RHOC = kNelUnset;      // critical density, kg/m3
  float OMEGA = kNelUnset;     // acentric factor
  float H0 = kNelUnset;        // ideal-gas enthalpy constant, J/kmol
  float GN = kNelUnset;        // group value of the liquid-mixture viscosity rule, -1E20 none
  float S0 = kNelUnset;        // ideal-gas reference entropy, J/(kmol K)
  float S1 = kNelUnset;        // ideal-gas entropy constant, J/(kmol K)
  int id = 0;                  // identification number (33 water, 1 hydrogen, 7 helium, 10 argon)
  int polar = 0;               // polarity class 0..9, above 6 strongly polar
  int family = 0;              // chemical family code
  int carbons = 0;             // number of carbon atoms
  int structure = 0;           // structure code of the liquid-mixture viscosity rule
  std::array<float, 6> T1{};   // vapour pressure
  std::array<float, 7> T2{};   // ideal-gas heat capacity
  std::array<float, 6> T3{};   // saturated-liquid heat capacity
  std::array<float, 6> T4{};   // low-pressure gas viscosity
  std::array<float, 6> T5{};   // saturated-liquid viscosity
  std::array<float, 6> T6{};   // low-pressure gas thermal conductivity
  std::array<float, 7> T7{};   // saturated-liquid thermal conductivity
  std::array<float, 6> T8{};   // saturated-liquid density
  std::array<float, 6> T9{};   // enthalpy of vaporisation
  std::array<float, 6> T10{};  // surface tension
};

// One slot of the working set: the record of the component copied in, and the
// state of the request for it.
struct NelSlot {
  NelRecord rec;
  float rhocMolar = kNelUnset;  // critical density / M, kmol/m3
  bool present = false;
  float x = kNelUnset;      // mole fraction
  float w = kNelUnset;      // mass fraction
  float tr = kNelUnset;     // T / Tc at the evaluation state
  float pr = kNelUnset;     // p / pc at the evaluation state
  float trLiq = kNelUnset;  // liquid reduced temperature (mixture liquid)
  float psLiq = kNelUnset;  // vapour pressure at trLiq, Pa
  float muGas = kNelUnset;  // low-pressure gas viscosity left by the viscosity driver, Pa s
};

// Mixture working set of the forty-component databank: one request at a time.
struct NelWorkingSet {
  FArray<NelSlot, kNelSlots> slot;
  int method = 0;  // method of the current request
  // Mixture-level constants and reduced values.
  float molarMass = kNelUnset;
  float tcMix = kNelUnset;    // pseudo-critical temperature, K
  float pcMix = kNelUnset;    // pseudo-critical pressure, Pa
  float rhocMix = kNelUnset;  // pseudo-critical molar density, kmol/m3
  float omegaMix = kNelUnset;
  float trMix = kNelUnset;
  float prMix = kNelUnset;
  // Saturation pair of a pure component.
  float tSat = kNelUnset;
  float pSat = kNelUnset;
  // Corresponding-states results of the request state and their valid flags.
  float rhoR = kNelUnset;   // rho / rho_c
  float hDep = kNelUnset;   // (H - H_ig) / (R Tc)
  float sDep = kNelUnset;   // (S - S_ig) / R, ideal gas at 101325 Pa
  float cpDep = kNelUnset;  // (Cp - Cp_ig) / R
  bool rhoValid = false;
  bool hValid = false;
  bool sValid = false;
  bool cpValid = false;
  bool pseudoDone = false;  // pseudo-critical constants computed
  int meanPolar = 0;
  int phaseCase = 0;  // 1 pure vapour, 2 pure liquid, 3 both, 4 mixture vapour, 5 mixture liquid
  bool idealRef = false;  // ideal gas at 101325 Pa
  int selected = 0;       // slot of the selected single component
  bool belowLimit = false;
  bool aboveLimit = false;
  int waterSlot = 0;
};

extern NelWorkingSet nelWorkingSet;

// Returns the physical-property data blocks to their start values.
void resetPropdataBlocks();

}  // namespace keld::engine
