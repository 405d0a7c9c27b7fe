// A new case typed through the tabbed forms, as a user builds one: File New,
// the Case form's OK, then values typed into the other forms, Save As and the
// saved file opened again. Every typed value is in the saved deck and comes
// back in the reopened forms.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/controls/testing/widget_testing.h"
#include "app/files/tests/casefiles_support.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/fieldrules/field_rules.h"
#include "app/import/psf_import.h"
#include "app/import/psf_utils.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/tab_logic.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/forms/child_windows.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

using controls::Spreadsheet;
using controls::TextBox;
using datamodel::trimBlanks;

constexpr std::int16_t kCaseForm = 0, kGeometryForm = 1, kProcessForm = 4;

class NewCase : public app::testing::CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // The main window's start-up builds the tabbed forms and the Input menu.
    sb_InitTabbedForms(true);
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    installTabForms(*frame_);
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string& title,
                                            int flags) {
      boxes_.push_back(title + ": " + text);
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CaseFileTest::TearDown();
  }
  frmTab& open(std::int16_t n) {
    giCurrentTabForm = n;
    auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
    f->Show();
    QApplication::processEvents();
    return *f;
  }
  // File New as its command runs it without a default case: the new case,
  // then the Case form, whose OK stores it.
  void newCaseThroughTheCaseForm() {
    sb_FileNew();
    ASSERT_EQ(giStreamCount, 0);
    frmTab& c = open(kCaseForm);
    ASSERT_TRUE(c.Loaded()) << shown();
    c.OKButton_Click();
    QApplication::processEvents();
  }
  // The grid row whose caption holds the text.
  static int rowOf(const Spreadsheet& g, const std::string& caption) {
    for (int r = 2; r <= g.MaxRows(); ++r)
      if (g.GetText(1, r).find(caption) != std::string::npos) return r;
    return -1;
  }
  // Types the text into the grid cell of the row captioned so, in the
  // value column `col` (3 the tube side, 4 the X side).
  static void typeInto(Spreadsheet& g, const std::string& caption, int col,
                       const std::string& text) {
    const int row = rowOf(g, caption);
    ASSERT_GT(row, 1) << caption;
    g.setFocus();
    g.SetActiveCell(col, row);
    QTest::keyClicks(&g, QString::fromStdString(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // The text box of the tab that holds the item of this label.
  static TextBox* textOf(frmTab& f, std::int16_t tab, const std::string& label) {
    UCInput* c = f.UCInput1(tab);
    for (QWidget* w : c->page()->findChildren<QWidget*>()) {
      auto* box = qobject_cast<TextBox*>(w);
      if (!box || box->Tag.empty() || box->isHidden()) continue;
      const auto item = fn_objItems()->Item(static_cast<std::int16_t>(std::stoi(box->Tag)));
      if (trimBlanks(item->sLabel) == label) return box;
    }
    return nullptr;
  }
  static std::int16_t tabOf(frmTab& f, const std::string& caption) {
    for (int t = 0; t < f.SSTab1->Tabs(); ++t)
      if (trimBlanks(f.SSTab1->TabCaption(t)) == caption) return static_cast<std::int16_t>(t);
    return -1;
  }
  // The first saved line of each record number.
  static std::string lineOf(const std::vector<std::string>& lines, const std::string& record) {
    for (const std::string& l : lines)
      if (l.rfind(record + " ", 0) == 0) return l;
    return "";
  }
  static std::string field(const std::string& line, int k) {
    return line.size() < static_cast<std::size_t>(4 + 10 * k) ? ""
                                                              : trimBlanks(line.substr(4 + 10 * (k - 1), 10));
  }

  // Types the text into the tab's first text box of the label.
  static void typeInto(frmTab& f, const std::string& tab, const std::string& label,
                       const std::string& text) {
    const std::int16_t t = tabOf(f, tab);
    ASSERT_GE(t, 0) << tab;
    f.SSTab1->Tab(t);
    QApplication::processEvents();
    TextBox* box = textOf(f, t, label);
    ASSERT_NE(box, nullptr) << label;
    box->setFocus();
    box->Text("");
    QTest::keyClicks(box, QString::fromStdString(text));
  }
  std::string shownText(frmTab& f, const std::string& tab, const std::string& label) {
    const std::int16_t t = tabOf(f, tab);
    f.SSTab1->Tab(t);
    QApplication::processEvents();
    TextBox* box = textOf(f, t, label);
    return box ? trimBlanks(box->Text()) : "(no box)";
  }
  std::string shown() const {
    std::string text;
    for (const std::string& b : boxes_) text += b + "\n";
    return text;
  }

  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(NewCase, TheProcessValuesTypedIntoANewCaseAreSavedAndComeBack) {
  newCaseThroughTheCaseForm();
  EXPECT_EQ(giStreamCount, 2) << "the tube side and the X side";
  frmTab& p = open(kProcessForm);
  ASSERT_TRUE(p.Loaded());
  {
    Spreadsheet& g = *p.UCInput1(0)->UC_Spread1();
    ASSERT_EQ(g.MaxCols(), 5) << "a value column for each side";
    typeInto(g, "Total mass flowrate", 3, "36000");
    typeInto(g, "Total mass flowrate", 4, "250000");
  }
  const std::int16_t conditions = tabOf(p, "Conditions");
  ASSERT_GE(conditions, 0);
  p.SSTab1->Tab(conditions);
  QApplication::processEvents();
  {
    Spreadsheet& g = *p.UCInput1(conditions)->UC_Spread1();
    typeInto(g, "Inlet temperature", 3, "95");
    typeInto(g, "Outlet temperature", 3, "45");
  }
  const std::int16_t air = tabOf(p, "Air");
  ASSERT_GE(air, 0);
  p.SSTab1->Tab(air);
  QApplication::processEvents();
  {
    TextBox* box = textOf(p, air, "Inlet dry bulb design temperature");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->Text("");
    QTest::keyClicks(box, "30");
  }
  p.OKButton_Click();
  QApplication::processEvents();

  const std::string saved = cases_.file("typed.KDI");
  window_.answers = {saved};
  ASSERT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
  const std::vector<std::string> lines = app::testing::deckLinesOf(app::testing::readFile(saved));
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  const std::string l202 = lineOf(lines, "202"), l204 = lineOf(lines, "204");
  EXPECT_EQ(field(l202, 1), "1") << all;
  EXPECT_EQ(field(l202, 2), "36000") << all;
  EXPECT_EQ(field(l204, 1), "95") << all;
  EXPECT_EQ(field(l204, 2), "45") << all;
  // The X side's flow follows on the second stream's 202 line, its inlet
  // temperature on the 251 line.
  std::vector<std::string> l202s;
  for (const std::string& l : lines)
    if (l.rfind("202 ", 0) == 0) l202s.push_back(l);
  ASSERT_EQ(l202s.size(), 2u) << all;
  EXPECT_EQ(field(l202s[1], 1), "2") << all;
  EXPECT_EQ(field(l202s[1], 2), "250000") << all;
  EXPECT_EQ(field(lineOf(lines, "251"), 1), "30") << all;

  // Opened again, the Process form shows what was typed.
  forms::sb_ManageTabForms("close");
  sb_FileOpen(saved);
  EXPECT_EQ(giStreamCount, 2);
  frmTab& again = open(kProcessForm);
  ASSERT_TRUE(again.Loaded());
  Spreadsheet& g = *again.UCInput1(0)->UC_Spread1();
  EXPECT_EQ(trimBlanks(g.GetText(3, rowOf(g, "Total mass flowrate"))), "36000");
  const std::int16_t shown = tabOf(again, "Conditions");
  again.SSTab1->Tab(shown);
  QApplication::processEvents();
  Spreadsheet& c = *again.UCInput1(shown)->UC_Spread1();
  EXPECT_EQ(trimBlanks(c.GetText(3, rowOf(c, "Inlet temperature"))), "95");
  EXPECT_EQ(trimBlanks(c.GetText(3, rowOf(c, "Outlet temperature"))), "45");
  EXPECT_EQ(trimBlanks(g.GetText(4, rowOf(g, "Total mass flowrate"))), "250000");
  const std::int16_t airAgain = tabOf(again, "Air");
  again.SSTab1->Tab(airAgain);
  QApplication::processEvents();
  EXPECT_EQ(trimBlanks(textOf(again, airAgain, "Inlet dry bulb design temperature")->Text()), "30");
  std::string shownBoxes;
  for (const std::string& b : boxes_) shownBoxes += b + "\n";
  EXPECT_TRUE(boxes_.empty()) << shownBoxes;
}

// The geometry records that a read case has only when its deck gives them
// (the number of circuits of record 107, the tube/pass sets of record 108):
// typed into the Geometry form of a new case, they are saved and come back.
TEST_F(NewCase, TheGeometryTypedIntoANewCaseIsSavedAndComesBack) {
  newCaseThroughTheCaseForm();
  frmTab& g = open(kGeometryForm);
  ASSERT_TRUE(g.Loaded());
  typeInto(g, "Bundle", "Number of passes", "2");
  typeInto(g, "Bundle", "Number of circuits", "3");
  typeInto(g, "Tube Passes", "Last tube number", "20");
  typeInto(g, "Tube Passes", "Pass number", "1");
  g.OKButton_Click();
  QApplication::processEvents();

  const std::string saved = cases_.file("geometry.KDI");
  window_.answers = {saved};
  ASSERT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
  const std::vector<std::string> lines = app::testing::deckLinesOf(app::testing::readFile(saved));
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_EQ(field(lineOf(lines, "105"), 1), "2") << all;
  EXPECT_EQ(field(lineOf(lines, "107"), 1), "3") << all;
  EXPECT_EQ(field(lineOf(lines, "108"), 1), "20") << all;
  EXPECT_EQ(field(lineOf(lines, "108"), 2), "1") << all;

  forms::sb_ManageTabForms("close");
  sb_FileOpen(saved);
  frmTab& again = open(kGeometryForm);
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(shownText(again, "Bundle", "Number of circuits"), "3");
  EXPECT_EQ(shownText(again, "Tube Passes", "Last tube number"), "20");
  EXPECT_EQ(shownText(again, "Tube Passes", "Pass number"), "1");
  EXPECT_TRUE(boxes_.empty()) << shown();
}

// What a user sees in one control or cell of a form: a text box's text, a
// list's entry or a check box's value; a grid cell's text or list entry.
struct Shown {
  std::int16_t form, tab;
  int element, col, row;  // element for a control, col and row for a cell
  ControlKind kind;       // Text, Combo or Check; a cell: Text or Combo
  std::string text;
  int index;
};

// The glycol's properties and conditions, imported from the process-stream
// file into the tube-side stream.
void importTheStream() {
  psf::PSFImportServices services;
  std::unique_ptr<psf::PSFImportLogic> logic;
  services.showModal = [&logic] { logic->cmdOK_Click(); };
  logic = std::make_unique<psf::PSFImportLogic>(services);
  ASSERT_TRUE(logic->QueryPSF(std::string(KELD_SOURCE_DIR) + "/examples/glycol_stream.PSF"));
  psf::sb_MergeInterfaceFile(*logic->PSFData());
}

// Every control and every unlocked value cell of the tabbed forms the Input
// menu offers, as the open case shows them.
std::vector<Shown> everythingShown(const std::function<frmTab&(std::int16_t)>& open,
                                   const app::testing::CaseWindow& window) {
  std::vector<Shown> all;
  for (std::int16_t n = 0; n <= fn_iFormsMax(); ++n) {
    if (!window.MenuEnabled(kInputMenu, n)) continue;
    frmTab& f = open(n);
    if (!f.Loaded() || !f.SSTab1) continue;
    for (std::int16_t t = 0; t < f.SSTab1->Tabs(); ++t) {
      if (!f.SSTab1->TabEnabled(t)) continue;
      f.SSTab1->Tab(t);
      QApplication::processEvents();
      const auto type = tabTypeOf(n, t);
      if (!type) continue;
      UCInput* c = f.UCInput1(t);
      if (isControlTab(*type)) {
        const TabWalk walk = walkControlTab(n, t, giCalcMode, giBasicMode, programValueReader());
        for (const Slot& slot : walk.entries) {
          if (slot.kind == ControlKind::None || slot.element < 0) continue;
          Shown s{n, t, slot.element, 0, 0, slot.kind, "", 0};
          if (slot.kind == ControlKind::Check) s.index = c->UC_cbx_Check(slot.element)->Value();
          else if (slot.kind == ControlKind::Combo) s.index = c->UC_cmb_Enum(slot.element)->ListIndex();
          else s.text = c->UC_txt_Edit(slot.element)->Text();
          all.push_back(s);
        }
      } else if (isGridTab(*type)) {
        Spreadsheet& g = *c->UC_Spread1();
        for (int col = 3; col < g.MaxCols(); ++col)
          for (int row = 2; row <= g.MaxRows(); ++row) {
            if (g.Lock(col, row)) continue;
            g.Col = col, g.Row = row;
            const bool list = g.CellType() == controls::CellTypeComboBox;
            all.push_back({n, t, 0, col, row, list ? ControlKind::Combo : ControlKind::Text,
                           list ? "" : g.GetText(col, row), list ? g.TypeComboBoxCurSel() : 0});
          }
      }
    }
    f.CancelButton_Click();
    QApplication::processEvents();
  }
  return all;
}

// The heat load of a rating (kW), from the engine's summary file.
double heatLoad(const std::string& summary) {
  const auto at = summary.find("Heat Load ");
  return at == std::string::npos ? 0 : std::strtod(summary.c_str() + at + 10, nullptr);
}

// The example cooler typed into a new case as a user would build it: the
// Case form's values and OK, the glycol's properties imported from the
// process-stream file, then every value the example's other forms show,
// form by form. The saved file is the case: the engine rates it as it rates
// the example.
TEST_F(NewCase, TheExampleTypedIntoANewCaseIsRatedLikeTheExample) {
  const std::string example = cases_.file("glycol_cooler.KDI");
  std::filesystem::copy_file(std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI", example);
  // The program's input rules, which enable what the values given allow.
  fieldrules::installFieldRules();
  sb_FileOpen(example);
  ASSERT_EQ(giStreamCount, 2);
  auto opener = [this](std::int16_t n) -> frmTab& { return open(n); };
  const std::vector<Shown> typed = everythingShown(opener, window_);
  ASSERT_GT(typed.size(), 100u);
  {
    // Every form of the Input menu is typed into.
    std::map<int, int> perForm;
    for (const Shown& s : typed) ++perForm[s.form];
    EXPECT_EQ(perForm.size(), static_cast<std::size_t>(fn_iFormsMax() + 1));
  }
  forms::sb_ManageTabForms("close");

  sb_FileNew();
  ASSERT_EQ(giStreamCount, 0);
  std::int16_t current = -1, tab = -1;
  frmTab* f = nullptr;
  auto leaveForm = [&] {
    if (!f) return;
    f->mbChanged = true;
    f->OKButton_Click();
    QApplication::processEvents();
    f = nullptr;
  };
  for (const Shown& s : typed) {
    if (s.form != current) {
      leaveForm();
      if (current == 0) {
        EXPECT_EQ(giStreamCount, 2) << "the Case form gave the case its streams";
        importTheStream();
      }
      current = s.form;
      f = &open(current);
      ASSERT_TRUE(f->Loaded()) << shown();
      tab = -1;
    }
    if (s.tab != tab) {
      f->mbChanged = true;
      f->SSTab1->Tab(s.tab);
      QApplication::processEvents();
      tab = s.tab;
    }
    UCInput* c = f->UCInput1(s.tab);
    if (s.col == 0) {
      if (s.kind == ControlKind::Check) c->UC_cbx_Check(s.element)->Value(s.index);
      else if (s.kind == ControlKind::Combo) c->UC_cmb_Enum(s.element)->ListIndex(s.index);
      else c->UC_txt_Edit(s.element)->Text(s.text);
    } else {
      Spreadsheet& g = *c->UC_Spread1();
      if (s.row > g.MaxRows() || s.col >= g.MaxCols()) continue;
      g.Col = s.col, g.Row = s.row;
      if (s.kind == ControlKind::Combo) g.TypeComboBoxCurSel(s.index);
      else g.SetText(s.col, s.row, s.text);
    }
  }
  leaveForm();
  ASSERT_EQ(giStreamCount, 2);

  // The stream's property tables, from the process-stream file.
  psf::PSFImportServices services;
  std::unique_ptr<psf::PSFImportLogic> logic;
  services.showModal = [&logic] { logic->cmdOK_Click(); };
  logic = std::make_unique<psf::PSFImportLogic>(services);
  ASSERT_TRUE(logic->QueryPSF(std::string(KELD_SOURCE_DIR) + "/examples/glycol_stream.PSF"));
  psf::sb_MergeInterfaceFile(*logic->PSFData());

  const std::string saved = cases_.file("typed.KDI");
  window_.answers = {saved};
  ASSERT_EQ(sb_FileSaveAs(), SaveAsOutcome::Written);
  const std::string text = app::testing::readFile(saved);
  const std::string windows = work_.path() + "/windir";
  std::filesystem::create_directories(windows);
  auto rate = [&](const std::string& deck) {
    const std::string command = "KELD_WINDIR='" + windows + "' timeout 300 '" KELD_KELDRUN "' '" +
                                deck + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << deck;
    std::string summary = deck;
    summary.back() = 'V';
    return heatLoad(app::testing::readFile(summary));
  };
  const double own = rate(example), typedLoad = rate(saved);
  EXPECT_GT(own, 1000.0);
  std::string all;
  for (const std::string& l : app::testing::deckLinesOf(text)) all += l + "\n";
  EXPECT_NEAR(typedLoad, own, 0.5) << all;
}

}  // namespace
}  // namespace keld::app::tabforms
