#pragma once
// The chart control of the results windows over Qt Charts: NumSets sets of
// NumPoints points each, addressed by ThisSet and ThisPoint (both from 1);
// each point has a value (GraphData, the Y) and an X position (XPosData; a
// set whose X positions were never given is drawn at X = point number) and
// may have a label. The properties are collected while DrawMode is 1 and the
// chart is drawn from them when DrawMode becomes 2, so that filling the data
// point by point draws nothing in between.
//
// SetStyle and ColorData address the set whose number ThisPoint holds: set
// style 0 draws the set as a line with a marker at every point, 1 as markers
// alone, 2 as a plain line; colours are indexes into the sixteen standard
// colours (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7
// light grey, 8 dark grey, 9 to 15 their light forms and white), taken
// modulo 16. An axis of style 2 runs from its minimum to its maximum as set;
// of another style it fits the data. XAxisLog and YAxisLog draw an axis on a
// base-10 logarithmic scale.

#include <QChartView>
#include <QColor>
#include <string>
#include <vector>

namespace keld::app::controls {

inline constexpr int gphBlit = 1;  // DrawMode: hold the chart, collect data
inline constexpr int gphDraw = 2;  // DrawMode: draw the chart from the data

class Graph : public QChartView {
  Q_OBJECT
 public:
  explicit Graph(QWidget* parent = nullptr);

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
  // Throw std::out_of_range outside 1 .. the count.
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

  // The colour of a colour index.
  static QColor standardColour(int index);

 private:
  struct Point {
    double x = 0, y = 0;
    bool hasX = false;
    std::string label;
  };
  struct Set {
    std::vector<Point> points;
    int style = 0, colour = 0;
  };
  Point& point();
  const Point& point() const;
  Set& styledSet();
  const Set& styledSet() const;
  void draw();

  int drawMode_ = gphDraw;
  std::string title_, leftTitle_, bottomTitle_;
  std::vector<Set> sets_;
  int numPoints_ = 1, thisSet_ = 1, thisPoint_ = 1;
};

}  // namespace keld::app::controls
