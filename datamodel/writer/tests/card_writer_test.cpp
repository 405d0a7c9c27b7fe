// The record line writer: layout of the card lines of a block, the "*"
// marks, continuation and repeat letters, value texts and the run type.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "datamodel/writer/tests/writer_support.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/storage_line_stream.h"
#include "datamodel/model/tests/test_support.h"

namespace keld::datamodel::testing {
namespace {

using Lines = std::vector<std::string>;

// One block written from a fresh data set: give stores the values, then the lines from
// firstRecord, firstItem to lastRecord, lastItem at repeat index `index` must equal expected in
// number, order and text.
struct BlockCase {
  const char* why;
  std::function<void(DBDataSet&)> give;
  std::int16_t blockRec, firstRecord, firstItem, lastRecord, lastItem, index;
  Lines expected;
};

// A line holds six fields, with "*" for one not given. Item 7 of record 103 therefore comes first
// on the second line, under the letter A.
const BlockCase kBlocks[] = {
    {"a block whose values are all not given writes no line", [](DBDataSet&) {}, 101, 103, 1, 103,
     10, 0, {}},
    {"a line given only in its third field marks every other field", [](DBDataSet& ds) {
       give(ds, 103, 3, "2.5");
     }, 101, 103, 1, 103, 10, 0, {card("103", ' ', {"*", "*", "2.5", "*", "*", "*"})}},
    {"the last line of a record keeps its continuation letter", [](DBDataSet& ds) {
       give(ds, 103, 1, "1.5");
       give(ds, 103, 7, "7.5");
     }, 101, 103, 1, 103, 10, 0,
     {card("103", ' ', {"1.5", "*", "*", "*", "*", "*"}), card("103", 'A', {"7.5", "*", "*", "*"})}},
    {"a line left out still uses up its letter", [](DBDataSet& ds) { give(ds, 103, 7, "7.5"); },
     101, 103, 1, 103, 10, 0, {card("103", 'A', {"7.5", "*", "*", "*"})}},
    {"continuation lines of record 110 carry no letter", [](DBDataSet& ds) {
       // Item 7 opens a second line as in record 103, but the letter column stays blank on both.
       give(ds, 110, 1, "0.02");
       give(ds, 110, 7, "0.03");
     }, 101, 110, 1, 110, 7, 0,
     {card("110", ' ', {"0.02", "*", "*", "*", "*", "*"}), card("110", ' ', {"0.03"})}},
    {"the block's own record starts every line afresh", [](DBDataSet& ds) {
       give(ds, 101, 1, "GEOM").Source(idsUser);
       give(ds, 101, 2, "B", 0, 1);
       give(ds, 103, 2, "4");
     }, 101, 101, 1, 103, 10, 0,
     {pad64("101 GEOM B"), card("103", ' ', {"*", "4", "*", "*", "*", "*"})}},
    {"records 108 written at a repeat index carry its letter", [](DBDataSet& ds) {
       // The value is stored at repeat index 2 and the block is written at index 2, which gives
       // the second letter, B.
       give(ds, 108, 1, "12", 2);
     }, 101, 108, 1, 108, 2, 2, {card("108", 'B', {"12", "*"})}},
    {"record 207 item 7 is written negative, without marks", [](DBDataSet& ds) {
       give(ds, 207, 7, "1.5");
     }, 201, 207, 1, 207, 7, 0, {pad64("207A      -1.5")}},
    {"fin curve points go six to a line, without letters", [](DBDataSet& ds) {
       // The values sit at repeat index 1, yet no letter shows. Items 1 and 5 share the first line
       // and item 7 starts the next.
       give(ds, 710, 1, "100", 1);
       give(ds, 710, 5, "0.5", 1);
       give(ds, 710, 7, "200", 1);
     }, 701, 710, 1, 710, 12, 1,
     {card("710", ' ', {"100", "*", "*", "*", "0.5", "*"}),
      card("710", ' ', {"200", "*", "*", "*", "*", "*"})}},
    {"an integer given with an empty text is written not given", [](DBDataSet& ds) {
       give(ds, 1, 1, "OPTS");
       give(ds, 1, 3, "");
     }, 1, 1, 1, 1, 4, 0, {pad64("001 OPTS S             *")}},
    // A key line is read whole by the engine: its units letter stays as it
    // stands, and a text not given stays blank.
    {"a tube type of 3 or more is written as its number", [](DBDataSet& ds) {
       // The text starts with 4 while the last argument is 3; the line must show 4 without the
       // word behind it.
       give(ds, 103, 10, "4 OVAL", 0, 3);
     }, 101, 103, 1, 103, 10, 0, {card("103", 'A', {"*", "*", "*", "4"})}},
    {"the enumeration's stored text otherwise", [](DBDataSet& ds) {
       give(ds, 103, 10, "FINNED", 0, 1);
     }, 101, 103, 1, 103, 10, 0, {card("103", 'A', {"*", "*", "*", "FINNED"})}},
};

TEST(RecordLineWriter, WritesTheLinesOfABlock) {
  for (const BlockCase& c : kBlocks) {
    SCOPED_TRACE(c.why);
    auto ds = writerDataSet();
    c.give(*ds);
    EXPECT_EQ(writeBlock(*ds, c.blockRec, c.firstRecord, c.firstItem, c.lastRecord, c.lastItem,
                         c.index),
              c.expected);
  }
}

// Both items have a value in both modes. In mode 2 item 9 takes the shared columns and 3.5 shows;
// in mode 1 it finds them filled by item 8, so 9.5 stays.
TEST(RecordLineWriter, AnItemOfAnotherModeFillsOnlyBlankColumns) {
  // Item 8 (every mode) and item 9 (mode 2) share columns 15-24 of line 103A.
  for (std::int16_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    auto ds = writerDataSet("KELD", mode);
    give(*ds, 103, 7, "1");
    give(*ds, 103, 8, "9.5");
    // Item 9 is found by its place after item 8: the lookup skips it in mode 1.
    ds->gxtGeomData()->IgnoreModeForRecordIndex = true;
    give(*ds, 103, 9, "3.5");
    // Reset before writing, so that the block is written under the normal mode rule and not the
    // one needed to store item 9.
    ds->gxtGeomData()->IgnoreModeForRecordIndex = false;
    std::string field = mode == 2 ? "3.5" : "9.5";
    EXPECT_EQ(writeBlock(*ds, 101, 103, 1, 103, 10), (Lines{card("103", 'A', {"1", field, "*", "*"})}));
  }
}

struct RealCase {
  const char* text;
  const char* written;
  const char* why;
};
// The field is ten columns wide. 123456.78912 is held as the single 123456.7890625, whose
// neighbours lie 1/128 away, so 123456.79 already reads back to it in nine characters. 1987392E-9
// takes all ten.
const RealCase kReals[] = {
    {"123456.78912", "123456.79", "a long fixed text: the fewest digits that give the single back"},
    {"1.23456789E+05", "123456.79", "a long exponent text too"},
    {"0.0001234567", "123457E-9",
     "a tiny value is never rounded away to 0.000, with a blank before it where that costs no digit"},
    {"1.234567E-5", "1.23457E-5", "a short exponent keeps six digits"},
    {"12345678901", "12345679E3", "a large integer keeps eight digits with a whole mantissa"},
    {"1.5e+10", "1.5E+10", "the text is written in upper case"},
    {"0.1", "0.1", "a short text stays as it is"},
    {"0.25809997", ".25809997", "a text of the whole field that the value holds shorter keeps a blank before it"},
    {"0.001987392", "1987392E-9", "a value whose last digit needs the whole field keeps it"},
};

TEST(RecordLineWriter, RealsKeepTheirSignificantDigits) {
  for (const RealCase& c : kReals) {
    SCOPED_TRACE(c.why);
    auto ds = writerDataSet();
    ItemDataType& v = give(*ds, 103, 1, c.text);
    // Set from the case's own text, so that the text and the single of the value agree.
    v.fFloatVal(static_cast<float>(readLeadingNumber(c.text)));
    Lines lines = writeBlock(*ds, 101, 103, 1, 103, 6);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(trimBlanks(lines[0].substr(4, 10)), c.written);
    // The written text reads back to the value within the digits it keeps.
    double back = readLeadingNumber(c.written);
    // The margin is relative because a fixed one of 1e-4 would let 1.234567E-5 pass when written
    // as 0.
    EXPECT_NEAR(back, v.fFloatVal(), std::fabs(v.fFloatVal()) * 1e-4);
  }
}

TEST(RecordLineWriter, ADecimalCommaIsWrittenAsAPoint) {
  SeparatorScope comma(",", ".");
  auto ds = writerDataSet();
  // Stops the test if the comma did not reach the data set, since the lines below would then prove
  // nothing about it.
  ASSERT_EQ(ds->DecimalSeparator(), ',');
  give(*ds, 103, 1, "2,5");
  // Eleven characters do not fit the ten columns, so this value is shortened as well as given a
  // point.
  give(*ds, 103, 2, "1234567,891");
  EXPECT_EQ(writeBlock(*ds, 101, 103, 1, 103, 6),
            (Lines{card("103", ' ', {"2.5", "1234567.9", "*", "*", "*", "*"})}));
}

struct RunTypeCase {
  std::int16_t mode, simulation;
  const char* runType;
};
// Modes 1 and 2 have their own letters. In mode 3 option 0 gives U and an option n from 1 to 8 the
// digit n - 1, so option 3 is written as 2.
const RunTypeCase kRunTypes[] = {
    {1, 0, "I"}, {2, 0, "C"}, {3, 0, "U"}, {3, 1, "0"}, {3, 2, "1"}, {3, 3, "2"},
    {3, 4, "3"}, {3, 5, "4"}, {3, 6, "5"}, {3, 7, "6"}, {3, 8, "7"},
};

TEST(RecordLineWriter, TheStartLineCarriesTheRunType) {
  for (const RunTypeCase& c : kRunTypes) {
    SCOPED_TRACE(c.runType);
    auto ds = writerDataSet("KELD", c.mode);
    ds->KELDSimulationOption = c.simulation;
    // The name given is KELD5, but the line must say KELD6; likewise the percent sign below comes
    // out as pc.
    give(*ds, 0, 1, "KELD5");
    give(*ds, 0, 5, "SIM", 0, 2);
    give(*ds, 0, 8, "0", 0, c.simulation);
    give(*ds, 0, 4, "10%");
    std::string expected = pad64("START KELD6       SIM   10pc");
    // Position 21 is column 22, directly behind SIM.
    expected[21] = c.runType[0];
    EXPECT_EQ(writeBlock(*ds, 0, 0, 1, 0, 7), (Lines{expected}));
  }
}

TEST(RecordLineWriter, LinesGoToTheStorageStreamWhenTheCaseLivesThere) {
  platform::Ref<platform::Storage> root;
  // The process id in the name keeps test runs side by side from sharing one file.
  std::string path = ::testing::TempDir() + "/keld_writer_" + std::to_string(::getpid()) + ".stg";
  ASSERT_EQ(
      platform::createCompoundFile(path, platform::kStgmCreate | platform::kStgmReadWrite, root),
      platform::S_OK);
  platform::Ref<platform::Stream> raw;
  ASSERT_EQ(root->createStream("NORVIN", platform::kStgmReadWrite, raw), platform::S_OK);
  auto stream = platform::makeRef<StorageLineStream, platform::Dispatch>(raw);
  auto ds = writerDataSet();
  ds->StructuredStorage = true;
  give(*ds, 103, 1, "1.5");
  // The writer is called directly, with the positions of the first and last item, because the
  // stream has to be handed to it.
  sb_WriteNewRecordCards(101, *ds->gxtGeomData(), positionOf(*ds, 103, 1), positionOf(*ds, 103, 6),
                         0, *ds, stream.get());
  std::string bytes;
  // Read through the raw stream, so that the comparison covers the stored bytes, the carriage
  // return and line feed included.
  ASSERT_EQ(platform::readStreamContents(*raw, bytes), platform::S_OK);
  EXPECT_EQ(bytes, card("103", ' ', {"1.5", "*", "*", "*", "*", "*"}) + "\r\n");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace keld::datamodel::testing
