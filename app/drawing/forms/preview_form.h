#pragma once
// The setting-plan preview frmPreview ("Exchanger Diagram"): a thin view of
// the plan's logic (app/drawing/setting_plan.h) with the picture box
// picSystem, kept square, and the buttons Close and Redraw at the bottom
// right. Nothing in the program opens it: a caller reaches it through its
// one global instance, gfrmPreview(), and its public operations. The plan is
// read and drawn anew at load, at each resize and when a paint finds the
// inputs changed; Print asks the printer through the common dialog and
// prints the plan as a centred square; Copy puts it on the clipboard.

#include <functional>
#include <memory>

#include "app/controls/common_dialog.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/drawing/setting_plan.h"

namespace keld::app::drawingforms {

class PictureBoxTarget;

class frmPreview : public controls::Form {
  Q_OBJECT
 public:
  explicit frmPreview(QWidget* parent = nullptr);
  ~frmPreview() override;

  drawing::SettingPlan& plan() { return plan_; }
  // The plan into picSystem (sb_Draw with this window).
  Q_INVOKABLE void sb_Draw();
  Q_INVOKABLE void cmdRedraw_Click();
  Q_INVOKABLE void sb_Redraw();
  Q_INVOKABLE void sb_PrintDiagram();
  Q_INVOKABLE void sb_CopyDiagram();

  // The common dialog the print asks: the main window's when set, else the
  // window's own.
  void setCommonDialog(controls::CommonDialog* dialog) { dialog_ = dialog; }
  // The main window's Diagram menu, shown while the window is active.
  static void setDiagramMenu(std::function<void(bool visible)> show);
  // The inner size in twips.
  int ScaleWidth() const;
  int ScaleHeight() const;

  controls::PictureBox* picSystem = nullptr;
  controls::CommandButton* cmdClose = nullptr;
  controls::CommandButton* cmdRedraw = nullptr;

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* event) override;

 private:
  void showMenu(bool visible);
  drawing::SettingPlan plan_;
  std::unique_ptr<PictureBoxTarget> target_;
  controls::CommonDialog ownDialog_;
  controls::CommonDialog* dialog_ = nullptr;
  bool laying_ = false;
};

// The window's one global instance, made at first use.
frmPreview& gfrmPreview();
// Ends the instance (the program's end and the tests).
void unloadPreview();

}  // namespace keld::app::drawingforms
