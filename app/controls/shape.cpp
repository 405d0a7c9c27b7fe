/*
 * Paints the filled rectangle and holds the colour arithmetic around it. Colours travel as
 * 0xBBGGRR integers and become QColor at the moment of painting. readableOn moves a text colour
 * step by step, measuring each step with contrastRatio, which rests on luminance.
 */
#include "app/controls/shape.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <utility>

namespace keld::app::controls {

QColor colourOf(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                static_cast<int>(bgr >> 16 & 0xFF));
}

namespace {

double luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background) {
  // At a luminance of 0.18 white reaches 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so the
  // fallback below meets 4.5 on either side of this limit.
  const bool dark = luminance(background) < 0.18;
  QColor c = text;
  for (int step = 0; step < 40 && contrastRatio(c, background) < 4.5; ++step)
    c = dark ? c.lighter(110) : c.darker(110);
  // Black stays black however often it is lightened, so the loop can end without enough contrast.
  if (contrastRatio(c, background) < 4.5) c = dark ? QColor(Qt::white) : QColor(Qt::black);
  return c;
}

std::uint32_t buttonFaceColour() {
  const QColor c = QApplication::palette().color(QPalette::Button);
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

Shape::Shape(QWidget* parent) : Control<QWidget>(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void Shape::FillColor(std::uint32_t colour) {
  fill_ = colour;
  update();
}

void Shape::BorderColor(std::uint32_t colour) {
  border_ = colour;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), colourOf(fill_));
  p.setPen(colourOf(border_));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace keld::app::controls
