// The input field rules on the program's own forms: the Geometry form of the
// example's first case (a full simulation, round tubes, one fin type) before
// and after the number of fin types is raised to 3 through Apply.
#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "app/controls/testing/widget_testing.h"
#include "app/fieldrules/field_rules.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/tab_logic.h"
#include "app/util/forms/child_windows.h"
#include "platform/ui.h"

namespace keld::app::tabforms {
namespace {

using controls::TextBox;

// Runs example cases through the real reader, the installed field rules and live tab forms in an
// MDI frame, then checks which controls and tabs those rules leave enabled or shown. Each test
// writes a case to the fixture's deck path, reads it into the program's global data, installs the
// rules and then drives the forms by activation, tab changes and Apply. Qt events are processed
// after these steps so that their effects have landed before the checks. Message boxes are
// answered with their default button and collected in boxes_, which must be empty at the end.
class RulesOnTheForms : public app::testing::DeckReaderTest {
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
    // The prompt captures this fixture, so it is put back before anything it refers to goes away.
    // The forms are then released ahead of the frame that hosts them.
    platform::setPrompt(std::move(oldPrompt_));
    uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    // Objects passed to deleteLater would otherwise wait for an event loop and outlive this test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
  platform::Prompt oldPrompt_;
  std::vector<std::string> boxes_;
};

TEST_F(RulesOnTheForms, RaisingTheNumberOfFinTypesEnablesTheDiametersOfTheNewTubeTypes) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  {
    // The inner block closes the stream, so the text is flushed to disk before readCaseFile opens
    // it.
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  fieldrules::installFieldRules();
  // Drops messages raised while reading the case and installing the rules; the final check covers
  // only the work on the form.
  boxes_.clear();

  constexpr std::int16_t kGeometry = 1, kTubes = 2;
  // The field of "Number of fin types".
  std::int16_t countTab = -1, countBox = -1;
  // Looks the box up by record 110, item 4 instead of fixing its position, as tab and element
  // depend on which items the walk offers in the current mode. The outer loop ends after the tab
  // that holds it.
  for (std::int16_t t = 0; t < 10 && countTab < 0; ++t) {
    const TabWalk walk = walkControlTab(kGeometry, t, giCalcMode, giBasicMode, programValueReader());
    for (const Slot& s : walk.entries) {
      const auto& d = *fn_objItems()->Item(s.item);
      if (d.iInpRecNum == 110 && d.iItemNumber == 4) {
        countTab = t;
        countBox = s.element;
      }
    }
  }
  ASSERT_GE(countBox, 0);

  giCurrentTabForm = kGeometry;
  auto* f = dynamic_cast<frmTab*>(forms::gfrmTabs(kGeometry));
  f->Show();
  QApplication::processEvents();
  frame_->area()->setActiveSubWindow(f->subWindow());
  QApplication::processEvents();
  f->SSTab1->Tab(kTubes);
  QApplication::processEvents();
  UCInput* tubes = f->UCInput1(kTubes);
  // One character per element 2 to 9, '1' only when box, label and unit are all enabled, so a
  // partly enabled row reads '0'. "11000000" means elements 2 and 3; "11111100" means 2 to 7, two
  // for each of three tube types.
  auto diameters = [&] {
    std::string s;
    for (std::int16_t i = 2; i <= 9; ++i)
      s += tubes->UC_txt_Edit(i)->isEnabled() && tubes->UC_lab_Label(i)->isEnabled() &&
                   tubes->UC_lab_Unit(i)->isEnabled()
               ? '1'
               : '0';
    return s;
  };
  EXPECT_EQ(diameters(), "11000000") << "one fin type: the diameters of tube type 1";
  EXPECT_TRUE(app::testing::matchesControlImage(f, "rules_geometry_tubes_one_fin_type",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));

  f->SSTab1->Tab(countTab);
  QApplication::processEvents();
  TextBox* count = f->UCInput1(countTab)->UC_txt_Edit(countBox);
  count->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  // With the old text selected, the typed 3 replaces it instead of being added to it.
  count->selectAll();
  QTest::keyClicks(count, "3");
  f->Applybutton_Click();
  QApplication::processEvents();
  EXPECT_EQ(giRec110Field4, 3);
  f->SSTab1->Tab(kTubes);
  QApplication::processEvents();
  EXPECT_EQ(diameters(), "11111100") << "types 2 and 3 enabled, type 4 not";
  EXPECT_TRUE(app::testing::matchesControlImage(f, "rules_geometry_tubes_three_fin_types",
                                                KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
  EXPECT_EQ(boxes_, std::vector<std::string>{});
}

// The Fins form shows one tab per fin type; a fin tab hidden while it is the
// current one gives way to a tab that is shown.
TEST_F(RulesOnTheForms, TheFinsFormShowsOneTabPerFinType) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  // Overwrites one character at zero-based position 43, leaving the line's length and its other
  // columns alone. A matching line shorter than 43 characters would throw. The assertion on
  // giRec110Field4 below confirms that the intended field was hit.
  for (std::string& line : first)
    if (line.rfind("110 ", 0) == 0) line.replace(43, 1, "2");
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  fieldrules::installFieldRules();
  ASSERT_EQ(giRec110Field4, 2);

  constexpr std::int16_t kGeometry = 1, kFins = 2;
  auto* geometry = dynamic_cast<frmTab*>(forms::gfrmTabs(kGeometry));
  geometry->Show();
  giCurrentTabForm = kFins;
  auto* fins = dynamic_cast<frmTab*>(forms::gfrmTabs(kFins));
  fins->Show();
  auto activate = [&](frmTab* f) {
    frame_->area()->setActiveSubWindow(f->subWindow());
    QApplication::processEvents();
  };
  // Going to Geometry first makes the next call a real change of active window; activating a
  // window that is already active would signal nothing.
  activate(geometry);
  activate(fins);
  auto shown = [&] {
    std::string s;
    for (int t = 0; t < 4; ++t) s += fins->tabShown(t) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "1100") << "two fin types, two fin tabs";

  fins->SSTab1->Tab(1);
  QApplication::processEvents();
  // One fin type now: the second fin tab goes while it is the current one.
  activate(geometry);
  // The count is changed in both the global and the data set, without Apply, so the tabs can only
  // follow when the Fins form is activated again.
  giRec110Field4 = 1;
  datamodel::ItemDataType one;
  std::int16_t type = 0;
  sb_getInputValue(110, 4, 0, 0, one, type);
  // Text, integer and real all say 1, so the stored value agrees whichever of them is read.
  one.sStrVal("1");
  one.iIntVal(1);
  one.fFloatVal(1);
  sb_PutInputValue(110, 4, 0, 0, one, type);
  activate(fins);
  EXPECT_EQ(shown(), "1000");
  // Tab 1 was current when it was hidden, so the selection must have moved to tab 0, and that
  // tab's container must be visible too.
  EXPECT_EQ(fins->SSTab1->Tab(), 0);
  EXPECT_TRUE(fins->UCInput1(0)->isVisible());
  // Nothing cleared boxes_ in this test, so messages from reading the case would fail it as well.
  EXPECT_EQ(boxes_, std::vector<std::string>{});
}

}  // namespace
}  // namespace keld::app::tabforms
