/*
 * Each load builds the controls anew, sizes both grids from the element counts of record 602, then
 * fills them from the stored distribution. Typing passes through gridKeyPress, which marks the
 * form changed and remembers the cell and its text for Multiple Entry, while leaving a flow cell
 * adds up the total again. Edits stay in the grid cells until OK or deactivation reads both grids
 * back and hands them to storeDistribution together. Setup must run before loading, because the
 * counts it leaves in miElementsAlong and miElementsAcross bound each later walk over the cells.
 * The free functions at the end keep one instance, created through an installed maker.
 */
#include "app/inputforms/forms/inp_distribution.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <exception>

#include "app/controls/screen.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/case_shape.h"
#include "app/util/forms/help.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::tabforms {

using controls::CommandButton;
using controls::ComboBox;
using controls::Label;
using controls::Screen;
using controls::Spreadsheet;
using controls::TextBox;

namespace {

QFont boldFont(const QWidget& w) {
  QFont f = w.font();
  f.setBold(true);
  return f;
}

// Places a grid in twips within the form.
void placeGrid(Spreadsheet& grid, int left, int top) {
  grid.move(Screen::toPixelsX(left), Screen::toPixelsY(top));
}
// Grids are placed in pixels through Qt, while the layout below is computed in twips, so these
// helpers convert back. The other controls report twips themselves and use right() and bottom().
int gridLeft(const Spreadsheet& g) { return Screen::toTwipsX(g.x()); }
int gridRight(const Spreadsheet& g) { return Screen::toTwipsX(g.x() + g.width()); }
int gridBottom(const Spreadsheet& g) { return Screen::toTwipsY(g.y() + g.height()); }

template <class C> int right(const C& c) { return c.Left() + c.Width(); }
template <class C> int bottom(const C& c) { return c.Top() + c.Height(); }

}  // namespace

// Qt does not support exceptions passing through its event loop, so the handlers run in here and a
// std::exception ends in a message box naming the handler. Statements after the throwing one are
// skipped, which the store handlers rely on to keep mbChanged set.
template <class F> void InpDistribution::guarded(const char* handler, F&& f) {
  try {
    f();
  } catch (const std::exception& error) {
    platform::messageBox(std::string(handler) + ": " + error.what(), gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
  }
}

InpDistribution::InpDistribution(QWidget* parent) : controls::Form(parent) {
  setObjectName("InpDistribution");
}

InpDistribution::~InpDistribution() = default;

// Null before buildControls has run and again after Form_Unload, so callers that dereference the
// result must run while the form is loaded.
CommandButton* InpDistribution::cmdMultiEntry(int index) const {
  return multiEntry_ ? (*multiEntry_)(index) : nullptr;
}

void InpDistribution::buildControls() {
  auto label = [this](const char* name, const char* caption, int l, int t, int w, int h) {
    auto* c = new Label(QString::fromUtf8(caption), this);
    c->setObjectName(name);
    c->Move(l, t, w, h);
    return c;
  };
  auto text = [this](const char* name, const char* value, int l, int t, int w, int h) {
    auto* c = new TextBox(this);
    c->setObjectName(name);
    c->Text(value);
    c->Move(l, t, w, h);
    return c;
  };
  auto grid = [this](const char* name, int l, int t) {
    auto* g = new Spreadsheet(this);
    g->setObjectName(name);
    g->setFont(boldFont(*this));
    placeGrid(*g, l, t);
    return g;
  };
  Label4 = label("Label4", "Enter each element flow as a % of the total flow:", 360, 600, 3615, 255);
  Label5 = label("Label5", "Enter the temperature for each element:", 4440, 600, 3735, 255);
  ssMassFluxDist = grid("ssMassFluxDist", 600, 1200);
  ssTempDist = grid("ssTempDist", 4320, 1200);
  Lab_Flux = label("Lab_Flux", "INLET HEADER", 480, 4320, 1455, 255);
  Lab_Temperature = label("Lab_Temperature", "INLET HEADER", 4440, 4320, 1455, 255);
  auto* first = new CommandButton("&Multiple Entry", this);
  first->setObjectName("cmdMultiEntry");
  first->Move(2400, 4320, 1095, 375);
  // The array starts with the first button as index 0. Index 1 exists only after Load(1), so the
  // second button can be moved and shown only from there on.
  multiEntry_ = std::make_unique<controls::ControlArray<CommandButton>>(first);
  first->setObjectName("cmdMultiEntry(0)");
  multiEntry_->Load(1);
  cmdMultiEntry(1)->Move(6600, 4200, 1095, 495);
  cmdMultiEntry(1)->Visible(true);
  Label6 = label("Label6", "", 360, 4680, 3375, 800);
  lblTotalFlow = label("lblTotalFlow", "Total", 1800, 960, 735, 255);
  lblTotalFlow->Visible(false);
  txtTotalFlow = text("txtTotalFlow", "Text1", 600, 960, 735, 285);
  txtTotalFlow->Visible(false);
  cmdDistOK = new CommandButton("&OK", this);
  cmdDistOK->setObjectName("cmdDistOK");
  cmdDistOK->Move(3840, 4800, 495, 495);
  lblDist1 = label("lblDist1", "Number of Elements :  Along Bundle", 360, 120, 3255, 255);
  txtElementsAlongBundle = text("txtElementsAlongBundle", "1", 3600, 120, 495, 285);
  lblDist2 = label("lblDist2", " Across Bundle", 4440, 120, 1455, 255);
  txtElementsAcrossBundle = text("txtElementsAcrossBundle", "1", 6000, 120, 495, 285);
  Label7 = label("Label7", "Unit System:", 5880, 4680, 1095, 375);
  cmbDistUnits = new ComboBox(this);
  cmbDistUnits->setObjectName("cmbDistUnits");
  cmbDistUnits->Move(7080, 4680, 1215, 315);
  // These stay hidden but are still in use: sb_SetupDistributionGrids writes the element counts
  // into the two boxes and selects the unit set in the list.
  for (QWidget* hidden : std::initializer_list<QWidget*>{lblDist1, txtElementsAlongBundle, lblDist2,
                                                         txtElementsAcrossBundle, Label7, cmbDistUnits})
    hidden->setVisible(false);
  for (QWidget* bold : std::initializer_list<QWidget*>{Lab_Flux, Lab_Temperature, lblTotalFlow,
                                                       txtTotalFlow, cmbDistUnits})
    bold->setFont(boldFont(*this));
  // The tab order of the design.
  int order = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{
           lblDist1, lblDist2, txtElementsAlongBundle, txtElementsAcrossBundle, Label4, Label5,
           Lab_Flux, Lab_Temperature, Label6, cmbDistUnits, Label7, cmdDistOK, cmdMultiEntry(0),
           cmdMultiEntry(1), ssMassFluxDist, ssTempDist, txtTotalFlow, lblTotalFlow})
    controls::placeInTabOrder(w, order++);

  connect(ssMassFluxDist, &Spreadsheet::GotFocus, this, [this] { ssMassFluxDist_GotFocus(); });
  connect(ssTempDist, &Spreadsheet::GotFocus, this, [this] { ssTempDist_GotFocus(); });
  connect(ssMassFluxDist, &Spreadsheet::KeyDown, this, [this](int& k, int& s) {
    guarded("ssMassFluxDist_KeyDown", [&] { ssMassFluxDist_KeyDown(k, s); });
  });
  connect(ssTempDist, &Spreadsheet::KeyDown, this, [this](int& k, int& s) {
    guarded("ssTempDist_KeyDown", [&] { ssTempDist_KeyDown(k, s); });
  });
  // The key code is passed by reference all the way, so a zero written by gridKeyPress gets back
  // to the grid that raised the event.
  connect(ssMassFluxDist, &Spreadsheet::KeyPress, this, [this](int& a) {
    guarded("ssMassFluxDist_KeyPress", [&] { ssMassFluxDist_KeyPress(a); });
  });
  connect(ssTempDist, &Spreadsheet::KeyPress, this, [this](int& a) {
    guarded("ssTempDist_KeyPress", [&] { ssTempDist_KeyPress(a); });
  });
  // Only the flow grid needs this handler, since temperatures have no total.
  connect(ssMassFluxDist, &Spreadsheet::LeaveCell, this,
          [this](int c, int r, int nc, int nr, bool& cancel) {
            guarded("ssMassFluxDist_LeaveCell",
                    [&] { ssMassFluxDist_LeaveCell(c, r, nc, nr, cancel); });
          });
  multiEntry_->Connect(&CommandButton::Click, [this](int index) {
    guarded("cmdMultiEntry_Click", [&] { cmdMultiEntry_Click(index); });
  });
  connect(cmdDistOK, &CommandButton::Click, this,
          [this] { guarded("cmdDistOK_Click", [&] { cmdDistOK_Click(); }); });
}

void InpDistribution::Form_Load() {
  ++loads_;
  buildControls();
  try {
    // The order matters: the position in this list is the unit value held in the data. The list
    // must also be filled before the setup, which checks the value against ListCount().
    for (const char* set : {"SI", "British", "Metric"}) cmbDistUnits->AddItem(set);
    Left(0);
    Top(0);
    // The grids hang below these labels, so the labels move up first. With a height of 255 the
    // grids start at 100 + 255 + 100 = 455 twips.
    Label4->Top(100);
    Label5->Top(100);
    sb_SetupDistributionGrids();
    sb_LoadDistributionGrids();
    // Filling the grids is not an edit; with the flag clear, an untouched form stores nothing.
    mbChanged = false;
    Caption("X-side Inlet Distribution");
  } catch (const std::exception& error) {
    // A half-built form stores nothing: it is unloaded once this event is over.
    mbChanged = false;
    platform::messageBox(std::string("Form_Load: ") + error.what(), gsProgramName,
                         platform::kMbOk | platform::kMbIconStop);
    // The unload waits for the event loop because the form is still inside its own load event. If
    // the form is closed and loaded again before the timer fires, loads_ has moved on, say from 1
    // to 2, and the new load is left alone. Using this as the timer's context drops the call if
    // the form is destroyed.
    const std::uint64_t load = loads_;
    QTimer::singleShot(0, this, [this, load] {
      if (Loaded() && loads_ == load) Unload();
    });
  }
}

void InpDistribution::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The load's controls go with the unload; nothing is stored.
  multiEntry_.reset();
  // Null pointers mark the form as unloaded. Form_Deactivate tests ssMassFluxDist, so a
  // deactivation arriving after the unload does not touch the old grids.
  Label4 = Label5 = Lab_Flux = Lab_Temperature = Label6 = lblTotalFlow = lblDist1 = lblDist2 =
      Label7 = nullptr;
  ssMassFluxDist = ssTempDist = nullptr;
  txtTotalFlow = txtElementsAlongBundle = txtElementsAcrossBundle = nullptr;
  cmdDistOK = nullptr;
  cmbDistUnits = nullptr;
  mbChanged = false;
}

// Row 0 and column 0 are the headers. The grid is hidden while it is resized and stays so; the
// caller places it and then shows it.
void InpDistribution::setUpGrid(Spreadsheet& grid) {
  grid.hide();
  grid.ScrollBars(0);
  grid.AutoSize(true);
  grid.MaxCols(miElementsAcross);
  grid.MaxRows(miElementsAlong);
  // Row and Col select the cell that the following Text and TypeHAlign calls act on, so they have
  // to be set before each of those.
  grid.Row = 0, grid.Col = 0;
  grid.ColWidth(0, 4);
  for (int c = 1; c <= miElementsAcross; ++c) {
    grid.Row = 0, grid.Col = c;
    grid.ColWidth(c, 4.2);
    grid.TypeHAlign(controls::TypeHAlignCenter);
    grid.Text(" " + std::to_string(c));
  }
  grid.RowHeight(0, 12);
  grid.Col = 0;
  for (int r = 1; r <= miElementsAlong; ++r) {
    grid.Row = r;
    grid.RowHeight(r, 11);
    grid.TypeHAlign(controls::TypeHAlignCenter);
    // Element numbers grow upwards: with 5 elements along, row 1 is headed 5 and row 5 is headed
    // 1.
    grid.Text(" " + std::to_string(miElementsAlong - r + 1));
  }
}

void InpDistribution::sb_SetupDistributionGrids() {
  // The unit set of the distribution; one outside the list shows no entry
  // and leaves the unit set of the data under check as it was.
  const std::int16_t units = fn_obj600Data()->Item(0, 1)->iIntVal();
  // The data counts unit sets from 0 and giDataUnitSet from 1, so a stored 1 selects British and
  // sets giDataUnitSet to 2.
  if (units >= 0 && units < cmbDistUnits->ListCount()) {
    cmbDistUnits->ListIndex(units);
    giDataUnitSet = static_cast<std::int16_t>(units + 1);
  } else {
    cmbDistUnits->ListIndex(-1);
  }
  // Reads one count of record 602, shows it in its disabled box and returns it. The upper bound
  // comes from the item definition at giItemIndex, or is 0 if that index lies outside the item
  // list.
  auto count = [](std::int16_t item, TextBox& box, float& bound) {
    datamodel::ItemDataType value;
    std::int16_t type = -1;
    sb_getInputValue(602, item, 0, 0, value, type);
    auto items = fn_objItems();
    bound = giItemIndex >= 0 && giItemIndex < items->Count() ? items->Item(giItemIndex)->fMaxPerVal
                                                              : 0;
    box.Enabled(false);
    box.Text(std::to_string(value.iIntVal()));
    return value.iIntVal();
  };
  float maxAlong = 0, maxAcross = 0;
  const int along = count(1, *txtElementsAlongBundle, maxAlong);
  const int across = count(2, *txtElementsAcrossBundle, maxAcross);
  // The two counts are checked together, and the grids use the results, while the boxes keep
  // showing the counts as stored.
  const ElementCounts n = boundedElementCounts(along, across, static_cast<int>(maxAlong),
                                               static_cast<int>(maxAcross));
  if (n.bothZero) gbHas600Records = false;
  for (const std::string& message : n.messages)
    platform::messageBox(message, gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  miElementsAlong = static_cast<std::int16_t>(n.along);
  miElementsAcross = static_cast<std::int16_t>(n.across);

  setUpGrid(*ssMassFluxDist);
  placeGrid(*ssMassFluxDist, gridLeft(*ssMassFluxDist), Label4->Top() + Label4->Height() + 100);
  ssMassFluxDist->show();
  setUpGrid(*ssTempDist);
  placeGrid(*ssTempDist, gridLeft(*ssTempDist), Label5->Top() + Label5->Height() + 100);
  ssTempDist->show();
  // The active cell starts at the bottom left, which is element 1 along and 1 across, where the
  // Multiple Entry walk begins.
  for (Spreadsheet* g : {ssMassFluxDist, ssTempDist}) {
    g->Col = 1, g->Row = miElementsAlong;
    g->Action(controls::ActionActiveCell);
  }
  Label4->Left(gridLeft(*ssMassFluxDist));
  Label5->Left(gridLeft(*ssTempDist));

  // The layout around the grids.
  Lab_Flux->Move(gridLeft(*ssMassFluxDist), gridBottom(*ssMassFluxDist), Lab_Flux->Width(),
                 Lab_Flux->Height());
  Lab_Temperature->Move(gridLeft(*ssTempDist), gridBottom(*ssTempDist), Lab_Temperature->Width(),
                        Lab_Temperature->Height());
  CommandButton& m0 = *cmdMultiEntry(0);
  // The button lines up with the grid's right edge but never overlaps the label. For a grid from
  // 600 to 1500 and a label 1455 wide, the choice is between 500 and 2055, so it goes to 2055. The
  // label must therefore be moved first.
  m0.Move(std::max(gridRight(*ssMassFluxDist) - 1000, right(*Lab_Flux)), gridBottom(*ssMassFluxDist),
          1000, 450);
  CommandButton& m1 = *cmdMultiEntry(1);
  m1.Move(std::max(gridRight(*ssTempDist) - m0.Width(), right(*Lab_Temperature)),
          gridBottom(*ssTempDist), m0.Width(), m0.Height());
  // From here each control is placed from the one above, so the order of the moves counts. With
  // the grid's bottom at 2000, the button ends at 2450, the help runs from 2550 to 3350 and the
  // total starts at 3360.
  Label6->Move(Lab_Flux->Left(), bottom(m0) + 100, 3500, 800);
  // The label breaks its lines at line feeds.
  QString help = QString::fromUtf8(kDistributionHelp);
  Label6->Caption(help.replace('\r', '\n').toStdString());
  lblTotalFlow->Move(Lab_Flux->Left(), bottom(*Label6) + 10, lblTotalFlow->Width(),
                     lblTotalFlow->Height());
  txtTotalFlow->Move(right(*lblTotalFlow) + 100, lblTotalFlow->Top(), txtTotalFlow->Width(),
                     lblTotalFlow->Height());
  txtTotalFlow->Text("");
  lblTotalFlow->Visible(true);
  txtTotalFlow->Visible(true);
  cmdDistOK->Move(Label6->Width() + 100, Label6->Top() + 100, cmdDistOK->Width(),
                  cmdDistOK->Height());
  Height(bottom(*txtTotalFlow) + 500);
  Width(gridLeft(*ssTempDist) + Label5->Width() + 500);
  // Measured from the form's right edge, so the form's width has to be set before this.
  cmbDistUnits->Move(Width() - cmbDistUnits->Width() - 200, Label6->Top(), cmbDistUnits->Width(),
                     cmbDistUnits->Height());
  Label7->Move(cmbDistUnits->Left() - Label7->Width() - 200, cmbDistUnits->Top(), Label7->Width(),
               Label7->Height());
}

// Turns screen rows into elements: with 3 along, a = 1 reads row 3 and a = 3 reads row 1. GetText
// takes the column first, whereas at() takes the position along first. sb_LoadDistributionGrids
// uses the same mapping, and the two must change together or the data is stored upside down.
DistributionGrid InpDistribution::gridElements(const Spreadsheet& grid) const {
  DistributionGrid g(miElementsAlong, miElementsAcross);
  for (int a = 1; a <= miElementsAlong; ++a)
    for (int c = 1; c <= miElementsAcross; ++c) g.at(a, c) = grid.GetText(c, miElementsAlong + 1 - a);
  return g;
}

void InpDistribution::sb_LoadDistributionGrids() {
  const DistributionLoad load = loadDistribution(miElementsAlong, miElementsAcross);
  for (int a = 1; a <= miElementsAlong; ++a)
    for (int c = 1; c <= miElementsAcross; ++c) {
      const int row = miElementsAlong + 1 - a;
      ssMassFluxDist->SetText(c, row, load.flux.at(a, c));
      ssTempDist->SetText(c, row, load.temperature.at(a, c));
    }
  // The total shown at first comes with the loaded data; it is added up from the cells only when a
  // flow cell is left.
  txtTotalFlow->Text(load.total);
}

void InpDistribution::sb_StoreDistributionGrids() {
  // Cleared first, so the flag tells the outcome of the latest attempt; cmdDistOK_Click reads it
  // to decide whether the form may close.
  mbStoreFailed = false;
  // An open editor's text is the cell's.
  for (Spreadsheet* g : {ssMassFluxDist, ssTempDist}) g->EditMode(false);
  const DistributionStore s =
      storeDistribution(gridElements(*ssMassFluxDist), gridElements(*ssTempDist));
  if (s.stored) return;
  mbStoreFailed = true;
  // A refusal carries either a message number or, when that is 0, its own text.
  if (s.message != 0)
    ShowMessage(s.message, 0);
  else
    platform::messageBox(s.text, gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
}

void InpDistribution::Form_Deactivate() {
  if (!ssMassFluxDist || !mbChanged) return;
  guarded("Form_Deactivate", [&] {
    // If the store throws, the next line is skipped and the edits still count as unsaved.
    sb_StoreDistributionGrids();
    mbChanged = false;
  });
}

void InpDistribution::ssMassFluxDist_KeyDown(int& KeyCode, int& Shift) {
  (void)Shift;
  if (KeyCode == 112) forms::sb_ShowHelp(603);
}

void InpDistribution::ssTempDist_KeyDown(int& KeyCode, int& Shift) {
  (void)Shift;
  if (KeyCode == 112) forms::sb_ShowHelp(604);
}

// Filters a key and works out what the cell's text will be once the key is applied, since the text
// read here does not include it yet. That text becomes msLastEntry, which Multiple Entry repeats.
void InpDistribution::gridKeyPress(Spreadsheet& grid, int& KeyAscii) {
  // Noted before the key is tested, so even a rejected key sets the cell from which Multiple Entry
  // goes on.
  miEntryRow = static_cast<std::int16_t>(grid.ActiveRow());
  miEntryCol = static_cast<std::int16_t>(grid.ActiveCol());
  grid.Row = miEntryRow, grid.Col = miEntryCol;
  // std::toupper is defined only for unsigned char values and EOF, so other codes bypass it.
  const int upper = KeyAscii >= 0 && KeyAscii < 256 ? std::toupper(KeyAscii) : KeyAscii;
  const bool accepted = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-' ||
                        KeyAscii == 13 || KeyAscii == 32 || upper == 'E' || KeyAscii == '.' ||
                        KeyAscii == '*' || KeyAscii == 8;
  if (!accepted) {
    // A rejected key leaves the change flag, the first-key flag and the last entry untouched.
    KeyAscii = 0;
    return;
  }
  mbChanged = true;
  // The first accepted key after the grid gains focus replaces the cell's old text; later keys add
  // to it. The flag is set again by the next GotFocus, not by moving to another cell.
  if (mbFirstKey) {
    grid.Text("");
    mbFirstKey = false;
  }
  // A blank empties the cell; Enter ends the entry and keeps what was typed.
  if (KeyAscii == 13) return;
  if (KeyAscii == 32) grid.Text("");
  // With "12" in the cell, "." gives "12." and a backspace gives "1". A blank has just emptied the
  // cell, so the entry is a single space, which the trimming below turns into an empty
  // msLastEntry.
  std::string entry = grid.Text();
  if (KeyAscii == 8) {
    if (!entry.empty()) entry.pop_back();
  } else {
    entry += static_cast<char>(KeyAscii);
  }
  const auto first = entry.find_first_not_of(' ');
  msLastEntry = first == std::string::npos ? "" : entry.substr(first, entry.find_last_not_of(' ') - first + 1);
}

void InpDistribution::ssMassFluxDist_LeaveCell(int Col, int Row, int NewCol, int NewRow,
                                               bool& Cancel) {
  (void)Col, (void)Row, (void)NewCol, (void)NewRow, (void)Cancel;
  // The box itself holds the running sum, so it must be emptied or the previous total would be
  // added in again.
  txtTotalFlow->Text("");
  double total = 0;
  for (int r = 1; r <= miElementsAlong; ++r)
    for (int c = 1; c <= miElementsAcross; ++c) {
      ssMassFluxDist->Row = r, ssMassFluxDist->Col = c;
      // Each partial sum is turned into text and back, so the total carries the precision of the
      // displayed number rather than that of a double.
      total = distributionValue(
          distributionNumberText(distributionValue(txtTotalFlow->Text()) +
                                 distributionValue(ssMassFluxDist->Text())));
      txtTotalFlow->Text(distributionNumberText(total));
    }
}

// Each click writes the last entry one cell further on. The position and the entry are shared by
// both grids; the button's index picks only the grid written to.
void InpDistribution::cmdMultiEntry_Click(int Index) {
  Spreadsheet& grid = Index == 0 ? *ssMassFluxDist : *ssTempDist;
  if (msLastEntry.empty()) {
    platform::messageBox("Please enter a value.", gsProgramName, platform::kMbOk);
    return;
  }
  // The walk ends at the top right cell: the last column of row 1 has no successor.
  if (miEntryCol + 1 > grid.MaxCols() && miEntryRow == 1) {
    platform::messageBox(Index == 0 ? "Too many mass flow values." : "Too many temperature values.",
                         gsProgramName, platform::kMbOk);
    return;
  }
  // The walk goes right, then to the start of the row above. With 3 columns, row 4 column 3 is
  // followed by row 3 column 1.
  int col = miEntryCol + 1, row = miEntryRow;
  if (col > grid.MaxCols()) col = 1, row -= 1;
  // The cursor stays within the grid, whatever cell it was left on.
  if (row < 1 || row > grid.MaxRows() || col < 1) return;
  // Saved so that the next click carries on from the cell filled now. The position also outlives
  // an unload, hence the range check above for a grid that has since become smaller.
  miEntryCol = static_cast<std::int16_t>(col), miEntryRow = static_cast<std::int16_t>(row);
  grid.Row = row, grid.Col = col;
  grid.Text(msLastEntry);
}

void InpDistribution::cmdDistOK_Click() {
  if (mbChanged) {
    // An exception here leaves the handler before the flag is cleared and before Unload, so the
    // form stays open with its edits.
    sb_StoreDistributionGrids();
    mbChanged = false;
  }
  if (!mbStoreFailed) Unload();
}

namespace {

InpDistributionMaker& maker() {
  static InpDistributionMaker m;
  return m;
}
// A QPointer becomes null when the form is deleted, so the next request makes a new form instead
// of using a dangling pointer.
QPointer<InpDistribution>& instance() {
  static QPointer<InpDistribution> form;
  return form;
}

}  // namespace

InpDistributionMaker setInpDistributionMaker(InpDistributionMaker m) {
  // After the swap m holds the previous maker, which is returned so that a caller can put it back.
  std::swap(maker(), m);
  // Removing the maker forgets the instance without deleting it. Installing another maker keeps a
  // form that already exists.
  if (!maker()) instance() = nullptr;
  return m;
}

InpDistribution* InpDistributionForm() {
  // A maker that returns null leaves the instance empty, and the next call tries again.
  if (!instance() && maker()) instance() = maker()();
  return instance();
}

void showInpDistribution() {
  InpDistribution* form = InpDistributionForm();
  if (!form) {
    platform::messageBox("The inlet distribution form is not in this build.", gsProgramName,
                         platform::kMbOk | platform::kMbIconInformation);
    return;
  }
  // Read before Show, which loads the form and would make the answer true in both cases.
  const bool wasLoaded = form->Loaded();
  form->Show();
  if (wasLoaded) form->ZOrder(0);
}

}  // namespace keld::app::tabforms
