// The thermodynamics input window in a frame of the test's own, over the
// program's databanks: what it shows of the case, its size rules, help, the
// close box's question and what a kept edit leaves in the case.
#include "app/streaminput/forms/stream_data_input_form.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextBrowser>
#include <fstream>

#include "app/controls/screen.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/testing/widget_testing.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/help.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"
#include "stream_forms_fixture.h"

namespace keld::app::streamforms {
namespace {

using datamodel::testing::ScriptedPrompt;
using testing::putValue;
using testing::value;

// Each test works on one stream with two pressure levels, in a window opened inside an MDI frame
// that the fixture owns. The case lives in program-wide state, so SetUp and TearDown both reset it
// to keep one test's edits out of the next.
class ThermoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    testing::loadStreamTables(folder_.path(), bank_);
    gsProgramName = "KELD";
    giStreamCount = 1;
    // One stream of the case-tables source at two levels.
    putValue(301, 11, 0, 1, "Lean glycol");
    // The integer 9 is the data source that the combo box shows as points from the case tables; a
    // kept edit turns it into 4.
    putValue(302, 3, 0, 1, "", 0, 9);
    giPressureLevelCounts[0] = 2;
    // The case holds 5 and 4.3 while the window shows the first as 500000, a factor of 100000
    // between stored and shown pressure.
    putValue(303, 14, 0, 1, "5", 5.0f), putValue(303, 14, 0, 2, "4.3", 4.3f);
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1000, 740);
    frame_->Load();
    frame_->Show();
    setStreamFormsFrame(frame_.get());
    installStreamDataInput();
  }
  void TearDown() override {
    // The window goes first, while its frame still exists; the frame is destroyed after the
    // registered pointer and the opening service have been cleared.
    sb_UnloadStreamDataInput();
    setStreamFormsFrame(nullptr);
    inputWindowServices().showStreamDataInput = nullptr;
    frame_.reset();
    controls::Forms::clear();
    forms::closeHelpWindow();
    // The minimum size test changes the twips per pixel, so 15 is put back for the tests that
    // follow.
    controls::Screen::fix(1024, 768, 15);
    resetProgramState();
  }
  frmStreamDataInput& open() {
    inputWindowServices().showStreamDataInput();
    frmStreamDataInput& w = streamDataInputForm();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a reference cannot do.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  std::string outputDir() const { return KELD_TEST_OUTPUT_DIR; }

  platform::test::TestFolder folder_;
  datamodel::DBDataSet bank_;
  std::unique_ptr<controls::MdiForm> frame_;
};

TEST_F(ThermoWindow, OpensOverTheCasesStreams) {
  ScriptedPrompt none;
  frmStreamDataInput& w = open();
  EXPECT_EQ(w.windowTitle().toStdString(), "NORV Thermo - Properties Input");
  ASSERT_TRUE(app::frmStreamDataInput());
  EXPECT_TRUE(app::frmStreamDataInput()->Initialized());
  EXPECT_TRUE(app::frmStreamDataInput()->Visible());
  NORVThermo& c = *w.NORVThermo1;
  ASSERT_EQ(c.lstStreams->count(), 1);
  EXPECT_EQ(c.lstStreams->item(0)->text().toStdString(), "Lean glycol");
  EXPECT_EQ(c.txtName->Text(), "Lean glycol");
  EXPECT_EQ(c.cboDataSource->currentText().toStdString(), "Points from the case tables");
  EXPECT_EQ(c.lstLevels->count(), 2);
  EXPECT_EQ(c.txtPressure->Text(), "500000");
  EXPECT_TRUE(w.rules().m_bDataStored);
  EXPECT_TRUE(app::testing::captionsFit(&w));
  EXPECT_TRUE(app::testing::matchesControlImage(&w, "thermo_input_window", KELD_TEST_DIR, outputDir()));
}

TEST_F(ThermoWindow, MinimumSizeFollowsTheTwipsPerPixel) {
  ScriptedPrompt none;
  // Both sizes stand for about the same size in twips: 721 pixels at 15 are 10815, and 10815 / 12
  // = 901.25 gives 901; 549 at 15 are 8235, which at 12 gives 686.
  for (const auto& [tpp, size] : {std::pair{15, QSize(721, 549)}, std::pair{12, QSize(901, 686)}}) {
    SCOPED_TRACE(tpp);
    // Removes the window built at the previous scale, so that open() makes a new one at the scale
    // fixed next.
    sb_UnloadStreamDataInput();
    controls::Screen::fix(1024, 768, tpp);
    frmStreamDataInput& w = open();
    w.subWindow()->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(w.subWindow()->minimumSize(), size);
    EXPECT_GE(w.subWindow()->width(), size.width());
  }
}

TEST_F(ThermoWindow, NoLayoutWhileTheUserDragsTheBorder) {
  ScriptedPrompt none;
  frmStreamDataInput& w = open();
  // The message is handed over directly in place of a real drag; until the matching exit message
  // the control must keep its width although the frame around it grows.
  w.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0);
  const int before = w.NORVThermo1->width();
  w.subWindow()->resize(w.subWindow()->width() + 90, w.subWindow()->height() + 60);
  QApplication::processEvents();
  EXPECT_EQ(w.NORVThermo1->width(), before);
  w.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0);
  // Compared in twips, where the control is 240 narrower than the window, 16 pixels at 15 twips
  // each.
  EXPECT_EQ(controls::Screen::toTwipsX(w.NORVThermo1->width()),
            controls::Screen::toTwipsX(w.width()) - 240);
}

TEST_F(ThermoWindow, HelpButtonAndF1OpenTheWindowsTopic) {
  gsHelpFile = folder_.file("KELD.HLP");
  std::ofstream(gsHelpFile) << "<html><body><a name=\"context-1550\">Thermo</a></body></html>";
  ScriptedPrompt none;
  frmStreamDataInput& w = open();
  w.cmdHelp->click();
  EXPECT_EQ(forms::helpWindow().source().fragment().toStdString(), "context-1550");
  // Closed in between, or the F1 check could pass on the page the button had opened.
  forms::closeHelpWindow();
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_EQ(forms::helpWindow().source().fragment().toStdString(), "context-1550");
}

TEST_F(ThermoWindow, APressureKeptWithYesIsInTheCase) {
  frmStreamDataInput& w = open();
  NORVThermo& c = *w.NORVThermo1;
  c.cboDataSource->setCurrentIndex(2);  // points entered here
  // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it to
  // run the window's handler.
  emit c.cboDataSource->activated(2);
  c.txtPressure->setFocus();
  c.txtPressure->selectAll();
  QTest::keyClicks(c.txtPressure, "650000");
  EXPECT_TRUE(c.Streams().Item(1)->Changed());
  {
    ScriptedPrompt prompt({platform::kIdYes});
    w.subWindow()->close();
    QApplication::processEvents();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "The current Physical Properties Data has changed.\r\nDo you want to keep the "
              "changes?");
  }
  EXPECT_FALSE(w.Visible()) << "hidden, not unloaded";
  EXPECT_TRUE(w.rules().m_bHidden);
  // The typed 650000 comes back divided by 100000, as the case stores it.
  EXPECT_FLOAT_EQ(value(303, 14, 0, 1).fFloatVal(), 6.5f);
  EXPECT_EQ(value(302, 3, 0, 1).iIntVal(), 4);
  // Shown again, the window reads the case anew.
  ScriptedPrompt none;
  inputWindowServices().showStreamDataInput();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(c.txtPressure->Text(), "650000");
}

TEST_F(ThermoWindow, ANewCaseDiscardsTheWindowWithoutAsking) {
  ScriptedPrompt none;
  frmStreamDataInput& w = open();
  // Without a pending change the missing question would prove nothing.
  w.NORVThermo1->Streams().Item(1)->Changed(true);
  // A QPointer turns null when its object is destroyed, which tells a discarded window from a
  // hidden one.
  QPointer<frmStreamDataInput> guard(&w);
  sb_UnloadStreamDataInput();
  QApplication::processEvents();
  EXPECT_FALSE(app::frmStreamDataInput());
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(none.boxes.empty());
}

TEST_F(ThermoWindow, ACellThatIsNoNumberKeepsTheWindowOpen) {
  frmStreamDataInput& w = open();
  controls::Spreadsheet& grid = *w.NORVThermo1->sprPoints;
  // Column 2, row 2 is the cell the message names as point 2 of the liquid density.
  grid.SetText(2, 2, "1..2");
  emit grid.Change(2, 2);
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_FALSE(app::frmStreamDataInput()->StoreData());
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find("Point 2, Liquid Density"), std::string::npos);
}

}  // namespace
}  // namespace keld::app::streamforms
