#pragma once
// Sorting of property tables into rising temperature, and the reordering of a
// level's phase-equilibrium points after its T-H-X curve was sorted.
//
// Arrays are passed as spans whose first element is element 1; index i of
// the routines is element i - 1 of the span.

#include <span>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Sorts a(lo..hi) ascending by insertion (elements lo..start-1 are taken as
// already in order; equal values keep their order). pos(k) receives the final
// place of the element that stood at k; moved is 1 when any element moved.
void PPINDX(std::span<float> a, int lo, int start, int hi, std::span<int> pos, int& moved);

// Sorts rows 1..n of a column-major table with leading dimension ld by column
// key, carrying columns 1..ncopy along (ncol, the declared column count, is
// not used otherwise). work is scratch of at least n reals; pos receives the
// positions from PPINDX.
void PPSRTT(std::span<float> table, int ld, int ncol, int key, int n, int ncopy,
            std::span<float> work, std::span<int> pos);

// Applies the order pos found for the T-H-X curve of level L to the level's
// phase-split points, and with mode 1 reports missing phase enthalpies (P16,
// which also switches them to estimated) and molar masses (P17) among the
// two-phase points. vfrac holds the level's vapour mass fractions (sorted);
// number is the stream printed in the messages.
void PPSRTP(std::span<int> ioctrl, int mode, int level, int number, std::span<const int> pos,
            std::span<const float> vfrac, MessageCounts& counters);

}  // namespace keld::engine
