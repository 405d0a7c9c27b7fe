// Placement, context help, the wait window and the Find dialog, offscreen.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/util/forms/form_font.h"
#include "app/util/forms/frm_find.h"
#include "app/util/forms/frm_msg.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "datamodel/model/tests/test_support.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace keld::app::forms {
namespace {

using controls::Form;
using controls::Screen;
using datamodel::testing::ScriptedPrompt;

// Records the selection that sb_SelectAllText asks for, so its rule can be checked without a
// widget. Both numbers start at -1, which no case expects, so a setter that is not called fails
// the comparison.
struct FakeText {
  std::string text;
  int start = -1, length = -1;
  std::string Text() const { return text; }
  void SelStart(int s) { start = s; }
  void SelLength(int l) { length = l; }
};

// The rule under test: up to 10 characters, outer blanks not counted, the whole text is selected
// with its blanks; above that nothing is selected and the caret goes behind the last non-blank. So
// "   ab   " selects all 8 characters, while 20 letters give start 20 and length 0.
TEST(Placement, SelectAllText) {
  struct Case {
    const char* text;
    int start, length;
  };
  const Case kCases[] = {
      {"12.5", 0, 4},
      {"abcdefghijklmnopqrst", 20, 0},
      {"   ab   ", 0, 8},
      {"abcdefghijk   ", 11, 0},  // 11 characters: caret after the last non-blank
      {"  abcdefghij  ", 0, 14},  // exactly 10 without the blanks
      {"", 0, 0},
  };
  for (const auto& c : kCases) {
    FakeText t{c.text};
    sb_SelectAllText(t);
    EXPECT_EQ(t.start, c.start) << '"' << c.text << '"';
    EXPECT_EQ(t.length, c.length) << '"' << c.text << '"';
  }
  // The real text box too.
  controls::TextBox box;
  box.Text("12.5");
  sb_SelectAllText(box);
  EXPECT_EQ(box.selectedText().toStdString(), "12.5");
}

// Each axis is worked out by itself: owner's edge plus half the difference in size, or the middle
// of the screen if that place would leave it. In the third case the left is 0 + (2000 - 5000) / 2
// = -1500, so it becomes (15360 - 5000) / 2 = 5180, while the top stays 3000 + (6000 - 2000) / 2 =
// 5000.
TEST(Placement, CentredOverTheOwnerOrOnTheScreen) {
  const int sw = 15360, sh = 11520;  // the test screen, twips
  struct Case {
    const char* what;
    Rect owner;
    int width, height, left, top;
  };
  const Case kCases[] = {
      {"fits over the owner", {3000, 2000, 6000, 5000}, 2000, 1000, 5000, 4000},
      {"larger than the owner, still fits", {5000, 4000, 3000, 2000}, 6000, 4000, 3500, 3000},
      {"owner at the left edge, wider dialog", {0, 3000, 2000, 6000}, 5000, 2000, 5180, 5000},
      {"would leave the bottom", {0, 9000, 4000, 2520}, 2000, 4000, 1000, 3760},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Rect r = centredOver(c.owner, c.width, c.height, sw, sh);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
  }
  Form owner, dialog;
  // The same fallback through real forms: the dialog is 3000 twips wider than an owner at the left
  // edge, so the left comes from the screen and the top, 4500, from the owner.
  owner.Move(0, 3000, 3000, 6000);
  dialog.Move(0, 0, 6000, 3000);
  sb_CentreFormOn(dialog, owner);
  EXPECT_EQ(dialog.Left(), (Screen::Width() - 6000) / 2);
  EXPECT_EQ(dialog.Top(), 3000 + (6000 - 3000) / 2);

  // A form 3000 twips wider than the screen hangs over by 1500 on both sides; centring on the
  // screen has no fallback and keeps the negative left.
  dialog.Move(0, 0, Screen::Width() + 3000, 3000);
  sb_CentreFormOnScreen(dialog);
  EXPECT_EQ(dialog.Left(), -1500) << "not clamped";
  EXPECT_EQ(dialog.Top(), (Screen::Height() - 3000) / 2);
}

// The tests share global program state and one help window, so both are put back after each test;
// a window left open would spoil the visibility checks of the next.
class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is reset first because the message texts are built from it.
    resetProgramState();
    LoadMessageTexts();
  }
  void TearDown() override {
    closeHelpWindow();
    resetProgramState();
  }
};

TEST_F(Help, MissingFileShowsMessage28ForEveryRequest) {
  platform::test::TestFolder folder;
  // Nothing creates this file in the test folder, so the path names a file that does not exist.
  gsHelpFile = folder.path() + "/KELD.HLP";
  for (std::int32_t context : helpContexts()) {
    // A fresh prompt for each context makes the box count start at zero, which proves that the
    // message comes again for later requests and not just for the first.
    ScriptedPrompt prompt({platform::kIdOk});
    sb_ShowHelp(context);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_NE(prompt.boxes[0].title.find("28"), std::string::npos) << prompt.boxes[0].title;
  }
  EXPECT_FALSE(helpWindow().isVisible());
}

TEST_F(Help, OpensAtTheContextsTopic) {
  gsHelpFile = KELD_HELP_SOURCE;
  // No answer is scripted, since a help file that is found should raise no message box.
  ScriptedPrompt prompt;
  sb_ShowHelp(kHelpFindItem);
  QTextBrowser& help = helpWindow();
  EXPECT_TRUE(help.isVisible());
  EXPECT_TRUE(help.isReadOnly());
  EXPECT_EQ(help.source().fragment().toStdString(), "context-1511");
  EXPECT_TRUE(help.toPlainText().contains("Find Item"));
}

TEST_F(Help, EveryContextHasItsTopic) {
  std::ifstream in(KELD_HELP_SOURCE);
  const std::string html((std::istreambuf_iterator<char>(in)), {});
  std::set<std::int32_t> anchors;
  const std::regex anchor("name=\"context-([0-9]+)\"");
  // The iterator refers to the characters of html while it runs, so the text has to be a named
  // string that outlives the loop. An anchor such as name="context-1511" yields the number 1511.
  for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator();
       ++it)
    anchors.insert(std::stoi((*it)[1]));
  // Checked in one direction: a context without an anchor fails, while an anchor that no context
  // uses is accepted.
  for (std::int32_t context : helpContexts()) EXPECT_TRUE(anchors.count(context)) << context;
}

// F1 that no control takes opens the topic of the focused control, else of
// its window; a control that takes the key, or a window without a topic,
// opens no help.
TEST_F(Help, F1OpensTheTopicOfTheFocusedControlOrItsWindow) {
  gsHelpFile = KELD_HELP_SOURCE;
  installHelpKey();
  installHelpKey();  // once is enough: a second install adds nothing
  Form window;
  // The window carries its topic as a dynamic property, the text box below through HelpContextID;
  // the key handling has to find both.
  window.setProperty(controls::kHelpContextProperty, kHelpFindText);
  auto* own = new controls::TextBox(&window);
  own->HelpContextID(kHelpFindItem);
  auto* plain = new controls::TextBox(&window);
  plain->move(0, 40);
  auto* taking = new controls::TextBox(&window);
  taking->move(0, 80);
  // Setting the key to 0 in KeyDown marks it as taken. 112 is the key code of F1, so other keys
  // pass through unchanged.
  QObject::connect(taking, &controls::TextBox::KeyDown, [](int& key, int&) {
    if (key == 112) key = 0;
  });
  window.Show();
  QApplication::setActiveWindow(&window);
  // Focus and key presses need an active window, so the test stops here if it does not become
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    QWidget* focus;
    const char* topic;  // "" for no help
  };
  // The plain box has no topic of its own and falls back to the window's 1501. The taking box
  // expects none although the same window topic is there, because its handler used up the key.
  const Case kCases[] = {{own, "context-1511"}, {plain, "context-1501"}, {taking, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.topic);
    // Closing first means that a visible window can have come from this key press alone.
    closeHelpWindow();
    c.focus->setFocus();
    ScriptedPrompt prompt;
    QTest::keyClick(c.focus, Qt::Key_F1);
    EXPECT_TRUE(prompt.boxes.empty());
    EXPECT_EQ(helpWindow().isVisible(), *c.topic != '\0');
    if (*c.topic) {
      EXPECT_EQ(helpWindow().source().fragment().toStdString(), c.topic);
    }
  }
  // Shift+F1 is no help key; a window without a topic leaves F1 alone.
  closeHelpWindow();
  QTest::keyClick(plain, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_FALSE(helpWindow().isVisible());
  // A context of 0 counts as no topic, so the search from the plain box to its window now ends
  // without one.
  window.setProperty(controls::kHelpContextProperty, 0);
  QTest::keyClick(plain, Qt::Key_F1);
  EXPECT_FALSE(helpWindow().isVisible());
  window.Unload();
}

TEST(WaitWindow, WidthFollowsTheMessage) {
  frmMsg msg;
  EXPECT_EQ(msg.lblMessage->Caption(), "No Message supplied - please wait");
  msg.SetMessage("Reading the streams of the process simulator - please wait");
  const int wide = msg.Width();
  msg.SetMessage("Wait");
  const int narrow = msg.Width();
  EXPECT_LT(narrow, wide);
  // The expected width is the label's left edge plus the measured text, both turned from pixels
  // into twips, plus a fixed 240 twips.
  EXPECT_EQ(narrow, Screen::toTwipsX(msg.lblMessage->x()) +
                        Screen::toTwipsX(msg.fontMetrics().horizontalAdvance("Wait")) + 240);
  EXPECT_EQ(msg.lblMessage->Caption(), "Wait");

  // At a larger font the line and the window grow with it: no letter cut.
  for (const int points : {9, 12, 16}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    // The font is changed before the message is set, so the fit is checked for a text laid out in
    // that font.
    msg.setFont(QFont("DejaVu Sans", points));
    msg.SetMessage("Reading the streams - please wait");
    EXPECT_TRUE(testing::captionsFit(&msg));
  }
}

// The dialog and the list of forms are global, so both are cleared after each test to keep texts
// and options from reaching the next.
class FindDialog : public ::testing::Test {
 protected:
  void TearDown() override {
    closeFindDialog();
    controls::Forms::clear();
  }
  // Opens the dialog modally and runs the step on it, once it is the active
  // window, as the dialog a user types into is.
  void open(std::function<void(frmFind&)> action) {
    testing::ModalDriver driver;
    // The step is queued before Show because a modal Show does not return until the dialog closes.
    // The action must therefore end by closing it, through Find, Cancel or the title bar.
    driver.step([&](QWidget* w) {
      QApplication::setActiveWindow(w);
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      action(*static_cast<frmFind*>(w));
    });
    frmFindDialog().Show(controls::vbModal);
    // Proves that the step ran; otherwise the expectations inside the action could be skipped
    // without a failure.
    EXPECT_EQ(driver.pending(), 0);
  }
};

TEST_F(FindDialog, FindIsEnabledOnlyWithText) {
  frmFind& f = frmFindDialog();
  // sFindText works both ways: it presets the text box when the dialog opens and holds the result
  // after it closes. It can be read through f after the dialog is unloaded.
  f.sFindText = "";
  open([](frmFind& d) {
    EXPECT_EQ(d.Caption(), "Find");
    EXPECT_FALSE(d.cmdFind->isEnabled());
    QTest::keyClicks(d.Text1, "a");
    EXPECT_TRUE(d.cmdFind->isEnabled());
    d.Text1->clear();
    EXPECT_FALSE(d.cmdFind->isEnabled());
    QTest::keyClicks(d.Text1, "pump");
    QTest::keyClick(d.Text1, Qt::Key_Return);  // Enter acts as Find
  });
  EXPECT_EQ(f.sFindText, "pump");
  EXPECT_FALSE(f.bCancelled);
  EXPECT_FALSE(f.Loaded());

  // A preset text enables Find at once and is selected.
  f.sFindText = "fan";
  open([](frmFind& d) {
    EXPECT_TRUE(d.cmdFind->isEnabled());
    EXPECT_EQ(d.Text1->selectedText().toStdString(), "fan");
    d.cmdFind->click();
  });
  EXPECT_EQ(f.sFindText, "fan");
}

TEST_F(FindDialog, OptionsAndTextOutliveCancel) {
  frmFind& f = frmFindDialog();
  f.sFindText = "tube";
  open([](frmFind& d) {
    EXPECT_EQ(d.chkCase->Value(), 0);
    // A click toggles the box from 0 to 1; bMatchCase has to follow although the dialog is then
    // left by Escape.
    d.chkCase->click();
    d.Text1->clear();
    QTest::keyClicks(d.Text1, "bundle");
    QTest::keyClick(d.Text1, Qt::Key_Escape);  // Escape acts as Cancel
  });
  EXPECT_TRUE(f.bCancelled);
  EXPECT_TRUE(f.bMatchCase);
  EXPECT_FALSE(f.bWholeWord);
  EXPECT_EQ(f.sFindText, "bundle") << "the text typed is remembered after Cancel";
  open([](frmFind& d) {
    EXPECT_FALSE(d.bCancelled) << "reset at load";
    EXPECT_EQ(d.chkCase->Value(), 1);
    EXPECT_EQ(d.Text1->Text(), "bundle");
    d.chkWhole->click();
    d.cmdcancel->click();
  });
  EXPECT_TRUE(f.bWholeWord);
}

// Unlike Cancel, the title bar drops the typed text. It also leaves bCancelled false, as Find
// does, so that flag does not tell these two ways out apart.
TEST_F(FindDialog, ClosingByTheTitleBarKeepsThePreset) {
  frmFind& f = frmFindDialog();
  f.sFindText = "preset";
  open([](frmFind& d) {
    d.Text1->clear();
    QTest::keyClicks(d.Text1, "typed");
    d.chkCase->click();
    d.close();
  });
  EXPECT_EQ(f.sFindText, "preset");
  EXPECT_FALSE(f.bCancelled);
  EXPECT_TRUE(f.bMatchCase) << "the options keep their clicks";
  EXPECT_FALSE(f.Loaded());
}

// The dialog at the font the program's windows use and at a larger one:
// every caption whole, and the picture its control image.
TEST_F(FindDialog, LaidOutForTheFont) {
  for (const int points : {9, 12}) {
    SCOPED_TRACE(std::to_string(points) + " pt");
    closeFindDialog();
    frmFind& f = frmFindDialog();
    f.setFont(QFont("DejaVu Sans", points));
    f.sFindText = "Tube-side duty";
    // Shown without vbModal, so the call returns and the layout can be measured while the window
    // stands open.
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(testing::captionsFit(&f));
    // The buttons stand beside the text, the options below it.
    EXPECT_GT(f.cmdFind->x(), f.Text1->geometry().right());
    EXPECT_GT(f.chkCase->y(), f.Text1->geometry().bottom());
    EXPECT_GT(f.chkWhole->y(), f.chkCase->geometry().bottom());
    // The point size is part of the image name, such as find_dialog_9pt, so each font has a
    // control image of its own.
    EXPECT_TRUE(testing::matchesControlImage(&f, "find_dialog_" + std::to_string(points) + "pt",
                                             KELD_TEST_DIR, KELD_TEST_OUTPUT_DIR));
    f.Unload();
  }
}

}  // namespace
}  // namespace keld::app::forms

namespace keld::app::forms {
namespace {

// Each control first gets an explicit bold font of another family. Such a font is not replaced by
// inheriting from the form, so the test passes only if sb_SetFormFont sets the controls
// themselves. The form is their parent and deletes them; the vector owns nothing.
TEST(FormFont, BoldControlsBecomeRegularInTheFormsFont) {
  controls::Form form;
  QFont formFont("DejaVu Serif");
  form.setFont(formFont);
  std::vector<QWidget*> controls{new controls::Label("a", &form), new controls::TextBox(&form),
                                 new controls::CheckBox("b", &form)};
  for (QWidget* c : controls) {
    QFont f("DejaVu Sans");
    f.setBold(true);
    c->setFont(f);
  }
  sb_SetFormFont(form);
  for (QWidget* c : controls) {
    EXPECT_FALSE(c->font().bold()) << c->metaObject()->className();
    EXPECT_EQ(c->font().family(), form.font().family());
  }
}

}  // namespace
}  // namespace keld::app::forms
