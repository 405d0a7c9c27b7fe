#pragma once
// The chart control of the results windows over Qt Charts (ours): NumSets
// sets of NumPoints points each, addressed by ThisSet and ThisPoint (both
// from 1); each point has a value (GraphData, the Y) and an X position
// (XPosData; a point whose X position was never given stands at X = its
// number) and may have a label (LabelText). The properties are collected
// while DrawMode is 1 and the chart is drawn from them when DrawMode becomes
// 2, so that filling the data point by point draws nothing in between.
//
// SetStyle and ColorData address the point ThisPoint names when the chart
// has one set (each bar of a bar chart has its own; a line chart of one set
// takes its first point's), and the set whose number ThisPoint holds when it
// has several. Set style 2 draws the set as a
// solid line through its points in point order; any other style draws a
// symbol at each point. Colours are indexes: 0 black, 1 to 15 a fixed
// palette (blue, green, cyan, red, magenta, brown, light grey, dark grey and
// the light forms, white), higher indexes going round 1 to 15 again.
//
// An axis of style 2 runs from its minimum to its maximum as set; of style 1
// it spans the data; of style 0 (the default) it reaches from zero to the
// data. The kind of chart and the axes' scales are design
// properties of each chart: Lines (the default) or Bars (one vertical bar
// per point of the first set, in its own colour, labelled with its label),
// and XAxisLog and YAxisLog for base-10 logarithmic axes.
//
// No symbol is drawn at exactly (0, 0), which stands for "no point" in the
// tables the charts are filled from, and none with a coordinate of 0 or
// below on a logarithmic axis. Settings 2 and 81 are kept and change
// nothing. The chart does not animate.
//
// Each property may also be set and read by its dispatch identifier
// (Property), as the chart procedures of the results windows address it.

#include <QChartView>
#include <QColor>
#include <QXYSeries>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace keld::app::controls {

inline constexpr int gphBlit = 1;  // DrawMode: hold the chart, collect data
inline constexpr int gphDraw = 2;  // DrawMode: draw the chart from the data

class Graph : public QChartView {
  Q_OBJECT
 public:
  enum class Kind { Lines, Bars };
  explicit Graph(QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  void kind(Kind k) { kind_ = k; }

  int DrawMode() const { return drawMode_; }
  void DrawMode(int mode);
  std::string GraphTitle() const { return title_; }
  void GraphTitle(const std::string& text) { title_ = text; }
  std::string LeftTitle() const { return leftTitle_; }
  void LeftTitle(const std::string& text) { leftTitle_ = text; }
  std::string BottomTitle() const { return bottomTitle_; }
  void BottomTitle(const std::string& text) { bottomTitle_ = text; }

  // At least 1 each; changing a count keeps the data of the sets and points
  // that remain.
  int NumSets() const { return static_cast<int>(sets_.size()); }
  void NumSets(int count);
  int NumPoints() const { return numPoints_; }
  void NumPoints(int count);
  // Throw std::out_of_range outside 1 .. the count (ThisPoint: 1 .. the
  // larger of the two counts; a point beyond the points addresses no data).
  int ThisSet() const { return thisSet_; }
  void ThisSet(int set);
  int ThisPoint() const { return thisPoint_; }
  void ThisPoint(int point);

  double GraphData() const;
  void GraphData(double y);
  double XPosData() const;
  void XPosData(double x);
  std::string LabelText() const;
  void LabelText(const std::string& text);
  int SetStyle() const;
  void SetStyle(int style);
  int ColorData() const;
  void ColorData(int colour);

  int XAxisStyle = 0, YAxisStyle = 0;
  double XAxisMin = 0, XAxisMax = 1, YAxisMin = 0, YAxisMax = 1;
  bool XAxisLog = false, YAxisLog = false;
  // The intervals of an X axis of style 2 between its minimum and maximum
  // (0: the chart's own), and whether a line (set style 2) also marks its
  // points.
  int XAxisTics = 0;
  bool LinePoints = false;
  // Kept, without effect.
  double Setting2 = 0, Setting81 = 0;

  // The properties by dispatch identifier: 2 and 81 the settings, 8 the
  // bottom title, 13 the colour, 21 the draw mode, 41 the data value, 43
  // the chart title, 57 the left title, 62 the point label (the set's legend
  // in a chart of several sets), 100 the legend shown, 66 and 67 the
  // numbers of points and sets, 80 the set style, 101 and 102 the current
  // point and set, 111 and 112 the X-axis maximum and minimum, 115 the
  // X-axis style, 117 the X position, 118 and 119 the Y-axis maximum and
  // minimum, 122 the Y-axis style. Another identifier throws
  // std::invalid_argument; a text to a number property too.
  void Property(int id, double value);
  void Property(int id, const std::string& text);
  double Property(int id) const;
  std::string PropertyText(int id) const;

  // The colour of a colour index.
  static QColor standardColour(int index);

 private:
  struct Point {
    double x = 0, y = 0;
    bool hasX = false;
    std::string label;
    int style = 0, colour = 0;
  };
  struct Set {
    std::vector<Point> points;
    int style = 0, colour = 0;
  };
  Point& point();
  const Point& point() const;
  // What SetStyle and ColorData address: the style and colour of the current
  // point of a one-set chart, of set ThisPoint otherwise.
  int& styleSlot();
  int& colourSlot();
  int styleSlot() const;
  int colourSlot() const;
  void draw();
  void drawBars();

  Kind kind_ = Kind::Lines;
  int drawMode_ = gphDraw;
  std::string title_, leftTitle_, bottomTitle_;
  std::vector<Set> sets_;
  int numPoints_ = 1, thisSet_ = 1, thisPoint_ = 1;

 public:
  // The legend of a line chart of several sets: shown or not (property 100,
  // hidden until set), and the text of each set's entry, addressed like
  // SetStyle by the set number ThisPoint holds (property 62 while the chart
  // has several sets; with one set 62 stays the point's label). An axis of
  // style 0 (the default) reaches from zero to the data, one of style 1
  // spans the data alone.
  bool LegendShown() const { return legendShown_; }
  void LegendShown(bool shown) { legendShown_ = shown; }
  std::string LegendText() const;
  void LegendText(const std::string& text);

 private:
  bool legendShown_ = false;
  std::vector<std::string> legends_;  // by set, from 0

 public:
  // The fan charts' settings. Property 169 is indexed: the legend of the set
  // its index names. Property 98 is the line of the current set (ThisPoint's
  // set, like the colour): 1 a solid line, 3 a line with a symbol at each
  // point, 13 a dashed line; 0 (the default) leaves the set to its style.
  // Property 32 = 1 leaves the current point of the current set (ThisSet)
  // out of its line. Properties 52, 58 and 99 are held and read back.
  void Property(int id, int index, const std::string& text);
  std::string PropertyText(int id, int index) const;
  int LineStyle() const;
  void LineStyle(int style);
  bool PointLeftOut() const;
  void PointLeftOut(bool leftOut);

 private:
  // The line of a set drawn by its property 98: false when it has none.
  bool drawStyledLine(QChart* chart, std::size_t setIndex, std::vector<QXYSeries*>& series,
                      const std::function<void(double, double)>& take);
  std::map<int, int> lineStyles_;                  // by set number
  std::set<std::pair<int, int>> leftOutPoints_;    // (set, point)
  std::map<int, double> heldSettings_;             // 52, 58, 99

 public:
  // The design chart's members. A point of the current set (ThisSet,
  // ThisPoint) may be hidden: it is not drawn and a line (property 98)
  // breaks there, the points on either side starting and ending a stroke.
  bool PointHidden() const;
  void PointHidden(bool hidden);
  // The grid: 0 none, 3 lines along both axes in GridColour (a palette
  // number); -1 (the default) leaves the chart its own grid.
  int GridStyle() const { return gridStyle_; }
  void GridStyle(int style) { gridStyle_ = style; }
  int GridColour() const { return gridColour_; }
  void GridColour(int colour) { gridColour_ = colour; }
  // The pointer over the chart: 0 the default arrow, 3 a cross.
  int MousePointer() const { return mousePointer_; }
  void MousePointer(int shape);
  // The style values the design window gives the chart on every drawing,
  // held and read back; they change nothing in the picture.
  struct HeldStyle {
    int chartKind = 0, colour = 0, textSizeTitles = 100, textSizeLegend = 100,
        textSizeLabels = 100, legendLayout1 = 0, legendLayout2 = 0, settings = 0;
  };
  HeldStyle Style;
  // The chart coordinates (the drawn axes' values) of a pixel of the widget,
  // and the pixel of chart coordinates; outside the plot area too.
  QPointF valueAt(QPoint pixel) const;
  QPoint pixelAt(double x, double y) const;
  // The pointer moved over the chart and a button pressed on it, in chart
  // coordinates, with the buttons (1 left, 2 right, 4 middle).
  std::function<void(int buttons, double x, double y)> onPointerMoved, onClick;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::set<std::pair<int, int>> hiddenPoints_;  // (set, point)
  int gridStyle_ = -1, gridColour_ = 7, mousePointer_ = 0;
};

}  // namespace keld::app::controls
