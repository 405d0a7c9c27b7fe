#pragma once
// The run-time errors of the screening procedures as explicit tests. Each
// working procedure runs its body through guarded(): a division by zero, a
// result that is not finite or beyond the single range, a logarithm, root
// or power outside its domain, a subscript outside its table or a 16-bit
// overflow throws CalcError from the helpers below, which ends the body at
// once; guarded() then sets gbDesignCalcError, as the procedures' error
// handlers do, and the caller goes on with its next step.

#include <array>
#include <cstdint>

namespace keld::app::design {

struct CalcError {};

[[noreturn]] void calcError();

// a / b; b = 0 or a result not finite is the error.
double divide(double a, double b);
// The value itself; not finite is the error.
double finite(double v);
// ln x for x > 0.
double logOf(double x);
// sqrt x for x >= 0.
double rootOf(double x);
// base^exponent: a negative base with a fractional exponent, 0 to a negative
// power or a result not finite is the error.
double power(double base, double exponent);
// Stored in a single: not finite or beyond the single range is the error.
float single(double v);
// Stored in a 16-bit integer (the value is already whole): outside
// -32768 to 32767 is the error.
std::int16_t int16(double v);
// Int: rounds down, into 16 bits.
std::int16_t intDown(double v);
// CInt: rounds to the nearest integer, halves to even, into 16 bits.
std::int16_t roundEven(double v);
// Element i of an array whose subscripts run first to first + size - 1.
template <typename T, std::size_t N> T& at(std::array<T, N>& a, long i, long first = 0) {
  if (i < first || i - first >= static_cast<long>(N)) calcError();
  return a[static_cast<std::size_t>(i - first)];
}

// Runs the body; a CalcError it throws sets gbDesignCalcError. True when the
// body ran to its end.
template <typename Body> bool guarded(Body&& body);

}  // namespace keld::app::design

#include "app/design/design_globals.h"

namespace keld::app::design {

template <typename Body> bool guarded(Body&& body) {
  try {
    body();
    return true;
  } catch (const CalcError&) {
    gbDesignCalcError = true;
    return false;
  }
}

}  // namespace keld::app::design
