// The deck writer's sequence: which blocks and repetitions the case's shape
// writes, in which order, and the save of the deck in the XML form of the
// case file, whole or not at all, with its message, its result and the
// input's changed flag.

#include "app/inputfile/deck_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/inputaccess/inputmgr.h"
#include "app/inputfile/tests/deck_writer_support.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/services/case_names.h"
#include "app/util/services/xml_input_file.h"
#include "app/util/tests/recording_main_window.h"
#include "datamodel/model/error.h"
#include "datamodel/writer/xml_reading.h"

namespace keld::app {
namespace {

using Labels = std::vector<std::string>;
using testing::give;
using testing::ScriptedPrompt;
using testing::TestFolder;

// Every status text shown, with the warning state in force when it came.
class StatusLog : public testing::RecordingMainWindow {
 public:
  // The warning state is noted at the moment of the call because the save puts it back to 0 before
  // it returns; a look at the global afterwards could not show that warnings were held back.
  void StatusCaption(const std::string& t) override {
    RecordingMainWindow::StatusCaption(t);
    shown.push_back({t, giSuppressWarningsCurrent});
  }
  std::vector<std::pair<std::string, std::int16_t>> shown;
};

// A property input window with fixed answers: it reports itself initialized and visible in every
// case, so only the stored state and the result of storing vary between the cases of
// UnstoredPropertyDataAsksWhetherToSaveAnyway.
class StreamWindow : public StreamDataInputWindow {
 public:
  StreamWindow(bool stored, bool storeResult) : stored_(stored), storeResult_(storeResult) {}
  bool Initialized() const override { return true; }
  bool DataStored() const override { return stored_; }
  // A store that succeeds does not turn DataStored to true. The case with stored false and
  // storeResult true therefore expects the save to go on from this result alone, without a
  // question.
  bool StoreData() override { return storeResult_; }
  void Unload() override {}
  bool Visible() const override { return true; }
  void Activate() override {}

 private:
  bool stored_, storeResult_;
};

// One value in every record of the writer's databank, in the columns the
// fullest shape below writes.
void giveEveryRecord() {
  give(5, 1, "Note");
  give(10, 3, "0");  // a yes/no given as no is data
  give(103, 1, "1");
  give(106, 1, "2");
  give(107, 1, "3");
  // The last argument is the repetition, written as 108, 108A and 108B. Three are given although
  // the fullest shape writes two, so the count in the shape decides how many lines come out, and
  // the case of three 108 lines finds its data here.
  give(108, 1, "4", 0), give(108, 1, "5", 1), give(108, 1, "6", 2);
  give(109, 1, "1");
  give(110, 1, "1");
  give(113, 1, "2"), give(113, 2, "3"), give(113, 3, "4");
  for (std::int16_t r = 114; r <= 119; ++r)
    give(r, 1, "1");
  for (std::int16_t i = 1; i <= 6; ++i)
    give(120, i, "1");
  give(121, 1, "1");
  give(149, 1, "1.5");
  // One pass for each stream, with a third for the case of three streams. Records 250 and 251
  // below are given once, as they are written once after the last stream.
  for (std::int16_t k = 0; k < 3; ++k) {
    give(201, 1, "PROC", k);
    give(202, 2, "1.5", k);
    give(207, 1, "2", k);
    give(210, 1, "3", k);
  }
  give(250, 1, "G");
  give(251, 1, "4");
  give(602, 1, "3");
  // Three repetitions of 603 and two of 604, while no shape below writes more than two of 603: the
  // surplus data must not bring out further lines.
  give(603, 1, "1", 0), give(603, 1, "2", 1), give(603, 1, "3", 2);
  give(604, 1, "1", 0), give(604, 1, "2", 1);
  datamodel::ItemDataTypes& fins = *fn_obj700Data();
  for (std::int16_t f = 0; f < 3; ++f) {
    fins.Item(f, testing::positionOf(701, 1))->sStrVal("PERF");
    // The text, the number and the integer of a value are set separately, and the integer is 1
    // whatever the text says: record 710 holds the text 100, the number 100 and the integer 1.
    auto put = [&](std::int16_t record, const std::string& text) {
      auto v = fins.Item(f, testing::positionOf(record, 1));
      v->sStrVal(text), v->fFloatVal(CIntlSafeSng(text)), v->iIntVal(1);
    };
    // Both records are given in every fin set. When the second set has no 710 line in the deck,
    // that comes from its state in the shape and not from absent data.
    put(702, "1");
    put(710, "100");
  }
  // Every column's cell made before column 0 is given (a new cell starts
  // as a copy of column 0).
  datamodel::ItemDataTypes& hardware = *fn_obj800Data();
  for (std::int16_t c = 1; c <= 49; ++c)
    hardware.Item(c, testing::positionOf(810, 1));
  // Columns 2 to 48 exist by now and hold no value of this function. Made after column 0 was
  // given, they would start with its 1 and could bring out more 810 lines than the three expected
  // for columns 0, 1 and 49.
  for (std::int16_t c : {0, 1, 49}) {
    auto v = hardware.Item(c, testing::positionOf(810, 1));
    v->sStrVal("1"), v->iIntVal(1);
  }
}

// The base that the cases copy and then change in a few fields, so it must agree with the first
// expected list of WritesTheBlocksInTheirOrder. A new value here also changes the deck saved by
// the file tests, which take it through context_.
DeckShape fullestShape() {
  DeckShape s;
  s.bWriteOptionData = true;
  s.bNo108Records = false;
  s.iNumberOf108Records = 2;
  s.bHas107Record = true;
  s.iRec110Field4 = 4;
  s.iNumberOfStreams = 2;
  // Indexed by stream. Each pressure level brings one 301 line, so 1 and 2 levels give three of
  // them; a third stream with one level makes it four.
  s.iNumberOfPressureLevels[0] = 1, s.iNumberOfPressureLevels[1] = 2;
  s.bWriteXSideProperties = true;
  s.iNumberOfComponents = 2;
  // Indexed by component: one line gives 401, 402, 403 for the first, and three lines give 401,
  // 402, 402, 402, 403 for the second.
  s.iComponentTableLines[0] = 1, s.iComponentTableLines[1] = 3;
  s.bHas600Records = true;
  s.iNumberOf603Records = 2, s.iNumberOf604Records = 1;
  s.iNumberOfFins = 2;
  // With -1 the second fin set is written as 701 and 702 only; with 0 its 710 line follows them.
  s.iFinSetState[1] = -1;
  return s;
}

// Sets up the program's globals, a shape and the property tables for two kinds of test: deckLabels
// and deckText run the block sequence in memory, while the save tests call sb_WriteInputCards on
// files in cases_.
class DeckWriter : public testing::DeckTest {
 protected:
  // The base class comes first because the property tables are taken from the last of its
  // databanks. The main window in place before is kept in old_ for TearDown.
  void SetUp() override {
    DeckTest::SetUp();
    old_ = setMainForm(&window_);
    gsProgramName = "KELD";
    LoadMessageTexts();
    context_.shape = fullestShape();
    tables_ = propertyLineTablesOf(banks_.back());
    context_.tables = tables_;
  }
  // The main form must be put back before the fixture goes, since window_ is a member and the
  // global pointer would outlive it. The case folder and name are cleared so that a later test
  // does not take one of its files for the case's own.
  void TearDown() override {
    frmStreamDataInput().reset();
    setMainForm(old_);
    gsCaseFolder.clear(), gsCaseName.clear();
    DeckTest::TearDown();
  }
  // Returns the labels of the lines without the closing EXEC and FINISH, which it checks itself.
  // That check also holds when expectWritten is false: a deck with a failed step must still be
  // closed.
  Labels deckLabels(const DeckShape& shape, bool expectWritten = true) {
    DeckOutput deck;
    DeckWriteContext context{shape, tables_};
    EXPECT_EQ(fn_bWriteDeckLines(deck, context), expectWritten);
    std::vector<std::string> lines = deck.lines();
    EXPECT_GE(lines.size(), 2u);
    // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
    // failed EXPECT. Without this return the unsigned size minus 2 would wrap around on a deck of
    // fewer than two lines.
    if (lines.size() < 2) return {};
    EXPECT_EQ(lines[lines.size() - 2], "EXEC");
    EXPECT_EQ(lines.back(), "FINISH");
    lines.resize(lines.size() - 2);
    return testing::labels(lines);
  }
  // Joins the lines with CR LF and leaves the writer's result unchecked. The save test uses it as
  // the reference for the file's content, the table test as the text of a failure message.
  std::string deckText(const DeckShape& shape) {
    DeckOutput deck;
    DeckWriteContext context{shape, tables_};
    fn_bWriteDeckLines(deck, context);
    std::string text;
    for (const std::string& line : deck.lines())
      text += line + "\r\n";
    return text;
  }
  // Opened in binary so that line ends are compared as stored. A file that cannot be opened reads
  // as empty text.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Creates the file or overwrites it. The temporary stream is closed at the end of its statement,
  // so the content is on disk before the path is returned.
  std::string target(const std::string& name, const std::string& content) {
    const std::string path = cases_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  StatusLog window_;
  MainWindowServices* old_ = nullptr;
  PropertyLineTables tables_;
  DeckWriteContext context_;
  // The save tests count the files in this folder to find leftovers, so a file added to such a
  // test changes the number it must expect.
  TestFolder cases_;
};

// The data stay the same for every case and only the shape changes, so a line that appears or goes
// missing is the work of the shape.
TEST_F(DeckWriter, WritesTheBlocksInTheirOrder) {
  giveEveryRecord();
  const Labels head = {"START", "001", "005", "010", "101", "103"};
  const Labels geometryEnd = {"121", "149"};
  const Labels process = {"201", "202", "207", "210", "201", "202", "207", "210", "250", "251"};
  // The order inside this list matters to the cases below: the first three entries are the 301
  // lines, one for the first stream and two for the second. Skipping two leaves the first stream's
  // line, and skipping three leaves the component lines alone.
  const Labels properties = {"301", "301", "301", "401", "402", "403",
                             "401", "402", "402", "402", "403"};
  const Labels later = {"601", "602", "603", "603A", "604", "701", "702",
                        "710", "701", "702", "801",  "810", "810", "810"};
  auto join = [](std::initializer_list<Labels> parts) {
    Labels all;
    for (const Labels& p : parts)
      all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The components' molecular weights, so that their 403 lines carry data;
  // databank components, so that they have no property tables of their own.
  const std::int16_t first = gxtComp.records->Item(0)->iItemIndex;
  for (std::int16_t c = 0; c < 2; ++c) {
    // The items of the components lie one after another in blocks of items->Count(), so the second
    // component starts at Count() plus the first index. Offset 10 in column 0 takes the molecular
    // weight, offset 5 in column 1 the databank mark.
    const std::int16_t base = static_cast<std::int16_t>(c * gxtComp.items->Count() + first);
    auto v = gxtComp.data->Item(0, static_cast<std::int16_t>(base + 10));
    v->sStrVal("18"), v->fFloatVal(18);
    gxtComp.data->Item(1, static_cast<std::int16_t>(base + 5))->iIntVal(1);
  }

  struct ShapeCase {
    const char* why;
    std::function<void(DeckShape&)> change;
    Labels expected;
  };
  // 106 beside the 108 lines, and 113 to 120 whatever the number of fin
  // types, are written as given: the engine reads them so.
  const Labels fins4 = {"109", "110", "113", "114", "115", "116", "117", "118", "119", "120"};
  const std::vector<ShapeCase> cases = {
      {"the fullest shape: 107, two 108 lines, four fin types, two streams, the second at two "
       "levels, two components with one and three 402 lines, 603 twice, 604 once, the second "
       "fin set without 710 lines, the 800 block's columns 0, 1 and 49",
       [](DeckShape&) {},
       join({head, {"106", "107", "108", "108A"}, fins4, geometryEnd, process, properties, later})},
      {"without 108 lines record 106 stands for them", [](DeckShape& s) { s.bNo108Records = true; },
       join({head, {"106", "107"}, fins4, geometryEnd, process, properties, later})},
      {"no 107 line, three 108 lines",
       [](DeckShape& s) { s.bHas107Record = false, s.iNumberOf108Records = 3; },
       join({head, {"106", "108", "108A", "108B"}, fins4, geometryEnd, process, properties, later})},
      {"one fin type", [](DeckShape& s) { s.iRec110Field4 = 1; },
       join({head, {"106", "107", "108", "108A"}, fins4, geometryEnd, process, properties, later})},
      {"one stream: its records 201 to 299 in one range",
       [](DeckShape& s) { s.iNumberOfStreams = 1; },
       join({head,
             {"106", "107", "108", "108A"},
             fins4,
             geometryEnd,
             {"201", "202", "207", "210", "250", "251"},
             {"301", "401", "402", "403", "401", "402", "402", "402", "403"},
             later})},
      {"three streams: 250 and 251 once after the last",
       [](DeckShape& s) { s.iNumberOfStreams = 3, s.iNumberOfPressureLevels[2] = 1; },
       join({head,
             {"106", "107", "108", "108A"},
             fins4,
             geometryEnd,
             {"201", "202", "207", "210", "201", "202", "207", "210", "201", "202", "207", "210",
              "250", "251"},
             {"301", "301", "301", "301"},
             Labels(properties.begin() + 3, properties.end()),
             later})},
      {"the second stream's property records only when record 250 names it G",
       [](DeckShape& s) { s.bWriteXSideProperties = false; },
       join({head,
             {"106", "107", "108", "108A"},
             fins4,
             geometryEnd,
             process,
             Labels(properties.begin() + 2, properties.end()),
             later})},
      {"no option block, no components, no distribution, no fins",
       [](DeckShape& s) {
         // The data of the removed blocks are still there. The three 301 lines stay because they
         // follow the streams' pressure levels and not the components, and the 800 block stays as
         // well.
         s.bWriteOptionData = false, s.iNumberOfComponents = 0, s.bHas600Records = false;
         s.iNumberOfFins = 0;
       },
       join({{"START", "101", "103", "106", "107", "108", "108A"},
             fins4,
             geometryEnd,
             process,
             {"301", "301", "301", "801", "810", "810", "810"}})},
      {"both fin sets with 710 lines, 603 once, 604 twice",
       [](DeckShape& s) {
         s.iFinSetState[1] = 0, s.iNumberOf603Records = 1, s.iNumberOf604Records = 2;
       },
       join({head,
             {"106", "107", "108", "108A"},
             fins4,
             geometryEnd,
             process,
             properties,
             {"601", "602", "603", "604", "604A", "701", "702", "710", "701", "702", "710", "801",
              "810", "810", "810"}})},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh copy for each case, so that no change carries over into the next.
    DeckShape shape = fullestShape();
    c.change(shape);
    // Each sequence becomes one string, so that a failure shows both orders in full, side by side.
    auto text = [](const Labels& labels) {
      std::string all;
      for (const std::string& l : labels)
        all += l + " ";
      return all;
    };
    EXPECT_EQ(text(deckLabels(shape)), text(c.expected));
  }
}

// A stream given by its tables (data source 1, 8 or 9) has them written
// whatever record 301 item 2 holds (the reader marks that item only for the
// streams of other sources), as has a stream with a chosen T-h-x table; a
// stream of components has no tables of its own.
TEST_F(DeckWriter, TheTablesOfAStreamGivenByThemAreWritten) {
  // Gives the 311 table a value, so that its line has something to write. Where the line is absent
  // below, the choice of data source is the reason and not an empty table.
  for (std::int16_t r = 0; r < gxtMixtureSprdSht.records->Count(); ++r)
    if (gxtMixtureSprdSht.records->Item(r)->iRecNum == 311)  // its first cell
      gxtMixtureSprdSht.data->Item(0, gxtMixtureSprdSht.records->Item(r)->iItemIndex, 300.0F);
  // An enumeration as the reader stores it: its entry and the stored text.
  auto put = [](std::int16_t record, std::int16_t item, std::int16_t entry,
                const std::string& text) {
    datamodel::ItemDataType v;
    v.sStrVal(text), v.iIntVal(entry);
    std::int16_t type = 0;
    sb_PutInputValue(record, item, 0, 1, v, type);
  };
  DeckShape shape;
  // One stream at one level, so the 311 line can be expected exactly once or not at all.
  shape.iNumberOfStreams = 1, shape.iNumberOfPressureLevels[0] = 1;
  // The entry is the place in the list of choices and not the stored code: entry 4 stores 8 and
  // entry 5 stores 9, while entry 1 stores the text 3.0. Sources 1, 8 and 9 have tables; source
  // 3.0 gets them only with T-h-x entry 1.
  struct Case {
    std::int16_t source;  // the entry of the data source
    const char* sourceText;
    std::int16_t thx;  // the entry of the T-h-x choice: 0 stores "1", 1 stores "2"
    bool tables;
  } cases[] = {{0, "1", 0, true},  {4, "8", 0, true},  {5, "9", 0, true},  {1, "3.0", 0, false},
               {2, "2", 0, false}, {3, "3", 0, false}, {1, "3.0", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("source ") + c.sourceText + ", T-h-x entry " + std::to_string(c.thx));
    // Both items are put again in each pass because the values stay from one case to the next.
    put(301, 3, c.source, c.sourceText), put(304, 18, c.thx, c.thx == 0 ? "1" : "2");
    const Labels labels = deckLabels(shape);
    // The deck text is built only when the count is wrong, as the message is evaluated on failure
    // alone.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "311"), c.tables ? 1 : 0) << deckText(shape);
  }
}

TEST_F(DeckWriter, AStepThatFailsIsPassedOverAndTheRestWritten) {
  give(103, 10, "X", 0, 2);
  testing::EntriesOutsideTheTable broken(103, 10);  // a keyword that cannot be written
  DeckShape shape = fullestShape();
  shape.bWriteOptionData = false, shape.iNumberOfComponents = 0, shape.bHas600Records = false;
  shape.iNumberOfFins = 0, shape.iNumberOfStreams = 1;
  // The shape is cut down so that records 101 and 103, which share a range, and the stream records
  // after them show the effect: 101 comes before the failure, 103 is where it happens, 201 belongs
  // to a later block.
  const Labels labels = deckLabels(shape, false);
  EXPECT_EQ(labels.front(), "START");
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "101"), 1) << "the lines written stay";
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "103"), 0) << "the rest of the range is lost";
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "201"), 1) << "later blocks are written";

  shape = fullestShape();
  shape.iNumberOfStreams = 17;
  shape.iNumberOfComponents = 21;
  shape.iNumberOfFins = 22;
  DeckOutput deck;
  EXPECT_FALSE(fn_bWriteDeckLines(deck, DeckWriteContext{shape, tables_}))
      << "more streams, components or fin sets than the tables hold";
}

TEST_F(DeckWriter, SavesTheXMLFormOverTheTargetAndMarksTheOwnCaseUnchanged) {
  giveEveryRecord();
  // Folder, name and prefix together make plant.KDI the case's own file. The folder carries its
  // closing slash, and copy.KDI beside it counts as another file.
  gsCaseFolder = cases_.path() + "/", gsCaseName = "plant", gsProgPrefix = "KD";
  const std::string own = target("plant.KDI", "old");
  const std::string other = target("copy.KDI", "old");
  ScriptedPrompt prompt;  // no box
  gbInputChanged = true;
  gbRecordBeforeStart = true;
  // The copy is saved first, while the changed flag is still set. After a save of the own file the
  // flag would be false already, and the check that a copy leaves it alone would mean nothing.
  EXPECT_EQ(sb_WriteInputCards(other, context_), DeckWriteResult::Written);
  EXPECT_TRUE(gbInputChanged) << "another file than the case's own";
  const std::string xml = read(other);
  EXPECT_EQ(xml, fn_sXMLInputFileText(deckText(context_.shape)));
  // The reference text has CR LF, but the XML form holds bare line feeds, and the deck starts on
  // the line after the opening of the CDATA section.
  EXPECT_NE(xml.find("<![CDATA[\nSTART KELD6"), std::string::npos);
  EXPECT_NE(xml.find("EXEC\nFINISH\n]]>"), std::string::npos);
  EXPECT_EQ(datamodel::fn_objReadXMLInputFile(other).kind, datamodel::XmlInputFileKind::Form);

  EXPECT_EQ(sb_WriteInputCards(own, context_), DeckWriteResult::Written);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_EQ(read(own), xml);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cases_.path()),
                          std::filesystem::directory_iterator()),
            2)
      << "no temporary file is left";
  EXPECT_NE(std::find(window_.shown.begin(), window_.shown.end(),
                      std::make_pair(std::string("Writing Input.."), std::int16_t{4})),
            window_.shown.end())
      << "the status text while warnings are held back";
  // The last status is empty again, which is why the text shown during the save has to be looked
  // up in the log.
  EXPECT_EQ(window_.status, "");
  EXPECT_EQ(giSuppressWarningsCurrent, 0);
  EXPECT_FALSE(gbRecordBeforeStart);
}

TEST_F(DeckWriter, AFailedSaveLeavesTheTargetAsItWas) {
  gsCaseFolder = cases_.path() + "/", gsCaseName = "plant", gsProgPrefix = "KD";
  const std::string own = target("plant.KDI", "START KELD6 the old case\r\n");
  struct FailCase {
    const char* why;
    std::function<std::string()> given;  // the target
  };
  // Declared outside the cases because the unwritable keyword must last beyond the call of given,
  // through the save that follows it.
  std::optional<testing::EntriesOutsideTheTable> broken;
  const std::vector<FailCase> cases = {
      {"a block that cannot be written",
       [&] {
         give(103, 10, "X", 0, 2);
         broken.emplace(103, 10);
         return own;
       }},
      {"a deck the XML form refuses",
       [&] {
         // The characters ]]> end a CDATA section, so a title that contains them cannot be stored
         // inside one as it stands.
         give(5, 1, "a ]]> b");
         return own;
       }},
      {"a folder that does not exist", [&] { return cases_.path() + "/none/plant.KDI"; }},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from reloaded data, and the program name, the message texts and the case
    // names are set again afterwards.
    reload();
    gsProgramName = "KELD";
    LoadMessageTexts();
    gsCaseFolder = cases_.path() + "/", gsCaseName = "plant", gsProgPrefix = "KD";
    const std::string path = c.given();
    gbInputChanged = true;
    ScriptedPrompt prompt({1});
    EXPECT_EQ(sb_WriteInputCards(path, context_), DeckWriteResult::Failed);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text,
              "Error: An error occurred in the course of saving the file.\r\rSome or all of the "
              "saved data may be invalid.");
    // Checked in all three cases, also when the target lies in the absent folder: the own file
    // must not be touched then either.
    EXPECT_EQ(read(own), "START KELD6 the old case\r\n") << "byte for byte";
    EXPECT_TRUE(gbInputChanged);
    EXPECT_FALSE(std::filesystem::exists(cases_.path() + "/none"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cases_.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
    EXPECT_EQ(giSuppressWarningsCurrent, 0);
    // The keyword is made writable again before the next case, which must fail for its own reason.
    // On an empty optional this does nothing.
    broken.reset();
  }
}

TEST_F(DeckWriter, AFileThatMayNotBeWrittenIsNotReplaced) {
  // Permission bits do not hold root back, so the save would succeed there and the test would
  // prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string path = target("locked.KDI", "locked");
  ::chmod(path.c_str(), 0444);
  ScriptedPrompt prompt({1});
  // The folder is still writable, and a rename needs rights on the folder only. Replacing the file
  // by a finished temporary one would therefore go through unless the rights of the target itself
  // are respected.
  EXPECT_EQ(sb_WriteInputCards(path, context_), DeckWriteResult::Failed);
  EXPECT_EQ(read(path), "locked");
}

TEST_F(DeckWriter, UnstoredPropertyDataAsksWhetherToSaveAnyway) {
  const std::string path = target("case.KDI", "old");
  // Empty answers mean that no box is expected. The content is what the file must hold afterwards;
  // with nullptr it only has to differ from the old text.
  struct AskCase {
    const char* why;
    bool stored, storeResult;
    std::vector<int> answers;
    DeckWriteResult result;
    const char* content;  // nullptr: the new file
  };
  const std::vector<AskCase> cases = {
      {"stored data: no question", true, false, {}, DeckWriteResult::Written, nullptr},
      {"the store succeeds: no question", false, true, {}, DeckWriteResult::Written, nullptr},
      {"No: nothing written", false, false, {platform::kIdNo}, DeckWriteResult::Declined, "old"},
      {"Yes: saved anyway", false, false, {platform::kIdYes}, DeckWriteResult::Written, nullptr},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The old text is put back for each case, since a file written by the case before would
    // otherwise pass for a new one.
    std::ofstream(path, std::ios::binary) << "old";
    frmStreamDataInput() = std::make_unique<StreamWindow>(c.stored, c.storeResult);
    ScriptedPrompt prompt(c.answers);
    EXPECT_EQ(sb_WriteInputCards(path, context_), c.result);
    if (!c.answers.empty()) {
      ASSERT_EQ(prompt.boxes.size(), 1u);
      EXPECT_EQ(prompt.boxes[0].text,
                "Physical Property data has not been properly stored - save anyway");
      EXPECT_EQ(prompt.boxes[0].flags, platform::kMbYesNo | platform::kMbIconQuestion);
    }
    if (c.content)
      EXPECT_EQ(read(path), c.content);
    else
      EXPECT_NE(read(path), "old");
  }
}

}  // namespace
}  // namespace keld::app
