/*
 * Maps grid rows to pairs of level and point, maps columns to quantities, and converts between
 * text in display units and the stream's internal values. Show, AddPoint and AddLevel rebuild the
 * row table through layOut; cell reads and edits go through that table to a stream the page does
 * not own. Enter writes to the stream or, for text it cannot convert, keeps the one pending entry,
 * which CellText shows and EndEdit settles. Changes made to the stream elsewhere do not refresh
 * the table, so the level and point are looked up again at each access.
 */
#include "browser/logic/stream_page.h"

#include <cstdio>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/stream_sheet.h"
#include "datamodel/model/units_conversion.h"
#include "platform/ui.h"

namespace keld::browser::thermo {

namespace {

constexpr std::int32_t kTemperatureQuantity = 16;

// The names of the point values by k (1 to 17; 6 and 13 are temperatures).
const char* const kValueNames[datamodel::kThermoPointValues + 1] = {
    "",
    "Liquid density",
    "Liquid specific heat",
    "Liquid viscosity",
    "Liquid conductivity",
    "Surface tension",
    "",
    "Enthalpy",
    "Quality",
    "Liquid enthalpy",
    "Vapour enthalpy",
    "Liquid mol. weight",
    "Vapour mol. weight",
    "",
    "Vapour density",
    "Vapour specific heat",
    "Vapour viscosity",
    "Vapour conductivity"};

// Six significant digits: 1234.5678 shows as "1234.57". The longest such text, with sign and
// exponent, fits well within the buffer.
std::string shortText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

}  // namespace

std::string fn_sDataSourceName(std::int32_t code) {
  switch (code) {
    case -1: return "<Not Set Here>";
    case 1: return "<From Input Records>";
    case 2: return "<From Property File>";
    case 3: return "<Framework: Properties>";
    case 4: return "<Framework: Package>";
    case 9: return "<Direct Input>";
    default: return "";
  }
}

std::string fn_sShownDataSource(const ThermoStream& stream) {
  const std::optional<std::int32_t> code = stream.DataSourceCode();
  return code ? fn_sDataSourceName(*code) : stream.DataSource();
}

void StreamPage::Show(ThermoStream* stream, const ThermoUnitSystem* units) {
  stream_ = stream;
  units_ = units;
  // A pending entry names a row and column of the former layout, so it cannot outlive a change of
  // stream.
  pending_.reset();
  layOut();
}

void StreamPage::layOut() {
  rows_.clear();
  if (!stream_) return;
  // Levels and points count from 1, which leaves 0 free to mean "no point". Levels with 2, 0 and 1
  // points give the rows (1,1), (1,2), (2,0), (3,1).
  for (std::int32_t l = 1; l <= stream_->Levels().Count(); ++l) {
    const std::int32_t points = stream_->Levels().Item(l)->Points().Count();
    if (points == 0) rows_.push_back({l, 0});
    for (std::int32_t j = 1; j <= points; ++j) rows_.push_back({l, j});
  }
}

std::string StreamPage::NameText() const { return stream_ ? stream_->Name() : std::string(); }

std::string StreamPage::SourceText() const {
  return stream_ ? fn_sShownDataSource(*stream_) : std::string();
}

std::string StreamPage::RangeText() const {
  if (!stream_ || !units_) return {};
  // A bound that does not convert shows as "?", so the other one can still be read.
  auto shown = [&](double kelvin) {
    const std::optional<double> v = units_->FromInternal(kelvin, kTemperatureQuantity, -1);
    return v ? shortText(*v) : std::string("?");
  };
  return "Temperature range: " + shown(stream_->LowTemperature()) + " to " +
         shown(stream_->HighTemperature()) + " " + unitOf(kPageTemperatureColumn);
}

std::int32_t StreamPage::quantityOf(int column) const {
  if (column == kPagePressureColumn) return datamodel::kStreamSheetPressureQuantity;
  if (column == kPageTemperatureColumn) return kTemperatureQuantity;
  // Column 3 is the first point value. Column 8 gives index 5 and so k = 7, the enthalpy: the list
  // jumps over k = 6, a temperature. nameOf uses the same step, which keeps name and unit
  // together.
  if (column >= 3 && column < kPageColumns)
    return datamodel::kStreamSheetQuantities[kPageValues[column - 3]];
  return -1;
}

std::string StreamPage::nameOf(int column) const {
  if (column == kPageLevelColumn) return "Level";
  if (column == kPagePressureColumn) return "Pressure";
  if (column == kPageTemperatureColumn) return "Temperature";
  if (column >= 3 && column < kPageColumns) return kValueNames[kPageValues[column - 3]];
  return {};
}

std::string StreamPage::unitOf(int column) const {
  const std::int32_t q = quantityOf(column);
  if (!units_ || q < 0) return {};
  datamodel::NORVUnitsConversion converter;
  auto set = static_cast<std::int16_t>(units_->UnitsSet());
  auto quantity = static_cast<std::int16_t>(q);
  // A database error costs only the unit text; the heading still shows its name.
  try {
    return converter.UnitsText(set, quantity);
  } catch (const datamodel::DatabaseError&) {
    return {};
  }
}

std::string StreamPage::Heading(int column) const {
  if (column == kPageLevelColumn) return nameOf(column);
  if (column < 0 || column >= kPageColumns) return {};
  return nameOf(column) + "\n" + unitOf(column);
}

// A row outside the grid gives 0, which no real level has; AddPoint relies on this to fall back to
// the last level.
std::int32_t StreamPage::LevelOf(int row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].level : 0;
}

std::int32_t StreamPage::PointOf(int row) const {
  return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].point : 0;
}

// Reads stream_ without a test, so the caller must have checked it, as CellText does. The pressure
// is answered before the point is looked up, because a level without points still shows its
// pressure in its single row.
std::optional<double> StreamPage::valueOf(const Row& row, int column) const {
  const datamodel::ThermoLevel* level = stream_->Levels().Item(row.level);
  if (!level) return std::nullopt;
  if (column == kPagePressureColumn) return level->Pressure();
  const datamodel::ThermoPoint* point = level->Points().Item(row.point);
  if (!point) return std::nullopt;
  if (column == kPageTemperatureColumn)
    return point->TemperatureGiven() ? std::optional<double>(point->Temperature()) : std::nullopt;
  if (column >= 3 && column < kPageColumns) return point->Value(kPageValues[column - 3]);
  return std::nullopt;
}

bool StreamPage::CellPending(int row, int column) const {
  return pending_ && pending_->row == row && pending_->column == column;
}

std::string StreamPage::CellText(int row, int column) const {
  if (!stream_ || row < 0 || row >= RowCount()) return {};
  // The pending text goes first: the stream still holds the old value, and showing that would hide
  // what the user has to correct.
  if (CellPending(row, column)) return pending_->text;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (column == kPageLevelColumn) return std::to_string(r.level);
  const std::optional<double> value = valueOf(r, column);
  if (!value || !units_) return {};
  const std::optional<double> shown = units_->FromInternal(*value, quantityOf(column), -1);
  return shown ? shortText(*shown) : std::string();
}

CellEntry StreamPage::Enter(int row, int column, const std::string& text) {
  if (!stream_ || !units_ || row < 0 || row >= RowCount() || !Editable(column) ||
      column >= kPageColumns)
    return CellEntry::ReadOnly;
  // Stays empty for a blank text, which from here on means "clear the value". For any other text,
  // empty means that parsing or conversion failed.
  std::optional<double> internal;
  if (!datamodel::trimBlanks(text).empty()) {
    const std::optional<double> typed = datamodel::thermoNumber(text);
    if (typed) internal = units_->ToInternal(*typed, quantityOf(column), -1);
    if (!internal) {
      // Only one entry can be pending, so a bad text in another cell replaces the former one. The
      // stream is not touched.
      pending_ = Pending{row, column, text};
      return CellEntry::Invalid;
    }
  }
  // Only an entry pending in this same cell is settled by a good value; one in another cell stays.
  if (CellPending(row, column)) pending_.reset();
  Row& r = rows_[static_cast<std::size_t>(row)];
  // The stream's levels may have changed since the page was laid out.
  datamodel::ThermoLevel* level = stream_->Levels().Item(r.level);
  if (!level) return CellEntry::ReadOnly;
  if (column == kPagePressureColumn) {
    level->Pressure(internal);
  } else {
    datamodel::ThermoPoint* point = level->Points().Item(r.point);
    if (!point) {
      if (!internal) return CellEntry::Stored;  // nothing typed into a level's empty row
      point = level->Points().Add();
      if (!point) return CellEntry::ReadOnly;
      // r refers to the row in the table, so the next entry in this row finds the new point
      // instead of adding another. The layout stays right, as the level's single row becomes the
      // row of point 1.
      r.point = level->Points().Count();
    }
    if (column == kPageTemperatureColumn) {
      // Clearing stores 0.0 with the given flag off, and valueOf tests the flag so that this zero
      // is not shown as a temperature. A point is active only while it has a temperature.
      point->TemperatureGiven(internal.has_value());
      point->Temperature(internal.value_or(0.0));
      point->Active(internal.has_value());
    } else {
      point->Value(kPageValues[column - 3], internal);
    }
  }
  stream_->Changed(true);
  return CellEntry::Stored;
}

int StreamPage::AddPoint(int row) {
  if (!stream_) return -1;
  datamodel::ThermoLevels& levels = stream_->Levels();
  std::int32_t l = LevelOf(row);
  if (l == 0) l = levels.Count();
  if (l == 0) {
    if (!levels.Add()) return -1;
    l = 1;
  }
  datamodel::ThermoPoints& points = levels.Item(l)->Points();
  if (!points.Add()) return -1;
  stream_->Changed(true);
  // Adding a point shifts the rows below it: with two points in level 1, the first row of level 2
  // moves from 2 to 3. A pending row number would then name another cell.
  pending_.reset();
  layOut();
  for (int r = 0; r < RowCount(); ++r)
    if (rows_[static_cast<std::size_t>(r)].level == l &&
        rows_[static_cast<std::size_t>(r)].point == points.Count())
      return r;
  return -1;
}

int StreamPage::AddLevel() {
  if (!stream_ || !stream_->Levels().Add()) return -1;
  stream_->Changed(true);
  pending_.reset();
  layOut();
  return RowCount() - 1;
}

void StreamPage::EndEdit(std::int16_t& response) {
  response = 0;
  if (!pending_) return;
  const int answer = platform::messageBox(
      "\"" + datamodel::trimBlanks(pending_->text) + "\" is not a valid " +
          nameOf(pending_->column) +
          ".\nPress OK to discard the entry, or Cancel to correct it.",
      "", platform::kMbOkCancel | platform::kMbIconExclamation);
  // Any answer but Cancel drops the text, and the cell shows the stream's value again.
  if (answer == platform::kIdCancel) {
    response = 2;
    return;
  }
  pending_.reset();
}

}  // namespace keld::browser::thermo
