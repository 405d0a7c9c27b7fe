// Every file that whole runs write, for the example deck and every deck of
// tests/decks, through the assembled engine: the errors file, the interface
// files, the printed outputs and the scratch files of the property package,
// compared exactly with tests/golden/outputs/ except the lines that carry the
// run's date or time. They guard the results against change: a change of
// speed or of storage must leave every byte where it was. See the README in
// tests/golden for how to refresh them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/tests/golden_file.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;

// A line with the run's date (17-DEC-2026) or its time (TIME: 2225, AT 2225).
bool datedLine(const std::string& line) {
  static const std::regex kDated(R"([0-9]{2}-[A-Z]{3}-[0-9]{4}|TIME: *[0-9]{4})");
  return std::regex_search(line, kDated);
}

// Every file the run wrote into `folder` (all but the inputs), in name
// order, each under a heading line with its extension, dated lines masked
// and the folder's path (which names the files) written as <folder>; lines
// keep their carriage returns.
std::vector<std::string> runOutputs(const fs::path& folder,
                                    const std::vector<std::string>& inputs) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
    files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  const std::string place = folder.string();
  std::vector<std::string> out;
  for (const fs::path& file : files) {
    out.push_back("=== " + file.extension().string() + " ===");
    for (std::string line : platform::test::readLines(file.string())) {
      if (datedLine(line)) line = "<dated line>";
      for (std::size_t at = line.find(place); at != std::string::npos; at = line.find(place, at))
        line.replace(at, place.size(), "<folder>");
      out.push_back(line);
    }
  }
  return out;
}

struct Deck {
  const char* name;  // the golden file's name
  std::string path;
  std::vector<std::string> companions;  // files read beside the deck
};

class RunOutputsGolden : public ::testing::TestWithParam<Deck> {
 protected:
  void TearDown() override { test::stopAssembledEngine(); }
  platform::test::TestFolder folder;
};

TEST_P(RunOutputsGolden, EveryOutputFileIsUnchanged) {
  const Deck& deck = GetParam();
  const fs::path source(deck.path);
  std::vector<std::string> inputs{source.filename().string()};
  fs::copy_file(source, folder.file(inputs.front()));
  for (const std::string& companion : deck.companions) {
    const fs::path from = source.parent_path() / companion;
    fs::copy_file(from, folder.file(companion));
    inputs.push_back(companion);
  }
  test::startAssembledEngine(true);
  test::runDeck(folder.file(inputs.front()), folder.path());
  platform::closeAllUnits();
  platform::test::expectGolden(KELD_TEST_DIR, std::string("outputs/") + deck.name,
                               runOutputs(folder.path(), inputs));
}

std::string fixtureDeck(const char* name) {
  return std::string(KELD_TEST_DIR) + "/decks/" + name;
}

INSTANTIATE_TEST_SUITE_P(
    Decks, RunOutputsGolden,
    ::testing::Values(
        Deck{"aircooler", std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI", {}},
        Deck{"aircooler_free", fixtureDeck("aircooler_free.KDI"), {}},
        Deck{"aircooler_indented", fixtureDeck("aircooler_indented.KDI"), {}},
        Deck{"design_glycol", fixtureDeck("design_glycol.KDI"), {}},
        Deck{"echo_every_record", fixtureDeck("echo_every_record.KDI"), {}},
        Deck{"inical_four_passes", fixtureDeck("inical_four_passes.KDI"), {}},
        Deck{"inical_one_pass", fixtureDeck("inical_one_pass.KDI"), {}},
        Deck{"inical_ubends", fixtureDeck("inical_ubends.KDI"), {"inical_ubends.KDU"}}),
    [](const ::testing::TestParamInfo<Deck>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keld::engine
