/*
 * Helpers for a tabbed header panel: they shorten captions, compute the strip's size for the rows
 * of tabs, map list positions to unit sets and back, and collect an item's choice texts from a
 * property group.
 */
#include "app/streaminput/header_panel.h"

#include <algorithm>
#include <cmath>

#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

void sb_AbbreviateCaption(std::string& text, std::size_t m) {
  if (characterCount(text) <= m || m < 2) return;
  // Cut at a character boundary of the UTF-8 text.
  std::size_t bytes = 0, chars = 0;
  while (bytes < text.size() && chars < m - 2) {
    ++bytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte "°" counts once and is
    // never split.
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
      ++bytes;
    ++chars;
  }
  text = text.substr(0, bytes) + "...";
}

TabLayout arrangeTabs(int tabs, int tabHeight, int tabsPerRow, int panelWidth, int panelHeight,
                      int stripTop) {
  TabLayout l;
  // Extra rows beyond the first: 7 tabs at 3 per row give 6 / 3 = 2. Zero per row means a single
  // row and avoids the division.
  const int r = tabsPerRow > 0 ? std::max(0, tabs - 1) / tabsPerRow : 0;
  l.rows = r + 1;
  l.stripHeight = tabHeight * (r + 2) + panelHeight;
  l.stripWidth = panelWidth + 160 * (r + 2);
  l.panelTop = stripTop + static_cast<int>(std::lround((1.5 + r) * tabHeight));
  return l;
}

std::int16_t unitSetOfPosition(int position) {
  // Positions 0 to 3 give sets 1 to 4; position 4 gives 6, skipping 5.
  const int set = position + 1;
  return static_cast<std::int16_t>(set == 5 ? 6 : set);
}

int positionOfUnitSet(std::int16_t set) { return set == 6 ? 4 : set - 1; }

std::vector<std::string> groupChoiceTexts(const PropertyGroup& group, std::int16_t item) {
  std::vector<std::string> texts;
  if (item < 0 || !group.records || group.records->Count() < 1) return texts;
  const datamodel::RecordType record = *group.records->Item(0);
  const long position = long{record.iItemIndex} + item;
  if (position >= group.items->Count()) return texts;
  const datamodel::ItemType& d = *group.items->Item(static_cast<std::int16_t>(position));
  for (int k = 0; k < d.iEnumCount; ++k) {
    const long e = long{d.iEnumIndex} + k;
    if (e < 0 || e >= group.enums->Count()) break;
    texts.push_back(
        datamodel::trimBlanks(group.enums->Item(static_cast<std::int16_t>(e))->sDisplayVal));
  }
  return texts;
}

}  // namespace keld::app
