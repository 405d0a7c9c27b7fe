#pragma once
// What the property printouts share: the units of the print control record,
// page accounting on the first print unit, the choice of print units and the
// separator line that closes a printout block.

#include <array>
#include <span>
#include <string>

namespace keld::engine::printout {

// Quantity entries of the units table that the printouts use.
inline constexpr int kTemperature = 1;
inline constexpr int kDensity = 3;
inline constexpr int kSpecificHeat = 4;
inline constexpr int kViscosity = 5;
inline constexpr int kConductivity = 6;
inline constexpr int kSurfaceTension = 7;
inline constexpr int kPressure = 8;
inline constexpr int kEnthalpy = 9;
inline constexpr int kHeatLoad = 10;
inline constexpr int kMassFlow = 11;
inline constexpr int kDiffusivity = 24;

// How values are shown in the units system of word 7 of the print control
// record. A shown value is the stored SI value divided by the factor of its
// quantity; a shown temperature is (T - offset) / scale, the offset being 0
// for the systems with absolute temperatures (codes 4 to 6).
struct Units {
  int code = 1;            // the units-system code as given (1-6)
  int system = 1;          // 1 SI, 2 British, 3 metric: selects factors, labels, unit lines
  int tempIndex = 1;       // 1 C (codes 1, 3), 2 F (code 2), 3 K (codes 4-6)
  std::string tag;         // one letter of "SBM4*6" by the code
  std::string tempLetter;  // "C", "F" or "K" by the temperature index
  std::array<float, 25> factor{};
  std::array<std::string, 25> label;  // ten characters, right-justified

  float temperature(float t) const { return (t - factor[1]) / factor[0]; }
  float shown(int entry, float value) const {
    return value / factor[static_cast<std::size_t>(entry - 1)];
  }
  const std::string& unitLabel(int entry) const {
    return label[static_cast<std::size_t>(entry - 1)];
  }
};

// The units of a units-system code, from the units table of the
// property-table library; a code outside 1 to 6 is shown as SI.
void unitsFor(int code, Units& units);

// Word k (1-7) of the print control record.
inline int& word(std::span<int> control, int k) { return control[static_cast<std::size_t>(k - 1)]; }

// Page accounting before a section of n lines on the first print unit
// (n < 0 starts a new page).
void reserve(std::span<int> control, int n);

// Adds n lines to the line count of the page.
inline void addLines(std::span<int> control, int n) { word(control, 4) += n; }

// Whether a print selection code takes print unit 1 or 2.
inline bool selected(int selection, int unit) {
  if (selection == 0) return false;
  if (selection == 1) return unit == 1;
  if (selection == 2) return unit == 2;
  return true;
}

// The separator line that ends a printout block on the first print unit,
// written and counted only when the page still has room.
void closeBlock(std::span<int> control);

// The text of a 7-character card label, or 7 blanks in a results printout.
std::string cardLabel(int mode, const char* label);

// The hundreds, tens and units digits of a databank code.
std::array<int, 3> codeDigits(int code);

// Nearest integer of a stored real.
int nearest(float x);

}  // namespace keld::engine::printout
