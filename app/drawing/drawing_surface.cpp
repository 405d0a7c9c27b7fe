#include "app/drawing/drawing_surface.h"

namespace keld::app::drawing {

void DisplayList::setScale(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void DisplayList::cls() {
  items_.clear();
  ++clears_;
}

void DisplayList::add(Primitive::Kind kind, float x1, float y1, float x2, float y2,
                      Colour colour) {
  Primitive p;
  p.kind = kind;
  p.x1 = x1;
  p.y1 = y1;
  p.x2 = x2;
  p.y2 = y2;
  p.colour = colour;
  p.fillStyle = fillStyle_;
  p.fillColour = fillColour_;
  p.drawStyle = drawStyle_;
  items_.push_back(p);
}

void DisplayList::line(float x1, float y1, float x2, float y2, Colour colour) {
  add(Primitive::kLine, x1, y1, x2, y2, colour);
}
void DisplayList::box(float x1, float y1, float x2, float y2, Colour colour) {
  add(Primitive::kBox, x1, y1, x2, y2, colour);
}
void DisplayList::filledBox(float x1, float y1, float x2, float y2, Colour colour) {
  add(Primitive::kFilledBox, x1, y1, x2, y2, colour);
}
void DisplayList::circle(float x, float y, float radius, Colour colour) {
  add(Primitive::kCircle, x, y, radius, 0, colour);
}

}  // namespace keld::app::drawing
