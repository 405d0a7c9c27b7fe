#pragma once
// The screen as the program's forms measure it: sizes in twips (1440 to the
// inch) and the mouse pointer. One twips-to-pixels rule for the whole
// program: pixels = twips / TwipsPerPixel, rounded to the nearest pixel.
// The values come from the primary screen; tests fix them.

namespace keld::app::controls {

class Screen {
 public:
  // Width and height of the screen, twips.
  static int Width();
  static int Height();
  static int TwipsPerPixelX();
  static int TwipsPerPixelY();
  // Fixes the screen for tests: size in pixels and twips per pixel (0 = the
  // primary screen's own again).
  static void fix(int widthPixels, int heightPixels, int twipsPerPixel);

  // 0 the default pointer, 11 the hourglass (held through the platform's
  // busy pointer, so Qt-free code sees it too).
  static int MousePointer();
  static void MousePointer(int pointer);

  static int toPixelsX(int twips);
  static int toPixelsY(int twips);
  static int toTwipsX(int pixels) { return pixels * TwipsPerPixelX(); }
  static int toTwipsY(int pixels) { return pixels * TwipsPerPixelY(); }
};

inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;

}  // namespace keld::app::controls
