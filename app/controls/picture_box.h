#pragma once
// A picture box, placed in twips like every control. It shows a Picture,
// scaled to its size when AutoSize is off and taking the picture's size when
// it is on; and it is a drawing area with a scale of its own. The scale is ScaleMode 0 (user: ScaleLeft, ScaleTop,
// ScaleWidth, ScaleHeight, a negative height turning y up), 1 twips, 3
// pixels, 5 inches or 6 millimetres. What is drawn (Line as a line, a box or
// a box filled in the line colour; Circle; Print at CurrentX/Y) goes into a
// persistent image that the box shows (over its picture) and repaints from,
// whatever AutoRedraw says; Cls clears the picture and the drawing to the
// back colour. Boxes and circles are
// filled by FillStyle (0 solid, 1 transparent, 4 upward and 5 downward
// diagonal hatches) in FillColor, outlined by DrawStyle (0 solid, 1 dash,
// 2 dot) and DrawWidth. Colours are 0xBBGGRR. The mouse events carry the
// button (1 left, 2 right, 4 middle), the shift state and the point in the
// scale; KeyDown the key code and the shift state. The box takes the focus on
// a press when its focus policy lets it (a drawing that takes keys sets
// Qt::StrongFocus).

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "app/controls/control_base.h"
#include "app/controls/screen.h"

namespace keld::app::controls {

inline constexpr int vbUser = 0;
inline constexpr int vbTwips = 1;
inline constexpr int vbPixels = 3;
inline constexpr int vbInches = 5;
inline constexpr int vbMillimeters = 6;

// Pointers beside those of Screen (vbDefault, vbHourglass).
inline constexpr int vbCrosshair = 2;
inline constexpr int vbSizeWE = 9;

class PictureBox : public Control<QLabel> {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // The picture shown.
  void Picture(const QPixmap& picture);
  QPixmap Picture() const { return picture_; }
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool value);

  // The scale.
  int ScaleMode() const { return scaleMode_; }
  void ScaleMode(int mode);
  float ScaleLeft() const { return left_; }
  float ScaleTop() const { return top_; }
  float ScaleWidth() const;
  float ScaleHeight() const;
  void ScaleLeft(float v);
  void ScaleTop(float v);
  void ScaleWidth(float v);
  void ScaleHeight(float v);
  // Scale(x1, y1, x2, y2): the upper-left corner and the lower-right corner.
  void Scale(float x1, float y1, float x2, float y2);

  // Drawing.
  void Cls();
  void Line(float x1, float y1, float x2, float y2, std::uint32_t colour);
  void Box(float x1, float y1, float x2, float y2, std::uint32_t colour, bool filled);
  void Circle(float x, float y, float radius, std::uint32_t colour);
  void Print(const std::string& text);
  float TextWidth(const std::string& text) const;
  float TextHeight(const std::string& text) const;
  void Refresh() { update(); }

  int FillStyle() const { return fillStyle_; }
  void FillStyle(int style) { fillStyle_ = style; }
  std::uint32_t FillColor() const { return fillColour_; }
  void FillColor(std::uint32_t colour) { fillColour_ = colour; }
  int DrawStyle() const { return drawStyle_; }
  void DrawStyle(int style) { drawStyle_ = style; }
  int DrawWidth() const { return drawWidth_; }
  void DrawWidth(int width) { drawWidth_ = std::max(1, width); }
  std::uint32_t ForeColor() const { return foreColour_; }
  void ForeColor(std::uint32_t colour) { foreColour_ = colour; }
  std::uint32_t BackColor() const { return backColour_; }
  void BackColor(std::uint32_t colour);
  bool AutoRedraw() const { return autoRedraw_; }
  void AutoRedraw(bool on) { autoRedraw_ = on; }
  float CurrentX() const { return currentX_; }
  float CurrentY() const { return currentY_; }
  void CurrentX(float v) { currentX_ = v; }
  void CurrentY(float v) { currentY_ = v; }
  std::string FontName() const;
  void FontName(const std::string& name);
  float FontSize() const;
  void FontSize(float points);
  bool FontBold() const;
  void FontBold(bool bold);
  int MousePointer() const { return pointer_; }
  void MousePointer(int pointer);

  // The picture drawn so far, in pixels.
  const QImage& image() const { return image_; }
  // The persistent image to paint into directly (a device context's
  // drawing), as large as the box; call Refresh after painting.
  QImage& canvas();
  // A point of the scale in pixels of the box, and back.
  QPointF toPixels(float x, float y) const;
  QPointF fromPixels(const QPointF& pixels) const;

 signals:
  void MouseDown(int Button, int Shift, float X, float Y);
  void MouseMove(int Button, int Shift, float X, float Y);
  void MouseUp(int Button, int Shift, float X, float Y);
  void Click();
  void DblClick();
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int& Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int& Shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void relayGotFocus() override { emit GotFocus(); }
  void relayLostFocus() override { emit LostFocus(); }
  void relayKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
  void relayKeyPress(int& a) override { emit KeyPress(a); }
  void relayKeyUp(int& k, int& s) override { emit KeyUp(k, s); }

 private:
  // Units of the scale mode per pixel (user mode: from the user scale).
  double unitsPerPixelX() const;
  double unitsPerPixelY() const;
  void ensureImage();
  void showPicture();
  QPen pen(std::uint32_t colour) const;
  QBrush brush() const;

  int scaleMode_ = vbTwips;
  float left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // the user scale
  int fillStyle_ = 1, drawStyle_ = 0, drawWidth_ = 1, pointer_ = vbDefault;
  std::uint32_t fillColour_ = 0, foreColour_ = 0, backColour_ = 0xFFFFFF;
  bool autoRedraw_ = false;
  float currentX_ = 0, currentY_ = 0;
  QImage image_;
  bool drawing_ = false;  // something was drawn or cleared: the image is shown
  QPixmap picture_;
  bool autoSize_ = false;
  std::string fontName_;  // as set; drawn in its installed family (fonts.h)
};

}  // namespace keld::app::controls
