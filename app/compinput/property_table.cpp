/*
 * Fills a grid of physical property points for the component giCurrentComponent, takes the user's
 * edits as texts and writes them back to the shared value table. Form_Load chooses the rows by
 * phase and keeps a copy of the texts it showed. Edits change only the texts and raise
 * gbPropertyDataChanged; Form_Unload then stores them unless the form was cancelled. The global
 * giCurrentComponent is read again at the check and at the store, so it must not change between
 * load and unload.
 */
#include "app/compinput/property_table.h"

#include <algorithm>

#include "app/compinput/component_bank.h"
#include "app/compinput/component_list.h"
#include "app/compinput/component_state.h"
#include "app/streaminput/typed_number.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/item_check.h"
#include "app/shell/databanks.h"
#include "app/util/main_window_services.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

struct RowDef {
  const char* label;
  std::int16_t record;
};
// The thirteen rows in the order of the two-phase layout.
constexpr RowDef kRows[] = {
    {"Liquid Temperature", 411},        {"Liquid Density", 412},
    {"Liquid Specific Heat", 413},      {"Liquid Viscosity", 414},
    {"Liquid Thermal Conductivity", 415}, {"Surface Tension", 416},
    {"Vapour Pressure", 421},           {"Latent Heat", 422},
    {"Saturated Vapour Enthalpy", 423}, {"Ideal Gas Temperature", 431},
    {"Ideal Gas Specific Heat", 433},   {"Ideal Gas Viscosity", 434},
    {"Ideal Gas Therm. Conductivity", 435}};

}  // namespace

std::vector<PropertyRow> propertyRows(int phase) {
  int first = 0, last = -1;
  std::vector<PropertyRow> rows;
  auto add = [&](int a, int b) {
    for (int i = a; i <= b; ++i)
      rows.push_back({kRows[i].label, kRows[i].record, compTableEntry(kRows[i].record)});
  };
  // Both ends are indexes into kRows. Phase 0 takes the five liquid rows and phase 1 the four
  // ideal gas rows; indexes 5 to 8, surface tension to saturated vapour enthalpy, appear only when
  // phase 2 takes all thirteen.
  if (phase == 0) first = 0, last = 4;
  else if (phase == 1) first = 9, last = 12;
  else if (phase == 2) first = 0, last = 12;
  add(first, last);
  return rows;
}

// Position 1 gives the Fahrenheit and Btu labels, 2 the kcal ones and other positions the kJ ones.
// Temperature alone splits these further: 0 gives degrees C, 3 or more gives K. A record without a
// case gets an empty label, so unitsLabels still holds one text per row.
std::string propertyUnitsLabel(std::int16_t record, int u) {
  const std::string& deg = gsDegreeSign;
  switch (record) {
  case 411:
  case 431: return u == 1 ? deg + "F" : u == 2 ? deg + "C" : u >= 3 ? "K" : deg + "C";
  case 412: return u == 1 ? "lb/ft" + gsCubeSign : "kg/m" + gsCubeSign;
  case 413:
  case 433: return u == 1 ? "Btu/lb " + deg + "F" : u == 2 ? "kcal/kg " + deg + "C" : "kJ/kg K";
  case 414:
  case 434: return "centipoise";
  case 415:
  case 435:
    return u == 1 ? "Btu/h ft " + deg + "F" : u == 2 ? "kcal/h m " + deg + "C" : "W/m K";
  case 416: return "dyn/cm";
  case 421: return u == 1 ? "psia" : u == 2 ? "kgf/cm" + gsSquareSign + " (abs)" : "bar (abs)";
  case 422:
  case 423: return u == 1 ? "Btu/lb" : u == 2 ? "kcal/kg" : "kJ/kg";
  default: return "";
  }
}

// Column and row count from 1. A place outside the grid reads as empty, which cellClick relies on
// when it asks for row 0 or for a second column the grid lacks.
std::string PropertyTable::cell(int column, int row) const {
  if (row < 1 || row > rowCount() || column < 1 || column > columns) return "";
  return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void PropertyTable::cell(int column, int row, const std::string& text) {
  if (row < 1 || row > rowCount() || column < 1 || column > columns) return;
  cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = text;
}

int PropertyTable::cellLimit(int column, int row) const {
  if (row < 1 || row > rowCount()) return 0;
  return column >= 1 && column <= compTablePoints(rows[static_cast<std::size_t>(row - 1)].entry)
             ? kCellTextLimit
             : 0;
}

std::string PropertyTable::header(int column) const {
  return "Point " + datamodel::signedNumberText(column);
}

void PropertyTable::Form_Load(int phase, int unitsPosition) {
  platform::BusyPointer busy;
  MainForm().StatusCaption("Loading Direct Input Form");
  m_bLoading = true;
  m_bCancelled = false;
  phase_ = phase;
  units_ = unitsPosition;
  // The bounds and the cells must be in place before the rows are filled, because the cell setter
  // drops texts outside them.
  columns = compTableColumns();
  rows = propertyRows(phase);
  // A negative column count would become a huge size in the cast, hence the floor at 0.
  cells.assign(rows.size(), std::vector<std::string>(static_cast<std::size_t>(std::max(0, columns))));
  unitsLabels.clear();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    currentRow = static_cast<int>(r + 1);
    sb_PutSpreadSheetCell(rows[r].entry, currentRow);
    unitsLabels.push_back(propertyUnitsLabel(rows[r].record, unitsPosition));
  }
  currentRow = 1;
  loaded = cells;
  lineUnderRow9 = phase == 2;
  const datamodel::ItemDataType mw = inputValue(403, compItems().molWeight, 0, giCurrentComponent);
  const std::string t = datamodel::trimBlanks(mw.sStrVal());
  // A blank, 0 or * text shows as an empty box. Since loadedMolWeight copies what is shown,
  // leaving the box empty keeps the stored text as it was.
  Txt_MolWeight = t.empty() || t == "0" || t == "*" ? "" : generalNumberText(mw.fFloatVal());
  molWeightTag = glHelpIndex;
  loadedMolWeight = Txt_MolWeight;
  MainForm().StatusCaption("");
  m_bLoading = false;
  Com_PropertyGraph = false;
}

void PropertyTable::sb_PutSpreadSheetCell(std::int16_t entry, int row) {
  for (std::int16_t k = 0; k < compTablePoints(entry) && k < columns; ++k) {
    const float v = compTableValue(entry, k, giCurrentComponent);
    // The test v != v holds only for NaN, which is shown blank like a value not given.
    cell(k + 1, row, notGivenCell(v) || v != v ? std::string() : FormatSignificant(v));
  }
}

void PropertyTable::sb_StoreSpreadSheetCell(std::int16_t entry, int row) {
  const auto r = static_cast<std::size_t>(row - 1);
  for (std::int16_t k = 0; k < compTablePoints(entry) && k < columns; ++k) {
    // A cell left as shown keeps the value as held, at its full precision.
    if (r < loaded.size() && static_cast<std::size_t>(k) < loaded[r].size() &&
        loaded[r][static_cast<std::size_t>(k)] == cell(k + 1, row))
      continue;
    const TypedNumber n = typedNumber(cell(k + 1, row));
    if (n.kind == TypedNumber::Invalid) continue;  // the held value stays
    compTableValue(entry, k, giCurrentComponent,
                   n.kind == TypedNumber::Number ? n.value : kNotGiven);
  }
}

void PropertyTable::sb_StoreTheCompSSValues() {
  for (std::size_t r = 0; r < rows.size(); ++r)
    sb_StoreSpreadSheetCell(rows[r].entry, static_cast<int>(r + 1));
  if (Txt_MolWeight == loadedMolWeight) return;
  const TypedNumber n = typedNumber(Txt_MolWeight);
  if (n.kind == TypedNumber::Invalid) {
    showInvalidInput();
    return;
  }
  if (n.kind == TypedNumber::Number)
    putValue(403, compItems().molWeight, 0, giCurrentComponent, 0, n.value,
             datamodel::trimBlanks(Txt_MolWeight));
  else
    putValue(403, compItems().molWeight, 0, giCurrentComponent, 0, 0, "");
}

void PropertyTable::cellChange(int column, int row, const std::string& text) {
  cell(column, row, text);
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void PropertyTable::leaveCell(int column, int row) {
  const std::string text = datamodel::trimBlanks(cell(column, row));
  if (text.empty() || row < 1 || row > rowCount()) return;
  const TypedNumber n = typedNumber(text);
  if (n.kind == TypedNumber::Invalid) {
    showInvalidInput();
    cell(column, row, "");
    return;
  }
  if (n.kind == TypedNumber::NotGiven) {
    cell(column, row, "");
    return;
  }
  // A typed number that notGivenCell takes for a missing value would be read back as missing, so
  // the cell is blanked at once.
  if (notGivenCell(n.value)) {
    cell(column, row, "");
    return;
  }
  const std::int16_t entry = rows[static_cast<std::size_t>(row - 1)].entry;
  if (column < 1 || column > compTablePoints(entry)) return;
  datamodel::ItemDataType v;
  v.fFloatVal(n.value);
  v.sStrVal(text);
  // The check's limits are converted into the component's units set.
  giDataUnitSet = unitSetOfPosition(units_);
  const datamodel::RecordType record = *gxtCompSprdSht.records->Item(entry);
  ItemErrorCheck(v, record, *gxtCompSprdSht.enums, *gxtCompSprdSht.items,
                 static_cast<std::int16_t>(column - 1), 0, giCurrentComponent);
  // The check may alter v. A cleared value empties the cell and a changed number is shown
  // formatted, while an accepted one keeps the text as typed.
  const std::string after = datamodel::trimBlanks(v.sStrVal());
  if (after.empty() || after == "*" || notGivenCell(v.fFloatVal())) cell(column, row, "");
  else if (v.fFloatVal() != n.value) cell(column, row, FormatSignificant(v.fFloatVal()));
}

void PropertyTable::cellClick(int column, int row) {
  (void)column;
  const int t = temperatureRow(row);
  m_lSelectedRow = row;
  // Rows 1 and 10 are the temperatures and row 7 the vapour pressure; none of them gets a plot.
  // Other rows need their first two points and those of their temperature row: with phase 2, row
  // 12 looks at columns 1 and 2 of rows 10 and 12.
  bool enabled = row != 1 && row != 7 && row != 10 && row >= 1 && row <= rowCount();
  if (cell(1, t).empty() || cell(2, t).empty()) enabled = false;
  if (cell(1, row).empty() || cell(2, row).empty()) enabled = false;
  Com_PropertyGraph = enabled;
  currentRow = row;
}

void PropertyTable::molWeightChange(const std::string& text) {
  Txt_MolWeight = text;
  if (!m_bLoading) gbPropertyDataChanged = true;
}

void PropertyTable::bOK_Click() { Form_Unload(); }

void PropertyTable::bCancel_Click() {
  m_bCancelled = true;
  Form_Unload();
}

void PropertyTable::Form_Unload() {
  // The flag is global and edits on the component list raise it too, so the store can run with
  // nothing typed here. Comparing with the loaded texts then leaves the held values alone.
  if (!m_bCancelled && gbPropertyDataChanged) {
    SetInputChanged(true);
    sb_StoreTheCompSSValues();
  }
}

}  // namespace keld::app
