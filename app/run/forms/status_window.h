#pragma once
// The run's status window: the progress box txtProgress, where the run
// preparation's lines and the engine's status texts collect, the step,
// file and progress captions. It is loaded the first time it is referenced
// and stays loaded until the user closes it or the run unloads it; closing
// it discards its text.

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/multi_line_text_box.h"

namespace keld::app::runforms {

class Status final : public controls::Form {
  Q_OBJECT
 public:
  Status();
  // The controls, made by each load.
  controls::MultiLineTextBox* txtProgress = nullptr;
  controls::Label* Label2 = nullptr;
  controls::Label* lab_Progress = nullptr;
  controls::Label* Label3 = nullptr;
  controls::Label* Lab_FileName = nullptr;
  controls::Label* lblProgress = nullptr;

 protected:
  void Form_Load() override;
};

}  // namespace keld::app::runforms
