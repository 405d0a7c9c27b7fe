/*
 * Builds the start-up splash in two stages: the window's constructor lays out four empty labels,
 * and the component fills them with text when asked to show. The component owns the window, so
 * releasing the component also takes the splash off the screen.
 */
#include "app/mainform/splash_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controls/screen.h"

namespace keld::app::mainform {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashWindow");
  setWindowTitle("KELD splash");
  // The splash appears without taking the keyboard focus from the window the user is working in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  product = new QLabel(this);
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 2.2);
  big.setBold(true);
  product->setFont(big);
  suite = new QLabel(this);
  version = new QLabel(this);
  years = new QLabel(this);
  for (QLabel* l : {product, suite, version, years}) {
    l->setAlignment(Qt::AlignCenter);
    layout->addWidget(l);
  }
  setStyleSheet("SplashWindow { background: #f4f4f0; border: 1px solid #404040; }");
}

std::string splashVersionText(std::int16_t major, std::int16_t minor) {
  std::string text = "Version " + std::to_string(major);
  // Zero counts as a minor version: 13 and 0 give "Version 13.0", while 13 and -1 give "Version
  // 13".
  if (minor >= 0) text += "." + std::to_string(minor);
  return text;
}

Splash::~Splash() = default;

void Splash::SetApplication(const std::string& executable, const std::string& releaseTitle) {
  executable_ = executable;
  releaseTitle_ = releaseTitle;
}

void Splash::ShowSplash(const std::string& productName, const std::string& suiteCaption,
                        std::int16_t major, std::int16_t minor, std::int16_t firstYear,
                        std::int16_t lastYear, const std::string& extra) {
  // A repeated call destroys the earlier window and starts from a new one.
  window_ = std::make_unique<SplashWindow>();
  window_->product->setText(QString::fromStdString(productName));
  window_->suite->setText(QString::fromStdString(suiteCaption));
  window_->version->setText(
      QString::fromStdString(splashVersionText(major, minor) + (extra.empty() ? "" : " " + extra)));
  window_->years->setText(QString("Copyright %1 - %2").arg(firstYear).arg(lastYear));
  // The size must follow the texts before the move below, which centres by the window's own
  // rectangle. On a 1024 by 768 screen a 300 by 200 splash goes to (511 - 149, 383 - 99), that is
  // (362, 284).
  window_->adjustSize();
  const QRect screen(0, 0, controls::Screen::toPixelsX(controls::Screen::Width()),
                     controls::Screen::toPixelsY(controls::Screen::Height()));
  window_->move(screen.center() - window_->rect().center());
  window_->show();
}

}  // namespace keld::app::mainform
