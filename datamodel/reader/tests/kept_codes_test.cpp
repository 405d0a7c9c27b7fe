// Codes of a deck are kept as the deck gives them: the first deck read into
// a newly loaded data set keeps its material codes (the material entries are
// in place before any line is placed), and 010 item 3, the steam coils and
// the two condensation switches keep a 0.

#include <gtest/gtest.h>

#include "datamodel/model/number_text.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using testing::RecordBoxes;
using testing::writeDeck;

std::string storedText(DBDataSet& ds, std::int16_t record, std::int16_t item) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(record, item, 0, 0, v, type);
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

}  // namespace
}  // namespace keld::datamodel
