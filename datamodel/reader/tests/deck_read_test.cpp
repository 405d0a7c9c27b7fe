// Whole decks through the reader: the example cases and their free-format,
// indented and line-end variants read without a box and give the same values.

#include <gtest/gtest.h>

#include <functional>

#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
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

}  // namespace
}  // namespace keld::datamodel
