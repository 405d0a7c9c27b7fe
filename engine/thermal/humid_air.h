#pragma once
// Humid-air and liquid-water functions: the physical properties of the X-side
// stream (dry air, humid air or a stream with its own property tables) and of
// the condensed moisture, without the stream property tables. SI units (Pa,
// J/kg K, J/kg, Pa s, W/m K, kg/m3, N/m); temperatures in kelvin except for
// the liquid-water function WATPRP, which takes degrees Celsius.
//
// Humidity is the humidity ratio W, kg water vapour per kg dry air; enthalpies
// of humid air are per kg of humid air. Enthalpy datum: dry air at 0 deg C and
// 1 atm, liquid water at 0 deg C.
//
// X-side phase indicator (the callers pass JPHARQ of /QCNTRL/): 1 dry air,
// 2 humid air, 3 the X-side stream's own property tables.

namespace keld::engine {

// Dry-air property at pressure p (Pa) and temperature t (K), by code: 1 specific
// heat, 2 viscosity, 3 thermal conductivity, 4 specific enthalpy, 5 density.
// Any other code leaves value unchanged. Fits in t and the pressure in
// atmospheres; above 900 K specific heat and enthalpy take a linear cp.
void DRYPRP(float p, float t, float& value, int code);

// Property of liquid water, saturated vapour or the saturation line at t (deg C),
// by code: 1 liquid density, 2 liquid specific heat, 3 liquid viscosity,
// 4 liquid conductivity, 5 vapour specific heat, 6 vapour viscosity, 7 vapour
// conductivity, 8 saturation pressure (exponential fit; 0 at and below
// -228.6 deg C, the fit's pole), 9 saturated vapour
// density, 10 latent heat of evaporation, 11 surface tension. Code 12 reverses
// the roles: value is the pressure (Pa) and the saturation temperature (deg C)
// is written into t (0 for a pressure at or below 0): the exact inverse of
// code 8 at every temperature, over water below 0 deg C too. Any other code
// is code 1.
void WATPRP(float& value, float& t, int code);

// Properties of the X-side stream at humidity ratio w, pressure p (Pa) and
// temperature t (K): density, specific heat, viscosity and conductivity of the
// gas (rho, cp, mu, k) and, for humid air, of liquid water at the dew point
// (rhoL, cpL, muL, kL). All outputs start at 0; phase 1 (and below) gives dry
// air, 2 humid air, 3 the gas of the X-side stream's property tables, any other
// phase nothing. status is accepted and never changed.
void AIRPRP(float w, float p, float t, float& rho, float& rhoL, float& cp, float& cpL, float& mu,
            float& muL, float& k, float& kL, int phase, int& status);

// Temperature and specific enthalpy of the X-side stream at humidity ratio w and
// pressure p (Pa): mode 1 gives h (J/kg) from t (K), any other mode (-1, 2 to 5)
// t from h. For humid air it also gives the dew point tdew (K) and the enthalpy
// there hdew (J/kg of humid air); otherwise both are 0. Phase 3 (and -1) hands
// the conversion to the X-side stream's property tables.
// status: 2, or the severity of the message raised: 4016 phase, 4014 mode,
// 4015 humidity ratio outside -0.00001 to 9, 4013 (4023 in the design option)
// temperature outside 50 K to 1301 K (dry air) or 2001 K, all fatal; 6006 (a
// warning) when the search for t has not met its tolerance after its last
// trial, t then holding that trial. Dry air bisects 100 K about an estimate
// from h; humid air searches 50 K to 2001 K from the t passed in (when it
// lies there) by safeguarded Newton steps on the enthalpy and the specific
// heat, to 2E-5 h but at least 1 J/kg. A failure of the property tables
// in mode 5 is fatal without a message.
void XXTHG(float w, float p, float& h, float& t, float& hdew, float& tdew, int phase, int mode,
           int& status);

}  // namespace keld::engine
