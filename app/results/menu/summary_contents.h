#pragma once
// The contents of the performance summary: the window caption and the 25 x 7
// texts of its grid, from the results store in a display unit set (1 SI,
// 2 British, 3 Metric); the resistance bar's bands; the copied text and the
// printed lines of the grid. Touches no widget.
//
// Column 0 holds the row captions; columns 1, 3 and 5 values (in the process
// rows the X side, the tube side and the wall), 2, 4 and 6 the unit of the
// value to their left. Values are the stored SI values converted by the
// result-unit factors (gfResultUnitFactors), temperatures from kelvin by
// formula. A value that cannot be formed (a zero divisor, a code outside
// its table) leaves its cell empty.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keld::app {

inline constexpr int kSummaryRows = 25;
inline constexpr int kSummaryCols = 7;
using SummaryCells = std::array<std::array<std::string, kSummaryCols>, kSummaryRows>;

struct SummaryContents {
  std::string caption;
  SummaryCells cells;
};

// The summary in display unit set 1 to 3 (std::out_of_range otherwise).
SummaryContents summaryContents(std::int16_t unitSet);
// The title of row 0: "Velra KELD 2004" for results of versions 6.32 and
// 13.1 (the version rounded to two decimals), else empty.
std::string summaryTitle(float version);

// The bands over the bar (Shape1) that show how the heat-transfer resistance
// divides: the fouling-and-wall band (Shape2) and the wall band (Shape3),
// lefts and widths in the bar's units (twips). shown is false, and the bar
// carries no band, when a film coefficient or the total is not above 0.
struct ResistanceBands {
  bool shown = false;
  double foulingLeft = 0, foulingWidth = 0, wallLeft = 0, wallWidth = 0;
};
ResistanceBands resistanceBands(double barLeft, double barWidth, double hx, double ht,
                                double foulingX, double foulingT, double wall);
// The same from the store's film coefficients and resistances.
ResistanceBands resistanceBands(double barLeft, double barWidth);

// The grid's text as copied: cells separated by TAB, rows ending in CR LF.
std::string summaryCopyText(const SummaryCells& cells);
// The printed lines of a block text (cells separated by TAB, rows by CR; a
// LF after a CR is passed over): per line the cells as (column, text), a
// cell printed when its separator or the end of the text is reached.
using PrintLine = std::vector<std::pair<int, std::string>>;
std::vector<PrintLine> summaryPrintLines(const std::string& blockText);
// The printer's character positions (1-based) of grid columns 0 to 6 and the
// font size, by display unit set.
struct SummaryPrintLayout {
  int fontSize;
  std::array<int, kSummaryCols> positions;
};
SummaryPrintLayout summaryPrintLayout(std::int16_t unitSet);

}  // namespace keld::app
