#pragma once
// The plot container: x-y graphs over Qt Charts, built area by area. This is
// the program's own control (the plot windows of the property output draw
// through it); each area is a graph that fills the control, and the area
// added last is the one shown.
//
// A graph has a title, two axes (0 horizontal, 1 vertical) and curves. The
// settings of a curve:
//   pattern     low 16 bits the dash pattern, a set bit draws: 0xFFFF solid,
//               0xFF00 dashed, 0xCCCC dotted (other patterns dashed); the
//               high word the width in pixels (0 and 1 one pixel); 0 no line.
//   colour      the line and marker colour, red + 256 x green + 65536 x blue.
//   markerKind  0 none, 4 a filled circle; markerSize its diameter in cm.
// An axis's scaleKind 1 is logarithmic (points at or below 0 are left out
// on it), any other linear; grid lines show on it when `grid` is set.
// Positions and sizes of the control are in twips (Control).

#include <QWidget>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/control_base.h"

class QChartView;

namespace keld::app::controls {

class Printer;

class PlotContainer : public Control<QWidget> {
  Q_OBJECT
 public:
  struct Curve {
    std::vector<std::pair<double, double>> points;
    std::uint32_t pattern = 0xFFFF;
    std::uint32_t colour = 0;
    std::string name;
    int markerKind = 0;
    float markerSize = 0;
  };
  struct Axis {
    std::string title;
    int scaleKind = 0;
    bool grid = false;
  };
  struct Graph {
    std::string title;
    Axis axes[2];
    std::deque<Curve> curves;
  };

  explicit PlotContainer(QWidget* parent = nullptr);
  ~PlotContainer() override;

  // A new area over the whole control; it is drawn at the next Refresh.
  Graph& AddArea();
  const std::deque<Graph>& areas() const { return areas_; }
  // Draws the last area as built.
  void Refresh();
  // The plot as an image of this pixel size.
  QImage picture(int width, int height) const;
  // Puts the plot on the clipboard as an image and as SVG, of this pixel size.
  void CopyPicture(int width, int height) const;
  // Prints the plot on one page, the non-empty texts as header lines above
  // it, as a document of this name on its own target (Printer::
  // documentTarget, `folder` the case's). False when the printer cannot take
  // it; a print the user cancelled prints nothing and is no failure.
  bool PrintPlot(Printer& printer, const std::vector<std::string>& header, const std::string& name,
                 const std::string& folder) const;
  // The chart view (null before the first Refresh).
  QChartView* view() const { return view_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::deque<Graph> areas_;
  QChartView* view_ = nullptr;
};

}  // namespace keld::app::controls
