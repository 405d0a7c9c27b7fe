#include "engine/input/inpdef.h"

#include <cmath>

#include "engine/input/row_numbers.h"

namespace keld::engine {

namespace {

constexpr float N = kNoDefault;

constexpr DefaultRow kOptionDefaults[] = {
    {kOpt010, {1, 2, 2, 84, 0, N}}, {kOpt011, {1, 1, 1, 1, 2, 2}},
    {kOpt012, {1, N, N, N, N, N}},  {kOpt013, {2, 2, 2, 2, 2, 2}},
    {kOpt014, {2, 2, 2, 2, 2, 2}},  {kOpt015, {2, 2, 2, 2, 2, 2}},
    {kOpt020, {0, 12, 2, 2, N, N}}, {kOpt021, {300, 20, 0.2f, 4, 100, N}},
};

// Placeholders of the tube diameters, pitch and fin tip (110.1, 110.3, 109.4,
// 111.3) are replaced by the values derived from the outside diameter.
constexpr DefaultRow kGeometryDefaults[] = {
    {kGeo102, {1, 1, 2, 1, N, N}},
    {kGeo103, {1, 0.3f, 0.15f, 0, 1, N}},
    {kGeo104, {1, 1, N, N, N, N}},
    {kGeo105, {N, N, 2, 0, 0, 1}},
    {kGeo109, {N, 6, 6, 2.3f, 30, N}},
    {kGeo110, {0.0033f, 0.0254f, 1, 1, N, N}},
    {kGeo111, {2, 433, 2.25f, 0.00028f, N, N}},
    {kGeo141, {2, N, N, 6, N, N}},
};

constexpr DefaultRow kProcessDefaults[] = {
    {kTube202, {1, N, N, N, 1, N}},  {kTube204, {N, N, 100000, N, N, N}},
    {kTube240, {1, N, N, N, 2, 2}},  {kXside202, {2, N, 1, N, 1, N}},
    {kXside250, {3, N, N, N, N, N}}, {kXside251, {N, 0, 1, 0, 273.15f, 0}},
};

// Application 1: the 106 row belongs to the set but has no values.
constexpr DefaultRow kApplicationGeometry[] = {
    {kGeo102, {1, 1, 0, 2, N, N}},
    {kGeo103, {1, 0.2f, 0.1f, N, 1, N}},
    {kGeo104, {1, 1, N, N, N, N}},
    {kGeo105, {N, N, 2, 0, 0, 1}},
    {kGeo106, {N, N, N, N, N, N}},
    {kGeo109, {N, 1, 1, 2.5f, 30, N}},
    {kGeo110, {0.0078f, 0.0603f, 1, 1, N, N}},
    {kGeo111, {2, 197, 2, 0.0015f, N, N}},
    {kGeo141, {2, N, N, 6, N, N}},
};

constexpr DefaultRow kApplicationProcess[] = {
    {kTube202, {1, N, N, N, N, N}},  {kTube204, {N, N, 100000, N, N, N}},
    {kTube240, {1, N, N, N, 2, 2}},  {kXside202, {2, N, 1, N, 1, N}},
    {kXside250, {3, N, N, N, N, N}}, {kXside251, {N, 0, 1, 0, 273.15f, N}},
};

constexpr int kBuiltInFlag = 1;
constexpr int kApplicationFlag = 2;

// Unset in the sense of the defaults: the unset marker itself, not a given zero.
bool unset(float v) { return v > 1.0e-21f && v < 1.0e-19f; }

template <typename Values, typename Flags>
void fillBuiltIn(Values& values, Flags& flags, std::span<const DefaultRow> rows) {
  for (const DefaultRow& r : rows) {
    for (int item = 1; item <= 6; ++item) {
      const float d = r.values[static_cast<std::size_t>(item - 1)];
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
  deriveFromOutsideDiameter(b, kBuiltInFlag, {2.3f, 0.0033f, 2.25f});
  for (int item = 1; item <= 2; ++item) {
    if (!unset(b.DTDS(item, kDist602))) continue;
    b.DTDS(item, kDist602) = 1.0f;
    b.IDTDS(item, kDist602) = kBuiltInFlag;
  }
}

void APPDEF(int application, InputBlocks& blocks) {
  if (application != 1) return;
  APPSET(blocks, kApplicationGeometry, kApplicationProcess);
}

void APPSET(InputBlocks& b, std::span<const DefaultRow> geometry,
            std::span<const DefaultRow> process) {
  fillApplication(b.DTGM, b.IDTGM, geometry);
  fillApplication(b.DTPR, b.IDTPR, process);
  deriveFromOutsideDiameter(b, kApplicationFlag, {2.5f, 0.0078f, 2.0f});
}

}  // namespace keld::engine
