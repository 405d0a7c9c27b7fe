#pragma once
// The layout of the browser's view area, in twips: the one visible view (the
// input-controls panel, the stream page or the results page) takes the
// area's size when the area is large enough for it, and otherwise keeps at
// least its minimum size with scroll bars and a corner box beside it. The
// control applies the result to its widgets.

#include <cstdint>
#include <string>

namespace keld::browser {

struct TwipsRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

enum class BrowserView { None, InputPanel, Results, Stream };

// The minimum area of each view below which the scroll bars appear.
inline constexpr std::int32_t kPanelMinWidth = 7800, kPanelMinHeight = 3500;
inline constexpr std::int32_t kStreamMinWidth = 10400, kStreamMinHeight = 7100;
// The input-controls component works in an area this much smaller each way.
inline constexpr std::int32_t kPanelMargin = 300;
// The panel's left edge when it takes the whole area.
inline constexpr std::int32_t kPanelLeft = 50;
// The toolbar is this much narrower than its row.
inline constexpr std::int32_t kToolbarMargin = 120;

struct ScrollBarState {
  TwipsRect rect;
  std::int16_t Max = 0, SmallChange = 1, LargeChange = 1;
  bool visible = false;
};

struct ViewLayout {
  BrowserView view = BrowserView::None;
  std::int32_t areaWidth = 0, areaHeight = 0;
  TwipsRect viewRect;
  ScrollBarState hscroll, vscroll;
  TwipsRect corner;
  bool cornerVisible = false;
  // The working size told to the input-controls component (panel only).
  bool sizeInputs = false;
  std::int32_t inputsWidth = 0, inputsHeight = 0;
};

// Lays out the visible view. `layout` holds the current sizes (the view's,
// the bars') and receives the new ones.
void OcxContainer_Resize(ViewLayout& layout);
// The scroll bars for a view larger than the area. Maxima are held to 0 to
// 32767, so an area much larger than its view gives 0, not an overflow.
void sb_ShowScrollBars(ViewLayout& layout);
// The folder-list button's tooltip for a splitter position.
std::string folderListTip(std::int32_t splitterPosition, std::int32_t splitterMinimum);

}  // namespace keld::browser
