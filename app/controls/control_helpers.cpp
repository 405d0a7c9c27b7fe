/*
 * Sizes combo box lists from measured text, switches the main window into a restricted state and
 * fills the hooks through which Qt-free code reaches the desktop. The list width rests on the text
 * measure; the lock works on program-wide state, the flag gbClosingAllForms and the main window's
 * services.
 */
#include "app/controls/control_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/desktop_prompt.h"
#include "app/controls/form.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"

namespace keld::app::controls {

int mlStringLenInControl(const QWidget& control, const std::string& text) {
  return QFontMetrics(control.font()).horizontalAdvance(QString::fromStdString(text));
}

int sb_SetComboDropWidth(ComboBox& combo) {
  int width = 0;
  for (int i = 0; i < combo.count(); ++i)
    width = std::max(width, mlStringLenInControl(combo, combo.List(i)));
  // In pixels: a widest item of 100 and a scroll bar of 16 give 100 + 2 + 16 + 4 = 122.
  width += 2;
  int scrollBar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
  if (scrollBar != 0) width += scrollBar + 4;
  combo.view()->setMinimumWidth(width);
  return width;
}

void sb_LockForPropertyInput() {
  gbClosingAllForms = true;
  // The forms are gathered before the first is unloaded, so the loop does not depend on what
  // unloading does to the numbering in Forms.
  std::vector<QWidget*> others;
  for (int i = 1; i < Forms::Count(); ++i)
    others.push_back(Forms::Item(i));
  for (QWidget* w : others)
    if (auto* form = qobject_cast<Form*>(w)) form->Unload(vbFormCode);
  gbClosingAllForms = false;
  MainWindowServices& main = MainForm();
  for (const std::string& key : main.ToolButtonKeys())
    main.ToolButtonEnabled(key, false);
  for (const auto& [name, index] : main.MenuItems()) {
    if (main.MenuCaption(name, index) == "-") continue;
    bool keep =
        name == "MenuFile" || name == "FileSave" || name == "FileSaveAs" || name == "FileExit";
    main.MenuEnabled(name, index, keep);
  }
}

void installWidgetServices() {
  installDesktopPrompt();
  pendingEventsRunner() = [] { DoEvents(); };
}

}  // namespace keld::app::controls
