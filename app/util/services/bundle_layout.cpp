/*
 * Turns the bundle items of a case into shared figures and pass numbers for the tube positions,
 * then opens the layout window. CheckBundleInput drives it: it reads the items through gItems,
 * derives what a symmetrical bundle leaves out, puts in defaults, checks the limits, and only then
 * fills the grid and calls the window. The steps pass their results on through the globals below,
 * so their order matters: checkLimits, for one, sets the gfShortRowTubes that fillSymmetrical
 * uses.
 */
#include "app/util/services/bundle_layout.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/item_data.h"
#include "platform/ui.h"

namespace keld::app {

std::int16_t giPasses = 0, giRows = 0, giBundleType = 0, giFlowOrientation = 0;
std::int16_t giRowsPerPass = 0, giMaxTubesPerRowPerPass = 0, giCircuits = 0, giTubes = 0;
std::int16_t giRec113Item1 = 0, giRec113Item2 = 0, giRec113Item3 = 0;
bool gbSymmetricalBundle = false, gbSeveralCircuits = false, gbLayoutFromCheck = false;
// The tubes a staggered bundle would have with 2 in each long row and 1 in each short one: 5 for
// type 4 with 3 rows (2 + 1 + 2).
std::int16_t giTwoTubeTotal = 0;
float gfShortRowTubes = 0;
std::int16_t giTubesPerRow = 0, giCircuitTubesPerRow = 0;
std::int16_t giBundleWidth = 0, giBundleHeight = 0;
float gfTubePitch = 0, gfRowPitch = 0;
std::array<std::uint32_t, 16> glPassColours{};
std::int16_t giPassColour = 0;
float gfTubeRadius = 0;
bool gbLayoutChanged = false;
std::array<std::array<float, 4>, kLayoutRows + 1> gfRowTable{};
std::array<PassSet, kPassSets + 1> gPassSets{};

namespace {

constexpr int kPlanes = 3;
std::vector<float>& tubeGrid() {
  static std::vector<float> grid((kLayoutRows + 1) * (kLayoutPositions + 1) * kPlanes, 0.0f);
  return grid;
}

// The grid cell when it lies inside the grid, else nothing is written.
void setPass(int row, int position, float pass) {
  // gfTubeGrid checks no index, so this test is what keeps a fill that runs past the edge from
  // writing outside the vector.
  if (row < 0 || row > kLayoutRows || position < 0 || position > kLayoutPositions) return;
  gfTubeGrid(row, position, 2) = pass;
}
float passAt(int row, int position) {
  if (row < 0 || row > kLayoutRows || position < 0 || position > kLayoutPositions) return 0;
  return gfTubeGrid(row, position, 2);
}

// The default items, kept in the open case. A missing item or a std::exception from the get or put
// becomes an empty result or false, so the caller just skips its step.
class CaseBundleItems : public BundleItems {
 public:
  std::optional<std::int16_t> read(std::int16_t record, std::int16_t item,
                                   std::int16_t line) override {
    if (auto v = fetch(record, item, line)) return v->iIntVal();
    return std::nullopt;
  }
  std::optional<float> readReal(std::int16_t record, std::int16_t item,
                                std::int16_t line) override {
    if (auto v = fetch(record, item, line)) return v->fFloatVal();
    return std::nullopt;
  }
  bool storeLine(std::int16_t record, std::int16_t item, std::int16_t line, std::int16_t value,
                 const std::string& text) override {
    if (!defined(record, item)) return false;
    try {
      datamodel::ItemDataType v;
      v.iIntVal(value);
      v.sStrVal(text);
      std::int16_t type = 0;
      sb_PutInputValue(record, item, line, 0, v, type);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  bool store(std::int16_t record, std::int16_t item, std::int16_t value) override {
    if (!defined(record, item)) return false;
    try {
      datamodel::ItemDataType v;
      v.iIntVal(value);
      v.sStrVal(std::to_string(value));
      std::int16_t type = 0;
      sb_PutInputValue(record, item, 0, 0, v, type);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

 private:
  // The value of line `line` (its index) of record/item, or nothing.
  static std::optional<datamodel::ItemDataType> fetch(std::int16_t record, std::int16_t item,
                                                      std::int16_t line) {
    if (!defined(record, item)) return std::nullopt;
    try {
      datamodel::ItemDataType v;
      std::int16_t type = 0;
      sb_getInputValue(record, item, line, 0, v, type);
      return v;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  static bool defined(std::int16_t record, std::int16_t item) {
    return fn_iFindItemType(record, item) >= 0;
  }
};

CaseBundleItems gCaseItems;
// Never null, as setBundleItems puts &gCaseItems back for a null argument. The pointer does not
// own its target, which must outlive its use.
BundleItems* gItems = &gCaseItems;

std::function<void()>& layoutWindow() {
  static std::function<void()> open;
  return open;
}

void stopBox(const std::string& text, const std::string& title) {
  platform::messageBox(text, title, platform::kMbOk | platform::kMbIconStop);
}

// q ÷ Int(q) = 1 on the 32-bit quotient; Int(q) of 0 is a failing test.
bool whole(float q) {
  const float i = std::floor(q);
  if (i == 0.0f) return false;
  return q / i == 1.0f;
}

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
std::int16_t roundEven(double x) { return static_cast<std::int16_t>(std::nearbyint(x)); }

bool fits16(long long v) { return v >= -32768 && v <= 32767; }

// An item the case lacks leaves the figure at the value it had before the call.
void read(std::int16_t record, std::int16_t item, std::int16_t& figure) {
  if (auto v = gItems->read(record, item, 0)) figure = *v;
}

// Fills in tubes per row, rows per pass and the tube count where they are 0, in that order, as a
// later step may use an earlier result. A shared figure changes only once its store has succeeded.
void deriveSymmetrical() {
  const int R = giRows, M0 = giMaxTubesPerRowPerPass;
  if (giRowsPerPass > 0 && M0 == 0 && giRows != 0) {
    const double m = std::floor(static_cast<double>(giTubes) / giRows + 0.75);
    if (fits16(static_cast<long long>(m)) &&
        gItems->store(106, 2, static_cast<std::int16_t>(m)))
      giMaxTubesPerRowPerPass = static_cast<std::int16_t>(m);
  }
  if (giMaxTubesPerRowPerPass > 0 && giRowsPerPass == 0 && giPasses != 0) {
    const std::int16_t rpp = roundEven(static_cast<double>(giRows) / giPasses);
    if (gItems->store(106, 1, rpp)) giRowsPerPass = rpp;
  }
  if (giTubes == 0) {
    const long long M = giMaxTubesPerRowPerPass;
    long long t;
    // Type 4 begins with a long row of M tubes, type 5 with a short one of M - 1, so they differ
    // only for odd R. With R = 3 and M = 5, type 4 has 5 + 4 + 5 = 14 tubes and type 5 has 4 + 5 +
    // 4 = 13.
    if (giBundleType == 4)
      t = R % 2 == 0 ? R * M - R / 2 : ((R + 1) / 2) * M + (R / 2) * (M - 1);
    else if (giBundleType == 5)
      t = R % 2 == 0 ? R * M - R / 2 : (R / 2) * M + ((R + 1) / 2) * (M - 1);
    else
      t = static_cast<long long>(R) * M;
    // Int() of a negative odd half rounds down; the rows are never negative here
    // unless the input is, and then the step only stores what it computes.
    if (fits16(t) && gItems->store(109, 1, static_cast<std::int16_t>(t)))
      giTubes = static_cast<std::int16_t>(t);
  }
}

// These two refusals also give the pointer back its default shape.
bool wrongInput() {
  stopBox("Invalid number of Tubes for selected bundle type and number rows", "Wrong Input");
  MainForm().BusyPointer(false);
  return false;
}
bool tooWide() {
  stopBox("You cannot display more than 150 Tubes per row in a non-symmetrical bundle",
          "Invalid Input");
  MainForm().BusyPointer(false);
  return false;
}

bool checkLimits() {
  if (giPasses < 1) {
    stopBox("Invalid Input - Number of Passes must be above 0", "ERROR");
    return false;
  }
  if (giPasses >= 50) {
    stopBox("Invalid Input - Number of Passes must be below 50", "ERROR");
    return false;
  }
  if (giRows < 1 || giRows > 100) {
    stopBox("Invalid Input - Number of Rows must be between 1 and 100", "ERROR");
    return false;
  }
  if (giTubes < 1 || giTubes > 9999) {
    stopBox("Invalid Input - Number of Tubes must be between 1 and 9999", "ERROR");
    return false;
  }
  const bool staggered = giBundleType == 4 || giBundleType == 5;
  const float q = static_cast<float>(giTubes) / static_cast<float>(giRows);
  if (giTubes < giRows || (!staggered && !whole(q))) return wrongInput();
  const int R = giRows;
  if (staggered) {
    if (giBundleType == 4)
      giTwoTubeTotal = static_cast<std::int16_t>(2 * R - R / 2);
    else
      giTwoTubeTotal = static_cast<std::int16_t>(R == 1 ? 1 : R % 2 ? 2 * R - R / 2 - 1 : 2 * R - R / 2);
    // An exact match is handled apart because whole() refuses a quotient of 0.
    if (giTubes == giTwoTubeTotal) {
      gfShortRowTubes = 1;
    } else {
      // The tubes beyond the 2-and-1 pattern must spread evenly over the rows. Type 4 with 4 rows
      // and 18 tubes: the pattern takes 6 and (18 - 6) / 4 = 3, so short rows have 4 tubes and
      // long ones 5. With 19 tubes the quotient is 3.25 and the input is refused.
      const float s = static_cast<float>(giTubes - giTwoTubeTotal) / static_cast<float>(R);
      if (!whole(s)) return wrongInput();
      gfShortRowTubes = s + 1;
    }
  }
  if (!gbSymmetricalBundle) {
    if (!staggered && q > 150) return tooWide();
    if (staggered && gfShortRowTubes + 1 > 150) return tooWide();
  } else {
    // A symmetrical layout must still fit the tube grid.
    const float widest = staggered ? gfShortRowTubes + 1 : q;
    // The widths of the circuits add up: 3 circuits of 400 tubes would need 1200 positions and are
    // refused. A circuit count below 1 counts as 1.
    if (widest * std::max<std::int16_t>(giCircuits, 1) > kLayoutPositions) return tooWide();
  }
  return true;
}

// The pass sets as the engine takes them from its tube/pass list: line n of
// record 108 (0 for 108, 1 for 108A, ... 26 for 108Z) holds sets 3n + 1 to
// 3n + 3, each a tube reference (100 x row + tube) in the odd item and its
// pass in the even one after it; the list ends at the first set whose
// reference is not above 0, and the sets after it are not used. A line the
// case lacks reads as empty and so ends the list there.
constexpr int kSetsPerLine = 3;
constexpr int kEngineLines = kPassSets / kSetsPerLine;  // 108 to 108Z

void readPassSets() {
  const auto field = [](std::int16_t item, int line) -> std::int16_t {
    return gItems->read(108, item, static_cast<std::int16_t>(line)).value_or(0);
  };
  int n = 0;
  const int lines = giNumberOf108Records;
  for (int line = 0; line < lines; ++line) {
    for (int set = 0; set < kSetsPerLine; ++set) {
      const auto item = static_cast<std::int16_t>(2 * set + 1);
      const std::int16_t reference = field(item, line);
      if (reference <= 0) {
        gPassSets[0].NextIndex = static_cast<std::int16_t>(n);
        return;
      }
      // Tested before n is raised, so the table is not written past entry 81. The count of 82 set
      // here is what makes walkPassSets refuse the list.
      if (line >= kEngineLines) {
        // A complete list of 81 sets with more behind it: more sets than
        // the table (and the engine) holds.
        gPassSets[0].NextIndex = kPassSets + 1;
        return;
      }
      PassSet& s = gPassSets[static_cast<std::size_t>(++n)];
      // A reference of 312 means row 3, tube 12. An exact hundred gives tube 0, which walkPassSets
      // refuses.
      s.LastRow = static_cast<std::int16_t>(reference / 100);
      s.LastTube = static_cast<std::int16_t>(reference % 100);
      s.PassNo = field(static_cast<std::int16_t>(item + 1), line);
    }
  }
  gPassSets[0].NextIndex = static_cast<std::int16_t>(n);
}

// Gives each set the run of tubes from the end of the set before it to its own LastRow and
// LastTube. Column 2 of gfRowTable must already hold the tubes of each row. With rows of 5 tubes
// and the sets 205 pass 2 and 405 pass 1, rows 1 and 2 get pass 2, rows 3 and 4 pass 1.
void walkPassSets() {
  readPassSets();
  const int n = gPassSets[0].NextIndex;
  if (n == 0) return;
  // A set of pass 0 holds tubes the layout window left unallocated when it
  // was closed: they are drawn so. A set without its tube, or with a
  // negative pass, is refused.
  bool bad = n > kPassSets;
  for (int k = 1; k <= n && !bad; ++k)
    bad = gPassSets[k].LastRow == 0 || gPassSets[k].LastTube == 0 || gPassSets[k].PassNo < 0;
  if (bad) {
    platform::messageBox("Error in 108 input data", gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
    return;
  }
  int k = 1;
  for (int r = 1; r <= giRows && r <= kLayoutRows; ++r) {
    const int tubes = roundEven(gfRowTable[r][2]);
    for (int t = 1; t <= tubes; ++t) {
      setPass(r, t, gPassSets[k].PassNo);
      // The tube that ends a set still belongs to it, so k moves on only after the write. Tubes
      // after the last set are not written.
      if (gPassSets[k].LastRow == r && gPassSets[k].LastTube == t && ++k > n) return;
    }
  }
}

// Numbers the passes block by block, a block being giRowsPerPass rows high and M tubes wide. Odd
// bands of blocks run left to right and even ones right to left, so that successive passes touch.
// With 4 rows of 10 in-line tubes, 2 rows and 5 tubes per pass, 4 passes and orientation 1, rows 1
// and 2 get 4 then 3 from the left, rows 3 and 4 get 1 then 2.
void fillSymmetrical() {
  if (giFlowOrientation == 0) giFlowOrientation = 1;
  const bool staggered = giBundleType == 4 || giBundleType == 5;
  const float W = gbSeveralCircuits ? giCircuitTubesPerRow
                  : staggered       ? gfShortRowTubes + 1
                                    : giTubesPerRow;
  if (giPasses < 2) {
    for (int r = 1; r <= giRows; ++r)
      for (int t = 1; t <= giTubesPerRow; ++t) setPass(r, t, 1);
  } else if (giRowsPerPass != 0 && giMaxTubesPerRowPerPass != 0) {
    const double Rb = static_cast<double>(giRows) / giRowsPerPass;
    const double Q = static_cast<double>(W) / giMaxTubesPerRowPerPass;
    const int M = giMaxTubesPerRowPerPass;
    const bool descending = giFlowOrientation < 3;
    int P = descending ? giPasses : 1;
    // Writes one tube and its counterparts in the other circuits: with W = 10, tube 4 of circuit 3
    // lies at 2 x 10 + 4 = 24.
    auto write = [&](int r, int t) {
      setPass(r, t, static_cast<float>(P));
      for (int m = 2; gbSeveralCircuits && m <= giCircuits; ++m)
        setPass(r, static_cast<int>((m - 1) * W) + t, static_cast<float>(P));
    };
    auto column = [&](int b, int c) {
      const int first = (b - 1) * giRowsPerPass + 1;
      for (int r = first; r <= first + giRowsPerPass - 1; ++r) {
        const bool longRow = (giBundleType == 4 && r % 2 == 1) || (giBundleType == 5 && r % 2 == 0);
        for (int t = (c - 1) * M + 1; t <= c * M; ++t) {
          write(r, t);
          // The extra tube of a long row lies beyond the last full block and takes its neighbour's
          // pass: with short rows of 8 and M = 4, tube 9 is written along with tube 8.
          if (longRow && static_cast<float>(t) == gfShortRowTubes) write(r, t + 1);
        }
      }
      P = descending ? std::max(1, P - 1) : P + 1;
    };
    for (int b = 1; b <= Rb && b <= kLayoutRows; ++b) {
      if (b % 2 == 1) {
        for (int c = 1; c <= Q && c <= kLayoutPositions; ++c) column(b, c);
      } else {
        for (int c = std::min<int>(roundEven(Q), kLayoutPositions); c >= 1; --c) column(b, c);
      }
    }
  }
  // In a short row the last position takes the pass of the one before it. This has to follow the
  // fills above, whose result it reads.
  if (staggered) {
    for (int r = 1; r <= giRows; ++r) {
      const bool shortRow = giBundleType == 4 ? r % 2 == 0 : r % 2 == 1;
      if (shortRow) setPass(r, giTubesPerRow, passAt(r, giTubesPerRow - 1));
    }
  }
}

}  // namespace

// Rows vary slowest and planes fastest: row 2, position 5, plane 2 is element (2 x 1001 + 5) x 3 +
// 2 = 6023. Callers must keep the indices within the grid.
float& gfTubeGrid(int row, int position, int plane) {
  return tubeGrid()[(static_cast<std::size_t>(row) * (kLayoutPositions + 1) + position) * kPlanes +
                    plane];
}

void resetBundleLayout() {
  giPasses = giRows = giBundleType = giFlowOrientation = 0;
  giRowsPerPass = giMaxTubesPerRowPerPass = giCircuits = giTubes = 0;
  giRec113Item1 = giRec113Item2 = giRec113Item3 = 0;
  gbSymmetricalBundle = gbSeveralCircuits = gbLayoutFromCheck = false;
  giTwoTubeTotal = 0;
  gfShortRowTubes = 0;
  giTubesPerRow = giCircuitTubesPerRow = 0;
  giBundleWidth = giBundleHeight = 0;
  gfTubePitch = gfRowPitch = 0;
  glPassColours = {};
  giPassColour = 0;
  gfTubeRadius = 0;
  gbLayoutChanged = false;
  gfRowTable = {};
  gPassSets = {};
  std::fill(tubeGrid().begin(), tubeGrid().end(), 0.0f);
}

BundleItems* setBundleItems(BundleItems* items) {
  return std::exchange(gItems, items ? items : &gCaseItems);
}

BundleItems& bundleItems() { return *gItems; }

std::function<void()> setBundleLayoutWindow(std::function<void()> open) {
  return std::exchange(layoutWindow(), std::move(open));
}

namespace {

constexpr float kGiven = 1.0e-5f;  // a real at or below it was not given

// The row pitch the calculation takes: the one given; else from the pitch
// angle (the angle between a tube's neighbours in the next row and the
// row), 90 degrees (or an in-line bundle) giving the tube pitch itself.
float rowPitchOf(float pitch, float rowPitch, float angle, bool inLine) {
  if (std::isfinite(rowPitch) && rowPitch > kGiven) return rowPitch;
  if (!(pitch > kGiven)) return 0.0f;
  // Ninety degrees is settled here because the tangent used below has no finite value there.
  if (inLine || (std::isfinite(angle) && std::fabs(angle - 90.0f) <= kGiven)) return pitch;
  if (!std::isfinite(angle) || !(angle > kGiven) || angle >= 90.0f) return 0.0f;
  // Half the tube pitch over the tangent: a pitch of 50 at 30 degrees gives 25 / 0.577 = 43.3, and
  // at 45 degrees 25.
  return static_cast<float>((pitch / 2.0) / std::tan(angle * 3.14159265358979 / 180.0));
}

}  // namespace

void CheckBundleInput() {
  read(105, 1, giPasses);
  read(105, 2, giRows);
  read(105, 3, giBundleType);
  if (giBundleType == 0) giBundleType = 2;
  read(105, 6, giFlowOrientation);
  read(106, 1, giRowsPerPass);
  read(106, 2, giMaxTubesPerRowPerPass);
  gbSymmetricalBundle = giRowsPerPass > 0 || giMaxTubesPerRowPerPass > 0;
  read(107, 1, giCircuits);
  gbSeveralCircuits = giCircuits > 1;
  read(109, 1, giTubes);
  if (gbSymmetricalBundle) deriveSymmetrical();
  read(113, 1, giRec113Item1);
  read(113, 2, giRec113Item2);
  read(113, 3, giRec113Item3);
  // The defaults come after the derivation, so figures worked out from them are not stored in the
  // case. They also keep giRows from being 0 in the division below.
  if (giPasses == 0) giPasses = 1;
  if (giRows == 0) giRows = 2;
  if (giTubes == 0) giTubes = 20;
  // The dimension labels' figures: whole parts, kept in 16 bits.
  const auto whole16 = [](double v) {
    return std::isfinite(v) && v >= -32768 && v < 32768 ? static_cast<std::int16_t>(std::floor(v))
                                                        : std::int16_t{0};
  };
  const float pitch = gItems->readReal(109, 4, 0).value_or(0.0f);
  gfTubePitch = std::isfinite(pitch) && pitch > kGiven ? pitch : 0.0f;
  gfRowPitch = rowPitchOf(gfTubePitch, gItems->readReal(109, 6, 0).value_or(0.0f),
                          gItems->readReal(109, 5, 0).value_or(0.0f), giBundleType == 1);
  const float rowPitch = gfRowPitch;
  giBundleWidth = whole16(static_cast<double>(pitch) * giTubes / giRows);
  giBundleHeight = whole16(static_cast<double>(giRows) * rowPitch);
  if (!checkLimits()) return;
  gbLayoutFromCheck = true;
  sb_Read108Data();
  if (layoutWindow())
    layoutWindow()();
  else
    platform::messageBox("The tube-pass layout window is not in this build.", gsProgramName,
                         platform::kMbOk | platform::kMbIconInformation);
  gbLayoutFromCheck = false;
}

// Clears the 81 sets first, so that entries of a longer earlier list do not linger.
// gbSymmetricalBundle and the row figures must be up to date by then, as they choose and shape the
// fill.
void sb_Read108Data() {
  for (int k = 1; k <= kPassSets; ++k) {
    gPassSets[k].LastRow = gPassSets[k].LastTube = gPassSets[k].PassNo = 0;
  }
  if (!gbSymmetricalBundle)
    walkPassSets();
  else
    fillSymmetrical();
}

}  // namespace keld::app
