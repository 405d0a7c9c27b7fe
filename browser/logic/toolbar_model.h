#pragma once
// The browser's toolbar without a window: its 18 buttons (the eight keyed
// navigation buttons each followed by a separator, 1 to 16; EnableRun at
// 17 with its menu "Run" and "Update"; a separator at 18), their tooltips,
// pictures and states, and what a click on each does that is not a move in
// the tree: the folder-list toggle (splitter position kept while hidden)
// and the run-enable toggle.

#include <array>
#include <cstdint>
#include <string>

namespace keld::browser {

struct ToolbarButton {
  std::string Key, ToolTipText, Image;
  bool separator = false, Enabled = true, Visible = true;
};

struct ToolbarMenuEntry {
  std::string Key, Text;
  bool Enabled = true;
};

class ToolbarModel {
 public:
  ToolbarModel();
  // 1-based, as the toolbar counts them; BrowserError outside 1 to 18.
  ToolbarButton& Buttons(std::int32_t index);
  const ToolbarButton& Buttons(std::int32_t index) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(buttons_.size()); }
  // The button of a key; nullptr for a key no button has.
  ToolbarButton* Button(const std::string& key);
  std::array<ToolbarMenuEntry, 2> ButtonMenus;

  // After Attach: buttons 17 and 18 shown, the run button enabled when an
  // engine exists.
  void attached(bool hasEngine);
  // The folder-list toggle: hides the folder list (the splitter goes to its
  // minimum and its position is kept) or shows it again at the kept one.
  void toggleFolderList(std::int32_t& splitterPosition, std::int32_t splitterMinimum,
                        std::int32_t& keptPosition);
  // The run-enable toggle: the picture between EnableRun and DisableRun,
  // the menu entries disabled while it shows DisableRun.
  void toggleRun();

 private:
  std::array<ToolbarButton, 18> buttons_;
};

}  // namespace keld::browser
