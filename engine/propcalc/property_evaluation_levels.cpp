#include "engine/propcalc/property_evaluation_levels.h"

#include <array>

#include "engine/propdata/numeric_kernels.h"

namespace keld::engine {

namespace {
TableKernel gTableKernel = PPINTP;
}  // namespace

void interpolateTable(int first, int last, std::span<const float> x, std::span<const float> y,
                      int mode, float xv, float& yv, float& slope) {
  // Node slopes for the kernel; the modes used here never read them.
  static const std::array<float, kPpCurvePoints> kNoSlopes{};
  int status = 0;
  gTableKernel(first, last, x, y, kNoSlopes, mode, xv, yv, slope, status);
}

void setTableKernel(TableKernel kernel) { gTableKernel = kernel ? kernel : PPINTP; }

}  // namespace keld::engine
