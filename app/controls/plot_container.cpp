/*
 * Builds a Qt chart from the last plot area and shows, copies or prints it. Refresh turns the
 * stored curves into series and axes and puts the new chart into a view that it creates on first
 * use. The picture, clipboard and print paths render that view, so changes to an area reach them
 * only after another Refresh. Before the first one, they give a white image or a page with the
 * header alone.
 */
#include "app/controls/plot_container.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/controls/printer.h"

namespace keld::app::controls {

namespace {

// Red is the lowest byte: 0x0000FF is pure red, and 0xFF8000 has red 0, green 128 and blue 255.
QColor colourOfRgb(std::uint32_t c) {
  return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

QPen linePen(const PlotContainer::Curve& c) {
  const std::uint32_t dashes = c.pattern & 0xFFFF;
  if (dashes == 0) return QPen(Qt::NoPen);
  QPen pen(colourOfRgb(c.colour));
  pen.setWidth(std::max<int>(1, int(c.pattern >> 16)));
  pen.setStyle(dashes == 0xFFFF ? Qt::SolidLine : dashes == 0xCCCC ? Qt::DotLine : Qt::DashLine);
  return pen;
}

// The range an axis spans over the points it shows.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

QAbstractAxis* makeAxis(const PlotContainer::Axis& a, Range r) {
  // No points gives 0 to 1. A single value is widened, as an axis needs some length: 20 becomes 19
  // to 21, and 0 becomes -1 to 1.
  if (!(r.low <= r.high)) r.low = 0, r.high = 1;
  if (!(r.high > r.low)) {
    const double pad = r.low == 0 ? 1 : std::abs(r.low) * 0.05;
    r.low -= pad, r.high += pad;
  }
  QAbstractAxis* axis;
  // A logarithmic axis needs a positive range. Without usable points the range starts at 0, so
  // even an axis marked logarithmic is then made linear.
  if (a.scaleKind == 1 && r.low > 0) {
    auto* log = new QLogValueAxis();
    log->setBase(10);
    log->setLabelFormat("%g");
    log->setRange(r.low, r.high);
    log->setMinorTickCount(0);
    axis = log;
  } else {
    auto* lin = new QValueAxis();
    lin->setRange(r.low, r.high);
    // Rounds the range and the tick count to readable numbers, so the axis can reach beyond the
    // data.
    lin->applyNiceNumbers();
    axis = lin;
  }
  axis->setTitleText(QString::fromStdString(a.title));
  axis->setGridLineVisible(a.grid);
  return axis;
}

QChart* makeChart(const PlotContainer::Graph& g, double pixelsPerCm) {
  auto* chart = new QChart();
  chart->setTitle(QString::fromStdString(g.title));
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->legend()->setAlignment(Qt::AlignBottom);
  const bool logX = g.axes[0].scaleKind == 1, logY = g.axes[1].scaleKind == 1;
  Range rx, ry;
  std::vector<QXYSeries*> series;
  for (const PlotContainer::Curve& c : g.curves) {
    QList<QPointF> points;
    for (const auto& [x, y] : c.points) {
      // Points that are not finite, or not positive on a logarithmic axis, are left out of both
      // the series and the range. The rest count toward the range even if their curve has neither
      // a line nor markers.
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if ((logX && x <= 0) || (logY && y <= 0)) continue;
      points.append(QPointF(x, y));
      rx.take(x);
      ry.take(y);
    }
    const QString name = QString::fromStdString(c.name);
    const QPen pen = linePen(c);
    if (pen.style() != Qt::NoPen) {
      auto* line = new QLineSeries();
      line->setName(name);
      line->setPen(pen);
      line->append(points);
      series.push_back(line);
    }
    if (c.markerKind == 4) {
      auto* marks = new QScatterSeries();
      marks->setName(name);
      marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
      // The marker size is in centimetres: at 96 dots per inch, about 37.8 per centimetre, 0.1
      // gives a mark of about 3.8 pixels. Tiny sizes are held at 2.
      marks->setMarkerSize(std::max(2.0, double(c.markerSize) * pixelsPerCm));
      marks->setColor(colourOfRgb(c.colour));
      marks->setBorderColor(colourOfRgb(c.colour));
      marks->append(points);
      series.push_back(marks);
    }
  }
  // Series and axes must belong to the chart before attachAxis can join them. The chart then owns
  // them, so deleting it frees them too.
  for (QXYSeries* s : series)
    chart->addSeries(s);
  QAbstractAxis* x = makeAxis(g.axes[0], rx);
  QAbstractAxis* y = makeAxis(g.axes[1], ry);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QXYSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
  return chart;
}

}  // namespace

PlotContainer::PlotContainer(QWidget* parent) : Control<QWidget>(parent) {}

PlotContainer::~PlotContainer() = default;

PlotContainer::Graph& PlotContainer::AddArea() { return areas_.emplace_back(); }

void PlotContainer::Refresh() {
  if (areas_.empty()) return;
  if (!view_) {
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setGeometry(rect());
    view_->show();
  }
  // setChart hands the previous chart back to the caller, so it is deleted here, after the view
  // has let go of it. On the first call this is the empty chart the view was created with.
  QChart* old = view_->chart();
  view_->setChart(makeChart(areas_.back(), logicalDpiX() / 2.54));
  delete old;
}

void PlotContainer::resizeEvent(QResizeEvent* event) {
  Control<QWidget>::resizeEvent(event);
  if (view_) view_->setGeometry(rect());
}

QImage PlotContainer::picture(int width, int height) const {
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
  image.fill(Qt::white);
  if (!view_) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // render keeps the view's proportions by default, so a target of another shape keeps white
  // margins.
  view_->render(&painter, QRectF(image.rect()), view_->viewport()->rect());
  return image;
}

void PlotContainer::CopyPicture(int width, int height) const {
  auto* data = new QMimeData();
  // The clipboard gets a bitmap and, once a view exists, an SVG drawing too, so the pasting
  // program can take the form it supports.
  data->setImageData(picture(width, height));
  if (view_) {
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    QPainter painter(&generator);
    view_->render(&painter, QRectF(0, 0, width, height), view_->viewport()->rect());
    // The SVG is complete only once painting has ended, so this comes before the buffer is read.
    painter.end();
    data->setData("image/svg+xml", svg.data());
  }
  // The clipboard takes ownership of the data.
  QGuiApplication::clipboard()->setMimeData(data);
}

bool PlotContainer::PrintPlot(Printer& printer, const std::vector<std::string>& header,
                              const std::string& name, const std::string& folder) const {
  if (!printer.StartDoc(name, folder)) {
    printer.EndDoc();
    // A document that did not start still counts as success when the printer reports no target
    // error.
    return printer.targetError().empty();
  }
  QPainter& painter = printer.Painter();
  if (!painter.isActive()) {
    printer.AbortDoc();
    return false;
  }
  const QRect page = painter.viewport();
  int top = 0;
  // Measured for the printer, so that line heights fit its resolution rather than the screen's.
  // Empty header lines take up no space.
  const QFontMetrics metrics(painter.font(), &printer.qprinter());
  for (const std::string& line : header) {
    if (line.empty()) continue;
    painter.drawText(0, top + metrics.ascent(), QString::fromStdString(line));
    top += metrics.lineSpacing();
  }
  if (view_ && view_->width() > 0 && view_->height() > 0) {
    // The smaller ratio fits the plot into what the header leaves. On a page of 1000 by 1500 with
    // 100 used, a view of 500 by 400 gives ratios 2 and 3.5, so it prints at 1000 by 800.
    const double scale = std::min(double(page.width()) / view_->width(),
                                  double(page.height() - top) / view_->height());
    view_->render(&painter, QRectF(0, top, view_->width() * scale, view_->height() * scale),
                  view_->viewport()->rect());
  }
  printer.EndDoc();
  return true;
}

}  // namespace keld::app::controls
