/*
 * Fills unset items of the input blocks from tables of default rows and records in the parallel
 * flag arrays which kind of default each item received. INPDEF lays down the built-in values.
 * APPSET, reached through APPDEF, then replaces those values and fills what is still unset. Both
 * end their geometry work by computing four fin tube dimensions from the outside diameter,
 * choosing the fields by the flags the fills have written, so the fills must come first.
 */
#include "engine/input/inpdef.h"

#include <cmath>

#include "engine/input/default_rows_generated.h"
#include "engine/input/row_numbers.h"

namespace keld::engine {

namespace {

// The default rows come from the KELD databank (default_rows_generated.h);
// the fin-tube values derived from the outside diameter are computed below.
using default_rows::kApplicationGeometry;
using default_rows::kApplicationProcess;
using default_rows::kDistributionDefaults;
using default_rows::kGeometryDefaults;
using default_rows::kOptionDefaults;
using default_rows::kProcessDefaults;

constexpr int kBuiltInFlag = 1;
constexpr int kApplicationFlag = 2;

// Unset in the sense of the defaults: the unset marker itself, not a given zero.
bool unset(float v) { return v > 1.0e-21f && v < 1.0e-19f; }

template <typename Values, typename Flags>
void fillBuiltIn(Values& values, Flags& flags, std::span<const DefaultRow> rows) {
  for (const DefaultRow& r : rows) {
    for (int item = 1; item <= 6; ++item) {
      const float d = r.values[static_cast<std::size_t>(item - 1)];
      // NaN in the row means no default. A given zero lies outside the marker's range, so it stays
      // and its flag is untouched.
      if (std::isnan(d) || !unset(values(item, r.row))) continue;
      values(item, r.row) = d;
      flags(item, r.row) = kBuiltInFlag;
    }
  }
}

template <typename Values, typename Flags>
void fillApplication(Values& values, Flags& flags, std::span<const DefaultRow> rows) {
  for (const DefaultRow& r : rows) {
    for (int item = 1; item <= 6; ++item) {
      const float d = r.values[static_cast<std::size_t>(item - 1)];
      if (std::isnan(d)) continue;
      // A field with flag 2 is passed over as well, so when two sets are applied in turn the first
      // one's value stays.
      if (flags(item, r.row) != kBuiltInFlag && !unset(values(item, r.row))) continue;
      values(item, r.row) = d;
      flags(item, r.row) = kApplicationFlag;
    }
  }
}

// The fin tube values derived from the outside diameter, for the fields whose
// flag is `flag`.
struct DerivedFinTube {
  float pitchRatio;
  float wallAllowance;
  float tipRatio;
};
// The fills set the flag only where a row holds a number; that number is then overwritten here.
void deriveFromOutsideDiameter(InputBlocks& b, int flag, const DerivedFinTube& d) {
  const float od = b.DTGM(2, kGeo110);
  if (b.IDTGM(4, kGeo109) == flag) b.DTGM(4, kGeo109) = d.pitchRatio * od;
  if (b.IDTGM(1, kGeo110) == flag) b.DTGM(1, kGeo110) = od - d.wallAllowance;
  if (b.IDTGM(3, kGeo110) == flag) b.DTGM(3, kGeo110) = 1.0f * od;
  if (b.IDTGM(3, kGeo111) == flag) b.DTGM(3, kGeo111) = d.tipRatio * od;
}

}  // namespace

std::span<const DefaultRow> builtInOptionDefaults() { return kOptionDefaults; }
std::span<const DefaultRow> builtInGeometryDefaults() { return kGeometryDefaults; }
std::span<const DefaultRow> builtInProcessDefaults() { return kProcessDefaults; }
std::span<const DefaultRow> applicationGeometrySet() { return kApplicationGeometry; }
std::span<const DefaultRow> applicationProcessSet() { return kApplicationProcess; }

void INPDEF(InputBlocks& b) {
  fillBuiltIn(b.DTOP, b.IDTOP, kOptionDefaults);
  fillBuiltIn(b.DTGM, b.IDTGM, kGeometryDefaults);
  fillBuiltIn(b.DTPR, b.IDTPR, kProcessDefaults);
  // With an outside diameter of 0.0254 this gives pitch 0.05842, inside diameter 0.0221 and tip
  // diameter 0.05715.
  deriveFromOutsideDiameter(b, kBuiltInFlag, {2.3f, 0.0033f, 2.25f});
  fillBuiltIn(b.DTDS, b.IDTDS, kDistributionDefaults);
}

void APPDEF(int application, InputBlocks& blocks) {
  if (application != 1) return;
  APPSET(blocks, kApplicationGeometry, kApplicationProcess);
}

void APPSET(InputBlocks& b, std::span<const DefaultRow> geometry,
            std::span<const DefaultRow> process) {
  fillApplication(b.DTGM, b.IDTGM, geometry);
  fillApplication(b.DTPR, b.IDTPR, process);
  // The same 0.0254 now gives 0.0635, 0.0176 and 0.0508.
  deriveFromOutsideDiameter(b, kApplicationFlag, {2.5f, 0.0078f, 2.0f});
}

}  // namespace keld::engine
