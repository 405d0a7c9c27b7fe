#pragma once
// Properties of the construction materials of the unit (tubes, fins,
// headers) from the engine's table of 50 materials or from the user's values.

namespace keld::engine {

// Number of material codes of the engine's table (1 the user's material).
inline constexpr int kMaterialCodes = 50;

// Properties MATPRP returns.
inline constexpr int kMaterialCode = 0;          // the resolved material code, as a real
inline constexpr int kMaterialDensity = 1;       // kg/m3
inline constexpr int kMaterialConductivity = 2;  // W/(m K) at the temperature
inline constexpr int kMaterialModulus = 3;       // modulus of elasticity at the temperature, Pa
inline constexpr int kMaterialStress = 4;        // allowable stress, Pa

// Property `property` (above) of the material of code `code` for component
// `component` (1 the tubes, t + 1 the fins of fin type t, 6 the headers) at
// temperature T (K; below 0.1 K counts as 0), into `result` (SI).
//
// A user value of the component (GDEXMQ(component) for the density,
// CNEXMQ(component) for the conductivity, /QGTUBE/) above 0.1 is returned
// unchanged. A code -k (k = 1..6) stands for the material code of component
// k (JEXMTQ(k)); codes 0, below -6, above 50, 48 to 50, 29 and 30 become
// material 2 (carbon steel). Material 1 is the user's material: the user's
// density and conductivity and the allowable stress 12.5 ksi; without a user
// value of at least 0.1 (and for the modulus) it is material 2. Conductivity and modulus
// are interpolated linearly in temperature on the material's curve and held
// at the end values outside it.
//
// `diagnostic` is 0, or 1 when the code lay outside 1..50, or 2 when the
// property lay outside 0..4 (result 0); no caller reads it. No message.
void MATPRP(int code, int component, int property, float T, float& result, int& diagnostic);

}  // namespace keld::engine
