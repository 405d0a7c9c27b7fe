#pragma once
// Water block of the forty-component databank's working set: the values of water that
// the water handler NLWATR takes from the steam tables for the current request, in the
// databank's molar units (kmol, J, K, Pa) and referred to its ideal-gas reference, with
// two flags. The databank's correlation routines use these values in place of their own
// forms for pure water or a request that is at least 0.999 water.
//
// The start values are the cleared state of a request: every value the databank's unset
// marker -1E20 and both flags false; clearing the working set before a request is
// `waterBlock = WaterBlock{}`.

namespace keld::engine {

// The databank's marker of a value that was not computed.
inline constexpr float kWaterBlockUnset = -1.0e20f;

struct WaterBlock {
  float vapourDensity = kWaterBlockUnset;          // kmol/m3
  float liquidDensity = kWaterBlockUnset;          // kmol/m3
  float vapourHeatCapacity = kWaterBlockUnset;     // cp, J/(kmol K)
  float liquidHeatCapacity = kWaterBlockUnset;     // cp, J/(kmol K)
  float vapourEnthalpy = kWaterBlockUnset;         // J/kmol
  float liquidEnthalpy = kWaterBlockUnset;         // J/kmol
  float vapourEntropy = kWaterBlockUnset;          // J/(kmol K)
  float liquidEntropy = kWaterBlockUnset;          // J/(kmol K)
  float vapourConductivity = kWaterBlockUnset;     // W/(m K)
  float liquidConductivity = kWaterBlockUnset;     // W/(m K)
  float vapourViscosity = kWaterBlockUnset;        // Pa s
  float liquidViscosity = kWaterBlockUnset;        // Pa s
  float latentHeat = kWaterBlockUnset;             // enthalpy of vaporisation, J/kmol
  float vaporisationEntropy = kWaterBlockUnset;    // J/(kmol K)
  float saturationTemperature = kWaterBlockUnset;  // K
  float saturationPressure = kWaterBlockUnset;     // Pa
  float saturationSlope = kWaterBlockUnset;        // dps/dT of the saturation line, Pa/K
  bool steamValid = false;                         // the values above come from the steam tables
  bool singleComponent = false;  // the request is pure water or at least 0.999 water
};

extern WaterBlock waterBlock;

// Returns the water block to its start values.
void resetWaterBlocks();

}  // namespace keld::engine
