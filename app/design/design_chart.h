#pragma once
// What the design window computes for its design chart and its alternative
// designs table, without the window: the zoom window and the range handed to
// the drawing, the five line sets with their points, colours and legend
// texts, the axis titles and ends, the search for the corners of the design
// envelope, the feasibility of a point under the pointer, the selection from
// a typed width and/or tube length, and the alternative designs table's
// titles, cells and sort. The window moves what these return into its
// controls.
//
// Candidate k (1 to 40) of the screening has no design when its tube length
// is 0. Such candidates are hidden in the duty and pressure-drop lines and
// left out of every walk and search here, and ranges are taken from the
// first and last candidates that have a design, so that a candidate without
// a design neither drags the lines to the axis nor refuses every click.
//
// Lengths in display units are metres, or feet in the British unit set (2).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keld::app::design {

inline constexpr int kChartPoints = 40;

// The chart's state, kept by the window between drawings. Arrays are
// indexed by grid point 1 to 40 (element 0 unused).
struct DesignChartState {
  std::int16_t m_vWindowOffset = 0;  // grid points before the first one shown
  std::int16_t m_iWindowLast = kChartPoints;
  // Tube length, duty width and maximum-pressure-drop width in display
  // units, single precision; points outside the last zoom window keep the
  // values of earlier drawings.
  std::array<double, kChartPoints + 1> m_dChartLength{}, m_dChartDuty{}, m_dChartMaxDp{};
  double m_dChartWidthMinVel = 0, m_dChartWidthMaxVel = 0;
  // SI: lowest width, highest width, shortest tube length, longest.
  std::array<double, 4> m_dChartLimits{};
  std::int16_t m_iCornerDutyMinVel = 1, m_iCornerDpMinVel = kChartPoints;
};

// Whether candidate k (1 to 40) of the screening has a design.
bool candidateHasDesign(int k);

// The full range: every grid point shown; widths from 0 to the duty width
// of the first candidate with a design (raised to the minimum-velocity
// width), lengths from 0 to the tube length of the last one.
void setFullRange(DesignChartState& state);
// The range narrowed to the envelope between the corners of the last corner
// search: from one before the duty corner to one after the pressure-drop
// corner, widened to two points from its first when the corners cross.
void setZoomRange(DesignChartState& state);

struct ChartPoint {
  double x = 0, y = 0;
  bool hidden = false;
};
struct ChartSet {
  std::string legend;  // empty: no legend entry
  int colour = 0;      // standard 16-colour palette
  std::vector<ChartPoint> points;
};
struct DesignChartPicture {
  std::vector<ChartSet> sets;  // 4, or 5 with the selected point
  std::string leftTitle, bottomTitle;
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;  // the axis ends
};
struct DesignChartOptions {
  std::int16_t unitSet = 1;
  bool zoomed = false;        // cmdDcZoom reads "Un&zoom"
  bool legend = false;        // Command2 reads "No &Legend"
  bool selectedTab = false;   // the Selected Design tab is current
};

// The drawing of the chart over the shown grid points, from the screening's
// globals and the selected point; refreshes the state's display arrays for
// the shown points and the velocity widths. Of the limits (SI) only the
// highest width sets an axis end (its top, rounded up to a step of 10, or 5
// when zoomed).
DesignChartPicture drawDesignChart(DesignChartState& state, double xMin, double yMax,
                                   double xMax, double yMin, const DesignChartOptions& options);

// The corners of the envelope, from the display arrays: the last grid point
// at which the duty line lies within half a step of the minimum-velocity
// width (1 when none), and the last at which the pressure-drop line does
// (40 when none).
void locateEnvelopeCorners(DesignChartState& state);

// The pointer over the chart at (x, y) in display units, with the axis ends
// the chart holds.
struct PointerStatus {
  bool inside = false;
  std::string width, length;  // the position entries ("0.00", or " ")
  bool feasible = false;
  std::string caption;        // the status label
  int colour = 0;             // of the status label
  int pointerShape = 0;       // 3 over the feasible area
};
PointerStatus pointerStatus(const DesignChartState& state, double x, double y, double xMin,
                            double xMax, double yMin, double yMax);

// Whether a clicked tube length (SI) lies within the candidates' lengths.
bool tubeLengthInRange(double tubeLength);

// Calculate from the position entries (display units).
struct CalculateOutcome {
  enum class Kind { Selected, BothEmpty, WidthOutOfRange, LengthOutOfRange } kind = Kind::Selected;
  std::string message;  // for the refusals
  double width = 0, tubeLength = 0;  // SI, for Selected
};
CalculateOutcome calculateSelection(const DesignChartState& state, const std::string& widthText,
                                    const std::string& lengthText, std::int16_t unitSet,
                                    double previousWidth, double previousTubeLength);

// Apply's reading of the envelope's inputs, before anything is asked or
// stored: the flow orientation of the list index (0 counter-current 1,
// 1 crossflow 0, 2 co-current -1), the passes and rows entries rounded half
// to even, what changed against the values last applied, and the question
// to ask when the orientation or the rows changed. Passes outside the
// run's limits, rows outside 1 to 100 and entries beyond 16 bits are
// refused with their message.
struct ApplyDecision {
  enum class Kind { Go, PassesRefused, RowsRefused } kind = Kind::Go;
  std::string message;   // of a refusal
  std::string question;  // the "Data Changed" question, empty when none
  std::int16_t flowOrient = 1, passes = 0, rows = 0;
  bool flowChanged = false, rowsChanged = false, passesChanged = false;
};
ApplyDecision applyDecision(int listIndex, const std::string& passesText,
                            const std::string& rowsText, int appliedFlowIndex,
                            int appliedPasses, int appliedRows, int minPasses, int maxPasses);
// The flow orientation of a list index (0 -> 1, 1 -> 0, 2 -> -1).
std::int16_t flowOrientOfIndex(int listIndex);
// The tube-side flow orientation code of record 105 item 6 as the engine
// reads it (0 and 1 counter-current, 2 co-current, 3 a single pass over all
// rows, that is crossflow), and back: the orientation of a code (1, -1, 0),
// nothing for a code outside the table; the code of an orientation.
std::optional<std::int16_t> flowOrientOfCaseCode(int code);
std::int16_t caseCodeOfFlowOrient(std::int16_t flowOrient);

// The display factor of lengths in the unit set, and its label ("m", "ft").
double lengthFactor(std::int16_t unitSet);
std::string lengthLabel(std::int16_t unitSet);

// ---- alternative designs table ----
inline constexpr int kAltDesignColumns = 10;
struct AltDesignTable {
  std::array<std::string, kAltDesignColumns> titles;
  // Rows 1 to n at 0 to n - 1: the cell texts and the numbers they show.
  std::vector<std::array<std::string, kAltDesignColumns>> cells;
  std::vector<std::array<double, kAltDesignColumns>> values;
};
// The filled alternative designs (cut-off flag not 0) in the window's unit
// set; the air power per fan is empty when the inlet density, the bays or
// the fans per bay are 0.
AltDesignTable altDesignTable(std::int16_t unitSet);
// Sorts the rows ascending by the column's numbers, equal rows keeping their
// order; the cells of each swapped row are written again in general form
// with a leading blank for a number that is not negative. Returns the
// number of swaps; a column outside 0 to 9 or fewer than two rows sorts
// nothing.
int sortAltDesignTable(AltDesignTable& table, int column);
// The number (general form, leading blank when not negative) of a swapped
// cell.
std::string swappedCellText(double value);

}  // namespace keld::app::design
