// The program's round trip: a case reset, read from its deck D0, written
// (the XML form W1), reset and read from W1 again holds every value, property
// cell and case-shape value D0 gave it; a second write W2 is W1 byte for
// byte. For each case of the example deck, its free-format and indented
// copies and the fixture of every record, with LF, CR LF, CR and mixed line
// ends and with "," as the decimal separator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"

namespace keld::app {
namespace {

using testing::caseSnapshot;
using testing::Deck;
using testing::fileText;
using testing::Listing;
using testing::listingDifferences;
using testing::ScriptedPrompt;

struct Trip {
  std::vector<std::string> fromD0, fromW1;
  std::string w1, w2;
};

class RoundTrip : public testing::DeckReaderTest {
 protected:
  // Reads a case file after a reset; what it leaves, by meaning.
  std::vector<std::string> readCase(const std::string& path) {
    readCaseFile(path);
    return caseSnapshot(Listing::ByMeaning);
  }
  std::string writeCase(const std::string& name) {
    const std::string path = folder_.path() + "/" + name;
    EXPECT_EQ(sb_WriteInputCards(path, caseWriteContext()), DeckWriteResult::Written) << name;
    return fileText(path);
  }
  Trip trip(const std::string& bytes) {
    ScriptedPrompt noBox;
    Trip t;
    { std::ofstream(deckPath(), std::ios::binary | std::ios::trunc) << bytes; }
    t.fromD0 = readCase(deckPath());
    t.w1 = writeCase("w1.KDI");
    t.fromW1 = readCase(folder_.path() + "/w1.KDI");
    t.w2 = writeCase("w2.KDI");
    return t;
  }
};

TEST_F(RoundTrip, EveryDeckReadWrittenAndReadAgainHoldsWhatItGave) {
  const std::vector<Deck> decks = testing::tripDecks();
  ASSERT_EQ(decks.size(), 5u);
  std::string firstCaseW1;
  for (const Deck& deck : decks) {
    SCOPED_TRACE(deck.name);
    const Trip base = trip(testing::withLineEnds(deck.lines, "\r\n"));
    EXPECT_EQ(listingDifferences(base.fromD0, base.fromW1), "");
    EXPECT_EQ(base.w2, base.w1) << "the second write is the first";
    EXPECT_NE(base.w1.find("<![CDATA["), std::string::npos) << "the XML form";
    // The copies of the first example case are that case.
    if (deck.name == "example case 1") firstCaseW1 = base.w1;
    if (deck.name.rfind("aircooler_", 0) == 0) {
      EXPECT_EQ(base.w1, firstCaseW1);
    }

    for (const char* ends : {"\n", "\r", "mixed"}) {
      SCOPED_TRACE(ends[0] == '\n' ? "LF" : ends[0] == '\r' ? "CR" : ends);
      const Trip t = trip(testing::withLineEnds(deck.lines, ends));
      EXPECT_EQ(listingDifferences(base.fromD0, t.fromD0), "");
      EXPECT_EQ(t.w1, base.w1);
    }
    {
      SCOPED_TRACE("decimal comma");
      gsDecimalSep = ",", gsThousandSep = ".";
      const Trip t = trip(testing::withLineEnds(deck.lines, "\r\n"));
      EXPECT_EQ(listingDifferences(t.fromD0, t.fromW1), "");
      EXPECT_EQ(t.w2, t.w1);
      EXPECT_EQ(t.w1, base.w1) << "the deck is written with a decimal point";
      gsDecimalSep = ".", gsThousandSep = ",";
    }
  }
}

// The records of a deck, by label, each line's values after the label: a
// number as a number, so that only the number formatting may differ, and
// without the "*" marks after the last value.
std::map<std::string, std::vector<std::vector<std::string>>> recordsOf(const std::string& text) {
  std::map<std::string, std::vector<std::vector<std::string>>> records;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string label;
    if (!(words >> label) || label.size() != 3 ||
        !std::all_of(label.begin(), label.end(), ::isdigit))
      continue;
    std::vector<std::string> values;
    for (std::string w; words >> w;) {
      char* end = nullptr;
      const double x = std::strtod(w.c_str(), &end);
      if (end && *end == '\0' && !w.empty()) {
        std::ostringstream v;
        v << std::setprecision(6) << x;
        values.push_back(v.str());
      } else {
        values.push_back(w);
      }
    }
    // A trailing "*" marks a field not given, as the blank after the last
    // value does.
    while (!values.empty() && values.back() == "*") values.pop_back();
    records[label].push_back(values);
  }
  return records;
}

// A value read from a deck is written again even where it equals its
// default, and a value never given stays not given: the example case's
// deck and the deck written from it hold the same records with the same
// values (record 021 "300 20 0.2 4 100" gives only defaults).
TEST_F(RoundTrip, TheWrittenDeckKeepsEveryRecordAndValueTheDeckGave) {
  const std::vector<Deck> decks = testing::tripDecks();
  const Deck& example = decks.front();
  ASSERT_EQ(example.name, "example case 1");
  std::string d0;
  for (const std::string& line : example.lines) d0 += line + "\n";
  const Trip t = trip(testing::withLineEnds(example.lines, "\n"));
  const auto given = recordsOf(d0), written = recordsOf(t.w1);
  ASSERT_TRUE(given.count("021"));
  ASSERT_TRUE(written.count("021")) << "the record of defaults was dropped";
  EXPECT_EQ(written.at("021"), given.at("021"));
  for (const auto& [label, lines] : given) {
    SCOPED_TRACE("record " + label);
    ASSERT_TRUE(written.count(label)) << "not written";
    EXPECT_EQ(written.at(label), lines);
  }
  for (const auto& [label, lines] : written)
    EXPECT_TRUE(given.count(label)) << "record " << label << " written but never given";
}

// The second stream's property data, which the reader takes from any deck,
// is written again whatever the deck's record 250 says (here the process
// stream "2", not the old letter "G").
TEST_F(RoundTrip, TheSecondStreamsPropertyDataIsWrittenAgain) {
  const std::vector<std::vector<std::string>> cases = testing::exampleCases();
  std::vector<std::string> lines;
  for (const std::string& line : cases[0]) {
    if (line.rfind("250", 0) == 0) {
      lines.push_back("250          2         2");
      continue;
    }
    if (line.rfind("601", 0) == 0)
      for (const char* extra :
           {"301 STRE S AIR AS A PROCESS STREAM", "302          2         *         1         1",
            "303       1.0         *     28.96"})
        lines.push_back(extra);
    lines.push_back(line);
  }
  const Trip t = trip(testing::withLineEnds(lines, "\r\n"));
  EXPECT_EQ(giPressureLevelCounts[1], 1);
  EXPECT_TRUE(gbWriteXSideProperties);
  EXPECT_NE(t.w1.find("302          2"), std::string::npos) << t.w1;
  EXPECT_NE(t.w1.find("28.96"), std::string::npos) << t.w1;
  EXPECT_EQ(listingDifferences(t.fromD0, t.fromW1), "");
  sb_ResetInputData();
  EXPECT_FALSE(gbWriteXSideProperties) << "a new case writes none until a read";
}

// The items and table records of the schema that no value of the case
// gives, as "record.item" (blocks), "record:label" (property records) and
// "record table" (table records); the items the schema names "Not used" are
// passed over.
std::string itemsNotGiven(const std::set<std::string>& leftOut) {
  std::set<std::string> all, given;
  auto items = fn_objItems();
  auto block = [&](datamodel::ItemDataTypes& b) {
    const int steps = b.hasGrid() ? b.gridWidth() : 0;
    for (int k = 0; k <= steps; ++k)
      for (std::int32_t p = 0; p < b.Count(); ++p) {
        auto v = b.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        const auto d = items->Item(v->iItemIndex());
        if (datamodel::trimBlanks(d->sLabel).rfind("Not used", 0) == 0) continue;
        const std::string key =
            std::to_string(d->iInpRecNum) + "." + std::to_string(d->iItemNumber);
        all.insert(key);
        const bool keyLine = d->iInpRecNum == 0 || d->iInpRecNum % 100 == 1;
        if (!testing::valueMeaning(*v, d->iDataType, !keyLine, d->iInpRecNum == 0).empty())
          given.insert(key);
      }
  };
  block(*fn_objStartData()), block(*fn_objOptionData()), block(*fn_objGeomData());
  block(*fn_objProcessData()), block(*fn_obj600Data()), block(*fn_obj700Data());
  block(*fn_obj800Data());
  auto values = [&](PropertyGroup& group, int blocks) {
    const int n = group.items->Count();
    for (std::int16_t c = 0; c <= 15; ++c)
      for (int s = 0; s < blocks * n; ++s) {
        const auto d = group.items->Item(static_cast<std::int16_t>(s % n));
        const std::string key =
            std::to_string(d->iInpRecNum) + ":" + datamodel::trimBlanks(d->sLabel);
        all.insert(key);
        if (!testing::valueMeaning(*group.data->Item(c, static_cast<std::int16_t>(s)), d->iDataType,
                                   false)
                 .empty())
          given.insert(key);
      }
  };
  values(gxtProperty, 10);
  values(gxtComp, 20);
  auto cells = [&](SpreadsheetGroup& group, int blocks) {
    const int n = group.items->Count();
    for (std::int16_t r = 0; r < group.records->Count(); ++r) {
      const auto record = group.records->Item(r);
      const std::string key = std::to_string(record->iRecNum) + " table";
      all.insert(key);
      for (std::int16_t c = 0; c <= 15; ++c)
        for (int b = 0; b < blocks; ++b)
          for (int j = 0; j < record->iItemCount; ++j)
            if (group.data->Item(c, static_cast<std::int16_t>(b * n + record->iItemIndex + j)) <
                1e30F)
              given.insert(key);
    }
  };
  cells(gxtMixtureSprdSht, 10);
  cells(gxtCompSprdSht, 20);
  std::string out;
  for (const std::string& key : all)
    if (!given.count(key) && !leftOut.count(key)) out += key + "\n";
  for (const std::string& key : leftOut)
    if (given.count(key)) out += key + " is given after all\n";
  return out;
}

TEST_F(RoundTrip, TheFixtureGivesEveryRecordOfTheSchema) {
  ScriptedPrompt noBox;
  readCase(KELD_TEST_DIR "/data/every_record.KDI");
  // Left out: 106 stands for the 108 lines of a symmetric bundle (the example
  // cases give it); the last row of the fourth fin type follows from the
  // number of rows and is never written; the fan library, the fan curve and
  // the outlet design conditions have no meaning for the engine (it flags
  // them so at the start of a case).
  EXPECT_EQ(itemsNotGiven({"106.1", "106.2", "113.4", "163.1", "164.1", "164.2", "164.3", "164.4",
                           "164.5", "164.6", "165.1", "165.2", "165.3", "165.4", "165.5", "165.6",
                           "166.1", "166.2", "252.1", "252.2", "252.3", "252.4"}),
            "");
}

}  // namespace
}  // namespace keld::app
