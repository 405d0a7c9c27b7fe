// The welcome dialog, the browser window, the file-search window and the two
// components of the shell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/controls/common_dialog.h"
#include "app/controls/desktop_open.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/controls/timer.h"
#include "app/shell/file_search.h"
#include "app/shell/forms/components.h"
#include "app/shell/forms/frm_browser.h"
#include "app/shell/forms/frm_file_search.h"
#include "app/shell/forms/frm_welcome.h"
#include "app/shell/shell_state.h"
#include "app/util/forms/help.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/file_helpers.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/ini.h"
#include "platform/tests/test_folder.h"

namespace keld::app::shellforms {
namespace {

namespace fs = std::filesystem;
using datamodel::testing::ScriptedPrompt;
using platform::test::TestFolder;

// Creates the parent folders first, so a test can name a file such as sub/B.KDI directly. The
// stream is a temporary that closes at the end of its statement, so the file is complete on
// return; a file already there is replaced.
void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test reset globals, the KELD settings section and a folder of its own for printed
// PDFs. Derived fixtures must call this SetUp first, since they write settings through the names
// set here.
class ShellWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both resets come before the assignments below, which they could otherwise undo.
    resetProgramState();
    resetShellState();
    gsProgramName = "KELD";
    gsINISection = "MKELD";
    gsUserINI = platform::familySettingsFile();
    LoadMessageTexts();
    ::setenv("KELD_PRINT_TO_PDF", pdfs_.path().c_str(), 1);
  }
  void TearDown() override {
    forms::closeHelpWindow();
    ::unsetenv("KELD_PRINT_TO_PDF");
    resetShellState();
    resetProgramState();
  }
  // Writes one key in the program's own section. The assertion leaves only this helper when it
  // fails; the calling test is marked as failed but runs on.
  void ini(const std::string& key, const std::string& value) {
    ASSERT_TRUE(platform::writeProfileString(gsUserINI, gsINISection, key, value));
  }
  // Named by KELD_PRINT_TO_PDF during the test, so a print job ends here as a file that the test
  // can look for.
  TestFolder pdfs_;
};

// ---- the welcome dialog ----

class Welcome : public ShellWindows {
 protected:
  void SetUp() override {
    ShellWindows::SetUp();
    // A known position and size in twips, from which the test can work out where a centred dialog
    // must stand.
    main_.Move(1500, 1500, 9000, 7500);
    main_.Show();
    services_.mainWindow = &main_;
    // The callbacks log the state at the moment they are called, not only that they were called.
    // This pins the order: main window enabled and dialog hidden before the action runs.
    services_.FileNew_Click = [this] {
      log_.push_back(std::string("FileNew_Click") + (welcomeShown() ? " shown" : " hidden") +
                     (main_.isEnabled() ? " enabled" : " disabled"));
    };
    services_.sb_FileOpen = [this](const std::string& name) {
      log_.push_back("sb_FileOpen " + name + (welcomeShown() ? " shown" : " hidden"));
    };
  }
  // The null check covers the time before the first open().
  bool welcomeShown() const { return dialog_ && dialog_->isVisible(); }
  // Stores the count and the names as MTFile1, MTFile2 and so on before the dialog loads them.
  // Names left from an earlier call do no harm, because a count of 0 lists none of them. Each call
  // replaces the dialog, so a reference from an earlier call is no longer valid.
  frmWelcome& open(const std::vector<std::string>& files) {
    ini("OpenFiles", std::to_string(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i)
      ini("MTFile" + std::to_string(i + 1), files[i]);
    dialog_ = std::make_unique<frmWelcome>(services_);
    dialog_->Load();
    // Puts the main window in the state it has under a modal dialog, so that a test can see the
    // buttons enable it again.
    main_.setEnabled(false);
    dialog_->Show();
    return *dialog_;
  }

  controls::MdiForm main_;
  WelcomeServices services_;
  // Declared after main_ and services_, so it is destroyed before the window and the callbacks it
  // was given.
  std::unique_ptr<frmWelcome> dialog_;
  std::vector<std::string> log_;
};

TEST_F(Welcome, ListsTheRecentFilesAndCarriesStartProject) {
  frmWelcome& w = open({"/cases/one.KDI", "/cases/two.KDI"});
  EXPECT_EQ(w.Caption(), "Welcome !");
  EXPECT_EQ(w.lblProgName->Caption(), "KELD");
  EXPECT_EQ(w.CloseButton->Caption(), "Cancel");
  ASSERT_EQ(w.List1->topLevelItemCount(), 2);
  EXPECT_EQ(w.List1->topLevelItem(1)->text(0), "/cases/two.KDI");
  EXPECT_EQ(giOpenFiles, 2);
  // Disabled until the list is clicked.
  EXPECT_FALSE(w.OKButton->isEnabled());
  EXPECT_EQ(w.SScmdNew->HelpContextID(), 1507);
  EXPECT_EQ(w.List1->columnCount(), 1);
  EXPECT_EQ(w.List1->columnWidth(0), static_cast<int>(w.List1->width() * 1.05));
  // Centred over the main window.
  EXPECT_EQ(w.Left(), 1500 + (9000 - w.Width()) / 2);
  // The spare height is halved: a dialog 4500 twips high would stand at 1500 + (7500 - 4500) / 2 =
  // 3000.
  EXPECT_EQ(w.Top(), 1500 + (7500 - w.Height()) / 2);
  // Unloading is what writes StartProject from the box.
  w.Unload();
  EXPECT_EQ(platform::getProfileString(gsUserINI, gsINISection, "StartProject", ""), "Show");
  ini("StartProject", "No Show");
  open({});
  EXPECT_EQ(dialog_->chkStartProject->Value(), 0);
  EXPECT_EQ(dialog_->List1->topLevelItemCount(), 0);
  dialog_->Unload();
  EXPECT_EQ(platform::getProfileString(gsUserINI, gsINISection, "StartProject", ""), "No Show");
  // The comparison minds the case: "no show" does not count as "No Show", so the box is ticked and
  // the key is rewritten as "Show".
  ini("StartProject", "no show");
  open({});
  dialog_->Unload();
  EXPECT_EQ(platform::getProfileString(gsUserINI, gsINISection, "StartProject", ""), "Show");
}

TEST_F(Welcome, ButtonsEnableTheMainWindowHideThenAct) {
  // Names with a blank, a # and a byte that is not valid UTF-8, each of which a careless
  // conversion would change.
  open({"/cases/one.KDI", "/cases/a b#c.KDI", "/cases/\xff.KDI"});
  dialog_->SScmdNew->click();
  EXPECT_EQ(log_, std::vector<std::string>{"FileNew_Click hidden enabled"});
  EXPECT_FALSE(dialog_->Loaded());

  log_.clear();
  open({"/cases/one.KDI"});
  dialog_->SScmdExisting->click();
  // Three blanks in the log: the button passes a single blank as the file name, and the log text
  // puts one blank on each side of it.
  EXPECT_EQ(log_, std::vector<std::string>{"sb_FileOpen   hidden"});

  // OK with nothing chosen does nothing; a click and OK, or a double click,
  // opens the entry, whole, as stored.
  log_.clear();
  open({"/cases/one.KDI", "/cases/a b#c.KDI", "/cases/\xff.KDI"});
  // Three pixels above the lower edge, below the last row: the click enables OK but chooses no
  // entry, so OK then opens nothing and the dialog stays.
  QTest::mouseClick(dialog_->List1->viewport(), Qt::LeftButton, {},
                    QPoint(5, dialog_->List1->viewport()->height() - 3));
  EXPECT_TRUE(dialog_->OKButton->isEnabled());
  dialog_->OKButton->click();
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(dialog_->isVisible());
  // visualItemRect() is in viewport coordinates, which is why the clicks go to the viewport and
  // not to the list itself.
  const QRect third = dialog_->List1->visualItemRect(dialog_->List1->topLevelItem(2));
  QTest::mouseClick(dialog_->List1->viewport(), Qt::LeftButton, {}, third.center());
  dialog_->OKButton->click();
  // The byte 0xff arrives unchanged, so the name was not taken back from the displayed text, where
  // it could not survive.
  EXPECT_EQ(log_, std::vector<std::string>{"sb_FileOpen /cases/\xff.KDI hidden"});

  log_.clear();
  open({"/cases/one.KDI", "/cases/a b#c.KDI"});
  const QRect second = dialog_->List1->visualItemRect(dialog_->List1->topLevelItem(1));
  // One click alone must only choose the entry; the empty log before the double click shows it.
  QTest::mouseClick(dialog_->List1->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(log_.empty());
  QTest::mouseDClick(dialog_->List1->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(log_, std::vector<std::string>{"sb_FileOpen /cases/a b#c.KDI hidden"});
}

TEST_F(Welcome, CancelUnloadsQuitHidesAndTagsTheMainWindow) {
  open({});
  dialog_->CloseButton->click();
  EXPECT_FALSE(dialog_->Loaded());
  EXPECT_TRUE(main_.isEnabled());
  EXPECT_TRUE(main_.Tag.empty());

  ini("StartProject", "No Show");
  open({});
  // With the quit caption the same button takes another path: the dialog is hidden but stays
  // loaded, and the main window's Tag carries the request to end the program.
  dialog_->CloseButton->Caption("&Quit KELD");
  QApplication::setActiveWindow(dialog_.get());
  QTest::keyClick(dialog_.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog_->Loaded());
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(main_.Tag, "Quit Program Now");
  EXPECT_EQ(platform::getProfileString(gsUserINI, gsINISection, "StartProject", ""), "No Show");
  // The key is written when the hidden dialog is unloaded (at the program's end).
  dialog_->chkStartProject->Value(1);
  dialog_->Unload();
  EXPECT_EQ(platform::getProfileString(gsUserINI, gsINISection, "StartProject", ""), "Show");
}

TEST_F(Welcome, HelpLeavesTheTopBandAndShowsItsTopic) {
  gsHelpFile = KELD_SOURCE_DIR "/app/util/forms/help/KELD.HLP";
  open({});
  EXPECT_TRUE(dialog_->windowFlags() & Qt::WindowStaysOnTopHint);
  dialog_->HelpButton->click();
  // The dialog gives up its place above all windows, as it could otherwise cover the help window.
  EXPECT_FALSE(dialog_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1516");
  forms::closeHelpWindow();
  // F1 goes by the focused control: the New button has context 1507 of its own, while the Cancel
  // button falls back to the dialog's 1516.
  dialog_->SScmdNew->setFocus();
  QTest::keyClick(dialog_.get(), Qt::Key_F1);
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1507");
  forms::closeHelpWindow();
  dialog_->CloseButton->setFocus();
  QTest::keyClick(dialog_.get(), Qt::Key_F1);
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1516");
}

TEST_F(Welcome, Picture) {
  open({"/cases/exchanger one.KDI", "/cases/glycol cooler.KDI", "/cases/lube oil.KDI"});
  EXPECT_TRUE(testing::matchesControlImage(
      dialog_.get(), "welcome", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
      {{"lblProgName", dialog_->lblProgName->geometry()},
       {"List1", dialog_->Frame2->geometry()},
       {"CloseButton", dialog_->CloseButton->geometry()}}));
}

// ---- the browser window ----

// A view that stays busy for a number of ticks after each navigation and
// records the navigations.
class FakeView : public controls::BrowserView {
 public:
  // The busy count is set before the signal goes out, so a slot that asks Busy() at once already
  // sees the new navigation as running.
  void Navigate(const std::string& address) override {
    navigations.push_back(address);
    location_ = address;
    busyTicks = busyFor;
    emit NavigateComplete2(address);
  }
  // Each call uses up one tick, so busyFor = 3 answers true three times and then false. The count
  // goes on below zero and stays false until the next Navigate().
  bool Busy() const override { return busyTicks-- > 0; }
  std::vector<std::string> navigations;
  int busyFor = 0;
  mutable int busyTicks = 0;
};

// Runs the browser window on virtual time inside a main window of fixed size, so the timer moves
// only when a test calls tick().
class Browser : public ShellWindows {
 protected:
  void SetUp() override {
    ShellWindows::SetUp();
    controls::TimerClock::useVirtualTime(true);
    main_.resize(1000, 700);
  }
  void TearDown() override {
    // The switch is static and would outlast the test, leaving later timers without real time.
    controls::TimerClock::useVirtualTime(false);
    ShellWindows::TearDown();
  }
  // Without a view the window uses its own, which the tests with real pages need. Loading is left
  // to the caller, because FileName and StartAddress must be set before it. The window goes to
  // main_ as a child, so the tests never delete it.
  frmBrowser& open(controls::BrowserView* view = nullptr) {
    browser_ = new frmBrowser(nullptr, view);
    main_.addChild(browser_);
    return *browser_;
  }
  // Moves the clock by 5 ms and then runs the events this raised. In the busy test below, one call
  // makes one check of the view.
  void tick() {
    controls::TimerClock::advance(5);
    QApplication::processEvents();
  }
  controls::MdiForm main_;
  frmBrowser* browser_ = nullptr;
};

TEST_F(Browser, BusyCaptionThenFileNameAndTheTimerStops) {
  auto* view = new FakeView;
  view->busyFor = 3;
  frmBrowser& b = open(view);
  b.FileName("/cases/case.KDL");
  b.StartAddress = "file:///work/case.html";
  b.Load();
  EXPECT_EQ(view->navigations, std::vector<std::string>{"file:///work/case.html"});
  EXPECT_TRUE(b.timTimer->Enabled());
  std::vector<std::string> captions;
  // Ticks 1 to 3 find the view busy; tick 4 finds it ready, shows the file name and stops the
  // timer; tick 5 shows that the caption stays.
  for (int i = 0; i < 5; ++i) {
    tick();
    captions.push_back(b.Caption());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Working...", "Working...", "Working...",
                                                "/cases/case.KDL", "/cases/case.KDL"}));
  EXPECT_FALSE(b.timTimer->Enabled());
  EXPECT_EQ(b.addresses(), std::vector<std::string>{"file:///work/case.html"});
}

TEST_F(Browser, AddressListAndNavigation) {
  auto* view = new FakeView;
  frmBrowser& b = open(view);
  b.Load();
  EXPECT_TRUE(view->navigations.empty()) << "no start address: nothing shown";
  // Newest first and without repeats: A gives [A], B gives [B, A], and A again moves to the front
  // as [A, B].
  for (const char* address : {"file:///A", "file:///B", "file:///A"}) view->Navigate(address);
  EXPECT_EQ(b.addresses(), (std::vector<std::string>{"file:///A", "file:///B"}));
  EXPECT_EQ(view->navigations.size(), 3u) << "the list's rewrite navigates nothing";
  // Choosing an entry navigates to it, Enter in the box too; other keys nothing.
  b.cboAddress->setCurrentIndex(1);
  // Emitted by hand, because Qt sends activated only for a user's choice and not for
  // setCurrentIndex().
  emit b.cboAddress->activated(1);
  EXPECT_EQ(view->navigations.back(), "file:///B");
  const std::size_t before = view->navigations.size();
  b.cboAddress->lineEdit()->setText("file:///C");
  // An ordinary key only extends the text, which is why the address opened by Enter ends in "Cx".
  QTest::keyClick(b.cboAddress->lineEdit(), Qt::Key_X);
  EXPECT_EQ(view->navigations.size(), before);
  QTest::keyClick(b.cboAddress->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(view->navigations.size(), before + 1);
  EXPECT_EQ(view->navigations.back(), "file:///Cx");
  EXPECT_EQ(b.addresses().front(), "file:///Cx");
}

TEST_F(Browser, LayoutMinimumSizeAndDeferredResize) {
  frmBrowser& b = open(new FakeView);
  main_.Show();
  b.Load();
  QMdiSubWindow* sub = b.subWindow();
  ASSERT_TRUE(sub);
  // Far below the minimum on purpose. At 15 twips a pixel, 8190 and 5340 twips are 546 and 356
  // pixels.
  sub->resize(200, 100);
  EXPECT_GE(sub->width(), 546) << "8190 twips";
  EXPECT_GE(sub->height(), 356) << "5340 twips";
  sub->resize(700, 500);
  QApplication::processEvents();
  // The Part's layout in twips: the box and the view 100 narrower than the
  // window, the view 100 short of its bottom.
  using controls::Screen;
  EXPECT_EQ(b.cboAddress->width(), Screen::toPixelsX(b.ScaleWidth() - 100));
  EXPECT_EQ(b.brwWebBrowser->width(), Screen::toPixelsX(b.ScaleWidth() - 100));
  // What remains under the address bar: the bar's lower edge is turned from pixels into twips,
  // taken from the window's height along with the 100 margin, and the result is turned back.
  EXPECT_EQ(b.brwWebBrowser->height(),
            Screen::toPixelsY(b.ScaleHeight() -
                              Screen::toTwipsY(b.picAddress->y() + b.picAddress->height()) - 100));
  EXPECT_EQ(b.cboAddress->x(), Screen::toPixelsX(50));
  EXPECT_EQ(b.cboAddress->y(), b.lblAddress->y() + b.lblAddress->height() + Screen::toPixelsY(15));
  // During a drag of the frame nothing moves; the release lays it out.
  const QPoint title(sub->width() / 3, b.geometry().top() / 2);
  // The point lies at half the height above the content, so the press lands on the title bar and
  // starts a drag.
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  EXPECT_TRUE(b.sizing());
  // Measured after the press, so the comparison covers just the resize made during the drag.
  const int width = b.brwWebBrowser->width();
  sub->resize(800, 560);
  QApplication::processEvents();
  EXPECT_EQ(b.brwWebBrowser->width(), width);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_FALSE(b.sizing());
  EXPECT_GT(b.brwWebBrowser->width(), width);
  // With the main window minimised a resize changes nothing.
  main_.showMinimized();
  const int now = b.brwWebBrowser->width();
  b.resize(b.width() + 40, b.height());
  // Called directly as well, so the unchanged width cannot be due to a resize event that never
  // came.
  b.Form_Resize();
  EXPECT_EQ(b.brwWebBrowser->width(), now);
}

TEST_F(Browser, StandardOperationsAndPrinting) {
  TestFolder folder;
  const std::string page = folder.path() + "/report.html";
  writeFile(page, "<html><body><pre>1 PAGE ONE\n AIR OUTLET 46.9</pre></body></html>");
  frmBrowser& b = open();
  b.FileName(page);
  b.StartAddress = page;
  b.Load();
  // Used through the interface, the way a caller that does not know the window's class would use
  // it.
  forms::IStandardOps& ops = b;
  EXPECT_FALSE(ops.CanCopy());
  EXPECT_TRUE(ops.CanPrint());
  EXPECT_FALSE(ops.CanSelectAll());
  EXPECT_TRUE(b.brwWebBrowser->toPlainText().contains("AIR OUTLET 46.9"));
  // Cancel prints nothing; accepting prints the document to its own PDF.
  const auto old = controls::setDialogPrompt([](const controls::DialogRequest&) {
    return controls::DialogAnswer{};
  });
  ops.DoPrint();
  EXPECT_TRUE(fs::is_empty(pdfs_.path()));
  controls::setDialogPrompt([](const controls::DialogRequest& r) {
    controls::DialogAnswer a;
    a.accepted = true;
    // The requested orientation is handed back, so the accepted answer does not change the page.
    a.Orientation = r.Orientation;
    return a;
  });
  ops.DoPrint();
  controls::setDialogPrompt(old);
  // The PDF takes the page's whole file name and adds its own ending, so report.html becomes
  // report.html.pdf.
  const std::string pdf = pdfs_.path() + "/report.html.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  QProcess text;
  // Needs the pdftotext program on the machine; "-" sends the text to standard output, where the
  // test reads it.
  text.start("pdftotext", {QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("AIR OUTLET 46.9"));
}

TEST_F(Browser, OnlyLocalFilesAreShown) {
  std::vector<std::string> opened;
  // Records the address in place of starting the desktop's browser, and reports success.
  const auto old = controls::setDesktopOpener([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  TestFolder folder;
  writeFile(folder.path() + "/a b#c%d.html", "<p>local page</p>");
  frmBrowser& b = open();
  b.Load();
  // The name needs QUrl's encoding: a bare # would begin a fragment and a bare % an escape, and
  // the file would not be found.
  b.brwWebBrowser->Navigate(
      QUrl::fromLocalFile(QString::fromStdString(folder.path() + "/a b#c%d.html")).toString().toStdString());
  EXPECT_TRUE(b.brwWebBrowser->toPlainText().contains("local page"));
  b.brwWebBrowser->Navigate("https://example.invalid/page");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/page"});
  EXPECT_TRUE(b.brwWebBrowser->toPlainText().contains("local page")) << "the view stays";
  b.brwWebBrowser->Navigate(folder.path() + "/missing.html");
  EXPECT_TRUE(b.brwWebBrowser->toPlainText().contains("cannot be read"));
  // A folder exists but is no page, so it gets the same message as a missing file.
  b.brwWebBrowser->Navigate(folder.path());
  EXPECT_TRUE(b.brwWebBrowser->toPlainText().contains("cannot be read"));
  // An address with a NUL or control characters names no file and opens nothing.
  opened.clear();
  // The explicit length carries the NUL into the string; built from the literal alone, it would
  // end there and test an ordinary path.
  b.brwWebBrowser->Navigate(std::string("file:///etc/\0passwd", 17));
  b.brwWebBrowser->Navigate("http://a\x01\x02\x7f");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(controls::BrowserView::localFileOf(std::string("/a\0b", 4)).empty());
  controls::setDesktopOpener(old);
}

TEST_F(Browser, Picture) {
  TestFolder folder;
  writeFile(folder.path() + "/small.html",
            "<html><body><h3>Full results</h3><pre>1 PAGE 1\n OUTLET 55.1 C</pre></body></html>");
  main_.Show();
  frmBrowser& b = open();
  b.FileName("small.KDL");
  b.StartAddress = folder.path() + "/small.html";
  b.Load();
  b.resize(600, 400);
  // Replaces the real address, whose temporary folder could differ from run to run and change the
  // picture.
  b.cboAddress->setEditText("file:///cases/small.html");
  EXPECT_TRUE(testing::matchesControlImage(&b, "browser", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                           {{"lblAddress", b.lblAddress->geometry()},
                                            {"cboAddress", b.cboAddress->geometry()}}));
}

// ---- the file search and the components ----

TEST_F(ShellWindows, FileSearchWindowFindsCaseFiles) {
  TestFolder tree;
  // Lower and upper case endings must both be found, in this folder and below it, while notes.txt
  // must not.
  writeFile(tree.path() + "/a.kdi", "");
  writeFile(tree.path() + "/sub/B.KDI", "");
  writeFile(tree.path() + "/sub/notes.txt", "");
  frmFileSearch w;
  w.txtFolder->Text(tree.path());
  w.Load();
  w.Show();
  w.cmdSearch->click();
  EXPECT_EQ(w.files(), (std::vector<std::string>{tree.path() + "/a.kdi", tree.path() + "/sub/B.KDI"}));
  EXPECT_EQ(w.lblLimit->Caption(), "2 case files found.");
  w.lstFiles->setCurrentRow(1);
  w.cmdOK->click();
  EXPECT_TRUE(w.finished());
  EXPECT_EQ(w.chosenFile(), tree.path() + "/sub/B.KDI");
  // The same window is used again: Cancel must leave no file chosen, not the one confirmed before.
  w.Load();
  w.Show();
  w.cmdCancel->click();
  EXPECT_TRUE(w.finished());
  EXPECT_TRUE(w.chosenFile().empty());
  // A tree beyond the file limit says so.
  for (std::size_t i = 0; i <= kSearchFileLimit; ++i)
    writeFile(tree.path() + "/many/f" + std::to_string(i) + ".KDI", "");
  // The loop counts from 0 to the limit inclusive, so with the two earlier files the tree holds
  // limit + 3 case files. The search must stop at the limit and say so.
  w.Load();
  w.cmdSearch->click();
  EXPECT_EQ(w.files().size(), kSearchFileLimit);
  EXPECT_EQ(w.lblLimit->Caption(), searchLimitText());
}

TEST_F(ShellWindows, FileSearchPicture) {
  frmFileSearch w;
  w.txtFolder->Text("/cases");
  w.Load();
  // Filled directly, without a search, so the picture does not depend on what is on the disk.
  w.lstFiles->addItems({"/cases/one.KDI", "/cases/two.KDI"});
  w.lblLimit->Caption("2 case files found.");
  EXPECT_TRUE(testing::matchesControlImage(&w, "file_search", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR,
                                           {{"cmdSearch", w.cmdSearch->geometry()}}));
}

// Drives both components as an outside caller would, by identifier and by method and property
// names. Registration must come first, since createObject() finds them through it.
TEST_F(ShellWindows, ComponentsByTheirIdentifiers) {
  ASSERT_TRUE(registerShellComponents());
  TestFolder cases;
  gsTempFolder = cases.path() + "/work";
  fs::create_directories(gsTempFolder);
  writeFile(cases.path() + "/case.KDL", "1 PAGE\r\n line\r\n");
  platform::Ref<platform::Unknown> report;
  ASSERT_TRUE(platform::succeeded(platform::createObject(kFullResultsComponent, report)));
  platform::Variant listing(cases.path() + "/case.KDL"), result;
  ASSERT_TRUE(platform::succeeded(
      platform::callMethod(report.get(), "Report", std::span(&listing, 1), &result)));
  // The session's own folder, not the shared one.
  EXPECT_EQ(result.toString().value_or(""), fn_sSessionFolder() + "/case.html");
  EXPECT_FALSE(fs::exists(gsTempFolder + "/case.html"));
  platform::Variant missing(cases.path() + "/none.KDL"), failure;
  EXPECT_TRUE(platform::failed(
      platform::callMethod(report.get(), "Report", std::span(&missing, 1), &result)));
  // After a failed Report the component still answers, and its Failure text names the file that
  // could not be used.
  ASSERT_TRUE(platform::succeeded(platform::callMethod(report.get(), "Failure", {}, &failure)));
  EXPECT_NE(failure.toString().value_or("").find("none.KDL"), std::string::npos);

  platform::Ref<platform::Unknown> search;
  ASSERT_TRUE(platform::succeeded(platform::createObject(kFileSearchComponent, search)));
  // The program key is given before Start, which opens the window and returns while the search is
  // still unfinished.
  ASSERT_TRUE(platform::succeeded(platform::putProperty(search.get(), "ProgramKey", "KELD")));
  ASSERT_TRUE(platform::succeeded(platform::callMethod(search.get(), "Start")));
  platform::Variant finished;
  ASSERT_TRUE(platform::succeeded(platform::getProperty(search.get(), "Finished", finished)));
  // The fallback is the opposite of the expected value, so a result that does not convert to a
  // boolean fails the test.
  EXPECT_FALSE(finished.toBool().value_or(true));
  QWidget* window = nullptr;
  // The component hands out no window, so it is found by object name among the visible top-level
  // widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmFileSearch" && w->isVisible()) window = w;
  ASSERT_TRUE(window);
  testing::control<QPushButton>(window, "cmdCancel")->click();
  ASSERT_TRUE(platform::succeeded(platform::getProperty(search.get(), "Finished", finished)));
  EXPECT_TRUE(finished.toBool().value_or(false));
  // Both references are released before the components are revoked, so no object outlives its
  // registration.
  search.reset();
  report.reset();
  revokeShellComponents();
}

}  // namespace
}  // namespace keld::app::shellforms
