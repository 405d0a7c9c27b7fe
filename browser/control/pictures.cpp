/*
 * Paints the control's icons in code, so no image files are needed. A list of keys goes to the
 * ImageList constructor, which passes each key to picture(); that sets up a transparent 16 x 16
 * pixmap and lets draw() pick the shapes for the key. The small helpers share one QPainter and
 * leave their pen and brush set on it, so a branch of draw() sets its own before drawing further
 * shapes. The finished icons are kept in a map and handed out by key.
 */
#include "browser/control/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace keld::browser {

namespace {

const QColor kGreen(0, 128, 0), kRed(200, 0, 0), kGrey(128, 128, 128), kBlue(0, 70, 160),
    kPaper(255, 255, 255), kInk(40, 40, 40), kYellow(230, 190, 40);

// The points are in canvas pixels, so the mark fits inside box() and page(). drawPolyline strokes
// without filling, so a paper brush left by either of them does not show.
void tick(QPainter& p, const QColor& c) {
  p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
}

void cross(QPainter& p, const QColor& c) {
  p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4, 4), QPointF(12, 12));
  p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

// The half-pixel offset puts the 1-pixel pen exactly on pixel rows: the edge at 1.5 covers 1 to 2.
// On whole coordinates antialiasing would blur it over two rows.
void box(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void page(QPainter& p, bool lines) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(3.5, 1.5, 9, 13));
  if (!lines) return;
  p.setPen(QPen(kBlue, 1));
  for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
}

// The shape points right around the origin; y grows downwards, so positive angles turn clockwise:
// 0 is right, 180 left, -90 up. save() and restore() keep the moved origin from reaching later
// shapes.
void arrow(QPainter& p, const QColor& c, double angleDegrees) {
  p.save();
  p.translate(8, 8);
  p.rotate(angleDegrees);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF({QPointF(6, 0), QPointF(0, -6), QPointF(0, -2.5), QPointF(-6, -2.5),
                           QPointF(-6, 2.5), QPointF(0, 2.5), QPointF(0, 6)}));
  p.restore();
}

void triangle(QPainter& p, const QColor& c, bool down) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  if (down)
    p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)}));
  else
    p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 4)}));
}

void text(QPainter& p, const QColor& c, const QString& s) {
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, s);
}

// An unknown key draws nothing and reports nothing: its icon comes out fully transparent, yet the
// list still holds it. A new key therefore needs a branch here as well as an entry in a key list.
void draw(QPainter& p, const std::string& key) {
  if (key == "Checked") {
    box(p);
    tick(p, kGreen);
  } else if (key == "SomeChecked") {
    box(p);
    p.fillRect(QRectF(4, 4, 8, 8), QColor(150, 200, 150));
  } else if (key == "UnChecked") {
    box(p);
  } else if (key == "Nothing") {
    // No status: an empty picture keeps the captions in line.
  } else if (key == "Error") {
    box(p);
    cross(p, kRed);
  } else if (key == "Match") {
    p.setPen(QPen(kGreen, 2));
    p.drawLine(QPointF(3, 6), QPointF(13, 6));
    p.drawLine(QPointF(3, 10), QPointF(13, 10));
  } else if (key == "Unmatch") {
    p.setPen(QPen(kRed, 2));
    p.drawLine(QPointF(3, 6), QPointF(13, 6));
    p.drawLine(QPointF(3, 10), QPointF(13, 10));
    p.drawLine(QPointF(11, 2), QPointF(5, 14));
  } else if (key == "Results") {
    page(p, true);
  } else if (key == "NoResults") {
    page(p, false);
    p.setPen(QPen(kGrey, 1.5));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
  } else if (key == "InputComplete") {
    page(p, false);
    tick(p, kGreen);
  } else if (key == "InputIncomplete") {
    page(p, false);
    // The round cap makes the single point below a dot as wide as the stroke, which completes an
    // exclamation mark.
    p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4), QPointF(8, 9));
    p.drawPoint(QPointF(8, 12.5));
  } else if (key == "UpOneLevel") {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(1.5, 5.5, 13, 9));
    arrow(p, kBlue, -90);
  } else if (key == "HideFolderList") {
    box(p);
    p.fillRect(QRectF(2, 2, 5, 12), QColor(200, 215, 240));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(7.5, 2), QPointF(7.5, 14));
  } else if (key == "GoBack") {
    arrow(p, kGreen, 180);
  } else if (key == "GoForward") {
    arrow(p, kGreen, 0);
  } else if (key == "PreviousForm") {
    triangle(p, kBlue, false);
  } else if (key == "NextForm") {
    triangle(p, kBlue, true);
  } else if (key == "Next") {
    arrow(p, kBlue, 0);
    // arrow() has restored the painter, so the dot's coordinates count from the canvas corner
    // again, not from the centre.
    p.setBrush(kRed);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 10, 5, 5));
  } else if (key == "EnableNumericalConversionOld") {
    text(p, kGrey, "1.2");
  } else if (key == "EnableNumericalConversion") {
    text(p, kBlue, "1.2");
  } else if (key == "DisableRun" || key == "EnableRun") {
    p.setPen(Qt::NoPen);
    p.setBrush(key == "EnableRun" ? kGreen : kGrey);
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)}));
  } else if (key == "RunMenu") {
    triangle(p, kInk, true);
  }
}

QIcon picture(const std::string& key) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content, so it is cleared before painting.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p, key);
  // Painting must have ended before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace

// keys_ keeps the given order and any duplicates, while the map holds one icon per key.
ImageList::ImageList(const std::vector<std::string>& keys) : keys_(keys) {
  for (const std::string& k : keys_) icons_[k] = picture(k);
}

QIcon ImageList::Item(const std::string& key) const {
  // Looks up with find, since operator[] would add an empty icon for an unknown key.
  const auto at = icons_.find(key);
  return at == icons_.end() ? QIcon() : at->second;
}

const std::vector<std::string>& nodePictureKeys() {
  static const std::vector<std::string> keys = {"Checked", "SomeChecked", "UnChecked", "Nothing",
                                                "Error"};
  return keys;
}

const std::vector<std::string>& statusPictureKeys() {
  static const std::vector<std::string> keys = {"Match",     "Unmatch",       "Results",
                                                "NoResults", "InputComplete", "InputIncomplete"};
  return keys;
}

const std::vector<std::string>& toolbarPictureKeys() {
  static const std::vector<std::string> keys = {
      "UpOneLevel",  "HideFolderList", "GoBack",     "GoForward",
      "PreviousForm", "NextForm",      "Next",       "EnableNumericalConversionOld",
      "DisableRun",  "RunMenu",        "EnableRun",  "EnableNumericalConversion"};
  return keys;
}

}  // namespace keld::browser
