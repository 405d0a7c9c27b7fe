#include "engine/propcalc/ppucnv.h"

#include <array>
#include <string_view>

#include "engine/common/fixed_text.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

namespace {

// Kinds 1-25: factor to internal units per base system (SI, British, metric).
// Kind 2 holds the temperature offset.
constexpr std::array<std::array<float, 3>, 25> kFactor = {{
    {1.0f, 0.555556f, 1.0f},                     // 1 temperature
    {273.15f, 255.372f, 273.15f},                // 2 temperature offset
    {1.0f, 16.0185f, 1.0f},                      // 3 density
    {1000.0f, 4186.8f, 4186.8f},                 // 4 specific heat
    {0.001f, 0.001f, 0.001f},                    // 5 viscosity
    {1.0f, 1.73073f, 1.163f},                    // 6 thermal conductivity
    {0.001f, 0.001f, 0.001f},                    // 7 surface tension
    {100000.0f, 6894.76f, 98066.5f},             // 8 pressure
    {1000.0f, 2326.0f, 4186.8f},                 // 9 specific enthalpy
    {1000.0f, 0.29307f, 1.16301f},               // 10 heat load
    {0.000277778f, 0.000125998f, 0.000277778f},  // 11 mass flowrate
    {0.001f, 0.0254f, 0.001f},                   // 12 small length
    {1.0f, 0.092903f, 1.0f},                     // 13 area
    {1.0f, 0.0283168f, 1.0f},                    // 14 volume
    {1.0f, 39.37f, 1.0f},                        // 15 fin density
    {0.017453f, 0.017453f, 0.017453f},           // 16 angle
    {1.0f, 0.3048f, 1.0f},                       // 17 velocity
    {1.0f, 5.67826f, 1.163f},                    // 18 heat transfer coefficient
    {1.0f, 0.17611f, 0.8598f},                   // 19 fouling resistance
    {1.0f, 3.15459f, 1.163f},                    // 20 heat flux
    {1.0e6f, 6.89476e9f, 9.80665e10f},           // 21 modulus (stress)
    {1.0f, 0.453592f, 1.0f},                     // 22 mass
    {1.0f, 1.48817f, 1.0f},                      // 23 pressure in base units
    {1.0f, 2.5806e-5f, 1.0f},                    // 24 diffusivity
    {1.0f, 0.3048f, 1.0f},                       // 25 length
}};

// Kinds 26-29, which have no label.
constexpr std::array<std::array<float, 3>, 4> kFactor2 = {{
    {1.0f, 3.28084f, 1.0f},
    {1.0e6f, 2.326e9f, 4.1868e6f},
    {1.0f, 249.089f, 9.80665f},  // 28 small pressure difference
    {1.0f, 0.00135623f, 1.0f},
}};

// Labels of kinds 1-25 per base system, right-justified in ten characters.
constexpr std::array<std::array<std::string_view, 3>, 25> kLabel = {{
    {"     deg C", "     deg F", "     deg C"}, {"          ", "          ", "          "},
    {"     kg/m3", "    lb/ft3", "     kg/m3"}, {"   kJ/kg K", "  Btu/lb F", " kCal/kg K"},
    {"centipoise", "centipoise", "centipoise"}, {"     W/m K", "Btu/h ft F", "kCal/h m K"},
    {"   dyne/cm", "   dyne/cm", "   dyne/cm"}, {"       bar", "      psia", "   kgf/cm2"},
    {"     kJ/kg", "    Btu/lb", "   kCal/kg"}, {"        kW", "     Btu/h", "    kCal/h"},
    {"      kg/h", "      lb/h", "      kg/h"}, {"        mm", "        in", "        mm"},
    {"        m2", "       ft2", "        m2"}, {"        m3", "       ft3", "        m3"},
    {"    fins/m", "   fins/in", "    fins/m"}, {"   degrees", "   degrees", "   degrees"},
    {"       m/s", "      ft/s", "       m/s"}, {"    W/m2 K", "Btu/h ft2F", "kCal/h m2K"},
    {"    m2 K/W", "ft2F h/Btu", "m2K h/kCal"}, {"      W/m2", " Btu/h ft2", " kCal/h m2"},
    {"     MN/m2", "     Mpsia", "  Mkgf/cm2"}, {"        kg", "        lb", "        kg"},
    {"   kg/m s2", "  lb/ft s2", "   kg/m s2"}, {"      m2/s", "     ft2/h", "      m2/s"},
    {"         m", "        ft", "         m"},
}};

// Base system 1-3 of a units-system code 1-6 (0 for the internal units).
int baseSystem(int code) { return code > 3 ? code - 3 : code; }

float factor(int kind, int base) {
  const std::size_t b = static_cast<std::size_t>(base - 1);
  if (kind <= 25) return kFactor[static_cast<std::size_t>(kind - 1)][b];
  return kFactor2[static_cast<std::size_t>(kind - 26)][b];
}

}  // namespace

float PPUCNV(int kind, int from, int to, float value) {
  if (kind < 1 || kind > kUnitKinds || from == to || VALSET(value) == 0) return value;
  // A code outside the table names no units system.
  if (from < 0 || from > 6 || to < 0 || to > 6) return value;
  const int a = baseSystem(from);
  const int b = baseSystem(to);
  if (a == b && kind != 1) return value;
  float v = value;
  if (a != 0) {
    if (kind <= 2) {
      v *= factor(1, a);
      if (kind == 1 && from <= 3) v += factor(2, a);
    } else {
      v *= factor(kind, a);
    }
  }
  if (b != 0) {
    if (kind <= 2) {
      v /= factor(1, b);
      if (kind == 1 && to <= 3) v -= factor(2, b) / factor(1, b);
    } else {
      v /= factor(kind, b);
    }
  }
  return v;
}

void PPUNTB(int system, int left, std::span<float> factors, std::span<std::string> labels,
            std::span<int> lengths) {
  if (system < 1 || system > 6) return;
  if (factors.size() < 25 || labels.size() < 25 || lengths.size() < 25) return;
  const int s = baseSystem(system);
  auto leftJustified = [](std::string_view label) { return fixedText(trimBoth(label), 10); };
  factors[0] = factor(1, s);
  factors[1] = system > 3 ? 0.0f : factor(2, s);
  const std::string_view temp = system > 3 ? "deg K" : (s == 2 ? "deg F" : "deg C");
  labels[0] = left == 1 ? fixedText(temp, 10) : std::string(5, ' ') + std::string(temp);
  lengths[0] = 5;
  labels[1] = blankText(10);
  lengths[1] = 0;
  for (int k = 3; k <= 25; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::string_view label = kLabel[i][static_cast<std::size_t>(s - 1)];
    factors[i] = factor(k, s);
    const std::size_t firstNonBlank = label.find_first_not_of(' ');
    lengths[i] = firstNonBlank == std::string_view::npos ? 0 : static_cast<int>(10 - firstNonBlank);
    // A label that starts before column 10 is moved to the front of its field.
    const bool move = left == 1 && firstNonBlank != std::string_view::npos && firstNonBlank < 9;
    labels[i] = move ? leftJustified(label) : std::string(label);
  }
}

}  // namespace keld::engine
