#pragma once
// Published constants of the water and steam formulation, as the publications print
// them:
// - the Helmholtz function of L. Haar, J. S. Gallagher and G. S. Kell, NBS/NRC Steam
//   Tables, Hemisphere, Washington 1984, Appendix A (the IAPS Formulation 1984; Kestin
//   and Sengers, J. Phys. Chem. Ref. Data 15, 305 (1986)), with the ideal-gas function
//   of H. W. Woolley (1980);
// - the IAPS Formulations 1985 for the viscosity and the thermal conductivity of
//   ordinary water substance, industrial form (Sengers and Watson, J. Phys. Chem. Ref.
//   Data 15, 1291 (1986));
// - the auxiliary saturation equations of the IAPS Supplementary Release on Saturation
//   Properties of Ordinary Water Substance (1986; Saul and Wagner, J. Phys. Chem. Ref.
//   Data 16, 893 (1987)).
// Units of the Helmholtz function: T in K, rho in g/cm3, p in MPa, energies in J/g.
// All these formulations are on the IPTS-68 temperature scale.

#include <array>

namespace keld::engine::iaps {

// Gas constant of the formulation, J/(g K), and the molar mass it implies, g/mol.
inline constexpr double kR = 0.461522;
inline constexpr double kMolarMass = 18.0152;

// Base function: reference temperature of b(T), B(T) and the residual terms (K),
// the constants alpha, beta (printed as 44.333333333333 = 133/3), gamma, and the
// pressure p0 (MPa) of its ln(rho R T / p0) term.
inline constexpr double kT0 = 647.073;
inline constexpr double kAlpha = 11.0;
inline constexpr double kBeta = 44.333333333333;
inline constexpr double kGamma = 3.5;
inline constexpr double kP0 = 0.101325;

// Excluded volume b(T) = bLn ln(T/T0) + b0 + b3 (T0/T)^3 + b5 (T0/T)^5 and second-virial
// function B(T) = B0 + B1 (T0/T) + B2 (T0/T)^2 + B4 (T0/T)^4, cm3/g (HGK Table A.1).
inline constexpr double kBLn = -0.3540782;
inline constexpr double kB0 = 0.7478629;
inline constexpr double kB3 = 0.007159876;
inline constexpr double kB5 = -0.003528426;
inline constexpr double kVirial0 = 1.1278334;
inline constexpr double kVirial1 = -0.5944001;
inline constexpr double kVirial2 = -5.010996;
inline constexpr double kVirial4 = 0.63684256;

// The ideal-gas function is evaluated in T / 100 K.
inline constexpr double kIdealGasTemperatureScale = 100.0;

// Zeros of energy and entropy: u/R shifted by E (K) and s/R by S0, so that the liquid
// at the triple point has u = 0 and s = 0.
inline constexpr double kEnergyZero = -4328.454977412863;
inline constexpr double kEntropyZero = 7.61807202214871;

struct ResidualPolynomialTerm {
  double g;  // J/g
  int k;     // power of (1 - exp(-rho))
  int l;     // power of T0/T
};

struct ResidualExponentialTerm {
  double g;    // J/g
  int k;       // power of the density deviation inside the exponential
  int l;       // power of the density deviation in the prefactor
  double rho;  // g/cm3
  double t;    // K
  double alpha;
  double beta;
};

// Residual function: sum of (g/k) (T0/T)^l (1 - exp(-rho))^k over terms 1..36, plus
// g delta^l exp(-alpha delta^k - beta tau^2), delta = rho/rho_i - 1, tau = T/T_i - 1,
// over terms 37..40.
extern const std::array<ResidualPolynomialTerm, 36> kResidualPolynomial;
extern const std::array<ResidualExponentialTerm, 4> kResidualExponential;

// A_ideal / (R T) = -[1 + (C1/tau + C2) ln tau + sum over i = 3..18 of C_i tau^(i-6)].
extern const std::array<double, 18> kIdealGas;

// Transport formulations: reference temperature (K), density (kg/m3), pressure (MPa),
// viscosity scale (Pa s) and conductivity scale (W/(m K)).
inline constexpr double kTransportT = 647.27;
inline constexpr double kTransportRho = 317.763;
inline constexpr double kTransportP = 22.115;
inline constexpr double kViscosityScale = 55.071e-6;
inline constexpr double kConductivityScale = 0.4945;
// Critical enhancement of the viscosity: 0.922 chi^0.0263 from chi = 21.93 on.
inline constexpr double kMu2Factor = 0.922;
inline constexpr double kMu2Exponent = 0.0263;
inline constexpr double kMu2ChiMin = 21.93;
// Critical enhancement of the conductivity.
inline constexpr double kLambda2C = 0.0013848;
inline constexpr double kLambda2ChiExponent = 0.4678;
inline constexpr double kLambda2TCoefficient = 18.66;
inline constexpr double kLambda2RhoExponent = 0.5;

// mu0 = sqrt(T) / sum H_i T^-i; mu1 = exp(rho sum H_ij (1/T - 1)^i (rho - 1)^j) (reduced).
extern const std::array<double, 4> kViscosityH0;
extern const std::array<std::array<double, 7>, 6> kViscosityH1;
// lambda0 = sqrt(T) / sum L_k T^-k; lambda1 = exp(rho sum L_ij (1/T - 1)^i (rho - 1)^j).
extern const std::array<double, 4> kConductivityL0;
extern const std::array<std::array<double, 6>, 5> kConductivityL1;

// Auxiliary saturation equations: critical temperature (K), pressure (MPa) and density
// (g/cm3) of the release, and its terms {coefficient, exponent of tau = 1 - T/Tc}:
// ln(ps/pc) = (Tc/T) sum a tau^e; rho'/rhoc = 1 + sum b tau^e; ln(rho''/rhoc) = sum c tau^e.
inline constexpr double kAuxTc = 647.14;
inline constexpr double kAuxPc = 22.064;
inline constexpr double kAuxRhoc = 0.322;

struct AuxiliaryTerm {
  double coefficient;
  double exponent;
};

extern const std::array<AuxiliaryTerm, 6> kAuxVapourPressure;
extern const std::array<AuxiliaryTerm, 6> kAuxLiquidDensity;
extern const std::array<AuxiliaryTerm, 6> kAuxVapourDensity;

// Supercritical start table: temperatures (K), pressures (MPa) and the compressibility
// factor Z(pressure row, temperature column).
extern const std::array<double, 16> kZStartTemperatures;
extern const std::array<double, 17> kZStartPressures;
extern const std::array<std::array<float, 16>, 17> kZStart;

}  // namespace keld::engine::iaps
