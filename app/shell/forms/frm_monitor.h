#pragma once
// The form monitor: a small tool window, kept on top, with one row per input
// form of the case and a coloured marker that says whether the form has
// required data in the current mode and whether any of it is missing. A
// click on a row opens that form. The strip across the top is the window's
// title bar for dragging; its left square pops up the monitor's menu.

#include <QPoint>
#include <functional>
#include <vector>

#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/shell/form_monitor.h"

namespace keld::app::shellforms {

// The filled marker of a row.
class Shape : public controls::Control<QWidget> {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr);
  // One of the sixteen standard colours by number.
  std::int16_t FillColor() const { return fillColor_; }
  void FillColor(std::int16_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int16_t fillColor_ = 0;
};

struct MonitorServices {
  // The rows with their captions and colours; the form monitor's rows of
  // the current case by default.
  std::function<std::vector<MonitorRow>()> rows;
  // Opens tabbed form Index as the Input menu does.
  std::function<void(std::int16_t Index)> openTabbedForm;
  // Opens the physical-property input.
  std::function<void()> openProperties;
  // Pops up the monitor's menu at a point of the screen.
  std::function<void(QPoint screen)> popupMenu;
};

class frmMonitor : public controls::Form {
  Q_OBJECT
 public:
  explicit frmMonitor(MonitorServices services, QWidget* parent = nullptr);

  controls::PictureBox* Image1;
  controls::Label* lblFormName0;
  Shape* Shape10;
  controls::ControlArray<controls::Label> lblFormName;
  controls::ControlArray<Shape> Shape1;

  void Form_Activate() override;
  void Form_Resize() override;
  // Mouse handlers of the strip; x and y in twips of the strip.
  void Image1_MouseDown(int button, int shift, float x, float y);
  void Image1_MouseMove(int button, int shift, float x, float y);
  void Image1_MouseUp(int button, int shift, float x, float y);
  void lblFormName_Click(int Index);

  // Whether the window is kept above all others; neither moves nor sizes it.
  bool Topmost() const;
  void Topmost(bool value);
  // The rows made by the load (the tabbed forms and the property row).
  int rowCount() const { return rowCount_; }

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshRows();
  MonitorServices services_;
  int rowCount_ = 1;
  // Where a drag of the strip began, twips; both 0 when none is under way.
  float dragX_ = 0, dragY_ = 0;
};

}  // namespace keld::app::shellforms
