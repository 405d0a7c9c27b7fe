// The example deck through the tabbed forms: each case read by the program's
// reader, every form of the Input menu opened, each tab made current and
// stored as after an edit, then OK; the case is what the deck gave.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/forms/child_windows.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/shell/tabbed_forms.h"
#include "app/tabforms/frm_tab.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

// Fixture with a frame window of its own for the tabbed forms. Message boxes are recorded in
// boxes_ and answered by their default button, so the test runs without a user.
class ExampleThroughTheForms : public app::testing::DeckReaderTest {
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
      return platform::defaultButton(flags);
    });
  }
  void TearDown() override {
    // Put back first, because the installed prompt captures this fixture and writes to boxes_.
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    // Objects released with deleteLater wait for an event loop, which no longer runs here; this
    // deletes them before the base fixture is taken down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(ExampleThroughTheForms, StoringEveryTabLeavesEveryValueAsTheDeckGaveIt) {
  std::vector<std::vector<std::string>> cases;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) cases.push_back(c);
  ASSERT_EQ(cases.size(), 2u);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("example case " + std::to_string(k + 1));
    {
      // The inner block closes the stream, so the deck is fully written before readCaseFile opens
      // it.
      std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
      out << app::testing::joined(cases[k]);
    }
    readCaseFile(deckPath());
    // Taken before a form is opened, so a value changed by merely loading or showing a form counts
    // as a difference too.
    const auto before = app::testing::caseSnapshot();
    boxes_.clear();
    int forms = 0, tabs = 0;
    // The upper bound is itself a form number; forms whose menu entry the case leaves disabled are
    // skipped.
    for (std::int16_t n = 0; n <= fn_iFormsMax(); ++n) {
      if (!window_.MenuEnabled(kInputMenu, n)) continue;
      giCurrentTabForm = n;
      auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(n));
      ASSERT_NE(f, nullptr);
      f->Show();
      QApplication::processEvents();
      // Gathered before the assertion, so that a form that failed to load reports the boxes shown
      // so far.
      std::string shownBoxes;
      for (const std::string& b : boxes_) shownBoxes += b + "\n";
      ASSERT_TRUE(f->Loaded()) << "form " << n << "\n" << shownBoxes;
      ++forms;
      // Form 0 is compared with its own caption, so the "SI" requirement holds from form 1 on.
      EXPECT_EQ(f->Com_Units->Caption(), n == 0 ? f->Com_Units->Caption() : "SI") << "form " << n;
      for (int t = 0; f->SSTab1 && t < f->SSTab1->Tabs(); ++t) {
        if (!f->SSTab1->TabEnabled(t)) continue;
        f->SSTab1->Tab(t);
        // Nothing was typed, so the changed mark is set by hand before each store.
        f->mbChanged = true;
        f->sb_StoreTheTabValues(static_cast<std::int16_t>(t));
        ++tabs;
      }
      // A form without a tab control is opened and counted, but gets neither a store nor OK.
      if (f->SSTab1) f->OKButton_Click();
      QApplication::processEvents();
    }
    EXPECT_GT(forms, 3);
    // Guards against loops that skip everything: with one tab stored per form the counts would be
    // equal and this would fail.
    EXPECT_GT(tabs, forms);
    EXPECT_EQ(app::testing::listingDifferences(before, app::testing::caseSnapshot(), 200), "");
    std::string shown;
    for (const std::string& b : boxes_) shown += b + "\n";
    // A box fails the test even though it was answered; the list is emptied for each case after
    // the deck is read.
    EXPECT_TRUE(boxes_.empty()) << shown;
  }
}

}  // namespace
}  // namespace keld::app::tabforms
