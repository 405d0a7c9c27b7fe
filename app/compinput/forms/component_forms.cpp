/*
 * Builds the modal windows for editing components and choosing property sets, and joins their
 * controls to objects that hold the data without any window. A control's event passes its new text
 * or position to that object, and the window is then refreshed from the object's fields where
 * needed. While a window writes to its own controls it holds syncing_ true, so that the events
 * this raises are not taken for user edits. The component window opens the compound search, the
 * composition grid and the property table, which in turn opens the graph and the critical
 * constants. Positions and sizes are in twips unless converted to pixels.
 */
#include "app/compinput/forms/component_forms.h"

#include <QApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "app/compinput/component_bank.h"
#include "app/compinput/component_state.h"
#include "app/compinput/forms/form_helpers.h"
#include "app/controls/control_helpers.h"
#include "app/controls/screen.h"
#include "app/shell/databanks.h"
#include "app/streaminput/typed_number.h"
#include "app/util/forms/find_item.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"

namespace keld::app::compforms {

using controls::Screen;

namespace {

constexpr int kF1 = 112;
constexpr int kButtonHeight = 375;

// Needs the form's final size, so callers set Width and Height first. With 15 twips to a pixel, a
// 1920 pixel wide screen is 28800 twips, and a form of 7800 gets its left edge at (28800 - 7800) /
// 2 = 10500. A form larger than the screen would give a negative position; the max with 0 keeps
// its top left corner visible.
void centreOnScreen(controls::Form& form) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  form.Left(std::max(0, (Screen::toTwipsX(screen.width()) - form.Width()) / 2));
  form.Top(std::max(0, (Screen::toTwipsY(screen.height()) - form.Height()) / 2));
}

}  // namespace

// ---- fComp ----

fComp::fComp(QWidget* parent) : Form(parent) {
  // The controls are created first, then placed, then connected, because the handlers below use
  // the member pointers. The values they show arrive later, in Form_Load.
  setObjectName("fComp");
  setWindowFlag(Qt::Dialog, true);
  Caption("Components");
  SSTab_Components = make<controls::TabStrip>(this, "SSTab_Components");
  SSTab_Components->TabsPerRow(5);
  SSTab_Components->Tabs(20);
  SSPanel1 = make<controls::PanelFrame>(this, "SSPanel1");
  Label1 = label(SSPanel1, "Label1", "Name");
  tbName = make<controls::TextBox>(SSPanel1, "tbName");
  Label2 = label(SSPanel1, "Label2", "Phase");
  ddlPhase = make<controls::ComboBox>(SSPanel1, "ddlPhase");
  Label3 = label(SSPanel1, "Label3", "Data Source");
  ddlDataSource = make<controls::ComboBox>(SSPanel1, "ddlDataSource");
  lCode = label(SSPanel1, "lCode", "Code");
  ddlCode = make<controls::ComboBox>(SSPanel1, "ddlCode");
  tbCode = make<controls::TextBox>(SSPanel1, "tbCode");
  bDIPPR = button(SSPanel1, "bDIPPR", "&Databank Search...");
  Label6 = label(SSPanel1, "Label6", "Units:");
  ddlUnits = make<controls::ComboBox>(SSPanel1, "ddlUnits");
  cbOutputToDB = make<controls::CheckBox>(SSPanel1, "cbOutputToDB", QString("Output To Databank"));
  bOk = button(this, "bOk", "&OK");
  bComposition = button(this, "bComposition", "Specify Co&mposition");
  Com_PropertyTable = button(this, "Com_PropertyTable", "&Property Table...");
  Com_DeleteComponent = button(this, "Com_DeleteComponent", "D&elete Component");
  Com_AddComponent = button(this, "Com_AddComponent", "Add Compo&nent");
  Com_Help = button(this, "Com_Help", "&Help");
  bCancel = button(this, "bCancel", "&Cancel");
  bApply = button(this, "bApply", "&Apply");
  bOk->Default(true);
  bCancel->Cancel(true);
  tbName->MaxLength(static_cast<int>(list.nameLimit()));
  tbCode->MaxLength(static_cast<int>(kCodeDigits) + 1);
  Label1->Move(120, 165, 1200, 255);
  tbName->Move(1440, 120, 3360, 315);
  Label2->Move(120, 585, 1200, 255);
  ddlPhase->Move(1440, 540, 4560, 315);
  Label3->Move(120, 1005, 1200, 255);
  ddlDataSource->Move(1440, 960, 4560, 315);
  lCode->Move(120, 1425, 1200, 255);
  ddlCode->Move(1440, 1380, 4560, 315);
  // The code box lies on the left part of the code list, at the same position. showFields decides
  // by tbCodeVisible whether it is seen there.
  tbCode->Move(1440, 1380, 1200, 315);
  bDIPPR->Move(1440, 1800, 2400, kButtonHeight);
  Label6->Move(120, 2325, 1200, 255);
  ddlUnits->Move(1440, 2280, 1800, 315);
  cbOutputToDB->Move(3480, 2280, 2520, 315);
  SSPanel1->Move(0, 0, 6240, 2820);
  SSTab_Components->TabHeight(360);

  // Wraps the handlers of the edit fields: an event raised by showFields itself is dropped,
  // otherwise the edit goes into the list and the whole window is redrawn, since one choice can
  // alter what other fields offer. Each handler holds its own copy of the wrapper, which outlives
  // the constructor's local variable.
  auto edited = [this](auto apply) {
    if (syncing_) return;
    apply();
    showFields();
  };
  connect(tbName, &controls::TextBox::Change, this,
          [this, edited] { edited([this] { list.tbName_Change(tbName->Text()); }); });
  connect(ddlPhase, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { list.ddlPhase_Click(ddlPhase->ListIndex()); }); });
  connect(ddlDataSource, &controls::ComboBox::Click, this, [this, edited] {
    edited([this] { list.ddlDataSource_Click(ddlDataSource->ListIndex()); });
  });
  connect(ddlCode, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { list.ddlCode_Click(ddlCode->ListIndex()); }); });
  connect(tbCode, &controls::TextBox::Change, this,
          [this, edited] { edited([this] { list.tbCode_Change(tbCode->Text()); }); });
  connect(cbOutputToDB, &controls::CheckBox::Click, this, [this, edited] {
    edited([this] { list.cbOutputToDB_Click(static_cast<std::int16_t>(cbOutputToDB->Value())); });
  });
  connect(ddlUnits, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { list.ddlUnits_Click(ddlUnits->ListIndex()); }); });
  connect(SSTab_Components, &controls::TabStrip::Click, this, [this](int) {
    // showFields also sets the selected tab, so a tab event raised by that refresh must not be
    // taken as a new choice.
    if (syncing_) return;
    list.tabClick(SSTab_Components->Tab());
    showFields();
    tbName->setFocus();
  });
  // Works for the different control classes by deriving the class from the pointer, which names
  // the right KeyDown signal. The tag is read when the key is pressed and not here, because
  // Form_Load fills the tags only after the constructor has run.
  auto f1 = [this](auto* control) {
    connect(control, &std::remove_pointer_t<decltype(control)>::KeyDown, this,
            [this, control](int& KeyCode, int&) {
              if (KeyCode == kF1) help(control->Tag);
            });
  };
  f1(tbName);
  f1(ddlPhase);
  f1(ddlDataSource);
  f1(ddlCode);
  f1(ddlUnits);
  f1(cbOutputToDB);
  connect(SSTab_Components, &controls::TabStrip::KeyDown, this, [](int& KeyCode, int&) {
    if (KeyCode == kF1) forms::sb_ShowHelp(kComponentHelp);
  });
  connect(Com_Help, &controls::CommandButton::Click, this, [] { forms::sb_ShowHelp(kComponentHelp); });
  connect(bOk, &controls::CommandButton::Click, this, [this] {
    // The order matters: the fields of the selected tab are saved into the list before the list is
    // stored, and the cancel flag is cleared before Unload, which leads to list.Form_Unload.
    list.sb_SaveCompFromControls(list.fields.selectedTab);
    list.m_bCancelled = false;
    SetInputChanged(true);
    list.sb_StoreTheCompValues();
    Unload();
  });
  connect(bApply, &controls::CommandButton::Click, this, [this] {
    list.bApply_Click();
    showFields();
  });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    list.m_bCancelled = true;
    Unload();
  });
  connect(Com_AddComponent, &controls::CommandButton::Click, this, [this] {
    list.Com_AddComponent_Click();
    showFields();
  });
  connect(Com_DeleteComponent, &controls::CommandButton::Click, this, [this] {
    // A false result closes the window. The return keeps showFields from redrawing a window that
    // has just been unloaded.
    if (!list.Com_DeleteComponent_Click()) {
      Unload();
      return;
    }
    showFields();
  });
  connect(Com_PropertyTable, &controls::CommandButton::Click, this, [this] { openPropertyTable(); });
  connect(bComposition, &controls::CommandButton::Click, this, [this] { openCompositions(); });
  connect(bDIPPR, &controls::CommandButton::Click, this, [this] { openSearch(); });
}

// The list loads first because the help tags and the shown values are read from its fields.
// showFields ends in arrange, which sets the window's size, so centring has to come last.
void fComp::Form_Load() {
  list.Form_Load();
  SSPanel1->ZOrder(0);
  tbName->Tag = std::to_string(list.fields.tbNameTag);
  ddlPhase->Tag = std::to_string(list.fields.ddlPhaseTag);
  ddlDataSource->Tag = std::to_string(list.fields.ddlDataSourceTag);
  ddlCode->Tag = std::to_string(list.fields.ddlCodeTag);
  ddlUnits->Tag = std::to_string(list.fields.ddlUnitsTag);
  cbOutputToDB->Tag = std::to_string(list.fields.cbOutputToDBTag);
  showFields();
  centreOnScreen(*this);
}

// Places everything below the tab strip from the strip's height. For a strip height h, the first
// button row starts at h + 240, the second at h + 240 + 375 + 120 = h + 735, and the form is h +
// 735 + 375 + 180 = h + 1290 high. Called on every refresh, because the layout the list returns
// can change with the tabs.
void fComp::arrange() {
  const int tabHeight = SSTab_Components->TabHeight();
  const TabLayout l = list.layout(tabHeight, SSTab_Components->TabsPerRow(), SSPanel1->Width(),
                                  SSPanel1->Height(), 120);
  SSTab_Components->Move(120, 120, l.stripWidth, l.stripHeight);
  // The panel is centred across the strip: with a strip of 7440 and a panel of 6240 its left edge
  // is 120 + 600 = 720.
  SSPanel1->Move(120 + (l.stripWidth - SSPanel1->Width()) / 2, l.panelTop, SSPanel1->Width(),
                 SSPanel1->Height());
  // The panel lies over the strip's area, so it is brought to the front again after both have
  // moved.
  SSPanel1->ZOrder(0);
  const int rowTop = 120 + l.stripHeight + 120;
  const int w = 1800, gap = 120;
  int x = 120;
  for (controls::CommandButton* b : {Com_AddComponent, Com_DeleteComponent, Com_PropertyTable,
                                     bComposition}) {
    b->Move(x, rowTop, w, kButtonHeight);
    x += w + gap;
  }
  x = 120;
  const int second = rowTop + kButtonHeight + gap;
  for (controls::CommandButton* b : {bOk, bCancel, bApply, Com_Help}) {
    b->Move(x, second, w, kButtonHeight);
    x += w + gap;
  }
  const int frame = Screen::toTwipsY(frameGeometry().height() - geometry().height());
  (void)frame;
  // Four buttons need 4 * (1800 + 120) + 120 = 7800, which is the least width; a strip wider than
  // 7560 makes the form wider.
  Width(std::max(l.stripWidth + 240, 4 * (w + gap) + 120));
  Height(second + kButtonHeight + 180);
}

// Copies the list's fields into the controls. syncing_ covers the whole copy, as filling a list or
// setting a text can raise the same events as the user does, and those would write half refreshed
// values back into the list.
void fComp::showFields() {
  syncing_ = true;
  const ComponentFields& f = list.fields;
  showTabs(*SSTab_Components, f.tabs, f.selectedTab);
  // Written only when different, because this also runs after each typed character and rewriting
  // the same text could move the caret.
  if (tbName->Text() != f.tbName) tbName->Text(f.tbName);
  fill(*ddlPhase, f.ddlPhase);
  fill(*ddlDataSource, f.ddlDataSource);
  fill(*ddlUnits, f.ddlUnits);
  fill(*ddlCode, f.ddlCode);
  lCode->Enabled(f.lCodeEnabled);
  lCode->setStyleSheet(f.lCodeGrey ? "color: rgb(128, 128, 128)" : "");
  if (tbCode->Text() != f.tbCode) tbCode->Text(f.tbCode);
  tbCode->Visible(f.tbCodeVisible);
  tbCode->Enabled(f.tbCodeEnabled);
  Com_PropertyTable->Enabled(f.Com_PropertyTable);
  bDIPPR->Visible(f.bDIPPR);
  cbOutputToDB->Value(f.cbOutputToDB);
  Com_AddComponent->Enabled(f.Com_AddComponent);
  Com_DeleteComponent->Enabled(f.Com_DeleteComponent);
  // Comes after the tabs are set and still under syncing_, so that moving and resizing cannot
  // start another edit.
  arrange();
  syncing_ = false;
}

void fComp::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Cancel is left as it came, so this handler never holds the window open.
  list.Form_Unload();
}

void fComp::Form_Activate() { list.activate(); }

void fComp::Form_Deactivate() { list.deactivate(); }

// Tags hold the help context as text, written with to_string in Form_Load; helpOfTag turns it back
// into a number.
void fComp::help(const std::string& tag) { forms::sb_ShowHelp(helpOfTag(tag)); }

void fComp::openPropertyTable() {
  // The list handles the click before the dialog is built, so the phase and units positions passed
  // next are those after that click. The dialog can live on the stack because the modal Show
  // returns only once it is closed.
  const std::string caption = list.Com_PropertyTable_Click();
  fPropComp table(list.fields.ddlPhase.listIndex, list.fields.ddlUnits.listIndex, this);
  table.Caption(caption);
  table.Show(controls::vbModal);
}

void fComp::openCompositions() {
  const std::string caption = list.bComposition_Click();
  fComposition compositions(this);
  compositions.Caption(caption);
  compositions.Show(controls::vbModal);
}

void fComp::openSearch() {
  // The list handles the click first, and only then is the data source position read. Position 2
  // lists the user databank's entries, any other position the forty components.
  list.bDIPPR_Click();
  const int source = list.fields.ddlDataSource.listIndex;
  std::unique_ptr<CompoundList> compounds;
  if (source == 2) compounds = std::make_unique<UserDatabankList>(list.m_objUserDataBank, list.m_iUserDBEntryCount);
  else compounds = std::make_unique<FortyComponentList>();
  // The search holds a reference to the compounds and its picker is loaded from them after the
  // window is shown, so they must outlive it. Being declared earlier, they are destroyed later.
  frmDIPPR search(*compounds, this);
  search.Show(controls::vbModal);
  // chosen stays empty when the search was cancelled or confirmed without a selection, and the
  // code then remains as it was.
  if (search.chosen) list.selectCode(*search.chosen);
  showFields();
}

// ---- frmDIPPR ----

frmDIPPR::frmDIPPR(const CompoundList& compounds, QWidget* parent)
    : Form(parent), compounds_(compounds) {
  // The list stays empty when the constructor ends; the timer set up at the end fills it once the
  // event loop runs.
  setObjectName("frmDIPPR");
  setWindowFlag(Qt::Dialog, true);
  Caption(kCompoundPickerCaption);
  setProperty(controls::kHelpContextProperty, kCompoundPickerHelp);
  Label2 = label(this, "Label2", "Match");
  tbMatch = make<controls::TextBox>(this, "tbMatch");
  opStart = make<controls::OptionButton>(this, "opStart", QString("Match at Start"));
  opAnywhere = make<controls::OptionButton>(this, "opAnywhere", QString("Match Anywhere"));
  List1 = make<controls::ListBox>(this, "List1");
  lDetails = label(this, "lDetails", "");
  lDetails->setWordWrap(true);
  lDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  fraMessage = make<controls::Frame>(this, "fraMessage", QString());
  Image1 = label(fraMessage, "Image1", "");
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Label1 = label(fraMessage, "Label1", "");
  lMessage = label(fraMessage, "lMessage", "");
  bOK = button(this, "bOK", "OK");
  bCancel = button(this, "bCancel", "Cancel");
  bHelp = button(this, "bHelp", "Help");
  bOK->Default(true);
  bCancel->Cancel(true);
  Timer1 = new controls::TimerControl(this);
  Label2->Move(120, 165, 900, 255);
  tbMatch->Move(1080, 120, 3600, 315);
  opStart->Move(1080, 540, 1900, 315);
  opAnywhere->Move(3000, 540, 1900, 315);
  List1->Move(120, 960, 4560, 3600);
  lDetails->Move(120, 4680, 4560, 780);
  // The message frame lies over the middle of the list. It is hidden except while the list is
  // being loaded.
  fraMessage->Move(600, 2160, 3600, 900);
  Image1->Move(120, 240, 480, 480);
  Label1->Move(0, 0, 3600, 900);
  lMessage->Move(720, 330, 2760, 255);
  bOK->Move(4920, 120, 1200, kButtonHeight);
  bCancel->Move(4920, 600, 1200, kButtonHeight);
  bHelp->Move(4920, 1080, 1200, kButtonHeight);
  Width(6360);
  Height(5640);
  // Centred over the main window, on the screen.
  if (QWidget* owner = parent ? parent->window() : nullptr) {
    // The parent's window is the one that opened the search. If it has a parent itself, that one's
    // window is taken, otherwise the opener serves. Width and Height are set above because
    // centring needs them.
    QWidget* main = owner->parentWidget() ? owner->parentWidget()->window() : owner;
    forms::sb_CentreFormOn(*this, *main);
  }
  // Selected before the Click handlers are connected, so setting it does not start a match on a
  // picker that has no list yet.
  opStart->Value(true);
  tbMatch->TabIndex(0);
  fraMessage->lower();
  fraMessage->Visible(false);

  connect(tbMatch, &controls::TextBox::KeyPress, this, [](int& KeyAscii) {
    // Changing KeyAscii changes the character the box receives: e is 101, so 101 - 97 + 65 = 69,
    // which is E. Digits, signs and control keys pass through as they are.
    if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii = KeyAscii - 'a' + 'A';
  });
  connect(tbMatch, &controls::TextBox::Change, this, [this] {
    if (syncing_) return;
    picker.tbMatch_Change(tbMatch->Text());
    showList();
  });
  connect(opStart, &controls::OptionButton::Click, this, [this] {
    picker.opStart_Click();
    showList();
  });
  connect(opAnywhere, &controls::OptionButton::Click, this, [this] {
    picker.opAnywhere_Click();
    showList();
  });
  connect(List1, &controls::ListBox::Click, this, [this] {
    // showList sets the list index itself and fills in the details, so its own event is ignored
    // here.
    if (syncing_) return;
    picker.List1_Click(List1->ListIndex());
    lDetails->Caption(picker.details());
  });
  connect(List1, &controls::ListBox::DblClick, this, [this] {
    // The row is taken over again before take, so the result does not depend on a Click having
    // come before the double-click.
    picker.List1_Click(List1->ListIndex());
    take();
  });
  connect(bOK, &controls::CommandButton::Click, this, [this] { take(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bHelp, &controls::CommandButton::Click, this,
          [] { forms::sb_ShowHelp(kCompoundPickerHelp); });
  // The list is loaded once, after the dialog is shown; the timer stops at
  // the load and with the dialog.
  Timer1->Interval(15);
  connect(Timer1, &controls::TimerControl::Timer, this, [this] {
    // Stopped before the load, so that no further tick can start a second one.
    Timer1->Enabled(false);
    Timer1->Interval(0);
    lMessage->Caption(kCompoundsLoading);
    fraMessage->Visible(true);
    fraMessage->raise();
    // The load runs inside this handler and blocks the event loop. A plain update would be painted
    // only after the load, when the message is hidden again, so the frame is painted at once.
    fraMessage->repaint();
    picker.load(compounds_);
    fraMessage->lower();
    fraMessage->Visible(false);
    showList();
  });
}

// Rebuilds the visible list from the picker's matches. m_sNames and m_iNumbers run in parallel, so
// row i shows the name and carries the number of the same entry. The details are set here directly
// because the Click handler is silent under syncing_.
void frmDIPPR::showList() {
  syncing_ = true;
  List1->Clear();
  for (int i = 0; i < picker.m_iCount; ++i) {
    List1->AddItem(picker.m_sNames[static_cast<std::size_t>(i)]);
    List1->ItemData(i, picker.m_iNumbers[static_cast<std::size_t>(i)]);
  }
  // The index is set after the rows exist; selected is -1 when nothing is chosen, which leaves no
  // row marked.
  List1->ListIndex(picker.selected);
  lDetails->Caption(picker.details());
  syncing_ = false;
}

void frmDIPPR::take() {
  // Kept in the form before it closes, because openSearch reads it after Show returns. Without a
  // selection it is empty and the window closes all the same.
  chosen = picker.bOK_Click();
  Unload();
}

void frmDIPPR::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Covers a dialog closed before the first tick: the load must not start on a window that is
  // going away.
  Timer1->Enabled(false);
}

// ---- fPropComp ----

fPropComp::fPropComp(int phase, int unitsPosition, QWidget* parent)
    : Form(parent), phase_(phase), units_(unitsPosition) {
  // Each cell edit goes straight into table. OK simply closes the window, whereas Cancel first
  // raises m_bCancelled, which has to be set by the time Form_Unload hands over to table.
  setObjectName("fPropComp");
  setWindowFlag(Qt::Dialog, true);
  setProperty(controls::kHelpContextProperty, kPropertyTableHelp);
  Label2 = label(this, "Label2", "Molecular Weight");
  Txt_MolWeight = make<controls::TextBox>(this, "Txt_MolWeight");
  Spread1 = make<controls::Spreadsheet>(this, "Spread1");
  Com_PropertyGraph = button(this, "Com_PropertyGraph", "&Property Graph...");
  Com_Advanced = button(this, "Com_Advanced", "&Advanced...");
  Com_Help = button(this, "Com_Help", "&Help");
  bOK = button(this, "bOK", "&OK");
  bCancel = button(this, "bCancel", "&Cancel");
  bOK->Default(true);
  bCancel->Cancel(true);
  connect(Spread1, &controls::Spreadsheet::Change, this, [this](int col, int row) {
    // showCells and the LeaveCell handler also write cells, and syncing_ keeps those texts from
    // counting as edits.
    if (!syncing_) table.cellChange(col, row, Spread1->GetText(col, row));
  });
  connect(Spread1, &controls::Spreadsheet::KeyPress, this, [](int& KeyAscii) { filterNumberKey(KeyAscii); });
  connect(Spread1, &controls::Spreadsheet::KeyDown, this, [this](int& KeyCode, int& Shift) {
    if (KeyCode == kF1) forms::sb_ShowHelp(kPropertyTableHelp);
    else controls::SpreadsheetF2Key(*Spread1, KeyCode, Shift);
  });
  connect(Spread1, &controls::Spreadsheet::LeaveCell, this,
          [this](int col, int row, int, int, bool&) {
            // The table gets the cell's final text, leaveCell works on it, and what the table then
            // holds is written back. The grid thus shows the table's version of the entry and not
            // merely what was typed.
            table.cell(col, row, Spread1->GetText(col, row));
            table.leaveCell(col, row);
            syncing_ = true;
            Spread1->SetText(col, row, table.cell(col, row));
            syncing_ = false;
          });
  connect(Spread1, &controls::Spreadsheet::Click, this, [this](int col, int row) {
    table.cellClick(col, row);
    // The table decides whether the clicked cell's property can be drawn. showCells leaves the
    // button disabled, so a cell has to be clicked before the graph opens.
    Com_PropertyGraph->Enabled(table.Com_PropertyGraph);
  });
  connect(Txt_MolWeight, &controls::TextBox::Change, this, [this] {
    if (!syncing_) table.molWeightChange(Txt_MolWeight->Text());
  });
  connect(Txt_MolWeight, &controls::TextBox::KeyPress, this, [](int& KeyAscii) { filterNumberKey(KeyAscii); });
  connect(Txt_MolWeight, &controls::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
    if (KeyCode == kF1) forms::sb_ShowHelp(helpOfTag(Txt_MolWeight->Tag));
  });
  connect(Com_Help, &controls::CommandButton::Click, this, [] { forms::sb_ShowHelp(kPropertyTableHelp); });
  connect(Com_Advanced, &controls::CommandButton::Click, this, [this] {
    // The constants dialog is given the same units position as this table, so its unit labels
    // agree with the units chosen in the component window.
    fCompAdv advanced(units_, this);
    advanced.Show(controls::vbModal);
  });
  connect(Com_PropertyGraph, &controls::CommandButton::Click, this, [this] { openPlot(); });
  connect(bOK, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    table.m_bCancelled = true;
    Unload();
  });
}

// The grid gets its general setup before the cells are filled, and the table is loaded before
// showCells asks it for rows and columns.
void fPropComp::Form_Load() {
  controls::SetupSpreadsheet(*Spread1);
  table.Form_Load(phase_, units_);
  showCells();
}

// Fills the grid and then builds the window around its measured size. Row 0 and column 0 are the
// headers, so data cells count from 1 while table.rows and unitsLabels count from 0: grid row 1 is
// rows[0].
void fPropComp::showCells() {
  syncing_ = true;
  const int rows = table.rowCount();
  Spread1->MaxCols(table.columnCount());
  // The grid keeps at least one row even when the table has none; the loops below use rows itself
  // and then do nothing.
  Spread1->MaxRows(std::max(rows, 1));
  Spread1->ColWidth(0, 22);
  for (int c = 1; c <= table.columnCount(); ++c) {
    Spread1->ColWidth(c, 10);
    Spread1->SetText(c, 0, table.header(c));
  }
  for (int r = 1; r <= rows; ++r) {
    Spread1->SetText(0, r, table.rows[static_cast<std::size_t>(r - 1)].label);
    for (int c = 1; c <= table.columnCount(); ++c) {
      Spread1->Col = c;
      Spread1->Row = r;
      Spread1->Text(table.cell(c, r));
      // A limit of 0 or less means none was given, and the cell keeps its own maximum length.
      if (table.cellLimit(c, r) > 0) Spread1->TypeMaxEditLen(table.cellLimit(c, r));
    }
  }
  if (table.lineUnderRow9) {
    // Column -1 addresses the whole row, so the line runs under all columns.
    Spread1->Col = -1;
    Spread1->Row = 9;
    Spread1->CellBorderType = controls::BorderBottom;
    Spread1->CellBorderStyle = controls::BorderStyleSolid;
    Spread1->Action(controls::ActionSetBorder);
  }
  Spread1->VisibleCols(3);
  Spread1->VisibleRows(rows);
  // The grid must take its final size here, because the right and bottom edges measured below
  // position the unit labels, the buttons and the form.
  Spread1->AutoSize(true);
  Label2->Move(200, 120, 1800, 255);
  Txt_MolWeight->Move(2100, 90, 1200, 315);
  Txt_MolWeight->Text(table.Txt_MolWeight);
  Txt_MolWeight->Tag = std::to_string(table.molWeightTag);
  // Comes to 120 + 255 + 50 = 425 twips, just below the molecular weight line.
  const int gridTop = Label2->Top() + Label2->Height() + 50;
  Spread1->move(Screen::toPixelsX(200), Screen::toPixelsY(gridTop));
  const int gridRight = 200 + Screen::toTwipsX(Spread1->width());
  const int gridBottom = gridTop + Screen::toTwipsY(Spread1->height());
  // The unit labels are made anew on each call. Deleting the old ones first and clearing the
  // vector avoids doubled labels and pointers to deleted ones.
  for (controls::Label* l : Label1) delete l;
  Label1.clear();
  for (int r = 0; r < rows; ++r) {
    auto* l = label(this, "Label1", "");
    l->Caption(table.unitsLabels[static_cast<std::size_t>(r)]);
    const int rowTop = gridTop + Screen::toTwipsY(Spread1->rowViewportPosition(r));
    // rowViewportPosition counts from the top of the cell area, below the column headers, so the
    // header's height is added to bring the label level with its row.
    l->Move(gridRight + 50, rowTop + Screen::toTwipsY(Spread1->horizontalHeader()->height()), 1800, 240);
    l->show();
    Label1.push_back(l);
  }
  const int buttonsTop = gridBottom + 100;
  bOK->Move(200, buttonsTop, 1200, kButtonHeight);
  bCancel->Move(1500, buttonsTop, 1200, kButtonHeight);
  Com_Help->Move(2800, buttonsTop, 1200, kButtonHeight);
  Com_PropertyGraph->Move(gridRight + 1900 - 2000, 90, 1900, kButtonHeight);
  Com_Advanced->Move(Com_PropertyGraph->Left() - 1600, 90, 1500, kButtonHeight);
  // No cell has been clicked yet, so there is no row to draw.
  Com_PropertyGraph->Enabled(false);
  // The unit labels begin at gridRight + 50 and are 1800 wide. With gridRight at 5000 they end at
  // 6850, inside the form's width of 6900.
  Width(std::max(gridRight + 1900, Com_Advanced->Left() + Com_Advanced->Width() + 500));
  Height(gridTop + (gridBottom - gridTop) + kButtonHeight + 600);
  centreOnScreen(*this);
  syncing_ = false;
}

void fPropComp::openPlot() {
  const int row = table.m_lSelectedRow;
  const int t = table.temperatureRow(row);
  // The header texts of the selected row and of its temperature row become the axis titles. These
  // globals and giGraphSource must be set before PropGraphForm is constructed, because its
  // constructor reads them to build the plot.
  gsGraphYTitle = Spread1->GetText(0, row);
  gsGraphXTitle = Spread1->GetText(0, t);
  giGraphSource = 1;
  const GridCells cells(*Spread1, row);
  PropGraphForm plot(cells, compTableColumns(), this);
  plot.Show(controls::vbModal);
}

void fPropComp::Form_Unload(int& Cancel) {
  (void)Cancel;
  table.Form_Unload();
}

// ---- PropGraphForm ----

PropGraphForm::PropGraphForm(const CellTextSource& grid, int points, QWidget* parent) : Form(parent) {
  // The whole graph is prepared in the constructor, so grid, points and the title globals have to
  // be ready by then; nothing is read from the grid later.
  setObjectName("PropGraphForm");
  setWindowFlag(Qt::Dialog, true);
  Caption(kPlotCaption);
  Graph1 = new controls::Graph(this);
  Graph1->setObjectName("Graph1");
  Command1 = button(this, "Command1", "&Close");
  Graph1->setGeometry(Screen::toPixelsX(120), Screen::toPixelsY(120), Screen::toPixelsX(7200),
                      Screen::toPixelsY(4800));
  Command1->Move(3120, 5040, 1200, kButtonHeight);
  Width(7440);
  Height(5640);
  connect(Command1, &controls::CommandButton::Click, this, [this] { Unload(); });
  plot = buildPropertyPlot(grid, giGraphSource, points, gsGraphXTitle, gsGraphYTitle);
  Graph1->DrawMode(controls::gphBlit);
  Graph1->NumSets(1);
  Graph1->ThisSet(1);
  // When there is nothing to draw, the data and axis settings are skipped but the closing draw
  // mode is still set, and the window opens without a curve.
  if (plot.drawn) {
    Graph1->NumPoints(static_cast<int>(plot.x.size()));
    for (std::size_t j = 0; j < plot.x.size(); ++j) {
      // The graph counts its points from 1, the vectors from 0. The current point is chosen before
      // its x and y are given, because both go to that point.
      Graph1->ThisPoint(static_cast<int>(j + 1));
      Graph1->XPosData(plot.x[j]);
      Graph1->GraphData(plot.y[j]);
    }
    Graph1->ThisPoint(1);
    Graph1->SetStyle(2);
    Graph1->LinePoints = true;
    // The x axis takes its range and tics from the plot. For the y axis only a style is set and no
    // range is given.
    Graph1->XAxisStyle = 2;
    Graph1->XAxisMin = plot.xMin;
    Graph1->XAxisMax = plot.xMax;
    Graph1->XAxisTics = plot.intervals;
    Graph1->YAxisStyle = 1;
    Graph1->BottomTitle(plot.xTitle);
    Graph1->LeftTitle(plot.yTitle);
  }
  // Switched last, after the data and the axes are complete.
  Graph1->DrawMode(controls::gphDraw);
}

// ---- fCompAdv ----

fCompAdv::fCompAdv(int unitsPosition, QWidget* parent) : Form(parent), units_(unitsPosition) {
  setObjectName("fCompAdv");
  setWindowFlag(Qt::Dialog, true);
  Caption("Advanced Options");
  Label3 = label(this, "Label3", "Critical Temperature");
  Label4 = label(this, "Label4", "Critical  Pressure");
  Label5 = label(this, "Label5", "Critical Density");
  Label6 = label(this, "Label6", "Acentric Factor");
  Label1 = label(this, "Label1", "Diffusion Parameter");
  Txt_CriticalTemperature = make<controls::TextBox>(this, "Txt_CriticalTemperature");
  Txt_CriticalPressure = make<controls::TextBox>(this, "Txt_CriticalPressure");
  Txt_CriticalDensity = make<controls::TextBox>(this, "Txt_CriticalDensity");
  Txt_AcentricFactor = make<controls::TextBox>(this, "Txt_AcentricFactor");
  txt_DiffusionParameter = make<controls::TextBox>(this, "txt_DiffusionParameter");
  Label7 = label(this, "Label7", "");
  Label8 = label(this, "Label8", "");
  Label9 = label(this, "Label9", "");
  bOK = button(this, "bOK", "OK");
  bCancel = button(this, "bCancel", "Cancel");
  bOK->Default(true);
  bCancel->Cancel(true);
  // The order must follow CriticalConstants::Box, because the loop uses one index b for the label,
  // the box and the constant. A new box needs its place in both.
  const controls::Label* labels[] = {Label3, Label4, Label5, Label6, Label1};
  for (int b = 0; b < CriticalConstants::kBoxes; ++b) {
    // Rows are 420 apart: box 0 starts at 120 and box 4 at 120 + 4 * 420 = 1800, ending at 2115,
    // above the buttons at 2340.
    const int top = 120 + b * 420;
    const_cast<controls::Label*>(labels[b])->Move(120, top + 45, 2100, 255);
    controls::TextBox* t = box(static_cast<CriticalConstants::Box>(b));
    t->Move(2280, top, 1320, 315);
    // t and b are captured by value, so each handler keeps its own box and index after the loop
    // has moved on.
    connect(t, &controls::TextBox::Change, this, [this, t, b] {
      if (!syncing_) constants.change(static_cast<CriticalConstants::Box>(b), t->Text());
    });
    connect(t, &controls::TextBox::KeyPress, this, [](int& KeyAscii) { filterNumberKey(KeyAscii); });
    connect(t, &controls::TextBox::KeyDown, this, [t](int& KeyCode, int&) {
      if (KeyCode == kF1) forms::sb_ShowHelp(helpOfTag(t->Tag));
    });
  }
  // The three unit labels sit beside the first three boxes: 165, 585 and 1005 are the row tops
  // 120, 540 and 960 plus 45. The acentric factor and the diffusion parameter show no unit.
  Label7->Move(3720, 165, 1000, 255);
  Label8->Move(3720, 585, 1000, 255);
  Label9->Move(3720, 1005, 1000, 255);
  bOK->Move(1080, 2340, 1200, kButtonHeight);
  bCancel->Move(2400, 2340, 1200, kButtonHeight);
  Width(4920);
  Height(2940);
  connect(bOK, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    // Set before Unload, since constants.Form_Unload looks at it to decide whether to store.
    // Closing by any other way counts as acceptance.
    constants.m_bCancelled = true;
    Unload();
  });
}

controls::TextBox* fCompAdv::box(CriticalConstants::Box b) const {
  switch (b) {
  case CriticalConstants::CriticalTemperature: return Txt_CriticalTemperature;
  case CriticalConstants::CriticalPressure: return Txt_CriticalPressure;
  case CriticalConstants::CriticalDensity: return Txt_CriticalDensity;
  case CriticalConstants::AcentricFactor: return Txt_AcentricFactor;
  // The default stands for the diffusion parameter, so every path returns a box and the loops need
  // no null check.
  default: return txt_DiffusionParameter;
  }
}

void fCompAdv::Form_Load() {
  // constants clears its own loading flag before its Form_Load returns. Filling the boxes below
  // would therefore mark the property data as changed if syncing_ did not hold those events back.
  syncing_ = true;
  constants.Form_Load(units_);
  Caption(constants.Caption);
  Label7->Caption(constants.Label7);
  Label8->Caption(constants.Label8);
  Label9->Caption(constants.Label9);
  for (int b = 0; b < CriticalConstants::kBoxes; ++b) {
    controls::TextBox* t = box(static_cast<CriticalConstants::Box>(b));
    t->Text(constants.text[static_cast<std::size_t>(b)]);
    t->Tag = std::to_string(constants.tag[static_cast<std::size_t>(b)]);
  }
  centreOnScreen(*this);
  syncing_ = false;
}

void fCompAdv::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Accepting and cancelling both end here; the stored or discarded outcome is decided in
  // constants.
  constants.Form_Unload();
}

// ---- fComposition ----

fComposition::fComposition(QWidget* parent) : Form(parent) {
  // Only the empty grid and the buttons are made here. The number of rows and columns is known
  // once grid.Form_Load has run.
  setObjectName("fComposition");
  setWindowFlag(Qt::Dialog, true);
  Caption("Composition");
  setProperty(controls::kHelpContextProperty, kCompositionHelp);
  Spread1 = make<controls::Spreadsheet>(this, "Spread1");
  Com_Help = button(this, "Com_Help", "&Help");
  bOK = button(this, "bOK", "&OK");
  bCancel = button(this, "bCancel", "&Cancel");
  bOK->Default(true);
  bCancel->Cancel(true);
  // The grid's cells count from 1, the library's from 0.
  connect(Spread1, &controls::Spreadsheet::Change, this, [this](int col, int row) {
    if (syncing_) return;
    // Row 3 holds the composition type as a drop-down list, so its position is passed on and not
    // its text. The grid's current cell has to be set first, because TypeComboBoxCurSel reads from
    // that cell.
    if (row == 3) {
      Spread1->Col = col;
      Spread1->Row = row;
      grid.typeChange(col - 1, Spread1->TypeComboBoxCurSel());
      return;
    }
    // A change in cell (3, 5) reaches the library as (2, 4). The text is then read back, so the
    // cell shows what the library holds for it, and the totals are refreshed since the entry may
    // have altered them.
    grid.cellChange(col - 1, row - 1, Spread1->GetText(col, row));
    syncing_ = true;
    Spread1->SetText(col, row, grid.cellText(col - 1, row - 1));
    syncing_ = false;
    showTotals();
  });
  connect(Spread1, &controls::Spreadsheet::KeyPress, this, [](int& KeyAscii) { filterNumberKey(KeyAscii); });
  connect(Spread1, &controls::Spreadsheet::KeyDown, this, [this](int& KeyCode, int& Shift) {
    if (KeyCode == kF1) forms::sb_ShowHelp(grid.m_lHelpContextID);
    else controls::SpreadsheetF2Key(*Spread1, KeyCode, Shift);
  });
  connect(Com_Help, &controls::CommandButton::Click, this, [this] { forms::sb_ShowHelp(grid.m_lHelpContextID); });
  connect(bOK, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    // Must be up before Unload, because Form_Unload hands over to grid, which has no other word of
    // the cancelling.
    grid.m_bCancelled = true;
    Unload();
  });
}

void fComposition::Form_Load() {
  // Covers the whole fill: each cell written could otherwise come back through the Change handler
  // as an edit.
  syncing_ = true;
  controls::SetupSpreadsheet(*Spread1);
  // Comes before the counts are asked for, as they size the Spread1 grid and bound both loops.
  grid.Form_Load();
  const int cols = grid.columnCount(), rows = grid.rowCount();
  Spread1->DisplayColHeaders(false);
  Spread1->DisplayRowHeaders(false);
  Spread1->MaxCols(cols);
  Spread1->MaxRows(rows);
  Spread1->ColWidth(1, 3);
  Spread1->ColWidth(2, 23);
  for (int c = 3; c <= cols; ++c) Spread1->ColWidth(c, 13);
  // The library numbers the grid from 0; the adapter's cells from 1.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Spread1->Col = c + 1;
      Spread1->Row = r + 1;
      // In library terms this is row 2 from column 2 on, the same row the Change handler knows as
      // 3. The list entries follow kCompositionTypes, so the selected position serves directly as
      // the type.
      if (r == 2 && c >= 2) {
        Spread1->CellType(controls::CellTypeComboBox);
        Spread1->TypeComboBoxClear();
        for (const char* t : kCompositionTypes) Spread1->TypeComboBoxString(t);
        Spread1->TypeComboBoxCurSel(grid.typeOf(c));
        continue;
      }
      Spread1->Text(grid.cellText(c, r));
      // Cells the library does not let be edited are locked and take the button colour, which sets
      // them apart from the entry cells.
      if (!grid.editable(c, r)) {
        Spread1->CellType(controls::CellTypeStaticText);
        Spread1->Lock(true);
        Spread1->BackColor(palette().color(QPalette::Button));
      }
    }
  Spread1->VisibleCols(std::min(cols, 4));
  Spread1->VisibleRows(std::min(rows, 23));
  // The first two columns stay in place while the others scroll. At most four columns and 23 rows
  // are visible, and larger grids scroll.
  Spread1->ColsFrozen(2);
  Spread1->AutoSize(true);
  Spread1->move(Screen::toPixelsX(120), Screen::toPixelsY(120));
  const int gridBottom = 120 + Screen::toTwipsY(Spread1->height());
  const int formHeight = gridBottom + kButtonHeight + 600;
  // Works out to 200 below the grid: a gridBottom of 3000 gives a formHeight of 3975 and a top of
  // 3975 - 375 - 500 + 100 = 3200.
  const int top = formHeight - kButtonHeight - 500 + 100;
  bOK->Move(120, top, 1200, kButtonHeight);
  bCancel->Move(1440, top, 1200, kButtonHeight);
  Com_Help->Move(2760, top, 1200, kButtonHeight);
  // The last button ends at 2760 + 1200 = 3960, so 4200 leaves a margin of 240 even beside a
  // narrow grid.
  Width(std::max(4200, 240 + Screen::toTwipsX(Spread1->width())));
  Height(formHeight);
  centreOnScreen(*this);
  syncing_ = false;
}

// Rewrites the total row from the third grid column on. The Change handler calls it after its own
// write is done, because it leaves syncing_ false at the end.
void fComposition::showTotals() {
  syncing_ = true;
  for (int c = 2; c < grid.columnCount(); ++c)
    Spread1->SetText(c + 1, grid.totalRow() + 1, grid.cellText(c, grid.totalRow()));
  syncing_ = false;
}

void fComposition::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The library grid finishes the edit, taking account of the m_bCancelled flag set by the Cancel
  // button.
  grid.Form_Unload();
}

// ---- frmSelectProps ----

frmSelectProps::frmSelectProps(QWidget* parent) : Form(parent) {
  // The check boxes are missing here because their number depends on the stream; layOut creates
  // them. Each button records its choice before closing, so that ReturnCode can be asked
  // afterwards.
  setObjectName("frmSelectProps");
  setWindowFlag(Qt::Dialog, true);
  Caption(kSelectPropertiesCaption);
  Label1 = label(this, "Label1", kSelectPropertiesHeading);
  cmd1ofN = button(this, "cmd1ofN", "1 (&of N)");
  cmd2ofN = button(this, "cmd2ofN", "2 (o&f N)");
  cmdCancel = button(this, "cmdCancel", "Cancel");
  cmdOK = button(this, "cmdOK", "OK");
  cmdOK->Default(true);
  cmdCancel->Cancel(true);
  Label1->Move(120, 120, PropertySetChoice::kBoxWidth, 255);
  connect(cmdOK, &controls::CommandButton::Click, this, [this] {
    // The boxes were made in the order of choice.chkPropSel, so equal indexes belong together.
    // Their values are copied only on OK; the other buttons leave what the user ticked out of
    // choice.
    for (std::size_t i = 0; i < chkPropSel.size() && i < choice.chkPropSel.size(); ++i)
      choice.chkPropSel[i].value = chkPropSel[i]->Value();
    choice.cmdOK_Click();
    Unload();
  });
  connect(cmd1ofN, &controls::CommandButton::Click, this, [this] {
    choice.cmd1ofN_Click();
    Unload();
  });
  connect(cmd2ofN, &controls::CommandButton::Click, this, [this] {
    choice.cmd2ofN_Click();
    Unload();
  });
  connect(cmdCancel, &controls::CommandButton::Click, this, [this] {
    choice.cmdCancel_Click();
    Unload();
  });
}

void frmSelectProps::layOut(PSFStream& stream) {
  // Boxes from an earlier call are removed first, so the form can be laid out again for another
  // stream.
  for (controls::CheckBox* c : chkPropSel) delete c;
  chkPropSel.clear();
  const QFontMetrics metrics(font());
  // choice lays out the form without a window and asks this function how large a caption is. The &
  // marks are removed before measuring because they are not part of the visible text: \"A&B\" is
  // measured as AB.
  choice.Form_Load(stream, [&metrics](const std::string& caption) {
    QString shown = QString::fromStdString(caption);
    shown.remove('&');
    return TextExtent{Screen::toTwipsX(metrics.horizontalAdvance(shown)),
                      Screen::toTwipsY(metrics.height())};
  });
  for (const PropertySetBox& b : choice.chkPropSel) {
    auto* c = make<controls::CheckBox>(this, "chkPropSel", QString::fromStdString(b.caption));
    c->Move(240, b.top, PropertySetChoice::kBoxWidth, b.height);
    c->Value(b.value);
    // A child added to a window that is already visible stays hidden until it is shown.
    c->show();
    chkPropSel.push_back(c);
  }
  cmd1ofN->Caption(choice.cmd1ofN);
  cmd2ofN->Caption(choice.cmd2ofN);
  const int w = 1215, gap = 105;
  int x = 240;
  for (controls::CommandButton* b : {cmd1ofN, cmd2ofN, cmdCancel, cmdOK}) {
    // Each button starts 1215 + 105 = 1320 after the one before: 240, 1560, 2880 and 4200.
    b->Move(x, choice.buttonsTop, w, kButtonHeight);
    x += w + gap;
  }
  Width(PropertySetChoice::kBoxWidth + 480);
  Height(choice.formHeight);
}

std::int16_t frmSelectProps::ShowProperties(PSFStream& stream) {
  // Laid out before centring, which needs the size, and before showing. The modal Show returns
  // after one of the buttons or the window's close, and the code then comes from what choice
  // recorded.
  layOut(stream);
  if (QWidget* owner = parentWidget()) forms::sb_CentreFormOn(*this, *owner);
  Show(controls::vbModal);
  return choice.ReturnCode();
}

// ---- the component window ----

void showComponentWindow() {
  // The active window becomes the parent, and through it the search dialog finds the window to
  // centre over. With no active window the parent is null and the form stands alone.
  fComp form(QApplication::activeWindow());
  form.Show(controls::vbModal);
}

// Hands the function to forms, so that code there can open this window through the registered
// function. It has to run before the window is first asked for.
void installComponentWindow() { forms::setComponentWindow(showComponentWindow); }

}  // namespace keld::app::compforms
