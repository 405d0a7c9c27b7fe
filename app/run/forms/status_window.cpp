/*
 * Builds the status window's labels and its read-only progress box anew on each load, so callers
 * must load the form before they use its control pointers.
 */
#include "app/run/forms/status_window.h"

#include "app/util/program_state.h"

namespace keld::app::runforms {

namespace {

controls::Label* label(QWidget* parent, const char* name, const char* caption, int left, int top,
                       int width) {
  auto* l = new controls::Label(caption, parent);
  l->setObjectName(name);
  l->Move(left, top, width, 255);
  return l;
}

}  // namespace

Status::Status() { setObjectName("Status"); }

void Status::Form_Load() {
  Label2 = label(this, "Label2", "Status:", 120, 120, 735);
  lab_Progress = label(this, "lab_Progress", "Writing Input File...", 960, 120, 6300);
  Label3 = label(this, "Label3", "File:", 120, 435, 735);
  Lab_FileName = label(this, "Lab_FileName", "", 960, 435, 6300);
  lblProgress = label(this, "lblProgress", "", 120, 750, 7140);
  txtProgress = new controls::MultiLineTextBox(this);
  txtProgress->setObjectName("txtProgress");
  txtProgress->Locked(true);
  // The box spans 120 to 7260, the same right edge as the captions (960 + 6300).
  txtProgress->Move(120, 1065, 7140, 1635);
  // Qt does not show children added to an already visible parent by itself; only direct children
  // are shown, leaving the box's inner widgets to manage themselves.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->show();
  Caption(gsProgramName);
  Move(0, 0, 7545, 3255);
}

}  // namespace keld::app::runforms
