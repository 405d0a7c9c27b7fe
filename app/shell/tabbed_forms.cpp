/*
 * Keeps the Input menu, its toolbar buttons and the input windows in step with the data set's tab
 * table. sb_InitTabbedForms rebuilds the table and sets the entries and buttons from it; the click
 * handlers then open windows through InputWindowServices, or show a message where the opening
 * member is empty. giCurrentTabForm carries the number of the current form from one click to the
 * next. The two property windows exclude each other through CheckForOtherPPPActive.
 */
#include "app/shell/tabbed_forms.h"

#include <algorithm>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

void notInThisBuild(const std::string& what) {
  platform::messageBox(what + " not in this build.", gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

// The caption of tabbed form n in the tab table; empty before it is built.
std::string tabFormCaption(std::int16_t n) {
  auto info = fn_objTabInfo();
  if (n < 0 || n >= info->Count()) return "";
  return info->Item(datamodel::IndexKey(long{n}))->sTabFormCaption;
}

// The highest tabbed form with an Input-menu entry.
std::int16_t lastTabbedForm() {
  // fn_iFormsMax is used as the highest index, not a count: 4 means forms 0 to 4, and 12 is cut to
  // 9, the last menu element.
  return std::min<std::int16_t>(fn_iFormsMax(), kMaxTabbedForms - 1);
}

void openTabForm(std::int16_t n, bool activate) {
  InputWindowServices& s = inputWindowServices();
  MainForm().StatusCaption("Loading " + tabFormCaption(n));
  if (!s.showTabForm) {
    notInThisBuild("The tabbed input forms are");
    return;
  }
  // Made after the exit above, so it does not span the message box; it lives until the function
  // returns, past the load and the activation.
  platform::BusyPointer busy;
  s.showTabForm(n);
  if (activate && s.activateTabForm) s.activateTabForm(n);
  // The form is there (loaded now, or brought to the front as it was).
  MainForm().StatusCaption("");
}

std::int16_t streamValue(std::int16_t item, std::int16_t stream) {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  sb_getInputValue(302, item, stream, 1, value, type);
  return value.iIntVal();
}

}  // namespace

InputWindowServices& inputWindowServices() {
  static InputWindowServices services;
  return services;
}

void sb_InitTabbedForms(bool bBuildMenu) {
  // The table first: a form with too many tabs fails before anything changes.
  gobjDataSet().InitFormArrays();
  const std::int16_t last = lastTabbedForm();
  // The windows are sized by the table's own highest form, while the menu loops stop at the cut
  // value in last.
  if (inputWindowServices().sizeTabForms) inputWindowServices().sizeTabForms(fn_iFormsMax());
  MainWindowServices& w = MainForm();
  for (std::int16_t i = 0; i <= last; ++i)
    w.MenuEnabled(kInputMenu, i, false);
  // Fetched after InitFormArrays, so that the loop works on the table just built.
  auto forms = fn_objForms();
  auto info = fn_objTabInfo();
  for (std::int16_t i = 0; i <= last; ++i) {
    const std::string caption = "&" + datamodel::trimBlanks(forms->Item(i)->sGroupName);
    if (bBuildMenu) {
      if (i > 0) w.MenuVisible(kInputMenu, i, true);
      w.MenuCaption(kInputMenu, i, caption);
    }
    // A form without tabs in this mode stays disabled from the loop above, and its entry keeps the
    // visibility it had.
    if (info->Item(datamodel::IndexKey(long{i}))->iNumTabs < 1) continue;
    w.MenuEnabled(kInputMenu, i, true);
    w.MenuCaption(kInputMenu, i, caption);
    if (i > 1) w.MenuVisible(kInputMenu, i, true);
  }
  // Tabbed form 0 has no button; button k follows entry k.
  for (std::int16_t k = 1; k <= last; ++k)
    w.sb_EnableToolButton("INPUT" + std::to_string(k), 10 + k, w.MenuEnabled(kInputMenu, k), false);
}

void Menu_Input_ControlArray_Click(std::int16_t Index) {
  // Until the commands are enabled, any index leads to form 0, and no values are stored.
  if (!gbCommandsEnabled) {
    giCurrentTabForm = 0;
    openTabForm(0, false);
    return;
  }
  if (Index < 0 || Index > lastTabbedForm()) return;
  gbFormsClosing = false;
  // Must run before giCurrentTabForm changes, as that number names the form being left: going from
  // form 2 to 5 stores 2, then opens 5.
  if (inputWindowServices().storeTabValues) inputWindowServices().storeTabValues(giCurrentTabForm);
  giCurrentTabForm = Index;
  openTabForm(Index, true);
}

void Menu_Special_Input_ControlArray_Click(std::int16_t Index) {
  InputWindowServices& s = inputWindowServices();
  switch (Index) {
  case 0:
  case 1:
  case 2:
    if (s.sb_OpenInterfaceFile)
      s.sb_OpenInterfaceFile(Index);
    else
      notInThisBuild("The import of process data is");
    break;
  case 4:
  case 5:
  case 6: {
    // Index 4 gives 102, 5 gives 104 and 6 gives 105; the case labels keep Index - 4 within the
    // table.
    static constexpr std::int16_t kResultsCodes[] = {102, 104, 105};
    if (s.sb_ShowResults)
      s.sb_ShowResults(kResultsCodes[Index - 4]);
    else
      notInThisBuild("The results windows are");
    break;
  }
  default: break;
  }
}

void InputProperty_Click() {
  // The first caption is the window that must not be open, the second the one asked for; the
  // old-style handler passes them the other way round.
  if (CheckForOtherPPPActive(kOldStylePropertiesCaption, kStreamPropertiesCaption)) return;
  if (inputWindowServices().showStreamDataInput)
    inputWindowServices().showStreamDataInput();
  else
    notInThisBuild("The stream property input window is");
}

void InputPropertyDeprecated_Click() {
  // Without streams form 0 opens instead, and this comes before the test for the other property
  // window.
  if (giStreamCount == 0) {
    giCurrentTabForm = 0;
    openTabForm(0, false);
    return;
  }
  if (CheckForOtherPPPActive(kStreamPropertiesCaption, kOldStylePropertiesCaption)) return;
  if (inputWindowServices().showOldStyleProperties)
    inputWindowServices().showOldStyleProperties();
  else
    notInThisBuild("The old-style property window is");
}

bool CheckForOtherPPPActive(const std::string& sOtherCaption, const std::string& sFormName,
                            bool bShowMessage) {
  // Stays false when no window list is installed. A hidden window does not count, and the caption
  // need only contain the text, so additions around it do not matter.
  bool open = false;
  if (inputWindowServices().loadedWindows)
    for (const LoadedWindow& w : inputWindowServices().loadedWindows())
      if (w.visible && w.caption.find(sOtherCaption) != std::string::npos) {
        open = true;
        break;
      }
  if (open && bShowMessage)
    platform::messageBox("You must close down the form:" + kCrLf + kCrLf + "\t\"" + sOtherCaption +
                             "\"" + kCrLf + kCrLf + "before you can open the \"" + sFormName +
                             "\" form.",
                         kProgramTitle, platform::kMbOk | platform::kMbIconExclamation);
  return open;
}

bool PPPDataNewStyle() {
  // Streams beyond the property tables' 16 columns are not looked at.
  const std::int16_t streams = std::clamp<std::int16_t>(giStreamCount, 0, 16);
  // Only remembered, not returned at once, because a later stream of type 4 or 5 still makes the
  // whole case new style: types 1 and 4 give true, types 1 and 3 give false.
  bool oldStyle = false;
  for (std::int16_t k = 1; k <= streams; ++k) {
    // k counts from 1, while the records number the streams from 0.
    const std::int16_t type = streamValue(3, static_cast<std::int16_t>(k - 1));
    if (type == 4 || type == 5) return true;
    if (type >= 0 && type <= 2) oldStyle = true;
    if (type == 3) {
      // The code is read for type 3 alone; 1 or 2 leaves the answer as the other streams have it.
      const std::int16_t code = streamValue(4, static_cast<std::int16_t>(k - 1));
      if (code != 1 && code != 2) oldStyle = true;
    }
  }
  // A case without streams, or with types outside 0 to 5 only, counts as new style.
  return !oldStyle;
}

void resetTabbedForms() { inputWindowServices() = InputWindowServices{}; }

}  // namespace keld::app
