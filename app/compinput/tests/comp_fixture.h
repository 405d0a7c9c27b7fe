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

namespace keld::app::testing {

// Places a component's stream entry j: its stream, its position in the
// stream's composition and the value there.
inline void placeInStream(std::int16_t component, std::int16_t j, std::int16_t stream,
                          std::int16_t position, const std::string& value) {
  const CompItems& it = compItems();
  putValue(402, it.streamNumber, j, component, stream, stream, std::to_string(stream));
  putValue(402, it.positionInStream, j, component, position, position, std::to_string(position));
  putValue(203, static_cast<std::int16_t>((position - 1) % 6 + 1),
           static_cast<std::int16_t>(stream - 1), static_cast<std::int16_t>((position - 1) / 6), 0,
           std::stof(value), value);
  if (giCompStreamRows[static_cast<std::size_t>(component - 1)] < j)
    giCompStreamRows[static_cast<std::size_t>(component - 1)] = j;
}
// The composition text at a position of a stream.
inline std::string compositionAt(std::int16_t stream, std::int16_t position) {
  return trimBlanks(inputValue(203, static_cast<std::int16_t>((position - 1) % 6 + 1),
                               static_cast<std::int16_t>(stream - 1),
                               static_cast<std::int16_t>((position - 1) / 6))
                        .sStrVal());
}

}  // namespace keld::app::testing
