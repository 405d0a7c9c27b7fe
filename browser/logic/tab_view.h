#pragma once
// What the input-controls panel shows of one tab of a tabbed form, decided
// without a window: the tab's items shown in the data set's mode, each with
// its label, its kind of editor (check box, enumeration list or text box),
// its unit text, its value and its status; for a grid tab the columns and
// the entries (the first entry is the grid's row 3). And the store of a
// typed or chosen value: the item check first, then the data set's put.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::browser {

enum class EditorKind { Text, Enumeration, CheckBox };

struct TabItemView {
  std::int16_t record = 0, item = 0;
  std::int16_t position = 0;  // in the data set's item definitions
  std::string label, units;
  EditorKind kind = EditorKind::Text;
  std::int16_t size = 0;  // the characters the value may hold
  std::vector<std::string> choices;  // the display texts of an enumeration
  bool required = false, error = false, warning = false;
};

struct TabView {
  bool valid = false;  // false: the form or tab does not exist
  bool grid = false;
  std::int16_t record = 0;
  std::string caption;
  std::vector<TabItemView> items;  // the controls, or the grid's columns
  std::int16_t entries = 1;        // grid entries (1 for a control tab)
  // The display text of the unit set the tab's block is held in ("" when the
  // block has no unit-set item).
  std::string unitsText;
};

// The text without its leading and trailing blanks.
std::string trimmedText(const std::string& s);
// Whether an item definition is shown in the data set's calculation mode
// and basic or full mode.
bool itemShown(datamodel::DBDataSet& ds, const datamodel::NewItemType& def);
// Grid tab types of the tab records.
bool isGridTab(std::int16_t tabType);

// The view of a tab; `valid` false for a form or tab outside the tables.
TabView tabView(datamodel::DBDataSet& ds, std::int16_t form, std::int16_t tab);
// The text an editor shows for an entry of an item (for an enumeration the
// display text of its choice, for a check box "1" or "0").
std::string itemText(datamodel::DBDataSet& ds, const TabItemView& item, std::int16_t entry);
// Stores a text (an enumeration's display text, a check box's "1" or "0")
// for an entry of an item: the item check first, then the put. Answers 0
// when stored, else the check's nonzero result (nothing stored).
std::int16_t storeItemText(datamodel::DBDataSet& ds, const TabItemView& item, std::int16_t entry,
                           const std::string& text);

}  // namespace keld::browser
