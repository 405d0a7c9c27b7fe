// The design window over the program started on its own databank: the load
// (unit sets from the case, the run of a changed case, the design data), the
// dispatcher that opens it after a design run, the fan defaults and the
// databank pick, the resize layout, Simulate from both tabs, printing to PDF.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/design/design_globals.h"
#include "app/design/forms/design_window.h"
#include "app/design/tests/design_program_fixture.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/results/menu/results_menu.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "datamodel/model/item_data.h"
#include "keld_test_paths.h"

namespace keld::app::designforms::testing {
namespace frm_design_load_test {

namespace fs = std::filesystem;

// The case's units choice (item 1) of the process-data block at index 0.
void processUnits(std::int16_t choice) { fn_objProcessData()->Item(0, 1)->iIntVal(choice); }

std::int16_t intOf(std::int16_t record, std::int16_t item) {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  sb_getInputValue(record, item, 0, 0, value, type);
  return value.iIntVal();
}

class DesignLoad : public design::testing::DesignProgramTest {
 protected:
  void SetUp() override {
    DesignProgramTest::SetUp();
    sb_BuildResultsTexts();
    gsCaseStem = (fs::path(KELD_TEST_OUTPUT_DIR) / "design_load").string();
    fs::create_directories(KELD_TEST_OUTPUT_DIR);
    fs::remove(gsCaseStem + ".k5d");
    services.run = [this](std::int16_t mode) { steps.push_back("run " + std::to_string(mode)); };
    services.screening = [this] {
      design::testing::envelopeChartCase();
      steps.push_back("screening");
    };
    services.unloadWindow = [this] { steps.push_back("unload"); };
  }
  void TearDown() override {
    design.reset();
    fs::remove(gsCaseStem + ".k5d");
    gbInputChanged = false;
    DesignProgramTest::TearDown();
  }
  frmDesign& load() {
    design = std::make_unique<frmDesign>(services);
    design->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(design.get()));
    return *design;
  }
  // Four alternative designs told apart by their tubes per row.
  static void fourDesigns() {
    for (std::size_t d = 1; d <= 4; ++d) {
      giAltDesign[d] = {0, 16, 2, 3, static_cast<std::int16_t>(29 + d), 2, 2, 1};
      gfAltDesign[d] = {0, 1.0f + 0.01f * static_cast<float>(5 - d), 0.45f, 3.658f};
    }
    giDesRows = 4;
    giDesPasses = 4;
    gdSelTubeLength = 9.0;
    gdSelWidth = 11.0;
  }
  DesignServices services;
  std::vector<std::string> steps;
  std::unique_ptr<frmDesign> design;
};

TEST_F(DesignLoad, AChangedCaseRunsOnceBeforeTheDataIsReadAndTabZeroShows) {
  struct Case {
    bool changed;
    std::int16_t units;
    std::vector<std::string> steps;
    const char *length, *maxWidth;
  };
  const Case kCases[] = {
      {true, 0, {"run 1", "screening"}, "mm", "2400"},
      {false, 1, {"screening"}, "in", "96"},
      {false, 2, {"screening"}, "mm", "2400"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.units);
    steps.clear();
    processUnits(c.units);
    gbInputChanged = c.changed;
    frmDesign& w = load();
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(w.m_iUnitSet, c.units + 1);
    EXPECT_EQ(w.model().m_iUnitSet, c.units + 1);
    for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(w.lblDesUnitIn[r]->Caption(), c.length);
    EXPECT_EQ(w.lblDesUnitIn[3]->Caption(), "");
    for (auto* u : w.lblDesFanUnit) EXPECT_EQ(u->Caption(), c.length);
    EXPECT_EQ(w.txtDesDataIn[0]->Text(), c.maxWidth) << "the defaults without a design data file";
    EXPECT_EQ(w.tabDesign->Tab(), 0);
    EXPECT_FALSE(w.tabDesign->TabEnabled(2));
    EXPECT_FALSE(w.tabDesign->TabEnabled(3));
    EXPECT_EQ(w.cmdDcParam->Caption(), "&Calculate");
    EXPECT_EQ(w.gphDc->NumSets(), 4) << "the envelope drawn";
    EXPECT_FALSE(w.m_bSkipResize);
    EXPECT_FALSE(w.loading());
    EXPECT_GE(w.Width(), design::kMinWindowWidth) << "the load's 9200 raised to the minimum";
    EXPECT_GE(w.Height(), design::kMinWindowHeight);
    EXPECT_TRUE(w.mhSizeLim);
    design.reset();
  }
}

TEST_F(DesignLoad, BritishUnitsShowThePointInFeetAndAnUnloadedWindowLoadsAgain) {
  processUnits(1);
  frmDesign& w = load();
  w.m_fExchWidth = 10.0f;
  w.m_fTubeLength = 5.0f;
  w.tabDesign->Tab(1);
  w.tabDesign->Tab(0);
  EXPECT_EQ(w.txtDcPos[0]->Text(), "32.808");
  EXPECT_EQ(w.txtDcPos[1]->Text(), "16.404");
  EXPECT_EQ(w.lblDcPosUnits[0]->Caption(), "ft");
  EXPECT_EQ(w.lblDcPosUnits[1]->Caption(), "ft");
  // Closed and opened again, the window is loaded again: the case's units
  // are read anew.
  ASSERT_TRUE(w.Unload(controls::vbFormCode));
  processUnits(0);
  steps.clear();
  w.Show();
  EXPECT_EQ(w.m_iUnitSet, 1);
  EXPECT_EQ(w.lblDcPosUnits[0]->Caption(), "m");
  EXPECT_EQ(steps, (std::vector<std::string>{"screening"}));
  EXPECT_EQ(w.findChildren<controls::MessageHook*>().size(), 1) << "one size-limit hook";
}

TEST_F(DesignLoad, DefaultsAndADatabankPickFillTheDiametersAndMarkTheInputChanged) {
  struct Case {
    std::int16_t units;
    std::vector<std::string> defaults;
    const char* unit;
  };
  const Case kCases[] = {
      {0, {"3048", "3353", "3658", "4267"}, "mm"},
      {1, {"120", "132", "144", "168"}, "in"},
      {2, {"3048", "3353", "3658", "4267"}, "mm"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.units);
    processUnits(c.units);
    frmDesign& w = load();
    w.tabDesign->Tab(1);
    w.Combo1->AddItem("Mine");
    w.Combo1->ListIndex(0);
    ASSERT_FALSE(w.model().m_bDesignInputChanged);
    w.cmdFanDefaults->click();
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(w.txtDesFanDia[k]->Text(), c.defaults[k]);
      EXPECT_EQ(w.lblDesFanUnit[k]->Caption(), c.unit);
    }
    EXPECT_EQ(w.Combo1->ListIndex(), -1) << "no databank entry shown as chosen";
    EXPECT_EQ(w.Combo1->Text(), "");
    EXPECT_TRUE(w.model().m_bDesignInputChanged);
    EXPECT_FLOAT_EQ(gfFanDia[3], 4.267f);
    // The next entry into the Envelope tab writes the design data file.
    steps.clear();
    w.tabDesign->Tab(0);
    EXPECT_TRUE(fs::exists(gsCaseStem + ".k5d"));
    EXPECT_FALSE(w.model().m_bDesignInputChanged);
    fs::remove(gsCaseStem + ".k5d");
    design.reset();
  }

  // A pick of a stored set in inches shows its numbers as stored.
  processUnits(1);
  frmDesign& w = load();
  w.tabDesign->Tab(1);
  const std::array<float, 4> screening = gfFanDia;
  const float stored[4] = {120.0f, 132.5f, 144.0f, 168.25f};
  for (std::size_t k = 0; k < 4; ++k) gfFanDBDiameters[k][0] = stored[k];
  w.Combo1->Clear();
  w.Combo1->AddItem("Mine");
  w.Combo1->ListIndex(0);
  emit w.Combo1->activated(0);
  const char* shown[4] = {"120", "132.5", "144", "168.25"};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(w.txtDesFanDia[k]->Text(), shown[k]);
    EXPECT_FLOAT_EQ(w.model().m_fFanDia[k + 1], stored[k]);
  }
  EXPECT_TRUE(w.model().m_bDesignInputChanged);
  EXPECT_EQ(gfFanDia, screening) << "the screening's diameters follow on the next entry";
}

TEST_F(DesignLoad, TheDispatcherOpensTheWindowOnceAndItsUnloadDeletesItLater) {
  ResultsWindowServices& s = resultsWindowServices();
  int shownDuringRun = 0;
  services.run = [&](std::int16_t mode) {
    steps.push_back("run " + std::to_string(mode));
    // The run ends in the dispatcher, which finds the window under load.
    sb_ShowResults(2);
    if (designWindow() && designWindow()->isVisible()) ++shownDuringRun;
  };
  installDesignWindow(s, nullptr, services);
  giCalcOption = 10;
  gbInputChanged = true;
  sb_ShowResults(2);
  QPointer<frmDesign> w = designWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(steps, (std::vector<std::string>{"run 1", "screening"}));
  EXPECT_EQ(shownDuringRun, 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Caption(), "KELD Design");
  EXPECT_TRUE(w->Tag.empty()) << "a run's unload of the results windows leaves it";
  // Shown again, it is the same window, not loaded again.
  steps.clear();
  sb_ShowResults(2);
  EXPECT_EQ(designWindow(), w.data());
  EXPECT_TRUE(steps.empty());
  // The window's own unload hides it at once and deletes it afterwards.
  unloadDesignWindow();
  EXPECT_EQ(designWindow(), nullptr);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
  resetResultsWindowServices();
  giCalcOption = 0;
}

TEST_F(DesignLoad, ResizeLaysOutOnceAtTheEndOfAMoveOrSize) {
  frmDesign& w = load();
  auto chartWidth = [&] { return controls::Screen::toTwipsX(w.gphDc->width()); };
  const int left = controls::Screen::toTwipsX(w.gphDc->x());
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int before = chartWidth();
  w.Move(10, 10, 12000, 7000);
  QApplication::processEvents();
  EXPECT_EQ(chartWidth(), before) << "no layout while the border is dragged";
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  EXPECT_FALSE(w.m_bSkipResize);
  const int tabWidth = w.Width() - 110;
  EXPECT_NEAR(chartWidth(), tabWidth - left - 100, 15);
  EXPECT_NEAR(controls::Screen::toTwipsX(w.tabDesign->width()), tabWidth, 15);
  EXPECT_EQ(w.lblDcStatus->Top(), controls::Screen::toTwipsY(w.gphDc->geometry().bottom() + 1));
  // On the Selected Design tab the chart is a square as wide as the tab
  // allows.
  w.tabDesign->TabEnabled(2, true);
  w.tabDesign->Tab(2);
  w.Move(10, 10, 13000, 7000);
  QApplication::processEvents();
  EXPECT_EQ(w.gphDc->width(), w.gphDc->height());
  EXPECT_NEAR(controls::Screen::toTwipsX(w.gphDc->x() + w.gphDc->width()), w.Width() - 110 - 100,
              15);
  // Minimised, nothing moves.
  const QRect chart = w.gphDc->geometry();
  w.WindowState(controls::vbMinimized);
  w.Form_Resize();
  EXPECT_EQ(w.gphDc->geometry(), chart);
}

// In the main window's work area the size-limit hook holds the design
// window at its minimum size, which follows the twips per pixel; the design
// window or the main window minimised, no layout runs.
TEST_F(DesignLoad, TheMinimumSizeInTheWorkAreaAndNoLayoutWhenMinimised) {
  for (const auto& [tpp, size] : {std::pair{15, QSize(634, 353)}, std::pair{12, QSize(792, 441)}}) {
    SCOPED_TRACE(tpp);
    controls::Screen::fix(1280, 1024, tpp);
    controls::MdiForm frame;
    frame.resize(1200, 900);
    frame.Show();
    design = std::make_unique<frmDesign>(services);
    frame.addChild(design.get());
    design->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();
    ASSERT_NE(design->subWindow(), nullptr);
    design->subWindow()->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(design->subWindow()->size(), size) << "held at the minimum";
    EXPECT_EQ(design->subWindow()->minimumSize(), size);
    // Minimised, the chart keeps its place; the main window minimised too.
    const QRect chart = design->gphDc->geometry();
    design->WindowState(controls::vbMinimized);
    design->Form_Resize();
    EXPECT_EQ(design->gphDc->geometry(), chart);
    design->WindowState(controls::vbNormal);
    frame.showMinimized();
    design->Form_Resize();
    EXPECT_EQ(design->gphDc->geometry(), chart);
    design.reset();
  }
  controls::Screen::fix(1024, 768, 15);
}

TEST_F(DesignLoad, SimulateTakesTheDesignColumnZeroOfTheActiveRowShows) {
  struct Case {
    int activeRow;
    bool sortByFaceArea;
    int tubesPerRow;  // of the design converted, 0: refused
    const char* why;
  };
  // The face-area ratios fall with the design number: the sort reverses.
  const Case kCases[] = {
      {0, false, 30, "no cell selected: design 1"},
      {4, false, 33, "row 4 of the unsorted table: design 4"},
      {4, false, 33, "row 4 of the unsorted table: design 4"},
      {1, true, 33, "after the sort row 1 shows design 4"},
      {4, false, 0, "row 4 naming a design no longer filled is refused"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    steps.clear();
    prompt.boxes.clear();
    prompt.answers = {platform::kIdNo};  // "Caution": go on under the current name
    frmDesign& w = load();
    fourDesigns();  // after the load, which reads the case's rows and passes
    w.tabDesign->TabEnabled(3, true);
    w.tabDesign->Tab(3);
    if (c.sortByFaceArea) w.cmdDesTable[2]->click();
    if (c.activeRow > 0) w.spdAltDesign->SetActiveCell(1, c.activeRow);
    ASSERT_EQ(w.spdAltDesign->ActiveRow(), c.activeRow);
    if (c.tubesPerRow == 0) giAltDesign[4] = {};
    steps.clear();
    w.Command3->click();
    if (c.tubesPerRow == 0) {
      EXPECT_TRUE(steps.empty());
      ASSERT_EQ(prompt.boxes.size(), 2u);
      EXPECT_NE(prompt.boxes[1].find("is not one of the alternative designs"), std::string::npos)
          << prompt.boxes[1];
    } else {
      EXPECT_EQ(steps, (std::vector<std::string>{"unload", "run 1"}))
          << (prompt.boxes.empty() ? "" : prompt.boxes.back());
      EXPECT_EQ(intOf(109, 1), c.tubesPerRow * 4);
    }
    design.reset();
  }
}

TEST_F(DesignLoad, ACalculationErrorOnCalculateSaysErrorInRunAndClosesTheSelectedTabs) {
  frmDesign& w = load();
  w.tabDesign->TabEnabled(2, true);
  w.tabDesign->TabEnabled(3, true);
  w.cmdDcSim->setEnabled(true);
  // No tube pitch: the tubes per row of the selected width cannot be had.
  gfDesTubePitch = 0.0f;
  w.txtDcPos[0]->setText("11");
  w.txtDcPos[1]->setText("6.6");
  prompt.boxes.clear();
  w.cmdDcParam->click();
  ASSERT_FALSE(prompt.boxes.empty());
  EXPECT_EQ(prompt.boxes.back().rfind("Error in Run|There was an error in the design calculation", 0),
            0u)
      << prompt.boxes.back();
  EXPECT_FALSE(gbDesignCalcError) << "the flag is cleared";
  EXPECT_FALSE(w.tabDesign->TabEnabled(2));
  EXPECT_FALSE(w.tabDesign->TabEnabled(3));
  EXPECT_FALSE(w.cmdDcSim->isEnabled());
  EXPECT_EQ(w.tabDesign->Tab(), 0);
}

TEST_F(DesignLoad, KeysOfThePositionAndBundleEntriesAndTheDataTabsOrder) {
  std::vector<int> help;
  services.showHelp = [&](std::int32_t c) { help.push_back(c); };
  frmDesign& w = load();
  // F1 in the bundle entries gives their help; another key enables Apply.
  QTest::keyClick(w.txtDcBundle[0], Qt::Key_F1);
  QTest::keyClick(w.txtDcBundle[1], Qt::Key_F1);
  EXPECT_EQ(help, (std::vector<int>{535, 536}));
  EXPECT_FALSE(w.cmdDcApply->isEnabled());
  QTest::keyClick(w.txtDcBundle[1], Qt::Key_5);
  EXPECT_TRUE(w.cmdDcApply->isEnabled());
  // A key in a position entry brings back "&Calculate" unless both are empty.
  w.cmdDcParam->Caption("");
  w.cmdDcParam->hide();
  w.txtDcPos[0]->setText("");
  w.txtDcPos[1]->setText("");
  QTest::keyClick(w.txtDcPos[0], Qt::Key_Shift);
  EXPECT_EQ(w.cmdDcParam->Caption(), "");
  w.txtDcPos[0]->setText("5");
  QTest::keyClick(w.txtDcPos[0], Qt::Key_5);
  EXPECT_EQ(w.cmdDcParam->Caption(), "&Calculate");
  EXPECT_FALSE(w.cmdDcParam->isHidden());
  // The key filter of the design data entries: digits, the point and the
  // backspace only.
  w.tabDesign->Tab(1);
  w.txtDesDataIn[4]->setText("");
  QTest::keyClicks(w.txtDesDataIn[4], "1a,.5");
  EXPECT_EQ(w.txtDesDataIn[4]->Text(), "1.5");
  EXPECT_TRUE(w.model().m_bDesignInputChanged);
  // The Tab key from the first design limit on, across the frames (the
  // empty databank list and the identity entry are disabled and passed
  // over).
  w.txtDesDataIn[0]->setFocus();
  std::vector<QWidget*> order(w.txtDesDataIn.begin() + 1, w.txtDesDataIn.end());
  order.insert(order.end(), w.txtDesFanDia.begin(), w.txtDesFanDia.end());
  for (QWidget* c : std::initializer_list<QWidget*>{w.cmdFanDefaults, w.Combo1, w.Check1Box})
    if (c->isEnabled()) order.push_back(c);
  EXPECT_FALSE(w.Combo1->isEnabled()) << "no databank in the program folder";
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className() << " got "
                                                 << QApplication::focusWidget()->metaObject()->className();
  }
  w.tabDesign->Tab(0);
  w.tabDesign->Tab(1);
  EXPECT_TRUE(w.txtDesDataIn[0]->hasFocus());
}

TEST_F(DesignLoad, ApplyOfAConfirmedChangeRunsTheCaseWithTheWindowHidden) {
  std::vector<std::string> seen;
  services.run = [&](std::int16_t mode) {
    seen.push_back("run " + std::to_string(mode) + (design->isVisible() ? " shown" : " hidden"));
  };
  frmDesign& v = load();
  giDesMinPasses = 1;
  giDesMaxPasses = 8;
  giDesPasses = 2;
  giDesRows = 4;
  v.sb_DesignGraph();
  // Nothing changed: the screening again, without a question or a run.
  steps.clear();
  prompt.boxes.clear();
  v.cmdDcApply->setEnabled(true);
  v.cmdDcApply->click();
  EXPECT_EQ(steps, (std::vector<std::string>{"screening"}));
  EXPECT_TRUE(prompt.boxes.empty()) << prompt.boxes.front();
  EXPECT_TRUE(seen.empty());
  // Another number of rows, confirmed.
  steps.clear();
  prompt.answers = {platform::kIdYes};
  const std::int16_t rows = static_cast<std::int16_t>(giDesRows == 6 ? 4 : 6);
  v.txtDcBundle[1]->setText(QString::number(rows));
  v.cmdDcApply->setEnabled(true);
  v.cmdDcApply->click();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].rfind("Data Changed|", 0), 0u) << prompt.boxes[0];
  EXPECT_EQ(seen, (std::vector<std::string>{"run 1 hidden"}));
  EXPECT_TRUE(v.isVisible());
  EXPECT_TRUE(v.gphDc->isEnabled());
  EXPECT_EQ(intOf(105, 2), rows);
  // The list index + 1 as the code, stored by its entry in the item's list.
  EXPECT_EQ(fn_iCaseItemCode(105, 6), v.cmbDcFlow->ListIndex() + 1);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(steps, (std::vector<std::string>{"screening"}));
  EXPECT_FALSE(v.cmdDcApply->isEnabled());
}

// The part of a rendered page that is not white: the window's picture.
QRect drawnPart(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (QColor(page.pixel(x, y)).lightness() < 250) box |= QRect(x, y, 1, 1);
  return box;
}

// The page of the PDF file rendered with pdftoppm at about the grab's size,
// cut to the window's picture and scaled to `size`; empty when it cannot be
// had.
QImage printedAt(const std::string& pdf, const QImage& grab, const std::string& folder, QSize size) {
  const auto render = [&](double dpi, const std::string& name) {
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-png", "-r", QString::number(dpi, 'f', 3), "-singlefile",
                                QString::fromStdString(pdf), QString::fromStdString(folder + "/" + name)});
    EXPECT_TRUE(pdftoppm.waitForFinished(30000));
    return QImage(QString::fromStdString(folder + "/" + name + ".png"))
        .convertToFormat(QImage::Format_RGB32);
  };
  const QRect measured = drawnPart(render(150, "measure"));
  if (measured.isEmpty()) return {};
  const QImage page = render(150.0 * grab.width() / measured.width(), "page");
  const QRect drawn = drawnPart(page);
  if (drawn.isEmpty()) return {};
  return page.copy(drawn).scaled(size, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
}

QImage sixth(const QImage& grab) {
  return grab.convertToFormat(QImage::Format_RGB32)
      .scaled(grab.size() / 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Both print commands print the window's picture without their buttons and
// show the buttons again; the Possible Designs page keeps the help button.
TEST_F(DesignLoad, PrintingTheSelectedAndThePossibleDesignsToPdf) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm";
  gsCaseName = "glycol";
  gsCaseFolder = std::string(KELD_TEST_OUTPUT_DIR) + "/";
  frmDesign& w = load();
  fourDesigns();
  gdSelWidth = 10.0;
  gdSelTubeLength = 7.0;
  const std::string pdfs = std::string(KELD_TEST_OUTPUT_DIR) + "/design_print";
  fs::remove_all(pdfs);
  fs::create_directories(pdfs);
  ::setenv("KELD_PRINT_TO_PDF", pdfs.c_str(), 1);
  struct Page {
    int tab;
    controls::CommandButton* print;
    std::vector<QWidget*> hidden;
    const char* file;
  };
  const Page pages[] = {
      {2, w.cmdDesOutPrint, {w.cmdDcSim, w.cmdDesOutHelp, w.cmdDesOutPrint}, "glycol selected design"},
      {3, w.Command4, {w.Command3, w.Command4}, "glycol possible designs"},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.file);
    w.tabDesign->TabEnabled(p.tab, true);
    w.tabDesign->Tab(p.tab);
    QApplication::processEvents();
    for (QWidget* b : p.hidden) b->hide();
    const QImage grab = w.grab().toImage();
    for (QWidget* b : p.hidden) b->show();
    p.print->click();
    for (QWidget* b : p.hidden) EXPECT_TRUE(b->isVisible()) << "shown again";
    EXPECT_TRUE(w.cmdDesOutHelp->isVisible());
    const std::string pdf = pdfs + "/" + p.file + ".pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const QImage printed = printedAt(pdf, grab, pdfs, grab.size() / 6);
    ASSERT_FALSE(printed.isNull());
    // Compared at a sixth of the size, where the printer's and the screen's
    // resampling of edges agree; the chart's curves, which the printer draws
    // as lines and the screen as pixels, may differ along their length.
    std::vector<app::testing::PictureRegion> regions;
    if (w.gphDc->isVisible()) {
      const QRect chart(w.gphDc->mapTo(&w, QPoint(0, 0)) / 6, w.gphDc->size() / 6);
      regions.push_back({"the chart", chart.adjusted(-1, -1, 1, 1), 60});
    }
    EXPECT_EQ(app::testing::pictureDifference(printed, sixth(grab), regions), "");
    printedAt(pdf, grab, pdfs, grab.size())
        .save(QString::fromStdString(pdfs + "/" + p.file + " printed.png"));
  }
  ::unsetenv("KELD_PRINT_TO_PDF");
  controls::Printer::current().OutputFile("");
  EXPECT_TRUE(prompt.boxes.empty()) << prompt.boxes.front();
  gsCaseName.clear();
  gsCaseFolder.clear();
}

}  // namespace frm_design_load_test
}  // namespace keld::app::designforms::testing
