/*
 * Keeps one results window and its frame in guarded pointers that turn null when Qt deletes the
 * object, so keldOut can make a new window after the old one is gone.
 */
#include "app/results/forms/result_windows.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace keld::app::resultforms {

namespace {

QPointer<controls::MdiForm>& frame() {
  static QPointer<controls::MdiForm> f;
  return f;
}

QPointer<frmKELDOut>& instance() {
  static QPointer<frmKELDOut> w;
  return w;
}

}  // namespace

void setResultFormsFrame(controls::MdiForm* f) { frame() = f; }
controls::MdiForm* resultFormsFrame() { return frame().data(); }

frmKELDOut& keldOut() {
  QPointer<frmKELDOut>& w = instance();
  if (!w) {
    w = new frmKELDOut();
    if (frame()) frame()->addChild(w.data());
  }
  return *w;
}

bool keldOutExists() { return !instance().isNull(); }

void resetResultForms() {
  frmKELDOut* f = instance().data();
  if (!f) return;
  f->Unload(controls::vbFormCode);
  // Unloads first, then deletes the MDI wrapper if there is one, because the wrapper owns the
  // window and deletes it too.
  if (QMdiSubWindow* sub = f->subWindow())
    delete sub;
  else
    delete f;
}

void installResultWindows(ResultsWindowServices& s) {
  s.frmKELDOut = [] {
    frmKELDOut& w = keldOut();
    w.Show();
    w.setFocus();
  };
}

}  // namespace keld::app::resultforms
