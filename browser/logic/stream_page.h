#pragma once
// The stream page of the data browser's thermodynamics control, without its
// widgets: what the page shows of one stream (name, data source, temperature
// range, and a grid of its pressure levels and property points) and the
// user's edits of that grid.
//
// The grid has one row per point of each level, in level order (a level
// without points has one row of its own, showing its number and pressure).
// Its columns: the level number (read only), the level's pressure, the
// point's temperature, then the fifteen point values (columns of
// kPageValues). Values are shown, and typed, in the display units of the
// thermo unit system's set, and held in the stream in internal units.
//
// A typed cell that holds a number is stored at once and marks the stream
// Changed; an empty one clears the value. A text that is not a number, or
// that does not convert, is kept as the pending entry of the page: the cell
// shows it, and EndEdit asks whether to drop it (OK: 0) or to go back to it
// (Cancel: 2).

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "browser/logic/thermo.h"

namespace keld::browser::thermo {

// The name the page shows for a data-source code: -1 "<Not Set Here>",
// 1 "<From Input Records>", 2 "<From Property File>", 3 "<Framework:
// Properties>", 4 "<Framework: Package>", 9 "<Direct Input>"; empty for any
// other code.
std::string fn_sDataSourceName(std::int32_t code);
// The name the page shows for a stream's data source: the name of its code,
// or the stream's own text when it names no code.
std::string fn_sShownDataSource(const ThermoStream& stream);

// The point values of the grid's columns after the temperature (sheet
// column and point value k alike).
inline constexpr int kPageValues[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
inline constexpr int kPageValueCount = static_cast<int>(std::size(kPageValues));
inline constexpr int kPageLevelColumn = 0;
inline constexpr int kPagePressureColumn = 1;
inline constexpr int kPageTemperatureColumn = 2;
inline constexpr int kPageColumns = 3 + kPageValueCount;

// What a typed cell did.
enum class CellEntry { Stored, Invalid, ReadOnly };

class StreamPage {
 public:
  // The page over a stream of the control (nothing: an empty page) and the
  // unit system whose set the values are shown in. Both must outlive the
  // page while it shows them.
  void Show(ThermoStream* stream, const ThermoUnitSystem* units);
  ThermoStream* Stream() const { return stream_; }

  std::string NameText() const;
  std::string SourceText() const;
  // "Temperature range: 35 to 85 C" in the display units.
  std::string RangeText() const;

  // The column headings: the quantity's name, a line feed, its unit text.
  std::string Heading(int column) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The level (from 1) and point (from 1; 0 for a level without points) of
  // a row.
  std::int32_t LevelOf(int row) const;
  std::int32_t PointOf(int row) const;
  // A cell's text: the pending entry where there is one, else the value in
  // display units ("%.6g"), empty when not given.
  std::string CellText(int row, int column) const;
  bool Editable(int column) const { return column != kPageLevelColumn; }
  bool CellPending(int row, int column) const;

  // Takes a typed cell (see above). A stored value in a level's row that has
  // no point yet adds the point.
  CellEntry Enter(int row, int column, const std::string& text);
  // Adds an empty point at the end of the level of `row` (the last level when
  // the row is outside; a level when the stream has none) and gives its row.
  int AddPoint(int row);
  // Adds a level without pressure or points and gives its row.
  int AddLevel();

  // The pending entry dropped or kept, as the user answers: response 0
  // (nothing pending, or OK), or 2 (Cancel: the entry stays pending).
  void EndEdit(std::int16_t& response);
  bool HasPending() const { return pending_.has_value(); }

 private:
  struct Row {
    std::int32_t level, point;
  };
  struct Pending {
    int row, column;
    std::string text;
  };
  void layOut();
  std::int32_t quantityOf(int column) const;
  std::string nameOf(int column) const;
  std::string unitOf(int column) const;
  std::optional<double> valueOf(const Row& row, int column) const;

  ThermoStream* stream_ = nullptr;
  const ThermoUnitSystem* units_ = nullptr;
  std::vector<Row> rows_;
  std::optional<Pending> pending_;
};

}  // namespace keld::browser::thermo
