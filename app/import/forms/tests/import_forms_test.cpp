// The import window and its colour key as a user sees them, and the
// interface-file command through the import services.

#include "app/import/forms/import_forms.h"
#include "app/util/outside_components.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "app/compinput/tests/deck_identity.h"
#include "app/controls/testing/widget_testing.h"
#include "app/files/interface_files.h"
#include "app/import/existing_data.h"
#include "app/import/simvo_preferences.h"
#include "app/import/tests/simvo_fakes.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/input_reset.h"
#include "keld_test_paths.h"

namespace keld::app::importforms {
namespace import_forms_test {

// A main window whose file dialog answers one path.
class AnsweringWindow : public testing::RecordingMainWindow {
 public:
  std::string answer;
  CaseFileDialogAnswer ShowCaseFileDialog(const CaseFileDialogRequest&) override {
    return CaseFileDialogAnswer{0, answer};
  }
};

class ImportWindows : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    sb_ResetInputData();
    giStreamCount = 3;
    gbXSideStream = true;
    gsTempFolder = folder_.path();
  }
  void TearDown() override {
    gbXSideStream = false;
    resetInterfaceImportServices();
    DeckIdentityTest::TearDown();
  }
  static void look(QWidget& w) { w.setFont(QFont("DejaVu Sans", 8)); }
  static ::testing::AssertionResult picture(QWidget* w, const std::string& name) {
    return app::testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
  std::string file(const std::string& text) {
    const std::string path = folder_.path() + "/three.psf";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Three blocks: the first two on stream 1, the third on stream 2, which
  // holds process data already.
  static std::string threeBlocks() {
    return "1   Overhead vapour\n2   E-101\n201 Overhead vapour\n202 1 2.5\n204 350 310\n"
           "300\n301 at 500 kPa\n302 1 0\n303 500\n311 300 350\n"
           "1   Reflux\n2   E-101\n201 Reflux\n202 1 1.0\n204 320 300\n"
           "1   Cooling water\n2   E-101\n201 Cooling water\n202 2 8.0\n204 290 300\n";
  }
  testing::ScriptedPrompt prompt_;
};

TEST_F(ImportWindows, TheImportWindowShowsItsMarks) {
  datamodel::ItemDataType t;
  t.fFloatVal(30);
  t.sStrVal("30");
  std::int16_t type = 0;
  sb_PutInputValue(204, 1, 1, 0, t, type);
  frmPSFImport window;
  look(window);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = window.isVisible();
    EXPECT_EQ(window.lblPSFTitle->Caption(), "Overhead vapour - 3 data section(s)");
    EXPECT_EQ(window.ssPSFInfo->MaxRows(), 5);
    EXPECT_EQ(window.ssPSFInfo->GetText(1, 3), "Overhead vapour");
    EXPECT_EQ(window.ssPSFInfo->GetText(2, 3), "76.85 ");
    EXPECT_EQ(window.ssPSFInfo->GetText(5, 2), "Import to");
    // The two blocks that suggest stream 1: the second gets no target.
    EXPECT_EQ(window.ssPSFInfo->GetText(5, 3), " Strm 1");
    EXPECT_EQ(window.ssPSFInfo->GetText(5, 4), "[Ignore]");
    // The user chooses stream 1 for the second block too: two red cells.
    window.logic.grid.Cell(5, 4).value = 1;
    window.logic.ssPSFInfo_Change(5, 4);
    window.render();
    window.ssPSFInfo->Col = 5;
    window.ssPSFInfo->Row = 3;
    EXPECT_EQ(window.ssPSFInfo->BackColor(), QColor(255, 0, 0));
    window.ssPSFInfo->Row = 5;
    EXPECT_EQ(window.ssPSFInfo->BackColor(), QColor(255, 255, 0));
    EXPECT_TRUE(window.cmdShowKey->Visible());
    EXPECT_FALSE(window.cmdOK->isEnabled());
    EXPECT_FALSE(window.cmdSavePSF->Visible());
    // The cursor away from the marks for the picture.
    window.ssPSFInfo->SetActiveCell(6, 5);
    EXPECT_TRUE(picture(&window, "psf_import_three_blocks"));
    window.cmdCancel->click();
  });
  EXPECT_FALSE(window.QueryPSF(file(threeBlocks())));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(window.OKExit());
}

TEST_F(ImportWindows, TheColourKey) {
  frmPSFColourKey key;
  look(key);
  EXPECT_EQ(key.Caption(), "PSF Import Colour Key");
  EXPECT_EQ(key.fraKey->Caption(), "Stream Colour Codes");
  key.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&key));
  EXPECT_TRUE(picture(&key, "psf_colour_key"));
}

TEST_F(ImportWindows, TheInterfaceFileCommandMergesTheChosenFile) {
  installImportServices();
  AnsweringWindow main;
  main.answer = file(threeBlocks());
  setMainForm(&main);
  QTimer::singleShot(0, [] {
    frmPSFImport& w = importWindow();
    // The third block to stream 3.
    w.logic.grid.Cell(5, 4).value = 3;
    w.logic.ssPSFInfo_Change(5, 4);
    w.render();
    w.cmdOK->click();
  });
  sb_OpenInterfaceFile(0);
  setMainForm(&window_);
  EXPECT_NEAR(value(204, 1, 0).fFloatVal(), 76.85F, 1e-3F);
  EXPECT_NEAR(value(204, 1, 2).fFloatVal(), 46.85F, 1e-3F);
  // Merge With Existing Data clear: the set replaces the stream's levels.
  EXPECT_EQ(giPressureLevelCounts[0], 1);
  EXPECT_EQ(text(301, 11, 0, 1), "at 500 kPa");
  EXPECT_EQ(main.status, "File ready for editing");
}

TEST_F(ImportWindows, TheSimulatorParameters) {
  gsDecimalSep = ".";
  psf::simvoPreferences() = psf::SIVXPREF();
  frmSimvoParameters form;
  look(form);
  form.Load();
  controls::Spreadsheet& g = *form.ssPressureLevelFractions;
  EXPECT_EQ(form.Caption(), "Parameters Used by SIMVO");
  EXPECT_EQ(g.MaxCols(), 3);
  EXPECT_EQ(g.GetText(2, 3), "12");
  EXPECT_EQ(g.GetText(3, 4), "PH");
  EXPECT_EQ(g.GetText(2, 6), "0.9");
  EXPECT_EQ(g.GetText(1, 7), "[Other - Optional]");
  EXPECT_EQ(form.txtInitialEfficiency->Text(), "0.45");
  EXPECT_TRUE(g.Lock(1, 3));
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ssPressureLevelFractions->setFocus();  // no text cursor in the picture
  EXPECT_TRUE(picture(&form, "simvo_parameters_defaults"));

  // A fraction of 0: its message, the dialog open, the points before taken.
  g.SetText(2, 3, "20");
  g.SetText(2, 5, "0");
  prompt_.expect(platform::kIdOk);
  form.cmdOK->click();
  EXPECT_EQ(prompt_.boxes.back().text, "Pressure Fraction 1 must be greater than 0");
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(psf::simvoPreferences().sidePreferences[0].NumberOfPoints, 20);
  // Both "Set to Default" buttons, then OK takes the grid and the text.
  form.txtInitialEfficiency->Text("0.7");
  form.cmdDefaultPressureLevels->click();
  EXPECT_EQ(g.GetText(2, 3), "12");
  EXPECT_EQ(g.GetText(2, 5), "1");
  form.cmdDefaultInitialEfficiency->click();
  EXPECT_EQ(form.txtInitialEfficiency->Text(), "0.45");
  form.txtInitialEfficiency->Text("0.5");
  form.cmdOK->click();
  EXPECT_FALSE(form.Loaded());
  EXPECT_DOUBLE_EQ(psf::simvoPreferences().InitialEfficiency, 0.5);
  EXPECT_EQ(psf::simvoPreferences().sidePreferences[0].NumberOfPoints, 12);
}


// ---- the simulator case link ----

TEST_F(ImportWindows, TheSimulatorLinkWindowShowsATwoCurveExchanger) {
  using namespace psf::simvo_fakes;
  SimvoFakes fakes(folder_.path());
  const std::string path = fakes.caseFile(
      "plant.svc", flowsheet("Main", {operation("heatexop", "E-100", twoCurves()),
                                      operation("heatexop", "E-200", {twoCurves()[0]})}));
  frmSVC window;
  look(window);
  ASSERT_TRUE(window.Initialize(path));
  EXPECT_EQ(window.Caption(), "Exchangers in " + path);
  EXPECT_EQ(window.fraExchangers->Caption(), "&Exchanger List");
  EXPECT_EQ(window.fraConditions->Caption(), "Temperatures and Pressures for Stream Data");
  EXPECT_EQ(window.cmdOK->Caption(), "&OK");
  EXPECT_EQ(window.cmdClose->Caption(), "&Cancel");
  ASSERT_EQ(window.cmbExchangers->ListCount(), 2);
  EXPECT_EQ(window.cmbExchangers->ListIndex(), 0);
  controls::Spreadsheet& g = *window.ssConditions;
  EXPECT_EQ(g.MaxCols(), 4);
  EXPECT_EQ(g.GetText(1, 3), "Inlet Temperature");
  EXPECT_EQ(g.GetText(1, 8), "Composition");
  EXPECT_EQ(g.GetText(3, 1), "Hot in");
  EXPECT_EQ(g.GetText(4, 3), "40");
  EXPECT_EQ(g.GetText(3, 8), "Known");
  EXPECT_TRUE(g.Lock(1, 5) && g.Lock(2, 5) && g.Lock(3, 1) && g.Lock(4, 2));
  EXPECT_FALSE(g.Lock(3, 3));
  EXPECT_TRUE(window.cmdOK->isEnabled());
  window.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  g.SetActiveCell(4, 8);
  window.cmdClose->setFocus();
  EXPECT_TRUE(picture(&window, "svc_two_curves"));

  // The user types a third level for the cold stream and clears it again:
  // OK off while the cell is empty, on again once the edit ends.
  g.setFocus();
  g.SetActiveCell(4, 7);
  QTest::keyClicks(&g, "1");
  ASSERT_TRUE(g.EditMode());
  QWidget* editor = g.indexWidget(g.currentIndex());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(window.cmdOK->isEnabled());
  QTest::keyClick(editor, Qt::Key_Backspace);
  EXPECT_FALSE(window.cmdOK->isEnabled());
  QTest::keyClick(editor, Qt::Key_1);
  EXPECT_TRUE(window.cmdOK->isEnabled());
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(window.cmdOK->isEnabled());
  EXPECT_TRUE(window.logic.Exchangers()[0].Curves[1]->PressureLevel3Changed);

  // The second exchanger: one column.
  window.cmbExchangers->ListIndex(1);
  window.cmbExchangers->Click();
  EXPECT_EQ(g.MaxCols(), 3);
  window.cmdClose->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.bSucceeded());
}

// The whole road: the import command with a ".svc" file, the link window,
// OK, the generator's temporary file in the import window (with its save
// button), the merge, and the temporary file gone.
TEST_F(ImportWindows, TheInterfaceFileCommandImportsFromASimulatorCase) {
  using namespace psf::simvo_fakes;
  SimvoFakes fakes(folder_.path());
  installImportServices();
  AnsweringWindow main;
  main.answer = fakes.caseFile("plant.svc",
                               flowsheet("Main", {operation("heatexop", "E-100", twoCurves())}));
  setMainForm(&main);
  bool linkShown = false, saveShown = false;
  // The windows as they come up (the link yields to the event loop while it
  // opens the case).
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!linkShown) {
      if (!svcWindow() || !svcWindow()->isVisible()) return;
      linkShown = true;
      svcWindow()->cmdOK->click();
      return;
    }
    if (!importWindow().isVisible()) return;
    poll.stop();
    saveShown = importWindow().cmdSavePSF->isVisible();
    importWindow().cmdOK->click();
  });
  poll.start(10);
  sb_OpenInterfaceFile(1);
  setMainForm(&window_);
  EXPECT_TRUE(linkShown);
  EXPECT_TRUE(saveShown);
  EXPECT_EQ(fakeState().generated, 1);
  EXPECT_FALSE(std::filesystem::exists(tempPSFPath()));
  EXPECT_FALSE(svcWindow());
  // The hot stream's 150 -> 60 C and the cold stream's 40 -> 90 C merged.
  EXPECT_NEAR(value(204, 1, 0).fFloatVal(), 150.0F, 1e-3F);
  EXPECT_NEAR(value(204, 1, 1).fFloatVal(), 40.0F, 1e-3F);
  EXPECT_NEAR(value(204, 2, 0).fFloatVal(), 60.0F, 1e-3F);
  EXPECT_NEAR(value(204, 2, 1).fFloatVal(), 90.0F, 1e-3F);
  EXPECT_EQ(text(301, 11, 0, 1), "PressureLevel1");
  EXPECT_EQ(main.status, "");  // cleared when the import ends
}

// A case the link cannot open: its message, no window left, nothing merged.
TEST_F(ImportWindows, TheSimulatorLinkReportsAMissingSimulator) {
  using namespace psf::simvo_fakes;
  SimvoFakes fakes(folder_.path());
  fakes.withdraw(kFakeApplicationClsid);
  installImportServices();
  AnsweringWindow main;
  main.answer = fakes.caseFile("plant.svc", flowsheet("Main", {}));
  setMainForm(&main);
  prompt_.expect(platform::kIdOk);
  sb_OpenInterfaceFile(1);
  setMainForm(&window_);
  ASSERT_EQ(prompt_.boxes.size(), 1U);
  EXPECT_EQ(prompt_.boxes[0].text,
            missingComponentText(OutsideComponent::ProcessSimulator, "Import from SIMVO"));
  EXPECT_FALSE(svcWindow());
  EXPECT_EQ(fakeState().generated, 0);
}

}  // namespace import_forms_test
}  // namespace keld::app::importforms
