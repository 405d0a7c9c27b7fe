// The input field rules on the X-side Performance form of the example's first
// case: its First Fin Data tab before and after the format of input data is
// changed to the equations through Apply, with the box of the units note
// answered.
#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/fieldrules/field_rules.h"
#include "app/fieldrules/fin_units_note.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/util/case_shape.h"
#include "app/util/forms/child_windows.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

class XsidePerformanceRules : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    installTabForms(*frame_);
    oldPrompt_ = platform::setPrompt([this](const std::string& text, const std::string& title,
                                            int flags) {
      boxes_.push_back(title + ": " + text);
      // While the note shows, the set's data fields are off.
      if (form_) {
        UCInput* first = form_->UCInput1(1);
        for (std::int16_t i = 1; i <= 11; ++i)
          fieldsOnAtBox_ += first->UC_txt_Edit(i)->isEnabled() ? 1 : 0;
      }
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
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
  frmTab* form_ = nullptr;
  int fieldsOnAtBox_ = 0;
};

TEST_F(XsidePerformanceRules, TheEquationsFormatOpensTheEquationFieldsAfterTheUnitsNote) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  fieldrules::installFieldRules();
  boxes_.clear();

  constexpr std::int16_t kXsidePerformance = 6, kFirstFinData = 1;
  giCurrentTabForm = kXsidePerformance;
  form_ = dynamic_cast<frmTab*>(forms::gfrmTabs(kXsidePerformance));
  ASSERT_NE(form_, nullptr);
  form_->Show();
  QApplication::processEvents();
  frame_->area()->setActiveSubWindow(form_->subWindow());
  QApplication::processEvents();
  form_->SSTab1->Tab(kFirstFinData);
  QApplication::processEvents();
  UCInput* set = form_->UCInput1(kFirstFinData);
  // Text boxes 0 to 11: the databank entry, the six two-point values, the
  // four equation values and the scaling factor.
  auto texts = [&] {
    std::string s;
    for (std::int16_t i = 0; i <= 11; ++i)
      s += set->UC_txt_Edit(i)->isEnabled() && set->UC_lab_Label(static_cast<std::int16_t>(i + 1))->isEnabled()
               ? '1'
               : '0';
    return s;
  };
  // The case's format: the program's method, its scaling factor.
  EXPECT_EQ(texts(), "100000000001") << "the databank entry is left as the form built it";
  EXPECT_TRUE(app::testing::matchesControlImage(form_, "rules_xside_first_fin_program_method",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));

  controls::ComboBox* format = set->UC_cmb_Enum(0);
  ASSERT_GT(format->ListCount(), 9);
  EXPECT_EQ(format->List(9), "htc and pd/row against mass flux: equations");
  format->setFocus(Qt::OtherFocusReason);
  format->ListIndex(9);
  QApplication::processEvents();
  form_->Applybutton_Click();
  QApplication::processEvents();

  datamodel::ItemDataType stored;
  std::int16_t type = 0;
  sb_getInputValue(250, 3, 0, 0, stored, type);
  EXPECT_EQ(stored.iIntVal(), 9);
  const std::string note = fieldrules::caseFinDataUnitsNote();
  EXPECT_EQ(boxes_, std::vector<std::string>{"1st. Fin Performance Data - Format of Input Data: " + note});
  EXPECT_EQ(fieldsOnAtBox_, 0) << "the data fields are off while the note shows";
  form_->SSTab1->Tab(kFirstFinData);
  QApplication::processEvents();
  EXPECT_EQ(texts(), "100000011111") << "the equations and the scaling factor";
  EXPECT_TRUE(app::testing::matchesControlImage(form_, "rules_xside_first_fin_equations",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

// Curve values typed into the third column of the Fin Performance grid of a
// case without fin sets and stored through Apply: the case has three fin
// sets, the deck written holds them, and the curve is read back into the
// third.
TEST_F(XsidePerformanceRules, ACurveEnteredInTheThirdColumnIsWrittenAsTheThirdFinSet) {
  const auto cases = app::testing::exampleCases();
  ASSERT_GE(cases.size(), 2u);
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(cases[1]);
  }
  readCaseFile(deckPath());
  fieldrules::installFieldRules();
  ASSERT_EQ(giNumberOfFins, 0);

  constexpr std::int16_t kXsidePerformance = 6, kFinPerformance = 6;
  giCurrentTabForm = kXsidePerformance;
  form_ = dynamic_cast<frmTab*>(forms::gfrmTabs(kXsidePerformance));
  ASSERT_NE(form_, nullptr);
  form_->Show();
  QApplication::processEvents();
  frame_->area()->setActiveSubWindow(form_->subWindow());
  QApplication::processEvents();
  form_->SSTab1->Tab(kFinPerformance);
  QApplication::processEvents();
  controls::Spreadsheet* grid = form_->UCInput1(kFinPerformance)->UC_Spread1();
  ASSERT_NE(grid, nullptr);
  auto rowOf = [&](const std::string& caption) {
    for (int r = 2; r <= grid->MaxRows(); ++r)
      if (grid->GetText(1, r).find(caption) != std::string::npos) return r;
    return -1;
  };
  const int reynolds1 = rowOf("Set  1  Reynolds"), reynolds2 = rowOf("Set  2  Reynolds");
  ASSERT_GT(reynolds1, 0);
  ASSERT_GT(reynolds2, 0);
  // Column 5: the third curve, after the caption, units and two curves;
  // each value typed as the user types it.
  constexpr int kThirdCurve = 5;
  grid->setFocus();
  auto typeIn = [&](int row, const char* text) {
    grid->SetActiveCell(kThirdCurve, row);
    QTest::keyClicks(grid, text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  typeIn(reynolds1, "3000");
  typeIn(reynolds1 + 1, "0.017817");
  typeIn(reynolds1 + 2, "0.005827");
  typeIn(reynolds2, "5000");
  typeIn(reynolds2 + 1, "0.015681");
  typeIn(reynolds2 + 2, "0.005261");
  ASSERT_TRUE(form_->mbChanged);
  // The cursor goes back to the first curve before the store.
  grid->SetActiveCell(3, reynolds1);
  form_->Applybutton_Click();
  QApplication::processEvents();
  EXPECT_EQ(giNumberOfFins, 3);
  EXPECT_EQ(boxes_, std::vector<std::string>{});

  const std::string written = deckPath() + ".written.KDI";
  ASSERT_EQ(sb_WriteInputCards(written, caseWriteContext()), DeckWriteResult::Written);
  std::ifstream in(written);
  std::vector<std::string> fins;
  for (std::string l; std::getline(in, l);)
    if (l.rfind("70", 0) == 0 || l.rfind("71", 0) == 0) fins.push_back(l);
  ASSERT_EQ(fins.size(), 4u) << ::testing::PrintToString(fins);
  EXPECT_EQ(fins[0].substr(0, 3) + fins[1].substr(0, 3) + fins[2].substr(0, 3) + fins[3].substr(0, 3),
            "701701701710");
  EXPECT_NE(fins[3].find("3000"), std::string::npos) << fins[3];
  EXPECT_NE(fins[3].find("5000"), std::string::npos) << fins[3];

  form_->Unload();
  form_ = nullptr;
  readCaseFile(written);
  EXPECT_EQ(giNumberOfFins, 3);
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(710, 4, 2, 0, v, type);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 5000.0f) << "the second point of the third curve";
  sb_getInputValue(710, 1, 0, 0, v, type);
  EXPECT_FLOAT_EQ(v.fFloatVal(), 0.0f) << "nothing in the first";
}

}  // namespace
}  // namespace keld::app::tabforms
