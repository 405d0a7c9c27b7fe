#include "app/controls/shape.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace keld::app::controls {

QColor colourOf(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                static_cast<int>(bgr >> 16 & 0xFF));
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
