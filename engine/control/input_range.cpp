#include "engine/control/input_range.h"

#include <array>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/control/deck_line.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

using A = InputArray;

// ---------------------------------------------------------------------------
// The range table
//
// One entry per record (per side where the two process sides differ): for
// items 1-6 the unit kind and check level of the range check and the four
// limits in internal units (m, K, Pa, kg/s, W, W/m2 K, m2 K/W, m/s, kg/m3,
// W/m K, 1/m, kg/s m2, kg/m s2), in the order lowest permitted, lowest
// expected, highest expected, highest permitted.
//
// How the limits were chosen, where the engine's own limits do not fix them:
// - The permitted range is what is physically possible or what the engine can
//   take at all, kept generous; the expected range is what an air-cooled
//   exchanger ordinarily has, so that only unusual input warns. A permitted
//   range is never narrower than the expected one.
// - Code items (check level 1, and the level-2 items holding a code) accept
//   exactly their codes: expected and permitted range alike, so a code outside
//   them is an error, not a warning.
// - An item where 0 or a missing value means "not given, use the default"
//   accepts 0 in both ranges, as the engine's own limits for fouling,
//   pressures and heat loads do; the checks after the range check report a
//   missing value with their own messages.
// - Counts of rows, passes and tube rows follow the engine's array limits: at
//   most 50 passes, 81 tube/pass sets, 4 fin types, 20 curves.
// - Geometry: tube outside diameter 3 mm to 200 mm (expected 8 mm to 100 mm);
//   pitches up to 0.6 m; header depths up to 3 m; nozzles up to 3 m; fans up
//   to 20 m diameter and 10000 rev/min; plenum and clearances tens of metres;
//   loss coefficients up to 20 velocity heads; thermal conductivities of
//   materials up to 2000 W/m K (expected up to copper's 450); densities up to
//   25000 kg/m3 (expected up to 20000); material codes -6 to 50 (a negative
//   code names another component's material).
// - Process: component flows as the total flow; fouling resistances up to
//   0.1 m2 K/W as the engine's own limit for 240; fouling layers up to 20 mm;
//   enhancement multipliers up to 100; Reynolds numbers up to 1E9.
// - Items whose quantity depends on another item (the parameters of 242, the
//   flow, heat-transfer and pressure-drop parameters of 254, 255, 259, 260,
//   which may be a flux, a coefficient or a Reynolds number) get a range wide
//   enough for every meaning; the 242 parameters also carry a negative marker
//   for a two-point table, so only their conversion applies.
// - An item that has no meaning but is checked accepts 0 only.

constexpr std::array<ItemCheck, 6> row(ItemCheck a, ItemCheck b, ItemCheck c, ItemCheck d,
                                       ItemCheck e, ItemCheck f) {
  return {a, b, c, d, e, f};
}
constexpr std::array<ItemCheck, 6> all(ItemCheck a) { return {a, a, a, a, a, a}; }

// A value (check level 2) with its unit kind and limits.
constexpr ItemCheck value(int kind, float lowPermitted, float lowExpected, float highExpected,
                          float highPermitted) {
  return {kind, 2, lowPermitted, lowExpected, highExpected, highPermitted};
}
// A code (check level 1) that must lie in lo..hi.
constexpr ItemCheck code(int kind, float lo, float hi) { return {kind, 1, lo, lo, hi, hi}; }
// Neither checked nor converted.
constexpr ItemCheck none(int kind = 0) { return {kind, 0, 0, 0, 0, 0}; }

// Limits that several records share.
constexpr ItemCheck kYesNo = code(0, 0, 2);
constexpr ItemCheck kOnlyZero = value(0, 0, 0, 0, 0);
constexpr ItemCheck kTemperature = value(3, 73, 223, 1774, 2274);
constexpr ItemCheck kWinterTemperature = value(3, 173, 223, 1774, 2274);
constexpr ItemCheck kMassFlow = value(4, 0, 0, 1e10f, 1e10f);
constexpr ItemCheck kFouling = value(8, 0, 0, 0.1f, 0.1f);
constexpr ItemCheck kFoulingConductivity = value(18, 0, 0, 50, 500);
constexpr ItemCheck kHtc = value(7, 0, 0, 10000, 100000);
constexpr ItemCheck kMaterial = value(-24, -6, -6, 50, 50);
constexpr ItemCheck kConductivity = value(18, 0, 0, 450, 2000);
constexpr ItemCheck kDensity = value(15, 0, 0, 20000, 25000);
constexpr ItemCheck kRows = value(0, 0, 0, 30, 100);
constexpr ItemCheck kPasses = value(0, 0, 0, 50, 50);
constexpr ItemCheck kLossCoefficient = value(0, 0, 0, 5, 20);
constexpr ItemCheck kTubeLength = value(1, 0.1f, 0.1f, 15, 20);
constexpr ItemCheck kDesignLength = value(1, 0, 0, 15, 20);
constexpr ItemCheck kInsideDiameter = value(1, 0, 0, 1, 2);
constexpr ItemCheck kOutsideDiameter = value(1, 0, 0, 0.1f, 0.2f);
constexpr ItemCheck kPitch = value(1, 0, 0, 0.3f, 0.6f);
constexpr ItemCheck kRootDiameter = value(1, 0, 0, 0.12f, 0.25f);
constexpr ItemCheck kScaling = value(0, 0, 0, 5, 20);
constexpr ItemCheck kPercent = value(0, 0, 0, 100, 100);
constexpr ItemCheck kReynolds = value(0, 0, 0, 1e7f, 1e9f);
constexpr ItemCheck kMultiplier = value(0, 0, 0, 10, 100);
constexpr ItemCheck kFinFormat = code(-40, 0, 3333);
constexpr ItemCheck kIdentity = code(0, 0, 1);
constexpr ItemCheck kSmallPressure = value(27, 0, 0, 1000, 20000);
constexpr ItemCheck kPressureDrop = value(13, 0, 0, 1e6f, 2e6f);
constexpr ItemCheck kVelocity = value(10, 0, 0, 200, 300);
constexpr ItemCheck kMomentumFlux = value(39, 0, 0, 1e5f, 1e6f);
constexpr ItemCheck kCoefficient = value(0, 0, 0, 1e4f, 1e8f);
constexpr ItemCheck kExponent = value(0, -5, -3, 3, 5);
constexpr ItemCheck kElement = value(0, 0, 0, 126, 126);

// Process-block side of an entry: both, tubeside rows 1-17, X-side rows 18-41.
constexpr int kBoth = 0;
constexpr int kTube = 1;
constexpr int kXside = 2;
// Sub-record of an entry: any, or the one given.
constexpr int kAnySub = -1;

struct RecordChecks {
  A array;
  int record;
  int side;
  int sub;
  std::array<ItemCheck, 6> items;
};

constexpr std::array<ItemCheck, 6> kFinType =
    row(value(-8, 0, 0, 15, 15), value(25, 39, 80, 800, 1200), value(1, 0, 0, 0.3f, 1),
        value(1, 0.0001f, 0.0001f, 0.02f, 0.025f), kRootDiameter, kScaling);
constexpr std::array<ItemCheck, 6> kStuds =
    row(value(0, 0, 0, 50, 100), value(1, 0, 0, 0.02f, 0.05f), none(), none(), none(), none());
constexpr std::array<ItemCheck, 6> kOvalTube =
    row(value(1, 0, 0, 0.3f, 0.5f), value(1, 0, 0, 0.1f, 0.2f), value(1, 0, 0, 0.01f, 0.02f),
        value(1, 0, 0, 0.4f, 1), value(1, 0, 0, 0.2f, 0.5f), value(1, 0, 0, 0.005f, 0.02f));
constexpr std::array<ItemCheck, 6> kMaterials =
    row(kMaterial, kConductivity, kDensity, kMaterial, kConductivity, kDensity);
constexpr std::array<ItemCheck, 6> kFinPoints =
    row(value(5, 0, 0, 1e6f, 1e9f), value(7, 0, 0, 1e5f, 1e7f), value(27, 0, 0, 1e5f, 1e7f),
        value(5, 0, 0, 1e6f, 1e9f), value(7, 0, 0, 1e5f, 1e7f), value(27, 0, 0, 1e5f, 1e7f));
constexpr std::array<ItemCheck, 6> kFinEquation =
    row(kCoefficient, kExponent, kCoefficient, kExponent, value(0, -10, -10, 10, 10), kScaling);

// clang-format off
constexpr RecordChecks kChecks[] = {
    // Options: codes and counts, never converted.
    {A::DTOP, 10, kBoth, kAnySub,
     row(code(0, 0, 3), code(0, 0, 3), code(0, 0, 2), code(0, 0, 100), code(0, 0, 3), none())},
    {A::DTOP, 11, kBoth, kAnySub, all(kYesNo)},
    {A::DTOP, 12, kBoth, kAnySub,
     row(kYesNo, code(0, 0, 0), code(0, 0, 0), none(), none(), none())},
    {A::DTOP, 13, kBoth, kAnySub, row(kYesNo, kYesNo, kYesNo, kYesNo, none(), none())},
    {A::DTOP, 14, kBoth, kAnySub, all(kYesNo)},
    {A::DTOP, 15, kBoth, kAnySub, all(kYesNo)},
    {A::DTOP, 20, kBoth, kAnySub,
     row(code(0, 0, 1), value(0, 0, 0, 20, 20), code(0, 0, 3), code(0, 0, 2), none(), none())},
    {A::DTOP, 21, kBoth, kAnySub,
     row(value(0, 0, 0, 1000, 5000), value(0, 0, 0, 1000, 5000), value(0, 0, 0, 1, 10),
         value(0, 0, 0, 20, 100), none(), none())},

    // Geometry.
    {A::DTGM, 102, kBoth, kAnySub,
     row(value(0, 1, 1, 50, 99), value(0, 1, 1, 4, 12), value(0, 0, 0, 3, 6), code(-29, 1, 3),
         code(-19, 0, 2), none())},
    {A::DTGM, 103, kBoth, kAnySub,
     row(value(-12, 1, 1, 5, 5), value(1, 0, 0, 1, 3), value(1, 0, 0, 1, 3),
         value(0, 0, 0, 100, 1000), value(-26, 0, 0, 3, 3), none())},
    {A::DTGM, 104, kBoth, kAnySub,
     row(value(0, 0, 0, 10, 50), value(0, 0, 0, 10, 50), value(1, 0, 0, 1, 3),
         value(1, 0, 0, 1, 3), none(), none())},
    {A::DTGM, 105, kBoth, kAnySub,
     row(kPasses, value(0, 0, 1, 30, 100), value(-21, 1, 1, 5, 5),
         value(-30, -180, -180, 180, 180), value(0, -90, -90, 90, 90), value(-4, 0, 0, 3, 3))},
    {A::DTGM, 106, kBoth, kAnySub,
     row(kRows, value(0, 0, 0, 200, 9999), none(), none(), none(), none())},
    {A::DTGM, 107, kBoth, kAnySub,
     row(value(0, 0, 0, 10, 50), none(), none(), none(), none(), none())},
    {A::DTGM, 108, kBoth, kAnySub,
     row(value(0, 0, 0, 2099, 9999), kPasses, value(0, 0, 0, 2099, 9999), kPasses,
         value(0, 0, 0, 2099, 9999), kPasses)},
    {A::DTGM, 109, kBoth, kAnySub,
     row(value(0, 1, 4, 1980, 9999), kTubeLength, kTubeLength, value(1, 0.003f, 0.01f, 0.3f, 0.6f),
         value(0, 0, 0, 90, 90), kPitch)},
    {A::DTGM, 110, kBoth, kAnySub,
     row(value(1, 0.001f, 0.0018f, 1, 2), value(1, 0.003f, 0.008f, 0.1f, 0.2f), kRootDiameter,
         value(0, 0, 0, 4, 4), value(-45, 0, 0, 2, 2), value(-35, 0, 0, 3, 3))},
    {A::DTGM, 111, kBoth, kAnySub, kFinType},
    {A::DTGM, 112, kBoth, kAnySub, kStuds},
    {A::DTGM, 113, kBoth, kAnySub, row(kRows, kRows, kRows, kRows, none(), none())},
    {A::DTGM, 114, kBoth, kAnySub, kFinType},
    {A::DTGM, 115, kBoth, kAnySub, kStuds},
    {A::DTGM, 116, kBoth, kAnySub, kFinType},
    {A::DTGM, 117, kBoth, kAnySub, kStuds},
    {A::DTGM, 118, kBoth, kAnySub, kFinType},
    {A::DTGM, 119, kBoth, kAnySub, kStuds},
    {A::DTGM, 120, kBoth, kAnySub,
     row(kInsideDiameter, kOutsideDiameter, kInsideDiameter, kOutsideDiameter, kInsideDiameter,
         kOutsideDiameter)},
    {A::DTGM, 121, kBoth, kAnySub, kOvalTube},
    {A::DTGM, 122, kBoth, kAnySub, kOvalTube},
    {A::DTGM, 123, kBoth, kAnySub, kOvalTube},
    {A::DTGM, 124, kBoth, kAnySub, kOvalTube},
    {A::DTGM, 141, kBoth, kAnySub, kMaterials},
    {A::DTGM, 142, kBoth, kAnySub,
     row(kMaterial, kConductivity, kDensity, kMaterial, kDensity, none())},
    {A::DTGM, 143, kBoth, kAnySub, kMaterials},
    {A::DTGM, 144, kBoth, kAnySub, all(none())},
    {A::DTGM, 145, kBoth, kAnySub, all(none())},
    {A::DTGM, 146, kBoth, kAnySub, all(none())},
    {A::DTGM, 160, kBoth, kAnySub,
     row(code(-15, 0, 5), value(0, 0, 0, 85, 1000), code(-33, 0, 2), none(), none(), none())},
    {A::DTGM, 161, kBoth, kAnySub,
     row(value(1, 0, 0, 5, 20), value(1, 0, 0, 30, 100), kLossCoefficient,
         value(1, 0, 0, 10, 50), kLossCoefficient, kLossCoefficient)},
    {A::DTGM, 162, kBoth, kAnySub,
     row(kPercent, kPercent, value(1, 0, 0, 12, 20), value(31, 0, 0, 3000, 10000),
         value(-7, 0, 0, 6, 6), value(0, 0, 0, 4, 4))},
    {A::DTGM, 163, kBoth, kAnySub, all(none())},
    {A::DTGM, 164, kBoth, kAnySub, row(none(1), none(31), none(15), none(), none(), none())},
    {A::DTGM, 165, kBoth, kAnySub,
     row(none(30), none(14), none(30), none(14), none(30), none(14))},
    {A::DTGM, 166, kBoth, kAnySub, row(none(), none(30), none(), none(), none(), none())},
    {A::DTGM, 170, kBoth, kAnySub,
     row(kDesignLength, kDesignLength, kPasses, kPasses, none(), none())},

    // Process, both sides alike unless marked.
    {A::DTPR, 202, kBoth, kAnySub,
     row(code(-23, 0, 2), value(4, 0.00001f, 0.00001f, 1e10f, 1e10f), value(0, 0, 0, 1, 1),
         value(0, 0, 0, 1, 1), value(-3, 0, 0, 2, 2), none())},
    {A::DTPR, 203, kBoth, 0, all(kMassFlow)},
    {A::DTPR, 203, kBoth, 1, all(kMassFlow)},
    {A::DTPR, 203, kBoth, 2, all(kMassFlow)},
    {A::DTPR, 203, kBoth, 3, row(kMassFlow, kMassFlow, none(), none(), none(), none())},
    {A::DTPR, 204, kTube, kAnySub,
     row(kTemperature, kTemperature, value(12, 0, 0, 8e6f, 5e7f), kPressureDrop, none(), none())},
    {A::DTPR, 204, kXside, kAnySub,
     row(kTemperature, kTemperature, value(12, 0, 0, 8e6f, 1e7f), kPressureDrop, none(), none())},
    {A::DTPR, 205, kBoth, kAnySub,
     row(value(6, 0, 0, 2e7f, 1e8f), none(-1), none(), none(-11), none(), none())},
    {A::DTPR, 206, kBoth, kAnySub, row(kHtc, kHtc, kHtc, kOnlyZero, none(), none())},
    {A::DTPR, 210, kTube, kAnySub,
     row(code(-32, 0, 2), code(-32, 0, 2), none(), none(), none(), none())},
    {A::DTPR, 210, kXside, kAnySub, row(none(-32), none(-32), none(), none(), none(), none())},
    {A::DTPR, 211, kBoth, kAnySub, all(none())},
    {A::DTPR, 220, kBoth, kAnySub,
     row(value(-37, 0, 0, 5, 5), value(-38, 0, 0, 10, 99), kMultiplier, kMultiplier, kPasses,
         kPasses)},
    {A::DTPR, 221, kBoth, kAnySub,
     row(value(1, 0, 0, 0.005f, 0.02f), value(1, 0, 0, 0.5f, 2), none(), none(), none(), none())},
    {A::DTPR, 230, kBoth, kAnySub,
     row(kReynolds, value(0, 0, 0, 10, 1000), value(0, 0, 0, 100, 1000), kReynolds,
         value(0, 0, 0, 10, 1000), value(0, 0, 0, 100, 1000))},
    {A::DTPR, 240, kBoth, kAnySub,
     row(value(-11, 0, 0, 8, 8), kFouling, kFoulingConductivity, value(1, 0, 0, 0.01f, 0.01f),
         code(-32, 0, 2), none(-32))},
    {A::DTPR, 241, kBoth, kAnySub,
     row(value(-9, 0, 0, 2, 2), value(0, 0, 0, 5, 5), none(), none(), none(), none())},
    {A::DTPR, 242, kBoth, kAnySub,
     row(kFouling, value(3, -1e10f, -1e10f, 1e10f, 1e10f), kFouling,
         value(3, -1e10f, -1e10f, 1e10f, 1e10f), kFouling, value(3, -1e10f, -1e10f, 1e10f, 1e10f))},
    {A::DTPR, 243, kBoth, kAnySub, row(kFouling, kFouling, kFouling, kOnlyZero, none(), none())},
    {A::DTPR, 250, kBoth, kAnySub,
     row(code(-23, 2, 4), code(-39, 0, 3), kFinFormat, kIdentity, kFinFormat, kIdentity)},
    {A::DTPR, 251, kBoth, kAnySub,
     row(kTemperature, value(27, -5000, -2000, 1e6f, 2e6f), value(-13, 0, 0, 2, 2),
         value(0, 0, 0, 100, 1000), kWinterTemperature, value(28, -500, -250, 1500, 8000))},
    {A::DTPR, 252, kBoth, kAnySub, row(none(3), none(27), none(-13), none(), none(), none())},
    {A::DTPR, 253, kBoth, kAnySub,
     row(value(1, 0, 0, 0.005f, 0.02f), kRows, value(1, 0, 0, 0.005f, 0.02f), kRows,
         kFoulingConductivity, kFouling)},
    {A::DTPR, 254, kBoth, kAnySub, kFinPoints},
    {A::DTPR, 255, kBoth, kAnySub, kFinPoints},
    {A::DTPR, 256, kBoth, kAnySub, kFinEquation},
    {A::DTPR, 257, kBoth, kAnySub, kFinEquation},
    {A::DTPR, 258, kBoth, kAnySub,
     row(kFinFormat, kIdentity, kFinFormat, kIdentity, none(), none())},
    {A::DTPR, 259, kBoth, kAnySub, kFinPoints},
    {A::DTPR, 260, kBoth, kAnySub, kFinPoints},
    {A::DTPR, 261, kBoth, kAnySub, kFinEquation},
    {A::DTPR, 262, kBoth, kAnySub, kFinEquation},
    {A::DTPR, 265, kBoth, kAnySub,
     row(value(10, 0, 0, 10, 50), kSmallPressure, none(), none(), none(), none())},
    {A::DTPR, 270, kBoth, kAnySub,
     row(kSmallPressure, kPressureDrop, kVelocity, kVelocity, kMomentumFlux, kMomentumFlux)},

    // Distribution: element counts, element numbers, normalised fluxes and
    // temperatures.
    {A::DTDS, 602, kBoth, kAnySub,
     row(value(0, 0, 0, 12, 12), value(0, 0, 0, 6, 6), kOnlyZero, kOnlyZero, kOnlyZero,
         kOnlyZero)},
    {A::DTDS, 603, kBoth, kAnySub,
     row(kElement, value(0, 0, 0, 10, 10), kElement, value(0, 0, 0, 10, 10), kElement,
         value(0, 0, 0, 10, 10))},
    {A::DTDS, 604, kBoth, kAnySub,
     row(kElement, kWinterTemperature, kElement, kWinterTemperature, kElement,
         kWinterTemperature)},
};
// clang-format on

// The quantity codes of the property package's conversion for the unit kinds
// that the range table converts: the same quantity with the same factors
// (kind 31, revolutions per minute, has factor 1 in every unit set).
constexpr int quantityOf(int kind) {
  switch (kind) {
  case 0:
  case 31: return 0;
  case 1: return 12;   // mm, in, mm
  case 2: return 13;   // m2, ft2
  case 3: return 1;    // temperature
  case 4: return 11;   // kg/h, lb/h
  case 5: return 29;   // kg/s m2, lb/h ft2
  case 6: return 10;   // kW, Btu/h, kcal/h
  case 7: return 18;   // heat transfer coefficient
  case 8: return 19;   // fouling resistance
  case 10: return 17;  // m/s, ft/s
  case 12:             // absolute pressure
  case 13: return 8;   // pressure difference
  case 15: return 3;   // density
  case 18: return 6;   // thermal conductivity
  case 21: return 26;  // 1/m, 1/ft
  case 25: return 15;  // fins per metre, per inch
  case 27: return 28;  // Pa, in H2O, mm H2O
  case 28: return 25;  // m, ft
  case 39: return 23;  // kg/m s2, lb/ft s2
  default: return -1;
  }
}

// Every kind that the range table converts, and every kind that the process
// exceptions give (10 and 1 for the fouling parameters), has its quantity.
constexpr bool everyKindHasAQuantity() {
  for (const RecordChecks& r : kChecks) {
    for (const ItemCheck& c : r.items) {
      if (c.level > 0 && c.kind > 0 && quantityOf(c.kind) < 0) return false;
    }
  }
  return quantityOf(10) >= 0 && quantityOf(1) >= 0;
}
static_assert(everyKindHasAQuantity(), "the deck writer converts every checked item");

// ---------------------------------------------------------------------------
// Item names

constexpr const char* kUnused = "    THIS ITEM IS NOT USED AT PRESENT";
constexpr const char* kNone = "    *THIS ITEM IS NOT USED AT PRESENT";

struct RecordNames {
  A array;
  int record;
  int side;
  int sub;
  std::array<const char*, 6> names;
};

constexpr std::array<const char*, 6> kNoneAll{kNone, kNone, kNone, kNone, kNone, kNone};

// clang-format off
constexpr RecordNames kNames[] = {
    {A::DTOP, 10, kBoth, kAnySub,
     {"UNITS OF OUTPUT", "PHYSICAL PROPERTY PACKAGE OUTPUT", "DETAILED TABLES OUTPUT",
      "LINES/PAGE FOR LINEPRINTER OUTPUT", "UNITS OF REPEAT OUTPUT", kNone}},
    {A::DTOP, 11, kBoth, kAnySub,
     {"FINAL OUTPUT SHEET", "HEADER LAYOUT", "TEMPERATURE TABLE", "PRESSURE TABLES",
      "FAN AND NOISE DETAILS", "FORMATTED INPUT DATA"}},
    {A::DTOP, 12, kBoth, kAnySub,
     {"GENERAL INTERFACE", kUnused, kUnused, kUnused, kUnused, kUnused}},
    {A::DTOP, 13, kBoth, kAnySub,
     {"INPUT DATA OUTPUT", "REPRESENTATIVE TUBE DETAILS", "ITERATION CONVERGENCE DETAILS",
      "OUTPUT AT EACH ITERATION", kUnused, kUnused}},
    {A::DTOP, 14, kBoth, kAnySub,
     {"GEOMETRY OF EXCHANGER", "VELOCITIES + REYNOLDS NUMBERS",
      "ENTHALPIES + HEAT TRANSFER COEFS.", "TEMPERATURES", "PRESSURES + FRICTION FACTORS",
      "FLUID PHASE + PROPERTIES"}},
    {A::DTOP, 15, kBoth, kAnySub,
     {"GEOMETRY OF EXCHANGER", "VELOCITIES + REYNOLDS NUMBERS",
      "ENTHALPIES + HEAT TRANSFER COEFS.", "TEMPERATURES", "PRESSURES + FRICTION FACTORS",
      "FLUID PHASE + PROPERTIES"}},
    {A::DTOP, 20, kBoth, kAnySub,
     {"KELD APPLICATION", "INTEGER STEPS PER TUBE", "TUBESIDE FLOW DISTRIBUTION",
      "INCLUDE X-SIDE RADIATION", kUnused, kUnused}},
    {A::DTOP, 21, kBoth, kAnySub,
     {"NUMBER OF MAIN ITERATIONS", "ITER. NUMBER AT WHICH DAMPING STARTS",
      "MAIN ITERATION CONVERG.CRITERION (0/0)", "DETAILED CALCS.CONVERG.CRITERION (0/0)",
      "NUMBER OF OUTER LOOP ITERATIONS", kUnused}},

    {A::DTGM, 102, kBoth, kAnySub,
     {"NUMBER OF BAYS PER UNIT", "NUMBER OF BUNDLES PER BAY", "NUMBER OF FANS PER BAY",
      "FAN CONFIGURATION", "A OR V FRAME UNIT", kUnused}},
    {A::DTGM, 103, kBoth, kAnySub,
     {"TYPE OF HEADER", "DEPTH OF INLET HEADER", "DEPTH OF OTHER HEADER",
      "PERFORATED PASS PLATE K-FACTOR", "U-BEND EXCHANGER", kNone}},
    {A::DTGM, 104, kBoth, kAnySub,
     {"NUMBER OF INLET NOZZLES", "NUMBER OF OUTLET NOZZLES", "INSIDE DIAMETER OF INLET NOZZLES",
      "INSIDE DIAMETER OF OUTLET NOZZLES", kNone, kNone}},
    {A::DTGM, 105, kBoth, kAnySub,
     {"NUMBER OF PASSES", "NUMBER OF ROWS", "TYPE OF BUNDLE", "X-SIDE STREAM FLOW DIR.N",
      "BUNDLE RELATIVE DIRECTION    (DEGREES)", "TUBESIDE FLOW ORIENTATION"}},
    {A::DTGM, 106, kBoth, kAnySub,
     {"NUMBER OF ROWS PER PASS", "NUMBER OF TUBES PER ROW", kNone, kNone, kNone, kNone}},
    {A::DTGM, 107, kBoth, kAnySub, {"NUMBER OF CIRCUITS", kNone, kNone, kNone, kNone, kNone}},
    {A::DTGM, 109, kBoth, kAnySub,
     {"NUMBER OF TUBES", "EFFECTIVE TUBE LENGTH", "TOTAL TUBE LENGTH", "TUBE TRANSVERSE PITCH",
      "LAYOUT ANGLE                 (DEGREES)", "TUBE LONGITUDINAL PITCH"}},
    {A::DTGM, 110, kBoth, kAnySub,
     {"TUBE INSIDE DIAMETER (1)", "TUBE OUTSIDE DIAMETER (1)", "COMMON FIN ROOT DIAMETER",
      "NUMBER OF FIN TYPES", "SHAPE OF TUBES", "X-SIDE CORRELATION METHOD"}},
#define KELD_FIN_NAMES(ordinal)                                                              \
  {ordinal " TYPE OF FIN", "FIN OR STUD CROWN FREQUENCY", "FIN OR STUD TIP DIA.PLATE LENGTH", \
   "MEAN FIN OR STUD THICKNESS", "FIN ROOT DIAMETER", "HEAT TRANSFER AREA SCALING FACTOR"}
    {A::DTGM, 111, kBoth, kAnySub, KELD_FIN_NAMES("FIRST")},
    {A::DTGM, 114, kBoth, kAnySub, KELD_FIN_NAMES("SECOND")},
    {A::DTGM, 116, kBoth, kAnySub, KELD_FIN_NAMES("THIRD")},
    {A::DTGM, 118, kBoth, kAnySub, KELD_FIN_NAMES("FOURTH")},
#undef KELD_FIN_NAMES
    {A::DTGM, 112, kBoth, kAnySub,
     {"NUMBER OF STUDS PER CROWN", "STUD WIDTH", kNone, kNone, kNone, kNone}},
    {A::DTGM, 115, kBoth, kAnySub,
     {"NUMBER OF STUDS PER CROWN", "STUD WIDTH", kNone, kNone, kNone, kNone}},
    {A::DTGM, 117, kBoth, kAnySub,
     {"NUMBER OF STUDS PER CROWN", "STUD WIDTH", kNone, kNone, kNone, kNone}},
    {A::DTGM, 119, kBoth, kAnySub,
     {"NUMBER OF STUDS PER CROWN", "STUD WIDTH", kNone, kNone, kNone, kNone}},
    {A::DTGM, 113, kBoth, kAnySub,
     {"LAST ROW NUMBER FOR FIRST FIN", "LAST ROW NUMBER FOR SECOND FIN",
      "LAST ROW NUMBER FOR THIRD FIN", "LAST ROW NUMBER FOR FOURTH FIN", kNone, kNone}},
    {A::DTGM, 120, kBoth, kAnySub,
     {"TUBE INSIDE DIAMETER (2)", "TUBE OUTSIDE DIAMETER (2)", "TUBE INSIDE DIAMETER (3)",
      "TUBE OUTSIDE DIAMETER (3)", "TUBE INSIDE DIAMETER (4)", "TUBE OUTSIDE DIAMETER (4)"}},
#define KELD_OVAL_NAMES(n)                                                                \
  {"LENGTH OF MAJOR AXIS OF TUBE (" n ")", "LENGTH OF MINOR AXIS OF TUBE (" n ")",       \
   "TUBE WALL THICKNESS (" n ")", "LENGTH OF MAJOR AXIS OF FIN (" n ")",                  \
   "LENGTH OF MINOR AXIS OF FIN (" n ")", "FIN ROOT THICKNESS (" n ")"}
    {A::DTGM, 121, kBoth, kAnySub, KELD_OVAL_NAMES("1")},
    {A::DTGM, 122, kBoth, kAnySub, KELD_OVAL_NAMES("2")},
    {A::DTGM, 123, kBoth, kAnySub, KELD_OVAL_NAMES("3")},
    {A::DTGM, 124, kBoth, kAnySub, KELD_OVAL_NAMES("4")},
#undef KELD_OVAL_NAMES
    {A::DTGM, 141, kBoth, kAnySub,
     {"TUBE MATERIAL", "TUBE THERMAL CONDUCTIVITY", "TUBE DENSITY", "FIRST FIN MATERIAL",
      "FIRST FIN THERMAL CONDUCTIVITY", "FIRST FIN DENSITY"}},
    {A::DTGM, 142, kBoth, kAnySub,
     {"SECOND FIN MATERIAL", "SECOND FIN THERMAL CONDUCTIVITY", "SECOND FIN DENSITY",
      "HEADER MATERIAL", "HEADER DENSITY", kNone}},
    {A::DTGM, 143, kBoth, kAnySub,
     {"THIRD FIN MATERIAL", "THIRD FIN THERMAL CONDUCTIVITY", "THIRD FIN DENSITY",
      "FOURTH FIN MATERIAL", "FOURTH FIN THERMAL CONDUCTIVITY", "FOURTH FIN DENSITY"}},
    {A::DTGM, 144, kBoth, kAnySub, kNoneAll},
    {A::DTGM, 145, kBoth, kAnySub, kNoneAll},
    {A::DTGM, 146, kBoth, kAnySub, kNoneAll},
    {A::DTGM, 160, kBoth, kAnySub,
     {"TYPE OF LOUVRE", "LOUVRE ANGLE OR LOSS COEF. (DEGREES/-)", "STEAM COILS", kNone, kNone,
      kNone}},
    {A::DTGM, 161, kBoth, kAnySub,
     {"PLENUM DEPTH", "GROUND CLEARANCE", "EXIT RECOVERY COEFFICIENT",
      "DISTANCE FROM BUNDLE TO EXCH. EXIT", "FAN GUARD LOSS COEFFICIENT",
      "FAN SUPPORT LOSS COEFFICIENT"}},
    {A::DTGM, 162, kBoth, kAnySub,
     {"FAN DRIVE EFFICIENCY             (0/0)", "APPROXIMATE FAN STATIC EFFICIENCY(0/0)",
      "EXCHANGER FAN DIAMETER", "FAN SPEED", "FAN INLET TYPE",
      "NO.OF SIDES FROM WHICH FAN DRAWS AIR"}},
    {A::DTGM, 163, kBoth, kAnySub,
     {"FAN LIBRARY CHARACTERISTIC NUMBER", kNone, kNone, kNone, kNone, kNone}},
    {A::DTGM, 164, kBoth, kAnySub,
     {"CHARACTERISTIC FAN DIAMETER", "FAN SPEED", "X-SIDE STREAM DENSITY",
      "STATIC EFFICIENCY 1              (0/0)", "STATIC EFFICIENCY 2              (0/0)",
      "STATIC EFFICIENCY 3              (0/0)"}},
    {A::DTGM, 165, kBoth, kAnySub,
     {"X-SIDE STREAM VOLUMETRIC FLOW 1", "STATIC PRESSURE 1", "X-SIDE STREAM VOLUMETRIC FLOW 2",
      "STATIC PRESSURE 2", "X-SIDE STREAM VOLUMETRIC FLOW 3", "STATIC PRESSURE 3"}},
    {A::DTGM, 166, kBoth, kAnySub,
     {"FAN POWER SOUND LEVEL            (DBA)", "X-SIDE STREAM VOLUMETRIC FLOW", kNone, kNone,
      kNone, kNone}},
    {A::DTGM, 170, kBoth, kAnySub,
     {"MAXIMUM TUBE LENGTH", "MINIMUM TUBE LENGTH", "MAXIMUM NUMBER OF PASSES",
      "MINIMUM NUMBER OF PASSES", kNone, kNone}},

    {A::DTPR, 202, kTube, kAnySub,
     {"STREAM IDENTIFICATION", "TOTAL MASS FLOWRATE", "INLET MASS QUALITY", "OUTLET MASS QUALITY",
      "MASS  OR MOLAR COMPOSITION", kUnused}},
    {A::DTPR, 202, kXside, kAnySub,
     {"STREAM IDENTIFICATION", "TOTAL MASS FLOWRATE", "MASS QUALITY -  INLET",
      "MASS QUALITY - OUTLET", "MASS  OR MOLAR COMPOSITION", kUnused}},
    {A::DTPR, 203, kBoth, 0,
     {"MASS FLOWRATE OF COMPONENT 1", "MASS FLOWRATE OF COMPONENT 2",
      "MASS FLOWRATE OF COMPONENT 3", "MASS FLOWRATE OF COMPONENT 4",
      "MASS FLOWRATE OF COMPONENT 5", "MASS FLOWRATE OF COMPONENT 6"}},
    {A::DTPR, 203, kBoth, 1,
     {"MASS FLOWRATE OF COMPONENT 7", "MASS FLOWRATE OF COMPONENT 8",
      "MASS FLOWRATE OF COMPONENT 9", "MASS FLOWRATE OF COMPONENT 10",
      "MASS FLOWRATE OF COMPONENT 11", "MASS FLOWRATE OF COMPONENT 12"}},
    {A::DTPR, 203, kBoth, 2,
     {"MASS FLOWRATE OF COMPONENT 13", "MASS FLOWRATE OF COMPONENT 14",
      "MASS FLOWRATE OF COMPONENT 15", "MASS FLOWRATE OF COMPONENT 16",
      "MASS FLOWRATE OF COMPONENT 17", "MASS FLOWRATE OF COMPONENT 18"}},
    {A::DTPR, 203, kBoth, 3,
     {"MASS FLOWRATE OF COMPONENT 19", "MASS FLOWRATE OF COMPONENT 20", kNone, kNone, kNone,
      kNone}},
    {A::DTPR, 204, kBoth, kAnySub,
     {"INLET TEMPERATURE", "OUTLET TEMPERATURE", "INLET PRESSURE", "PRESSURE DROP", kNone, kNone}},
    {A::DTPR, 205, kBoth, kAnySub,
     {"HEAT LOAD", "HEAT BALANCE METHOD", "NUMBER OF POINTS FOR CURVE",
      "FIT TO PROPERTY DATA CURVE", kNone, kNone}},
    {A::DTPR, 206, kBoth, kAnySub,
     {"LIQUID H.T.C.", "TWO-PHASE H.T.C.", "GAS H.T.C.", kNone, kNone, kNone}},
    {A::DTPR, 210, kBoth, kAnySub,
     {"VAPOUR SHEAR ENHANCEMENT", "WET-WALL DESUPERHEATING", kNone, kNone, kNone, kNone}},
    {A::DTPR, 211, kBoth, kAnySub,
     {"COEFFICIENT IN BOILING CURVE EQUATION", "EXPONENT IN BOILING CURVE EQUATION",
      "BOILING METHODS SWITCH", kNone, kNone, kNone}},
    {A::DTPR, 220, kBoth, kAnySub,
     {"ENHANCEMENT SPECIFICATION", "ENHANCEMENT INTENSITY", "HEAT TRANSFER COEFFICIENT MULTIPLIER",
      "FRICTION PRESSURE GRADIENT MULTIPLIER", "PASS NUMBER ENHANCEMENT STARTS",
      "PASS NUMBER ENHANCEMENT STOPS"}},
    {A::DTPR, 221, kBoth, kAnySub,
     {"TWISTED TAPE THICKNESS", "180 DEGREE TWIST PITCH", kNone, kNone, kNone, kNone}},
    {A::DTPR, 230, kBoth, kAnySub,
     {"REYNOLDS NUMBER 1", "J FACTOR 1", "FRICTION FACTOR 1", "REYNOLDS NUMBER 2", "J FACTOR 2",
      "FRICTION FACTOR 2"}},
    {A::DTPR, 240, kBoth, kAnySub,
     {"FOULING OPTION", "FOULING RESISTANCE", "FOULING THERMAL CONDUCT.", "FOULING THICKNESS",
      "PD AND HT CALCS.-WITH FOULING THICK.", kNone}},
    {A::DTPR, 241, kBoth, kAnySub,
     {"FLUID IDENTIFIER", "CURVE SELECTION IDENTIFIER", kNone, kNone, kNone, kNone}},
    {A::DTPR, 242, kBoth, kAnySub,
     {"FOULING RESISTANCE 1", "PARAMETER 1", "FOULING RESISTANCE 2", "PARAMETER 2",
      "FOULING RESISTANCE 3", "PARAMETER 3"}},
    {A::DTPR, 243, kBoth, kAnySub,
     {"LIQUID PHASE FOUL.RESIST.", "TWO-PHASE FOULING RESIST.", "GAS PHASE FOUL.RESIST.", kNone,
      kNone, kNone}},
    {A::DTPR, 250, kBoth, kAnySub,
     {"X-SIDE OPTION", "TOTAL MASS FLOW APPLIES TO", "FORMAT FOR 1ST FIN",
      "IDENTITY OF DATA FOR 1ST FIN", "FORMAT FOR 2ND FIN", "IDENTITY OF DATA FOR 2ND FIN"}},
    {A::DTPR, 251, kBoth, kAnySub,
     {"INLET DRY BULB EXCH. DESIGN TEMP.", "INLET GAUGE PRESSURE", "INLET HUMIDITY PARAMETER",
      "X-SIDE STREAM INLET HUMIDITY", "WINTER INLET DESIGN TEMP. FOR FANS", "ALTITUDE"}},
    {A::DTPR, 252, kBoth, kAnySub,
     {"OUTLET DRY BULB DESIGN TEMPERATURE", "OUTLET GAUGE PRESSURE", "OUTLET HUMIDITY PARAMETER",
      "X-SIDE STREAM OUTLET HUMIDITY", kNone, kNone}},
    {A::DTPR, 253, kBoth, kAnySub,
     {"X-SIDE STREAM FOULING THICKNESS 1", "LAST ROW NUMBER FOR THIS FOULING",
      "X-SIDE STREAM FOULING THICKNESS 2", "FIRST ROW NUMBER FOR THIS FOULING",
      "X-SIDE FOULING THERM.COND.", "X-SIDE FOULING RESISTANCE"}},
#define KELD_POINT_NAMES                                                                  \
  {"FLOW PARAMETER 1", "HEAT TRANSFER PARAMETER 1", "PRESSURE DROP PARAMETER 1",         \
   "FLOW PARAMETER 2", "HEAT TRANSFER PARAMETER 2", "PRESSURE DROP PARAMETER 2"}
#define KELD_EQUATION_NAMES                                                              \
  {"COEFFICIENT IN HEAT TRANSFER EQUATION", "EXPONENT IN HEAT TRANSFER EQUATION",       \
   "COEFFICIENT IN PRESSURE DROP EQUATION", "EXPONENT IN PRESSURE DROP EQUATION", kNone, \
   "HEAT TRANSFER COEFF.SCALING FACTOR"}
    {A::DTPR, 254, kBoth, kAnySub, KELD_POINT_NAMES},
    {A::DTPR, 255, kBoth, kAnySub, KELD_POINT_NAMES},
    {A::DTPR, 259, kBoth, kAnySub, KELD_POINT_NAMES},
    {A::DTPR, 260, kBoth, kAnySub, KELD_POINT_NAMES},
    {A::DTPR, 256, kBoth, kAnySub, KELD_EQUATION_NAMES},
    {A::DTPR, 257, kBoth, kAnySub, KELD_EQUATION_NAMES},
    {A::DTPR, 261, kBoth, kAnySub, KELD_EQUATION_NAMES},
    {A::DTPR, 262, kBoth, kAnySub, KELD_EQUATION_NAMES},
#undef KELD_POINT_NAMES
#undef KELD_EQUATION_NAMES
    {A::DTPR, 258, kBoth, kAnySub,
     {"FORMAT FOR 3RD FIN", "IDENTITY OF DATA FOR 3RD FIN", "FORMAT FOR 4TH FIN",
      "IDENTITY OF DATA FOR 4TH FIN", kNone, kNone}},
    {A::DTPR, 265, kBoth, kAnySub,
     {"REQUIRED BUNDLE FACE VELOCITY", "REQUIRED BUNDLE PRESSURE DROP", kNone, kNone, kNone,
      kNone}},
    {A::DTPR, 270, kBoth, kAnySub,
     {"X-SIDE BUNDLE PRESSURE DROP", "TUBESIDE MAXIMUM PRESSURE DROP", "TUBESIDE MAXIMUM VELOCITY",
      "TUBESIDE MINIMUM VELOCITY", "TUBESIDE MAXIMUM RHO V^2", "TUBESIDE MINIMUM RHO V^2"}},

    {A::DTDS, 602, kBoth, kAnySub,
     {"NUMBER OF ELEMENTS ALONG BUNDLE", "NUMBER OF ELEMENTS ACROSS BUNDLE", kNone, kNone, kNone,
      kNone}},

    {A::DTPF, 702, kBoth, kAnySub,
     {"CODE FOR ENHANCED SURFACE", "CORRELATION TYPE", "WHERE USED", kNone, kNone, kNone}},
    {A::DTPF, 703, kBoth, kAnySub, kNoneAll},
    {A::DTPF, 710, kBoth, kAnySub,
     {"REYNOLDS NUMBER", "FRICTION FACTOR", "COLBURN J FACTOR", "REYNOLDS NUMBER",
      "FRICTION FACTOR", "COLBURN J FACTOR"}},
};
// clang-format on

constexpr bool namesFit() {
  for (const RecordNames& r : kNames) {
    for (const char* n : r.names) {
      if (std::char_traits<char>::length(n) > kItemNameWidth) return false;
    }
  }
  return true;
}
static_assert(namesFit(), "every item name fits its 39 characters");

int rowCount(A array) {
  switch (array) {
  case A::DTOP: return NDTOP;
  case A::DTGM: return NDTGM;
  case A::DTPR: return NDTPR;
  case A::DTDS: return NDTDS;
  case A::DTPF: break;
  }
  return NDTPF;
}

// Process-block side of a row: 1 tubeside rows 1-17, 2 X-side rows 18-41.
constexpr int kFirstXsideRow = 18;
int sideOf(A array, int row) {
  if (array != A::DTPR) return kBoth;
  return row < kFirstXsideRow ? kTube : kXside;
}

template <typename Entry, std::size_t N>
const Entry* findEntry(const Entry (&table)[N], A array, int row) {
  const RowKey key = rowKey(array, row);
  if (key.record == 0) return nullptr;
  const int side = sideOf(array, row);
  for (const Entry& e : table) {
    if (e.array != array || e.record != key.record) continue;
    if (e.side != kBoth && e.side != side) continue;
    if (e.sub != kAnySub && e.sub != key.subRecord) continue;
    return &e;
  }
  return nullptr;
}

// The entry of every row of every block, found once.
template <typename Entry, std::size_t N> struct RowIndex {
  std::array<std::array<const Entry*, NDTPF + 1>, 5> rows{};
  explicit RowIndex(const Entry (&table)[N]) {
    for (A array : {A::DTOP, A::DTGM, A::DTPR, A::DTDS, A::DTPF}) {
      for (int r = 1; r <= rowCount(array); ++r)
        rows[static_cast<std::size_t>(array)][static_cast<std::size_t>(r)] =
            findEntry(table, array, r);
    }
  }
  const Entry* at(A array, int row) const {
    if (row < 1 || row > rowCount(array)) return nullptr;
    return rows[static_cast<std::size_t>(array)][static_cast<std::size_t>(row)];
  }
};

const RecordChecks* checksOf(A array, int row) {
  static const RowIndex<RecordChecks, std::size(kChecks)> index(kChecks);
  return index.at(array, row);
}

const RecordNames* namesOf(A array, int row) {
  static const RowIndex<RecordNames, std::size(kNames)> index(kNames);
  return index.at(array, row);
}

// A generated name: the text and a number in two columns.
std::string numberedName(std::string_view text, int n) {
  static const Layout kNumbered("A, I2");
  return fixedText(formatInternal(kNumbered, {text, n}), kItemNameWidth);
}

// ---------------------------------------------------------------------------
// Printing

bool usable(int unit) { return unit != 0 && platform::isOpen(unit); }

// Page service of the lineprinter output.
void pageRoom(int lines, int section, int newPage) {
  engineSeams().WRTHDR(lines, section, newPage);
}

// The unit-kind exceptions of the process block, which other items decide.
int processKind(const InputBlocks& b, int row, int item, int kind) {
  constexpr int kFoulingParameterRow = 16;  // 242
  if (row == kFoulingParameterRow && item % 2 == 0) {
    switch (integerPart(b.DTPR(1, 14))) {  // fouling option, 240.1
    case 4: return 10;
    case 6: return 0;
    case 7: return 1;
    default: return kind;
    }
  }
  // Fin data points 254, 255, 259, 260, governed by the fin format codes
  // 250.3, 250.5, 258.1, 258.3 (digits HPFM: a = H, b = P, c = F).
  float g = 0.0f;
  switch (row) {
  case 31: g = b.DTPR(3, 27); break;
  case 32: g = b.DTPR(5, 27); break;
  case 36: g = b.DTPR(1, 35); break;
  case 37: g = b.DTPR(3, 35); break;
  default: return kind;
  }
  const int a = integerPart(g / 1000.0f);
  const int p = integerPart((g - 1000.0f * static_cast<float>(a)) / 100.0f);
  const int c =
      integerPart((g - 1000.0f * static_cast<float>(a) - 100.0f * static_cast<float>(p)) / 10.0f);
  switch (item) {
  case 1:
  case 4: return c > 1 ? 0 : kind;
  case 2:
  case 5: return a > 1 ? 0 : kind;
  default: return p > 1 ? 0 : kind;
  }
}

// Range message kinds.
constexpr int kBelowPermitted = 1;
constexpr int kBelowExpected = 2;
constexpr int kAboveExpected = 3;
constexpr int kAbovePermitted = 4;

// Checks and converts the items of one block.
template <typename Values, typename Flags>
void checkBlock(InputBlocks& b, A array, Values& values, Flags& flags, int runControl,
                int& status) {
  constexpr float kTolerance = 0.00001f;
  const int rows = rowCount(array);
  for (int r = 1; r <= rows; ++r) {
    const RecordChecks* checks = checksOf(array, r);
    if (checks == nullptr) continue;
    int unitSet = 1;
    int setNumber = 0;
    switch (array) {
    case A::DTOP: unitSet = qcntrl.JUNIT(0); break;
    case A::DTGM: unitSet = qcntrl.JUNIT(1); break;
    case A::DTPR:
      setNumber = sideOf(array, r);
      unitSet = qcntrl.JUNIT(setNumber == kTube ? 2 : 3);
      break;
    case A::DTDS: unitSet = qcntrl.JUNIT(46); break;
    case A::DTPF: break;
    }
    for (int item = 1; item <= 6; ++item) {
      const ItemCheck& c = checks->items[static_cast<std::size_t>(item - 1)];
      float& v = values(item, r);
      if (!(v > 1.0e-19f || v < 1.0e-21f)) continue;  // the unset marker
      if (c.level == 0) continue;
      const int kind = itemUnitKind(b, array, r, item);
      // Unit set 0 holds internal units already.
      float w = v;
      if (runControl != 3 && kind > 0 && unitSet >= 1 && unitSet <= 3)
        w = fromUnitSet(v, unitSet, kind);

      int finding = 0;
      if (w > c.highPermitted + kTolerance) {
        finding = kAbovePermitted;
      } else if (w > c.highExpected + kTolerance) {
        finding = kAboveExpected;
      } else if (w >= c.lowExpected - kTolerance) {
        finding = 0;
      } else if (w >= c.lowPermitted - kTolerance) {
        finding = kBelowExpected;
      } else {
        finding = kBelowPermitted;
      }
      const bool rejected = finding == kAbovePermitted || finding == kBelowPermitted;
      if (finding != 0) {
        INRMSG(rowKey(array, r).record, item, itemName(array, r, item), v, setNumber, finding,
               c.level);
      }
      if (rejected) {
        flags(item, r) = 4;
        status = 1;
      } else {
        v = w;
      }
    }
  }
}

}  // namespace

ItemCheck itemCheck(InputArray array, int row, int item) {
  if (item < 1 || item > 6) return {};
  const RecordChecks* checks = checksOf(array, row);
  if (checks == nullptr) return {};
  ItemCheck c = checks->items[static_cast<std::size_t>(item - 1)];
  if (array == A::DTOP) c.kind = 0;
  if (array == A::DTDS) c.level = 2;
  return c;
}

int itemUnitKind(const InputBlocks& blocks, InputArray array, int row, int item) {
  if (array == A::DTOP || array == A::DTPF || item < 1 || item > 6) return 0;
  const RecordChecks* checks = checksOf(array, row);
  if (checks == nullptr) return 0;
  const ItemCheck& c = checks->items[static_cast<std::size_t>(item - 1)];
  if (c.level == 0) return 0;
  const int kind = array == A::DTPR ? processKind(blocks, row, item, c.kind) : c.kind;
  return kind > 0 ? kind : 0;
}

int packageQuantity(int unitKind) { return quantityOf(unitKind); }

std::string itemName(InputArray array, int row, int item) {
  if (item < 1 || item > 6 || row < 1 || row > rowCount(array)) return blankText(kItemNameWidth);
  const RowKey key = rowKey(array, row);
  const bool odd = item % 2 == 1;
  const int inRow = (item + 1) / 2;
  if (array == A::DTGM && key.record == 108) {
    return numberedName(odd ? "LAST TUBE NO. SET " : "PASS NO. SET ", 3 * (row - 7) + inRow);
  }
  if (array == A::DTDS && (key.record == 603 || key.record == 604)) {
    const int first = key.record == 603 ? 2 : 26;
    const char* even = key.record == 603 ? "NORM. X-SIDE STREAM MASS FLUX AT " : "TEMPERATURE AT ";
    return numberedName(odd ? "ELEMENT " : even, 3 * (row - first) + inRow);
  }
  const RecordNames* names = namesOf(array, row);
  if (names == nullptr) return blankText(kItemNameWidth);
  return fixedText(names->names[static_cast<std::size_t>(item - 1)], kItemNameWidth);
}

void INPWRN(std::span<const int, 7> devices, int kind, int lineNumber, int column,
            std::string_view line, std::span<int, 3> IERRDT) {
  static const Layout kStars("/, 1X, A");
  static const Layout kLine("/, 4X, A");
  static const Layout kMarker("4X, A");
  static const Layout kIncorrect(R"L(/, " ** WARNING I2 **  LINE ", I3, " ,  CHARACTER ", I2,)L"
                                 R"L("  IS INCORRECT :-", /, 18X,)L"
                                 R"L(" SOME INPUT DATA MAY BE MIS-INTERPRETED")L");
  static const Layout kTooMany(R"L(/, " ** WARNING I3 **  TOO MANY INPUT BLOCKS BEGINNING LINE ",)L"
                               R"L(I3, /, 18X, " SUBSEQUENT DATA IN THIS BLOCK ARE IGNORED")L");
  constexpr std::size_t kWidth = 80;
  const std::string stars(78, '*');
  const int printer = devices[0];
  const int eighty = devices[1];
  const auto both = [&](const Layout& layout, const FmtValues& values) {
    if (usable(printer)) {
      pageRoom(2, 0, 0);
      writeFormatted(printer, layout, values);
    }
    if (usable(eighty)) writeFormatted(eighty, layout, values);
  };

  IERRDT[1] = -1;
  IERRDT[2] += 1;
  both(kStars, {stars});
  if (kind == 2) {
    both(kLine, {fixedText(line, kWidth)});
    std::string marker = blankText(kWidth);
    if (column >= 1 && column <= static_cast<int>(kWidth))
      marker[static_cast<std::size_t>(column - 1)] = '*';
    both(kMarker, {marker});
    both(kIncorrect, {lineNumber, column});
  } else if (kind == 3) {
    both(kTooMany, {lineNumber});
  }
  if (usable(printer)) {
    pageRoom(2, 0, 0);
    writeFormatted(printer, kStars, {stars});
  }
}

void INRMSG(int record, int item, std::string_view name, float value, int setNumber, int kind,
            int level) {
  static const Layout kHeading(R"L(/, 1X, A23, 1X, I3.3, " ITEM", I2, " : ", A39, " **")L");
  static const Layout kCode(R"L(1X, "** INPUT CHARACTER NOT RECOGNISED ", 42X, " **")L");
  static const Layout kFixedValue(R"L(1X, "** INPUT VALUE (", F12.2, A30, 18X, " **")L");
  static const Layout kExponentValue(R"L(1X, "** INPUT VALUE (", 1PE12.5, A30, 18X, " **")L");
  static const Layout kSet(R"L(1X, "** ( SET", I3, " OF THIS INPUT DATA BLOCK )", 38X, " **")L");
  static constexpr const char* kRangeTexts[] = {
      ") IS BELOW THE PERMITTED RANGE",
      ") IS BELOW THE EXPECTED RANGE ",
      ") IS ABOVE THE EXPECTED RANGE ",
      ") IS ABOVE THE PERMITTED RANGE",
  };
  if (kind < kBelowPermitted || kind > kAbovePermitted) return;
  const bool error = kind == kBelowPermitted || kind == kAbovePermitted;
  const char* header = error ? "**  ERROR  501 IN LINE " : "** WARNING 502 IN LINE ";
  const FmtValues heading{header, record, item, fixedText(name, kItemNameWidth)};
  const char* range = kRangeTexts[kind - 1];
  const float magnitude = std::fabs(value);
  const bool fixedForm = magnitude > 0.9f && magnitude < 1000000.0f;
  const Layout& valueLayout = fixedForm ? kFixedValue : kExponentValue;

  const auto print = [&](int unit, bool lineprinter) {
    if (lineprinter) pageRoom(3, 1, 0);
    writeFormatted(unit, kHeading, heading);
    if (level == 1) {
      writeFormatted(unit, kCode);
    } else {
      writeFormatted(unit, valueLayout, {value, range});
    }
    if (setNumber != 0) {
      if (lineprinter) pageRoom(1, 1, 0);
      writeFormatted(unit, kSet, {setNumber});
    }
  };
  if (qdvice.MWOUTQ >= 2 && usable(qdvice.MLNPRQ)) print(qdvice.MLNPRQ, true);
  if ((qdvice.MWOUTQ == 1 || qdvice.MWOUTQ == 3) && usable(qdvice.MVDUSQ))
    print(qdvice.MVDUSQ, false);
  MSGREC(error ? 501 : 502);
}

void INRNGE(InputBlocks& blocks, int runControl, int& status) {
  checkBlock(blocks, A::DTOP, blocks.DTOP, blocks.IDTOP, runControl, status);
  checkBlock(blocks, A::DTGM, blocks.DTGM, blocks.IDTGM, runControl, status);
  checkBlock(blocks, A::DTPR, blocks.DTPR, blocks.IDTPR, runControl, status);
  checkBlock(blocks, A::DTDS, blocks.DTDS, blocks.IDTDS, runControl, status);
}

}  // namespace keld::engine
