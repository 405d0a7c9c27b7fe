#pragma once
// What the property plots drive of the plot window and its plot container,
// as interfaces: the container's objects (the plot control, its plot, an
// area's view and graph, the axes, the curves and their point lists) and the
// window's caption, geometry and step buttons. The desktop program
// implements them over its plot container; tests record the calls.
//
// The container's settings, as this program defines them:
//   LinePattern  low 16 bits the dash pattern (a set bit draws: FFFF solid,
//                FF00 dashed, CCCC dotted), the high word the width in
//                pixels (0 and 1 one pixel); 0 no line.
//   Colour(1, c) the line and marker colour, c = red + 256 x green +
//                65536 x blue.
//   MarkerKind   0 none, 4 a filled circle; MarkerSize in centimetres.
//   ScaleKind    1 logarithmic, else linear; Flag(2, true) grid lines.
// A failed call throws.

#include <cstdint>
#include <string>

namespace keld::app {

class PlotPointList {
 public:
  virtual ~PlotPointList() = default;
  virtual void Add(double x, double y, double z, int a, int b, const std::string& label) = 0;
};

class PlotCurve {
 public:
  virtual ~PlotCurve() = default;
  virtual PlotPointList& Points() = 0;
  virtual void LinePattern(std::uint32_t pattern) = 0;
  virtual void Colour(int index, std::uint32_t colour) = 0;
  virtual std::string Name() const = 0;
  virtual void Name(const std::string& name) = 0;
  virtual void MarkerKind(int kind) = 0;
  virtual void MarkerSize(float centimetres) = 0;
};

class PlotAxisTitle {
 public:
  virtual ~PlotAxisTitle() = default;
  virtual void Text(const std::string& text) = 0;
};

class PlotAxis {
 public:
  virtual ~PlotAxis() = default;
  virtual PlotAxisTitle& Title() = 0;
  virtual void ScaleKind(int kind) = 0;
  virtual void Flag(int index, bool on) = 0;
};

class PlotAxes {
 public:
  virtual ~PlotAxes() = default;
  // 0 the horizontal axis, 1 the vertical one.
  virtual PlotAxis& Item(int index) = 0;
};

class PlotGraph {
 public:
  virtual ~PlotGraph() = default;
  virtual std::string Title() const = 0;
  virtual void Title(const std::string& title) = 0;
  virtual PlotAxes& Axes() = 0;
  virtual PlotCurve& AddCurve() = 0;
};

class PlotAreaView {
 public:
  virtual ~PlotAreaView() = default;
  virtual PlotGraph& Graph() = 0;
};

class PlotArea {
 public:
  virtual ~PlotArea() = default;
  virtual PlotAreaView& View() = 0;
};

class PlotObject {
 public:
  virtual ~PlotObject() = default;
  // A new area over the given part of the plot (0 to 1 each way).
  virtual PlotArea& AddArea(float x0, float x1, float y0, float y1, PlotArea* parent) = 0;
  // A picture of the given pixel size on the clipboard.
  virtual void CopyPicture(const std::string& name, std::int32_t width, std::int32_t height) = 0;
  // Prints the plot, the texts as header lines.
  virtual void PrintPlot(const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d) = 0;
};

class PlotControlObject {
 public:
  virtual ~PlotControlObject() = default;
  virtual PlotObject& Plot() = 0;
  virtual void Refresh(bool a, bool b) = 0;
};

// A step button of the plot window.
class PlotButton {
 public:
  virtual ~PlotButton() = default;
  virtual void Visible(bool on) = 0;
  virtual void Enabled(bool on) = 0;
};

class PlotWindowView {
 public:
  virtual ~PlotWindowView() = default;
  // PlotContainer1.Object.PlotControl
  virtual PlotControlObject& PlotControl() = 0;
  virtual void Caption(const std::string& text) = 0;
  virtual void Width(int twips) = 0;
  virtual void Height(int twips) = 0;
  virtual void Left(int twips) = 0;
  virtual void Top(int twips) = 0;
  virtual void Show() = 0;
  virtual PlotButton& bNextStream() = 0;
  virtual PlotButton& bPrevStream() = 0;
  virtual PlotButton& bNextPressure() = 0;
  virtual PlotButton& bPrevPressure() = 0;
};

// The window's geometry a plot takes over (twips; 0 keeps the window's).
struct PlotGeometry {
  std::int32_t width = 0, height = 0, left = 0, top = 0;
};

}  // namespace keld::app
