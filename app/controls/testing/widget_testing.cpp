/*
 * These helpers drive modal windows and judge pictures and captions for the widget tests.
 * ModalDriver polls from a timer, so its queued steps run while the code under test sits in a
 * modal window's own event loop. The picture path runs from a grabbed widget or a given image
 * through pictureDifference, which returns an empty string for a match and otherwise the reasons;
 * matchesControlImage turns that into a test result and writes pictures when it fails.
 * windowRegions supplies the regions for such a comparison, named so that a failure says which
 * part changed. captionsFit needs no control image: it compares each control's size with what Qt
 * says its text needs.
 */
#include "app/controls/testing/widget_testing.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocument>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>

namespace keld::app::testing {

// The timer fires only while an event loop runs, which a modal window opened with exec provides.
// Steps should be queued before the call that opens the window, since that call does not return
// until a step has closed it.
ModalDriver::ModalDriver(int timeoutMs) : timeoutMs_(timeoutMs) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [this] { poll(); });
  timer->start();
  timer_ = timer;
}

// The timer goes first, and its connection with it, so no poll can reach a driver that is half
// destroyed. A step still queued means that a window the test expected never came, and this fails
// the test.
ModalDriver::~ModalDriver() {
  delete timer_;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal steps never ran";
}

void ModalDriver::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // With no modal window up the last one is forgotten, so a later window that happens to get the
  // same address still counts as new.
  if (modal == nullptr) last_ = nullptr;
  // Each window gets one step when it comes up, not one at each poll. When a second window opens
  // over the first and closes again, the first differs from last_ once more and takes the next
  // step.
  if (modal && modal != last_ && modal->isVisible() && !steps_.empty()) {
    last_ = modal;
    waitedMs_ = 0;
    // The step leaves the queue before it runs, so a step that reads pending() or queues another
    // sees only what is still to come.
    auto action = std::move(steps_.front());
    steps_.pop_front();
    action(modal);
    return;
  }
  // Waiting for a modal window that a step expects, or a modal window up
  // that no step closes.
  if (steps_.empty() && modal == nullptr) {
    // Nothing is expected and nothing is open, so this time does not count towards the timeout.
    waitedMs_ = 0;
    return;
  }
  // Time is counted in polls of 10 ms, not by a clock: with the default of 5000 the 500th poll
  // spent waiting reports the failure.
  waitedMs_ += 10;
  if (waitedMs_ < timeoutMs_) return;
  waitedMs_ = 0;
  if (modal)
    ADD_FAILURE() << "a modal window stayed open " << timeoutMs_ << " ms (" << steps_.size()
                  << " steps left)";
  else
    ADD_FAILURE() << "a modal window did not come within " << timeoutMs_ << " ms (" << steps_.size()
                  << " steps left)";
  // Dropping the steps keeps the destructor from reporting the same failure a second time.
  steps_.clear();
  // Windows are taken down from the active one outwards until none is left. Hiding comes first
  // because a window may refuse close() in its close event, and the loop would then not end.
  while (QWidget* w = QApplication::activeModalWidget()) {
    w->hide();
    w->close();
  }
}

::testing::AssertionResult matchesControlImage(QWidget* widget, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir,
                                               const std::vector<PictureRegion>& regions) {
  return matchesControlImage(widget->grab().toImage(), name, testDir, outputDir, regions);
}

namespace {

// The largest difference of the four channels, not their sum: pixels that are 10 apart in red,
// green and blue give 10, not 30.
int channelDifference(QRgb a, QRgb c) {
  return std::max({std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)),
                   std::abs(qBlue(a) - qBlue(c)), std::abs(qAlpha(a) - qAlpha(c))});
}

}  // namespace

// Counts the differing pixels for each region and for what lies outside them all, then joins a
// message for every count over its limit with semicolons.
std::string pictureDifference(const QImage& actualIn, const QImage& controlIn,
                              const std::vector<PictureRegion>& regions) {
  // Both pictures need this format, because the loop below reads their scan lines directly as QRgb
  // values.
  const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
  const QImage control = controlIn.convertToFormat(QImage::Format_ARGB32);
  // The loop takes its bounds from the actual picture alone, so pictures of unequal size must not
  // reach it.
  if (actual.size() != control.size())
    return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
           ", control image " + std::to_string(control.width()) + "x" +
           std::to_string(control.height());
  std::vector<long> counts(regions.size(), 0);
  long rest = 0;
  for (int y = 0; y < actual.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
    const auto* c = reinterpret_cast<const QRgb*>(control.constScanLine(y));
    for (int x = 0; x < actual.width(); ++x) {
      if (channelDifference(a[x], c[x]) <= 16) continue;
      bool inRegion = false;
      // A pixel inside two overlapping regions counts in both; only a pixel in no region goes to
      // the rest.
      for (std::size_t r = 0; r < regions.size(); ++r)
        if (regions[r].rect.contains(x, y)) ++counts[r], inRegion = true;
      if (!inRegion) ++rest;
    }
  }
  std::string why;
  // A limit is the highest count that still passes: with a limit of 4, four differing pixels pass
  // and five are reported.
  for (std::size_t r = 0; r < regions.size(); ++r)
    if (counts[r] > regions[r].maxPixels)
      why += (why.empty() ? "" : "; ") + regions[r].name + ": " + std::to_string(counts[r]) +
             " pixels differ (limit " + std::to_string(regions[r].maxPixels) + ")";
  if (rest > PictureRegion::kAntiAliasPixels)
    why += std::string(why.empty() ? "" : "; ") + "the rest of the picture: " +
           std::to_string(rest) + " pixels differ (limit " +
           std::to_string(PictureRegion::kAntiAliasPixels) + ")";
  return why;
}

std::vector<PictureRegion> windowRegions(QWidget* window) {
  std::vector<PictureRegion> regions;
  // The rectangle comes in the coordinates of w and is mapped into the window's. As isVisible() is
  // false below a window that is not shown, the window has to be shown first or the list stays
  // empty.
  auto add = [&](const std::string& name, QWidget* w, const QRect& local) {
    if (!w->isVisible() || local.isEmpty()) return;
    regions.push_back({name, QRect(w->mapTo(window, local.topLeft()), local.size())});
  };
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (QWidget* button = bar->widgetForAction(action))
        add("toolbar button " + action->objectName().toStdString() + " '" +
                action->toolTip().toStdString() + "'",
            button, button->rect());
  // A menu bar's entries are not widgets of their own, so their rectangles come from the bar,
  // which also serves for the mapping.
  for (QMenuBar* bar : window->findChildren<QMenuBar*>())
    for (QAction* action : bar->actions())
      if (action->isVisible())
        add("menu " + action->text().toStdString(), bar, bar->actionGeometry(action));
  for (QStatusBar* bar : window->findChildren<QStatusBar*>())
    for (QLabel* panel : bar->findChildren<QLabel*>())
      add("status panel " + panel->objectName().toStdString() + " '" +
              panel->text().toStdString() + "'",
          panel, panel->rect());
  return regions;
}

::testing::AssertionResult captionsFit(QWidget* window) {
  std::string cut;
  auto check = [&](QWidget* w, const QSize& needed, const char* what) {
    // Unlike isVisible(), this also holds in a window not yet shown, and it still leaves out
    // controls that are hidden themselves or sit in a hidden container.
    if (!w->isVisibleTo(window)) return;
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    const std::string name = w->objectName().toStdString() + " (" + what + ")";
    if (w->width() < needed.width() || w->height() < needed.height())
      cut += "\n  " + name + ": " + std::to_string(w->width()) + " x " +
             std::to_string(w->height()) + " for " + std::to_string(needed.width()) + " x " +
             std::to_string(needed.height());
    if (!window->rect().contains(inWindow)) cut += "\n  " + name + ": outside the window";
  };
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    if (label->wordWrap()) {
      // Wrapped at blanks: the lines it needs at its width, and its longest
      // word on one line.
      int word = 0;
      // Rich text is not split, since its tags would be measured as words; word stays 0 and only
      // the height is checked.
      if (!Qt::mightBeRichText(label->text()))
        for (const QString& w : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
          word = std::max(word, QFontMetrics(label->font()).horizontalAdvance(w));
      const QMargins m = label->contentsMargins();
      // A needed width of 0 passes at any width. A longest word of 40 pixels with a margin of 2
      // and no contents margins needs 44.
      check(label, QSize(word ? word + m.left() + m.right() + 2 * std::max(0, label->margin()) : 0,
                         label->heightForWidth(label->width())),
            "label");
    }
    else
      check(label, label->sizeHint(), "label");
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (!button->text().isEmpty()) check(button, button->sizeHint(), "button");
  for (QGroupBox* frame : window->findChildren<QGroupBox*>())
    if (!frame->title().isEmpty()) check(frame, frame->minimumSizeHint(), "frame");
  // Text may be longer than its box and scroll in it, so no width is asked for.
  for (QLineEdit* box : window->findChildren<QLineEdit*>())
    check(box, QSize(0, box->sizeHint().height()), "text box");
  if (cut.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "cut captions:" << cut;
}

::testing::AssertionResult matchesControlImage(const QImage& picture, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir,
                                               const std::vector<PictureRegion>& regions) {
  QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
  QString controlPath = QString::fromStdString(testDir + "/images/" + name + ".png");
  const char* regenerate = std::getenv("KELD_REGENERATE_IMAGES");
  // Only the exact value 1 writes control images. Such a run compares nothing and passes unless
  // the file cannot be written.
  if (regenerate && std::string(regenerate) == "1") {
    QDir().mkpath(QString::fromStdString(testDir + "/images"));
    if (!actual.save(controlPath))
      return ::testing::AssertionFailure() << "cannot write " << controlPath.toStdString();
    return ::testing::AssertionSuccess() << "control image written";
  }
  QImage control(controlPath);
  if (control.isNull())
    return ::testing::AssertionFailure() << "no control image " << controlPath.toStdString();
  control = control.convertToFormat(QImage::Format_ARGB32);
  const std::string why = pictureDifference(actual, control, regions);
  if (why.empty()) return ::testing::AssertionSuccess();
  QDir().mkpath(QString::fromStdString(outputDir));
  QString base = QString::fromStdString(outputDir + "/" + name);
  actual.save(base + ".actual.png");
  // The difference picture needs both pictures at one size; after a change of size only the actual
  // picture is written.
  if (control.size() == actual.size()) {
    QImage diff(actual.size(), QImage::Format_ARGB32);
    for (int y = 0; y < actual.height(); ++y)
      for (int x = 0; x < actual.width(); ++x) {
        // Equal pixels come out black and others show the difference per channel: red 200 against
        // 180 gives red 20. Differences of 16 or less are drawn too, although the comparison does
        // not count them, and alpha is left out.
        QRgb a = actual.pixel(x, y), c = control.pixel(x, y);
        diff.setPixel(x, y,
                      qRgb(std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)),
                           std::abs(qBlue(a) - qBlue(c))));
      }
    diff.save(base + ".diff.png");
  }
  return ::testing::AssertionFailure() << name << ": " << why << " (actual picture in "
                                       << outputDir << ")";
}

}  // namespace keld::app::testing
