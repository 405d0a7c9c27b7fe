#pragma once
// The main window's toolbar: its four groups (File, Find File, Input, Tools),
// each behind the groups before it that are on the bar and closed by its own
// separator, after one leading separator; the input group has a button per
// tabbed form after form 0 and one for the physical properties. Every button
// has a slot in the enable table, written through sb_EnableToolButton, so a
// group that is hidden and shown again comes back with the states set in the
// meantime. The generic menus adjust the menus for this program and set the
// group checks of the Toolbar menu.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app::mainform {

extern std::int16_t giToolInputCount;
extern std::array<bool, 41> gbToolEnabled;     // slots 1 to 40
extern std::array<bool, 9> gbMechToolEnabled;  // slots 1 to 8

// The toolbar's help context.
inline constexpr std::int32_t kToolbarHelpContext = 1518;
// The pictures carried for input buttons (61 to 70).
inline constexpr std::int16_t kInputPictures = 10;

// Each acts on the main window in force (MainForm::current()).
void InitToolBar();
void sb_LoadToolbarImages();
std::int16_t fn_iToolGroupStart(std::int16_t iGroup, bool bFileShown, bool bFindShown,
                                bool bInputShown);
void sb_AddFileButtons();
void sb_AddFindButtons(bool bFileShown);
void sb_AddInputButtons(bool bFileShown, bool bFindShown);
void sb_AddToolsButtons(bool bFileShown, bool bFindShown, bool bInputShown);
void sb_EnableToolButton(const std::string& sKey, std::int16_t iSlot, bool bEnable,
                         bool bMechanical);

// The generic menus: the mechanical entries hidden, the process-data import
// entries, the About and Help captions, the diagnostic View entries, and the
// group checks from the key "Toolbar1".
void sb_InitGenericMenus();
// The programmatic identifier of the process-stream-file generator.
inline constexpr const char* kPSFFileGenerator = "PropertyPackage.PSFFileGen";

void resetToolbarState();

}  // namespace keld::app::mainform
