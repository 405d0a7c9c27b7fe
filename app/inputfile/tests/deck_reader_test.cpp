#include "app/inputfile/deck_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/inputfile/tests/reader_fixture.h"
#include "app/util/resources.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

using datamodel::trimBlanks;
using testing::card;
using testing::kStart;
using testing::ScriptedPrompt;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, split at LF (the example decks end their lines so).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The two cases of the example deck, each a deck of its own.
std::vector<std::vector<std::string>> exampleCases() {
  std::vector<std::vector<std::string>> cases(1);
  for (const std::string& line : linesOf(fileText(KELD_SOURCE_DIR "/examples/aircooler.KDI"))) {
    cases.back().push_back(line);
    if (line == "EXEC") cases.emplace_back();
  }
  return cases;
}

// Everything a read leaves: every value of every block (every step the block
// holds), every property value and table cell, and the case-shape state.
std::vector<std::string> caseSnapshot() {
  std::vector<std::string> out;
  auto addBlock = [&](const char* name, datamodel::ItemDataTypes& block) {
    const int steps = block.hasGrid() ? block.gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < block.Count(); ++p) {
        auto v = block.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        out.push_back(std::string(name) + " " + std::to_string(k) + "," + std::to_string(p) +
                      ": " + std::to_string(v->iIntVal()) + " " +
                      datamodel::generalText(v->fFloatVal()) + " [" + trimBlanks(v->sStrVal()) +
                      "]");
      }
  };
  addBlock("start", *fn_objStartData());
  addBlock("options", *fn_objOptionData());
  addBlock("geometry", *fn_objGeomData());
  addBlock("process", *fn_objProcessData());
  addBlock("500", *fn_obj500Data());
  addBlock("600", *fn_obj600Data());
  addBlock("700", *fn_obj700Data());
  addBlock("800", *fn_obj800Data());
  auto addValues = [&](const char* name, datamodel::DataTypes& table, int slots) {
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < slots; ++s) {
        auto v = table.Item(c, static_cast<std::int16_t>(s));
        out.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) +
                      ": " + std::to_string(v->iIntVal()) + " " +
                      datamodel::generalText(v->fFloatVal()) + " [" + trimBlanks(v->sStrVal()) +
                      "]");
      }
  };
  addValues("stream", *gxtProperty.data, 10 * giPropertyItemCount);
  addValues("component", *gxtComp.data, 20 * giCompItemCount);
  auto addCells = [&](const char* name, datamodel::SingleTypes& table) {
    const std::int32_t slots = table.Count() / 16;
    for (std::int16_t c = 0; c <= 15; ++c)
      for (std::int32_t s = 0; s < slots; ++s)
        out.push_back(std::string(name) + " " + std::to_string(c) + "," + std::to_string(s) +
                      ": " +
                      datamodel::generalText(table.Item(c, static_cast<std::int16_t>(s))));
  };
  addCells("component table", *gxtCompSprdSht.data);
  addCells("stream table", *gxtMixtureSprdSht.data);
  addCells("phase component", *gxtPhaseComponent.data);
  addCells("phase composition", *gxtPhaseComposition.data);
  std::ostringstream shape;
  shape << "streams " << giStreamCount << " components " << giComponentCount << " levels";
  for (auto n : giPressureLevelCounts) shape << ' ' << n;
  shape << " rows";
  for (auto n : giCompStreamRows) shape << ' ' << n;
  shape << " 108 " << giNumberOf108Records << " 603 " << giNumberOf603Records << " 604 "
        << giNumberOf604Records << " fins " << giNumberOfFins << " 710";
  for (auto n : giFin710Lines) shape << ' ' << n;
  shape << " 110 " << giRec110Field4 << ' ' << giRec110Field5 << ' ' << giRec110Field6
        << " 250 " << giRec250Letter << " mode " << giCalcMode << " option "
        << giSimulationOption << " basic " << giBasicMode << " units";
  for (const auto& row : giUnitsCurrentBlocks)
    for (auto u : row) shape << ' ' << u;
  out.push_back(shape.str());
  return out;
}

class ReadingDecks : public testing::DeckReaderTest {};

TEST_F(ReadingDecks, ExampleCasesReadWithoutABox) {
  const auto cases = exampleCases();
  ASSERT_GE(cases.size(), 2u);
  ScriptedPrompt prompt;
  ASSERT_EQ(read(cases[0]), 0);
  EXPECT_FALSE(gbReadError);
  EXPECT_FALSE(gbRecordBeforeStart);
  EXPECT_EQ(giCalcMode, 3) << "SIMU: simulation";
  EXPECT_EQ(giSimulationOption, 0);
  EXPECT_EQ(window_.mode, "Simulation");
  EXPECT_EQ(giStreamCount, 2);
  EXPECT_EQ(giPressureLevelCounts[0], 1);
  EXPECT_EQ(giNumberOf603Records, 2);
  EXPECT_EQ(giNumberOf604Records, 2);
  EXPECT_EQ(giNumberOfFins, 1);
  EXPECT_EQ(giFin710Lines[0], 2) << "-1 at 702, +1 a 710 line";
  EXPECT_EQ(text(109, 2), "5944.");
  EXPECT_FLOAT_EQ(value(202, 2, 1).fFloatVal(), 220000.0F) << "the X-side stream";
  EXPECT_EQ(text(603, 2, 1), "0.95") << "603A: the second repetition";
  EXPECT_EQ(window_.status, "");
  EXPECT_EQ(giSuppressWarningsCurrent, 0);

  testing::resetCaseByHand();
  ASSERT_EQ(read(cases[1]), 0);
  EXPECT_FALSE(gbReadError);
  EXPECT_EQ(giComponentCount, 2);
  EXPECT_EQ(giCompStreamRows[0], 1);
  EXPECT_EQ(giCompStreamRows[1], 1);
  EXPECT_EQ(gvComponentLines[0], 2);
}

}  // namespace
}  // namespace keld::app
