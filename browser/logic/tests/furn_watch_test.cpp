// The watched items of FURN over the sibling fixture bank, installed in a
// folder of the test's own.

#include <gtest/gtest.h>

#include "browser/logic/tests/browser_fixture.h"

namespace keld::browser {
namespace furn_watch_test {

using testing::BrowserFixture;

class FurnWatch : public BrowserFixture {};

TEST_F(FurnWatch, WatchesTheItemsTheBankHasInTheTablesOrder) {
  testing::TempFolder install;
  std::filesystem::copy_file(std::string(KELD_SIBLING_BANKS) + "/FURNdb.dat",
                             install.file("FURNDB.DAT"));
  std::filesystem::copy_file(std::string(KELD_PROGRAM_DIR) + "/PPPDB.DAT",
                             install.file("PPPDB.DAT"));
  registry.classes("Software\\Pellmark\\NORV\\FURN0102\\InstallLoc").setDefault(install.path());
  core.m_sProgramName = "FURN";  // the program of a .FUI file, without reading one
  ASSERT_TRUE(core.Attach()) << (boxes.texts.empty() ? "" : boxes.texts.back());
  EXPECT_EQ(core.m_sVersionKey, "FURN0102");
  EXPECT_EQ(core.m_objDataSet->ProgramMinorVersionNumber, 2);
  // The bank has (16,2), (102,2), (103,2), (102,3), (196,1) and (170,2) of
  // the ten; a missing item of a record other than 0 takes no place.
  ASSERT_NE(core.m_objSpecialItems, nullptr);
  EXPECT_EQ(core.m_objSpecialItems->Count(), 6);
  std::vector<std::int32_t> changed;
  core.m_objSpecialItems->ChildChanged.connect(
      [&](std::int32_t& n, datamodel::ItemDataType&) { changed.push_back(n); });
  auto& ds = *core.m_objDataSet;
  auto setInt = [&](std::int16_t record, std::int16_t item, std::int16_t value) {
    auto* table = ds.TableOfRecord(record);
    table->Item(0, table->RecordIndex(record, item))->iIntVal(value);
  };
  TreeNode* firstBefore = &core.TreeView1.Node(1);
  setInt(196, 1, 1);
  EXPECT_EQ(changed, std::vector<std::int32_t>{5});
  EXPECT_NE(&core.TreeView1.Node(1), firstBefore) << "position 5 rebuilds the tree";
  // Record 0 item 5 reports its changes but is not watched.
  auto* start = ds.TableOfRecord(0);
  auto mode = start->Item(0, start->RecordIndex(0, 5));
  EXPECT_TRUE(mode->bEventIfModified);
  changed.clear();
  setInt(170, 2, 3);
  EXPECT_EQ(changed, std::vector<std::int32_t>{6});
}

}  // namespace furn_watch_test
}  // namespace keld::browser
