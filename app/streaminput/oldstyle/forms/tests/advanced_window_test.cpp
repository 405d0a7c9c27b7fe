// The advanced options window over LPG: what each mode shows, the override
// choice opening the grid, its pictures, and LPG at two levels edited
// through the stream window and this one, written and read back.

#include "app/streaminput/oldstyle/forms/advanced_window.h"

#include <QTest>

#include "app/compinput/tests/deck_identity.h"
#include "old_style_windows_fixture.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputfile/program_tables.h"
#include "app/streaminput/oldstyle/forms/old_style_window.h"
#include "app/streaminput/stream_data_sets.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/thermo/thermo_model.h"
#include "app/util/number_text.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::oldstyleforms {
namespace advanced_window_test {

class AdvancedWindow : public OldStyleWindowsTest {
 protected:
  static ::testing::AssertionResult picture(QWidget* w, const std::string& name) {
    return app::testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
  // Reads one stored temperature. Levels count from 1 and points from 0, so level 1 has no offset,
  // level 2 lies one itemCount further on, and point 0 is the record's own item index.
  static float temperature(std::int16_t j, std::int16_t level) {
    const PropertyLineFamily f = programPropertyLineTables().mixture;
    const datamodel::RecordType r = *f.records->Item(fn_iStreamPropertyRecord(6));
    return f.data->Item(0, static_cast<std::int16_t>((level - 1) * f.itemCount + r.iItemIndex + j));
  }
};

TEST_F(AdvancedWindow, EachModeShowsItsGroupsAndItsPicture) {
  readExample("LPG");
  struct Case {
    std::int16_t mode;
    const char* picture;
    const char* caption;
  };
  for (const Case& c : {Case{1, "advanced_mixture", "Specify Mixture - Stream 1 LPG"},
                        Case{2, "advanced_temperature_range", "Temperature Range - Stream 1 LPG"},
                        Case{4, "advanced_non_newtonian", "Non-Newtonian"}}) {
    SCOPED_TRACE(c.mode);
    // The window takes its mode from here when it loads, so this has to come before Load().
    advanceType() = c.mode;
    fPPPadvanced w;
    w.setFont(QFont("DejaVu Sans", 8));
    w.Load();
    ASSERT_FALSE(w.refused);
    w.Show();
    // isVisible() is false for a child of a window that is not shown, so the visibility checks
    // below mean something only once the window is up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.Caption(), c.caption);
    EXPECT_EQ(w.fraTemperatureLimits->isVisible(), c.mode != 4);
    EXPECT_EQ(w.fraMethods->isVisible(), c.mode == 1);
    EXPECT_EQ(w.cmdComponents->isVisible(), c.mode == 1);
    EXPECT_EQ(w.fraOverride->isVisible(), c.mode != 4);
    EXPECT_FALSE(w.frEnth->isVisible()) << "LPG's T-h-x is as calculated";
    EXPECT_EQ(w.fraShearRate->isVisible(), c.mode == 4);
    EXPECT_FALSE(w.fraDiffusionCoefficient->isVisible());
    // Mode 4 shows neither the temperature limits nor the override frame, so their contents are
    // checked only for modes 1 and 2.
    if (c.mode != 4) {
      EXPECT_EQ(w.Txt_LowerTemp->Text(), "20");
      EXPECT_EQ(w.Txt_UpperTemp->Text(), "100");
      EXPECT_FALSE(w.Spread1->isEnabled());
      EXPECT_EQ(w.Spread1->GetText(0, 1), "Temperatures for T-h-x");
      EXPECT_EQ(w.Spread1->GetText(2, 0), "Point 1");
    }
    // A focused control can be drawn differently, so the focus is put on a known button before the
    // picture is taken.
    w.bOK->setFocus();
    EXPECT_TRUE(picture(&w, c.picture));
    w.bCancel->click();
    EXPECT_FALSE(w.Loaded());
  }
}

TEST_F(AdvancedWindow, TheOverrideChoiceOpensTheGridAndTheEnthalpyInput) {
  readExample("LPG");
  advanceType() = kAdvanceMixture;
  fPPPadvanced w;
  w.setFont(QFont("DejaVu Sans", 8));
  w.Load();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.Com_VLE->ListCount(), 9);
  EXPECT_EQ(w.Com_VLE->Text(), "IDEAL");
  // Setting the index in code has the same effect as a user's choice: the grid opens and the
  // enthalpy group appears with obEnth chosen. The flow rate stays disabled until the heat load is
  // chosen further down.
  w.ddlThx->ListIndex(4);
  EXPECT_TRUE(w.Spread1->isEnabled());
  EXPECT_TRUE(w.frEnth->isVisible());
  EXPECT_TRUE(w.obEnth->Value());
  EXPECT_FALSE(w.tbFlowrate->isEnabled());
  EXPECT_TRUE(gbPropertyDataChanged);
  w.bOK->setFocus();
  EXPECT_TRUE(picture(&w, "advanced_mixture_override_4"));
  w.obHeatLoad->click();
  EXPECT_TRUE(w.tbFlowrate->isEnabled());
  EXPECT_EQ(w.Spread1->GetText(0, 2), "Heat Load");
  QTest::keyClicks(w.tbFlowrate, "2x5");
  EXPECT_EQ(w.tbFlowrate->Text(), "25") << "the letter is refused";
  w.ddlThx->ListIndex(1);
  EXPECT_FALSE(w.frEnth->isVisible());
  w.bCancel->click();
  // The override went to 4 and then to 1 in the window, yet the stored value must still be 0 after
  // Cancel.
  EXPECT_EQ(streamInputValue(301, 18, 0, 1).iIntVal(), 0) << "Cancel stores nothing";
}

// The mixture's buttons open the component list and the composition grid,
// each modally over this window.
TEST_F(AdvancedWindow, TheMixtureButtonsOpenTheComponentForms) {
  readExample("LPG");
  advanceType() = kAdvanceMixture;
  fPPPadvanced w;
  w.Load();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::vector<std::string> opened;
  {
    // A click on either button returns only when its modal window has closed, so both steps are
    // queued beforehand. They run in the order of the clicks, which the list of opened windows
    // confirms.
    app::testing::ModalDriver modal;
    auto close = [&opened](QWidget* window) {
      auto* form = qobject_cast<controls::Form*>(window);
      ASSERT_NE(form, nullptr);
      opened.push_back(window->objectName().toStdString() + " " + form->Caption());
      auto* cancel = window->findChild<controls::CommandButton*>("bCancel");
      ASSERT_NE(cancel, nullptr);
      cancel->click();
    };
    modal.step(close);
    modal.step(close);
    w.cmdComponents->click();
    w.cmdComposition->click();
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"fComp Components", "fComposition Compositions"}));
  EXPECT_TRUE(w.isVisible()) << "the advanced window stays open";
  w.bCancel->click();
}

// Through the windows: Add Pressure with 11.0 bar for level 2, then the
// Advanced button's window with S.R.K., the NEL40 rules, limits 20 and 100
// and the given temperatures 20 to 100; the case written, reset and read
// back holds what it held, and the engine reads the deck as the program.
TEST_F(AdvancedWindow, LpgAtTwoLevelsThroughTheWindowsReadsBackAndTheEngineAgrees) {
  readExample("LPG");
  // Installs the services that the Advanced button calls; without them the button would only show
  // a message.
  installAdvancedOptions();
  // Made here as a local and not through the Input command, so its Form_Unload() does not delete
  // it and Loaded() can still be asked after OK.
  fPPP stream;
  stream.setFont(QFont("DejaVu Sans", 8));
  stream.Load();
  stream.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stream));
  stream.Com_AddPressure->click();
  QTest::keyClicks(stream.tbRefPress, "11.0");
  {
    app::testing::ModalDriver modal;
    // Queued first because the click on Com_Advanced below blocks until this step has pressed OK.
    modal.step([](QWidget* window) {
      auto* w = qobject_cast<fPPPadvanced*>(window);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Caption(), "Specify Mixture - Stream 2 LPG");
      w->Com_VLE->ListIndex(1);
      w->Com_Mixing->ListIndex(1);
      w->Txt_LowerTemp->clear();
      QTest::keyClicks(w->Txt_LowerTemp, "20");
      w->Txt_UpperTemp->clear();
      QTest::keyClicks(w->Txt_UpperTemp, "100");
      w->ddlThx->ListIndex(1);
      // Grid rows 2 to 6 hold points 1 to 5: k = 0 puts 20 in row 2 and k = 4 puts 100 in row 6.
      // Leaving edit mode ends the entry in one cell before the next is made active.
      for (int k = 0; k < 5; ++k) {
        w->Spread1->SetActiveCell(2 + k, 1);
        QTest::keyClicks(w->Spread1, QString::number(20 * (k + 1)));
        w->Spread1->EditMode(false);
      }
      EXPECT_EQ(w->Spread1->GetText(6, 1), "100");
      // The fields count columns and points from 0, so column 1, row 6 of the grid is cells[0][4].
      EXPECT_EQ(w->form.fields.grid.cells[0][4], "100");
      EXPECT_FALSE(w->form.fields.grid.locked[0]);
      w->bOK->click();
    });
    stream.Com_Advanced->click();
  }
  EXPECT_EQ(giPressureLevel, 2);
  EXPECT_EQ(temperature(0, 2), 20) << "stored on OK";
  stream.bOk->click();
  EXPECT_EQ(temperature(0, 2), 20) << "kept by the stream window's OK";
  EXPECT_FALSE(stream.Loaded());
  writtenAndReadBack(false);
  EXPECT_EQ(streamInputValue(301, 7, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, 8, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, 18, 0, 2).iIntVal(), 1);
  EXPECT_EQ(streamInputValue(301, 14, 0, 2).fFloatVal(), 11);
  for (std::int16_t j = 0; j < 5; ++j)
    EXPECT_EQ(temperature(j, 2), 20.0F * static_cast<float>(j + 1));
  // Only five points were entered, so the sixth must not come back as an ordinary temperature; the
  // check demands a value that is not below 1E30.
  EXPECT_FALSE(temperature(5, 2) < 1E30F);
}

// Through the stream window: LEAN GLYCOL turned British with Yes and closed
// with OK is read by the engine as the program holds it.
TEST_F(AdvancedWindow, LeanGlycolTurnedBritishThroughTheWindow) {
  readExample("LEAN GLYCOL");
  fPPP stream;
  stream.setFont(QFont("DejaVu Sans", 8));
  stream.Load();
  stream.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stream));
  {
    // Answers Yes to the one message box that the change of units raises; it is in force only
    // within this block.
    app::testing::ScriptedPrompt yes({platform::kIdYes});
    stream.ddlUnits->ListIndex(1);
    ASSERT_EQ(yes.boxes.size(), 1u);
  }
  EXPECT_EQ(stream.lRefPressUnits->Caption(), "psi");
  // 72.519 psi is 5 bar: 5 x 14.5038 = 72.519. The tolerance of 0.001 leaves room for rounding in
  // the displayed text.
  EXPECT_NEAR(CIntlSafeDbl(stream.tbRefPress->Text()), 72.519, 0.001);
  EXPECT_FALSE(stream.Com_Advanced->isEnabled()) << "direct input has no advanced options";
  stream.bOk->click();
  EXPECT_FALSE(stream.Loaded());
  writtenAndReadBack(false);
  EXPECT_EQ(streamInputValue(301, 9, 0, 1).iIntVal(), 1);
  EXPECT_NEAR(streamInputValue(301, 14, 0, 1).fFloatVal(), 72.519, 0.001);
}

}  // namespace advanced_window_test
}  // namespace keld::app::oldstyleforms
