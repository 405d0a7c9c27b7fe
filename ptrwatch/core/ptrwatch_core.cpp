#include "ptrwatch/core/ptrwatch_core.h"

#include <utility>

namespace keld::ptrwatch {

namespace {

// The point's coordinate as the zone tests take it: the low 16 bits of the
// event's value, with their sign.
int16_t low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }

}  // namespace

int32_t arrowMessage(uint32_t keyCode) {
  switch (keyCode) {
    case 39:   // right arrow
    case 102:  // numeric pad 6
      return kArrowRight;
    case 37:   // left arrow
    case 100:  // numeric pad 4
      return kArrowLeft;
    case 38:   // up arrow
    case 104:  // numeric pad 8
      return kArrowUp;
    case 40:  // down arrow
    case 98:  // numeric pad 2
      return kArrowDown;
    default:
      return 0;
  }
}

Watch::Watch(Sender send, ModifierQuery ctrlOrAltHeld)
    : send_(std::move(send)), ctrlOrAltHeld_(std::move(ctrlOrAltHeld)) {}

int32_t Watch::setHandleAndScreenRes(unsigned long window, int16_t screenWidth, int16_t screenHeight) {
  state_.target = window;
  state_.screenWidth = screenWidth;
  state_.screenHeight = screenHeight;
  return 1;
}

// The arithmetic of both tests is done in 64 bits, so that a rectangle near
// the 32-bit limits cannot overflow; within 32 bits the results are the same.
bool Watch::isInEdgeZone(int16_t x16, int16_t y16) const {
  const int64_t x = x16, y = y16;
  const int64_t l = state_.left, t = state_.top, w = state_.width, h = state_.height;
  const int64_t sw = state_.screenWidth, sh = state_.screenHeight;
  if (l == 0) {
    if (x >= 0 && x <= 20 && y >= t && y <= t + h) return true;
  } else if (l == sw - w) {
    if (sw - x <= 5 && y >= t && y <= t + h) return true;
  }
  if (t == 0) {
    if (y >= 0 && y <= 20 && x >= l && x <= l + w) return true;
  } else if (sh - h - t < 45) {
    if (sh - y <= 30 && x >= l && x <= l + w) return true;
  }
  return false;
}

bool Watch::isOutsideBoundingRect(int16_t x16, int16_t y16) const {
  const int64_t x = x16, y = y16;
  const int64_t l = state_.left, t = state_.top, w = state_.width, h = state_.height;
  if (x < l - 20 || x > l + w + 20 || y < t - 20) return true;
  const int64_t margin = t > 400 ? 80 : 20;
  return y > t + h + margin;
}

void Watch::send(int32_t message) const {
  if (isRealTarget(state_.target) && send_) send_(state_.target, message);
}

void Watch::setCurrentBoundingRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  state_.left = left;
  state_.top = top;
  state_.width = width;
  state_.height = height;
  state_.rectChanged = true;
  if (state_.lastX == -1) return;
  const int16_t x = low16(state_.lastX), y = low16(state_.lastY);
  if (state_.inside) {
    if (isOutsideBoundingRect(x, y)) {
      send(kPointerOut);
      state_.inside = false;
    }
  } else if (isInEdgeZone(x, y)) {
    send(kPointerAtEdge);
    state_.inside = true;
  }
}

void Watch::pointerEvent(int32_t x32, int32_t y32) {
  const int16_t x = low16(x32), y = low16(y32);
  if (state_.rectChanged) {
    state_.rectChanged = false;
    if (isOutsideBoundingRect(x, y)) {
      state_.inside = false;
      send(kPointerOut);
    } else {
      state_.inside = true;
      send(kPointerAtEdge);
    }
  }
  // Two tests in turn: a point both outside and in a strip (right of the
  // screen edge, say) sends 1066 and then 1067.
  if (state_.inside && isOutsideBoundingRect(x, y)) {
    state_.inside = false;
    send(kPointerOut);
  }
  if (!state_.inside && isInEdgeZone(x, y)) {
    state_.inside = true;
    send(kPointerAtEdge);
  }
  state_.lastX = x32;
  state_.lastY = y32;
}

void Watch::keyEvent(uint32_t keyCode) {
  const int32_t message = arrowMessage(keyCode);
  if (message == 0) return;
  if (ctrlOrAltHeld_ && ctrlOrAltHeld_()) send(message);
}

}  // namespace keld::ptrwatch
