// The old-style stream property window over the example's cases: what a
// user sees after it loads, Add Pressure and Apply through its buttons, and
// its pictures.

#include "app/streaminput/oldstyle/forms/old_style_window.h"

#include <QTest>

#include "app/compinput/tests/comp_fixture.h"
#include "app/controls/spreadsheet.h"
#include "app/controls/testing/widget_testing.h"
#include "app/shell/tabbed_forms.h"
#include "keld_test_paths.h"

namespace keld::app::oldstyleforms {
namespace old_style_window_test {

class OldStyleWindow : public testing::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    gsDecimalSep = ".";
  }
  static ::testing::AssertionResult picture(QWidget* w, const std::string& name) {
    return app::testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
};

TEST_F(OldStyleWindow, LeanGlycolShowsItsDirectInputHeader) {
  readExample("LEAN GLYCOL");
  fPPP w;
  w.setFont(QFont("DejaVu Sans", 8));
  w.Load();
  ASSERT_FALSE(w.refused);
  EXPECT_EQ(w.Caption(), "Properties (Old Style)");
  EXPECT_EQ(w.ssTab_Streams->Tabs(), 1);
  EXPECT_EQ(w.ssTab_Streams->TabCaption(0), "LEAN G...");
  EXPECT_EQ(w.tbRefPress->Text(), "5");
  EXPECT_EQ(w.lRefPressUnits->Caption(), "bars");
  EXPECT_EQ(w.ddlDataSource->Text(), "Direct input of property tables");
  EXPECT_FALSE(w.Com_Advanced->isEnabled());
  EXPECT_TRUE(w.Com_PropertyTable->isEnabled());
  EXPECT_FALSE(w.Com_AddStream->isVisible());
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(picture(&w, "old_style_lean_glycol"));
  w.bCancel->click();
  EXPECT_FALSE(w.Loaded());
}

TEST_F(OldStyleWindow, LpgAtTwoLevelsThroughTheButtons) {
  readExample("LPG");
  fPPP w;
  w.setFont(QFont("DejaVu Sans", 8));
  w.Load();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.Com_Advanced->Caption(), "Specify Mixture...");
  w.Com_AddPressure->click();
  EXPECT_EQ(w.ssTab_Streams->Tabs(), 2);
  EXPECT_EQ(w.ssTab_Streams->Tab(), 1);
  EXPECT_EQ(w.cbPressDep->Value(), 1);
  QTest::keyClicks(w.tbRefPress, "11x");
  EXPECT_EQ(w.tbRefPress->Text(), "11") << "the letter is refused";
  w.bApply->click();
  EXPECT_EQ(giPressureLevelCounts[0], 2);
  EXPECT_TRUE(picture(&w, "old_style_lpg_two_levels"));
  w.bOk->click();
  EXPECT_FALSE(w.Loaded());
}

TEST_F(OldStyleWindow, TheInputMenuCommandOpensTheWindowOnce) {
  readExample("LPG");
  installOldStyleProperties(nullptr);
  inputWindowServices().showOldStyleProperties();
  fPPP* w = oldStylePropertiesWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Loaded());
  inputWindowServices().showOldStyleProperties();
  EXPECT_EQ(oldStylePropertiesWindow(), w);
  w->bCancel->click();
  delete w;
  inputWindowServices().showOldStyleProperties = nullptr;
}

// Property Table opens the stream property table window for the stream and
// level of the shown tab, captioned with the stream's name (or, without one,
// "Stream" and the data set's number); Output Options opens its dialog for
// the same data set.
TEST_F(OldStyleWindow, TheSubFormCommandsOpenTheirWindowsForTheShownDataSet) {
  readExample("LEAN GLYCOL");
  fPPP w;
  w.Load();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.Com_AddPressure->click();
  ASSERT_EQ(w.ssTab_Streams->Tab(), 1);
  struct Opened {
    std::string window, caption, firstTemperature;
    std::int16_t stream = -1, level = -1;
  };
  std::vector<Opened> opened;
  auto look = [&opened](QWidget* window) {
    Opened o;
    o.window = window->objectName().toStdString();
    o.caption = window->windowTitle().toStdString();
    if (auto* grid = window->findChild<controls::Spreadsheet*>("Spread1"))
      o.firstTemperature = grid->GetText(2, 1);
    o.stream = giCurrentStream;
    o.level = giCurrentPressureLevel;
    opened.push_back(o);
    for (const char* name : {"bCancel", "Com_Cancel"})
      if (auto* cancel = window->findChild<controls::CommandButton*>(name)) return cancel->click();
    ADD_FAILURE() << "no Cancel in " << o.window;
  };
  // One driver per command: each window is new to it.
  auto click = [&look](controls::CommandButton* button) {
    app::testing::ModalDriver modal;
    modal.step(look);
    button->click();
  };
  click(w.Com_PropertyTable);
  w.ssTab_Streams->Tab(0);
  click(w.Com_PropertyTable);
  click(w.Com_OutputCode);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].window, "fPropStre");
  EXPECT_EQ(opened[0].caption, "LEAN GLYCOL");
  EXPECT_EQ(opened[0].level, 2) << "the new level's table";
  EXPECT_EQ(opened[0].firstTemperature, "") << "a new level has no table yet";
  EXPECT_EQ(opened[1].window, "fPropStre");
  EXPECT_EQ(opened[1].stream, 0);
  EXPECT_EQ(opened[1].level, 1);
  EXPECT_EQ(opened[1].firstTemperature, "23.212");
  EXPECT_EQ(opened[2].window, "fPPPoutput");
  EXPECT_EQ(opened[2].level, 1);
  EXPECT_TRUE(w.isVisible()) << "the stream window stays open";
  w.bCancel->click();
}

// A name box the user empties leaves the stream's name as it was, and the
// table is captioned "Stream" and the data set's number.
TEST_F(OldStyleWindow, PropertyTableWithAnEmptyNameBoxIsCaptionedByTheNumber) {
  readExample("LEAN GLYCOL");
  fPPP w;
  w.Load();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.tbName->setFocus();
  w.tbName->selectAll();
  QTest::keyClick(w.tbName, Qt::Key_Delete);
  ASSERT_EQ(w.tbName->Text(), "");
  std::string caption;
  {
    app::testing::ModalDriver modal;
    modal.step([&caption](QWidget* window) {
      caption = window->windowTitle().toStdString();
      window->findChild<controls::CommandButton*>("bCancel")->click();
    });
    w.Com_PropertyTable->click();
  }
  EXPECT_EQ(caption, "Stream  1");
  w.bCancel->click();
}

}  // namespace old_style_window_test
}  // namespace keld::app::oldstyleforms
