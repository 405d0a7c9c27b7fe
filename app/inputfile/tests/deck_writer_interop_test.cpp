// The program's deck writer against the library's: the example case read by
// the library's reader and made the program's data set, written here, gives
// the deck the library's writer gives, property records included, reads back
// there to the same values, and a second write gives the same file.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/inputfile/deck_writer.h"
#include "app/inputfile/tests/deck_writer_support.h"
#include "app/inputfile/tests/library_case.h"
#include "app/util/services/xml_input_file.h"
#include "datamodel/reader/reader_context.h"

namespace keld::app {
namespace {

using datamodel::testing::blockValues;
using testing::libraryCase;
using testing::ScriptedPrompt;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The deck inside the XML form of a case file.
std::string deckOf(const std::string& xml) {
  const std::size_t from = xml.find("<![CDATA[");
  const std::size_t to = xml.find("]]>");
  if (from == std::string::npos || to == std::string::npos) return "not the XML form: " + xml;
  return xml.substr(from + 9, to - from - 9);
}

// The first lines in which two listings differ, as "left / right".
std::string differences(const std::string& left, const std::string& right) {
  std::istringstream a(left), b(right);
  std::string x, y, out;
  int shown = 0;
  while (shown < 20) {
    const bool moreA = static_cast<bool>(std::getline(a, x));
    const bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) break;
    if (!moreA) x = "(end)";
    if (!moreB) y = "(end)";
    if (x != y) out += x + " / " + y + "\n", ++shown;
  }
  return out;
}

class DeckWriterInterop : public testing::DeckTest {
 protected:
  std::string bankPath() const override { return KELD_PROGRAM_BANK; }
  // The program's data set gets empty tables again, for the next load.
  void TearDown() override {
    datamodel::DBDataSet& program = gobjDataSet().syncContext();
    program.gxtStartData(nullptr), program.gxtOptionData(nullptr), program.gxtGeomData(nullptr);
    program.gxtProcessData(nullptr), program.gxt600Data(nullptr), program.gxt700Data(nullptr);
    program.gxt800Data(nullptr), program.gxtRecords(nullptr), program.gxtItems(nullptr);
    program.gxtEnums(nullptr);
    DeckTest::TearDown();
  }

  // The program's tables made the data set's, and the case's shape as the
  // library's reader left it.
  static DeckWriteContext programCase(datamodel::DBDataSet& ds) {
    gxtProperty.records = ds.gxtPropertyRecords(), gxtProperty.items = ds.gxtPropertyItems();
    gxtProperty.enums = ds.gxtPropertyEnums(), gxtProperty.data = ds.gxtPropertyData();
    gxtComp.records = ds.gxtCompRecords(), gxtComp.items = ds.gxtCompItems();
    gxtComp.enums = ds.gxtCompEnums(), gxtComp.data = ds.gxtCompData();
    gxtCompSprdSht.records = ds.gxtCompSprdShtRecords();
    gxtCompSprdSht.items = ds.gxtCompSprdShtItems();
    gxtCompSprdSht.enums = ds.gxtCompSprdShtEnums(), gxtCompSprdSht.data = ds.gfCompSprdShtData();
    gxtMixtureSprdSht.records = ds.gxtMixtureSprdShtRecords();
    gxtMixtureSprdSht.items = ds.gxtMixtureSprdShtItems();
    gxtMixtureSprdSht.enums = ds.gxtMixtureSprdShtEnums();
    gxtMixtureSprdSht.data = ds.gfMixtureSprdShtData();
    giPropertyRecordCount = static_cast<std::int16_t>(gxtProperty.records->Count());
    giPropertyItemCount = static_cast<std::int16_t>(gxtProperty.items->Count());
    giCompRecordCount = static_cast<std::int16_t>(gxtComp.records->Count());
    giCompItemCount = static_cast<std::int16_t>(gxtComp.items->Count());
    giCalcMode = ds.CalculationMode();
    gbNeedPPP = true;

    DeckWriteContext context;
    context.shape = testing::libraryDeckShape(ds);
    context.tables = propertyLineTablesOf(ds);
    return context;
  }
};

TEST_F(DeckWriterInterop, TheExampleCaseWrittenHereReadsThereAsTheLibrarysOwnWrite) {
  gsProgramName = "KELD";
  const std::string folder = folder_.path();
  const std::string deck = readFile(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI");
  const std::string d0 = folder + "/d0.KDI", ours = folder + "/ours.KDI",
                    again = folder + "/again.KDI", theirs = folder + "/theirs.KDI";
  std::ofstream(d0, std::ios::binary) << deck.substr(0, deck.find("EXEC")) << "EXEC\r\nFINISH\r\n";

  ScriptedPrompt noBox;
  // The library's reader reads the case; its tables become the program's.
  auto read = libraryCase();
  read->fn_ReadInputFile(d0, nullptr);
  ASSERT_FALSE(read->ErrorReadingInputFile || read->ErrorReadingStart);
  datamodel::DBDataSet& program = gobjDataSet().syncContext();
  program.gxtStartData(read->gxtStartData()), program.gxtOptionData(read->gxtOptionData());
  program.gxtGeomData(read->gxtGeomData()), program.gxtProcessData(read->gxtProcessData());
  program.gxt600Data(read->gxt600Data()), program.gxt700Data(read->gxt700Data());
  program.gxt800Data(read->gxt800Data());
  program.gxtRecords(read->gxtRecords()), program.gxtItems(read->gxtItems());
  program.gxtEnums(read->gxtEnums());
  const DeckWriteContext context = programCase(*read);
  ASSERT_EQ(sb_WriteInputCards(ours, context), DeckWriteResult::Written);
  ASSERT_EQ(read->sb_WriteInputData(theirs), 0);

  auto fromOurs = libraryCase();
  fromOurs->fn_ReadInputFile(ours, nullptr);
  EXPECT_FALSE(fromOurs->ErrorReadingInputFile || fromOurs->ErrorReadingStart);
  auto fromTheirs = libraryCase();
  fromTheirs->fn_ReadInputFile(theirs, nullptr);
  EXPECT_EQ(differences(blockValues(*fromOurs), blockValues(*fromTheirs)), "");
  EXPECT_EQ(deckOf(readFile(ours)), deckOf(readFile(theirs)))
      << "the two writers write the same deck";

  ASSERT_EQ(sb_WriteInputCards(again, context), DeckWriteResult::Written);
  EXPECT_EQ(readFile(again), readFile(ours)) << "a second write gives the same file";
}

}  // namespace
}  // namespace keld::app
