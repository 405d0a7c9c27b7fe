// Codes of a deck are kept as the deck gives them: the first deck read into
// a newly loaded data set keeps its material codes (the material entries are
// in place before any line is placed), and 010 item 3, the steam coils and
// the two condensation switches keep a 0. A code that no entry stores is kept
// as its number where the item takes one, otherwise refused with a box.

#include <gtest/gtest.h>

#include <cstring>

#include "datamodel/model/number_text.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using testing::RecordBoxes;
using testing::writeDeck;

std::string storedText(DBDataSet& ds, std::int16_t record, std::int16_t item,
                       std::int16_t index = 0) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(record, item, index, 0, v, type);
  return trimBlanks(v.sStrVal());
}

TEST(KeptCodes, TheFirstDeckKeepsItsMaterialCodes) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  const std::string deck = "START KELD6 FIX B SIMU  EX01\r\n101 GEOM S\r\n"
                           "141          2         *         *         6\r\n"
                           "142          *         *         *        21\r\nEXEC\r\n";
  ds->fn_ReadInputFile(writeDeck("first_read.KDI", deck), nullptr);
  EXPECT_EQ(storedText(*ds, 141, 1), "2");
  EXPECT_EQ(storedText(*ds, 141, 4), "6");
  EXPECT_EQ(storedText(*ds, 142, 4), "21");
  // A second read of the same deck gives the same.
  ds->fn_ReadInputFile(writeDeck("first_read.KDI", deck), nullptr);
  EXPECT_EQ(storedText(*ds, 141, 1), "2");
  EXPECT_EQ(storedText(*ds, 142, 4), "21");
  EXPECT_EQ(boxes.all(), "");
}

TEST(KeptCodes, DetailedTablesOutputKeepsZero) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  for (const char* code : {"0", "1", "2"}) {
    ds->fn_ReadInputFile(writeDeck("kept_codes.KDI",
                                   std::string("START KELD6 FIX B SIMU  EX01\r\n") +
                                       "010          1         1         " + code + "\r\nEXEC\r\n"),
                         nullptr);
    EXPECT_EQ(storedText(*ds, 10, 3), code);
  }
  EXPECT_EQ(boxes.all(), "");
}

// The engine takes a 0, like nothing, as no steam coil, no vapour shear
// enhancement and wet-wall desuperheating: a deck's 0 is kept as 0, not read
// as another entry (the first, "Yes", was a steam coil).
TEST(KeptCodes, SteamCoilsAndCondensationSwitchesKeepZero) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  for (const char* code : {"0", "1", "2"}) {
    SCOPED_TRACE(code);
    const std::string c = std::string(9, ' ') + code;
    ds->fn_ReadInputFile(writeDeck("kept_codes.KDI", "START KELD6 FIX B SIMU  EX01\r\n"
                                                     "101 GEOM S\r\n160" +
                                                         c + c + c + "\r\n201 PROC S\r\n210" + c +
                                                         c + "\r\nEXEC\r\n"),
                         nullptr);
    EXPECT_EQ(storedText(*ds, 160, 3), code);
    EXPECT_EQ(storedText(*ds, 210, 1), code);
    EXPECT_EQ(storedText(*ds, 210, 2), code);
  }
  EXPECT_EQ(boxes.all(), "");
}

// Codes that no entry stores. The fin formats take the engine's digit codes 0
// to 3333 and the materials -6 to 50 (a negative code names the material of
// another part): a number there that names no entry's position is kept as
// that number; a number that is only an entry's position, one outside the
// range, or a code of no material is refused with a box naming the line, and
// the value is the item's default.
TEST(KeptCodes, ACodeNoEntryStoresIsKeptAsANumberOrRefused) {
  struct Case {
    const char* fin;       // 250 item 5, the second fin's format
    const char* material;  // 141 item 1, the tube material
    const char* finAfter;
    const char* materialAfter;
    int boxes;
  };
  const Case cases[] = {
      {"2131", "-3", "2131", "-3", 0},
      {"5", "29", "*", "*", 2},
      {"4444", "60", "*", "*", 2},
      {"FIN", "2", "*", "2", 1},
  };
  auto ds = keldDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fin) + " " + c.material);
    RecordBoxes boxes;
    const std::string line141 = "141" + std::string(11 - std::strlen(c.material), ' ') + c.material;
    const std::string line250 = "250          4         2         *         *" +
                                std::string(10 - std::strlen(c.fin), ' ') + c.fin;
    ds->fn_ReadInputFile(
        writeDeck("kept_codes.KDI", "START KELD6 FIX B SIMU  EX01\r\n101 GEOM S\r\n" + line141 +
                                        "\r\n201 PROC S\r\n202          1\r\n"
                                        "201 PROC S\r\n202          2\r\n" +
                                        line250 + "\r\nEXEC\r\n"),
        nullptr);
    EXPECT_FALSE(ds->ErrorReadingInputFile);
    EXPECT_EQ(storedText(*ds, 250, 5, 1), c.finAfter);
    EXPECT_EQ(storedText(*ds, 141, 1), c.materialAfter);
    ASSERT_EQ(boxes.boxes.size(), static_cast<std::size_t>(c.boxes)) << boxes.all();
    for (const auto& b : boxes.boxes) {
      const bool fin = b.text.find("Format for 2nd fin") != std::string::npos;
      EXPECT_EQ(b.text.rfind("Input value refused (\"", 0), 0u) << b.text;
      EXPECT_NE(b.text.find(std::string("\"") + (fin ? c.fin : c.material) + "\" is no choice of"),
                std::string::npos)
          << b.text;
      EXPECT_NE(b.text.find("\r\n" + (fin ? line250 : line141)), std::string::npos)
          << "names the line: " << b.text;
    }
  }
}

}  // namespace
}  // namespace keld::datamodel
