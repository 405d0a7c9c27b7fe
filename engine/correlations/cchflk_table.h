#pragma once
// The critical heat flux table of water in tubes that CCHFLK looks up, and
// its three axes.

#include <array>

namespace keld::engine {

inline constexpr int kChfQualityPoints = 21;
inline constexpr int kChfMassFluxPoints = 14;
inline constexpr int kChfPressurePoints = 15;
inline constexpr int kChfTableSize = kChfQualityPoints * kChfMassFluxPoints * kChfPressurePoints;

// Thermodynamic equilibrium quality (-).
inline constexpr std::array<float, kChfQualityPoints> kChfQualities{
    -0.5f, -0.4f, -0.3f, -0.2f, -0.15f, -0.1f, -0.05f, 0.0f, 0.05f, 0.1f, 0.15f,
    0.2f,  0.25f, 0.3f,  0.4f,  0.5f,   0.6f,  0.7f,   0.8f, 0.9f,  1.0f};
// Mass flux (kg/m2 s).
inline constexpr std::array<float, kChfMassFluxPoints> kChfMassFluxes{
    0.0f,    50.0f,   100.0f,  200.0f,  300.0f,  500.0f,  750.0f,
    1000.0f, 1500.0f, 2000.0f, 3000.0f, 4000.0f, 5000.0f, 7500.0f};
// Pressure (Pa).
inline constexpr std::array<float, kChfPressurePoints> kChfPressures{
    1.0e5f, 1.5e5f, 2.0e5f, 3.0e5f, 4.5e5f, 7.0e5f, 1.0e6f, 1.5e6f,
    2.0e6f, 3.0e6f, 4.5e6f, 7.0e6f, 1.0e7f, 1.5e7f, 2.0e7f};

// Critical heat fluxes (W/m2), quality fastest, then mass flux, then pressure.
extern const std::array<float, kChfTableSize> kChfTable;

}  // namespace keld::engine
