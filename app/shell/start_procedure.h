#pragma once
// The start procedure: Main with its automation test, the splash and the
// release information, and the program's command line as one text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keld::app {

// The release-information component: each text may be empty, which means it
// does not know the value.
struct ReleaseInfo {
  std::string ConfigFile;
  std::string ProductName;
  std::string VersionText;
  std::string MajorText;
  std::string MinorText;
};
extern std::shared_ptr<ReleaseInfo> gobjReleaseInfo;

// The splash component: the splash stays as long as the instance lives.
class SplashComponent {
 public:
  virtual ~SplashComponent() = default;
  virtual void SetApplication(const std::string& executable, const std::string& releaseTitle) = 0;
  virtual void ShowSplash(const std::string& productName, const std::string& suiteCaption,
                          std::int16_t major, std::int16_t minor, std::int16_t firstYear,
                          std::int16_t lastYear, const std::string& extra) = 0;
};
extern std::shared_ptr<SplashComponent> gobjSplash;

// What the start procedure needs from the widget side: the splash factory, a
// one-shot timer service, the executable's path, and the main window's load,
// show and unload. Each empty member is skipped.
struct StartServices {
  std::function<std::shared_ptr<SplashComponent>()> newSplash;
  // Starts a timer of the interval calling the callback; returns its id (0: none).
  std::function<std::int32_t(std::int32_t interval, std::function<void()> callback)> setTimer;
  std::function<void(std::int32_t id)> killTimer;
  std::function<std::string()> executablePath;
  std::function<void()> loadMainWindow;
  std::function<void()> showMainWindow;
  std::function<void()> unloadMainWindow;
};
StartServices& startServices();

// The program's arguments as the command line the system would pass: joined by
// blanks, an argument that holds a blank put in double quotation marks.
std::string joinCommandLine(const std::vector<std::string>& arguments);
void setCommandLine(const std::string& commandLine);
const std::string& commandLine();
// True when the command line holds one of the switches of a start by
// automation ("/embedding", "-embedding", "/automation", "-automation").
bool startedByAutomation(const std::string& commandLine);
// The notice of a start by automation, which this build does not serve.
inline constexpr const char* kNoAutomationNotice =
    "keld: this build serves no automation clients";

// "Velra ", the program title trimmed and in upper case, " 2004".
std::string releaseTitle();
// The major and minor version the splash shows, from the release information.
void splashVersion(const ReleaseInfo& info, std::int16_t& major, std::int16_t& minor);
// The product name the splash shows ("(TM)" not included).
std::string splashProductName(const ReleaseInfo& info, const std::string& executablePath);
// The caption of the product family and suite, and string resources 2 and 3.
inline constexpr const char* kStringResource2 = "for Crossflow Heat Exchangers";
inline constexpr const char* kStringResource3 = "Performance of Crossflow Heat Exchangers";
std::string suiteCaption();

void Main();
void sb_ShowSplash(std::int32_t lInterval);
void SplashTimerProc();

void resetStartProcedure();

}  // namespace keld::app
