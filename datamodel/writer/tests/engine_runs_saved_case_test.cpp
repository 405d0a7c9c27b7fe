// A case saved by the library runs through the whole engine as the plain
// deck it came from: the XML form around the deck (its declaration, its
// tags, the lines that open and close the deck's CDATA section, the
// thermodynamics configuration after it) is passed over, so that the saved
// case runs without a warning; a data line beyond column 80 is still named
// by warning 17.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "datamodel/writer/tests/round_trip_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::datamodel::testing {
namespace {

using Lines = std::vector<std::string>;

// The files of one run of the engine on a deck, by extension letter.
struct EngineRun {
  int result = 0;
  Lines errors;  // .KDE
  Lines results;  // .KDV
};

EngineRun runEngine(const Lines& deck) {
  platform::test::TestFolder folder;
  const std::string path = folder.file("CASE.KDI");
  engine::test::writeLines(path, deck);
  engine::test::startAssembledEngine(true);
  EngineRun run;
  {
    platform::test::FpTraps traps;
    run.result = engine::test::runDeck(path, folder.path());
  }
  engine::test::stopAssembledEngine();
  run.errors = engine::test::fileLines(folder.file("CASE.KDE"));
  run.results = engine::test::fileLines(folder.file("CASE.KDV"));
  return run;
}

// The numbered warnings of a run's errors file, by their headings.
Lines warnings(const Lines& errors) {
  Lines found;
  for (const std::string& l : errors) {
    int n = 0;
    if (std::sscanf(l.c_str(), " ** WARNING %d OCCURRED", &n) == 1) found.push_back(l);
  }
  return found;
}

// The lines of a deck the library read from `source` and saved, in the XML
// form it writes.
Lines savedCase(const std::string& source) {
  platform::test::TestFolder folder;
  MessageBoxes boxes;
  auto ds = keldCase();
  ds->fn_ReadInputFile(source, nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile) << boxes.all;
  const std::string saved = folder.file("SAVED.KDI");
  EXPECT_EQ(ds->sb_WriteInputData(saved), 0) << boxes.all;
  return deckLines(readText(saved));
}

const std::string kGlycol = std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI";

TEST(EngineRunsSavedCase, WithoutWarningsAsThePlainDeck) {
  const Lines saved = savedCase(kGlycol);
  ASSERT_FALSE(saved.empty());
  ASSERT_EQ(saved.front().rfind("<NORVData App=\"KELD\"", 0), 0u) << "the XML form";
  EXPECT_TRUE(std::any_of(saved.begin(), saved.end(),
                          [](const std::string& l) { return l.size() > 80; }))
      << "a markup line beyond column 80";

  const EngineRun plain = runEngine(deckLines(readText(kGlycol)));
  const EngineRun run = runEngine(saved);
  EXPECT_EQ(run.result, -1) << "no fatal error";
  EXPECT_EQ(warnings(plain.errors), Lines{}) << "the plain deck runs without a warning";
  EXPECT_EQ(warnings(run.errors), Lines{}) << "and so does the saved case";
  const auto heatLoad = [](const Lines& results) {
    for (const std::string& l : results)
      if (l.find("Heat Load") != std::string::npos) return l;
    return std::string("no heat load");
  };
  EXPECT_EQ(heatLoad(run.results), heatLoad(plain.results));
}

TEST(EngineRunsSavedCase, StillWarnsForADataLineBeyondColumn80) {
  Lines saved = savedCase(kGlycol);
  const auto line = std::find_if(saved.begin(), saved.end(),
                                 [](const std::string& l) { return l.rfind("109 ", 0) == 0; });
  ASSERT_NE(line, saved.end());
  line->resize(90, ' ');
  line->append("beyond 80");
  const EngineRun run = runEngine(saved);
  const Lines found = warnings(run.errors);
  ASSERT_EQ(found.size(), 1u) << "warning 17 alone";
  EXPECT_NE(found.front().find(" 17 "), std::string::npos) << found.front();
  const auto begins = std::find_if(run.errors.begin(), run.errors.end(), [](const std::string& l) {
    return l.find("LINE BEGINS:") != std::string::npos;
  });
  ASSERT_NE(begins, run.errors.end());
  EXPECT_NE(begins->find("\"109 "), std::string::npos) << *begins;
}

}  // namespace
}  // namespace keld::datamodel::testing
