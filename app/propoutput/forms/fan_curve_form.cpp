/*
 * Draws two fan graphs once, while the window loads, and afterwards only moves the controls about.
 * Form_Load builds the controls, takes the unit set from the detailed results window, and has each
 * point set passed to the chart by drawGraph. Form_Resize repeats the layout with a larger share
 * for the upper graph. The single window is held through a QPointer, which turns null by itself
 * when the window is destroyed, so the functions at the end can make it again.
 */
#include "app/propoutput/forms/fan_curve_form.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <exception>

#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/propoutput/spread_utils.h"
#include "app/results/forms/result_windows.h"
#include "app/util/services/case_names.h"

namespace keld::app::propoutput {

namespace {

using resultforms::frmKELDOut;

QPointer<frmFanCurve>& instance() {
  static QPointer<frmFanCurve> w;
  return w;
}

// The units list of the detailed results window, as a position (-1 without
// the window or a selection).
int detailedResultsUnitsIndex() {
  if (!resultforms::keldOutExists()) return -1;
  const frmKELDOut& out = resultforms::keldOut();
  if (!out.Loaded() || !out.cmbUnits) return -1;
  // The choice counts from 1 and fanCurveUnitSet adds the 1 back: choice 2 travels as position 1
  // and becomes set 2. The -1 of the returns above becomes 0, which is outside 1 to 3 and so gives
  // set 1.
  return out.unitsChosen() - 1;
}

// A unit table outside its bounds, or a chart refusing a value, is told in
// the property windows' box; the window shows what was drawn before.
template <class F> void guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    showPropOutputMessage(e.what());
  }
}

// One graph from its point sets: the settings the window gives both graphs,
// then the sets point by point.
void drawGraph(controls::Graph& g, const FanCurveGraph& data, bool pressure) {
  g.DrawMode(controls::gphBlit);
  g.Property(52, 1.0);
  g.Property(8, data.xTitle);
  g.Property(57, data.yTitle);
  g.Property(58, 1.0);
  if (pressure) g.Property(99, 80.0);
  g.Property(2, 0.0);
  g.Property(67, double(data.sets.size()));
  g.Property(66, double(kFanCurvePoints));
  for (std::size_t s = 0; s < data.sets.size(); ++s) {
    const FanCurveSet& set = data.sets[s];
    const int number = int(s) + 1;
    // The chart numbers sets and points from 1, the vectors from 0.
    g.Property(102, number);
    if (!set.legend.empty()) g.Property(169, number, set.legend);
    // The colour addresses the set the current point names.
    g.Property(101, number);
    g.Property(13, set.colour);
    g.Property(98, set.lineStyle);
    for (int p = 1; p <= kFanCurvePoints; ++p) {
      const FanCurvePoint& point = set.points[std::size_t(p - 1)];
      // Property 101 last held the set number for the colour, so the point has to be named again
      // before its values are written.
      g.Property(101, p);
      g.Property(117, point.x);
      // A point left out still gets its x and keeps its number among the twelve; its placeholder y
      // of 0 is not sent to the chart.
      if (point.leftOut)
        g.Property(32, 1.0);
      else
        g.Property(41, point.y);
    }
  }
}

}  // namespace

frmFanCurve::frmFanCurve() {
  Tag = "2";  // the run's fan curve goes with the detailed results
}

void frmFanCurve::Form_Load() {
  // Keeps Form_Resize from running its layout while the size is set below and the controls are
  // still being made.
  loaded_ = false;
  Frame1 = new controls::Frame(this);
  Frame1->setObjectName("Frame1");
  Graph1 = new controls::Graph(this);
  Graph1->setObjectName("Graph1");
  Graph2 = new controls::Graph(this);
  Graph2->setObjectName("Graph2");
  cmdPrint = new controls::CommandButton("&Print", this);
  cmdPrint->setObjectName("cmdPrint");
  Label1 = new controls::Label(this);
  Label1->setObjectName("Label1");
  for (QWidget* w :
       {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Graph1), static_cast<QWidget*>(Graph2),
        static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(Label1)})
    w->hide();
  connect(cmdPrint, &controls::CommandButton::Click, this, [this] { cmdPrint_Click(); });
  Caption("Fan Curve");

  controls::Form::Top(350);
  controls::Form::Left(300);
  controls::Form::Width(10000);
  controls::Form::Height(9400);
  layout(0.3);
  Label1->Left(Frame1->Left());
  Label1->Top(cmdPrint->Top() + 100);
  Label1->Width(Frame1->Width() - cmdPrint->Width() - 100);
  Label1->Caption(fanCurveFileCaption());

  std::int16_t u = fanCurveUnitSet(detailedResultsUnitsIndex());
  DrawPowerCurves(u);
  u = fanCurveUnitSet(detailedResultsUnitsIndex());
  DrawPressureCurves(u);
  // Drawing is asked for only after both graphs have been given their points, and before they are
  // shown.
  Graph1->Property(21, controls::gphDraw);
  Graph2->Property(21, controls::gphDraw);

  Frame1->show();
  Graph1->show();
  Graph2->show();
  Graph1->raise();
  Graph2->raise();
  cmdPrint->show();
  Label1->show();
  loaded_ = true;
}

void frmFanCurve::DrawPowerCurves(std::int16_t& u) {
  guarded([&] { drawGraph(*Graph1, fanPowerCurves(u), false); });
}

void frmFanCurve::DrawPressureCurves(std::int16_t& u) {
  guarded([&] { drawGraph(*Graph2, fanPressureCurves(u), true); });
}

void frmFanCurve::layout(double graph1Share) {
  const int width = controls::Form::Width(), height = controls::Form::Height();
  // The frame is placed first because all else is measured from it. With a form height of 9400 and
  // a share of 0.3, the frame is 8500 high, Graph1 2550, and Graph2 starts at 2850 with a height
  // of 5550.
  Frame1->Move(100, 100, width - 300, height - 900);
  const int g1Top = Frame1->Top() + 100;
  const int g1Width = Frame1->Width() - 200;
  const int g1Height = int(double(Frame1->Height()) * graph1Share);
  frmKELDOut::placeTwips(Graph1, Frame1->Left(), g1Top, g1Width, g1Height);
  const int g2Top = g1Height + Frame1->Top() + 200;
  frmKELDOut::placeTwips(Graph2, Frame1->Left(), g2Top, g1Width,
                         Frame1->Height() + Frame1->Top() - g2Top - 200);
  cmdPrint->Width(900);
  cmdPrint->Height(350);
  cmdPrint->Left(Frame1->Left() + Frame1->Width() - cmdPrint->Width());
  cmdPrint->Top(Frame1->Top() + Frame1->Height() + 50);
}

void frmFanCurve::Form_Resize() {
  // Before loading the control pointers are still null, and a minimized size would give the layout
  // nothing useful to work from.
  if (!loaded_ || WindowState() == controls::vbMinimized) return;
  if (controls::MdiForm* main = resultforms::resultFormsFrame();
      main && main->WindowState() == controls::vbMinimized)
    return;
  layout(0.4);
  Label1->Left(Frame1->Left());
  Label1->Top(cmdPrint->Top() + 100);
}

void frmFanCurve::cmdPrint_Click() {
  guarded([&] {
    controls::PrintForm(*this, controls::Printer::current(), caseDocumentName("fan curve"),
                        gsCaseFolder);
  });
}

frmFanCurve& fanCurveWindow() {
  QPointer<frmFanCurve>& w = instance();
  if (!w) {
    w = new frmFanCurve();
    // Without a frame the window has no parent and stands alone.
    if (controls::MdiForm* frame = resultforms::resultFormsFrame()) frame->addChild(w.data());
  }
  return *w;
}

bool fanCurveWindowExists() { return !instance().isNull(); }

void showFanCurve() {
  frmFanCurve& w = fanCurveWindow();
  w.Show();
  w.setFocus();
}

void resetFanCurveWindow() {
  frmFanCurve* f = instance().data();
  if (!f) return;
  // Unload must leave the object alive, as f is used again below. Deleting the subwindow deletes
  // the form inside it too, so just one of the two is deleted.
  f->Unload(controls::vbFormCode);
  if (QMdiSubWindow* sub = f->subWindow())
    delete sub;
  else
    delete f;
}

}  // namespace keld::app::propoutput
