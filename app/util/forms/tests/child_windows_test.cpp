// Child windows in a test MDI frame with fake tabbed forms over the fixture
// databank (tabbed forms 0 to 4: Options, Geometry, Process, Fins, Hardware).
#include "app/util/forms/child_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <filesystem>
#include <memory>

#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/program_state.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::forms {
namespace child_windows_test {

namespace fs = std::filesystem;
using controls::Form;
using controls::Forms;
using datamodel::testing::ScriptedPrompt;

// A position in twips as a window can hold it (whole pixels of the test screen).
int px(int twips) { return controls::Screen::toTwipsX(controls::Screen::toPixelsX(twips)); }

// Indexed by form number. SetUp builds the menu captions from the same titles, so a fake form's
// caption equals its menu entry without the ampersand.
const char* const kTitles[] = {"Options", "Geometry", "Process", "Fins", "Hardware"};

// A tabbed form: its number in Tag, a caption and a tab control of three tabs;
// it counts its loads and keeps a value that a reload resets.
class FakeTabForm : public Form {
 public:
  // n indexes kTitles, so only 0 to 4 may be passed.
  explicit FakeTabForm(std::int16_t n) {
    Tag = std::to_string(n);
    Caption(kTitles[n]);
    tabs = new QTabWidget(this);
    tabs->setObjectName("SSTab1");
    for (const char* t : {"One", "Two", "Three"}) tabs->addTab(new QWidget, t);
  }
  QTabWidget* tabs;
  int loads = 0;
  std::string value;

 protected:
  // A reload shows twice: loads goes up, and a value typed by a test turns back to "fresh".
  void Form_Load() override {
    ++loads;
    value = "fresh";
  }
};

class ChildWindows : public ::testing::Test {
 protected:
  // The databank has to be copied into the program folder before it is loaded, and loaded before
  // the data set's arrays are set up.
  void SetUp() override {
    resetProgramState();
    resetTabForms();
    gsProgramFolder = folder_.path();
    fs::copy_file(KELD_FIXTURE_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
    giCalcMode = 1;
    gobjDataSet().InitFormArrays();
    // The height the cascade steps are worked out from; with children 3000 high it leaves 1000
    // twips for steps of 250.
    window_.scaleHeight = 4000;
    for (int i = 0; i < 5; ++i)
      window_.menus[{"Menu_Input_ControlArray", i}].caption = std::string("&") + kTitles[i];
    before_ = setMainForm(&window_);
    frame_.resize(900, 700);
    frame_.show();
    // Registered before any child, so the frame is item 0 of Forms.
    Forms::add(&frame_);
    // The fixture owns each form the factory makes and hands out a plain pointer. made_ records
    // the numbers asked for, so a test can tell a new instance from a reused one.
    oldFactory_ = setTabFormFactory([this](std::int16_t n) -> Form* {
      made_.push_back(n);
      tabForms_.push_back(std::make_unique<FakeTabForm>(n));
      frame_.addChild(tabForms_.back().get());
      return tabForms_.back().get();
    });
  }
  // The factory is put back first because its lambda holds this fixture. The tabbed forms are
  // unloaded early but destroyed only after Forms::clear and resetTabForms have run.
  void TearDown() override {
    setTabFormFactory(oldFactory_);
    for (auto& f : tabForms_) f->Unload();
    others_.clear();
    Forms::clear();
    resetTabForms();
    setMainForm(before_);
    tabForms_.clear();
    resetProgramState();
  }
  FakeTabForm* open(std::int16_t n, int tab, int left, int top) {
    // The cast holds because the factory set in SetUp makes nothing but FakeTabForm.
    auto* f = static_cast<FakeTabForm*>(gfrmTabs(n));
    f->Show();
    f->tabs->setCurrentIndex(tab);
    f->Left(left);
    f->Top(top);
    return f;
  }
  // Makes a child that does not come from the factory, so made_ stays unchanged. With the default
  // empty tag it carries no form number.
  Form* other(const std::string& caption, const std::string& tag = "") {
    others_.push_back(std::make_unique<Form>());
    Form* f = others_.back().get();
    f->Caption(caption);
    f->Tag = tag;
    frame_.addChild(f);
    f->Show();
    return f;
  }
  platform::test::TestFolder folder_;
  testing::RecordingMainWindow window_;
  MainWindowServices* before_ = nullptr;
  controls::MdiForm frame_;
  TabFormFactory oldFactory_;
  std::vector<std::unique_ptr<FakeTabForm>> tabForms_;
  std::vector<std::unique_ptr<Form>> others_;
  std::vector<std::int16_t> made_;
};

TEST_F(ChildWindows, CascadeStepsThatFit) {
  std::vector<Form*> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(other("Child " + std::to_string(i)));
    // Starts every child away from the corner, so an expected 0 cannot be its old position.
    children.back()->Move(1000, 1000, 4000, 3000);
  }
  sb_WindowCascade();  // n = 1 + (4000 - 3000) \ 250 = 5
  // Three children take the first three of the five steps: 0, 250 and 500 twips, each rounded to
  // whole pixels.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i]->Left(), px(i * 250)) << i;
    EXPECT_EQ(children[i]->Top(), px(i * 250)) << i;
  }
  // A main window too low for any step still gives one.
  window_.scaleHeight = 1000;
  // 1000 - 3000 is negative, so one step remains and all three children land at 0.
  sb_WindowCascade();
  for (Form* f : children) EXPECT_EQ(f->Left(), 0);
}

// The sizes are those of the cascade test, so there are five places, 0 to 1000. The place carries
// over from call to call, and the sixth form starts again at 0.
TEST_F(ChildWindows, PlaceChildFormStepsAndStartsAgainAtTheCorner) {
  std::vector<int> lefts;
  for (int i = 0; i < 6; ++i) {
    Form* f = other("Child " + std::to_string(i));
    f->Move(1000, 1000, 4000, 3000);
    sb_PlaceChildForm(*f);
    lefts.push_back(f->Left());
    EXPECT_EQ(f->Top(), f->Left());
  }
  EXPECT_EQ(lefts, (std::vector<int>{0, px(250), px(500), px(750), px(1000), 0}));
}

TEST_F(ChildWindows, CloseWithoutTabbedFormsRecordsNothingAndReopenOpensNothing) {
  sb_ManageTabForms("close");
  ASSERT_EQ(gTabFormStatus.size(), 5u);
  // -1 marks an entry with no form recorded; 0 cannot, being the number of a real form.
  for (const auto& s : gTabFormStatus) EXPECT_EQ(s.iFormNumber, -1);
  sb_ManageTabForms(" reopen ");
  EXPECT_TRUE(made_.empty());
  EXPECT_FALSE(gbManagingForms);
}

// Forms 1 and 3 are used so that a record must be filed under the form's number and not in the
// order of opening.
TEST_F(ChildWindows, CloseAndReopenKeepTabAndPlace) {
  FakeTabForm* geometry = open(1, 2, 750, 500);
  FakeTabForm* fins = open(3, 1, 250, 250);
  sb_ManageTabForms("close");
  EXPECT_FALSE(geometry->Loaded());
  EXPECT_FALSE(fins->Loaded());
  EXPECT_TRUE(gbFormsClosing);
  EXPECT_EQ(gTabFormStatus[1].iFormNumber, 1);
  EXPECT_EQ(gTabFormStatus[1].iTab, 2);
  EXPECT_EQ(gTabFormStatus[1].iLeft, 750);
  // At 15 twips a pixel 750 is exactly 50 pixels, but 500 is 33.3, so only the top needs rounding
  // through px.
  EXPECT_EQ(gTabFormStatus[1].iTop, px(500));
  EXPECT_EQ(gTabFormStatus[3].iFormNumber, 3);

  // Form 3's entry disabled: it stays closed and keeps its record.
  window_.menus[{"Menu_Input_ControlArray", 3}].enabled = false;
  sb_ManageTabForms("reopen");
  EXPECT_TRUE(geometry->Loaded());
  EXPECT_TRUE(geometry->Visible());
  EXPECT_EQ(geometry->tabs->currentIndex(), 2);
  EXPECT_EQ(geometry->Left(), 750);
  EXPECT_EQ(geometry->Top(), px(500));
  EXPECT_FALSE(fins->Loaded());
  EXPECT_EQ(gTabFormStatus[3].iFormNumber, 3);
  EXPECT_EQ(gTabFormStatus[3].iTab, 1);
  EXPECT_EQ(made_, (std::vector<std::int16_t>{1, 3})) << "the instances are kept";
}

TEST_F(ChildWindows, CloseSparesTheMainPreferencesAndThermoWindows) {
  Form* preferences = other("Preferences");
  Form* thermo = other("NORV Thermo - Properties Input ");
  Form* report = other("Results Summary");  // no tabbed form
  // Its tag holds a form number but its caption is in no menu entry. It is closed, yet entry 2
  // must stay at -1.
  Form* tagged = other("Not in the menu", "2");
  // Form 0 is the only real tabbed form here, so entry 0 alone is filled by the close.
  open(0, 0, 0, 0);
  sb_ManageTabForms("close");
  EXPECT_TRUE(preferences->Loaded());
  EXPECT_TRUE(thermo->Loaded());
  EXPECT_FALSE(report->Loaded()) << "closed, and nothing recorded for it";
  EXPECT_FALSE(tagged->Loaded());
  EXPECT_EQ(Forms::Item(0), &frame_);
  EXPECT_EQ(gTabFormStatus[0].iFormNumber, 0);
  for (std::size_t i = 1; i < gTabFormStatus.size(); ++i)
    EXPECT_EQ(gTabFormStatus[i].iFormNumber, -1) << i;

  // "refresh" reloads the tabbed forms only and opens nothing for the others.
  Form* report2 = other("Results Summary");
  sb_ManageTabForms("reopen");
  // Drops the numbers made so far, so the check below sees only what "refresh" makes.
  made_.clear();
  sb_ManageTabForms("refresh");
  EXPECT_TRUE(preferences->Loaded());
  EXPECT_TRUE(thermo->Loaded());
  EXPECT_TRUE(report2->Loaded()) << "refresh leaves a window that is no tabbed form";
  EXPECT_TRUE(made_.empty());
}

TEST_F(ChildWindows, TheFormOfTheTitleKeepsItsWindowWhileTheOthersReload) {
  window_.menus[{"Menu_Input_ControlArray", 0}].caption = "&Start up";
  FakeTabForm* start = open(0, 1, 0, 0);
  // The caption has a prefix before the menu's title, and the form must still count as the one
  // named.
  start->Caption("Thermal: Start up");
  start->value = "typed";
  FakeTabForm* process = open(2, 0, 250, 250);
  process->value = "typed";
  sb_ManageTabForms("Start up");
  EXPECT_EQ(start->loads, 1);
  EXPECT_EQ(start->value, "typed");
  EXPECT_TRUE(start->Visible());
  // One load from open and one from the reload; the form left alone above stays at one.
  EXPECT_EQ(process->loads, 2);
  EXPECT_EQ(process->value, "fresh");
  EXPECT_TRUE(process->Visible());
  EXPECT_EQ(window_.status, "Loading Process");
  EXPECT_TRUE(gbFormsClosing);
}

TEST_F(ChildWindows, FactoryStandInSaysTheFormsAreMissing) {
  setTabFormFactory(nullptr);
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_EQ(gfrmTabs(1), nullptr);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find("not in this build"), std::string::npos);
}

TEST_F(ChildWindows, FindWindowSearchesTheProgramsWindows) {
  // Old content shows that the call replaces the vector: with no match it holds a single 0, and
  // with matches the handles start at index 1 while the result is their count.
  std::vector<std::int32_t> handles{7, 8, 9};
  EXPECT_EQ(fn_lFindWindow(handles, "Velra Writer*", "*"), 0);
  EXPECT_EQ(handles, std::vector<std::int32_t>{0});

  Form top;
  top.Caption("Velra Writer - Sheet1");
  top.show();
  EXPECT_EQ(fn_lFindWindow(handles, "Velra Writer*", "*"), 1);
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(windowOfHandle(handles[1]), &top);
  EXPECT_EQ(fn_lFindWindow(handles, "Velra Writer*", "Form"), 1) << "the class without its namespace";
  EXPECT_EQ(fn_lFindWindow(handles, "Velra Writer*", "MdiForm"), 0);
  EXPECT_EQ(fn_lFindWindow(handles, "velra writer*", "*"), 0) << "case counts";
  top.hide();
}

TEST_F(ChildWindows, ArrangeIconsLaysTheMinimisedAlongTheBottom) {
  frame_.show();
  Form* a = other("A");
  Form* b = other("B");
  a->WindowState(controls::vbMinimized);
  b->WindowState(controls::vbMinimized);
  arrangeMinimisedChildren(*frame_.area());
  QMdiSubWindow* wa = a->subWindow();
  QMdiSubWindow* wb = b->subWindow();
  // QRect's bottom is y + height - 1, hence the + 1 when it is compared with the viewport's
  // height.
  const int bottom = frame_.area()->viewport()->height();
  EXPECT_EQ(wa->geometry().bottom() + 1, bottom);
  EXPECT_EQ(wb->geometry().bottom() + 1, bottom);
  EXPECT_EQ(wa->x(), 0);
  EXPECT_EQ(wb->x(), wa->width());
  // The command does not arrange anything itself here: it reaches the main window, whose recorder
  // notes the value 3.
  sb_WindowArrangeIcons();
  EXPECT_EQ(window_.arrangements, std::vector<int>{3});
}

}  // namespace child_windows_test
}  // namespace keld::app::forms
