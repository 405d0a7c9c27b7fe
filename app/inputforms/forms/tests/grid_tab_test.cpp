// The grid tabs over the example's first case: the Process form's Stream tab
// with the headings and locks of form 4, a real, an integer and a drop-down
// cell typed and stored, the deck written afterwards as the engine reads
// it; the X-side Performance form's curve grid with its "Units" row; and
// both as the user sees them; the Distribution form's mass-flux and
// temperature grids, a column per line of records 603 and 604.
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/grid_logic.h"
#include "app/util/forms/child_windows.h"
#include "data/databanks/tests/deck_agreement.h"
#include "datamodel/model/number_text.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

using controls::Spreadsheet;
using datamodel::trimBlanks;

constexpr std::int16_t kProcessForm = 4, kPerformanceForm = 6, kDistributionForm = 7;

class ExampleGrids : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1200, 900);
    frame_->Show();
    installTabForms(*frame_);
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string&, int flags) {
      boxes_.push_back(text);
      return platform::defaultButton(flags);
    });
    const auto cases = app::testing::exampleCases();
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(cases.front());
    }
    readCaseFile(deckPath());
  }
  void TearDown() override {
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  frmTab& open(std::int16_t n) {
    giCurrentTabForm = n;
    auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
    f->Show();
    QApplication::processEvents();
    return *f;
  }
  // The grid row whose caption holds the text.
  static int rowOf(const Spreadsheet& g, const std::string& caption) {
    for (int r = 2; r <= g.MaxRows(); ++r)
      if (g.GetText(1, r).find(caption) != std::string::npos) return r;
    return -1;
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(ExampleGrids, TheStreamTabShowsEditsAndStoresItsCells) {
  frmTab& f = open(kProcessForm);
  ASSERT_TRUE(f.Loaded());
  ASSERT_EQ(trimBlanks(f.SSTab1->TabCaption(0)).find("Stream"), 0u);
  Spreadsheet& g = *f.UCInput1(0)->UC_Spread1();
  ASSERT_EQ(g.MaxCols(), 5) << "two value columns";
  EXPECT_EQ(g.GetText(3, 1), "Tubeside Stream");
  EXPECT_EQ(g.GetText(4, 1), "X-side Stream");
  EXPECT_TRUE(g.isColumnHidden(4)) << "the item-index column";
  const int flow = rowOf(g, "Total mass flowrate"), mix = rowOf(g, "Mass or molar composition"),
            ident = rowOf(g, "Stream identification");
  ASSERT_GT(flow, 1);
  ASSERT_GT(mix, 1);
  ASSERT_GT(ident, 1);
  EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(3, 2));
  // Form 4 locks the X-side column from row 3 in this mode.
  EXPECT_EQ(g.Lock(4, 2), giCalcMode == 1);
  EXPECT_TRUE(g.Lock(4, 3));
  EXPECT_FALSE(g.Lock(3, 3));
  g.Col = 3, g.Row = mix;
  EXPECT_EQ(g.CellType(), controls::CellTypeComboBox);
  EXPECT_EQ(g.TypeComboBoxCount(), 4);
  g.Col = 3, g.Row = flow;
  EXPECT_EQ(g.CellType(), controls::CellTypeEdit);
  datamodel::ItemDataType held;
  std::int16_t type = -1;
  sb_getInputValue(202, 2, 0, 0, held, type);
  EXPECT_EQ(g.GetText(3, flow), gridRealText(held.sStrVal(), held.fFloatVal()));

  // A mouse-down over a caption or units cell leaves the block options; over
  // a value cell it allows every block, and shows the item code.
  auto pressAt = [&](int col, int row) {
    const QRect cell = g.visualRect(g.model()->index(row - 1, col - 1));
    const QPoint at = g.viewport()->mapTo(&g, cell.center());
    int button = 1, shift = 0;
    float x = static_cast<float>(controls::Screen::toTwipsX(at.x()));
    float y = static_cast<float>(controls::Screen::toTwipsY(at.y()));
    f.UCInput1_UCSpread1MouseDown(0, button, shift, x, y);
  };
  g.SelectBlockOptions(0);
  pressAt(1, flow);
  EXPECT_EQ(g.SelectBlockOptions(), 0);
  pressAt(3, flow);
  EXPECT_EQ(g.SelectBlockOptions(), 15);
  EXPECT_EQ(window_.item, "202:2");
  // A real, an integer and a list entry, as the user enters them.
  g.setFocus();
  g.SetActiveCell(3, flow);
  QTest::keyClicks(&g, "12.5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  g.SetActiveCell(3, ident);
  QTest::keyClicks(&g, "3");  // beyond the permitted 2: the range check puts it back
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  boxes_.clear();
  g.SetActiveCell(3, mix);
  g.Col = 3, g.Row = mix;
  g.EditMode(true);
  auto* list = qobject_cast<QComboBox*>(g.indexWidget(g.currentIndex()));
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(3);
  g.EditMode(false);
  EXPECT_TRUE(f.mbChanged);
  const std::string identShown = trimBlanks(g.GetText(3, ident));
  EXPECT_NE(identShown, "3") << "the range check replaced it";
  // A refused key in a number row: a letter.
  int key = 'x';
  f.UCInput1_UCSpread1KeyPress(0, key);
  EXPECT_EQ(key, 0);
  f.OKButton_Click();
  QApplication::processEvents();
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  sb_getInputValue(202, 2, 0, 0, held, type);
  EXPECT_FLOAT_EQ(held.fFloatVal(), 12.5f);
  sb_getInputValue(202, 1, 0, 0, held, type);
  EXPECT_EQ(trimBlanks(held.sStrVal()), identShown);
  sb_getInputValue(202, 5, 0, 0, held, type);
  EXPECT_EQ(held.iIntVal(), 3);
  EXPECT_EQ(trimBlanks(held.sStrVal()), "2");
  // The deck carries them to the engine, which reads it cleanly.
  const std::string w1 = folder_.path() + "/w1.KDI";
  ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
  const auto lines = app::testing::deckLinesOf(app::testing::fileText(w1));
  bool written = false;
  for (const std::string& line : lines)
    if (line.rfind("202", 0) == 0 && line.find("12.5") != std::string::npos) written = true;
  EXPECT_TRUE(written);
  const auto engine = databank_tests::readWithEngine(lines);
  EXPECT_EQ(engine->status, 2) << databank_tests::joined(engine->messages);
}

// Cells that name nothing: a hidden item-index cell overwritten, a row
// outside the item rows, a "Units" value outside the unit sets, a list
// position that names no entry; each changes nothing and the store keeps
// the held values.
TEST_F(ExampleGrids, CellsThatNameNothingChangeNothing) {
  // A deck's list number naming no entry of the three unit sets.
  datamodel::ItemDataType units;
  std::int16_t type = -1;
  sb_getInputValue(701, 2, 0, 0, units, type);
  units.iIntVal(9);
  sb_PutInputValue(701, 2, 0, 0, units, type);
  frmTab& f = open(kPerformanceForm);
  ASSERT_TRUE(f.Loaded()) << ::testing::PrintToString(boxes_);
  Spreadsheet& g = *f.UCInput1(0)->UC_Spread1();
  g.Col = 3, g.Row = 2;
  EXPECT_EQ(g.TypeComboBoxCurSel(), -1) << "no entry shown";
  EXPECT_EQ(g.Text(), "");
  const std::int16_t set = f.miUnitSet;
  // A "Units" value of 9 typed into an edit cell of the row: the unit set stays.
  g.Col = 4, g.Row = 2;
  g.CellType(controls::CellTypeEdit);
  g.SetText(4, 2, "9");
  f.UCInput1_UCSpread1Change(0, 4, 2);
  EXPECT_EQ(f.miUnitSet, set);
  // The hidden cell of a row overwritten: its changes do nothing more.
  const int row = 3;
  g.SetText(g.MaxCols(), row, "abc");
  const std::string before = g.GetText(3, row);
  g.SetText(3, row, "abc");
  boxes_.clear();
  f.UCInput1_UCSpread1Change(0, 3, row);
  EXPECT_TRUE(boxes_.empty()) << "no check of an unknown item";
  bool cancel = false;
  f.UCInput1_UCSpread1LeaveCell(0, 3, row, 0, -1, cancel);
  f.UCInput1_UCSpread1LeaveCell(0, 3, row, 3, 40, cancel);
  int key = 'a';
  g.Row = row;
  f.UCInput1_UCSpread1KeyPress(0, key);
  EXPECT_EQ(key, 0) << "a row of no item is not a text row";
  g.SetText(3, row, before);
  f.OKButton_Click();
  QApplication::processEvents();
  datamodel::ItemDataType held;
  sb_getInputValue(701, 2, 0, 0, held, type);
  EXPECT_EQ(held.iIntVal(), 9) << "a list without a selection keeps the held value";
}

TEST_F(ExampleGrids, TheStreamTabAndTheCurveGridAsTheUserSeesThem) {
  frmTab& process = open(kProcessForm);
  ASSERT_TRUE(process.Loaded());
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(&process, "example_process_stream_grid",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  process.OKButton_Click();
  frmTab& curves = open(kPerformanceForm);
  ASSERT_TRUE(curves.Loaded()) << ::testing::PrintToString(boxes_);
  Spreadsheet& g = *curves.UCInput1(0)->UC_Spread1();
  EXPECT_EQ(g.MaxCols(), 23) << "twenty curves";
  EXPECT_EQ(g.GetText(3, 1), "Curve 1");
  EXPECT_EQ(trimBlanks(g.GetText(1, 2)), "Units");
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(&curves, "example_performance_curve_grid",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

// The example's 2 x 3 inlet distribution with a value of its own in every
// element: lines 603 and 604 hold the first row along the bundle, 603A and
// 604A the second.
std::vector<std::string> withOwnElements(const std::vector<std::string>& lines) {
  using app::testing::card;
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.rfind("603", 0) == 0 || l.rfind("604", 0) == 0) continue;
    out.push_back(l);
    if (l.rfind("602", 0) == 0) {
      out.push_back(card("603", {"11", "0.9", "12", "1.0", "13", "1.1"}));
      out.push_back(card("603A", {"21", "0.95", "22", "1.05", "23", "1.0"}));
      out.push_back(card("604", {"11", "31.5", "12", "30.", "13", "29."}));
      out.push_back(card("604A", {"21", "33.", "22", "32.", "23", "28."}));
    }
  }
  return out;
}

// The tab of the form whose caption is `caption` ("* " in front or not).
int tabOf(frmTab& f, const std::string& caption) {
  for (int t = 0; t < f.SSTab1->Tabs(); ++t) {
    const std::string c = trimBlanks(f.SSTab1->TabCaption(t));
    if (c == caption || c == "* " + caption) return t;
  }
  return -1;
}

// The values a tab shows the user: its visible text boxes and, when its grid
// is shown, the value cells of the grid, as numbers.
std::vector<double> shownNumbers(frmTab& f, int tab) {
  std::vector<double> numbers;
  auto add = [&](const std::string& text) {
    if (!trimBlanks(text).empty()) numbers.push_back(std::strtod(text.c_str(), nullptr));
  };
  UCInput* c = f.UCInput1(static_cast<std::int16_t>(tab));
  for (controls::TextBox* box : c->page()->findChildren<controls::TextBox*>())
    if (!box->isHidden()) add(box->Text());
  Spreadsheet& g = *c->UC_Spread1();
  if (!g.isHidden())
    for (int col = 3; col < g.MaxCols(); ++col)
      for (int row = 2; row <= g.MaxRows(); ++row) add(g.GetText(col, row));
  return numbers;
}

// Types the text into a cell of a tab's grid as the user does (the tab
// chosen first), ending with Return.
void typeInCell(frmTab& f, int tab, int col, int row, const std::string& text) {
  if (f.SSTab1->Tab() != tab) f.SSTab1->Tab(tab);
  QApplication::processEvents();
  Spreadsheet& g = *f.UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  g.setFocus();
  g.SetActiveCell(col, row);
  QTest::keyClicks(&g, QString::fromStdString(text));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Every field of every 603 and 604 line stands in the Distribution form, a
// column per line; a field typed in line 1 or line 2 is stored, saved, read
// back and read by the engine; a field typed in a further line adds that
// line to the deck, and emptied again takes it out.
TEST_F(ExampleGrids, TheDistributionFormShowsAndStoresEveryLineOfItsRecords) {
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(withOwnElements(app::testing::exampleCases().front()));
  }
  readCaseFile(deckPath());
  ASSERT_EQ(giNumberOf603Records, 2);
  ASSERT_EQ(giNumberOf604Records, 2);
  frmTab& f = open(kDistributionForm);
  ASSERT_TRUE(f.Loaded()) << ::testing::PrintToString(boxes_);
  const int fluxTab = tabOf(f, "Mass Flux"), tempTab = tabOf(f, "Temperatures");
  ASSERT_GT(fluxTab, 0);
  ASSERT_GT(tempTab, 0);
  struct Shown {
    int tab;
    std::vector<double> values;
  };
  for (const Shown& s : {Shown{fluxTab, {11, 0.9, 12, 1.0, 13, 1.1, 21, 0.95, 22, 1.05, 23, 1.0}},
                         Shown{tempTab, {11, 31.5, 12, 30, 13, 29, 21, 33, 22, 32, 23, 28}}}) {
    SCOPED_TRACE(f.SSTab1->TabCaption(s.tab));
    f.SSTab1->Tab(s.tab);
    QApplication::processEvents();
    const std::vector<double> shown = shownNumbers(f, s.tab);
    for (double v : s.values)
      EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                             [v](double x) { return std::abs(x - v) < 1e-6; }),
                shown.end())
          << v << " is not shown";
    if (::testing::Test::HasFailure()) continue;
    Spreadsheet& g = *f.UCInput1(static_cast<std::int16_t>(s.tab))->UC_Spread1();
    EXPECT_EQ(g.GetText(3, 1), "Line 1");
    EXPECT_EQ(g.GetText(4, 1), "Line 2");
    for (int k = 0; k < 12; ++k)
      EXPECT_DOUBLE_EQ(std::strtod(g.GetText(3 + k / 6, 2 + k % 6).c_str(), nullptr), s.values[k])
          << "line " << 1 + k / 6 << " field " << 1 + k % 6;
  }
  ASSERT_FALSE(::testing::Test::HasFailure());
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(&f, "example_distribution_temperature_lines",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));

  // Typed as the user types: a temperature of each line and a flux of the
  // second.
  auto type = [&](int tab, int col, int row, const std::string& text) {
    typeInCell(f, tab, col, row, text);
  };
  type(tempTab, 3, 3, "31");    // 604, element 11
  type(tempTab, 4, 5, "35");    // 604A, element 22
  type(fluxTab, 4, 7, "1.02");  // 603A, element 23
  f.OKButton_Click();
  QApplication::processEvents();
  EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);
  auto held = [](std::int16_t record, std::int16_t item, std::int16_t line) {
    datamodel::ItemDataType v;
    std::int16_t t = -1;
    sb_getInputValue(record, item, line, 0, v, t);
    return v.fFloatVal();
  };
  EXPECT_FLOAT_EQ(held(604, 2, 0), 31.0f);
  EXPECT_FLOAT_EQ(held(604, 4, 1), 35.0f);
  EXPECT_FLOAT_EQ(held(603, 6, 1), 1.02f);
  EXPECT_FLOAT_EQ(held(604, 6, 1), 28.0f) << "untouched";
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 2);

  const std::string w1 = folder_.path() + "/w1.KDI";
  ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
  const auto lines = app::testing::deckLinesOf(app::testing::fileText(w1));
  std::map<std::string, std::vector<double>> written;
  for (const std::string& line : lines)
    if (line.rfind("603", 0) == 0 || line.rfind("604", 0) == 0) {
      auto& fields = written[trimBlanks(line.substr(0, 4))];
      for (std::size_t at = 4; at < line.size(); at += 10)
        fields.push_back(std::strtod(line.substr(at, 10).c_str(), nullptr));
    }
  using Lines = std::map<std::string, std::vector<double>>;
  EXPECT_EQ(written, (Lines{{"603", {11, 0.9, 12, 1.0, 13, 1.1}},
                            {"603A", {21, 0.95, 22, 1.05, 23, 1.02}},
                            {"604", {11, 31, 12, 30, 13, 29}},
                            {"604A", {21, 33, 22, 35, 23, 28}}}));
  // The engine reads both lines of each record: 603 and 603A on rows 2 and
  // 3 of its distribution block, 604 and 604A on rows 26 and 27.
  const auto engine = databank_tests::readWithEngine(lines);
  EXPECT_EQ(engine->status, 2) << databank_tests::joined(engine->messages);
  const float kelvin = engine->blocks.DTDS(2, 26) - 31.0f;
  EXPECT_FLOAT_EQ(engine->blocks.DTDS(3, 27), 22);
  EXPECT_FLOAT_EQ(engine->blocks.DTDS(4, 27) - kelvin, 35.0f);
  EXPECT_FLOAT_EQ(engine->blocks.DTDS(6, 27) - kelvin, 28.0f);
  EXPECT_FLOAT_EQ(engine->blocks.DTDS(6, 3), 1.02f);

  // Read back, the form shows what was saved.
  readCaseFile(w1);
  frmTab& again = open(kDistributionForm);
  ASSERT_TRUE(again.Loaded());
  again.SSTab1->Tab(tempTab);
  QApplication::processEvents();
  Spreadsheet& temps = *again.UCInput1(static_cast<std::int16_t>(tempTab))->UC_Spread1();
  EXPECT_DOUBLE_EQ(std::strtod(temps.GetText(4, 5).c_str(), nullptr), 35);
  EXPECT_DOUBLE_EQ(std::strtod(temps.GetText(3, 3).c_str(), nullptr), 31);
  EXPECT_EQ(trimBlanks(temps.GetText(5, 2)), "") << "no third line";

  // A field of a third line adds the line to the deck; emptied, the line
  // goes again.
  auto count604 = [&]() {
    const std::string w = folder_.path() + "/w2.KDI";
    EXPECT_EQ(sb_WriteInputCards(w, caseWriteContext()), DeckWriteResult::Written);
    int n = 0;
    for (const std::string& line : app::testing::deckLinesOf(app::testing::fileText(w)))
      n += line.rfind("604", 0) == 0;
    return n;
  };
  Spreadsheet& g = temps;
  g.setFocus();
  g.SetActiveCell(5, 3);
  QTest::keyClicks(&g, "30");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  again.Applybutton_Click();
  EXPECT_EQ(giNumberOf604Records, 3);
  EXPECT_EQ(count604(), 3);
  g.SetActiveCell(5, 3);
  g.SetText(5, 3, "");
  again.mbChanged = true;
  again.Applybutton_Click();
  EXPECT_EQ(giNumberOf604Records, 2);
  EXPECT_EQ(count604(), 2);
}

// The 603 and 604 lines of a deck by their head ("603", "603A", ...).
std::map<std::string, std::string> distributionLines(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> out;
  for (const std::string& line : lines)
    if (line.rfind("603", 0) == 0 || line.rfind("604", 0) == 0)
      out[trimBlanks(line.substr(0, 4))] = line;
  return out;
}

// Lines 603X to 603Z and 604X to 604Z lie past the engine's rows (it warns
// and ignores them) and past the grids' 24 columns, yet the case keeps them:
// a case with 25 to 27 lines of a record opens in the Distribution form, its
// cells are stored (line 24 among them), and the lines past the grids are
// written back as they were read, the line counts unchanged.
TEST_F(ExampleGrids, LinesPastTheGridsColumnsStayThroughTheFormsStores) {
  using app::testing::card;
  struct Case {
    const char* what;
    std::vector<std::string> extra;  // lines after 603A and 604A
    int lines603, lines604;
  };
  const Case kCases[] = {
      {"603X, and 604X to 604Z",
       {card("603X", {"11", "0.5", "23", "1.5"}), card("604X", {"11", "40.", "12", "41."}),
        card("604Y", {"13", "42."}), card("604Z", {"21", "43.", "22", "44.", "23", "45."})},
       25, 27},
      {"603Z and 604Y alone past the grids, the lines between left out",
       {card("603Z", {"23", "2.0"}), card("604Y", {"12", "38.", "23", "39."})}, 27, 26},
  };
  // A line's fields as numbers, the fields not given left out.
  auto numbers = [](const std::string& line) {
    std::vector<double> v;
    for (std::size_t at = 4; at < line.size(); at += 10) {
      const std::string field = trimBlanks(line.substr(at, 10));
      if (field != "*") v.push_back(std::strtod(field.c_str(), nullptr));
    }
    return v;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> deck;
    for (const std::string& l : withOwnElements(app::testing::exampleCases().front())) {
      deck.push_back(l);
      if (l.rfind("604A", 0) == 0)
        deck.insert(deck.end(), c.extra.begin(), c.extra.end());
    }
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(deck);
    }
    readCaseFile(deckPath());
    ASSERT_EQ(giNumberOf603Records, c.lines603);
    ASSERT_EQ(giNumberOf604Records, c.lines604);
    auto written = [&](const std::string& name) {
      const std::string w = folder_.path() + "/" + name;
      EXPECT_EQ(sb_WriteInputCards(w, caseWriteContext()), DeckWriteResult::Written);
      return distributionLines(app::testing::deckLinesOf(app::testing::fileText(w)));
    };
    const auto asRead = written("read.KDI");
    for (const std::string& line : c.extra) {
      const std::string head = line.substr(0, 4);
      ASSERT_EQ(asRead.count(head), 1u) << head << " is saved";
      EXPECT_EQ(numbers(asRead.at(head)), numbers(line)) << head << " is saved as read";
    }

    frmTab& f = open(kDistributionForm);
    ASSERT_TRUE(f.Loaded()) << ::testing::PrintToString(boxes_);
    EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);
    const int fluxTab = tabOf(f, "Mass Flux"), tempTab = tabOf(f, "Temperatures");
    ASSERT_GT(fluxTab, 0);
    ASSERT_GT(tempTab, 0);
    const int line24 = kGridLeadCols + 24;
    for (const int tab : {fluxTab, tempTab}) {
      f.SSTab1->Tab(tab);
      QApplication::processEvents();
      Spreadsheet& g = *f.UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
      // Lines 1 to 24, then the hidden item column.
      EXPECT_EQ(g.MaxCols(), line24 + 1);
      EXPECT_EQ(g.GetText(3, 1), "Line 1");
      EXPECT_EQ(g.GetText(line24, 1), "Line 24");
      EXPECT_TRUE(g.isColumnHidden(g.MaxCols() - 1)) << "the item-index column";
      EXPECT_EQ(trimBlanks(g.GetText(line24, 2)), "") << "line 24 is empty";
    }

    // Typed as the user types: a field of line 1, and line 24 of each record
    // (empty until now), in both tabs; then OK.
    auto type = [&](int tab, int col, int row, const std::string& text) {
      typeInCell(f, tab, col, row, text);
    };
    type(fluxTab, 3, 3, "0.8");      // 603, element 11
    type(fluxTab, line24, 2, "11");  // 603W, code
    type(fluxTab, line24, 3, "1.");  // 603W, flux
    type(tempTab, 3, 3, "31");       // 604, element 11
    type(tempTab, line24, 2, "12");  // 604W, code
    type(tempTab, line24, 3, "39");  // 604W, temperature
    f.OKButton_Click();
    QApplication::processEvents();
    EXPECT_TRUE(boxes_.empty()) << ::testing::PrintToString(boxes_);
    EXPECT_EQ(giNumberOf603Records, c.lines603) << "no line dropped or renumbered";
    EXPECT_EQ(giNumberOf604Records, c.lines604);

    auto stored = written("stored.KDI");
    ASSERT_EQ(stored.count("603W"), 1u);
    ASSERT_EQ(stored.count("604W"), 1u);
    EXPECT_EQ(numbers(stored.at("603W")), (std::vector<double>{11, 1}));
    EXPECT_EQ(numbers(stored.at("604W")), (std::vector<double>{12, 39}));
    EXPECT_EQ(numbers(stored.at("603")), (std::vector<double>{11, 0.8, 12, 1.0, 13, 1.1}));
    EXPECT_EQ(numbers(stored.at("604")), (std::vector<double>{11, 31, 12, 30, 13, 29}));
    stored.erase("603"), stored.erase("604"), stored.erase("603W"), stored.erase("604W");
    auto others = asRead;
    others.erase("603"), others.erase("604");
    EXPECT_EQ(stored, others) << "every other line written as read";
  }
}

}  // namespace
}  // namespace keld::app::tabforms
