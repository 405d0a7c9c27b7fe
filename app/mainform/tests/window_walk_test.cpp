// Every window of the program as a user meets it at the size it opens with:
// the example case opened from the command line and calculated, then every
// entry of every menu that opens a window, every tabbed form with each of
// its tabs, the results windows on the example's results, the dialogs those
// windows open, each checked by the layout check (a caption, value or
// heading that does not fit, a control outside its parent or over a button,
// text that does not stand out, a window larger than a 1024 x 768 screen).
// The failure names every window and control found.
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QAbstractScrollArea>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/controls/screen.h"
#include "app/controls/tab_control.h"
#include "app/controls/tab_strip.h"
#include "app/controls/testing/layout_check.h"
#include "app/mainform/menu_bar.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/paths.h"

namespace keld::app::mainform {
namespace {

namespace fs = std::filesystem;
using keld::app::testing::LayoutFinding;

// The entries that end the session, replace the case, write files or only
// rearrange the windows: they open no window of their own to read.
const std::set<std::string> kNotWalked = {
    "FileNew",        "FileOpen",        "FileSave",          "FileSaveAs",     "miSaveCaseAs",
    "FileExit",       "RunCalcAll",      "WindowCascade",     "Window_ArrangeIcons",
    "WindowCloseAll", "miEditCopy",      "miEditSelectAll",   "mnuToolbarItem", "FileControlArray",
    "mnuMonitorTop",  "mnuMonitorClose", "mnuDiagramClose",   "mnuDiagramCopy", "mnuDiagramRedraw",
    "miTransferThermToMech", "miTransferMechToTherm", "miTransferThermToMech2",
    "miTransferMechToTherm2", "miGotoMechMode", "miGotoThermalMode"};

class WindowWalk : public testing::MainWindowTest {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form_.get() && w->isVisible()) w->hide();
    testing::MainWindowTest::TearDown();
  }

  // Checks the window at each tab of each of its tab controls.
  // The buttons of a window that open a dialog ("Components...").
  static std::vector<QPointer<QPushButton>> dialogButtons(QWidget* window) {
    std::vector<QPointer<QPushButton>> found;
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->isVisibleTo(window) && b->isEnabled() && b->text().endsWith("..."))
        found.emplace_back(b);
    return found;
  }

  // Checks the window, then the dialogs its buttons open.
  // Whether the window was checked already (a sheet shown again is checked
  // again).
  bool checkedAlready(QWidget* window) const {
    if (showAgain_ && window->inherits("keld::app::datasheetforms::TemaVB")) return false;
    return checked_.count(window) > 0;
  }

  void checkWithDialogs(QWidget* window, const std::string& how) {
    if (!window || checkedAlready(window)) return;
    check(window, how);
    QPointer<QWidget> alive(window);
    for (const QPointer<QPushButton>& b : dialogButtons(window)) {
      if (!alive || !b || !b->isVisible()) continue;
      walk(how + ", " + b->text().toStdString(), [b] { if (b) b->click(); });
    }
  }

  void check(QWidget* window, const std::string& how) {
    if (!window || checkedAlready(window)) return;
    checked_.insert(window);
    QApplication::processEvents();
    const QWidget* placed = qobject_cast<QMdiSubWindow*>(window->parentWidget())
                                ? window->parentWidget()
                                : window;
    if (framed_) waitUntilFramed(window);
    const QRect outer = placed->frameGeometry();
    titles_.push_back(how + ": " + window->windowTitle().toStdString() + " [" +
                      window->metaObject()->className() + "] " +
                      std::to_string(outer.width()) + " x " + std::to_string(outer.height()));
    add(window, how);
    if (framed_) onTheDesktop(window, how);
    for (auto* tabs : window->findChildren<controls::TabControl*>()) {
      const int was = tabs->currentIndex();
      for (int t = 0; t < tabs->count(); ++t) {
        if (!tabs->TabVisible(t) || !tabs->TabEnabled(t) || t == was) continue;
        tabs->setCurrentIndex(t);
        QApplication::processEvents();
        add(window, how + ", tab " + tabs->tabText(t).toStdString());
      }
      tabs->setCurrentIndex(was);
    }
    for (auto* strip : window->findChildren<controls::TabStrip*>()) {
      const int was = strip->Tab();
      for (int t = 0; t < strip->Tabs(); ++t) {
        if (t == was) continue;
        strip->Tab(t);
        QApplication::processEvents();
        add(window, how + ", tab " + strip->TabCaption(t));
      }
      strip->Tab(was);
    }
  }

  void add(QWidget* window, const std::string& how) {
    // A value or caption that holds the test's own temporary folder (the
    // case's path, the file search's folder) is as long as the machine's
    // temporary folder makes it, not as the window lays it out: such a
    // finding is left out, so that the walk gives the same answer wherever
    // the run's temporary folder lies.
    const std::string temporary = platform::tempFolder();
    const std::string pathStart = temporary.substr(0, std::min<std::size_t>(temporary.size(), 30));
    for (LayoutFinding f : keld::app::testing::layoutFindings(
             window, framed_ ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768))) {
      if (f.problem.find(pathStart) != std::string::npos) continue;
      // The case's folder is the test's own: the title names the case.
      const std::string folder = platform::tempFolder() + "/cases/";
      for (std::size_t at; (at = f.window.find(folder)) != std::string::npos;)
        f.window.erase(at, folder.size());
      f.window += " (" + how + ")";
      const std::string key = f.control + ": " + f.problem;
      if (seen_.insert(f.window.substr(0, f.window.find(" (")) + key).second)
        findings_.push_back(std::move(f));
    }
  }

  // The windows shown now: top-level windows and the frame's children.
  std::vector<QWidget*> shownWindows() const {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != form_.get()) shown.push_back(w);
    for (QMdiSubWindow* sub : form_->area()->subWindowList())
      if (sub->isVisible() && sub->widget()) shown.push_back(sub->widget());
    return shown;
  }

  std::vector<QPointer<QWidget>> shownNow() const {
    std::vector<QPointer<QWidget>> now;
    for (QWidget* w : shownWindows()) now.emplace_back(w);
    return now;
  }

  static void closeWindow(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) return dialog->reject();
    w->close();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
    if (w->isVisible()) w->hide();
  }

  // Runs the action; every modal window it brings up is checked and closed
  // while it is up, every other window it opens after it.
  void walk(const std::string& how, const std::function<void()>& action) {
    if (std::getenv("KELD_WALK_TRACE")) std::fprintf(stderr, "walk: %s\n", how.c_str());
    const std::vector<QWidget*> before = shownWindows();
    QTimer modal;
    modal.setInterval(20);
    int polls = 0;
    std::map<QWidget*, int> waiting;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      QWidget* up = QApplication::activeModalWidget();
      if (up) {
        if (std::getenv("KELD_WALK_TRACE"))
          std::fprintf(stderr, "walk:   modal %s\n", up->windowTitle().toUtf8().constData());
        if (++polls > 50) return up->hide();  // never hang on a window that stays
        check(up, how);
        closeWindow(up);
        return;
      }
      // A window the action waits on (a search it runs until the user ends
      // it): once it has stood a while.
      for (QWidget* w : shownWindows()) {
        if (std::find(before.begin(), before.end(), w) != before.end()) continue;
        if (++waiting[w] < 15) continue;
        if (std::getenv("KELD_WALK_TRACE"))
          std::fprintf(stderr, "walk:   waited on %s\n", w->windowTitle().toUtf8().constData());
        check(w, how);
        closeWindow(w);
        if (waiting[w] > 60) w->hide();
      }
    });
    modal.start();
    action();
    QApplication::processEvents();
    modal.stop();
    for (const QPointer<QWidget>& w : shownNow())
      if (w && std::find(before.begin(), before.end(), w.data()) == before.end()) {
        if (depth_ == 0) {
          ++depth_;
          checkWithDialogs(w, how);
          --depth_;
        } else {
          check(w, how);
        }
        if (w) closeWindow(w);
        QApplication::processEvents();
      }
  }

  // A top-level window shown by the action is framed and painted by the
  // desktop a moment later.
  static void waitUntilFramed(QWidget* window) {
    if (!window->isWindow()) return QTest::qWait(30);
    // A window that is never framed (a tool tip, a splash) is read as it is.
    (void)QTest::qWaitForWindowExposed(window, 2000);
    (void)QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 1000);
    QTest::qWait(60);
  }

  // What the window system shows of the window: its client area's place and
  // size (xwininfo) and its frame (_NET_FRAME_EXTENTS); every visible control
  // inside the client area as the window system has it, the frame on the
  // screen's work area, and something painted.
  void onTheDesktop(QWidget* window, const std::string& how) {
    const auto finding = [&](const std::string& control, const std::string& problem) {
      const std::string key = window->windowTitle().toStdString() + control + problem;
      if (seen_.insert(key).second)
        findings_.push_back({window->windowTitle().toStdString() + " (" + how + ")", control, problem});
    };
    QWidget* top = window->window();
    QRect client;  // in the screen's pixels
    if (window->isWindow()) {
      const std::string info = output("xwininfo -id " + std::to_string(top->winId()));
      const auto value = [&](const std::string& key) {
        const std::size_t at = info.find(key);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
      };
      client = QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"),
                     value("Width:"), value("Height:"));
      if (client.width() <= 0) return finding("(window)", "the window system does not know it");
      int l = 0, r = 0, t = 0, b = 0;
      const std::string extents =
          output("xprop -id " + std::to_string(top->winId()) + " _NET_FRAME_EXTENTS");
      if (const std::size_t at = extents.find("= "); at != std::string::npos)
        std::sscanf(extents.c_str() + at + 2, "%d, %d, %d, %d", &l, &r, &t, &b);
      const QRect outer = client.adjusted(-l, -t, r, b);
      const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
      if (!work.contains(outer))
        finding("(window)", "the framed window at " + text(outer) + " lies outside the screen's " +
                                "work area " + text(work));
    } else {
      // A child of the frame: the part of the work area it is shown in.
      auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
      if (!sub || !sub->mdiArea()) return;
      QWidget* viewport = sub->mdiArea()->viewport();
      const QRect own(window->mapToGlobal(QPoint(0, 0)), window->size());
      client = QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()) & own;
      // Scrolled to, where the child is larger than the work area: the area
      // reaches as far as the child does.
      const QMdiArea* area = sub->mdiArea();
      const bool across = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
      const bool down = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
      const QRect reach(viewport->mapToGlobal(QPoint(0, 0)),
                        QSize(across ? std::max(viewport->width(), sub->geometry().right() + 1)
                                     : viewport->width(),
                              down ? std::max(viewport->height(), sub->geometry().bottom() + 1)
                                   : viewport->height()));
      client = reach & own;
    }
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window) || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
        continue;
      if (w->width() <= 0 || w->height() <= 0 || hiddenByAParent(w, window)) continue;
      const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
      // In a page that scrolls (a tab's container): in its view, unless the
      // window is as large as the screen lets it be.
      if (const QAbstractScrollArea* page = scrollPageOf(w, window)) {
        const QRect view(page->viewport()->mapToGlobal(QPoint(0, 0)), page->viewport()->size());
        if (!view.contains(at) && !asLargeAsTheScreenAllows(window))
          finding(w->objectName().toStdString(),
                  "is hidden in its scrolled page at the window's first size: at " + text(at) +
                      ", the page shows " + text(view));
        continue;
      }
      if (!client.contains(at))
        finding(w->objectName().toStdString(),
                "lies outside the client area the desktop shows: at " + text(at) + " in " +
                    text(client));
    }
    // The window as the screen shows it, frame included, where the run
    // asks for pictures (KELD_WALK_SHOTS names a folder).
    if (const char* shots = std::getenv("KELD_WALK_SHOTS")) {
      QWidget* placed = window->isWindow() ? window : window->parentWidget();
      const QRect outer(placed->mapToGlobal(QPoint(0, 0)) -
                            (placed->isWindow() ? placed->geometry().topLeft() -
                                                      placed->frameGeometry().topLeft()
                                                : QPoint(0, 0)),
                        placed->frameGeometry().size());
      QString name = QString::number(++shots_).rightJustified(2, '0') + "_" +
                     window->metaObject()->className() + QString(".png");
      name.replace("::", "_");
      QGuiApplication::primaryScreen()
          ->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height())
          .save(QString::fromUtf8(shots) + "/" + name);
    }
    // Something painted: the screen's pixels of the client area are not
    // one flat colour.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QImage shot = screen->grabWindow(0, client.x(), client.y(), client.width(),
                                             client.height()).toImage();
      bool painted = false;
      const QRgb first = shot.isNull() ? 0 : shot.pixel(0, 0);
      for (int y = 0; y < shot.height() && !painted; y += 2)
        for (int x = 0; x < shot.width() && !painted; x += 2)
          painted = shot.pixel(x, y) != first;
      if (!painted) finding("(window)", "the window shows one flat colour: nothing painted");
    }
  }

  // Inside a page that is not the one shown.
  static bool hiddenByAParent(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (!p->isVisible()) return true;
    return false;
  }

  // The scroll area whose page holds the control, if any (not a list's or
  // a grid's own view).
  static const QAbstractScrollArea* scrollPageOf(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
          area && area->viewport() == p && !qobject_cast<const QMdiArea*>(area))
        return area;
    return nullptr;
  }

  // A child of the frame as large as the frame's work area can be on this
  // screen, or a window as large as the screen's work area.
  static bool asLargeAsTheScreenAllows(const QWidget* window) {
    QSize most = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QWidget* placed = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->mdiArea()) {
      most -= sub->mdiArea()->window()->frameGeometry().size() - sub->mdiArea()->viewport()->size();
      placed = sub;
    }
    return placed->width() >= most.width() - 2 || placed->height() >= most.height() - 2;
  }

  static std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           " x " + std::to_string(r.height());
  }

  static std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      ::pclose(pipe);
    }
    return out;
  }

  // Walks the example: calculated, then every entry of every menu, every
  // tabbed form; the findings and the windows' first sizes in the report.
  void walkEverything(MainForm& w);

  bool framed_ = false;
  bool showAgain_ = false;
  int shots_ = 0;
  int depth_ = 0;
  std::set<QWidget*> checked_;
  std::vector<std::string> titles_;
  std::set<std::string> seen_;
  std::vector<LayoutFinding> findings_;
};

TEST_F(WindowWalk, EveryWindowShowsEveryCaptionValueAndHeadingWhole) {
  if (std::getenv("KELD_WINDOW_MANAGER")) GTEST_SKIP() << "the offscreen walk";
  const std::string cases = platform::tempFolder() + "/cases";
  fs::create_directories(cases);
  const std::string path = cases + "/aircooler.KDI";
  fs::copy_file(KELD_SOURCE_DIR "/examples/aircooler.KDI", path);
  MainForm& w = load(path);
  // The frame over the whole of a 1024 x 768 screen, as a user of such a
  // screen has it.
  w.Show();
  w.Move(0, 0, 1024 * controls::Screen::TwipsPerPixelX(), 768 * controls::Screen::TwipsPerPixelY());
  QApplication::processEvents();
  walkEverything(w);
}

// The walk on a desktop: a virtual display with a window manager, the main
// window at the size a first start gives it (no user file), every window
// checked also from the window system's own geometry, frame included.
TEST_F(WindowWalk, OnADesktopEveryWindowOpensWholeAtTheFirstStartSize) {
  if (!std::getenv("KELD_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
  framed_ = true;
  const std::string cases = platform::tempFolder() + "/cases";
  fs::create_directories(cases);
  const std::string path = cases + "/aircooler.KDI";
  fs::copy_file(KELD_SOURCE_DIR "/examples/aircooler.KDI", path);
  MainForm& w = load(path);
  w.Show();
  waitUntilFramed(&w);
  walkEverything(w);
}

void WindowWalk::walkEverything(MainForm& w) {
  giCalcMode = 2;
  glOutputAfterCalc = 0;
  walk("Calculate All", [&] { w.menus().item("RunCalcAll", 0).action->trigger(); });
  ASSERT_TRUE(gbResultsAvailable) << "the example gave no results";
  check(&w, "the main window");
  for (QWidget* shown : shownWindows()) check(shown, "open after the calculation");
  // The menus' own updates before they drop down.
  w.OP_Click();
  w.MenuInput_Click();
  QApplication::processEvents();

  // Every entry of every menu, in display order.
  int walked = 0;
  for (const auto& [name, index] : w.menus().items()) {
    if (kNotWalked.count(name)) continue;
    const MenuBar::Item& item = w.menus().item(name, index);
    if (std::getenv("KELD_WALK_TRACE"))
      std::fprintf(stderr, "walk: item %s(%d) '%s' visible %d enabled %d\n", name.c_str(), index,
                   item.action ? item.action->text().toUtf8().constData() : "",
                   item.action && item.action->isVisible(), item.action && item.action->isEnabled());
    if (item.menu || !item.action || item.action->isSeparator()) continue;
    if (!item.action->isVisible() || !item.action->isEnabled()) continue;
    if (name == "Menu_Input_ControlArray") w.MenuInput_Click();
    if (name.rfind("op", 0) == 0) w.OP_Click();
    const std::string how = "menu " + item.action->text().toStdString();
    walk(how, [&] { item.action->trigger(); });
    ++walked;
    // The sheet windows keep their window between shows: shown again, they
    // are checked again.
    if (item.action->text().contains("API")) {
      showAgain_ = true;
      walk(how + " (shown again)", [&] { item.action->trigger(); });
      showAgain_ = false;
    }
  }
  // Every tabbed form the databank has, also one whose entry the menu
  // keeps hidden for this case.
  for (std::int16_t i = 0; i < 10; ++i) {
    const MenuBar::Item* item = w.menus().find("Menu_Input_ControlArray", i);
    if (!item || !item->action || item->action->text().isEmpty() || item->action->isVisible())
      continue;
    walk("tabbed form " + item->action->text().toStdString(),
         [&w, i] { w.Menu_Input_ControlArray_Click(i); });
  }
  EXPECT_GT(walked, 20) << "the menus opened fewer windows than they have";
  std::ostringstream report;
  report << findings_.size() << " findings in " << checked_.size() << " windows"
         << keld::app::testing::describe(findings_);
  if (const char* out = std::getenv("KELD_WALK_REPORT")) {
    std::ofstream file(out);
    file << report.str() << "\n\nwindows:";
    for (const std::string& t : titles_) file << "\n  " << t;
  }
  EXPECT_TRUE(findings_.empty()) << report.str();
}

}  // namespace
}  // namespace keld::app::mainform
