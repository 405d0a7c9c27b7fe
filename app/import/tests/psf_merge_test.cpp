// The merge of a scanned process-stream file into a case, over the program
// started on its databanks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/compinput/tests/deck_identity.h"
#include "app/files/filemgmt.h"
#include "app/import/psf_import.h"
#include "app/import/psf_scanner.h"
#include "app/import/psf_utils.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/lookup/record_lookup.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/input_reset.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/thermo_input.h"
#include "app/util/case_shape.h"

namespace keld::app::psf {
namespace psf_merge_test {

using testing::DeckIdentityTest;

// A process part whose line 202 suggests `number`.
std::string block(const std::string& caption, const std::string& l204 = "350 310 500 20",
                  const std::string& l212 = "0.001 0.002", const std::string& flow = "2.5") {
  return "1   " + caption + "\n2   E-101\n201 " + caption + " title\n202 1 " + flow +
         " 0.1 0.9\n204 " + l204 + "\n212 " + l212 + "\n";
}

// A property set at a pressure (kilo-units) with two liquid points.
std::string set(const std::string& title, const std::string& pressure,
                const std::string& extra = "", const std::string& option = "1") {
  return "300\n301 " + title + "\n302 1 " + option + "\n303 " + pressure +
         "\n311 300 350\n312 900 850\n313 2.1 2.3\n" + extra;
}

class MergeWindow : public testing::RecordingMainWindow {
 public:
  void StatusCaption(const std::string& t) override {
    statuses.push_back(t);
    RecordingMainWindow::StatusCaption(t);
  }
  std::vector<std::string> statuses;
};

class PSFMerge : public DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    reset();
  }
  // A new case of two streams (a tube-side stream and the X side).
  static void reset() {
    sb_ResetInputData();
    giStreamCount = 2;
  }
  std::shared_ptr<PSFScanner> scan(const std::string& text) {
    auto scanner = std::make_shared<PSFScanner>();
    EXPECT_TRUE(scanner->ScanBytes(text)) << text;
    return scanner;
  }
  static float real(std::int16_t record, std::int16_t item, std::int16_t index,
                    std::int16_t step = 0) {
    return value(record, item, index, step).fFloatVal();
  }
  static std::int16_t levels(std::int16_t stream) {
    return giPressureLevelCounts[static_cast<std::size_t>(stream)];
  }
  static float table(std::int16_t stream, std::int16_t record, std::int16_t level,
                     std::int16_t point) {
    return gxtMixtureSprdSht.data->Item(
        stream, static_cast<std::int16_t>(fn_iTableRow(record, level) + point));
  }
  // A base-unit value of the quantity shown in unit set u.
  static float inUnits(std::int16_t u, std::int16_t quantity, float base) {
    float out = base;
    std::string a, b;
    ConvertUnits(1, u, quantity, base, out, a, b);
    return out;
  }
  static float toBase(std::int16_t u, std::int16_t quantity, float shown) {
    float out = shown;
    std::string a, b;
    ConvertUnits(0, u, quantity, shown, out, a, b);
    return out;
  }
  // Any message box fails the test.
  testing::ScriptedPrompt prompt_;
};


TEST_F(PSFMerge, TheNewCaseHasOneEmptyLevel) {
  EXPECT_EQ(levels(0), 1);
  EXPECT_EQ(levels(1), 1);
  EXPECT_EQ(text(301, 11, 0, 1), "");
  EXPECT_EQ(fn_iTableRecordPoints(312), 24);
  EXPECT_EQ(fn_iTableRow(312, 2) - fn_iTableRow(312, 1), fn_iTableRowsPerLevel());
  EXPECT_EQ(fn_iTableRow(999, 1), -1);
  EXPECT_EQ(fn_iProcessUnitsSet(0), 1);
}

TEST_F(PSFMerge, TwoBlocksToTwoStreamsAddOneLevelEach) {
  for (const std::int16_t option : {0, 1}) {
    reset();
    giPressureLevelCounts[0] = 2;  // two levels already there (the new case has one)
    auto s = scan(block("Hot") + set("A", "500") + block("Cold") + set("B", "200"));
    s->Streams(0)->ImportAs(0);
    s->Streams(1)->ImportAs(1);
    s->Streams(0)->PropertySet(0)->ImportAs(0);
    s->Streams(1)->PropertySet(0)->ImportAs(1);
    s->PropertyMergeOption(option);
    MergeWindow window;
    setMainForm(&window);
    sb_MergeInterfaceFile(*s);
    setMainForm(&window_);
    EXPECT_EQ(levels(0), option == 1 ? 1 : 3) << option;
    EXPECT_EQ(levels(1), option == 1 ? 1 : 2) << option;
    const std::int16_t level = option == 1 ? 1 : 3;
    EXPECT_EQ(text(301, 11, 0, level), "A");
    EXPECT_EQ(text(301, 11, 1, levels(1)), "B");
    EXPECT_EQ(text(301, 9, 0, level), "S");
    EXPECT_EQ(value(301, 1, 1, levels(1)).iIntVal(), 2);
    EXPECT_EQ(text(2, 2), "Hot");
    EXPECT_EQ(window.statuses,
              (std::vector<std::string>{"Merging Interface File", "File ready for editing"}));
    EXPECT_TRUE(gbWriteOptionData);
    // Temperatures in kelvin in the file, degrees Celsius in an SI stream.
    EXPECT_NEAR(table(0, 311, level, 0), 26.85F, 1e-3);
    EXPECT_NEAR(table(0, 311, level, 1), 76.85F, 1e-3);
    EXPECT_FLOAT_EQ(table(0, 311, level, 2), 1E30F);
    EXPECT_NEAR(toBase(1, 15, table(0, 313, level, 0)), 2100.0F, 0.01F);
    EXPECT_NEAR(real(204, 1, 0), 76.85F, 1e-3);
    EXPECT_NEAR(real(204, 2, 0), 36.85F, 1e-3);
    EXPECT_EQ(value(202, 1, 1).iIntVal(), 2);
  }
}

TEST_F(PSFMerge, ASetWithoutItsBlock) {
  auto s = scan(block("Hot", "400 300") + set("A", "500"));
  s->Streams(0)->ImportAs(-1);
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  const float before = real(204, 1, 0);
  sb_MergeInterfaceFile(*s);
  EXPECT_EQ(levels(0), 2);
  EXPECT_EQ(text(301, 11, 0, 2), "A");
  EXPECT_FLOAT_EQ(real(204, 1, 0), before);
}

TEST_F(PSFMerge, SetsOfTwoBlocksFollowInBlockOrder) {
  auto s = scan(block("Hot") + set("first", "500") + block("Cold") + set("second", "200"));
  s->Streams(0)->ImportAs(-1);
  s->Streams(1)->ImportAs(-1);
  s->Streams(0)->PropertySet(0)->ImportAs(1);
  s->Streams(1)->PropertySet(0)->ImportAs(1);
  sb_MergeInterfaceFile(*s);
  EXPECT_EQ(levels(1), 3);
  EXPECT_EQ(text(301, 11, 1, 2), "first");
  EXPECT_EQ(text(301, 11, 1, 3), "second");
  EXPECT_EQ(levels(0), 1);
}

TEST_F(PSFMerge, ProcessDataItemByItem) {
  auto s = scan(block("One", "350 310 500 20", "0.001 0.002") +
                block("Two", "360 320 600 30", "* 0.004"));
  s->Streams(0)->ImportAs(0);
  s->Streams(1)->ImportAs(0);
  sb_MergeInterfaceFile(*s);
  EXPECT_NEAR(real(204, 1, 0), 86.85F, 1e-3);
  EXPECT_NEAR(toBase(1, 12, real(204, 3, 0)), 600000.0F, 1.0F);
  EXPECT_NEAR(toBase(1, 13, real(204, 4, 0)), 30000.0F, 0.1F);
  // Line 212 has no record in this databank: nothing stored, no message.
  EXPECT_EQ(fn_iFindItemType(212, 1), -1);
  EXPECT_NEAR(toBase(1, 11, real(202, 2, 0)), 2.5F, 1e-5F);
  EXPECT_FLOAT_EQ(real(202, 3, 0), 0.1F);
  EXPECT_EQ(text(202, 3, 0), "0.1");
}

TEST_F(PSFMerge, PressureAndTableValues) {
  auto s = scan(block("Hot") + set("A", "101.325", "315 1E+30 0.1\n"));
  s->Streams(0)->ImportAs(0);
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  sb_MergeInterfaceFile(*s);
  EXPECT_NEAR(toBase(1, 12, real(303, 14, 0, 2)), 101325.0F, 0.5F);
  EXPECT_NEAR(real(303, 14, 0, 2), inUnits(1, 12, 101325.0F), 1e-3F);
  EXPECT_FLOAT_EQ(table(0, 315, 2, 0), 1E30F);
  EXPECT_NEAR(toBase(1, 17, table(0, 315, 2, 1)), 100.0F, 1e-3F);
  EXPECT_EQ(value(301, 6, 0, 2).iIntVal(), 1);
}

TEST_F(PSFMerge, TheXSideBecomesAProcessStreamOnlyForStreamOne) {
  for (const std::int16_t target : {0, 1}) {
    reset();
    gbXSideStream = false;
    auto s = scan(block("Hot") + set("A", "500"));
    s->Streams(0)->ImportAs(-1);
    s->Streams(0)->PropertySet(0)->ImportAs(target);
    sb_MergeInterfaceFile(*s);
    EXPECT_EQ(gbXSideStream, target == 1);
    EXPECT_EQ(text(250, 1, 1), target == 1 ? "2" : "*") << target;
  }
}

TEST_F(PSFMerge, OptionOneEmptiesAStreamThatGetsNoSet) {
  auto first = scan(block("Hot") + set("A", "500"));
  first->Streams(0)->PropertySet(0)->ImportAs(0);
  sb_MergeInterfaceFile(*first);
  ASSERT_EQ(levels(0), 2);
  auto s = scan("1   Caption only\n" + set("B", "300"));
  s->StreamCount();
  auto stream = s->Streams(0);
  stream->ImportAs(0);
  stream->PropertySet(0)->Import(false);
  s->PropertyMergeOption(1);
  // A file of sets alone is regrouped; the stream without process data still
  // empties its target.
  sb_MergeInterfaceFile(*s);
  EXPECT_EQ(levels(0), 0);
  EXPECT_FLOAT_EQ(table(0, 311, 1, 0), 1E30F);
  EXPECT_EQ(text(301, 11, 0, 1), "");
}

// What the merge must not do with what the file or the choices give.
TEST_F(PSFMerge, ChoicesAndValuesOutsideTheStores) {
  // Eleven sets for a stream of one level: ten levels, nothing beyond.
  std::string sets;
  for (int i = 1; i <= 11; ++i) sets += set("L" + std::to_string(i), std::to_string(100 * i));
  auto s = scan(block("Hot") + sets);
  for (std::int16_t i = 0; i < 11; ++i) {
    s->Streams(0)->PropertySet(i)->Import(true);
    s->Streams(0)->PropertySet(i)->ImportAs(0);
  }
  const float nextStream = gxtMixtureSprdSht.data->Item(1, 0);
  sb_MergeInterfaceFile(*s);
  EXPECT_EQ(levels(0), 10);
  EXPECT_EQ(text(301, 11, 0, 10), "L9");
  EXPECT_FLOAT_EQ(gxtMixtureSprdSht.data->Item(1, 0), nextStream);

  // A target beyond the case's streams is skipped.
  reset();
  s = scan(block("Hot") + set("A", "500"));
  s->Streams(0)->ImportAs(20);
  s->Streams(0)->PropertySet(0)->ImportAs(20);
  const float inlet = real(204, 1, 0);
  sb_MergeInterfaceFile(*s);
  EXPECT_FLOAT_EQ(real(204, 1, 0), inlet);
  for (std::int16_t i = 0; i < 15; ++i) EXPECT_EQ(levels(i), 1) << i;

  // A 313 line of 40 values: the record's 24 points, the next record's rows
  // untouched.
  reset();
  std::string forty;
  for (int k = 0; k < 40; ++k) {
    if (k % 6 == 0)
      forty += (k == 0 ? std::string("313 ") : "\n313" + std::string(1, static_cast<char>('A' + k / 6 - 1)));
    forty += " " + std::to_string(k + 1);
  }
  const std::string lines =
      "300\n301 T\n302 1\n303 100\n311 300\n312 900\n" + forty + "\n314 0.001\n";
  s = scan(block("Hot") + lines);
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  sb_MergeInterfaceFile(*s);
  EXPECT_NEAR(toBase(1, 15, table(0, 313, 2, 23)), 24000.0F, 0.1F);
  EXPECT_NEAR(toBase(1, 21, table(0, 314, 2, 0)), 0.001F, 1e-6F);
  EXPECT_FLOAT_EQ(table(0, 314, 2, 1), 1E30F);

  // Line 204 not given keeps the items; a property option beyond 16 bits is
  // not stored; an empty units item is taken as SI.
  reset();
  datamodel::ItemDataType none;
  none.iIntVal(30000);  // names no entry: the item reads empty
  std::int16_t type = 0;
  sb_PutInputValue(301, 9, 0, 1, none, type);
  s = scan(block("Hot", "* * * *") + set("A", "500", "", "1E10"));
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  const std::vector<float> before = {real(204, 1, 0), real(204, 2, 0), real(204, 3, 0),
                                     real(204, 4, 0)};
  ASSERT_EQ(fn_iStreamUnitsSet(0), 0);
  const std::int16_t option = value(301, 6, 0, 2).iIntVal();
  sb_MergeInterfaceFile(*s);
  EXPECT_EQ(before, (std::vector<float>{real(204, 1, 0), real(204, 2, 0), real(204, 3, 0),
                                        real(204, 4, 0)}));
  EXPECT_EQ(value(301, 6, 0, 2).iIntVal(), option);
  EXPECT_EQ(text(301, 9, 0, 2), "S");
  EXPECT_NEAR(table(0, 311, 2, 0), 26.85F, 1e-3);
}

}  // namespace psf_merge_test
}  // namespace keld::app::psf

namespace keld::app::psf {
namespace psf_merge_test {

// The lean glycol of the example in the file's base units.
std::string glycolSet() {
  return "300\n301 LEAN GLYCOL AT 5 BAR\n302 1 0\n303 500\n"
         "311 296.362 314.468 332.574 350.680 368.786 386.892\n"
         "312 1111.44 1098.52 1085.30 1071.76 1057.86 1043.59\n"
         "313 2.3965 2.4910 2.5835 2.6741 2.7627 2.8494\n"
         "314 0.018048 0.0090849 0.0052091 0.0032872 0.0022304 0.0016007\n"
         "315 0.0002536 0.0002563 0.0002581 0.0002590 0.0002591 0.0002583\n"
         "316 0.048084 0.046548 0.044995 0.043422 0.041829 0.040215\n"
         "321 296.362 314.468 332.574 350.680 368.786 386.892\n"
         "322 0 44.247 90.187 137.785 187.005 237.811\n"
         "323 0 0 0 0 0 0\n";
}

// After a merge the case written by the deck writer reads back as merged,
// and the engine's input phase reads the written deck.
TEST_F(PSFMerge, MergedCaseRoundTripsThroughTheDeck) {
  readExample("LEAN GLYCOL");
  auto s = scan("1   Glycol\n2   E-1401\n201 Glycol\n202 1 9.5 0 0\n204 370 320 600 60\n" +
                glycolSet());
  s->Streams(0)->ImportAs(0);
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  s->PropertyMergeOption(1);
  sb_MergeInterfaceFile(*s);
  ASSERT_EQ(levels(0), 1);

  struct Item {
    std::int16_t record, item, index, step;
  };
  const std::vector<Item> items = {{202, 1, 0, 0},  {202, 2, 0, 0},  {202, 3, 0, 0},
                                   {202, 4, 0, 0},  {204, 1, 0, 0},  {204, 2, 0, 0},
                                   {204, 3, 0, 0},  {204, 4, 0, 0},  {301, 1, 0, 1},
                                   {301, 3, 0, 1},  {301, 9, 0, 1},  {301, 11, 0, 1},
                                   {303, 14, 0, 1}, {2, 2, 0, 0}};
  std::vector<std::string> merged;
  for (const Item& i : items)
    merged.push_back(text(i.record, i.item, i.index, i.step) + " " +
                     datamodel::generalText(real(i.record, i.item, i.index, i.step)));
  const std::vector<std::int16_t> records = {311, 312, 313, 314, 315, 316, 321, 322, 323};
  std::vector<float> tables;
  for (const std::int16_t r : records)
    for (std::int16_t k = 0; k < 6; ++k) tables.push_back(table(0, r, 1, k));
  EXPECT_NEAR(tables[0], 23.212F, 1e-3F);
  EXPECT_NEAR(real(204, 1, 0), 96.85F, 1e-3F);

  const std::string written = writeDeck("merged.KDI");
  readCaseFile(written);
  ASSERT_EQ(levels(0), 1);
  for (std::size_t n = 0; n < items.size(); ++n) {
    const Item& i = items[n];
    EXPECT_EQ(text(i.record, i.item, i.index, i.step) + " " +
                  datamodel::generalText(real(i.record, i.item, i.index, i.step)),
              merged[n])
        << i.record << "." << i.item;
  }
  std::size_t n = 0;
  for (const std::int16_t r : records)
    for (std::int16_t k = 0; k < 6; ++k, ++n)
      EXPECT_NEAR(table(0, r, 1, k), tables[n], std::fabs(tables[n]) * 1e-5F + 1e-9F)
          << r << " point " << k;

  const auto engine = databank_tests::readWithEngine(testing::deckLinesOf(testing::fileText(written)));
  EXPECT_EQ(engine->status, 2) << databank_tests::joined(engine->messages);
  for (const std::string& m : engine->messages) EXPECT_NE(m.rfind("F", 0), 0u) << m;
}

// The process-stream file shipped with the examples is the lean glycol of
// glycol_cooler.KDI: imported into a new case it gives the tube-side stream
// and the property tables that the deck itself gives (the file in base and
// kilo-units, the deck in its SI set).
TEST_F(PSFMerge, TheShippedExampleStreamIsTheGlycolCoolersOwn) {
  struct Value {
    std::int16_t record, item;
  };
  const Value process[] = {{202, 2}, {204, 1}, {204, 2}, {204, 3}, {204, 4}};
  const std::int16_t tables[] = {311, 312, 313, 314, 315, 316, 321, 322};
  const std::string example = std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI";
  window_.casePath = example;
  gbReadQRI = true;
  ASSERT_EQ(sb_ReadInputCards(example), 0);
  std::vector<float> deck;
  for (const Value& v : process) deck.push_back(real(v.record, v.item, 0));
  for (const std::int16_t r : tables)
    for (std::int16_t p = 0; p < 6; ++p) deck.push_back(table(0, r, 1, p));
  // The deck's own: 36000 kg/h from 95 to 45 C at 5 bar, the first table
  // point at 23.212 C.
  ASSERT_NEAR(deck[1], 95.0F, 1e-4F);
  ASSERT_NEAR(deck[2], 45.0F, 1e-4F);
  ASSERT_NEAR(deck[5], 23.212F, 1e-4F);
  reset();
  auto s = std::make_shared<PSFScanner>();
  ASSERT_TRUE(s->ScanFile(std::string(KELD_SOURCE_DIR) + "/examples/glycol_stream.PSF"));
  EXPECT_EQ(s->State(), 2);
  ASSERT_EQ(s->StreamCount(), 1);
  EXPECT_EQ(s->Title(), "Lean glycol");
  s->Streams(0)->ImportAs(0);
  s->Streams(0)->PropertySet(0)->ImportAs(0);
  s->PropertyMergeOption(1);
  sb_MergeInterfaceFile(*s);
  std::size_t k = 0;
  for (const Value& v : process) {
    SCOPED_TRACE(std::to_string(v.record) + "." + std::to_string(v.item));
    EXPECT_NEAR(real(v.record, v.item, 0), deck[k], 1e-4F * std::fabs(deck[k]) + 1e-4F);
    ++k;
  }
  for (const std::int16_t r : tables)
    for (std::int16_t p = 0; p < 6; ++p, ++k) {
      SCOPED_TRACE(std::to_string(r) + " point " + std::to_string(p));
      EXPECT_NEAR(table(0, r, 1, p), deck[k], 1e-4F * std::fabs(deck[k]) + 1e-4F);
    }
}

// The lines of a deck text, without their line ends.
std::vector<std::string> deckLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The heat load of a rating (kW), from the engine's summary file.
double heatLoad(const std::string& summary) {
  const auto at = summary.find("Heat Load ");
  if (at == std::string::npos) return 0;
  return std::strtod(summary.c_str() + at + 10, nullptr);
}

// The shipped process-stream file imported into a new case, through the
// import window with its own choices, stores the tube-side stream and its
// property set: the written deck gives the file's values exactly in the SI
// set (368.15 K is 95 C), every field separated from the next, and the
// engine rates the glycol cooler with the imported stream as with the
// example's own lines.
TEST_F(PSFMerge, TheShippedFileImportedIntoANewCaseIsRatedLikeTheExample) {
  gsTempFolder = folder_.path();
  window_.casePath = folder_.path() + "/Untitled.KDI";
  sb_FileNew();
  ASSERT_EQ(giStreamCount, 0);
  PSFImportServices services;
  std::unique_ptr<PSFImportLogic> logic;
  services.showModal = [&logic] { logic->cmdOK_Click(); };
  logic = std::make_unique<PSFImportLogic>(services);
  ASSERT_TRUE(logic->QueryPSF(std::string(KELD_SOURCE_DIR) + "/examples/glycol_stream.PSF"));
  sb_MergeInterfaceFile(*logic->PSFData());
  EXPECT_EQ(giStreamCount, 2);
  EXPECT_EQ(levels(0), 1);
  {
    // Ctrl+F12 now opens the old-style property window, not the Case form.
    InputWindowServices& windows = inputWindowServices();
    const InputWindowServices held = windows;
    std::vector<std::string> opened;
    windows.showTabForm = [&opened](std::int16_t n) { opened.push_back("form " + std::to_string(n)); };
    windows.showOldStyleProperties = [&opened] { opened.push_back("old style"); };
    windows.loadedWindows = nullptr;
    InputPropertyDeprecated_Click();
    windows = held;
    EXPECT_EQ(opened, std::vector<std::string>{"old style"});
  }
  EXPECT_EQ(real(204, 1, 0), 95.0F);
  EXPECT_EQ(real(204, 2, 0), 45.0F);
  EXPECT_EQ(real(202, 2, 0), 36000.0F);
  EXPECT_EQ(table(0, 315, 1, 2), 0.2581F);
  EXPECT_EQ(table(0, 314, 1, 0), 18.048F);

  const std::vector<std::string> saved =
      testing::deckLinesOf(testing::fileText(writeDeck("imported.KDI")));
  std::map<std::string, std::string> first;  // the first line of each number
  for (const std::string& line : saved)
    if (line.size() >= 3 && !first.count(line.substr(0, 3))) first[line.substr(0, 3)] = line;
  ASSERT_TRUE(first.count("204")) << joined(saved);
  EXPECT_EQ(first["204"].substr(0, 44), "204         95        45         5       0.7");
  EXPECT_EQ(first["202"].substr(0, 24), "202          1     36000");
  // Each field of a table line holds one number with a blank before it.
  const std::vector<std::string> expected315 = {"0.2536", "0.2563", "0.2581",
                                                "0.259",  "0.2591", "0.2583"};
  ASSERT_TRUE(first.count("315"));
  for (std::size_t k = 0; k < expected315.size(); ++k) {
    const std::string field = first["315"].substr(4 + 10 * k, 10);
    EXPECT_EQ(field[0], ' ') << first["315"];
    EXPECT_EQ(datamodel::trimBlanks(field), expected315[k]) << first["315"];
  }
  EXPECT_EQ(datamodel::trimBlanks(first["314"].substr(4, 10)), "18.048");
  EXPECT_EQ(datamodel::trimBlanks(first["311"].substr(4, 10)), "23.212");

  // The example with its tube-side stream lines (202, 204 and 301 to 323)
  // replaced by those of the imported case.
  const std::vector<std::string> example =
      deckLines(testing::fileText(std::string(KELD_SOURCE_DIR) + "/examples/glycol_cooler.KDI"));
  auto isStreamLine = [](const std::string& line) {
    return line.size() >= 3 && line[0] == '3' && (line[1] == '0' || line[1] == '1' || line[1] == '2');
  };
  std::vector<std::string> spliced;
  int processHeaders = 0;  // the tube side's lines follow the first 201 line
  bool streamDone = false;
  for (const std::string& line : example) {
    if (line.rfind("201 ", 0) == 0) ++processHeaders;
    if (processHeaders == 1 && (line.rfind("202 ", 0) == 0 || line.rfind("204 ", 0) == 0)) {
      spliced.push_back(first[line.substr(0, 3)]);
      continue;
    }
    if (isStreamLine(line)) {
      if (!streamDone)
        for (const std::string& s : saved)
          if (isStreamLine(s)) spliced.push_back(s);
      streamDone = true;
      continue;
    }
    spliced.push_back(line);
  }
  const auto run = [this](const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = folder_.path() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    EXPECT_EQ(keldrunPrinted(path), 0) << name;
    return heatLoad(engineFile(path, 'V'));
  };
  const double imported = run("spliced.KDI", spliced);
  const double own = run("own.KDI", example);
  EXPECT_GT(own, 1000.0);
  EXPECT_NEAR(imported, own, 0.5) << joined(spliced);
}

}  // namespace psf_merge_test
}  // namespace keld::app::psf
