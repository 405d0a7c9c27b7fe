#pragma once
// The import logic's view of a spreadsheet adapter grid: the text of its
// current cell and its column count.

#include "app/controls/spreadsheet.h"
#include "app/import/simvo_preferences.h"

namespace keld::app::importforms {

class SpreadsheetGrid final : public psf::SimvoGrid {
 public:
  explicit SpreadsheetGrid(controls::Spreadsheet& grid) : grid_(grid) {}
  std::string Text() const override { return grid_.GetText(Col, Row); }
  void Text(const std::string& text) override { grid_.SetText(Col, Row, text); }
  int MaxCols() const override { return grid_.MaxCols(); }
  void MaxCols(int cols) override { grid_.MaxCols(cols); }

 private:
  controls::Spreadsheet& grid_;
};

}  // namespace keld::app::importforms
