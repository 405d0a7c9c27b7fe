#pragma once
// The design tests' common ground: the screening's globals and the results
// store cleared around each test, and every message box recorded as
// "title|text|flags" and answered with a scripted button (OK by default).

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/design/design_globals.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "platform/ui.h"

namespace keld::app::design::testing {

class BoxRecorder {
 public:
  BoxRecorder() {
    previous_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back(title + "|" + text + "|" + std::to_string(flags));
      if (answers.empty()) return platform::defaultButton(flags);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~BoxRecorder() { platform::setPrompt(previous_); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<std::string> boxes;
  std::deque<int> answers;

 private:
  platform::Prompt previous_;
};

class DesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetDesignGlobals();
    clearResultsStore();
    sb_InitUnitTables();
    sb_InitUnitLabelList();
  }
  void TearDown() override {
    resetDesignGlobals();
    clearResultsStore();
  }
  BoxRecorder prompt;
};

inline constexpr int kWarning = platform::kMbOk | platform::kMbIconExclamation;

}  // namespace keld::app::design::testing
