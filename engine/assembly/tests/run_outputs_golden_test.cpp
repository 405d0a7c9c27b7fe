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
namespace run_outputs_golden_test {

namespace fs = std::filesystem;

// A line with the run's date (17-DEC-2026) or its time (TIME: 2225, AT 2225).
bool datedLine(const std::string& line) {
  static const std::regex kDated(R"([0-9]{2}-[A-Z]{3}-[0-9]{4}|TIME: *[0-9]{4})");
  return std::regex_search(line, kDated);
}

// A line that names a file of the run's folder gives its path in a field
// that pads, right-aligns or cuts it by the folder's length, so from where
// the path starts the line becomes "<path>", and the blanks before it are
// kept only as one between words. The path is found whole, or cut at the end
// of the line's text (at least twelve characters of it).
bool maskPath(std::string& line, const std::string& place) {
  const bool cr = !line.empty() && line.back() == '\r';
  std::string text = cr ? line.substr(0, line.size() - 1) : line;
  std::size_t at = text.find(place);
  if (at == std::string::npos) {
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return false;
    text.resize(end + 1);
    for (std::size_t n = std::min(place.size(), text.size()); n >= 12; --n)
      if (text.compare(text.size() - n, n, place, 0, n) == 0) {
        at = text.size() - n;
        break;
      }
    if (at == std::string::npos) return false;
  }
  std::string out;
  for (char c : text.substr(0, at)) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  line = out + "<path>" + (cr ? "\r" : "");
  return true;
}

// Every file the run wrote into `folder` (all but the inputs), in name
// order, each under a heading line with its extension, dated lines masked
// and a path into the folder written as <path>; lines keep their carriage
// returns.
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
      maskPath(line, place);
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

}  // namespace run_outputs_golden_test
}  // namespace keld::engine
