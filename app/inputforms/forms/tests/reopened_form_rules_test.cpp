// A tabbed form closed and opened again is brought into line with the case
// by its activation, as on its first opening: the Fins form of the example's
// first case with two fin types shows two fin tabs each time.
#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/fieldrules/field_rules.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/util/forms/child_windows.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

class ReopenedForm : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    installTabForms(*frame_);
    oldPrompt_ = platform::setPrompt([](const std::string&, const std::string&, int flags) {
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
  void activate(frmTab* f) {
    frame_->area()->setActiveSubWindow(f->subWindow());
    QApplication::processEvents();
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
};

TEST_F(ReopenedForm, TheActivationAppliesTheRulesEachTimeTheFormIsOpened) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  for (std::string& line : first)
    if (line.rfind("110 ", 0) == 0) line.replace(43, 1, "2");
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  fieldrules::installFieldRules();
  ASSERT_EQ(giRec110Field4, 2);

  constexpr std::int16_t kFins = 2;
  auto shown = [](frmTab* f) {
    std::string s;
    for (int t = 0; t < 4; ++t)
      s += f->tabShown(t) ? '1' : '0';
    return s;
  };
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    giCurrentTabForm = kFins;
    auto* fins = dynamic_cast<frmTab*>(forms::gfrmTabs(kFins));
    fins->Show();
    activate(fins);
    EXPECT_EQ(shown(fins), "1100") << "two fin types, two fin tabs";
    // Closed while it is the active form and the only one, as its OK
    // closes it.
    fins->Unload();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace keld::app::tabforms
