#pragma once
// What one element of the thermal calculation hands the next: the values that
// the element routines keep from one call to the following one instead of
// computing them anew. Everything else an element works with is set in the
// call. The marching calls resetElementState() at the start of every rating,
// so that no rating starts from the values of another. SI units.

#include "engine/thermal/dehumidification.h"

namespace keld::engine {

struct ElementState {
  // Coefficients of the last element of the pass, W/(m2 K): the starting
  // values of the next element's coefficient iteration (the first step of a
  // pass sets its own starting guesses).
  float HTARB = 0.0f;  // X-side film coefficient
  float HTTSB = 0.0f;  // tube-side film coefficient
  float HTTSI = 0.0f;  // tube-side interface coefficient of a two-phase tube side

  // Parameter of the tube-side fouling table (velocity, temperature, quality or
  // distance by the fouling option), kept when the option or the phase of the
  // element does not set it.
  float tubeFoulingParameter = 0.0f;

  // Fin heights of the last humid-air element with high fins or plate fins,
  // which a studded element takes.
  DehumidificationState dehumidification;
};

extern ElementState elementState;

// Every value of elementState back to its start value.
void resetElementState();

}  // namespace keld::engine
