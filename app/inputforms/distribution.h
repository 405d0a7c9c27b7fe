#pragma once
// The X-side inlet distribution without a window: the two grids of the
// distribution form (mass flux as a percentage of the total flow, inlet
// temperature) as a view of records 603 and 604 of the data set's 600 block.
//
// The bundle face is A elements along by C across; element (a, c) has the
// code 10 a + c, and the walk runs (1, 1) .. (1, C), (2, 1) .. (A, C). A
// record holds runs of equal values along the walk, each as the code of its
// last element and its value, three runs to a line. Mass fluxes are held
// normalised to a mean of 1 over the elements; temperatures as typed.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app::tabforms {

// Lines of records 603 and 604 in the data set, and those the engine reads.
inline constexpr int kDistributionLines = 27;
inline constexpr int kEngineDistributionLines = 24;
// The element code holds one digit across.
inline constexpr int kMaxElementsAcross = 9;

inline constexpr const char* kFluxSumNotPositive =
    "The grid for Mass Flux must add up to more than 0.";
inline constexpr const char* kTooManyRuns =
    "The distribution needs more runs than records 603 and 604 hold.";

// The cell texts of one grid by element, in walk order.
class DistributionGrid {
 public:
  DistributionGrid() = default;
  DistributionGrid(int along, int across);
  int along() const { return along_; }
  int across() const { return across_; }
  // Element (a, c), 1-based.
  std::string& at(int a, int c);
  const std::string& at(int a, int c) const;
  const std::vector<std::string>& cells() const { return cells_; }

 private:
  int along_ = 0, across_ = 0;
  std::vector<std::string> cells_;
};

// The shortest decimal form as the program shows numbers: "." as the point,
// no zero before it between -1 and 1, `digits` significant digits at most,
// one blank in front when not negative (12 " 12", 0.6 " .6", -3.5 "-3.5").
std::string distributionNumberText(double value, int digits = 15);
// The value of a cell text: its leading number ("." the point), 0 without one.
double distributionValue(const std::string& text);

struct ElementCounts {
  int along = 1, across = 1;
  // Boxes for counts beyond what the grids and the element code hold.
  std::vector<std::string> messages;
  // Both counts of the data set were 0: no distribution is defined.
  bool bothZero = false;
};
// The grid size of the counts of record 602: each count below 1 is 1; a
// count above its bound (maxAlong, maxAcross, and 9 across) is the bound,
// with a message naming the item.
ElementCounts boundedElementCounts(int along, int across, int maxAlong, int maxAcross);

struct DistributionRun {
  int code = 0;
  float value = 0;
};
// The runs of a grid's values along the walk (every cell read as its value).
std::vector<DistributionRun> gridRuns(const DistributionGrid& grid);

// How a grid is filled: every cell empty, every cell given, or a mix; for a
// mix, the first element of the walk that breaks the rule.
enum class GridFill { Empty, Full, Mixed };
GridFill gridFill(const DistributionGrid& grid);

// Spreads the runs (code, value) from the start of the walk over the grid:
// a run covers the elements from the one after the previous run's last to
// its own last element; elements outside the grid are skipped; a code of 0
// ends the runs. cellText gives the text of a value.
template <class F> void spreadRuns(const std::vector<DistributionRun>& runs, DistributionGrid& grid, F&& cellText);

// The load and store over the program's 600 block. The load reads the runs
// of records 603 and 604 into grids of the given size: nothing while the case
// holds no distribution (gbHas600Records), no more lines than a record holds
// whatever the line counts say.
struct DistributionLoad {
  DistributionGrid flux, temperature;
  std::string total;  // the number text of the flux cells' sum; empty when nothing loaded
};
DistributionLoad loadDistribution(int along, int across);

struct DistributionStore {
  bool stored = false;
  // When refused: the message number (40 mass flux, 41 temperature) or 0
  // with the text of the box.
  std::int16_t message = 0;
  std::string text;
};
// Checks both grids (a mix of empty and given cells, a flux sum not above 0,
// more runs than the engine's lines hold) and only then rewrites records 603
// and 604, their line counts and the flags: a refused store changes nothing.
DistributionStore storeDistribution(const DistributionGrid& flux,
                                    const DistributionGrid& temperature);

// The lines of records 603 and 604 in use after their lines were edited
// one field at a time (a grid of the tabbed form): each count is one more
// than the last line holding a given field (neither blank nor "*"), 0 when
// none does. A line count above 0 marks the case as holding a distribution.
void countDistributionLines();

// The texts the store writes: the code " 23", a flux by "##.000" (".600",
// "1.200"), a temperature as its number text; reals with the user's decimal
// separator.
std::string runCodeText(int code);
std::string fluxRecordText(float flux, const std::string& decimalSep);
std::string temperatureRecordText(float value, const std::string& decimalSep);
// The grid texts the load writes: a flux as a percentage rounded to two
// decimals, a temperature, both without the leading blank.
std::string fluxGridText(float flux, int along, int across);
std::string temperatureGridText(float value);

// ---- template ----
template <class F>
void spreadRuns(const std::vector<DistributionRun>& runs, DistributionGrid& grid, F&& cellText) {
  const int A = grid.along(), C = grid.across();
  long a0 = 1, c0 = 1;
  for (const DistributionRun& run : runs) {
    if (run.code == 0) return;
    const long a1 = run.code / 10, c1 = run.code % 10;
    auto notBefore = [](long a, long c, long ra, long rc) { return a > ra || (a == ra && c >= rc); };
    // Only the elements inside the grid are visited, whatever the code says.
    for (int a = 1; a <= A; ++a)
      for (int c = 1; c <= C; ++c)
        if (notBefore(a, c, a0, c0) && notBefore(a1, c1, a, c)) grid.at(a, c) = cellText(run.value);
    if (c1 == C)
      a0 = a1 + 1, c0 = 1;
    else
      a0 = a1, c0 = c1 + 1;
  }
}

}  // namespace keld::app::tabforms
