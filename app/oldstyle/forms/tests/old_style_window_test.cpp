// The old-style stream property window over the example's cases: what a
// user sees after it loads, Add Pressure and Apply through its buttons, and
// its pictures.

#include "app/oldstyle/forms/old_style_window.h"

#include <QTest>

#include "app/compinput/tests/comp_fixture.h"
#include "app/controls/testing/widget_testing.h"
#include "app/shell/tabbed_forms.h"
#include "keld_test_paths.h"

namespace keld::app::oldstyleforms {
namespace old_style_window_test {

class OldStyleWindow : public testing::ComponentTest {
 protected:
  // The base fixture goes first, so that the point set here as decimal separator is the one in
  // force when a test reads and types numbers.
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
  // The font is fixed in family and size because the window is later compared with a stored
  // picture, and other text widths would change it.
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
  // Cancel unloads the window but does not destroy it: the object lives on the stack, so Loaded()
  // can still be asked.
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
  // Tab() counts from 0, so 1 is the second tab: the added level is also the one selected.
  EXPECT_EQ(w.ssTab_Streams->Tab(), 1);
  EXPECT_EQ(w.cbPressDep->Value(), 1);
  QTest::keyClicks(w.tbRefPress, "11x");
  EXPECT_EQ(w.tbRefPress->Text(), "11") << "the letter is refused";
  w.bApply->click();
  // Checked before OK is clicked, so the count of 2 must come from Apply alone, with the window
  // still open.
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
  // The same address shows that the second command found the existing window instead of making
  // another.
  EXPECT_EQ(oldStylePropertiesWindow(), w);
  w->bCancel->click();
  // This window was made by the command, not on the stack, so the test deletes it and then empties
  // the service, which outlives the test.
  delete w;
  inputWindowServices().showOldStyleProperties = nullptr;
}

}  // namespace old_style_window_test
}  // namespace keld::app::oldstyleforms
