// Every test runs under a prompt that fails the test at any box it did not
// script (a test that expects boxes installs a ScriptedPrompt).

#include <gtest/gtest.h>

#include "platform/ui.h"

namespace {

class StrictPromptEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    keld::platform::setPrompt([](const std::string& text, const std::string& title, int flags) {
      ADD_FAILURE() << "a box no test expects: \"" << title << "\": " << text;
      return keld::platform::defaultButton(flags);
    });
  }
};

[[maybe_unused]] ::testing::Environment* const kStrictPrompt =
    ::testing::AddGlobalTestEnvironment(new StrictPromptEnvironment);

}  // namespace
