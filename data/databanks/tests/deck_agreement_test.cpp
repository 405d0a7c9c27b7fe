// The engine and the data model read a deck alike: each case of the example
// deck, given as a deck of its own, its free-format and indented copies and
// the fixture deck that gives every record of the engine's input echo are
// read by the engine (after its range check) and by the data model, and
// every value the data model holds is compared with the engine's blocks and
// its property input block through the shared catalogue.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <type_traits>
#include <cstdlib>
#include <sstream>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "bank_data_sets.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/reader_seams.h"
#include "deck_agreement.h"
#include "deck_cases.h"
#include "engine/common/input_blocks.h"
#include "engine/control/tests/deck_test_support.h"
#include "engine/control/unit_sets.h"
#include "engine/propcalc/ppucnv.h"

namespace keld::databank_tests {
namespace {

using datamodel::DBDataSet;
using datamodel::ScriptedBoxes;
using engine::testing::fileLines;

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
    ::testing::Test::RecordProperty(deck.name + " values", c.values);
    ::testing::Test::RecordProperty(deck.name + " property cells", c.propertyCells);
    // Every given value of the case is among those compared.
    EXPECT_GT(c.values, 200);
    EXPECT_GT(c.propertyCells, 1000);
  }
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// The fixture deck that gives every record of the engine's input echo, as
// the engine's tests have it.
Deck echoFixture() {
  const std::string path =
      std::string(KELD_SOURCE_DIR) + "/engine/assembly/tests/decks/echo_every_record.KDI";
  return {"echo_every_record.KDI", casesOf(fileLines(path))[0]};
}

// Replaces the first line that begins with `tag` (in columns 1 to 4).
void replaceLine(Deck& deck, const std::string& tag, const std::string& line) {
  for (std::string& l : deck.lines) {
    if (l.compare(0, tag.size(), tag) == 0 && (l.size() == tag.size() || l[tag.size()] == ' ')) {
      l = line;
      return;
    }
  }
  ADD_FAILURE() << "no line " << tag << " in " << deck.name;
}

// The fixture reads alike as it is, its repeat lines written with letters
// that skip a repeat (108 then 108B, 603 then 603B, 604A then 604C), which
// both place at the letter's repeat. Its mixed fin format code 2131, which
// the engine takes digit by digit and no entry of the data model's list of
// formats stores, is kept as that number.
TEST(DeckAgreement, TheFixtureOfEveryEchoedRecordReadsAlike) {
  Both b = readByBoth(echoFixture());
  auto held = libraryValues(*b.dataSet);
  const DeckComparison c = compareWithEngine(*b.engine, *held, *b.dataSet);
  EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
  ::testing::Test::RecordProperty("values", c.values);
  EXPECT_GT(c.values, 400);
  EXPECT_EQ(b.dataSet->KELDNumberOf108Lines, 3);
  EXPECT_EQ(b.dataSet->KELDNumberOf603Records, 3);
  EXPECT_EQ(b.dataSet->KELDNumberOf604Records, 4);
}

// A record line in fixed format: the record and its letter in columns 1 to
// 4, then each field right-aligned in ten columns.
std::string fixedLine(const std::string& record, const std::vector<std::string>& fields) {
  std::string line = record;
  line.resize(4, ' ');
  for (const std::string& f : fields)
    line += std::string(f.size() < 10 ? 10 - f.size() : 0, ' ') + f;
  return line;
}

// Puts `lines` where the first line of `record` (any letter) stands, and
// takes out every other line of the record.
void replaceRecord(Deck& deck, const std::string& record, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool placed = false;
  for (const std::string& l : deck.lines) {
    if (l.compare(0, 3, record) == 0 && (l.size() == 3 || l[3] == ' ' || std::isupper(l[3]))) {
      if (!placed) out.insert(out.end(), lines.begin(), lines.end());
      placed = true;
      continue;
    }
    out.push_back(l);
  }
  if (!placed) ADD_FAILURE() << "no line " << record << " in " << deck.name;
  deck.lines = out;
}

// Deck lines that the engine reads in ways of its own (free format with
// commas and slashes, every form of a number, keywords, repeat letters out
// of order, as many repeat lines as the engine holds, a block in other
// units) read by the engine and the data model into the same values. A value
// the engine cannot read is refused by the data model with a box and taken
// as not given, as the engine takes it.
TEST(DeckAgreement, DeckLinesInTheEnginesFormsReadAlike) {
  const Deck freeDeck = exampleDecks()[2];
  const Deck fixedDeck = exampleDecks()[0];
  const Deck fixture = echoFixture();
  std::vector<std::string> all108 = {fixedLine("108", {"23", "1", "46", "2"})};
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    all108.push_back(fixedLine(std::string("108") + letter,
                               {std::to_string(letter - 'A' + 1), "1", "46", "2"}));
  struct Variant {
    const char* name;
    const Deck& base;
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    int boxes = 0;
  };
  const std::vector<Variant> variants = {
      {"commas and slashes", freeDeck,
       {{"109", {"109  92,5944.,6096./63.5 30."}},
        {"104", {"104  1,1 102.3,,"}},
        {"105", {"105  4/4,2 , , 1"}}}},
      {"an exponent without its letter", freeDeck,
       {{"109", {"109  92 5.944+3 6.096+3 63.5 30."}}, {"162", {"162  9.5+1 65. 2.743+3 3.+2"}}}},
      {"exponents with their letter, signs and points", freeDeck,
       {{"109", {"109  92 5944E0 .6096E4 +63.5 3.0E+1"}}, {"162", {"162  9.5E1 650E-1 2743 300."}}}},
      {"keywords", freeDeck, {{"011", {"011  YES NO Yes no y n"}}}},
      {"a number wider than a field", freeDeck,
       {{"109", {"109  92 5944.0000000001 6096.00000 63.5000000 30.0000000000"}}}},
      {"a lower-case exponent", freeDeck, {{"162", {"162  95. 65. 2743. 3e2"}}}, 1},
      {"a blank inside a fixed field", fixedDeck,
       {{"109", {"109         92    5944 1     6096.      63.5       30."}}}},
      {"numbers of the fixed form", fixedDeck,
       {{"109", {fixedLine("109", {"92", "5.944+3", ".6096E+4", "+63.5", "3-0"})}},
        {"162", {fixedLine("162", {"95.", "6.5+1", "2743", "1e2"})}}},
       1},
      {"repeat letters out of order", fixedDeck,
       {{"603", {fixedLine("603B", {"21", "0.95", "22", "1.05"}),
                 fixedLine("603", {"11", "0.95", "12", "1.05", "13", "1.0"})}},
        {"604", {fixedLine("604C", {"31", "32.5"}), fixedLine("604A", {"21", "31.5"})}}}},
      {"every 108 line the engine holds", fixture, {{"108", all108}}},
      {"a repeat letter beyond the engine's", fixedDeck,
       {{"603", {fixedLine("603", {"11", "0.95"}), fixedLine("603X", {"21", "0.95"})}}},
       1},
      {"blocks in metric units", fixedDeck, {}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    Deck deck = v.base;
    for (const auto& [record, lines] : v.lines)
      replaceRecord(deck, record, lines);
    if (std::string(v.name) == "blocks in metric units") {
      // Unit letters on the key lines, the tubeside's and the geometry's.
      replaceLine(deck, "101", "101 GEOM M GEOMETRY");
      replaceLine(deck, "201", "201 PROC M TUBESIDE");
    }
    auto engine = readWithEngine(deck.lines);
    auto ds = openedDataSet();
    ds->ReadQRI = true;
    DeckFile file(deck.lines);
    {
      ScriptedBoxes boxes(std::vector<int>(static_cast<std::size_t>(v.boxes), 1));
      ds->fn_ReadInputFile(file.path(), nullptr);
    }
    EXPECT_FALSE(ds->ErrorReadingInputFile || ds->ErrorReadingStart || ds->FatalErrorFound);
    auto held = libraryValues(*ds);
    const DeckComparison c = compareWithEngine(*engine, *held, *ds);
    EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings)
;
    EXPECT_GT(c.values, 200);
  }
}

// The pressure dependence of a stream set (304.2) is the engine's code, 0
// (the engine decides), 1 (not used) or 2 (used): the data set holds it as
// the engine reads it, and the deck it writes gives the engine the same code
// (a 2 was held as "no" and written as 0).
TEST(DeckAgreement, APressureDependenceKeepsTheEnginesCode) {
  for (const char* code : {"0", "1", "2"}) {
    SCOPED_TRACE(std::string("304.2 = ") + code);
    Deck deck = exampleDecks()[0];
    std::vector<std::string> lines;
    for (const std::string& l : deck.lines) {
      lines.push_back(l);
      if (l.rfind("303 ", 0) == 0) lines.push_back(fixedLine("304", {"1", code}));
    }
    deck.lines = lines;
    Both b = readByBoth(deck);
    auto held = libraryValues(*b.dataSet);
    DeckComparison c = compareWithEngine(*b.engine, *held, *b.dataSet);
    EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
    const std::vector<std::string> written = writtenDeck(*b.dataSet);
    int found = 0;
    for (const std::string& l : written)
      if (l.rfind("304 ", 0) == 0) {
        ++found;
        EXPECT_EQ(l.substr(14, 10), fixedLine("", {code}).substr(4, 10)) << l;
      }
    // A line of defaults only is left out: the engine takes no line as 0 too.
    EXPECT_EQ(found, std::string(code) == "0" ? 0 : 1);
    auto again = readWithEngine(written);
    c = compareWithEngine(*again, *held, *b.dataSet);
    EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
  }
}

// The factor of every item of the KELD databank that the engine converts is
// the engine's factor of the item's unit kind, in each unit set.
TEST(UnitSetChange, TheLibrarysFactorsAreTheEnginesForEveryConvertedItem) {
  std::ifstream bank(std::string(KELD_SOURCE_DIR) + "/data/databanks/keld.bank");
  auto field = [](const std::string& line, const std::string& key) -> std::optional<int> {
    const std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(line.c_str() + at + key.size() + 2);
  };
  auto ds = openedDataSet();
  int checked = 0;
  for (std::string line; std::getline(bank, line);) {
    if (line.rfind("item ", 0) != 0) continue;
    const auto units = field(line, "units"), kind = field(line, "kind"), level = field(line, "level");
    if (!units || !kind || !level || *kind <= 0 || *level <= 0) continue;
    for (std::int16_t set = 1; set <= 3; ++set) {
      SCOPED_TRACE(line.substr(0, 40) + " unit set " + std::to_string(set));
      EXPECT_EQ(datamodel::fn_fBlockUnitFactor(static_cast<std::int16_t>(*units), set, *ds),
                engine::unitFactor(set, *kind));
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

// Each example case changed SI to British to metric to SI: the deck written
// in each unit set reads in the engine into the same internal values as the
// original (after the defaults, since the writer leaves out a value equal to
// its default), and back in SI every value agrees with the engine's reading
// of the original within single-precision rounding.
TEST(UnitSetChange, EveryCaseThroughEveryUnitSetGivesTheEngineTheSameCase) {
  std::vector<Deck> decks = exampleDecks();
  decks.resize(2);
  for (const Deck& deck : decks) {
    SCOPED_TRACE(deck.name);
    Both original = readByBoth(deck);
    auto held = libraryValues(*original.dataSet);
    DBDataSet& ds = *original.dataSet;
    for (std::int16_t set : {2, 3, 1}) {
      SCOPED_TRACE("unit set " + std::to_string(set));
      ds.ChangeUnitSet(set);
      const std::vector<std::string> written = writtenDeck(ds);
      ASSERT_FALSE(written.empty());
      auto engine = readWithEngine(written);
      EXPECT_EQ(engine->status, 2);
      // After the defaults: the writer leaves out a value equal to its default.
      const auto differences = blockDifferences(original.engine->defaulted, engine->defaulted);
      EXPECT_TRUE(differences.empty()) << differences.size() << " differences:" << joined(differences);
      for (int block : {1, 2})
        EXPECT_EQ(engine->units(block), set);
    }
    // Back in SI the data set agrees with the engine's reading of the original.
    const DeckComparison c = compareWithEngine(*original.engine, *held, ds);
    EXPECT_TRUE(c.findings.empty()) << c.findings.size() << " disagreements:" << joined(c.findings);
  }
}

// An X side in other units than the tube side's: the engine converts the
// X side's rows, its records from 250 on included, by the letter of the X
// side's 201 line. Changed to one unit set, every deck the data set writes
// gives the engine the original case.
TEST(UnitSetChange, AnXSideInUnitsOfItsOwnChangesWithTheXSide) {
  Deck deck = exampleDecks()[0];
  int replaced = 0;
  for (std::string& l : deck.lines)
    if (l.rfind("201 PROC S X-SIDE", 0) == 0) {
      l.replace(9, 1, "B");
      ++replaced;
    }
  ASSERT_EQ(replaced, 1);
  Both original = readByBoth(deck);
  EXPECT_EQ(original.engine->units(3), 2) << "the X side in British units";
  for (std::int16_t set : {3, 1, 2}) {
    SCOPED_TRACE("unit set " + std::to_string(set));
    original.dataSet->ChangeUnitSet(set);
    auto engine = readWithEngine(writtenDeck(*original.dataSet));
    EXPECT_EQ(engine->status, 2);
    const auto differences = blockDifferences(original.engine->defaulted, engine->defaulted);
    EXPECT_TRUE(differences.empty())
        << differences.size() << " differences:" << joined(differences);
  }
}

// Every case of the example deck, the engine's test decks and the fixture
// decks of the data model's and the program's tests: read by the data set,
// written, and changed to British, metric and SI units and written again,
// each deck gives the engine the blocks of the original (after the
// defaults, since the writer leaves out a value equal to its default); the
// deck as read gives it the original's property input, and every deck its
// property lines as the data set holds them (where the comparison of the
// data set's property values reaches the original's).
TEST(DeckAgreement, EveryDeckWrittenAndChangedGivesTheEngineTheSameCase) {
  const std::string source = KELD_SOURCE_DIR;
  const std::string decks[] = {
      "examples/aircooler.KDI",
      "engine/assembly/tests/decks/aircooler_free.KDI",
      "engine/assembly/tests/decks/aircooler_indented.KDI",
      "engine/assembly/tests/decks/design_glycol.KDI",
      "engine/assembly/tests/decks/echo_every_record.KDI",
      "engine/assembly/tests/decks/inical_four_passes.KDI",
      "engine/assembly/tests/decks/inical_one_pass.KDI",
      "engine/assembly/tests/decks/inical_ubends.KDI",
      "datamodel/writer/tests/data/every_record.KDI",
      "app/inputfile/tests/data/every_record.KDI",
  };
  int cases = 0;
  for (const std::string& path : decks) {
    const auto all = casesOf(fileLines(source + "/" + path));
    for (std::size_t k = 0; k < all.size(); ++k) {
      SCOPED_TRACE(path + " case " + std::to_string(k + 1));
      const Deck deck{path, all[k]};
      auto original = readWithEngine(deck.lines);
      if (original->status != 2) {
        ADD_FAILURE() << "the engine does not read the original:" << joined(original->messages);
        continue;
      }
      ++cases;
      auto ds = openedDataSet();
      ds->ReadQRI = true;
      DeckFile file(deck.lines);
      {
        ScriptedBoxes none;
        ds->fn_ReadInputFile(file.path(), nullptr);
      }
      auto propertyFindings = [&](const EngineReading& reading) {
        auto held = libraryValues(*ds);
        std::vector<std::string> findings;
        for (const std::string& f : compareWithEngine(reading, *held, *ds).findings)
          if (f.rfind("DT", 0) != 0 && f.rfind("key line", 0) != 0) findings.push_back(f);
        return findings;
      };
      const bool comparable = propertyFindings(*original).empty();
      for (std::int16_t set : {0, 2, 3, 1}) {
        SCOPED_TRACE("unit set " + std::to_string(set));
        if (set > 0) ds->ChangeUnitSet(set);
        const std::vector<std::string> written = writtenDeck(*ds);
        ASSERT_FALSE(written.empty());
        auto engine = readWithEngine(written);
        EXPECT_EQ(engine->status, 2) << joined(engine->messages);
        const auto differences = blockDifferences(original->defaulted, engine->defaulted);
        EXPECT_TRUE(differences.empty())
            << differences.size() << " differences:" << joined(differences);
        if (set == 0) {
          const auto p = propertyDifferences(original->property, engine->property);
          EXPECT_TRUE(p.empty()) << p.size() << " differences:" << joined(p);
        }
        if (comparable) {
          const auto findings = propertyFindings(*engine);
          EXPECT_TRUE(findings.empty()) << findings.size() << " disagreements:" << joined(findings);
        }
      }
    }
  }
  EXPECT_GE(cases, 11);
}

// The conversion table's factors of the quantities of the property data are
// the property package's, in each unit set (its temperatures have their own
// degree and zero, which the unit-set change uses).
TEST(UnitSetChange, ThePropertyQuantitiesHaveThePackagesFactors) {
  // Quantity position of the property databank's units letters, the
  // package's kind.
  const std::pair<int, int> quantities[] = {{3, 3},  {8, 10}, {9, 9},  {11, 11}, {12, 8},
                                            {15, 4}, {17, 6}, {19, 8}, {21, 5},  {24, 7}};
  auto ds = openedDataSet();
  for (const auto& [position, kind] : quantities)
    for (int set = 1; set <= 3; ++set)
      EXPECT_EQ(ds->UnitsConversion().Factor(set, position), engine::PPUCNV(kind, set, 0, 1.0f))
          << "quantity " << position << ", unit set " << set;
}

// The property data change with the case's unit set as the property package
// converts them: each value of the glycol's stream set, taken into internal
// units by the package's own conversion from the set named on its 301 line,
// is the original SI value; the second case's components name the new set;
// and the engine reads the property lines of every deck written as the data
// set holds them.
TEST(UnitSetChange, PropertyDataFollowTheUnitSetAsThePackageConvertsThem) {
  struct Cell {
    int record, point, kind;  // kind: the package's quantity (ppucnv)
  };
  // Points from 0.
  const Cell cells[] = {{311, 0, 1}, {311, 5, 1}, {312, 0, 3}, {313, 2, 4},
                        {314, 1, 5}, {315, 3, 6}, {316, 4, 7}, {322, 5, 9}};
  struct Header {
    int position, kind;
  };
  // 303.1 the reference pressure, 303.4 and 303.5 the temperature limits.
  const Header headers[] = {{14, 8}, {10, 1}, {16, 1}};
  const char* const letters[] = {"", "S", "B", "M"};
  const std::vector<Deck> decks = exampleDecks();
  Both glycol = readByBoth(decks[0]);
  Both lpg = readByBoth(decks[1]);
  auto glycolHeld = libraryValues(*glycol.dataSet);
  auto lpgHeld = libraryValues(*lpg.dataSet);
  std::vector<float> cellsSI, headersSI;
  for (const Cell& c : cells) {
    const auto v = glycolHeld->tableValue(c.record, c.point, 0, 1);
    ASSERT_TRUE(v) << c.record << " point " << c.point;
    cellsSI.push_back(engine::PPUCNV(c.kind, 1, 0, *v));
  }
  for (const Header& h : headers)
    headersSI.push_back(
        engine::PPUCNV(h.kind, 1, 0, glycolHeld->value(303, h.position, 0, 1).realVal));
  for (std::int16_t set : {2, 3, 1}) {
    SCOPED_TRACE("unit set " + std::to_string(set));
    glycol.dataSet->ChangeUnitSet(set);
    lpg.dataSet->ChangeUnitSet(set);
    EXPECT_EQ(datamodel::trimBlanks(glycolHeld->value(301, 9, 0, 1).text), letters[set]);
    for (int c = 1; c <= 2; ++c)
      EXPECT_EQ(datamodel::trimBlanks(lpgHeld->value(401, 8, 0, c).text), letters[set])
          << "component " << c;
    for (std::size_t k = 0; k < std::size(cells); ++k) {
      const auto v = glycolHeld->tableValue(cells[k].record, cells[k].point, 0, 1);
      ASSERT_TRUE(v);
      EXPECT_NEAR(engine::PPUCNV(cells[k].kind, set, 0, *v), cellsSI[k],
                  2e-6f * std::fabs(cellsSI[k]))
          << cells[k].record << " point " << cells[k].point << ": " << *v;
    }
    for (std::size_t k = 0; k < std::size(headers); ++k) {
      const float v = glycolHeld->value(303, headers[k].position, 0, 1).realVal;
      EXPECT_NEAR(engine::PPUCNV(headers[k].kind, set, 0, v), headersSI[k],
                  2e-6f * std::fabs(headersSI[k]))
          << "position " << headers[k].position << ": " << v;
    }
    for (Both* b : {&glycol, &lpg}) {
      auto engine = readWithEngine(writtenDeck(*b->dataSet));
      EXPECT_EQ(engine->status, 2);
      EXPECT_EQ(engine->property.SUNSYS(1), set);
      auto held = libraryValues(*b->dataSet);
      // The property lines only: the record blocks are compared after their
      // unit-set change above, within the rounding of their written texts.
      std::vector<std::string> findings;
      for (const std::string& f : compareWithEngine(*engine, *held, *b->dataSet).findings)
        if (f.rfind("DT", 0) != 0 && f.rfind("key line", 0) != 0) findings.push_back(f);
      EXPECT_TRUE(findings.empty()) << findings.size() << " disagreements:" << joined(findings);
    }
  }
}

// The items the engine converts by another item's value: the 242 parameters
// by the fouling option 240.1 (a temperature, a velocity, nothing or a
// thickness), the fin points by their fin's format code (the fixture's second
// fin, 2131, leaves its flow and heat transfer points as given). The
// fixture changed to British units reads in the engine as the original in
// these rows and in every other row, 106 beside the 108 lines, 113 and 120
// of a case of one fin type and the X side's 210 included.
TEST(UnitSetChange, ItemsConvertedByAnotherItemsValueFollowTheEngine) {
  for (const char* option : {"5", "4", "6", "7"}) {
    SCOPED_TRACE(std::string("fouling option ") + option);
    Deck deck = echoFixture();
    replaceLine(deck, "240", fixedLine("240", {option, "0.00035", "0.5", "0.1", "2"}));
    Both original = readByBoth(deck);
    original.dataSet->ChangeUnitSet(2);
    auto engine = readWithEngine(writtenDeck(*original.dataSet));
    const auto differences = blockDifferences(original.engine->defaulted, engine->defaulted);
    EXPECT_TRUE(differences.empty())
        << differences.size() << " differences:" << joined(differences);
  }
}

// The data set's values with one change, to show that the comparison sees it.
class ChangedValues : public HeldValues {
 public:
  using Change = std::function<void(int record, int item, int index, int step, HeldValue&)>;
  using CellChange =
      std::function<void(int record, int point, int index, int step, std::optional<float>&)>;
  ChangedValues(std::unique_ptr<HeldValues> inner, Change change, CellChange cellChange)
      : inner_(std::move(inner)), change_(std::move(change)), cellChange_(std::move(cellChange)) {}
  HeldValue value(int record, int item, int index, int step) override {
    HeldValue v = inner_->value(record, item, index, step);
    if (change_) change_(record, item, index, step, v);
    return v;
  }
  std::optional<float> tableValue(int record, int point, int index, int step) override {
    std::optional<float> v = inner_->tableValue(record, point, index, step);
    if (cellChange_) cellChange_(record, point, index, step, v);
    return v;
  }
  int pressureLevels(int stream) override { return inner_->pressureLevels(stream); }
  int components() override { return inner_->components(); }
  int lines402(int component) override { return inner_->lines402(component); }

 private:
  std::unique_ptr<HeldValues> inner_;
  Change change_;
  CellChange cellChange_;
};

DeckComparison compareChanged(const Both& b, ChangedValues::Change change,
                              ChangedValues::CellChange cellChange) {
  ChangedValues held(libraryValues(*b.dataSet), std::move(change), std::move(cellChange));
  return compareWithEngine(*b.engine, held, *b.dataSet);
}

TEST(DeckAgreement, AChangedValueOrCellIsFound) {
  const Both b = readByBoth(exampleDecks()[0]);
  // 109 item 2, the tube length 5944 mm: one part in a million is beyond
  // single-precision rounding.
  DeckComparison c = compareChanged(
      b,
      [](int record, int item, int index, int step, HeldValue& v) {
        if (record == 109 && item == 2 && index == 0 && step == 0) v.realVal *= 1.000001f;
      },
      nullptr);
  ASSERT_EQ(c.findings.size(), 1u) << joined(c.findings);
  EXPECT_TRUE(contains(c.findings[0], "record 109")) << c.findings[0];
  // The last bit of single precision is within the rounding.
  c = compareChanged(
      b,
      [](int record, int item, int index, int step, HeldValue& v) {
        if (record == 109 && item == 2 && index == 0 && step == 0)
          v.realVal = std::nextafter(v.realVal, 1e30f);
      },
      nullptr);
  EXPECT_TRUE(c.findings.empty()) << joined(c.findings);
  // An enumeration entry, a text and a yes/no value.
  for (const auto& [record, item] : std::vector<std::pair<int, int>>{{102, 2}, {2, 1}, {10, 1}}) {
    c = compareChanged(
        b,
        [record = record, item = item](int r, int i, int index, int step, HeldValue& v) {
          if (r == record && i == item && index == 0 && step == 0) {
            v.intVal += 1;
            v.text += "X";
          }
        },
        nullptr);
    EXPECT_EQ(c.findings.size(), 1u) << record << "." << item << joined(c.findings);
  }
  // A value the deck leaves out (162 item 6, the sides from which the fan
  // draws air), held by the data set as no default of the engine's.
  c = compareChanged(
      b,
      [](int record, int item, int index, int step, HeldValue& v) {
        if (record == 162 && item == 6 && index == 0 && step == 0) {
          v.text = "7";
          v.intVal = 7;
        }
      },
      nullptr);
  EXPECT_EQ(c.findings.size(), 1u) << joined(c.findings);
  // A property cell changed, and one dropped.
  c = compareChanged(b, nullptr,
                     [](int record, int point, int index, int step, std::optional<float>& v) {
                       if (record == 312 && point == 3 && index == 0 && step == 1 && v)
                         *v *= 1.001f;
                     });
  ASSERT_EQ(c.findings.size(), 1u) << joined(c.findings);
  EXPECT_TRUE(contains(c.findings[0], "312")) << c.findings[0];
  c = compareChanged(b, nullptr,
                     [](int record, int point, int index, int step, std::optional<float>& v) {
                       if (record == 316 && point == 5 && index == 0 && step == 1) v.reset();
                     });
  EXPECT_EQ(c.findings.size(), 1u) << joined(c.findings);
}

}  // namespace
}  // namespace keld::databank_tests
