#include "app/shell/special_code.h"

#include <algorithm>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

std::array<std::int16_t, 20> giCompFlags{};
bool gbThermalInputMode = false;

namespace {

void getValue(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
              datamodel::ItemDataType& value) {
  auto& s = specialEditServices();
  if (s.getValue) {
    s.getValue(record, item, index, step, value);
    return;
  }
  std::int16_t type = 0;
  sb_getInputValue(record, item, index, step, value, type);
}

void putValue(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
              const datamodel::ItemDataType& value) {
  auto& s = specialEditServices();
  if (s.putValue) {
    s.putValue(record, item, index, step, value);
    return;
  }
  std::int16_t type = 0;
  sb_PutInputValue(record, item, index, step, value, type);
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void applyRules(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  if (specialEditServices().ApplyInputRules) specialEditServices().ApplyInputRules(item, value);
}

void manageTabForms() {
  if (specialEditServices().sb_ManageTabForms) specialEditServices().sb_ManageTabForms("Start up");
}

void enableMainCommands() {
  if (specialEditServices().enableMainCommands)
    specialEditServices().enableMainCommands();
  else
    sb_EnableMainCommands();
}

// The trimmed display text of enumeration entry i.
std::string modeDisplayText(std::int16_t i) {
  auto& s = specialEditServices();
  return trimmed(s.enumDisplayText ? s.enumDisplayText(i) : fn_objEnums()->Item(i)->sDisplayVal);
}

void modeCaption(const std::string& text) {
  if (specialEditServices().modeCaption)
    specialEditServices().modeCaption(text);
  else
    MainForm().ModeCaption(text);
}

// A count above the tables' limit is refused before anything is written; the
// item gets back the count in force, in the value and in the data set.
bool refused(const datamodel::NewItemType& item, datamodel::ItemDataType& value, std::int16_t limit,
             std::int16_t current, const char* what) {
  if (value.iIntVal() <= limit) return false;
  platform::messageBox("A case holds at most " + std::to_string(limit) + " " + what + "; " +
                           std::to_string(value.iIntVal()) + " is refused.",
                       "fn_iSpecialEdit", platform::kMbOk);
  value.iIntVal(current);
  value.sStrVal(std::to_string(current));
  putValue(0, item.iItemNumber, 0, 0, value);
  return true;
}

}  // namespace

void rebuildTabbedForms() {
  if (specialEditServices().sb_InitTabbedForms)
    specialEditServices().sb_InitTabbedForms(false);
  else
    sb_InitTabbedForms(false);
}

SpecialEditServices& specialEditServices() {
  static SpecialEditServices services;
  return services;
}

void sb_EnableMainCommands() { sb_EnableMainCommands(fn_iFormsMax()); }

void sb_EnableMainCommands(std::int16_t formsMax) {
  MainWindowServices& w = MainForm();
  for (const char* menu : {"MenuView", "MenuInput", "MenuRun", "op"})
    w.MenuEnabled(menu, -1, true);
  if (gbHasPropertyBlocks) {
    w.MenuEnabled("op_psf", -1, true);
    w.MenuEnabled("FileImportFromSimvo", -1, true);
    w.MenuEnabled("FileImportFromPackage", -1, w.MenuEnabled("Menu_Special_Input_ControlArray", 2));
  }
  w.sb_EnableToolButton("PREVIEW", 4, true, false);
  for (std::int16_t k = 1; k <= formsMax + 1; ++k)
    w.sb_EnableToolButton("INPUT" + std::to_string(k), 10 + k, true, false);
  w.sb_EnableToolButton("RUN", 6, true, false);
  w.sb_EnableToolButton("DIAGRAM", 7, true, false);
  for (std::int16_t k = 1; k <= formsMax; ++k)
    w.sb_EnableToolButton("INPUT" + std::to_string(k), 10 + k, w.MenuEnabled(kInputMenu, k), false);
}

std::int16_t fn_iSpecialEdit(const datamodel::NewItemType& item, datamodel::ItemDataType& value) {
  try {
    if (item.iInpRecNum == 0) {
      if (!gbCommandsEnabled) enableMainCommands();
      gbCommandsEnabled = true;
      switch (item.iItemNumber) {
      case 5: {
        const std::int16_t v = value.iIntVal();
        giCalcMode = static_cast<std::int16_t>(v + 1);
        rebuildTabbedForms();
        manageTabForms();
        modeCaption(modeDisplayText(datamodel::add16(item.iEnumIndex, v)));
        break;
      }
      case 6: {
        if (item.iMode == 0) getValue(0, item.iItemNumber, 0, 0, value);
        // Refused before anything is written: the property tables hold 15.
        if (refused(item, value, kMaxStreams, giStreamCount, "streams")) return 0;
        giStreamCount = value.iIntVal();
        if (giStreamCount >= 1 && gbHasPropertyBlocks) {
          datamodel::ItemDataType scratch;
          for (std::int16_t k = 1; k <= giStreamCount; ++k) {
            scratch.iIntVal(k);
            scratch.sStrVal(std::to_string(k));
            putValue(302, 1, static_cast<std::int16_t>(k - 1), 1, scratch);
            putValue(202, 1, static_cast<std::int16_t>(k - 1), 0, scratch);
          }
        }
        break;
      }
      case 7: {
        const std::int16_t n = value.iIntVal();
        if (item.iMode == 0 || n == giComponentCount) break;
        // Refused before anything is written: the flag table holds 20.
        if (refused(item, value, kMaxComponents, giComponentCount, "components")) return 0;
        const std::int16_t old = giComponentCount;
        giComponentCount = n;
        if (n < 1) break;
        datamodel::ItemDataType scratch;
        for (std::int16_t k = static_cast<std::int16_t>(old + 1); k <= n; ++k) {
          scratch.iIntVal(k);
          putValue(402, 1, 1, k, scratch);
          scratch.sStrVal(std::string(1, static_cast<char>(64 + k)) + "Comp");
          putValue(402, 3, 1, k, scratch);
          giCompFlags[static_cast<std::size_t>(k - 1)] = 0;
        }
        break;
      }
      case 8:
        if (item.iMode == 0) getValue(0, item.iItemNumber, 0, 0, value);
        applyRules(item, value);
        break;
      case 9:
        applyRules(item, value);
        manageTabForms();
        break;
      default: break;
      }
    }
    applyRules(item, value);
  } catch (const std::exception& error) {
    platform::messageBox(error.what(), "fn_iSpecialEdit", platform::kMbOk);
  }
  return 0;
}

void sb_ProvideCaseStreams(std::int16_t needed) {
  if (giStreamCount > 0) return;
  if (gsProgramName == "KELD") needed = std::max<std::int16_t>(needed, 2);
  if (needed <= 0) return;
  needed = std::min(needed, kMaxStreams);
  const std::int16_t d = fn_iFindItemType(0, 6);
  if (d < 0) return;
  datamodel::ItemDataType count;
  count.iIntVal(needed);
  count.sStrVal(datamodel::integerText(needed));
  putValue(0, 6, 0, 0, count);
  fn_iSpecialEdit(*fn_objItems()->Item(d), count);
}

void InputModeSwitch::TANLOMode(std::int32_t value) {
  if ((value != 0) == (mode_ != 0)) return;
  Toggle();
}

void InputModeSwitch::Toggle() {
  const std::int32_t next = mode_ == 0 ? 1 : 0;
  if (!(next == 0 ? thermalAvailable_ : mechanicalAvailable_)) return;
  mode_ = next;
  gbThermalInputMode = next == 0;
  MainForm().MenuVisible("MenuInput", -1, gbThermalInputMode);
  MainForm().MenuVisible("MechanicalMI", -1, !gbThermalInputMode && fn_bMechLinkActive());
}

void resetSpecialCode() {
  giCompFlags.fill(0);
  gbThermalInputMode = false;
  specialEditServices() = SpecialEditServices{};
}

}  // namespace keld::app
