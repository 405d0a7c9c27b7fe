// The inlet distribution form over the example's first case: what its grids
// show, typing with Multiple Entry and the running total, the keys it
// refuses, help, the store on OK with its refusals, and the deck written
// afterwards as the engine reads it; the element counts a deck may hold
// beyond the grids.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/program_values.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/forms/inp_distribution.h"
#include "app/util/case_shape.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/help.h"
#include "app/util/language.h"
#include "data/databanks/tests/deck_agreement.h"
#include "keld_test_paths.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

using controls::Spreadsheet;

class DistributionForm : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1200, 800);
    frame_->Show();
    installTabForms(*frame_);
    LoadMessageTexts();
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string& title,
                                            int flags) {
      boxes_.push_back(text);
      (void)title;
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    if (auto* f = InpDistributionForm(); f && f->Loaded()) f->Unload();
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  void readExample() {
    const auto cases = app::testing::exampleCases();
    ASSERT_FALSE(cases.empty());
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(cases.front());
    }
    readCaseFile(deckPath());
  }
  InpDistribution& open() {
    showInpDistribution();
    QApplication::processEvents();
    InpDistribution* f = InpDistributionForm();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // The data cells of a grid, top row first.
  static std::vector<std::vector<std::string>> cells(const Spreadsheet& g) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= g.MaxRows(); ++r) {
      rows.emplace_back();
      for (int c = 1; c <= g.MaxCols(); ++c) rows.back().push_back(g.GetText(c, r));
    }
    return rows;
  }
  // Types into a cell as a user does: focus, cell, keys, Enter.
  static void typeInto(Spreadsheet& g, int col, int row, const std::string& keys) {
    g.setFocus();
    g.SetActiveCell(col, row);
    QTest::keyClicks(&g, QString::fromStdString(keys));
    QTest::keyClick(&g, Qt::Key_Return);
  }
  void setCounts(int along, int across) {
    datamodel::ItemDataType v;
    std::int16_t type = -1;
    for (auto [item, n] : {std::pair{1, along}, std::pair{2, across}}) {
      sb_getInputValue(602, static_cast<std::int16_t>(item), 0, 0, v, type);
      v.iIntVal(static_cast<std::int16_t>(n));
      v.sStrVal(std::to_string(n));
      sb_PutInputValue(602, static_cast<std::int16_t>(item), 0, 0, v, type);
    }
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(DistributionForm, TheExampleShowsItsDistributionAndStoresItAgainForTheEngine) {
  readExample();
  ASSERT_TRUE(gbHas600Records);
  const std::string w0 = folder_.path() + "/w0.KDI";
  ASSERT_EQ(sb_WriteInputCards(w0, caseWriteContext()), DeckWriteResult::Written);
  InpDistribution& f = open();
  ASSERT_TRUE(f.Loaded());
  EXPECT_EQ(f.Caption(), "X-side Inlet Distribution");
  EXPECT_EQ(f.miElementsAlong, 2);
  EXPECT_EQ(f.miElementsAcross, 3);
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(cells(*f.ssMassFluxDist), (Rows{{"15.83", "17.5", "16.67"}, {"15.83", "17.5", "16.67"}}));
  EXPECT_EQ(cells(*f.ssTempDist), (Rows{{"31.5", "30", "30"}, {"31.5", "30", "30"}}));
  EXPECT_EQ(f.txtTotalFlow->Text(), " 100");
  EXPECT_EQ(f.cmbDistUnits->ListIndex(), 0);
  for (Spreadsheet* g : {f.ssMassFluxDist, f.ssTempDist}) {
    EXPECT_EQ(g->GetText(0, 1), " 2");
    EXPECT_EQ(g->GetText(0, 2), " 1");
    EXPECT_EQ(g->GetText(3, 0), " 3");
    EXPECT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1, 2));
  }
  EXPECT_TRUE(boxes_.empty());

  // The same values typed again, OK: the deck carries two lines of each
  // record and the engine reads what it read before.
  const Rows flux{{"15.83", "17.5", "16.67"}, {"15.83", "17.5", "16.67"}};
  const Rows temps{{"31.5", "30", "30"}, {"31.5", "30", "30"}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) {
      typeInto(*f.ssMassFluxDist, c, r, flux[r - 1][c - 1]);
      typeInto(*f.ssTempDist, c, r, temps[r - 1][c - 1]);
    }
  EXPECT_TRUE(f.mbChanged);
  f.cmdDistOK_Click();
  QApplication::processEvents();
  EXPECT_FALSE(f.Loaded()) << (boxes_.empty() ? "" : boxes_.front());
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 2);
  EXPECT_TRUE(gbCaseModified);
  const std::string w1 = folder_.path() + "/w1.KDI";
  ASSERT_EQ(sb_WriteInputCards(w1, caseWriteContext()), DeckWriteResult::Written);
  int lines603 = 0, lines604 = 0;
  for (const std::string& line : app::testing::deckLinesOf(app::testing::fileText(w1))) {
    if (line.rfind("603", 0) == 0) ++lines603;
    if (line.rfind("604", 0) == 0) ++lines604;
  }
  EXPECT_EQ(lines603, 2);
  EXPECT_EQ(lines604, 2);
  const auto before = databank_tests::readWithEngine(app::testing::deckLinesOf(app::testing::fileText(w0)));
  const auto after = databank_tests::readWithEngine(app::testing::deckLinesOf(app::testing::fileText(w1)));
  EXPECT_TRUE(after->readCleanly()) << databank_tests::joined(after->messages);
  // The engine's runs, element by element of the 2 x 3 face: the element
  // codes 11 to 23, the fluxes within the two decimals of a percentage, the
  // temperatures exactly.
  auto elements = [](const databank_tests::EngineReading& r, int firstRow) {
    std::vector<float> values;
    for (int row = firstRow; row < firstRow + 24 && values.size() < 6; ++row)
      for (int pair = 0; pair < 3 && values.size() < 6; ++pair) {
        const int code = static_cast<int>(r.blocks.DTDS(1 + 2 * pair, row));
        if (code == 0) return values;
        const int last = (code / 10 - 1) * 3 + code % 10;
        while (static_cast<int>(values.size()) < last) values.push_back(r.blocks.DTDS(2 + 2 * pair, row));
      }
    return values;
  };
  const std::vector<float> fluxAfter = elements(*after, 2), tempAfter = elements(*after, 26);
  ASSERT_EQ(fluxAfter.size(), 6u);
  const float expectedFlux[] = {0.95f, 1.05f, 1.0f, 0.95f, 1.05f, 1.0f};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(fluxAfter[k], expectedFlux[k], 0.0005) << k;
  EXPECT_EQ(tempAfter, elements(*before, 26));
  EXPECT_EQ(after->blocks.DTDS(1, 2), 11);
  EXPECT_EQ(after->blocks.DTDS(5, 3), 23) << "six runs, the last ending at element 23";

  // Opened again, the grids show what was stored.
  InpDistribution& again = open();
  EXPECT_EQ(cells(*again.ssMassFluxDist), flux);
  EXPECT_EQ(cells(*again.ssTempDist), temps);
}

TEST_F(DistributionForm, TypingMultipleEntryTheTotalAndTheKeys) {
  readExample();
  setCounts(3, 4);
  gbHas600Records = false;  // the example's runs belong to a 2 x 3 face
  InpDistribution& f = open();
  ASSERT_TRUE(f.Loaded());
  Spreadsheet& flux = *f.ssMassFluxDist;
  ASSERT_EQ(flux.MaxRows(), 3);
  ASSERT_EQ(flux.MaxCols(), 4);
  EXPECT_EQ(flux.GetText(0, 1), " 3");
  EXPECT_EQ(flux.GetText(0, 3), " 1");
  EXPECT_EQ(flux.GetText(4, 0), " 4");
  EXPECT_EQ(std::make_pair(flux.ActiveCol(), flux.ActiveRow()), std::make_pair(1, 3));
  // The first key after the focus clears the cell and starts the entry.
  flux.SetText(1, 3, "99");
  flux.setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.mbFirstKey);
  QTest::keyClicks(&flux, "7");
  EXPECT_EQ(f.msLastEntry, "7");
  QTest::keyClick(&flux, Qt::Key_Return);
  EXPECT_EQ(flux.GetText(1, 3), "7");
  EXPECT_EQ(f.msLastEntry, "7") << "Enter keeps the entry";
  for (int i = 0; i < 3; ++i) f.cmdMultiEntry_Click(0);
  EXPECT_EQ(flux.GetText(2, 3), "7");
  EXPECT_EQ(flux.GetText(4, 3), "7");
  EXPECT_EQ(flux.GetText(1, 2), "") << "not yet";
  f.cmdMultiEntry_Click(0);
  EXPECT_EQ(flux.GetText(1, 2), "7") << "wrapped to the row above";
  // On the top-right cell Multiple Entry refuses and writes nothing.
  f.miEntryRow = 1, f.miEntryCol = 4;
  boxes_.clear();
  f.cmdMultiEntry_Click(0);
  EXPECT_EQ(boxes_, std::vector<std::string>{"Too many mass flow values."});
  f.cmdMultiEntry_Click(1);
  EXPECT_EQ(boxes_.back(), "Too many temperature values.");
  // Keys: "*" and "." pass, "+" and letters other than e are refused (past
  // the first key, which empties the cell).
  f.mbFirstKey = false;
  struct Key {
    char key;
    bool passes;
  };
  for (const Key k : {Key{'*', true}, Key{'.', true}, Key{'e', true}, Key{'E', true}, Key{'-', true},
                      Key{'+', false}, Key{'a', false}, Key{',', false}}) {
    int ascii = k.key;
    f.ssMassFluxDist_KeyPress(ascii);
    EXPECT_EQ(ascii != 0, k.passes) << k.key;
  }
  // Leaving a flux cell totals the grid; the temperature grid never does.
  flux.SetText(2, 1, "12.5");
  bool cancel = false;
  f.ssMassFluxDist_LeaveCell(1, 1, 2, 1, cancel);
  EXPECT_EQ(f.txtTotalFlow->Text(), " 47.5");
  typeInto(*f.ssTempDist, 2, 2, "40");
  EXPECT_EQ(f.txtTotalFlow->Text(), " 47.5");
  // F1 opens help at 603 for the flux grid and 604 for the temperatures.
  const std::string help = folder_.path() + "/help.html";
  std::ofstream(help) << "<html><body>help</body></html>";
  gsHelpFile = help;
  for (auto [grid, context] : {std::pair{&flux, 603}, std::pair{f.ssTempDist, 604}}) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_EQ(forms::helpWindow().source().fragment().toStdString(),
              "context-" + std::to_string(context));
  }
  forms::closeHelpWindow();
}

TEST_F(DistributionForm, ARefusedStoreKeepsTheFormOpenUntilAKeyIsAccepted) {
  readExample();
  InpDistribution& f = open();
  ASSERT_TRUE(f.Loaded());
  const auto before = app::testing::caseSnapshot();
  // OK without typing closes and stores nothing.
  f.cmdDistOK_Click();
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(app::testing::listingDifferences(before, app::testing::caseSnapshot(), 20), "");
  InpDistribution& g = open();
  // A cell emptied: message 40, the form stays, the records as they were.
  typeInto(*g.ssMassFluxDist, 2, 1, " ");
  EXPECT_EQ(g.ssMassFluxDist->GetText(2, 1), " ");
  boxes_.clear();
  g.cmdDistOK_Click();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Mass Flux must be completly filled"), std::string::npos) << boxes_[0];
  EXPECT_TRUE(g.Loaded());
  EXPECT_TRUE(g.mbStoreFailed);
  EXPECT_EQ(app::testing::listingDifferences(before, app::testing::caseSnapshot(), 20), "");
  // A second OK neither stores nor closes; a key then lets OK store.
  g.cmdDistOK_Click();
  EXPECT_TRUE(g.Loaded());
  EXPECT_EQ(boxes_.size(), 1u);
  typeInto(*g.ssMassFluxDist, 2, 1, "17.5");
  g.cmdDistOK_Click();
  EXPECT_FALSE(g.Loaded());
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DistributionForm, CountsBeyondTheGridsAndAUnitSetOutsideTheList) {
  readExample();
  struct Case {
    int along, across, rows, cols;
    std::size_t boxes;
  };
  for (const Case& c : {Case{0, 0, 1, 1, 0}, Case{30, 12, 12, 6, 2}, Case{2, 12, 2, 6, 1}}) {
    setCounts(c.along, c.across);
    gbHas600Records = true;
    boxes_.clear();
    InpDistribution& f = open();
    ASSERT_TRUE(f.Loaded());
    EXPECT_EQ(f.ssMassFluxDist->MaxRows(), c.rows) << c.along << " x " << c.across;
    EXPECT_EQ(f.ssTempDist->MaxCols(), c.cols) << c.along << " x " << c.across;
    EXPECT_EQ(boxes_.size(), c.boxes) << c.along << " x " << c.across;
    if (c.along == 0) {
      EXPECT_FALSE(gbHas600Records) << "no elements: no distribution";
      EXPECT_EQ(f.ssMassFluxDist->GetText(1, 1), "") << "nothing loaded";
    }
    f.Unload();
  }
  // A unit-set item of 5 in record 601: no entry, the unit set as it was.
  setCounts(2, 3);
  fn_obj600Data()->Item(0, 1)->iIntVal(5);
  giDataUnitSet = 2;
  InpDistribution& f = open();
  EXPECT_EQ(f.cmbDistUnits->ListIndex(), -1);
  EXPECT_EQ(giDataUnitSet, 2);
}

TEST_F(DistributionForm, TheExamplesFormAsTheUserSeesIt) {
  readExample();
  InpDistribution& f = open();
  ASSERT_TRUE(f.Loaded());
  QApplication::processEvents();
  EXPECT_TRUE(app::testing::matchesControlImage(&f, "inp_distribution_example", KELD_TEST_DIR,
                                                KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::tabforms
