/*
 * Stands in for the plot window so that tests can read back what the plotting code asked for. Each
 * fake implements several linked interfaces and returns itself where the real calls step from one
 * object to the next, so a chain such as window, plot, area, graph, curve ends in plain public
 * fields. The window owns its graphs, and a graph owns its axes and curves.
 */
#pragma once
// A recording plot window and plot container: every area, graph, axis
// title, curve setting and point as the plot built them.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/propoutput/plot_view.h"

namespace keld::app::test {

struct FakeCurve final : PlotCurve, PlotPointList {
  PlotPointList& Points() override { return *this; }
  // Only the coordinates are kept; the other arguments are dropped, so tests can't check them
  // here.
  void Add(double x, double y, double, int, int, const std::string&) override {
    points.emplace_back(x, y);
  }
  void LinePattern(std::uint32_t p) override { pattern = p; }
  void Colour(int, std::uint32_t c) override { colour = c; }
  std::string Name() const override { return name; }
  void Name(const std::string& n) override { name = n; }
  void MarkerKind(int k) override { marker = k; }
  void MarkerSize(float s) override { markerSize = s; }
  std::uint32_t pattern = 1, colour = 1;
  std::string name;
  // Marker kind and size start at -1, so a curve whose marker was not set can be told from one set
  // to 0.
  int marker = -1;
  float markerSize = -1;
  std::vector<std::pair<double, double>> points;
};

struct FakeAxis final : PlotAxis, PlotAxisTitle {
  PlotAxisTitle& Title() override { return *this; }
  void Text(const std::string& t) override { title = t; }
  void ScaleKind(int k) override { scaleKind = k; }
  void Flag(int index, bool on) override { flags.emplace_back(index, on); }
  // A start value that differs from the empty string shows whether the title was set at all.
  std::string title = "(unset)";
  int scaleKind = 0;
  // Flags are appended in call order, so a repeated or extra call shows up in a comparison of the
  // whole list.
  std::vector<std::pair<int, bool>> flags;
};

struct FakeGraph final : PlotGraph, PlotAxes, PlotAreaView, PlotArea {
  std::string Title() const override { return title; }
  void Title(const std::string& t) override { title = t; }
  PlotAxes& Axes() override { return *this; }
  // There are two axes, 0 and 1. Any other index throws from at(), and a negative one becomes a
  // huge size_t and throws too.
  PlotAxis& Item(int index) override { return axes.at(std::size_t(index)); }
  PlotCurve& AddCurve() override { return curves.emplace_back(); }
  PlotGraph& Graph() override { return *this; }
  PlotAreaView& View() override { return *this; }
  std::string title;
  std::deque<FakeAxis> axes = std::deque<FakeAxis>(2);
  // A deque keeps references to its elements valid when more are added at the end. The plot may
  // therefore go on using one curve after adding the next, which a vector would not allow.
  std::deque<FakeCurve> curves;
};

struct FakePlotButton final : PlotButton {
  void Visible(bool on) override { visible = on; }
  void Enabled(bool on) override { enabled = on; }
  // A button starts hidden but enabled, so a test for a hidden button passes as long as the plot
  // does not show it.
  bool visible = false, enabled = true;
};

struct FakePlotWindow final : PlotWindowView, PlotControlObject, PlotObject {
  PlotControlObject& PlotControl() override { return *this; }
  PlotObject& Plot() override { return *this; }
  void Refresh(bool, bool) override { ++refreshes; }
  // Position, size and parent area are ignored; each call adds one more graph.
  PlotArea& AddArea(float, float, float, float, PlotArea*) override { return graphs.emplace_back(); }
  void CopyPicture(const std::string&, std::int32_t, std::int32_t) override {}
  void PrintPlot(const std::string&, const std::string&, const std::string&,
                 const std::string&) override {}
  void Caption(const std::string& t) override { caption = t; }
  void Width(int t) override { geometry.width = t; }
  void Height(int t) override { geometry.height = t; }
  void Left(int t) override { geometry.left = t; }
  void Top(int t) override { geometry.top = t; }
  void Show() override { shown = true; }
  PlotButton& bNextStream() override { return nextStream; }
  PlotButton& bPrevStream() override { return prevStream; }
  PlotButton& bNextPressure() override { return nextPressure; }
  PlotButton& bPrevPressure() override { return prevPressure; }

  // Throws when no area was added, so a test that expects no plot looks at graphs.empty() instead.
  FakeGraph& graph() { return graphs.at(0); }
  std::deque<FakeGraph> graphs;
  std::string caption;
  PlotGeometry geometry;
  bool shown = false;
  int refreshes = 0;
  FakePlotButton nextStream, prevStream, nextPressure, prevPressure;
};

}  // namespace keld::app::test
