// The default data, the material fill and the user databanks (the range
// check of property values is tested with the checks, datamodel/checks).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/tests/sibling_support.h"
#include "datamodel/reader/materials.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/reader_routines.h"
#include "datamodel/reader/user_databank.h"
#include "platform/ini.h"
#include "platform/testing/refused_files.h"
#include "platform/tests/test_folder.h"
#include "reader_fixture.h"

namespace keld::datamodel {
namespace {

using testing::keldDataSet;
using testing::RecordBoxes;
using testing::writeDeck;

// Each data set keeps its own calculation-mode table: another program's
// databank loaded into a second data set (FURN's heater configurations where
// KELD has its modes) leaves a KELD deck read into the first in its mode,
// with no "Illegal Calculation Mode" box.
TEST(DefaultData, EachDataSetReadsItsDecksByItsOwnModeTable) {
  auto keld = keldDataSet();
  auto furn = testing::siblingDataSet("FURN");
  EXPECT_EQ(furn->readerContext().gsCalcModeValues[1], "CONVB");
  EXPECT_EQ(keld->readerContext().gsCalcModeValues[1], "DES");
  const std::string deck = writeDeck("own_mode_table.KDI", "START KELD6 FIX S DES\r\nEXEC\r\n");
  RecordBoxes boxes;
  keld->fn_ReadInputFile(deck, nullptr);
  std::remove(deck.c_str());
  EXPECT_FALSE(keld->ErrorReadingInputFile);
  EXPECT_EQ(keld->CalculationMode(), 1) << boxes.all();
  EXPECT_EQ(boxes.all().find("Illegal Calculation Mode"), std::string::npos) << boxes.all();
}

TEST(DefaultData, CalculationModesTextsAndTheUsersUnits) {
  auto ds = keldDataSet();
  ReaderContext& c = ds->readerContext();
  EXPECT_EQ(c.giNumberOfCalcModes, 3);
  EXPECT_EQ(c.gsCalcModeValues[1], "DES");
  EXPECT_EQ(c.gsCalcModeValues[3], "SIM");
  for (std::int16_t m = 1; m <= 3; ++m) EXPECT_EQ(ds->CalculationModes(m), 1 << (m - 1));
  EXPECT_EQ(ds->CalculationMode(), 3);  // the default mode "SIM"
  // An integer item with a default number keeps its text, the stream number
  // of each process index is its own.
  ItemDataType v;
  std::int16_t type = 0;
  ds->sb_getInputValue(10, 4, 0, 0, v, type);
  EXPECT_EQ(v.iIntVal(), 84);
  EXPECT_EQ(trimBlanks(v.sStrVal()), "84");
  for (std::int16_t k = 0; k < 3; ++k) {
    ItemDataTypePtr s = ds->gxtProcessData()->Item(k, ds->gxtProcessData()->RecordIndex(202, 1));
    EXPECT_EQ(s->iIntVal(), k + 1);
    EXPECT_EQ(trimBlanks(s->sStrVal()), std::to_string(k + 1));
    EXPECT_EQ(s->sStrVal()[0], ' ');
  }
  EXPECT_EQ(DefaultUnits(*ds), "");
  EXPECT_EQ(ds->UnitsCurrentBlocks(0, 1), 1);
  // The unset marker of the property tables, to the last row of step 15.
  EXPECT_EQ(ds->gfPhaseComponentData()->Item(14, 200), 1e30f);

  // With DefaultUnits in the family settings file every block takes them.
  // The file is one of this test's own: the user's file is read by every
  // test binary that makes a data set, some of them running at the same time.
  platform::test::WindowsFolder settings;
  ASSERT_TRUE(
      platform::writeProfileString(settings.file("NORV.ini"), "General", "DefaultUnits", " B "));
  auto british = keldDataSet();
  EXPECT_EQ(british->IniFileName(), settings.file("NORV.ini"));
  EXPECT_EQ(DefaultUnits(*british), "B");
  EXPECT_EQ(british->UnitsCurrentBlocks(0, 1), 2);
  EXPECT_EQ(british->UnitsCurrentBlocks(14, 2), 2);
  EXPECT_EQ(british->UnitsCurrentBlocks(70, 3), 2);
}

TEST(DefaultData, TheItemDefaultRule) {
  auto ds = keldDataSet();
  ItemStdDataTypes& table = *ds->gxtOptionData();
  const std::int16_t p = table.RecordIndex(10, 4);
  ASSERT_GE(p, 0);
  auto def = ds->gxtItems()->Item(table.Item(0, p)->iItemIndex());
  const struct {
    int type;
    const char* strDef;
    int intDef;
    float floatDef;
    const char* text;
    int intVal;
    float floatVal;
  } cases[] = {
      {1, "Blank", 7, 0, "", 7, 0},           {1, " Blank ", 7, 0, "", 7, 0},
      {1, "blank", 7, 0, "7", 7, 0},          {1, "", 7, 0, "", 7, 0},
      {2, "x", 0, 2.5f, "2.5", 9, 2.5f},      {2, "Blank", 0, 2.5f, "", 9, 2.5f},
      {0, "", 2, 0, "", 0, 0},                {0, "", 1, 0, "", 1, 0},
      {3, "", 2, 0, "", 2, 0},                {4, " keep ", 0, 0, " keep ", 9, 0},
      {5, "", 3, 0, "", 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.strDef + "] type " + std::to_string(c.type));
    def->iDataType = static_cast<std::int16_t>(c.type);
    def->sStrDef = c.strDef;
    def->iIntDef = static_cast<std::int16_t>(c.intDef);
    def->fFloatDef = c.floatDef;
    ItemDataType v;
    v.iIntVal(9);
    v.sStrVal("old");
    sb_SetItemToDefault(table, p, v, *ds);
    // Yes/no, enumeration and host types keep the 40 blanks the rule starts with.
    const bool blanks = c.type == 0 || c.type == 3 || c.type == 5;
    // Texts are held in 60 characters.
    EXPECT_EQ(v.sStrVal(), padTo(blanks ? std::string(40, ' ') : std::string(c.text), 60));
    EXPECT_EQ(v.iIntVal(), c.intVal);
    EXPECT_EQ(v.fFloatVal(), c.floatVal);
    // A value at its default is not given: the deck writer leaves it out.
    EXPECT_EQ(v.Source(), idsDefault);
  }
}

TEST(Materials, TheListAndTheFillOncePerDataSet) {
  ListOfMaterials list;
  list.AddMaterials();
  ASSERT_EQ(list.Count(), 45);
  EXPECT_EQ(list.GetMaterialName(1), "User Specified");
  EXPECT_EQ(list.GetMaterialCode(4), 21);
  EXPECT_EQ(list.GetMaterialName(45), "Aluminium 6061");
  EXPECT_THROW(list.GetMaterialName(46), DatabaseError);

  auto ds = keldDataSet();
  RecordBoxes boxes;
  ds->fn_ReadInputFile(writeDeck("mat.KDI", "START KELD6 FIX B SIMU  EX01\r\nEXEC\r\n"), nullptr);
  NewItemTypes& items = *ds->gxtItems();
  const std::int16_t p141 = items.IndexOf(141, 1);
  ASSERT_GE(p141, 0);
  auto def = items.Item(p141);
  const std::int16_t count = def->iEnumCount;
  const std::int16_t index = def->iEnumIndex;
  ASSERT_GE(count, 45);
  auto entry = [&](int i) { return ds->gxtEnums()->Item(static_cast<std::int16_t>(i)); };
  EXPECT_EQ(entry(index + count - 45)->sStoredVal, "1");
  EXPECT_EQ(entry(index + count - 45 + 3)->sStoredVal, "21");
  EXPECT_EQ(entry(index + count - 1)->sDisplayVal, "Aluminium 6061");
  // The count texts carry their leading blank.
  ItemStdDataTypes& start = *ds->gxtStartData();
  EXPECT_EQ(start.Item(0, start.RecordIndex(0, 7))->sStrVal(), padTo(" 0", 60));
  // A second read and the host's fill add nothing.
  const std::int32_t enums = ds->gxtEnums()->Count();
  ds->fn_ReadInputFile(writeDeck("mat.KDI", "START KELD6 FIX B SIMU  EX01\r\nEXEC\r\n"), nullptr);
  ds->ReadMaterialDataBank();
  EXPECT_EQ(ds->gxtEnums()->Count(), enums);
  EXPECT_EQ(items.Item(p141)->iEnumCount, count);
  EXPECT_EQ(boxes.all(), "");
}

std::string bankPath(const char* name) { return std::string(KELD_READER_BUILD_DIR) + "/" + name; }

TEST(UserDataBanks, MergesNumberOnAndLandWhole) {
  const std::string bank = bankPath("udb.txt"), output = bankPath("sbanko.txt");
  std::remove(bank.c_str());
  testing::writeDeck("udb.txt", "301  012 GLYCOL\r\n 302 data\r\n  301 not a header\r\n301  005 X");
  testing::writeDeck("sbanko.txt",
                     " 301  001 NEW ONE " + std::string(70, 'x') + "\r\n302 line\r\n 301  002 TWO\r\n");
  RecordBoxes boxes;
  UserDataBank b;
  b.SetupDataBank(3, bank, output);
  ASSERT_TRUE(b.AddData());
  const auto lines = testing::splitAtLineEnds(testing::readText(bank));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "301  005 X");  // the last line is completed, not overwritten
  EXPECT_EQ(lines[4], ("301  013 NEW ONE " + std::string(70, 'x')).substr(0, 64));
  EXPECT_EQ(lines[5], "302 line");
  EXPECT_EQ(lines[6], "301  014 TWO");
  UserDataBank list;
  list.SetupDataBank(3, bank, "");
  std::int16_t count = 0, highest = 0;
  ASSERT_TRUE(list.GetDataItems(count, highest));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(highest, 14);
  EXPECT_EQ(list.colBankItems[0].first, "DB00001");

  // A missing databank numbers from 001.
  std::remove(bank.c_str());
  UserDataBank fresh;
  fresh.SetupDataBank(3, bank, output);
  ASSERT_TRUE(fresh.AddData());
  EXPECT_EQ(testing::splitAtLineEnds(testing::readText(bank))[0].substr(0, 8), "301  001");

  // Two merges at once both land whole.
  std::remove(bank.c_str());
  std::thread a([&] {
    UserDataBank m;
    m.SetupDataBank(3, bank, output);
    m.AddData();
  });
  std::thread c([&] {
    UserDataBank m;
    m.SetupDataBank(3, bank, output);
    m.AddData();
  });
  a.join();
  c.join();
  UserDataBank both;
  both.SetupDataBank(3, bank, "");
  ASSERT_TRUE(both.GetDataItems(count, highest));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(highest, 4);
  EXPECT_EQ(boxes.all(), "");
}

TEST(UserDataBanks, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  platform::test::TestFolder dir;
  const std::string bank = dir.file("udb.txt"), output = dir.file("sbanko.txt"),
                    victim = dir.file("elsewhere");
  std::ofstream(output, std::ios::binary) << " 301  001 NEW ONE\r\n";
  ASSERT_EQ(::symlink(victim.c_str(), (bank + ".lock").c_str()), 0);
  RecordBoxes boxes;
  UserDataBank b;
  b.SetupDataBank(3, bank, output);
  EXPECT_FALSE(b.AddData());
  EXPECT_NE(boxes.all().find(bank + " cannot be locked"), std::string::npos) << boxes.all();
  EXPECT_FALSE(std::filesystem::exists(victim)) << "the lock's open created the link's target";
  EXPECT_FALSE(std::filesystem::exists(bank)) << "nothing merged without the lock";
}

// A databank or a property output that is there but is no bounded regular
// file is refused at once with a box that names it and the reason; the
// databank is never started afresh over what it holds.
TEST(UserDataBanks, AFileThatIsNoBoundedRegularFileIsRefusedAndKept) {
  platform::test::TestFolder dir;
  const std::string bank = dir.file("udb.txt"), output = dir.file("sbanko.txt");
  platform::test::Watchdog watchdog;
  for (const auto& c : platform::test::kRefusedFiles) {
    for (const bool refusedBank : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (refusedBank ? " as the databank" : " as the output"));
      std::filesystem::remove_all(bank);
      std::filesystem::remove_all(output);
      std::ofstream(refusedBank ? output : bank, std::ios::binary) << " 301  001 NEW ONE\r\n";
      const std::string refused = refusedBank ? bank : output;
      ASSERT_TRUE(platform::test::makeRefusedFile(c.kind, refused, 64u * 1024u * 1024u));
      RecordBoxes boxes;
      UserDataBank b;
      b.SetupDataBank(3, bank, output);
      EXPECT_FALSE(b.AddData());
      EXPECT_NE(boxes.all().find(refused + " is "), std::string::npos) << boxes.all();
      EXPECT_EQ(boxes.all().find("File not found"), std::string::npos) << boxes.all();
      struct stat st {};
      ASSERT_EQ(::lstat(refused.c_str(), &st), 0);
      EXPECT_FALSE(S_ISREG(st.st_mode) && st.st_size < 100) << "the refused file was replaced";
    }
  }
}

}  // namespace
}  // namespace keld::datamodel
