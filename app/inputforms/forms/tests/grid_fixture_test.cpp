// Grid tabs of the kinds and records the example lacks, over a fixture
// databank: a tab of type 7 (record 210) and one of type 8 (records 211 and
// 212), each with three value columns; the cells records 210 and 211 keep
// locked, and none beyond them. Then form 4's X-side column on the
// example's first case, which a process stream on the X side opens.
#include <QApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/controls/testing/widget_testing.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"

namespace keld::app::tabforms {
namespace {

using controls::Spreadsheet;
using datamodel::trimBlanks;

class GridFixture : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_GRIDS_BANK, KELD_SHELL_PPP);
    ASSERT_FALSE(gbQuitProgram);
    giCalcMode = 1;
    sb_InitTabbedForms(true);
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    installTabForms(*frame_);
  }
  void TearDown() override {
    if (auto* f = forms::existingTabForm(1); f && f->Loaded()) {
      gbFormsClosing = true;
      f->Unload();
    }
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellProgramTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

TEST_F(GridFixture, TabTypesSevenAndEightAreGridsAndRecords210And211LockTheirCells) {
  giCurrentTabForm = 1;
  auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(1));
  ASSERT_NE(f, nullptr);
  f->Show();
  QApplication::processEvents();
  ASSERT_TRUE(f->Loaded());
  ASSERT_EQ(f->SSTab1->Tabs(), 2);
  // Each cell of a value column: L locked, . open, by row.
  auto locks = [](const Spreadsheet& g, int col) {
    std::string s;
    for (int r = 2; r <= g.MaxRows(); ++r)
      s += g.Lock(col, r) ? 'L' : '.';
    return s;
  };
  struct Tab {
    const char* caption;
    std::vector<std::string> rows;
    const char* col3;
    const char* col4;
  };
  const Tab kTabs[] = {
      // Record 210: item 5 locked in the first value column, every item but
      // 3 and 5 in the second.
      {"Seven",
       {"Seven 1", "Seven 2", "Seven 3", "Seven 4", "Seven 5", "Seven 6"},
       "....L.",
       "LL.L.L"},
      // Record 211 locked in the first value column only; record 212 open.
      {"Eight", {"Eight 1", "Eight 2", "Beyond"}, "LL.", "..."},
  };
  for (std::int16_t tab = 0; tab < 2; ++tab) {
    const Tab& t = kTabs[tab];
    SCOPED_TRACE(t.caption);
    EXPECT_EQ(trimBlanks(f->SSTab1->TabCaption(tab)), t.caption);
    EXPECT_TRUE(f->SSTab1->TabEnabled(tab));
    EXPECT_EQ(f->gridNotice(tab), nullptr) << "a grid, not the notice";
    f->SSTab1->Tab(tab);
    QApplication::processEvents();
    const Spreadsheet& g = *f->UCInput1(tab)->UC_Spread1();
    EXPECT_TRUE(g.isVisible());
    ASSERT_EQ(g.MaxCols(), 6) << "three value columns and the item-index column";
    EXPECT_TRUE(g.isColumnHidden(5)) << "the item-index column";
    for (int col = 3; col <= 5; ++col)
      EXPECT_EQ(g.GetText(col, 1), "Case " + std::to_string(col - 2));
    ASSERT_EQ(g.MaxRows(), static_cast<int>(t.rows.size()) + 1);
    for (std::size_t i = 0; i < t.rows.size(); ++i)
      EXPECT_EQ(trimBlanks(g.GetText(1, static_cast<int>(i) + 2)), t.rows[i]);
    EXPECT_EQ(locks(g, 3), t.col3);
    EXPECT_EQ(locks(g, 4), t.col4);
    EXPECT_EQ(locks(g, 5), std::string(t.rows.size(), '.')) << "no lock beyond the second column";
  }
}

class ProcessStreamOnTheXSide : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1200, 900);
    frame_->Show();
    installTabForms(*frame_);
    {
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(app::testing::exampleCases().front());
    }
    readCaseFile(deckPath());
  }
  void TearDown() override {
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

// Form 4's Stream tab locks the X-side column below the first row while
// the X side is air; a process stream there (the copy the field rules keep
// of record 250 item 1) leaves the column open below it.
TEST_F(ProcessStreamOnTheXSide, OpensTheXSideColumnOfTheStreamTab) {
  constexpr std::int16_t kProcessForm = 4;
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "process stream" : "air");
    gbXSideStream = stream;
    giCurrentTabForm = kProcessForm;
    auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(kProcessForm));
    f->Show();
    QApplication::processEvents();
    ASSERT_TRUE(f->Loaded());
    const Spreadsheet& g = *f->UCInput1(0)->UC_Spread1();
    ASSERT_GT(g.MaxRows(), 3);
    EXPECT_EQ(g.Lock(4, 2), giCalcMode == 1);
    EXPECT_EQ(g.Lock(4, 3), !stream);
    EXPECT_EQ(g.Lock(4, g.MaxRows()), !stream);
    gbFormsClosing = true;
    f->Unload();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace keld::app::tabforms
