// The input field rules on the X-side Performance form of the example's first
// case: its First Fin Data tab before and after the format of input data is
// changed to the equations through Apply, with the box of the units note
// answered.
#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/fieldrules/fin_units_note.h"
#include "app/fieldrules/field_rules.h"
#include "app/forms/child_windows.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/tabforms/frm_tab.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

// Fixture that records each message box and, once the test has set form_, also looks at the state
// of the data fields at the moment the box appears.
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
        // Starts at 1 because text box 0, the databank entry, stays enabled throughout. The count
        // adds up over all boxes, so a final 0 means that no field was on at any of them.
        for (std::int16_t i = 1; i <= 11; ++i)
          fieldsOnAtBox_ += first->UC_txt_Edit(i)->isEnabled() ? 1 : 0;
      }
      // Returning the default button answers the box at once, so the Apply click below runs
      // through without waiting.
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    // Restored before the forms go: the prompt reads form_, which would dangle once the frame and
    // its child windows are destroyed.
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    // Runs the deletions that deleteLater left pending, as no event loop follows to do it.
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
  // Takes the first example case with more than one entry and stops there.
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
  // Installed once the case is read and before the form is created below.
  fieldrules::installFieldRules();
  // Drops boxes shown while reading the deck, since the list is later compared as a whole.
  boxes_.clear();

  constexpr std::int16_t kXsidePerformance = 6, kFirstFinData = 1;
  giCurrentTabForm = kXsidePerformance;
  form_ = dynamic_cast<frmTab*>(forms::gfrmTabs(kXsidePerformance));
  ASSERT_NE(form_, nullptr);
  form_->Show();
  // Delivers the queued show events before the form is made the active child window; the later
  // calls do the same for activation, tab change and Apply.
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
    // A field counts as on only when its text box and its label are both enabled. Labels are
    // numbered one higher, so box 0 goes with label 1 and box 11 with label 12.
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
  // Row 9 must exist before its text is read and it is selected.
  ASSERT_GT(format->ListCount(), 9);
  EXPECT_EQ(format->List(9), "htc and pd/row against mass flux: equations");
  format->setFocus(Qt::OtherFocusReason);
  format->ListIndex(9);
  QApplication::processEvents();
  form_->Applybutton_Click();
  QApplication::processEvents();

  datamodel::ItemDataType stored;
  std::int16_t type = 0;
  // Reads the format back from the case rather than from the combo box, which shows that Apply
  // stored it; the row index 9 is itself the stored value.
  sb_getInputValue(250, 3, 0, 0, stored, type);
  EXPECT_EQ(stored.iIntVal(), 9);
  const std::string note = fieldrules::caseFinDataUnitsNote();
  // Comparing the whole list requires exactly one box, with this title and text.
  EXPECT_EQ(boxes_, std::vector<std::string>{"1st. Fin Performance Data - Format of Input Data: " + note});
  // This 0 carries weight only because the line before proves that a box was shown and the fields
  // were looked at.
  EXPECT_EQ(fieldsOnAtBox_, 0) << "the data fields are off while the note shows";
  form_->SSTab1->Tab(kFirstFinData);
  QApplication::processEvents();
  // Now positions 7 to 10 are on beside 0 and 11, while the two-point values at 1 to 6 stay off.
  EXPECT_EQ(texts(), "100000011111") << "the equations and the scaling factor";
  EXPECT_TRUE(app::testing::matchesControlImage(form_, "rules_xside_first_fin_equations",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
}

}  // namespace
}  // namespace keld::app::tabforms
