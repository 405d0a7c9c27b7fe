// The engine and the data model read a deck alike: each case of the example
// deck, given as a deck of its own, its free-format and indented copies and
// the fixture deck that gives every record of the engine's input echo are
// read by the engine (after its range check) and by the data model, and
// every value the data model holds is compared with the engine's blocks and
// its property input block through the shared catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "bank_data_sets.h"
#include "datamodel/model/reader_seams.h"
#include "deck_agreement.h"

namespace keld::databank_tests {
namespace {

using datamodel::DBDataSet;
using datamodel::ScriptedBoxes;

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Each case of a deck, START (with the comments before it) to EXEC, as a
// deck of its own that FINISH ends.
std::vector<std::vector<std::string>> casesOf(const std::vector<std::string>& deck) {
  std::vector<std::vector<std::string>> cases;
  std::vector<std::string> current;
  for (const std::string& line : deck) {
    current.push_back(line);
    const std::size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line.compare(at, 4, "EXEC") == 0) {
      current.push_back("FINISH");
      cases.push_back(current);
      current.clear();
    }
  }
  return cases;
}

struct Deck {
  std::string name;
  std::vector<std::string> lines;
};

std::vector<Deck> exampleDecks() {
  const std::string source = KELD_SOURCE_DIR;
  const auto example = casesOf(fileLines(source + "/examples/aircooler.KDI"));
  std::vector<Deck> decks;
  for (std::size_t c = 0; c < example.size(); ++c)
    decks.push_back({"example case " + std::to_string(c + 1), example[c]});
  for (const char* copy : {"aircooler_free.KDI", "aircooler_indented.KDI"})
    decks.push_back({copy, casesOf(fileLines(source + "/engine/assembly/tests/decks/" + copy))[0]});
  return decks;
}

// A data set of the compiled KELD databanks with their default fill, as a
// host opens a case.
std::unique_ptr<DBDataSet> openedDataSet() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  ScriptedBoxes none;
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(datamodel::keldDatabankPath()));
  ds->NeedPPP(true);
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(datamodel::propertyDatabankPath()));
  return ds;
}

// A file of this process's own in the temporary folder, removed with the object.
class DeckFile {
 public:
  explicit DeckFile(const std::vector<std::string>& lines) {
    path_ =
        (std::filesystem::temp_directory_path() /
         ("keld-agreement-" + std::to_string(::getpid()) + "-" + std::to_string(++count_) + ".KDI"))
            .string();
    std::ofstream out(path_, std::ios::binary);
    for (const std::string& l : lines)
      out << l << "\r\n";
  }
  ~DeckFile() { std::filesystem::remove(path_); }
  DeckFile(const DeckFile&) = delete;
  DeckFile& operator=(const DeckFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  static inline int count_ = 0;
};

// The deck read by the data model, with no box and no error flag.
std::unique_ptr<DBDataSet> readByDataModel(const std::vector<std::string>& lines) {
  auto ds = openedDataSet();
  DeckFile file(lines);
  ScriptedBoxes none;
  ds->fn_ReadInputFile(file.path(), nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile || ds->ErrorReadingStart || ds->FatalErrorFound);
  return ds;
}

std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream s;
  for (const std::string& l : lines)
    s << "\n  " << l;
  return s.str();
}

struct Both {
  std::unique_ptr<EngineReading> engine;
  std::unique_ptr<DBDataSet> dataSet;
};

Both readByBoth(const Deck& deck) {
  Both b;
  b.engine = readWithEngine(deck.lines);
  EXPECT_TRUE(b.engine->readCleanly())
      << deck.name << ": status " << b.engine->status << ", reader warnings "
      << b.engine->readerWarnings << ", messages" << joined(b.engine->messages);
  b.dataSet = readByDataModel(deck.lines);
  return b;
}

TEST(DeckAgreement, EachExampleCaseReadsAlikeInTheEngineAndTheDataModel) {
  const auto decks = exampleDecks();
  ASSERT_EQ(decks.size(), 4u);
  for (const Deck& deck : decks) {
    SCOPED_TRACE(deck.name);
    Both b = readByBoth(deck);
    auto held = libraryValues(*b.dataSet);
    const DeckComparison c = compareWithEngine(*b.engine, *held, *b.dataSet);
    EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
    // Every given value of the case is among those compared.
    EXPECT_GT(c.values, 200);
    EXPECT_GT(c.propertyCells, 1000);
  }
}

TEST(DeckAgreement, TheFixtureOfEveryEchoedRecordReadsAlike) {
  const std::string path =
      std::string(KELD_SOURCE_DIR) + "/engine/assembly/tests/decks/echo_every_record.KDI";
  const Deck deck{"echo_every_record.KDI", casesOf(fileLines(path))[0]};
  Both b = readByBoth(deck);
  auto held = libraryValues(*b.dataSet);
  const DeckComparison c = compareWithEngine(*b.engine, *held, *b.dataSet);
  EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
}

}  // namespace
}  // namespace keld::databank_tests
