#pragma once
// The Find dialog of the text viewer: the viewer presets sFindText, shows it
// modally and reads bCancelled and sFindText after it closes; the options
// stay between openings. One instance for the whole program (frmFindDialog).

#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::forms {

class frmFind : public controls::Form {
  Q_OBJECT
 public:
  explicit frmFind(QWidget* parent = nullptr);

  std::string sFindText;
  bool bMatchCase = false;
  bool bWholeWord = false;
  bool bCancelled = false;

  controls::Label* Label1;
  controls::TextBox* Text1;
  controls::CheckBox* chkCase;
  controls::CheckBox* chkWhole;
  controls::CommandButton* cmdFind;
  controls::CommandButton* cmdcancel;

  void Text1_Change();
  void chkCase_Click();
  void chkWhole_Click();
  void cmdFind_Click();
  void cmdcancel_Click();

 protected:
  void Form_Load() override;
  void changeEvent(QEvent* event) override;

 private:
  void fitTextToFont();
};

// The program's one Find dialog (made on first use).
frmFind& frmFindDialog();
// Deletes it (tests, the program's end); the next use starts afresh.
void closeFindDialog();

}  // namespace keld::app::forms
