#pragma once
// The wait window: a picture and a one-line message; its width follows the
// message. The caller centres it, shows it and unloads it when done.

#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::forms {

class frmMsg : public controls::Form {
  Q_OBJECT
 public:
  explicit frmMsg(QWidget* parent = nullptr);
  // Shows the text and sets the width: the label's left, the text's width
  // in the window's font and 240 twips.
  void SetMessage(const std::string& text);

  controls::Label* Image1;
  controls::Label* lblMessage;

 private:
  void fitHeightToFont();
};

}  // namespace keld::app::forms
