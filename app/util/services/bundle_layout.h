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
#include <string>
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
// The count of record-108 lines is the deck reader's giNumberOf108Records
// (app/util/case_shape.h), which the layout writer sets too.
extern std::int16_t giTubesPerRow, giCircuitTubesPerRow;
// The bundle's width and height for the dimension labels (whole parts of the
// transverse pitch x tubes / rows and of rows x row pitch, record 109 items 4
// and 6, the row pitch as gfRowPitch), set by the check.
extern std::int16_t giBundleWidth, giBundleHeight;
// The tube pitch across a row and the row pitch as the calculation takes
// them (record 109 items 4 and 6; without a row pitch, the one the pitch
// angle of item 5 gives, 90 degrees for an in-line bundle), 0 where the
// case gives neither; the drawing's true aspect follows them.
extern float gfTubePitch, gfRowPitch;
// The layout window's pass colours (0 black, 1 to 14 the passes; 15 unset),
// the colour index of the current pass, the radius of a tube's centre dot in
// drawing units, and whether the layout was edited since the window loaded or
// since the last Apply.
extern std::array<std::uint32_t, 16> glPassColours;
extern std::int16_t giPassColour;
extern float gfTubeRadius;
extern bool gbLayoutChanged;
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
  // The single-precision value of line `line` of record/item, or nothing.
  virtual std::optional<float> readReal(std::int16_t record, std::int16_t item,
                                        std::int16_t line) = 0;
  // Stores value (integer and text) at line 0; false when the item is missing.
  virtual bool store(std::int16_t record, std::int16_t item, std::int16_t value) = 0;
  // Stores the integer and the text of line `line` of record/item (the line's
  // item is made on first use); false when the item is missing.
  virtual bool storeLine(std::int16_t record, std::int16_t item, std::int16_t line,
                         std::int16_t value, const std::string& text) = 0;
};
BundleItems* setBundleItems(BundleItems* items);  // nullptr restores the default
BundleItems& bundleItems();                       // the items in use

// Opens the layout window or brings it up to date; the drawings' window
// installs it. Until then it says through the prompt that it is missing.
std::function<void()> setBundleLayoutWindow(std::function<void()> open);

void CheckBundleInput();
void sb_Read108Data();

}  // namespace keld::app
