#pragma once
// The tabbed-form table of the current calculation mode and the Input menu
// entries that follow it (one per tabbed form, enabled when the form has a
// tab in the mode, and the toolbar's input buttons), with the handlers of
// those entries, of the two physical-properties entries and of the special
// import and results entries; and the main window's answers about the
// property windows and the style of the case's property data. The windows
// are reached through InputWindowServices, which the main window installs;
// the menus and buttons through MainForm().
//
// The main window's own members of these names (InputProperty_Click,
// Menu_Input_ControlArray_Click, CheckForOtherPPPActive, PPPDataNewStyle)
// call these, qualified (keld::app::InputProperty_Click()).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keld::app {

// At most ten tabbed forms, one Input-menu element and toolbar picture each.
inline constexpr std::int16_t kMaxTabbedForms = 10;
inline constexpr const char* kInputMenu = "Menu_Input_ControlArray";
// The captions of the two physical-property windows.
inline constexpr const char* kOldStylePropertiesCaption = "Properties (Old Style)";
inline constexpr const char* kStreamPropertiesCaption = "NORV Thermo - Properties Input";

struct LoadedWindow {
  std::string caption;
  bool visible = false;
};

// The windows behind the Input menu. sizeTabForms, storeTabValues and
// activateTabForm are skipped when empty (there are no windows to touch);
// an empty member that would open a window says through the prompt that the
// window is not in this build.
struct InputWindowServices {
  // Sizes gfrmTabForms and gtOpenTabForms to forms 0 to formsMax, discarding
  // what they held.
  std::function<void(std::int16_t formsMax)> sizeTabForms;
  // frmTabLostFocus of tabbed form n's window (made first when there is none).
  std::function<void(std::int16_t n)> storeTabValues;
  // Loads tabbed form n's window (made when there is none) and shows it
  // without modality.
  std::function<void(std::int16_t n)> showTabForm;
  std::function<void(std::int16_t n)> activateTabForm;
  // The program's loaded windows in the order of its collection.
  std::function<std::vector<LoadedWindow>()> loadedWindows;
  // frmStreamDataInput's Activate, then the window made the active one.
  std::function<void()> showStreamDataInput;
  // The old-style property window fPPP loaded, shown and made active.
  std::function<void()> showOldStyleProperties;
  // sb_OpenInterfaceFile without a kind (0), or of kind 1 or 2.
  std::function<void(std::int16_t kind)> sb_OpenInterfaceFile;
  std::function<void(std::int16_t code)> sb_ShowResults;
};
InputWindowServices& inputWindowServices();

// Builds the tab table for the current mode (gxtTabInfo, gxtEachTabInfo)
// and brings the Input menu's entries and the input buttons in step with it.
// bBuildMenu (once, at start-up) also captions every entry and makes entries
// 1 and up visible; later calls only enable, caption the forms that have a
// tab and show entries 2 and up that gain one. Entries are never hidden.
void sb_InitTabbedForms(bool bBuildMenu);
// Opens tabbed form Index (with a case open; before, always form 0).
void Menu_Input_ControlArray_Click(std::int16_t Index);
// Entries 0 to 2 import process data; 4, 5 and 6 open results windows 102,
// 104 and 105; any other index does nothing.
void Menu_Special_Input_ControlArray_Click(std::int16_t Index);
void InputProperty_Click();
void InputPropertyDeprecated_Click();

// Whether a visible loaded window's caption contains sOtherCaption; when so
// and bShowMessage, a warning names that window and sFormName.
bool CheckForOtherPPPActive(const std::string& sOtherCaption, const std::string& sFormName,
                            bool bShowMessage = true);
// Whether the case's physical-property data are of the new style, from the
// data source (record 302 item 3) and databank code (item 4) of its streams.
bool PPPDataNewStyle();

void resetTabbedForms();

}  // namespace keld::app
