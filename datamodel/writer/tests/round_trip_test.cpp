// Round trips through the reader: a case read (D0), written to a file in the
// XML form (W1x) and to a storage stream as a plain deck (W1), read back and
// written again. Every value of the data set reads back to what D0 gave, and
// the second file and stream equal the first byte for byte. The cases are
// those of the example deck and a fixture deck that gives every record of
// the catalogue, each as given and in its LF, CR LF, XML-wrapped and
// free-format copies, with "." and with "," as the decimal separator.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "datamodel/model/databank_names.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/storage_line_stream.h"
#include "datamodel/model/tests/test_support.h"
#include "datamodel/reader/xml_document.h"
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

// What a case read gives and what the writer makes of it.
struct Written {
  std::string d0;   // the snapshot of the case read
  std::string w1x;  // the file written, in the XML form
};

// One round trip of the deck text `d0`.
Written roundTrip(const std::string& tag, const std::string& d0Text) {
  Files files(tag);
  writeText(files("_d0.KDI"), d0Text);
  MessageBoxes boxes;
  Written out;

  auto first = keldCase();
  first->fn_ReadInputFile(files("_d0.KDI"), nullptr);
  EXPECT_FALSE(first->ErrorReadingInputFile || first->ErrorReadingStart) << boxes.all;
  if (first->ErrorReadingInputFile || first->ErrorReadingStart) return out;
  // Taken before writing: the writer marks what it finds not given.
  out.d0 = caseSnapshot(*first);
  EXPECT_EQ(first->sb_WriteInputData(files("_w1.KDI")), 0) << boxes.all;
  out.w1x = readText(files("_w1.KDI"));
  DeckStream w1(files("_w1.stg"));
  first->StructuredStorage = true;
  EXPECT_EQ(first->fn_WriteInputData("case", w1.lines.get()), 0) << boxes.all;
  const std::string w1Deck = w1.bytes();
  EXPECT_EQ(lineDiff(deckOfXmlFile(files("_w1.KDI")), w1Deck), "")
      << "the file holds the stream's deck";

  auto fromFile = keldCase();
  fromFile->fn_ReadInputFile(files("_w1.KDI"), nullptr);
  EXPECT_FALSE(fromFile->ErrorReadingInputFile) << boxes.all;
  EXPECT_EQ(lineDiff(out.d0, caseSnapshot(*fromFile)), "") << "W1x reads back to D0";
  EXPECT_EQ(fromFile->sb_WriteInputData(files("_w2.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(out.w1x, readText(files("_w2.KDI"))), "") << "W2x equals W1x";

  auto fromStream = keldCase();
  fromStream->StructuredStorage = true;
  w1.rewind();
  fromStream->fn_ReadInputFile("case", w1.lines.get());
  EXPECT_FALSE(fromStream->ErrorReadingInputFile) << boxes.all;
  EXPECT_EQ(lineDiff(out.d0, caseSnapshot(*fromStream)), "") << "W1 reads back to D0";
  DeckStream w2(files("_w2.stg"));
  EXPECT_EQ(fromStream->fn_WriteInputData("case", w2.lines.get()), 0) << boxes.all;
  EXPECT_EQ(lineDiff(w1Deck, w2.bytes()), "") << "W2 equals W1";
  EXPECT_EQ(boxes.all, "");
  return out;
}

// A copy of a deck whose round trip is known: it reads to the same case and
// is written to the same file.
void sameAs(const Written& known, const std::string& tag, const std::string& text) {
  Files files(tag);
  writeText(files("_d0.KDI"), text);
  MessageBoxes boxes;
  auto ds = keldCase();
  ds->fn_ReadInputFile(files("_d0.KDI"), nullptr);
  ASSERT_FALSE(ds->ErrorReadingInputFile || ds->ErrorReadingStart) << boxes.all;
  EXPECT_EQ(lineDiff(known.d0, caseSnapshot(*ds)), "") << "reads to what the first copy gave";
  ASSERT_EQ(ds->sb_WriteInputData(files("_w1.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(known.w1x, readText(files("_w1.KDI"))), "") << "written as the first copy was";
  EXPECT_EQ(boxes.all, "");
}

// The full round trip of the CR LF copy with each separator; the LF,
// XML-wrapped and free-format copies read to the same case and are written
// to the same file, so their round trips are the same.
void everyCopy(const std::string& name, const std::vector<std::string>& lines) {
  Written known;
  {
    SeparatorScope scope(".", ",");
    SCOPED_TRACE(name + " crlf separator .");
    known = roundTrip(name + "_crlf_p", joinLines(lines, "\r\n"));
    if (::testing::Test::HasFailure()) return;
    {
      SCOPED_TRACE(name + " lf");
      sameAs(known, name + "_lf", joinLines(lines, "\n"));
    }
    {
      SCOPED_TRACE(name + " xml");
      sameAs(known, name + "_xml", xmlWrapped(lines));
    }
    {
      SCOPED_TRACE(name + " free");
      sameAs(known, name + "_free", joinLines(freeFormat(lines), "\r\n"));
    }
  }
  SeparatorScope scope(",", ".");
  SCOPED_TRACE(name + " crlf separator ,");
  const Written comma = roundTrip(name + "_crlf_c", joinLines(lines, "\r\n"));
  EXPECT_EQ(lineDiff(known.w1x, comma.w1x), "") << "the separator changes nothing written";
}

// What a read leaves for the write belongs to its data set: B, whose fin
// has no performance lines, read after A, whose fin has, and the two written
// in turn (and interleaved with another read) give the decks each writes
// when it is the only one.
TEST(RoundTrip, TwoDataSetsReadAndWrittenInTurnKeepTheirOwnDecks) {
  Files files("two_sets");
  const std::vector<std::string> a = exampleCase(0);
  std::vector<std::string> b;
  for (const std::string& l : a)
    if (l.rfind("710", 0) != 0) b.push_back(l);
  ASSERT_LT(b.size(), a.size());
  writeText(files("_a.KDI"), joinLines(a, "\r\n"));
  writeText(files("_b.KDI"), joinLines(b, "\r\n"));
  MessageBoxes boxes;
  auto alone = [&](const char* deck, const char* out) {
    auto ds = keldCase();
    ds->fn_ReadInputFile(files(deck), nullptr);
    EXPECT_EQ(ds->sb_WriteInputData(files(out)), 0) << boxes.all;
    return readText(files(out));
  };
  const std::string wa = alone("_a.KDI", "_wa.KDI"), wb = alone("_b.KDI", "_wb.KDI");
  ASSERT_NE(wa, wb);
  EXPECT_NE(wa.find("710 "), std::string::npos);

  auto dsA = keldCase(), dsB = keldCase();
  dsA->fn_ReadInputFile(files("_a.KDI"), nullptr);
  dsB->fn_ReadInputFile(files("_b.KDI"), nullptr);
  EXPECT_EQ(dsA->sb_WriteInputData(files("_wa2.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(wa, readText(files("_wa2.KDI"))), "") << "A written after B was read";
  EXPECT_EQ(dsB->sb_WriteInputData(files("_wb2.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(wb, readText(files("_wb2.KDI"))), "");
  // A read again into a third data set between the writes.
  auto dsC = keldCase();
  dsC->fn_ReadInputFile(files("_a.KDI"), nullptr);
  EXPECT_EQ(dsB->sb_WriteInputData(files("_wb3.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(wb, readText(files("_wb3.KDI"))), "") << "B written after A was read again";
  EXPECT_EQ(dsA->sb_WriteInputData(files("_wa3.KDI")), 0) << boxes.all;
  EXPECT_EQ(lineDiff(wa, readText(files("_wa3.KDI"))), "");
  for (const char* f : {"_a.KDI", "_b.KDI", "_wa.KDI", "_wb.KDI", "_wa2.KDI", "_wb2.KDI", "_wa3.KDI",
                        "_wb3.KDI"})
    std::remove(files(f).c_str());
  EXPECT_EQ(boxes.all, "");
}

TEST(RoundTrip, TheFirstCaseOfTheExampleDeck) { everyCopy("example1", exampleCase(0)); }

TEST(RoundTrip, TheSecondCaseOfTheExampleDeck) { everyCopy("example2", exampleCase(1)); }

TEST(RoundTrip, TheFixtureDeckOfEveryRecord) {
  everyCopy("every", deckLines(readText(std::string(KELD_SOURCE_DIR) +
                                        "/datamodel/writer/tests/data/every_record.KDI")));
}

// A title of 8-bit characters (the deck's code page, ISO-8859-1): the XML
// form holds them as UTF-8, the plain deck and the data set as they were.
TEST(RoundTrip, ATitleOfEightBitCharacters) {
  const std::string title = "K\xDCHLER F\xDCR 50\xB0"
                            "C, \xC9T\xC9 \xE0 L'\xC9TAGE";
  std::vector<std::string> lines = exampleCase(0);
  for (std::string& l : lines)
    if (l.rfind("002", 0) == 0) l = "002 E-1401   " + title;
  SeparatorScope scope(".", ",");
  const Written w = roundTrip("latin1", joinLines(lines, "\r\n"));
  EXPECT_NE(w.d0.find(title), std::string::npos) << "the data set holds the deck's bytes";
  EXPECT_NE(w.w1x.find("002 E-1401   " + latin1ToUtf8(title)), std::string::npos)
      << "the XML form holds them as UTF-8";
  EXPECT_EQ(w.w1x.find(title), std::string::npos);
}

// Codes that no entry stores but the item takes as numbers, a mixed fin
// format the engine reads digit by digit and the material of another part,
// read back and are written as the deck gave them.
TEST(RoundTrip, ACodeNoEntryStoresIsWrittenAsItsNumber) {
  std::vector<std::string> lines = exampleCase(0);
  auto field = [](std::string& line, std::size_t column, const std::string& text) {
    line.resize(std::max<std::size_t>(line.size(), 64), ' ');
    line.replace(column - 1, 10, std::string(10 - text.size(), ' ') + text);
  };
  for (std::string& l : lines) {
    if (l.rfind("250", 0) == 0) field(l, 45, "2131");
    if (l.rfind("141", 0) == 0) field(l, 5, "-3");
  }
  SeparatorScope scope(".", ",");
  const Written w = roundTrip("numbers", joinLines(lines, "\r\n"));
  int found = 0;
  for (const std::string& l : deckLines(w.w1x)) {
    if (l.rfind("250 ", 0) == 0) {
      ++found;
      EXPECT_EQ(l.substr(44, 10), "      2131") << l;
    }
    if (l.rfind("141 ", 0) == 0) {
      ++found;
      EXPECT_EQ(l.substr(4, 10), "        -3") << l;
    }
  }
  EXPECT_EQ(found, 2);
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
