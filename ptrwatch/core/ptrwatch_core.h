#pragma once
// The pointer and key watch of the PtrWatch library, without any window
// system: the state, the two zone tests and the rules that decide which
// message goes to the target window. The library wraps one instance in its
// exports and hands it an X11 sender; the tests hand it a recording one.

#include <cstdint>
#include <functional>

namespace keld::ptrwatch {

// The messages sent to the target window (the first private number, 1024,
// plus an offset; 1068 is not used).
enum Message : int32_t {
  kPointerOut = 1066,
  kPointerAtEdge = 1067,
  kArrowRight = 1069,
  kArrowLeft = 1070,
  kArrowUp = 1071,
  kArrowDown = 1072,
};

// Window ids that are no window: X11 reads 0 as the window under the pointer
// (another program's) and 1 as the input focus, so nothing is sent to them.
inline bool isRealTarget(unsigned long window) { return window > 1; }

// The message of a key code with Ctrl or Alt held, or 0 for any other key.
int32_t arrowMessage(uint32_t keyCode);

struct WatchState {
  unsigned long target = 0;
  int16_t screenWidth = 0;
  int16_t screenHeight = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool rectChanged = false;
  bool inside = true;  // the last message, if any, was kPointerAtEdge
  int32_t lastX = -1, lastY = -1;  // lastX -1: no pointer event seen yet
};

class Watch {
 public:
  // Sends one message to the window (called only for a real target).
  using Sender = std::function<void(unsigned long window, int32_t message)>;
  // Whether Ctrl or Alt is held down now (asked only for one of the arrow keys).
  using ModifierQuery = std::function<bool()>;

  Watch(Sender send, ModifierQuery ctrlOrAltHeld);

  // Stores the target and the screen size; always 1.
  int32_t setHandleAndScreenRes(unsigned long window, int16_t screenWidth, int16_t screenHeight);
  // Stores the rectangle and tests the last pointer position against it.
  void setCurrentBoundingRect(int32_t left, int32_t top, int32_t width, int32_t height);
  // One pointer event at screen position x, y (all 32 bits; the zone tests
  // take the low 16 bits with their sign).
  void pointerEvent(int32_t x, int32_t y);
  // One key event (press, repeat or release alike).
  void keyEvent(uint32_t keyCode);

  // True when the point lies in a strip of screen edge along the rectangle.
  bool isInEdgeZone(int16_t x, int16_t y) const;
  // True when the point lies outside the rectangle grown by its margins.
  bool isOutsideBoundingRect(int16_t x, int16_t y) const;

  const WatchState& state() const { return state_; }

 private:
  void send(int32_t message) const;

  WatchState state_;
  Sender send_;
  ModifierQuery ctrlOrAltHeld_;
};

}  // namespace keld::ptrwatch
