#pragma once
// The splash component of the start procedure: a frameless window with the
// product name, the suite caption, the version and the years of the product,
// shown until the component is released.

#include <QWidget>
#include <memory>

#include "app/shell/start_procedure.h"

class QLabel;

namespace keld::app::mainform {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  SplashWindow();
  QLabel* product;
  QLabel* suite;
  QLabel* version;
  QLabel* years;
};

class Splash final : public SplashComponent {
 public:
  ~Splash() override;
  void SetApplication(const std::string& executable, const std::string& releaseTitle) override;
  void ShowSplash(const std::string& productName, const std::string& suiteCaption,
                  std::int16_t major, std::int16_t minor, std::int16_t firstYear,
                  std::int16_t lastYear, const std::string& extra) override;
  SplashWindow* window() const { return window_.get(); }
  const std::string& releaseTitle() const { return releaseTitle_; }

 private:
  std::string executable_, releaseTitle_;
  std::unique_ptr<SplashWindow> window_;
};

// The version the splash shows: "Version 13.1"; a minor version below 0
// (none) leaves it out.
std::string splashVersionText(std::int16_t major, std::int16_t minor);

}  // namespace keld::app::mainform
