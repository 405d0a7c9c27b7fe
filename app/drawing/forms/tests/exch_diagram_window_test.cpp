// The exchanger diagram window over the example case: its captions and
// picture, Copy (SVG and an image on the clipboard) and Print (one page).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "app/controls/form.h"
#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/drawing/forms/exch_diagram_form.h"
#include "app/drawing/norv_draw.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/program_init.h"
#include "app/util/services/special_menus.h"
#include "platform/tests/test_folder.h"
#include <QPushButton>

namespace keld::app::drawingforms {
namespace exch_diagram_window_test {

// Drives the diagram window by its public entry points: an example case is read,
// sb_ShowExchDiagram opens the window, exchDiagramWindow() hands it back, and the checks work on
// that live window. The installed host is shared state: setup gives it no frame and a callback
// that records the registered object, and two tests put an MDI frame in it for their own length.
// Unload is followed by sending the deferred deletes before a test goes on. The page set-up test
// at the end uses no fixture and saves and restores the global margins itself.
class DiagramWindow : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    installDrawingWindows({nullptr, [this](QObject* f) { registered_ = f; }});
  }
  void TearDown() override {
    // The windows go first and their deferred deletes are delivered next, so they end before the
    // base fixture takes down the case they were drawn from.
    uninstallDrawingWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  // The reference is good only until the window is unloaded and its deferred delete has run.
  ExchDiagram& openExample() {
    app::testing::ScriptedPrompt noBox;
    readCaseFile(KELD_SOURCE_DIR "/examples/aircooler.KDI");
    window_.casePath = KELD_SOURCE_DIR "/examples/aircooler.KDI";
    sb_ShowExchDiagram();
    ExchDiagram* w = exchDiagramWindow();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return *w;
  }
  // The last object the host callback was given; null again once the diagram is unloaded.
  QObject* registered_ = nullptr;
};

TEST_F(DiagramWindow, ShowsTheExampleCaseAroundTheSchematic) {
  ExchDiagram& w = openExample();
  EXPECT_EQ(registered_, &w) << "the input drawing while loaded";
  EXPECT_EQ(w.Caption(), "Process Diagram");
  EXPECT_TRUE(w.Lab_ExchTubeInlet->text().startsWith("Tube Side\n"));
  EXPECT_TRUE(w.Lab_ExchXInlet->text().startsWith("X-Side\n"));
  EXPECT_TRUE(w.Lab_ExchGeneral->text().contains("Fan Configuration: "));
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "exch_diagram_example", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  // The Diagram menu's entries set the window's menu.
  w.setProperty("CurrentMenu", QVariant::fromValue<qint16>(2));
  // The property was written by name through the meta-object, so this shows that the name and the
  // accessor reach the same value.
  EXPECT_EQ(w.CurrentMenu(), 2);
  w.Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(registered_, nullptr);
  EXPECT_EQ(exchDiagramWindow(), nullptr);
}

// A fixed single border: no maximise or minimise button, and the diagram
// stays at its size when the other children of the frame are maximised.
TEST_F(DiagramWindow, KeepsItsFixedBorderAmongMaximisedChildren) {
  controls::MdiForm frame;
  frame.resize(1200, 900);
  frame.show();
  setDiagramHost({&frame, [this](QObject* f) { registered_ = f; }});
  auto* other = new controls::Form;
  frame.addChild(other);
  // QMdiArea hands the maximised state of its active child to the next one activated, which is the
  // case the fixed border has to withstand.
  other->subWindow()->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ExchDiagram& w = openExample();
  QMdiSubWindow* sub = w.subWindow();
  ASSERT_NE(sub, nullptr);
  sub->setFocus();
  static_cast<QMdiArea*>(frame.centralWidget())->setActiveSubWindow(sub);
  // The border may be put right by queued events, so they get time to run before the state is
  // read.
  QTest::qWait(50);
  QCoreApplication::processEvents();
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_EQ(w.size(), w.minimumSize()) << "the fixed client area";
  sub->showMaximized();
  QTest::qWait(50);
  QCoreApplication::processEvents();
  EXPECT_FALSE(sub->isMaximized());
  w.Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The frame is a local of this test, so the host must stop pointing at it before the scope ends.
  setDiagramHost({nullptr, [this](QObject* f) { registered_ = f; }});
}

// A minimised or shaded diagram comes back whole: by itself, and by View >
// Process Diagram (the diagram shown again) after the frame's minimised
// children were arranged.
TEST_F(DiagramWindow, AMinimisedDiagramComesBackToItsDrawing) {
  controls::MdiForm frame;
  frame.resize(1200, 900);
  frame.show();
  setDiagramHost({&frame, [this](QObject* f) { registered_ = f; }});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  ExchDiagram& w = openExample();
  QMdiSubWindow* sub = w.subWindow();
  ASSERT_NE(sub, nullptr);
  QApplication::processEvents();
  const QSize whole = sub->size();
  // The subwindow adds its title bar to the client area, so a size no taller than the client would
  // be a bad baseline for the comparisons below.
  ASSERT_GT(whole.height(), w.minimumSize().height());
  // Captures by reference, so each call reads the present state: neither minimised nor shaded, the
  // baseline size, and the whole diagram inside the subwindow's contents.
  const auto drawingShown = [&] {
    return !sub->isMinimized() && !sub->isShaded() && w.isVisible() && sub->size() == whole &&
           sub->contentsRect().contains(QRect(w.mapTo(sub, QPoint(0, 0)), w.size()));
  };
  sub->showMinimized();
  QTest::qWait(50);
  QCoreApplication::processEvents();
  EXPECT_TRUE(drawingShown()) << "restored by itself: " << sub->width() << " x " << sub->height();
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way ? "shaded" : "minimised and arranged");
    // Kept from coming back by itself, as while the frame rearranges.
    sub->removeEventFilter(sub->findChild<QObject*>("keldFixedBorder", Qt::FindDirectChildrenOnly));
    way ? sub->showShaded() : sub->showMinimized();
    QCoreApplication::processEvents();
    // Proves the window really is collapsed; otherwise the check after showExchDiagram would pass
    // without anything being restored.
    ASSERT_FALSE(drawingShown());
    showExchDiagram();
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawingShown()) << sub->width() << " x " << sub->height();
    EXPECT_EQ(exchDiagramWindow(), &w);
    EXPECT_EQ(static_cast<QMdiArea*>(frame.centralWidget())->activeSubWindow(), sub);
  }
  w.Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setDiagramHost({nullptr, [this](QObject* f) { registered_ = f; }});
}

TEST_F(DiagramWindow, CopyAndPrintReachTheOpenDiagram) {
  ExchDiagram& w = openExample();
  // Emptied first, so what is found afterwards came from this copy.
  QApplication::clipboard()->clear();
  QMetaObject::invokeMethod(&w, "sb_CopyDiagram");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasImage());
  const QByteArray svg = data->data("image/svg+xml");
  EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();

  std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  const std::string pdf = std::string(KELD_TEST_OUTPUT_DIR) + "/diagram.pdf";
  // An old file would satisfy the existence check even if nothing were printed.
  std::filesystem::remove(pdf);
  // The current printer is shared, so the path is set just before the print and replaced straight
  // after it.
  controls::Printer::current().OutputFile(pdf);
  QMetaObject::invokeMethod(&w, "sb_PrintDiagram");
  controls::Printer::current().OutputFile("");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  // The page count is checked only where pdfinfo runs and succeeds; elsewhere the test rests on
  // the file's existence. The line end in the pattern keeps a count such as 12 from matching.
  if (info.waitForFinished(20000) && info.exitCode() == 0) {
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << out.toStdString();
  }
}

}  // namespace exch_diagram_window_test
}  // namespace keld::app::drawingforms

namespace keld::app::drawingforms {
namespace page_setup_command_test {

// The page set-up command: the dialog shows the main window's margins; those
// it accepts reach gfPageMargins and, in inches, the shared print margins.
TEST(PageSetUpCommand, AcceptedMarginsReachTheSharedMargins) {
  // The command reaches the drawing class by its registered name.
  platform::test::WindowsFolder windows;
  installDrawingWindows({});
  const std::array<float, 4> before = gfPageMargins;
  gfPageMargins = {144, 72, 36, 72};  // top, bottom, left, right
  // The step is queued before the command, because a modal dialog holds the caller until it is
  // closed.
  testing::ModalDriver driver;
  driver.step([](QWidget* dialog) {
    auto* ok = dialog->findChild<QPushButton*>("cbOK");
    ASSERT_NE(ok, nullptr);
    ok->click();
  });
  FilePageSetup_Click();
  // Nothing pending means the dialog did appear and the step was used.
  EXPECT_EQ(driver.pending(), 0);
  // Points become inches at 72 to the inch: top 144 gives 2.0 and left 36 gives 0.5, both exact as
  // floats.
  EXPECT_EQ(drawing::gfTopMargin, 2.0f);
  EXPECT_EQ(drawing::gfBottomMargin, 1.0f);
  EXPECT_EQ(drawing::gfLeftMargin, 0.5f);
  EXPECT_EQ(drawing::gfRightMargin, 1.0f);
  gfPageMargins = before;
  uninstallDrawingWindows();
}

}  // namespace page_setup_command_test
}  // namespace keld::app::drawingforms
