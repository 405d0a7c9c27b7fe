#pragma once
// The record-0 items that change the shape of the input (calculation mode,
// streams, components), the enabling of the main commands, and the constant
// stubs of the mechanical-design link that this program does not contain.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app {

extern std::array<std::int16_t, 20> giCompFlags;
extern bool gbThermalInputMode;

// What fn_iSpecialEdit reaches elsewhere. An empty member runs the program's
// own routine where it has one (the first six below: sb_InitTabbedForms, the
// data set's enumerations, MainForm's ModeCaption, sb_EnableMainCommands,
// sb_getInputValue, sb_PutInputValue); the window manager's sb_ManageTabForms
// and the input rules are skipped while not installed.
struct SpecialEditServices {
  std::function<void(bool buildMenu)> sb_InitTabbedForms;
  // The display text of enumeration entry i of the data set's table.
  std::function<std::string(std::int16_t)> enumDisplayText;
  std::function<void(const std::string&)> modeCaption;
  std::function<void()> enableMainCommands;
  // The value get and put; sb_getInputValue and sb_PutInputValue by default.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     datamodel::ItemDataType&)>
      getValue;
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     const datamodel::ItemDataType&)>
      putValue;
  std::function<void(const std::string&)> sb_ManageTabForms;
  // The copies of the governing values that only pass through the rules
  // (application, X-side fluid, fouling option) taken from the case, after
  // a read and after the reset to a new case; skipped while not installed.
  std::function<void()> takeCaseCopies;
  std::function<void(const datamodel::NewItemType&, const datamodel::ItemDataType&)>
      ApplyInputRules;
  // The whole-form pass of the input rules over tabbed form `form` (a copy of
  // the current form's number), run when the form is activated; skipped
  // while not installed.
  std::function<void(std::int16_t& form)> ApplyFormInputRules;
};
SpecialEditServices& specialEditServices();

// The tab table and Input menu of the current calculation mode built again
// (sb_InitTabbedForms without the menu build): the installed member, else
// the shell's own routine. A mode change, typed or read from a deck, calls it.
void rebuildTabbedForms();

// The most components a case holds (the flag table's size), and the most
// streams (the property tables' streams 0 to 14).
inline constexpr std::int16_t kMaxComponents = 20;
inline constexpr std::int16_t kMaxStreams = 15;

// Enables View, Input, Run and Output, the import entries, and the PREVIEW,
// INPUT, RUN and DIAGRAM buttons; the input buttons then follow the Input
// menu's entries. The second form takes the number of tabbed forms.
void sb_EnableMainCommands();
void sb_EnableMainCommands(std::int16_t formsMax);

std::int16_t fn_iSpecialEdit(const datamodel::NewItemType& item, datamodel::ItemDataType& value);

// A case without streams (a new case) gains its streams as if their number
// had been typed into record 0 item 6: the count stored with its follow-up
// (the streams numbered in their process and property records). It gets
// `needed` streams, and a case of this program at least its tube side and
// its X side; never more than the property tables hold. A case with streams
// keeps its count. The Case form's first store and an import into a new case
// call it, so that the deck writer writes the streams the user fills in.
void sb_ProvideCaseStreams(std::int16_t needed = 0);

// ---- the mechanical-design link, which this program does not contain ----
inline bool fn_bMechLinkActive() { return false; }
inline void sb_MechHook() {}
template <typename T> void sb_MechHookArg(const T&) {}
template <typename A, typename B> void sb_MechHook2(const A&, const B&) {}
inline void sb_MechTransfer() {}
inline bool fn_bMechDefaultsOK() { return true; }
template <typename T> bool fn_bMechSettingPlan(T&) { return false; }
template <typename A, typename B, typename C> std::string fn_sMechItemText(A, B, const C&) {
  return {};
}

// The main window's input mode behind TANLOMode: 0 thermal, 1 mechanical.
// The mechanical input belongs to the mechanical-design link, which this
// program does not contain: the mode changes only to a mode that has been
// made available, and only the thermal mode is available unless a caller
// makes the mechanical one so (which only the link would).
class InputModeSwitch {
 public:
  std::int32_t TANLOMode() const { return mode_; }
  // Any value but 0 asks for the mechanical mode; the same mode again does
  // nothing.
  void TANLOMode(std::int32_t value);
  // Switches to the other mode when it is available: gbThermalInputMode and
  // the menus "MenuInput" and "MechanicalMI" follow.
  void Toggle();
  void ThermalModeAvailable(bool value) { thermalAvailable_ = value; }
  void MechanicalModeAvailable(bool value) { mechanicalAvailable_ = value; }

 private:
  std::int32_t mode_ = 0;
  bool thermalAvailable_ = true;
  bool mechanicalAvailable_ = false;
};

void resetSpecialCode();

}  // namespace keld::app
