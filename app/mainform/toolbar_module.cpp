/*
 * Builds the main window's toolbar in four optional groups (file, find, input, tools), keeps the
 * enabled flags of its buttons and sets up part of the menus. InitToolBar counts the input
 * buttons, reads the menu ticks that say which groups to show, loads the pictures and then adds
 * the groups from left to right. Positions and picture numbers are computed rather than looked up,
 * so the button lists, the picture order and fn_iToolGroupStart have to change together.
 * sb_InitGenericMenus writes the ticks that InitToolBar reads. The flags live in globals apart
 * from the buttons, so one recorded early is applied when its button is built.
 */
#include "app/mainform/toolbar_module.h"

#include <stdexcept>
#include <vector>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/mainform/main_form.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/program_resources.h"
#include "app/shell/special_code.h"
#include "app/util/outside_components.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/automation.h"
#include "platform/ini.h"

namespace keld::app::mainform {

// Set by InitToolBar before anything else is built: the picture loading, the group positions and
// the tools group's first picture all depend on it.
std::int16_t giToolInputCount = 0;
std::array<bool, 41> gbToolEnabled{};
std::array<bool, 9> gbMechToolEnabled{};

namespace {

// For code that can't work without the main window; sb_EnableToolButton asks MainForm::current()
// itself because it accepts having none.
MainForm& window() {
  MainForm* w = MainForm::current();
  if (!w) throw std::logic_error("the main window is not loaded");
  return *w;
}

struct ButtonSpec {
  std::string key;
  std::string toolTip;
  std::int16_t slot;
};

// A slot outside the table counts as disabled instead of being read out of bounds.
bool slotEnabled(std::int16_t slot) {
  return slot >= 0 && slot < static_cast<std::int16_t>(gbToolEnabled.size()) &&
         gbToolEnabled[static_cast<std::size_t>(slot)];
}

// The shared scheme of the group builders: the buttons from position p and
// picture `picture` on, then the group's separator.
void addGroup(std::int16_t p, int picture, const std::vector<ButtonSpec>& buttons,
              const std::string& separator) {
  controls::Toolbar& bar = *window().Toolbar1;
  for (const ButtonSpec& b : buttons) {
    controls::ToolButton& button = bar.Add(p, b.key, "", controls::tbrDefault, picture);
    button.ToolTipText(b.toolTip);
    button.Description(button.ToolTipText());
    button.Enabled(slotEnabled(b.slot));
    ++p;
    ++picture;
  }
  // The loop has moved p past the last button, so the separator lands right behind the group.
  bar.Add(p, separator, "", controls::tbrSeparator);
}

// Swallows any exception; what the step did before throwing stays done, and the caller goes on
// with its next step.
template <typename Step> void ignoringErrors(Step step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// The order of loading is the picture number the groups use: 1 to 5 for file, 6 for find, from 7
// on for input, then the four for tools. With 10 input buttons the tools pictures are 17 to 20.
void sb_LoadToolbarImages() {
  controls::ImageList& list = window().ImageList1;
  for (const char* id : {"51", "52", "53", "TB_PRINT", "54", "55"})
    list.Add(LoadResPicture(id));
  for (int k = 1; k <= giToolInputCount; ++k)
    list.Add(LoadResPicture(std::to_string(60 + k)));
  for (const char* id : {"56", "57", "59", "60"})
    list.Add(LoadResPicture(id));
}

// Adds up the widths of the shown groups to the left, each with its separator: 5 + 1 for file, 1 +
// 1 for find, the input count + 1 for input. With all shown and 10 input buttons, the groups start
// at 2, 8, 10 and 21.
std::int16_t fn_iToolGroupStart(std::int16_t iGroup, bool bFileShown, bool bFindShown,
                                bool bInputShown) {
  std::int16_t p = 2;
  if (iGroup >= 1 && bFileShown) p = static_cast<std::int16_t>(p + 6);
  if (iGroup >= 2 && bFindShown) p = static_cast<std::int16_t>(p + 2);
  if (iGroup >= 3 && bInputShown) p = static_cast<std::int16_t>(p + giToolInputCount + 1);
  return p;
}

void sb_AddFileButtons() {
  addGroup(fn_iToolGroupStart(0, false, false, false), 1,
           {{"NEW", "New File", 1},
            {"OPEN", "Open File", 2},
            {"SAVE", "Save File", 3},
            {"Print", "Print", 11},
            {"PREVIEW", "Preview Input File", 4}},
           "FILESEP");
}

void sb_AddFindButtons(bool bFileShown) {
  addGroup(fn_iToolGroupStart(1, bFileShown, false, false), 6, {{"FIND", "Find Input Item", 5}},
           "FINDSEP");
}

void sb_AddInputButtons(bool bFileShown, bool bFindShown) {
  // The tooltips: the group names of tabbed forms 1 on, the physical
  // properties last; ten entries, as the pictures.
  std::array<std::string, kInputPictures> names;
  // names.at throws std::out_of_range once this reaches kInputPictures, since the physical
  // properties need an entry after the last form.
  const std::int16_t formsMax = fn_iFormsMax();
  const auto forms = fn_objForms();
  for (std::int16_t k = 1; k <= formsMax; ++k)
    names.at(static_cast<std::size_t>(k - 1)) = datamodel::trimBlanks(forms->Item(k)->sGroupName);
  // This entry gets a button only when giToolInputCount includes the extra one for property
  // blocks.
  if (formsMax >= 0) names.at(static_cast<std::size_t>(formsMax)) = "Physical Properties";
  std::vector<ButtonSpec> buttons;
  for (std::int16_t k = 1; k <= giToolInputCount; ++k)
    buttons.push_back({"INPUT" + std::to_string(k), names.at(static_cast<std::size_t>(k - 1)),
                       static_cast<std::int16_t>(10 + k)});
  addGroup(fn_iToolGroupStart(2, bFileShown, bFindShown, false), 7, buttons, "INPUTSEP");
}

void sb_AddToolsButtons(bool bFileShown, bool bFindShown, bool bInputShown) {
  addGroup(fn_iToolGroupStart(3, bFileShown, bFindShown, bInputShown), giToolInputCount + 7,
           {{"RUN", "Run", 6},
            {"DIAGRAM", "View Geometry Diagram", 7},
            {"HELP", "Help", 9},
            {"EXIT", "Exit", 10}},
           "TOOLSSEP");
}

void InitToolBar() {
  MainForm& w = window();
  giToolInputCount = static_cast<std::int16_t>(fn_iFormsMax() + (gbHasPropertyBlocks ? 1 : 0));
  const bool bFile = w.MenuChecked("mnuToolbarItem", 0);
  const bool bFind = w.MenuChecked("mnuToolbarItem", 1);
  const bool bInput = w.MenuChecked("mnuToolbarItem", 2);
  const bool bTools = w.MenuChecked("mnuToolbarItem", 3);
  sb_LoadToolbarImages();
  w.Toolbar1->ImageList(&w.ImageList1);
  // This separator is the one item ahead of the groups, which is why their positions start at 2.
  w.Toolbar1->Add(0, "FIRSTSEP", "", controls::tbrSeparator);
  // Each later group is told which earlier ones were added; a flag that didn't match would shift
  // its position.
  if (bFile) sb_AddFileButtons();
  if (bFind) sb_AddFindButtons(bFile);
  if (bInput) sb_AddInputButtons(bFile, bFind);
  if (bTools) sb_AddToolsButtons(bFile, bFind, bInput);
  w.Toolbar1->HelpFile = gsHelpFile;
  w.Toolbar1->HelpContextID = kToolbarHelpContext;
  w.cmdReturnToSIMVO->setVisible(false);
  if (w.trace) w.trace->Add("Toolbar set up from InitToolBar", w.bDebug);
}

// Keys starting with "INPUT" have separate flags for thermal and mechanical input, and the button
// changes only if the call is for the current mode. Other keys always use gbToolEnabled. The flag
// is recorded even without a main window; a slot outside the table is not recorded.
void sb_EnableToolButton(const std::string& sKey, std::int16_t iSlot, bool bEnable,
                         bool bMechanical) {
  MainForm* w = MainForm::current();
  const auto setButton = [&] {
    if (!w) return;
    if (controls::ToolButton* b = w->Toolbar1->Button(sKey)) b->Enabled(bEnable);
  };
  const auto record = [&](auto& table) {
    if (iSlot >= 0 && iSlot < static_cast<std::int16_t>(table.size()))
      table[static_cast<std::size_t>(iSlot)] = bEnable;
  };
  if (sKey.compare(0, 5, "INPUT") != 0) {
    setButton();
    record(gbToolEnabled);
  } else if (bMechanical) {
    record(gbMechToolEnabled);
    if (!gbThermalInputMode) setButton();
  } else {
    record(gbToolEnabled);
    if (gbThermalInputMode) setButton();
  }
}

void sb_InitGenericMenus() {
  MainForm& w = window();
  w.MenuVisible("MechanicalMI", -1, !gbThermalInputMode && fn_bMechLinkActive());
  for (const char* name : {"miGotoMechMode", "miInputSep1", "miSaveCaseAs", "miTransferData2",
                           "miMechExport", "miImportThermal"})
    w.MenuVisible(name, -1, fn_bMechLinkActive());
  w.MenuEnabled("miImportThermal", -1, false);
  // Without property blocks everything below is skipped, including the toolbar ticks.
  if (!gbHasPropertyBlocks) return;
  const char* special = "Menu_Special_Input_ControlArray";
  w.MenuVisible("Menu_Special_Sep", -1, true);
  w.MenuCaption(special, 0, "&Import PSF File");
  w.MenuVisible(special, 0, true);
  w.MenuEnabled(special, 0, true);
  w.MenuLoad(special, 1);
  w.MenuCaption(special, 1, "Import from &SIMVO");
  w.MenuVisible(special, 1, true);
  // A simulator found missing stays off for the session.
  w.MenuEnabled(special, 1, !componentMissing(OutsideComponent::ProcessSimulator));
  w.MenuLoad(special, 2);
  w.MenuCaption(special, 2, "I&mport from Other Package");
  w.MenuVisible(special, 2, true);
  // Stays off unless the generator object can be created below.
  w.MenuEnabled(special, 2, false);
  // From here on a statement that fails is skipped.
  ignoringErrors([&] {
    platform::Ref<platform::Unknown> generator;
    if (platform::failed(platform::createObject(kPSFFileGenerator, generator)) || !generator)
      return;
    w.MenuEnabled(special, 2, true);
    platform::Variant name;
    // If the name can't be read, the entry is still enabled and keeps its general caption.
    if (platform::succeeded(platform::getProperty(generator.get(), "PackageName", name))) {
      const std::string caption =
          "I&mport from " + datamodel::trimBlanks(name.toString().value_or("")) + "...";
      w.MenuCaption("FileImportFromPackage", -1, caption);
      w.MenuCaption(special, 2, caption);
    }
  });
  ignoringErrors([&] {
    w.MenuCaption("HelpAbout", -1, "&About " + gsProgramName + "...");
    w.MenuCaption("HelpProgram", -1, "&" + gsProgramName + " Help Topics");
  });
  ignoringErrors([&] {
    if (!w.bDebug) {
      w.MenuVisible("ViewMonitor", -1, false);
      w.MenuVisible("ViewStructuredStorage", -1, false);
    }
  });
  ignoringErrors([&] { w.MenuVisible("ViewPlateDatabank", -1, gsProgramName == "GIRD"); });
  ignoringErrors([&] {
    // One character per group, '1' meaning shown; an empty setting shows all four. "101" ticks
    // file and input, and leaves tools unticked because its character is missing.
    std::string checks = platform::getProfileString(gsUserINI, gsINISection, "Toolbar1", "");
    if (checks.size() > 255) checks.resize(255);
    if (checks.empty()) checks = "1111";
    for (int i = 0; i <= 3; ++i) {
      w.MenuChecked("mnuToolbarItem", i, false);
      if (static_cast<std::size_t>(i) < checks.size() && checks[static_cast<std::size_t>(i)] == '1')
        w.MenuChecked("mnuToolbarItem", i, true);
    }
  });
}

// Clears only the globals; buttons already on a toolbar keep their state.
void resetToolbarState() {
  giToolInputCount = 0;
  gbToolEnabled.fill(false);
  gbMechToolEnabled.fill(false);
}

}  // namespace keld::app::mainform
