// The view area's layout in twips: which view takes the area, when the
// scroll bars appear, their maxima and steps.

#include <gtest/gtest.h>

#include "browser/logic/view_layout.h"

namespace keld::browser {
namespace view_layout_test {

// A layout of the given view and area, the view at the given size and the
// bars of 255 twips across.
ViewLayout areaOf(BrowserView view, std::int32_t w, std::int32_t h, std::int32_t viewW = 5000,
                  std::int32_t viewH = 3000) {
  ViewLayout l;
  l.view = view;
  l.areaWidth = w;
  l.areaHeight = h;
  l.viewRect = {0, 0, viewW, viewH};
  l.hscroll.rect.height = 255;
  l.vscroll.rect.width = 255;
  return l;
}

TEST(ViewLayout, ThePanelTakesALargeEnoughArea) {
  auto l = areaOf(BrowserView::InputPanel, 8000, 4000);
  OcxContainer_Resize(l);
  EXPECT_EQ(l.viewRect.left, 50);
  EXPECT_EQ(l.viewRect.top, 0);
  EXPECT_EQ(l.viewRect.width, 8000);
  EXPECT_EQ(l.viewRect.height, 4000);
  EXPECT_FALSE(l.hscroll.visible || l.vscroll.visible || l.cornerVisible);
  EXPECT_TRUE(l.sizeInputs);
  EXPECT_EQ(l.inputsWidth, 7700);
  EXPECT_EQ(l.inputsHeight, 3700);
}

TEST(ViewLayout, ANarrowOrLowAreaGivesScrollBars) {
  // 6000 x 4000: the panel is 7800 wide, keeps its height; a horizontal bar.
  auto narrow = areaOf(BrowserView::InputPanel, 6000, 4000, 5000, 3000);
  OcxContainer_Resize(narrow);
  EXPECT_EQ(narrow.viewRect.width, 7800);
  EXPECT_EQ(narrow.viewRect.height, 3000);
  EXPECT_EQ(narrow.hscroll.rect.top, 4000 - 255);
  EXPECT_EQ(narrow.hscroll.rect.width, 6000);
  EXPECT_EQ(narrow.vscroll.rect.left, 6000);
  EXPECT_EQ(narrow.hscroll.Max, 7800 - 6000);
  EXPECT_EQ(narrow.vscroll.Max, 0);
  EXPECT_TRUE(narrow.cornerVisible);
  EXPECT_EQ(narrow.inputsWidth, 7500);
  // 9000 x 3000: the panel is 3500 high and keeps its width; a vertical bar.
  auto low = areaOf(BrowserView::InputPanel, 9000, 3000, 5000, 3000);
  OcxContainer_Resize(low);
  EXPECT_EQ(low.viewRect.width, 5000);
  EXPECT_EQ(low.viewRect.height, 3500);
  EXPECT_EQ(low.hscroll.rect.top, 3000);
  EXPECT_EQ(low.vscroll.rect.left, 9000 - 255);
  EXPECT_EQ(low.vscroll.rect.height, 3000);
  EXPECT_EQ(low.vscroll.Max, 500);
  EXPECT_EQ(low.hscroll.Max, 0);
}

TEST(ViewLayout, TheStreamPageNeedsMoreRoomThanThePanel) {
  auto stream = areaOf(BrowserView::Stream, 10000, 8000, 12000, 9000);
  OcxContainer_Resize(stream);
  EXPECT_TRUE(stream.hscroll.visible);
  EXPECT_EQ(stream.viewRect.width, 12000) << "the view keeps its size";
  EXPECT_EQ(stream.hscroll.rect.width, 10000 - 255);
  EXPECT_EQ(stream.hscroll.Max, 12000 - (10000 - 255));
  EXPECT_EQ(stream.vscroll.Max, 9000 - (8000 - 255));
  auto panel = areaOf(BrowserView::InputPanel, 10000, 8000);
  OcxContainer_Resize(panel);
  EXPECT_FALSE(panel.hscroll.visible);
  auto web = areaOf(BrowserView::Results, 4000, 2000, 4000, 2000);
  OcxContainer_Resize(web);
  EXPECT_TRUE(web.hscroll.visible);
  EXPECT_FALSE(web.sizeInputs);
  auto none = areaOf(BrowserView::None, 100, 100);
  OcxContainer_Resize(none);
  EXPECT_FALSE(none.hscroll.visible);
}

TEST(ViewLayout, StepsAndClampedMaxima) {
  const struct {
    std::int32_t viewWidth, areaWidth;
    int max, small, large;
  } cases[] = {{6100, 6000, 100, 7, 26}, {6000, 6000, 0, 1, 1}, {7800, 57600, 0, 1, 1},
               {100000, 2000, 32767, 2048, 8192}};
  for (const auto& c : cases) {
    auto l = areaOf(BrowserView::Results, c.areaWidth, 3000, c.viewWidth, 1000);
    sb_ShowScrollBars(l);
    EXPECT_EQ(l.hscroll.Max, c.max) << c.viewWidth << " in " << c.areaWidth;
    EXPECT_EQ(l.hscroll.SmallChange, c.small);
    EXPECT_EQ(l.hscroll.LargeChange, c.large);
  }
  EXPECT_EQ(folderListTip(30, 30), "Show Folder List");
  EXPECT_EQ(folderListTip(2000, 30), "Hide Folder List");
}

}  // namespace view_layout_test
}  // namespace keld::browser
