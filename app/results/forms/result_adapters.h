/*
 * Thin adapters that let the results computations drive the window's controls through two
 * interfaces. Both hold a reference to a control they don't own, so the control must outlive them.
 * Nothing is stored or checked here: a value goes straight to the control.
 */
#pragma once
// The window's grid and charts as the results computations address them:
// the results grid over the spreadsheet adapter, and a chart by dispatch
// identifier over the chart adapter.

#include <functional>

#include "app/controls/graph.h"
#include "app/controls/spreadsheet.h"
#include "app/results/menu/results_views.h"

namespace keld::app::resultforms {

class SpreadGrid final : public ResultsGrid {
 public:
  // fit fits the grid into its window.
  SpreadGrid(controls::Spreadsheet& grid, std::function<void()> fit)
      : g_(grid), fit_(std::move(fit)) {}
  void Visible(bool on) override { g_.setVisible(on); }
  void ScrollBarExtMode(bool on) override { g_.ScrollBarExtMode(on); }
  void AutoSize(bool on) override { g_.AutoSize(on); }
  void MaxCols(int n) override { g_.MaxCols(n); }
  int MaxCols() const override { return g_.MaxCols(); }
  void MaxRows(int n) override { g_.MaxRows(n); }
  int MaxRows() const override { return g_.MaxRows(); }
  // The position setters assign members of the spreadsheet instead of calling it. The position
  // therefore lives in the shared control, not in this adapter.
  void Col(int c) override { g_.Col = c; }
  void Row(int r) override { g_.Row = r; }
  void Col2(int c) override { g_.Col2 = c; }
  void Row2(int r) override { g_.Row2 = r; }
  void ColWidth(int col, double characters) override { g_.ColWidth(col, characters); }
  void RowHeight(int row, double points) override { g_.RowHeight(row, points); }
  void TypeTextWordWrap(bool on) override { g_.TypeTextWordWrap(on); }
  void CellType(int type) override { g_.CellType(type); }
  void TypeHAlign(int align) override { g_.TypeHAlign(align); }
  void TypeFloatDecimalPlaces(int places) override { g_.TypeFloatDecimalPlaces(places); }
  void Text(const std::string& text) override { g_.Text(text); }
  void Action(int action) override { g_.Action(action); }
  // Does nothing when no fit function was given, since calling an empty std::function would throw.
  void Fit() override {
    if (fit_) fit_();
  }

 private:
  controls::Spreadsheet& g_;
  std::function<void()> fit_;
};

class GraphChart final : public DispatchChart {
 public:
  explicit GraphChart(controls::Graph& graph) : g_(graph) {}
  // The type of the argument picks the Property overload: a double here, a string in SetText, and
  // no value at all in Number, which reads.
  void SetNumber(int id, double value) override { g_.Property(id, value); }
  void SetText(int id, const std::string& text) override { g_.Property(id, text); }
  double Number(int id) const override { return g_.Property(id); }

 private:
  controls::Graph& g_;
};

}  // namespace keld::app::resultforms
