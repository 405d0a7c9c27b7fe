// The browser's own data set beside a host's in one process: two cases read,
// edited and written in turn and interleaved give each the deck that the
// same edits give with one data set in the process.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/databank_names.h"

namespace keld::browser {
namespace two_data_sets_test {

using datamodel::DBDataSet;
using testing::BrowserFixture;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The edit each case gets: a new exchanger name.
void edit(DBDataSet& ds, const std::string& name) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  ds.sb_getInputValue(2, 1, 0, 0, v, type);
  v.sStrVal(name);
  std::int16_t inputType = 0;
  ds.sb_PutInputValue(2, 1, 0, 0, v, inputType, datamodel::idsUser, true, false, false);
}

std::unique_ptr<DBDataSet> hostDataSet() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                          datamodel::compiledDatabankName("KELD")));
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" +
                                             datamodel::kPropertyDatabankName));
  return ds;
}

class TwoDataSets : public BrowserFixture {};

TEST_F(TwoDataSets, InTurnAndInterleavedEachDeckIsItsOwn) {
  const std::string hostCase = copyCase(KELD_EVERY_RECORD_CASE, "host.KDI");
  const std::string ownCase = copyCase(KELD_EXAMPLE_CASE, "own.KDI");
  // Alone in the process, one after the other.
  std::string hostAlone, ownAlone;
  {
    auto host = hostDataSet();
    host->fn_ReadInputFile(hostCase, nullptr);
    edit(*host, "HOST-1");
    host->fn_WriteInputData(files.file("host_alone.KDI"), nullptr);
    hostAlone = slurp(files.file("host_alone.KDI"));
  }
  {
    BrowserCore alone;
    alone.createEngine = core.createEngine;
    alone.InputFilename(ownCase);
    ASSERT_TRUE(alone.Attach());
    edit(*alone.m_objDataSet, "OWN-1");
    alone.m_objDataSet->fn_WriteInputData(files.file("own_alone.KDI"), nullptr);
    ownAlone = slurp(files.file("own_alone.KDI"));
  }
  ASSERT_NE(hostAlone.find("HOST-1"), std::string::npos);
  ASSERT_NE(ownAlone.find("OWN-1"), std::string::npos);

  // Both alive; read, edit and written interleaved, then in turn again.
  auto host = hostDataSet();
  host->fn_ReadInputFile(hostCase, nullptr);
  ASSERT_TRUE(attach(ownCase));
  DBDataSet& own = *core.m_objDataSet;
  edit(own, "OWN-1");
  edit(*host, "HOST-1");
  own.fn_WriteInputData(files.file("own_both.KDI"), nullptr);
  host->fn_WriteInputData(files.file("host_both.KDI"), nullptr);
  EXPECT_EQ(slurp(files.file("own_both.KDI")), ownAlone);
  EXPECT_EQ(slurp(files.file("host_both.KDI")), hostAlone);
  for (int round = 0; round < 2; ++round) {
    host->fn_WriteInputData(files.file("host_again.KDI"), nullptr);
    own.fn_WriteInputData(files.file("own_again.KDI"), nullptr);
    EXPECT_EQ(slurp(files.file("host_again.KDI")), hostAlone) << round;
    EXPECT_EQ(slurp(files.file("own_again.KDI")), ownAlone) << round;
  }
  // Reading one case again between the other's reading and writing.
  host->fn_ReadInputFile(hostCase, nullptr);
  core.Attach();
  edit(*host, "HOST-1");
  edit(*core.m_objDataSet, "OWN-1");
  host->fn_WriteInputData(files.file("host_last.KDI"), nullptr);
  core.m_objDataSet->fn_WriteInputData(files.file("own_last.KDI"), nullptr);
  EXPECT_EQ(slurp(files.file("host_last.KDI")), hostAlone);
  EXPECT_EQ(slurp(files.file("own_last.KDI")), ownAlone);
}

}  // namespace two_data_sets_test
}  // namespace keld::browser
