#pragma once
// The program's own splash window: the splash picture with the program title
// and version and, for test builds, the beta and pre-release marks. Nothing
// at start-up loads it (the splash shown then is the splash component's); a
// loaded one is unloaded when the main window becomes active.

#include <string>

#include "app/controls/controls.h"
#include "app/controls/form.h"

namespace keld::app::shellforms {

class SplashScreenDlg : public controls::Form {
  Q_OBJECT
 public:
  explicit SplashScreenDlg(QWidget* parent = nullptr);

  // The version the load shows; the program's own unless a test sets them.
  std::string title;
  int major, minor, revision;
  std::string comment;
  std::string description;

  controls::PictureBox* imgSplash;
  controls::Label* lblProgram;
  controls::Label* lblDescription;
  controls::Label* lblBeta;
  controls::Label* lblPreRelease;
  controls::Label* lblVersion;
  controls::Label* lblVersionNumber;
  controls::Label* lblBuild;
  controls::Label* lblBuildNumber;

  // The height lblProgram takes for its title, pixels.
  int programLabelHeight() const;

 protected:
  void Form_Load() override;
};

// The design height of lblProgram, pixels: a title taller than this at 28
// points is set in 24.
inline constexpr int kProgramLabelHeight = 42;

}  // namespace keld::app::shellforms
