#pragma once
// Property-point records of the condensation and boiling tests: saturated
// water and steam near 1 bar and a light-hydrocarbon mixture that condenses
// or boils over a range.

#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine::correlation_test {

// Saturated water and steam at 1.013 bar (steam-table values at 373.15 K).
inline PropertyPoint steamRecord() {
  PropertyPoint r = propertyRecord({958.4f, 4216.0f, 2.82e-4f, 0.679f, 0.0f},
                                   {0.598f, 2080.0f, 1.227e-5f, 0.0251f, 0.0f}, 373.15f);
  r(5) = 0.0589f;   // surface tension, N/m
  r(6) = 29.3f;     // dTbubble / d ln P = R T^2 / (M hfg), K
  r(8) = 2.257e6f;  // latent heat
  r(9) = 18.015f;   // molecular weight
  r(18) = 373.15f;  // bubble temperature
  r(19) = 373.15f;  // dew temperature
  r(21) = 1.01325e5f;
  r(24) = 0.5f;
  r(25) = 0.0f;       // a pure fluid: no slope of T against h
  r(26) = 2.257e6f;   // dh/dx
  r(27) = 2.2064e7f;  // critical pressure
  return r;
}

// A propane/butane-like mixture condensing between 330 and 300 K at about
// 15 bar: a temperature glide of 30 K over 3.3E5 J/kg.
inline PropertyPoint mixtureRecord(float T, float x) {
  PropertyPoint r = propertyRecord({500.0f, 2700.0f, 1.0e-4f, 0.090f, 0.0f},
                                   {32.0f, 2100.0f, 9.0e-6f, 0.021f, 0.0f}, T);
  r(5) = 0.006f;
  r(6) = 35.0f;
  r(8) = 3.0e5f;
  r(9) = 50.0f;
  r(15) = 200.0f;
  r(18) = 300.0f;
  r(19) = 330.0f;
  r(21) = 1.5e6f;
  r(24) = x;
  r(25) = 30.0f / 3.3e5f;
  r(26) = 3.0e5f;
  r(27) = 4.0e6f;
  return r;
}

}  // namespace keld::engine::correlation_test
