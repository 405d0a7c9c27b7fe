/*
 * Converts the flux and temperature grids of a bundle to runs of equal values in records 603 and
 * 604 of the 600 block, and back. Storing checks both grids, folds them into runs, scales the flux
 * by its sum and writes three runs to a line; loading reads the runs and spreads them over fresh
 * grids as text. The two line counts and gbHas600Records link the directions: loading trusts them,
 * so a store or countDistributionLines has to set them first.
 */
#include "app/inputforms/distribution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"

namespace keld::app::tabforms {

// Negative counts give a grid without cells. The size is computed from the members, not the
// arguments, so along_ and across_ must stay declared before cells_.
DistributionGrid::DistributionGrid(int along, int across)
    : along_(std::max(0, along)), across_(std::max(0, across)),
      cells_(static_cast<std::size_t>(along_) * static_cast<std::size_t>(across_)) {}

// Both indices count from 1 and the across index runs fastest: in a grid 4 across, element (2, 3)
// is cell 1 * 4 + 2 = 6.
std::string& DistributionGrid::at(int a, int c) {
  if (a < 1 || a > along_ || c < 1 || c > across_) throw std::out_of_range("element outside the grid");
  return cells_[static_cast<std::size_t>((a - 1) * across_ + (c - 1))];
}

const std::string& DistributionGrid::at(int a, int c) const {
  return const_cast<DistributionGrid*>(this)->at(a, c);
}

// A number that is not negative gets a blank in the place of the sign, and the zero before a
// decimal point is dropped: 0.5 gives " .5" and -0.25 gives "-.25". Infinities and NaN are written
// as 0.
std::string distributionNumberText(double value, int digits) {
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(digits, 1, 17), value);
  std::string text = buffer;
  if (text.rfind("0.", 0) == 0)
    text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0)
    text.erase(1, 1);
  return value < 0 ? text : " " + text;
}

double distributionValue(const std::string& text) {
  const double v = datamodel::readLeadingNumber(text);
  return std::isfinite(v) ? v : 0;
}

ElementCounts boundedElementCounts(int along, int across, int maxAlong, int maxAcross) {
  ElementCounts counts;
  // Taken from the counts as given, because after the clamping below neither can be 0 any more.
  // Counts under 1 are raised to 1 without a message.
  counts.bothZero = along == 0 && across == 0;
  const int acrossBound = std::clamp(maxAcross, 1, kMaxElementsAcross);
  const int alongBound = std::max(1, maxAlong);
  counts.along = std::clamp(along, 1, alongBound);
  counts.across = std::clamp(across, 1, acrossBound);
  if (along > alongBound)
    counts.messages.push_back("The number of elements along the bundle (" + std::to_string(along) +
                              ") is more than " + std::to_string(alongBound) +
                              "; the grids show " + std::to_string(alongBound) + ".");
  if (across > acrossBound)
    counts.messages.push_back("The number of elements across the bundle (" +
                              std::to_string(across) + ") is more than " +
                              std::to_string(acrossBound) + "; the grids show " +
                              std::to_string(acrossBound) + ".");
  return counts;
}

// Walks the grid row by row and closes a run where the value changes, naming it by its last
// element as 10 * along + across. Rows 5 5 5 and 5 7 7 give {21, 5} and {23, 7}. The across index
// must stay a single digit, or codes would clash: (1, 12) and (2, 2) both make 22.
std::vector<DistributionRun> gridRuns(const DistributionGrid& grid) {
  std::vector<DistributionRun> runs;
  const int A = grid.along(), C = grid.across();
  if (A < 1 || C < 1) return runs;
  // Compared as float, the type the block stores, so texts that differ beyond float precision fall
  // into one run.
  float v = static_cast<float>(distributionValue(grid.at(1, 1)));
  int previous = 11;
  for (int a = 1; a <= A; ++a)
    for (int c = 1; c <= C; ++c) {
      if (a == 1 && c == 1) continue;
      const float x = static_cast<float>(distributionValue(grid.at(a, c)));
      if (x != v) {
        runs.push_back({previous, v});
        v = x;
      }
      previous = 10 * a + c;
    }
  runs.push_back({10 * A + C, v});
  return runs;
}

GridFill gridFill(const DistributionGrid& grid) {
  bool anyEmpty = false, anyGiven = false;
  for (const std::string& cell : grid.cells()) {
    // Blanks alone count as empty, while a typed 0 counts as given.
    const bool empty = cell.find_first_not_of(' ') == std::string::npos;
    (empty ? anyEmpty : anyGiven) = true;
  }
  if (anyEmpty && anyGiven) return GridFill::Mixed;
  return anyGiven ? GridFill::Full : GridFill::Empty;
}

namespace {

std::string withSeparator(std::string text, const std::string& decimalSep) {
  const char sep = decimalSep.empty() ? '.' : decimalSep[0];
  std::replace(text.begin(), text.end(), '.', sep);
  return text;
}

std::string trimLeadingBlank(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// The position of the first item of record `record` in the 600 block; -1
// when the block holds none.
int firstPosition(std::int16_t record) {
  auto block = fn_obj600Data();
  const int last = fn_i600DataMax();
  for (int p = 0; p <= last; ++p)
    if (block->Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == record) return p;
  return -1;
}

// The -1 for an index outside the definitions matches neither type 1 (run code) nor type 2 (run
// value), so callers pass such a field over.
std::int16_t dataTypeOf(const datamodel::ItemDataType& value) {
  auto items = fn_objItems();
  const std::int16_t index = value.iItemIndex();
  if (index < 0 || index >= items->Count()) return -1;
  return items->Item(index)->iDataType;
}

// The runs of the first `lines` lines of a record whose fields start at
// `first`, up to the first code 0 or the first line the block lacks.
std::vector<DistributionRun> recordRuns(int first, int lines) {
  std::vector<DistributionRun> runs;
  auto block = fn_obj600Data();
  lines = std::clamp(lines, 0, kDistributionLines);
  for (int line = 0; line < lines; ++line) {
    for (int k = 0; k < 6; ++k) {
      datamodel::ItemDataTypePtr value;
      try {
        value = block->Item(static_cast<std::int16_t>(line), static_cast<std::int16_t>(first + k));
      } catch (const std::exception&) {
        return runs;  // a line the block does not hold
      }
      const std::int16_t type = dataTypeOf(*value);
      if (type == 1) {
        // A code opens a run with value 0 and the real after it fills the value in. The closing
        // code 0 is itself added before the return, so fields 21, 5, 23, 7, 0 give three runs, the
        // last {0, 0}.
        runs.push_back({value->iIntVal(), 0});
        if (value->iIntVal() == 0) return runs;
      } else if (type == 2 && !runs.empty()) {
        runs.back().value = value->fFloatVal();
      }
    }
  }
  return runs;
}

// Clears lines 0 to 26 of a record and writes the runs, three to a line;
// returns the lines written.
std::int16_t writeRecord(int first, const std::vector<DistributionRun>& runs,
                         const std::function<std::string(float)>& valueText) {
  auto block = fn_obj600Data();
  // All lines are cleared first, so a shorter distribution leaves no old runs behind it and
  // recordRuns meets a code 0 after the last new one.
  for (int line = 0; line < kDistributionLines; ++line)
    for (int k = 0; k < 6; ++k) {
      datamodel::ItemDataTypePtr value;
      try {
        value = block->Item(static_cast<std::int16_t>(line), static_cast<std::int16_t>(first + k));
      } catch (const std::exception&) {
        continue;
      }
      const std::int16_t type = dataTypeOf(*value);
      if (type == 1) {
        value->iIntVal(0);
        value->sStrVal("");
      } else if (type == 2) {
        value->fFloatVal(0);
        value->sStrVal("");
      }
    }
  std::int16_t lines = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const auto line = static_cast<std::int16_t>(r / 3);
    const int pair = static_cast<int>(r % 3);
    if (pair == 0) ++lines;
    auto code = block->Item(line, static_cast<std::int16_t>(first + 2 * pair));
    auto real = block->Item(line, static_cast<std::int16_t>(first + 2 * pair + 1));
    code->iIntVal(static_cast<std::int16_t>(runs[r].code));
    code->sStrVal(runCodeText(runs[r].code));
    real->fFloatVal(runs[r].value);
    real->sStrVal(valueText(real->fFloatVal()));
  }
  return lines;
}

}  // namespace

std::string runCodeText(int code) { return distributionNumberText(code); }

std::string fluxRecordText(float flux, const std::string& decimalSep) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", std::isfinite(flux) ? flux : 0.0f);
  std::string text = buffer;
  if (text.rfind("0.", 0) == 0)
    text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0)
    text.erase(1, 1);
  return withSeparator(text, decimalSep);
}

std::string temperatureRecordText(float value, const std::string& decimalSep) {
  return withSeparator(distributionNumberText(value, 7), decimalSep);
}

// Turns a stored flux, relative to an average of 1, into the element's percentage of the total:
// 0.4 in a 2 by 2 grid gives 0.4 * 100 / 4 = 10. Rounding to two decimals comes first, then the
// short form drops trailing zeros.
std::string fluxGridText(float flux, int along, int across) {
  const double elements = std::max(1, along) * static_cast<double>(std::max(1, across));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::isfinite(flux) ? flux * 100.0 / elements : 0.0);
  return trimLeadingBlank(distributionNumberText(std::strtod(buffer, nullptr)));
}

std::string temperatureGridText(float value) {
  return trimLeadingBlank(distributionNumberText(value, 7));
}

DistributionLoad loadDistribution(int along, int across) {
  DistributionLoad load{DistributionGrid(along, across), DistributionGrid(along, across), ""};
  if (!gbHas600Records) return load;
  const int f603 = firstPosition(603), f604 = firstPosition(604);
  if (f603 >= 0) {
    spreadRuns(recordRuns(f603, giNumberOf603Records), load.flux,
               [&](float f) { return fluxGridText(f, along, across); });
    // The total adds the cells in the walk's order, as each is shown.
    double total = 0;
    bool any = false;
    for (const std::string& cell : load.flux.cells())
      if (!cell.empty()) {
        // The sum goes through its text form at each step, which keeps binary rounding noise out
        // of it. Three cells shown as 33.33 add up to 99.99, not 100.
        total = distributionValue(distributionNumberText(total + distributionValue(cell)));
        any = true;
      }
    if (any) load.total = distributionNumberText(total);
  }
  if (f604 >= 0)
    spreadRuns(recordRuns(f604, giNumberOf604Records), load.temperature,
               [](float t) { return temperatureGridText(t); });
  return load;
}

// Sets each count to the last line holding any text, so blank lines before it are included: text
// on line index 2 alone gives 3. gbHas600Records is raised here but not lowered.
void countDistributionLines() {
  auto block = fn_obj600Data();
  auto linesOf = [&](int first) -> std::int16_t {
    if (first < 0) return 0;
    for (int line = kDistributionLines - 1; line >= 0; --line)
      for (int k = 0; k < 6; ++k) {
        datamodel::ItemDataTypePtr value;
        try {
          value = block->Item(static_cast<std::int16_t>(line), static_cast<std::int16_t>(first + k));
        } catch (const std::exception&) {
          // Leaves the field loop only; the search goes on with the line before.
          break;  // a line the block does not hold
        }
        // The text decides, not the number, since a cleared field and a typed 0 both hold the
        // number 0.
        const std::string text = datamodel::trimBlanks(value->sStrVal());
        if (!text.empty() && text != "*") return static_cast<std::int16_t>(line + 1);
      }
    return 0;
  };
  giNumberOf603Records = linesOf(firstPosition(603));
  giNumberOf604Records = linesOf(firstPosition(604));
  if (giNumberOf603Records > 0 || giNumberOf604Records > 0) gbHas600Records = true;
}

// The checks come before the first write, so refused grids leave the records, counts and flags as
// they were. Their order decides which message is given when several apply. An empty grid is
// accepted and clears its record.
DistributionStore storeDistribution(const DistributionGrid& flux,
                                    const DistributionGrid& temperature) {
  DistributionStore result;
  const GridFill fluxFill = gridFill(flux), tempFill = gridFill(temperature);
  if (fluxFill == GridFill::Mixed) {
    result.message = 40;
    return result;
  }
  float sum = 0;
  for (const std::string& cell : flux.cells()) sum += static_cast<float>(distributionValue(cell));
  // The sum is the divisor further down, so zero, negative and overflowing sums are turned away.
  // An empty flux grid has no runs to divide and skips this check.
  if (fluxFill == GridFill::Full && !(sum > 0 && std::isfinite(sum))) {
    result.text = kFluxSumNotPositive;
    return result;
  }
  if (tempFill == GridFill::Mixed) {
    result.message = 41;
    return result;
  }
  std::vector<DistributionRun> fluxRuns = fluxFill == GridFill::Full ? gridRuns(flux) : std::vector<DistributionRun>{};
  const std::vector<DistributionRun> tempRuns =
      tempFill == GridFill::Full ? gridRuns(temperature) : std::vector<DistributionRun>{};
  const std::size_t most = 3 * static_cast<std::size_t>(kEngineDistributionLines);
  if (fluxRuns.size() > most || tempRuns.size() > most) {
    result.text = kTooManyRuns;
    return result;
  }
  const int f603 = firstPosition(603), f604 = firstPosition(604);
  if (f603 < 0 || f604 < 0) throw std::out_of_range("the data set holds no records 603 and 604");
  const float elements = static_cast<float>(flux.along() * flux.across());
  // Scales the fluxes to an average of 1 over the elements: cells 10, 20, 30 and 40 sum to 100, so
  // the first becomes 10 * 4 / 100 = 0.4. fluxGridText turns that back into a percentage.
  for (DistributionRun& run : fluxRuns) run.value = run.value * elements / sum;
  const std::string sep = gsDecimalSep;
  giNumberOf603Records =
      writeRecord(f603, fluxRuns, [&](float f) { return fluxRecordText(f, sep); });
  giNumberOf604Records =
      writeRecord(f604, tempRuns, [&](float t) { return temperatureRecordText(t, sep); });
  gbHas600Records = true;
  gbCaseModified = true;
  SetInputChanged(true);
  result.stored = true;
  return result;
}

}  // namespace keld::app::tabforms
