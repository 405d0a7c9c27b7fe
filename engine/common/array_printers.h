#pragma once
// Array printers of the engine's trace output: a rectangular section of a one-
// or two-dimensional array as a labelled grid of numbers, written below the
// heading line that the caller writes first.
//
//   DARRPA  integers, 24 columns of I3, the first index across the page
//   DARRPB  integers, 16 columns of I4, the orientation chosen per call
//   DARRPC  reals,     7 columns of 1PE10.3, the orientation chosen per call
//
// The array is the whole declared block, stored column by column with the
// first index ILO..IHI and the second JLO..JHI: element (i, j) is element
// (i - ILO) + (IHI - ILO + 1) (j - JLO) of the span. The section printed is
// ILO..IMAX by JLO..JMAX. A one-dimensional array of n elements is passed with
// a single first index (ILO = IHI = IMAX, its own lower bound) and its own
// index as the second index.
//
// The index that runs across is printed in bands of the printer's width; each
// band is its index line, one grid line per index of the other index, the
// index line again and an empty line. DARRPB and DARRPC run the first index
// across when that takes fewer lines, else the second; rows of the second-
// index-across grid run from IMAX down to ILO, rows of the first-index-across
// grid from JLO up to JMAX (DARRPA: JMAX down to JLO).
//
// A section outside its declared bounds, an empty one, or one that needs more
// elements than the span holds prints only the line
// "  ARRAY NOT PRINTED DUE TO INCORRECT SPECIFICATION OF DIMENSIONS".
// Every line goes to the file unit IUNIT through the engine's formatter and
// fits in 80 columns; the printers change nothing and keep nothing.

#include <span>

#include "engine/common/farray.h"

namespace keld::engine {

void DARRPA(std::span<const int> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT);
void DARRPB(std::span<const int> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT);
void DARRPC(std::span<const float> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT);

// The same for an FArray, with its declared bounds: a two-dimensional array is
// printed over its first indices up to IMAX and its second up to JMAX; a one-
// dimensional array over its indices up to JMAX, as a single row labelled with
// its lower bound.
template <auto D1, auto D2>
void DARRPA(const FArray<int, D1, D2>& a, int IMAX, int JMAX, int IUNIT) {
  using A = FArray<int, D1, D2>;
  DARRPA(std::span<const int>(a.data(), A::size()), A::lower(0), A::upper(0), IMAX, A::lower(1),
         A::upper(1), JMAX, IUNIT);
}
template <auto D1, auto D2>
void DARRPB(const FArray<int, D1, D2>& a, int IMAX, int JMAX, int IUNIT) {
  using A = FArray<int, D1, D2>;
  DARRPB(std::span<const int>(a.data(), A::size()), A::lower(0), A::upper(0), IMAX, A::lower(1),
         A::upper(1), JMAX, IUNIT);
}
template <auto D1, auto D2>
void DARRPC(const FArray<float, D1, D2>& a, int IMAX, int JMAX, int IUNIT) {
  using A = FArray<float, D1, D2>;
  DARRPC(std::span<const float>(a.data(), A::size()), A::lower(0), A::upper(0), IMAX, A::lower(1),
         A::upper(1), JMAX, IUNIT);
}
template <auto D> void DARRPA(const FArray<int, D>& a, int JMAX, int IUNIT) {
  using A = FArray<int, D>;
  const int lo = A::lower(0);
  DARRPA(std::span<const int>(a.data(), A::size()), lo, lo, lo, lo, A::upper(0), JMAX, IUNIT);
}
template <auto D> void DARRPB(const FArray<int, D>& a, int JMAX, int IUNIT) {
  using A = FArray<int, D>;
  const int lo = A::lower(0);
  DARRPB(std::span<const int>(a.data(), A::size()), lo, lo, lo, lo, A::upper(0), JMAX, IUNIT);
}
template <auto D> void DARRPC(const FArray<float, D>& a, int JMAX, int IUNIT) {
  using A = FArray<float, D>;
  const int lo = A::lower(0);
  DARRPC(std::span<const float>(a.data(), A::size()), lo, lo, lo, lo, A::upper(0), JMAX, IUNIT);
}

}  // namespace keld::engine
