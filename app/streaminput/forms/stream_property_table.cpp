/*
 * Shows the property curves of one stream in an editable grid, lays out option frames and buttons
 * beneath it, and hands the edited texts to the app-level store when the window closes. Form_Load
 * fills the controls while m_bLoading keeps the option buttons, text boxes and grid from recording
 * a change, then places the frames and buttons and last applies the read-only lock. Later edits
 * set gbPropertyDataChanged and are checked cell by cell. Layout follows visibility: rows and
 * frames are shown or hidden first, then placeFrames and sb_ArrangeButtons measure the result. A
 * static pointer to the open window lets the graph callback reach its grid and current row.
 */
#include "app/streaminput/forms/stream_property_table.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "app/compinput/component_state.h"
#include "app/compinput/forms/component_forms.h"
#include "app/compinput/forms/form_helpers.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/streaminput/forms/phase_components_dialog.h"
#include "app/streaminput/stream_property_services.h"
#include "app/util/forms/help.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::streamforms {

using controls::Screen;

namespace {

constexpr int kF1 = 112;
// Positions and sizes here and in the Move calls are in twips; the grid's own size is in pixels
// and goes through Screen::toTwipsX or toTwipsY before it is mixed with them.
constexpr int kGridLeft = 120, kGridTop = 120;
constexpr int kFrameGap = 200, kSideGap = 100;
constexpr int kButtonHeight = 375, kButtonWidth = 1215, kGraphButtonWidth = 1900;
// The grid's view: the name and unit columns and seven points at a time.
constexpr int kVisibleColumns = 8;

// QPointer turns null by itself when the window object is destroyed, so a reader gets null rather
// than a dangling pointer.
QPointer<fPropStre>& openWindow() {
  static QPointer<fPropStre> w;
  return w;
}

controls::Label* label(QWidget* parent, const char* name, const char* caption) {
  return compforms::make<controls::Label>(parent, name, QString(caption));
}

controls::CommandButton* button(QWidget* parent, const char* name, const char* caption) {
  return compforms::make<controls::CommandButton>(parent, name, QString(caption));
}

// Gives an empty label both for a quantity of zero or less and for one the units table does not
// hold, so a row without a unit leaves its units cell blank instead of ending the load with an
// exception.
std::string unitLabel(std::int16_t set, std::int16_t quantity) {
  if (quantity <= 0) return {};
  try {
    return GetUnitsText(set, quantity);
  } catch (const std::out_of_range&) {
    return {};
  }
}

// Whether a control is shown by its own setting, whether or not its window
// is on the screen now (it reads the same while the window closes).
bool shownIn(const QWidget* control, const QWidget* window) { return control->isVisibleTo(window); }

}  // namespace

// Builds the controls and connects their events; values, visibility and final places come later
// from Form_Load. The option frames start at top 0 because placeFrames moves them once the grid's
// height is known.
fPropStre::fPropStre(QWidget* parent) : controls::Form(parent) {
  setObjectName("fPropStre");
  setWindowFlag(Qt::Dialog, true);
  setProperty(controls::kHelpContextProperty, kHelpPropertyTable);
  Spread1 = compforms::make<controls::Spreadsheet>(this, "Spread1");

  frEnth = compforms::make<controls::Frame>(this, "frEnth", QString("Input of Enthalpy"));
  obEnth = compforms::make<controls::OptionButton>(frEnth, "obEnth", QString("Specific Enthalpy"));
  obHeatLoad = compforms::make<controls::OptionButton>(frEnth, "obHeatLoad", QString("Heat Load"));
  lFlowrate = label(frEnth, "lFlowrate", "Flowrate");
  tbFlowrate = compforms::make<controls::TextBox>(frEnth, "tbFlowrate");
  lFlowUnits = label(frEnth, "lFlowUnits", "kg/h");
  frEnth->Move(kGridLeft, 0, 3375, 1455);
  obEnth->Move(120, 270, 2400, 300);
  obHeatLoad->Move(120, 600, 2400, 300);
  lFlowrate->Move(120, 990, 900, 255);
  tbFlowrate->Move(1020, 945, 1200, 345);
  lFlowUnits->Move(2280, 990, 900, 255);

  frDens = compforms::make<controls::Frame>(this, "frDens", QString("Input of Vapour Density"));
  obDens = compforms::make<controls::OptionButton>(frDens, "obDens", QString("Density"));
  obComp = compforms::make<controls::OptionButton>(frDens, "obComp", QString("Compressibility"));
  frDens->Move(kGridLeft, 0, 2655, 1455);
  obDens->Move(120, 270, 2200, 300);
  obComp->Move(120, 600, 2200, 300);

  fraDiffusionCoefficient =
      compforms::make<controls::Frame>(this, "fraDiffusionCoefficient", QString("Diffusion Coefficient"));
  Label6 = label(fraDiffusionCoefficient, "Label6", "Coefficient");
  tbDiffusionCoeff = compforms::make<controls::TextBox>(fraDiffusionCoefficient, "tbDiffusionCoeff");
  lDiffusionCoeffUnits = label(fraDiffusionCoefficient, "lDiffusionCoeffUnits", "");
  Label9 = label(fraDiffusionCoefficient, "Label9", "Temperature");
  tbTempForDiffusionCoeff =
      compforms::make<controls::TextBox>(fraDiffusionCoefficient, "tbTempForDiffusionCoeff");
  lTempUnits = label(fraDiffusionCoefficient, "lTempUnits", "");
  fraDiffusionCoefficient->Move(kGridLeft, 0, 3975, 1455);
  Label6->Move(120, 360, 1260, 255);
  tbDiffusionCoeff->Move(1440, 315, 1200, 345);
  lDiffusionCoeffUnits->Move(2700, 360, 1200, 255);
  Label9->Move(120, 840, 1260, 255);
  tbTempForDiffusionCoeff->Move(1440, 795, 1200, 345);
  lTempUnits->Move(2700, 840, 1200, 255);

  fraMolWeight = compforms::make<controls::Frame>(this, "fraMolWeight", QString("&Molecular Weight"));
  tbMolWt = compforms::make<controls::TextBox>(fraMolWeight, "tbMolWt");
  fraMolWeight->Move(kGridLeft, 0, 2295, 825);
  tbMolWt->Move(120, 330, 1800, 345);

  fraAdvanced = compforms::make<controls::Frame>(this, "fraAdvanced", QString("Advanced"));
  cmdNonNewtonian = button(fraAdvanced, "cmdNonNewtonian", "non-Newtonian...");
  cmdPhaseComponents = button(fraAdvanced, "cmdPhaseComponents", "Define Phase Components...");
  chkThx = compforms::make<controls::CheckBox>(fraAdvanced, "chkThx", QString("Show Thx"));
  chkPhaseEnthalpy = compforms::make<controls::CheckBox>(
      fraAdvanced, "chkPhaseEnthalpy", QString("Show Phase Enthalpies and Molecular Weights"));
  fraAdvanced->Move(kGridLeft, 0, 5055, 1095);
  // The two check boxes share one spot. Form_Load shows chkPhaseEnthalpy for phase 2 and chkThx
  // for the other phases, so they do not overlap on the screen.
  chkThx->Move(120, 300, 2000, 300);
  chkPhaseEnthalpy->Move(120, 300, 4800, 300);
  cmdPhaseComponents->Move(120, 615, 2700, kButtonHeight);
  cmdNonNewtonian->Move(2940, 615, 1755, kButtonHeight);
  cmdNonNewtonian->hide();  // the sibling program's button

  Com_PropertyGraph = button(this, "Com_PropertyGraph", "&Property Graph...");
  Com_Help = button(this, "Com_Help", "&Help");
  bOK = button(this, "bOK", "OK");
  bCancel = button(this, "bCancel", "Cancel");
  bOK->Default(true);
  bCancel->Cancel(true);

  connect(Spread1, &controls::Spreadsheet::Change, this,
          [this](int c, int r) { Spread1_Change(c, r); });
  connect(Spread1, &controls::Spreadsheet::Click, this,
          [this](int c, int r) { Spread1_Click(c, r); });
  connect(Spread1, &controls::Spreadsheet::LeaveCell, this,
          [this](int c, int r, int nc, int nr, bool& cancel) { Spread1_LeaveCell(c, r, nc, nr, cancel); });
  connect(Spread1, &controls::Spreadsheet::KeyDown, this,
          [this](int& k, int& s) { Spread1_KeyDown(k, s); });
  connect(Spread1, &controls::Spreadsheet::KeyPress, this,
          [this](int& a) { Spread1_KeyPress(a); });

  connect(obEnth, &controls::OptionButton::Click, this, [this] {
    // Loading sets these buttons from stored data, which must not count as an edit. The names and
    // enabled states are therefore set by the loading code itself, not by this handler.
    if (m_bLoading) return;
    gbPropertyDataChanged = true;
    // A Click that leaves this button unselected changes nothing further; the button that became
    // selected sets the row names and the flow rate controls.
    if (!obEnth->Value()) return;
    lFlowrate->Enabled(false), tbFlowrate->Enabled(false), lFlowUnits->Enabled(false);
    setRowName(8, false, false);
    setRowName(7, false, false);
  });
  connect(obHeatLoad, &controls::OptionButton::Click, this, [this] {
    if (m_bLoading) return;
    gbPropertyDataChanged = true;
    if (!obHeatLoad->Value()) return;
    lFlowrate->Enabled(true), tbFlowrate->Enabled(true), lFlowUnits->Enabled(true);
    setRowName(8, true, false);
    setRowName(7, true, false);
  });
  connect(obDens, &controls::OptionButton::Click, this, [this] {
    if (m_bLoading) return;
    gbPropertyDataChanged = true;
    if (obDens->Value()) setRowName(15, false, false);
  });
  connect(obComp, &controls::OptionButton::Click, this, [this] {
    if (m_bLoading) return;
    gbPropertyDataChanged = true;
    if (obComp->Value()) setRowName(15, false, true);
  });
  connect(chkThx, &controls::CheckBox::Click, this, [this] {
    // There is no loading guard here: a Click raised while sb_InitSpreadSheet ticks the box still
    // runs the toggle, which sets m_bThxRowsShown and shows frEnth.
    sb_ToggleThxRows();
    gbPropertyDataChanged = true;
  });
  connect(chkPhaseEnthalpy, &controls::CheckBox::Click, this, [this] {
    gbPropertyDataChanged = true;
    const bool ticked = chkPhaseEnthalpy->Value() == 1;
    Width(Width() + (ticked ? 240 : -240));
    // The order matters: the borders depend on which rows are hidden, the frames on the grid's new
    // height, and the buttons on where the frames end.
    showRows(10, 13, ticked);
    sb_DrawThxBorders();
    placeFrames();
    sb_ArrangeButtons(phase_);
  });
  connect(chkPhaseEnthalpy, &controls::CheckBox::KeyDown, this, [this](int& k, int&) {
    if (k != kF1) return;
    forms::sb_ShowHelp(compforms::helpOfTag(chkPhaseEnthalpy->Tag));
    k = 0;
  });
  for (controls::TextBox* box : {tbDiffusionCoeff, tbFlowrate, tbMolWt, tbTempForDiffusionCoeff})
    textBox(box);
  connect(cmdNonNewtonian, &controls::CommandButton::Click, this, [] { sb_ShowNonNewtonian(); });
  connect(cmdPhaseComponents, &controls::CommandButton::Click, this,
          [this] { cmdPhaseComponents_Click(); });
  connect(Com_Help, &controls::CommandButton::Click, this,
          [] { forms::sb_ShowHelp(kHelpPropertyTable); });
  connect(Com_PropertyGraph, &controls::CommandButton::Click, this,
          [this] { Com_PropertyGraph_Click(); });
  connect(bOK, &controls::CommandButton::Click, this, [this] { Unload(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    // Must be set before Unload, because Form_Unload reads it to skip storing. The close box
    // leaves it false and so stores just as OK does.
    m_bCancelled = true;
    Unload();
  });
  openWindow() = this;
}

fPropStre::~fPropStre() {
  // Clears the pointer only if it still names this window, so destroying an older window cannot
  // hide a newer one. Doing it here also keeps current() from returning an object whose
  // destruction has begun.
  if (openWindow() == this) openWindow().clear();
}

fPropStre* fPropStre::current() { return openWindow().data(); }

// Wires the handling shared by the four number boxes: recording changes, F1 help and the key
// filter. The Tag is read when F1 is pressed, so a help index written later by the loading code is
// the one used.
void fPropStre::textBox(controls::TextBox* box) {
  connect(box, &controls::TextBox::Change, this, [this] {
    if (!m_bLoading) gbPropertyDataChanged = true;
  });
  connect(box, &controls::TextBox::KeyDown, this, [box](int& k, int&) {
    if (k != kF1) return;
    forms::sb_ShowHelp(compforms::helpOfTag(box->Tag));
    // A zero key code marks the key as handled.
    k = 0;
  });
  connect(box, &controls::TextBox::KeyPress, this, [](int& a) { compforms::filterNumberKey(a); });
}

// ---- DiffusionCoefficientFrame ----

void fPropStre::DiffusionCoeff(const std::string& text, std::int32_t helpIndex) {
  // sb_InitDiffusionCoefficientFrame receives this window as a DiffusionCoefficientFrame, and
  // these overrides carry its texts into the controls. The help index travels as text in Tag,
  // where the F1 handler looks for it.
  tbDiffusionCoeff->Text(text);
  tbDiffusionCoeff->Tag = std::to_string(helpIndex);
}
void fPropStre::TempForDiffusionCoeff(const std::string& text, std::int32_t helpIndex) {
  tbTempForDiffusionCoeff->Text(text);
  tbTempForDiffusionCoeff->Tag = std::to_string(helpIndex);
}
void fPropStre::DiffusionCoeffUnits(const std::string& caption) {
  lDiffusionCoeffUnits->Caption(caption);
}
void fPropStre::TempUnits(const std::string& caption) { lTempUnits->Caption(caption); }

// ---- loading ----

void fPropStre::Form_Load() {
  m_bPhaseComponents = fn_bPhaseComponentsSwitch();
  controls::SetupSpreadsheet(*Spread1);
  {
    platform::BusyPointer hourglass;
    m_bLoading = true;
    m_bCancelled = false;
    m_bThxRowsShown = false;
    m_bThermoMessageShown = false;
    Com_PropertyGraph->Enabled(false);
    phase_ = fn_iStreamWindowPhase();
    // An unexpected phase is treated as 2, the two-phase case, so the later tests on phase_ see
    // just 0, 1 or 2.
    if (phase_ < 0 || phase_ > 2) phase_ = 2;
    unitSet_ = fn_iStreamWindowUnitSet();
    if (phase_ == 2) {
      chkPhaseEnthalpy->Visible(true);
      chkPhaseEnthalpy->Tag = std::to_string(kHelpPhaseEnthalpy);
      cmdPhaseComponents->Visible(m_bPhaseComponents);
    } else {
      chkPhaseEnthalpy->Visible(false);
      cmdPhaseComponents->Visible(false);
    }
    // Comes before sb_InitSpreadSheet, which reads obHeatLoad to name row 8.
    sb_InitFlowrate();
    sb_InitDiffusionCoefficientFrame(*this);
    sb_InitSpreadSheet(phase_);
    const SingleValueText weight = fn_sSingleValueText(303, 12, m_objWorkItem);
    tbMolWt->Tag = std::to_string(weight.helpIndex);
    tbMolWt->Text(weight.text);
    // Needs sb_InitSpreadSheet to have run, since that is where stored data in the
    // temperature-enthalpy rows can switch m_bThxRowsShown on.
    frEnth->Visible(phase_ == 2 || m_bThxRowsShown);
    frDens->Visible(phase_ == 1 || phase_ == 2);
    fraDiffusionCoefficient->Visible(phase_ == 2 && m_bPhaseComponents);
    // Called after the visibility settings above, because a frame's place depends on which frames
    // to its left are shown.
    placeFrames();
    chkThx->Visible(phase_ != 2);
    // Sets the width afresh from the grid, replacing any change the chkPhaseEnthalpy handler made
    // during loading. sb_ArrangeButtons may still widen the window but does not narrow it.
    Width(kGridLeft + Screen::toTwipsX(Spread1->width()) + 240);
    sb_ArrangeButtons(phase_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect r = screen->availableGeometry();
      // Centres the window once its size is final: on a screen 28800 twips wide, a window of 12000
      // gets Left 8400. The lower bound of 0 keeps the top left corner in view when the window is
      // larger than the screen.
      Left(std::max(0, (Screen::toTwipsX(r.width()) - Width()) / 2));
      Top(std::max(0, (Screen::toTwipsY(r.height()) - Height()) / 2));
    }
    // Comes after the grid is built, because the lock covers the block up to the final MaxCols and
    // MaxRows. The result also makes Form_Unload skip storing.
    m_bReadOnly = fn_IsThermoInputData();
    m_bLoading = false;
  }
  cmdNonNewtonian->Visible(false);
}

void fPropStre::sb_InitFlowrate() {
  const SingleValueText flow = fn_sSingleValueText(303, 15, m_objWorkItem);
  tbFlowrate->Tag = std::to_string(flow.helpIndex);
  // The choice is not read as a value of its own: a stored flow rate means heat load, and an empty
  // text means specific enthalpy.
  const bool heatLoad = !flow.text.empty();
  obHeatLoad->Value(heatLoad);
  obEnth->Value(!heatLoad);
  // Set here directly because the option buttons' Click handlers return early while m_bLoading is
  // true.
  tbFlowrate->Enabled(heatLoad), lFlowrate->Enabled(heatLoad), lFlowUnits->Enabled(heatLoad);
  tbFlowrate->Text(flow.text);
  lFlowUnits->Caption(fn_sFlowUnits(fn_iStreamWindowUnitSet()));
}

// More than a query: when the data came from the thermodynamics input it also locks the whole grid
// and disables the value controls. Calling it again repeats the same settings, as Spread1_Click
// does. Help, OK, Cancel and the row check boxes are not disabled here.
bool fPropStre::fn_IsThermoInputData() {
  if (!fn_bThermoInputData()) return false;
  // Col, Row, Col2 and Row2 bound the block that Lock applies to while BlockMode is on; turning
  // BlockMode off again returns later settings to single cells.
  Spread1->Col = 1, Spread1->Row = 1, Spread1->Col2 = Spread1->MaxCols(),
  Spread1->Row2 = Spread1->MaxRows();
  Spread1->BlockMode = true;
  Spread1->Lock(true);
  Spread1->BlockMode = false;
  Spread1->Protect(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           tbDiffusionCoeff, tbFlowrate, tbMolWt, tbTempForDiffusionCoeff, lFlowrate,
           fraDiffusionCoefficient, fraMolWeight, frEnth, frDens, obEnth, obHeatLoad, obDens,
           obComp})
    w->setEnabled(false);
  return true;
}

// ---- the grid ----

void fPropStre::setRowName(int row, bool heatLoad, bool compressibility) {
  Spread1->SetText(0, row, fn_sPropertyRowName(row, heatLoad, compressibility));
  Spread1->SetText(1, row, unitLabel(unitSet_, fn_iPropertyRowQuantity(row, heatLoad, compressibility)));
}

// Fills one row from property index k, which is the grid row less one. Columns 0 and 1 hold name
// and unit, so texts[0] goes to column 2 and texts[4] to column 6. The caller's Col is restored,
// but Row is left on the filled row.
void fPropStre::sb_PutSpreadSheetCell(std::int16_t k, int row) {
  const int keep = Spread1->Col;
  const PropertyRowTexts texts = app::sb_PutSpreadSheetCell(k);
  // Property 14 is grid row 15, which holds either density or compressibility; its stored kind
  // selects the matching option button.
  if (k == 14) {
    obComp->Value(texts.compressibility);
    obDens->Value(!texts.compressibility);
  }
  for (std::size_t j = 0; j < texts.texts.size(); ++j) {
    const int col = static_cast<int>(j) + 2;
    // Points beyond the last column are dropped; sb_InitSpreadSheet sizes the grid for the longest
    // row.
    if (col > Spread1->MaxCols()) break;
    Spread1->SetText(col, row, texts.texts[j]);
    // The cell setting of value 10: point values stand right-aligned.
    Spread1->Col = col, Spread1->Row = row;
    Spread1->TypeHAlign(controls::TypeHAlignRight);
  }
  Spread1->Col = keep;
}

// Both ends are included. The grid's Row is left at the last row of the range, so code that
// depends on Row must set it again afterwards.
void fPropStre::showRows(int first, int last, bool shown) {
  Spread1->ReDraw(false);
  for (int r = first; r <= last; ++r) {
    Spread1->Row = r;
    Spread1->RowHidden(!shown);
  }
  Spread1->ReDraw(true);
}

// Sizes, fills and labels the grid, then hides the rows that do not belong to the phase, and
// reopens optional rows that already hold data. It expects unitSet_ and the heat load choice to be
// set beforehand.
void fPropStre::sb_InitSpreadSheet(int phase) {
  const std::int16_t points = fn_iPropertyPoints(0);
  std::int16_t most = points;
  for (std::int16_t k = 0; k < kPropertyGridRows; ++k)
    most = std::max(most, fn_iPropertyPoints(k));
  Spread1->MaxRows(kPropertyGridRows);
  // One column for units plus one for each point of the longest row: with 10 points MaxCols is 11,
  // and the points take columns 2 to 11. The name column 0 is not counted.
  Spread1->MaxCols(most + 1);
  // Row -1 addresses the whole column, so all unit cells are locked and take the button colour.
  Spread1->Col = 1, Spread1->Row = -1;
  Spread1->Lock(true);
  Spread1->BackColor(Spread1->palette().color(QPalette::Button));
  // The names need more than the design's 18 in this grid's font.
  Spread1->ColWidth(0, 23);
  Spread1->ColWidth(1, 8);
  for (int c = 2; c <= most + 1; ++c) {
    Spread1->ColWidth(c, 9);
    Spread1->SetText(c, 0, "Point " + signedNumberText(c - 1));
  }
  Spread1->SetText(1, 0, "Units");
  const bool heatLoad = obHeatLoad->Value();
  for (int r = 1; r <= kPropertyGridRows; ++r) {
    Spread1->Row = r, Spread1->Col = 0;
    // Must precede setRowName: filling row 15 sets obComp, which then decides that row's name and
    // unit in the same pass.
    sb_PutSpreadSheetCell(static_cast<std::int16_t>(r - 1), r);
    setRowName(r, r == 8 && heatLoad, r == 15 && obComp->Value());
  }
  Spread1->ReDraw(false);
  for (int r = 1; r <= kPropertyGridRows; ++r) {
    Spread1->Row = r;
    Spread1->RowHidden(!fn_bPropertyRowShown(r, phase));
  }
  Spread1->ReDraw(true);
  Spread1->ColsFrozen(1);
  Spread1->VisibleCols(kVisibleColumns);
  Spread1->VisibleRows(kPropertyGridRows);
  Spread1->ScrollBars(3);
  Spread1->ScrollBarExtMode(true);
  Spread1->AutoSize(true);
  Spread1->move(Screen::toPixelsX(kGridLeft), Screen::toPixelsY(kGridTop));
  // In a single-phase stream, a first point in row 7 means the temperature-enthalpy rows are in
  // use, so they open at once.
  if (phase != 2 && !Spread1->GetText(2, 7).empty()) {
    showRows(7, 8, true);
    // The toggle flips from this flag, so it has to be false when the box is ticked: a Click
    // raised by the tick then shows the rows and sets the flag, whereas starting from true would
    // hide them.
    m_bThxRowsShown = false;
    chkThx->Value(1);
  }
  // Likewise, a first point in row 10 opens rows 10 to 13 and ticks their box.
  if (!Spread1->GetText(2, 10).empty()) {
    showRows(10, 13, true);
    chkPhaseEnthalpy->Value(1);
  }
  sb_DrawThxBorders();
  Spread1->SetActiveCell(2, 1);
}

// Frames the block that starts at row 7 with a line above it and one below its last shown row. It
// reads the current hidden state of the rows, so it has to run after each change of visibility.
void fPropStre::sb_DrawThxBorders() {
  auto hidden = [this](int r) {
    Spread1->Row = r;
    return Spread1->RowHidden();
  };
  auto line = [this](int row, int side, bool drawn) {
    // Col -1 makes the border run along the whole row.
    Spread1->Col = -1, Spread1->Row = row;
    Spread1->CellBorderType = side;
    Spread1->CellBorderStyle = drawn ? controls::BorderStyleSolid : controls::BorderStyleNone;
    Spread1->CellBorderColor = QColor(0, 0, 0);
    Spread1->Action(controls::ActionSetBorder);
  };
  // A line along the bottom of a row, also kept as the top of the next shown
  // row: the grid draws its own grid line over a cell's bottom edge.
  auto bottom = [&](int row, bool drawn) {
    line(row, controls::BorderBottom, drawn);
    for (int r = row + 1; r <= kPropertyGridRows; ++r)
      if (!hidden(r)) {
        if (drawn || r != 7) line(r, controls::BorderTop, drawn);
        break;
      }
  };
  if (hidden(7)) return;
  if (!hidden(1)) line(7, controls::BorderTop, true);
  // Earlier lines are cleared first, because the end of the block moves when rows 10 to 13 are
  // shown or hidden. With those rows hidden, clearing below row 9 also removes the line kept on
  // top of the next shown row.
  for (int r : {9, 11, 13})
    if (!hidden(r)) bottom(r, false);
  // The last shown row of 13, 11 and 9 gets the line. With rows 10 to 13 open that is 13; with
  // them hidden it is 9, which is accepted without a visibility test so that the search ends with
  // a line.
  for (int r : {13, 11, 9})
    if (!hidden(r) || r == 9) {
      bottom(r, true);
      break;
    }
}

// Keeps the row the graph will plot and enables the graph button by the rule in
// fn_bPropertyGraphEnabled, which reads the cells through the callback.
void fPropStre::sb_UpdateGraphButton(int col, int row) {
  (void)col;
  m_lCurrentRow = row;
  const controls::Spreadsheet& grid = *Spread1;
  Com_PropertyGraph->Enabled(
      fn_bPropertyGraphEnabled(row, [&grid](int c, int r) { return grid.GetText(c, r); }));
  Spread1->Row = row;
}

void fPropStre::Spread1_Change(int col, int row) {
  // checking_ stops the SetText below from starting a second check of the same cell.
  if (m_bLoading || checking_) return;
  gbPropertyDataChanged = true;
  const std::string text = Spread1->GetText(col, row);
  // A blank cell counts as a change but is not checked, so clearing a value is accepted.
  if (datamodel::trimBlanks(text).empty()) return;
  // The check counts properties and points from 0: an edit in column 4 of row 3 is passed as
  // property 2, point 2.
  const std::string shown =
      fn_sCheckPropertyCell(static_cast<std::int16_t>(row - 1), static_cast<std::int16_t>(col - 2), text);
  if (shown != text) {
    checking_ = true;
    Spread1->SetText(col, row, shown);
    checking_ = false;
  }
}

void fPropStre::Spread1_Click(int col, int row) {
  // Explains the lock at the first click after each load; Form_Load resets the flag.
  if (m_bReadOnly && fn_IsThermoInputData() && !m_bThermoMessageShown) {
    m_bThermoMessageShown = true;
    platform::messageBox(kThermoReadOnlyMessage, gsProgramName, platform::kMbOk);
  }
  sb_UpdateGraphButton(col, row);
}

void fPropStre::Spread1_LeaveCell(int, int, int newCol, int newRow, bool&) {
  // A new cell of -1 means there is no cell to move to. The current row is then kept, so the graph
  // still plots the row last visited.
  if (newCol != -1 && newRow != -1) sb_UpdateGraphButton(newCol, newRow);
}

void fPropStre::Spread1_KeyDown(int& keyCode, int& shift) {
  if (keyCode == kF1) {
    forms::sb_ShowHelp(fn_lPropertyRowHelp(Spread1->ActiveRow()));
    keyCode = 0;
    return;
  }
  controls::SpreadsheetF2Key(*Spread1, keyCode, shift);
}

void fPropStre::Spread1_KeyPress(int& keyAscii) { compforms::filterNumberKey(keyAscii); }

// Collects the texts and choices from the controls and leaves checking and storing to the
// app-level function of the same name. A returned text names what was refused; the user is told,
// and false lets Form_Unload keep the window open.
bool fPropStre::sb_StoreTheStreamSSValues() {
  PropertyTableInput in;
  const controls::Spreadsheet& grid = *Spread1;
  in.cell = [&grid](int c, int r) { return grid.GetText(c, r); };
  in.phase = fn_iStreamWindowPhase();
  in.thxRowsShown = m_bThxRowsShown;
  in.phaseEnthalpy = chkPhaseEnthalpy->Value() == 1;
  in.compressibility = obComp->Value();
  // Uses the frame's own visibility setting, because this runs while the window is closing. A heat
  // load choice inside a hidden frame is not stored as one.
  in.heatLoadStored = shownIn(frEnth, this) && obHeatLoad->Value();
  in.flowRate = tbFlowrate->Text();
  in.molecularWeight = tbMolWt->Text();
  in.diffusionCoefficient = tbDiffusionCoeff->Text();
  in.diffusionTemperature = tbTempForDiffusionCoeff->Text();
  if (const std::optional<std::string> refused = app::sb_StoreTheStreamSSValues(in)) {
    platform::messageBox("Invalid Input: " + *refused + ". Nothing was stored.", gsProgramName,
                         platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  return true;
}

// ---- the window ----

void fPropStre::sb_ToggleThxRows() {
  if (!m_bThxRowsShown) {
    showRows(7, 8, true);
    sb_DrawThxBorders();
    m_bThxRowsShown = true;
    frEnth->Visible(true);
  } else {
    showRows(7, 8, false);
    sb_DrawThxBorders();
    m_bThxRowsShown = false;
    frEnth->Visible(false);
  }
  placeFrames();
  sb_ArrangeButtons(phase_);
}

int fPropStre::gridBottom() const {
  return kGridTop + Screen::toTwipsY(Spread1->height());
}

// Puts the shown option frames side by side under the grid, closing the gaps that hidden ones
// would leave. With all three shown, frDens starts at 120 + 3375 + 100 = 3595 and the diffusion
// frame at 3595 + 2655 + 100 = 6350.
void fPropStre::placeFrames() {
  const int top = gridBottom() + kFrameGap;
  const bool enth = shownIn(frEnth, this), dens = shownIn(frDens, this),
             diff = shownIn(fraDiffusionCoefficient, this);
  frEnth->Move(kGridLeft, top, frEnth->Width(), frEnth->Height());
  const int densLeft = enth ? frEnth->Left() + frEnth->Width() + kSideGap : kGridLeft;
  frDens->Move(densLeft, top, frDens->Width(), frDens->Height());
  const int diffLeft = dens   ? frDens->Left() + frDens->Width() + kSideGap
                       : enth ? frEnth->Left() + frEnth->Width() + kSideGap
                              : kGridLeft;
  fraDiffusionCoefficient->Move(diffLeft, top, fraDiffusionCoefficient->Width(),
                                fraDiffusionCoefficient->Height());
  // The molecular weight and the advanced options stand in a row below.
  const bool row = enth || dens || diff;
  // The height of frEnth serves for the whole upper row, even when it is hidden, as the three
  // frames there are all created 1455 high. With none of them shown, the lower row moves up to
  // their place.
  const int second = row ? top + frEnth->Height() + kSideGap : top;
  fraMolWeight->Move(kGridLeft, second, fraMolWeight->Width(), fraMolWeight->Height());
  fraAdvanced->Move(kGridLeft + fraMolWeight->Width() + kSideGap, second, fraAdvanced->Width(),
                    fraAdvanced->Height());
}

// Places the buttons below the lowest shown frame and fits the window around them, so it must
// follow placeFrames.
void fPropStre::sb_ArrangeButtons(int phase) {
  (void)phase;
  frEnth->Top(gridBottom() + kFrameGap);
  int lowest = gridBottom(), right = kGridLeft + Screen::toTwipsX(Spread1->width());
  for (const controls::Frame* f :
       {frEnth, frDens, fraDiffusionCoefficient, fraMolWeight, fraAdvanced})
    if (shownIn(f, this)) {
      lowest = std::max(lowest, f->Top() + f->Height());
      right = std::max(right, f->Left() + f->Width());
    }
  const int top = lowest + kFrameGap;
  const int buttons = kGraphButtonWidth + 3 * kButtonWidth + 3 * kSideGap;
  // The button row needs 1900 + 3 * 1215 + 3 * 100 = 5845 twips, which sets the least inner width
  // at 5965 when grid and frames are narrower.
  const int inner = std::max(right, kGridLeft + buttons);
  if (Width() < inner + 240) Width(inner + 240);
  // Placed from right to left. With an inner width of 5965, Cancel starts at 4750, OK at 3435 and
  // Help at 2120; the wider graph button then starts at 805 + 1215 - 1900 = 120, level with the
  // grid.
  int left = inner - kButtonWidth;
  for (controls::CommandButton* b : {bCancel, bOK, Com_Help}) {
    b->Move(left, top, kButtonWidth, kButtonHeight);
    left -= kButtonWidth + kSideGap;
  }
  Com_PropertyGraph->Move(left + kButtonWidth - kGraphButtonWidth, top, kGraphButtonWidth,
                          kButtonHeight);
  // Height() covers the window frame while height() is the inner area in pixels, so the difference
  // is added back to leave 120 twips free below the buttons.
  const int frameHeight = Height() - Screen::toTwipsY(height());
  Height(top + kButtonHeight + 120 + frameHeight);
}

void fPropStre::Com_PropertyGraph_Click() {
  const int row = static_cast<int>(m_lCurrentRow);
  // Picks the row whose name titles the other axis, the temperature row heading the block: row 3
  // uses row 1, row 9 uses row 7 and row 15 uses row 14.
  const int t = row > 14 ? 14 : row > 7 ? 7 : 1;
  sb_ShowPropertyGraph(Spread1->GetText(0, row), Spread1->GetText(0, t));
}

void fPropStre::cmdPhaseComponents_Click() {
  fPPPphaseComponents dialog(*Spread1, this);
  dialog.exec();
}

// Read-only data and Cancel close without storing. Otherwise the table is stored on each close,
// changed or not, and a refused value sets Cancel so that the window stays open with the input
// intact.
void fPropStre::Form_Unload(int& Cancel) {
  if (m_bReadOnly) return;
  if (m_bCancelled) return;
  if (gbPropertyDataChanged) SetInputChanged(true);
  if (!sb_StoreTheStreamSSValues()) Cancel = 1;
}

// Installs the callback that opens the graph. It looks up the open table window at the time of the
// call and does nothing if there is none.
void installStreamPropertyGraph() {
  streamPropertyWindowServices().showPropertyGraph = [](std::int16_t source,
                                                        const std::string& propertyName,
                                                        const std::string& temperatureName) {
    fPropStre* table = fPropStre::current();
    if (!table) return;
    giGraphSource = source;
    gsGraphYTitle = propertyName;
    gsGraphXTitle = temperatureName;
    // Declared before plot, so the cells are destroyed after the form that was given them. The
    // point count is MaxCols less the units column.
    const compforms::GridCells cells(*table->Spread1, static_cast<int>(table->m_lCurrentRow));
    compforms::PropGraphForm plot(cells, table->Spread1->MaxCols() - 1, table);
    plot.Show(controls::vbModal);
  };
}

void showStreamPropertyTable(const std::string& caption, QWidget* parent) {
  if (const std::optional<std::string> refused = fn_sCurrentStreamRefused()) {
    platform::messageBox(*refused, gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return;
  }
  // The window lives on the stack, so it depends on the modal Show returning only after the window
  // has closed.
  fPropStre window(parent);
  window.Caption(caption);
  window.Show(controls::vbModal);
}

}  // namespace keld::app::streamforms
