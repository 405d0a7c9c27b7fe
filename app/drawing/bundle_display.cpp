/*
 * Draws a bundle's tube field row by row, lets the user give tubes to passes by mouse and keys,
 * and stores the result as 108 lines. The shared tables hold the state: gfRowTable keeps the tubes
 * of each row, gfTubeGrid the x and the pass of each tube. subDrawBundle fills both and sets the
 * pitch, radius and scale that the editing methods rely on, so it has to run before them. Edits go
 * straight into gfTubeGrid and raise gbLayoutChanged; Apply, OK or closing then checks the layout
 * and writes the runs of equal passes.
 */
#include "app/drawing/bundle_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/bundle_layout.h"
#include "platform/ui.h"

namespace keld::app::drawing {

namespace {

// The count labels run from 0 to 50: the heading takes 0, the passes 1 to 49, and the total the
// one after the last pass, so 49 is the highest count that fits.
constexpr int kMaxPasses = 49;
// The reader and the engine hold at most 81 entries (27 lines of three).
constexpr int kMaxEntries = 81;
// A line holds three pairs of tube reference and pass, in fields 1 to 6.
constexpr int kMaxLines = kMaxEntries / 3;
// The highest tube reference the record's items take.
constexpr int kMaxReference = 9999;
constexpr char kSetUpTitle[] = "KELD Bundle Set-up";

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int round16(double v) { return static_cast<int>(std::nearbyint(v)); }

// Pads to a least width and never cuts: 7 with two digits gives 07, 123 stays 123.
std::string zeroPadded(long value, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*ld", digits, value);
  return buffer;
}

// The bounds are inclusive and index 0 passes as well, although rows and tubes are numbered from 1
// throughout.
bool inTable(int row, int tube) {
  return row >= 0 && row <= kLayoutRows && tube >= 0 && tube <= kLayoutPositions;
}

// Used by Form_Load when no other source of the unit is set. A missing geometry, a missing item or
// an exception gives 0, which is shown as mm.
int defaultUnitItem() {
  try {
    auto geometry = fn_objGeomData();
    if (!geometry) return 0;
    auto item = geometry->Item(0, 1);
    return item ? item->iIntVal() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// A number from 0 up gets a leading blank where a minus sign would stand. The messages count on
// it: "Row" joined with 3 reads "Row 3" without a blank of its own.
std::string numberText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

// Passes 1 to 14 have their own colour and later ones start again: 15 gives 1, and 49 gives 7
// after three subtractions. Pass 0, an unallocated tube, keeps index 0, and a negative pass takes
// the colour of pass 1.
int passColourIndex(int pass) {
  if (pass < 0) return 1;
  for (int k = 0; k < 3 && pass > 14; ++k) pass -= 14;
  return pass;
}

// Entry 0 is the black of the outlines, the tube circles and the unallocated tubes; entries 1 to
// 14 are the pass colours.
const std::array<Colour, 15>& passColourTable() {
  static const std::array<Colour, 15> table{
      rgb(0, 0, 0),       rgb(255, 0, 0),     rgb(255, 255, 0),   rgb(0, 0, 255),
      rgb(255, 128, 0),   rgb(0, 255, 0),     rgb(192, 0, 192),   rgb(128, 255, 255),
      rgb(192, 0, 0),     rgb(255, 0, 255),   rgb(0, 0, 128),     rgb(255, 255, 192),
      rgb(0, 128, 0),     rgb(255, 128, 128), rgb(128, 128, 255)};
  return table;
}

// Only the design's own elements get a place here. Form_Load copies element 0 of the arrays for
// the others, so what element 0 holds at that time becomes their size.
BundleDisplay::BundleDisplay(DrawingSurface& surface) : surface_(surface) {
  Pass_Chosen[0] = control(285, 270, 465, 330, "1");
  lblTubesPerPass[0] = control(8760, 960, 930, 195, "Pass (Tubes)");
  lblBundDim[0] = control(480, 5040, 735, 135, "Bundle Width=");
  lblPassInformation[4] = control(120, 4700, 450, 195, "Row=");
  lblPassInformation[1] = control(580, 4700, 300, 195);
  lblPassInformation[2] = control(960, 4700, 450, 195, "Tube=");
  lblPassInformation[3] = control(1420, 4700, 300, 195);
  lblPassInformation[0] = control(1800, 4700, 450, 195, "Pass=");
  lblPassInformation[5] = control(2260, 4700, 250, 195);
  // The elements beyond the design's are made at load; until then they are
  // hidden.
  for (std::size_t i = 1; i < Pass_Chosen.size(); ++i) Pass_Chosen[i].visible = false;
  for (std::size_t i = 1; i < lblTubesPerPass.size(); ++i) lblTubesPerPass[i].visible = false;
  for (std::size_t i = 1; i < lblBundDim.size(); ++i) lblBundDim[i].visible = false;
  formWidth = 8955;
  formHeight = 5190;
}

// ---------------------------------------------------------------------------
// Shared tables

int BundleDisplay::rowTubes(int row) const {
  // A row outside the table has no tubes, so the loops over its tubes end at once. The table holds
  // floats, hence the rounding.
  if (row < 0 || row > kLayoutRows) return 0;
  return round16(gfRowTable[static_cast<std::size_t>(row)][2]);
}

float BundleDisplay::tubeX(int row, int tube) const {
  return inTable(row, tube) ? gfTubeGrid(row, tube, 1) : 0.0f;
}

// A position outside the table reads as pass 0, the value of an unallocated tube, so callers may
// look one row or tube too far.
int BundleDisplay::tubePass(int row, int tube) const {
  return inTable(row, tube) ? round16(gfTubeGrid(row, tube, 2)) : 0;
}

void BundleDisplay::setTubePass(int row, int tube, int pass) {
  // A write outside the table is dropped without notice, which lets the loops over circuits run
  // past the last position.
  if (inTable(row, tube)) gfTubeGrid(row, tube, 2) = static_cast<float>(pass);
}

// ---------------------------------------------------------------------------
// Life cycle, pass choice, counts

void BundleDisplay::Form_Load() {
  // A source set before the load is kept; the default only fills an empty one.
  if (!unitItem) unitItem = defaultUnitItem;
  for (std::size_t i = 0; i < 15; ++i) glPassColours[i] = passColourTable()[i];
  giPassColour = 1;
  for (auto& b : Pass_Chosen) b.value = false;
  Pass_Chosen[0].value = true;
  Pass_Chosen_Click(0);
  gbLayoutChanged = false;

  TubeLayout.top = Label1.top + Label1.height + 50;
  SSPanel1.width = TubeLayout.width + 300;
  formWidth = SSPanel1.width + 1900;
  formHeight = SSPanel1.top + SSPanel1.height + 1000;

  // The further elements take the design element's size.
  for (std::size_t i = 1; i < lblBundDim.size(); ++i) {
    // The copy takes the whole state of element 0, its visibility included, so each copy has to be
    // hidden again afterwards.
    lblBundDim[i] = lblBundDim[0];
    lblBundDim[i].visible = false;
  }
  for (std::size_t i = 1; i < lblTubesPerPass.size(); ++i) {
    lblTubesPerPass[i] = lblTubesPerPass[0];
    lblTubesPerPass[i].caption.clear();
    lblTubesPerPass[i].visible = false;
  }
  for (std::size_t i = 1; i < Pass_Chosen.size(); ++i) {
    Pass_Chosen[i] = Pass_Chosen[0];
    Pass_Chosen[i].value = false;
    Pass_Chosen[i].visible = false;
  }

  // The dimension line, 50 below the row label of the information line.
  const ControlState& rowLabel = lblPassInformation[4];
  // Unit item 1 means inches; any other value, also the 0 of a failed lookup, means mm.
  const std::string unit = unitItem() == 1 ? "in" : "mm";
  static const std::array<float, 6> widths{500, 400, 250, 550, 400, 250};
  const std::array<std::string, 6> captions{"Width=", "", unit, "Height=", "", unit};
  lblBundDim[0].left = rowLabel.left;
  lblBundDim[0].top = rowLabel.top + rowLabel.height + 50;
  // Each label starts 100 after the right edge of the one before, so they must be placed in
  // ascending order with the width set before the next turn: a label at 120 with width 500 ends at
  // 620 and the next starts at 720. Label 3 begins the height group under the pass label instead.
  for (std::size_t i = 0; i < lblBundDim.size(); ++i) {
    ControlState& l = lblBundDim[i];
    if (i > 0) {
      l.top = lblBundDim[0].top;
      l.height = lblBundDim[0].height;
      l.left = i == 3 ? lblPassInformation[0].left : lblBundDim[i - 1].right() + 100;
    }
    l.width = widths[i];
    l.caption = captions[i];
  }

  // The base height of the pass chooser, which subDrawBundle reads; it must be set before the
  // drawing below.
  lChoiceHeight = 735;
  if (gbLayoutFromCheck) {
    gbLayoutFromCheck = false;
    subDrawBundle();
  }

  for (auto& l : lblBundDim) l.visible = true;
  Applybutton.left = 3800;
  OKButton.left = Applybutton.right() + 105;
  CancelButton.left = OKButton.right() + 105;
  HelpButton.left = CancelButton.right() + 105;
  cmdClear.left = HelpButton.right() + 105;

  lblTubesPerPass[0].top = SSPanel1.top;
  lblTubesPerPass[0].left = SSPanel1.right() + 100;
  lblTubesPerPass[0].visible = true;
  // The count labels hang from the heading, so they are laid out only after it has its final
  // place.
  sb_ShowTubeCounts();
  setCaption();
}

void BundleDisplay::setCaption() {
  caption = gbSymmetricalBundle ? "Pass Layout for Symmetrical Bundle"
                                : "Pass Layout for Non-symmetrical Bundle";
  // A symmetrical bundle takes no edits, as editable() also says, so clearing is barred there too.
  cmdClear.enabled = !gbSymmetricalBundle;
}

// A drawing requested by gbLayoutFromCheck happens once, at load or at the next paint. The flag is
// dropped before drawing, so a paint raised meanwhile does not start a second one.
void BundleDisplay::Form_Paint() {
  if (gbLayoutFromCheck) {
    gbLayoutFromCheck = false;
    subDrawBundle();
  }
  setCaption();
}

void BundleDisplay::Form_LostFocus() { sb_ShowTubeCounts(); }

// Sets the pass and its colour together; the editing methods write iPass into the table but draw
// with giPassColour. The index counts from 0 and passes from 1, so index 14 chooses pass 15, whose
// colour wraps to 1.
void BundleDisplay::Pass_Chosen_Click(int index) {
  // One option button of the frame is on.
  for (std::size_t i = 0; i < Pass_Chosen.size(); ++i)
    Pass_Chosen[i].value = static_cast<int>(i) == index;
  iPass = static_cast<std::int16_t>(index + 1);
  int colour = index + 1;
  while (colour > 14) colour -= 14;
  giPassColour = static_cast<std::int16_t>(colour);
}

// Counts over the tubes of all circuits that the row table covers. Rows beyond the table are left
// out, as in the other loops here.
void BundleDisplay::sb_CountPassTubes(std::int16_t pass, std::int16_t& count) {
  int n = 0;
  for (int r = 1; r <= giRows && r <= kLayoutRows; ++r)
    for (int t = 1, last = rowTubes(r); t <= last && t <= kLayoutPositions; ++t)
      if (tubePass(r, t) == pass) ++n;
  count = static_cast<std::int16_t>(n);
}

void BundleDisplay::sb_ShowTubeCounts() {
  const auto fit = [this](ControlState& l) {
    // Without a text measure 90 is taken for each character, so 03(12) becomes 540 wide.
    l.width = textWidth ? textWidth(l.caption) : 90.0f * static_cast<float>(l.caption.size());
  };
  // Labels left from a bundle with more passes, and its old total, are hidden before the new ones
  // are placed.
  for (std::size_t i = 1; i <= 50; ++i) lblTubesPerPass[i].visible = false;
  long total = 0;
  const ControlState& heading = lblTubesPerPass[0];
  const int passes = std::clamp<int>(giPasses, 0, kMaxPasses);
  for (int k = 1; k <= passes; ++k) {
    ControlState& l = lblTubesPerPass[static_cast<std::size_t>(k)];
    const ControlState& before = lblTubesPerPass[static_cast<std::size_t>(k - 1)];
    // The caption first: the label's width follows it (pass 3 with 12
    // tubes reads 03(12)).
    std::int16_t shown = 0;
    sb_CountPassTubes(static_cast<std::int16_t>(k), shown);
    l.caption = zeroPadded(k, 2) + "(" + zeroPadded(shown, 2) + ")";
    fit(l);
    // Three labels share a line, so passes 1, 4, 7 and so on begin a new one. Each label takes its
    // place from the one before it, which is why the loop must ascend.
    if ((k - 1) % 3 == 0) {
      // The first of a line goes below the line before (the heading for pass 1).
      l.top = before.bottom() + 90;
      l.left = heading.left;
    } else {
      l.top = before.top;
      l.left = before.right() + 50;
    }
    l.visible = true;
    total += shown;
  }
  // The total takes the label after the last pass. Without passes that is label 1, directly below
  // the heading.
  ControlState& sum = lblTubesPerPass[static_cast<std::size_t>(passes + 1)];
  sum.top = lblTubesPerPass[static_cast<std::size_t>(passes)].bottom() + 100;
  sum.left = heading.left;
  // Adds up the counted passes only: tubes with pass 0 or with a pass above the bundle's are not
  // in it.
  sum.caption = "Total tubes = " + zeroPadded(total, 4);
  fit(sum);
  sum.visible = true;
}

// Form_Unload returning true means the window has to stay open, because the layout was refused or
// the user chose to go on.
void BundleDisplay::close() {
  if (Form_Unload()) return;
  closed_ = true;
  if (closeWindow) closeWindow();
}

// With the flag down, Form_Unload returns at once and writes no 108 lines. The edits themselves
// are already in gfTubeGrid and are not undone here.
void BundleDisplay::CancelButton_Click() {
  gbLayoutChanged = false;
  close();
}

void BundleDisplay::HelpButton_Click() {
  if (showHelp) showHelp(1397);
}

// Gives every tube pass 0 and redraws the field empty. It uses the x values, pitch and radius left
// by subDrawBundle and does not compute them anew.
void BundleDisplay::cmdClear_Click() {
  surface_.cls();
  const bool sections = gbSeveralCircuits;
  for (int r = 1; r <= giRows && r <= kLayoutRows; ++r) {
    for (int t = 1, last = rowTubes(r); t <= last && t <= kLayoutPositions; ++t) {
      const float x = tubeX(r, t);
      fX1 = x - fPitchX / 2;
      fX2 = x + fPitchX / 2;
      fY1 = static_cast<float>(r) - 0.5f;
      fY2 = static_cast<float>(r) + 0.5f;
      surface_.setFillStyle(kFillTransparent);
      // Tubes beyond the first circuit's share get a dotted cell: with 8 tubes per circuit, tubes
      // 9 and up.
      surface_.setDrawStyle(sections && t > giCircuitTubesPerRow ? kDrawDot : kDrawSolid);
      surface_.box(fX1, fY1, fX2, fY2, surface_.foreColour());
      surface_.setFillStyle(kFillSolid);
      surface_.circle(x, static_cast<float>(r), gfTubeRadius, kBlack);
      setTubePass(r, t, 0);
    }
  }
  surface_.setDrawStyle(kDrawSolid);
  sb_ShowTubeCounts();
}

// ---------------------------------------------------------------------------
// The full drawing

void BundleDisplay::subDrawBundle() {
  // Every way out of this method has to switch the busy pointer off again; refuse does it for the
  // early returns.
  MainForm().BusyPointer(true);
  const int NR = giRows, NT = giTubes, type = giBundleType;
  const auto refuse = [] {
    platform::messageBox("Invalid number of Tubes for selected bundle type and number rows",
                         "Wrong Input", platform::kMbOk | platform::kMbIconStop);
    MainForm().BusyPointer(false);
  };
  // Tested first because the row count is the divisor in the lines that follow.
  if (NR == 0) {
    refuse();
    return;
  }
  giTubesPerRow = static_cast<std::int16_t>(round16(static_cast<double>(NT) / NR));
  const float q = static_cast<float>(NT) / static_cast<float>(NR);
  const bool staggered = type == 4 || type == 5;
  // Types 4 and 5 have rows of unequal length, so only the others need a whole number of tubes per
  // row: 50 tubes in 4 rows give 12.5 and are refused for types 1 to 3. Less than one tube per row
  // is refused for every type.
  if ((q != std::floor(q) && !staggered) || std::floor(q) == 0.0f) {
    refuse();
    return;
  }
  if (gbSeveralCircuits && giCircuits != 0)
    giCircuitTubesPerRow =
        static_cast<std::int16_t>(round16(static_cast<double>(giTubesPerRow) / giCircuits));
  if (staggered) {
    // b is the tube total when short rows hold 1 tube and long rows 2. Every further tube per row
    // adds NR, so the short row holds (NT - b) / NR + 1 tubes. Type 4 with 4 rows and 18 tubes: b
    // is 6, m is 3, the short row holds 4, and the rows 5, 4, 5, 4 add up to 18.
    const int h = NR / 2;
    int b;
    if (type == 4)
      b = 2 * NR - h;
    else
      b = NR == 1 ? 1 : NR % 2 == 1 ? 2 * NR - h - 1 : 2 * NR - h;
    giTwoTubeTotal = static_cast<std::int16_t>(b);
    if (b == NT) {
      gfShortRowTubes = 1;
    } else {
      const float m = static_cast<float>(NT - b) / static_cast<float>(NR);
      gfShortRowTubes = m;
      // A remainder means no pair of long and short rows gives this total: 19 tubes in the same 4
      // rows make m 3.25.
      if (m != std::floor(m)) {
        refuse();
        return;
      }
      gfShortRowTubes = m + 1;
    }
  }
  const float L = gfShortRowTubes;
  const int shortTubes = round16(L);
  // Tubes of row r and the x of its tube t.
  const auto longRow = [type](int r) {
    // Type 4 starts with a long row and type 5 with a short one; the totals in b above rest on the
    // same pattern.
    return (type == 4 && r % 2 == 1) || (type == 5 && r % 2 == 0);
  };
  const auto count = [&](int r) {
    if (!staggered) return static_cast<int>(giTubesPerRow);
    return longRow(r) ? shortTubes + 1 : shortTubes;
  };
  // Offset rows are moved by half a tube pitch. In types 4 and 5 these are the short rows, so
  // their tubes sit in the gaps of the long ones: 1.5 and 2.5 between 1, 2 and 3.
  const auto xOf = [type](int r, int t) {
    const bool even = r % 2 == 0;
    float x = static_cast<float>(t);
    if ((type == 2 && even) || (type == 3 && !even) || (type == 4 && even) ||
        (type == 5 && !even))
      x += 0.5f;
    return x;
  };
  const bool known = type >= 1 && type <= 5;
  // The row counts and a default of pass 1 go in first. Any other type leaves the shared tables as
  // they are.
  if (known) {
    for (int r = 1; r <= NR && r <= kLayoutRows; ++r) {
      gfRowTable[static_cast<std::size_t>(r)][2] = static_cast<float>(count(r));
      for (int t = 1; t <= count(r) && t <= kLayoutPositions; ++t) setTubePass(r, t, 1);
    }
  }
  // Has to follow the default above, which would otherwise overwrite any pass set here.
  sb_Read108Data();

  // The scale shows the bundle at its true aspect: the rows and a row of
  // margin above and below them take the height, and a row pitch is drawn
  // at its ratio to the tube pitch (the calculation's pitches; without them
  // 0.866, rows of a triangular pitch, or 1 in line). The drawing area keeps
  // its width and is at most as high as the window's design; a bundle too
  // tall for it is drawn narrower instead.
  const float W = staggered ? L : static_cast<float>(giTubesPerRow);
  const float rows = static_cast<float>(NR + 2);
  float SW = std::max(W + 2.0f, 1.15f * rows);
  const float aspect = gfTubePitch > 0 && gfRowPitch > 0 ? gfRowPitch / gfTubePitch
                       : type == 1                       ? 1.0f
                                                         : 0.866f;
  constexpr float kMostHeight = 2815, kLeastHeight = 600;
  // In line, with 10 rows of 20 tubes and no pitches given, rows is 12 and SW the larger of 22 and
  // 13.8. A drawing area 4400 wide then becomes 4400 * 12 / 22 = 2400 high.
  float height = TubeLayout.width * rows * aspect / SW;
  // With 30 rows of 10 tubes in line, SW is 36.8 and the height would be about 3826. It is held at
  // 2815 and SW grows to about 50, so the bundle keeps its shape but fills less of the width.
  if (!(height <= kMostHeight)) {
    height = kMostHeight;
    SW = TubeLayout.width * rows * aspect / height;
  }
  height = std::max(height, kLeastHeight);
  // The negative height makes y grow upward, so row 1 is drawn lowest. Four rows give a scale from
  // 5 at the top to -1 at the bottom, which leaves the margin around rows 1 to 4.
  const float SH = -rows;
  const float ST = static_cast<float>(NR + 1);
  surface_.cls();
  TubeLayout.height = std::round(height);
  surface_.setScale(0, ST, SW, SH);

  if (known) {
    for (int r = 1; r <= NR && r <= kLayoutRows; ++r)
      for (int t = 1; t <= count(r) && t <= kLayoutPositions; ++t)
        gfTubeGrid(r, t, 1) = xOf(r, t);
  }
  // Every type puts the tubes of a row one unit apart.
  fPitchX = xOf(1, 2) - xOf(1, 1);
  fPitchY = 1;
  gfTubeRadius = 0.1f * fPitchY;

  const auto& colours = glPassColours;
  // Wraps the pass to a colour and falls back to black for an index outside the colour array.
  const auto colourOf = [&](int pass) {
    const int c = passColourIndex(pass);
    return c >= 0 && c <= 15 ? colours[static_cast<std::size_t>(c)] : kBlack;
  };
  for (int r = 1; r <= NR && r <= kLayoutRows; ++r) {
    const float y = static_cast<float>(r);
    fY1 = y - 0.5f;
    fY2 = y + 0.5f;
    if (!gbSeveralCircuits) {
      // The order of drawing matters: the filled cell first, then its outline, then the tube, each
      // over the one before. iTube is a member used as the loop counter and holds no lasting
      // choice.
      for (iTube = 1; iTube <= rowTubes(r) && iTube <= kLayoutPositions; ++iTube) {
        const float x = tubeX(r, iTube);
        fX1 = x - fPitchX * 0.5f;
        fX2 = x + fPitchX * 0.5f;
        surface_.filledBox(fX1, fY1, fX2, fY2, colourOf(tubePass(r, iTube)));
        surface_.setDrawStyle(kDrawSolid);
        surface_.setFillStyle(kFillTransparent);
        surface_.box(fX1, fY1, fX2, fY2, colours[0]);
        surface_.setFillStyle(kFillSolid);
        surface_.circle(x, y, gfTubeRadius, colours[0]);
      }
      continue;
    }
    const int N = giCircuits;
    // Guards the division below; with no circuits nothing is drawn in the row.
    if (N == 0) continue;
    // Taken from each row's own tube count: 24 tubes in 3 circuits give 8. The editing methods
    // later read the value that the last row leaves here.
    giCircuitTubesPerRow = static_cast<std::int16_t>(round16(static_cast<double>(rowTubes(r)) / N));
    const int S = giCircuitTubesPerRow;
    for (iTube = 1; iTube <= S && iTube <= kLayoutPositions; ++iTube) {
      iPass = static_cast<std::int16_t>(tubePass(r, iTube));
      const Colour c = colourOf(iPass);
      const float x = tubeX(r, iTube);
      fX1 = x - fPitchX * 0.5f;
      fX2 = x + fPitchX * 0.5f;
      surface_.setDrawStyle(kDrawSolid);
      surface_.filledBox(fX1, fY1, fX2, fY2, c);
      surface_.setFillStyle(kFillTransparent);
      surface_.box(fX1, fY1, fX2, fY2, colours[0]);
      surface_.setFillStyle(kFillSolid);
      surface_.circle(x, y, gfTubeRadius, colours[0]);
      // The first circuit is drawn in full and repeated for the others, hatched in alternating
      // directions. With 8 tubes per circuit, tube 3 recurs as 11 and 19. The tube offset serves
      // as the x shift as well, because tubes are one unit apart.
      for (int s = 1; s <= N - 1; ++s) {
        const float shift = static_cast<float>(s * S);
        surface_.setFillStyle(s % 2 == 0 ? kFillUpward : kFillDownward);
        surface_.setFillColour(c);
        surface_.box(fX1 + shift, fY1, fX2 + shift, fY2, c);
        // The first circuit decides: whatever pass the table held for the copies is replaced.
        setTubePass(r, s * S + iTube, iPass);
        surface_.setFillColour(colours[0]);
        surface_.setFillStyle(kFillTransparent);
        surface_.setDrawStyle(kDrawDot);
        surface_.box(fX1 + shift, fY1, fX2 + shift, fY2, colours[0]);
        surface_.setFillStyle(kFillSolid);
        surface_.circle(x + shift, y, gfTubeRadius, colours[0]);
      }
    }
  }
  surface_.setDrawStyle(kDrawSolid);
  surface_.refresh();

  // The pass chooser: every button beyond the bundle's passes hidden.
  const int P = std::clamp<int>(giPasses, 0, static_cast<int>(Pass_Chosen.size()));
  for (std::size_t i = static_cast<std::size_t>(P); i < Pass_Chosen.size(); ++i)
    Pass_Chosen[i].visible = false;
  Pass_Chosen[0].left = Pass_Choice.left;
  Pass_Choice.width = TubeLayout.width;
  // The buttons stand in lines of 14, so the frame grows at 15, 29 and 43 passes. With 20 passes
  // and the base of 735 it is 855 high.
  Pass_Choice.height = P < 15   ? 735.0f
                       : P < 29 ? static_cast<float>(lChoiceHeight + 120)
                       : P < 43 ? static_cast<float>(lChoiceHeight + 450)
                                : static_cast<float>(lChoiceHeight + 750);
  const float step = P < 15 ? 570.0f : 565.0f;
  for (int i = 1; i <= P; ++i) {
    ControlState& b = Pass_Chosen[static_cast<std::size_t>(i - 1)];
    b.enabled = true;
    b.visible = true;
    b.caption = std::to_string(i);
    b.foreColour = colourOf(i);
    // The first line runs from left to right, each button placed from the one before it. Button 15
    // goes below button 1, 16 below 2 and so on, 300 lower, so the buttons above must be placed
    // first.
    if (i <= 14) {
      b.top = 200;
      b.width = 480;
      if (i > 1) b.left = Pass_Chosen[static_cast<std::size_t>(i - 2)].left + step;
    } else {
      const ControlState& above = Pass_Chosen[static_cast<std::size_t>(i - 15)];
      b.height = above.height;
      b.width = above.width;
      b.left = above.left;
      b.top = above.top + 300;
    }
  }
  for (int i = 0; i < P; ++i) Pass_Chosen[static_cast<std::size_t>(i)].value = i == 0;
  // The drawing of several circuits used iPass as working storage. This sets it back to pass 1
  // with its colour, so that the next edit paints what the chooser shows.
  Pass_Chosen_Click(0);

  lblBundDim[1].caption = numberText(giBundleWidth);
  lblBundDim[4].caption = numberText(giBundleHeight);
  // The drawing goes below the chooser and Label1 below the drawing; both heights must be final by
  // now.
  TubeLayout.top = Pass_Choice.top + Pass_Choice.height + 100;
  Label1.top = TubeLayout.top + TubeLayout.height + 100;
  sb_ShowTubeCounts();
  MainForm().BusyPointer(false);
}

// ---------------------------------------------------------------------------
// Editing by mouse and keys

bool BundleDisplay::editable(float x, float y) const {
  (void)y;
  // Symmetrical bundles are shown but not edited. With several circuits only the first one takes
  // edits, and paintCopies or clearTube carries them to the others.
  if (gbSymmetricalBundle) return false;
  if (gbSeveralCircuits) {
    // With 8 tubes per circuit the limit is 9: the last cell ends at 8.5, or at 9 in an offset
    // row.
    const float limit = static_cast<float>(giCircuitTubesPerRow) * fPitchX + 1.0f;
    if (!(x < limit)) return false;
  }
  return true;
}

// Both edges belong to the row, so y = 2.5 enters rows 2 and 3. Loops that stop at the first match
// take the lower row; those that run on take both.
bool BundleDisplay::rowEntered(int row, float y) const {
  const double h = fPitchY;
  return static_cast<float>(row - h / 2) <= y && y <= static_cast<float>(row + h / 2);
}

// Tests the whole cell, one pitch wide, and not just the drawn circle. The x comes from the table,
// so offset rows need no special case.
bool BundleDisplay::hit(int row, int tube, float x, float y) const {
  const double cx = tubeX(row, tube), p = fPitchX;
  return rowEntered(row, y) && static_cast<float>(cx - p / 2) <= x &&
         x <= static_cast<float>(cx + p / 2);
}

// Leaves the cell's corners in the shared fX1 to fY2, which the callers draw from straight
// afterwards.
void BundleDisplay::setCell(float x, int row) {
  fX1 = x - fPitchX / 2;
  fX2 = x + fPitchX / 2;
  fY1 = static_cast<float>(row) - 0.5f;
  fY2 = static_cast<float>(row) + 0.5f;
}

// Only draws: the colour is that of the chosen pass, not of the pass in the table. The caller has
// to store iPass itself, or picture and table differ.
void BundleDisplay::paintTube(int row, int tube) {
  const float x = tubeX(row, tube);
  setCell(x, row);
  const std::size_t c = static_cast<std::size_t>(std::clamp<int>(giPassColour, 0, 15));
  surface_.filledBox(fX1, fY1, fX2, fY2, glPassColours[c]);
  surface_.setDrawStyle(kDrawSolid);
  surface_.setFillStyle(kFillTransparent);
  surface_.box(fX1, fY1, fX2, fY2, kBlack);
  surface_.setFillStyle(kFillSolid);
  surface_.setFillColour(kBlack);
  surface_.circle(x, static_cast<float>(row), gfTubeRadius, kBlack);
}

// Stores and draws the chosen pass at the same place in every further circuit. Without several
// circuits it does nothing, so callers need not ask first.
void BundleDisplay::paintCopies(int row, int tube, int style) {
  if (!gbSeveralCircuits) return;
  const int S = giCircuitTubesPerRow;
  const Colour c = glPassColours[static_cast<std::size_t>(std::clamp<int>(giPassColour, 0, 15))];
  const float x = tubeX(row, tube);
  for (int k = 1; k <= giCircuits - 1; ++k) {
    // Copies beyond the table's last position are neither stored nor drawn.
    if (tube + k * S > kLayoutPositions) break;
    setTubePass(row, tube + k * S, iPass);
    setCell(x + static_cast<float>(k * S), row);
    surface_.setFillStyle(k % 2 == 0 ? kFillUpward : kFillDownward);
    surface_.setFillColour(c);
    surface_.box(fX1, fY1, fX2, fY2, c);
    surface_.setFillStyle(kFillTransparent);
    surface_.setDrawStyle(style);
    surface_.box(fX1, fY1, fX2, fY2, kBlack);
    surface_.setFillStyle(kFillSolid);
    surface_.setFillColour(kBlack);
    surface_.circle(x + static_cast<float>(k * S), static_cast<float>(row), gfTubeRadius, kBlack);
    // Back to solid, so that the caller's dashed or dotted outline does not carry over to later
    // boxes.
    surface_.setDrawStyle(kDrawSolid);
  }
}

// Sets the tube and its copies to pass 0 and draws them white. With one circuit the loop runs only
// for k = 0, where the circuit's tube count drops out of the sums.
void BundleDisplay::clearTube(int row, int tube) {
  const float x = tubeX(row, tube);
  const int copies = gbSeveralCircuits ? giCircuits - 1 : 0;
  for (int k = 0; k <= copies; ++k) {
    const int t = tube + k * giCircuitTubesPerRow;
    if (t > kLayoutPositions) break;
    setTubePass(row, t, 0);
    setCell(x + static_cast<float>(k * giCircuitTubesPerRow), row);
    surface_.setFillStyle(kFillSolid);
    surface_.setFillColour(kWhite);
    surface_.setDrawStyle(kDrawSolid);
    surface_.box(fX1, fY1, fX2, fY2, surface_.foreColour());
    surface_.setFillColour(kBlack);
    surface_.circle((fX1 + fX2) / 2, static_cast<float>(row), gfTubeRadius, kBlack);
  }
}

// Paints the tube pressed and remembers it as one corner of the block that TubeLayout_MouseUp
// fills on release.
void BundleDisplay::TubeLayout_MouseDown(int, int, float x, float y) {
  if (editable(x, y)) {
    for (iRow = 1; iRow <= giRows && iRow <= kLayoutRows; ++iRow) {
      if (!rowEntered(iRow, y)) continue;
      for (iTube = 1; iTube <= rowTubes(iRow) && iTube <= kLayoutPositions; ++iTube) {
        // Tubes of further circuits are reached only as copies of the first circuit's.
        if (gbSeveralCircuits && iTube > giCircuitTubesPerRow) continue;
        if (!hit(iRow, iTube, x, y)) continue;
        setTubePass(iRow, iTube, iPass);
        paintTube(iRow, iTube);
        iStartRow = iRow;
        iStartTube = iTube;
        paintCopies(iRow, iTube, kDrawDash);
      }
    }
  }
  // Raised by a press anywhere in the drawing, so closing goes through the checks of Form_Unload
  // even when no tube was hit.
  gbLayoutChanged = true;
  bPointerKnown = true;
  fPointerX = x;
  fPointerY = y;
  showPointInformation(x, y);
}

// Gives the chosen pass to the block between the tube pressed and the tube released. Pressing row
// 2, tube 3 and releasing at row 4, tube 6 sets tubes 3 to 6 in rows 2, 3 and 4: twelve tubes, and
// their copies in other circuits.
void BundleDisplay::TubeLayout_MouseUp(int, int, float x, float y) {
  bPointerKnown = true;
  fPointerX = x;
  fPointerY = y;
  // The information line names the released tube's pass as it now is.
  if (!editable(x, y)) {
    sb_ShowTubeCounts();
    showPointInformation(x, y);
    return;
  }
  int rR = 0, tR = 0;
  for (int r = 1; r <= giRows && r <= kLayoutRows && rR == 0; ++r) {
    if (!rowEntered(r, y)) continue;
    for (int t = 1; t <= rowTubes(r) && t <= kLayoutPositions; ++t) {
      if (gbSeveralCircuits && t > giCircuitTubesPerRow) continue;
      if (hit(r, t, x, y)) {
        rR = r;
        tR = t;
        break;
      }
    }
  }
  if (rR == 0) {
    showPointInformation(x, y);
    return;
  }
  setTubePass(rR, tR, iPass);
  paintTube(rR, tR);
  // Only real tubes: a release before any press starts from row 1, tube 1.
  const int fromRow = std::max(1, std::min<int>(iStartRow, rR));
  // Lower and upper ends are sorted for rows and tubes apart, so a drag may run in any direction.
  const int toRow = std::max<int>(iStartRow, rR);
  iTubeFrom = static_cast<std::int16_t>(std::max(1, std::min<int>(iStartTube, tR)));
  iTubeTo = static_cast<std::int16_t>(std::max<int>(iStartTube, tR));
  for (iSelRow = static_cast<std::int16_t>(fromRow); iSelRow <= toRow; ++iSelRow) {
    // Rows shorter than the block are filled only up to their own last tube.
    for (iSelTube = iTubeFrom; iSelTube <= iTubeTo && iSelTube <= rowTubes(iSelRow); ++iSelTube) {
      setTubePass(iSelRow, iSelTube, iPass);
      paintTube(iSelRow, iSelTube);
      paintCopies(iSelRow, iSelTube, kDrawDash);
    }
  }
  sb_ShowTubeCounts();
  showPointInformation(x, y);
}

void BundleDisplay::TubeLayout_MouseMove(int, int, float x, float y) {
  bPointerKnown = true;
  fPointerX = x;
  fPointerY = y;
  showPointInformation(x, y);
}

// Shows row, tube, pass and fin number for the tube whose cell holds the point, and blanks them
// all when there is none. It reads the table and changes no pass.
void BundleDisplay::showPointInformation(float x, float y) {
  int row = 0, tube = 0;
  for (iRow = 1; iRow <= giRows && iRow <= kLayoutRows && row == 0; ++iRow) {
    if (!rowEntered(iRow, y)) continue;
    for (iTube = 1; iTube <= rowTubes(iRow) && iTube <= kLayoutPositions; ++iTube) {
      if (hit(iRow, iTube, x, y)) {
        row = iRow;
        tube = iTube;
        break;
      }
    }
  }
  if (row == 0) {
    lblycoord().caption.clear();
    lblxcoord().caption.clear();
    Pass_Indicator().caption.clear();
    Fin_Number.caption.clear();
    mousePointer = kPointerDefault;
    return;
  }
  lblycoord().caption = numberText(row);
  lblxcoord().caption = numberText(tube);
  Pass_Indicator().caption = numberText(tubePass(row, tube));

  // Zero or less leaves every row at fin number 1, and the row limits below are not touched.
  const int types = giRec110Field4;
  if (types <= 0) {
    Fin_Number.caption = " 1";
  } else {
    // Fills the shared row limits when the first is still 0; a first limit already set is kept.
    // Each is the last row of its group: 12 rows give 3, 6 and 9 for four types, and 4 and 8 for
    // three.
    if (giRec113Item1 == 0) {
      giRec113Item1 = static_cast<std::int16_t>(round16(static_cast<double>(giRows) / types));
      if (types == 4) {
        giRec113Item2 = static_cast<std::int16_t>(2 * giRec113Item1);
        giRec113Item3 = static_cast<std::int16_t>(3 * giRec113Item1);
      } else if (types == 3) {
        giRec113Item2 = static_cast<std::int16_t>(2 * giRec113Item1);
      }
    }
    // With two or three types the last group always ends at the top row, even where the rows do
    // not divide evenly: 11 rows in three types end at 4, 8 and 11.
    if (types == 2) giRec113Item2 = giRows;
    if (types == 3) giRec113Item3 = giRows;
    // The limits are inclusive: with limits 4, 8 and 12, row 4 has number 1 and row 5 number 2.
    if (row >= 1 && row <= giRec113Item1)
      Fin_Number.caption = " 1";
    else if (row > giRec113Item1 && row <= giRec113Item2)
      Fin_Number.caption = " 2";
    else if (row > giRec113Item2 && row <= giRec113Item3)
      Fin_Number.caption = " 3";
    else
      Fin_Number.caption = " 4";
  }
  const float cx = tubeX(row, tube), r = gfTubeRadius, cy = static_cast<float>(row);
  // The crosshair appears only within the square around the drawn circle, a radius of 0.1 each
  // way, while the texts above change for the whole cell.
  mousePointer = cx - r <= x && x <= cx + r && cy - r <= y && y <= cy + r ? kPointerCrosshair
                                                                          : kPointerDefault;
}

// Paints or clears the tube at the keyboard cursor. A cursor that stands off every tube, as after
// the end of the last row, changes nothing.
void BundleDisplay::act(bool paint) {
  if (!editable(fCursorX, fCursorY)) return;
  for (iRow = 1; iRow <= giRows && iRow <= kLayoutRows; ++iRow) {
    if (!rowEntered(iRow, fCursorY)) continue;
    for (iTube = 1; iTube <= rowTubes(iRow) && iTube <= kLayoutPositions; ++iTube) {
      if (gbSeveralCircuits && iTube > giCircuitTubesPerRow) continue;
      if (!hit(iRow, iTube, fCursorX, fCursorY)) continue;
      if (paint) {
        setTubePass(iRow, iTube, iPass);
        paintTube(iRow, iTube);
        paintCopies(iRow, iTube, kDrawDot);
      } else {
        clearTube(iRow, iTube);
      }
      // The tube also becomes the start of a mouse block, until a press on a tube sets another.
      iStartRow = iRow;
      iStartTube = iTube;
    }
  }
}

// Moves the cursor one tube to the right, and past the row's end to the first tube of the next row
// in walking order.
void BundleDisplay::advance() {
  fCursorX += fPitchX;
  // With 8 tubes the limit is 9: the cursor at 8, or 8.5 in an offset row, stays in the row, while
  // 9 or 9.5 has left it. The 0.1 added makes exactly 9 count as outside.
  const float limit = gbSeveralCircuits
                          ? static_cast<float>((giCircuitTubesPerRow + 1) * fPitchX)
                          : static_cast<float>((rowTubes(iCursorRow) + 1) * fPitchX);
  if (limit >= static_cast<float>(fCursorX + 0.1)) return;
  // iRowStep is subtracted: 1, set by Home, leads to lower row numbers, and -1, set by End, to
  // higher ones. back() adds it to return the same way.
  const int next = iCursorRow - iRowStep;
  if (next >= 1 && next <= giRows && next <= kLayoutRows) {
    iCursorRow = static_cast<std::int16_t>(next);
    fCursorX = tubeX(next, 1);
    fCursorY -= static_cast<float>(iRowStep) * fPitchY;
  } else {
    platform::messageBox("No more tubes can be allocated.", kSetUpTitle, platform::kMbOk);
  }
}

void BundleDisplay::back() {
  fCursorX -= fPitchX;
  // The first tube is at 1, or 1.5 in an offset row. One step left of it gives 0 or 0.5, which
  // sends the cursor to the row walked before.
  if (fCursorX + 0.1 >= 1.0) return;
  const int previous = iCursorRow + iRowStep;
  if (previous < 1 || previous > giRows || previous > kLayoutRows) return;
  iCursorRow = static_cast<std::int16_t>(previous);
  int last = rowTubes(previous);
  // The last tube of the first circuit: 24 tubes in 3 circuits of 8 give 24 - 16 = 8.
  if (gbSeveralCircuits) last -= (giCircuits - 1) * giCircuitTubesPerRow;
  fCursorX = tubeX(previous, last);
  fCursorY += static_cast<float>(iRowStep) * fPitchY;
}

void BundleDisplay::TubeLayout_KeyDown(int keyCode, int) {
  switch (keyCode) {
    case 35:  // End: the first tube of the lowest row, walking upward
      iCursorRow = 1;
      iRowStep = -1;
      fCursorX = tubeX(1, 1);
      fCursorY = 1 * fPitchY;
      act(true);
      break;
    case 36:  // Home: the first tube of the highest row, walking downward
      iCursorRow = giRows;
      iRowStep = 1;
      fCursorX = tubeX(giRows, 1);
      fCursorY = static_cast<float>(giRows) * fPitchY;
      act(true);
      break;
    case 39:  // Right
      // Right moves first and paints the tube reached, so Home or End followed by repeated Right
      // fills the bundle in order.
      advance();
      act(true);
      break;
    case 37:  // Left
      // Left is the reverse: the tube is cleared where the cursor stands, and only then does the
      // cursor step back.
      act(false);
      back();
      break;
    default:
      // Keys without a case of their own clear the tube at the cursor and leave the cursor in
      // place.
      act(false);
      break;
  }
  gbLayoutChanged = true;
  sb_ShowTubeCounts();
  // A key may have changed the tube under the pointer.
  if (bPointerKnown) showPointInformation(fPointerX, fPointerY);
}

// ---------------------------------------------------------------------------
// Checks, Apply, OK and the store on close

void BundleDisplay::sb_CheckPasses(bool& result) {
  // Reports missing passes, passes that do not touch their successor and unallocated tubes, each
  // in its own message. result turns true for the last two only, and apply then stores nothing.
  result = false;
  const int P = std::clamp<int>(giPasses, 0, kMaxPasses);
  // For types 1 to 3 the row table is cut to one circuit, so the counts below cover the first
  // circuit, which the others repeat. The table stays cut after the check.
  if (gbSeveralCircuits && giBundleType >= 1 && giBundleType <= 3) {
    for (int r = 1; r <= giRows && r <= kLayoutRows; ++r)
      gfRowTable[static_cast<std::size_t>(r)][2] = giCircuitTubesPerRow;
  }
  int total = 0, allocated = 0;
  std::array<bool, 51> present{};
  for (iRow = 1; iRow <= giRows && iRow <= kLayoutRows; ++iRow) {
    for (iTube = 1; iTube <= rowTubes(iRow) && iTube <= kLayoutPositions; ++iTube) {
      const int p = tubePass(iRow, iTube);
      ++total;
      // A pass beyond the bundle's (a case's line may hold one) is no pass
      // of it: such a tube is not allocated.
      if (p > 0 && p <= P) ++allocated;
      if (p >= 1 && p <= 50) present[static_cast<std::size_t>(p)] = true;
    }
  }
  // Missing passes.
  std::string missing;
  int nMissing = 0;
  for (int p = 1; p <= P; ++p) {
    if (total > 0 && !present[static_cast<std::size_t>(p)]) {
      missing += " " + numberText(p);
      ++nMissing;
    }
  }
  if (nMissing > 0) {
    // This message leaves result alone, but a missing pass also fails the connection test: with 4
    // passes and none of pass 3, both 2 to 3 and 3 to 4 are reported.
    platform::messageBox((nMissing == 1 ? "The following pass is missing:"
                                        : "The following passes are missing:") +
                             missing,
                         gsProgramName, platform::kMbOk);
  }
  // Connections: a tube of pass p touching a tube of pass p + 1. A position
  // beyond the neighbouring row's tube count holds no tube and is no
  // neighbour, whatever an earlier layout left there.
  std::array<int, 51> connections{};
  const int type = giBundleType;
  const bool lowerDiagonals = type == 1 || type == 3 || type == 5;
  const bool upperDiagonals = type == 1 || type == 2 || type == 4;
  for (iRow = static_cast<std::int16_t>(std::min<int>(giRows, kLayoutRows)); iRow >= 1; --iRow) {
    const int r = iRow, n = rowTubes(r);
    for (iTube = 1; iTube <= n && iTube <= kLayoutPositions; ++iTube) {
      const int t = iTube, p = tubePass(r, t);
      // The last pass has no successor to touch. Pass 0 is let through, but its count is never
      // read, since the report starts at pass 1.
      if (p >= P || p < 0) continue;
      const auto is = [&](int row, int tube) {
        return tube >= 1 && tube <= rowTubes(row) && tubePass(row, tube) == p + 1;
      };
      // Edges come first in each condition, so no row outside the bundle is compared. The tubes
      // beside it and those of the same number above and below count for every type; the diagonals
      // depend on the type.
      const bool up = r < giRows, down = r > 1;
      const bool found = (up && t > 1 && lowerDiagonals && is(r + 1, t - 1)) ||
                         (up && is(r + 1, t)) ||
                         (up && t < n && upperDiagonals && is(r + 1, t + 1)) ||
                         (t < n && is(r, t + 1)) ||
                         (down && t < n && upperDiagonals && is(r - 1, t + 1)) ||
                         (down && is(r - 1, t)) ||
                         (down && t > 1 && lowerDiagonals && is(r - 1, t - 1)) ||
                         (t > 1 && is(r, t - 1));
      // Counts tubes, not contacts: a tube with three fitting neighbours adds 1. The report asks
      // only whether the count is 0.
      if (found) ++connections[static_cast<std::size_t>(p)];
    }
  }
  std::string unconnected;
  for (int p = 1; p <= P - 1; ++p) {
    if (connections[static_cast<std::size_t>(p)] == 0)
      unconnected += "Pass" + numberText(p) + " is not connected to Pass" + numberText(p + 1) + "\r";
  }
  if (!unconnected.empty()) {
    result = true;
    platform::messageBox(unconnected, gsProgramName, platform::kMbOk);
  }
  // Allocation.
  if (total == allocated) return;
  result = true;
  platform::messageBox(allocated == 0 ? std::string("No tubes have been allocated yet.")
                                      : "Only" + numberText(allocated) + " out of" +
                                            numberText(total) + " tubes allocated.",
                       gsProgramName, platform::kMbOk);
}

// Returns why the layout cannot be stored, or an empty text when it can. It finds the ends of runs
// by the same rule as Sb_Write108Data, but writes nothing; the two have to be changed together.
std::string BundleDisplay::storeRefusal() const {
  int entries = 0;
  for (int r = 1; r <= giRows && r <= kLayoutRows; ++r) {
    const int n = rowTubes(r);
    // A reference is the row number followed by two digits for the tube, so tube 100 would read as
    // a tube of the next row.
    if (n > 99)
      return "Row" + numberText(r) + " holds" + numberText(n) +
             " tubes: a pass layout can name at most 99 tubes of a row.";
    for (int t = 1; t <= n; ++t) {
      const bool last = t == n && (r == giRows || r == kLayoutRows);
      // A run goes on from the end of one row into the next while the pass stays the same. Two
      // rows of 10 tubes all in pass 1 need one entry, 210 with pass 1; with the second row in
      // pass 2 they need 110 and 210.
      const bool ends = last || (t < n && tubePass(r, t + 1) != tubePass(r, t)) ||
                        (t == n && tubePass(r + 1, 1) != tubePass(r, t));
      if (!ends) continue;
      ++entries;
      // Row 99 still fits, since its tube 99 is 9999; in row 100 even tube 1 would be 10001.
      if (100 * r + t > kMaxReference)
        return "Row" + numberText(r) +
               " cannot be named in a pass layout: a tube reference is at most 9999.";
    }
  }
  if (entries > kMaxEntries)
    return "The pass layout needs" + numberText(entries) +
           " entries: at most 81 can be stored. Join some runs of tubes of one pass.";
  return {};
}

// Writes one pair, the last tube's reference and its pass, for each run of tubes of equal pass, in
// order of rows and tubes. Callers with a non-symmetrical bundle ask storeRefusal first, as the
// old lines are gone once this starts.
void BundleDisplay::Sb_Write108Data() {
  // The old lines cleared, every line the record can hold.
  const int oldLines = std::max<int>(giNumberOf108Records, kMaxLines);
  BundleItems& items = bundleItems();
  for (int j = 0; j < oldLines; ++j)
    for (std::int16_t f = 1; f <= 6; ++f)
      items.storeLine(108, f, static_cast<std::int16_t>(j), 0, "*");

  // k is the field of the next reference, 1, 3 or 5, and L the line, counted from 0.
  int k = 1, L = 0;
  const int NR = std::min<int>(giRows, kLayoutRows);
  for (int r = 1; r <= NR; ++r) {
    const int n = rowTubes(r);
    for (int t = 1; t <= n && t <= kLayoutPositions; ++t) {
      const bool ends = (t < n && tubePass(r, t + 1) != tubePass(r, t)) ||
                        (t == n && r < NR && tubePass(r + 1, 1) != tubePass(r, t)) ||
                        (t == n && r == NR);
      if (!ends) continue;
      iPass = static_cast<std::int16_t>(tubePass(r, t));
      // The row's number, a "0" below tube 10, then the tube's.
      const long reference = std::stol(std::to_string(r) + (t < 10 ? "0" : "") + std::to_string(t));
      // The record's value is a 16-bit number, so the cast must not be reached with anything
      // larger. Form_Unload comes here without storeRefusal for a symmetrical bundle.
      if (reference <= 32767)
        items.storeLine(108, static_cast<std::int16_t>(k), static_cast<std::int16_t>(L),
                         static_cast<std::int16_t>(reference), numberText(reference));
      items.storeLine(108, static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(L), iPass,
                       numberText(iPass));
      k += 2;
      if (k > 6) {
        ++L;
        k = 1;
      }
    }
  }
  // k at 1 means the last line was just filled: three entries leave L at 1 and count 1 line, four
  // leave L at 1 with k at 3 and count 2.
  giNumberOf108Records = static_cast<std::int16_t>(k == 1 ? L : L + 1);
  // The deck writer writes the lines of a non-symmetrical bundle; a
  // symmetrical one keeps record 106.
  gbNo108Records = gbSymmetricalBundle;
  gbInputChanged = true;
}

// Returns false only when the layout cannot be stored, which keeps the window open after OK. True
// does not mean that anything was written.
bool BundleDisplay::apply() {
  bool result = false;
  sb_CheckPasses(result);
  // After a failed check gbLayoutChanged stays as it was, so on OK Form_Unload still decides
  // whether to ask, store or stay open.
  if (result) return true;
  if (gbSymmetricalBundle) {
    // Nothing is stored for a symmetrical bundle, and with the flag down closing does not write
    // either.
    gbLayoutChanged = false;
    return true;
  }
  if (gbSeveralCircuits && giBundleType >= 1 && giBundleType <= 3) {
    for (int r = 1; r <= giRows && r <= kLayoutRows; ++r)
      gfRowTable[static_cast<std::size_t>(r)][2] = giCircuitTubesPerRow;
  }
  const std::string refusal = storeRefusal();
  if (!refusal.empty()) {
    platform::messageBox(refusal, kSetUpTitle, platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  // With the flag down, the close that follows OK does not write the same lines a second time.
  gbLayoutChanged = false;
  Sb_Write108Data();
  return true;
}

void BundleDisplay::Applybutton_Click() { apply(); }

void BundleDisplay::OKButton_Click() {
  if (!apply()) return;
  close();
}

// Returns true to stop the closing. An unchanged layout closes at once; a changed one is checked
// and stored here, which also covers closing without Apply.
bool BundleDisplay::Form_Unload() {
  if (!gbLayoutChanged) return false;
  if (!gbSymmetricalBundle) {
    const std::string refusal = storeRefusal();
    if (!refusal.empty()) {
      platform::messageBox(refusal, kSetUpTitle, platform::kMbOk | platform::kMbIconExclamation);
      return true;
    }
    int total = 0, allocated = 0;
    for (int r = 1; r <= giRows && r <= kLayoutRows; ++r)
      for (int t = 1; t <= rowTubes(r) && t <= kLayoutPositions; ++t) {
        ++total;
        // A pass above the bundle's counts as unallocated, as in sb_CheckPasses.
        if (tubePass(r, t) > 0 && tubePass(r, t) <= giPasses) ++allocated;
      }
    // Yes gives up the layout and closes; any other answer returns to the window with the edits
    // still marked as changed. A fully allocated layout is stored without a question, whether or
    // not its passes are connected.
    if (allocated < total) {
      const int answer = platform::messageBox(
          "Only" + numberText(allocated) + " out of" + numberText(total) +
              " tubes allocated. Close without storing the layout?",
          kSetUpTitle, platform::kMbYesNo | platform::kMbIconQuestion);
      if (answer == platform::kIdYes) {
        gbLayoutChanged = false;
        return false;
      }
      return true;
    }
  }
  Sb_Write108Data();
  gbLayoutChanged = false;
  return false;
}

}  // namespace keld::app::drawing
