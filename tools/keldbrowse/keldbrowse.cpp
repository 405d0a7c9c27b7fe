// keldbrowse [case]: the data browser control in a window of its own. It
// makes its own data set from KELDDB.DAT and PPPDB.DAT of its program
// folder, hands it to the control through Database, names the case and
// attaches the control. File Open, Save, Save As and Exit; the status line
// shows the tab clicked; Help opens the help file; closing (the window or
// Exit) asks whether to save edits made since the last save. SIGTERM and
// SIGINT, requests from the system, wait on no user: the program ends at
// once with exit code 0, a message box or the question included, and the
// edits since the last save are not saved.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "browser/control/data_browser.h"
#include "datamodel/model/data_set.h"
#include "platform/stop_signals.h"
#include "platform/ui.h"

#if defined(KELD_LSAN_SUPPRESSIONS)
#include "keld_lsan_suppressions.h"
// The sanitizer build leaves the system libraries' one-time allocations out
// of its leak report.
extern "C" const char* __lsan_default_suppressions() { return kLeakSuppressions; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

using keld::browser::DataBrowser;

#if defined(KELD_LSAN_SUPPRESSIONS)
// The threads that stay to the end: the one that runs the exit steps, and
// the stop-signal watcher once it is started (no thread data of Qt's).
int gThreadsKept = 1;

// Whether this process has a thread besides those that stay to the end.
bool otherThreadsRunning() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  int threads = 0;
  while (const dirent* task = ::readdir(tasks))
    if (task->d_name[0] != '.') ++threads;
  ::closedir(tasks);
  return threads > gThreadsKept;
}

// Qt's threads (the X event reader, stopped with the application, and the
// bus connection thread that the window's first accessibility query starts,
// stopped by a static destructor of Qt's bus library after main returns) are
// detached: stopping one waits only until its run is over, and the thread
// releases its thread data after that. Qt Core's own exit step deletes the
// key that data hangs on; where a thread comes to that release after the key
// is gone (one exit in ten on a loaded machine), the data is never freed and
// the leak check at exit fails the sanitizer build's run. Registered first
// thing in main, this exit step runs after those stops and before Qt Core's
// exit steps and the leak check: the program goes on only once its other
// threads have ended (10 s at most). Only the leak check sees the lost data,
// so the other builds do not wait.
void awaitOtherThreadsEnd() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (otherThreadsRunning() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
#endif

// Message boxes of the libraries as Qt boxes.
int qtPrompt(const std::string& text, const std::string& title, int flags) {
  const int buttons = flags & 0xF;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title.empty() ? "keldbrowse" : title),
                  QString::fromStdString(text));
  switch (flags & 0xF0) {
    case keld::platform::kMbIconStop: box.setIcon(QMessageBox::Critical); break;
    case keld::platform::kMbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case keld::platform::kMbIconExclamation: box.setIcon(QMessageBox::Warning); break;
    case keld::platform::kMbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  if (buttons == keld::platform::kMbYesNo || buttons == keld::platform::kMbYesNoCancel) {
    box.addButton(QMessageBox::Yes);
    box.addButton(QMessageBox::No);
    if (buttons == keld::platform::kMbYesNoCancel) box.addButton(QMessageBox::Cancel);
  } else {
    box.addButton(QMessageBox::Ok);
    if (buttons == keld::platform::kMbOkCancel) box.addButton(QMessageBox::Cancel);
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return keld::platform::kIdYes;
    case QMessageBox::No: return keld::platform::kIdNo;
    case QMessageBox::Cancel: return keld::platform::kIdCancel;
    default: return keld::platform::kIdOk;
  }
}

class BrowseWindow : public QMainWindow {
 public:
  explicit BrowseWindow(const std::string& programFolder) : folder_(programFolder) {
    browser_ = new DataBrowser(this);
    setCentralWidget(browser_);
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Open...", QKeySequence::Open, this, [this] { openChosen(); });
    file->addAction("&Save", QKeySequence::Save, this, [this] { save(); });
    file->addAction("Save &As...", this, [this] { saveAs(); });
    file->addSeparator();
    file->addAction("E&xit", this, [this] { close(); });
    statusBar()->showMessage("Ready");
    connect(browser_, &DataBrowser::NodeClick, this,
            [this](QString& program, QString& tab, qint16&, qint16&) {
              statusBar()->showMessage(tab.isEmpty() ? program : program + ": " + tab);
            });
    connect(browser_, &DataBrowser::DataChanged, this, [this](qint16&) { edited_ = true; });
    connect(browser_, &DataBrowser::Help, this, [this](qint32& index) {
      statusBar()->showMessage(QString("Help topic %1").arg(index));
      const std::string help = folder_ + "/KELD.HLP";
      if (std::filesystem::is_regular_file(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help)));
    });
    // This host converts nothing: the control changes the unit set.
    connect(browser_, &DataBrowser::UnitsConversion, this,
            [](qint16&, bool& done, bool& cancelled) { done = cancelled = false; });
    connect(browser_, &DataBrowser::BrowserEvent, this, [this](QString& name, QString& params) {
      if (name == "Error") statusBar()->showMessage(params);
    });
    setWindowTitle("keldbrowse");
    resize(960, 640);
  }

  // The control goes first, while the window its signals reach still is one.
  ~BrowseWindow() override { delete browser_; }

  // Opens a case: a new data set of the program's databanks, handed in.
  bool open(const std::string& path) {
    std::string reason;
    auto ds = std::make_shared<keld::datamodel::DBDataSet>();
    ds->ProgramName("KELD");
    ds->ProgramMajorVersionNumber = 3;
    ds->ProgramMinorVersionNumber = 10;
    try {
      if (!ds->sb_ReadCompiledDatabank(folder_ + "/KELDDB.DAT") ||
          !ds->sb_ReadPPPCompiledDataBank(folder_ + "/PPPDB.DAT"))
        reason = "The databanks of " + folder_ + " cannot be read.";
    } catch (const std::exception& e) {
      reason = e.what();
    }
    std::error_code ec;
    if (reason.empty() && !std::filesystem::is_regular_file(path, ec))
      reason = "File does not exist: " + path;
    if (!reason.empty()) {
      keld::platform::messageBox(reason, "keldbrowse", keld::platform::kMbIconStop);
      return false;
    }
    browser_->Database(ds);
    browser_->InputFilename(QString::fromStdString(path));
    try {
      browser_->Attach();
    } catch (const std::exception& e) {
      keld::platform::messageBox(e.what(), "keldbrowse", keld::platform::kMbIconStop);
      return false;
    }
    data_ = ds;
    edited_ = false;
    setWindowTitle(QFileInfo(QString::fromStdString(path)).fileName() + " - keldbrowse");
    return true;
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Pending edits (a focused editor, the stream pages) reach the data set
    // first, so that the question covers them.
    if (data_) browser_->ValidateControls();
    if (edited_) {
      const int answer = keld::platform::messageBox(
          "The case has changed since it was saved. Save it?", "keldbrowse",
          keld::platform::kMbYesNoCancel | keld::platform::kMbIconQuestion);
      if (answer == keld::platform::kIdCancel || (answer == keld::platform::kIdYes && !save())) {
        event->ignore();
        return;
      }
    }
    event->accept();
  }

 private:
  void openChosen() {
    const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), "Cases (*.KDI *.kdi)");
    if (!path.isEmpty()) open(path.toStdString());
  }
  bool save() {
    if (!data_) return false;
    browser_->ValidateControls();
    const std::string path = browser_->SaveFilename().toStdString();
    if (path.empty()) return saveAs();
    // The writer replaces the file only with a complete deck.
    if (data_->sb_WriteInputData(path) != 0) return false;
    edited_ = false;
    statusBar()->showMessage("Saved " + QString::fromStdString(path));
    return true;
  }
  bool saveAs() {
    if (!data_) return false;
    const QString path = QFileDialog::getSaveFileName(this, "Save As", browser_->SaveFilename(),
                                                      "Cases (*.KDI)");
    if (path.isEmpty()) return false;
    browser_->SaveFilename(path);
    return save();
  }

  std::string folder_;
  DataBrowser* browser_;
  std::shared_ptr<keld::datamodel::DBDataSet> data_;
  bool edited_ = false;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(KELD_LSAN_SUPPRESSIONS)
  std::atexit(awaitOtherThreadsEnd);
#endif
  // Before the first thread starts, so that only the watcher takes the two
  // signals; it ends the program by the signal should the event loop not
  // answer within its grace.
  const int stopRequests = keld::platform::watchStopSignals();
#if defined(KELD_LSAN_SUPPRESSIONS)
  if (stopRequests >= 0) gThreadsKept = 2;
#endif
  QApplication application(argc, argv);
  keld::platform::setPrompt(&qtPrompt);
  if (stopRequests >= 0) {
    auto* notifier = new QSocketNotifier(stopRequests, QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [stopRequests] {
      char c = 0;
      [[maybe_unused]] const ssize_t n = ::read(stopRequests, &c, 1);
      // Every event loop ends, a message box's too, and the window goes
      // without the close that asks about unsaved edits.
      QCoreApplication::exit(0);
    });
  }
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  BrowseWindow window(folder);
  window.show();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1) window.open(args.at(1).toStdString());
  // A request that came while a box of the opening was up ends the program
  // here, before the event loop would wait again.
  const int code = keld::platform::stopSignal() != 0 ? 0 : application.exec();
  keld::platform::takeStopRequest();
  return code;
}
