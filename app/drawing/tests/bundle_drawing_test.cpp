// The cross-section drawing and the window's life cycle over a display list:
// the row and tube tables, the scale, the cells and their styles, the pass
// chooser, the tube counts, the captions and the buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/drawing/tests/bundle_fixture.h"

namespace keld::app::drawing {
namespace bundle_drawing_test {

using testing::BundleTest;
using testing::ScriptedPrompt;

class BundleDrawing : public BundleTest {};

// The cells drawn for one tube: filled box, outline, dot.
struct Cell {
  // These point into the display list's own items, so a cell is good only until the list is drawn
  // again.
  const Primitive* fill = nullptr;
  const Primitive* outline = nullptr;
  const Primitive* dot = nullptr;
};
// A cell is known by its first primitive, a box with a visible fill; the next two are taken as
// outline and dot without a look at their kind. The outline is a transparent box, so it cannot
// start a cell itself.
std::vector<Cell> cellsOf(const DisplayList& list) {
  std::vector<Cell> cells;
  const auto& items = list.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == Primitive::kFilledBox ||
        (items[i].kind == Primitive::kBox && items[i].fillStyle != kFillTransparent)) {
      // A fill without two followers at the end of the list yields no cell.
      if (i + 2 < items.size()) cells.push_back({&items[i], &items[i + 1], &items[i + 2]});
      i += 2;
    }
  }
  return cells;
}

TEST_F(BundleDrawing, TablesScaleAndCellsFollowTheBundleType) {
  struct Case {
    int rows, type, tubes;
    std::vector<int> counts;       // rows 1.. in order
    std::vector<float> xRow1, xRow2;  // the first x of rows 1 and 2
    float aspect;                     // a row's height to a tube pitch, drawn
  };
  // Type 1 puts all rows in line. Types 4 and 5 alternate longer and shorter rows, 4 starting with
  // the longer and 5 with the shorter. Types 2 and 3 have equal rows, with the second or the first
  // shifted by half a pitch. The cases with shifted rows expect 0.866.
  const std::vector<Case> cases = {
      {4, 1, 12, {3, 3, 3, 3}, {1, 2, 3}, {1, 2, 3}, 1.0f},
      {4, 4, 6, {2, 1, 2, 1}, {1, 2}, {1.5f}, 0.866f},
      {4, 4, 10, {3, 2, 3, 2}, {1, 2, 3}, {1.5f, 2.5f}, 0.866f},
      {3, 5, 4, {1, 2, 1}, {1.5f}, {1, 2}, 0.866f},
      {2, 2, 20, {10, 10}, {1, 2}, {1.5f, 2.5f}, 0.866f},
      {2, 3, 4, {2, 2}, {1.5f, 2.5f}, {1, 2}, 0.866f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.tubes) + " tubes");
    resetBundleLayout();
    bundle(1, c.rows, c.type, c.tubes);
    // The counter runs on across the cases, so it is read just before loading to show that one
    // load refreshes exactly once.
    const int refreshes = surface_.refreshes();
    load();
    for (std::size_t r = 0; r < c.counts.size(); ++r)
      EXPECT_EQ(gfRowTable[r + 1][2], static_cast<float>(c.counts[r])) << "row " << r + 1;
    for (std::size_t t = 0; t < c.xRow1.size(); ++t) EXPECT_EQ(gfTubeGrid(1, static_cast<int>(t) + 1, 1), c.xRow1[t]);
    for (std::size_t t = 0; t < c.xRow2.size(); ++t) EXPECT_EQ(gfTubeGrid(2, static_cast<int>(t) + 1, 1), c.xRow2[t]);
    // The rows and a row of margin above and below them fill the height; a
    // row is drawn at its true height to the tube pitch, and every tube
    // fits the width.
    EXPECT_FLOAT_EQ(surface_.scaleHeight(), -static_cast<float>(c.rows + 2));
    // The height is negative because y grows upwards: 4 rows run from 5 at the top to -1 at the
    // bottom, which puts row 1 at y = 1.
    EXPECT_FLOAT_EQ(surface_.scaleTop(), static_cast<float>(c.rows + 1));
    EXPECT_EQ(surface_.scaleLeft(), 0.0f);
    const float row = display_->TubeLayout.height / static_cast<float>(c.rows + 2);
    const float pitch = display_->TubeLayout.width / surface_.scaleWidth();
    EXPECT_NEAR(row / pitch, c.aspect, 0.002f);
    EXPECT_LE(display_->TubeLayout.height, 2815.0f);
    // One unit of room beyond the outer tube centres: 3 tubes need a width of at least 4.
    EXPECT_GE(surface_.scaleWidth(), static_cast<float>(*std::max_element(c.counts.begin(), c.counts.end()) + 1));
    EXPECT_EQ(display_->fPitchX, 1.0f);
    EXPECT_FLOAT_EQ(gfTubeRadius, 0.1f);
    int tubes = 0;
    for (int n : c.counts) tubes += n;
    const auto cells = cellsOf(surface_);
    // An assertion rather than an expectation, since the first cell is read next.
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(tubes));
    // Pass 1 in red, black solid outline, black dot at the centre.
    const Cell& first = cells[0];
    EXPECT_EQ(first.fill->kind, Primitive::kFilledBox);
    EXPECT_EQ(first.fill->colour, rgb(255, 0, 0));
    // A cell reaches half a pitch to each side of the tube's centre, so a tube at x = 1 starts at
    // 0.5.
    EXPECT_EQ(first.fill->x1, c.xRow1[0] - 0.5f);
    EXPECT_EQ(first.fill->y1, 0.5f);
    EXPECT_EQ(first.fill->y2, 1.5f);
    EXPECT_EQ(first.outline->kind, Primitive::kBox);
    EXPECT_EQ(first.outline->fillStyle, kFillTransparent);
    EXPECT_EQ(first.outline->colour, kBlack);
    EXPECT_EQ(first.dot->kind, Primitive::kCircle);
    EXPECT_EQ(first.dot->x1, c.xRow1[0]);
    EXPECT_FLOAT_EQ(first.dot->x2, 0.1f);
    EXPECT_EQ(surface_.refreshes(), refreshes + 1);
    EXPECT_EQ(window_.busyPointer, (std::vector<bool>{true, false}));
    // The pointer changes pile up in the window, so they are emptied for the next case.
    window_.busyPointer.clear();
  }
}

TEST_F(BundleDrawing, AnInvalidTubeCountDrawsNothing) {
  struct Case {
    int rows, type, tubes;
  };
  // Types 1 and 2 need the same number in each row, which 3 or 10 tubes cannot give in 4 rows.
  // Type 4 fits 6 as 2, 1, 2, 1 and 10 as 3, 2, 3, 2, but nothing in between, so 8 is refused.
  for (const Case& c : std::vector<Case>{{4, 2, 10}, {4, 1, 3}, {4, 4, 3}, {4, 5, 3}, {4, 4, 8}}) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.tubes));
    resetBundleLayout();
    bundle(1, c.rows, c.type, c.tubes);
    window_.busyPointer.clear();
    // Set up before loading, because the message appears during the load; a new one per case keeps
    // the count at one box.
    ScriptedPrompt prompt({platform::kIdOk});
    load();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "Invalid number of Tubes for selected bundle type and number rows");
    EXPECT_EQ(prompt.boxes[0].title, "Wrong Input");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconStop);
    EXPECT_TRUE(surface_.items().empty());
    // The row table is still zero, so the refusal leaves no half-filled layout behind.
    EXPECT_EQ(gfRowTable[1][2], 0.0f);
    EXPECT_EQ(window_.busyPointer, (std::vector<bool>{true, false}));
  }
}

TEST_F(BundleDrawing, SectionsRepeatTheFirstSectionHatchedAndDotted) {
  bundle(2, 1, 1, 4, 2);
  gfRowTable[1][2] = 4;
  // The case's layout: tube 1 in pass 1, tube 2 in pass 2 (one line).
  giNumberOf108Records = 1;
  items_.values = {{{108, 1, 0}, 101}, {{108, 2, 0}, 1}, {{108, 3, 0}, 102}, {{108, 4, 0}, 2}};
  load();
  // 4 tubes in one row over 2 sections leave 2 tubes in each section.
  EXPECT_EQ(giCircuitTubesPerRow, 2);
  EXPECT_EQ(passes(1, 4), (std::vector<int>{1, 2, 1, 2}));
  const auto cells = cellsOf(surface_);
  ASSERT_EQ(cells.size(), 4u);
  // Order: tube 1, its copy (tube 3), tube 2, its copy (tube 4).
  EXPECT_EQ(cells[0].fill->kind, Primitive::kFilledBox);
  EXPECT_EQ(cells[0].outline->drawStyle, kDrawSolid);
  // Each copy follows its original directly, so the copies are at the odd positions.
  for (int copy : {1, 3}) {
    const Cell& c = cells[static_cast<std::size_t>(copy)];
    EXPECT_EQ(c.fill->kind, Primitive::kBox);
    EXPECT_EQ(c.fill->fillStyle, kFillDownward);
    EXPECT_EQ(c.outline->drawStyle, kDrawDot);
    EXPECT_EQ(c.outline->colour, kBlack);
    EXPECT_EQ(c.dot->drawStyle, kDrawDot);
    EXPECT_EQ(c.dot->fillColour, kBlack);
  }
  EXPECT_EQ(cells[1].fill->x1, 2.5f);  // tube 3 at x = 3
  // A copy takes the colour of its original's pass: red for pass 1 here, yellow for pass 2 below.
  EXPECT_EQ(cells[1].fill->colour, rgb(255, 0, 0));
  EXPECT_EQ(cells[3].fill->colour, rgb(255, 255, 0));
}

// Passes 1 to 14 have their own colour and then the round starts again: 49 is 3 rounds of 14 and 7
// more, so 7. Zero stays 0, and a negative pass gives 1.
TEST_F(BundleDrawing, PassColoursRepeatEveryFourteenPasses) {
  EXPECT_EQ(passColourIndex(0), 0);
  EXPECT_EQ(passColourIndex(15), 1);
  EXPECT_EQ(passColourIndex(28), 14);
  EXPECT_EQ(passColourIndex(29), 1);
  EXPECT_EQ(passColourIndex(49), 7);
  EXPECT_EQ(passColourIndex(-3), 1);
  // 29 passes are the fewest that reach the first colour a third time, after passes 1 and 15.
  bundle(29, 1, 1, 29);
  load();
  EXPECT_EQ(display_->Pass_Chosen[14].foreColour, rgb(255, 0, 0));
  EXPECT_EQ(display_->Pass_Chosen[28].foreColour, rgb(255, 0, 0));
  // Buttons count from 0 and passes from 1, so button 28 chooses pass 29.
  display_->Pass_Chosen_Click(28);
  EXPECT_EQ(display_->iPass, 29);
  EXPECT_EQ(giPassColour, 1);
  click(1, 5);
  EXPECT_EQ(pass(1, 5), 29);
  // The click appends the tube's cell to the list, so its fill is third from the end, before
  // outline and dot.
  EXPECT_EQ(surface_.items()[surface_.items().size() - 3].colour, rgb(255, 0, 0));
}

TEST_F(BundleDrawing, PassChooserLinesAndHiddenButtons) {
  // 14 buttons fill a line, so passes 15 and 16 open a second one, 300 lower and under the first
  // two buttons.
  bundle(16, 2, 1, 32);
  load();
  const auto& b = display_->Pass_Chosen;
  EXPECT_EQ(display_->Pass_Choice.height, 735.0f + 120);
  EXPECT_EQ(b[0].left, 150.0f);
  EXPECT_EQ(b[1].left, 150.0f + 565);
  EXPECT_EQ(b[14].top, b[0].top + 300);
  EXPECT_EQ(b[15].top, b[1].top + 300);
  EXPECT_EQ(b[14].left, b[0].left);
  EXPECT_EQ(b[15].left, b[1].left);
  EXPECT_EQ(b[15].caption, "16");
  EXPECT_TRUE(b[15].visible);
  EXPECT_FALSE(b[16].visible);
  EXPECT_TRUE(b[0].value);
  EXPECT_EQ(display_->TubeLayout.top, display_->Pass_Choice.top + display_->Pass_Choice.height + 100);
  EXPECT_EQ(display_->Label1.top, display_->TubeLayout.top + display_->TubeLayout.height + 100);

  // 49 passes, then 5: every button beyond pass 5 is hidden again.
  bundle(49, 1, 1, 49);
  gbLayoutFromCheck = true;
  display_->Form_Paint();
  EXPECT_TRUE(b[48].visible);
  EXPECT_EQ(display_->Pass_Choice.height, 735.0f + 750);
  bundle(5, 1, 1, 5);
  gbLayoutFromCheck = true;
  display_->Form_Paint();
  // Index 5 is the button of pass 6; the loop runs to the last of the 50 buttons.
  for (std::size_t i = 5; i < 50; ++i) EXPECT_FALSE(b[i].visible) << i;
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(b[i].visible) << i;
  EXPECT_EQ(display_->Pass_Choice.height, 735.0f);
  EXPECT_EQ(b[1].left, 150.0f + 570);
}

TEST_F(BundleDrawing, CaptionsCountsAndDimensions) {
  // The captions are built from these during the load, so they are set beforehand.
  giBundleWidth = 2400;
  giBundleHeight = 200;
  bundle(3, 4, 1, 48);
  load();
  EXPECT_EQ(display_->caption, "Pass Layout for Non-symmetrical Bundle");
  EXPECT_TRUE(display_->cmdClear.enabled);
  const auto& l = display_->lblTubesPerPass;
  // Pass number and, in brackets, its tubes. A fresh layout has all 48 tubes in pass 1.
  EXPECT_EQ(l[1].caption, "01(48)");
  EXPECT_EQ(l[2].caption, "02(00)");
  EXPECT_EQ(l[3].caption, "03(00)");
  // The total uses the label after the last pass, so its index moves with the number of passes: 4
  // here, 5 once there are four passes.
  EXPECT_EQ(l[4].caption, "Total tubes = 0048");
  EXPECT_EQ(l[2].top, l[1].top);
  EXPECT_EQ(l[3].top, l[1].top);
  EXPECT_EQ(l[4].top, l[3].bottom() + 100);
  EXPECT_FALSE(l[5].visible);
  EXPECT_EQ(l[0].left, display_->SSPanel1.right() + 100);
  EXPECT_EQ(display_->lblBundDim[1].caption, " 2400");
  EXPECT_EQ(display_->lblBundDim[4].caption, " 200");
  EXPECT_EQ(display_->lblBundDim[2].caption, "mm");
  EXPECT_EQ(display_->lblBundDim[3].left, display_->lblPassInformation[0].left);
  EXPECT_EQ(display_->formWidth, 8205.0f + 300 + 1900);
  EXPECT_EQ(display_->Applybutton.left, 3800.0f);
  EXPECT_EQ(display_->OKButton.left, 3800.0f + 855 + 105);

  // Four passes: a second line; pass 3 with 12 tubes.
  for (int t = 1; t <= 12; ++t) gfTubeGrid(1, t, 2) = 3;
  bundle(4, 4, 1, 48);
  gbLayoutFromCheck = false;
  display_->Form_LostFocus();
  EXPECT_EQ(l[3].caption, "03(12)");
  // Three captions fit on a line, so the fourth pass starts below the first one.
  EXPECT_EQ(l[4].top, l[1].bottom() + 90);
  EXPECT_EQ(l[4].left, l[0].left);
  // Still 48, because tubes only changed their pass.
  EXPECT_EQ(l[5].caption, "Total tubes = 0048");

  load(1);
  EXPECT_EQ(display_->lblBundDim[5].caption, "in");
  gbSymmetricalBundle = true;
  display_->Form_Paint();
  EXPECT_EQ(display_->caption, "Pass Layout for Symmetrical Bundle");
  EXPECT_FALSE(display_->cmdClear.enabled);
}

TEST_F(BundleDrawing, CancelKeepsTheCaseAndTheEditsHelpOpens1397) {
  bundle(2, 2, 1, 4);
  load();
  // Button 1 is pass 2, which the clicked tube keeps in the table after the cancel.
  display_->Pass_Chosen_Click(1);
  click(1, 1);
  EXPECT_TRUE(gbLayoutChanged);
  display_->CancelButton_Click();
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(gbLayoutChanged);
  EXPECT_TRUE(items_.values.empty()) << "the case is not changed";
  EXPECT_FALSE(gbInputChanged);
  EXPECT_EQ(pass(1, 1), 2) << "the tube table keeps the edit";
  display_->HelpButton_Click();
  EXPECT_EQ(help_, std::vector<std::int32_t>{1397});
}

TEST_F(BundleDrawing, ClearOutlinesEveryTubeAndLeavesThemUnallocated) {
  bundle(2, 1, 1, 4, 2);
  load();
  // Cleared first, so the check below shows that clearing does not itself mark the layout as
  // changed.
  gbLayoutChanged = false;
  display_->cmdClear_Click();
  EXPECT_EQ(passes(1, 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(gbLayoutChanged);
  // Two primitives for each of the 4 tubes, without a fill, so the third tube starts at index 4.
  ASSERT_EQ(surface_.items().size(), 8u);
  EXPECT_EQ(surface_.items()[0].drawStyle, kDrawSolid);
  EXPECT_EQ(surface_.items()[4].drawStyle, kDrawDot);  // tube 3, beyond the section
  // With two passes the total is on label 3, and unallocated tubes are not counted in it.
  EXPECT_EQ(display_->lblTubesPerPass[3].caption, "Total tubes = 0000");
}

}  // namespace bundle_drawing_test
}  // namespace keld::app::drawing
