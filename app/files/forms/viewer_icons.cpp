#include "app/files/forms/viewer_icons.h"

#include <QPainter>
#include <QPixmap>

namespace keld::app::textoutput {

namespace {

// A sheet of paper with a folded corner and lines of text, and a coloured
// band that tells the kinds apart.
QPixmap sheet(const QColor& band, int lines, bool wide) {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon page({QPoint(5, 2), QPoint(21, 2), QPoint(27, 8), QPoint(27, 29), QPoint(5, 29)});
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(Qt::white);
  g.drawPolygon(page);
  g.drawLine(21, 2, 21, 8);
  g.drawLine(21, 8, 27, 8);
  g.fillRect(6, 24, 21, 5, band);
  g.setPen(QPen(QColor(60, 60, 60), 1));
  for (int i = 0; i < lines; ++i) {
    const int y = 6 + 3 * i;
    g.drawLine(8, y, (wide || y > 9) ? 24 : 19, y);
  }
  return p;
}

}  // namespace

QIcon viewerIcon(int resource) {
  switch (resource) {
  case 403: return QIcon(sheet(QColor(0, 96, 192), 6, true));     // lineprinter listing
  case 404: return QIcon(sheet(QColor(0, 144, 64), 5, false));    // 80-column output
  case 405: return QIcon(sheet(QColor(192, 96, 0), 4, true));     // physical properties
  case 406: return QIcon(sheet(QColor(128, 0, 128), 3, false));   // input and run files
  default: return {};
  }
}

}  // namespace keld::app::textoutput
