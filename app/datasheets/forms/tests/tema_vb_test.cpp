// The API data sheet window as a user sees it, over the program started on
// its own databank with the example's first case read and run through the
// engine: the output and input sheets, their views and scroll bars, the
// status line, an edit in place and a free text kept in the side file, the
// units menu, the printed page read back from its PDF, and the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/datasheets/forms/data_sheet_windows.h"
#include "app/datasheets/forms/tema_vb.h"
#include "app/datasheets/odf_sheet.h"
#include "app/datasheets/tema_word_class.h"
#include "app/drawing/forms/bundle_display_form.h"
#include "app/drawing/forms/exch_diagram_form.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_reader.h"
#include "app/results/menu/results_menu.h"
#include "app/results/results_reader.h"
#include "app/results/results_store.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/automation.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::app::datasheetforms {
namespace tema_vb_test {

namespace fs = std::filesystem;

// The example's first case and its results, made once for the suite.
std::string& runFolder() {
  static std::string folder;
  return folder;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
      out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Every box shown, answered with its default button.
class Boxes {
 public:
  Boxes() {
    previous_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes.push_back(text);
      return platform::defaultButton(flags);
    });
  }
  ~Boxes() { platform::setPrompt(previous_); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  std::vector<std::string> boxes;

 private:
  platform::Prompt previous_;
};

class SheetWindow : public app::testing::ShellProgramTest {
 protected:
  static void SetUpTestSuite() {
    static platform::test::TestFolder made;
    runFolder() = made.path();
    engine::test::Lines deck =
        engine::test::fileLines(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
    engine::test::writeLines(made.file("case.KDI"), engine::test::caseOf(deck, 1));
    engine::test::startAssembledEngine(true);
    engine::test::runDeck(made.file("case.KDI"), made.path());
    engine::test::stopAssembledEngine();
  }
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
    fs::copy_file(std::string(KELD_PROGRAM_DIR) + "/APIVB.TXT", gsProgramFolder + "/APIVB.TXT",
                  fs::copy_options::overwrite_existing);
    for (const char* ext : {".KDI", ".KDF"})
      fs::copy_file(runFolder() + "/case" + ext, folder.file(std::string("case") + ext));
    ASSERT_EQ(sb_ReadInputCards(folder.file("case.KDI")), 0);
    gsCaseFolder = folder.path() + "/";
    gsCaseName = "case";
    gsCaseStem = folder.file("case");
    gsCaseFile = folder.file("case.KDI");
    clearResultsStore();
    sb_InitUnitTables();
    sb_ReadResults();
    ASSERT_TRUE(gbResultsAvailable);
    gbLastRunFatal = false;
    pdfs = folder.file("pdf");
    fs::create_directories(pdfs);
    setenv("KELD_PRINT_TO_PDF", pdfs.c_str(), 1);
    controls::Printer::current().Orientation(controls::vbPRORPortrait);
  }
  void TearDown() override {
    discardTemaVB();
    QApplication::processEvents();
    unsetenv("KELD_PRINT_TO_PDF");
    controls::Printer::current().OutputFile("");
    controls::Printer::current().Orientation(controls::vbPRORPortrait);
    clearResultsStore();
    ShellProgramTest::TearDown();
  }
  TemaVB& open(bool input) {
    showTemaVB(input);
    TemaVB* w = temaVBWindow();
    EXPECT_NE(w, nullptr);
    w->resize(820, 720);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    return *w;
  }
  // The first field of the layout that passes the test.
  template <class P> std::int16_t firstField(P pass) {
    const SheetLayout& s = programSheetLayout();
    for (std::int16_t p = 0; p < s.giSheetFieldMax; ++p)
      if (pass(s.gtSheetFields[static_cast<std::size_t>(p)])) return p;
    return -1;
  }
  // The pointer moved over a widget with no button held.
  void moveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QApplication::processEvents();
  }
  // A left click on the surface at page millimetres.
  void clickAt(TemaVB& w, float x, float y) {
    QTest::mouseClick(w.Picture1, Qt::LeftButton, {}, w.Picture1->toPixels(x, y).toPoint());
    QApplication::processEvents();
  }

  platform::test::TestFolder folder;
  std::string pdfs;
  Boxes boxes;
};

// The sheet at the size it opens with, not resized by anyone: the toolbar
// across the window, the page in its width and the status strip at the
// bottom, at the first show and again at the next show in the session.
TEST_F(SheetWindow, TheSheetIsLaidOutAtItsFirstShowAndAtTheNext) {
  for (int show = 1; show <= 2; ++show) {
    SCOPED_TRACE("show " + std::to_string(show));
    showTemaVB(false);
    TemaVB* w = temaVBWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    EXPECT_EQ(w->picToolbar->Width(), w->ScaleWidth());
    EXPECT_GT(w->ScaleHeight(), 3000);
    EXPECT_EQ(w->picStatus->Top() + w->picStatus->Height(), w->ScaleHeight());
    EXPECT_NEAR(w->Picture1->Width(), w->ScaleWidth() - 255 - 400, 15);
    EXPECT_GT(w->Picture1->Height(), 0);
    EXPECT_TRUE(w->Picture1->isVisible());
    w->Hide();
    QApplication::processEvents();
  }
}

TEST_F(SheetWindow, TheOutputSheetShowsTheRunInPageWidth) {
  TemaVB& w = open(false);
  EXPECT_EQ(w.Caption(), "NORV Specification Sheet - Output");
  EXPECT_EQ(w.Cmd_BundleSpecify->Caption(), "View Bundle");
  EXPECT_EQ(w.iViewMode, 1);
  // Page width: the surface fits the width less the bar and margins, the
  // horizontal bar parked just below the window.
  EXPECT_EQ(w.Picture1->Left(), 200);
  EXPECT_NEAR(w.Picture1->Width(), w.ScaleWidth() - 255 - 400, 15);
  EXPECT_EQ(w.HScroll1->Top(), w.ScaleHeight());
  // The run's values in the sheet's unit set.
  const std::int16_t units = programSheetLayout().giSheetUnits;
  float length = gfUnitLength * sheetUnitFactor(units, 28);
  EXPECT_EQ(w.sValueTexts[0], fn_sFormatSheetNumber(length));
  EXPECT_EQ(w.sUnitTexts[28], GetUnitsText(units, 28));
  EXPECT_TRUE(w.mnu_SI->isChecked() == (units == 1));
  // The output sheet takes no click and writes no status line.
  const std::int16_t p = firstField([](const SheetLayoutRecord& f) { return f.iRecord != 0; });
  ASSERT_GE(p, 0);
  const SheetLayoutRecord f = programSheetLayout().gtSheetFields[static_cast<std::size_t>(p)];
  moveOver(w.Picture1, w.Picture1->toPixels(f.sngX + 1, sheetRowTop(f.iRow) + 2).toPoint());
  clickAt(w, f.sngX + 1, sheetRowTop(f.iRow) + 2);
  EXPECT_FALSE(w.Text1->isVisible());
  EXPECT_FALSE(w.Cmb_Enum->isVisible());
  EXPECT_EQ(w.statusText(), "");
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "output_page_width", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));

  // British units: every label and value follows.
  w.mnu_British->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(gbSheetUnitsChanged);
  EXPECT_TRUE(w.mnu_British->isChecked());
  EXPECT_FALSE(w.mnu_SI->isChecked());
  EXPECT_EQ(w.sUnitTexts[28], GetUnitsText(2, 28));
  length = gfUnitLength * sheetUnitFactor(2, 28);
  EXPECT_EQ(w.sValueTexts[0], fn_sFormatSheetNumber(length));
  EXPECT_TRUE(
      app::testing::matchesControlImage(&w, "output_british", KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

TEST_F(SheetWindow, TheInputSheetEditsInPlaceAndKeepsItsFreeTexts) {
  TemaVB& w = open(true);
  EXPECT_EQ(w.Caption(), "NORV Specification Sheet - Input");
  EXPECT_EQ(w.Cmd_BundleSpecify->Caption(), "Specify Bundle");
  const SheetLayout& s = programSheetLayout();

  // The status line over an input field names its record and item; a free
  // text cell only its line.
  const std::int16_t real =
      firstField([](const SheetLayoutRecord& f) { return f.iRecord != 0 && f.iDataType == 2; });
  ASSERT_GE(real, 0);
  const SheetLayoutRecord& rf = s.gtSheetFields[static_cast<std::size_t>(real)];
  moveOver(w.Picture1, w.Picture1->toPixels(rf.sngX + 1, sheetRowTop(rf.iRow) + 2).toPoint());
  EXPECT_EQ(w.statusText(), " Line= " + std::to_string(rf.iRow) + "  Record  " +
                                std::to_string(rf.iRecord) + "  Item " + std::to_string(rf.iItem) +
                                " ");

  // A click on the free-text cell opens the editor; typing replaces the text
  // and the arrow key stores it, into the side file at once.
  const std::int16_t cell = firstField([](const SheetLayoutRecord& f) { return f.iRecord == 0; });
  ASSERT_GE(cell, 0);
  const SheetLayoutRecord& cf = s.gtSheetFields[static_cast<std::size_t>(cell)];
  clickAt(w, cf.sngX + 0.5f, sheetRowTop(cf.iRow) + 2);
  ASSERT_TRUE(w.Text1->isVisible());
  EXPECT_EQ(w.pointer.iCurField, cell);
  QTest::keyClicks(w.Text1, "Hot air");
  EXPECT_EQ(w.Text1->Text(), "Hot air");
  EXPECT_TRUE(gbPropertyDataChanged);
  QTest::keyClick(w.Text1, Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(cf.sText, "Hot air");
  EXPECT_EQ(w.pointer.iCurField, (cell + 1) % s.giSheetFieldMax);
  const std::string side = fileText(gsCaseStem + gsSheetFileExt);
  EXPECT_NE(side.find(std::to_string(cell) + ",\"Hot air\""), std::string::npos) << side;

  // A real field: a letter is refused, the number typed is stored.
  clickAt(w, rf.sngX + 0.5f, sheetRowTop(rf.iRow) + 2);
  ASSERT_EQ(w.pointer.iCurField, real);
  QTest::keyClicks(w.Text1, "x");
  EXPECT_EQ(w.Text1->Text(), "") << "the first key empties the editor even when refused";
  QTest::keyClicks(w.Text1, "12.5");
  QTest::keyClick(w.Text1, Qt::Key_Left);
  QApplication::processEvents();
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(rf.sText, "12.5");

  // The full page, twice: the second changes nothing; the window's
  // unload writes the side file.
  w.Show_A4_Click();
  EXPECT_EQ(w.iViewMode, 2);
  EXPECT_FALSE(w.HScroll1->isVisible());
  const int left = w.Picture1->Left();
  w.Show_A4_Click();
  EXPECT_EQ(w.Picture1->Left(), left);
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "input_full_page", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));

  // A free-text edit, then the window closed: the edit is in the side file.
  w.mnuViewPageWidth_Click();
  clickAt(w, cf.sngX + 0.5f, sheetRowTop(cf.iRow) + 2);
  ASSERT_TRUE(w.Text1->isVisible());
  QTest::keyClicks(w.Text1, "Cold air");
  w.mnuFileExit->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  const std::string closed = fileText(gsCaseStem + gsSheetFileExt);
  EXPECT_NE(closed.find(std::to_string(cell) + ",\"Cold air\""), std::string::npos) << closed;
}

TEST_F(SheetWindow, TheViewsSizeTheSurfaceAndItsScrollBars) {
  TemaVB& w = open(false);
  w.resize(500, 420);
  QApplication::processEvents();
  w.mnuViewZoomIn_Click();
  EXPECT_EQ(w.iViewMode, 0);
  const int sw = w.ScaleWidth(), sh = w.ScaleHeight();
  EXPECT_TRUE(w.HScroll1->isVisible());
  EXPECT_TRUE(w.VScroll1->isVisible());
  EXPECT_TRUE(w.Picture2->isVisible());
  EXPECT_EQ(w.HScroll1->Top(), sh - 255 - 345);
  EXPECT_EQ(w.VScroll1->Left(), sw - 255);
  EXPECT_EQ(w.Picture2->Left(), w.VScroll1->Left());
  EXPECT_EQ(w.HScroll1->Max(), w.Picture1->Width() - (sw - 255) + 400);
  EXPECT_EQ(w.VScroll1->Max(), w.Picture1->Height() - (sh - 255 - 345) + 375 + 345 + 400);
  EXPECT_EQ(w.HScroll1->SmallChange(), w.HScroll1->Max() / 16 + 1);
  EXPECT_EQ(w.VScroll1->LargeChange(), w.VScroll1->Max() / 4 + 1);
  // Scrolling to the end and back to 0 leaves 200 twips right and down.
  w.HScroll1->Value(w.HScroll1->Max());
  EXPECT_EQ(w.Picture1->Left(), 200 - w.HScroll1->Max());
  w.HScroll1->Value(0);
  w.VScroll1->Value(w.VScroll1->Max());
  w.VScroll1->Value(0);
  EXPECT_EQ(w.Picture1->Left(), 200);
  EXPECT_EQ(w.Picture1->Top(), 200 + 375);
  // Minimised and restored: the page width again.
  w.Show_A4_Click();
  ASSERT_EQ(w.iViewMode, 2);
  w.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_EQ(w.iViewMode, 1);
  w.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_EQ(w.iViewMode, 1);
  EXPECT_EQ(w.Picture1->Left(), 200) << "the page width again";
  EXPECT_TRUE(w.VScroll1->isVisible());
}

TEST_F(SheetWindow, TheToolbarButtonsPressAndGiveTheirHints) {
  TemaVB& w = open(false);
  const std::vector<std::string> hints = {" Click to print the API sheet",
                                          " Click to get a preview of the full API sheet",
                                          " Click to change size of API sheet to fit page width",
                                          " Click to change size of API sheet to actual size"};
  for (std::size_t i = 0; i < 4; ++i) {
    SheetToolButton& b = w.tools[i];
    EXPECT_EQ(b.hint, hints[i]);
    EXPECT_EQ(b.up.size(), QSize(24, 22));
    moveOver(b.image, QPoint(5, 5));
    EXPECT_EQ(w.statusText(), hints[i]);
  }
  SheetToolButton& zoom = w.tools[3];
  QTest::mousePress(zoom.image, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(zoom.image->Picture().toImage(), zoom.down.toImage());
  // Dragged off with the left button held: raised; back in: pressed again.
  auto drag = [&](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, zoom.image->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zoom.image, &move);
  };
  drag(QPoint(zoom.image->width() + 10, 5));
  EXPECT_EQ(zoom.image->Picture().toImage(), zoom.up.toImage());
  drag(QPoint(5, 5));
  EXPECT_EQ(zoom.image->Picture().toImage(), zoom.down.toImage());
  QTest::mouseRelease(zoom.image, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(zoom.image->Picture().toImage(), zoom.up.toImage());
  QApplication::processEvents();
  EXPECT_EQ(w.iViewMode, 0) << "the click runs Zoom In";
}

TEST_F(SheetWindow, ThePrintedPageHoldsTheSheetOnOnePage) {
  TemaVB& w = open(false);
  w.mnuFilePrint_Click();
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(pdfs))
    written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  const std::string pdf = written.front().string();
  const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  const std::string text = commandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  const SheetLayout& s = programSheetLayout();
  EXPECT_NE(text.find(s.gsCaptionText[1][1]), std::string::npos) << text;
  EXPECT_NE(text.find(" 57"), std::string::npos);
  EXPECT_NE(text.find(w.sUnitTexts[28]), std::string::npos);
  std::string value = w.sValueTexts[5];
  value.erase(0, value.find_first_not_of(' '));
  EXPECT_NE(text.find(value), std::string::npos) << value;

  // Rule 27 of the page stands at x = 161 in row 35.
  const QRectF area =
      controls::Printer::current().qprinter().pageLayout().paintRect(QPageLayout::Point);
  commandOutput("pdftoppm -r 72 -gray -png -singlefile '" + pdf + "' '" + folder.file("page") +
                "'");
  QImage page(QString::fromStdString(folder.file("page.png")));
  ASSERT_FALSE(page.isNull());
  auto px = [&](float x) {
    return area.left() + (x - kPrintedLeft) / (kPrintedRight - kPrintedLeft) * area.width();
  };
  auto py = [&](float y) {
    return area.top() + (y - kPrintedTop) / (kPrintedBottom - kPrintedTop) * area.height();
  };
  const int y35 = static_cast<int>(py(sheetRowTop(35) + kSheetRowHeight / 2));
  int darkest = 255;
  for (int x = static_cast<int>(px(161)) - 1; x <= static_cast<int>(px(161)) + 1; ++x)
    darkest = std::min(darkest, qGray(page.pixel(x, y35)));
  EXPECT_LT(darkest, 160) << "rule 27";

  // Without results the page has no values.
  gbResultsAvailable = false;
  fs::remove(pdf);
  w.mnuFilePrint_Click();
  written.clear();
  for (const auto& e : fs::directory_iterator(pdfs))
    written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  const std::string bare =
      commandOutput("pdftotext -layout '" + written.front().string() + "' - 2>/dev/null");
  EXPECT_EQ(bare.find(value), std::string::npos);
  EXPECT_NE(bare.find(w.sUnitTexts[28]), std::string::npos);
}

TEST_F(SheetWindow, ALandscapePrinterStretchesTheSheetOverItsPage) {
  TemaVB& w = open(false);
  controls::Printer::current().Orientation(controls::vbPRORLandscape);
  w.mnuFilePrint_Click();
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(pdfs))
    written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  const std::string info = commandOutput("pdfinfo '" + written.front().string() + "' 2>/dev/null");
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
  const std::string text =
      commandOutput("pdftotext -layout '" + written.front().string() + "' - 2>/dev/null");
  EXPECT_NE(text.find(" 57"), std::string::npos);
  EXPECT_NE(text.find(w.sUnitTexts[28]), std::string::npos);
}

TEST_F(SheetWindow, APrinterThatCannotPrintGivesABoxAndNoPage) {
  TemaVB& w = open(false);
  setenv("KELD_PRINT_TO_PDF", folder.file("no/such/folder").c_str(), 1);
  boxes.boxes.clear();
  w.mnuFilePrint_Click();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].find("could not be printed"), std::string::npos) << boxes.boxes[0];
  EXPECT_FALSE(fs::exists(folder.file("no/such/folder")));
}

TEST_F(SheetWindow, ALayoutThatDoesNotReadOpensNoWindow) {
  std::ofstream(gsProgramFolder + "/APIVB.TXT", std::ios::binary | std::ios::trunc)
      << "\"unterminated\r\n";
  boxes.boxes.clear();
  showTemaVB(false);
  QApplication::processEvents();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].find("APIVB.TXT"), std::string::npos) << boxes.boxes[0];
  TemaVB* w = temaVBWindow();
  EXPECT_TRUE(w == nullptr || !w->isVisible());
}

TEST_F(SheetWindow, AnEnumeratedFieldIsChosenFromItsCombo) {
  TemaVB& w = open(true);
  const SheetLayout& s = programSheetLayout();
  const std::int16_t e =
      firstField([](const SheetLayoutRecord& f) { return f.iRecord == 102 && f.iItem == 4; });
  ASSERT_GE(e, 0);
  const SheetLayoutRecord& f = s.gtSheetFields[static_cast<std::size_t>(e)];
  const std::string before = f.sText;
  clickAt(w, f.sngX + 0.5f, sheetRowTop(f.iRow) + 2);
  ASSERT_TRUE(w.Cmb_Enum->isVisible());
  EXPECT_FALSE(w.Text1->isVisible());
  ASSERT_GT(w.Cmb_Enum->ListCount(), 1);
  EXPECT_EQ(w.Cmb_Enum->Text(), before) << "the field's value chosen";
  // The same choice again stores nothing and hides the combo.
  gbInputChanged = false;
  emit w.Cmb_Enum->Click();
  EXPECT_FALSE(w.Cmb_Enum->isVisible());
  EXPECT_FALSE(gbInputChanged);
  // Another choice goes into the case.
  clickAt(w, f.sngX + 0.5f, sheetRowTop(f.iRow) + 2);
  const int other = w.Cmb_Enum->ListIndex() == 0 ? 1 : 0;
  const std::string chosen = w.Cmb_Enum->List(other);
  w.Cmb_Enum->ListIndex(other);
  QApplication::processEvents();
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(f.sText, chosen);
  EXPECT_FALSE(w.Cmb_Enum->isVisible());
  EXPECT_EQ(ProgramSheetInput().fetch(102, 4, 0, 0).sEnumText, chosen);
}

TEST_F(SheetWindow, TheUnitsTheViewsAndTheBundleButton) {
  TemaVB& w = open(false);
  // The unit set shown chosen again still counts as a change.
  const std::int16_t units = programSheetLayout().giSheetUnits;
  QAction* same = units == 2 ? w.mnu_British : units == 3 ? w.mnu_Metric : w.mnu_SI;
  same->trigger();
  EXPECT_TRUE(gbSheetUnitsChanged);
  EXPECT_TRUE(same->isChecked());
  // Zoom In from the full page brings the bars back.
  w.Show_A4_Click();
  EXPECT_FALSE(w.VScroll1->isVisible());
  EXPECT_FALSE(w.Picture2->isVisible());
  w.mnuViewZoomIn_Click();
  EXPECT_TRUE(w.VScroll1->isVisible());
  EXPECT_TRUE(w.Picture2->isVisible());
  // The full page of a window whose free band is wider than A4: the height
  // decides and the page is centred.
  w.resize(900, 400);
  w.Show_A4_Click();
  QApplication::processEvents();
  const int band = w.ScaleHeight() - 375 - 345;
  EXPECT_NEAR(w.Picture1->Height(), 0.9 * band, 15);
  EXPECT_NEAR(w.Picture1->Left(), (w.ScaleWidth() - w.Picture1->Width()) / 2, 15);
  // The output sheet's bundle button: the bundle check, then the layout
  // window in front.
  drawingforms::installDrawingWindows({});
  w.Cmd_BundleSpecify->click();
  QApplication::processEvents();
  EXPECT_NE(drawingforms::bundleLayoutWindow(), nullptr)
      << (boxes.boxes.empty() ? "" : boxes.boxes.back());
  drawingforms::uninstallDrawingWindows();
}

TEST_F(SheetWindow, AFatalLastRunShowsTheLabelsAndNoValues) {
  gbLastRunFatal = true;
  TemaVB& w = open(false);
  w.Show_A4_Click();
  EXPECT_EQ(w.sValueTexts[0], "");
  EXPECT_EQ(w.sValueTexts[5], "");
  EXPECT_EQ(w.sUnitTexts[28], GetUnitsText(programSheetLayout().giSheetUnits, 28));
  gbLastRunFatal = false;
}

TEST_F(SheetWindow, ASheetOpenedBeforeAnyRunShowsLabelsAndNoValues) {
  clearResultsStore();
  gbResultsAvailable = false;
  fs::remove(folder.file("case.KDF"));
  TemaVB& w = open(false);
  EXPECT_FALSE(gbResultsAvailable);
  EXPECT_EQ(w.sValueTexts[0], "");
  EXPECT_EQ(w.sUnitTexts[28], GetUnitsText(programSheetLayout().giSheetUnits, 28));
  w.mnuFilePrint_Click();
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(pdfs))
    written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(commandOutput("pdftotext -layout '" + written.front().string() + "' - 2>/dev/null")
                .find(" 57"),
            std::string::npos);
}

TEST_F(SheetWindow, TheInputSheetsBundleButtonLoadsTheFirstTabbedForm) {
  TemaVB& w = open(true);
  boxes.boxes.clear();
  w.Cmd_BundleSpecify->click();
  QApplication::processEvents();
  EXPECT_EQ(giCurrentTabForm, 1);
  EXPECT_EQ(window.status.rfind("Loading ", 0), 0u) << window.status;
}

// The word processor as the tests see it: the document handed to it.
class RecordingOpener : public SheetDocumentOpener {
 public:
  bool open(const std::string& documentPath, const std::string& wordProcessor, std::string&) override {
    opened.push_back(documentPath);
    processor = wordProcessor;
    return true;
  }
  std::vector<std::string> opened;
  std::string processor;
};

TEST_F(SheetWindow, TheResultsMenuOpensTheSheetsAndTheWordProcessorSheet) {
  resetResultsWindowServices();
  std::vector<std::string> trace;
  installDataSheetWindows(resultsWindowServices(),
                          [&trace](const std::string& line) { trace.push_back(line); });
  sb_ShowResults(5);
  QApplication::processEvents();
  ASSERT_NE(temaVBWindow(), nullptr);
  EXPECT_TRUE(temaVBWindow()->isVisible());
  EXPECT_EQ(temaVBWindow()->Caption(), "NORV Specification Sheet - Output");
  sb_ShowResults(102);
  QApplication::processEvents();
  EXPECT_EQ(temaVBWindow()->Caption(), "NORV Specification Sheet - Input")
      << "one window, now the input sheet";

  // TEMAWordLink is a class of this process: created by its identifier and
  // its ProgID, answering its interface, its two members in their order.
  platform::Guid clsid;
  ASSERT_EQ(platform::classIdFromProgId(kTEMAWordLinkProgId, clsid), platform::S_OK);
  EXPECT_EQ(clsid, kTEMAWordLinkClsid);
  platform::Ref<platform::Dispatch> link;
  ASSERT_EQ(platform::createInstance(kTEMAWordLinkClsid, link), platform::S_OK);
  void* asInterface = nullptr;
  EXPECT_EQ(link->queryInterface(kTEMAWordLinkIid, &asInterface), platform::S_OK);
  if (asInterface) static_cast<platform::Dispatch*>(asInterface)->release();
  platform::DispId output = 0, write = 0;
  EXPECT_EQ(link->memberId("TEMAWordOutput", output), platform::S_OK);
  EXPECT_EQ(link->memberId("WriteDataToBookmark", write), platform::S_OK);
  EXPECT_EQ(output, 1);
  EXPECT_EQ(write, 2);
  std::vector<platform::Variant> args = {platform::Variant("cUnits"), platform::Variant("x")};
  platform::Variant wrote;
  EXPECT_EQ(platform::callMethod(link.get(), "WriteDataToBookmark", args, &wrote), platform::S_OK);
  EXPECT_EQ(wrote.toBool(), std::optional<bool>(false)) << "no document is being filled";

  // The word-processor sheet of the case, with a free text of the side file.
  discardTemaVB();
  const SheetLayout& s = programSheetLayout();
  const std::int16_t cell = firstField([](const SheetLayoutRecord& f) { return f.iRecord == 0; });
  ASSERT_GE(cell, 0);
  std::ofstream(gsCaseStem + gsSheetFileExt, std::ios::binary)
      << cell << ",\"Forced draught only\"\r\n";
  (void)s;
  gsSheetTemplate = std::string(KELD_PROGRAM_DIR) + "/APISHEET.ott";
  // The temporary folder is not where the sheet goes: it goes beside the case.
  gsTempFolder = folder.file("work");
  fs::create_directories(gsTempFolder);
  RecordingOpener opener;
  SheetDocumentOpener* old = setTEMAWordOpener(&opener);
  const std::string before = fileText(gsSheetTemplate);
  EXPECT_NO_THROW(resultsWindowServices().TEMAWordOutput());
  setTEMAWordOpener(old);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], folder.file("case data sheet.odt"));
  EXPECT_TRUE(fs::is_empty(gsTempFolder));
  EXPECT_EQ(fileText(gsSheetTemplate), before) << "the template is never written";
  OdfSheetDocument sheet;
  ASSERT_EQ(sheet.load(*platform::readWholeFile(opener.opened[0], 1 << 30)), std::nullopt);
  EXPECT_EQ(sheet.bookmarkText("cComment01"), "Forced draught only");
  EXPECT_NE(std::find(trace.begin(), trace.end(), "cTube_OD" + sheet.bookmarkText("cTube_OD")),
            trace.end())
      << "the trace of the filling";
  EXPECT_FALSE(sheet.bookmarkText("cTube_OD").empty());

  // A template that is not a document: the failure reaches the results menu
  // as its description, and nothing is written.
  gsSheetTemplate = folder.file("broken.ott");
  std::ofstream(gsSheetTemplate) << "not a package";
  try {
    resultsWindowServices().TEMAWordOutput();
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.ott"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(folder.file("case data sheet (2).odt")));
  revokeTEMAWordLink();
  setTEMAWordTrace({});
  resetResultsWindowServices();
}

// The Word Spec Sheet entry of the Results menu out of the box: no template
// setting, so the start-up takes the template the program folder ships;
// the sheet is written from the example's run, and an independent reader
// (python3-odf) finds the run's values at their bookmarks.
TEST_F(SheetWindow, TheWordSheetOfTheExampleFromTheShippedTemplate) {
  if (std::system("/usr/bin/python3 -c 'import odf.opendocument' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-odf is not installed";
  resetResultsWindowServices();
  installDataSheetWindows(resultsWindowServices(), {});
  fs::copy_file(std::string(KELD_PROGRAM_DIR) + "/APISHEET.ott", gsProgramFolder + "/APISHEET.ott",
                fs::copy_options::overwrite_existing);
  std::int16_t stop = 0;
  FindWordProcessor(stop);
  EXPECT_EQ(gsSheetTemplate, gsProgramFolder + "/APISHEET.ott");
  gsTempFolder = folder.file("work");
  fs::create_directories(gsTempFolder);
  RecordingOpener opener;
  SheetDocumentOpener* old = setTEMAWordOpener(&opener);
  boxes.boxes.clear();
  sb_ShowResults(4);
  setTEMAWordOpener(old);
  for (const std::string& b : boxes.boxes)
    EXPECT_EQ(b.find("Ensure the path"), std::string::npos) << b;
  ASSERT_EQ(opener.opened.size(), 1u);
  const std::string sheet = opener.opened[0];
  const std::string script = folder.file("bookmarks.py");
  std::ofstream(script) << R"py(
import sys
from odf.opendocument import load
from odf.namespaces import TEXTNS
doc = load(sys.argv[1])
open_marks, texts = set(), {}
def walk(node):
    if node.nodeType == node.ELEMENT_NODE:
        name = node.attributes.get((TEXTNS, "name"))
        if node.qname == (TEXTNS, "bookmark-start"):
            open_marks.add(name); texts.setdefault(name, "")
        elif node.qname == (TEXTNS, "bookmark-end"):
            open_marks.discard(name)
    elif node.nodeType == node.TEXT_NODE:
        for m in open_marks:
            texts[m] += node.data
    for child in node.childNodes:
        walk(child)
walk(doc.text)
for name in sys.argv[2:]:
    print(name + "=" + texts.get(name, "<none>"))
)py";
  const char* names[] = {"cHeat_Exchanged", "cMTD", "cTubes_Bundle", "cNo_Rows", "cNo_Passes",
                         "cTube_Len", "cTube_OD", "cPitch_Trans"};
  std::string command = "/usr/bin/python3 '" + script + "' '" + sheet + "'";
  for (const char* n : names) command += std::string(" ") + n;
  const std::string read = commandOutput(command);
  OdfSheetDocument own;
  ASSERT_EQ(own.load(*platform::readWholeFile(sheet, 1 << 30)), std::nullopt);
  std::map<std::string, std::string> values;
  std::istringstream lines(read);
  for (std::string line; std::getline(lines, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  for (const char* n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(values.count(n)) << read;
    EXPECT_EQ(values[n], own.bookmarkText(n)) << "the two readers agree";
    EXPECT_FALSE(values[n].empty()) << read;
  }
  // The example's bundle as its deck gives it, and the run's duty.
  EXPECT_EQ(values["cTubes_Bundle"], " 92");
  EXPECT_EQ(values["cNo_Rows"], " 4");
  EXPECT_EQ(values["cNo_Passes"], " 4");
  EXPECT_EQ(values["cTube_Len"], "6096.");
  EXPECT_EQ(values["cTube_OD"], "25.4");
  EXPECT_EQ(values["cPitch_Trans"], "63.5");
  EXPECT_GT(std::stod(values["cHeat_Exchanged"]), 0.0) << read;
}

}  // namespace tema_vb_test
}  // namespace keld::app::datasheetforms

namespace keld::app::datasheetforms {
namespace tema_vb_test {

// The numbers of the listing line that holds `key`, after it.
std::vector<double> listingNumbers(const std::string& listing, const std::string& key) {
  std::vector<double> numbers;
  const std::size_t at = listing.find(key);
  if (at == std::string::npos) return numbers;
  const std::size_t end = listing.find('\n', at);
  std::istringstream rest(listing.substr(at + key.size(), end - at - key.size()));
  for (std::string word; rest >> word;) {
    char* stop = nullptr;
    const double v = std::strtod(word.c_str(), &stop);
    if (stop != word.c_str()) numbers.push_back(v);
  }
  return numbers;
}

// The numbers of a sheet value: "1058. / 1087." gives both.
std::vector<double> sheetNumbers(const std::string& value) {
  std::vector<double> numbers;
  std::istringstream words(value);
  for (std::string word; words >> word;)
    if (word != "/" && word != "x" && word != "X") numbers.push_back(std::strtod(word.c_str(), nullptr));
  return numbers;
}

// The word-processor sheet of the example's run read back row by row by an
// independent reader (python3-odf): every row has its label, a value with a
// number has its unit beside it, and the rows the listing prints agree with
// it: the inlet and outlet properties with the performance page (and with
// the API sheet), the table-end rows with the property table's first and
// last points, flows, temperatures and the corrected MTD.
TEST_F(SheetWindow, TheWordSheetRowsShowLabelValueAndUnitAsTheListingDoes) {
  if (std::system("/usr/bin/python3 -c 'import odf.opendocument' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-odf is not installed";
  resetResultsWindowServices();
  installDataSheetWindows(resultsWindowServices(), {});
  gsSheetTemplate = std::string(KELD_PROGRAM_DIR) + "/APISHEET.ott";
  RecordingOpener opener;
  SheetDocumentOpener* old = setTEMAWordOpener(&opener);
  resultsWindowServices().TEMAWordOutput();
  setTEMAWordOpener(old);
  revokeTEMAWordLink();
  resetResultsWindowServices();
  ASSERT_EQ(opener.opened.size(), 1u);
  const std::string script = folder.file("rows.py");
  std::ofstream(script) << R"py(
import sys
from odf.opendocument import load
from odf import table, teletype
doc = load(sys.argv[1])
for t in doc.getElementsByType(table.Table):
    if t.getAttribute("name") != "Data":
        continue
    for row in t.getElementsByType(table.TableRow):
        cells = [teletype.extractText(c) for c in row.getElementsByType(table.TableCell)]
        print("\t".join(cells))
)py";
  const std::string read = commandOutput("/usr/bin/python3 '" + script + "' '" + opener.opened[0] + "'");
  struct Row {
    std::string value, unit;
  };
  std::map<std::string, Row> rows;
  std::istringstream lines(read);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream parts(line);
    for (std::string cell; std::getline(parts, cell, '\t');) cells.push_back(cell);
    cells.resize(3);
    if (count++ == 0) continue;  // the heading
    SCOPED_TRACE(line);
    EXPECT_FALSE(cells[0].empty()) << "every row has its label";
    rows[cells[0]] = {cells[1], cells[2]};
  }
  ASSERT_GT(rows.size(), 100u) << read;
  // Rows whose values have no unit: counts, names, ratios.
  const std::vector<std::string> unitless = {
      "Units", "Item number", "Job", "Customer", "Location", "Service", "Configuration",
      "Bays per unit", "Area ratio", "Tube-side fluid", "Molecular weight", "Header type",
      "Tube material", "Bundles per bay", "Tube rows", "Passes", "Bundle type", "Tubes per bundle",
      "Fin type", "Fin material", "Inlet nozzles", "Outlet nozzles", "Fans per bay"};
  for (const auto& [label, row] : rows) {
    SCOPED_TRACE(label);
    const bool number = row.value.find_first_of("0123456789") != std::string::npos;
    const bool listed = std::find(unitless.begin(), unitless.end(), label) != unitless.end();
    if (number && !listed && label.rfind("Pass ", 0) != 0) {
      EXPECT_FALSE(row.unit.empty()) << "a value has its unit beside it: " << row.value;
    }
  }

  const std::string kdl = fileText(runFolder() + "/case.KDL");
  const std::int16_t set = giResultsUnitSet >= 1 ? giResultsUnitSet : giGeomUnitSet;
  ASSERT_EQ(set, 1) << "the example's run is in SI units, as its listing";
  // The listing's liquid property table, its first and last points.
  std::vector<std::vector<double>> points;
  {
    const std::size_t table = kdl.find("**LIQUID DATA");
    ASSERT_NE(table, std::string::npos);
    std::istringstream in(kdl.substr(table));
    std::string line;
    for (int skip = 0; skip < 3 && std::getline(in, line); ++skip) {
    }
    while (std::getline(in, line)) {
      const std::vector<double> v = sheetNumbers(line);
      if (v.size() < 5) break;
      points.push_back(v);
    }
    ASSERT_GE(points.size(), 2u);
  }
  SheetValueTexts api;
  sb_ComputeResultValues(set, api);
  struct Check {
    std::string label;
    std::vector<double> listing;
    std::int16_t q;
    std::string apiIn, apiOut;  // the API sheet's texts, where it shows the row
  };
  // The first n numbers after the key (a listing line holds two tables).
  const auto numbers = [&](const std::string& key, std::size_t n) {
    std::vector<double> v = listingNumbers(kdl, key);
    if (v.size() > n) v.resize(n);
    return v;
  };
  const auto pair = [&](const std::string& key) { return numbers(key, 2); };
  const auto firstLast = [&](std::size_t column) {
    return std::vector<double>{points.front()[column], points.back()[column]};
  };
  const std::vector<double> performanceTemps = numbers("  1 TEMPERATURE (C)", 4);
  ASSERT_EQ(performanceTemps.size(), 4u);
  const std::vector<double> flows = pair("  5 TOTAL FLUID FLOWING (KG/H)");
  ASSERT_EQ(flows.size(), 2u);
  const std::vector<Check> checks = {
      {"Liquid density in / out", pair(" 11 DENSITY       (KG/M3)"), 3, api[11], api[13]},
      {"Liquid viscosity in / out", pair(" 12 VISCOSITY     (CENTIPOISE)"), 21, api[21], api[23]},
      {"Liquid specific heat in / out", pair(" 13 SPECIFIC HEAT (KJ/KG C)"), 15, api[15], api[17]},
      {"Liquid conductivity in / out", pair(" 14 CONDUCTIVITY  (W/M K)"), 17, api[27], api[29]},
      {"Liquid reference temperature, first / last", firstLast(0), 16, "", ""},
      {"Liquid density at first / last reference temperature", firstLast(1), 3, "", ""},
      {"Liquid specific heat at first / last reference temperature", firstLast(2), 15, "", ""},
      {"Liquid viscosity at first / last reference temperature", firstLast(3), 21, "", ""},
      {"Liquid conductivity at first / last reference temperature", firstLast(4), 17, "", ""},
      {"Tube-side temperature in / out", {performanceTemps[0], performanceTemps[1]}, 16, "", ""},
      {"X-side temperature in / out", {performanceTemps[2], performanceTemps[3]}, 16, "", ""},
      {"Tube-side fluid flow", {flows[0]}, 11, "", ""},
      {"X-side flow", {flows[1]}, 11, "", ""},
      {"MTD, corrected", numbers(" 26 EFF.MEAN TEMP.DIFF.(C)", 1), 32, "", ""},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(rows.count(c.label)) << read;
    const Row& row = rows[c.label];
    EXPECT_EQ(row.unit, GetUnitsText(set, c.q));
    const std::vector<double> shown = sheetNumbers(row.value);
    ASSERT_EQ(shown.size(), c.listing.size()) << row.value;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The sheet shows four or five figures, the listing as many or fewer.
      const double tolerance = std::max(0.006 * std::abs(c.listing[i]), 0.051);
      EXPECT_NEAR(shown[i], c.listing[i], tolerance) << row.value << " against the listing";
    }
    if (!c.apiIn.empty()) {
      EXPECT_EQ(sheetNumbers(row.value), sheetNumbers(c.apiIn + " / " + c.apiOut))
          << "the same values as the API sheet";
    }
  }
}

}  // namespace tema_vb_test
}  // namespace keld::app::datasheetforms
