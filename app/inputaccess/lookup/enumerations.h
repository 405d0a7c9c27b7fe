#pragma once
// Enumerated items as text: the choice number of a field's text
// (fn_sNormaliseFieldValue) and the filling of a drop-down list with an
// item's choices (FillComboFromList), for the new-style items of the data set
// and the two old-style property groups.

#include <cstdint>
#include <string>

namespace keld::app {

// The list that FillComboFromList fills (a combo box of the widget layer).
class ComboTarget {
 public:
  virtual ~ComboTarget() = default;
  virtual void AddItem(const std::string& text, int index = -1) = 0;
  virtual void ListIndex(int index) = 0;
};

// The 0-based choice whose stored text (new-style items: numbers compared as
// whole numbers) or display text (property groups; the component group
// without case) equals the trimmed text; the item's default when a new-style
// item has no such choice, 0 when nothing applies.
std::int16_t fn_sNormaliseFieldValue(std::int16_t iRecordNumber, std::int16_t iItem,
                                     const std::string& sText);
// Appends the choices of the item to the list (stored texts, or display texts
// when iUseDisplayText is not 0; property groups always display texts) and
// selects the last one matching sCurrentValue, whose number goes to
// giComboListIndex.
void FillComboFromList(ComboTarget& cboTarget, std::int16_t iRecordNumber, std::int16_t iItem,
                       const std::string& sCurrentValue, std::int16_t iUseDisplayText);

}  // namespace keld::app
