// The setting-plan preview over the example case, reached through its
// global instance: the plan of three bays in its square box, Print through
// the common dialog to one PDF page (and nothing after a cancelled dialog),
// Copy with its owner test; and the drawing class's pictures on the desktop:
// played into a picture box, printed at the shared margins as measured on
// the page, and copied to the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/drawing/forms/picture_service.h"
#include "app/drawing/forms/preview_form.h"
#include "app/drawing/picture_file.h"
#include "app/drawing/setting_plan.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/tests/reader_fixture.h"

namespace keld::app::drawingforms {
namespace preview_window_test {

// The pages of a PDF file (0 when it cannot be read).
int pdfPages(const std::string& pdf) {
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf)});
  if (!info.waitForFinished(20000) || info.exitCode() != 0) return 0;
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

class PreviewWindow : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    drawing::resetPlanState();
    installDrawingWindows({});
    std::filesystem::create_directories(KELD_TEST_OUTPUT_DIR);
  }
  void TearDown() override {
    controls::setDialogPrompt({});
    controls::Printer::current().OutputFile("");
    uninstallDrawingWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drawing::resetPlanState();
    DeckReaderTest::TearDown();
  }
  static void put(std::int16_t record, std::int16_t item, std::int16_t value) {
    datamodel::ItemDataType v;
    v.iIntVal(value);
    v.sStrVal(std::to_string(value));
    std::int16_t type = 0;
    sb_PutInputValue(record, item, 0, 0, v, type);
  }
  frmPreview& openExample(int bays) {
    app::testing::ScriptedPrompt noBox;
    readCaseFile(KELD_SOURCE_DIR "/examples/aircooler.KDI");
    put(102, 1, static_cast<std::int16_t>(bays));
    frmPreview& w = gfrmPreview();
    w.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    return w;
  }
  static std::string pdf(const std::string& name) {
    const std::string path = std::string(KELD_TEST_OUTPUT_DIR) + "/" + name;
    std::filesystem::remove(path);
    return path;
  }
};

TEST_F(PreviewWindow, ShowsThePlanOfThreeBaysInItsSquareBox) {
  frmPreview& w = openExample(3);
  EXPECT_EQ(w.Caption(), "Exchanger Diagram");
  EXPECT_EQ(w.cmdClose->Caption(), "&Close");
  EXPECT_EQ(w.cmdRedraw->Caption(), "&Redraw");
  EXPECT_EQ(w.picSystem->Width(), w.picSystem->Height()) << "a square";
  EXPECT_LT(w.cmdRedraw->Left(), w.cmdClose->Left());
  EXPECT_EQ(w.plan().iNumBays, 3);
  EXPECT_EQ(w.plan().iTubesPerRow, 23);
  EXPECT_EQ(drawing::giPlanDrawn, 1);
  EXPECT_EQ(w.picSystem->ScaleMode(), controls::vbTwips);
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "preview_three_bays", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  // Made smaller than its buttons, it grows back until they fit, and lays
  // out its square box again.
  w.Move(w.Left(), w.Top(), 800, 400);
  QCoreApplication::processEvents();
  EXPECT_GE(w.Width(), 2 * w.cmdClose->Width() + 300);
  EXPECT_GE(w.ScaleHeight(), 2 * w.cmdClose->Height() + 300);
  EXPECT_EQ(w.picSystem->Width(), w.picSystem->Height());
  EXPECT_EQ(w.cmdClose->Left(), w.ScaleWidth() - w.cmdClose->Width() - 50);
  // Close hides it; the instance stays with its plan.
  w.cmdClose->click();
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(&gfrmPreview(), &w);
  EXPECT_NE(drawing::glPlanMetaFile, 0);
}

TEST_F(PreviewWindow, PrintsOnePageOrNothingAfterACancel) {
  frmPreview& w = openExample(3);
  int copies = 1;
  bool accept = true;
  std::int32_t flags = 0;
  controls::setDialogPrompt([&](const controls::DialogRequest& r) {
    flags = r.Flags;
    controls::DialogAnswer a;
    a.accepted = accept;
    a.Copies = copies;
    return a;
  });
  const std::string one = pdf("plan.pdf");
  controls::Printer::current().OutputFile(one);
  QMetaObject::invokeMethod(&w, "sb_PrintDiagram");
  EXPECT_EQ(flags, 0x10010C);
  ASSERT_TRUE(std::filesystem::exists(one));
  EXPECT_EQ(pdfPages(one), 1);
  // Two copies, two pages.
  copies = 2;
  const std::string two = pdf("plan two.pdf");
  controls::Printer::current().OutputFile(two);
  QMetaObject::invokeMethod(&w, "sb_PrintDiagram");
  EXPECT_EQ(pdfPages(two), 2);
  // Cancelled: the box, and no document.
  accept = false;
  std::vector<std::string> boxes;
  const platform::Prompt before = platform::setPrompt([&](const std::string& text, const std::string&, int) {
    boxes.push_back(text);
    return platform::kIdOk;
  });
  const std::string none = pdf("plan none.pdf");
  controls::Printer::current().OutputFile(none);
  QMetaObject::invokeMethod(&w, "sb_PrintDiagram");
  platform::setPrompt(before);
  EXPECT_EQ(boxes, (std::vector<std::string>{"You have hit some problem, never mind perhaps it will go away!!"}));
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(PreviewWindow, CopiesThePlanUnlessTheClipboardHoldsIt) {
  frmPreview& w = openExample(3);
  QApplication::clipboard()->clear();
  QMetaObject::invokeMethod(&w, "sb_CopyDiagram");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->hasImage());
  const std::optional<drawing::RecordedPicture> copied =
      drawing::readPictureSvg(data->data("image/svg+xml").toStdString());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->records, drawing::GlobalDrawUtil::find(drawing::glPlanMetaFile)->picture.records);
  EXPECT_TRUE(clipboardHoldsPicture(drawing::glPlanMetaFile));
  // Something else on the clipboard: the next copy goes.
  QApplication::clipboard()->setText("other");
  EXPECT_FALSE(clipboardHoldsPicture(drawing::glPlanMetaFile));
  QMetaObject::invokeMethod(&w, "sb_CopyDiagram");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
  // After Redraw the new plan replaces the old one.
  const std::int32_t old = drawing::glPlanMetaFile;
  w.cmdRedraw->click();
  EXPECT_NE(drawing::glPlanMetaFile, old);
  QMetaObject::invokeMethod(&w, "sb_CopyDiagram");
  EXPECT_TRUE(clipboardHoldsPicture(drawing::glPlanMetaFile));
}

// A picture of one black square filling its window of 100 by 100.
std::int32_t blackSquare(drawing::NORVDraw& d) {
  d.CreateFile();
  d.Define_Mapping(0, 0, 100, 100);
  const std::int32_t brush = d.BrushCreate(0);
  d.ObjectSelect(brush);
  d.DrawBoxFilled(0, 0, 100, 100);
  return d.CloseFile();
}

TEST_F(PreviewWindow, PicturesPlayPrintAtTheSharedMarginsAndCopy) {
  drawing::NORVDraw d;
  const std::int32_t square = blackSquare(d);
  // Played into a box, a square as wide as the box from its top left.
  controls::PictureBox box;
  box.resize(120, 60);
  box.BackColor(0xFFFFFF);
  box.Cls();
  PictureBoxTarget target(box);
  d.PlayPicture(target, platform::Variant(square));
  EXPECT_EQ(box.image().pixelColor(10, 50), QColor(Qt::black));
  EXPECT_EQ(box.image().pixelColor(110, 10), QColor(Qt::black)) << "as wide as the box";
  EXPECT_EQ(box.ScaleMode(), controls::vbTwips) << "the scale restored";
  // Printed as a square on the page at the shared margins: 1 inch from the
  // left and 2 from the top of the printable area.
  drawing::gfLeftMargin = 1;
  drawing::gfTopMargin = 2;
  const std::string page = pdf("square.pdf");
  controls::Printer::current().OutputFile(page);
  float l = 1, r = 1, t = 2, b = 2;
  std::int16_t copies = 1;
  d.PrintPicture(l, r, t, b, copies, platform::Variant(square));
  drawing::gfLeftMargin = drawing::gfTopMargin = 0;
  ASSERT_TRUE(std::filesystem::exists(page));
  EXPECT_EQ(pdfPages(page), 1);
  QProcess render;
  const std::string png = std::string(KELD_TEST_OUTPUT_DIR) + "/square";
  render.start("pdftoppm", {"-r", "72", "-png", "-singlefile", QString::fromStdString(page),
                            QString::fromStdString(png)});
  ASSERT_TRUE(render.waitForFinished(30000));
  const QImage printed(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(printed.isNull());
  QPrinter& printer = controls::Printer::current().qprinter();
  const QRectF area = printer.pageRect(QPrinter::Point);
  const QRectF paper = printer.paperRect(QPrinter::Point);
  const double x0 = area.x() - paper.x() + 72 * 1, y0 = area.y() - paper.y() + 72 * 2;
  // The first black column and row of the page.
  int left = -1, top = -1;
  for (int x = 0; x < printed.width() && left < 0; ++x)
    for (int y = 0; y < printed.height(); ++y)
      if (qGray(printed.pixel(x, y)) < 64) {
        left = x;
        break;
      }
  for (int y = 0; y < printed.height() && top < 0; ++y)
    for (int x = 0; x < printed.width(); ++x)
      if (qGray(printed.pixel(x, y)) < 64) {
        top = y;
        break;
      }
  EXPECT_NEAR(left, x0, 1.5);
  EXPECT_NEAR(top, y0 + (area.height() - 4 * 72 - (area.width() - 2 * 72)) / 2, 2.5)
      << "centred in the height left";
  std::filesystem::remove(png + ".png");
  // Copied: the suggested size in millimetres.
  std::int32_t hwnd = 0;
  box.Scale(0, 0, 10, 10);
  d.ClipboardCopyPicture(target, platform::Variant(square), hwnd);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data && data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->data("image/svg+xml").contains("mm\""));
  EXPECT_TRUE(data->hasImage());
  EXPECT_EQ(box.ScaleMode(), controls::vbUser);
  EXPECT_FLOAT_EQ(box.ScaleWidth(), 10);
}

}  // namespace preview_window_test
}  // namespace keld::app::drawingforms
