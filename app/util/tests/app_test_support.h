#pragma once
// Helpers of the program's Qt-free tests: the program-wide state reset around
// each test, the data model's scripted prompt and fixed separators, and a
// test folder.

#include <gtest/gtest.h>

#include "app/util/program_state.h"
#include "datamodel/model/tests/test_support.h"
#include "platform/tests/test_folder.h"

namespace keld::app::testing {

using datamodel::testing::Box;
using datamodel::testing::ScriptedPrompt;
using datamodel::testing::SeparatorScope;
using platform::test::TestFolder;
using platform::test::WindowsFolder;

// A test that starts and ends with the program-wide state at its start
// values, with a Windows folder (registry and INI files) of its own.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProgramState(); }
  void TearDown() override { resetProgramState(); }
  WindowsFolder windowsFolder_;
};

}  // namespace keld::app::testing
