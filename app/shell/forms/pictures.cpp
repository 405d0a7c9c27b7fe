/*
 * Paints the dialogs' pictures at run time, at fixed pixel positions. Two helpers draw the shared
 * motifs, a tube bundle and a fan, and the picture functions combine them with gradients, shapes
 * and text. Every call paints a new pixmap and keeps no copy, and as QPixmap needs it, the
 * application object must exist first.
 */
#include "app/shell/forms/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace keld::app::shellforms {

namespace {

// Tube rows of an air cooler seen from its end: rows of circles across the
// rectangle, each row shifted by half a pitch.
void drawTubeBundle(QPainter& p, const QRectF& area, int rows, int perRow, const QColor& colour) {
  p.setPen(QPen(colour, 1.5));
  p.setBrush(Qt::NoBrush);
  const double pitch = area.width() / perRow;
  // The smaller spacing sets the size, so circles never touch. An area of 52 x 22 with 2 rows of 7
  // has spacings of 7.4 and 11, which gives a radius of 2.6.
  const double radius = std::min(pitch, area.height() / rows) * 0.35;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < perRow; ++c) {
      // Odd rows start a full pitch in, so their last circle would be centred on the right edge;
      // the next line drops it. Seven per row thus gives 7 and then 6.
      const double x = area.left() + pitch * (c + (r % 2 ? 1.0 : 0.5));
      if (x + radius > area.right()) continue;
      const double y = area.top() + area.height() * (r + 0.5) / rows;
      p.drawEllipse(QPointF(x, y), radius, radius);
    }
}

// A fan seen from the side: a hub and two blades.
void drawFan(QPainter& p, const QPointF& centre, double span, const QColor& colour) {
  p.setPen(QPen(colour, 2));
  p.setBrush(colour);
  p.drawEllipse(centre, span * 0.06, span * 0.06);
  p.setBrush(Qt::NoBrush);
  QPainterPath blades;
  // One open S-curve through the hub, stroked and not filled. With y growing downwards, the left
  // tip lies lower than the right.
  blades.moveTo(centre.x() - span / 2, centre.y() + span * 0.05);
  blades.quadTo(centre.x() - span / 4, centre.y() - span * 0.08, centre.x(), centre.y());
  blades.quadTo(centre.x() + span / 4, centre.y() + span * 0.08, centre.x() + span / 2,
                centre.y() - span * 0.05);
  p.drawPath(blades);
}

}  // namespace

QPixmap splashPicture() {
  QPixmap pixmap(544, 214);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 214);
  sky.setColorAt(0, QColor(18, 52, 96));
  sky.setColorAt(1, QColor(70, 130, 180));
  p.fillRect(pixmap.rect(), sky);
  // The bundle and its fans along the lower part of the picture.
  p.fillRect(QRectF(24, 150, 496, 34), QColor(210, 220, 230, 60));
  drawTubeBundle(p, QRectF(28, 152, 488, 30), 2, 40, QColor(230, 236, 242));
  for (int i = 0; i < 4; ++i)
    drawFan(p, QPointF(92 + i * 120, 198), 90, QColor(255, 200, 80));
  // Warm air leaving the top of the bundle.
  p.setPen(QPen(QColor(255, 170, 90, 160), 2));
  for (int i = 0; i < 12; ++i) {
    QPainterPath wave;
    const double x = 40 + i * 40;
    wave.moveTo(x, 145);
    wave.cubicTo(x - 8, 130, x + 8, 118, x, 104);
    p.drawPath(wave);
  }
  return pixmap;
}

QPixmap logoPicture() {
  QPixmap pixmap(90, 33);
  // A new pixmap's pixels are undefined, so the background is filled before painting.
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(18, 52, 96));
  p.drawRoundedRect(QRectF(1, 1, 31, 31), 5, 5);
  p.setBrush(QColor(255, 200, 80));
  p.drawEllipse(QPointF(16.5, 16.5), 8, 8);
  p.setPen(QColor(18, 52, 96));
  QFont font("DejaVu Sans");
  // A size in pixels keeps the text fitted to its box whatever the screen's resolution.
  font.setPixelSize(14);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(36, 0, 54, 33), Qt::AlignVCenter | Qt::AlignLeft, "Velra");
  return pixmap;
}

QPixmap programPicture() {
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(18, 52, 96), 2));
  p.setBrush(QColor(225, 232, 240));
  p.drawRect(QRectF(4, 10, 56, 26));
  drawTubeBundle(p, QRectF(6, 12, 52, 22), 2, 7, QColor(18, 52, 96));
  drawFan(p, QPointF(32, 48), 40, QColor(200, 120, 20));
  return pixmap;
}

QPixmap aboutPicture1() {
  QPixmap pixmap(120, 6);
  QPainter p(&pixmap);
  QLinearGradient band(0, 0, 120, 0);
  band.setColorAt(0, QColor(18, 52, 96));
  band.setColorAt(1, QColor(255, 200, 80));
  p.fillRect(pixmap.rect(), band);
  return pixmap;
}

QPixmap aboutPicture2() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A span of 28 ends 2 pixels from either side.
  drawFan(p, QPointF(16, 16), 28, QColor(18, 52, 96));
  return pixmap;
}

}  // namespace keld::app::shellforms
