#include "engine/control/unit_sets.h"

#include <array>

namespace keld::engine {

namespace {

struct UnitKindEntry {
  // Labels of unit sets 1 (SI), 2 (British) and 3 (metric), each written as
  // "(" label ")"; the British label of kind 21 has no closing parenthesis.
  std::array<const char*, 3> labels;
  // Factors: value in the unit set = value in internal units / factor.
  std::array<float, 3> factors;
};

constexpr int kTableKinds = 39;

// Factors the table gives rounded, in the exact values of their definitions
// (1 h = 3600 s, 1 lb = 0.45359237 kg, 1 ft = 0.3048 m, 1 F = 5/9 K): the
// rounding moved a value by up to 24 parts in a million, far beyond a
// single's digits (the kilogram per hour by 0.8), so that a British deck and
// its SI twin rated apart.
constexpr float kFahrenheit = static_cast<float>(5.0 / 9.0);
constexpr float kKilogramPerHour = static_cast<float>(1.0 / 3600.0);       // kg/s
constexpr float kPoundPerHour = static_cast<float>(0.45359237 / 3600.0);  // kg/s
constexpr float kCubicFoot = static_cast<float>(0.3048 * 0.3048 * 0.3048);  // m3
constexpr float kPoundPerFootSecondSquared = static_cast<float>(0.45359237 / 0.3048);

// Kinds 1 to 39; kinds 40 to 49 have factor 1 and blank labels.
constexpr std::array<UnitKindEntry, kTableKinds> kUnitKinds{{
    {{"(MM)", "(IN)", "(MM)"}, {0.001f, 0.0254f, 0.001f}},
    {{"(M2)", "(FT2)", "(M2)"}, {1.0f, 0.092903f, 1.0f}},
    {{"(C)", "(F)", "(C)"}, {1.0f, kFahrenheit, 1.0f}},
    {{"(KG/H)", "(LB/H)", "(KG/H)"}, {kKilogramPerHour, kPoundPerHour, kKilogramPerHour}},
    {{"(KG/S M2)", "(LB/H FT2)", "(KG/S M2)"}, {1.0f, 0.00135623f, 1.0f}},
    {{"(KW)", "(BTU/H)", "(KCAL/H)"}, {1000.0f, 0.293071f, 1.163f}},
    {{"(W/M2 K)", "(BTU/H FT2 F)", "(KCAL/H M2 C)"}, {1.0f, 5.67826f, 1.163f}},
    {{"(M2 K/W)", "(H FT2 F/BTU)", "(H M2 C/KCAL)"}, {1.0f, 0.17611f, 0.859845f}},
    {{"(KW/M2)", "(BTU/H FT2)", "(KCAL/H M2)"}, {1000.0f, 3.15459f, 1.163f}},
    {{"(M/S)", "(FT/S)", "(M/S)"}, {1.0f, 0.3048f, 1.0f}},
    {{"(KG M/S)", "(LB FT/S)", "(KG M/S)"}, {1.0f, 0.138255f, 1.0f}},
    {{"(BAR ABS)", "(PSIA)", "(KGF/CM2 ABS)"}, {100000.0f, 6894.76f, 98066.5f}},
    {{"(BAR)", "(PSI)", "(KGF/CM2)"}, {100000.0f, 6894.76f, 98066.5f}},
    {{"(MM H2O)", "(IN H2O)", "(MM H2O)"}, {9.80665f, 249.089f, 9.80665f}},
    {{"(KG/M3)", "(LB/FT3)", "(KG/M3)"}, {1.0f, 16.0185f, 1.0f}},
    {{"(KJ/KG C)", "(BTU/LB F)", "(KCAL/KG C)"}, {1000.0f, 4186.8f, 4186.8f}},
    {{"(CENTIPOISE)", "(CENTIPOISE)", "(CENTIPOISE)"}, {0.001f, 0.001f, 0.001f}},
    {{"(W/M K)", "(BTU/H FT F)", "(KCAL/H M C)"}, {1.0f, 1.73073f, 1.163f}},
    {{"(DYN/CM)", "(DYN/CM)", "(DYN/CM)"}, {0.001f, 0.001f, 0.001f}},
    {{"(KJ/KG)", "(BTU/LB)", "(KCAL/KG)"}, {1000.0f, 2326.0f, 4186.8f}},
    {{"(1/M)", "(1/FT", "(1/M)"}, {1.0f, 3.28084f, 1.0f}},
    {{"(M2/S)", "(FT2/S)", "(M2/S)"}, {1.0f, 0.092903f, 1.0f}},
    {{"(MJ/KG)", "(MBTU/LB)", "(MCAL/KG)"}, {1000000.0f, 2326000000.0f, 4186800.0f}},
    {{"(KW)", "(BHP)", "(KW)"}, {1000.0f, 745.7f, 1000.0f}},
    {{"(/M)", "(/IN)", "(/M)"}, {1.0f, 39.37f, 1.0f}},
    {{"(PA)", "(INS H2O)", "(PA)"}, {1.0f, 249.089f, 1.0f}},
    {{"(PA)", "(INS H2O)", "(MM H2O)"}, {1.0f, 249.089f, 9.80665f}},
    {{"(M)", "(FT)", "(M)"}, {1.0f, 0.3048f, 1.0f}},
    {{"(CENTISTOKE)", "(CENTISTOKE)", "(CENTISTOKE)"}, {0.000001f, 0.000001f, 0.000001f}},
    {{"(M3/S)", "(FT3/S)", "(M3/S)"}, {1.0f, kCubicFoot, 1.0f}},
    {{"(REV/M)", "(REV/M)", "(REV/M)"}, {1.0f, 1.0f, 1.0f}},
    {{"(1/M2)", "(1/FT2)", "(1/M2)"}, {1.0f, 10.7639f, 1.0f}},
    {{"(M/S2)", "(FT/S2)", "(M/S2)"}, {1.0f, 0.3048f, 1.0f}},
    {{"(KG)", "(LB)", "(KG)"}, {1.0f, 0.453592f, 1.0f}},
    {{"(KG/M2)", "(LB/FT2)", "(KG/M2)"}, {1.0f, 4.88243f, 1.0f}},
    {{"(M3/KG)", "(FT3/LB)", "(M3/KG)"}, {1.0f, 0.062428f, 1.0f}},
    {{"(MN/M2)", "(MPSI)", "(MKGF/CM2)"}, {1000000.0f, 6894760000.0f, 98066500000.0f}},
    {{"(M3)", "(FT3)", "(M3)"}, {1.0f, kCubicFoot, 1.0f}},
    {{"(KG/M S2)", "(LB/FT S2)", "(KG/M S2)"}, {1.0f, kPoundPerFootSecondSquared, 1.0f}},
}};

constexpr int kTemperatureKind = 3;
constexpr float kZeroCelsius = 273.15f;     // K
constexpr float kFahrenheitOffset = 32.0f;  // degrees F at 0 C

// The table entry of a unit kind in unit sets 1 to 3, or nullptr where the
// table gives factor 1 and no label.
const UnitKindEntry* tableEntry(int unitSet, int kind) {
  if (unitSet < 1 || unitSet > 3 || kind < 1 || kind > kTableKinds) return nullptr;
  return &kUnitKinds[static_cast<std::size_t>(kind - 1)];
}

}  // namespace

float unitFactor(int unitSet, int kind) {
  const UnitKindEntry* e = tableEntry(unitSet, kind);
  return e ? e->factors[static_cast<std::size_t>(unitSet - 1)] : 1.0f;
}

std::string_view unitLabel(int unitSet, int kind) {
  const UnitKindEntry* e = tableEntry(unitSet, kind);
  return e ? std::string_view(e->labels[static_cast<std::size_t>(unitSet - 1)])
           : std::string_view{};
}

float toUnitSet(float internal, int unitSet, int kind) {
  const float factor = unitFactor(unitSet, kind);
  if (kind != kTemperatureKind) return internal / factor;
  float shown = (internal - kZeroCelsius) / factor;
  if (unitSet == 2) shown += kFahrenheitOffset;
  return shown;
}

float fromUnitSet(float shown, int unitSet, int kind) {
  const float factor = unitFactor(unitSet, kind);
  if (kind != kTemperatureKind) return shown * factor;
  if (unitSet == 2) shown -= kFahrenheitOffset;
  return shown * factor + kZeroCelsius;
}

}  // namespace keld::engine
