#pragma once
// What one element of the thermal calculation hands the next: the values that
// the element routines keep from one call to the following one instead of
// computing them anew. Everything else an element works with is set in the
// call. resetElementState() returns them to their start values; the marching
// calls it at the start of every rating (and resetCommons() at every case), so
// no rating sees the values of another. SI units: W/(m2 K), m, kg/(m2 s).

namespace keld::engine {

struct ElementState {
  // Coefficients of the last element of the pass: the starting values of the
  // next element's coefficient iteration (the first step of a pass sets its
  // own starting guesses).
  float HTARB = 0.0f;  // X-side film coefficient
  float HTTSB = 0.0f;  // tube-side film coefficient
  float HTTSI = 0.0f;  // tube-side interface coefficient of a two-phase tube side

  // Parameter of the tube-side fouling table (velocity, temperature, quality or
  // distance by the fouling option), kept when the option or the phase of the
  // element does not set it.
  float tubeFoulingParameter = 0.0f;

  // Fin height and corrected fin height of the last humid-air element with
  // high fins or plate fins; a studded element, which forms neither, takes
  // these (0 before any such element: the plain-tube film correlation).
  float wetFinHeight = 0.0f;
  float wetCorrectedFinHeight = 0.0f;

  // Mass fluxes that bound the user's X-side data of the last element whose
  // data are given against the Reynolds number; j-factor data given against
  // the mass flux take these.
  float userFluxLow = 0.0f;
  float userFluxHigh = 0.0f;
};

extern ElementState elementState;

// Every value of elementState back to its start value.
void resetElementState();

}  // namespace keld::engine
