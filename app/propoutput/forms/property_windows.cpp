/*
 * Builds the spreadsheet and plot windows that the property tables ask for and installs the
 * callbacks through which they ask. The tables hold only a view pointer; two registries, one for
 * each kind of window, map that address back to its form. An entry is made when the window is
 * created and goes when the form is destroyed, so a lookup can give null at any time.
 * installPropertyWindows has to run before the tables use the callbacks, and resetPropertyWindows
 * undoes it.
 */
#include "app/propoutput/forms/property_windows.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>

#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/propoutput/forms/fan_curve_form.h"
#include "app/propoutput/forms/plotter_form.h"
#include "app/propoutput/forms/vran_spread_form.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_utils.h"
#include "app/results/menu/results_menu.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::propoutput {

namespace {

// The callbacks read the frame here at call time instead of capturing it; the QPointer turns null
// once the frame is destroyed, and they then take their frameless path.
QPointer<controls::MdiForm>& frame() {
  static QPointer<controls::MdiForm> f;
  return f;
}

// The open windows by the view the tables hold.
std::map<const void*, QPointer<fVranSpread>>& windows() {
  static std::map<const void*, QPointer<fVranSpread>> w;
  return w;
}

std::map<const void*, QPointer<fPlotterControl>>& plotWindows() {
  static std::map<const void*, QPointer<fPlotterControl>> w;
  return w;
}

// The window deletes itself once the events in progress are done.
void discard(controls::Form* w) {
  // Null is accepted, so unloadWindow can pass on a failed plot lookup unchecked.
  if (w && w->Loaded()) w->Unload(controls::vbFormCode);
}

fPlotterControl* plotWindowOf(const void* view) {
  auto it = plotWindows().find(view);
  return it == plotWindows().end() ? nullptr : it->second.data();
}

// Enters a new window of either kind under the view the tables hold.
template <class W, class View> View* entered(W* w, View* view,
                                               std::map<const void*, QPointer<W>>& registry) {
  // The registry must outlive the window, since the handler below keeps a reference to it; both
  // callers pass a function-local static.
  registry[view] = w;
  // By the time this runs the form's own members are gone, so the view serves only as a key and
  // must not be dereferenced.
  QObject::connect(w, &QObject::destroyed, [view, &registry] {
    registry.erase(view);
    forgetPropertyWindow(view);
  });
  return view;
}

}  // namespace

fVranSpread* spreadWindowOf(const void* view) {
  auto it = windows().find(view);
  return it == windows().end() ? nullptr : it->second.data();
}

void installPropertyWindows(controls::MdiForm* f) {
  frame() = f;
  PropertyWindowSeam& seam = propertyWindowSeam();
  seam.newSpreadWindow = [](std::int16_t maxCols, std::int16_t maxRows, std::int16_t width0,
                            std::int16_t units) -> ResultsSpreadWindow* {
    auto* w = new fVranSpread;
    // The stream tables of a run: a run and a case change close them.
    w->Tag = "4";
    w->SSMaxCols(maxCols);
    w->SSMaxRows(maxRows);
    w->WidthColumn0(width0);
    w->UNITS(units);
    // Without a frame the window gets no parent and stays top-level.
    if (controls::MdiForm* mdi = frame().data()) mdi->addChild(w);
    return entered(w, &w->view(), windows());
  };
  seam.newPlotWindow = []() -> PlotWindowView* {
    auto* w = new fPlotterControl;
    w->Tag = "4";
    if (controls::MdiForm* mdi = frame().data()) mdi->addChild(w);
    return entered(w, &w->view(), plotWindows());
  };
  seam.showSpreadWindow = [](ResultsSpreadWindow* view) {
    if (fVranSpread* w = spreadWindowOf(view)) w->Show();
  };
  seam.unloadWindow = [](void* view) {
    // The address does not tell its kind, so the spreadsheet registry is tried first.
    if (fVranSpread* w = spreadWindowOf(view)) discard(w);
    else discard(plotWindowOf(view));
  };

  PropOutputHost& host = propOutputHost();
  host.mainScaleWidth = [] {
    controls::MdiForm* mdi = frame().data();
    return mdi ? controls::Screen::toTwipsX(mdi->centralWidget()->width()) : controls::Screen::Width();
  };
  host.mainScaleHeight = [] {
    controls::MdiForm* mdi = frame().data();
    return mdi ? mdi->ScaleHeight() : controls::Screen::Height();
  };
  // Handlers run inside this call and may close windows, so a form pointer fetched before it may
  // be stale afterwards.
  host.pendingEventsRunner = [] { QApplication::processEvents(); };
  host.message = [](const std::string& text) {
    platform::messageBox(text, gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                         platform::kMbOk);
  };
  resultsWindowServices().frmFanCurve = [] { showFanCurve(); };
}

namespace {

template <class W> void deleteAll(std::map<const void*, QPointer<W>>& registry) {
  // Deleting a window erases its entry through the destroyed handler, which would invalidate an
  // iterator over the registry itself; hence the copy.
  auto open = registry;
  for (auto& [view, w] : open) {
    if (!w) continue;
    if (w->Loaded()) w->Unload(controls::vbFormCode);
    // The subwindow owns the form as its child, so deleting it deletes both.
    if (QMdiSubWindow* sub = w->subWindow()) delete sub;
    else delete w.data();
  }
  registry.clear();
}

}  // namespace

fPlotterControl* plotWindowOfView(const void* view) { return plotWindowOf(view); }

void resetPropertyWindows() {
  deleteAll(windows());
  deleteAll(plotWindows());
  resetFanCurveWindow();
  propertyWindowSeam() = {};
  propOutputHost() = {};
  frame() = nullptr;
}

}  // namespace keld::app::propoutput
