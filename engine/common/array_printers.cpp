#include "engine/common/array_printers.h"

#include <cstdint>

#include "engine/common/format.h"

namespace keld::engine {

namespace {

// One printer: its band width, its index and grid line layouts, and whether
// it may print the second index across.
struct Printer {
  int width;
  const Layout& indexLine;
  const Layout& gridLine;
  bool choosesOrientation;
};

// The first index runs across when that takes fewer lines: (NJ + 3) BI lines
// against (NI + 3) BJ, with NI + 2 or NJ + 2 on the side of a single band in
// the mixed cases.
bool firstIndexAcross(int ni, int nj, int w) {
  const int bi = (ni - 1) / w + 1;
  const int bj = (nj - 1) / w + 1;
  if (ni <= w && nj <= w) return nj < ni;
  if (ni <= w) return nj + 2 < (ni + 3) * bj;
  if (nj <= w) return (nj + 3) * bi < ni + 2;
  return (nj + 3) * bi < (ni + 3) * bj;
}

template <typename T>
void printSection(const Printer& p, std::span<const T> a, int ilo, int ihi, int imax, int jlo,
                  int jhi, int jmax, int unit) {
  static const Layout& kRefused =
      layoutOf<R"(1X, " ARRAY NOT PRINTED DUE TO INCORRECT ", "SPECIFICATION OF DIMENSIONS")">();
  static const Layout& kEmpty = layoutOf<"1X">();
  // The last element of the section must lie in the block that was passed.
  const std::int64_t column = std::int64_t{ihi} - ilo + 1;
  const std::int64_t last = std::int64_t{imax} - ilo + column * (std::int64_t{jmax} - jlo);
  if (imax < ilo || imax > ihi || jmax < jlo || jmax > jhi ||
      last >= static_cast<std::int64_t>(a.size())) {
    writeFormatted(unit, kRefused);
    return;
  }
  const auto at = [&](int i, int j) {
    return a[static_cast<std::size_t>(i - ilo + column * (j - jlo))];
  };
  const int ni = imax - ilo + 1;
  const int nj = jmax - jlo + 1;
  const bool firstAcross = !p.choosesOrientation || firstIndexAcross(ni, nj, p.width);
  // Across: the index of the columns; down: the index of the rows, in the
  // order they are printed.
  const int acrossLo = firstAcross ? ilo : jlo;
  const int acrossHi = firstAcross ? imax : jmax;
  const int downFirst = firstAcross ? (p.choosesOrientation ? jlo : jmax) : imax;
  const int downLast = firstAcross ? (p.choosesOrientation ? jmax : jlo) : ilo;
  const int downStep = downLast >= downFirst ? 1 : -1;

  for (int bandLo = acrossLo; bandLo <= acrossHi; bandLo += p.width) {
    const int bandHi = bandLo + p.width - 1 < acrossHi ? bandLo + p.width - 1 : acrossHi;
    FmtValues indices;
    for (int c = bandLo; c <= bandHi; ++c)
      indices.add(c);
    writeFormatted(unit, p.indexLine, indices);
    for (int r = downFirst;; r += downStep) {
      FmtValues row{r};
      for (int c = bandLo; c <= bandHi; ++c)
        row.add(firstAcross ? at(c, r) : at(r, c));
      writeFormatted(unit, p.gridLine, row);
      if (r == downLast) break;
    }
    writeFormatted(unit, p.indexLine, indices);
    writeFormatted(unit, kEmpty);
  }
}

}  // namespace

void DARRPA(std::span<const int> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT) {
  static const Layout& kIndex = layoutOf<R"(8X, 24(I2, "*"))">();
  static const Layout& kGrid = layoutOf<"1X, I3, 3X, 24I3">();
  printSection(Printer{24, kIndex, kGrid, false}, array, ILO, IHI, IMAX, JLO, JHI, JMAX, IUNIT);
}

void DARRPB(std::span<const int> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT) {
  static const Layout& kIndex = layoutOf<R"(9X, 16(I3, "*"))">();
  static const Layout& kGrid = layoutOf<"1X, I4, 3X, 16I4">();
  printSection(Printer{16, kIndex, kGrid, true}, array, ILO, IHI, IMAX, JLO, JHI, JMAX, IUNIT);
}

void DARRPC(std::span<const float> array, int ILO, int IHI, int IMAX, int JLO, int JHI, int JMAX,
            int IUNIT) {
  static const Layout& kIndex = layoutOf<"4X, 7I10">();
  static const Layout& kGrid = layoutOf<"1X, I4, 3X, 1P, 7E10.3">();
  printSection(Printer{7, kIndex, kGrid, true}, array, ILO, IHI, IMAX, JLO, JHI, JMAX, IUNIT);
}

}  // namespace keld::engine
