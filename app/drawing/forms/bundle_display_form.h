#pragma once
// The tube-pass layout window frmBundleDisplay: a thin view of the layout
// logic (app/drawing/bundle_display.h). Its controls show the logic's control
// state after every event; the drawing goes onto the picture box TubeLayout
// through a drawing surface. One window for the program, modeless, without
// owner; it is made when the bundle check opens it and ends when it closes.

#include <array>
#include <memory>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/drawing/bundle_display.h"

namespace keld::app::drawingforms {

// The drawing surface of a picture box.
class PictureSurface : public drawing::DrawingSurface {
 public:
  explicit PictureSurface(controls::PictureBox& box) : box_(box) {}
  // Runs before a new scale is set (the window places the box first).
  std::function<void()> beforeScale;
  void setScale(float left, float top, float width, float height) override;
  void cls() override { box_.Cls(); }
  void line(float x1, float y1, float x2, float y2, drawing::Colour c) override {
    box_.Line(x1, y1, x2, y2, c);
  }
  void box(float x1, float y1, float x2, float y2, drawing::Colour c) override {
    box_.Box(x1, y1, x2, y2, c, false);
  }
  void filledBox(float x1, float y1, float x2, float y2, drawing::Colour c) override {
    box_.Box(x1, y1, x2, y2, c, true);
  }
  void circle(float x, float y, float r, drawing::Colour c) override { box_.Circle(x, y, r, c); }
  void setFillStyle(int style) override { box_.FillStyle(style); }
  void setFillColour(drawing::Colour c) override { box_.FillColor(c); }
  void setDrawStyle(int style) override { box_.DrawStyle(style); }
  drawing::Colour foreColour() const override { return box_.ForeColor(); }
  void refresh() override { box_.Refresh(); }

 private:
  controls::PictureBox& box_;
};

class frmBundleDisplay : public controls::Form {
  Q_OBJECT
 public:
  frmBundleDisplay();
  ~frmBundleDisplay() override;
  drawing::BundleDisplay& logic() { return *logic_; }
  // Shows the logic's control state.
  void sync();

  controls::Frame* SSPanel1 = nullptr;
  controls::PictureBox* TubeLayout = nullptr;
  controls::Frame* Pass_Choice = nullptr;
  controls::Label* Label1 = nullptr;
  controls::Label* Fin_Indicator = nullptr;
  controls::Label* Fin_Number = nullptr;
  controls::CommandButton* Applybutton = nullptr;
  controls::CommandButton* OKButton = nullptr;
  controls::CommandButton* CancelButton = nullptr;
  controls::CommandButton* HelpButton = nullptr;
  controls::CommandButton* cmdClear = nullptr;
  std::array<controls::OptionButton*, 50> Pass_Chosen{};
  std::array<controls::Label*, 52> lblTubesPerPass{};
  std::array<controls::Label*, 6> lblBundDim{};
  std::array<controls::Label*, 6> lblPassInformation{};

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_LostFocus() override;

 private:
  template <class F> void run(F&& handler) {
    handler();
    sync();
  }
  std::unique_ptr<PictureSurface> surface_;
  std::unique_ptr<drawing::BundleDisplay> logic_;
  bool closingFromLogic_ = false;
};

// Opens the layout window or repaints the open one at once (the bundle
// check's seam).
void showBundleLayoutWindow();
// The open layout window, or null.
frmBundleDisplay* bundleLayoutWindow();
// Fills the drawings' seams of the bundle check and the special menus; the
// diagram goes into the host's frame and registers with it.
struct DiagramHost;
void installDrawingWindows(const DiagramHost& host);
void uninstallDrawingWindows();
// The main window's page set-up command: one drawing class for the run,
// whose PrinterMargins gets the main window's margins (left, right, top,
// bottom) and shows the page set-up dialog.
void FilePageSetup_Click();

}  // namespace keld::app::drawingforms
