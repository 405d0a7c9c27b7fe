// The reader's Parts one by one, on the compiled KELD databanks: the placer's
// values, the dispatcher's counters, the driver's control lines, the START
// recognition and the older KELD version, the property lines.

#include <gtest/gtest.h>

#include "datamodel/model/number_text.h"
#include "datamodel/model/storage_line_stream.h"
#include "platform/storage.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using testing::RecordBoxes;
using testing::writeDeck;

const std::string kStart = "START KELD6 FIX B SIMU  EX01";

ItemDataType value(DBDataSet& ds, int r, int i, int k = 0, int step = 0) {
  ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(static_cast<std::int16_t>(r), static_cast<std::int16_t>(i),
                      static_cast<std::int16_t>(k), static_cast<std::int16_t>(step), v, type);
  return v;
}

// Reads the lines as a deck (CR LF line ends, EXEC appended) into the set.
void read(DBDataSet& ds, const std::vector<std::string>& lines, const char* name = "part.KDI") {
  ds.fn_ReadInputFile(writeDeck(name, testing::joined(lines, "\r\n") + "EXEC\r\n"), nullptr);
}

std::string startWithBasic(const std::string& column61) {
  std::string s = kStart;
  s.resize(60, ' ');
  return s + column61;
}

TEST(RecordPlacer, YesNoValuesOfTheBasicInputItem) {
  const struct {
    const char* field;
    int intVal;
    bool basic;
  } cases[] = {{"Y", 1, true}, {"1", 1, true}, {"N", 0, false}, {"2", 0, false},
               {"3", 3, false}, {" ", 0, false}, {"y", 0, false}};
  auto ds = keldDataSet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ds->BasicMode = !c.basic;  // the blank and "y" cases set it back to False
    RecordBoxes boxes;
    read(*ds, {startWithBasic(c.field)});
    EXPECT_EQ(value(*ds, 0, 9).iIntVal(), c.intVal);
    if (std::string(c.field) != "N" && std::string(c.field) != "2" &&
        std::string(c.field) != "3") {
      EXPECT_EQ(ds->BasicMode, c.basic);
    }
    EXPECT_EQ(boxes.all(), "");
  }
}

TEST(RecordPlacer, IntegersRoundHalvesToEvenAndOverflowNamesTheLine) {
  auto ds = keldDataSet();
  const struct {
    const char* field;
    int expected;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"84", 84}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    RecordBoxes boxes;
    std::string line = "010          1         1         0";
    std::string f = c.field;
    line += std::string(10 - f.size(), ' ') + f;
    read(*ds, {kStart, line});
    EXPECT_EQ(value(*ds, 10, 4).iIntVal(), c.expected);
    EXPECT_EQ(trimBlanks(value(*ds, 10, 4).sStrVal()), c.field);
    EXPECT_FALSE(ds->ErrorReadingInputFile);
  }
  RecordBoxes boxes;
  const std::string bad = "010          1         1         0     70000";
  read(*ds, {kStart, bad});
  EXPECT_TRUE(ds->ErrorReadingInputFile);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("Overflow"), std::string::npos);
  EXPECT_NE(boxes.boxes[0].text.find(bad), std::string::npos) << boxes.boxes[0].text;
}

TEST(RecordPlacer, UnitsFieldsAndTheMissingModeKey) {
  auto ds = keldDataSet();
  {
    RecordBoxes boxes;
    read(*ds, {kStart, "101 GEOM   GEOMETRY", "201 PROC B TUBESIDE", "202          1"});
    EXPECT_EQ(trimBlanks(value(*ds, 101, 2).sStrVal()), "S");  // blank: SI
    EXPECT_EQ(ds->UnitsCurrentBlocks(0, 1), 1);
    EXPECT_EQ(trimBlanks(value(*ds, 201, 2, 0).sStrVal()), "B");
    EXPECT_EQ(ds->UnitsCurrentBlocks(0, 2), 2);
    EXPECT_EQ(ds->readerContext().giUnits, 2);
    EXPECT_EQ(boxes.all(), "");
  }
  {
    RecordBoxes boxes;
    read(*ds, {"START KELD6 FIX B XXXX  EX01"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Illegal Calculation Mode specified");
    EXPECT_EQ(value(*ds, 0, 5).iIntVal(), -1);
  }
}

TEST(RecordPlacer, LinesOfOneRecordContinueAndLettersNameTheirStep) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "201 PROC S TUBESIDE", "202          1", "203         1.        2.",
             "203B       13.", "201 PROC S XSIDE", "202          2", "203        21.",
             "203        22."});
  EXPECT_FLOAT_EQ(value(*ds, 203, 1, 0).fFloatVal(), 1.f);
  EXPECT_FLOAT_EQ(value(*ds, 203, 2, 0).fFloatVal(), 2.f);
  // 203B is the second continuation: component 13, as the engine places it.
  EXPECT_FLOAT_EQ(value(*ds, 203, 13, 0).fFloatVal(), 13.f);
  EXPECT_EQ(trimBlanks(value(*ds, 203, 7, 0).sStrVal()), "");
  // Two plain lines: the second goes on after the first's six values.
  EXPECT_FLOAT_EQ(value(*ds, 203, 1, 1).fFloatVal(), 21.f);
  EXPECT_FLOAT_EQ(value(*ds, 203, 7, 1).fFloatVal(), 22.f);
  EXPECT_EQ(boxes.all(), "");
}

TEST(Dispatcher, StreamsFinsAndRepeatLines) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "202          1    36000.", "201 PROC S A", "202          1    36000.",
             "201 PROC S C", "202          3     1000.", "204        95.", "108         23         1",
             "108B        69         3", "701 PERF S A", "702          1", "710      3000.",
             "710      5000."});
  ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.all();
  EXPECT_EQ(boxes.boxes[0].text,
            "Error reading process data\r\n\r\nData for stream 1 will be ignored.\r\nTo correct "
            "the data DO NOT SAVE the file, and edit using a text editor such as NOTEPAD.EXE");
  EXPECT_NE(boxes.boxes[1].text.find("Data for stream 3 will be ignored."), std::string::npos);
  EXPECT_FLOAT_EQ(value(*ds, 202, 2, 0).fFloatVal(), 36000.f);
  // 108B is the third repetition whatever came before; the second holds nothing.
  EXPECT_EQ(ds->KELDNumberOf108Lines, 3);
  EXPECT_FALSE(ds->KELDSymmetricalBundle);
  EXPECT_EQ(value(*ds, 108, 1, 2).iIntVal(), 69);
  EXPECT_EQ(trimBlanks(value(*ds, 108, 1, 1).sStrVal()), "");
  EXPECT_EQ(ds->NumberOfFins, 1);
  EXPECT_EQ(ds->Record710State[0], 1);
  EXPECT_FALSE(ds->ErrorReadingInputFile);
}

TEST(ReaderDriver, ControlLinesAndTheStartLine) {
  auto ds = keldDataSet();
  {
    RecordBoxes boxes;
    read(*ds, {"101 GEOM S GEOMETRY", kStart});
    EXPECT_TRUE(ds->FatalErrorFound);
    EXPECT_TRUE(ds->ErrorReadingInputFile);
    EXPECT_EQ(ds->SuppressWarningsCurrent, 0);
    EXPECT_FALSE(platform::busyPointerShown());
    // Fatal and silent: no box; the refusal is kept for the writer.
    EXPECT_EQ(boxes.all(), "");
    EXPECT_NE(ds->ReadRefusal.find("a record line comes before the START line: 101 GEOM"),
              std::string::npos)
        << ds->ReadRefusal;
  }
  {
    // "EXEC" in a comment does not end a file.
    RecordBoxes boxes;
    read(*ds, {kStart, "* EXEC here", "  EXEC indented by two", "010          2"});
    EXPECT_EQ(trimBlanks(value(*ds, 10, 1).sStrVal()), "2");  // the line after them is read
    // A read after a failed one starts clear.
    EXPECT_FALSE(ds->ErrorReadingInputFile);
    EXPECT_FALSE(ds->FatalErrorFound);
  }
  {
    // A deck with fewer streams than the data set had keeps the count.
    ds->NumberOfStreams(2);
    RecordBoxes boxes;
    read(*ds, {kStart, "201 PROC S A", "202          1"});
    EXPECT_EQ(ds->NumberOfStreams(), 2);
  }
}

TEST(ReaderDriver, OlderKeldVersionIsConvertedWithOneMessage) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {"START KELD5 FIX B SIMU  EX01", "110      21.18      25.4      25.4         4       0.4",
             "141          1"});
  ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.all();
  EXPECT_EQ(boxes.boxes[0].text,
            "The file was produced for an earlier version of KELD.\r\n\r\nPlease save the file "
            "when requested.");
  EXPECT_TRUE(ds->CreateExecutionFile);
  EXPECT_EQ(value(*ds, 141, 1).iIntVal(), 2);  // old fin code 4
  // The old real beside the code moves with its text.
  EXPECT_EQ(trimBlanks(value(*ds, 141, 2).sStrVal()), "0.4");
  EXPECT_EQ(value(*ds, 110, 4).iIntVal(), 0);
  EXPECT_EQ(trimBlanks(value(*ds, 110, 4).sStrVal()), "");
  EXPECT_EQ(value(*ds, 110, 5).iIntVal(), 0);
}

TEST(PropertyLines, UnitsAndATableWithAGapReadAsTheEngineReadsThem) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "201 PROC S A", "202          1", "301 STRE B GLYCOL",
             "302          1         *         0         1", "311        20.         *        60.",
             "311A      120."});
  ItemTypes& items = *ds->gxtMixtureSprdShtItems();
  RecordTypes& records = *ds->gxtMixtureSprdShtRecords();
  std::int16_t first = -1;
  for (std::int32_t r = 0; r < records.Count(); ++r)
    if (records.Item(static_cast<std::int16_t>(r))->iRecNum == 311)
      first = records.Item(static_cast<std::int16_t>(r))->iItemIndex;
  ASSERT_GE(first, 0);
  (void)items;
  auto cell = [&](int k) { return ds->gfMixtureSprdShtData()->Item(0, static_cast<std::int16_t>(first + k)); };
  EXPECT_FLOAT_EQ(cell(0), 20.f);
  EXPECT_EQ(cell(1), 1e30f);  // the gap stays unset
  EXPECT_FLOAT_EQ(cell(2), 60.f);
  EXPECT_FLOAT_EQ(cell(6), 120.f);
  EXPECT_EQ(ds->readerContext().giUnits, 2);
  EXPECT_EQ(boxes.all(), "");
}

TEST(ReaderDriver, StorageStreamEndsAtExecAnywhereAndFailsSilently) {
  auto ds = keldDataSet();
  const std::string path = std::string(KELD_READER_BUILD_DIR) + "/case.stg";
  std::remove(path.c_str());
  platform::Ref<platform::Storage> root;
  ASSERT_EQ(
      platform::createCompoundFile(path, platform::kStgmCreate | platform::kStgmReadWrite, root),
      platform::S_OK);
  platform::Ref<platform::Stream> raw;
  ASSERT_EQ(root->createStream("NORVIN", platform::kStgmReadWrite, raw), platform::S_OK);
  auto stream = platform::makeRef<StorageLineStream, platform::Dispatch>(raw);
  for (const char* line : {kStart.c_str(), "010          2", "* EXEC in a comment", "010          3"})
    ASSERT_TRUE(qriWriteLine(*stream, line));
  ASSERT_EQ(platform::callMethod(stream.get(), "Rewind"), platform::S_OK);
  ds->StructuredStorage = true;
  RecordBoxes boxes;
  ds->fn_ReadInputFile("case", stream.get());
  EXPECT_FALSE(ds->ErrorReadingInputFile);
  // The comment's "EXEC" ends the stream's lines: the second 010 line is not read.
  EXPECT_EQ(trimBlanks(value(*ds, 10, 1).sStrVal()), "2");
  // A stream that ends without EXEC ends the lines too; an overflow there is
  // reported only through the flag.
  ASSERT_EQ(platform::callMethod(stream.get(), "Rewind"), platform::S_OK);
  platform::Ref<platform::Stream> raw2;
  ASSERT_EQ(root->createStream("NORVIN2", platform::kStgmReadWrite, raw2), platform::S_OK);
  auto stream2 = platform::makeRef<StorageLineStream, platform::Dispatch>(raw2);
  for (const char* line : {kStart.c_str(), "010          1         1         0     70000"})
    ASSERT_TRUE(qriWriteLine(*stream2, line));
  ASSERT_EQ(platform::callMethod(stream2.get(), "Rewind"), platform::S_OK);
  ds->fn_ReadInputFile("case", stream2.get());
  EXPECT_TRUE(ds->ErrorReadingInputFile);
  EXPECT_EQ(boxes.all(), "");
  EXPECT_EQ(ds->SuppressWarningsCurrent, 0);
  EXPECT_FALSE(platform::busyPointerShown());
}

TEST(ReaderDriver, XmlFormReadsTheDeckItHolds) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  const std::string path = writeDeck(
      "case.xml", "<NORVData App=\"KELD\" VerMajor=\"6\" VerMinor=\"0\"><ThermalData><ThermalInput>"
                  "<![CDATA[\n" + kStart + "\nEXEC\n]]></ThermalInput></ThermalData></NORVData>");
  std::int16_t major = 0, minor = 0;
  sb_ReadXMLFileVersion(path, major, minor);
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 0);
  ds->fn_ReadInputFile(path, nullptr);
  EXPECT_FALSE(ds->ErrorReadingInputFile);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;
  // A plain deck gives version 0.0.
  sb_ReadXMLFileVersion(writeDeck("plain.KDI", kStart + "\r\nEXEC\r\n"), major, minor);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
}

TEST(PropertyLines, IllegalRecordAndRefusedForms) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "201 PROC S A", "202          1", "301 STRE S GLYCOL", "302          1",
             "349        20.", "310         1.", "311*        2."});
  ASSERT_EQ(boxes.boxes.size(), 3u) << boxes.all();
  EXPECT_NE(boxes.boxes[0].text.find("LD Input Line 349 is illegal."), std::string::npos)
      << boxes.boxes[0].text;
  EXPECT_NE(boxes.boxes[1].text.find("310         1."), std::string::npos);
  EXPECT_NE(boxes.boxes[2].text.find("311*        2."), std::string::npos);
  EXPECT_FALSE(ds->ErrorReadingInputFile);
}

TEST(RecordPlacer, A710LineTakesSixValuesTheLastThreeFromTheRightHalf) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "701 PERF S A", "702          1         1         1",
             "710      3000.  0.017817  0.005827     5000.  0.015681  0.005261",
             "710     10000.  0.013186  0.004580    20000.  0.011088  0.003987"});
  ItemDataTypes& t = *ds->gxt700Data();
  std::int16_t first = -1;
  for (std::int32_t p = 0; p < t.Count() && first < 0; ++p)
    if (t.Item(0, static_cast<std::int16_t>(p))->iInpRecNum() == 710) first = static_cast<std::int16_t>(p);
  ASSERT_GE(first, 0);
  const float want[] = {3000.f, 0.017817f, 0.005827f, 5000.f, 0.015681f, 0.005261f,
                        10000.f, 0.013186f, 0.004580f, 20000.f, 0.011088f, 0.003987f};
  for (int k = 0; k < 12; ++k)
    EXPECT_FLOAT_EQ(t.Item(0, static_cast<std::int16_t>(first + k))->fFloatVal(), want[k]) << k;
  EXPECT_EQ(ds->Record710State[0], 1);
  EXPECT_EQ(boxes.all(), "");
}

// The first item position of an old-style record type of a table.
std::int16_t firstItem(RecordTypes& records, int record, int nth = 0) {
  for (std::int32_t r = 0; r < records.Count(); ++r) {
    auto t = records.Item(static_cast<std::int16_t>(r));
    if (t->iRecNum == record && nth-- == 0) return t->iItemIndex;
  }
  return -1;
}

TEST(PropertyLines, LevelsComponentsAndPhaseLines) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  read(*ds, {kStart, "201 PROC S A", "202          1", "301 STRE S GLYCOL",
             "302          1" + std::string(20, ' ') + "        -3", "311        20.",
             "350          1       16.      190.", "350          2       30.      305.",
             "301 STRE B GLYCOL AT LEVEL 2", "302          1         *         2", "311        50.",
             "401 COMP   METHANE", "402          1         1                   3",
             "411       100.      200."});
  EXPECT_EQ(boxes.all(), "");
  const std::int16_t n = static_cast<std::int16_t>(ds->gxtPropertyItems()->Count());
  DataTypes& headers = *ds->gxtPropertyData();
  // Level 1: phase blank (flag), data source -3 read as 3 with the output mark.
  EXPECT_EQ(trimBlanks(headers.Item(0, 3)->sStrVal()), "3");
  ItemDataType mark = value(*ds, 301, 19, 0, 1);
  EXPECT_EQ(mark.iIntVal(), 1);
  // Level 2: its own block; the given phase 2 is copied to (301, 6).
  EXPECT_EQ(trimBlanks(headers.Item(0, static_cast<std::int16_t>(n + 6))->sStrVal()), "2");
  EXPECT_EQ(value(*ds, 301, 6, 0, 2).iIntVal(), 2);
  EXPECT_EQ(ds->NumberOfPressureLevels(0), 2);
  const std::int16_t nm = static_cast<std::int16_t>(ds->gxtMixtureSprdShtItems()->Count());
  const std::int16_t t311 = firstItem(*ds->gxtMixtureSprdShtRecords(), 311);
  EXPECT_FLOAT_EQ(ds->gfMixtureSprdShtData()->Item(0, t311), 20.f);
  EXPECT_FLOAT_EQ(ds->gfMixtureSprdShtData()->Item(0, static_cast<std::int16_t>(nm + t311)), 50.f);
  // Two 350 lines one stride (the 350 type's item count) apart.
  const std::int16_t stride = ds->gxtPhaseComponentRecords()->Item(0)->iItemCount;
  const std::int16_t first350 = ds->gxtPhaseComponentRecords()->Item(0)->iItemIndex;
  SingleTypes& phase = *ds->gfPhaseComponentData();
  EXPECT_FLOAT_EQ(phase.Item(0, static_cast<std::int16_t>(first350 + 1)), 16.f);
  EXPECT_FLOAT_EQ(phase.Item(0, static_cast<std::int16_t>(first350 + stride + 1)), 30.f);
  EXPECT_FLOAT_EQ(phase.Item(0, static_cast<std::int16_t>(first350 + stride + 2)), 305.f);
  // The component: its name from the 401 line finds its databank entry.
  EXPECT_EQ(ds->NumberOfDefinedComponents, 1);
  EXPECT_EQ(ds->NumberOfComponents(0), 1);
  DataTypes& comps = *ds->gxtCompData();
  EXPECT_EQ(trimBlanks(comps.Item(0, 3)->sStrVal()), "METHANE");
  // Entry 0 is "Not a databank component", so METHANE (code 15) is entry 15.
  EXPECT_EQ(comps.Item(1, 6)->iIntVal(), 15);
  // A 411 line's values also stand in the 431 block.
  const std::int16_t t411 = firstItem(*ds->gxtCompSprdShtRecords(), 411);
  const std::int16_t t431 = firstItem(*ds->gxtCompSprdShtRecords(), 431);
  SingleTypes& table = *ds->gfCompSprdShtData();
  EXPECT_FLOAT_EQ(table.Item(0, t411), 100.f);
  EXPECT_FLOAT_EQ(table.Item(0, static_cast<std::int16_t>(t411 + 1)), 200.f);
  EXPECT_FLOAT_EQ(table.Item(0, t431), 100.f);
  EXPECT_FLOAT_EQ(table.Item(0, static_cast<std::int16_t>(t431 + 1)), 200.f);
}

}  // namespace
}  // namespace keld::datamodel

namespace keld::datamodel {
namespace {

// The placer remembers where a row holds a record's first value; when a
// value takes another identity it finds the first value again, as a walk of
// the row would.
TEST(RecordPlacer, TheFirstValueOfARecordIsFoundAgainWhenAValueTakesItsIdentity) {
  auto ds = keldDataSet();
  RecordBoxes boxes;
  ItemDataTypes& table = *ds->gxtOptionData();
  const auto last = static_cast<std::int16_t>(table.Count() - 1);
  std::int16_t first = -1;
  for (std::int16_t p = 0; p <= last && first < 0; ++p)
    if (table.Item(0, p)->iInpRecNum() == 21) first = p;
  ASSERT_GT(first, 0);
  ASSERT_EQ(ds->gxtItems()->Item(table.Item(0, first)->iItemIndex())->iDataType, 1);
  auto place = [&](const std::string& line) {
    ds->readerContext().iLastPlacedRecord = -1;  // each line a run of its own
    sb_PlaceRecordLine(21, line, last, table, 0, 1, *ds);
  };
  place("021        300");
  EXPECT_EQ(table.Item(0, first)->sStrValTrimmed(), "300");
  // The value before takes the identity of the record's first value.
  ItemDataType& before = table.cellAt(0, static_cast<std::int16_t>(first - 1));
  const ItemDataType& firstValue = *table.Item(0, first);
  before.iInpRecNum(firstValue.iInpRecNum());
  before.iItemNumber(firstValue.iItemNumber());
  before.iItemIndex(firstValue.iItemIndex());
  before.sStrVal("");
  place("021        250");
  EXPECT_EQ(before.sStrValTrimmed(), "250") << "the record now begins one value earlier";
  EXPECT_EQ(boxes.all(), "");
}

}  // namespace
}  // namespace keld::datamodel
