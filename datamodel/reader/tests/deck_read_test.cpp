// Whole decks through the reader: the example cases and their free-format,
// indented and line-end variants read without a box and give the same values.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/tests/test_folder.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::casesOf;
using testing::joined;
using testing::keldDataSet;
using testing::readText;
using testing::RecordBoxes;
using testing::writeDeck;

// Every value the data set holds, as text, for comparing two reads.
std::string snapshot(DBDataSet& ds) {
  std::string out;
  auto table = [&](const char* name, ItemDataTypes& t, int rows) {
    for (int k = 0; k <= rows; ++k)
      for (std::int32_t p = 0; p < t.Count(); ++p) {
        auto v = t.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        out += std::string(name) + " " + std::to_string(k) + "," + std::to_string(p) + " " +
               std::to_string(v->iIntVal()) + " " + generalText(v->fFloatVal()) + " [" +
               trimBlanks(v->sStrVal()) + "]\n";
      }
  };
  table("start", *ds.gxtStartData(), 0);
  table("opt", *ds.gxtOptionData(), 0);
  table("geom", *ds.gxtGeomData(), 3);
  table("proc", *ds.gxtProcessData(), 2);
  table("600", *ds.gxt600Data(), 3);
  table("700", *ds.gxt700Data(), 2);
  for (std::int16_t s = 0; s < 3; ++s) {
    for (std::int32_t r = 0; r < ds.gxtMixtureSprdShtItems()->Count() * 2; ++r)
      out += "mix " + generalText(ds.gfMixtureSprdShtData()->Item(s, static_cast<std::int16_t>(r))) + "\n";
    for (std::int32_t r = 0; r < ds.gxtPropertyItems()->Count() * 2; ++r) {
      auto v = ds.gxtPropertyData()->Item(s, static_cast<std::int16_t>(r));
      out += "hdr " + std::to_string(v->iIntVal()) + " " + generalText(v->fFloatVal()) + " [" +
             trimBlanks(v->sStrVal()) + "]\n";
    }
  }
  out += "mode " + std::to_string(ds.CalculationMode()) + " streams " +
         std::to_string(ds.NumberOfStreams()) + " fins " + std::to_string(ds.NumberOfFins) + "\n";
  return out;
}

struct ReadResult {
  std::string values, boxes;
  bool error = false;
};

ReadResult readDeck(const std::string& name, const std::string& text) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  ds->fn_ReadInputFile(writeDeck(name, text), nullptr);
  ReadResult r;
  r.values = snapshot(*ds);
  r.boxes = boxes.all();
  r.error = ds->ErrorReadingInputFile || ds->ErrorReadingStart || ds->FatalErrorFound;
  return r;
}

TEST(DeckRead, ExampleCasesAndTheirVariantsReadAlike) {
  const auto example = casesOf(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"));
  const auto free = casesOf(
      readText(std::string(KELD_SOURCE_DIR) + "/engine/assembly/tests/decks/aircooler_free.KDI"));
  const auto indented = casesOf(readText(std::string(KELD_SOURCE_DIR) +
                                         "/engine/assembly/tests/decks/aircooler_indented.KDI"));
  ASSERT_EQ(example.size(), 2u);
  // The free-format and indented copies hold the first case.
  ASSERT_EQ(free.size(), 1u);
  ASSERT_EQ(indented.size(), 1u);
  for (std::size_t c = 0; c < example.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c + 1));
    const ReadResult base = readDeck("case.KDI", joined(example[c], "\r\n"));
    EXPECT_FALSE(base.error);
    EXPECT_EQ(base.boxes, "");
    struct Variant {
      const char* what;
      std::string text;
    };
    std::vector<Variant> variants = {
        {"LF", joined(example[c], "\n")},
        {"CR", joined(example[c], "\r")},
        {"mixed", [&] {
           std::string s;
           const char* ends[] = {"\r\n", "\n", "\r"};
           for (std::size_t i = 0; i < example[c].size(); ++i) s += example[c][i] + ends[i % 3];
           return s;
         }()},
    };
    if (c == 0) {
      variants.push_back({"free format", joined(free[0], "\r\n")});
      variants.push_back({"indented", joined(indented[0], "\r\n")});
    }
    for (const auto& v : variants) {
      SCOPED_TRACE(v.what);
      const ReadResult r = readDeck("variant.KDI", v.text);
      EXPECT_FALSE(r.error);
      EXPECT_EQ(r.boxes, "");
      EXPECT_EQ(r.values, base.values);
    }
  }
}

// A file that holds no case, or is no deck the reader can read, sets the
// error flag with a box naming the file, instead of reading as an empty case.
TEST(DeckRead, AFileWithoutACaseOrABrokenXmlFileIsRefusedNamingTheFile) {
  const std::string deck =
      joined(casesOf(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"))[0], "\r\n");
  std::string deep;
  for (int k = 0; k < 200000; ++k)
    deep += "<a>";
  for (int k = 0; k < 200000; ++k)
    deep += "</a>";
  std::string manyAttributes = "<KELD";
  for (int k = 0; k <= 1000; ++k)
    manyAttributes += " a" + std::to_string(k) + "=\"1\"";
  manyAttributes += "/>";
  const struct {
    const char* what;
    std::string text;
    const char* because;
  } cases[] = {
      {"empty", "", "no START line"},
      {"only FINISH", "FINISH\r\n", "no START line"},
      {"comments and no START", "* a comment\r\n\r\nEXEC\r\nFINISH\r\n", "no START line"},
      {"broken XML", "<?xml version=\"1.0\"?>\r\n<KELD VerMajor=\"6\">\r\n" + deck,
       "cannot be read as XML"},
      {"deeply nested XML", "<?xml version=\"1.0\"?>" + deep, "nested deeper"},
      {"an XML element of too many attributes", "<?xml version=\"1.0\"?>\r\n" + manyAttributes,
       "cannot be read as XML: XML element with more than 1000 attributes refused"},
      // UTF-16 without its ThermalData: the XML is read (not taken as an
      // empty deck) and refused as the form's reader refuses it.
      {"UTF-16 XML", [] {
         const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><KELD/>";
         std::string bytes = "\xFF\xFE";
         for (char c : xml)
           bytes += std::string{c, '\0'};
         return bytes;
       }(), "no ThermalData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("refused-") + (c.what[0] == 'U' ? "utf16" : "deck") + ".KDI";
    const ReadResult r = readDeck(name, c.text);
    EXPECT_TRUE(r.error);
    EXPECT_NE(r.boxes.find(name), std::string::npos) << r.boxes;
    EXPECT_NE(r.boxes.find(c.because), std::string::npos) << r.boxes;
  }
}

// After a refused read the writer does not write the data set (which holds
// no case, or a part of one) over the file: it says why, with the reader's
// message, and gives 1. A record line before the START line is refused
// with no box at all.
TEST(DeckRead, AfterARefusedReadTheWriterRefusesToWriteTheDataSet) {
  const std::string deck =
      joined(casesOf(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"))[0], "\r\n");
  const struct {
    const char* what;
    std::string text;
    const char* because;
    bool box;
  } cases[] = {
      {"a record before START", "101 GEOM S GEOMETRY\r\n" + deck,
       "a record line comes before the START line: 101 GEOM S GEOMETRY", false},
      {"a free-format record before START", "* heading\r\n  201 1 2 3\r\n202 X 1\r\n" + deck,
       "a record line comes before the START line: 202 X 1", false},
      {"empty", "", "no START line", true},
      {"broken XML", "<?xml version=\"1.0\"?>\r\n<KELD VerMajor=\"6\">\r\n" + deck,
       "cannot be read as XML", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    keld::platform::test::TestFolder folder;
    const std::string path = folder.file("refused.KDI");
    std::ofstream(path, std::ios::binary) << c.text;
    auto ds = keldDataSet();
    {
      RecordBoxes boxes;
      ds->fn_ReadInputFile(path, nullptr);
      EXPECT_TRUE(ds->ErrorReadingInputFile);
      EXPECT_EQ(boxes.all().empty(), !c.box) << boxes.all();
    }
    EXPECT_NE(ds->ReadRefusal.find(path), std::string::npos) << ds->ReadRefusal;
    EXPECT_NE(ds->ReadRefusal.find(c.because), std::string::npos) << ds->ReadRefusal;
    RecordBoxes boxes;
    EXPECT_EQ(ds->sb_WriteInputData(path), 1);
    EXPECT_EQ(readText(path), c.text);
    EXPECT_NE(boxes.all().find("were not saved to " + path), std::string::npos) << boxes.all();
    EXPECT_NE(boxes.all().find(c.because), std::string::npos) << boxes.all();
    // A new case (the defaults loaded again) is written as usual.
    ds->sb_LoadDefaultData();
    EXPECT_EQ(ds->sb_WriteInputData(path), 0) << boxes.all();
    EXPECT_NE(readText(path).find("START"), std::string::npos);
  }
}

// Beyond what a case holds: a line longer than a deck line may be, and a
// run of one record's lines (the example's record 109 repeated) longer than
// the reader's counts hold, end the read with a box that says so and names
// the line; one character or one repetition less reads without a box.
TEST(DeckRead, ALineOrARecordRunBeyondWhatACaseHoldsIsRefusedSayingSo) {
  const auto example = casesOf(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"))[0];
  std::size_t at109 = 0;
  while (example[at109].rfind("109 ", 0) != 0) ++at109;
  const std::string line109 = example[at109];
  std::string last109 = line109;
  last109.replace(12, 2, "91");
  auto withRun = [&](std::size_t run) {
    std::vector<std::string> lines(example.begin(), example.begin() + static_cast<long>(at109));
    lines.insert(lines.end(), run - 1, line109);
    lines.push_back(last109);
    lines.insert(lines.end(), example.begin() + static_cast<long>(at109) + 1, example.end());
    return joined(lines, "\n");
  };
  auto withLine = [&](std::size_t width) {
    std::vector<std::string> lines = example;
    lines[at109].resize(width, ' ');
    return joined(lines, "\n");
  };
  const struct {
    const char* what;
    std::string text;
    const char* because;  // empty: the deck reads
  } cases[] = {
      {"a run the case holds", withRun(32767), ""},
      {"one repetition more", withRun(32768),
       "record 109 is repeated more than 32767 times from line "},
      {"a line the reader takes", withLine(4096), ""},
      {"one character more", withLine(4097),
       " is longer than 4096 characters, more than a deck line can hold: 109"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult r = readDeck("beyond.KDI", c.text);
    EXPECT_EQ(r.error, *c.because != '\0');
    if (*c.because == '\0') {
      EXPECT_EQ(r.boxes, "");
    } else {
      EXPECT_NE(r.boxes.find(c.because), std::string::npos) << r.boxes.substr(0, 400);
      EXPECT_LT(r.boxes.size(), 400u) << "the line's first columns only";
    }
  }
}

// A deck in UTF-16 with its byte-order mark reads as the same deck.
TEST(DeckRead, AUtf16DeckReadsAsItsText) {
  const std::string deck =
      joined(casesOf(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"))[0], "\r\n");
  std::string bytes = "\xFE\xFF";
  for (char c : deck)
    bytes += std::string{'\0', c};
  const ReadResult base = readDeck("utf8.KDI", deck);
  const ReadResult r = readDeck("utf16.KDI", bytes);
  EXPECT_FALSE(r.error);
  EXPECT_EQ(r.boxes, "");
  EXPECT_EQ(r.values, base.values);
}

}  // namespace
}  // namespace keld::datamodel
