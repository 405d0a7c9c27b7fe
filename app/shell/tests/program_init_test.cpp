// The start-up's initialisation: the file extensions, the page defaults, the
// repeat expansion of the property databank's spreadsheet groups, the sizes
// of the property value tables, and a property databank that cannot be
// loaded, which ends the start-up and changes nothing.
#include "app/shell/program_init.h"

#include <fstream>

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/lookup/materials.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/streaminput/readpp.h"
#include "platform/atomic_file.h"
#include "platform/ini.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;
using testing::trimmed;

class ProgramInit : public testing::ShellProgramTest {};

TEST_F(ProgramInit, SetsTheExtensionsThePageDefaultsAndTheUnitCharacters) {
  std::vector<std::string> notBuilt;
  commandLineServices().notInThisBuild = [&](const std::string& part) { notBuilt.push_back(part); };
  gbReadingFile = true;
  giStreamCount = 3;
  platform::writeProfileString(gsUserINI, "General", "StdUnitChars", "0");
  start();
  EXPECT_FALSE(gbQuitProgram);
  const std::pair<const std::string*, const char*> kExtensions[] = {
      {&gsInputExt, ".KDI"},   {&gsLinePrinterExt, ".KDL"}, {&gsColumn80Ext, ".KDT"},
      {&gsErrorExt, ".KDE"},   {&gsPropOutExt, ".KDP"},     {&gsInterfaceExt, ".KDF"},
      {&gsRunDeckExt, ".KDA"}, {&gsBriefExt, ".KDV"}};
  for (const auto& [global, text] : kExtensions)
    EXPECT_EQ(*global, text);
  EXPECT_EQ(gsCrLf, "\r\n");
  EXPECT_FALSE(gbReadingFile);
  EXPECT_EQ(giStreamCount, 0);
  for (float margin : gfPageMargins)
    EXPECT_EQ(margin, 72.0f);
  EXPECT_FALSE(gbStdUnitChars) << "StdUnitChars 0: plain 2 and 3";
  EXPECT_EQ(window.status, "") << "the status panel is emptied at the end";
  EXPECT_EQ(notBuilt, std::vector<std::string>{"sb_LoadRecentFiles"});

  platform::writeProfileString(gsUserINI, "General", "StdUnitChars", "1");
  bool recentFiles = false;
  initProgramServices().sb_LoadRecentFiles = [&] { recentFiles = true; };
  start();
  EXPECT_TRUE(gbStdUnitChars);
  EXPECT_TRUE(recentFiles);
  EXPECT_EQ(notBuilt.size(), 1u);
}

TEST_F(ProgramInit, TwelvePropertyPointsAreOneStoredItemAndElevenCopies) {
  start();
  ASSERT_FALSE(gbQuitProgram);
  EXPECT_EQ(giCompSprdShtRepeat, 12);
  datamodel::ItemTypes& items = *gxtCompSprdSht.items;
  ASSERT_EQ(items.Count(), 12);
  const std::int16_t base = items.Item(0)->iInpOffset;
  const std::int16_t size = items.Item(0)->iInpSize;
  EXPECT_EQ(base, 5);
  EXPECT_EQ(size, 10);
  for (std::int16_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trimmed(items.Item(i)->sLabel), "Coefficient" + std::to_string(i + 1));
    // Six fields to a card line; item 6 starts the next line at the base field.
    EXPECT_EQ(items.Item(i)->iInpOffset, base + (i % 6) * size);
  }
  // Sized 0 to 20 x 12 rows by 16 streams, the rows of 20 components set to 1E30.
  EXPECT_EQ(gxtCompSprdSht.data->Item(14, 239), 1e30f);
  EXPECT_EQ(gxtCompSprdSht.data->Item(15, 240), 0.0f) << "stream 15 and row 240 hold no value";
  EXPECT_THROW(gxtCompSprdSht.data->Item(0, 241), datamodel::DatabaseError);
}

TEST_F(ProgramInit, AGroupWithoutEntriesHasEmptyTables) {
  start();
  ASSERT_FALSE(gbQuitProgram);
  EXPECT_EQ(fn_iLoadedCount(*gxtPhaseComponent.records), 0);
  EXPECT_EQ(fn_iLoadedCount(*gxtPhaseComponent.items), 0);
  EXPECT_EQ(fn_iLoadedCount(*gxtPhaseComponent.enums), 0);
  EXPECT_EQ(gxtPhaseComposition.items->Count(), 2) << "the group after it is read in its place";
  // Without phase components the table keeps the 200 rows of the fixed table.
  EXPECT_EQ(fn_iPhaseComponentLastRow(), 200);
  EXPECT_EQ(gxtPhaseComponent.data->Item(14, 200), 1e30f);
}

TEST_F(ProgramInit, ThePhaseComponentTableHoldsTenLevelsOfTwentyComponents) {
  start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
  ASSERT_FALSE(gbQuitProgram);
  const PropertyLineFamily family =
      lineFamily(*gxtPhaseComponent.records, *gxtPhaseComponent.items, *gxtPhaseComponent.data);
  // Line 350 holds three values a component; level 10's 20th component ends
  // at slot (9 x 20 + 19) x 3 + 2 = 599.
  EXPECT_EQ(phaseComponentSlot(family, 10, 19, 2), 599);
  EXPECT_EQ(fn_iPhaseComponentLastRow(), 599);
  EXPECT_EQ(gxtPhaseComponent.data->Item(14, 599), 1e30f);
}

// The first case read after the start-up meets the material codes of its
// tubes and fins in the lists already.
TEST_F(ProgramInit, TheMaterialListsAreFilledBeforeTheFirstRead) {
  start(KELD_PROGRAM_BANK, KELD_PROGRAM_PPP);
  ASSERT_FALSE(gbQuitProgram);
  EXPECT_TRUE(gobjDataSet().materialsAppended);
  datamodel::NewItemTypes& items = *fn_objItems();
  for (const auto& [record, item] : kMaterialItems) {
    SCOPED_TRACE(std::to_string(record) + "." + std::to_string(item));
    std::shared_ptr<datamodel::NewItemType> d;
    for (std::int32_t k = 0; k < items.Count() && !d; ++k)
      if (items.Item(static_cast<std::int16_t>(k))->RecordIs(record, item))
        d = items.Item(static_cast<std::int16_t>(k));
    ASSERT_TRUE(d);
    bool bronze = false;  // material code 7 of the built-in list
    for (std::int16_t e = 0; e < d->iEnumCount; ++e)
      bronze =
          bronze ||
          trimmed(fn_objEnums()->Item(static_cast<std::int16_t>(d->iEnumIndex + e))->sStoredVal) ==
              "7";
    EXPECT_TRUE(bronze);
  }
}

// Each kind of failure (missing, short, damaged, repeat count 0) is the
// databank tests'; here the start-up that meets one.
TEST_F(ProgramInit, APropertyDatabankThatCannotBeLoadedEndsTheStartUpAndChangesNothing) {
  start();
  ASSERT_FALSE(gbQuitProgram);
  const auto records = gxtProperty.records;
  const auto items = gxtCompSprdSht.items;
  gxtProperty.data->Item(3, 4)->sStrVal("kept");
  const std::string bytes = platform::readWholeFile(KELD_SHELL_PPP, 1 << 30).value();
  std::ofstream(program_.file("PPPDB.DAT"), std::ios::binary | std::ios::trunc)
      << bytes.substr(0, bytes.size() / 2);
  ScriptedPrompt prompt({platform::kIdOk});
  sb_InitProgram();
  EXPECT_TRUE(gbQuitProgram);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text.rfind(program_.file("PPPDB.DAT") + ": the file is damaged", 0), 0u)
      << prompt.boxes[0].text;
  EXPECT_EQ(gxtProperty.records, records);
  EXPECT_EQ(gxtCompSprdSht.items, items);
  EXPECT_EQ(trimmed(gxtProperty.data->Item(3, 4)->sStrVal()), "kept")
      << "the value tables are neither resized nor reset";
  EXPECT_EQ(window.status, "Initializing...") << "the start-up ends here";
}

}  // namespace
}  // namespace keld::app
