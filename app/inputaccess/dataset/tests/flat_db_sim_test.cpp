/*
 * Tests loading and tab building through the program's single data set, using small and full
 * databanks copied into a test folder. The fixture points the program folder there and swaps the
 * end action for a counter, so a failed load shows up as a number instead of ending anything.
 * Whole loads are compared as text made from the tables, while pointer comparisons show whether a
 * table was refilled or replaced. Tab tests set the mode and rebuild before they read, because the
 * tab tables do not follow the mode by themselves.
 */
#include "app/inputaccess/dataset/flat_db_sim.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "app/util/language.h"
#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;
using testing::TestFolder;

// Each test loads what it reads into the program's one data set, with the
// program folder in a test folder that holds the databank as KELDDB.DAT.
class DataSetTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Must be set before install or load, since programDatabankPath reads this global.
    gsProgramFolder = folder_.path();
    LoadMessageTexts();
    // Kept before the replacement below, so that TearDown can put the earlier action back.
    oldEnd_ = programEndAction();
    // The lambda holds a pointer to this fixture but is stored in a static that outlives it, so
    // TearDown has to remove it.
    programEndAction() = [this] { ++ends_; };
  }
  void TearDown() override {
    programEndAction() = oldEnd_;
    ProgramTest::TearDown();
  }
  // Overwriting is needed because some tests install a databank twice in the same folder, and
  // copy_file otherwise fails on an existing target.
  void install(const std::string& bank) {
    std::filesystem::copy_file(bank, programDatabankPath(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Drops the loader's result; tests that depend on success check that ends_ is still 0.
  void load(const std::string& bank) {
    install(bank);
    sb_LoadCompiledDatabank();
  }
  TestFolder folder_;
  // Goes up by one for each run of the end action, that is, for each failed load.
  int ends_ = 0;
  std::function<void()> oldEnd_;
};

// Everything a load puts into the tables, as text, for comparing two loads.
std::string snapshot() {
  std::string s;
  // Takes the common base class, so one lambda serves the standard, 700 and 800 tables. Count and
  // grid width come first, so even an empty table leaves a trace in the text.
  auto values = [&](datamodel::ItemDataTypes& t) {
    s += "|" + std::to_string(t.Count()) + ":" + std::to_string(t.gridWidth());
    for (std::int32_t p = 0; p < t.Count(); ++p) {
      auto v = t.Item(static_cast<std::int16_t>(p));
      // std::to_string writes floating-point values with six decimals, so smaller differences do
      // not show in the comparison.
      s += "," + std::to_string(v->iInpRecNum()) + "/" + std::to_string(v->iItemNumber()) + "=" +
           std::to_string(v->iIntVal()) + ";" + std::to_string(v->fFloatVal()) + ";" + v->sStrVal();
    }
  };
  values(*fn_objStartData()), values(*fn_objOptionData()), values(*fn_objGeomData());
  values(*fn_objProcessData()), values(*fn_obj500Data()), values(*fn_obj600Data());
  values(*fn_obj700Data()), values(*fn_obj800Data());
  // An empty table gives a maximum of -1, and the loop is skipped.
  for (std::int16_t r = 0; r <= fn_iRecordsMax(); ++r)
    s += "|R" + fn_objRecords()->Item(r)->sLabel;
  for (std::int16_t i = 0; i <= fn_iItemsMax(); ++i)
    s += "|I" + fn_objItems()->Item(i)->sLabel;
  // The enumerations have no accessor for their highest index, so this loop goes by Count.
  for (std::int32_t e = 0; e < fn_objEnums()->Count(); ++e)
    s += "|E" + fn_objEnums()->Item(static_cast<std::int16_t>(e))->sStoredVal;
  for (std::int16_t f = 0; f <= fn_iFormsMax(); ++f)
    s += "|F" + fn_objForms()->Item(f)->sGroupName;
  return s;
}

// Comparing shared pointers compares addresses, which shows that both ways lead to one object and
// not to equal copies.
TEST_F(DataSetTest, BothAccessorsOfAMemberGiveTheSameObject) {
  DBDataSet& ds = gobjDataSet();
  EXPECT_EQ(&ds, &gobjDataSet());
  EXPECT_EQ(fn_objStartData(), ds.gxtStartData());
  EXPECT_EQ(fn_objOptionData(), ds.gxtOptionData());
  EXPECT_EQ(fn_objGeomData(), ds.gxtGeomData());
  EXPECT_EQ(fn_objProcessData(), ds.gxtProcessData());
  EXPECT_EQ(fn_obj500Data(), ds.gxt500Data());
  EXPECT_EQ(fn_obj600Data(), ds.gxt600Data());
  EXPECT_EQ(fn_obj700Data(), ds.gxt700Data());
  EXPECT_EQ(fn_obj800Data(), ds.gxt800Data());
  EXPECT_EQ(fn_objRecords(), ds.gxtRecords());
  EXPECT_EQ(fn_objItems(), ds.gxtItems());
  EXPECT_EQ(fn_objEnums(), ds.gxtEnums());
  EXPECT_EQ(fn_objForms(), ds.gxtForms());
  EXPECT_EQ(fn_objTabInfo(), ds.gxtTabInfo());
  EXPECT_EQ(fn_objEachTabInfo(), ds.gxtEachTabInfo());
}

TEST_F(DataSetTest, LoadingTwiceGivesTheTablesOfOneLoad) {
  load(KELD_FIXTURE_BANK);
  ASSERT_EQ(ends_, 0);
  std::string once = snapshot();
  // Holding this pointer keeps the block alive, so a new block could not appear at the same
  // address. It stays the same only because this databank's geometry table is not empty; an empty
  // one would be replaced.
  auto geometry = fn_objGeomData();
  load(KELD_FIXTURE_BANK);
  EXPECT_EQ(snapshot(), once);
  EXPECT_EQ(fn_objGeomData(), geometry) << "a load refills the members, it does not replace them";
  EXPECT_EQ(fn_objGeomData()->gridWidth(), 26);
  EXPECT_EQ(fn_objProcessData()->gridWidth(), 14);
  EXPECT_EQ(fn_obj600Data()->gridWidth(), 26);
  EXPECT_EQ(fn_obj700Data()->gridWidth(), 19);
  EXPECT_EQ(fn_obj800Data()->gridWidth(), 49);
  // These three are loaded with a width of 0, so no grid is set up for them.
  EXPECT_FALSE(fn_objStartData()->hasGrid());
  EXPECT_FALSE(fn_objOptionData()->hasGrid());
  EXPECT_FALSE(fn_obj500Data()->hasGrid());
  EXPECT_EQ(gobjDataSet().gxt900Data()->Count(), 0);
  // The bounds are inclusive: 13 means 14 start values, and 4 below means five forms.
  EXPECT_EQ(fn_iStartDataMax(), 13);
  EXPECT_EQ(fn_iFormsMax(), 4);
}

TEST_F(DataSetTest, EmptyTablesHaveTheHighestIndexMinusOne) {
  load(KELD_SMALL_BANK);
  ASSERT_EQ(ends_, 0);
  // If an earlier test in the same process filled these blocks, -1 still comes out, because the
  // loader puts a new block in place of each empty table.
  for (auto highest : {fn_iStartDataMax, fn_iOptionDataMax, fn_iGeomDataMax, fn_iProcessDataMax,
                       fn_i500DataMax, fn_i600DataMax, fn_i700DataMax, fn_i800DataMax})
    EXPECT_EQ(highest(), -1);
  EXPECT_EQ(fn_iFormsMax(), 2);
  EXPECT_EQ(fn_iRecordsMax(), 18);
}

TEST_F(DataSetTest, ABadDatabankShowsMessage85AndChangesNothing) {
  load(KELD_FIXTURE_BANK);
  // Set to true so that a failing load that cleared the flag would be noticed.
  gobjDataSet().materialsAppended = true;
  std::string loaded = snapshot();
  std::string whole;
  {
    // Binary mode keeps the bytes exact, which the cut and altered copies below depend on.
    std::ifstream in(KELD_FIXTURE_BANK, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct BadCase {
    const char* why;
    std::optional<std::string> bytes;  // none: no file at all
    std::string fault;                 // what the box says beside the message
  };
  const std::string damaged =
      programDatabankPath() + ": the file is damaged (its checksum does not match its content)";
  // The last case overwrites the first two bytes with FF 7F, which is 32767 with the low byte
  // first. Like the two shortened files it is expected to fail on the checksum, not on a table's
  // content.
  const BadCase kCases[] = {
      {"missing file", std::nullopt, "cannot open " + programDatabankPath() + ": No such file"},
      {"emptied", std::string(), programDatabankPath() + ": the file is damaged (it is empty)"},
      {"cut short in the last table", whole.substr(0, whole.size() - 3), damaged},
      {"cut short in the values", whole.substr(0, whole.size() / 2), damaged},
      {"a damaged record count", std::string("\xff\x7f", 2) + whole.substr(2), damaged},
  };
  for (const BadCase& c : kCases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(programDatabankPath());
    // An empty string still counts as present and creates an empty file; only nullopt leaves none.
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // load.
    if (c.bytes) std::ofstream(programDatabankPath(), std::ios::binary) << *c.bytes;
    ScriptedPrompt prompt({1});
    // The counter runs on through all cases, so each case compares with its own starting value.
    int ends = ends_;
    EXPECT_FALSE(sb_LoadCompiledDatabank());
    // An ASSERT, because the next lines index boxes[0].
    ASSERT_EQ(prompt.boxes.size(), 1u);
    // The title is compared whole, but the text only by its start: rfind with position 0 gives 0
    // just when the text begins with the expected words, so more may follow.
    EXPECT_EQ(prompt.boxes[0].title, "KELD Error Message  85");
    // The message's text, then the file and its fault.
    EXPECT_EQ(
        prompt.boxes[0].text.rfind("Error: Unable to load data definition file\r\r" + c.fault, 0),
        0u)
        << prompt.boxes[0].text;
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconStop);
    EXPECT_EQ(ends_, ends + 1);
    EXPECT_EQ(snapshot(), loaded);
    EXPECT_TRUE(gobjDataSet().materialsAppended);
  }
  // A good file loads again after the failures, which also shows that nothing of them lingers.
  load(KELD_FIXTURE_BANK);
  EXPECT_FALSE(gobjDataSet().materialsAppended) << "every load clears it";
}

TEST_F(DataSetTest, TheDatabankIsTheProgramKeyAndDBDAT) {
  // The folder need not exist, since the path is only put together and not opened.
  gsProgramFolder = "/opt/keld";
  EXPECT_EQ(programDatabankPath(), "/opt/keld/KELDDB.DAT");
}

// Holds copies of a tab's fields, which stay as they are when the tab tables are rebuilt.
struct Tab {
  std::string caption;
  std::int16_t start, end, record;
};

std::vector<Tab> tabsOf(std::int16_t form) {
  std::vector<Tab> tabs;
  auto info = fn_objTabInfo()->Item(datamodel::IndexKey(long{form}));
  // Only entries below iNumTabs are filled by the rebuild, so the loop stops there.
  for (std::int16_t t = 0; t < info->iNumTabs; ++t) {
    auto e = fn_objEachTabInfo()->Item(form, t);
    tabs.push_back({e->sTabCaption, e->iStartItem, e->iEndItem, e->iRecordNumber});
  }
  return tabs;
}

TEST_F(DataSetTest, TabsFollowTheRecordsThatApplyInTheMode) {
  load(KELD_SMALL_BANK);
  // Mode 1: "Mode two" misses the mask, the following tab closes up.
  giCalcMode = 1;
  gobjDataSet().InitFormArrays();
  EXPECT_EQ(fn_objTabInfo()->Item(datamodel::IndexKey(0L))->sTabFormCaption, "Main");
  auto tabs = tabsOf(0);
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].caption, "All modes");
  EXPECT_EQ(tabs[0].start, 0);
  EXPECT_EQ(tabs[0].end, 1);
  EXPECT_EQ(tabs[0].record, 0);
  EXPECT_EQ(fn_objEachTabInfo()->Item(0, 0)->iHelpIndex, 7);
  EXPECT_EQ(tabs[1].caption, "Modes one and two");
  EXPECT_EQ(tabs[1].start, 3);
  // Three items from index 3 end at 3 + 3 - 1 = 5. The record below is 2 although the tab is
  // number 1, because record 1 was skipped.
  EXPECT_EQ(tabs[1].end, 5);
  EXPECT_EQ(tabs[1].record, 2);
  // A form without a matching record still has its entry, with a count of 0.
  EXPECT_EQ(fn_objTabInfo()->Item(datamodel::IndexKey(2L))->iNumTabs, 0);
  // Mode 2: all three; a mask of 0 applies in every mode.
  giCalcMode = 2;
  gobjDataSet().InitFormArrays();
  tabs = tabsOf(0);
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[1].caption, "Mode two");
  EXPECT_EQ(tabs[1].record, 1);
}

TEST_F(DataSetTest, AFormWithMoreThanFifteenTabsIsAnError) {
  load(KELD_SMALL_BANK);
  giCalcMode = 1;
  gobjDataSet().InitFormArrays();
  // Exactly fifteen is allowed, so this covers the upper limit from the inside.
  EXPECT_EQ(tabsOf(1).size(), 15u);
  auto tabInfo = fn_objTabInfo();
  giCalcMode = 3;  // the sixteenth record of "Crowded" applies in mode 3
  EXPECT_THROW(gobjDataSet().InitFormArrays(), std::out_of_range);
  // The same pointer shows that the error came before the new tables were installed.
  EXPECT_EQ(fn_objTabInfo(), tabInfo) << "the tab tables stay as they were";
}

TEST_F(DataSetTest, NoFormsSizesTheTablesAndBuildsNothing) {
  load(KELD_SMALL_BANK);
  // Only the forms are cleared. The records stay, but with a form count of 0 no group number is in
  // range, so the rebuild passes over each of them.
  fn_objForms()->ClearAll();
  gobjDataSet().InitFormArrays();
  EXPECT_EQ(fn_objTabInfo()->Count(), 1);  // entries 0 to F for F = 0 forms
  EXPECT_EQ(fn_objTabInfo()->Item(datamodel::IndexKey(0L))->iNumTabs, 0);
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

// The program's own databank, which the build compiles before these tests.
TEST_F(DataSetTest, TheProgramsDatabankLoadsTwiceAsOnce) {
  ASSERT_TRUE(std::filesystem::exists(KELD_PROGRAM_BANK)) << KELD_PROGRAM_BANK;
  load(KELD_PROGRAM_BANK);
  ASSERT_EQ(ends_, 0);
  std::string once = snapshot();
  load(KELD_PROGRAM_BANK);
  EXPECT_EQ(snapshot(), once);
  EXPECT_EQ(gobjDataSet().gxt900Data()->Count(), 0);
  giCalcMode = 1;
  // Passes only if no form has more than fifteen tabs in mode 1.
  EXPECT_NO_THROW(gobjDataSet().InitFormArrays());
}

}  // namespace
}  // namespace keld::app
