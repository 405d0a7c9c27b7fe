#pragma once
// What this program adds to the generic main window, tabbed input forms and
// input-file reader: its menu entries and captions, the diagram button, the
// enabling of input forms 6 and 7, the inlet-distribution flag's clear, the tabbed
// form's layout numbers, and the hooks the generic code calls (which do
// nothing in this program). They act on the main window through
// MainWindowServices.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app {

// The Run, Output, View, File and Input menus' entries of this program.
void BuildSpecialMenus();
// Tooltip and description of the toolbar's "DIAGRAM" button ("Process
// Diagram"); the main window installs the setter, a toolbar without the
// button is left alone.
void sb_SetDiagramButton();
std::function<void(const std::string& key, const std::string& text)> setToolButtonTextSetter(
    std::function<void(const std::string& key, const std::string& text)> setter);
// Loads and shows the exchanger diagram window, or brings it to the front;
// the drawings install it. Until then it says through the prompt that the
// window is missing.
void sb_ShowExchDiagram();
std::function<void()> setExchDiagramWindow(std::function<void()> show);
// Whether an exchanger diagram window is installed.
bool exchDiagramWindowInstalled();
// Input forms 6 and 7 enabled in a checking or simulation case, disabled in
// a design case (menu entries and toolbar slots 16 and 17); then the
// materials (once per databank load).
void sb_EnableInputMenus67();
// Clears the inlet-distribution flag (gbHas600Records).
void sb_ClearSpecialFlag();
// first = 2 (20 for records above 700), second = 0.
void sb_SpecialTabSize(std::int16_t& first, std::int16_t& second, std::int16_t record,
                       std::int16_t unused);

// The hooks; they do nothing here.
void sb_SpecialInputEvent(std::int16_t form, std::int16_t a, std::int16_t b, std::int16_t c);
void sb_SpecialItemHook(long a, long b, long c, long d, long e, long f);
void sb_SpecialTabHook(std::int16_t form, long a, long b, long c);
void sb_SpecialInitHook(long a);
// An empty value, which the reader takes as 0.
std::int16_t fn_vSpecialReadHook(long a, long b, long c, long d);

}  // namespace keld::app
