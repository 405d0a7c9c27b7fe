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

// What fn_iSpecialEdit reaches elsewhere; an empty member is skipped.
struct SpecialEditServices {
  std::function<void(bool buildMenu)> sb_InitTabbedForms;
  std::function<void(const std::string&)> sb_ManageTabForms;
  std::function<void(const datamodel::NewItemType&, const datamodel::ItemDataType&)> ApplyInputRules;
  // The display text of enumeration entry i of the data set's table.
  std::function<std::string(std::int16_t)> enumDisplayText;
  std::function<void(const std::string&)> modeCaption;
  std::function<void()> enableMainCommands;  // sb_EnableMainCommands, when installed
  // The value get and put; sb_getInputValue and sb_PutInputValue by default.
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     datamodel::ItemDataType&)> getValue;
  std::function<void(std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                     const datamodel::ItemDataType&)> putValue;
};
SpecialEditServices& specialEditServices();

// The most components a case holds (the flag table's size).
inline constexpr std::int16_t kMaxComponents = 20;

// Enables View, Input, Run and Output, the import entries, and the PREVIEW,
// INPUT, RUN and DIAGRAM buttons; the input buttons then follow the Input
// menu's entries. The second form takes the number of tabbed forms.
void sb_EnableMainCommands();
void sb_EnableMainCommands(std::int16_t formsMax);

std::int16_t fn_iSpecialEdit(const datamodel::NewItemType& item, datamodel::ItemDataType& value);

// ---- the mechanical-design link, which this program does not contain ----
inline bool fn_bMechLinkActive() { return false; }
inline void sb_MechHook() {}
template <typename T> void sb_MechHookArg(const T&) {}
template <typename A, typename B> void sb_MechHook2(const A&, const B&) {}
inline void sb_MechTransfer() {}
inline bool fn_bMechDefaultsOK() { return true; }
template <typename T> bool fn_bMechSettingPlan(T&) { return false; }
template <typename A, typename B, typename C>
std::string fn_sMechItemText(A, B, const C&) { return {}; }

void resetSpecialCode();

}  // namespace keld::app
