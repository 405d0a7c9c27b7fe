#include "app/controls/testing/widget_testing.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>

namespace keld::app::testing {

ModalDriver::ModalDriver(int timeoutMs) : timeoutMs_(timeoutMs) {
  auto* timer = new QTimer();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [this] { poll(); });
  timer->start();
  timer_ = timer;
}

ModalDriver::~ModalDriver() {
  delete timer_;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal steps never ran";
}

void ModalDriver::poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) last_ = nullptr;
  if (modal && modal != last_ && modal->isVisible() && !steps_.empty()) {
    last_ = modal;
    waitedMs_ = 0;
    auto action = std::move(steps_.front());
    steps_.pop_front();
    action(modal);
    return;
  }
  // Waiting for a modal window that a step expects, or a modal window up
  // that no step closes.
  if (steps_.empty() && modal == nullptr) {
    waitedMs_ = 0;
    return;
  }
  waitedMs_ += 10;
  if (waitedMs_ < timeoutMs_) return;
  waitedMs_ = 0;
  if (modal)
    ADD_FAILURE() << "a modal window stayed open " << timeoutMs_ << " ms (" << steps_.size()
                  << " steps left)";
  else
    ADD_FAILURE() << "a modal window did not come within " << timeoutMs_ << " ms (" << steps_.size()
                  << " steps left)";
  steps_.clear();
  while (QWidget* w = QApplication::activeModalWidget()) {
    w->hide();
    w->close();
  }
}

::testing::AssertionResult matchesControlImage(QWidget* widget, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir) {
  return matchesControlImage(widget->grab().toImage(), name, testDir, outputDir);
}

::testing::AssertionResult matchesControlImage(const QImage& picture, const std::string& name,
                                               const std::string& testDir,
                                               const std::string& outputDir) {
  QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
  QString controlPath = QString::fromStdString(testDir + "/images/" + name + ".png");
  const char* regenerate = std::getenv("KELD_REGENERATE_IMAGES");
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
  auto fail = [&](const std::string& why) {
    QDir().mkpath(QString::fromStdString(outputDir));
    QString base = QString::fromStdString(outputDir + "/" + name);
    actual.save(base + ".actual.png");
    if (control.size() == actual.size()) {
      QImage diff(actual.size(), QImage::Format_ARGB32);
      for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
          QRgb a = actual.pixel(x, y), c = control.pixel(x, y);
          diff.setPixel(x, y,
                        qRgb(std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)),
                             std::abs(qBlue(a) - qBlue(c))));
        }
      diff.save(base + ".diff.png");
    }
    return ::testing::AssertionFailure()
           << name << ": " << why << " (actual picture in " << outputDir << ")";
  };
  if (control.size() != actual.size())
    return fail("size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
                ", control image " + std::to_string(control.width()) + "x" +
                std::to_string(control.height()));
  long differing = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      QRgb a = actual.pixel(x, y), c = control.pixel(x, y);
      int d = std::max({std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)),
                        std::abs(qBlue(a) - qBlue(c)), std::abs(qAlpha(a) - qAlpha(c))});
      if (d > 16) ++differing;
    }
  long total = static_cast<long>(actual.width()) * actual.height();
  if (differing * 200 > total)
    return fail(std::to_string(differing) + " of " + std::to_string(total) +
                " pixels differ by more than 16");
  return ::testing::AssertionSuccess();
}

}  // namespace keld::app::testing
