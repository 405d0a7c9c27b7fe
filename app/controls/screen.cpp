/*
 * Measures the primary screen in twips and converts between twips and pixels, and sets the mouse
 * pointer. While the fixed twips per pixel is not zero, gFixed answers each size and conversion;
 * otherwise the screen is read afresh on each call. The hourglass pairs one busy object with one
 * Qt override cursor.
 */
#include "app/controls/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <memory>

#include "platform/ui.h"

namespace keld::app::controls {

namespace {

struct Fixed {
  int width = 0, height = 0, twipsPerPixel = 0;
};
Fixed gFixed;
std::unique_ptr<platform::BusyPointer> gBusy;

int primaryTwipsPerPixel(bool x) {
  QScreen* s = QGuiApplication::primaryScreen();
  double dpi = s ? (x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
  // Written as a negated test so that NaN falls back to 96 as well. At 96 dpi the result is 1440 /
  // 96 = 15, at 144 dpi it is 10.
  if (!(dpi > 1.0)) dpi = 96.0;
  return std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
}

int roundDiv(int twips, int perPixel) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / perPixel));
}

}  // namespace

int Screen::TwipsPerPixelX() {
  return gFixed.twipsPerPixel ? gFixed.twipsPerPixel : primaryTwipsPerPixel(true);
}
int Screen::TwipsPerPixelY() {
  return gFixed.twipsPerPixel ? gFixed.twipsPerPixel : primaryTwipsPerPixel(false);
}

int Screen::Width() {
  if (gFixed.twipsPerPixel) return gFixed.width * gFixed.twipsPerPixel;
  QScreen* s = QGuiApplication::primaryScreen();
  return (s ? s->geometry().width() : 0) * TwipsPerPixelX();
}

int Screen::Height() {
  if (gFixed.twipsPerPixel) return gFixed.height * gFixed.twipsPerPixel;
  QScreen* s = QGuiApplication::primaryScreen();
  return (s ? s->geometry().height() : 0) * TwipsPerPixelY();
}

void Screen::fix(int widthPixels, int heightPixels, int twipsPerPixel) {
  gFixed = {widthPixels, heightPixels, twipsPerPixel};
}

int Screen::MousePointer() { return gBusy ? vbHourglass : vbDefault; }

void Screen::MousePointer(int pointer) {
  bool busy = pointer == vbHourglass;
  // Qt stacks override cursors, so a second hourglass must not push another: one restore has to be
  // enough.
  if (busy == static_cast<bool>(gBusy)) return;
  if (busy) {
    gBusy = std::make_unique<platform::BusyPointer>();
    if (qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    gBusy.reset();
    if (qApp) QApplication::restoreOverrideCursor();
  }
}

int Screen::toPixelsX(int twips) { return roundDiv(twips, TwipsPerPixelX()); }
int Screen::toPixelsY(int twips) { return roundDiv(twips, TwipsPerPixelY()); }

}  // namespace keld::app::controls
