// The grid tabs of the tabbed input form: the build of a tab's grid (its
// set-up, headings, item rows and value cells), its store, the units column
// and the grid's cell events. The walk of a tab into rows is the Qt-free
// walkGridTab, which the build, the store and the events share.
#include <QApplication>
#include <QPalette>
#include <QPointer>

#include <cmath>
#include <exception>

#include "app/controls/screen.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/new_item_check.h"
#include "app/inputforms/distribution.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/grid_logic.h"
#include "app/shell/special_code.h"
#include "app/util/case_shape.h"
#include "app/util/forms/help.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::tabforms {

using controls::Spreadsheet;
using datamodel::trimBlanks;

namespace {

std::shared_ptr<datamodel::NewItemType> gridItem(std::int16_t index) {
  return fn_objItems()->Item(index);
}

// The trim turns an entry of blanks into an empty string, which the build takes as "no units":
// such a row does not bring up the units column.
std::string unitsTextOf(std::int16_t unitSet, std::int16_t quantity) {
  try {
    return trimBlanks(GetUnitsText(unitSet, quantity));
  } catch (const std::out_of_range&) {
    return "";  // a quantity outside the table has no units text
  }
}

// The value of a cell as the data set holds it, -1 as the type when the
// data set cannot give it.
std::int16_t heldValue(std::int16_t record, std::int16_t item, std::int16_t position,
                       std::int16_t card, datamodel::ItemDataType& value) {
  std::int16_t type = -1;
  try {
    sb_getInputValue(record, item, position, card, value, type);
  } catch (const std::exception&) {
    // The call may have set the type before it failed. Callers judge by the type alone, so it goes
    // back to -1 and they take no half-read value for a real one.
    type = -1;
  }
  return type;
}

// The value columns and the walk of a form's grid tab.
struct GridTab {
  std::shared_ptr<datamodel::EachTabInfo> info;
  std::shared_ptr<datamodel::NewRecordType> record;
  // The record number of the tab's first item, or 0 when iStartItem lies outside the item table.
  // It helps to fix the number of value columns and chooses the unit set.
  std::int16_t firstRecord = 0;
  std::int16_t valueColumns = 0;
};

// Gathers what the build and the units column need to know about a tab. A record number outside
// the table throws, since without the record there are no headings or row count; a start item
// outside its table is tolerated and leaves firstRecord at 0.
GridTab gridTabOf(std::int16_t form, std::int16_t tab) {
  GridTab g;
  g.info = fn_objEachTabInfo()->Item(form, tab);
  auto records = fn_objRecords();
  if (g.info->iRecordNumber < 0 || g.info->iRecordNumber >= records->Count())
    throw std::out_of_range("the record number of the tab lies outside the record table");
  g.record = records->Item(g.info->iRecordNumber);
  auto items = fn_objItems();
  if (g.info->iStartItem >= 0 && g.info->iStartItem < items->Count())
    g.firstRecord = items->Item(g.info->iStartItem)->iInpRecNum;
  g.valueColumns = gridValueColumns(g.record->iNumofColumns, giStreamCount, g.firstRecord);
  return g;
}

}  // namespace

// ---- the build ----

bool frmTab::sb_LayoutGridTab(std::int16_t tab) {
  // The build goes by giCurrentTabForm, while the store reads the number from Tag. Both have to
  // name this form, or the rows walked here are not the ones the store walks later.
  const std::int16_t n = giCurrentTabForm;
  UCInput* c = UCInput1(tab);
  Spreadsheet& g = *c->UC_Spread1();
  // The texts of an earlier build have to go: the store skips a cell whose text equals its
  // reference, so a stale entry could make it pass over a changed value.
  gridReference_.erase(&g);
  auto& reference = gridReference_[&g];
  const GridTab t = gridTabOf(n, tab);
  // The columns are the lead columns, the value columns and one hidden column at the end. With two
  // lead columns and three value columns that makes six: 1 the item name, 2 its units, 3 to 5 the
  // values, 6 the item's index.
  const std::int16_t cols = gridColumnCount(t.valueColumns);
  const QColor buttonFace = g.palette().color(QPalette::Button);

  // The set-up.
  controls::SetupSpreadsheet(g);
  g.DisplayColHeaders(false);
  g.DisplayRowHeaders(false);
  g.UserResize(0);
  g.ReDraw(false);
  g.move(controls::Screen::toPixelsX(100), controls::Screen::toPixelsY(100));
  g.MaxRows(std::max(0, t.record->iItemCount + kGridHeadRows));
  g.MaxCols(cols);
  g.AllowCellOverflow(true);
  g.BlockMode = false;
  // Row and Col at -1 address the whole grid, so the clear also takes away what an earlier build
  // left in the cells.
  g.Row = -1, g.Col = -1;
  g.Action(controls::ActionClear);
  // In block mode the settings apply to the range from Row, Col to Row2, Col2 and not to one cell.
  // Here that is the heading row over the value columns and the hidden column.
  g.BlockMode = true;
  g.Row = kGridHeadRows, g.Row2 = kGridHeadRows, g.Col = kGridLeadCols + 1, g.Col2 = cols;
  g.Lock(true);
  g.CellBorderStyle = controls::BorderStyleSolid;
  g.CellBorderType = controls::BorderLeft | controls::BorderRight | controls::BorderTop |
                     controls::BorderBottom;
  g.CellBorderColor = QColor(0, 0, 0);
  g.Action(controls::ActionSetBorder);
  g.BlockMode = false;
  g.ColWidth(1, 20);
  g.ColsFrozen(2);
  g.RowsFrozen(1);
  // With Row at -1 a setting applies to the whole column, so the names and the units are locked in
  // each row, also in those filled later.
  g.Row = -1;
  g.Col = 1, g.Lock(true);
  g.Col = 2, g.Lock(true);
  g.Row = 1;
  g.Text("Units");
  // The units column starts hidden. The item loop shows it when a row of tab 0 has a units text;
  // for the other tabs it only notes the fact in bisUnitsColVisible.
  g.ColHidden(true);
  g.BlockMode = true;
  g.Row = 1, g.Row2 = g.MaxRows(), g.Col = 1, g.Col2 = 2;
  g.BackColor(buttonFace);
  g.CellBorderType = controls::BorderTop | controls::BorderBottom;
  g.Action(controls::ActionSetBorder);
  g.CellBorderType = controls::BorderOutline;
  g.Action(controls::ActionSetBorder);
  g.CursorType(controls::CursorTypeLockedCell);
  g.CursorStyle(controls::CursorStyleArrow);
  g.BlockMode = false;
  g.AllowCellOverflow(false);
  g.ColWidth(2, 8);
  // The last column holds each row's item index as text. It is hidden from the user, but the event
  // handlers find the item of a row through it, so it must stay the last one.
  g.Col = cols;
  g.ColHidden(true);

  // Headings and widths of the value columns.
  const int rowCount = g.MaxRows();
  g.Row = kGridHeadRows;
  for (int col = kGridLeadCols + 1; col <= cols; ++col) {
    g.Col = col;
    g.Text(gridColumnHeading(n, col, trimBlanks(t.record->sColumnHeading)));
    if (n == 4 && col == 4) {
      // The range is cut to the rows from 1 to rowCount, so one that reaches past the grid locks
      // existing rows only, and one whose first row lies after its last locks none.
      const RowRange locked = form4LockedRows(tab, giCalcMode, gbXSideStream, rowCount);
      for (int r = std::max(locked.first, 1); r <= std::min(locked.last, rowCount); ++r)
        g.Lock(4, r, true);
    }
    g.ColWidth(col, gridColumnWidth(cols, t.record->iTabType));
  }

  // The item rows.
  miUnitSet = unitSetOfRecord(t.firstRecord);
  // The store walks the tab again and matches cells by row number alone. The form number, the
  // modes and the number of value columns therefore have to be the same then as now, or a cell
  // would be stored under another item.
  const GridWalk walk = walkGridTab(n, tab, giCalcMode, giBasicMode, t.valueColumns);
  if (!walk.error.empty()) throw std::out_of_range(walk.error);
  // Without item rows this stays at the heading row, and the cut at the end leaves a grid of
  // headings alone.
  int lastRow = kGridHeadRows;
  for (const GridRow& r : walk.rows) {
    if (r.row > g.MaxRows()) g.MaxRows(r.row);  // more rows than the record's items
    const auto item = gridItem(r.item);
    // The tab is enabled and its container shown only once a row exists, so a walk without rows
    // leaves both as they were.
    SSTab1->TabEnabled(tab, true);
    c->Visible(true);
    lastRow = r.row;
    g.Row = r.row;
    g.RowHeight(r.row, g.RowHeight(r.row) * 1.15);
    g.Col = 1;
    g.TypeHAlign(controls::TypeHAlignLeft);
    g.BackColor(buttonFace);
    g.Text(gridRowCaption(*item, giCalcMode, r.setNumber));
    // The caption is made from sTabCaption each time and not from the caption now shown, so
    // several required items still give a single star.
    if (isRequired(item->iReqStatus, giCalcMode))
      SSTab1->TabCaption(tab, "* " + t.info->sTabCaption);
    const std::string units = unitsTextOf(miUnitSet, item->iUnits);
    g.Col = 2;
    g.Text(units);
    if (!units.empty()) {
      if (tab == 0) g.ColHidden(false);
      t.info->bisUnitsColVisible = true;
    }
    g.Lock(true);
    g.Col = cols;
    g.CellType(controls::CellTypeInteger);
    // For item index 17 the cell holds " 17"; rowItem turns the text back into the index.
    g.Text(" " + std::to_string(r.item));
    // The value cells.
    for (int col = kGridLeadCols + 1; col <= cols - 1; ++col) {
      // Positions in the data set count from 0: with two lead columns, column 3 is position 0 and
      // column 5 is position 2. The store uses the same formula.
      const auto position = static_cast<std::int16_t>(col - kGridLeadCols - 1);
      datamodel::ItemDataType v;
      const std::int16_t type = heldValue(item->iInpRecNum, r.itemNumber, position, r.card, v);
      std::string s = v.sStrVal();
      // A lone star is shown as an empty cell. The reference text is then empty too, so the star
      // stays in the data set as long as the cell is left alone.
      if (trimBlanks(s) == "*") s.clear();
      g.Col = col;
      if (gridCellLocked(item->iInpRecNum, item->iItemNumber, col)) g.Lock(true);
      std::string shown;
      const int maxLength = std::max<int>(item->iInpSize, 0);
      switch (type) {
      case 0:
        g.CellType(controls::CellTypeCheckBox);
        // The cell shows the stored flag.
        shown = v.iIntVal() == 1 ? "1" : v.iIntVal() == 2 ? "2" : "0";
        // A flag other than 1 or 2 shows as 0. A stored 5, for example, appears as 0 and is still
        // 5 after a store if nobody touched the cell.
        g.Text(shown);
        break;
      case 1:
      case 2:
      case 4:
        shown = type == 2 ? gridRealText(s, v.fFloatVal()) : trimBlanks(s);
        g.CellType(controls::CellTypeEdit);
        g.TypeHAlign(controls::TypeHAlignLeft);
        if (type == 4) {
          g.TypeEditCharCase(1);
          g.TypeEditMultiLine(false);
        }
        // A longer text the data set holds is shown whole.
        g.TypeMaxEditLen(std::max<int>(maxLength, static_cast<int>(characterCount(shown))));
        g.Text(shown);
        break;
      case 3: {
        g.CellType(controls::CellTypeComboBox);
        g.TypeComboBoxClear();
        // The item's choices are a run of the shared table of entries, starting at iEnumIndex. A
        // run that goes past the end of the table is cut short there.
        for (int k = 0; k < item->iEnumCount; ++k) {
          const int e = item->iEnumIndex + k;
          if (e < 0 || e >= fn_objEnums()->Count()) break;
          // Index -1 appends, which keeps list position k equal to the k-th entry of the run. The
          // selection here and the store both count on that.
          g.TypeComboBoxIndex = -1;
          g.TypeComboBoxString(trimBlanks(fn_objEnums()->Item(static_cast<std::int16_t>(e))->sDisplayVal));
        }
        // A number that names no entry shows none; the store keeps it.
        g.TypeComboBoxCurSel(v.iIntVal());
        shown = g.Text();
        break;
      }
      // No reference text is kept for such a cell, and the store passes over the same types.
      default: continue;  // the cell keeps what the set-up gave it
      }
      // The text is read back from the grid and not taken from shown, because the store compares
      // with GetText and the cell may give its text in another form than it was set.
      reference[{col, r.row}] = g.GetText(col, r.row);
    }
  }

  // The end of the grid: the item names and the values shown whole.
  g.MaxRows(lastRow);
  // The hidden index column is left out of the fitting.
  for (int col = 1; col < cols; ++col) g.FitColWidth(col);
  g.Col = cols;
  g.ColHidden(true);
  g.AutoSize(true);
  g.Row = kGridHeadRows + 1, g.Col = kGridLeadCols + 1;
  g.Action(controls::ActionActiveCell);
  return !walk.rows.empty();
}

// Looks the units up again in miUnitSet and writes them to column 2. Value cells and their
// references are not touched, so a change of unit set alone gives the store nothing to write.
void frmTab::sb_PutUnitText() {
  if (!SSTab1) return;
  const auto tab = static_cast<std::int16_t>(SSTab1->Tab());
  const auto type = tabTypeOf(formNumber(), tab);
  if (!type || !isGridTab(*type)) return;
  Spreadsheet& g = *UCInput1(tab)->UC_Spread1();
  const GridTab t = gridTabOf(giCurrentTabForm, tab);
  const GridWalk walk = walkGridTab(giCurrentTabForm, tab, giCalcMode, giBasicMode, t.valueColumns);
  const bool building = mbBuilding;
  for (const GridRow& r : walk.rows)
    if (r.row <= g.MaxRows()) g.SetText(2, r.row, unitsTextOf(miUnitSet, gridItem(r.item)->iUnits));
  mbBuilding = building;
}

// ---- the store ----

void frmTab::sb_StoreGridTab(std::int16_t iTab) {
  const auto number = tagNumber(Tag);
  if (!number) return;
  Spreadsheet& g = *UCInput1(iTab)->UC_Spread1();
  const int cols = g.MaxCols();
  // With two lead columns, a grid of three columns has only the names, the units and the hidden
  // index.
  if (cols <= kGridLeadCols + 1) return;  // no value column
  const auto valueColumns = static_cast<std::int16_t>(cols - kGridLeadCols - 1);
  const GridWalk walk = walkGridTab(*number, iTab, giCalcMode, giBasicMode, valueColumns);
  if (!walk.error.empty()) throw std::out_of_range(walk.error);
  // A grid without references gets an empty map here; no cell then counts as unchanged, and each
  // one that can be read is stored.
  auto& reference = gridReference_[&g];
  // Every cell is read first: a special item's follow-up may rebuild the
  // forms, this one included, before the later cells are stored.
  struct Pending {
    // The shared pointer keeps the item alive even if a follow-up reloads the item table while
    // later values still wait.
    std::shared_ptr<datamodel::NewItemType> item;
    std::int16_t itemNumber, position, card, type;
    datamodel::ItemDataType value;
  };
  std::vector<Pending> pending;
  for (const GridRow& r : walk.rows) {
    if (r.row > g.MaxRows()) break;
    const auto item = gridItem(r.item);
    for (int col = kGridLeadCols + 1; col <= cols - 1; ++col) {
      Pending p{item, r.itemNumber, static_cast<std::int16_t>(col - kGridLeadCols - 1), r.card, -1, {}};
      // The value starts as the one the data set holds, so the parts that the cell's text does not
      // set below go back as they were.
      p.type = heldValue(item->iInpRecNum, r.itemNumber, p.position, r.card, p.value);
      if (p.type < 0 || p.type > 4) continue;
      const std::string text = g.GetText(col, r.row);
      // A cell left as the build showed it keeps the value the data set holds.
      const auto ref = reference.find({col, r.row});
      if (ref != reference.end() && ref->second == text) continue;
      datamodel::ItemDataType& v = p.value;
      const std::string trimmed = trimBlanks(text);
      bool keep = false;
      switch (p.type) {
      case 0:
        if (auto i = leadingInteger(text)) v.iIntVal(*i);
        else keep = true;
        break;
      case 3: {
        // TypeComboBoxCurSel reads the current cell, so Col and Row have to be set first.
        g.Col = col, g.Row = r.row;
        const int position = g.TypeComboBoxCurSel();
        const int e = item->iEnumIndex + position;
        // A list without a selection keeps the value the data set holds.
        if (position < 0 || position >= item->iEnumCount || e < 0 || e >= fn_objEnums()->Count()) {
          keep = true;
          break;
        }
        // The number stored is the position in the item's own list, which the build selects by;
        // the text comes from the shared table. With iEnumIndex 40 and position 2, the number is 2
        // and the text is that of entry 42.
        v.iIntVal(static_cast<std::int16_t>(position));
        v.sStrVal(fn_objEnums()->Item(static_cast<std::int16_t>(e))->sStoredVal);
        break;
      }
      case 1:
        v.sStrVal(trimmed);
        // An empty text or a star sets the number to 0 here, while a real item below keeps its
        // held number and changes only its text.
        if (trimmed.empty() || trimmed == "*") v.iIntVal(0);
        else if (auto i = leadingInteger(trimmed)) v.iIntVal(*i);
        else keep = true;  // beyond 16 bits
        break;
      case 2:
        v.sStrVal(trimmed);
        if (!trimmed.empty() && trimmed != "*") {
          try {
            v.fFloatVal(CIntlSafeSng(trimmed));
          } catch (const std::exception&) {
            keep = true;
          }
        }
        break;
      case 4: v.sStrVal(trimmed); break;
      default: keep = true;
      }
      // A text that cannot be converted leaves the data set alone. Its reference is not renewed
      // either, so the next store tries the cell again.
      if (keep) continue;
      // From now on this text counts as stored, and a later store skips the cell until it changes
      // again.
      reference[{col, r.row}] = text;
      pending.push_back(std::move(p));
    }
  }
  bool distribution = false;
  // This loop uses only the collected values, never the grid, the references or another member of
  // the form, because a follow-up may have unloaded them.
  for (Pending& p : pending) {
    sb_PutInputValue(p.item->iInpRecNum, p.itemNumber, p.position, p.card, p.value, p.type);
    distribution = distribution || p.item->iInpRecNum == 603 || p.item->iInpRecNum == 604;
    // The follow-up runs after its own value is in the data set, so forms it rebuilds are filled
    // with the new value.
    if (p.item->iItemSpecialEdit >= 2) fn_iSpecialEdit(*p.item, p.value);
  }
  // A column of the inlet distribution grids is a line of its record: the
  // deck writer writes the lines up to the last one that holds a value.
  if (distribution) countDistributionLines();
}

// ---- the grid's events ----

namespace {

// The item of a grid row, by its hidden cell.
std::optional<std::int16_t> rowItem(const Spreadsheet& g, int row) {
  // The row is passed in and the cell read by its address, so a caller's current Row and Col need
  // not be moved to find the item.
  if (row < 1 || row > g.MaxRows()) return std::nullopt;
  return itemIndexOfCell(g.GetText(g.MaxCols(), row));
}

}  // namespace

// Handles an edited cell in steps: mark the form changed, follow a new unit set, check a typed
// number, then run the item's special hook. The value itself reaches the data set only with the
// store. The heading row, the name column and rows without an item end early.
void frmTab::UCInput1_UCSpread1Change(int tab, int Col, int Row) {
  if (!SSTab1) return;
  sb_SetFormChanged(true);
  if (Col < 2 || Row < 2) return;
  Spreadsheet& g = *UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  const auto item = rowItem(g, Row);
  if (!item) return;
  // A "Units" first row chooses the unit set of the units column.
  if (const auto first = rowItem(g, 2); first && trimBlanks(gridItem(*first)->sLabel) == "Units") {
    g.Col = Col, g.Row = 2;
    const double value = g.CellType() == controls::CellTypeComboBox
                             ? g.TypeComboBoxCurSel()
                             : datamodel::readLeadingNumber(g.GetText(Col, 2));
    // The units column is rewritten only when the set really differs, so other edits in a grid
    // with such a first row do not redo it.
    if (const auto set = unitsRowSet(value); set && *set != miUnitSet) {
      miUnitSet = *set;
      sb_PutUnitText();
    }
  }
  const auto it = gridItem(*item);
  if (it->iDataType == 1 || it->iDataType == 2) {
    // The check works on a scratch value, so a refused entry never touches the data set.
    datamodel::ItemDataType scratch;
    const std::string text = g.GetText(Col, Row);
    scratch.sStrVal(text);
    const std::string trimmed = trimBlanks(text);
    bool failed = false;
    if (it->iDataType == 1 && !trimmed.empty() && trimmed != "*") {
      if (auto v = typedInteger(text)) scratch.iIntVal(*v);
      else failed = true;
    } else if (it->iDataType == 2 && !trimmed.empty() && trimmed != "*") {
      try {
        scratch.fFloatVal(CIntlSafeSng(text));
      } catch (const std::exception&) {
        failed = true;
      }
    }
    // The message box and the check may let other events run, in which the form can be unloaded.
    // The grid is used again only after this pointer and SSTab1 have been tested.
    QPointer<Spreadsheet> alive(&g);
    if (failed) {
      platform::messageBox("Invalid Input", gsProgramName, platform::kMbOk);
      if (alive && SSTab1) alive->SetText(Col, Row, msOldText);
      return;
    }
    const std::string caption = SSTab1->TabCaption(SSTab1->Tab());
    const std::int16_t result =
        NewItemErrorCheck(scratch, caption, *fn_objEnums(), *fn_objItems(), *item, 0, 0);
    if (!alive || !SSTab1) return;
    // With result 1 the cell takes the text that scratch holds after the check, in place of what
    // was typed.
    if (result == 1) alive->SetText(Col, Row, trimBlanks(scratch.sStrVal()));
  } else if (it->iDataType != 4) {
    msOldText.clear();
  }
  // Reading the unit set may have left the current cell in row 2, so it is put back on the edited
  // cell before the hook runs.
  g.Col = Col, g.Row = Row;
  const bool numberRow = it->iDataType >= 1 && it->iDataType <= 3;
  // The column passed counts from 1, unlike the positions of the store: with two lead columns,
  // column 3 is passed as 1 but stored at position 0. The tab number goes along only for data
  // types 1 to 3; otherwise it is 0.
  sb_SpecialItemHook(0, 0, *item, Col - kGridLeadCols, 0, numberRow ? SSTab1->Tab() : 0);
}

void frmTab::UCInput1_UCSpread1Click(int tab, int Col, int Row) {
  (void)Col, (void)Row;
  // Remembers the cell's text before an edit, so that the Change handler can put it back when a
  // number cannot be read.
  if (SSTab1) msOldText = UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1()->Text();
}

void frmTab::UCInput1_UCSpread1GotFocus(int tab) {
  if (SSTab1) msOldText = UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1()->Text();
}

void frmTab::UCInput1_UCSpread1KeyDown(int tab, int& KeyCode, int& Shift) {
  if (!SSTab1) return;
  Spreadsheet& g = *UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  // Key 112 shows the help of the active row's item and goes no further; other keys are left to
  // SpreadsheetF2Key.
  if (KeyCode == 112) {
    // The current column stays where it was.
    if (const auto item = rowItem(g, g.ActiveRow())) forms::sb_ShowHelp(gridItem(*item)->iHelpIndex);
    return;
  }
  controls::SpreadsheetF2Key(g, KeyCode, Shift);
}

void frmTab::UCInput1_UCSpread1KeyPress(int tab, int& KeyAscii) {
  if (!SSTab1) return;
  Spreadsheet& g = *UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  bool textRow = false;
  if (g.Col != -1 && g.Row > 1)
    if (const auto item = rowItem(g, g.Row)) textRow = gridItem(*item)->iDataType == 4;
  // Backspace passes without the filter and without marking the form here; if it alters the cell,
  // the Change handler marks it.
  if (KeyAscii == 8) return;
  if (!gridKeyAccepted(KeyAscii, textRow, gsDecimalSep)) {
    // The code is passed by reference, and setting it to 0 drops the key before the cell gets it.
    KeyAscii = 0;
    QApplication::beep();
    return;
  }
  sb_SetFormChanged(true);
}

void frmTab::UCInput1_UCSpread1LeaveCell(int tab, int Col, int Row, int NewCol, int NewRow,
                                         bool& Cancel) {
  (void)Col, (void)Row, (void)Cancel;
  if (!SSTab1) return;
  Spreadsheet& g = *UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  // A move off the grid (no new cell) changes nothing.
  if (NewCol < 1 || NewRow < 1) return;
  // The cell being entered becomes the current one, and its text is what a refused entry there
  // will be set back to.
  g.Col = NewCol, g.Row = NewRow;
  msOldText = g.Text();
  if (const auto item = rowItem(g, NewRow)) showItemCode(*item);
}

void frmTab::UCInput1_UCSpread1MouseDown(int tab, int& Button, int& Shift, float& X, float& Y) {
  (void)Button, (void)Shift;
  if (!SSTab1) return;
  Spreadsheet& g = *UCInput1(static_cast<std::int16_t>(tab))->UC_Spread1();
  int col = 0, row = 0;
  if (!g.GetCellFromScreenCoord(col, row, static_cast<int>(std::lround(X)),
                                static_cast<int>(std::lround(Y))))
    return;
  if (col != 1 && col != 2) g.SelectBlockOptions(15);
  // The heading row has no item, so a press there shows no item code.
  if (row > 1)
    if (const auto item = rowItem(g, row)) showItemCode(*item);
}

}  // namespace keld::app::tabforms
