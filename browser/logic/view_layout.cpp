/*
 * Computes positions, ranges and visibility for the view area purely on a ViewLayout, without
 * touching a widget. OcxContainer_Resize compares the area with the visible view's minimum and
 * either fits the view to it and hides the bars, or hands over to sb_ShowScrollBars. That function
 * reads the view and bar sizes already in the layout, so they must be set beforehand.
 */
#include "browser/logic/view_layout.h"

#include <algorithm>
#include <cstdlib>

namespace keld::browser {

namespace {

std::int16_t clampMax(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, 0, 32767));
}

// The added 1 keeps both steps above zero when Max is 0; a Max of 800 gives 51 and 201.
void setSteps(ScrollBarState& bar) {
  const std::int32_t m = std::abs(static_cast<std::int32_t>(bar.Max));
  bar.SmallChange = static_cast<std::int16_t>(m / 16 + 1);
  bar.LargeChange = static_cast<std::int16_t>(m / 4 + 1);
}

void hideBars(ViewLayout& l) {
  l.hscroll.visible = l.vscroll.visible = l.cornerVisible = false;
}

}  // namespace

void sb_ShowScrollBars(ViewLayout& l) {
  auto& h = l.hscroll.rect;
  auto& v = l.vscroll.rect;
  h.left = 0;
  v.top = 0;
  if (l.viewRect.width > l.areaWidth) {
    h.top = l.areaHeight - h.height;
    h.width = l.areaWidth;
  } else {
    // An unneeded bar is parked at the area's edge, not hidden.
    h.top = l.areaHeight;
    v.height = h.top;
  }
  if (l.viewRect.height > h.top) {
    v.left = l.areaWidth - v.width;
    // The vertical bar narrows the room, so a view that fitted the full width may now need the
    // horizontal bar too.
    if (l.viewRect.width > v.left) {
      h.top = l.areaHeight - h.height;
      h.width = l.areaWidth - v.width;
      v.height = h.top;
    }
  } else {
    v.left = l.areaWidth;
  }
  l.corner.top = h.top;
  l.corner.left = v.left;
  l.cornerVisible = true;
  // A 7800 wide view in a 7000 wide area without a vertical bar scrolls by 800.
  l.hscroll.Max = clampMax(std::int64_t{l.viewRect.width} - v.left);
  l.vscroll.Max = clampMax(std::int64_t{l.viewRect.height} - h.top);
  setSteps(l.hscroll);
  setSteps(l.vscroll);
  l.hscroll.visible = l.vscroll.visible = true;
}

void OcxContainer_Resize(ViewLayout& l) {
  l.sizeInputs = false;
  switch (l.view) {
    case BrowserView::InputPanel:
      if (l.areaWidth < kPanelMinWidth || l.areaHeight < kPanelMinHeight) {
        // Keeps v.left from going negative once the bar's width is subtracted.
        l.areaWidth = std::max(l.areaWidth, l.vscroll.rect.width);
        if (l.areaWidth < kPanelMinWidth) l.viewRect.width = kPanelMinWidth;
        if (l.areaHeight < kPanelMinHeight) l.viewRect.height = kPanelMinHeight;
        sb_ShowScrollBars(l);
      } else {
        l.viewRect = {kPanelLeft, 0, l.areaWidth, l.areaHeight};
        hideBars(l);
      }
      l.sizeInputs = true;
      // Uses the view's size, not the area's: at the minimum width this is 7800 - 300 = 7500.
      l.inputsWidth = l.viewRect.width - kPanelMargin;
      l.inputsHeight = l.viewRect.height - kPanelMargin;
      break;
    case BrowserView::Results:
    case BrowserView::Stream: {
      const bool stream = l.view == BrowserView::Stream;
      const std::int32_t minWidth = stream ? kStreamMinWidth : kPanelMinWidth;
      const std::int32_t minHeight = stream ? kStreamMinHeight : kPanelMinHeight;
      if (l.areaWidth < minWidth || l.areaHeight < minHeight) {
        sb_ShowScrollBars(l);
      } else {
        l.viewRect = {0, 0, l.areaWidth, l.areaHeight};
        hideBars(l);
      }
      break;
    }
    case BrowserView::None:
      break;
  }
}

std::string folderListTip(std::int32_t splitterPosition, std::int32_t splitterMinimum) {
  return splitterPosition == splitterMinimum ? "Show Folder List" : "Hide Folder List";
}

}  // namespace keld::browser
