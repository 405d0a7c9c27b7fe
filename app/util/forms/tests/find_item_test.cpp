// The Find Item dialog over the compiled KELD databank, with fake tabbed
// forms built from the data set's own tab lists.
#include "app/util/forms/find_item.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <map>

#include "app/controls/testing/widget_testing.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::forms {
namespace find_item_test {

namespace fs = std::filesystem;
using controls::Form;
using datamodel::testing::ScriptedPrompt;

// A tabbed form n with the tabs of the data set and, per tab, the input
// controls of its listed items, named as the dialog looks for them.
class FakeTabForm : public Form {
 public:
  // Reads the captions and the number of tabs from the data set, so the databank must be loaded
  // before a form is made.
  explicit FakeTabForm(std::int16_t n) {
    Tag = std::to_string(n);
    tabs = new QTabWidget(this);
    tabs->setObjectName("SSTab1");
    const auto info = fn_objTabInfo()->Item(datamodel::IndexKey(long{n}));
    Caption(info->sTabFormCaption);
    for (std::int16_t t = 0; t < info->iNumTabs; ++t) {
      auto* page = new QWidget;
      tabs->addTab(page, QString::fromStdString(fn_objEachTabInfo()->Item(n, t)->sTabCaption));
      // The tab's container, with one control of each kind per index,
      // enough for any tab; element 0 bears the array's name.
      auto* container = new QWidget(this);
      // The container hangs on the form and not on the tab's page, so its name is what ties it to
      // a tab: tab 2 has "UCInput1(2)".
      container->setObjectName(QStringLiteral("UCInput1(%1)").arg(t));
      for (int i = 0; i < 40; ++i) {
        // Index 0 gives "Txt_Edit" and index 3 gives "Txt_Edit(3)".
        auto name = [i](const char* kind) {
          return i == 0 ? QString(kind) : QStringLiteral("%1(%2)").arg(kind).arg(i);
        };
        (new QCheckBox(container))->setObjectName(name("Cbx_Check"));
        (new QLineEdit(container))->setObjectName(name("Txt_Edit"));
        (new QComboBox(container))->setObjectName(name("Cmb_Enum"));
      }
    }
  }
  QTabWidget* tabs;
};

class FindItemDialog : public ::testing::Test {
 protected:
  // The dialog is made last, when the databank, the modes, the main window and both replaced hooks
  // are in place. It is only constructed here; each test sets its own data and then calls Show,
  // which loads it.
  void SetUp() override {
    resetProgramState();
    resetTabForms();
    gsProgramFolder = folder_.path();
    fs::copy_file(KELD_PROGRAM_BANK, programDatabankPath());
    sb_LoadCompiledDatabank();
    giCalcMode = 1;
    // Mode m + 1 gets bit m: Mode1 is 1, Mode2 is 2, Mode3 is 4 and Mode6 is 32. The tests build
    // iCalculationMode from these bits, with Mode1 as the current mode.
    for (int m = 0; m < 8; ++m) {
      giCalcModeMasks[m] = static_cast<std::int16_t>(1 << m);
      gsCalcModeNames[m] = "Mode" + std::to_string(m + 1);
    }
    gbFinBlocks = true;
    gobjDataSet().InitFormArrays();
    before_ = setMainForm(&window_);
    oldFactory_ = setTabFormFactory([this](std::int16_t n) -> Form* {
      made_.push_back(n);
      forms_.push_back(std::make_unique<FakeTabForm>(n));
      return forms_.back().get();
    });
    // A counter stands in for the component window, so a test sees that it was asked for without
    // one opening.
    oldComponents_ = setComponentWindow([this] { ++componentWindows_; });
    dialog_ = std::make_unique<FindItem>();
  }
  // The dialog goes before the forms and data it works on. The component hook and the factory are
  // put back next, since both lambdas hold this fixture.
  void TearDown() override {
    if (dialog_->Loaded()) dialog_->Unload();
    dialog_.reset();
    setComponentWindow(oldComponents_);
    setTabFormFactory(oldFactory_);
    for (auto& f : forms_) f->Unload();
    forms_.clear();
    controls::Forms::clear();
    closeHelpWindow();
    resetTabForms();
    setMainForm(before_);
    resetProgramState();
  }
  // Sends one key at a time, so the box's limits act on each character as they would for a user;
  // setting the text whole would not test that.
  void type(const std::string& text) {
    dialog_->Txt_Record->clear();
    QTest::keyClicks(dialog_->Txt_Record, QString::fromStdString(text));
  }
  std::vector<std::string> list() const {
    std::vector<std::string> out;
    for (int i = 0; i < dialog_->txt_ItemLabel->ListCount(); ++i)
      out.push_back(dialog_->txt_ItemLabel->List(i));
    return out;
  }
  // Only the first directoryCount entries count. The record is held as text, so the number is
  // compared in that form.
  bool inDirectory(int record) const {
    for (int i = 0; i < dialog_->directoryCount(); ++i)
      if (dialog_->directory()[i].record == std::to_string(record)) return true;
    return false;
  }
  // The definitions of a record, by index.
  std::vector<std::int16_t> definitionsOf(int record) const {
    std::vector<std::int16_t> out;
    // fn_iItemsMax is the last index and not a count, so the loop includes it.
    for (std::int16_t i = 0; i <= fn_iItemsMax(); ++i)
      if (fn_objItems()->Item(i)->iInpRecNum == record) out.push_back(i);
    return out;
  }
  platform::test::TestFolder folder_;
  testing::RecordingMainWindow window_;
  MainWindowServices* before_ = nullptr;
  TabFormFactory oldFactory_;
  std::function<void()> oldComponents_;
  std::vector<std::unique_ptr<FakeTabForm>> forms_;
  std::vector<std::int16_t> made_;
  int componentWindows_ = 0;
  std::unique_ptr<FindItem> dialog_;
};

TEST_F(FindItemDialog, TypingIsLimitedToThreeDigitsBeforeThePoint) {
  dialog_->Show();
  EXPECT_EQ(gfrmFindItem, dialog_.get());
  EXPECT_EQ(dialog_->Caption(), "Find Item");
  // The fourth digit is refused and the caret stays behind the third.
  type("1234");
  EXPECT_EQ(dialog_->Txt_Record->Text(), "123");
  EXPECT_EQ(dialog_->Txt_Record->cursorPosition(), 3);
  // Only the 4 is dropped: the point is still accepted after three digits, and the digit behind it
  // too.
  type("1234.5");
  EXPECT_EQ(dialog_->Txt_Record->Text(), "123.5");
  // 99999 is above 32767, the largest 16-bit item number, so the selection stays on the first row.
  type("105.99999");
  EXPECT_EQ(dialog_->txt_ItemLabel->ListIndex(), 0) << "an item number beyond 16 bits finds nothing";
}

TEST_F(FindItemDialog, DirectoryAndNotFound) {
  // Line 203 left without listed items, so without a directory entry.
  for (std::int16_t d : definitionsOf(203)) fn_objItems()->Item(d)->iMode = 0;
  dialog_->Show();
  EXPECT_GT(dialog_->directoryCount(), 0);
  EXPECT_LE(dialog_->directoryCount(), FindItem::kDirectorySize);
  EXPECT_FALSE(inDirectory(203));
  EXPECT_FALSE(inDirectory(305));
  EXPECT_FALSE(inDirectory(405));
  // 203, 305 and 405 have no directory entry and still get an answer of their own, with Go To
  // enabled; 300 shows what any other line without an entry gets.
  type("203");
  EXPECT_EQ(list(), std::vector<std::string>{"Stream data"});
  type("305");
  EXPECT_EQ(list(), std::vector<std::string>{"Stream data"});
  type("405");
  EXPECT_EQ(list(), std::vector<std::string>{"Component data"});
  EXPECT_TRUE(dialog_->Com_GoTo->isEnabled());
  // Guards the premise: with an entry for 300 the "Not Found" below would prove nothing.
  ASSERT_FALSE(inDirectory(300));
  type("300");
  EXPECT_EQ(list(), std::vector<std::string>{"Not Found"});
  EXPECT_FALSE(dialog_->Com_GoTo->isEnabled());

  // Record 0 lists only its listed items; make every one of them unlisted.
  for (std::int16_t d : definitionsOf(0)) fn_objItems()->Item(d)->iMode = 0;
  // The directory is rebuilt only by a new load, so the dialog is closed and shown again after the
  // items change.
  dialog_->Unload();
  dialog_->Show();
  EXPECT_FALSE(inDirectory(0));
  type("0");
  EXPECT_EQ(list(), std::vector<std::string>{"Not Found"});
  EXPECT_FALSE(dialog_->Com_GoTo->isEnabled());
}

TEST_F(FindItemDialog, ListsTheItemsAndSelectsTheOneAsked) {
  dialog_->Show();
  type("105.2");
  ASSERT_GE(list().size(), 3u);
  // rfind with position 0 tests for a prefix: the rows start with the item number, as in "1 - ".
  EXPECT_EQ(list()[0].rfind("1 - ", 0), 0u) << list()[0];
  // The list still starts at item 1; the number after the point moves the selection and does not
  // filter the rows.
  EXPECT_EQ(dialog_->txt_ItemLabel->List(dialog_->txt_ItemLabel->ListIndex()).rfind("2 - ", 0), 0u);
  EXPECT_EQ(dialog_->Frame1->Caption(), "Item Location:");
  EXPECT_EQ(dialog_->Lab_NotUsed->Caption().rfind("Form: Geometry\nTab: ", 0), 0u)
      << dialog_->Lab_NotUsed->Caption();
  EXPECT_TRUE(dialog_->Com_GoTo->isEnabled());
}

TEST_F(FindItemDialog, ModesOfAnItemThatDoesNotApply) {
  // Item 105/1 made a mode 2, 3 and 6 item.
  const auto defs = definitionsOf(105);
  auto d = fn_objItems()->Item(defs[0]);
  // Bits 2, 4 and 32 are modes 2, 3 and 6, so the current mode 1 is missing and the item is
  // unavailable.
  d->iCalculationMode = 2 | 4 | 32;
  dialog_->Show();
  type("105.1");
  EXPECT_NE(list()[0].find(" [unavailable in Mode1 mode]"), std::string::npos) << list()[0];
  EXPECT_FALSE(dialog_->Com_GoTo->isEnabled());
  EXPECT_EQ(dialog_->Frame1->Caption(), "Item available in following modes:");
  EXPECT_EQ(dialog_->Lab_NotUsed->Caption(), "Mode2 Mode3 ") << "only modes 1 to 4 are named";

  d->iCalculationMode = 0;
  // With basic mode on and the item not marked for it, the row and the location text name basic
  // mode instead of the calculation modes.
  d->iBasicMode = 0;
  giBasicMode = 1;
  type("105");
  type("105.1");
  EXPECT_NE(list()[0].find(" [unavailable in basic mode]"), std::string::npos);
  EXPECT_EQ(dialog_->Lab_NotUsed->Caption(), "Not Used in Basic Mode");
}

TEST_F(FindItemDialog, AnItemWithAValidAndAnInvalidDefinitionShowsTheValidOne) {
  // A second definition of 105/1 directly behind it in the geometry block:
  // the first made valid in mode 2 only, the copy in mode 1 only.
  auto block = fn_objGeomData();
  std::int16_t position = -1;
  // Searches block 0 for the value that points at item 2 of record 105, the one that is renumbered
  // below.
  for (std::int16_t i = 0; i <= fn_iGeomDataMax(); ++i)
    if (block->Item(0, i)->iInpRecNum() == 105 && block->Item(0, i)->iItemNumber() == 2) {
      position = i;
      break;
    }
  // Without this stop a failed search would go on to index the block with -1.
  ASSERT_GE(position, 0);
  // Item 2's value points at item 1's definition made valid in mode 1; item
  // 1's own definition is valid in mode 2 only; both now number 1.
  const auto defs = definitionsOf(105);
  auto first = fn_objItems()->Item(defs[0]);
  auto second = fn_objItems()->Item(defs[1]);
  // Mask 2 is mode 2 and mask 1 is mode 1; the current mode is 1, so only the second definition
  // applies.
  first->iCalculationMode = 2;
  second->iCalculationMode = 1;
  block->Item(0, position)->iItemNumber(1);
  dialog_->Show();
  type("105");
  for (const auto& text : list()) {
    if (text.rfind("1 - ", 0) == 0) {
      // A closing bracket would be the "[unavailable ...]" note, which the valid definition must
      // not carry.
      EXPECT_EQ(text.back() == ']', false) << text;
    }
  }
  // Both definitions now number 1, yet the list may show the item once only.
  int ones = 0;
  for (const auto& text : list()) ones += text.rfind("1 - ", 0) == 0;
  EXPECT_EQ(ones, 1);
}

TEST_F(FindItemDialog, GoToOpensTheRightWindow) {
  dialog_->Show();
  // With streams present, 305 leads to the main window's property command and 405 to the component
  // window, and no tabbed form is made.
  giStreamCount = 2;
  type("305");
  dialog_->Com_GoTo->click();
  EXPECT_EQ(window_.calls, std::vector<std::string>{"InputProperty_Click"});
  type("405");
  dialog_->Com_GoTo->click();
  EXPECT_EQ(componentWindows_, 1);
  EXPECT_TRUE(made_.empty());

  // With no streams all three lines, even the ordinary item 105.1, lead to tabbed form 0 instead.
  giStreamCount = 0;
  window_.calls.clear();
  for (const char* line : {"305", "405", "105.1"}) {
    type(line);
    dialog_->Com_GoTo->click();
    ASSERT_NE(existingTabForm(0), nullptr) << line;
    EXPECT_TRUE(existingTabForm(0)->Visible()) << line;
    // Unloading hides the form but keeps the instance, so the next line has to show it again for
    // the visibility check to pass.
    existingTabForm(0)->Unload();
  }
  EXPECT_EQ(made_, std::vector<std::int16_t>{0}) << "only tabbed form 0, made once";
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_EQ(componentWindows_, 1);
  EXPECT_EQ(window_.status.rfind("Loading ", 0), 0u);
}

TEST_F(FindItemDialog, GoToSelectsTheTabAndFocusesAnEnabledControl) {
  // At least one stream is needed here; with none, Go To would open form 0 and not the item's own
  // form 1.
  giStreamCount = 1;
  dialog_->Show();
  type("105.2");
  dialog_->Com_GoTo->click();
  auto* form = static_cast<FakeTabForm*>(existingTabForm(1));
  ASSERT_NE(form, nullptr);
  const std::string tab = form->tabs->tabText(form->tabs->currentIndex()).toStdString();
  EXPECT_EQ(dialog_->Lab_NotUsed->Caption(), "Form: Geometry\nTab: " + tab);
  QApplication::setActiveWindow(form);
  QWidget* focused = form->focusWidget();
  ASSERT_NE(focused, nullptr);
  const std::string name = focused->objectName().toStdString();
  // Which of the three kinds gets the focus depends on the item, so any of them passes; the
  // container's name then checks the tab.
  EXPECT_TRUE(name.rfind("Txt_Edit", 0) == 0 || name.rfind("Cbx_Check", 0) == 0 ||
              name.rfind("Cmb_Enum", 0) == 0)
      << name;
  ASSERT_NE(focused->parentWidget(), nullptr);
  EXPECT_EQ(focused->parentWidget()->objectName().toStdString(),
            "UCInput1(" + std::to_string(form->tabs->currentIndex()) + ")")
      << "the control of the selected tab's own container";

  // The same control disabled keeps the focus where it was.
  focused->setEnabled(false);
  // Moves the focus and the tab away, so the second Go To has to select the tab again while it
  // passes over the disabled control.
  form->tabs->setFocus();
  form->tabs->setCurrentIndex(0);
  dialog_->Com_GoTo->click();
  EXPECT_EQ(form->tabs->tabText(form->tabs->currentIndex()).toStdString(), tab);
  EXPECT_NE(form->focusWidget(), focused);
}

// The dialog at the font the program's windows use and at a larger one,
// showing a record's items and an item's location: every caption whole,
// and the picture its control image.
TEST_F(FindItemDialog, LaidOutForTheFont) {
  for (const int points : {9, 12}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    // Each size gets a new dialog with its font set before Show, so nothing laid out for the other
    // size remains.
    dialog_ = std::make_unique<FindItem>();
    dialog_->setFont(QFont("DejaVu Sans", points));
    dialog_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    type("105.2");
    ASSERT_GE(list().size(), 3u);
    ASSERT_EQ(dialog_->Lab_NotUsed->Caption().rfind("Form: Geometry\nTab: ", 0), 0u);
    EXPECT_TRUE(testing::captionsFit(dialog_.get()));
    // The line's box under its caption, the list beside it, the location
    // below them and the buttons beside the location.
    EXPECT_GT(dialog_->Txt_Record->y(), dialog_->Label2->geometry().bottom());
    EXPECT_GT(dialog_->txt_ItemLabel->x(), dialog_->Txt_Record->geometry().right());
    EXPECT_GT(dialog_->Frame1->y(), dialog_->txt_ItemLabel->geometry().bottom());
    EXPECT_GT(dialog_->Com_GoTo->x(), dialog_->Frame1->geometry().right());
    EXPECT_TRUE(testing::matchesControlImage(dialog_.get(),
                                             "find_item_" + std::to_string(points) + "pt",
                                             KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
    // Unloaded here because the next round replaces the object, and TearDown unloads only the last
    // one.
    dialog_->Unload();
  }
}

// F1 anywhere in the dialog opens its topic, as its Help button does.
TEST_F(FindItemDialog, F1OpensTheDialogsTopic) {
  // The file must exist, or sb_ShowHelp shows message 28 and opens no window.
  gsHelpFile = KELD_HELP_SOURCE;
  installHelpKey();
  dialog_->Show();
  QApplication::setActiveWindow(dialog_.get());
  // Activation is left to the window system and may come late; the key handler asks for the
  // focused widget, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  for (QWidget* focus :
       std::vector<QWidget*>{dialog_->Txt_Record, dialog_->txt_ItemLabel, dialog_->Com_Cancel}) {
    SCOPED_TRACE(focus->objectName().toStdString());
    // Each round starts without a help window. helpWindow makes a hidden one when there is none,
    // so a visible one below was opened by this round's key.
    closeHelpWindow();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_TRUE(helpWindow().isVisible());
    // The fragment is "context-" and the dialog's own number, kHelpFindItem; the same topic from
    // all three controls shows that it comes from the window.
    EXPECT_EQ(helpWindow().source().fragment().toStdString(), "context-1511");
  }
  EXPECT_TRUE(dialog_->Loaded()) << "the key leaves the dialog open";
}

TEST_F(FindItemDialog, HelpAndUnload) {
  gsHelpFile = KELD_HELP_SOURCE;
  dialog_->Show();
  dialog_->Com_Help->click();
  EXPECT_EQ(helpWindow().source().fragment().toStdString(), "context-1511");
  dialog_->Com_Cancel->click();
  EXPECT_FALSE(dialog_->Loaded());
  // The global pointer is set while the dialog is loaded and must be cleared by the unload,
  // although dialog_ still owns the object.
  EXPECT_EQ(gfrmFindItem, nullptr);
}

}  // namespace find_item_test
}  // namespace keld::app::forms
