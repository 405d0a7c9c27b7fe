/*
 * Shows either a picture through QLabel or a drawing kept in image_, and reports the mouse in the
 * box's own scale. The first drawing call, Cls or canvas sets drawing_, and from then on
 * paintEvent copies image_ instead of letting the label paint. Drawing methods bring the image to
 * the box's size, convert their points with toPixels, paint, move the current point and ask for a
 * repaint. Mouse events go the other way, through fromPixels. Both conversions rest on
 * unitsPerPixelX and unitsPerPixelY, which depend on the scale mode and, in the user scale, on the
 * box's present size.
 */
#include "app/controls/picture_box.h"

#include "app/controls/fonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/controls/keys.h"
#include "app/controls/shape.h"

namespace keld::app::controls {

namespace {

// Buttons combine as bits: left and right held together give 3. A press or release passes the one
// button that changed, a move all those held.
int vbButton(Qt::MouseButtons buttons) {
  int b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : Control<QLabel>(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Without tracking, Qt sends move events only while a button is held down.
  setMouseTracking(true);
}

void PictureBox::Picture(const QPixmap& picture) {
  picture_ = picture;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
  showPicture();
}

void PictureBox::AutoSize(bool value) {
  autoSize_ = value;
  if (autoSize_ && !picture_.isNull()) resize(picture_.size());
  showPicture();
}

// Scaling starts from the kept original each time, so repeated resizes do not add up their losses.
void PictureBox::showPicture() {
  if (picture_.isNull()) return clear();
  setPixmap(autoSize_ ? picture_
                      : picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PictureBox::ScaleMode(int mode) {
  // The extent must be read before scaleMode_ changes, because ScaleWidth and ScaleHeight would
  // then return the stored user values. At 15 twips per pixel, a box 200 pixels wide goes from
  // twips to a user width of 3000, and its drawing coordinates keep their meaning.
  if (mode == vbUser && scaleMode_ != vbUser) {
    // The user scale starts as the scale the box had.
    const float w = ScaleWidth(), h = ScaleHeight();
    left_ = 0;
    top_ = 0;
    width_ = w;
    height_ = h;
  }
  scaleMode_ = mode;
  if (mode != vbUser) left_ = top_ = 0;
}

// The user scale stretches with the box: a ScaleWidth of 100 is 0.5 units per pixel at 200 pixels
// and 0.25 at 400. The fixed modes go through twips, 1440 to the inch, so their factor does not
// depend on the box's size.
double PictureBox::unitsPerPixelX() const {
  switch (scaleMode_) {
    case vbUser: {
      const int w = std::max(1, width());
      return static_cast<double>(width_) / w;
    }
    case vbPixels:
      return 1.0;
    case vbInches:
      return Screen::TwipsPerPixelX() / 1440.0;
    case vbMillimeters:
      return Screen::TwipsPerPixelX() * 25.4 / 1440.0;
    default:
      return Screen::TwipsPerPixelX();
  }
}

double PictureBox::unitsPerPixelY() const {
  switch (scaleMode_) {
    case vbUser: {
      const int h = std::max(1, height());
      return static_cast<double>(height_) / h;
    }
    case vbPixels:
      return 1.0;
    case vbInches:
      return Screen::TwipsPerPixelY() / 1440.0;
    case vbMillimeters:
      return Screen::TwipsPerPixelY() * 25.4 / 1440.0;
    default:
      return Screen::TwipsPerPixelY();
  }
}

float PictureBox::ScaleWidth() const {
  if (scaleMode_ == vbUser) return width_;
  return static_cast<float>(unitsPerPixelX() * width());
}

float PictureBox::ScaleHeight() const {
  if (scaleMode_ == vbUser) return height_;
  return static_cast<float>(unitsPerPixelY() * height());
}

// Setting one edge or extent switches to the user scale first, which keeps the other three values
// at what the box showed before.
void PictureBox::ScaleLeft(float v) {
  ScaleMode(vbUser);
  left_ = v;
}
void PictureBox::ScaleTop(float v) {
  ScaleMode(vbUser);
  top_ = v;
}
void PictureBox::ScaleWidth(float v) {
  ScaleMode(vbUser);
  width_ = v;
}
void PictureBox::ScaleHeight(float v) {
  ScaleMode(vbUser);
  height_ = v;
}

// Extents keep their sign. Scale(0, 100, 200, 0) gives width 200 and height -100, so y grows
// upward. In a box of 400 by 200 pixels the factors are 0.5 and -0.5, and toPixels puts the point
// (50, 75) at pixel (100, 50).
void PictureBox::Scale(float x1, float y1, float x2, float y2) {
  scaleMode_ = vbUser;
  left_ = x1;
  top_ = y1;
  width_ = x2 - x1;
  height_ = y2 - y1;
}

QPointF PictureBox::toPixels(float x, float y) const {
  const double ux = unitsPerPixelX(), uy = unitsPerPixelY();
  // A user extent of 0 makes the factor 0; the point then falls on pixel 0 instead of dividing by
  // zero.
  return {ux != 0 ? (x - left_) / ux : 0.0, uy != 0 ? (y - top_) / uy : 0.0};
}

QPointF PictureBox::fromPixels(const QPointF& p) const {
  return {left_ + p.x() * unitsPerPixelX(), top_ + p.y() * unitsPerPixelY()};
}

// Keeps the image exactly as large as the box, at least 1 by 1. Old content stays at the upper
// left: growing adds back colour at the right and bottom, shrinking cuts the drawing off for good.
void PictureBox::ensureImage() {
  const QSize size(std::max(1, width()), std::max(1, height()));
  if (image_.size() == size) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(colourOf(backColour_));
  if (!image_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
  }
  image_ = grown;
}

// A new back colour wipes the drawing and the picture, and moves the current point to the scale's
// origin.
void PictureBox::BackColor(std::uint32_t colour) {
  backColour_ = colour;
  Cls();
}

QImage& PictureBox::canvas() {
  // The caller paints out of this class's sight, so the switch to showing the image is made here
  // in advance.
  drawing_ = true;
  ensureImage();
  return image_;
}

void PictureBox::Cls() {
  picture_ = QPixmap();
  clear();
  drawing_ = true;
  ensureImage();
  image_.fill(colourOf(backColour_));
  currentX_ = left_;
  currentY_ = top_;
  update();
}

QPen PictureBox::pen(std::uint32_t colour) const {
  QPen p(colourOf(colour));
  p.setWidth(drawWidth_);
  p.setStyle(drawStyle_ == 1 ? Qt::DashLine : drawStyle_ == 2 ? Qt::DotLine : Qt::SolidLine);
  return p;
}

QBrush PictureBox::brush() const {
  switch (fillStyle_) {
    case 0:
      return QBrush(colourOf(fillColour_));
    case 4:
      return QBrush(colourOf(fillColour_), Qt::BDiagPattern);
    case 5:
      return QBrush(colourOf(fillColour_), Qt::FDiagPattern);
    default:
      return Qt::NoBrush;
  }
}

void PictureBox::Line(float x1, float y1, float x2, float y2, std::uint32_t colour) {
  drawing_ = true;
  ensureImage();
  QPainter p(&image_);
  p.setPen(pen(colour));
  p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
  currentX_ = x2;
  currentY_ = y2;
  update();
}

void PictureBox::Box(float x1, float y1, float x2, float y2, std::uint32_t colour, bool filled) {
  drawing_ = true;
  ensureImage();
  QPainter p(&image_);
  // With a negative scale height the first corner can lie below the second; normalizing gives a
  // rectangle of positive size.
  const QRectF r = QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized();
  // The outline runs along the box's pixels, as the inside does.
  const QRectF outline = r.adjusted(0, 0, -1, -1);
  if (filled) {
    p.fillRect(r, colourOf(colour));
  } else {
    // The inside is filled without a pen and the outline drawn afterwards, so the fill does not
    // cover it. A one-pixel outline of a box 100 pixels wide from 0 runs over pixels 0 to 99;
    // without the adjustment its right side would fall on pixel 100.
    p.setPen(Qt::NoPen);
    p.setBrush(brush());
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(colour));
    p.drawRect(outline);
  }
  currentX_ = x2;
  currentY_ = y2;
  update();
}

void PictureBox::Circle(float x, float y, float radius, std::uint32_t colour) {
  drawing_ = true;
  ensureImage();
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPointF c = toPixels(x, y);
  // The radius is measured on the x scale alone, so the figure stays round in pixels even when the
  // y scale differs. fabs keeps it positive when x runs leftward.
  const double ux = std::fabs(unitsPerPixelX());
  const double r = ux != 0 ? radius / ux : 0;
  p.setPen(pen(colour));
  p.setBrush(brush());
  p.drawEllipse(c, r, r);
  currentX_ = x;
  currentY_ = y;
  update();
}

void PictureBox::Print(const std::string& text) {
  drawing_ = true;
  ensureImage();
  QPainter p(&image_);
  p.setFont(font());
  p.setPen(colourOf(foreColour_));
  const QPointF at = toPixels(currentX_, currentY_);
  const QString t = QString::fromStdString(text);
  // drawText takes the baseline, while the current point is the text's top; the ascent makes up
  // the difference.
  p.drawText(QPointF(at.x(), at.y() + QFontMetricsF(font()).ascent()), t);
  // Only y advances, so the next Print starts below at the same x. In a scale with y upward
  // TextHeight is negative, which still moves down the box.
  currentY_ += TextHeight(text);
  update();
}

float PictureBox::TextWidth(const std::string& text) const {
  return static_cast<float>(QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(text)) *
                            unitsPerPixelX());
}

float PictureBox::TextHeight(const std::string&) const {
  return static_cast<float>(QFontMetricsF(font()).height() * unitsPerPixelY());
}

// Returns the name as it was set, even if mappedFont chose another installed family.
std::string PictureBox::FontName() const {
  return fontName_.empty() ? font().family().toStdString() : fontName_;
}
void PictureBox::FontName(const std::string& name) {
  QFont f = mappedFont(name, font().pointSizeF(), font().bold());
  fontName_ = name;
  setFont(f);
}
float PictureBox::FontSize() const { return static_cast<float>(font().pointSizeF()); }
void PictureBox::FontSize(float points) {
  QFont f = font();
  // A size of 0 or less leaves the present size in place.
  if (points > 0) f.setPointSizeF(points);
  setFont(f);
}
bool PictureBox::FontBold() const { return font().bold(); }
void PictureBox::FontBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

void PictureBox::MousePointer(int pointer) {
  pointer_ = pointer;
  switch (pointer) {
    case vbCrosshair:
      setCursor(Qt::CrossCursor);
      break;
    case vbSizeWE:
      setCursor(Qt::SizeHorCursor);
      break;
    case vbHourglass:
      setCursor(Qt::WaitCursor);
      break;
    default:
      unsetCursor();
      break;
  }
}

void PictureBox::paintEvent(QPaintEvent* event) {
  if (!drawing_) return Control<QLabel>::paintEvent(event);
  ensureImage();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  Control<QLabel>::resizeEvent(event);
  if (!autoSize_) showPicture();
  if (drawing_) ensureImage();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  Control<QLabel>::mousePressEvent(event);
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  const QPointF at = fromPixels(event->position());
  emit MouseDown(vbButton(event->button()), vbShiftState(event->modifiers()),
                 static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  Control<QLabel>::mouseMoveEvent(event);
  const QPointF at = fromPixels(event->position());
  emit MouseMove(vbButton(event->buttons()), vbShiftState(event->modifiers()),
                 static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = fromPixels(event->position());
  emit MouseUp(vbButton(event->button()), vbShiftState(event->modifiers()),
               static_cast<float>(at.x()), static_cast<float>(at.y()));
  Control<QLabel>::mouseReleaseEvent(event);
  // Click follows MouseUp, and only when the left button is released inside the box; dragging out
  // before the release cancels it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  Control<QLabel>::mouseDoubleClickEvent(event);
  emit DblClick();
}

}  // namespace keld::app::controls
