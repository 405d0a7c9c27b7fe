// The tabbed input form over the fixture databank, in an MDI frame: loading,
// the controls of a tab, the store, the input controls' events, the buttons,
// the tab change, activation, closing, and the layout and minimum size.
#include "app/inputforms/forms/frm_tab.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputforms/tab_form_view.h"
#include "app/inputforms/tab_logic.h"
#include "app/shell/special_code.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/forms/child_windows.h"
#include "app/util/number_text.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

// The test main fixes the screen at 15 twips per pixel.
namespace keld::app::tabforms {
namespace {

using controls::CheckBox;
using controls::ComboBox;
using controls::Label;
using controls::TextBox;
using datamodel::testing::ScriptedPrompt;
using datamodel::trimBlanks;

// The recording main window with the input mode kept.
class Window : public app::testing::RecordingMainWindow {
 public:
  std::vector<std::int32_t> modes;
  std::string caption;
  void TANLOMode(std::int32_t value) override { modes.push_back(value); }
  void Caption(const std::string& text) override { caption = text; }
  std::string Caption() const override { return caption; }
};

enum Form : std::int16_t { kCase = 0, kGeometry = 1, kProcess = 2, kLayout = 3, kOptions = 4 };

class TabForm : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    setMainForm(&window_);
    start(KELD_TABFORMS_BANK, KELD_SHELL_PPP);
    ASSERT_FALSE(gbQuitProgram);
    giCalcMode = 1;
    sb_InitTabbedForms(true);
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
    installTabForms(*frame_);
    specialEditServices().ApplyFormInputRules = [this](std::int16_t& form) {
      rules_.push_back(form);
      if (disableOnActivate_ >= 0) tabFormView(form)->tabShown(disableOnActivate_, false);
    };
  }
  void TearDown() override {
    specialEditServices() = SpecialEditServices{};
    for (std::int16_t n = 0; n <= 4; ++n)
      if (auto* f = forms::existingTabForm(n); f && f->Loaded()) {
        gbFormsClosing = true;
        f->Unload();
      }
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMainForm(nullptr);
    ShellProgramTest::TearDown();
  }
  frmTab& open(std::int16_t n) {
    giCurrentTabForm = n;
    auto* form = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
    EXPECT_NE(form, nullptr);
    form->Show();
    QApplication::processEvents();
    return *form;
  }
  static datamodel::ItemDataType value(std::int16_t record, std::int16_t item) {
    datamodel::ItemDataType v;
    std::int16_t type = -1;
    sb_getInputValue(record, item, 0, 0, v, type);
    return v;
  }
  // The element of kind with the label caption on tab `tab`.
  static QWidget* controlOf(frmTab& form, std::int16_t tab, const std::string& label) {
    UCInput* c = form.UCInput1(tab);
    for (std::int16_t i = 0; i < c->UC_lab_Label_Count(); ++i) {
      if (trimBlanks(c->UC_lab_Label(i)->Caption()) != label &&
          trimBlanks(c->UC_lab_Label(i)->Caption()) != "* " + label)
        continue;
      // The control whose Tag names the label's item.
      for (QWidget* w : c->page()->findChildren<QWidget*>()) {
        std::string tag;
        if (auto* t = qobject_cast<TextBox*>(w)) tag = t->Tag;
        else if (auto* k = qobject_cast<CheckBox*>(w)) tag = k->Tag;
        else if (auto* b = qobject_cast<ComboBox*>(w)) tag = b->Tag;
        if (tag.empty() || w->isHidden()) continue;
        const auto item = fn_objItems()->Item(static_cast<std::int16_t>(std::stoi(tag)));
        if (trimBlanks(item->sLabel) == label) return w;
      }
    }
    return nullptr;
  }
  static TextBox* textOf(frmTab& f, std::int16_t tab, const std::string& label) {
    return qobject_cast<TextBox*>(controlOf(f, tab, label));
  }
  Window window_;
  std::unique_ptr<controls::MdiForm> frame_;
  std::vector<std::int16_t> rules_;
  int disableOnActivate_ = -1;
};

TEST_F(TabForm, AOneTabFormOpensAtItsMinimumSizeWithItsUnitSet) {
  giCurrentTabForm = kProcess;
  auto& f = *dynamic_cast<frmTab*>(forms::gfrmTabs(kProcess));
  f.Load();
  EXPECT_EQ(f.SSTab1->Tabs(), 1);
  EXPECT_EQ(f.UCInput1Count(), 1);
  EXPECT_EQ(f.Caption(), "Process");
  EXPECT_EQ(f.Tag, "2");
  EXPECT_EQ(f.Width(), 8115);
  EXPECT_EQ(f.Height(), 5310);
  EXPECT_EQ(f.mlMinWidth, 8115);
  EXPECT_EQ(f.mlMinHeight, 5310);
  EXPECT_FALSE(f.mbBuilding);
  EXPECT_TRUE(f.mbResizeEnabled);
  EXPECT_FALSE(f.Applybutton->isEnabled());
  EXPECT_FALSE(f.CancelButton->isEnabled());
  EXPECT_EQ(f.Com_Units->Caption(), "SI");
  EXPECT_EQ(window_.status, "") << "the loading notice is gone";
  // Tab type 4 on tab 0: the tall picture at the right.
  EXPECT_TRUE(f.picPreview->Visible());
  EXPECT_EQ(f.picPreview->Width(), 1695);
  EXPECT_EQ(f.picPreview->Height(), 3390);
  EXPECT_EQ(f.picPreview->Left(), 120 + 7815 - 1695 - 240);
  // Shown, the first layout keeps the narrow picture at the tab's right
  // edge: stretched to 0.8 of the tab control from there it would stand
  // beyond the form.
  f.Show();
  QApplication::processEvents();
  EXPECT_EQ(f.picPreview->Width(), 1695);
  EXPECT_EQ(f.picPreview->Left(), 120 + 7815 - 1695 - 240);
  EXPECT_LE(f.picPreview->x() + f.picPreview->width(), f.width());
}

TEST_F(TabForm, TheContainersFollowTheStripOrientation) {
  for (std::int16_t orientation : {0, 1, 2}) {
    giTabOrientation = orientation;
    frmTab& f = open(kGeometry);
    const int strip = f.SSTab1->TabHeight();
    const int expected = orientation == 0   ? 120 + strip + 30
                         : orientation == 1 ? 120 + 4215 - strip - 30 - 3690
                                            : 220;
    for (std::int16_t t = 0; t < f.UCInput1Count(); ++t)
      EXPECT_EQ(f.UCInput1(t)->Top(), expected) << "orientation " << orientation << ", tab " << t;
    EXPECT_EQ(f.SSTab1->TabOrientation(), orientation == 1 ? 1 : 0);
    f.Unload();
  }
}

TEST_F(TabForm, FormZeroWithoutStreamsShowsItsNotice) {
  giStreamCount = 0;
  frmTab& f = open(kCase);
  EXPECT_EQ(f.lblUnitsCaption->Caption(),
            "You must close this form before other input can be entered");
  EXPECT_TRUE(f.lblUnitsCaption->Visible());
  EXPECT_FALSE(f.NextButton->Visible());
  EXPECT_FALSE(f.Applybutton->Visible());
  EXPECT_FALSE(f.CancelButton->isEnabled());
  EXPECT_FALSE(f.Com_Units->Visible());
  gbFormsClosing = true;
  f.Unload();
  giStreamCount = 1;
  frmTab& again = open(kCase);
  EXPECT_FALSE(again.lblUnitsCaption->Visible()) << "with streams the caption is hidden";
}

TEST_F(TabForm, TheControlsOfATabAreNumberedPlacedAndMarked) {
  frmTab& f = open(kGeometry);
  UCInput* c = f.UCInput1(0);
  // Units (list), Finned (check), Tube length, Tube count (text), Tube shape
  // (list), Description (text), Odd item (label only), Wall, Rows (text).
  EXPECT_EQ(c->UC_lab_Label_Count(), 9);
  EXPECT_EQ(c->UC_txt_Edit_Count(), 5);
  EXPECT_EQ(c->UC_cmb_Enum_Count(), 2);
  EXPECT_EQ(c->UC_lab_Unit_Count(), 2) << "the lengths have units, the count none";
  EXPECT_EQ(c->UC_lab_Label(2)->Caption(), "* Tube length") << "required status 1";
  EXPECT_EQ(c->UC_lab_Label(8)->Caption(), "Rows") << "22 is required in mode 5 only";
  EXPECT_EQ(f.SSTab1->TabCaption(0), "* Tubes") << "one star on the tab";
  EXPECT_EQ(c->UC_lab_Label(6)->Caption(), "Odd item");
  // Tube length: the first text box, narrow, its units label 90 right of it.
  TextBox* length = c->UC_txt_Edit(0);
  EXPECT_EQ(length->Width(), 1095);
  EXPECT_EQ(c->UC_lab_Unit(0)->Left(), length->Left() + 1095 + 90);
  EXPECT_EQ(c->UC_lab_Unit(0)->Top(), length->Top());
  EXPECT_EQ(c->UC_lab_Unit(0)->Tag, length->Tag);
  Label* lengthLabel = c->UC_lab_Label(2);
  EXPECT_EQ(length->Left(), lengthLabel->Left() + 1544) << "1543.5 right of its label";
  // Description is wide and alone in its row.
  TextBox* description = c->UC_txt_Edit(2);
  EXPECT_EQ(description->Width(), 5475);
  EXPECT_EQ(description->Text(), "Plain tubes");
  EXPECT_EQ(c->UC_lab_Label(5)->Left(), 5);
  EXPECT_NE(c->UC_lab_Label(5)->Top(), c->UC_lab_Label(4)->Top());
  // The labels' rows: 401 + r × 526.5 − strip height.
  const double strip = f.SSTab1->TabHeight();
  EXPECT_EQ(c->UC_lab_Label(0)->Top(), static_cast<int>(std::lround(401 - strip)));
  EXPECT_EQ(c->UC_lab_Label(1)->Left(), 3908) << "3907.5 at the nearest twip";
  // The list shows the held entry, the check box the held value.
  EXPECT_EQ(c->UC_cmb_Enum(1)->ListIndex(), 1);
  EXPECT_EQ(c->UC_cmb_Enum(1)->ListCount(), 4);
  EXPECT_EQ(c->UC_cbx_Check(0)->Value(), 1);
  // The tab order runs across the tabs.
  EXPECT_GE(f.miTabOrder, 7);
}

TEST_F(TabForm, ModeAndRequiredStatusFollowTheCalculationMode) {
  giCalcMode = 2;
  sb_InitTabbedForms(false);
  frmTab& f = open(kGeometry);
  EXPECT_EQ(f.UCInput1(0)->UC_lab_Label_Count(), 10) << "Pitch is offered in mode 2";
  EXPECT_EQ(f.UCInput1(0)->UC_lab_Label(8)->Caption(), "* Pitch") << "21 outside mode 1";
}

TEST_F(TabForm, TabsThatOfferNothingAreDisabledAndGridTabsShowTheirNotice) {
  // Without the grid tabs' build, a grid tab says so.
  const GridTabServices grids = gridTabServices();
  gridTabServices() = GridTabServices{};
  frmTab& f = open(kGeometry);
  std::map<std::string, std::int16_t> tabs;
  for (std::int16_t t = 0; t < f.SSTab1->Tabs(); ++t) tabs[trimBlanks(f.SSTab1->TabCaption(t))] = t;
  ASSERT_TRUE(tabs.count("Later"));
  EXPECT_FALSE(f.SSTab1->TabEnabled(tabs["Later"])) << "its only item is of mode 4";
  EXPECT_FALSE(f.UCInput1(tabs["Later"])->Visible());
  EXPECT_FALSE(f.SSTab1->TabEnabled(tabs["Nothing"])) << "tab type 9 places nothing";
  EXPECT_TRUE(f.SSTab1->TabEnabled(tabs["Bundle"]));
  const std::int16_t grid = tabs["Grid"];
  EXPECT_TRUE(f.SSTab1->TabEnabled(grid));
  ASSERT_NE(f.gridNotice(grid), nullptr);
  EXPECT_EQ(static_cast<QLabel*>(f.gridNotice(grid))->text().toStdString(), kGridNotBuilt);
  EXPECT_EQ(f.UCInput1(grid)->UC_lab_Label_Count(), 1) << "no controls on a grid tab";
  // The missing value: its label, and no control in its place.
  UCInput* minus = f.UCInput1(tabs["Minus"]);
  EXPECT_EQ(minus->UC_lab_Label_Count(), 3);
  EXPECT_EQ(minus->UC_txt_Edit_Count(), 2);
  EXPECT_EQ(minus->UC_txt_Edit(1)->Text(), "9");
  gridTabServices() = grids;
}

// A grid tab shows its grid: the heading row, a captioned row per offered
// item with its units and value, no notice.
TEST_F(TabForm, AGridTabShowsItsItemRows) {
  frmTab& f = open(kGeometry);
  std::map<std::string, std::int16_t> tabs;
  for (std::int16_t t = 0; t < f.SSTab1->Tabs(); ++t) tabs[trimBlanks(f.SSTab1->TabCaption(t))] = t;
  const std::int16_t tab = tabs["Grid"];
  EXPECT_TRUE(f.SSTab1->TabEnabled(tab));
  EXPECT_EQ(f.gridNotice(tab), nullptr);
  f.SSTab1->Tab(tab);
  QApplication::processEvents();
  controls::Spreadsheet& g = *f.UCInput1(tab)->UC_Spread1();
  EXPECT_TRUE(g.isVisible());
  EXPECT_EQ(g.MaxRows(), 2) << "the heading row and one item";
  EXPECT_EQ(g.GetText(1, 2), "  Grid value");
  EXPECT_EQ(g.GetText(2, 1), "Units");
  EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(3, 2));
  EXPECT_FALSE(g.isColumnHidden(1)) << "the tab change shows the units column";
  EXPECT_TRUE(g.isColumnHidden(g.MaxCols() - 1)) << "the item-index column";
  EXPECT_EQ(trimBlanks(g.GetText(g.MaxCols(), 2)), std::to_string(fn_objEachTabInfo()->Item(kGeometry, tab)->iStartItem));
}

// The store of typed texts, by the data type of the box.
TEST_F(TabForm, ApplyStoresWhatTheBoxesShow) {
  frmTab& f = open(kGeometry);
  struct Case {
    const char* label;
    const char* text;
    std::int16_t item;
    std::int16_t integer;
    const char* stored;
  };
  const Case kCases[] = {
      {"Tube count", "12.5", 5, 12, "12.5"},
      {"Tube count", "13.5", 5, 14, "13.5"},
      {"Tube count", "7 ab", 5, 7, "7 ab"},
      {"Tube count", "", 5, 0, ""},
      {"Description", "  leading blanks", 7, 0, "  leading blanks"},
  };
  for (const Case& c : kCases) {
    TextBox* box = textOf(f, 0, c.label);
    ASSERT_NE(box, nullptr) << c.label;
    box->Text(c.text);
    EXPECT_TRUE(f.mbChanged);
    EXPECT_TRUE(f.Applybutton->isEnabled());
    f.Applybutton->click();
    EXPECT_FALSE(f.mbChanged);
    const auto v = value(101, c.item);
    if (c.item == 5) {
      EXPECT_EQ(v.iIntVal(), c.integer) << c.text;
    }
    if (c.item != 5 || trimBlanks(c.stored).empty()) {
      EXPECT_EQ(trimBlanks(v.sStrVal()), trimBlanks(c.stored)) << c.text;
    }
    if (c.item == 7) {
      EXPECT_EQ(v.sStrVal().substr(0, 16), "  leading blanks");
    }
  }
  // A real with the user's separators.
  gsDecimalSep = ",", gsThousandSep = ".";
  textOf(f, 0, "Tube length")->Text("1,5");
  f.Applybutton->click();
  EXPECT_FLOAT_EQ(value(101, 4).fFloatVal(), 1.5f);
  gsDecimalSep = ".", gsThousandSep = ",";
  textOf(f, 0, "Tube length")->Text("2,5");
  f.Applybutton->click();
  EXPECT_FLOAT_EQ(value(101, 4).fFloatVal(), 25.0f) << "the comma a thousands separator";
  // A grey check box stores 2, a list its position and the entry's stored text.
  auto* check = qobject_cast<CheckBox*>(controlOf(f, 0, "Finned"));
  check->Value(2);
  auto* shape = qobject_cast<ComboBox*>(controlOf(f, 0, "Tube shape"));
  shape->ListIndex(2);
  f.Applybutton->click();
  EXPECT_EQ(value(101, 3).iIntVal(), 2);
  EXPECT_EQ(value(101, 6).iIntVal(), 2);
  EXPECT_EQ(trimBlanks(value(101, 6).sStrVal()), "FLAT");
}

// The Case form's store captions the main window with the case it holds
// open, not with the case file the program was started with.
TEST_F(TabForm, StoringTheCaseFormCaptionsTheOpenCase) {
  gsCaseFile = "/cases/aircooler.KDI";
  window_.casePath = "/cases/lpg2.KDI";
  frmTab& f = open(kCase);
  f.sb_StoreTheTabValues(0);
  EXPECT_EQ(window_.caption.rfind("lpg2.KDI ", 0), 0u) << window_.caption;
  EXPECT_EQ(window_.caption.find("aircooler"), std::string::npos) << window_.caption;
}

TEST_F(TabForm, AnUneditedTabStoresNothingAndKeepsItsValues) {
  // A long number as the data set holds it.
  datamodel::ItemDataType held = value(101, 9);
  held.sStrVal("0.0001234567");
  held.fFloatVal(0.0001234567f);
  std::int16_t type = 2;
  sb_PutInputValue(101, 9, 0, 0, held, type);
  const std::string before = value(101, 9).sStrVal();
  giStreamCount = 1;
  frmTab& f = open(kGeometry);
  EXPECT_EQ(textOf(f, 0, "Wall")->Text(), "1.23457E-4") << "fitted, not 0.000";
  gbInputChanged = false;
  f.Applybutton->click();
  EXPECT_FALSE(gbInputChanged) << "nothing stored, nothing marked";
  // Edited elsewhere on the tab: the unedited long number keeps its value.
  textOf(f, 0, "Tube count")->Text("20");
  f.Applybutton->click();
  EXPECT_TRUE(gbInputChanged);
  EXPECT_EQ(value(101, 5).iIntVal(), 20);
  EXPECT_FLOAT_EQ(value(101, 9).fFloatVal(), 0.0001234567f);
  EXPECT_EQ(value(101, 9).sStrVal(), before);
}

TEST_F(TabForm, AnEnumerationNumberWithoutEntryIsShownEmptyAndKept) {
  // As a deck's reader keeps it: a number that names no entry.
  fn_objGeomData()->GetRecord(101, 6)->iIntVal(7);
  frmTab& f = open(kGeometry);
  auto* shape = qobject_cast<ComboBox*>(controlOf(f, 0, "Tube shape"));
  EXPECT_EQ(shape->ListIndex(), -1);
  EXPECT_EQ(shape->placeholderText().toStdString(), "7");
  textOf(f, 0, "Tube count")->Text("21");
  f.Applybutton->click();
  EXPECT_EQ(fn_objGeomData()->GetRecord(101, 6)->iIntVal(), 7) << "kept after a store";
  EXPECT_EQ(value(101, 5).iIntVal(), 21);
}

// Up and Down choose the entry before and after (none beyond the ends),
// Enter moves on to the next control; the choice is stored.
TEST_F(TabForm, TheListKeysChooseAnEntryAndEnterMovesOn) {
  frmTab& f = open(kGeometry);
  auto* shape = qobject_cast<ComboBox*>(controlOf(f, 0, "Tube shape"));
  ASSERT_NE(shape, nullptr);
  ASSERT_EQ(shape->ListIndex(), 1);
  shape->setFocus();
  QApplication::processEvents();
  const struct {
    Qt::Key key;
    int index;
  } kKeys[] = {{Qt::Key_Up, 0},   {Qt::Key_Up, 0},   {Qt::Key_Down, 1}, {Qt::Key_Down, 2},
               {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Up, 2}};
  for (const auto& k : kKeys) {
    QTest::keyClick(shape, k.key);
    EXPECT_EQ(shape->ListIndex(), k.index) << (k.key == Qt::Key_Up ? "Up" : "Down");
    EXPECT_TRUE(shape->hasFocus()) << "a list's arrows do not move the focus";
  }
  EXPECT_TRUE(f.mbChanged);
  QTest::keyClick(shape, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), textOf(f, 0, "Description"));
  EXPECT_EQ(shape->ListIndex(), 2);
  f.Applybutton->click();
  EXPECT_EQ(value(101, 6).iIntVal(), 2);
  EXPECT_EQ(trimBlanks(value(101, 6).sStrVal()), "FLAT");
}

TEST_F(TabForm, LeavingABoxChecksWhatWasTyped) {
  frmTab& f = open(kGeometry);
  TextBox* count = textOf(f, 0, "Tube count");
  TextBox* length = textOf(f, 0, "Tube length");
  QApplication::setActiveWindow(frame_.get());
  count->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(window_.item, "101:5") << "the item code";
  {
    // Unchanged: no check even out of range.
    ScriptedPrompt none;
    length->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  count->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  count->Text("40000");
  {
    ScriptedPrompt invalid({platform::kIdOk});
    length->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(invalid.boxes.size(), 1u);
    EXPECT_EQ(invalid.boxes[0].text, "Invalid Input");
    EXPECT_EQ(invalid.boxes[0].title, gsProgramName);
  }
  EXPECT_EQ(count->Text(), "12") << "the old text back";
  // Typed keys: the filter by type and width.
  count->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  count->selectAll();
  QTest::keyClicks(count, "1+2.3a4");
  EXPECT_EQ(count->Text(), "1234");
  QTest::keyClicks(count, "5");
  EXPECT_EQ(count->Text(), "12345");
  count->selectAll();
  QTest::keyClicks(count, "6");
  EXPECT_EQ(count->Text(), "12345") << "a full box refuses all but backspace";
  QTest::keyClick(count, Qt::Key_End);
  QTest::keyClick(count, Qt::Key_Backspace);
  EXPECT_EQ(count->Text(), "1234");
  length->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  length->selectAll();
  QTest::keyClicks(length, "1.5E-3+,");
  EXPECT_EQ(length->Text(), "1.5E-3");
}

TEST_F(TabForm, ActivationRestoresTheFormAndRunsTheRules) {
  frmTab& geometry = open(kGeometry);
  frmTab& process = open(kProcess);
  (void)process;
  geometry.SSTab1->Tab(1);
  frame_->area()->setActiveSubWindow(process.subWindow());
  QApplication::processEvents();
  rules_.clear();
  giCurrentTabForm = kProcess;
  disableOnActivate_ = 1;
  frame_->area()->setActiveSubWindow(geometry.subWindow());
  QApplication::processEvents();
  EXPECT_EQ(giCurrentTabForm, kGeometry);
  EXPECT_EQ(rules_, std::vector<std::int16_t>{kGeometry});
  EXPECT_NE(geometry.SSTab1->Tab(), 1) << "a tab the rules hide gives way to a neighbour";
  EXPECT_FALSE(tabFormView(kGeometry)->tabShown(1));
  EXPECT_EQ(window_.modes.back(), 0);
  EXPECT_EQ(giSuppressWarningsCurrent, 2);
  frame_->area()->setActiveSubWindow(process.subWindow());
  QApplication::processEvents();
  EXPECT_EQ(giCurrentTabForm, kProcess);
}

TEST_F(TabForm, ClosingFormZeroOfACaseWithoutStreamsStoresAndGoesOn) {
  giStreamCount = 0;
  frmTab& f = open(kCase);
  gbInputChanged = false;
  f.subWindow()->close();
  QApplication::processEvents();
  EXPECT_TRUE(gbInputChanged) << "tab 0 stored unedited";
  auto* next = forms::existingTabForm(kGeometry);
  ASSERT_NE(next, nullptr) << "Next opened the next form";
  EXPECT_TRUE(next->Loaded());
  EXPECT_EQ(next->Left(), 0);
  EXPECT_EQ(next->Top(), 0);
}

TEST_F(TabForm, ClosingFormZeroWithStreamsOrAfterCancelStoresNothing) {
  giStreamCount = 1;
  frmTab& f = open(kCase);
  gbInputChanged = false;
  f.subWindow()->close();
  QApplication::processEvents();
  EXPECT_FALSE(gbInputChanged);
  EXPECT_EQ(forms::existingTabForm(kGeometry), nullptr) << "no Next";
  frmTab& g = open(kGeometry);
  textOf(g, 0, "Tube count")->Text("30");
  g.CancelButton->click();
  QApplication::processEvents();
  EXPECT_FALSE(g.Loaded());
  EXPECT_EQ(value(101, 5).iIntVal(), 12) << "the edit was dropped";
  frmTab& again = open(kGeometry);
  EXPECT_EQ(textOf(again, 0, "Tube count")->Text(), "12") << "reopened, read again";
}

TEST_F(TabForm, OkStoresTheEditsAndTheProgramsCloseDoesNotGoOn) {
  frmTab& g = open(kGeometry);
  textOf(g, 0, "Tube count")->Text("31");
  g.OKButton->click();
  QApplication::processEvents();
  EXPECT_EQ(value(101, 5).iIntVal(), 31);
  giStreamCount = 0;
  frmTab& first = open(kCase);
  (void)first;
  forms::sb_ManageTabForms("close");
  EXPECT_EQ(forms::existingTabForm(kGeometry)->Loaded(), false) << "no Next while managing";
}

TEST_F(TabForm, NextWalksTheEnabledTabsThenTheForms) {
  frmTab& g = open(kGeometry);
  int t = g.SSTab1->Tab();
  std::vector<int> visited{t};
  while (forms::existingTabForm(kProcess) == nullptr && visited.size() < 20) {
    g.NextButton->click();
    QApplication::processEvents();
    visited.push_back(g.SSTab1->Tab());
  }
  for (int tab : visited) EXPECT_TRUE(g.SSTab1->TabEnabled(tab)) << "disabled tabs are passed";
  ASSERT_NE(forms::existingTabForm(kProcess), nullptr);
  EXPECT_TRUE(forms::existingTabForm(kProcess)->Loaded());
  // From the last form the property input follows.
  frmTab& options = open(kOptions);
  window_.calls.clear();
  options.NextButton->click();
  EXPECT_NE(std::find(window_.calls.begin(), window_.calls.end(), "InputProperty_Click"),
            window_.calls.end());
}

// The Geometry form's second tab follows up item 75 (a special item of
// another record, never offered) with item 75's own value, whatever the tab
// holds; other tabs follow up nothing.
TEST_F(TabForm, TheSecondGeometryTabFollowsUpItem75WithItsOwnValue) {
  const auto item = fn_objItems()->Item(75);
  ASSERT_EQ(trimBlanks(item->sLabel), "Followed up") << "the fixture's item 75";
  std::vector<std::string> rules;
  specialEditServices().ApplyInputRules = [&](const datamodel::NewItemType& d,
                                              const datamodel::ItemDataType& v) {
    rules.push_back(std::to_string(d.iInpRecNum) + "." + std::to_string(d.iItemNumber) + "=" +
                    std::to_string(v.iIntVal()));
  };
  frmTab& f = open(kGeometry);
  ASSERT_TRUE(f.SSTab1->TabEnabled(1));
  rules.clear();
  f.SSTab1->Tab(1);
  QApplication::processEvents();
  EXPECT_EQ(rules, std::vector<std::string>{"150.30=75"});
  rules.clear();
  for (int t : {0, 3}) {
    if (!f.SSTab1->TabEnabled(t)) continue;
    f.SSTab1->Tab(t);
    QApplication::processEvents();
  }
  EXPECT_TRUE(rules.empty()) << ::testing::PrintToString(rules);
}

TEST_F(TabForm, AChangeOfModeDuringAStoreReloadsTheFormsSafely) {
  specialEditServices().sb_ManageTabForms = [](const std::string& c) { forms::sb_ManageTabForms(c); };
  giStreamCount = 1;
  frmTab& f = open(kCase);
  auto* mode = qobject_cast<ComboBox*>(controlOf(f, 0, "Calculation Mode"));
  ASSERT_NE(mode, nullptr);
  TextBox* copies = textOf(f, 0, "Copies");
  ASSERT_NE(copies, nullptr);
  std::vector<std::string> boxes;
  auto old = platform::setPrompt([&](const std::string& text, const std::string&, int flags) {
    boxes.push_back(text);
    return platform::defaultButton(flags);
  });
  mode->ListIndex(1);
  copies->Text("4");
  f.Applybutton->click();
  QApplication::processEvents();
  EXPECT_EQ(value(0, 5).iIntVal(), 1) << "the mode stored";
  EXPECT_EQ(value(0, 10).iIntVal(), 4) << "the later item of the tab too";
  EXPECT_EQ(giCalcMode, 2);
  platform::setPrompt(std::move(old));
}

// Apply writes back the controls changed since they were built or last
// stored and follows up the special items among them. Writing back every
// shown item and following up every special item leaves the same case: a
// control the user left shows what the data set holds, since every follow-up
// of the calculation mode builds the open forms again from the data set, and
// the follow-up of the mode in force switches to the mode in force. Shown
// for the calculation mode changed by its control in an earlier apply,
// changed past the form (as the design window's simulation case changes it)
// and changed and put back before the apply, each followed by an apply of
// another item.
TEST_F(TabForm, StoringTheChangedControlsLeavesTheCaseThatStoringEveryItemLeaves) {
  specialEditServices().sb_ManageTabForms = [](const std::string& c) { forms::sb_ManageTabForms(c); };
  std::vector<std::string> followed;
  specialEditServices().ApplyInputRules = [&](const datamodel::NewItemType& d,
                                              const datamodel::ItemDataType& v) {
    followed.push_back(std::to_string(d.iInpRecNum) + "." + std::to_string(d.iItemNumber) + "=" +
                       std::to_string(v.iIntVal()));
  };
  giStreamCount = 1;
  frmTab& f = open(kCase);
  // The case as the forms leave it: every value of the Case form's record,
  // the calculation mode and the Input menu it offers.
  auto caseState = [&] {
    std::string state = "mode " + std::to_string(giCalcMode);
    for (std::int16_t i = 0; i < fn_objItems()->Count(); ++i) {
      const auto d = fn_objItems()->Item(i);
      if (d->iInpRecNum != 0) continue;
      const auto v = value(0, d->iItemNumber);
      state += "; 0." + std::to_string(d->iItemNumber) + " [" + v.sStrVal() + "] " +
               std::to_string(v.iIntVal()) + " " + std::to_string(v.fFloatVal());
    }
    for (std::int16_t n = 0; n <= 4; ++n) state += window_.MenuEnabled(kInputMenu, n) ? " +" : " -";
    return state;
  };
  // The store of every shown item: each control's value written back, then
  // each special item followed up.
  auto storeEveryItem = [&] {
    const TabWalk walk = walkControlTab(kCase, 0, giCalcMode, giBasicMode, programValueReader());
    UCInput* c = f.UCInput1(0);
    std::vector<std::pair<Slot, datamodel::ItemDataType>> values;
    for (const Slot& slot : walk.entries) {
      datamodel::ItemDataType v;
      v.sStrVal(slot.text), v.iIntVal(slot.intVal), v.fFloatVal(slot.floatVal);
      const auto item = fn_objItems()->Item(slot.item);
      if (slot.kind == ControlKind::Check) {
        v.iIntVal(static_cast<std::int16_t>(c->UC_cbx_Check(slot.element)->Value()));
      } else if (slot.kind == ControlKind::Combo) {
        const int index = c->UC_cmb_Enum(slot.element)->ListIndex();
        v.iIntVal(static_cast<std::int16_t>(index));
        v.sStrVal(fn_objEnums()->Item(static_cast<std::int16_t>(item->iEnumIndex + index))->sStoredVal);
      } else if (slot.kind == ControlKind::Text) {
        const std::string text = c->UC_txt_Edit(slot.element)->Text();
        v.sStrVal(text);
        if (slot.dataType == 1) v.iIntVal(leadingInteger(text).value_or(0));
        if (slot.dataType == 2 && !trimBlanks(text).empty()) v.fFloatVal(CIntlSafeSng(text));
      } else {
        continue;
      }
      values.emplace_back(slot, v);
    }
    for (auto& [slot, v] : values) {
      const auto item = fn_objItems()->Item(slot.item);
      std::int16_t type = slot.dataType;
      sb_PutInputValue(item->iInpRecNum, item->iItemNumber, 0, 0, v, type);
      if (item->iItemSpecialEdit >= 2) fn_iSpecialEdit(*item, v);
    }
    QApplication::processEvents();
  };
  auto mode = [&] { return qobject_cast<ComboBox*>(controlOf(f, 0, "Calculation Mode")); };
  auto applyCopies = [&](const std::string& copies) {
    textOf(f, 0, "Copies")->Text(copies);
    followed.clear();
    f.Applybutton->click();
    QApplication::processEvents();
    EXPECT_TRUE(followed.empty()) << "the mode was not typed: " << ::testing::PrintToString(followed);
    EXPECT_EQ(value(0, 10).iIntVal(), std::stoi(copies));
  };
  ASSERT_NE(mode(), nullptr);

  // Changed by its control in an earlier apply: the follow-up switched the
  // mode and built the form again.
  mode()->ListIndex(1);
  f.Applybutton->click();
  QApplication::processEvents();
  ASSERT_EQ(giCalcMode, 2);
  ASSERT_TRUE(f.Loaded());
  EXPECT_EQ(mode()->ListIndex(), 1);
  applyCopies("5");
  std::string stored = caseState();
  storeEveryItem();
  EXPECT_EQ(caseState(), stored) << "after an earlier apply";

  // Changed past the form: the simulation mode put into the case and
  // followed up.
  datamodel::ItemDataType simulation = value(0, 5);
  simulation.iIntVal(2);
  simulation.sStrVal("SIM");
  std::int16_t type = 3;
  sb_PutInputValue(0, 5, 0, 0, simulation, type);
  for (std::int16_t i = 0; i < fn_objItems()->Count(); ++i)
    if (const auto d = fn_objItems()->Item(i); d->iInpRecNum == 0 && d->iItemNumber == 5)
      fn_iSpecialEdit(*d, simulation);
  QApplication::processEvents();
  ASSERT_EQ(giCalcMode, 3);
  ASSERT_TRUE(f.Loaded());
  EXPECT_EQ(mode()->ListIndex(), 2) << "the form shows the mode in force";
  applyCopies("6");
  stored = caseState();
  storeEveryItem();
  EXPECT_EQ(caseState(), stored) << "after a change past the form";
  EXPECT_EQ(giCalcMode, 3);

  // Changed and put back before the apply: nothing to follow up.
  mode()->ListIndex(0);
  mode()->ListIndex(2);
  applyCopies("7");
  stored = caseState();
  storeEveryItem();
  EXPECT_EQ(caseState(), stored) << "after a change put back";
}

// A change of tab that takes the focus from the grid of the tab left to the
// strip (as Ctrl+Tab and a change of tab by the program do) stores the
// edits of the tab left, not those of the tab chosen.
TEST_F(TabForm, AChangeOfTabStoresTheEditsOfTheTabLeft) {
  giStreamCount = 1;
  frmTab& f = open(kGeometry);
  std::int16_t grid = -1;
  for (std::int16_t t = 0; t < f.SSTab1->Tabs(); ++t)
    if (trimBlanks(f.SSTab1->TabCaption(t)) == "Grid") grid = t;
  ASSERT_GT(grid, 0);
  f.SSTab1->Tab(grid);
  QApplication::processEvents();
  controls::Spreadsheet& g = *f.UCInput1(grid)->UC_Spread1();
  g.setFocus();
  g.SetActiveCell(3, 2);
  QTest::keyClicks(&g, "4.5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(f.mbChanged);
  f.SSTab1->Tab(0);
  QApplication::processEvents();
  EXPECT_FLOAT_EQ(value(103, 1).fFloatVal(), 4.5f);
  EXPECT_FALSE(f.mbChanged);
}

TEST_F(TabForm, AtTheMinimumSizeTheLayoutIsThatOfTheDesign) {
  frmTab& f = open(kGeometry);
  QMdiSubWindow* sub = f.subWindow();
  sub->resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(sub->size(), QSize(541, 354)) << "no smaller than the minimum";
  f.Width(9000);
  f.Height(6000);
  QApplication::processEvents();
  f.Width(8115);
  f.Height(5310);
  QApplication::processEvents();
  EXPECT_EQ(f.SSTab1->Width(), 7815);
  EXPECT_EQ(f.SSTab1->Height(), 4215);
  EXPECT_EQ(f.SSTab1->Left(), 120);
  EXPECT_EQ(f.SSTab1->Top(), 120);
  EXPECT_EQ(f.UCInput1(0)->Width(), 7650);
  EXPECT_EQ(f.UCInput1(0)->Height(), 3690);
  const int lefts[5] = {3060, 4155, 5130, 6105, 7080};
  controls::CommandButton* buttons[5] = {f.NextButton, f.Applybutton, f.OKButton, f.CancelButton,
                                         f.HelpButton};
  for (int b = 0; b < 5; ++b) {
    EXPECT_EQ(buttons[b]->Top(), 4455) << b;
    EXPECT_EQ(buttons[b]->Left(), lefts[b]) << b;
  }
  EXPECT_EQ(f.Com_Units->Top(), 4515);
  EXPECT_EQ(f.lblUnitsCaption->Left(), 240);
  EXPECT_EQ(f.Com_Units->Left(), 825);
  // During a drag nothing is laid out; its end lays out once.
  f.mhSizeLim_Message(controls::WM_ENTERSIZEMOVE, 0, 0);
  f.Width(9990);
  QApplication::processEvents();
  EXPECT_EQ(f.SSTab1->Width(), 7815);
  f.mhSizeLim_Message(controls::WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(f.SSTab1->Width(), 9990 - 300);
  EXPECT_EQ(f.UCInput1(1)->Width(), 7650) << "only the current container";
}

TEST_F(TabForm, TheViewOfALoadedFormForTheRules) {
  EXPECT_EQ(tabFormView(kGeometry), nullptr);
  frmTab& f = open(kGeometry);
  TabFormView* view = tabFormView(kGeometry);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->formNumber(), kGeometry);
  EXPECT_EQ(view->tabCount(), f.SSTab1->Tabs());
  EXPECT_EQ(view->controlCount(0, ViewControl::Text), 5);
  EXPECT_EQ(view->controlCount(0, ViewControl::Check), 1);
  view->controlEnabled(0, ViewControl::Text, 1, false);
  EXPECT_FALSE(f.UCInput1(0)->UC_txt_Edit(1)->isEnabled());
  EXPECT_THROW(view->controlEnabled(0, ViewControl::Text, 9, false), std::exception);
  f.Unload();
  EXPECT_EQ(tabFormView(kGeometry), nullptr);
}

// What a user sees: the Geometry form at its first tab (required marks, a
// wide item, the tabs that offer nothing greyed in the strip) and the
// one-tab Process form with its preview picture at the right.
TEST_F(TabForm, TheFormsLookAsDesigned) {
  frmTab& geometry = open(kGeometry);
  ASSERT_TRUE(geometry.Loaded());
  EXPECT_TRUE(app::testing::matchesControlImage(&geometry, "fixture_geometry", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
  frmTab& process = open(kProcess);
  ASSERT_TRUE(process.Loaded());
  EXPECT_TRUE(process.picPreview->Visible());
  EXPECT_TRUE(app::testing::matchesControlImage(&process, "fixture_process", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
}

TEST_F(TabForm, BadTablesGiveAMessageAndNoControls) {
  auto tab = fn_objEachTabInfo()->Item(kGeometry, 1);
  const auto saved = *tab;
  tab->iRecordNumber = 9999;
  std::vector<std::string> boxes;
  auto old = platform::setPrompt([&](const std::string& text, const std::string&, int flags) {
    boxes.push_back(text);
    return platform::defaultButton(flags);
  });
  frmTab& f = open(kGeometry);
  platform::setPrompt(std::move(old));
  const auto named = std::count_if(boxes.begin(), boxes.end(), [](const std::string& b) {
    return b.find("outside the record table") != std::string::npos &&
           b.find("Geometry") != std::string::npos;
  });
  EXPECT_EQ(named, 1) << "one box naming form and tab";
  EXPECT_EQ(f.UCInput1(1)->UC_lab_Label_Count(), 1);
  *tab = saved;
}

}  // namespace
}  // namespace keld::app::tabforms
