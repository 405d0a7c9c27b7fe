#pragma once
// The print-files dialog "Printer Output Files": the case's output files to
// print, each ticked file a print document of its own.

#include <string_view>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::textoutput {

class PRFILES final : public controls::Form {
  Q_OBJECT
 public:
  explicit PRFILES(QWidget* parent = nullptr);

  controls::Frame* Frame1;
  controls::CheckBox* ckb_vdu;
  controls::CheckBox* ckb_lp;
  controls::CheckBox* ckb_tt;
  controls::CheckBox* ckb_pp;
  controls::CheckBox* ckb_ew;
  controls::CommandButton* cmd_OK;
  controls::CommandButton* cmd_Cancel;

  void cmd_OK_Click();
  void cmd_Cancel_Click();
  // Prints an opened file's text and ends the document; always true.
  bool fn_ReadAndPrintFile(std::string_view text);

 protected:
  void Form_Load() override;
};

// Shows the dialog modally (the main window's Print without a printing child).
void showPrintFiles(QWidget* owner);

}  // namespace keld::app::textoutput
