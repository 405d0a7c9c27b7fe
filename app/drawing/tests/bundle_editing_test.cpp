// Editing the layout with synthetic mouse and key events: presses, drags and
// releases, the keyboard walk, the pointer labels and shape, and the
// repeated sections.
#include <gtest/gtest.h>

#include "app/drawing/tests/bundle_fixture.h"

namespace keld::app::drawing {
namespace bundle_editing_test {

using testing::BundleTest;
using testing::ScriptedPrompt;

class BundleEditing : public BundleTest {
 protected:
  // A bundle in pass 1 with pass 2 chosen and the flag clear.
  void start(int passes, int rows, int type, int tubes, int sections = 1) {
    bundle(passes, rows, type, tubes, sections);
    load();
    display_->Pass_Chosen_Click(1);
    gbLayoutChanged = false;
  }
  void key(int code) { display_->TubeLayout_KeyDown(code, 0); }
};

TEST_F(BundleEditing, PressesAndDrags) {
  // A press in the margin changes no tube but sets the flag; the release
  // fills from the older start tube.
  start(2, 4, 1, 12);
  click(1, 1);
  EXPECT_EQ(pass(1, 1), 2);
  gbLayoutChanged = false;
  display_->TubeLayout_MouseDown(1, 0, 0.2f, 0.2f);
  EXPECT_TRUE(gbLayoutChanged);
  EXPECT_EQ(display_->iStartRow, 1);
  release(2, 3);
  EXPECT_EQ(passes(1, 3), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(passes(2, 3), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(passes(3, 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(display_->lblTubesPerPass[2].caption, "02(06)");

  // A press on the edge two cells share: both tubes, the later is the start.
  start(2, 4, 1, 12);
  display_->TubeLayout_MouseDown(1, 0, 1.5f, 3.0f);
  EXPECT_EQ(passes(3, 3), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(display_->iStartRow, 3);
  EXPECT_EQ(display_->iStartTube, 2);

  // A drag ending outside every cell: only the press, no counts.
  start(2, 4, 1, 12);
  press(1, 1);
  display_->lblTubesPerPass[2].caption = "stale";
  display_->TubeLayout_MouseUp(1, 0, 9.0f, 1.0f);
  EXPECT_EQ(display_->lblTubesPerPass[2].caption, "stale");
  EXPECT_EQ(passes(1, 3), (std::vector<int>{2, 1, 1}));

  // Tube 2 of row 1 to tube 5 of row 3 over rows of 5 and 4 tubes (type 4):
  // the index rectangle, tube 5 of the short row 2 left out.
  start(2, 4, 4, 18);
  ASSERT_EQ(gfRowTable[2][2], 4.0f);
  gfTubeGrid(2, 5, 2) = 7;  // beyond the row: no tube, left alone
  press(1, 2);
  release(3, 5);
  EXPECT_EQ(passes(1, 5), (std::vector<int>{1, 2, 2, 2, 2}));
  EXPECT_EQ(passes(2, 4), (std::vector<int>{1, 2, 2, 2}));
  EXPECT_EQ(pass(2, 5), 7);
  EXPECT_EQ(passes(3, 5), (std::vector<int>{1, 2, 2, 2, 2}));
  EXPECT_EQ(passes(4, 4), (std::vector<int>{1, 1, 1, 1}));

  // A release before any press fills real tubes only, from row 1 and tube 1.
  start(2, 4, 1, 12);
  display_->iStartRow = display_->iStartTube = 0;
  release(2, 2);
  EXPECT_EQ(passes(1, 3), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(passes(2, 3), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(pass(0, 0), 0);
  EXPECT_FALSE(gbLayoutChanged) << "a release does not set the flag";
}

TEST_F(BundleEditing, SectionsFollowTheFirstSection) {
  start(2, 1, 1, 30, 3);
  ASSERT_EQ(giCircuitTubesPerRow, 10);
  const std::size_t before = surface_.items().size();
  press(1, 4);
  EXPECT_EQ(pass(1, 4), 2);
  EXPECT_EQ(pass(1, 14), 2);
  EXPECT_EQ(pass(1, 24), 2);
  EXPECT_EQ(pass(1, 5), 1);
  // The copies: hatched in the pass colour, a dashed black outline and dot.
  const auto& items = surface_.items();
  ASSERT_EQ(items.size(), before + 3 + 2 * 3);
  EXPECT_EQ(items[before + 3].fillStyle, kFillDownward);
  EXPECT_EQ(items[before + 3].colour, rgb(255, 255, 0));
  EXPECT_EQ(items[before + 4].drawStyle, kDrawDash);
  EXPECT_EQ(items[before + 6].fillStyle, kFillUpward);
  EXPECT_EQ(items[before + 8].kind, Primitive::kCircle);
  EXPECT_EQ(items[before + 8].x1, 24.0f);
  // Not editable from x = 10p + 1 on; tube 11's cell left of it neither.
  for (float x : {11.0f, 12.0f, 10.8f}) {
    display_->TubeLayout_MouseDown(1, 0, x, 1.0f);
    display_->TubeLayout_MouseUp(1, 0, x, 1.0f);
  }
  EXPECT_EQ(pass(1, 11), 1);
  EXPECT_EQ(pass(1, 12), 1);
  EXPECT_EQ(pass(1, 21), 1);
  // Keys paint the copies dotted.
  key(35);
  EXPECT_EQ(pass(1, 21), 2);
  EXPECT_EQ(surface_.items()[surface_.items().size() - 2].drawStyle, kDrawDot);
}

TEST_F(BundleEditing, ASymmetricalBundleTakesNoEditButTheCursorMoves) {
  start(2, 2, 1, 6);
  gbSymmetricalBundle = true;
  click(1, 1);
  key(35);
  key(39);
  EXPECT_EQ(passes(1, 3), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(gbLayoutChanged);
  EXPECT_EQ(display_->fCursorX, 2.0f);
  EXPECT_EQ(display_->iCursorRow, 1);
}

TEST_F(BundleEditing, TheKeyboardWalksTheRows) {
  start(2, 2, 2, 6);
  key(35);  // End: tube 1 of row 1
  EXPECT_EQ(pass(1, 1), 2);
  for (int i = 0; i < 5; ++i) key(39);
  EXPECT_EQ(passes(1, 3), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(passes(2, 3), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(display_->fCursorX, 3.5f);
  EXPECT_EQ(display_->lblTubesPerPass[3].caption, "Total tubes = 0006");
  {
    ScriptedPrompt prompt({platform::kIdOk});
    display_->Pass_Chosen_Click(0);
    key(39);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "No more tubes can be allocated.");
    EXPECT_EQ(prompt.boxes[0].title, "KELD Bundle Set-up");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk);
  }
  EXPECT_EQ(passes(2, 3), (std::vector<int>{2, 2, 2})) << "nothing painted past the end";
  // Left from past the end steps back onto tube 3 of row 2; then Left
  // clears and steps back, from row 2's first tube to row 1's last.
  key(37);
  EXPECT_EQ(display_->fCursorX, 3.5f);
  key(37);
  EXPECT_EQ(pass(2, 3), 0);
  key(37);
  key(37);
  EXPECT_EQ(passes(2, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(display_->iCursorRow, 1);
  EXPECT_EQ(display_->fCursorX, 3.0f);
  // A cleared tube is white with the fore colour's outline and a black dot.
  const auto& items = surface_.items();
  const Primitive& cleared = items[items.size() - 2];
  EXPECT_EQ(cleared.kind, Primitive::kBox);
  EXPECT_EQ(cleared.fillStyle, kFillSolid);
  EXPECT_EQ(cleared.fillColour, kWhite);
  EXPECT_EQ(items.back().fillColour, kBlack);
  // Up, Delete and Shift clear in place.
  for (int code : {38, 46, 16}) {
    key(code);
    EXPECT_EQ(display_->fCursorX, 3.0f);
  }
  EXPECT_EQ(pass(1, 3), 0);
  key(37);
  key(37);
  EXPECT_EQ(display_->fCursorX, 1.0f);
  key(37);
  EXPECT_EQ(passes(1, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(display_->fCursorX, 0.0f) << "one pitch left of the first tube";
  key(37);
  EXPECT_EQ(display_->fCursorX, -1.0f);
  // Home starts at the highest row and walks down.
  key(36);
  EXPECT_EQ(pass(2, 1), 1);
  key(39);
  key(39);
  key(39);
  EXPECT_EQ(display_->iCursorRow, 1);
  EXPECT_EQ(pass(1, 1), 1);
}

TEST_F(BundleEditing, ThePointerShowsRowTubePassAndTubeType) {
  bundle(2, 10, 1, 30);
  giRec110Field4 = 2;
  load();
  display_->TubeLayout_MouseMove(0, 0, 2.3f, 3.0f);
  EXPECT_EQ(display_->lblycoord().caption, " 3");
  EXPECT_EQ(display_->lblxcoord().caption, " 2");
  EXPECT_EQ(display_->Pass_Indicator().caption, " 1");
  EXPECT_EQ(display_->Fin_Number.caption, " 1");
  EXPECT_EQ(display_->mousePointer, kPointerDefault);
  EXPECT_EQ(giRec113Item1, 5);
  EXPECT_EQ(giRec113Item2, 10);
  display_->TubeLayout_MouseMove(0, 0, 2.05f, 7.05f);
  EXPECT_EQ(display_->Fin_Number.caption, " 2");
  EXPECT_EQ(display_->mousePointer, kPointerCrosshair);
  display_->TubeLayout_MouseMove(0, 0, 8.0f, 7.0f);
  EXPECT_EQ(display_->lblycoord().caption, "");
  EXPECT_EQ(display_->Fin_Number.caption, "");
  EXPECT_EQ(display_->mousePointer, kPointerDefault);
  giRec110Field4 = 0;
  display_->TubeLayout_MouseMove(0, 0, 2.0f, 9.0f);
  EXPECT_EQ(display_->Fin_Number.caption, " 1");
}

// After a press, a release or a key changes the tube under the pointer, the
// information line names the tube's new pass, not the one it had when the
// pointer came.
TEST_F(BundleEditing, TheInformationLineNamesThePassATubeWasJustGiven) {
  start(2, 4, 1, 12);
  const float x = gfTubeGrid(2, 3, 1), y = 2.0f;
  display_->TubeLayout_MouseMove(0, 0, x, y);
  ASSERT_EQ(display_->Pass_Indicator().caption, " 1");
  display_->TubeLayout_MouseDown(1, 0, x, y);
  EXPECT_EQ(display_->Pass_Indicator().caption, " 2") << "after the press";
  display_->Pass_Indicator().caption = "stale";
  display_->TubeLayout_MouseUp(1, 0, x, y);
  EXPECT_EQ(display_->Pass_Indicator().caption, " 2") << "after the release";
  EXPECT_EQ(display_->lblycoord().caption, " 2");
  EXPECT_EQ(display_->lblxcoord().caption, " 3");

  // A key that paints the tube under the pointer: End paints tube 1 of row 1.
  start(2, 4, 1, 12);
  display_->TubeLayout_MouseMove(0, 0, gfTubeGrid(1, 1, 1), 1.0f);
  ASSERT_EQ(display_->Pass_Indicator().caption, " 1");
  key(35);
  EXPECT_EQ(pass(1, 1), 2);
  EXPECT_EQ(display_->Pass_Indicator().caption, " 2") << "after the key";
}

}  // namespace bundle_editing_test
}  // namespace keld::app::drawing
