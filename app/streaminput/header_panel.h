#pragma once
// What the property forms with a tab per data set (the component list and
// the stream property form) share: a drop-down list as the window shows it,
// the tab captions, the tab strip's layout and the units list's sets.

#include <cstdint>
#include <string>
#include <vector>

namespace keld::app {

struct PropertyGroup;

// A drop-down list as the window shows it. itemData holds, where the list
// keeps one, each entry's enumeration position (the list may leave entries
// out, so a list position is not always that position).
struct ListState {
  std::vector<std::string> entries;
  std::vector<std::int16_t> itemData;
  int listIndex = -1;
  bool enabled = true;
  bool visible = true;
};

// The tab strip's layout for a number of tabs, twips.
struct TabLayout {
  int stripHeight = 0, stripWidth = 0, panelTop = 0;
  int rows = 1;
};

// The one code entry of a user databank that has no entries.
inline constexpr const char* kNoDatabank = "No Databank Exists";

// A text shortened to at most m characters: its first m - 2 and "...".
void sb_AbbreviateCaption(std::string& text, std::size_t m);
// The strip's layout: tab height, tabs per row, panel size and strip top.
TabLayout arrangeTabs(int tabs, int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                      int stripTop);
// The unit set of a units-list position (position 4 is set 6).
std::int16_t unitSetOfPosition(int position);
// The units-list position of a unit set (set 4 is position 3, set 6 position 4).
int positionOfUnitSet(std::int16_t set);

// The display texts of the choices of item position `item` of a property
// group's first record (empty for a position it lacks).
std::vector<std::string> groupChoiceTexts(const PropertyGroup& group, std::int16_t item);

}  // namespace keld::app
