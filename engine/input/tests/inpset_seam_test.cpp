/*
 * Checks that the input transfer is called through engineSeams(): the default entry ends the case
 * with status 1 and a monitor line, while installInputTransfer() puts the working transfer in its
 * place.
 */
#include "engine/input/inpset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_rows.h"
#include "test_support.h"

namespace keld::engine {
namespace {

class InputSeams : public testing::EngineCase {
 protected:
  void SetUp() override {
    EngineCase::SetUp();
    // The lambda holds this fixture, so it may be called during the life of the test only.
    engineSeams().MonitorPrintLine = [this](std::string_view l) { lines_.emplace_back(l); };
    int jexec = 0;
    CLRINP(jexec);
    inputBlocks.DTGM(2, findRow(kBlockGeometry, 105, 0)) = 6;  // six tube rows
  }
  int transfer() {
    int status = 2;
    engineSeams().INPSET(deckReader.names, inputBlocks, status);
    return status;
  }
  std::vector<std::string> lines_;
};

TEST_F(InputSeams, WithoutTheTransferTheCaseStopsAndTheMonitorIsTold) {
  EXPECT_EQ(transfer(), 1);
  EXPECT_EQ(lines_,
            std::vector<std::string>{" INPSET: the input transfer is not available in this build"});
  EXPECT_EQ(qgbund.NTURWQ, 0);
}

TEST_F(InputSeams, InstalledTransferFillsTheWorkingVariables) {
  installInputTransfer();
  EXPECT_EQ(transfer(), 2);
  EXPECT_EQ(qgbund.NTURWQ, 6);
  EXPECT_TRUE(lines_.empty());
  // Also drops the lambda above, so lines_ gets nothing from the next call.
  resetSeams();
  EXPECT_EQ(transfer(), 1) << "a reset restores the default";
}

}  // namespace
}  // namespace keld::engine
