#include "app/controls/graph.h"

#include <QLegendMarker>
#include <QMouseEvent>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace keld::app::controls {

namespace {

void checkIndex(int index, int count, const char* what) {
  if (index < 1 || index > count)
    throw std::out_of_range(std::string(what) + " " + std::to_string(index) + " outside 1 to " +
                            std::to_string(count));
}

int whole(double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("chart value is not a number");
  return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9)));
}

// The chart's own look: white plot, no rounded corners, no animation.
QChart* newChart(const std::string& title) {
  auto* chart = new QChart();
  chart->setTitle(QString::fromStdString(title));
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  return chart;
}

}  // namespace

Graph::Graph(QWidget* parent) : QChartView(parent), sets_(1) {
  sets_[0].points.resize(1);
  setRenderHint(QPainter::Antialiasing, false);
  viewport()->setMouseTracking(true);
  draw();
}

QColor Graph::standardColour(int index) {
  static const QRgb colours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  if (index <= 0) return QColor(colours[0]);
  return QColor(colours[(index - 1) % 15 + 1]);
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
  thisPoint_ = std::min(thisPoint_, std::max(numPoints_, count));
}

void Graph::NumPoints(int count) {
  numPoints_ = std::max(1, count);
  for (Set& s : sets_) s.points.resize(static_cast<std::size_t>(numPoints_));
  thisPoint_ = std::min(thisPoint_, std::max(numPoints_, NumSets()));
}

void Graph::ThisSet(int set) {
  checkIndex(set, NumSets(), "set");
  thisSet_ = set;
}

// Up to the number of sets too: with several sets ThisPoint names the set
// that SetStyle and ColorData address.
void Graph::ThisPoint(int p) {
  checkIndex(p, std::max(numPoints_, NumSets()), "point");
  thisPoint_ = p;
}

Graph::Point& Graph::point() {
  checkIndex(thisPoint_, numPoints_, "point");
  return sets_[static_cast<std::size_t>(thisSet_ - 1)].points[static_cast<std::size_t>(thisPoint_ - 1)];
}
const Graph::Point& Graph::point() const {
  checkIndex(thisPoint_, numPoints_, "point");
  return sets_[static_cast<std::size_t>(thisSet_ - 1)].points[static_cast<std::size_t>(thisPoint_ - 1)];
}

int& Graph::styleSlot() {
  if (NumSets() == 1) return sets_[0].points[static_cast<std::size_t>(thisPoint_ - 1)].style;
  checkIndex(thisPoint_, NumSets(), "set");
  return sets_[static_cast<std::size_t>(thisPoint_ - 1)].style;
}
int& Graph::colourSlot() {
  if (NumSets() == 1) return sets_[0].points[static_cast<std::size_t>(thisPoint_ - 1)].colour;
  checkIndex(thisPoint_, NumSets(), "set");
  return sets_[static_cast<std::size_t>(thisPoint_ - 1)].colour;
}
int Graph::styleSlot() const { return const_cast<Graph*>(this)->styleSlot(); }
int Graph::colourSlot() const { return const_cast<Graph*>(this)->colourSlot(); }

double Graph::GraphData() const { return point().y; }
void Graph::GraphData(double y) { point().y = y; }
double Graph::XPosData() const { return point().hasX ? point().x : thisPoint_; }
void Graph::XPosData(double x) {
  point().x = x;
  point().hasX = true;
}
std::string Graph::LabelText() const { return point().label; }
void Graph::LabelText(const std::string& text) { point().label = text; }
int Graph::SetStyle() const { return styleSlot(); }
void Graph::SetStyle(int style) { styleSlot() = style; }
int Graph::ColorData() const { return colourSlot(); }
void Graph::ColorData(int colour) { colourSlot() = colour; }

void Graph::Property(int id, double v) {
  switch (id) {
  case 2: Setting2 = v; return;
  case 13: ColorData(whole(v)); return;
  case 21: DrawMode(whole(v)); return;
  case 41: GraphData(v); return;
  case 66: NumPoints(whole(v)); return;
  case 67: NumSets(whole(v)); return;
  case 80: SetStyle(whole(v)); return;
  case 81: Setting81 = v; return;
  case 100: LegendShown(whole(v) != 0); return;
  case 101: ThisPoint(whole(v)); return;
  case 102: ThisSet(whole(v)); return;
  case 111: XAxisMax = v; return;
  case 112: XAxisMin = v; return;
  case 115: XAxisStyle = whole(v); return;
  case 117: XPosData(v); return;
  case 118: YAxisMax = v; return;
  case 119: YAxisMin = v; return;
  case 122: YAxisStyle = whole(v); return;
  case 32: PointLeftOut(whole(v) == 1); return;
  case 98: LineStyle(whole(v)); return;
  case 52: case 58: case 99: heldSettings_[id] = v; return;
  default: throw std::invalid_argument("chart property " + std::to_string(id) + " is no number");
  }
}

void Graph::Property(int id, const std::string& text) {
  switch (id) {
  case 8: BottomTitle(text); return;
  case 43: GraphTitle(text); return;
  case 57: LeftTitle(text); return;
  case 62:
    if (NumSets() > 1) LegendText(text);
    else LabelText(text);
    return;
  default: throw std::invalid_argument("chart property " + std::to_string(id) + " is no text");
  }
}

double Graph::Property(int id) const {
  switch (id) {
  case 2: return Setting2;
  case 13: return ColorData();
  case 21: return drawMode_;
  case 41: return GraphData();
  case 66: return numPoints_;
  case 67: return NumSets();
  case 80: return SetStyle();
  case 81: return Setting81;
  case 100: return legendShown_ ? 1 : 0;
  case 101: return thisPoint_;
  case 102: return thisSet_;
  case 111: return XAxisMax;
  case 112: return XAxisMin;
  case 115: return XAxisStyle;
  case 117: return XPosData();
  case 118: return YAxisMax;
  case 119: return YAxisMin;
  case 122: return YAxisStyle;
  case 32: return PointLeftOut() ? 1 : 0;
  case 98: return LineStyle();
  case 52: case 58: case 99: {
    const auto it = heldSettings_.find(id);
    return it == heldSettings_.end() ? 0.0 : it->second;
  }
  default: throw std::invalid_argument("chart property " + std::to_string(id) + " is no number");
  }
}

std::string Graph::PropertyText(int id) const {
  switch (id) {
  case 8: return bottomTitle_;
  case 43: return title_;
  case 57: return leftTitle_;
  case 62: return NumSets() > 1 ? LegendText() : LabelText();
  default: throw std::invalid_argument("chart property " + std::to_string(id) + " is no text");
  }
}

void Graph::draw() {
  if (kind_ == Kind::Bars) {
    drawBars();
    return;
  }
  QChart* chart = newChart(title_);
  double xLow = std::numeric_limits<double>::max(), xHigh = std::numeric_limits<double>::lowest();
  double yLow = xLow, yHigh = xHigh;
  const auto take = [&](double x, double y) {
    xLow = std::min(xLow, x), xHigh = std::max(xHigh, x);
    yLow = std::min(yLow, y), yHigh = std::max(yHigh, y);
  };
  const auto placeable = [&](double x, double y) {
    return !(XAxisLog && !(x > 0)) && !(YAxisLog && !(y > 0)) && std::isfinite(x) &&
           std::isfinite(y);
  };
  std::vector<QXYSeries*> series;
  // The symbols of one colour go into one series, so that hundreds of sets
  // of operating points draw as quickly as a few.
  std::map<int, QScatterSeries*> symbols;
  // A line chart of one set draws it in the style and colour its first point
  // was given (the set's, since ThisPoint 1 names it).
  const bool oneSet = sets_.size() == 1;
  for (const Set& s : sets_) {
    if (drawStyledLine(chart, static_cast<std::size_t>(&s - sets_.data()), series, take)) continue;
    const bool firstPoint = oneSet && !s.points.empty();
    const int style = firstPoint ? s.points[0].style : s.style;
    const int colourIndex = firstPoint ? s.points[0].colour : s.colour;
    for (std::size_t i = 0; i < s.points.size() && style != 2; ++i) {
      const Point& p = s.points[i];
      const double x = p.hasX ? p.x : static_cast<double>(i + 1);
      if ((x == 0 && p.y == 0) || !placeable(x, p.y)) continue;
      if (hiddenPoints_.count({static_cast<int>(&s - sets_.data()) + 1, static_cast<int>(i) + 1}))
        continue;
      const int key = colourIndex <= 0 ? 0 : (colourIndex - 1) % 15 + 1;
      QScatterSeries*& markers = symbols[key];
      if (!markers) {
        markers = new QScatterSeries();
        markers->setMarkerSize(7);
      }
      markers->append(x, p.y);
      take(x, p.y);
    }
    if (style != 2) continue;
    auto* line = new QLineSeries();
    line->setPointsVisible(LinePoints);
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      const Point& p = s.points[i];
      const double x = p.hasX ? p.x : static_cast<double>(i + 1);
      if (!placeable(x, p.y)) continue;
      line->append(x, p.y);
      take(x, p.y);
    }
    const auto setIndex = static_cast<std::size_t>(&s - sets_.data());
    if (setIndex < legends_.size()) line->setName(QString::fromStdString(legends_[setIndex]));
    chart->addSeries(line);
    // The theme colours a series as it is added: the set's own colour after.
    QPen pen(standardColour(colourIndex), 2);
    pen.setCosmetic(true);
    line->setPen(pen);
    series.push_back(line);
  }
  for (auto& [colourIndex, markers] : symbols) {
    chart->addSeries(markers);
    const QColor colour = standardColour(colourIndex);
    markers->setColor(colour);
    markers->setBorderColor(colour);
    series.push_back(markers);
  }
  // The legend names the lines; the symbols, gathered by colour, have no
  // entry of their own.
  if (legendShown_) {
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignRight);
    for (auto& [colourIndex, markers] : symbols)
      for (QLegendMarker* m : chart->legend()->markers(markers))
        m->setVisible(false);
  }
  auto makeAxis = [&](bool log, int style, double low, double high, double dataLow,
                      double dataHigh, const std::string& title,
                      int intervals) -> QAbstractAxis* {
    if (style != 2) {
      low = dataLow <= dataHigh ? dataLow : 0;
      high = dataLow <= dataHigh ? dataHigh : 1;
      // Style 0 reaches from zero (a logarithmic axis has no zero).
      if (style == 0 && !log && dataLow <= dataHigh) low = std::min(low, 0.0), high = std::max(high, 0.0);
    }
    if (!(high > low)) high = low + 1;
    QAbstractAxis* axis;
    if (log && low > 0) {
      auto* a = new QLogValueAxis();
      a->setBase(10);
      a->setLabelFormat("%g");
      a->setRange(low, high);
      a->setMinorTickCount(0);
      axis = a;
    } else {
      auto* a = new QValueAxis();
      a->setRange(low, high);
      if (style == 2 && intervals > 0) a->setTickCount(intervals + 1);
      axis = a;
    }
    axis->setTitleText(QString::fromStdString(title));
    return axis;
  };
  QAbstractAxis* x =
      makeAxis(XAxisLog, XAxisStyle, XAxisMin, XAxisMax, xLow, xHigh, bottomTitle_, XAxisTics);
  QAbstractAxis* y = makeAxis(YAxisLog, YAxisStyle, YAxisMin, YAxisMax, yLow, yHigh, leftTitle_, 0);
  if (gridStyle_ == 0 || gridStyle_ == 3) {
    QPen grid(standardColour(gridColour_), 1);
    grid.setCosmetic(true);
    for (QAbstractAxis* axis : {x, y}) {
      axis->setGridLineVisible(gridStyle_ == 3);
      axis->setMinorGridLineVisible(false);
      axis->setGridLinePen(grid);
    }
  }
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

// One bar per point of the first set, each a bar set of its own (its colour)
// holding its value at its own category and nothing at the others.
void Graph::drawBars() {
  QChart* chart = newChart(title_);
  const Set& s = sets_[0];
  auto* bars = new QStackedBarSeries();
  QStringList categories;
  double low = 0, high = 0;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const Point& p = s.points[i];
    categories << QString::fromStdString(p.label);
    auto* set = new QBarSet(QString::fromStdString(p.label));
    for (std::size_t k = 0; k < s.points.size(); ++k) *set << (k == i ? p.y : 0.0);
    const QColor colour = standardColour(p.colour);
    set->setColor(colour);
    set->setBorderColor(colour);
    bars->append(set);
    if (std::isfinite(p.y)) low = std::min(low, p.y), high = std::max(high, p.y);
  }
  chart->addSeries(bars);
  auto* x = new QBarCategoryAxis();
  x->append(categories);
  x->setTitleText(QString::fromStdString(bottomTitle_));
  x->setLabelsAngle(-90);
  auto* y = new QValueAxis();
  if (YAxisStyle == 2) low = YAxisMin, high = YAxisMax;
  if (!(high > low)) high = low + 1;
  y->setRange(low, high);
  y->setTitleText(QString::fromStdString(leftTitle_));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  bars->attachAxis(x);
  bars->attachAxis(y);
  QChart* old = this->chart();
  setChart(chart);
  delete old;
}

// --- The legend ---------------------------------------------------------------

std::string Graph::LegendText() const {
  const auto k = static_cast<std::size_t>(thisPoint_ - 1);
  return k < legends_.size() ? legends_[k] : std::string();
}

void Graph::LegendText(const std::string& text) {
  if (thisPoint_ < 1 || thisPoint_ > NumSets())
    throw std::out_of_range("no set " + std::to_string(thisPoint_) + " for a legend");
  const auto k = static_cast<std::size_t>(thisPoint_ - 1);
  if (legends_.size() <= k) legends_.resize(k + 1);
  legends_[k] = text;
}

// --- The fan charts' settings ------------------------------------------------

void Graph::Property(int id, int index, const std::string& text) {
  if (id != 169)
    throw std::invalid_argument("chart property " + std::to_string(id) + " has no index");
  checkIndex(index, NumSets(), "legend of set");
  const auto k = static_cast<std::size_t>(index - 1);
  if (legends_.size() <= k) legends_.resize(k + 1);
  legends_[k] = text;
  legendShown_ = true;
}

std::string Graph::PropertyText(int id, int index) const {
  if (id != 169)
    throw std::invalid_argument("chart property " + std::to_string(id) + " has no index");
  checkIndex(index, NumSets(), "legend of set");
  const auto k = static_cast<std::size_t>(index - 1);
  return k < legends_.size() ? legends_[k] : std::string();
}

int Graph::LineStyle() const {
  const auto it = lineStyles_.find(thisSet_);
  return it == lineStyles_.end() ? 0 : it->second;
}

void Graph::LineStyle(int style) {
  if (style == 0)
    lineStyles_.erase(thisSet_);
  else
    lineStyles_[thisSet_] = style;
}

bool Graph::PointLeftOut() const { return leftOutPoints_.count({thisSet_, thisPoint_}) != 0; }

void Graph::PointLeftOut(bool leftOut) {
  if (leftOut)
    leftOutPoints_.insert({thisSet_, thisPoint_});
  else
    leftOutPoints_.erase({thisSet_, thisPoint_});
}

bool Graph::drawStyledLine(QChart* chart, std::size_t setIndex, std::vector<QXYSeries*>& series,
                           const std::function<void(double, double)>& take) {
  const int number = static_cast<int>(setIndex) + 1;
  const auto it = lineStyles_.find(number);
  if (it == lineStyles_.end()) return false;
  const Set& s = sets_[setIndex];
  const int colourIndex = sets_.size() == 1 && !s.points.empty() ? s.points[0].colour : s.colour;
  const std::string name = setIndex < legends_.size() ? legends_[setIndex] : std::string();
  QPen pen(standardColour(colourIndex), 2);
  pen.setCosmetic(true);
  if (it->second == 13) pen.setStyle(Qt::DashLine);
  // A hidden point ends one stroke; the next shown point starts another.
  // Only the first stroke has a legend entry.
  std::vector<QLineSeries*> strokes{new QLineSeries()};
  bool broken = false;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    if (leftOutPoints_.count({number, static_cast<int>(i) + 1})) continue;
    if (hiddenPoints_.count({number, static_cast<int>(i) + 1})) {
      broken = true;
      continue;
    }
    const Point& p = s.points[i];
    const double x = p.hasX ? p.x : static_cast<double>(i + 1);
    if (!std::isfinite(x) || !std::isfinite(p.y)) continue;
    if ((XAxisLog && !(x > 0)) || (YAxisLog && !(p.y > 0))) continue;
    if (broken && strokes.back()->count() > 0) strokes.push_back(new QLineSeries());
    broken = false;
    strokes.back()->append(x, p.y);
    take(x, p.y);
  }
  for (QLineSeries* line : strokes) {
    const bool first = line == strokes.front();
    line->setPointsVisible(it->second == 3);
    line->setMarkerSize(6);
    line->setName(first ? QString::fromStdString(name) : QString());
    chart->addSeries(line);
    line->setPen(pen);
    for (QLegendMarker* m : chart->legend()->markers(line)) m->setVisible(first && !name.empty());
    series.push_back(line);
  }
  return true;
}

// --- The design chart's members ------------------------------------------------

bool Graph::PointHidden() const { return hiddenPoints_.count({thisSet_, thisPoint_}) != 0; }

void Graph::PointHidden(bool hidden) {
  if (hidden)
    hiddenPoints_.insert({thisSet_, thisPoint_});
  else
    hiddenPoints_.erase({thisSet_, thisPoint_});
}

void Graph::MousePointer(int shape) {
  mousePointer_ = shape;
  if (shape == 3)
    viewport()->setCursor(Qt::CrossCursor);
  else
    viewport()->unsetCursor();
}

namespace {

// The drawn range of the chart's axis of one orientation: low, high and
// whether it is logarithmic.
struct DrawnAxis {
  double low = 0, high = 1;
  bool log = false;
};
DrawnAxis drawnAxis(const QChart* chart, Qt::Orientation orientation) {
  DrawnAxis a;
  const auto axes = chart->axes(orientation);
  if (axes.isEmpty()) return a;
  if (const auto* v = qobject_cast<const QValueAxis*>(axes.front())) {
    a.low = v->min(), a.high = v->max();
  } else if (const auto* l = qobject_cast<const QLogValueAxis*>(axes.front())) {
    a.low = l->min(), a.high = l->max(), a.log = true;
  }
  return a;
}
double toFraction(const DrawnAxis& a, double v) {
  if (a.log) return (std::log10(v) - std::log10(a.low)) / (std::log10(a.high) - std::log10(a.low));
  return (v - a.low) / (a.high - a.low);
}
double fromFraction(const DrawnAxis& a, double f) {
  if (a.log) return std::pow(10.0, std::log10(a.low) + f * (std::log10(a.high) - std::log10(a.low)));
  return a.low + f * (a.high - a.low);
}

}  // namespace

QPointF Graph::valueAt(QPoint pixel) const {
  const QChart* c = chart();
  const QRectF plot = c->plotArea();
  const QPointF scene = mapToScene(viewport()->mapFrom(this, pixel));
  const QPointF at = c->mapFromScene(scene);
  const double fx = plot.width() > 0 ? (at.x() - plot.left()) / plot.width() : 0.0;
  const double fy = plot.height() > 0 ? (plot.bottom() - at.y()) / plot.height() : 0.0;
  return {fromFraction(drawnAxis(c, Qt::Horizontal), fx),
          fromFraction(drawnAxis(c, Qt::Vertical), fy)};
}

QPoint Graph::pixelAt(double x, double y) const {
  const QChart* c = chart();
  const QRectF plot = c->plotArea();
  const QPointF at(plot.left() + toFraction(drawnAxis(c, Qt::Horizontal), x) * plot.width(),
                   plot.bottom() - toFraction(drawnAxis(c, Qt::Vertical), y) * plot.height());
  const QPoint view = mapFromScene(c->mapToScene(at));
  return viewport()->mapTo(this, view);
}

namespace {
int buttonState(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
         (b & Qt::MiddleButton ? 4 : 0);
}
}  // namespace

void Graph::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  if (!onPointerMoved) return;
  const QPointF v = valueAt(viewport()->mapTo(this, event->position().toPoint()));
  onPointerMoved(buttonState(event->buttons()), v.x(), v.y());
}

void Graph::mousePressEvent(QMouseEvent* event) {
  QChartView::mousePressEvent(event);
  if (!onClick) return;
  const QPointF v = valueAt(viewport()->mapTo(this, event->position().toPoint()));
  event->accept();
  onClick(buttonState(event->buttons()), v.x(), v.y());
}

}  // namespace keld::app::controls
