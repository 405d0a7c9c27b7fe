/*
 * Lets the user pick an exchanger and edit its stream conditions in a grid, as a thin window over
 * logic. The handlers pass control events to logic, which works on the grid directly; render then
 * copies its caption, exchanger list and button state to the other controls. Initialize loads the
 * form first and then gives logic the file. Through services() logic can in turn show the wait
 * window, hide this dialog or show it again.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "app/controls/screen.h"
#include "app/import/forms/import_forms.h"
#include "app/util/forms/placement.h"

namespace keld::app::importforms {

namespace {

constexpr const char* kConditionCaptions[] = {"Inlet Stream",      "Outlet Stream",
                                              "Inlet Temperature", "Outlet Temperature",
                                              "Pressure 1",        "Pressure 2",
                                              "Pressure 3",        "Composition"};

// Null when no window is active or the active one is the dialog itself; callers then skip the
// centring.
QWidget* mainWindow(QWidget* self) {
  QWidget* owner = QApplication::activeWindow();
  return owner && owner != self ? owner : nullptr;
}

}  // namespace

// grid and logic need the spreadsheet before the body runs, so it is made here without a parent.
// Members are initialised in the order the class declares them: ssConditions must come before
// grid, and grid before logic. services() runs before logic exists and may do no more than capture
// this.
frmSVC::frmSVC(QWidget* parent)
    : Form(parent),
      ssConditions(nullptr),
      grid(*(ssConditions = new controls::Spreadsheet(nullptr))),
      logic(grid, services()) {
  setObjectName("frmSVC");
  setWindowFlag(Qt::Dialog, true);
  Caption("Exchangers in ");
  fraExchangers = new controls::Frame(QString("&Exchanger List"), this);
  fraExchangers->setObjectName("fraExchangers");
  cmbExchangers = new controls::ComboBox(fraExchangers);
  cmbExchangers->setObjectName("cmbExchangers");
  fraConditions = new controls::Frame(QString("Temperatures and Pressures for Stream Data"), this);
  fraConditions->setObjectName("fraConditions");
  // The frame exists only now; as parent it takes over deleting the spreadsheet.
  ssConditions->setParent(fraConditions);
  ssConditions->setObjectName("ssConditions");
  cmdOK = new controls::CommandButton(QString("&OK"), this);
  cmdOK->setObjectName("cmdOK");
  cmdClose = new controls::CommandButton(QString("&Cancel"), this);
  cmdClose->setObjectName("cmdClose");
  cmdOK->Default(true);
  cmdClose->Cancel(true);

  fraExchangers->Move(120, 120, 4215, 735);
  cmbExchangers->Move(240, 300, 3855, 315);
  fraConditions->Move(120, 975, 8295, 2880);
  // Move takes twips but setGeometry takes pixels, so the same kind of measures are converted
  // here.
  ssConditions->setGeometry(controls::Screen::toPixelsX(120), controls::Screen::toPixelsY(300),
                            controls::Screen::toPixelsX(8055), controls::Screen::toPixelsY(2460));
  cmdOK->Move(6060, 3975, 1095, 375);
  cmdClose->Move(7320, 3975, 1095, 375);
  resize(controls::Screen::toPixelsX(8535), controls::Screen::toPixelsY(4470));

  controls::Spreadsheet& g = *ssConditions;
  g.DisplayColHeaders(false);
  g.DisplayRowHeaders(false);
  g.UnitType = 2;
  g.MaxCols(22);
  g.MaxRows(8);
  g.ColWidth(1, 1755);
  g.ColWidth(2, 915);
  for (int c = 3; c <= 22; ++c) g.ColWidth(c, 1275);
  for (int r = 1; r <= 8; ++r) {
    g.RowHeight(r, 270);
    g.SetText(1, r, kConditionCaptions[r - 1]);
  }

  connect(cmbExchangers, &controls::ComboBox::Click, this, [this] {
    // Filling the list in render must not pass for a user's choice, which would call logic and
    // render again.
    if (rendering_) return;
    logic.cmbExchangersIndex = cmbExchangers->ListIndex();
    logic.cmbExchangers_Click();
    render();
  });
  connect(ssConditions, &controls::Spreadsheet::EditModeChanged, this,
          [this](int col, int row, int mode, bool) {
            logic.ssConditions_EditMode(col, row);
            // The cell's editor is a widget of its own, so the filter is put on it when editing
            // starts for eventFilter to see its keys. Installing the same filter twice does not
            // make it run twice.
            if (mode == 1)
              if (QWidget* editor = ssConditions->indexWidget(ssConditions->currentIndex()))
                editor->installEventFilter(this);
          });
  connect(ssConditions, &controls::Spreadsheet::Change, this, [this](int, int) {
    if (rendering_) return;
    logic.ssConditions_Change();
    // Only the button follows an edit; a full render would rebuild the exchanger list at every
    // change.
    cmdOK->Enabled(logic.cmdOKEnabled);
  });
  connect(cmdOK, &controls::CommandButton::Click, this, [this] {
    logic.cmdOK_Click();
    render();
  });
  connect(cmdClose, &controls::CommandButton::Click, this, [this] { Hide(); });
}

frmSVC::~frmSVC() = default;

// The callbacks hold this, so they are valid only as long as the dialog lives.
psf::SimvoLinkServices frmSVC::services() {
  psf::SimvoLinkServices s;
  s.waitMessage = [this](const std::string& text) {
    // The text may be set before the window is shown or after, so whichever call comes first makes
    // the window.
    if (!wait_) wait_ = std::make_unique<forms::frmMsg>();
    wait_->SetMessage(text);
  };
  s.waitShow = [this] {
    if (!wait_) wait_ = std::make_unique<forms::frmMsg>();
    if (QWidget* owner = mainWindow(this)) forms::sb_CentreFormOn(*wait_, *owner);
    wait_->Show();
    // Drawn at once and pending events handled, since the work that follows may keep the event
    // loop from painting it.
    wait_->repaint();
    controls::DoEvents();
  };
  s.waitUnload = [this] { wait_.reset(); };
  s.yield = [] { controls::DoEvents(); };
  s.hide = [this] { Hide(); };
  s.showAgain = [this] {
    // The controls take over the state of logic before the dialog reappears.
    render();
    Show(controls::vbModal);
  };
  return s;
}

void frmSVC::Form_Load() {
  // Cleared at each load so that the result of an earlier use is not taken for this one.
  logic.bSucceeded = false;
  if (QWidget* owner = mainWindow(this)) forms::sb_CentreFormOn(*this, *owner);
  controls::Spreadsheet& g = *ssConditions;
  controls::SetupSpreadsheet(g);
  g.SetActiveCell(3, 3);
  // The caption columns 1 and 2 and the stream rows 1 and 2 are locked, which makes the active
  // cell (3, 3) the first one open to editing.
  for (int r = 1; r <= g.MaxRows(); ++r) g.Lock(1, r, true), g.Lock(2, r, true);
  for (int c = 1; c <= g.MaxCols(); ++c) g.Lock(c, 1, true), g.Lock(c, 2, true);
}

// Cancel is left as it came, so this form never refuses to unload.
void frmSVC::Form_Unload(int& Cancel) {
  (void)Cancel;
  logic.Form_Unload();
  wait_.reset();
}

bool frmSVC::Initialize(const std::string& FileName) {
  // Loading runs Form_Load, which sets up and locks the grid, so it has to come before logic fills
  // it.
  if (!Loaded()) Load();
  const bool ready = logic.Initialize(FileName);
  // Rendered after a failure too, so the controls do not keep showing an earlier file.
  render();
  return ready;
}

bool frmSVC::eventFilter(QObject* watched, QEvent* event) {
  // Enter ends the cell's edit; it does not press the default button.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // An accepted ShortcutOverride makes Qt send the key to the editor as a normal key press
    // instead of treating it as a shortcut.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) event->accept();
  }
  // A held key sends repeated releases; these are skipped, so logic runs once, when the key is
  // really let go.
  if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    logic.ssConditions_KeyUp();
    cmdOK->Enabled(logic.cmdOKEnabled);
  }
  return Form::eventFilter(watched, event);
}

// Copies the state of logic to the controls, except for the grid, which logic writes itself. While
// rendering_ is set, the list and grid handlers return at once.
void frmSVC::render() {
  rendering_ = true;
  Caption(logic.Caption.empty() ? "Exchangers in " : logic.Caption);
  {
    const QSignalBlocker block(cmbExchangers);
    cmbExchangers->Clear();
    for (const std::string& name : logic.cmbExchangers) cmbExchangers->AddItem(name);
    // The index is set after the items, since clearing the list drops the selection.
    cmbExchangers->ListIndex(logic.cmbExchangersIndex);
  }
  cmdOK->Enabled(logic.cmdOKEnabled);
  rendering_ = false;
}

}  // namespace keld::app::importforms
