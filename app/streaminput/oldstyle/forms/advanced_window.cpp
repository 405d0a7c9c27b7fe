/*
 * Shows the advanced options as a modal Qt dialog over the window-free logic in `form`. The
 * constructor builds the controls of all modes hidden; Form_Load lets the logic load and
 * showFields then mirrors its fields into the controls, placing and showing the groups of the
 * current mode. An edit travels the other way, from a control's signal into a handler of `form`,
 * after which the controls are refreshed from the result. The syncing_ flag separates the two
 * directions, so that values set by the refresh are not taken for edits. Closing by OK or Cancel
 * goes through Unload, and the logic decides there whether to store.
 */
#include "app/streaminput/oldstyle/forms/advanced_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/compinput/forms/component_forms.h"
#include "app/compinput/forms/form_helpers.h"
#include "app/controls/screen.h"
#include "app/streaminput/stream_property_services.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"

namespace keld::app::oldstyleforms {

using compforms::button;
using compforms::fill;
using compforms::label;
using compforms::make;

namespace advanced_window_detail {

// The key code of F1 as the controls' KeyDown signals deliver it.
constexpr int kAdvancedF1 = 112;
// Widths and positions are in twips. Frames run from 120 to 7800, leaving 240 of the form's 8040
// to their right.
constexpr int kFormWidth = 8040, kFrameLeft = 120, kFrameWidth = 7680;
constexpr int kButtonWidth = 1215, kButtonGap = 105;
constexpr int kEnthalpyWidth = 3375, kDiffusionWidth = 3975;
const QColor kGreyText(175, 175, 175);

// The box is also the context object of both connections, so Qt drops them when the box is
// destroyed.
controls::TextBox* numberBox(QWidget* parent, const char* name) {
  auto* box = make<controls::TextBox>(parent, name);
  // The key comes by reference, which lets the filter change or swallow it before the box takes
  // it.
  QObject::connect(box, &controls::TextBox::KeyPress, box,
                   [](int& KeyAscii) { compforms::filterNumberKey(KeyAscii); });
  QObject::connect(box, &controls::TextBox::KeyDown, box, [box](int& KeyCode, int&) {
    if (KeyCode != kAdvancedF1) return;
    // The tag is read when the key is pressed and not when the box is built, because showFields
    // fills in the help context after each load.
    forms::sb_ShowHelp(compforms::helpOfTag(box->Tag));
    KeyCode = 0;
  });
  return box;
}

// A labelled number box with its units label, the box at `boxLeft` and the
// row's text at `y` (twips within its frame).
struct ValueRow {
  // Carries the three new controls back to the constructor, which copies them into the form's own
  // members.
  controls::Label* label;
  controls::TextBox* box;
  controls::Label* units;
};
ValueRow valueRow(QWidget* frame, const char* labelName, const char* caption, const char* boxName,
                  const char* unitsName, const char* unitsCaption, int boxLeft, int y) {
  ValueRow r{label(frame, labelName, caption), numberBox(frame, boxName),
             label(frame, unitsName, unitsCaption)};
  // With the box at 2160 the label spans 120 to 2120, the box 2160 to 3360, and the units start at
  // 3480. The box is taller than the labels and starts 45 twips higher, so their texts line up.
  r.label->Move(120, y, boxLeft - 160, 255);
  r.box->Move(boxLeft, y - 45, 1200, 315);
  r.units->Move(boxLeft + 1320, y, 1800, 255);
  return r;
}

void setText(controls::TextBox* box, const std::string& text) {
  // Setting a text only when it differs leaves the box the user is typing in alone during the
  // refresh that follows each keystroke.
  if (box->Text() != text) box->Text(text);
}

}  // namespace advanced_window_detail

using namespace advanced_window_detail;

// Builds the groups of all five modes at once and wires them up. Places that depend on the mode
// are left to showFields; those fixed here are the controls' positions within their frames.
fPPPadvanced::fPPPadvanced(QWidget* parent) : Form(parent) {
  setObjectName("fPPPadvanced");
  // Keeps the form a window of its own even though it has a parent.
  setWindowFlag(Qt::Dialog, true);
  Caption("Advanced");

  fraTemperatureLimits = make<controls::Frame>(this, "fraTemperatureLimits",
                                               QString("Temperature Range Limits"));
  const ValueRow lower = valueRow(fraTemperatureLimits, "lLowerTemp", "Lower Temperature",
                                  "Txt_LowerTemp", "Label7", "", 2160, 330);
  const ValueRow upper = valueRow(fraTemperatureLimits, "lUpperTemp", "Upper Temperature",
                                  "Txt_UpperTemp", "Label8", "", 2160, 690);
  // Label7 and Label8 are the units labels of the two limits; their captions come from the logic
  // with the data set's unit set.
  lLowerTemp = lower.label, Txt_LowerTemp = lower.box, Label7 = lower.units;
  lUpperTemp = upper.label, Txt_UpperTemp = upper.box, Label8 = upper.units;
  // Narrower than the other full-width frames so that the two mixture buttons fit beside it: it
  // ends at 4920 and they start at 5160.
  fraTemperatureLimits->Move(kFrameLeft, kAdvancedTop, 4800, kLimitsHeight);
  cmdComponents = button(this, "cmdComponents", "Define Components");
  cmdComposition = button(this, "cmdComposition", "Specify Composition");

  fraMethods = make<controls::Frame>(this, "fraMethods", QString("Methods"));
  lMixing = label(fraMethods, "lMixing", "Mixing Rules");
  Com_Mixing = make<controls::ComboBox>(fraMethods, "Com_Mixing");
  lVLE = label(fraMethods, "lVLE", "VLE Method");
  Com_VLE = make<controls::ComboBox>(fraMethods, "Com_VLE");
  lMixing->Move(120, 330, 1800, 255);
  Com_Mixing->Move(2160, 285, 3000, 315);
  lVLE->Move(120, 690, 1800, 255);
  Com_VLE->Move(2160, 645, 3000, 315);

  fraOverride = make<controls::Frame>(this, "fraOverride", QString("T-h-x Override"));
  ddlThx = make<controls::ComboBox>(fraOverride, "ddlThx");
  ddlThx->Move(120, 285, 4800, 315);
  Spread1 = make<controls::Spreadsheet>(fraOverride, "Spread1");

  // A child of the form and not of the override frame, since it is shown, hidden and placed
  // independently of the grid.
  frEnth = make<controls::Frame>(this, "frEnth", QString("Input of Enthalpy for T-h-x"));
  obEnth = make<controls::OptionButton>(frEnth, "obEnth", QString("Specific Enthalpy"));
  obHeatLoad = make<controls::OptionButton>(frEnth, "obHeatLoad", QString("Heat Load"));
  lFlowrate = label(frEnth, "lFlowrate", "Flowrate");
  tbFlowrate = numberBox(frEnth, "tbFlowrate");
  lFlowUnits = label(frEnth, "lFlowUnits", "kg/h");
  obEnth->Move(120, 270, 2400, 300);
  obHeatLoad->Move(120, 600, 2400, 300);
  lFlowrate->Move(120, 990, 900, 255);
  tbFlowrate->Move(1020, 945, 1200, 345);
  lFlowUnits->Move(2280, 990, 900, 255);

  fraDiffusionCoefficient = make<controls::Frame>(this, "fraDiffusionCoefficient",
                                                  QString("Diffusion Coefficient"));
  const ValueRow coefficient = valueRow(fraDiffusionCoefficient, "lDiffusionCoeff", "Coefficient",
                                        "tbDiffusionCoeff", "lDiffusionCoeffUnits", "", 1440, 360);
  const ValueRow temperature =
      valueRow(fraDiffusionCoefficient, "lTempForDiffusionCoeff", "Temperature",
               "tbTempForDiffusionCoeff", "lTempUnits", "", 1440, 840);
  lDiffusionCoeff = coefficient.label, tbDiffusionCoeff = coefficient.box,
  lDiffusionCoeffUnits = coefficient.units;
  lTempForDiffusionCoeff = temperature.label, tbTempForDiffusionCoeff = temperature.box,
  lTempUnits = temperature.units;

  fraShearRate = make<controls::Frame>(this, "fraShearRate", QString("Shear Rate"));
  const ValueRow reference = valueRow(fraShearRate, "lRefShearRate", "Reference Shear Rate",
                                      "txtRefShearRate", "lblUnitsRefShearRate", "per second",
                                      4440, 330);
  const ValueRow low =
      valueRow(fraShearRate, "lLowerShearRateExp", "Shear Rate Exponent at low temperature",
               "txtLowerShearRateExp", "lblUnitsLowerShearRateExp", "", 4440, 750);
  const ValueRow high =
      valueRow(fraShearRate, "lHigherShearRateExp", "Shear Rate Exponent at high temperature",
               "txtHigherShearRateExp", "lblUnitsHigherShearRateExp", "", 4440, 1170);
  lRefShearRate = reference.label, txtRefShearRate = reference.box,
  lblUnitsRefShearRate = reference.units;
  lLowerShearRateExp = low.label, txtLowerShearRateExp = low.box,
  lblUnitsLowerShearRateExp = low.units;
  lHigherShearRateExp = high.label, txtHigherShearRateExp = high.box,
  lblUnitsHigherShearRateExp = high.units;

  // An empty frame: this mode has no input controls.
  fraFuel = make<controls::Frame>(this, "fraFuel", QString("Fuel and Oxidants"));

  bOK = button(this, "bOK", "&OK");
  bCancel = button(this, "bCancel", "&Cancel");
  bHelp = button(this, "bHelp", "&Help");
  bOK->Default(true);
  bCancel->Cancel(true);
  // Starts switched off; Form_Load turns it on for a single tick.
  Timer1 = new controls::TimerControl(this);
  Timer1->Enabled(false);
  Timer1->Interval(1);
  // Each group starts hidden, the two mixture buttons included, so nothing of another mode appears
  // before showFields has run.
  for (QWidget* w : std::initializer_list<QWidget*>{
           fraTemperatureLimits, fraMethods, fraOverride, frEnth, fraDiffusionCoefficient,
           fraShearRate, fraFuel, cmdComponents, cmdComposition})
    w->setVisible(false);

  // The edits pass into the form's logic; what the logic decides comes back.
  auto edited = [this](auto apply) {
    // A refresh sets texts, lists and options, which can raise the same signals as the user does.
    // Without this test it would feed its own values back as edits and call itself again.
    if (syncing_) return;
    apply();
    // The whole form is refreshed because one edit can reach other controls: an override choice
    // locks grid rows and shows the enthalpy input, and Heat Load opens the flow rate box.
    showFields();
  };
  // The member pointer names the field a box belongs to, so one lambda serves all text boxes. The
  // inner lambdas capture `edited` by value, as the locals are gone once the constructor returns.
  auto text = [this, edited](controls::TextBox* box, std::string AdvancedFields::*field,
                             bool shear) {
    connect(box, &controls::TextBox::Change, this, [this, edited, box, field, shear] {
      edited([this, box, field, shear] { form.textChanged(form.fields.*field, box->Text(), shear); });
    });
  };
  text(Txt_LowerTemp, &AdvancedFields::Txt_LowerTemp, false);
  text(Txt_UpperTemp, &AdvancedFields::Txt_UpperTemp, false);
  text(tbFlowrate, &AdvancedFields::tbFlowrate, false);
  text(tbDiffusionCoeff, &AdvancedFields::tbDiffusionCoeff, false);
  text(tbTempForDiffusionCoeff, &AdvancedFields::tbTempForDiffusionCoeff, false);
  // The three shear boxes pass true, matching the way the logic fills them: their changes count
  // even during a load.
  text(txtRefShearRate, &AdvancedFields::txtRefShearRate, true);
  text(txtLowerShearRateExp, &AdvancedFields::txtLowerShearRateExp, true);
  text(txtHigherShearRateExp, &AdvancedFields::txtHigherShearRateExp, true);
  connect(Com_VLE, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.Com_VLE_Click(Com_VLE->ListIndex()); }); });
  connect(Com_Mixing, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.Com_Mixing_Click(Com_Mixing->ListIndex()); }); });
  connect(ddlThx, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.ddlThx_Click(ddlThx->ListIndex()); }); });
  // The lists look up their help in the tag at key press, just as the number boxes do.
  for (controls::ComboBox* list : {Com_VLE, Com_Mixing, ddlThx})
    connect(list, &controls::ComboBox::KeyDown, this, [list](int& KeyCode, int&) {
      if (KeyCode != kAdvancedF1) return;
      forms::sb_ShowHelp(compforms::helpOfTag(list->Tag));
      KeyCode = 0;
    });
  // Acts if the button is on when the click arrives, so a click that leaves it off does not switch
  // the enthalpy input. The same holds for Heat Load below.
  connect(obEnth, &controls::OptionButton::Click, this, [this, edited] {
    edited([this] {
      if (obEnth->Value()) form.obEnth_Click();
    });
  });
  connect(obHeatLoad, &controls::OptionButton::Click, this, [this, edited] {
    edited([this] {
      if (obHeatLoad->Value()) form.obHeatLoad_Click();
    });
  });
  // The grid does not go through `edited`: the logic returns the text for the one cell, and that
  // cell alone is rewritten. The text may differ from the typed one after the range check.
  connect(Spread1, &controls::Spreadsheet::Change, this, [this](int col, int row) {
    if (syncing_) return;
    const std::string shown = form.Spread1_Change(col, row, Spread1->GetText(col, row));
    // Raised around the write so that SetText's own Change signal is not checked as a second edit.
    syncing_ = true;
    if (Spread1->GetText(col, row) != shown) Spread1->SetText(col, row, shown);
    syncing_ = false;
  });
  connect(Spread1, &controls::Spreadsheet::KeyDown, this, [this](int& KeyCode, int& Shift) {
    // F1 depends on the active row, the quality row having its own topic. Other keys go on to the
    // spreadsheet's F2 handling.
    if (KeyCode == kAdvancedF1) {
      forms::sb_ShowHelp(AdvancedOptions::gridHelp(Spread1->ActiveRow()));
      KeyCode = 0;
      return;
    }
    controls::SpreadsheetF2Key(*Spread1, KeyCode, Shift);
  });
  connect(Spread1, &controls::Spreadsheet::KeyPress, this,
          [](int& KeyAscii) { compforms::filterNumberKey(KeyAscii); });
  connect(cmdComponents, &controls::CommandButton::Click, this, [this] {
    // The component form reads the input afresh whenever it loads.
    compforms::fComp components(this);
    // A modal Show returns after the form is closed, so the local object lives as long as it is
    // needed.
    components.Show(controls::vbModal);
  });
  connect(cmdComposition, &controls::CommandButton::Click, this, [this] {
    compforms::fComposition composition(this);
    composition.Caption("Compositions");
    composition.Show(controls::vbModal);
  });
  // Stores nothing itself: Unload leads to Form_Unload, where the logic checks for changes.
  connect(bOK, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    // Sets the flag directly and does not call bCancel_Click, which would run the logic's unload
    // here and again when the window unloads.
    form.m_bCancelled = true;
    Unload();
  });
  connect(bHelp, &controls::CommandButton::Click, this,
          [this] { forms::sb_ShowHelp(form.helpTopic()); });
  // F1 on the Help button opens the topic about the button, while a click opens the topic of the
  // mode.
  connect(bHelp, &controls::CommandButton::KeyDown, this, [](int& KeyCode, int&) {
    if (KeyCode != kAdvancedF1) return;
    forms::sb_ShowHelp(kAdvancedHelpButtonHelp);
    KeyCode = 0;
  });
  // Centres the form once more after loading and then switches itself off, so a window the user
  // moves later stays where it was put.
  connect(Timer1, &controls::TimerControl::Timer, this, [this] {
    centre();
    Timer1->Enabled(false);
  });
}

void fPPPadvanced::Form_Load() {
  // Kept in `refused` because both the unload and the caller need to know that nothing was loaded.
  refused = !form.Form_Load();
  if (refused) return;
  // Must come before centring, as it gives the form the size that centre() works with.
  showFields();
  centre();
  Timer1->Enabled(true);
}

void fPPPadvanced::Form_Unload(int& Cancel) {
  (void)Cancel;
  // Stops a tick that is still pending from moving a closing window.
  Timer1->Enabled(false);
  // A refused form has no loaded values, so the logic's unload is skipped as well.
  if (refused) return;
  form.Form_Unload();
}

// Works in twips on the part of the screen left free by the system. At 15 twips a pixel, 1920
// pixels are 28800 twips and the left edge becomes (28800 - 8040) / 2 = 10380. The lower bound of
// 0 keeps the top left corner visible if the form is larger than the screen.
void fPPPadvanced::centre() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    Left(std::max(0, (controls::Screen::toTwipsX(r.width()) - Width()) / 2));
    Top(std::max(0, (controls::Screen::toTwipsY(r.height()) - Height()) / 2));
  }
}

// Runs at each refresh, so the costly setup is kept apart from the texts, locks and colours that
// can change with an edit.
void fPPPadvanced::showGrid() {
  const ThxGrid& g = form.fields.grid;
  controls::Spreadsheet& s = *Spread1;
  const int points = static_cast<int>(g.header.size());
  // Column 0 holds the row captions and column 1 the units, so ten points need MaxCols of 11. The
  // setup runs again when the number of points changes.
  if (s.MaxCols() != points + 1 || s.MaxRows() != 3) {
    controls::SetupSpreadsheet(s);
    s.MaxRows(3);
    s.MaxCols(points + 1);
    // The row names, bold in the active row, need more than 15 characters
    // in this grid's font.
    s.ColWidth(0, 22);
    s.ColWidth(1, 7);
    for (int c = 2; c <= points + 1; ++c)
      s.ColWidth(c, 8);
    for (int r = 0; r <= 3; ++r)
      s.RowHeight(r, 13);
    // Row -1 addresses the whole column, which locks the units and gives them the colour of a
    // button face.
    s.Col = 1, s.Row = -1;
    s.Lock(true);
    s.BackColor(s.palette().color(QPalette::Button));
    s.VisibleCols(5);
    s.VisibleRows(3);
    s.ScrollBars(1);
    s.AutoSize(true);
    s.move(controls::Screen::toPixelsX(120), controls::Screen::toPixelsY(705));
    // Without points there is no column 2 to make active.
    if (points > 0) s.SetActiveCell(2, 1);
  }
  s.SetText(1, 0, " ");
  for (int i = 0; i < points; ++i)
    s.SetText(i + 2, 0, g.header[static_cast<std::size_t>(i)]);
  for (int r = 1; r <= 3; ++r) {
    const std::size_t row = static_cast<std::size_t>(r - 1);
    s.SetText(0, r, g.label[row]);
    s.SetText(1, r, g.units[row]);
    for (int c = 2; c <= points + 1; ++c) {
      const std::size_t j = static_cast<std::size_t>(c - 2);
      // A row with fewer cells than there are headers shows blanks in the rest.
      const std::string t = j < g.cells[row].size() ? g.cells[row][j] : std::string();
      if (s.GetText(c, r) != t) s.SetText(c, r, t);
      // Col and Row choose the cell that the alignment on the next line applies to.
      s.Col = c, s.Row = r;
      s.TypeHAlign(controls::TypeHAlignRight);
    }
  }
  // Grey text and grid lines while the grid is off; a locked row greys its
  // own text.
  s.setStyleSheet(g.grey ? "QTableWidget { gridline-color: rgb(175, 175, 175); }"
                         : "QTableWidget { gridline-color: black; }");
  for (int r = 1; r <= 3; ++r) {
    // With override choice 1 the temperature row is black and open, while the enthalpy and quality
    // rows are grey and locked. As calculated greys all three rows.
    const bool locked = g.locked[static_cast<std::size_t>(r - 1)];
    for (int c = 2; c <= points + 1; ++c) {
      s.Lock(c, r, locked);
      s.Col = c, s.Row = r;
      s.ForeColor(g.grey || locked ? kGreyText : QColor(0, 0, 0));
    }
  }
  s.setEnabled(g.enabled);
}

// Copies the complete state of the logic into the controls, after a load and after each edit
// outside the grid. It decides nothing about values, so calling it again without a change is
// harmless to the data.
void fPPPadvanced::showFields() {
  // Stays up until the last line of this method; an early return in between would leave the form
  // deaf to the user's edits.
  syncing_ = true;
  const AdvancedFields& f = form.fields;
  Caption(f.caption);
  fraTemperatureLimits->Top(f.limitsTop);
  fraTemperatureLimits->Visible(f.fraTemperatureLimits);
  // With the limits at 120 the two buttons take 210 to 585 and 690 to 1065, within the height of
  // the limits frame.
  cmdComponents->Move(5160, f.limitsTop + 90, 2640, kAdvancedButtonHeight);
  cmdComposition->Move(5160, f.limitsTop + 90 + kAdvancedButtonHeight + 105, 2640,
                       kAdvancedButtonHeight);
  cmdComponents->Visible(f.cmdComponents);
  cmdComposition->Visible(f.cmdComposition);
  fraMethods->Move(kFrameLeft, f.methodsTop, kFrameWidth, kMethodsHeight);
  fraMethods->Visible(f.fraMethods);
  fraOverride->Move(kFrameLeft, f.overrideTop, kFrameWidth, kOverrideHeight);
  fraOverride->Visible(f.fraOverride);
  frEnth->Move(kFrameLeft, f.enthalpyTop, kEnthalpyWidth, kEnthalpyHeight);
  frEnth->Visible(f.frEnth);
  // Beside the enthalpy input in the mixture mode, alone in its own.
  const int diffusionLeft = f.fraOverride ? kFrameLeft + kEnthalpyWidth + 105 : kFrameLeft;
  fraDiffusionCoefficient->Move(diffusionLeft, f.diffusionTop, kDiffusionWidth, kDiffusionHeight);
  fraDiffusionCoefficient->Visible(f.fraDiffusionCoefficient);
  fraShearRate->Move(kFrameLeft, f.shearTop, kFrameWidth, kShearHeight);
  fraShearRate->Visible(f.fraShearRate);
  fraFuel->Move(kFrameLeft, f.fuelTop, kFrameWidth, kFuelHeight);
  fraFuel->Visible(f.fraFuel);

  setText(Txt_LowerTemp, f.Txt_LowerTemp);
  setText(Txt_UpperTemp, f.Txt_UpperTemp);
  // The tag holds the help context as text, and helpOfTag turns it back when F1 is pressed.
  Txt_LowerTemp->Tag = std::to_string(f.Txt_LowerTempTag);
  Txt_UpperTemp->Tag = std::to_string(f.Txt_UpperTempTag);
  Label7->Caption(f.Label7);
  Label8->Caption(f.Label8);
  // Modes without the methods group have no entries loaded, so there is nothing to fill in.
  if (f.fraMethods) {
    fill(*Com_VLE, f.Com_VLE);
    fill(*Com_Mixing, f.Com_Mixing);
  }
  Com_VLE->Tag = std::to_string(f.Com_VLETag);
  Com_Mixing->Tag = std::to_string(f.Com_MixingTag);
  if (f.fraOverride) {
    // The override's entries change on loading alone, so after the first filling it is enough to
    // set the position. This also avoids rebuilding the list from within its own click.
    if (ddlThx->ListCount() != static_cast<int>(f.ddlThx.entries.size()))
      fill(*ddlThx, f.ddlThx);
    else
      ddlThx->ListIndex(f.ddlThx.listIndex);
    showGrid();
  }
  ddlThx->Tag = std::to_string(f.ddlThxTag);
  obEnth->Value(f.obEnth);
  obHeatLoad->Value(f.obHeatLoad);
  setText(tbFlowrate, f.tbFlowrate);
  tbFlowrate->Tag = std::to_string(f.tbFlowrateTag);
  // The caption and the units grey together with the box when the specific enthalpy is chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{tbFlowrate, lFlowrate, lFlowUnits})
    w->setEnabled(f.flowEnabled);
  lFlowUnits->Caption(f.lFlowUnits);
  setText(tbDiffusionCoeff, f.tbDiffusionCoeff);
  setText(tbTempForDiffusionCoeff, f.tbTempForDiffusionCoeff);
  tbDiffusionCoeff->Tag = std::to_string(f.tbDiffusionCoeffTag);
  tbTempForDiffusionCoeff->Tag = std::to_string(f.tbTempForDiffusionCoeffTag);
  lDiffusionCoeffUnits->Caption(f.lDiffusionCoeffUnits);
  lTempUnits->Caption(f.lTempUnits);
  setText(txtRefShearRate, f.txtRefShearRate);
  setText(txtLowerShearRateExp, f.txtLowerShearRateExp);
  setText(txtHigherShearRateExp, f.txtHigherShearRateExp);
  txtRefShearRate->Tag = std::to_string(f.txtRefShearRateTag);
  txtLowerShearRateExp->Tag = std::to_string(f.txtLowerShearRateExpTag);
  txtHigherShearRateExp->Tag = std::to_string(f.txtHigherShearRateExpTag);
  lblUnitsRefShearRate->Caption(f.lblUnitsRefShearRate);

  // OK, Cancel and Help in a row on the right, at the top the mode gives.
  int left = kFrameLeft + kFrameWidth - kButtonWidth;
  // Placed from right to left: Help at 6585, Cancel at 5265 and OK at 3945.
  for (controls::CommandButton* b : {bHelp, bCancel, bOK}) {
    b->Move(left, f.bOKTop, kButtonWidth, kAdvancedButtonHeight);
    left -= kButtonWidth + kButtonGap;
  }
  // The logic's height covers the inside of the window, so title bar and borders are added: the
  // outer height in twips less the client height. A title bar and border of 30 pixels at 15 twips
  // each add 450. It has to be measured before the form is resized.
  const int frameHeight = Height() - controls::Screen::toTwipsY(height());
  Width(kFormWidth);
  Height(f.formHeight + frameHeight);
  syncing_ = false;
}

void showAdvancedOptions(QWidget* parent) {
  // Without a parent given, the active window becomes the parent, so the dialog stays above the
  // window it was called from.
  fPPPadvanced window(parent ? parent : QApplication::activeWindow());
  window.Load();
  // The logic has already told the user why, so the window closes silently without being shown.
  if (window.refused) return;
  window.Show(controls::vbModal);
}

// Puts the form behind the service hooks, so callers reach it without knowing this window. The
// mode must be set through advanceType before showAdvanced is called, because the load reads it.
void installAdvancedOptions() {
  StreamPropertyWindowServices& s = streamPropertyWindowServices();
  s.advanceType = [](std::int16_t type) { advanceType() = type; };
  s.showAdvanced = [] { showAdvancedOptions(); };
}

}  // namespace keld::app::oldstyleforms
