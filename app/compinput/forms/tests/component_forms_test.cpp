// The component input's windows over the LPG case of the example: what a
// user sees after loading each, driving them with clicks and keys, and their
// pictures.

#include "app/compinput/forms/component_forms.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/compinput/component_bank.h"
#include "app/compinput/tests/comp_fixture.h"
#include "app/controls/testing/widget_testing.h"
#include "app/util/forms/find_item.h"
#include "keld_test_paths.h"

namespace keld::app::compforms {
namespace {

using testing::ScriptedPrompt;

// Each test builds a form on its own and calls Load, which fills the controls while the window is
// still hidden. Show is needed only for pictures and real mouse or key input. Component data sit
// in globals, so every test that uses them reads the example anew.
class ComponentWindows : public testing::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // Expected texts such as 6000. and 14.7psi are written with a point, so the separator must not
    // depend on the machine's settings.
    gsDecimalSep = ".";
  }
  template <class F> static void look(F& form) {
    // Text metrics decide the pictures, so the face and size are fixed before anything is loaded
    // or laid out.
    form.setFont(QFont("DejaVu Sans", 8));
  }
  static ::testing::AssertionResult picture(QWidget* w, const std::string& name) {
    return app::testing::matchesControlImage(w, name, KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR);
  }
};

TEST_F(ComponentWindows, TheComponentListShowsTheLpgComponents) {
  readExample("LPG");
  fComp form;
  look(form);
  form.Load();
  EXPECT_EQ(form.Caption(), "Components");
  EXPECT_EQ(form.SSTab_Components->Tabs(), 2);
  EXPECT_EQ(form.SSTab_Components->TabCaption(1), "N-BUTANE");
  EXPECT_EQ(form.tbName->Text(), "PROPANE");
  EXPECT_EQ(form.ddlCode->Text(), "PROPANE");
  EXPECT_EQ(form.ddlDataSource->Text(), "Forty-component databank");
  EXPECT_TRUE(form.bDIPPR->Visible());
  EXPECT_EQ(form.bDIPPR->Caption(), "&Databank Search...");
  EXPECT_FALSE(form.Com_PropertyTable->isEnabled());
  EXPECT_EQ(form.tbName->MaxLength(), 20);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(picture(&form, "components_lpg"));
  // A click on the second tab shows its component.
  QTest::mouseClick(form.SSTab_Components, Qt::LeftButton, {},
                    form.SSTab_Components->tabRect(1).center());
  // Tabs count from 0 and components from 1, so tab 1 shows component number 2.
  EXPECT_EQ(form.tbName->Text(), "N-BUTANE");
  EXPECT_EQ(form.list.statusText(), "Component Number 2");
  form.bCancel->click();
  EXPECT_FALSE(form.Loaded());
}

TEST_F(ComponentWindows, OneComponentLeftAfterADeleteHasOneTab) {
  readExample("LPG");
  fComp form;
  look(form);
  form.Load();
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.SSTab_Components, Qt::LeftButton, {},
                    form.SSTab_Components->tabRect(1).center());
  // Delete acts on the selected component. The tab click above makes that N-BUTANE, which leaves
  // PROPANE as the only one.
  form.Com_DeleteComponent->click();
  EXPECT_EQ(giComponentCount, 1);
  EXPECT_EQ(form.SSTab_Components->Tabs(), 1);
  EXPECT_EQ(form.tbName->Text(), "PROPANE");
  EXPECT_TRUE(form.Com_AddComponent->isEnabled());
  EXPECT_TRUE(picture(&form, "components_one"));
  form.bCancel->click();
}

TEST_F(ComponentWindows, TwentyComponentsFillFourRowsOfTabs) {
  readExample("LPG");
  fComp form;
  look(form);
  form.Load();
  while (giComponentCount < 20) form.Com_AddComponent->click();
  // The example starts with 2 components, so 18 clicks reach 20, where adding ends.
  EXPECT_FALSE(form.Com_AddComponent->isEnabled());
  EXPECT_EQ(form.SSTab_Components->Rows(), 4);
  // T is the twentieth letter, matching the twentieth tab at index 19.
  EXPECT_EQ(form.SSTab_Components->TabCaption(19), "CompT");
  // The panel starts four and a half tab heights below the strip's top: four rows and half a row
  // of space. Multiplying before dividing keeps the half in whole numbers, so a height of 300
  // gives 1350.
  EXPECT_EQ(form.SSPanel1->Top(), form.SSTab_Components->Top() + 45 * form.SSTab_Components->TabHeight() / 10);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(picture(&form, "components_twenty"));
  form.bCancel->click();
  // Cancel also takes back the 18 added components, so the global count returns to what it was at
  // Load.
  EXPECT_EQ(giComponentCount, 2);
}

TEST_F(ComponentWindows, TheSearchTypesCapitalsAndNamesTheComponent) {
  readExample("LPG");
  FortyComponentList compounds;
  // The search form keeps a reference to the list, so the list is declared first and outlives it.
  frmDIPPR search(compounds);
  look(search);
  search.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
  // The list need not be full as soon as the window is exposed. QTRY_COMPARE keeps events running
  // until the count is 79 or its time runs out.
  QTRY_COMPARE(search.List1->count(), 79);
  QTest::keyClicks(search.tbMatch, "hy");
  EXPECT_EQ(search.tbMatch->Text(), "HY");
  ASSERT_EQ(search.List1->count(), 3);
  EXPECT_EQ(search.List1->List(0), "HYDROGEN (NORMAL)");
  EXPECT_TRUE(picture(&search, "compound_search_hy"));
  // The keys are appended to HY, so the match becomes HYDROGEN S and the three entries shrink to
  // one.
  QTest::keyClicks(search.tbMatch, "drogen s");
  ASSERT_EQ(search.List1->count(), 1);
  // No row is clicked first: OK takes the single entry left, and chosen holds its compound code,
  // not its list position.
  search.bOK->click();
  EXPECT_EQ(search.chosen, std::optional<std::int16_t>(11));
}

TEST_F(ComponentWindows, ThePropertyTableOfBothPhasesAndItsPlot) {
  readExample("LPG");
  giCurrentComponent = 1;
  const std::int16_t t = compTableEntry(411), d = compTableEntry(412);
  for (std::int16_t k = 0; k < 3; ++k) {
    // The points get temperatures 20, 40 and 60 with densities 580, 550 and 520. Point k lands in
    // grid column k + 1, which is why column 2 of the density row reads 550 below.
    compTableValue(t, k, 1, 20.0F + 20 * k);
    compTableValue(d, k, 1, 580.0F - 30 * k);
  }
  fPropComp table(2, 0);
  look(table);
  table.Caption("Component  1 PROPANE");
  table.Load();
  EXPECT_EQ(table.Spread1->MaxRows(), 13);
  EXPECT_EQ(table.Spread1->GetText(1, 0), "Point  1");
  EXPECT_EQ(table.Spread1->GetText(0, 2), "Liquid Density");
  EXPECT_EQ(table.Spread1->GetText(2, 2), "550");
  ASSERT_EQ(table.Label1.size(), 13u);
  EXPECT_EQ(table.Label1[6]->Caption(), "bar (abs)");
  EXPECT_FALSE(table.Com_PropertyGraph->isEnabled());
  table.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
  EXPECT_TRUE(picture(&table, "property_table_two_phase"));
  // The signal is emitted directly in place of a mouse click. Choosing a cell in row 2 is what
  // enables the graph button, which was off after Load.
  emit table.Spread1->Click(1, 2);
  EXPECT_TRUE(table.Com_PropertyGraph->isEnabled());
  // The plot form reads these three globals while it is being constructed, so they must be set
  // before it. A source other than 0 selects the component table's layout.
  giGraphSource = 1;
  gsGraphXTitle = "Liquid Temperature";
  gsGraphYTitle = "Liquid Density";
  // Row 2 is the density row. It is not above 10, so the plot takes its temperatures from row 1.
  const GridCells cells(*table.Spread1, 2);
  PropGraphForm plot(cells, 12);
  look(plot);
  EXPECT_EQ(plot.Caption(), "Property Graph");
  ASSERT_TRUE(plot.plot.drawn);
  EXPECT_EQ(plot.plot.x, (std::vector<double>{20, 40, 60}));
  // The axis runs from 20 to 60, which makes 8 steps of 5 degrees, and the limit of 5 intervals
  // applies.
  EXPECT_EQ(plot.Graph1->XAxisTics, 5);
  plot.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  EXPECT_TRUE(picture(&plot, "property_plot"));
  plot.Command1->click();
  table.bCancel->click();
}

TEST_F(ComponentWindows, TheConstantsAndTheCompositions) {
  readExample("LPG");
  giCurrentComponent = 1;
  // Units position 1 labels the pressure in psi, while position 0 gave bar (abs) in the property
  // table.
  fCompAdv advanced(1);
  look(advanced);
  advanced.Load();
  EXPECT_EQ(advanced.Caption(), "Advanced Options - Component 1");
  EXPECT_EQ(advanced.Label8->Caption(), "psi");
  QTest::keyClicks(advanced.Txt_CriticalTemperature, "3x6E");
  EXPECT_EQ(advanced.Txt_CriticalTemperature->Text(), "36E") << "the letter x is refused";
  // The field was empty before the typing, and clearing it restores that state for the picture.
  advanced.Txt_CriticalTemperature->clear();
  advanced.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&advanced));
  EXPECT_TRUE(picture(&advanced, "critical_constants"));
  advanced.bCancel->click();

  fComposition compositions;
  look(compositions);
  compositions.Caption("Compositions");
  compositions.Load();
  EXPECT_EQ(compositions.Spread1->GetText(3, 2), "LPG");
  EXPECT_EQ(compositions.Spread1->GetText(2, 5), "PROPANE");
  EXPECT_EQ(compositions.Spread1->GetText(3, 5), "6000.");
  EXPECT_EQ(compositions.Spread1->GetText(3, 7), "12000");
  compositions.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&compositions));
  EXPECT_TRUE(picture(&compositions, "compositions_lpg"));
  compositions.bCancel->click();
}

// Three property sets over numbered lines of their own.
class Set : public PSFPropertySet {
 public:
  Set(std::string title, const std::string& pressure) : title_(std::move(title)) {
    DeckTextFile file;
    file.setContent("303 " + pressure + "\n");
    scanner_.fn_bLoadFromFile(file, "sets.psf", 300, 335);
  }
  std::string Title() const override { return title_; }
  const QRIBlockScanner& FileData() const override { return scanner_; }
  bool Import() const override { return import_; }
  void Import(bool v) override { import_ = v; }

 private:
  std::string title_;
  bool import_ = true;
  QRIBlockScanner scanner_;
};

class Stream : public PSFStream {
 public:
  Stream() : sets{{"Bubble", "101.325"}, {"Dew", "101.325"}, {"Mid", "500"}} {}
  std::int16_t PropertyCount() const override { return 3; }
  // The pointer leads into the vector, so the sets stay owned by the stream and the vector must
  // not change size while a dialog uses it.
  PSFPropertySet* PropertySets(std::int16_t i) override {
    return i >= 0 && i < 3 ? &sets[static_cast<std::size_t>(i)] : nullptr;
  }
  std::vector<Set> sets;
};

TEST_F(ComponentWindows, ThePropertySetChoiceShowsABoxPerSet) {
  Stream stream;
  frmSelectProps dialog;
  look(dialog);
  // ShowProperties would run the dialog modally and block here, so the boxes are laid out
  // directly.
  dialog.layOut(stream);
  ASSERT_EQ(dialog.chkPropSel.size(), 3u);
  EXPECT_EQ(dialog.chkPropSel[0]->Caption(), " &1 - Bubble (14.7psi/1.01bar)");
  EXPECT_EQ(dialog.cmd1ofN->Caption(), "1 (&of 3)");
  dialog.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(picture(&dialog, "select_properties_three"));
  // Sets start with Import true, so the box is ticked and this click clears it. The stream sees
  // the change only when OK is pressed.
  dialog.chkPropSel[1]->click();
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.ReturnCode(), 1);
  EXPECT_FALSE(stream.sets[1].Import());
  EXPECT_TRUE(stream.sets[2].Import());
}

TEST_F(ComponentWindows, FindItemsGoToOnAComponentRecordOpensTheList) {
  readExample("LPG");
  installComponentWindow();
  bool shown = false;
  // The timer is queued first because showComponentWindow does not return until the window closes.
  // The callback then runs inside the modal event loop, finds the visible form and cancels it.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<fComp*>(w); f && f->isVisible()) {
        shown = true;
        f->bCancel->click();
      }
  });
  showComponentWindow();
  EXPECT_TRUE(shown);
  // The installed window is a global setting that would otherwise outlast this test.
  forms::setComponentWindow(nullptr);
}

}  // namespace
}  // namespace keld::app::compforms
