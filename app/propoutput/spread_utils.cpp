/*
 * Converts stored results to display units and lays them out on a results sheet. InitSpread
 * applies the standard look, writes labels and units, then writes the values column by column
 * through shownValue and formatShown, and finally fits the window around the sheet. ChangeUnits
 * runs the same filling again from the description held in the object, so that description must be
 * set through the properties beforehand; InitSpread itself stores none of its arguments. Sizes and
 * messages go through the installable host, with fallbacks when a member is empty.
 */
#include "app/propoutput/spread_utils.h"

#include <climits>
#include <stdexcept>
#include <variant>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

PropOutputHost& propOutputHost() {
  static PropOutputHost host;
  return host;
}

void showPropOutputMessage(const std::string& text) {
  if (propOutputHost().message) {
    propOutputHost().message(text);
    return;
  }
  // Without an installed message handler the platform box is used, titled KELD while gsProgramName
  // is still empty.
  platform::messageBox(text, gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                       platform::kMbOk);
}

void runPendingEvents() {
  if (propOutputHost().pendingEventsRunner) propOutputHost().pendingEventsRunner();
}

namespace {

// INT_MAX stands for a main window without limits, so fitWindowToSpread does not cut the size down
// when no host is installed.
int mainInnerWidth() {
  return propOutputHost().mainScaleWidth ? propOutputHost().mainScaleWidth() : INT_MAX;
}
int mainInnerHeight() {
  return propOutputHost().mainScaleHeight ? propOutputHost().mainScaleHeight() : INT_MAX;
}

// Both unit tables are indexed after this one check, which takes its quantity limit from the
// labels; the factor table must therefore cover the same quantities. Display set 0 passes.
void checkUnitIndex(int quantity, int displaySet) {
  if (quantity < 0 || quantity >= int(gsResultUnitLabels.size()) || displaySet < 0 ||
      displaySet > 3)
    throw std::out_of_range("Subscript out of range: unit quantity " +
                            std::to_string(quantity) + ", unit set " +
                            std::to_string(displaySet));
}

// Gives null for a negative index or one past the end, which lets InitSpread accept short lists.
// The pointer refers into the vector and holds only while the vector is unchanged.
template <typename T> const T* element(const std::vector<T>& v, int i) {
  return i >= 0 && std::size_t(i) < v.size() ? &v[std::size_t(i)] : nullptr;
}

}  // namespace

const std::string& resultUnitLabel(int quantity, int displaySet) {
  checkUnitIndex(quantity, displaySet);
  return gsResultUnitLabels[std::size_t(quantity)][std::size_t(displaySet)];
}

float resultUnitFactor(int quantity, int displaySet) {
  checkUnitIndex(quantity, displaySet);
  return gfResultUnitFactors[std::size_t(quantity)][std::size_t(displaySet)];
}

std::string shownUnitLabel(int quantity, int displaySet, int requestedSet) {
  // The requested set decides here because the display set has already lost the difference: sets 2
  // and 5 both display as 2, but only 5 shows kelvin.
  if (quantity == 2 && requestedSet > 3) return "deg K";
  return resultUnitLabel(quantity, displaySet);
}

double shownValue(float value, int quantity, int displaySet, int requestedSet) {
  if (quantity == 0) return value;
  if (quantity == 2) {
    // 300 K gives 540 - 459.67 = 80.33 degrees F; under sets 1 and 3 it gives 26.85 degrees C.
    if (requestedSet == 2) return double(value) * 9.0 / 5.0 - 459.67;
    if (requestedSet == 1 || requestedSet == 3) return double(value) - 273.15;
    return value;
  }
  // The product is formed in float and widened afterwards, so it carries single precision only.
  return double(value * resultUnitFactor(quantity, displaySet));
}

std::string formatShown(double value, const std::string& format) {
  // The general form works on the value narrowed to float, while a pattern gets the full double.
  if (format.empty()) return generalNumberText(float(value));
  return formatNumberPattern(value, format);
}

std::int16_t displayUnitSet(std::int16_t requestedSet) {
  // Sets 4, 5 and 6 become 1, 2 and 3; lower values, 0 included, pass unchanged.
  return requestedSet > 3 ? std::int16_t(requestedSet - 3) : requestedSet;
}

void fitWindowToSpread(ResultsSpreadWindow& window, int rows, int cols, int extraWidth) {
  if (window.WindowState() == 1 || window.WindowState() == 2) return;
  ResultsSheet& sheet = window.ssVranSpread();

  // The frame and title take the difference between outer and inner height. It is measured before
  // the window is resized and added back to the inner height needed.
  const int heightOverhead = window.Height() - window.ScaleHeight();
  sheet.VisibleRows(rows);
  // With a sheet 4000 high at top 200 and a button 375 high, this is 4000 + 400 + 750 + 300 =
  // 5450.
  const long neededHeight =
      long(sheet.Height()) + 2L * sheet.Top() + 2L * window.bClose().Height() + 300;
  const int mainHeight = mainInnerHeight();
  if (neededHeight > mainHeight) {
    window.Height(mainHeight);
    window.Top(0);
  } else {
    window.Height(int(neededHeight) + heightOverhead);
  }

  const int widthOverhead = window.Width() - window.ScaleWidth();
  sheet.VisibleCols(cols);
  const long neededWidth = long(sheet.Width()) + 2L * sheet.Left() + extraWidth;
  const int mainWidth = mainInnerWidth();
  if (neededWidth > mainWidth) {
    window.Width(mainWidth);
    window.Left(0);
  } else {
    window.Width(int(neededWidth) + widthOverhead);
  }
}

void NORVSpreadUtils::SetSpreadProps(ResultsSheet& sheet, std::int16_t width0) {
  sheet.AutoSize(true);
  sheet.unittype(2);
  sheet.ColWidth(0, width0);
  // Col and Row select the cells that the following properties act on, -1 meaning all of them. The
  // general cell type is therefore set first, and the grey of row 1 and columns 1 and 2 after it.
  sheet.Col(-1);
  sheet.Row(-1);
  sheet.CellType(5);
  sheet.Col(-1);
  sheet.Row(1);
  sheet.BackColor(kButtonFaceColour);
  sheet.TypeHAlign(0);
  sheet.Col(1);
  sheet.Row(-1);
  sheet.BackColor(kButtonFaceColour);
  sheet.Col(2);
  sheet.Row(-1);
  sheet.BackColor(kButtonFaceColour);
  sheet.GridColor(kBlackColour);
  sheet.TypeHAlign(0);
  sheet.EditModePermanent(true);
  sheet.TypeTextWordWrap(true);
  sheet.UserResize(0);
  // With the sheet's own headers off, row 1 and columns 1 and 2 serve as headers, which is why
  // value column c is written to sheet column c + 2.
  sheet.DisplayRowHeaders(false);
  sheet.DisplayColHeaders(false);
  sheet.ScrollBars(3);
  sheet.ScrollBarExtMode(true);
  sheet.ColsFrozen(2);
  sheet.RowsFrozen(1);
}

void NORVSpreadUtils::InitSpread(ResultsSpreadWindow& window, ResultsSheet& sheet,
                                 std::int16_t displaySet, std::int16_t requestedSet,
                                 std::int16_t col0Width, std::int16_t cols, std::int16_t rows,
                                 std::int16_t /*maxVisible*/,
                                 const std::vector<std::string>& headings, const Items& items,
                                 const std::vector<std::int16_t>& unitQty,
                                 const Formats& formats, const std::vector<std::string>& labels,
                                 const std::vector<std::int16_t>& include,
                                 std::int16_t /*spaceHeight*/, std::int16_t /*spaceWidth*/,
                                 std::int16_t /*left*/, std::int16_t /*top*/,
                                 std::optional<bool> showUnits) {
  // 1. The unit list.
  if (!showUnits) {
    window.ComboUnits().Visible(false);
  } else {
    window.ComboUnits().Visible(*showUnits);
    // The list counts from 0, so display set 1 is entry 0.
    window.ComboUnits().ListIndex(displaySet - 1);
  }
  // 2, 3. The rows shown.
  sheet.Visible(false);
  const std::string* first = element(headings, 1);
  // A missing heading 1 and a heading of exactly " " both mean no heading row; headings beyond the
  // first have no say in it.
  const bool headingRow = first && *first != " ";
  auto included = [&](int r) {
    const std::int16_t* flag = element(include, r);
    return flag && *flag != 0;
  };
  int shown = headingRow ? 1 : 0;
  for (int r = 1; r <= rows; ++r)
    if (included(r)) ++shown;

  // 4, 5.
  SetSpreadProps(sheet, col0Width);
  // This must follow SetSpreadProps, which freezes one row; without headings that would be the
  // first data row.
  if (!headingRow) sheet.RowsFrozen(0);
  sheet.MaxRows(shown);
  // The label and unit columns are there before they are written.
  sheet.maxCols(cols + 2);
  window.VisibleColsAndRows();
  // Read before any row is enlarged, so that rows whose label has a line break get twice the
  // normal height.
  const int baseHeight = sheet.RowHeight(1);

  // 6. Row labels and units.
  auto quantityOf = [&](int r) {
    const std::int16_t* q = element(unitQty, r);
    return q ? int(*q) : 0;
  };
  // Excluded rows leave no gap: with a heading row and only rows 1 and 3 included, they land in
  // sheet rows 2 and 3. The value loop counts the same way, which keeps values beside their
  // labels.
  int row = headingRow ? 1 : 0;
  for (int r = 1; r <= rows; ++r) {
    if (!included(r)) continue;
    ++row;
    const std::string* label = element(labels, r);
    sheet.SetText(1, row, label ? *label : std::string());
    if (label && label->find('\n') != std::string::npos) sheet.RowHeight(row, 2 * baseHeight);
    const int q = quantityOf(r);
    if (q != 0) sheet.SetText(2, row, shownUnitLabel(q, displaySet, requestedSet));
  }

  // 7, 8.
  sheet.ColWidth(1, col0Width);
  sheet.ColWidth(2, displaySet == 3 ? 1000 : 700);
  sheet.maxCols(cols + 2);

  // 9. The values.
  for (int c = 1; c <= cols; ++c) {
    if (headingRow) {
      const std::string* heading = element(headings, c);
      sheet.SetText(c + 2, 1, heading ? *heading : std::string());
      row = 1;
    } else {
      // Without headings, sheet row 1 holds data, so its value cells lose the grey that
      // SetSpreadProps gave the first row.
      sheet.Col(c + 2);
      sheet.Row(1);
      sheet.BackColor(kWhiteColour);
      row = 0;
    }
    const std::vector<IntoutItem>* column = element(items, c);
    for (int r = 1; r <= rows; ++r) {
      if (!included(r)) continue;
      // The row is counted before the item is looked up, so a missing item leaves an empty cell
      // and does not shift the values below it.
      ++row;
      const IntoutItem* item = column ? element(*column, r) : nullptr;
      if (!item) continue;
      // Text items are written as they are, with no conversion or format.
      if (!item->ItemIsNumber()) {
        sheet.SetText(c + 2, row, item->Text());
        continue;
      }
      // Formats follow the display set, so requested sets 2 and 5 share one format even for
      // temperatures.
      const std::vector<std::string>* setFormats = element(formats, displaySet);
      const std::string* format = setFormats ? element(*setFormats, r) : nullptr;
      // std::get throws if the variant holds no float, so this relies on the ItemIsNumber test
      // above.
      const float v = std::get<float>(item->Value());
      sheet.SetText(c + 2, row,
                    formatShown(shownValue(v, quantityOf(r), displaySet, requestedSet),
                                format ? *format : std::string()));
    }
    sheet.ColWidth(c + 2, 1000);
  }

  // 10.
  sheet.Visible(true);
  // Each pass ends on the last included row, so row now equals the number of rows shown, headings
  // included.
  fitWindowToSpread(window, row, cols + 2, 480);
}

void NORVSpreadUtils::ResizeSpread(ResultsSpreadWindow& window, ResultsSheet& sheet,
                                   int largestHeight, int largestWidth) {
  if (window.WindowState() == 1) return;
  sheet.Visible(false);
  sheet.ReDraw(false);

  // Each row counts its height plus 15, after a first 15. Rows of 300 in a room of 1000 reach 960
  // after three and 1275 after four, so three stay visible.
  long height = 15;
  int visibleRows = sheet.MaxRows();
  for (int r = 1; r <= sheet.MaxRows(); ++r) {
    height += sheet.RowHeight(r) + 15;
    if (height > largestHeight) {
      visibleRows = r - 1;
      break;
    }
  }
  sheet.VisibleRows(visibleRows);

  long width = 15;
  int visibleCols = sheet.maxCols();
  for (int c = 1; c <= sheet.maxCols(); ++c) {
    // Value columns count as 1000, the width InitSpread gives them. With columns 1 and 2 at 3000
    // and 700 and a room of 6000, the sum is 5775 after column 4 and 6790 after column 5, so four
    // columns stay visible.
    width += (c <= 2 ? sheet.ColWidth(c) : 1000) + 15;
    if (width > largestWidth) {
      visibleCols = c - 1;
      break;
    }
  }
  sheet.VisibleCols(visibleCols);

  sheet.ReDraw(true);
  // Waiting messages are handled while the sheet is still hidden, before it is shown at its new
  // size.
  runPendingEvents();
  sheet.Visible(true);
}

void NORVSpreadUtils::ChangeUnits(ResultsSpreadWindow& window, ResultsSheet& sheet,
                                  std::int16_t displaySet, std::int16_t requestedSet) {
  // Passing true shows the unit list and sets it to the new display set. The values are converted
  // again from the stored items, so repeated unit changes add no rounding.
  InitSpread(window, sheet, displaySet, requestedSet, col0Width_, cols_, rows_, maxVisible_,
             headings_, items_, unitQty_, formats_, labels_, include_, spaceHeight_, spaceWidth_,
             left_, top_, true);
}

// Callers share one stored description, so whatever was set last is what ChangeUnits fills in.
NORVSpreadUtils& gobjSpreadUtils() {
  static NORVSpreadUtils instance;
  return instance;
}

}  // namespace keld::app
