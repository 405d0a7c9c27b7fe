/*
 * Keeps the single design window and the services it runs with in one static place that every
 * function here shares. Installing must come before the first showing, since the window is made
 * with the stored services. A count of runs in progress tells the window's own runs from others.
 */
#include "app/design/forms/design_window.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace keld::app::designforms {

namespace {

struct DesignWindowPlace {
  QPointer<frmDesign> window;
  QPointer<controls::MdiForm> frame;
  DesignServices services;
  // Runs of the case that the window started and that are going on.
  int ownRuns = 0;
};
DesignWindowPlace& designPlace() {
  static DesignWindowPlace p;
  return p;
}

}  // namespace

void installDesignWindow(ResultsWindowServices& s, controls::MdiForm* frame,
                         DesignServices services) {
  DesignWindowPlace& p = designPlace();
  p.frame = frame;
  p.services = std::move(services);
  p.services.unloadWindow = unloadDesignWindow;
  // The window's runs are counted, so that they leave it open.
  if (auto run = std::move(p.services.run)) {
    // The count goes down in a destructor, so it is restored even when the run throws, and being a
    // count it also holds for nested runs.
    p.services.run = [run = std::move(run)](std::int16_t mode) {
      struct Counted {
        Counted() { ++designPlace().ownRuns; }
        ~Counted() { --designPlace().ownRuns; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
      } counted;
      run(mode);
    };
  }
  s.frmDesign = showDesignWindow;
}

frmDesign* designWindow() { return designPlace().window.data(); }

void showDesignWindow() {
  DesignWindowPlace& p = designPlace();
  if (p.window && p.window->loading()) return;
  if (!p.window) {
    p.window = new frmDesign(p.services);
    if (p.frame) p.frame->addChild(p.window.data());
  }
  frmDesign* w = p.window.data();
  w->Show();
  // Show may end with the window unloaded, so w is only compared here and used only if it is still
  // the current one.
  if (designPlace().window == w) w->setFocus();
}

void unloadDesignWindow() {
  DesignWindowPlace& p = designPlace();
  frmDesign* w = p.window.data();
  if (!w) return;
  // Cleared before Unload, so that a repeated call from within it finds no window and returns.
  p.window.clear();
  w->Unload(controls::vbFormCode);
  if (QMdiSubWindow* sub = w->subWindow())
    sub->deleteLater();
  else
    w->deleteLater();
}

void unloadDesignWindowForRun() {
  if (designPlace().ownRuns == 0) unloadDesignWindow();
}

}  // namespace keld::app::designforms
