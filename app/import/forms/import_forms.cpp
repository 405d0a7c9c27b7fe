/*
 * Keeps import dialogs as thin views over logic objects that hold the state. In the PSF import
 * window a control's signal hands its value to the logic, and render() then repaints the controls
 * from the logic's grid and flags; the logic reaches dialogs, file choice and unloading through
 * the callbacks built by services(). render() sets a flag and blocks signals so that its own
 * writes do not come back as user input. The interface-file command reaches these windows through
 * installImportServices(), which opens a simulator case in two steps: initialize, then show. The
 * preferences dialog edits a grid and a text box and stores them on OK.
 */
#include "app/import/forms/import_forms.h"

#include <QApplication>
#include <QPointer>
#include <QSignalBlocker>

#include "app/compinput/forms/component_forms.h"
#include "app/controls/common_dialog.h"
#include "app/controls/screen.h"
#include "app/files/interface_files.h"
#include "app/import/forms/spreadsheet_grid.h"
#include "app/import/psf_utils.h"
#include "app/import/simvo_preferences.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::importforms {
namespace {

// The parent goes last in the constructor call, after the forwarded arguments, so T needs a
// constructor of that shape. Qt's parent then owns the widget, which is why the raw pointers kept
// in the forms are not deleted here.
template <class T, class... A> T* make(QWidget* parent, const char* name, A&&... args) {
  T* w = new T(std::forward<A>(args)..., parent);
  w->setObjectName(name);
  return w;
}

// Twips for grid columns 1 to 6, read as kColumnWidths[c - 1], so there must be an entry for each
// of PSFGridModel::kColumns. They add up to 8100, within the window's design width of 8610.
constexpr int kColumnWidths[] = {3600, 800, 800, 850, 850, 1200};

// Splits a cell's tab-separated choices. The last entry is pushed after the loop, so "a\tb" gives
// two entries, "a\t" gives "a" and an empty one, and an empty list still gives one empty entry.
std::vector<std::string> entriesOf(const std::string& list) {
  std::vector<std::string> entries;
  std::string entry;
  for (char c : list) {
    if (c == '\t') {
      entries.push_back(entry);
      entry.clear();
    } else {
      entry += c;
    }
  }
  entries.push_back(entry);
  return entries;
}

// Layouts are kept in twips and Qt wants pixels; place() converts on the way in and rectOf() on
// the way back.
void place(QWidget* w, const psf::Rect& r) {
  w->setGeometry(controls::Screen::toPixelsX(r.left), controls::Screen::toPixelsY(r.top),
                 controls::Screen::toPixelsX(r.width), controls::Screen::toPixelsY(r.height));
}

psf::Rect rectOf(const QWidget* w) {
  return {controls::Screen::toTwipsX(w->x()), controls::Screen::toTwipsY(w->y()),
          controls::Screen::toTwipsX(w->width()), controls::Screen::toTwipsY(w->height())};
}

}  // namespace

// ---- the colour key ----

frmPSFColourKey::frmPSFColourKey(QWidget* parent) : Form(parent) {
  setObjectName("frmPSFColourKey");
  setWindowFlag(Qt::Dialog, true);
  Caption("PSF Import Colour Key");
  fraKey = make<controls::Frame>(this, "fraKey", QString("Stream Colour Codes"));
  shpMultiIndex = make<controls::Shape>(fraKey, "shpMultiIndex");
  shpMultiIndex->FillColor(0x0000FF);  // red, as 0xBBGGRR
  Label1 = make<controls::Label>(fraKey, "Label1",
                                 QString("= Two or more imported streams using same number"));
  shpInUse = make<controls::Shape>(fraKey, "shpInUse");
  shpInUse->FillColor(0x00FFFF);  // yellow
  Label2 = make<controls::Label>(fraKey, "Label2",
                                 QString("= Stream already contains data within main program"));
  fraKey->Move(120, 120, 5295, 1095);
  shpMultiIndex->Move(240, 330, 375, 255);
  Label1->Move(735, 330, 4440, 255);
  shpInUse->Move(240, 705, 375, 255);
  Label2->Move(735, 705, 4440, 255);
  Width(5535);
  Height(1335);
}

// ---- the import window ----

frmPSFImport::frmPSFImport(QWidget* parent) : Form(parent), logic(services()) {
  setObjectName("frmPSFImport");
  setWindowFlag(Qt::Dialog, true);
  Caption("Import PSF Data");
  ssPSFInfo = make<controls::Spreadsheet>(this, "ssPSFInfo");
  lblPSFTitle = make<controls::Label>(this, "lblPSFTitle", QString("<File Title>"));
  lblUnits = make<controls::Label>(this, "lblUnits", QString("&Units:"));
  lblUnits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cbUnits = make<controls::ComboBox>(this, "cbUnits");
  // The order is part of the contract with the logic: the list index is what cbUnits_Click()
  // receives and what render() sets back, so Deg K is 0, Deg C is 1 and Deg F is 2.
  for (const char* u : {"Deg K", "Deg C", "Deg F"}) cbUnits->AddItem(u);
  lblUnits->setBuddy(cbUnits);
  // In Qt a single & marks the shortcut letter and && shows one ampersand, so this reads "Separate
  // Process & Property Input".
  cbSepPP = make<controls::CheckBox>(this, "cbSepPP", QString("&Separate Process && Property Input"));
  cbMergePropSets = make<controls::CheckBox>(this, "cbMergePropSets", QString("&Merge With Existing Data"));
  cmdOK = make<controls::CommandButton>(this, "cmdOK", QString("OK"));
  cmdCancel = make<controls::CommandButton>(this, "cmdCancel", QString("Cancel"));
  cmdHelp = make<controls::CommandButton>(this, "cmdHelp", QString("&Help"));
  cmdShowKey = make<controls::CommandButton>(this, "cmdShowKey", QString("&Key..."));
  cmdSavePSF = make<controls::CommandButton>(this, "cmdSavePSF", QString("&Save SIMVO Generated PSF File"));
  cmdOK->Default(true);
  cmdCancel->Cancel(true);
  cmdShowKey->Visible(false);

  // Form_Resize() works out new rectangles from the current ones, so the controls need their
  // design positions before the window gets its size.
  const psf::PSFImportLayout l = psf::psfImportDesignLayout();
  place(ssPSFInfo, l.ssPSFInfo);
  place(lblPSFTitle, l.lblPSFTitle);
  place(lblUnits, l.lblUnits);
  place(cbUnits, l.cbUnits);
  place(cbSepPP, l.cbSepPP);
  place(cbMergePropSets, l.cbMergePropSets);
  place(cmdOK, l.cmdOK);
  place(cmdCancel, l.cmdCancel);
  place(cmdHelp, l.cmdHelp);
  place(cmdShowKey, l.cmdShowKey);
  place(cmdSavePSF, l.cmdSavePSF);
  resize(controls::Screen::toPixelsX(8610), controls::Screen::toPixelsY(3870));

  controls::SetupSpreadsheet(*ssPSFInfo);
  ssPSFInfo->UnitType = 2;
  ssPSFInfo->LockBackColor(QColor(255, 255, 255));
  ssPSFInfo->DisplayColHeaders(false);
  ssPSFInfo->DisplayRowHeaders(false);
  ssPSFInfo->MaxCols(psf::PSFGridModel::kColumns);
  for (int c = 1; c <= psf::PSFGridModel::kColumns; ++c)
    ssPSFInfo->ColWidth(c, kColumnWidths[c - 1]);
  // The first fill comes before the connections below, so it cannot reach the handlers.
  render();

  connect(ssPSFInfo, &controls::Spreadsheet::LeaveCell, this,
          [this](int col, int row, int newCol, int newRow, bool& cancel) {
            if (newCol < 1 || newRow < 1) return;  // the focus leaves the grid
            // The logic may refuse the move to the new cell; cancel is left as it came in
            // otherwise.
            if (logic.ssPSFInfo_LeaveCell(col, row, newCol, newRow)) cancel = true;
          });
  connect(ssPSFInfo, &controls::Spreadsheet::Change, this, [this](int col, int row) {
    if (rendering_) return;
    // TypeComboBoxCurSel() reads the grid's current cell, so the changed cell is made current
    // first.
    ssPSFInfo->Col = col;
    ssPSFInfo->Row = row;
    // The new choice is stored in the model before ssPSFInfo_Change() runs, as that call gets only
    // the cell's position. One choice can recolour other rows, hence the full render() afterwards.
    logic.grid.Cell(col, row).value = static_cast<std::int16_t>(ssPSFInfo->TypeComboBoxCurSel());
    logic.ssPSFInfo_Change(col, row);
    render();
  });
  connect(ssPSFInfo, &controls::Spreadsheet::Click, this, [this](int col, int row) {
    logic.ssPSFInfo_Click(col, row);
    render();
  });
  connect(cbSepPP, &controls::CheckBox::Click, this, [this] {
    if (rendering_) return;
    logic.cbSepPP_Click(cbSepPP->Value() == 1);
    render();
  });
  connect(cbMergePropSets, &controls::CheckBox::Click, this, [this] {
    if (rendering_) return;
    logic.cbMergePropSets_Click(cbMergePropSets->Value() == 1);
    render();
  });
  connect(cbUnits, &controls::ComboBox::Click, this, [this] {
    if (rendering_) return;
    logic.cbUnits_Click(static_cast<std::int16_t>(cbUnits->ListIndex()));
    render();
  });
  connect(cmdOK, &controls::CommandButton::Click, this, [this] {
    logic.cmdOK_Click();
    // A successful OK can unload the window through the unload service; the controls are repainted
    // only if it is still loaded.
    if (Loaded()) render();
  });
  connect(cmdCancel, &controls::CommandButton::Click, this, [this] { logic.cmdCancel_Click(); });
  connect(cmdHelp, &controls::CommandButton::Click, this, [this] { logic.cmdHelp_Click(); });
  connect(cmdShowKey, &controls::CommandButton::Click, this, [this] { logic.cmdShowKey_Click(); });
  connect(cmdSavePSF, &controls::CommandButton::Click, this, [this] { logic.cmdSavePSF_Click(); });
}

// Runs in the constructor's initializer list, before the control pointers are set and while logic
// itself is being built. It may therefore only store callbacks that capture this; reading a
// control or logic here directly would use uninitialized members.
psf::PSFImportServices frmPSFImport::services() {
  psf::PSFImportServices s;
  s.showModal = [this] {
    // The model was filled while the window was hidden, so the controls are brought up to date
    // first. The active cell is set after that, because render() moves the grid's current cell.
    render();
    ssPSFInfo->SetActiveCell(logic.grid.activeCol, logic.grid.activeRow);
    // Centres on the window the user came from; with no other active window the position is left
    // alone.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this)
      forms::sb_CentreFormOn(*this, *owner);
    Show(controls::vbModal);
  };
  s.showProperties = [this](PSFStream& stream) {
    compforms::frmSelectProps dialog(this);
    return dialog.ShowProperties(stream);
  };
  s.showColourKey = [this] {
    frmPSFColourKey key(this);
    forms::sb_CentreFormOn(key, *this);
    key.Show(controls::vbModal);
  };
  s.chooseSavePath = [this](const std::string& name) {
    controls::CommonDialog cdPSF(this);
    cdPSF.DialogTitle = "Save PSF File";
    cdPSF.Filter = "PSF File (*.PSF)|*.PSF";
    cdPSF.FileName = name;
    cdPSF.Flags = 2;  // ask before overwriting a file
    // Turns the dialog's Cancel into an exception, which is caught below and handed to the logic
    // as an empty path.
    cdPSF.CancelError = true;
    try {
      cdPSF.ShowSave();
    } catch (const controls::CommonDialogError&) {
      return std::string();
    }
    return cdPSF.FileName;
  };
  s.showHelp = [](std::int32_t context) { forms::sb_ShowHelp(context); };
  s.unload = [this] { Unload(); };
  return s;
}

void frmPSFImport::UNITS(std::int16_t units) {
  logic.UNITS(units);
  render();
}

// Loads the form first, since the logic may show it modally through showModal before it returns.
// The result is the logic's answer; it is false after the user cancels.
bool frmPSFImport::QueryPSF(const std::string& fileName) {
  if (!Loaded()) Load();
  return logic.QueryPSF(fileName);
}

// Only a close from the window's control menu is reported to the logic, as the buttons have their
// own handlers. Cancel is not touched, so the close goes ahead.
void frmPSFImport::QueryUnload(int& Cancel, int UnloadMode) {
  (void)Cancel;
  if (UnloadMode == controls::vbFormControlMenu) logic.Form_QueryUnload();
}

// The rectangles are passed by position, so their order here must match the fields of
// PSFImportLayout. A swapped pair would still compile and would move the wrong control.
void frmPSFImport::Form_Resize() {
  const psf::PSFImportLayout now{rectOf(ssPSFInfo), rectOf(cbUnits),    rectOf(lblUnits),
                                 rectOf(lblPSFTitle), rectOf(cmdHelp),   rectOf(cmdCancel),
                                 rectOf(cmdOK),      rectOf(cmdShowKey), rectOf(cmdSavePSF),
                                 rectOf(cbSepPP),    rectOf(cbMergePropSets)};
  const psf::PSFImportLayout l = psf::psfImportResize(
      now, controls::Screen::toTwipsX(width()), controls::Screen::toTwipsY(height()));
  place(ssPSFInfo, l.ssPSFInfo);
  place(cbUnits, l.cbUnits);
  place(lblUnits, l.lblUnits);
  place(lblPSFTitle, l.lblPSFTitle);
  place(cmdHelp, l.cmdHelp);
  place(cmdCancel, l.cmdCancel);
  place(cmdOK, l.cmdOK);
  place(cmdShowKey, l.cmdShowKey);
  place(cmdSavePSF, l.cmdSavePSF);
  place(cbSepPP, l.cbSepPP);
  place(cbMergePropSets, l.cbMergePropSets);
}

// Copies one model cell to the grid. The setters act on the grid's current cell, so Col and Row
// come first, and the cell type is set before its contents. Call it from render(), which keeps the
// grid's signals blocked meanwhile.
void frmPSFImport::renderCell(int col, int row) {
  const psf::PSFGridCell& c = logic.grid.Cell(col, row);
  controls::Spreadsheet& g = *ssPSFInfo;
  g.Col = col;
  g.Row = row;
  if (c.choice) {
    g.CellType(controls::CellTypeComboBox);
    g.TypeComboBoxClear();
    for (const std::string& e : entriesOf(c.list)) {
      // An index of -1 appends the string, which keeps the entries in list order. c.value is a
      // position in that list, so any other order would select the wrong target.
      g.TypeComboBoxIndex = -1;
      g.TypeComboBoxString(e);
    }
    g.TypeComboBoxCurSel(c.value);
  } else {
    g.CellType(controls::CellTypeStaticText);
    g.Text(c.text);
  }
  g.TypeHAlign(c.rightAligned ? controls::TypeHAlignRight : controls::TypeHAlignLeft);
  // Rows 1 and 2 are headings: they stay locked whatever the model says and take the button colour
  // below.
  g.Lock(c.locked || row < 3);
  const QPalette& p = palette();
  // Below the headings, kWindowColour means the palette's normal background. Other model colours
  // are 0xRRGGBB: 0xFFFF00 splits into 255, 255, 0, which is yellow. The colour key's FillColor()
  // takes the bytes the other way round, so constants cannot be shared between the two.
  if (row < 3)
    g.BackColor(p.color(QPalette::Button));
  else if (c.colour == psf::kWindowColour)
    g.BackColor(p.color(QPalette::Base));
  else
    g.BackColor(QColor((c.colour >> 16) & 0xFF, (c.colour >> 8) & 0xFF, c.colour & 0xFF));
  g.ForeColor(c.grey ? p.color(QPalette::Disabled, QPalette::Text) : p.color(QPalette::Text));
}

// Repaints the whole window from the logic and is meant to be called after any change to it.
// rendering_ stays set to the end, and handlers that test it ignore changes made here.
void frmPSFImport::render() {
  rendering_ = true;
  // Filling cells moves the current cell and changes combo selections; without the block this
  // could raise LeaveCell and Change for edits the user never made.
  const QSignalBlocker blockGrid(ssPSFInfo);
  controls::Spreadsheet& g = *ssPSFInfo;
  g.ReDraw(false);
  g.MaxRows(logic.grid.Rows());
  for (int row = 1; row <= logic.grid.Rows(); ++row) {
    g.RowHeight(row, row < 3 ? logic.grid.headerRowHeight : logic.grid.dataRowHeight);
    for (int col = 1; col <= psf::PSFGridModel::kColumns; ++col) renderCell(col, row);
  }
  // The frame of the header cells and the end of the process-data group.
  g.Col = 1;
  g.Row = 2;
  g.Col2 = psf::PSFGridModel::kColumns;
  g.Row2 = 2;
  // In block mode the border applies to the range from Col, Row to Col2, Row2, here the whole of
  // row 2. It is switched off again before the single-column setting that follows.
  g.BlockMode = true;
  g.CellBorderType = controls::BorderLeft | controls::BorderRight | controls::BorderTop |
                     controls::BorderBottom;
  g.CellBorderStyle = controls::BorderStyleSolid;
  g.Action(controls::ActionSetBorder);
  g.BlockMode = false;
  g.Col = 4;
  // Row -1 addresses the column as a whole.
  g.Row = -1;
  g.ColHidden(logic.grid.column4Hidden);
  g.ReDraw(true);

  lblPSFTitle->Caption(logic.lblPSFTitle);
  {
    // Setting the values could emit Click, whose handlers would write back to the logic and render
    // again.
    const QSignalBlocker b1(cbUnits), b2(cbSepPP), b3(cbMergePropSets);
    cbUnits->ListIndex(logic.cbUnits);
    cbSepPP->Value(logic.cbSepPP ? 1 : 0);
    cbSepPP->Enabled(logic.cbSepPPEnabled);
    cbMergePropSets->Value(logic.cbMergePropSets ? 1 : 0);
  }
  cmdShowKey->Visible(logic.cmdShowKeyVisible);
  cmdOK->Enabled(logic.cmdOKEnabled);
  cmdSavePSF->Visible(logic.cmdSavePSFVisible);
  rendering_ = false;
}

// ---- the services of the interface-file command ----

frmPSFImport& importWindow() {
  // A top-level window of its own: no other window's end takes it along.
  static QPointer<frmPSFImport> window;
  // QPointer turns null when the window is destroyed, so the next call makes a fresh one instead
  // of returning a dangling reference.
  if (!window) window = new frmPSFImport();
  return *window;
}

// Holds the case window between InitializeSVC and ShowSVCModal. As a QPointer it can be tested
// after an event loop has run, and it becomes null on delete.
QPointer<frmSVC>& svcWindow() {
  static QPointer<frmSVC> window;
  return window;
}

// The callbacks capture nothing and look up the windows when called, so installing them creates no
// window.
void installImportServices() {
  InterfaceImportServices& s = interfaceImportServices();
  s.QueryPSF = [](const std::string& path) { return importWindow().QueryPSF(path); };
  s.PSFData = []() -> std::shared_ptr<PSFScanner> { return importWindow().PSFData(); };
  s.sb_MergeInterfaceFile = [](const std::shared_ptr<PSFScanner>& data) {
    // Data that is null or of another scanner type fails the cast, and nothing is merged.
    if (const auto scanner = std::dynamic_pointer_cast<psf::PSFScanner>(data))
      psf::sb_MergeInterfaceFile(*scanner);
  };
  // The simulator case link: a window of its own for each case, unloaded
  // after it was shown (or when the case could not be opened).
  s.InitializeSVC = [](const std::string& path) {
    // Removes a window left from an earlier case that was opened but not shown; deleting null does
    // nothing.
    delete svcWindow().data();
    svcWindow() = new frmSVC();
    // On success the window stays alive, still hidden from this code's side, for ShowSVCModal. On
    // failure it is unloaded and deleted here, so svcWindow() is null again.
    if (svcWindow()->Initialize(path)) return true;
    svcWindow()->Unload();
    delete svcWindow().data();
    return false;
  };
  s.ShowSVCModal = [] {
    if (!svcWindow()) return false;
    svcWindow()->Show(controls::vbModal);
    // The window may have been destroyed while the modal loop ran, so the pointer is tested again.
    // The result is read before the unload and delete that follow.
    const bool done = svcWindow() && svcWindow()->bSucceeded();
    if (svcWindow()) svcWindow()->Unload();
    delete svcWindow().data();
    return done;
  };
}

}  // namespace keld::app::importforms

// ---- the simulator link's preferences ----

namespace keld::app::importforms {
namespace {

// Formats with the user's decimal separator, so 0.45 shows as "0,45" when gsDecimalSep is ",", and
// falls back to a point when it is empty. The value passes through float, which limits the text to
// single precision.
std::string localNumberText(double value) {
  return datamodel::generalText(static_cast<float>(value),
                                gsDecimalSep.empty() ? '.' : gsDecimalSep[0]);
}

}  // namespace

frmSimvoParameters::frmSimvoParameters(QWidget* parent) : Form(parent) {
  setObjectName("frmSimvoParameters");
  setWindowFlag(Qt::Dialog, true);
  Caption("Parameters Used by SIMVO");
  fraInitialEfficiency = make<controls::Frame>(this, "fraInitialEfficiency", QString("Initial Efficiency"));
  txtInitialEfficiency = make<controls::TextBox>(fraInitialEfficiency, "txtInitialEfficiency");
  cmdDefaultInitialEfficiency =
      make<controls::CommandButton>(fraInitialEfficiency, "cmdDefaultInitialEfficiency", QString("Set to Default"));
  lblInitialEfficiency = make<controls::Label>(
      fraInitialEfficiency, "lblInitialEfficiency",
      QString("The initial efficiency is used as a start point in the SIMVO convergence. It is not "
              "usually necessary to change its value. If there are convergence problems "
              "alternative values may help to find a solution"));
  lblInitialEfficiency->setWordWrap(true);
  fraPressureLevels = make<controls::Frame>(this, "fraPressureLevels", QString("Pressure Levels for Stream Data"));
  ssPressureLevelFractions = make<controls::Spreadsheet>(fraPressureLevels, "ssPressureLevelFractions");
  cmdDefaultPressureLevels =
      make<controls::CommandButton>(fraPressureLevels, "cmdDefaultPressureLevels", QString("Set to Default"));
  lblPressureLevels = make<controls::Label>(
      fraPressureLevels, "lblPressureLevels",
      QString("The pressure levels at which data is generated can be modified here. Normally SIMVO "
              "will only generate data at two pressure levels. Enter the fraction of the Inlet "
              "Pressure to be used."));
  lblPressureLevels->setWordWrap(true);
  cmdOK = make<controls::CommandButton>(this, "cmdOK", QString("OK"));
  cmdCancel = make<controls::CommandButton>(this, "cmdCancel", QString("Cancel"));
  cmdOK->Default(true);
  cmdCancel->Cancel(true);

  fraInitialEfficiency->Move(120, 120, 7335, 1215);
  txtInitialEfficiency->Move(240, 300, 975, 315);
  cmdDefaultInitialEfficiency->Move(240, 735, 1215, 375);
  lblInitialEfficiency->Move(1575, 300, 5640, 810);
  fraPressureLevels->Move(120, 1455, 7335, 2895);
  place(ssPressureLevelFractions, {240, 300, 4575, 2055});
  cmdDefaultPressureLevels->Move(240, 2415, 1215, 375);
  lblPressureLevels->Move(4935, 300, 2280, 2055);
  cmdOK->Move(5115, 4470, 1095, 375);
  cmdCancel->Move(6360, 4470, 1095, 375);
  resize(controls::Screen::toPixelsX(7575), controls::Screen::toPixelsY(4965));

  controls::Spreadsheet& g = *ssPressureLevelFractions;
  controls::SetupSpreadsheet(g);
  g.DisplayColHeaders(false);
  g.DisplayRowHeaders(false);
  // One caption column and 20 stream columns: column 2 is headed "Stream 1" and column 21 "Stream
  // 20". WriteWorksheet() can change the column count when the form loads; with the default
  // preferences it ends at 3.
  g.MaxCols(21);
  g.MaxRows(7);
  g.UnitType = 2;
  g.ColWidth(1, 1695);
  for (int c = 2; c <= 21; ++c) {
    g.ColWidth(c, 1155);
    g.SetText(c, 1, "Stream " + std::to_string(c - 1));
  }
  // One caption for each of the 7 rows; row 2 is left blank on purpose of layout and is locked
  // with row 1 in Form_Load().
  const char* captions[] = {"Pressure Level", "", "Number of Points", "Flash Type", "Inlet",
                            "Outlet", "[Other - Optional]"};
  for (int r = 1; r <= 7; ++r) {
    g.RowHeight(r, 270);
    g.SetText(1, r, captions[r - 1]);
  }

  // Changes only the text box; the stored efficiency stays as it was until OK.
  connect(cmdDefaultInitialEfficiency, &controls::CommandButton::Click, this,
          [this] { txtInitialEfficiency->Text(localNumberText(0.45)); });
  connect(cmdDefaultPressureLevels, &controls::CommandButton::Click, this, [this] {
    SpreadsheetGrid grid(*ssPressureLevelFractions);
    // A newly made SIVXPREF holds the defaults and writes them to the grid. The program's own
    // preferences are not changed, so Cancel still discards the reset.
    psf::SIVXPREF().WriteWorksheet(grid);
  });
  connect(cmdOK, &controls::CommandButton::Click, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &controls::CommandButton::Click, this, [this] { Unload(); });
}

void frmSimvoParameters::Form_Load() {
  if (QWidget* owner = parentWidget()) forms::sb_CentreFormOn(*this, *owner);
  controls::Spreadsheet& g = *ssPressureLevelFractions;
  // Locks the two heading rows and the caption column while the grid still has its full width,
  // before WriteWorksheet() may reduce it.
  for (int c = 1; c <= g.MaxCols(); ++c) g.Lock(c, 1, true), g.Lock(c, 2, true);
  for (int r = 1; r <= g.MaxRows(); ++r) g.Lock(1, r, true);
  SpreadsheetGrid grid(g);
  psf::simvoPreferences().WriteWorksheet(grid);
  // Column 2, row 3 is the first cell left unlocked above.
  g.SetActiveCell(2, 3);
  txtInitialEfficiency->Text(localNumberText(psf::simvoPreferences().InitialEfficiency));
}

// Stores the grid first, then the efficiency, and closes only if both steps are reached.
void frmSimvoParameters::cmdOK_Click() {
  SpreadsheetGrid grid(*ssPressureLevelFractions);
  try {
    // Reads straight into the shared preferences and throws at the first bad value, so entries
    // before it are already stored. With 20 points and a fraction of 0, the 20 is kept, the
    // message appears, the efficiency is untouched and the dialog stays open.
    psf::simvoPreferences().ReadWorksheet(grid);
  } catch (const psf::SimvoPreferenceError& error) {
    platform::messageBox(error.what(), gsProgramName, platform::kMbOk);
    return;
  }
  psf::simvoPreferences().InitialEfficiency = CIntlSafeDbl(txtInitialEfficiency->Text());
  Unload();
}

}  // namespace keld::app::importforms
