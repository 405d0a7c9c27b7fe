/*
 * Builds a tabbed input form at run time from the program's form, tab and item tables, and writes
 * edited controls back to the data set. Form_Load makes the controls and sb_InitTab fills the
 * tabs; each input control carries its item number in its Tag. Edits raise mbChanged, and a tab
 * change, Apply, lost focus or an unload then leads to sb_StoreTheTabValues, which compares the
 * controls with the reference values noted at build. A store can run follow-ups that unload or
 * rebuild this very form, so code after it compares generation_ with a copy taken before and tests
 * SSTab1, which is null while the form is unloaded. installTabForms connects the form with the
 * rest of the program.
 */
#include "app/inputforms/forms/frm_tab.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/controls/control_helpers.h"
#include "app/controls/screen.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/new_item_check.h"
#include "app/inputforms/forms/inp_distribution.h"
#include "app/inputforms/tab_form_view.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::tabforms {

using controls::CheckBox;
using controls::ComboBox;
using controls::CommandButton;
using controls::Label;
using controls::TextBox;
using datamodel::trimBlanks;

namespace {

// For an empty text or one of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0,
// so the whole text is erased. "ab  " finds index 1 and is cut from 2 on.
std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The index is checked before the table is asked, so a bad Tag or table entry ends as an exception
// with its number. In the event handlers guarded turns that into a message box; during a load
// Form_Load's own catch does.
std::shared_ptr<datamodel::NewItemType> itemAt(std::int16_t i) {
  auto items = fn_objItems();
  if (i < 0 || i >= items->Count())
    throw std::out_of_range("item " + std::to_string(i) + " lies outside the item table");
  return items->Item(i);
}

// The stored or display text of enumeration entry e, or nothing outside the table.
std::shared_ptr<datamodel::NewEnumType> enumAt(int e) {
  // e is the sum of a base index and a list position, so its range is tested as an int, before it
  // is narrowed to 16 bits. A null result is an ordinary answer: sb_PutCombo leaves the entry out
  // and the store keeps the value held.
  auto enums = fn_objEnums();
  if (e < 0 || e >= enums->Count()) return nullptr;
  return enums->Item(static_cast<std::int16_t>(e));
}

// Throws where formNumber falls back to -1: an input control without an item number cannot be
// looked up, so the event that asked must stop.
std::int16_t tagItem(const std::string& tag) {
  const auto n = tagNumber(tag);
  if (!n) throw std::invalid_argument("the control holds no item number");
  return *n;
}

// lround rounds halves away from zero, whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
// A plain cast would cut toward zero and shift controls by a unit.
int twips(double value) { return static_cast<int>(std::lround(value)); }

// By default grid tabs are laid out and stored by the form's own methods. gridTabServices hands
// out this object by reference, so either function can be replaced or emptied; the callers test
// for an empty one, and without a layout initOneTab puts a notice on the page and the grid stays
// hidden.
GridTabServices gGridTabs{
    [](frmTab& form, std::int16_t tab) { return form.sb_LayoutGridTab(tab); },
    [](frmTab& form, std::int16_t tab) { form.sb_StoreGridTab(tab); }};

// A static inside the function is built at the first call, so setPreferencesDialog may run during
// the start-up of another source file without meeting an unbuilt object.
PreferencesDialog& preferences() {
  static PreferencesDialog dialog;
  return dialog;
}

}  // namespace

GridTabServices& gridTabServices() { return gGridTabs; }

// The result decides whether Com_Units_Click closes and reopens the forms. Without an installed
// dialog the user gets a message and false comes back, so nothing is rebuilt.
bool showPreferences(std::int16_t tab) {
  if (preferences()) return preferences()(tab);
  platform::messageBox(kPreferencesNotBuilt, gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
  return false;
}

// Returns the dialog that was installed before, so a caller can put it back afterwards.
PreferencesDialog setPreferencesDialog(PreferencesDialog dialog) {
  return std::exchange(preferences(), std::move(dialog));
}

// Qt does not support exceptions that leave a slot, so they end here in a message box headed by
// the handler's name. What f did before it threw stays done; nothing is rolled back.
template <class F> void frmTab::guarded(const char* handler, F&& f) {
  try {
    f();
  } catch (const std::exception& error) {
    platform::messageBox(std::string(handler) + ": " + error.what(), gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
  } catch (...) {
    platform::messageBox(std::string(handler) + ": an unknown failure", gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
  }
}

// Just the message hook belongs to the object itself and is connected once. The visible controls
// come with each Form_Load and go with Form_Unload, which also detaches the hook from the window.
frmTab::frmTab(QWidget* parent) : controls::Form(parent) {
  setObjectName("frmTab");
  mhSizeLim = new controls::MessageHook(this);
  mhSizeLim->setObjectName("mhSizeLim");
  connect(mhSizeLim, &controls::MessageHook::Message, this,
          [this](std::int32_t msg, std::intptr_t w, std::intptr_t l) {
            guarded("mhSizeLim_Message", [&] { mhSizeLim_Message(msg, w, l); });
          });
}

frmTab::~frmTab() = default;

// Throws before a load and after an unload, when containers_ is empty. Handlers that can run then
// must test SSTab1 first.
UCInput* frmTab::UCInput1(std::int16_t tab) const {
  if (!containers_) throw std::logic_error("the form is not loaded");
  return (*containers_)(tab);
}

// Answers 0 on an unloaded form instead of throwing, so a loop over the containers simply does not
// run.
std::int16_t frmTab::UCInput1Count() const {
  return containers_ ? static_cast<std::int16_t>(containers_->Count()) : 0;
}

// The number comes from the form's own Tag, not from giCurrentTabForm, which moves on when another
// tabbed form is activated. A Tag without a number gives -1, which cannot be mistaken for the
// first form, 0.
std::int16_t frmTab::formNumber() const { return tagNumber(Tag).value_or(-1); }

// Finds the label by the object name that initOneTab gives it, so the two names must stay the
// same. Null means that the tab carries no notice.
QWidget* frmTab::gridNotice(std::int16_t tab) const {
  return UCInput1(tab)->page()->findChild<QLabel*>("gridNotice");
}

// A fresh copy of the strip's geometry in twips. Layout code has to call it again after a resize,
// since an earlier copy keeps the old size.
TabStrip frmTab::strip() const {
  TabStrip s;
  s.left = SSTab1->Left(), s.top = SSTab1->Top();
  s.width = SSTab1->Width(), s.height = SSTab1->Height();
  s.stripHeight = SSTab1->TabHeight();
  return s;
}

// ---- the controls of a load ----

void frmTab::buildControls() {
  // Positions and sizes here are twips: at 96 dots per inch a pixel is 15 of them, so 120 twips
  // are 8 pixels. Form_Load derives the form's minimum and opening size from the strip and button
  // sizes set here.
  SSTab1 = new controls::TabControl(this);
  SSTab1->setObjectName("SSTab1");
  SSTab1->Move(120, 120, 7815, 4215);
  SSTab1->Tabs(1);
  auto* first = new UCInput(this);
  first->setObjectName("UCInput1");
  first->Move(200, 220, 7650, 3690);
  containers_ = std::make_unique<controls::ControlArray<UCInput>>(first);
  first->setObjectName("UCInput1(0)");
  picPreview = new controls::PictureBox(this);
  picPreview->setObjectName("picPreview");
  picPreview->Move(840, 3600, 735, 855);
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new CommandButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->Move(left, 4440, 855, 375);
    return b;
  };
  NextButton = button("NextButton", "&Next", 3120);
  Applybutton = button("Applybutton", "&Apply", 4200);
  OKButton = button("OKButton", "&OK", 5160);
  CancelButton = button("CancelButton", "&Cancel", 6120);
  HelpButton = button("HelpButton", "&Help", 7080);
  CancelButton->Cancel(true);
  // The buttons take the indexes 2 to 6 in the order of the list, so reordering the list changes
  // the order in which the keyboard reaches them.
  int order = 2;
  for (CommandButton* b : {NextButton, Applybutton, OKButton, CancelButton, HelpButton})
    b->TabIndex(order++);
  lblUnitsCaption = new Label("Units:", this);
  lblUnitsCaption->setObjectName("lblUnitsCaption");
  // Wide enough for its caption in the forms' font, clear of Com_Units.
  lblUnitsCaption->Move(240, 4515, 465, 195);
  Com_Units = new Label(QString(), this);
  Com_Units->setObjectName("Com_Units");
  Com_Units->Move(720, 4515, 855, 255);

  connect(SSTab1, &controls::TabControl::Click, this,
          [this](int previous) { guarded("SSTab1_Click", [&] { SSTab1_Click(previous); }); });
  connect(SSTab1, &controls::TabControl::GotFocus, this,
          [this] { guarded("SSTab1_GotFocus", [&] { SSTab1_GotFocus(); }); });
  connect(SSTab1, &controls::TabControl::KeyDown, this, [this](int& k, int& s) {
    guarded("SSTab1_KeyDown", [&] { SSTab1_KeyDown(k, s); });
  });
  connect(SSTab1, &controls::TabControl::KeyPress, this, [this](int& a) { SSTab1_KeyPress(a); });
  connect(OKButton, &CommandButton::Click, this,
          [this] { guarded("OKButton_Click", [&] { OKButton_Click(); }); });
  connect(Applybutton, &CommandButton::Click, this,
          [this] { guarded("Applybutton_Click", [&] { Applybutton_Click(); }); });
  connect(CancelButton, &CommandButton::Click, this,
          [this] { guarded("CancelButton_Click", [&] { CancelButton_Click(); }); });
  connect(NextButton, &CommandButton::Click, this,
          [this] { guarded("NextButton_Click", [&] { NextButton_Click(); }); });
  connect(HelpButton, &CommandButton::Click, this,
          [this] { guarded("HelpButton_Click", [&] { HelpButton_Click(); }); });
  connect(Com_Units, &Label::Click, this,
          [this] { guarded("Com_Units_Click", [&] { Com_Units_Click(); }); });

  // One handler serves a whole control array: t is the container, that is the tab, and i the
  // element within it. These connections are made while the array holds just its first container;
  // Form_Load adds the others later.
  auto& c = *containers_;
  c.Connect(&UCInput::UCtxtEditChange, [this](int t, int i) {
    guarded("UCInput1_UCtxtEditChange", [&] { UCInput1_UCtxtEditChange(t, i); });
  });
  c.Connect(&UCInput::UCtxtEditGotFocus, [this](int t, int i) {
    guarded("UCInput1_UCtxtEditGotFocus", [&] { UCInput1_UCtxtEditGotFocus(t, i); });
  });
  c.Connect(&UCInput::UCtxtEditKeyDown, [this](int t, int i, int& k, int& s) {
    guarded("UCInput1_UCtxtEditKeyDown", [&] { UCInput1_UCtxtEditKeyDown(t, i, k, s); });
  });
  // The character travels by reference through both lambdas, so the handler can swallow a key by
  // setting it to 0. Passing a copy at either step would let refused characters through.
  c.Connect(&UCInput::UCtxtEditKeyPress, [this](int t, int i, int& a) {
    guarded("UCInput1_UCtxtEditKeyPress", [&] { UCInput1_UCtxtEditKeyPress(t, i, a); });
  });
  c.Connect(&UCInput::UCtxtEditLostFocus, [this](int t, int i) {
    guarded("UCInput1_UCtxtEditLostFocus", [&] { UCInput1_UCtxtEditLostFocus(t, i); });
  });
  c.Connect(&UCInput::UCcbxCheckClick, [this](int t, int i) {
    guarded("UCInput1_UCcbxCheckClick", [&] { UCInput1_UCcbxCheckClick(t, i); });
  });
  c.Connect(&UCInput::UCcbxCheckKeyDown, [this](int t, int i, int& k, int& s) {
    guarded("UCInput1_UCcbxCheckKeyDown", [&] { UCInput1_UCcbxCheckKeyDown(t, i, k, s); });
  });
  c.Connect(&UCInput::UCcmbEnumClick, [this](int t, int i) {
    guarded("UCInput1_UCcmbEnumClick", [&] { UCInput1_UCcmbEnumClick(t, i); });
  });
  c.Connect(&UCInput::UCcmbEnumGotFocus, [this](int t, int i) {
    guarded("UCInput1_UCcmbEnumGotFocus", [&] { UCInput1_UCcmbEnumGotFocus(t, i); });
  });
  c.Connect(&UCInput::UCcmbEnumKeyDown, [this](int t, int i, int& k, int& s) {
    guarded("UCInput1_UCcmbEnumKeyDown", [&] { UCInput1_UCcmbEnumKeyDown(t, i, k, s); });
  });
  c.Connect(&UCInput::UCSpread1Change, [this](int t, int col, int row) {
    guarded("UCInput1_UCSpread1Change", [&] { UCInput1_UCSpread1Change(t, col, row); });
  });
  c.Connect(&UCInput::UCSpread1Click, [this](int t, int col, int row) {
    guarded("UCInput1_UCSpread1Click", [&] { UCInput1_UCSpread1Click(t, col, row); });
  });
  c.Connect(&UCInput::UCSpread1GotFocus, [this](int t) {
    guarded("UCInput1_UCSpread1GotFocus", [&] { UCInput1_UCSpread1GotFocus(t); });
  });
  c.Connect(&UCInput::UCSpread1KeyDown, [this](int t, int& k, int& s) {
    guarded("UCInput1_UCSpread1KeyDown", [&] { UCInput1_UCSpread1KeyDown(t, k, s); });
  });
  c.Connect(&UCInput::UCSpread1KeyPress, [this](int t, int& a) {
    guarded("UCInput1_UCSpread1KeyPress", [&] { UCInput1_UCSpread1KeyPress(t, a); });
  });
  c.Connect(&UCInput::UCSpread1LeaveCell,
            [this](int t, int col, int row, int newCol, int newRow, bool& cancel) {
              guarded("UCInput1_UCSpread1LeaveCell",
                      [&] { UCInput1_UCSpread1LeaveCell(t, col, row, newCol, newRow, cancel); });
            });
  c.Connect(&UCInput::UCSpread1MouseDown, [this](int t, int& b, int& s, float& x, float& y) {
    guarded("UCInput1_UCSpread1MouseDown", [&] { UCInput1_UCSpread1MouseDown(t, b, s, x, y); });
  });
}

// The flag and the two buttons change together, so Apply and Cancel can be pressed just when there
// is something to store or drop. It reads the button pointers, so it may run only on a loaded
// form.
void frmTab::sb_SetFormChanged(bool value) {
  Applybutton->Enabled(value);
  CancelButton->Enabled(value);
  mbChanged = value;
}

// ---- load, activation, focus, unload ----

void frmTab::Form_Load() {
  // Raised by each load and each unload. A timer or a caller that kept the earlier number can tell
  // that the controls it knew are gone, even when the form has been loaded anew in the meantime.
  ++generation_;
  loadFailed_ = false;
  // The reference maps are keyed by control address. A control of this load may get the address of
  // one from an earlier load, and a leftover entry would then make the store take an edited
  // control for an untouched one.
  referenceText_.clear();
  referenceValue_.clear();
  gridReference_.clear();
  try {
    buildControls();
    const std::int16_t n = giCurrentTabForm;
    // Holds Form_Resize back while Width and Height are set further down, since it would otherwise
    // lay out a form that is still being filled.
    mbResizeEnabled = false;
    // With the sizes from buildControls the minimum is 7815 + 300 = 8115 twips wide and 4215 + 375
    // + 720 = 5310 high. The same sums give the opening size below, so a form opens at its minimum
    // and grows from there.
    mlMinWidth = SSTab1->Width() + 300;
    mlMinHeight = SSTab1->Height() + HelpButton->Height() + 720;
    mhSizeLim->hWnd(this);
    for (std::int32_t msg :
         {controls::WM_GETMINMAXINFO, controls::WM_ENTERSIZEMOVE, controls::WM_EXITSIZEMOVE})
      mhSizeLim->Subscribe(msg);
    gbFormsClosing = false;
    miGridHeadRows = 1;
    miGridLeadCols = 2;
    auto infos = fn_objTabInfo();
    if (n < 0 || n >= infos->Count())
      throw std::out_of_range("the databank holds no tabbed form " + std::to_string(n));
    const auto info = infos->Item(datamodel::IndexKey(long{n}));
    const std::int16_t tabs = info->iNumTabs;
    if (tabs < 1) throw std::out_of_range("tabbed form " + std::to_string(n) + " has no tab");
    // Tab 0 and its container exist since buildControls, so the loop starts at 1. The strip and
    // the container array grow together, which keeps the tab number usable as an index into both.
    for (std::int16_t i = 1; i < tabs; ++i) {
      SSTab1->Tabs(i + 1);
      containers_->Load(i);
    }
    // The containers are siblings of the strip, not its children, so they must lie above it or the
    // strip would cover them. SSTab1_Click lowers the strip for the same reason.
    for (std::int16_t i = 0; i < tabs; ++i) UCInput1(i)->raise();
    forms::sb_PlaceChildForm(*this);
    miTabOrder = -1;
    SSTab1->TabOrientation(giTabOrientation == 1 ? controls::ssTabOrientationBottom
                                                 : controls::ssTabOrientationTop);
    for (std::int16_t j = 0; j < tabs; ++j) {
      UCInput* c = UCInput1(j);
      if (auto top = containerTop(giTabOrientation, strip(), c->Height())) c->Top(twips(*top));
    }
    // Filling a box or choosing a list entry raises the same events as a user's edit. While this
    // flag is set those handlers leave the form unchanged.
    mbBuilding = true;
    controls::Screen::MousePointer(controls::vbHourglass);
    mbCancelled = false;
    MainForm().StatusCaption("Loading " + info->sTabFormCaption);
    // The first form has neither Next nor Apply and no units. While there are no streams its units
    // caption carries the notice to the user instead; otherwise the caption is hidden.
    if (n == 0) {
      if (giStreamCount == 0) {
        lblUnitsCaption->Caption("You must close this form before other input can be entered");
        lblUnitsCaption->adjustSize();
      } else {
        lblUnitsCaption->Visible(false);
      }
      NextButton->Visible(false);
      Applybutton->Visible(false);
      CancelButton->Enabled(false);
      Com_Units->Visible(false);
    }
    // From here on formNumber answers; until now it gave -1 on a first load. The store reads the
    // form number from this Tag and does nothing without one.
    Tag = std::to_string(n);
    Caption(info->sTabFormCaption);
    for (std::int16_t j = 0; j < tabs; ++j) {
      SSTab1->TabCaption(j, fn_objEachTabInfo()->Item(n, j)->sTabCaption);
      SSTab1->TabEnabled(j, true);
      UCInput1(j)->Visible(true);
    }
    sb_SetFormChanged(false);
    Width(SSTab1->Width() + 300);
    Height(SSTab1->Height() + HelpButton->Height() + 720);
    miLabelCount = miUnitCount = miTextCount = miComboCount = miCheckCount = 0;
    sb_InitTab();
    // sb_InitTab cleared the flag at its end. It is set again because choosing tab 0 can raise a
    // Click, and SSTab1_Click would then run a full tab change with a store instead of merely
    // swapping the containers.
    mbBuilding = true;
    SSTab1->Tab(0);
    shownTab_ = static_cast<std::int16_t>(SSTab1->Tab());
    // The strip shows one tab's container: the others, each visible while
    // it was built, are hidden behind it until their tab is chosen.
    for (std::int16_t j = 0; j < tabs; ++j)
      if (j != SSTab1->Tab()) UCInput1(j)->Visible(false);
    controls::Screen::MousePointer(controls::vbDefault);
    MainForm().StatusCaption("");
    mbBuilding = false;
    mbResizeEnabled = true;
    // Neither can be done on a form that is not yet on screen. The first activation takes up
    // focusPending_, and the first Form_Resize of the visible form takes up fitTabsPending_.
    focusPending_ = true;
    fitTabsPending_ = true;
  } catch (const std::exception& error) {
    // A half-built form writes nothing into the case: it is unloaded
    // without storing once this event is over.
    loadFailed_ = true;
    mbBuilding = false;
    controls::Screen::MousePointer(controls::vbDefault);
    MainForm().StatusCaption("");
    platform::messageBox(std::string("Form_Load: ") + error.what(), gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
    // The unload waits for the event loop because the caller is still inside the load. The number
    // kept here stops the timer from unloading a later, good load of the same form.
    const std::uint64_t gen = generation_;
    QTimer::singleShot(0, this, [this, gen] {
      if (Loaded() && generation_ == gen) Unload();
    });
  }
}

void frmTab::Form_Activate() {
  if (!SSTab1) return;
  guarded("Form_Activate", [&] {
    if (trimBlanks(Tag).empty()) Tag = std::to_string(giCurrentTabForm);
    giCurrentTabForm = formNumber();
    // The current tab is noted before the rules run, since they may hide it and the strip then
    // moves to a neighbour. Afterwards it is chosen again if it is still enabled and visible.
    const int t = SSTab1->Tab();
    std::int16_t form = giCurrentTabForm;
    if (auto& rules = specialEditServices().ApplyFormInputRules) rules(form);
    // The rules are outside code and may have unloaded the form.
    if (!SSTab1) return;
    if (t >= 0 && t < SSTab1->Tabs() && tabShown(t)) SSTab1->Tab(t);
    MainForm().TANLOMode(0);
    giSuppressWarningsCurrent = 2;
    // exchange reads and clears the flag in one step, so the focus is set at the first activation
    // after a load. Later activations leave it where the user had it.
    if (std::exchange(focusPending_, false)) {
      // After the frame's own handling of the activation, which gives the
      // keyboard to the window's first child (the tab strip).
      const std::uint64_t gen = generation_;
      QTimer::singleShot(0, this, [this, gen] {
        if (Loaded() && generation_ == gen && SSTab1 && isVisible())
          focusFirstControl(static_cast<std::int16_t>(SSTab1->Tab()));
      });
    }
  });
}

void frmTab::Form_Deactivate() { giSuppressWarningsCurrent = 0; }

// The tab the edits belong to. During a tab change the strip can already name the new tab while
// the old one's controls are still shown: going from 1 to 2, Tab() says 2 and shownTab_ still 1
// until SSTab1_Click runs. Storing by Tab() would read the wrong container.
std::int16_t frmTab::editedTab() const {
  return shownTab_ >= 0 && shownTab_ < SSTab1->Tabs() ? shownTab_
                                                      : static_cast<std::int16_t>(SSTab1->Tab());
}

void frmTab::Form_LostFocus() {
  // The text under the cursor is checked first, because the check may put the old text back or
  // change it, and the store must read the result. That check can open a message box or run a
  // follow-up, so SSTab1 is tested again before the store.
  if (!SSTab1 || loadFailed_) return;
  guarded("Form_LostFocus", [&] {
    settleFocusedText();
    if (SSTab1 && mbChanged) sb_StoreTheTabValues(editedTab());
  });
}

void frmTab::frmTabLostFocus() { Form_LostFocus(); }

void frmTab::Form_Unload(int& Cancel) {
  (void)Cancel;  // closing is never refused
  if (SSTab1 && !loadFailed_) {
    guarded("Form_Unload", [&] {
      const bool first = formNumber() == 0;
      const std::int16_t tab = static_cast<std::int16_t>(SSTab1->Tab());
      settleFocusedText();
      // The first form is stored from its first tab even without an edit while there are no
      // streams, unless the forms are being closed: that store is what makes the case exist. Any
      // other form needs an edit and no Cancel.
      const bool store = (first && tab == 0 && giStreamCount == 0 && !gbFormsClosing) ||
                         (!mbCancelled && mbChanged);
      if (store) {
        SetInputChanged(true);
        // Taken before the store, whose follow-ups can reload the form; the step to the next form
        // is then left out. goToNextForm has to run here, before the controls are dropped below,
        // because it stores and reads the strip.
        const std::uint64_t gen = generation_;
        sb_StoreTheTabValues(tab);
        if (generation_ == gen && first && !forms::gbManagingForms && !gbClosingAllForms) {
          // The Case form stored: the case exists, and its input goes on
          // with the next form (not the Case form's own next tab, which
          // closes with it).
          if (!gbCommandsEnabled) {
            sb_EnableMainCommands();
            gbCommandsEnabled = true;
          }
          goToNextForm();
        }
      }
    });
  }
  MainForm().StatusCaption("");
  // Nor does the position of its item stay in the status panel.
  MainForm().ItemCaption("");
  // The controls of this load leave with it.
  ++generation_;
  containers_.reset();
  referenceText_.clear();
  referenceValue_.clear();
  // A null SSTab1 is the mark of an unloaded form. Event handlers, returning callers and
  // FrmTabView all test it, so it must be cleared with the other pointers and not be used as a
  // mere shortcut to the control.
  SSTab1 = nullptr;
  picPreview = nullptr;
  NextButton = Applybutton = OKButton = CancelButton = HelpButton = nullptr;
  lblUnitsCaption = Com_Units = nullptr;
  mhSizeLim->hWnd(nullptr);
}

// ---- the build ----

void frmTab::sb_InitTab() {
  sb_SetFormChanged(false);
  mbBuilding = true;
  picPreview->Visible(false);
  // Both run across the tabs of the form: shown counts the entries placed so far, so that the
  // first one makes its container visible, and one LabelLayout serves the whole build.
  int shown = 0;
  LabelLayout layout;
  for (std::int16_t tab = 0; tab < SSTab1->Tabs(); ++tab) initOneTab(tab, shown, layout);
  unitsCaptionFor(0, true);
  mbBuilding = false;
}

// Fills one tab from its walk. Tabs after the first start disabled, except on form 0, and are
// enabled again once an entry or a grid row turns up. A tab with nothing to offer in the present
// modes therefore stays disabled, and Next passes it by.
void frmTab::initOneTab(std::int16_t tab, int& shown, LabelLayout& layout) {
  const std::int16_t n = giCurrentTabForm;
  UCInput* c = UCInput1(tab);
  c->TabIndex(tab);
  const auto info = fn_objEachTabInfo()->Item(n, tab);
  info->bisUnitsColVisible = false;
  if (n != 0 && tab != 0) {
    SSTab1->TabEnabled(tab, false);
    c->Visible(false);
  }
  c->UC_Spread1()->setVisible(false);
  // The grid takes the focus from a click or from code, not from the Tab key.
  c->UC_Spread1()->setFocusPolicy(Qt::ClickFocus);
  // These counters number the next element of each kind within the container, so they start again
  // at 0 for each tab.
  miLabelCount = miCheckCount = miComboCount = miTextCount = miUnitCount = 0;
  labelLayout_ = &layout;
  const TabWalk walk = walkControlTab(n, tab, giCalcMode, giBasicMode, programValueReader());
  if (!walk.error.empty()) {
    platform::messageBox(Caption() + ", tab \"" + trimBlanks(info->sTabCaption) +
                             "\": " + walk.error + " The tab gets no controls.",
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  if (isControlTab(walk.tabType)) {
    // Controls are created in walk order, one running number per kind. The store walks the tab
    // again and finds the controls by slot.element, so the order here and the numbering of the
    // walk must agree, or values would be stored under other items.
    for (const Slot& slot : walk.entries) {
      SSTab1->TabEnabled(tab, true);
      if (++shown == 1) c->Visible(true);
      auto& label = *static_cast<Label*>(c->LoadElement(UCInput::Kind::Label, miLabelCount));
      sb_PutLabel(label, slot.item, tab);
      std::string text = slot.text;
      // A "*" in the data set stands for a value not given, and the box shows it as empty. The
      // store then sees an untouched empty box and leaves the "*" alone.
      if (trimBlanks(text) == "*") text.clear();
      switch (slot.kind) {
      case ControlKind::Check:
        sb_PutCheckBox(*static_cast<CheckBox*>(c->LoadElement(UCInput::Kind::Check, miCheckCount)),
                       label, slot.item, slot.intVal);
        break;
      case ControlKind::Combo:
        sb_PutCombo(*static_cast<ComboBox*>(c->LoadElement(UCInput::Kind::Combo, miComboCount)),
                    label, slot.item, slot.intVal);
        break;
      case ControlKind::Text:
        sb_PutText(*static_cast<TextBox*>(c->LoadElement(UCInput::Kind::Text, miTextCount)), label,
                   slot.dataType, nullptr, slot.item, text);
        break;
      case ControlKind::None: break;
      }
      // Raised after the slot is done, because sb_PutLabel takes the label's place from it. An
      // entry without an input control still uses up a place.
      ++miLabelCount;
    }
  } else if (isGridTab(walk.tabType)) {
    bool rows = false;
    if (gridTabServices().layout) {
      rows = gridTabServices().layout(*this, tab);
    } else {
      auto* notice = new QLabel(QString::fromUtf8(kGridNotBuilt), c->page());
      notice->setObjectName("gridNotice");
      notice->move(controls::Screen::toPixelsX(120), controls::Screen::toPixelsY(120));
      notice->adjustSize();
      notice->show();
      // The tab is offered as its item rows would offer it.
      const int last = std::min<int>(info->iEndItem, fn_objItems()->Count() - 1);
      // Both ends are clamped to the item table, so itemAt cannot throw here; a range that lies
      // outside the table gives no turn and leaves the tab as it was.
      for (int i = std::max<int>(info->iStartItem, 0); i <= last; ++i)
        if (isOffered(*itemAt(static_cast<std::int16_t>(i)), giCalcMode, giBasicMode)) rows = true;
    }
    if (rows) {
      SSTab1->TabEnabled(tab, true);
      c->Visible(true);
    }
  }
  endOfTab(tab, walk.tabType);
  labelLayout_ = nullptr;
  c->fitPage();
}

void frmTab::endOfTab(std::int16_t tab, std::int16_t t) {
  const std::int16_t n = giCurrentTabForm;
  if (t == 5 || t == 7 || t == 8) sb_SpecialInitHook(n);
  const Rect now{static_cast<double>(picPreview->Left()), static_cast<double>(picPreview->Top()),
                 static_cast<double>(picPreview->Width()),
                 static_cast<double>(picPreview->Height())};
  // The height of a capital M in the picture's own font, turned from pixels into twips, the unit
  // of the other measures passed to the placement.
  const double mHeight =
      controls::Screen::toTwipsY(QFontMetrics(picPreview->font()).boundingRect("M").height());
  const PreviewPlacement p = previewAtEndOfTab(t, tab, giTabOrientation, strip(), now, mHeight);
  if (!(p.picture == now))
    picPreview->Move(twips(p.picture.left), twips(p.picture.top), twips(p.picture.width),
                     twips(p.picture.height));
  if (p.show) picPreview->Visible(true);
  if (p.bringToFront) picPreview->raise();
  if (p.tabHook) sb_SpecialTabHook(n, tab, 0, 0);
  controls::Spreadsheet* grid = UCInput1(tab)->UC_Spread1();
  // The placement alone does not show the grid: without a layout service it has no content, and it
  // would cover the notice that initOneTab put there.
  if (p.gridShown && gridTabServices().layout) {
    grid->setVisible(true);
    grid->ReDraw(true);
    grid->ScrollBarExtMode(true);
  }
  grid->AutoSize(true);
}

// Finds the caption in steps: the tab's first item gives a record, that record gives the record of
// its unit set, and the number read there is added to the enumeration base of the item. The last
// step relies on giItemIndex naming that item after sb_getInputValue.
void frmTab::unitsCaptionFor(std::int16_t tab, bool atBuild) {
  const std::int16_t n = giCurrentTabForm;
  const auto info = fn_objEachTabInfo()->Item(n, tab);
  std::optional<std::int16_t> record;
  auto items = fn_objItems();
  if (info->iStartItem >= 0 && info->iStartItem < items->Count())
    record = unitsRecordFor(items->Item(info->iStartItem)->iInpRecNum);
  if (!record) {
    // A block from record 900 has no unit-set record: the build leaves the
    // caption empty, a tab change leaves it as it was.
    if (atBuild) Com_Units->Caption("");
    return;
  }
  datamodel::ItemDataType value;
  std::int16_t type = -1;
  try {
    sb_getInputValue(*record, 2, 0, 0, value, type);
  } catch (const std::exception&) {
    type = -1;  // a unit set that names no entry: no caption
  }
  std::string caption;
  if (type >= 0 && giItemIndex >= 0 && giItemIndex < items->Count())
    if (auto entry = enumAt(items->Item(giItemIndex)->iEnumIndex + value.iIntVal()))
      caption = trimBlanks(entry->sDisplayVal);
  miUnitSet = unitSetOfRecord(items->Item(info->iStartItem)->iInpRecNum);
  // The flag is raised just around the caption change. A build gets its earlier value back and
  // goes on; after a tab change it ends as false, so edits count again.
  const bool building = mbBuilding;
  mbBuilding = true;
  Com_Units->Caption(caption);
  mbBuilding = atBuild ? building : false;
}

// The qualified call gives the label's height in pixels, while Height() gives twips. A label of 26
// pixels has a pitch of 33.8, rounded up to 34, which is 510 twips at 15 to the pixel.
int labelRowPitch(const controls::Label& label) {
  return controls::Screen::toTwipsY(static_cast<int>(std::ceil(1.3 * label.QLabel::height())));
}

// One row plus half of the gap between rows. The label of 26 pixels is 390 twips high with a pitch
// of 510, so it may grow to 510 + 60 = 570.
int labelGrowLimit(const controls::Label& label) {
  const int rowPitch = labelRowPitch(label);
  return rowPitch + (rowPitch - label.Height()) / 2;
}

// Places the label and marks a required item with "* " on both label and tab. The tab's caption is
// made from the table's text each time, not from the caption shown, so several required items on a
// tab still give one star.
void frmTab::sb_PutLabel(Label& lblItem, std::int16_t iItem, std::int16_t iTab) {
  const auto item = itemAt(iItem);
  const std::int16_t n = giCurrentTabForm;
  LabelLayout fallback;
  LabelLayout& layout = labelLayout_ ? *labelLayout_ : fallback;
  const auto cell = layout.place(n, miLabelCount, item->iInpSize, lblItem.Height(), strip());
  lblItem.Top(twips(cell.top));
  lblItem.Left(twips(cell.left));
  if (isRequired(item->iReqStatus, giCalcMode)) {
    lblItem.Caption("* " + trimBlanks(item->sLabel));
    SSTab1->TabCaption(iTab, "* " + fn_objEachTabInfo()->Item(n, iTab)->sTabCaption);
  } else {
    lblItem.Caption(trimBlanks(item->sLabel));
  }
  // A caption its two lines do not hold (at 8 points, the smallest text the
  // forms draw) takes a third line, centred on its row: the rows stand 1.3
  // label heights apart, and a third line of 8-point text reaches at most a
  // fifth of a label height into the gap above and below, where a
  // neighbour's caption of two lines leaves room.
  lblItem.GrowToCaption(labelGrowLimit(lblItem));
  lblItem.Visible(true);
}

namespace {

// The place is worked out from the label's position and size, so the label must have been through
// sb_PutLabel first.
template <class C> void placeBeside(C& control, const Label& label) {
  control.Top(twips(controlTop(label.Top(), label.Height(), control.Height())));
  control.Left(twips(controlLeft(label.Left(), label.Width())));
}

}  // namespace

void frmTab::sb_PutCheckBox(CheckBox& ctlCheck, Label& lblItem, std::int16_t iItem,
                            std::int16_t iValue) {
  placeBeside(ctlCheck, lblItem);
  ctlCheck.Visible(true);
  ctlCheck.Tag = std::to_string(iItem);
  // A number other than 1 or 2 shows as unticked. The reference is read back from the box, not
  // taken from iValue, so a data set value such as 7 is not replaced by 0 unless the user clicks
  // the box.
  ctlCheck.Value(iValue == 1 || iValue == 2 ? iValue : 0);
  referenceValue_[&ctlCheck] = ctlCheck.Value();
  ctlCheck.TabIndex(++miTabOrder);
  ++miCheckCount;
}

void frmTab::sb_PutCombo(ComboBox& ctlCombo, Label& lblItem, std::int16_t iItem,
                         std::int16_t iListIndex) {
  placeBeside(ctlCombo, lblItem);
  ctlCombo.Visible(true);
  ctlCombo.Tag = std::to_string(iItem);
  const auto item = itemAt(iItem);
  // Entries are added in table order, so a list position is the offset from iEnumIndex: with a
  // base of 40, position 2 is entry 42. The store turns the position back in the same way, so the
  // list must not be sorted.
  for (int i = 0; i < item->iEnumCount; ++i)
    if (auto entry = enumAt(item->iEnumIndex + i)) ctlCombo.AddItem(trimBlanks(entry->sDisplayVal));
  controls::sb_SetComboDropWidth(ctlCombo);
  // The closed box shows its longest entry whole, widening as far as the
  // next column of labels.
  {
    // The strip is split into two columns of labels. At a width of 7815 the middle is 3907.5: a
    // box at 2000 may be 1907 wide, one at 5900 may reach the right edge and be 1915 wide.
    const double column = strip().width / 2;
    const double room = ctlCombo.Left() < column ? column - ctlCombo.Left()
                                                 : strip().width - ctlCombo.Left();
    ctlCombo.FitEntries(static_cast<int>(room));
  }
  if (iListIndex >= 0 && iListIndex < ctlCombo.ListCount()) {
    ctlCombo.ListIndex(iListIndex);
  } else {
    // A number that names no entry (a deck's) shows no entry, the number as
    // the placeholder; the store keeps it.
    ctlCombo.ListIndex(-1);
    ctlCombo.setPlaceholderText(QString::number(iListIndex));
  }
  // For a number without an entry the reference is -1, the same as the box, so the store passes it
  // over until the user picks an entry.
  referenceValue_[&ctlCombo] = ctlCombo.ListIndex();
  ctlCombo.TabIndex(++miTabOrder);
  ++miComboCount;
}

void frmTab::sb_PutText(TextBox& ctlText, Label& lblItem, std::int16_t iInputType,
                        Label* lblUnit, std::int16_t iItem, const std::string& vValue) {
  placeBeside(ctlText, lblItem);
  ctlText.Visible(true);
  ctlText.Tag = std::to_string(iItem);
  const auto item = itemAt(iItem);
  ctlText.Width(isWideItem(item->iInpSize) ? static_cast<int>(kWideTextWidth)
                                           : static_cast<int>(kNarrowTextWidth));
  std::string shown = trimBlanks(vValue);
  ctlText.TabIndex(++miTabOrder);
  ++miTextCount;
  if (iInputType == 1 || iInputType == 2) shown = displayNumberText(vValue);
  // Typed and pasted text alike are held to the item's width; a longer
  // text the data set holds is shown whole.
  if (iInputType != 2 && item->iInpSize > 0)
    ctlText.MaxLength(std::max<int>(item->iInpSize, static_cast<int>(characterCount(shown))));
  ctlText.Text(shown);
  // The reference is the text as shown, not as stored. A number that displayNumberText shortened
  // for the box therefore compares as untouched, and the data set keeps its own digits.
  referenceText_[&ctlText] = shown;
  if (iInputType != 1 && iInputType != 2) return;
  std::string units;
  try {
    units = trimBlanks(GetUnitsText(unitSetOfRecord(item->iInpRecNum), item->iUnits));
  } catch (const std::out_of_range&) {
    units.clear();  // no units text for a quantity outside the table
  }
  // Without a units text no label is made and miUnitCount stays as it is. Unit labels thus have
  // their own numbering, which need not match that of the text boxes; the shared item number in
  // the Tag ties the two together.
  if (units.empty()) return;
  Label* unit = lblUnit;
  // Without a label from the caller one is loaded from the container that holds the box. The box
  // sits on a page inside that container, so the search climbs the parents until it meets a
  // UCInput.
  if (!unit) {
    QWidget* w = ctlText.parentWidget();
    while (w && !qobject_cast<UCInput*>(w)) w = w->parentWidget();
    if (!w) return;
    unit = static_cast<Label*>(
        static_cast<UCInput*>(w)->LoadElement(UCInput::Kind::Unit, miUnitCount));
  }
  unit->Top(ctlText.Top());
  unit->Left(ctlText.Left() + ctlText.Width() + static_cast<int>(kUnitGap));
  unit->Visible(true);
  unit->Tag = std::to_string(iItem);
  unit->Caption(units);
  ++miUnitCount;
}

// ---- the store ----

void frmTab::sb_StoreTheTabValues(std::int16_t iTab) {
  if (!SSTab1) return;
  const auto number = tagNumber(Tag);
  if (!number) return;
  const std::int16_t n = *number;
  // The modes decide which items the walk lists. They are read before settleFocusedText, whose
  // follow-ups are outside code, so the walk below uses the modes in force when the store was
  // asked for.
  const std::int16_t basic = giBasicMode;
  const std::int16_t mode = giCalcMode;
  settleFocusedText();
  if (!SSTab1) return;
  // An unchanged form is not stored, except for tab 0 while there are no streams, where the values
  // on show must reach the data set for the first time.
  if (!((iTab == 0 && giStreamCount == 0) || mbChanged)) return;
  // Cleared before any value is written: a follow-up can lead back into this method, and that
  // nested call should find no change to store. SetInputChanged records the change for the program
  // as a whole.
  sb_SetFormChanged(false);
  SetInputChanged(true);
  const auto type = tabTypeOf(n, iTab);
  if (!type) return;
  if (isGridTab(*type)) {
    if (gridTabServices().store) gridTabServices().store(*this, iTab);
    return;
  }
  if (!isControlTab(*type)) return;
  // The walk is made afresh, so each slot holds what the data set says now. A pending value starts
  // as a copy of it, and the part an edit does not touch is written back as it was.
  const TabWalk walk = walkControlTab(n, iTab, mode, basic, programValueReader());
  if (!walk.error.empty()) throw std::out_of_range(walk.error);
  UCInput* c = UCInput1(iTab);
  // Every control is read first: a special item's follow-up may rebuild
  // the forms, this one included, before the later items are stored.
  struct Pending {
    const Slot* slot;
    datamodel::ItemDataType value;
  };
  std::vector<Pending> pending;
  for (const Slot& slot : walk.entries) {
    if (slot.kind == ControlKind::None) continue;
    Pending p{&slot, {}};
    datamodel::ItemDataType& v = p.value;
    v.sStrVal(slot.text);
    v.iIntVal(slot.intVal);
    v.fFloatVal(slot.floatVal);
    const auto item = itemAt(slot.item);
    // A control left as it was built or last stored leaves the value the
    // data set holds, number and text.
    if (slot.kind == ControlKind::Check) {
      CheckBox* check = c->UC_cbx_Check(slot.element);
      const auto ref = referenceValue_.find(check);
      if (ref != referenceValue_.end() && ref->second == check->Value()) continue;
      v.iIntVal(static_cast<std::int16_t>(check->Value()));
      // The new state becomes the reference, so a second Apply without an edit writes nothing for
      // this control.
      referenceValue_[check] = check->Value();
    } else if (slot.kind == ControlKind::Combo) {
      ComboBox* combo = c->UC_cmb_Enum(slot.element);
      const int index = combo->ListIndex();
      const auto ref = referenceValue_.find(combo);
      if (ref != referenceValue_.end() && ref->second == index) continue;
      const auto entry = index >= 0 ? enumAt(item->iEnumIndex + index) : nullptr;
      // A list without a selection leaves the value the data set holds.
      if (!entry) continue;
      v.iIntVal(static_cast<std::int16_t>(index));
      v.sStrVal(entry->sStoredVal);
      referenceValue_[combo] = index;
    } else {
      TextBox* box = c->UC_txt_Edit(slot.element);
      const std::string text = box->Text();
      const auto ref = referenceText_.find(box);
      if (ref != referenceText_.end() && ref->second == text) continue;
      {
        const std::string trimmed = trimBlanks(text);
        if (slot.dataType == 1) {
          v.sStrVal(text);
          // A blank or "*" is a valid entry meaning no value: the text is stored and the number
          // beside it stays as it was. Only other texts are read as numbers.
          if (!trimmed.empty() && trimmed != "*") {
            if (auto i = leadingInteger(text)) {
              v.iIntVal(*i);
            } else {
              // Beyond 16 bits: the value the data set holds stays.
              v.sStrVal(slot.text);
            }
          }
        } else if (slot.dataType == 2) {
          v.sStrVal(text);
          if (!trimmed.empty() && trimmed != "*") {
            try {
              v.fFloatVal(CIntlSafeSng(text));
            } catch (const std::exception&) {
              v.sStrVal(slot.text);
            }
          }
        } else {
          v.sStrVal(text);
        }
        referenceText_[box] = text;
      }
    }
    pending.push_back(std::move(p));
  }
  // The second pass uses no controls, since a follow-up may already have destroyed them. The slot
  // pointers lead into walk.entries, so walk has to stay alive and unaltered until the loop is
  // over.
  for (Pending& p : pending) {
    const auto item = itemAt(p.slot->item);
    std::int16_t dataType = p.slot->dataType;
    sb_PutInputValue(item->iInpRecNum, item->iItemNumber, 0, 0, p.value, dataType);
    // The follow-up runs after its item has been written, so it finds the new value in the data
    // set; items later in the list are written after it.
    if (item->iItemSpecialEdit >= 2) fn_iSpecialEdit(*item, p.value);
  }
  // The caption names the case the main window holds open (the case file
  // of the command line or of the last run may be another).
  const std::string open = MainForm().CaseFilePath();
  // Both separators count, so "C:\cases\a.dat" and "/cases/a.dat" each give "a.dat". A path
  // without one is shown as it is.
  const auto slash = open.find_last_of("/\\");
  sb_SetMainCaption(slash == std::string::npos ? open : open.substr(slash + 1), "");
}

// ---- the tab change ----

void frmTab::SSTab1_Click(int PreviousTab) {
  if (!SSTab1) return;
  for (std::int16_t i = 0; i < SSTab1->Tabs(); ++i) UCInput1(i)->Visible(i == SSTab1->Tab());
  shownTab_ = static_cast<std::int16_t>(SSTab1->Tab());
  SSTab1->lower();
  // A click raised by the build has swapped the containers and needs nothing more. The flag is
  // cleared here as well, so the next click runs the full change.
  if (mbBuilding) {
    mbBuilding = false;
    return;
  }
  const std::uint64_t gen = generation_;
  // The tab being left is stored, from its own container, which is hidden by now but still holds
  // its controls. The store is made just while this form is the program's current one.
  if (formNumber() == giCurrentTabForm) sb_StoreTheTabValues(static_cast<std::int16_t>(PreviousTab));
  if (generation_ != gen || !SSTab1) return;
  giCurrentTabForm = formNumber();
  const std::int16_t n = giCurrentTabForm;
  const auto tab = static_cast<std::int16_t>(SSTab1->Tab());
  unitsCaptionFor(tab, false);
  UCInput* c = UCInput1(tab);
  const auto type = tabTypeOf(n, tab);
  const std::int16_t t = type.value_or(0);
  controls::Spreadsheet* grid = c->UC_Spread1();
  // A grid tab without a layout service is treated like a control tab here, so that its notice
  // stays in sight.
  if (isControlTab(t) || !gridTabServices().layout) {
    grid->setVisible(false);
  } else {
    // The units column shows, the first value cell of the first item row is
    // active.
    grid->setVisible(true);
    grid->ReDraw(false);
    grid->Col = 2;
    grid->ColHidden(false);
    grid->ColWidth(2, 8);
    // With one head row and two leading columns, as Form_Load sets them, this is row 2, column 3.
    grid->Row = miGridHeadRows + 1, grid->Col = miGridLeadCols + 1;
    grid->Action(controls::ActionActiveCell);
    grid->ReDraw(true);
  }
  grid->AutoSize(true);
  // Types 4 and 5 have an upright picture, twice as high as wide. From type 6 on the hook draws at
  // the present size, and type 8 puts the picture at the bottom: a strip of 4215 and a picture of
  // 855 give a top of 3060. Types 1 and 3 leave the picture as it was.
  if (t == 4 || t == 5) {
    picPreview->Height(2 * picPreview->Width());
    sb_SpecialTabHook(n, tab, 0, 0);
    picPreview->Visible(true);
  } else if (t >= 6) {
    sb_SpecialTabHook(n, tab, 0, 0);
    picPreview->Visible(true);
    if (t == 8) picPreview->Top(SSTab1->Height() - picPreview->Height() - 300);
  } else if (t == 0 || t == 2) {
    picPreview->Visible(false);
  }
  // Comes after the picture has been placed, because the room for the container depends on whether
  // the picture shows and where it starts.
  sb_SizeTabContainer();
  if (isVisible() && !fitTabsPending_) growToShowTab();
  MainForm().ItemCaption("");
  // The focus: the first enabled control of the tab's offered items.
  if (isVisible() && type) focusFirstControl(tab);
  // Program follow-ups.
  auto items = fn_objItems();
  // On form 1, tab 1, the follow-up of item 75 runs at each visit with the value the data set
  // holds now, not just after an edit. It may unload the form, hence the test before raise.
  // Returning here keeps the bundle display below open.
  if (items->Count() > 75 && items->Item(75)->iItemSpecialEdit >= 2 && n == 1 && tab == 1) {
    const auto item = items->Item(75);
    datamodel::ItemDataType value;
    std::int16_t dataType = -1;
    sb_getInputValue(item->iInpRecNum, item->iItemNumber, 0, 0, value, dataType);
    fn_iSpecialEdit(*item, value);
    if (SSTab1) raise();
    return;
  }
  // On the other tabs an open bundle display is closed. Unloading may change the list being
  // walked, so the loop ends at the first match.
  for (int i = 0; i < controls::Forms::Count(); ++i) {
    QWidget* w = controls::Forms::Item(i);
    if (w && w->objectName() == "frmBundleDisplay") {
      if (auto* f = dynamic_cast<controls::FormLifeCycle*>(w)) f->Unload();
      break;
    }
  }
}

// Takes the first control in walk order that exists and is enabled. An element number the
// container does not have counts as no control, so a walk that lists more than was built moves on
// instead of failing.
void frmTab::focusFirstControl(std::int16_t tab) {
  const std::int16_t n = formNumber();
  const auto type = tabTypeOf(n, tab);
  if (!type) return;
  const std::int16_t t = *type;
  UCInput* c = UCInput1(tab);
  if (isGridTab(t)) {
    if (c->UC_Spread1()->isVisible()) c->UC_Spread1()->setFocus(Qt::OtherFocusReason);
  } else if (isControlTab(t)) {
    const TabWalk walk = walkControlTab(n, tab, giCalcMode, giBasicMode, programValueReader());
    for (const Slot& slot : walk.entries) {
      QWidget* w = nullptr;
      try {
        if (slot.kind == ControlKind::Check) w = c->UC_cbx_Check(slot.element);
        else if (slot.kind == ControlKind::Text) w = c->UC_txt_Edit(slot.element);
        else if (slot.kind == ControlKind::Combo) w = c->UC_cmb_Enum(slot.element);
      } catch (const std::out_of_range&) {
        w = nullptr;
      }
      if (w && w->isEnabled()) {
        w->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
}

void frmTab::SSTab1_GotFocus() {
  if (!SSTab1) return;
  // Edits made before the focus reached the strip are stored, not dropped:
  // those of the tab whose controls were shown, which a change of tab that
  // moves the focus to the strip has not yet left.
  if (mbChanged) sb_StoreTheTabValues(editedTab());
  // The store returns early in several cases, and it may also unload the form; the flag is
  // therefore cleared here once more, and just if the controls still exist.
  if (SSTab1) sb_SetFormChanged(false);
}

void frmTab::SSTab1_KeyDown(int& KeyCode, int& Shift) {
  (void)Shift;
  // 112 is the virtual key code of F1. The strip has no item of its own, so the help page comes
  // from the record of the tab shown, and a record number outside the table shows none.
  if (KeyCode != 112 || !SSTab1) return;
  const std::int16_t n = giCurrentTabForm;
  const auto info = fn_objEachTabInfo()->Item(n, static_cast<std::int16_t>(SSTab1->Tab()));
  auto records = fn_objRecords();
  if (info->iRecordNumber >= 0 && info->iRecordNumber < records->Count())
    forms::sb_ShowHelp(records->Item(info->iRecordNumber)->iHelpIndex);
}

void frmTab::SSTab1_KeyPress(int& KeyAscii) { (void)KeyAscii; }

void frmTab::sb_SizeTabContainer() {
  if (!SSTab1) return;
  const ContainerSize s = sizeTabContainer(strip(), picPreview->Visible(), picPreview->Top());
  UCInput* c = UCInput1(static_cast<std::int16_t>(SSTab1->Tab()));
  c->Height(twips(s.containerHeight));
  c->Width(twips(s.containerWidth));
  // The grid shows as many columns and rows as fit its limits, at least one.
  controls::Spreadsheet* grid = c->UC_Spread1();
  // With AutoSize on, the grid's pixel size follows its visible counts, so the loops start from
  // the full grid and drop one at a time. Six columns of 100 pixels against a limit of 450 end at
  // four. The test for more than 1 ends the loop when even a single column is too wide.
  if (grid->AutoSize()) {
    const int widthLimit = controls::Screen::toPixelsX(twips(s.widthLimit));
    const int heightLimit = controls::Screen::toPixelsY(twips(s.heightLimit));
    grid->VisibleCols(grid->MaxCols());
    while (grid->width() > widthLimit && grid->VisibleCols() > 1)
      grid->VisibleCols(grid->VisibleCols() - 1);
    grid->VisibleRows(grid->MaxRows());
    while (grid->height() > heightLimit && grid->VisibleRows() > 1)
      grid->VisibleRows(grid->VisibleRows() - 1);
  }
  c->fitPage();
}

// ---- buttons, units caption, keys ----

void frmTab::OKButton_Click() {
  // There is no store here: the unload itself checks the focused text and stores the changes in
  // Form_Unload.
  if (SSTab1) Unload();
}

void frmTab::Applybutton_Click() {
  if (!SSTab1) return;
  const auto t = static_cast<std::int16_t>(SSTab1->Tab());
  // The store clears mbChanged, so the program's own mark is set first.
  if (mbChanged) SetInputChanged(true);
  const std::uint64_t gen = generation_;
  sb_StoreTheTabValues(t);
  if (generation_ != gen || !SSTab1) return;
  const std::int16_t n = formNumber();
  // A tab without a known type counts as 1, which leaves the picture untouched. For the picture
  // types the hook runs again, since the values it draws from may just have been stored.
  const std::int16_t k = tabTypeOf(n, t).value_or(1);
  if (k == 4 || k == 5) {
    picPreview->Height(2 * picPreview->Width());
    sb_SpecialTabHook(n, t, 0, 0);
    picPreview->Visible(true);
  } else if (k >= 6) {
    sb_SpecialTabHook(n, t, 0, 0);
    picPreview->Visible(true);
  } else if (k == 0 || k == 2) {
    picPreview->Visible(false);
  }
}

void frmTab::CancelButton_Click() {
  if (!SSTab1) return;
  // Must be set before the unload, because both Form_Unload and typedValueCheck look at it: the
  // edits are dropped and the text in the focused box is not checked.
  mbCancelled = true;
  Unload();
  bool diagram = false;
  // The other windows are known by their titles, so these texts must match the captions of the
  // forms. If one of the three is open the exchanger diagram is shown again.
  for (int i = 1; i < controls::Forms::Count(); ++i) {
    const std::string caption = controls::Forms::Item(i)->windowTitle().toStdString();
    if (caption == "Fired Heater System" || caption == "Firebox Layout" ||
        caption == "Convection Bank Layout")
      diagram = true;
  }
  if (diagram) sb_ShowExchDiagram();
}

// Two separate things can take a tab out: initOneTab disables one without offered items, and the
// input rules hide one through FrmTabView. Next and the activation need both tests.
bool frmTab::tabShown(int t) const {
  return SSTab1 && SSTab1->TabEnabled(t) && SSTab1->TabVisible(t);
}

void frmTab::NextButton_Click() {
  if (!SSTab1) return;
  giCurrentTabForm = formNumber();
  int t = SSTab1->Tab();
  const auto info = fn_objTabInfo()->Item(datamodel::IndexKey(long{giCurrentTabForm}));
  // Passes over tabs that are disabled or hidden: from tab 1 with tab 2 disabled it goes to 3.
  // Choosing the tab raises SSTab1_Click, which stores the one being left. The count is held to
  // both the table and the strip.
  while (t < info->iNumTabs - 1 && t < SSTab1->Tabs() - 1) {
    ++t;
    if (tabShown(t)) {
      SSTab1->Tab(t);
      return;
    }
  }
  goToNextForm();
}

void frmTab::goToNextForm() {
  // Reached from Next and from Form_Unload, which calls it while the controls still exist. It
  // stores through Applybutton_Click, then looks for the next form whose menu entry is enabled.
  if (!SSTab1) return;
  giCurrentTabForm = formNumber();
  const bool fromFirst = formNumber() == 0;
  const std::uint64_t gen = generation_;
  Applybutton_Click();
  gbFormsClosing = false;
  // The store's follow-ups may have made another form current. The number is set back just when
  // this load still stands, because otherwise the Tag may belong to a later one.
  if (generation_ == gen) giCurrentTabForm = formNumber();
  const auto next = nextFormAfter(giCurrentTabForm, fn_iFormsMax(), [](std::int16_t g) {
    return MainForm().MenuEnabled(kInputMenu, g);
  });
  if (!next) {
    MainForm().InputProperty_Click();
    if (CheckForOtherPPPActive("NORV Thermo", "", false))
      if (auto& show = inputWindowServices().showStreamDataInput) show();
    return;
  }
  giCurrentTabForm = *next;
  controls::Form* existing = forms::existingTabForm(*next);
  // A form already on screen is brought forward and not loaded again, so edits not yet stored in
  // it are kept.
  if (existing && existing->Loaded() && existing->Visible()) {
    existing->WindowState(controls::vbNormal);
    existing->setFocus(Qt::OtherFocusReason);
    return;
  }
  const auto nextInfo = fn_objTabInfo()->Item(datamodel::IndexKey(long{*next}));
  MainForm().StatusCaption("Loading " + nextInfo->sTabFormCaption);
  controls::Screen::MousePointer(controls::vbHourglass);
  controls::Form* form = forms::gfrmTabs(*next);
  if (form) {
    form->Load();
    if (fromFirst && form->Loaded()) form->Move(0, 0, form->Width(), form->Height());
    form->Show();
    form->WindowState(controls::vbNormal);
  }
  MainForm().StatusCaption("");
  controls::Screen::MousePointer(controls::vbDefault);
}

void frmTab::HelpButton_Click() {
  if (!SSTab1) return;
  forms::sb_ShowHelp(
      fn_objEachTabInfo()->Item(giCurrentTabForm, static_cast<std::int16_t>(SSTab1->Tab()))->iHelpIndex);
}

void frmTab::Com_Units_Click() {
  if (!SSTab1) return;
  // The forms are closed and reopened so that numbers and units are built anew. This form may be
  // among them, so nothing may use its members after these calls.
  if (showPreferences(1)) {
    forms::sb_ManageTabForms("close");
    forms::sb_ManageTabForms("reopen");
  }
}

// Tag belongs to each control class and not to QWidget, hence the casts. Another kind of widget
// leaves the text empty, and tagItem then throws.
void frmTab::sb_ShowFieldHelp(QWidget& ctl, int iKeyCode) {
  if (iKeyCode != 112) return;
  std::string text;
  if (auto* t = qobject_cast<TextBox*>(&ctl)) text = t->Tag;
  else if (auto* k = qobject_cast<CheckBox*>(&ctl)) text = k->Tag;
  else if (auto* c = qobject_cast<ComboBox*>(&ctl)) text = c->Tag;
  forms::sb_ShowHelp(itemAt(tagItem(text))->iHelpIndex);
}

void frmTab::sb_MoveOnKey(QWidget& ctl, ControlKind kind, int iKeyCode) {
  // The three numbers tell moveOnKey where the cursor stands in a text box; for other controls
  // they stay 0.
  int selStart = 0, selLength = 0, length = 0;
  if (auto* t = qobject_cast<TextBox*>(&ctl)) {
    selStart = t->SelStart();
    selLength = t->SelLength();
    length = static_cast<int>(t->text().size());
  }
  const FocusMove move = moveOnKey(kind, iKeyCode, selStart, selLength, length);
  if (move == FocusMove::None) return;
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &ctl;
  const bool next = move == FocusMove::Next;
  // The key press is posted, not sent, so the present key handler finishes before the focus moves.
  // Qt expects the backward step as Backtab together with Shift.
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                                            next ? Qt::NoModifier : Qt::ShiftModifier));
}

void frmTab::showItemCode(std::int16_t item) {
  const auto it = itemAt(item);
  MainForm().ItemCaption(itemCode(it->iInpRecNum, it->iItemNumber));
}

// ---- the input controls' events ----

void frmTab::UCInput1_UCtxtEditChange(int tab, int Index) {
  (void)tab, (void)Index;
  if (!mbBuilding && SSTab1) sb_SetFormChanged(true);
}

void frmTab::UCInput1_UCtxtEditGotFocus(int tab, int Index) {
  if (!SSTab1) return;
  // msOldText is the text to return to after bad input, and the sign that nothing was typed. One
  // field serves the whole form because one box has the focus at a time, so it must be set at each
  // entry.
  TextBox* box = UCInput1(static_cast<std::int16_t>(tab))->UC_txt_Edit(static_cast<std::int16_t>(Index));
  const std::int16_t item = tagItem(box->Tag);
  msOldText = box->Text();
  showItemCode(item);
  forms::sb_SelectAllText(*box);
  mbBuilding = false;
}

void frmTab::UCInput1_UCtxtEditKeyDown(int tab, int Index, int& KeyCode, int& Shift) {
  (void)Shift;
  if (!SSTab1) return;
  TextBox* box = UCInput1(static_cast<std::int16_t>(tab))->UC_txt_Edit(static_cast<std::int16_t>(Index));
  if (KeyCode == 112) forms::sb_ShowHelp(itemAt(tagItem(box->Tag))->iHelpIndex);
  // Enter (13) checks the value as leaving the box would, and before the focus moves, so a bad
  // value is reported while the box is still active. The check can unload the form, after which
  // box must not be used.
  if (KeyCode == 13) {
    const std::uint64_t gen = generation_;
    UCInput1_UCtxtEditLostFocus(tab, Index);
    if (generation_ != gen || !SSTab1) return;
  }
  sb_MoveOnKey(*box, ControlKind::Text, KeyCode);
}

void frmTab::UCInput1_UCtxtEditKeyPress(int tab, int Index, int& KeyAscii) {
  if (!SSTab1) return;
  TextBox* box = UCInput1(static_cast<std::int16_t>(tab))->UC_txt_Edit(static_cast<std::int16_t>(Index));
  const auto item = itemAt(tagItem(box->Tag));
  // Trailing blanks are left out of the length, so a padded text does not use up the item's width.
  const KeyVerdict verdict = filterKey(item->iDataType, KeyAscii, characterCount(rtrim(box->Text())),
                                       item->iInpSize, gsDecimalSep);
  if (verdict.marksChanged) sb_SetFormChanged(true);
  if (!verdict.accept) {
    // A character of 0 tells the caller to drop the key; the beep alone would still let it into
    // the box.
    KeyAscii = 0;
    QApplication::beep();
  }
}

void frmTab::UCInput1_UCtxtEditLostFocus(int tab, int Index) {
  typedValueCheck(static_cast<std::int16_t>(tab), static_cast<std::int16_t>(Index));
}

void frmTab::typedValueCheck(std::int16_t tab, std::int16_t index) {
  if (!SSTab1) return;
  TextBox* box = UCInput1(tab)->UC_txt_Edit(index);
  // A box left as it was is not checked again, and during a Cancel no message about a value that
  // is about to be dropped may appear.
  if (box->Text() == msOldText || mbCancelled) return;
  const std::int16_t itemIndex = tagItem(box->Tag);
  const auto item = itemAt(itemIndex);
  // The value is judged in this copy; the data set is not touched here but at the store. A blank
  // or "*" skips the number reading and goes on to NewItemErrorCheck.
  datamodel::ItemDataType scratch;
  scratch.sStrVal(box->Text());
  const std::string trimmed = trimBlanks(box->Text());
  bool failed = false;
  if (item->iDataType == 1 && !trimmed.empty() && trimmed != "*") {
    if (auto v = typedInteger(box->Text())) scratch.iIntVal(*v);
    else failed = true;
  } else if (item->iDataType == 2 && !trimmed.empty() && trimmed != "*") {
    try {
      scratch.fFloatVal(CIntlSafeSng(box->Text()));
    } catch (const std::exception&) {
      failed = true;
    }
  }
  if (failed) {
    // A message box runs the event loop, so the form can be closed while it is open. The guarded
    // pointer turns null if the box is destroyed, and the old text is put back just while it
    // lives.
    QPointer<TextBox> alive(box);
    platform::messageBox("Invalid Input", gsProgramName, platform::kMbOk);
    if (alive && SSTab1) alive->Text(msOldText);
    return;
  }
  // The caption of this form's own current tab.
  const std::string caption = SSTab1->TabCaption(SSTab1->Tab());
  QPointer<TextBox> alive(box);
  const std::int16_t result =
      NewItemErrorCheck(scratch, caption, *fn_objEnums(), *fn_objItems(), itemIndex, 0, 0);
  if (!alive || !SSTab1) return;
  // Result 1 puts the text that the check left in scratch into the box. With any other result the
  // box keeps its text and the item's hook runs.
  if (result == 1) alive->Text(trimBlanks(scratch.sStrVal()));
  else sb_SpecialItemHook(0, 0, itemIndex, 0, 0, tab);
}

// Covers a store that begins while the cursor is still in a box, so no lost focus has checked its
// text yet. Without it a value such as "abc" in a number item would reach the store unchecked.
void frmTab::settleFocusedText() {
  auto* box = qobject_cast<TextBox*>(QApplication::focusWidget());
  if (!box || !isAncestorOf(box) || !SSTab1) return;
  for (std::int16_t t = 0; t < UCInput1Count(); ++t) {
    UCInput* c = UCInput1(t);
    if (!c->isAncestorOf(box)) continue;
    if (box->Text() != msOldText) {
      typedValueCheck(t, static_cast<std::int16_t>(box->Index()));
      // The checked text becomes the new starting point, so the lost focus that follows does not
      // report or check the same text a second time.
      if (SSTab1) msOldText = box->Text();
    }
    return;
  }
}

void frmTab::UCInput1_UCcbxCheckClick(int tab, int Index) {
  // Setting the box during a build raises this event too; without the test the form would count as
  // changed as soon as it opens.
  if (mbBuilding || !SSTab1) return;
  sb_SetFormChanged(true);
  CheckBox* check = UCInput1(static_cast<std::int16_t>(tab))->UC_cbx_Check(static_cast<std::int16_t>(Index));
  sb_SpecialItemHook(0, 0, tagItem(check->Tag), 0, 0, tab);
}

void frmTab::UCInput1_UCcbxCheckKeyDown(int tab, int Index, int& KeyCode, int& Shift) {
  (void)Shift;
  if (!SSTab1) return;
  sb_ShowFieldHelp(*UCInput1(static_cast<std::int16_t>(tab))->UC_cbx_Check(static_cast<std::int16_t>(Index)),
                   KeyCode);
}

void frmTab::UCInput1_UCcmbEnumClick(int tab, int Index) {
  if (mbBuilding || !SSTab1) return;
  sb_SetFormChanged(true);
  ComboBox* combo = UCInput1(static_cast<std::int16_t>(tab))->UC_cmb_Enum(static_cast<std::int16_t>(Index));
  sb_SpecialItemHook(0, 0, tagItem(combo->Tag), 0, 0, tab);
}

void frmTab::UCInput1_UCcmbEnumGotFocus(int tab, int Index) {
  if (!SSTab1) return;
  ComboBox* combo = UCInput1(static_cast<std::int16_t>(tab))->UC_cmb_Enum(static_cast<std::int16_t>(Index));
  showItemCode(tagItem(combo->Tag));
}

void frmTab::UCInput1_UCcmbEnumKeyDown(int tab, int Index, int& KeyCode, int& Shift) {
  (void)Shift;
  if (!SSTab1) return;
  ComboBox* combo = UCInput1(static_cast<std::int16_t>(tab))->UC_cmb_Enum(static_cast<std::int16_t>(Index));
  if (KeyCode == 112) forms::sb_ShowHelp(itemAt(tagItem(combo->Tag))->iHelpIndex);
  sb_MoveOnKey(*combo, ControlKind::Combo, KeyCode);
}

// ---- layout and minimum size ----

void frmTab::Form_Resize() {
  // Skipped while the form is loading, while the user drags its border and while it is minimised,
  // when its size says nothing about the layout.
  if (!SSTab1 || !mbResizeEnabled || WindowState() == controls::vbMinimized) return;
  guarded("Form_Resize", [&] {
    FormLayoutInput in;
    in.formWidth = Width(), in.formHeight = Height();
    in.tab = {static_cast<double>(SSTab1->Left()), static_cast<double>(SSTab1->Top()), 0, 0};
    CommandButton* buttons[5] = {NextButton, Applybutton, OKButton, CancelButton, HelpButton};
    for (int b = 0; b < 5; ++b) in.buttonWidth[b] = buttons[b]->Width();
    in.buttonHeight = HelpButton->Height();
    in.unitsCaptionWidth = lblUnitsCaption->Width();
    const FormLayout out = formLayout(in);
    // The strip is sized first: the picture's place and sb_SizeTabContainer below are worked out
    // from its new size.
    SSTab1->Width(twips(out.tab.width));
    SSTab1->Height(twips(out.tab.height));
    UCInput* c = UCInput1(static_cast<std::int16_t>(SSTab1->Tab()));
    c->Height(twips(out.containerHeight));
    c->Width(twips(out.containerWidth));
    Com_Units->Top(twips(out.unitsTop));
    lblUnitsCaption->Top(Com_Units->Top());
    for (int b = 0; b < 5; ++b) {
      buttons[b]->Top(twips(out.buttonTop));
      buttons[b]->Left(twips(out.buttonLeft[b]));
    }
    lblUnitsCaption->Left(twips(out.unitsCaptionLeft));
    Com_Units->Left(twips(out.unitsLeft));
    if (picPreview->Visible()) {
      const std::int16_t k = tabTypeOf(formNumber(), static_cast<std::int16_t>(SSTab1->Tab())).value_or(0);
      if (k == 8) {
        picPreview->Top(SSTab1->Height() - picPreview->Height() - 300);
      } else if (k == 6 || k == 7) {
        // The wide picture below the items; the narrow picture of the other
        // tabs keeps its place at the tab's right edge.
        picPreview->Width(twips(0.8 * SSTab1->Width()));
        // Uses the new place of the OK button, so the buttons must have been moved before. With
        // the button at 4440 and the picture at 3000, its height becomes 4440 - 3000 - 550 = 890.
        picPreview->Height(OKButton->Top() - picPreview->Top() - 550);
        sb_SpecialTabHook(formNumber(), SSTab1->Tab(), 0, 0);
      }
    }
    sb_SizeTabContainer();
  });
  // The flag is cleared before the call, because growing the form can raise another resize and
  // would otherwise lead back here.
  if (fitTabsPending_ && isVisible()) {
    fitTabsPending_ = false;
    growToShowTab();
  }
}

// The form at its first show, and at a tab chosen later: where the
// controls of the tab shown reach past its container, the form grows by as
// much, as far as the screen's work area lets the frame's child grow; only
// what still does not fit scrolls. The form never shrinks by itself.
void frmTab::growToShowTab() {
  if (!SSTab1) return;
  const UCInput* shown = UCInput1(static_cast<std::int16_t>(SSTab1->Tab()));
  const QSize room = shown->viewport()->size();
  QRect used;
  // isHidden is asked instead of isVisible, so a control counts by its own setting even if a
  // parent is not on screen yet. The union of these rectangles is the area the tab needs.
  for (QWidget* child : shown->page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) used |= child->geometry();
  if (used.isEmpty()) return;
  // A margin as wide as the one the layout leaves at the container's left.
  const int wider = used.right() + 1 + std::max(0, used.left()) - room.width();
  // QRect::bottom is the last row inside the rectangle, hence the + 1. Controls from row 10 to row
  // 409 in a room of 400 need 409 + 1 + 10 - 400 = 20 pixels more.
  const int higher = used.bottom() + 1 + std::max(0, used.top()) - room.height();
  if (wider <= 0 && higher <= 0) return;
  // In the frame the subwindow with its border takes up the room, so its size is what must be held
  // against the limit.
  QWidget* placed = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
  QSize most = QGuiApplication::primaryScreen()->availableGeometry().size();
  if (subWindow() && subWindow()->mdiArea()) {
    // The frame's work area at most, where the frame fills the screen.
    const QWidget* frame = subWindow()->mdiArea()->window();
    most -= frame->frameGeometry().size() - subWindow()->mdiArea()->viewport()->size();
  }
  // The inner max keeps the upper bound from falling below 0, which clamp requires. A tab that
  // needs 200 pixels more with 120 left grows by 120 and scrolls for the rest; a need below 0
  // gives 0.
  const int growX = std::clamp(wider, 0, std::max(0, most.width() - placed->width()));
  const int growY = std::clamp(higher, 0, std::max(0, most.height() - placed->height()));
  if (growX == 0 && growY == 0) return;
  Width(Width() + controls::Screen::toTwipsX(growX));
  Height(Height() + controls::Screen::toTwipsY(growY));
  if (subWindow()) keepOnScreen();
}

void frmTab::mhSizeLim_Message(std::int32_t msg, std::intptr_t wParam, std::intptr_t lParam) {
  (void)wParam;
  switch (msg) {
  case controls::WM_GETMINMAXINFO: {
    controls::MinMaxInfo info;
    // The limits are kept in twips and the message wants pixels: at 15 twips to the pixel, 8115 by
    // 5310 becomes 541 by 354.
    info.ptMinTrackSize.x = static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(mlMinWidth) / controls::Screen::TwipsPerPixelX()));
    info.ptMinTrackSize.y = static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(mlMinHeight) / controls::Screen::TwipsPerPixelY()));
    controls::SetLimits(lParam, info);
    break;
  }
  // The layout rests while the border is dragged and is done once at the end, so the hook of a
  // wide picture does not run at each step.
  case controls::WM_ENTERSIZEMOVE: mbResizeEnabled = false; break;
  case controls::WM_EXITSIZEMOVE:
    mbResizeEnabled = true;
    Form_Resize();
    break;
  default: break;
  }
}

// ---- the view of a loaded form, and the installation ----

namespace {

// Gives the rest of the program access to a loaded form without its class. Each call goes through
// form(), which throws once the form is unloaded or destroyed, so a view that is kept too long
// fails clearly instead of reaching dead controls.
class FrmTabView final : public TabFormView {
 public:
  explicit FrmTabView(frmTab* form) : form_(form) {}
  std::int16_t formNumber() const override { return form().formNumber(); }
  std::int16_t tabCount() const override {
    return static_cast<std::int16_t>(form().SSTab1->Tabs());
  }
  std::int16_t currentTab() const override {
    return static_cast<std::int16_t>(form().SSTab1->Tab());
  }
  bool tabShown(std::int16_t tab) const override { return form().tabShown(tab); }
  // The rules show and hide a tab; hiding the current one lets the strip
  // show a neighbour, and the activation selects the remembered tab again
  // while it is shown.
  void tabShown(std::int16_t tab, bool shown) override { form().SSTab1->TabVisible(tab, shown); }
  std::int16_t controlCount(std::int16_t tab, ViewControl kind) const override {
    UCInput* c = form().UCInput1(tab);
    switch (kind) {
    case ViewControl::Label: return c->UC_lab_Label_Count();
    case ViewControl::Text: return c->UC_txt_Edit_Count();
    case ViewControl::Unit: return c->UC_lab_Unit_Count();
    case ViewControl::Combo: return c->UC_cmb_Enum_Count();
    case ViewControl::Check: {
      std::int16_t n = 0;
      // Counts by asking for box 0, 1, 2 and so on until the container throws: with three boxes
      // the request for number 3 ends the loop and gives 3. This needs numbers without gaps.
      while (true) {
        try {
          c->UC_cbx_Check(n);
          ++n;
        } catch (const std::out_of_range&) {
          return n;
        }
      }
    }
    }
    return 0;
  }
  bool controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t i) const override {
    return control(tab, kind, i)->isEnabled();
  }
  void controlEnabled(std::int16_t tab, ViewControl kind, std::int16_t i, bool on) override {
    control(tab, kind, i)->setEnabled(on);
  }
  std::int32_t gridActiveRow(std::int16_t tab) const override {
    return form().UCInput1(tab)->UC_Spread1()->ActiveRow();
  }

 private:
  frmTab& form() const {
    if (!form_ || !form_->SSTab1) throw std::logic_error("the tabbed form is not loaded");
    return *form_;
  }
  QWidget* control(std::int16_t tab, ViewControl kind, std::int16_t i) const {
    UCInput* c = form().UCInput1(tab);
    // A bad element number leaves the container as a standard exception and is raised again as the
    // program's own out-of-range error, so users of the view meet one kind.
    try {
      switch (kind) {
      case ViewControl::Label: return c->UC_lab_Label(i);
      case ViewControl::Text: return c->UC_txt_Edit(i);
      case ViewControl::Unit: return c->UC_lab_Unit(i);
      case ViewControl::Combo: return c->UC_cmb_Enum(i);
      case ViewControl::Check: return c->UC_cbx_Check(i);
      }
    } catch (const std::out_of_range& error) {
      datamodel::raise(datamodel::ErrorKind::OutOfRange, error.what());
    }
    return nullptr;
  }
  QPointer<frmTab> form_;
};

// Holds one view for each form that was asked for. The key is the form's address, so an entry must
// go with its form, or a later form at the same address would be given the old view.
std::map<frmTab*, std::unique_ptr<FrmTabView>>& views() {
  static std::map<frmTab*, std::unique_ptr<FrmTabView>> v;
  return v;
}

}  // namespace

void installTabForms(controls::MdiForm& frame) {
  // The functions installed below may outlive the frame. The guarded pointer turns null with it,
  // and they then give null instead of adding a child to a dead window.
  QPointer<controls::MdiForm> host(&frame);
  setInpDistributionMaker([host]() -> InpDistribution* {
    if (!host) return nullptr;
    auto* form = new InpDistribution;
    host->addChild(form);
    return form;
  });
  // The form number is ignored: the new form is still empty and takes its number from
  // giCurrentTabForm in Form_Load, so that must be set before the load.
  forms::setTabFormFactory([host](std::int16_t) -> controls::Form* {
    if (!host) return nullptr;
    auto* form = new frmTab;
    host->addChild(form);
    // When destroyed is emitted the frmTab part of the object is already gone, so the pointer
    // serves as a key for erase and must not be followed.
    QObject::connect(form, &QObject::destroyed, [form] { views().erase(form); });
    return form;
  });
  // Gives null for a form that is missing or not loaded. The map owns the view, so callers must
  // not delete it, and it ends with its form or with uninstallTabForms.
  setTabFormViewSource([](std::int16_t n) -> TabFormView* {
    auto* form = dynamic_cast<frmTab*>(forms::existingTabForm(n));
    if (!form || !form->Loaded() || !form->SSTab1) return nullptr;
    auto& view = views()[form];
    if (!view) view = std::make_unique<FrmTabView>(form);
    return view.get();
  });
}

// The sources are taken away before the views are dropped, so no new view can be asked for
// afterwards. Pointers to views handed out earlier are no longer valid after this call.
void uninstallTabForms() {
  setInpDistributionMaker(nullptr);
  forms::setTabFormFactory(nullptr);
  setTabFormViewSource(nullptr);
  views().clear();
}

}  // namespace keld::app::tabforms
