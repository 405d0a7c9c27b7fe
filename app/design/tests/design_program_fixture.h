#pragma once
// The program started on its own databank for the design tests that read and
// write the case, with the screening's globals, the results store and the
// unit tables fresh around each test and every message box recorded.

#include "app/design/design_globals.h"
#include "app/design/tests/design_fixture.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/results_store.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/services/case_names.h"

namespace keld::app::design::testing {

class DesignProgramTest : public app::testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
    ASSERT_FALSE(gbQuitProgram);
    freshDesignState(true);
  }
  void TearDown() override {
    freshDesignState(false);
    gsCaseStem.clear();
    ShellProgramTest::TearDown();
  }
  BoxRecorder prompt;
};

}  // namespace keld::app::design::testing
