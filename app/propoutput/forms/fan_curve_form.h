#pragma once
// The fan curve window: fan power (Graph1) and static pressure with the
// system resistance (Graph2) against volume flow, the operating point joined
// to both axes, in the unit set of the detailed results window's units list
// as it stands at load. The curves are drawn once per load; a resize only
// moves and sizes the controls. Print sends the window's picture to the
// printer.

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/graph.h"
#include "app/propoutput/fan_curve.h"

namespace keld::app::propoutput {

class frmFanCurve final : public controls::Form {
  Q_OBJECT
 public:
  frmFanCurve();

  controls::Frame* Frame1 = nullptr;
  controls::Graph* Graph1 = nullptr;
  controls::Graph* Graph2 = nullptr;
  controls::CommandButton* cmdPrint = nullptr;
  controls::Label* Label1 = nullptr;

  void cmdPrint_Click();
  void Form_Resize() override;

 protected:
  void Form_Load() override;

 private:
  void DrawPowerCurves(std::int16_t& u);
  void DrawPressureCurves(std::int16_t& u);
  // Frame1, the graphs and the button; Graph1 takes this share of the frame.
  void layout(double graph1Share);
  bool loaded_ = false;
};

// The window, made on first use as a child of the property windows' frame.
frmFanCurve& fanCurveWindow();
bool fanCurveWindowExists();
// Shows it, not modal (the detailed results window's Fan Curve button).
void showFanCurve();
// Deletes it (the frame's end, tests).
void resetFanCurveWindow();

}  // namespace keld::app::propoutput
