// The deck writer: the order of the blocks, the geometry selection per
// program, the XML form of the saved file (golden file), and a save that
// fails leaving the file as it was.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "datamodel/model/error.h"
#include "datamodel/model/messages.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/thermo_streams.h"
#include "datamodel/model/tests/test_support.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/writer/deck_writer.h"
#include "datamodel/writer/xml_form.h"
#include "datamodel/writer/tests/writer_support.h"
#include "platform/ui.h"

namespace keld::datamodel::testing {
namespace {

using Lines = std::vector<std::string>;

// Gives every value of the table at that index: reals the record number,
// integers 1, texts "X", enumerations their first entry.
void giveAll(DBDataSet& ds, ItemDataTypes& table, std::int16_t index = 0) {
  for (std::int32_t p = 0; p < table.Count(); ++p) {
    ItemDataTypePtr v = table.Item(index, static_cast<std::int16_t>(p));
    std::int16_t type = ds.gxtItems()->Item(v->iItemIndex())->iDataType;
    std::string text = type == 2 ? integerText(v->iInpRecNum()) : type == 4 ? "X" : "1";
    v->sStrVal(text);
    v->fFloatVal(static_cast<float>(readLeadingNumber(text)));
    v->iIntVal(type == 3 ? 0 : 1);
    v->Source(idsUser);
  }
}

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "/keld_writer_" + std::to_string(::getpid()) + "_" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The deck lines of a saved XML file (its CDATA section).
Lines deckOf(const std::string& xml) {
  std::size_t from = xml.find("<![CDATA[\n"), to = xml.find("]]>");
  EXPECT_NE(from, std::string::npos);
  if (from == std::string::npos || to == std::string::npos) return {};
  std::istringstream deck(xml.substr(from + 10, to - from - 10));
  Lines lines;
  for (std::string line; std::getline(deck, line);)
    lines.push_back(line);
  return lines;
}

// Column 1-4 of each line, the record and its letter, once for a run of
// lines of the same record (how many a record writes is the block writer's).
Lines recordsOf(const Lines& lines) {
  Lines records;
  for (const std::string& l : lines)
    if (records.empty() || records.back() != trimBlanks(l.substr(0, 4)))
      records.push_back(l.rfind("START", 0) == 0    ? "START"
                      : l.rfind("FINISH", 0) == 0 ? "FINISH"
                                                  : trimBlanks(l.substr(0, 4)));
  return records;
}

class DeckWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ds = writerDataSet();
    ds->ProgramMajorVersionNumber = 6;
    ds->ProgramMinorVersionNumber = 5;
    giveAll(*ds, *ds->gxtStartData());
    giveAll(*ds, *ds->gxtGeomData());
    giveAll(*ds, *ds->gxtProcessData());
    giveAll(*ds, *ds->gxt600Data());
    giveAll(*ds, *ds->gxt700Data());
    giveAll(*ds, *ds->gxt800Data());
    ds->NumberOfStreams(1);
    ds->Record710State.fill(0);
    path = tempPath("case.KDI");
  }
  void TearDown() override { std::remove(path.c_str()); }
  Lines save() {
    EXPECT_EQ(ds->sb_WriteInputData(path), 0);
    Lines deck = deckOf(readFile(path));
    if (getenv("KELD_DUMP_DECK"))
      for (auto& l : deck) std::printf("%s\n", l.c_str());
    return recordsOf(deck);
  }
  std::unique_ptr<DBDataSet> ds;
  std::string path;
};

const Lines kHead = {"START", "101", "103", "103A", "108", "110", "134"};

Lines concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(DeckWriter, KeldWritesRecordsFrom250OnceAfterTheLastStream) {
  EXPECT_EQ(save(), concat({kHead, {"201", "207", "207A", "210", "250"},
                            {"801", "802", "EXEC", "FINISH"}}));
  ds->NumberOfStreams(2);
  // The X side writes its records up to 210, which the engine reads for it too.
  EXPECT_EQ(save(), concat({kHead,
                            {"201", "207", "207A", "210", "201", "207", "207A", "210", "250"},
                            {"801", "802", "EXEC", "FINISH"}}));
}

TEST_F(DeckWriter, TheLaterBlocksFollowTheirCounts) {
  struct Case {
    const char* why;
    std::function<void(DBDataSet&)> set;
    Lines tail;
  };
  const Case cases[] = {
      {"distribution: 601 and 602, then each 603 and 604 line", [](DBDataSet& d) {
         d.KELDOutputDistributionData = true;
         d.KELDNumberOf603Records = 1;
         d.KELDNumberOf604Records = 2;
       }, {"601", "602", "603", "604", "604A"}},
      {"no distribution unless asked", [](DBDataSet& d) { d.KELDNumberOf603Records = 1; }, {}},
      {"one fin", [](DBDataSet& d) { d.NumberOfFins = 1; }, {"701", "710"}},
      {"a fin read without 710 lines gets none", [](DBDataSet& d) {
         d.NumberOfFins = 2;
         giveAll(d, *d.gxt700Data(), 1);
         d.Record710State[1] = -1;
       }, {"701", "710", "701"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    c.set(*ds);
    // The 800 block has no record 810: its records are written once.
    EXPECT_EQ(save(), concat({kHead, {"201", "207", "207A", "210", "250"}, c.tail,
                              {"801", "802", "EXEC", "FINISH"}}));
  }
}

// More lines of a repeat record than the engine's rows (108 blank and A to
// Z, 603 and 604 blank and A to W) fail the save with message 79 and write
// no file, instead of lines lettered beyond Z.
TEST_F(DeckWriter, MoreRepeatLinesThanTheEngineHoldsFailTheSave) {
  const struct {
    const char* why;
    std::function<void(DBDataSet&)> set;
  } cases[] = {
      {"28 lines of 108", [](DBDataSet& d) {
         d.KELDSymmetricalBundle = false;
         d.KELDNumberOf108Lines = 28;
       }},
      {"25 lines of 603", [](DBDataSet& d) {
         d.KELDOutputDistributionData = true;
         d.KELDNumberOf603Records = 25;
       }},
      {"25 lines of 604", [](DBDataSet& d) {
         d.KELDOutputDistributionData = true;
         d.KELDNumberOf604Records = 25;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    c.set(*ds);
    std::vector<std::string> shown;
    platform::Prompt old =
        platform::setPrompt([&](const std::string& text, const std::string&, int flags) {
          shown.push_back(text);
          return platform::defaultButton(flags);
        });
    EXPECT_EQ(ds->sb_WriteInputData(path), 1);
    platform::setPrompt(std::move(old));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("An error occurred in the course of saving the file"),
              std::string::npos);
    std::ifstream written(path);
    EXPECT_FALSE(written.good()) << "no file is written";
  }
}

TEST_F(DeckWriter, TheXmlFormMatchesItsGoldenFile) {
  // Only the start line and one geometry line given, so the file stays small.
  ds = writerDataSet();
  ds->ProgramMajorVersionNumber = 6;
  ds->ProgramMinorVersionNumber = 5;
  give(*ds, 0, 1, "KELD6");
  give(*ds, 0, 5, "SIM", 0, 2);
  give(*ds, 0, 8, "1", 0, 1);
  ds->CalculationMode(3);
  ds->KELDSimulationOption = 1;
  give(*ds, 0, 4, "R1");
  give(*ds, 103, 1, "1.5");
  ASSERT_EQ(ds->sb_WriteInputData(path), 0);
  std::string golden = readFile(std::string(KELD_TEST_DIR) + "/golden/keld_case.xml");
  EXPECT_EQ(readFile(path), golden);
  // An independent parser takes it.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint (libxml2-utils) is not installed: the check by an independent "
                    "parser is left out";
  EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);
}

TEST_F(DeckWriter, ProgramsAndSettingsOfTheXmlForm) {
  ds->ProgramName("WESK");
  std::string xml = fn_sBuildXMLInputDocument("START\r\n", *ds);
  EXPECT_EQ(xml.find("ThermoDataConfiguration"), std::string::npos) << "none for WESK";
  EXPECT_NE(xml.find("<![CDATA[\nSTART\n]]>"), std::string::npos) << "no carriage return";
  EXPECT_EQ(xml.rfind("<?xml", 0), std::string::npos) << "no declaration without XMLVersion";
  ds->ProgramName("QORT");
  xml = fn_sBuildXMLInputDocument("", *ds);
  EXPECT_NE(xml.find("<![CDATA[\n]]>"), std::string::npos) << "an empty deck is one line feed";
  EXPECT_NE(xml.find("<MechanicalData/>\n</NORVData>"), std::string::npos);
  EXPECT_NE(xml.find("xmlns=\"http://keld.invalid/Namespace/QORT/6.05\""), std::string::npos);
  for (const char* bad : {"START ]]> x\n", "START \x01\n", "A\tB\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(fn_sBuildXMLInputDocument(bad, *ds), DatabaseError);
  }
  // An 8-bit character of the deck is written in UTF-8.
  xml = fn_sBuildXMLInputDocument("START \xB0" "C\n", *ds);
  EXPECT_NE(xml.find("START \xC2\xB0" "C"), std::string::npos);
}

TEST_F(DeckWriter, DefinitionsComeFromTheHostOrTheirFile) {
  ds->StreamData = std::make_shared<ThermoStreams>();
  ds->ThermoInitialized = true;
  ds->ThermoCases = "<MainRoot><Case name=\"<Unknown>\"/></MainRoot>";
  std::string xml = fn_sBuildXMLInputDocument("", *ds);
  EXPECT_NE(xml.find("<ThermoDefinitions>\n                <MainRoot><Case name=\"-Unknown-\"/></MainRoot>"),
            std::string::npos)
      << xml;
  ds->ThermoCases = "<MainRoot><unclosed>";
  xml = fn_sBuildXMLInputDocument("", *ds);
  EXPECT_NE(xml.find("<ThermoDefinitions/>"), std::string::npos) << "a text that does not parse";
  ds->ThermoCases.clear();
  xml = fn_sBuildXMLInputDocument("", *ds);
  EXPECT_EQ(xml.find("ThermoDefinitions"), std::string::npos) << "no text, no definitions";
}

TEST_F(DeckWriter, AFailedSaveLeavesTheFileAsItWas) {
  {
    std::ofstream old(path, std::ios::binary);
    old << "the previous content";
  }
  ds->NumberOfFins = 22;  // beyond the fin line table
  ScriptedPrompt prompt({platform::kIdOk});
  EXPECT_EQ(ds->sb_WriteInputData(path), 1);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text, gsMessages[79]);
  EXPECT_EQ(readFile(path), "the previous content");
  ds->NumberOfFins = 0;
  ds->StructuredStorage = true;  // and no stream given
  prompt.expect(platform::kIdOk);
  EXPECT_EQ(ds->fn_WriteInputData(path, nullptr), 1);
  EXPECT_EQ(readFile(path), "the previous content");
}

struct GeometryCase {
  const char* program;
  std::function<void(DBDataSet&)> set;
  Lines geometry;
};

TEST_F(DeckWriter, TheGeometryBlockIsChosenPerProgram) {
  // On the writer's fixture the split records of most programs are missing,
  // so their first range is the whole block; the counts then decide.
  const GeometryCase cases[] = {
      {"KELD", [](DBDataSet&) {}, {"101", "103", "103A", "108", "110", "134"}},
      {"GIRD", [](DBDataSet&) {}, {"101", "103", "103A", "108", "110", "134"}},
      {"WESK", [](DBDataSet& d) { d.readerContext().iRecord102Value = 4; },
       {"101", "103", "103A", "108", "110", "134"}},
      {"TOLM", [](DBDataSet& d) {
         d.TOLMFittingType(1, 1);  // record 103, copy 0
         d.TOLMFittingType(2, 1);  // record 103, copy 1
         d.TOLMFittingType(3, 0);
       }, {"101", "103"}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.program);
    SetUp();
    ds->ProgramName(c.program);
    c.set(*ds);
    Lines all = save();
    Lines geometry(all.begin() + 1, std::find(all.begin(), all.end(), "201"));
    EXPECT_EQ(geometry, c.geometry);
  }
}

}  // namespace
}  // namespace keld::datamodel::testing
