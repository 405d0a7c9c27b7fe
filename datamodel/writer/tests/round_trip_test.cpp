// Round trips through the reader: a case read (D0), written to a file in the
// XML form (W1x) and to a storage stream as a plain deck (W1), read back and
// written again. Every value of the data set reads back to what D0 gave, and
// the second file and stream equal the first byte for byte. The cases are
// those of the example deck and a fixture deck that gives every record of
// the catalogue, each as given and in its LF, CR LF, XML-wrapped and
// free-format copies, with "." and with "," as the decimal separator.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/storage_line_stream.h"
#include "datamodel/model/tests/test_support.h"
#include "datamodel/writer/tests/round_trip_support.h"
#include "platform/storage.h"

namespace keld::datamodel::testing {
namespace {

// A stream in a compound file of its own, for one plain deck.
struct DeckStream {
  explicit DeckStream(const std::string& path) {
    std::remove(path.c_str());
    EXPECT_EQ(
        platform::createCompoundFile(path, platform::kStgmCreate | platform::kStgmReadWrite, root),
        platform::S_OK);
    EXPECT_EQ(root->createStream("NORVIN", platform::kStgmReadWrite, raw), platform::S_OK);
    lines = platform::makeRef<StorageLineStream, platform::Dispatch>(raw);
  }
  std::string bytes() {
    std::string all;
    EXPECT_EQ(platform::readStreamContents(*raw, all), platform::S_OK);
    return all;
  }
  void rewind() { EXPECT_EQ(platform::callMethod(lines.get(), "Rewind"), platform::S_OK); }
  platform::Ref<platform::Storage> root;
  platform::Ref<platform::Stream> raw;
  platform::Ref<platform::Dispatch> lines;
};

struct Files {
  explicit Files(const std::string& tag)
      : base(::testing::TempDir() + "/keld_rt_" + std::to_string(::getpid()) + "_" + tag) {}
  ~Files() {
    if (getenv("KELD_KEEP_ROUND_TRIP")) return;
    for (const char* end : {"_d0.KDI", "_w1.KDI", "_w2.KDI", "_w1.stg", "_w2.stg"})
      std::remove((base + end).c_str());
  }
  std::string operator()(const char* end) const { return base + end; }
  std::string base;
};

// One round trip of the deck text `d0`.
void roundTrip(const std::string& tag, const std::string& d0Text) {
  Files files(tag);
  writeText(files("_d0.KDI"), d0Text);
  MessageBoxes boxes;

  auto first = keldCase();
  first->fn_ReadInputFile(files("_d0.KDI"), nullptr);
  ASSERT_FALSE(first->ErrorReadingInputFile || first->ErrorReadingStart) << boxes.all;
  // Taken before writing: the writer marks what it finds not given.
  const std::string d0 = caseSnapshot(*first);
  ASSERT_EQ(first->sb_WriteInputData(files("_w1.KDI")), 0) << boxes.all;
  DeckStream w1(files("_w1.stg"));
  first->StructuredStorage = true;
  ASSERT_EQ(first->fn_WriteInputData("case", w1.lines.get()), 0) << boxes.all;
  const std::string w1Deck = w1.bytes();
  EXPECT_EQ(lineDiff(deckOfXmlFile(files("_w1.KDI")), w1Deck), "")
      << "the file holds the stream's deck";

  auto fromFile = keldCase();
  fromFile->fn_ReadInputFile(files("_w1.KDI"), nullptr);
  ASSERT_FALSE(fromFile->ErrorReadingInputFile) << boxes.all;
  EXPECT_EQ(lineDiff(d0, caseSnapshot(*fromFile)), "") << "W1x reads back to D0";
  ASSERT_EQ(fromFile->sb_WriteInputData(files("_w2.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(readText(files("_w1.KDI")), readText(files("_w2.KDI"))), "")
      << "W2x equals W1x";

  auto fromStream = keldCase();
  fromStream->StructuredStorage = true;
  w1.rewind();
  fromStream->fn_ReadInputFile("case", w1.lines.get());
  ASSERT_FALSE(fromStream->ErrorReadingInputFile) << boxes.all;
  EXPECT_EQ(lineDiff(d0, caseSnapshot(*fromStream)), "") << "W1 reads back to D0";
  DeckStream w2(files("_w2.stg"));
  ASSERT_EQ(fromStream->fn_WriteInputData("case", w2.lines.get()), 0) << boxes.all;
  EXPECT_EQ(lineDiff(w1Deck, w2.bytes()), "") << "W2 equals W1";
  EXPECT_EQ(boxes.all, "");
}

struct Variant {
  const char* name;
  std::string (*make)(const std::vector<std::string>&);
};
const Variant kVariants[] = {
    {"crlf", [](const std::vector<std::string>& l) { return joinLines(l, "\r\n"); }},
    {"lf", [](const std::vector<std::string>& l) { return joinLines(l, "\n"); }},
    {"xml", [](const std::vector<std::string>& l) { return xmlWrapped(l); }},
    {"free", [](const std::vector<std::string>& l) { return joinLines(freeFormat(l), "\r\n"); }},
};

void everyCopy(const std::string& name, const std::vector<std::string>& lines) {
  for (const char* separator : {".", ","}) {
    SeparatorScope scope(separator, std::strcmp(separator, ".") == 0 ? "," : ".");
    for (const Variant& v : kVariants) {
      SCOPED_TRACE(name + " " + v.name + " separator " + separator);
      roundTrip(name + "_" + v.name + (separator[0] == '.' ? "_p" : "_c"), v.make(lines));
    }
  }
}

TEST(RoundTrip, TheFirstCaseOfTheExampleDeck) { everyCopy("example1", exampleCase(0)); }

TEST(RoundTrip, TheSecondCaseOfTheExampleDeck) { everyCopy("example2", exampleCase(1)); }

TEST(RoundTrip, TheFixtureDeckOfEveryRecord) {
  everyCopy("every", deckLines(readText(std::string(KELD_SOURCE_DIR) +
                                        "/datamodel/writer/tests/data/every_record.KDI")));
}

TEST(RoundTrip, TheFixtureDeckGivesEveryItemOfTheCatalogue) {
  MessageBoxes boxes;
  auto ds = keldCase();
  ds->fn_ReadInputFile(
      std::string(KELD_SOURCE_DIR) + "/datamodel/writer/tests/data/every_record.KDI", nullptr);
  ASSERT_FALSE(ds->ErrorReadingInputFile) << boxes.all;
  // Left out: 106 belongs to a symmetric bundle (the example decks give it)
  // and the last row of the fourth fin type follows from the number of rows,
  // so the writer never writes them here; the program's name, the run mode
  // and the block keys read as their defaults whatever the deck (a value
  // read equal to its default stays marked not given); basic input given
  // would hide items. The reader refuses the row-count records of the
  // stream tables (310, 320, 330).
  EXPECT_EQ(itemsNotGiven(*ds, {"106.1", "106.2", "113.4", "0.1", "0.5", "0.9", "1.1", "101.1",
                                "201.1", "601.1", "701.1", "301:Stream Keyword",
                                "401:Component Keyword", "310 Liquid Property Rows",
                                "320 T-h-x Rows", "330 Vapour Property Rows"}),
            "");
}

}  // namespace
}  // namespace keld::datamodel::testing
