#pragma once
// The run's tests: a case folder and a work folder of the test's own, every
// window member of the run recorded, the deck writer recorded, and an engine
// of our own whose run reports scripted status lines, writes the outputs the
// real engine writes beside the deck and ends as it is told.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "app/run/execprog.h"
#include "app/run/run_services.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/language.h"
#include "app/util/services/case_names.h"
#include "app/util/tests/app_test_support.h"
#include "engine/server/interfaces.h"
#include "platform/error_info.h"

namespace keld::app::testing {

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
inline bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// What the run did to the windows.
struct RunRecord {
  std::string statusText;
  int selStart = -1;
  int refreshes = 0;
  std::string step, file, progress;
  bool statusShown = false, statusUnloaded = false;
  RunRect status{0, 0, 7545, 3255};
  RunRect log{0, 0, 6000, 2000};
  std::uint32_t logColour = 0xFFFFFF;
  bool logShown = false, logToBack = false;
  std::vector<OpenWindow> windows;  // the main window first
  std::vector<std::string> unloaded;
  bool enabled = true;
  bool busy = false;
  int clientHeight = 9000;
  int beeps = 0;
  int outputClicks = 0;
  std::vector<std::int16_t> resultsShown;
  std::function<bool()> fileSave;
  std::string caseFilePath;
  std::vector<int> closes;
  // The main window's state while the engine ran, seen from its first line.
  bool enabledDuringRun = true, busyDuringRun = false;
  std::string runningFileDuringRun, progressDuringRun, fileDuringRun;
};

// An engine of our own: RunCase reports the status lines on its caller's
// thread through the monitor's interface, writes the engine's outputs beside
// the deck, and answers with the result and completion flag it is given.
class FakeEngine final : public platform::Object, public engine::server::IEngineRun {
 public:
  std::vector<std::string> lines{"-- processing user input data", "-- KELD successfully completed"};
  std::vector<std::string> printLines;
  platform::HResult result = platform::S_OK;
  std::string errorDescription;
  std::int16_t completedFlag = 1;
  bool writeOutputs = true;
  // Called on the engine's thread after the first line.
  std::function<void()> afterFirstLine;
  std::atomic<int> calls{0};
  std::vector<std::string> args;  // the texts of the last call
  bool monitorGiven = false;
  std::thread::id thread;

  platform::HResult RunCase(std::int32_t mode, const std::string& inputPath,
                            const std::string& streamBank, const std::string& componentBank,
                            const std::string& dipprFolder, const std::string& workFolder,
                            platform::Unknown* reserved, platform::Unknown* monitor,
                            platform::Unknown* secondSink, std::int16_t* completed) override {
    ++calls;
    thread = std::this_thread::get_id();
    args = {std::to_string(mode), inputPath, streamBank, componentBank, dipprFolder, workFolder,
            reserved ? "object" : "null", secondSink ? "object" : "null"};
    platform::Ref<engine::server::INORVMonitor> m;
    if (monitor) platform::queryInterface(monitor, m);
    monitorGiven = static_cast<bool>(m);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (m) m->WinMon("KD" + std::to_string(i), lines[i]);
      if (i == 0 && afterFirstLine) afterFirstLine();
    }
    for (const std::string& p : printLines)
      if (m) m->WinPrint(p);
    if (m) m->WinMsg(7, "a message");
    if (m) m->WinRun("a run line");
    if (writeOutputs && !inputPath.empty()) {
      const std::string stem = inputPath.substr(0, inputPath.size() - 1);
      for (char c : std::string("EFVTLMC")) writeText(stem + c, std::string("output ") + c + "\r\n");
    }
    *completed = completedFlag;
    if (!errorDescription.empty()) return platform::reportError(result, errorDescription, "Engine");
    return result;
  }
  platform::HResult RunWithStorage(std::int32_t, const std::string&, const platform::Variant&,
                                   std::int32_t, platform::Unknown*, platform::Unknown*,
                                   std::int16_t*) override {
    return platform::E_NOTIMPL;
  }
  platform::HResult FormatValue(const platform::Variant&, std::int32_t, std::string*) override {
    return platform::E_NOTIMPL;
  }
  platform::HResult Reserved1(std::int32_t, std::int32_t) override { return platform::S_OK; }
  platform::HResult Reserved2(std::int32_t) override { return platform::S_OK; }
  platform::HResult Reserved3(const std::int32_t (&)[6], void*) override { return platform::S_OK; }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return platform::offerInterfaces<engine::server::IEngineRun>(this, iid);
  }
};

class RunTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Fills the run's window members with recorders of rec_.
  void recordWindows();
  // The lines of the progress box (CR LF separated), the first empty line of
  // a box that started empty dropped.
  std::vector<std::string> statusLines() const;
  std::string output(const std::string& ext) const { return gsCaseStem + ext; }
  std::string scratch(int n) const {
    return work_.path() + "/" + gsCaseName + ".KD" + std::to_string(n);
  }

  TestFolder case_, work_;
  RunRecord rec_;
  EngineRef engineRef_;
  FakeEngine* fake_ = nullptr;
  std::vector<std::string> decksWritten_;
  DeckWriteResult deckResult_ = DeckWriteResult::Written;
};

}  // namespace keld::app::testing
