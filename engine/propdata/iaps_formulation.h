#pragma once
// Building blocks of the water and steam routine IAPS84, shared by its sources and
// their tests: the auxiliary saturation-line equations of the IAPS 1986 release, the
// Helmholtz function of the IAPS Formulation 1984 at a given temperature and density,
// and the IAPS 1985 transport formulations. Internal units: K, MPa, g/cm3, J/g.

namespace keld::engine::iaps {

// Auxiliary saturation line at temperature t (K), 253.15 <= t <= 647.14 K (no limit
// check): vapour pressure (MPa), its slope dps/dT (MPa/K), saturated-liquid and
// saturated-vapour densities (g/cm3).
double auxVapourPressure(double t);
double auxVapourPressureSlope(double t, double ps);
double auxLiquidDensity(double t);
double auxVapourDensity(double t);

// Temperature-dependent parts of the Helmholtz function at one temperature: b(T), B(T)
// and their first and second temperature derivatives, the powers (T0/T)^l of the
// residual terms and the ideal-gas function. Evaluated once per temperature.
struct TemperatureTerms {
  double t = 0.0;
  double rt = 0.0;                      // R T, J/g
  double b = 0.0, bT = 0.0, bTT = 0.0;  // cm3/g and per K, per K^2
  double virial = 0.0, virialT = 0.0, virialTT = 0.0;
  double theta[7] = {};                             // (T0/T)^l, l = 0..6
  double ideal = 0.0, idealT = 0.0, idealTT = 0.0;  // A_ideal / (R T) bracket and its T-derivatives
};

TemperatureTerms temperatureTerms(double t);

// Base plus residual Helmholtz function at (T, rho) in J/g with its derivatives in rho
// (g/cm3) and T (K).
struct HelmholtzParts {
  double a = 0.0;
  double aRho = 0.0, aRhoRho = 0.0;
  double aT = 0.0, aTT = 0.0, aRhoT = 0.0;
};

HelmholtzParts baseResidual(const TemperatureTerms& tt, double rho);

// Pressure (MPa) of the base and residual functions at (T, rho) and its density slope.
struct PressureAndSlope {
  double p = 0.0;
  double dpdrho = 0.0;
};
PressureAndSlope pressureAt(const TemperatureTerms& tt, double rho);

// Thermodynamic state at (T, rho) in the formulation's units.
struct ThermoState {
  double t = 0.0;       // K
  double rho = 0.0;     // g/cm3
  double p = 0.0;       // MPa
  double dpdt = 0.0;    // MPa/K at constant density
  double dpdrho = 0.0;  // MPa/(g/cm3) at constant temperature
  double cvR = 0.0;     // cv / R
  double cpR = 0.0;     // cp / R
  double sR = 0.0;      // s / R
  double uRT = 0.0;     // u / (R T)
};

ThermoState thermoState(const TemperatureTerms& tt, double rho);

// Viscosity (Pa s) and thermal conductivity (W/(m K)) at temperature t (K), density rho
// (kg/m3), with dpdt (Pa/K) at constant density and dpdrho (Pa/(kg/m3)) at constant
// temperature.
struct Transport {
  double viscosity = 0.0;
  double conductivity = 0.0;
};
Transport transport(double t, double rho, double dpdt, double dpdrho);

}  // namespace keld::engine::iaps
