/*
 * Sets up the browser's toolbar buttons and changes their state on attach and on the two toggles.
 * The constructor fixes the layout that the other methods rely on, since they reach the run button
 * by position and the rest by key. The toggles keep no flag of their own: the current tooltip or
 * picture is the state.
 */
#include "browser/logic/toolbar_model.h"

#include "browser/logic/tree_model.h"

namespace keld::browser {

ToolbarModel::ToolbarModel() {
  struct Keyed {
    const char *key, *tip;
  };
  static constexpr Keyed kKeyed[] = {{"UpOneLevel", "Up One Level"},
                                     {"HideFolderList", "Hide Folder List"},
                                     {"EnableNumericalConversion", "Enable Numerical Conversion"},
                                     {"GoBack", "Go Back"},
                                     {"GoForward", "Go Forward"},
                                     {"PreviousForm", "Previous Tab"},
                                     {"NextForm", "Next Tab"},
                                     {"Next", "Next"}};
  // Keyed buttons take the even array slots and separators the odd ones: GoForward, at i = 4,
  // lands in slot 8, which callers count as button 9.
  for (std::size_t i = 0; i < 8; ++i) {
    ToolbarButton& b = buttons_[2 * i];
    b.Key = kKeyed[i].key;
    b.ToolTipText = kKeyed[i].tip;
    b.Image = kKeyed[i].key;
    buttons_[2 * i + 1].separator = true;
  }
  Button("GoBack")->Enabled = false;
  Button("GoForward")->Enabled = false;
  ToolbarButton& run = buttons_[16];
  run.Key = "EnableRun";
  run.ToolTipText = "Enable run";
  run.Image = "DisableRun";
  run.Enabled = false;
  run.Visible = false;
  buttons_[17].separator = true;
  buttons_[17].Visible = false;
  ButtonMenus = {ToolbarMenuEntry{"mnuRun", "Run", false},
                 ToolbarMenuEntry{"mnuUpdate", "Update", false}};
}

ToolbarButton& ToolbarModel::Buttons(std::int32_t index) {
  // Checked before the cast, as index 0 would otherwise wrap to a huge unsigned value.
  if (index < 1 || index > Count()) throw BrowserError("Index out of bounds");
  return buttons_[static_cast<std::size_t>(index - 1)];
}

const ToolbarButton& ToolbarModel::Buttons(std::int32_t index) const {
  if (index < 1 || index > Count()) throw BrowserError("Index out of bounds");
  return buttons_[static_cast<std::size_t>(index - 1)];
}

ToolbarButton* ToolbarModel::Button(const std::string& key) {
  // Separators have empty keys, so without this test an empty key would return the first
  // separator.
  if (key.empty()) return nullptr;
  for (ToolbarButton& b : buttons_)
    if (b.Key == key) return &b;
  return nullptr;
}

void ToolbarModel::attached(bool hasEngine) {
  buttons_[16].Visible = buttons_[17].Visible = true;
  buttons_[16].Enabled = hasEngine;
}

void ToolbarModel::toggleFolderList(std::int32_t& splitterPosition, std::int32_t splitterMinimum,
                                    std::int32_t& keptPosition) {
  ToolbarButton& b = *Button("HideFolderList");
  // Hiding at position 3000 with minimum 0 keeps 3000 and sets 0; the next call restores 3000.
  if (b.ToolTipText == "Hide Folder List") {
    b.ToolTipText = "Show Folder List";
    keptPosition = splitterPosition;
    splitterPosition = splitterMinimum;
  } else {
    b.ToolTipText = "Hide Folder List";
    splitterPosition = static_cast<std::int16_t>(keptPosition);
  }
}

void ToolbarModel::toggleRun() {
  ToolbarButton& b = buttons_[16];
  // Any picture other than EnableRun switches to enabled, so the first call after construction
  // enables both menu entries.
  const bool enable = b.Image != "EnableRun";
  b.Image = enable ? "EnableRun" : "DisableRun";
  for (ToolbarMenuEntry& m : ButtonMenus) m.Enabled = enable;
}

}  // namespace keld::browser
