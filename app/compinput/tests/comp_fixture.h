#pragma once
// The component forms' tests: the program started over its databanks, the
// example's cases read through the program's deck reader, and short reads
// and writes of the component values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/compinput/component_bank.h"
#include "app/compinput/component_state.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/streaminput/stream_data_sets.h"

namespace keld::app::testing {

class ComponentTest : public DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    resetComponentState();
    resetStreamDataSets();
    refreshCompItems();
  }
  void TearDown() override {
    resetComponentState();
    resetStreamDataSets();
    DeckReaderTest::TearDown();
  }
  // The example's case named by its stream ("LPG", "LEAN GLYCOL").
  void readExample(const std::string& stream) {
    for (const auto& c : exampleCases()) {
      bool named = false;
      for (const std::string& line : c)
        if (line.rfind("301", 0) == 0 && line.find(stream) != std::string::npos) named = true;
      if (!named) continue;
      sb_ResetInputData();
      ASSERT_EQ(read(c), 0) << stream;
      gbPropertyDataChanged = false;
      return;
    }
    FAIL() << "no case of stream " << stream;
  }
  static std::string compText(std::int16_t record, std::int16_t item, std::int16_t index,
                              std::int16_t component) {
    return trimBlanks(inputValue(record, item, index, component).sStrVal());
  }
  static const CompItems& items() { return compItems(); }
};

}  // namespace keld::app::testing
