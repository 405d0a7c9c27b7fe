#pragma once
// Helpers of the widget tests: finders of a form's controls by name, a driver
// for modal forms, and the comparison of a grabbed widget with its control
// image. The test main (widget_test_main.cpp) has made the application on the
// offscreen platform with the Fusion style, the program's form font and a
// fixed screen of 1024 x 768 pixels at 15 twips per pixel, and has pointed
// the Windows folder and the temporary folder at a folder of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <QRect>

namespace keld::app::testing {

// The control of that object name below the widget; fails the test when there
// is none.
template <class T> T* control(QWidget* parent, const std::string& name) {
  T* found = parent->findChild<T*>(QString::fromStdString(name));
  if (!found) ADD_FAILURE() << "no control named " << name;
  return found;
}

// Runs queued steps on the modal windows that the code under test opens: each
// step runs once the next modal window is up, with that window. When a step
// does not meet its window within the timeout, the test fails and every modal
// window is closed, so the test never hangs.
class ModalDriver {
 public:
  explicit ModalDriver(int timeoutMs = 5000);
  ~ModalDriver();
  void step(std::function<void(QWidget*)> action) { steps_.push_back(std::move(action)); }
  int pending() const { return static_cast<int>(steps_.size()); }

 private:
  void poll();
  std::deque<std::function<void(QWidget*)>> steps_;
  QWidget* last_ = nullptr;
  int timeoutMs_;
  int waitedMs_ = 0;
  QObject* timer_;
};

// A part of a picture compared on its own, with its own limit of differing
// pixels: a toolbar button, a menu, a status panel.
struct PictureRegion {
  std::string name;
  QRect rect;
  int maxPixels = kAntiAliasPixels;
  // The number of pixels allowed to differ in a picture or region: the few
  // pixels where anti-aliased edges may fall differently. A pixel differs
  // when one of its channels differs by more than 16.
  static constexpr int kAntiAliasPixels = 4;
};

// Compares the widget, grabbed offscreen, with the control image
// `<testDir>/images/<name>.png`: it passes when both have the same size,
// every region has at most its limit of differing pixels, and the rest of
// the picture at most PictureRegion::kAntiAliasPixels; so an icon erased, a
// label moved by two pixels or a caption changed fails it. On a failure the
// actual picture and a difference picture are written to outputDir and the
// message names each region over its limit. With KELD_REGENERATE_IMAGES=1
// in the environment it writes the control image instead (look at each
// before checking it in).
::testing::AssertionResult matchesControlImage(QWidget* widget, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir,
                                               const std::vector<PictureRegion>& regions = {});
// The same for a picture taken otherwise (a screenshot).
::testing::AssertionResult matchesControlImage(const QImage& picture, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir,
                                               const std::vector<PictureRegion>& regions = {});
// The comparison itself, of two pictures of one size: empty when they
// match, else what differs.
std::string pictureDifference(const QImage& actual, const QImage& control,
                              const std::vector<PictureRegion>& regions = {});
// The regions of a window that a user reads one by one: each toolbar button,
// each entry of the menu bar and each status panel below the widget, in the
// widget's coordinates.
std::vector<PictureRegion> windowRegions(QWidget* window);

// Whether every caption of the window shows whole: each visible label,
// button, check box, option button and frame caption is given at least the
// size its text needs (a word-wrapped label the height its lines need at
// its width), each text box at least its text's height, and each lies
// inside the window. The failure names every control that is cut.
::testing::AssertionResult captionsFit(QWidget* window);

}  // namespace keld::app::testing
