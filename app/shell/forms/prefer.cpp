/*
 * Lets the user edit the program's preferences on five tab pages. Two working copies carry the
 * data: shown_ for the plain fields and units_ for the unit rows. Form_Load fills both and sets
 * the controls from them; Form_Unload reads the controls back, unless the dialog was cancelled,
 * and hands both copies to sb_StorePreferences. In between, a unit change is worked out on units_
 * and showUnits puts the result on screen, with showing_ keeping the unit handlers quiet
 * meanwhile. The one instance is reused from showing to showing, so each load must reset what the
 * last one left.
 */
#include "app/shell/forms/prefer.h"

#include <QApplication>
#include <QPointer>
#include <cmath>

#include "app/controls/fonts.h"
#include "app/controls/screen.h"
#include "app/shell/forms/twips_layout.h"
#include "app/shell/program_settings.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/program_state.h"
#include "app/util/services/word_processor.h"

namespace keld::app::shellforms {

namespace {

using controls::CheckBox;
using controls::ComboBox;
using controls::CommandButton;
using controls::Frame;
using controls::Label;
using controls::TextBox;

// Rounds to the nearest twip, halves away from zero: 100.5 gives 101, where a plain cast would
// give 100.
int twips(double value) { return static_cast<int>(std::lround(value)); }

// The dialog's width and that of its pages' frames, twips: room for the
// captions in the fonts the system substitutes.
constexpr int kWidth = 6300;
// Frames start at 120 on their page, so their right edge is at 5820, inside the tab control's
// width of 6300 - 240 = 6060.
constexpr int kFrameWidth = 5700;
constexpr int kTextWidth = 3900;   // the path fields
// A path field from 120 ends at 120 + 3900 = 4020, which leaves a gap of 120 twips. The button
// then ends at 4140 + 1260 = 5400, within the frame.
constexpr int kBrowseLeft = 4140;  // the browse buttons
constexpr int kBrowseWidth = 1260;
constexpr int kTextHeight = kPathTextHeight;

// A label whose caption's "&" marks the access key of its control.
Label* labelFor(Label* label, QWidget* buddy) {
  // Returns the label so that the call can sit inside atTwips. The buddy must exist already, which
  // is why each field below is made before the label that names it.
  label->setBuddy(buddy);
  return label;
}

// The main window's common dialog for the viewer font, when one is set.
QPointer<controls::CommonDialog>& mainFontDialog() {
  // The QPointer turns null when the dialog it points to is destroyed, and cmdShowFont_Click then
  // falls back on cdBrowse.
  static QPointer<controls::CommonDialog> dialog;
  return dialog;
}

// Returned by reference, so that prefer(), destroyPrefer() and the destructor all change the same
// pointer.
Prefer*& instance() {
  static Prefer* dialog = nullptr;
  return dialog;
}

}  // namespace

// Ownership stays with the caller. Null makes the viewer font use this dialog's own common dialog
// again.
void setPreferencesFontDialog(controls::CommonDialog* dialog) { mainFontDialog() = dialog; }

Prefer::Prefer(QWidget* parent) : Form(parent) {
  setObjectName("Prefer");
  setWindowFlag(Qt::Dialog, true);
  Caption(kPreferencesCaption);
  setFont(controls::mappedFont("MS Sans Serif", 8));
  resize(controls::Screen::toPixelsX(kWidth), controls::Screen::toPixelsY(6660));

  SSTab1 = atTwips(new controls::TabControl(this), "SSTab1", 120, 120, kWidth - 240, 5880);
  // The count must agree with kPreferencesPages and with shown_.pageVisible, which are read with
  // the same indexes 0 to 4.
  SSTab1->Tabs(5);
  for (int i = 0; i < 5; ++i) SSTab1->TabCaption(i, kPreferencesPages[static_cast<std::size_t>(i)]);

  // Page 0 "Files".
  QWidget* files = SSTab1->page(0);
  fra_Paths = atTwips(new Frame("Paths", files), "fra_Paths", 120, 120, kFrameWidth, 4155);
  Txt_StreamLocation = atTwips(new TextBox(fra_Paths), "Txt_StreamLocation", 120, 600, kTextWidth, kTextHeight);
  lbl_StreamLocation = atTwips(labelFor(new Label("Path\\filename  &Stream User Data Bank:", fra_Paths),
                                        Txt_StreamLocation),
                               "lbl_StreamLocation", 120, 360, kFrameWidth - 240, 240);
  Txt_CompLocation = atTwips(new TextBox(fra_Paths), "Txt_CompLocation", 120, 1320, kTextWidth, kTextHeight);
  lbl_CompLocation = atTwips(
      labelFor(new Label("Path\\filename  &Component User Data Bank:", fra_Paths), Txt_CompLocation),
      "lbl_CompLocation", 120, 1080, kFrameWidth - 240, 240);
  Txt_DefaultFile = atTwips(new TextBox(fra_Paths), "Txt_DefaultFile", 120, 2040, kTextWidth, kTextHeight);
  lbl_DefaultFile = atTwips(
      labelFor(new Label("Path\\filename &Default Input File:", fra_Paths), Txt_DefaultFile),
      "lbl_DefaultFile", 120, 1800, kFrameWidth - 240, 240);
  txt_MatDatabase = atTwips(new TextBox(fra_Paths), "txt_MatDatabase", 120, 3480, kTextWidth, kTextHeight);
  lbl_MatDatabase = atTwips(new Label("Path to Materials Database:", fra_Paths), "lbl_MatDatabase",
                            120, 3240, kFrameWidth - 240, 240);
  cmdMatDatabank =
      atTwips(new CommandButton("Brows&e...", fra_Paths), "cmdMatDatabank", kBrowseLeft, 3435, kBrowseWidth, 375);
  txt_matDatabaseFilename =
      atTwips(new TextBox(fra_Paths), "txt_matDatabaseFilename", 2280, 3840, 2175, kTextHeight);
  lbl_MatDatabaseFilename = atTwips(new Label("Name of Materials Database:", fra_Paths),
                                    "lbl_MatDatabaseFilename", 120, 3840, 2100, 240);
  auto* browse0 = atTwips(new CommandButton("&Browse...", fra_Paths), "cmdPifBrowse", kBrowseLeft, 555, kBrowseWidth, 375);
  // The index of a browse button selects the case in cmdPifBrowse_Click: 0 stream bank, 1
  // component bank, 2 default file, 4 word processor, 5 sheet template. There is no member 3; the
  // materials path has its own button, cmdMatDatabank.
  cmdPifBrowse = std::make_unique<controls::ControlArray<CommandButton>>(browse0);

  // Page 1 "Units".
  QWidget* unitsPage = SSTab1->page(1);
  Frame4 = atTwips(new Frame("Units For Input Blocks", unitsPage), "Frame4", 240, 240, kFrameWidth - 240, 4695);
  // The first unit row is made once here and kept by plain pointer, because each Form_Load builds
  // the label and combo sets anew around it.
  blockName0_ = atTwips(new Label("", Frame4), "Lab_BlockName", 120, 360, 1815, 375);
  units0_ = atTwips(new ComboBox(Frame4), "Com_Units", 1800, 360, 2175, 315);
  chkAllBlocks = atTwips(new CheckBox("Check this box for all input units to change together", Frame4),
                         "chkAllBlocks", 120, 3600, kFrameWidth - 480, 285);
  cbStdLabels = atTwips(new CheckBox("Use superscripted characters in unit labels", Frame4),
                        "cbStdLabels", 120, 3300, kFrameWidth - 480, 285);

  // Page 2 "General".
  QWidget* general = SSTab1->page(2);
  fraOutput = atTwips(new Frame("Display After Calculations", general), "fraOutput", 120, 120, kFrameWidth, 735);
  comOutput = atTwips(new ComboBox(fraOutput), "comOutput", 240, 300, 4095, 315);
  fraViewerFont = atTwips(new Frame("Viewer Font", general), "fraViewerFont", 120, 960, kFrameWidth, 1095);
  txtFontName = atTwips(new TextBox(fraViewerFont), "txtFontName", 240, 540, 2400, kTextHeight);
  lbFontName = atTwips(labelFor(new Label("&Font:", fraViewerFont), txtFontName), "lbFontName", 240,
                       300, 2400, 240);
  txtFontSize = atTwips(new TextBox(fraViewerFont), "txtFontSize", 2760, 540, 900, kTextHeight);
  lbFontSize = atTwips(labelFor(new Label("&Size:", fraViewerFont), txtFontSize), "lbFontSize", 2760,
                       300, 900, 240);
  cmdShowFont = atTwips(new CommandButton("...", fraViewerFont), "cmdShowFont", 3840, 510, 1200, 345);
  fraWarningMessages =
      atTwips(new Frame("Warning Messages", general), "fraWarningMessages", 120, 2160, kFrameWidth, 1215);
  auto* warning0 = atTwips(new CheckBox("Suppress warning messages on file read", fraWarningMessages),
                           "chkWarningMessages", 240, 300, kFrameWidth - 360, 285);
  chkWarningMessages = std::make_unique<controls::ControlArray<CheckBox>>(warning0);
  const char* warnings[] = {"Suppress warning messages on file read",
                            "Suppress warning messages on viewing tab",
                            "Suppress warning messages on file save"};
  // Member 0 has its caption and place already. The others follow in steps of 285: tops at 585 and
  // 870, the last ending at 1155 inside the frame's height of 1215.
  for (int i = 1; i < 3; ++i) {
    CheckBox* box = chkWarningMessages->Load(i);
    box->Caption(warnings[i]);
    box->Move(240, 300 + 285 * i, kFrameWidth - 360, 285);
    box->setVisible(true);
  }
  fraTabs = atTwips(new Frame("Tabs Orientation", general), "fraTabs", 120, 3480, kFrameWidth, 615);
  chkTabs = atTwips(new CheckBox("Tabs on the Bottom", fraTabs), "chkTabs", 240, 270, kFrameWidth - 360, 285);

  // Page 3 "Word".
  QWidget* word = SSTab1->page(3);
  fraWord = atTwips(new Frame("Word Processor", word), "fraWord", 120, 120, kFrameWidth, 1095);
  txtWordLoc = atTwips(new TextBox(fraWord), "txtWordLoc", 240, 540, kTextWidth - 120, kTextHeight);
  lblWordLoc = atTwips(new Label("Path\\Filename Word Processor", fraWord), "lblWordLoc", 240, 300,
                       kFrameWidth - 480, 240);
  fraTema = atTwips(new Frame("Tema Sheet Template", word), "fraTema", 120, 1320, kFrameWidth, 1095);
  txtTemaSheet = atTwips(new TextBox(fraTema), "txtTemaSheet", 240, 540, kTextWidth - 120, kTextHeight);
  Label1 = atTwips(new Label("Path\\Filename Tema Sheet Template", fraTema), "Label1", 240, 300, kFrameWidth - 480, 240);

  // The other browse buttons, members of the one set.
  struct Member {
    int index;
    const char* caption;
    QWidget* parent;
    int top;
  };
  // These buttons sit in different frames, so their tops count from the parent given here. Qt
  // hides a widget when its parent is set, so setVisible has to come after setParent.
  for (const Member& m : {Member{1, "B&rowse...", fra_Paths, 1275}, Member{2, "Bro&wse...", fra_Paths, 1995},
                          Member{4, "Browse...", fraWord, 495}, Member{5, "Browse...", fraTema, 495}}) {
    CommandButton* button = cmdPifBrowse->Load(m.index);
    button->setParent(m.parent);
    button->Caption(m.caption);
    button->Move(kBrowseLeft, m.top, kBrowseWidth, 375);
    button->setVisible(true);
  }

  // Page 4 "Mechanical".
  QWidget* mech = SSTab1->page(4);
  Frame1 = atTwips(new Frame("Custom Item Numbers", mech), "Frame1", 120, 120, kFrameWidth, 735);
  cbCustCodes = atTwips(new CheckBox("Display Custom Numbers", Frame1), "cbCustCodes", 240, 300, 2900, 285);
  cbCustCodes->ToolTipText(
      "Check to display custom item numbers, clear to display standard TANLO numbers");
  cmdEditCustCodes = atTwips(new CommandButton("&Edit...", Frame1), "cmdEditCustCodes", kBrowseLeft, 255, kBrowseWidth, 375);
  cmdEditCustCodes->ToolTipText("Click to edit custom item numbers");
  cbSynchSketch = atTwips(new CheckBox("Open S&ketch with Data Review", mech), "cbSynchSketch", 240,
                          960, kFrameWidth - 360, 285);
  cbMechAutoRun = atTwips(new CheckBox("Start mechanical calculations immediately", mech),
                          "cbMechAutoRun", 240, 1260, kFrameWidth - 360, 285);
  cbMechCopyWarning = atTwips(new CheckBox("Warn before copying Thermal to Mechanical", mech),
                              "cbMechCopyWarning", 240, 1560, kFrameWidth - 360, 285);
  Frame2 = atTwips(new Frame("Start Mode", mech), "Frame2", 120, 1860, kFrameWidth, 1095);
  comStartModeNew = atTwips(new ComboBox(Frame2), "comStartModeNew", 2160, 270, 2175, 315);
  Label2 = atTwips(labelFor(new Label("After creating a file:", Frame2), comStartModeNew), "Label2", 240,
                   300, 1900, 240);
  comStartModeLoad = atTwips(new ComboBox(Frame2), "comStartModeLoad", 2160, 660, 2175, 315);
  Label3 = atTwips(labelFor(new Label("After loading a file:", Frame2), comStartModeLoad), "Label3", 240,
                   690, 1900, 240);
  // The position in the list is what gets loaded and stored, so the order must not change. Index 1
  // has to be the mechanical mode in both lists, because cbDisableThermal_Click selects it by
  // number. Only the load list has a third choice.
  for (const char* mode : {"Thermal Mode", "Mechanical Mode"}) comStartModeNew->AddItem(mode);
  for (const char* mode : {"Thermal Mode", "Mechanical Mode", "According to File"})
    comStartModeLoad->AddItem(mode);
  cbDisableThermal = atTwips(new CheckBox("Disable thermal mode", mech), "cbDisableThermal", 240, 3000,
                             kFrameWidth - 360, 285);
  Frame3 = atTwips(new Frame("Run Setting Plan After Calculations", mech), "Frame3", 120, 3300, kFrameWidth, 735);
  cbMechShowSP = atTwips(new CheckBox("Display after run", Frame3), "cbMechShowSP", 240, 300, kFrameWidth - 360, 285);
  comSPRunOptions = atTwips(new ComboBox(mech), "comSPRunOptions", 240, 4380, 4095, 315);
  Label4 = atTwips(labelFor(new Label("Run Setting Plan after calculations:", mech), comSPRunOptions),
                   "Label4", 240, 4140, 3000, 240);
  // Here too the position is the stored value, in shown_.runSettingPlan; a new option belongs at
  // the end.
  for (const char* option : {"Always", "If no Fatal Errors", "If no Errors or Fatal Errors"})
    comSPRunOptions->AddItem(option);
  cbUseCodeCase22xx = atTwips(new CheckBox("Use Code Case 2290/2278 Material Stresses", mech),
                              "cbUseCodeCase22xx", 240, 4800, kFrameWidth - 360, 285);

  // Below the pages.
  Command1 = atTwips(new CommandButton("&OK", this), "Command1", kWidth - 4080, 6120, 1200, 375);
  Command1->Default(true);
  Command2 = atTwips(new CommandButton("&Cancel", this), "Command2", kWidth - 2760, 6120, 1200, 375);
  Command2->Cancel(true);
  Com_Help = atTwips(new CommandButton("&Help", this), "Com_Help", kWidth - 1440, 6120, 1200, 375);
  Com_Help->HelpContextID(kPreferencesHelpContext);
  cdBrowse = new controls::CommonDialog(this);
  cdBrowse->setObjectName("cdBrowse");

  connect(Command1, &CommandButton::Click, this, [this] { Command1_Click(); });
  connect(Command2, &CommandButton::Click, this, [this] { Command2_Click(); });
  connect(Com_Help, &CommandButton::Click, this, [this] { Com_Help_Click(); });
  cmdPifBrowse->Connect(&CommandButton::Click, [this](int index) {
    cmdPifBrowse_Click(static_cast<std::int16_t>(index));
  });
  connect(cmdShowFont, &CommandButton::Click, this, [this] { cmdShowFont_Click(); });
  connect(cbDisableThermal, &CheckBox::Click, this, [this] { cbDisableThermal_Click(); });
  connect(cmdEditCustCodes, &CommandButton::Click, this, [this] { cmdEditCustCodes_Click(); });
  connect(cmdMatDatabank, &CommandButton::Click, this, [this] { cmdMatDatabank_Click(); });
  connect(chkAllBlocks, &CheckBox::Click, this, [this] { chkAllBlocks_Click(); });
  connect(txtTemaSheet, &TextBox::LostFocus, this, [this] { txtTemaSheet_LostFocus(); });
  connect(txtWordLoc, &TextBox::LostFocus, this, [this] { txtWordLoc_LostFocus(); });
  Form_Initialize();
}

Prefer::~Prefer() {
  // Covers a deletion that does not come through destroyPrefer: without this, prefer() would hand
  // out a dangling reference. Another Prefer object leaves the shared pointer alone.
  if (instance() == this) instance() = nullptr;
}

void Prefer::ShowTab(QWidget* owner, std::int32_t tab) {
  (void)owner;
  // Has to come before the page is chosen, since Form_Load decides which pages are visible and
  // itself goes to page 0.
  Load();
  // A number outside 0 to 4, or a page that is hidden, falls back to page 0. So 7 opens "Files",
  // and so does 4 when the mechanical page is not shown. The range is tested first, so TabVisible
  // only gets valid indexes.
  const int page = tab >= 0 && tab <= 4 && SSTab1->TabVisible(static_cast<int>(tab)) ? static_cast<int>(tab) : 0;
  SSTab1->Tab(page);
  forms::sb_CentreFormOnScreen(*this);
  WindowState(controls::vbNormal);
  Show(controls::vbModal);
}

// The app:: prefix is needed: inside the class the bare name finds this member, not the function
// that works on units_.
void Prefer::sb_ConvertDataBlocks(std::int16_t iRow) { app::sb_ConvertDataBlocks(units_, iRow); }
void Prefer::sb_StoreTheNewUnits(std::int16_t iRow) { app::sb_StoreTheNewUnits(units_, iRow); }

void Prefer::Form_Load() {
  m_bLoading = true;
  // The instance is reused, so a cancel from the last showing must be cleared, or OK would store
  // nothing new this time.
  m_bCancelled = false;
  shown_ = fn_tLoadPreferences(units_);
  // From here until it is cleared, Com_Units_Click and chkAllBlocks_Click return at once, so
  // setting controls in code is not taken for a user's choice.
  showing_ = true;
  // The unit rows: member 0 from the design, the others made anew.
  // The members a load makes go with its unload, so each load starts the
  // two sets afresh from member 0.
  Lab_BlockName = std::make_unique<controls::ControlArray<Label>>(blockName0_);
  Com_Units = std::make_unique<controls::ControlArray<ComboBox>>(units0_);
  // Member 0 outlives the load: its handler of the last load goes, so that
  // a pick in it asks its question once.
  QObject::disconnect(units0_, &ComboBox::Click, units0_, nullptr);
  Com_Units->Connect(&ComboBox::Click, [this](int index) {
    Com_Units_Click(static_cast<std::int16_t>(index));
  });
  // Starts at 1 because row 0 is the designed pair. Afterwards both sets have one member per entry
  // of units_.rows, which showUnits and takeEntered count on.
  for (int i = 1; i < static_cast<int>(units_.rows.size()); ++i) {
    Lab_BlockName->Load(i);
    Com_Units->Load(i);
  }
  SSTab1->Tab(0);
  for (int i = 0; i < 5; ++i) SSTab1->TabVisible(i, shown_.pageVisible[static_cast<std::size_t>(i)]);
  fraTema->Caption(shown_.temaFrameCaption);
  Label1->Caption(shown_.temaLabelCaption);
  fra_Paths->Height(shown_.pathsFrameHeight);
  // Takes only visibility and vertical place from the loaded row; left edge and width stay as the
  // constructor set them. The button may be null for a row without one.
  const auto placeRow = [](const PathRow& row, Label* label, TextBox* text, CommandButton* button) {
    label->setVisible(row.visible);
    text->setVisible(row.visible);
    label->Top(row.labelTop);
    text->Top(row.textTop);
    if (button) {
      button->setVisible(row.visible);
      button->Top(row.buttonTop);
    }
  };
  placeRow(shown_.streamRow, lbl_StreamLocation, Txt_StreamLocation, (*cmdPifBrowse)(0));
  placeRow(shown_.compRow, lbl_CompLocation, Txt_CompLocation, (*cmdPifBrowse)(1));
  placeRow(shown_.defaultRow, lbl_DefaultFile, Txt_DefaultFile, (*cmdPifBrowse)(2));
  placeRow(shown_.matRow, lbl_MatDatabase, txt_MatDatabase, cmdMatDatabank);
  lbl_MatDatabaseFilename->setVisible(shown_.matFileVisible);
  txt_matDatabaseFilename->setVisible(shown_.matFileVisible);
  lbl_MatDatabaseFilename->Top(shown_.matFileTop);
  txt_matDatabaseFilename->Top(shown_.matFileTop);
  Txt_StreamLocation->Text(shown_.streamLocation);
  Txt_CompLocation->Text(shown_.compLocation);
  Txt_DefaultFile->Text(shown_.defaultFile);
  txt_MatDatabase->Text(shown_.matDatabase);
  txt_matDatabaseFilename->Text(shown_.matDatabaseFilename);
  txtFontName->Text(shown_.fontName);
  txtFontSize->Text(shown_.fontSize);
  for (int i = 0; i < 3; ++i) (*chkWarningMessages)(i)->Value(shown_.warnings[static_cast<std::size_t>(i)]);
  chkTabs->Value(shown_.tabs);
  // The combo outlives an unload, so without this its items would pile up with each load. The
  // index is set last because it refers to the new items.
  comOutput->Clear();
  for (const std::string& item : shown_.outputItems) comOutput->AddItem(item);
  comOutput->ListIndex(shown_.outputIndex);
  txtWordLoc->Text(shown_.wordLoc);
  txtTemaSheet->Text(shown_.temaSheet);
  if (fn_bMechLinkActive()) {
    // The order is that of shown_.mechChecks. takeEntered has the same list, and the two must
    // change together, or ticks would be stored under the wrong setting.
    CheckBox* checks[] = {cbCustCodes, cbSynchSketch, cbMechAutoRun, cbMechCopyWarning,
                          cbMechShowSP, cbUseCodeCase22xx, cbDisableThermal};
    for (std::size_t i = 0; i < 7; ++i) checks[i]->Value(shown_.mechChecks[i]);
    // Set after the check boxes: should setting cbDisableThermal run its handler, which selects
    // mode 1 in both lists, the loaded modes and the enabled state below still have the last word.
    comStartModeNew->ListIndex(shown_.startModeNew);
    comStartModeLoad->ListIndex(shown_.startModeLoad);
    comSPRunOptions->ListIndex(shown_.runSettingPlan);
    for (QWidget* w : {static_cast<QWidget*>(cbDisableThermal), static_cast<QWidget*>(comStartModeNew),
                       static_cast<QWidget*>(comStartModeLoad)})
      w->setEnabled(shown_.startModesEnabled);
  }
  // Cleared only for the step to showUnits, which raises the flag again for its own work.
  showing_ = false;
  showUnits();
  m_bLoading = false;
}

// Puts the whole of units_ on the controls. It runs at the end of a load and after every unit
// change, since a change in one row may alter others.
void Prefer::showUnits() {
  showing_ = true;
  for (int i = 0; i < static_cast<int>(units_.rows.size()); ++i) {
    const UnitsRow& row = units_.rows[static_cast<std::size_t>(i)];
    Label* label = (*Lab_BlockName)(i);
    ComboBox* combo = (*Com_Units)(i);
    label->setBuddy(combo);
    label->Caption(row.caption);
    label->Move(twips(row.labelLeft), twips(row.labelTop), 1815, twips(row.labelHeight));
    combo->Move(twips(row.comboLeft), twips(row.comboTop), 2175, twips(row.comboHeight));
    combo->Tag = row.tag;
    // The list is rebuilt only if it differs from the row's entries. Counts are compared first, so
    // the loop never asks for an entry the combo lacks, and it stops at the first difference.
    bool same = combo->ListCount() == row.ListCount();
    for (int k = 0; same && k < row.ListCount(); ++k)
      same = combo->List(k) == row.entries[static_cast<std::size_t>(k)];
    if (!same) {
      combo->Clear();
      for (const std::string& entry : row.entries) combo->AddItem(entry);
    }
    // Has to follow the rebuild, because the index refers to the entries now in the list.
    combo->ListIndex(row.listIndex);
    combo->Enabled(row.enabled);
    label->setVisible(row.visible);
    combo->setVisible(row.visible);
  }
  chkAllBlocks->Move(twips(units_.allBlocksLeft), twips(units_.allBlocksTop), kFrameWidth - 480, 285);
  chkAllBlocks->Value(units_.allBlocks);
  cbStdLabels->Move(120, twips(units_.stdLabelsTop), kFrameWidth - 480, 285);
  cbStdLabels->Value(units_.stdLabels);
  // A plain flag, not a counter: it is false on return whatever it was before. A caller that goes
  // on setting unit controls must raise it again.
  showing_ = false;
}

// The reverse of Form_Load: copies the controls into shown_ and units_. It must run while the unit
// rows still have their members, so Form_Unload calls it and nothing later can.
void Prefer::takeEntered() {
  shown_.streamLocation = Txt_StreamLocation->Text();
  shown_.compLocation = Txt_CompLocation->Text();
  shown_.defaultFile = Txt_DefaultFile->Text();
  shown_.matDatabase = txt_MatDatabase->Text();
  shown_.matDatabaseFilename = txt_matDatabaseFilename->Text();
  shown_.fontName = txtFontName->Text();
  shown_.fontSize = txtFontSize->Text();
  for (int i = 0; i < 3; ++i) shown_.warnings[static_cast<std::size_t>(i)] = (*chkWarningMessages)(i)->Value();
  shown_.tabs = chkTabs->Value();
  shown_.outputIndex = comOutput->ListIndex();
  shown_.wordLoc = txtWordLoc->Text();
  shown_.temaSheet = txtTemaSheet->Text();
  const CheckBox* checks[] = {cbCustCodes, cbSynchSketch, cbMechAutoRun, cbMechCopyWarning,
                              cbMechShowSP, cbUseCodeCase22xx, cbDisableThermal};
  for (std::size_t i = 0; i < 7; ++i) shown_.mechChecks[i] = checks[i]->Value();
  shown_.startModeNew = comStartModeNew->ListIndex();
  shown_.startModeLoad = comStartModeLoad->ListIndex();
  shown_.runSettingPlan = comSPRunOptions->ListIndex();
  // Only the chosen index is taken; captions, entries and places in units_ are never edited in the
  // controls.
  for (int i = 0; i < static_cast<int>(units_.rows.size()); ++i)
    units_.rows[static_cast<std::size_t>(i)].listIndex = (*Com_Units)(i)->ListIndex();
  units_.allBlocks = chkAllBlocks->Value();
  units_.stdLabels = cbStdLabels->Value();
}

void Prefer::Form_Unload(int& Cancel) {
  (void)Cancel;
  // After a cancel the plain fields in shown_ stay as they were loaded. The store function is
  // called in both cases and gets the cancel flag with them.
  if (!m_bCancelled) takeEntered();
  // A new tab side needs the open tabbed forms rebuilt. Both openers close
  // them and reopen them on their tabs once the dialog has gone, when
  // FormRefreshNeeded is set: closing them here as well would leave the
  // opener's close nothing open to remember, and its reopen nothing to open.
  m_bFormRefreshNeeded = sb_StorePreferences(shown_, units_, m_bCancelled, [] {});
  // The databank fields show what was stored when their path was refused.
  Txt_StreamLocation->Text(shown_.streamLocation);
  // The store function may change shown_, so both fields are set from it again after the call.
  Txt_CompLocation->Text(shown_.compLocation);
}

// Does no storing of its own. Form_Unload does it, so an unload by another way stores as well
// unless m_bCancelled is set.
void Prefer::Command1_Click() { Unload(controls::vbFormCode); }

void Prefer::Command2_Click() {
  // Must be set before the unload, because Form_Unload reads it.
  m_bCancelled = true;
  Unload(controls::vbFormCode);
}

void Prefer::Com_Help_Click() { forms::sb_ShowHelp(Com_Help->HelpContextID()); }

// Each case picks a title, a starting path, a filter and the field that gets the result; the rest
// is common. The starting path is the setting in use, not the text now in the field. An index
// without a case returns before any dialog opens.
void Prefer::cmdPifBrowse_Click(std::int16_t Index) {
  std::string title, preset, filter;
  TextBox* field = nullptr;
  const std::string prefix = gsProgPrefix;
  switch (Index) {
  case 0:
    title = "Select Stream User Data Bank";
    preset = gsSUDBName;
    filter = "All Files (*.*)|*";
    field = Txt_StreamLocation;
    break;
  case 1:
    title = "Select Component User Data Bank";
    preset = gsCUDBName;
    filter = "All Files (*.*)|*";
    field = Txt_CompLocation;
    break;
  case 2:
    title = "Select Default Input File";
    preset = gsDefaultFile;
    // A filter is a row of description and pattern pairs split by bars. A prefix of "X" gives "XI
    // File (*.XI)|*.XI|All Files (*.*)|*".
    filter = prefix + "I File (*." + prefix + "I)|*." + prefix + "I|All Files (*.*)|*";
    field = Txt_DefaultFile;
    break;
  case 4:
    title = "Select Word Processor";
    preset = gsWordProcessor;
    filter = "All Files (*.*)|*";
    field = txtWordLoc;
    break;
  case 5: {
    // The program name changes only the wording of the title and the filter; patterns, starting
    // path and field are the same for both.
    const bool api = gsProgramName == "KELD";
    title = api ? "Select API Sheet Template" : "Select Tema Sheet Template";
    preset = gsSheetTemplate;
    filter = std::string(api ? "API" : "Tema") +
             " Sheet Files (*.ott;*.odt)|*.ott;*.odt|(*.SHT)|*.SHT|All Files (*.*)|*";
    field = txtTemaSheet;
    break;
  }
  default: return;
  }
  // The folder keeps its final slash. "/data/banks/user.db" gives "/data/banks/" and the whole
  // path as the file name. "/data/banks/" equals its own folder, so the name stays empty.
  // "user.db" has no slash and gives an empty folder.
  const auto slash = preset.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : preset.substr(0, slash + 1);
  cdBrowse->Flags = controls::cdlOFNFileMustExist;
  cdBrowse->DialogTitle = title;
  cdBrowse->Filter = filter;
  cdBrowse->FilterIndex = 1;
  cdBrowse->FileName = folder == preset ? std::string() : preset;
  cdBrowse->InitDir = folder;
  // A cancelled dialog leaves the field as the user left it.
  cdBrowse->CancelError = true;
  // With CancelError on, a cancel arrives as an exception, and the handler ends before the field
  // is touched.
  try {
    cdBrowse->ShowOpen();
  } catch (const controls::CommonDialogError&) {
    return;
  }
  // An empty name is ignored, so the field cannot be blanked from here.
  if (!cdBrowse->FileName.empty()) field->Text(cdBrowse->FileName);
}

void Prefer::cmdShowFont_Click() {
  // The main window's dialog is used while it exists, otherwise this form's own. Either one is
  // shared with other uses, so name, size, flags and CancelError are all set again before it is
  // shown.
  controls::CommonDialog* dialog = mainFontDialog() ? mainFontDialog().data() : cdBrowse;
  dialog->FontName = txtFontName->Text();
  // A size that is no number asks with the viewer's default size.
  const std::string size = txtFontSize->Text();
  const double points = fn_dNumberValue(size);
  // Zero and negative sizes also become 9, so "11" opens with 11 and "0" with 9.
  dialog->FontSize = points > 0 ? static_cast<float>(points) : 9.0F;
  dialog->Flags = controls::cdlCFScreenFonts | controls::cdlCFFixedPitchOnly;
  // A browse leaves CancelError on in cdBrowse. It has to be off here, since nothing in this
  // method catches the exception.
  dialog->CancelError = false;
  dialog->ShowFont();
  txtFontName->Text(dialog->FontName);
  txtFontSize->Text(fn_sNumberText(dialog->FontSize));
  Command1->setFocus();
}

// Without the thermal mode there is nothing left to choose, so both start modes are fixed on the
// mechanical one and greyed. Clearing the box enables the lists again but leaves them on that
// mode; the earlier choices are not kept.
void Prefer::cbDisableThermal_Click() {
  const bool disable = cbDisableThermal->Value() == 1;
  comStartModeNew->Enabled(!disable);
  comStartModeLoad->Enabled(!disable);
  if (disable) {
    comStartModeNew->ListIndex(1);
    comStartModeLoad->ListIndex(1);
  }
}

void Prefer::cmdEditCustCodes_Click() { sb_MechHook(); }

void Prefer::cmdMatDatabank_Click() { sb_MechHook2(shown_.m_sMatDBPath, shown_.m_sMatDBDrive); }

void Prefer::Com_Units_Click(std::int16_t Index) {
  // Besides calls made while showUnits sets the combos, this drops an index that has no row.
  if (showing_ || Index < 0 || Index >= static_cast<int>(units_.rows.size())) return;
  // The pick and the "all together" box go into units_ first, as app::Com_Units_Click works on
  // that copy and not on the controls.
  units_.rows[static_cast<std::size_t>(Index)].listIndex = (*Com_Units)(Index)->ListIndex();
  units_.allBlocks = chkAllBlocks->Value();
  app::Com_Units_Click(units_, Index);
  showUnits();
}

void Prefer::chkAllBlocks_Click() {
  if (showing_) return;
  // Same path as a pick in a row: the control goes into units_, the shared function works on it,
  // and showUnits displays the result.
  units_.allBlocks = chkAllBlocks->Value();
  app::chkAllBlocks_Click(units_);
  showUnits();
}

// Passes the text on and writes nothing back to the field, unlike the word processor's handler
// below.
void Prefer::txtTemaSheet_LostFocus() { app::txtTemaSheet_LostFocus(txtTemaSheet->Text()); }

// The field takes whatever text the shared function returns, so the entry may change as the focus
// leaves it.
void Prefer::txtWordLoc_LostFocus() { txtWordLoc->Text(app::txtWordLoc_LostFocus(txtWordLoc->Text())); }

Prefer& prefer() {
  // Made on first use and without a parent, so no Qt parent deletes it; destroyPrefer has to. A
  // later call after that makes a new one.
  if (!instance()) instance() = new Prefer();
  return *instance();
}

void destroyPrefer() {
  Prefer* dialog = instance();
  // Cleared before the deletion, so the destructor finds another value in the pointer and leaves
  // it alone. With no dialog made, the call ends below.
  instance() = nullptr;
  if (!dialog) return;
  if (dialog->Loaded()) {
    // Closing from here stores nothing.
    dialog->Command2_Click();
  }
  delete dialog;
}

// Opens the dialog on the given page and tells the caller whether its tabbed forms must be
// rebuilt. The answer is set in Form_Unload, so it is read only after the modal showing has ended.
bool showPreferencesDialog(std::int16_t tab) {
  Prefer& dialog = prefer();
  dialog.ShowTab(QApplication::activeWindow(), tab);
  return dialog.FormRefreshNeeded();
}

}  // namespace keld::app::shellforms
