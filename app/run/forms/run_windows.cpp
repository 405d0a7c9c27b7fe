/*
 * Keeps one window of each type behind a guarded pointer, makes it when first referenced, and
 * binds the run's service callbacks to it. Callbacks that touch a control or the window's geometry
 * go through the loaded accessors, because the control pointers stay null until a load. The frame
 * has to be set before the first reference, since it is read only when a window is made.
 */
#include "app/run/forms/run_windows.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/controls/screen.h"

namespace keld::app::runforms {

namespace {

QPointer<controls::MdiForm>& frame() {
  static QPointer<controls::MdiForm> f;
  return f;
}

// The windows live in the frame's area (which deletes them with it) or on
// their own; a guarded pointer forgets one that was deleted.
template <class W> QPointer<W>& instance() {
  static QPointer<W> w;
  return w;
}

template <class W> W& made() {
  QPointer<W>& w = instance<W>();
  // Also true after the window was deleted elsewhere, so the next reference makes a new one.
  if (!w) {
    w = new W();
    if (frame()) frame()->addChild(w.data());
  }
  return *w;
}

// The status window, loaded (a reference to a control loads the form).
Status& loadedStatus() {
  Status& s = frmStatus();
  s.Load();
  return s;
}

ErrorLog& loadedLog() {
  ErrorLog& l = frmErrorLog();
  l.Load();
  return l;
}

RunRect rectOf(const controls::Form& f) { return {f.Left(), f.Top(), f.Width(), f.Height()}; }

}  // namespace

void setRunFormsFrame(controls::MdiForm* f) { frame() = f; }
Status& frmStatus() { return made<Status>(); }
ErrorLog& frmErrorLog() { return made<ErrorLog>(); }

void resetRunForms() {
  // Reads the pointers directly, as frmStatus and frmErrorLog would make a missing window just to
  // delete it.
  for (controls::Form* f : {static_cast<controls::Form*>(instance<Status>().data()),
                            static_cast<controls::Form*>(instance<ErrorLog>().data())}) {
    if (!f) continue;
    f->Unload(controls::vbFormCode);
    // Deleting the sub-window takes the form inside it along; deleting only the form would leave
    // its frame behind.
    if (QMdiSubWindow* sub = f->subWindow())
      delete sub;
    else
      delete f;
  }
}

void installRunWindows(RunWindowServices& s) {
  s.showStatus = [] { frmStatus().Show(); };
  // Uses frmStatus so that a closed window is not loaded merely to be unloaded.
  s.unloadStatus = [] { frmStatus().Unload(controls::vbFormCode); };
  s.statusText = [] { return loadedStatus().txtProgress->Text(); };
  s.setStatusText = [](const std::string& t) { loadedStatus().txtProgress->Text(t); };
  s.setStatusSelStart = [](int n) { loadedStatus().txtProgress->SelStart(n); };
  s.refreshStatus = [] { loadedStatus().Refresh(); };
  s.setStepCaption = [](const std::string& t) { loadedStatus().lab_Progress->Caption(t); };
  s.setFileCaption = [](const std::string& t) { loadedStatus().Lab_FileName->Caption(t); };
  s.setProgressCaption = [](const std::string& t) { loadedStatus().lblProgress->Caption(t); };
  s.statusRect = [] { return rectOf(loadedStatus()); };
  s.errorLogRect = [] { return rectOf(loadedLog()); };
  s.moveErrorLog = [](const RunRect& r) { loadedLog().Move(r.left, r.top, r.width, r.height); };
  s.errorLogBackColor = [](std::uint32_t colour) { loadedLog().BackColor(colour); };
  s.showErrorLog = [] { frmErrorLog().Show(); };
  s.errorLogToBack = [] { loadedLog().ZOrder(1); };
  s.beep = [] { QApplication::beep(); };
  s.post = [](std::function<void()> call) {
    // Queued, so the call runs in a later turn of the main thread's event loop, even when posted
    // from that thread.
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
  };
  s.waitForRunEnd = [](const std::function<bool()>& done) {
    // The condition is tested again only after an event was handled, so whatever makes it true
    // must also wake this loop, as a posted call does.
    while (!done())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  };
}

}  // namespace keld::app::runforms
