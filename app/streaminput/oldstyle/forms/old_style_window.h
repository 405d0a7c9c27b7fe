#pragma once
// The old-style stream property window fPPP, a child of the main window's
// MDI area: a thin view over OldStyleProperties (app/streaminput/oldstyle).

#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/tab_strip.h"
#include "app/streaminput/oldstyle/old_style_form.h"

namespace keld::app::oldstyleforms {

class fPPP : public controls::Form {
  Q_OBJECT
 public:
  explicit fPPP(QWidget* parent = nullptr);

  controls::CommandButton *bOk, *bApply, *bCancel, *Com_Help, *Com_AddStream, *Com_DeleteStream,
      *Com_AddPressure, *Com_DelPressure, *Com_PropertyTable, *Com_Advanced, *Com_OutputCode;
  controls::TabStrip* ssTab_Streams;
  controls::PanelFrame* SSPanel1;
  controls::TextBox *tbName, *tbRefPress;
  controls::ComboBox *ddlPhase, *ddlDataSource, *ddlCode, *ddlUnits;
  controls::Label *lCode, *lRefPressUnits, *Label1, *Label2, *Label3, *Label4, *Label6;
  controls::CheckBox* cbPressDep;

  OldStyleProperties form;
  // The load refused the case (more data sets than the form holds).
  bool refused = false;

  void showFields();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Activate() override;
  void Form_Deactivate() override;

 private:
  void arrange();
  bool syncing_ = false;
};

// Installs the window as the Input menu's old-style property input (shown
// in the given frame's MDI area).
void installOldStyleProperties(controls::MdiForm* frame);
// The loaded window, or null.
fPPP* oldStylePropertiesWindow();

}  // namespace keld::app::oldstyleforms
