#pragma once
// The surface the drawings paint on: a picture with a user scale (left, top,
// width, height; a negative height turns y up), fill and draw styles, and the
// primitives line, box, filled box and circle. The layout window paints
// through it; the Qt picture box is one surface, the display list (a picture
// of our own: the primitives with the styles they were drawn in) another,
// which the tests read and the windows play.

#include <cstdint>
#include <vector>

namespace keld::app::drawing {

// A colour as red + 256 green + 65536 blue.
using Colour = std::uint32_t;
constexpr Colour rgb(int r, int g, int b) {
  return static_cast<Colour>(r) | static_cast<Colour>(g) << 8 | static_cast<Colour>(b) << 16;
}
constexpr Colour kBlack = 0;
constexpr Colour kWhite = rgb(255, 255, 255);

// Fill styles: 0 solid, 1 transparent, 4 upward diagonal (/), 5 downward
// diagonal (\).
enum FillStyle : int { kFillSolid = 0, kFillTransparent = 1, kFillUpward = 4, kFillDownward = 5 };
// Draw styles: 0 solid, 1 dash, 2 dot.
enum DrawStyle : int { kDrawSolid = 0, kDrawDash = 1, kDrawDot = 2 };

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  // The user scale of the surface.
  virtual void setScale(float left, float top, float width, float height) = 0;
  // Clears the picture.
  virtual void cls() = 0;
  virtual void line(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // A box outlined in `colour`, its inside by the fill style and colour.
  virtual void box(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // A box filled in its line colour.
  virtual void filledBox(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // A circle outlined in `colour`, its inside by the fill style and colour.
  virtual void circle(float x, float y, float radius, Colour colour) = 0;
  virtual void setFillStyle(int style) = 0;
  virtual void setFillColour(Colour colour) = 0;
  virtual void setDrawStyle(int style) = 0;
  virtual Colour foreColour() const = 0;
  // Shows what was drawn.
  virtual void refresh() = 0;
};

// One primitive of a display list with the styles it was drawn in.
struct Primitive {
  enum Kind { kLine, kBox, kFilledBox, kCircle };
  Kind kind = kLine;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a circle: centre (x1, y1), radius x2
  Colour colour = 0;
  int fillStyle = kFillSolid;
  Colour fillColour = 0;
  int drawStyle = kDrawSolid;
};

// A recording surface: the picture since the last clear, with its scale.
class DisplayList : public DrawingSurface {
 public:
  void setScale(float left, float top, float width, float height) override;
  void cls() override;
  void line(float x1, float y1, float x2, float y2, Colour colour) override;
  void box(float x1, float y1, float x2, float y2, Colour colour) override;
  void filledBox(float x1, float y1, float x2, float y2, Colour colour) override;
  void circle(float x, float y, float radius, Colour colour) override;
  void setFillStyle(int style) override { fillStyle_ = style; }
  void setFillColour(Colour colour) override { fillColour_ = colour; }
  void setDrawStyle(int style) override { drawStyle_ = style; }
  Colour foreColour() const override { return foreColour_; }
  void refresh() override { ++refreshes_; }

  void setForeColour(Colour colour) { foreColour_ = colour; }
  int fillStyle() const { return fillStyle_; }
  Colour fillColour() const { return fillColour_; }
  int drawStyle() const { return drawStyle_; }

  float scaleLeft() const { return left_; }
  float scaleTop() const { return top_; }
  float scaleWidth() const { return width_; }
  float scaleHeight() const { return height_; }
  const std::vector<Primitive>& items() const { return items_; }
  int clears() const { return clears_; }
  int refreshes() const { return refreshes_; }
  // Drops the recording without counting a clear.
  void forget() { items_.clear(); }

 private:
  void add(Primitive::Kind kind, float x1, float y1, float x2, float y2, Colour colour);
  float left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  int fillStyle_ = kFillTransparent;
  Colour fillColour_ = kBlack;
  int drawStyle_ = kDrawSolid;
  Colour foreColour_ = kBlack;
  std::vector<Primitive> items_;
  int clears_ = 0, refreshes_ = 0;
};

}  // namespace keld::app::drawing
