/*
 * Adapts the generic main window to this program by setting menu entries, toolbar slots and layout
 * numbers through MainForm(), which each menu function fetches anew. Two callbacks, the tool
 * button's text setter and the diagram window, are kept in function-local statics and installed
 * from outside. Until they are installed, the button call does nothing and the diagram call shows
 * a message.
 */
#include "app/util/services/special_menus.h"

#include <utility>

#include "app/inputaccess/lookup/materials.h"
#include "app/util/case_shape.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {


namespace {

using TextSetter = std::function<void(const std::string&, const std::string&)>;
// Returned by reference, so the same accessor serves for calling the setter and for replacing it.
// The static is built on first use, which makes it independent of the start-up order of other
// source files.
TextSetter& toolButtonText() {
  static TextSetter setter;
  return setter;
}
std::function<void()>& exchDiagram() {
  static std::function<void()> show;
  return show;
}

// Index 0 is taken to exist already; a higher index is loaded first, before its caption and
// visibility are set.
void entry(const std::string& name, int index, const std::string& caption, bool visible) {
  MainWindowServices& m = MainForm();
  if (index > 0) m.MenuLoad(name, index);
  m.MenuCaption(name, index, caption);
  m.MenuVisible(name, index, visible);
}

}  // namespace

void BuildSpecialMenus() {
  MainWindowServices& m = MainForm();
  m.MenuVisible("FileImportFromSimvo", 0, true);
  m.MenuEnabled("FileImportFromSimvo", 0, true);
  m.MenuVisible("FileImportFromPackage", 0, true);
  // Copies the state that Input entry 2 has at this moment; a later change of that entry is not
  // followed here.
  m.MenuEnabled("FileImportFromPackage", 0, m.MenuEnabled("Menu_Special_Input_ControlArray", 2));
  m.MenuCaption("ViewDiagram", 0, "Process &Diagram");
  m.MenuLoad("RunCalcAll", 1);
  m.MenuCaption("RunCalcAll", 1, "&Check Data Only");
  m.MenuVisible("RunCalcAll", 1, false);
  m.MenuLoad("RunCalcAll", 2);
  m.MenuCaption("RunCalcAll", 2, "Check &Heat Load");
  m.MenuVisible("RunCalcAll", 2, false);
  static const char* const kResults[] = {"Results &Summary", "&Full Results",
                                         "&Graphical Results", "-",
                                         "&Word Spec Sheet",  "&API Spec Sheet",
                                         "-",                 "Se&tting Plan",
                                         "Budget &Cost"};
  m.MenuCaption("op_Results", 0, kResults[0]);
  // Entry 0 exists and is only renamed above. The loop bound 8 goes with the nine captions in
  // kResults, so a caption added there needs both loops extended.
  for (int i = 1; i <= 8; ++i) {
    m.MenuLoad("op_Results", i);
    m.MenuCaption("op_Results", i, kResults[i]);
  }
  for (int i = 1; i <= 8; ++i) m.MenuVisible("op_Results", i, true);
  m.MenuVisible("op_Strm_Prop", 0, true);
  m.MenuVisible("op_Strm_Composition", 0, false);
  m.MenuVisible("op_Strm_Thx", 0, true);
  m.MenuVisible("op_Prop_Sep", 0, true);
  m.MenuVisible("Menu_Special_Sep", 0, true);
  entry("Menu_Special_Input_ControlArray", 3, "-", true);
  m.MenuEnabled("Menu_Special_Input_ControlArray", 3, true);
  entry("Menu_Special_Input_ControlArray", 4, "API Inp&ut", true);
  m.MenuEnabled("Menu_Special_Input_ControlArray", 4, true);
}

TextSetter setToolButtonTextSetter(TextSetter setter) {
  // Hands back the previous setter, so a caller can restore it afterwards; an empty setter
  // uninstalls it.
  return std::exchange(toolButtonText(), std::move(setter));
}

void sb_SetDiagramButton() {
  if (toolButtonText()) toolButtonText()("DIAGRAM", "Process Diagram");
}

std::function<void()> setExchDiagramWindow(std::function<void()> show) {
  return std::exchange(exchDiagram(), std::move(show));
}

bool exchDiagramWindowInstalled() { return static_cast<bool>(exchDiagram()); }

void sb_ShowExchDiagram() {
  if (exchDiagram()) {
    exchDiagram()();
    return;
  }
  platform::messageBox("The exchanger diagram window is not in this build.", gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

void sb_EnableInputMenus67() {
  MainWindowServices& m = MainForm();
  // A calculation type of 1 or less disables both forms, 2 or more enables them. Menu entry and
  // toolbar slot get the same value so that they cannot disagree.
  const bool enabled = giCalcType >= 2;
  m.MenuEnabled("Menu_Input_ControlArray", 6, enabled);
  m.sb_EnableToolButton("INPUT6", 16, enabled, false);
  m.MenuEnabled("Menu_Input_ControlArray", 7, enabled);
  m.sb_EnableToolButton("INPUT7", 17, enabled, false);
  // Runs whether the forms were enabled or disabled.
  sb_FillMaterialEnumerations();
}

void sb_ClearSpecialFlag() { gbHas600Records = false; }

void sb_SpecialTabSize(std::int16_t& first, std::int16_t& second, std::int16_t record,
                       std::int16_t unused) {
  (void)unused;
  first = 2;
  second = 0;
  // Record 700 still gets 2; 701 is the first to get 20.
  if (record > 700) first = 20;
}

void sb_SpecialInputEvent(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void sb_SpecialItemHook(long, long, long, long, long, long) {}
void sb_SpecialTabHook(std::int16_t, long, long, long) {}
void sb_SpecialInitHook(long) {}
std::int16_t fn_vSpecialReadHook(long, long, long, long) { return 0; }

}  // namespace keld::app
