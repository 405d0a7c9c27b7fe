#pragma once
// The units page of the preferences dialog without its window: one row per
// input block of the current case with the unit set its values are held in,
// the "Default units" row of new cases, the all-blocks box, and the marks the
// user's picks leave (0 unchanged, 1 relabel, 2 convert). Applying a marked
// row records the new unit set in the block's unit-set items and in
// giUnitsCurrentBlocks, converting the block's values first for mark 2.
//
// A unit-set list position p stands for the code p + 1, except that the
// fifth position stands for 6 in the process block (the other blocks store
// 5, and a conversion takes 5 as 6). The questions are Yes/No boxes titled
// "Units Conversion" without an icon.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/inputaccess/lookup/enumerations.h"

namespace keld::app {

inline constexpr const char* kUnitsConversionTitle = "Units Conversion";
inline constexpr const char* kAllBlocksQuestion = "Do you want existing data in all blocks converted?";

// The design geometry of the page, twips.
inline constexpr double kUnitsLabelLeft = 120, kUnitsLabelTop = 360, kUnitsLabelWidth = 1815,
                        kUnitsLabelHeight = 375;
inline constexpr double kUnitsComboLeft = 1800, kUnitsComboWidth = 2175, kUnitsComboHeight = 315;

// One row: the label's caption, the combo box's tag (the block's first
// record number), its state and its list.
struct UnitsRow : ComboTarget {
  std::string caption;
  std::string tag;
  bool visible = false;
  bool enabled = true;
  std::vector<std::string> entries;
  int listIndex = -1;
  // The label's and the combo box's places, twips of the frame.
  double labelLeft = kUnitsLabelLeft, labelTop = kUnitsLabelTop, labelHeight = kUnitsLabelHeight;
  double comboLeft = kUnitsComboLeft, comboTop = kUnitsLabelTop, comboHeight = kUnitsComboHeight;

  void AddItem(const std::string& text, int index = -1) override;
  void ListIndex(int index) override;
  int ListCount() const { return static_cast<int>(entries.size()); }
};

struct UnitsPage {
  std::vector<UnitsRow> rows;
  std::array<std::int16_t, 7> m_iUnitsChanged{};
  std::int16_t m_iLastUnitsRow = 0;
  std::int16_t m_iDefaultUnitsRow = 0;
  bool m_bLoading = false;
  int allBlocks = 0;  // chkAllBlocks' value
  double allBlocksLeft = kUnitsLabelLeft, allBlocksTop = 3600;
  int stdLabels = 0;  // cbStdLabels' value
  double stdLabelsTop = 3300;
};

// Builds the rows from the compiled databank, the program key and the
// current case (gsCaseFile: a name without "Untitled" disables the Stream
// and Components rows), places chkAllBlocks and cbStdLabels and sets both
// row indices; the all-blocks value takes giLinkUnits (1 ticks), the
// superscript box gbStdUnitChars. Every mark is 0.
void sb_BuildUnitsRows(UnitsPage& page);

// A pick in row Index (its list index already moved).
void Com_Units_Click(UnitsPage& page, std::int16_t Index);
// The all-blocks box clicked (its value already moved).
void chkAllBlocks_Click(UnitsPage& page);
// Applies row iRow's mark; a row without a selection is not applied.
void sb_StoreTheNewUnits(UnitsPage& page, std::int16_t iRow);
// Converts the values of row iRow's block from its unit set to the row's.
void sb_ConvertDataBlocks(UnitsPage& page, std::int16_t iRow);

// The conversion code of a list position (5 taken as 6), and a stored code
// taken the same way.
std::int16_t fn_iConversionCode(int listIndex);

}  // namespace keld::app
