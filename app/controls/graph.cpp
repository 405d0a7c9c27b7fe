#include "app/controls/graph.h"

#include <QChart>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace keld::app::controls {

namespace {

void checkIndex(int index, int count, const char* what) {
  if (index < 1 || index > count)
    throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " outside 1 to " +
                            std::to_string(count));
}

}  // namespace

Graph::Graph(QWidget* parent) : QChartView(parent), sets_(1) {
  sets_[0].points.resize(1);
  setRenderHint(QPainter::Antialiasing, false);
  draw();
}

QColor Graph::standardColour(int index) {
  static const QRgb colours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return QColor(colours[((index % 16) + 16) % 16]);
}

void Graph::DrawMode(int mode) {
  drawMode_ = mode;
  if (mode == gphDraw) draw();
}

void Graph::NumSets(int count) {
  count = std::max(1, count);
  sets_.resize(static_cast<std::size_t>(count));
  for (Set& s : sets_) s.points.resize(static_cast<std::size_t>(numPoints_));
  thisSet_ = std::min(thisSet_, count);
}

void Graph::NumPoints(int count) {
  numPoints_ = std::max(1, count);
  for (Set& s : sets_) s.points.resize(static_cast<std::size_t>(numPoints_));
  thisPoint_ = std::min(thisPoint_, numPoints_);
}

void Graph::ThisSet(int set) {
  checkIndex(set, NumSets(), "set");
  thisSet_ = set;
}

void Graph::ThisPoint(int p) {
  checkIndex(p, numPoints_, "point");
  thisPoint_ = p;
}

Graph::Point& Graph::point() {
  return sets_[static_cast<std::size_t>(thisSet_ - 1)].points[static_cast<std::size_t>(thisPoint_ - 1)];
}
const Graph::Point& Graph::point() const {
  return sets_[static_cast<std::size_t>(thisSet_ - 1)].points[static_cast<std::size_t>(thisPoint_ - 1)];
}

Graph::Set& Graph::styledSet() {
  checkIndex(thisPoint_, NumSets(), "set");
  return sets_[static_cast<std::size_t>(thisPoint_ - 1)];
}
const Graph::Set& Graph::styledSet() const {
  checkIndex(thisPoint_, NumSets(), "set");
  return sets_[static_cast<std::size_t>(thisPoint_ - 1)];
}

double Graph::GraphData() const { return point().y; }
void Graph::GraphData(double y) { point().y = y; }
double Graph::XPosData() const { return point().hasX ? point().x : thisPoint_; }
void Graph::XPosData(double x) {
  point().x = x;
  point().hasX = true;
}
std::string Graph::LabelText() const { return point().label; }
void Graph::LabelText(const std::string& text) { point().label = text; }
int Graph::SetStyle() const { return styledSet().style; }
void Graph::SetStyle(int style) { styledSet().style = style; }
int Graph::ColorData() const { return styledSet().colour; }
void Graph::ColorData(int colour) { styledSet().colour = colour; }

void Graph::draw() {
  auto* chart = new QChart();
  chart->setTitle(QString::fromStdString(title_));
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  double xLow = std::numeric_limits<double>::max(), xHigh = std::numeric_limits<double>::lowest();
  double yLow = xLow, yHigh = xHigh;
  std::vector<QXYSeries*> series;
  for (const Set& s : sets_) {
    const QColor colour = standardColour(s.colour);
    QXYSeries* shown;
    if (s.style == 1) {
      auto* markers = new QScatterSeries();
      markers->setMarkerSize(7);
      shown = markers;
    } else {
      auto* line = new QLineSeries();
      line->setPointsVisible(s.style == 0);
      line->setMarkerSize(7);
      shown = line;
    }
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      const Point& p = s.points[i];
      const double x = p.hasX ? p.x : static_cast<double>(i + 1);
      // A logarithmic axis cannot show a value of 0 or below.
      if ((XAxisLog && !(x > 0)) || (YAxisLog && !(p.y > 0))) continue;
      shown->append(x, p.y);
      xLow = std::min(xLow, x), xHigh = std::max(xHigh, x);
      yLow = std::min(yLow, p.y), yHigh = std::max(yHigh, p.y);
    }
    // The chart's theme colours a series as it is added: the set's own colour
    // comes after.
    chart->addSeries(shown);
    QPen pen(colour, 2);
    shown->setPen(pen);
    shown->setColor(colour);
    if (auto* markers = qobject_cast<QScatterSeries*>(shown)) markers->setBorderColor(colour);
    series.push_back(shown);
  }
  auto makeAxis = [&](bool log, int style, double low, double high, double dataLow,
                      double dataHigh, const std::string& title) -> QAbstractAxis* {
    if (style != 2) {
      low = dataLow <= dataHigh ? dataLow : 0;
      high = dataLow <= dataHigh ? dataHigh : 1;
    }
    if (!(high > low)) high = low + 1;
    QAbstractAxis* axis;
    if (log && low > 0) {
      auto* a = new QLogValueAxis();
      a->setBase(10);
      a->setLabelFormat("%g");
      a->setRange(low, high);
      a->setMinorTickCount(-1);
      axis = a;
    } else {
      auto* a = new QValueAxis();
      a->setRange(low, high);
      axis = a;
    }
    axis->setTitleText(QString::fromStdString(title));
    return axis;
  };
  QAbstractAxis* x = makeAxis(XAxisLog, XAxisStyle, XAxisMin, XAxisMax, xLow, xHigh, bottomTitle_);
  QAbstractAxis* y = makeAxis(YAxisLog, YAxisStyle, YAxisMin, YAxisMax, yLow, yHigh, leftTitle_);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QXYSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  QChart* old = this->chart();
  setChart(chart);
  delete old;
}

}  // namespace keld::app::controls
