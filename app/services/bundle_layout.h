#pragma once
// The tube-bundle layout checks before the tube-pass layout window draws a
// bundle: the bundle items of the case read into shared figures, the
// figures a symmetrical bundle lets us derive stored back, the limits
// checked (a box per violation), and the pass number of every tube position
// built from the record-108 pass sets or from the rows-per-pass scheme.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace keld::app {

// Figures read from the case.
extern std::int16_t giPasses, giRows, giBundleType, giFlowOrientation;
extern std::int16_t giRowsPerPass, giMaxTubesPerRowPerPass, giCircuits, giTubes;
extern std::int16_t giRec113Item1, giRec113Item2, giRec113Item3;
// Derived figures.
extern bool gbSymmetricalBundle, gbSeveralCircuits, gbLayoutFromCheck;
extern std::int16_t giTwoTubeTotal;
extern float gfShortRowTubes;
// Figures of the layout window, which computes them before it draws.
extern std::int16_t giTubesPerRow, giCircuitTubesPerRow, gi108Lines;
constexpr int kLayoutRows = 100;       // rows 0 to 100
constexpr int kLayoutPositions = 1000; // positions 0 to 1000
// gfRowTable(row 0 to 100, column 0 to 3); column 2 holds the tubes of the row.
extern std::array<std::array<float, 4>, kLayoutRows + 1> gfRowTable;

struct PassSet {
  std::int16_t LastRow = 0, LastTube = 0, PassNo = 0, NextIndex = 0;
};
constexpr int kPassSets = 81;
// Entries 1 to 81 (0 unused); NextIndex of entry 0 holds the count after a read.
extern std::array<PassSet, kPassSets + 1> gPassSets;
// gfTubeGrid(row 0 to 100, position 0 to 1000, plane 0 to 2); plane 2 holds the pass.
float& gfTubeGrid(int row, int position, int plane);
void resetBundleLayout();

// Where the checks read and store the bundle items. The default goes to the
// open case through the value get and put; an item the case lacks reads as
// nothing, and the step that needs it is skipped.
class BundleItems {
 public:
  virtual ~BundleItems() = default;
  // The integer of line `line` of record/item, or nothing.
  virtual std::optional<std::int16_t> read(std::int16_t record, std::int16_t item,
                                           std::int16_t line) = 0;
  // Stores value (integer and text) at line 0; false when the item is missing.
  virtual bool store(std::int16_t record, std::int16_t item, std::int16_t value) = 0;
};
BundleItems* setBundleItems(BundleItems* items);  // nullptr restores the default

// Opens the layout window or brings it up to date; the drawings' window
// installs it. Until then it says through the prompt that it is missing.
std::function<void()> setBundleLayoutWindow(std::function<void()> open);

void CheckBundleInput();
void sb_Read108Data();

}  // namespace keld::app
