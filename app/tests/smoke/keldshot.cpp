// keldshot: pictures of the whole screen of the X display ($DISPLAY), the
// smoke test's screenshot tool and its waits on the screen.
//   keldshot FILE.png                  writes a picture of the screen
//   keldshot --still FILE.png SECONDS  waits until the screen has stopped
//       changing, then writes its picture
//   keldshot --changed REF.png FILE.png SECONDS  waits until the screen
//       differs from the picture REF.png (a missing one differs from any),
//       then until it has stopped changing, then writes its picture
// The screen has stopped changing when five pictures a tenth of a second
// apart are alike. A text caret's blink (a change of at most 3 pixels' width
// and 40 pixels' height) is no change. A wait that runs out of time writes
// nothing, says what did not happen and exits 3.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QImage grab(QScreen* screen) {
  return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the pictures differ by more than a caret's blink.
bool differ(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return true;
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  const auto width = static_cast<std::size_t>(a.width());
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(p, q, width * sizeof(QRgb)) == 0) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (p[x] == q[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return false;
  return right - left >= 3 || bottom - top >= 40;
}

// Waits until five pictures a tenth of a second apart are alike; the last
// of them, or a null picture when the time runs out.
QImage stillPicture(QScreen* screen, const QElapsedTimer& clock, qint64 limitMs) {
  QImage first = grab(screen);
  int alike = 1;
  while (clock.elapsed() < limitMs) {
    QThread::msleep(100);
    QImage now = grab(screen);
    if (differ(first, now)) {
      first = now;
      alike = 1;
      continue;
    }
    if (++alike == 5) return now;
  }
  return QImage();
}

}  // namespace

int main(int argc, char** argv) {
  const bool still = argc == 4 && std::strcmp(argv[1], "--still") == 0;
  const bool changed = argc == 5 && std::strcmp(argv[1], "--changed") == 0;
  if (argc != 2 && !still && !changed) {
    std::fprintf(stderr,
                 "usage: keldshot FILE.png | --still FILE.png SECONDS | "
                 "--changed REF.png FILE.png SECONDS\n");
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  QGuiApplication application(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    std::fprintf(stderr, "keldshot: no screen\n");
    return 1;
  }
  const char* file = argv[argc == 2 ? 1 : argc - 2];
  QImage picture;
  if (argc == 2) {
    picture = screen->grabWindow(0).toImage();
  } else {
    const qint64 limitMs = static_cast<qint64>(std::atof(argv[argc - 1]) * 1000);
    QElapsedTimer clock;
    clock.start();
    if (changed) {
      const QImage before = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
      bool moved = before.isNull();
      while (!moved && clock.elapsed() < limitMs) {
        moved = differ(before, grab(screen));
        if (!moved) QThread::msleep(100);
      }
      if (!moved) {
        std::fprintf(stderr, "keldshot: the screen did not change from %s within %s s\n", argv[2],
                     argv[argc - 1]);
        return 3;
      }
    }
    picture = stillPicture(screen, clock, limitMs);
    if (picture.isNull()) {
      std::fprintf(stderr, "keldshot: the screen did not stop changing within %s s\n", argv[argc - 1]);
      return 3;
    }
  }
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(file), "PNG")) {
    std::fprintf(stderr, "keldshot: cannot write %s\n", file);
    return 1;
  }
  return 0;
}
