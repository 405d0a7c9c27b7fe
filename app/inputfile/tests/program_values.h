// The program's data set and property tables as the deck agreement harness
// (data/databanks/tests) sees them, and the deck lines of a case file of the
// XML form: shared by the tests that give the engine the program's decks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "data/databanks/tests/deck_agreement.h"

namespace keld::app::testing {

// The program's data set and property tables behind the harness's view.
class ProgramValues : public databank_tests::HeldValues {
 public:
  databank_tests::HeldValue value(int record, int item, int index, int step) override {
    datamodel::ItemDataType v;
    std::int16_t type = -1;
    try {
      sb_getInputValue(static_cast<std::int16_t>(record), static_cast<std::int16_t>(item),
                       static_cast<std::int16_t>(index), static_cast<std::int16_t>(step), v, type);
    } catch (const std::exception&) {
      return databank_tests::HeldValue{};
    }
    databank_tests::HeldValue h = databank_tests::heldValueOf(v, type);
    databank_tests::clearBeyondRepeatLines(h, record, index, giNumberOf108Records,
                                           giNumberOf603Records, giNumberOf604Records);
    return h;
  }

  std::optional<float> tableValue(int record, int point, int index, int step) override {
    const SpreadsheetGroup* group = record >= 310 && record <= 349   ? &gxtMixtureSprdSht
                                    : record == 350                  ? &gxtPhaseComponent
                                    : record >= 351 && record <= 399 ? &gxtPhaseComposition
                                    : record >= 405 && record <= 449 ? &gxtCompSprdSht
                                                                     : nullptr;
    if (group == nullptr) return std::nullopt;
    const std::optional<long> cell =
        databank_tests::tableCellOf(*group->records, *group->items, record, point, step);
    if (!cell) return std::nullopt;
    // A component's tables are kept in column 0.
    return databank_tests::heldCell(*group->data, group == &gxtCompSprdSht ? 0 : index, *cell);
  }

  int pressureLevels(int stream) override {
    return stream >= 0 && stream < 16 ? giPressureLevelCounts[static_cast<std::size_t>(stream)] : 0;
  }
  int components() override { return giComponentCount; }
  int lines402(int component) override {
    return component >= 1 && component <= 20
               ? giCompStreamRows[static_cast<std::size_t>(component - 1)]
               : 0;
  }
};

// The deck lines of a case file of the XML form.
inline std::vector<std::string> deckLinesOf(const std::string& xml) {
  const std::size_t from = xml.find("<![CDATA[");
  const std::size_t to = xml.find("]]>");
  if (from == std::string::npos || to == std::string::npos) return {};
  std::vector<std::string> lines;
  for (std::string line : linesOf(xml.substr(from + 9, to - from - 9))) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.front().empty())
    lines.erase(lines.begin());
  return lines;
}

}  // namespace keld::app::testing
