/*
 * Decides what a grid tab shows and which input it takes, without touching a widget. walkGridTab
 * turns a tab's item range into rows that name the item, card and item number behind each grid
 * row; the other functions settle single questions about columns, captions, locked cells, number
 * texts and keys. The walk and the cell lookup read the program-wide tables, and the number text
 * uses the program's decimal separator, so these have to be set up first.
 */
#include "app/inputforms/grid_logic.h"

#include <cmath>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/number_fit.h"
#include "datamodel/model/number_text.h"

namespace keld::app::tabforms {

// A negative stream count gives 0 columns. For a negative column number only the first of the two
// sizes sb_SpecialTabSize fills in is used.
std::int16_t gridValueColumns(std::int16_t numOfColumns, std::int16_t streamCount,
                              std::int16_t firstItemRecord) {
  if (numOfColumns == 0) return std::max<std::int16_t>(0, streamCount);
  if (numOfColumns < 0) {
    std::int16_t first = 0, second = 0;
    sb_SpecialTabSize(first, second, firstItemRecord, 0);
    return first;
  }
  return numOfColumns;
}

// A tab that is not found or a range outside a table comes back as walk.error with no rows, so
// callers have to look at error before they take an empty list for an empty tab.
GridWalk walkGridTab(std::int16_t form, std::int16_t tab, std::int16_t calcMode,
                     std::int16_t basicInput, std::int16_t valueColumns) {
  GridWalk walk;
  std::shared_ptr<datamodel::EachTabInfo> info;
  try {
    info = fn_objEachTabInfo()->Item(form, tab);
  } catch (const std::exception&) {
    walk.error = "The tab table holds no tab " + std::to_string(tab) + " of form " +
                 std::to_string(form) + ".";
    return walk;
  }
  auto records = fn_objRecords();
  auto items = fn_objItems();
  walk.recordNumber = info->iRecordNumber;
  if (info->iRecordNumber < 0 || info->iRecordNumber >= records->Count()) {
    walk.error = "The record number " + std::to_string(info->iRecordNumber) +
                 " lies outside the record table.";
    return walk;
  }
  walk.tabType = records->Item(info->iRecordNumber)->iTabType;
  const int s = info->iStartItem, e = info->iEndItem;
  // An empty range is no error, wherever it starts, so this comes before the bounds check.
  if (s > e) return walk;
  // A tab of sets counts slots, which may run past the item table: only the
  // items its rows take must lie in it.
  const bool sets = s >= 0 && s + 2 < items->Count() &&
                    items->Item(static_cast<std::int16_t>(s))->iItemSpecialEdit == kSetsSpecialEdit;
  if (s < 0 || (!sets && e >= items->Count())) {
    walk.error = "The items " + std::to_string(s) + " to " + std::to_string(e) +
                 " lie outside the item table.";
    return walk;
  }
  std::int16_t step = 0;
  int row = kGridHeadRows;
  for (int j = s; j <= e; ++j) {
    const int p = j - s;
    int i = j;
    // Slot 7 takes item s + 1 on card 1. The card advances before the offer test below, so a
    // hidden item at slot 6 or 12 still starts its card.
    if (p >= 3 && sets) {
      i = s + p % 3;
      if (p % 6 == 0) ++step;
    }
    const auto item = items->Item(static_cast<std::int16_t>(i));
    if (!isOffered(*item, calcMode, basicInput)) continue;
    GridRow r;
    r.item = static_cast<std::int16_t>(i);
    r.slot = static_cast<std::int16_t>(p);
    // Only offered items take a grid row, so rows have no gaps while slots may. The first one is
    // row 2, below the heading.
    r.row = ++row;
    r.itemNumber = item->iItemNumber;
    const bool secondSet = p % 6 >= 3;
    if (item->iItemSpecialEdit == kSetsSpecialEdit) {
      if (secondSet) r.itemNumber = static_cast<std::int16_t>(r.itemNumber + 3);
      // Slots 0 to 2 are set 1 and slots 3 to 5 set 2, both on card 0; slot 10 lies on card 1 in
      // its second set, which gives 2 * 1 + 2 = 4.
      r.setNumber = 2 * step + (secondSet ? 2 : 1);
    } else if (valueColumns > 0) {
      // The card rule; the first entry of the table starts a record.
      const auto before = i > 0 ? items->Item(static_cast<std::int16_t>(i - 1)) : nullptr;
      // The neighbour comes from the item table, not from the rows shown. Items 1 to 6 followed by
      // 1 to 6 of the same record lie on cards 0 and 1.
      if (before && before->iInpRecNum == item->iInpRecNum && item->iItemNumber == 1 &&
          before->iItemNumber == 6)
        ++step;
      else if (!before || before->iInpRecNum != item->iInpRecNum)
        step = 0;
    }
    r.card = step;
    walk.rows.push_back(r);
  }
  return walk;
}

std::optional<std::int16_t> itemIndexOfCell(const std::string& hiddenText) {
  const std::string t = datamodel::trimBlanks(hiddenText);
  if (t.empty() || !datamodel::isNumericText(t)) return std::nullopt;
  const double v = std::trunc(datamodel::readLeadingNumber(t));
  // The range is tested before the cast, because converting a double that does not fit the integer
  // type is undefined.
  if (v < 0 || v > 32767) return std::nullopt;
  const auto index = static_cast<std::int16_t>(v);
  if (index >= fn_objItems()->Count()) return std::nullopt;
  return index;
}

std::string gridColumnHeading(std::int16_t form, int col, const std::string& columnHeading) {
  if (form == 4) return col == 3 ? "Tubeside Stream" : col == 4 ? "X-side Stream" : "";
  return columnHeading + " " + std::to_string(col - kGridLeadCols);
}

double gridColumnWidth(std::int16_t columnCount, std::int16_t tabType) {
  return columnCount <= 5 && tabType != 5 ? 15 : 10;
}

// With 8 rows and mode 2, tab 0 gives rows 3 to 8 and tab 1 rows 2 to 7. The default range ends
// before it starts and so contains no row.
RowRange form4LockedRows(std::int16_t tab, std::int16_t calcMode, bool rec250ChoiceG,
                         int rowCount) {
  RowRange r;
  if (tab == 0) {
    if (rec250ChoiceG) {
      if (calcMode == 1) r = {2, 2};
      return r;
    }
    r = {calcMode == 1 ? 2 : 3, rowCount};
  } else if (tab == 1) {
    r = {2, calcMode == 1 ? rowCount : rowCount - 1};
  }
  return r;
}

std::string gridRowCaption(const datamodel::NewItemType& item, std::int16_t calcMode,
                           int setNumber) {
  const std::string label = datamodel::trimBlanks(item.sLabel);
  // The required mark goes first, so a required item of code 710 shows no set number.
  if (isRequired(item.iReqStatus, calcMode)) return "* " + label;
  if (item.iItemSpecialEdit == kSetsSpecialEdit)
    return "Set  " + std::to_string(setNumber) + "  " + label;
  return "  " + label;
}

// In record 210, item 5 locks column 3 only, item 3 neither column, and the others column 4 only.
bool gridCellLocked(std::int16_t record, std::int16_t itemNumber, int col) {
  if (col == 3) return (record == 210 && itemNumber == 5) || record == 211;
  if (col == 4) return record == 210 && itemNumber != 3 && itemNumber != 5;
  return false;
}

std::string gridRealText(const std::string& valueText, float value) {
  const std::string s = datamodel::trimBlanks(valueText);
  if (s.empty()) return "";
  if (characterCount(s) <= 10) return s;
  if (s.find('E') != std::string::npos) {
    float v = value;
    try {
      v = CIntlSafeSng(valueText);
    } catch (const std::exception&) {
      v = value;
    }
    // The text only decides the sign; the digits come from value. The minus sign costs one
    // decimal, so both patterns fill ten characters: 1.2346E+05 and -1.235E+05.
    return datamodel::trimBlanks(formatNumberPattern(value, v < 0 ? "0.000E+00" : "0.0000E+00"));
  }
  // A long text without exponent shows the number fitted in 10 columns, a
  // zero as "0", with the user's decimal separator.
  std::string fitted = value == 0 ? "0" : datamodel::fitNumberInColumns(value, 10);
  if (gsDecimalSep != ".") {
    const auto point = fitted.find('.');
    if (point != std::string::npos) fitted.replace(point, 1, gsDecimalSep);
  }
  return datamodel::trimBlanks(fitted);
}

bool gridKeyAccepted(int keyAscii, bool textRow, const std::string& decimalSep) {
  if (keyAscii == 8 || textRow) return true;
  // The cast keeps a separator byte above 127 positive where char is signed; otherwise it could
  // not equal the key code.
  const int sep = decimalSep.empty() ? '.' : static_cast<unsigned char>(decimalSep[0]);
  return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '-' || keyAscii == 'e' ||
         keyAscii == 'E' || keyAscii == sep || keyAscii == '*' || keyAscii == ' ';
}

std::optional<std::int16_t> unitsRowSet(double cellValue) {
  // NaN fails both comparisons below and would reach the cast, so it is turned away here.
  if (!std::isfinite(cellValue)) return std::nullopt;
  const double v = std::trunc(cellValue);
  if (v < 0 || v > 4) return std::nullopt;
  // Positions 0 to 4 give sets 1, 2, 3, 4 and 6; a value of 4.9 is cut to 4 and gives 6.
  const auto set = static_cast<std::int16_t>(v + 1);
  return set == 5 ? std::int16_t{6} : set;
}

}  // namespace keld::app::tabforms
