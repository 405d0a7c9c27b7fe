// The form monitor's rows: which items count in the current mode, when a
// value is missing, and the rows over the shell tests' databank.
#include "app/shell/form_monitor.h"

#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/shell/tabbed_forms.h"
#include "app/shell/tests/shell_test_support.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace {

MonitorItem required(const std::string& value, std::int16_t calcMode = 0, std::int16_t basic = 0) {
  return MonitorItem{1, 1, calcMode, basic, value};
}

TEST(FormMonitor, TheStatusOfAFormFollowsItsRequiredItems) {
  struct Case {
    const char* name;
    std::vector<MonitorItem> items;
    std::int16_t mask;
    bool basic;
    std::int16_t colour;
  };
  const std::vector<Case> cases = {
      {"no item", {}, 1, false, kMonitorNoRequired},
      {"optional items only", {{0, 1, 0, 0, "*"}, {2, 1, 0, 0, ""}}, 1, false, kMonitorNoRequired},
      {"required but never shown", {{1, 0, 0, 0, "*"}}, 1, false, kMonitorNoRequired},
      {"required in another mode", {required("*", 4)}, 3, false, kMonitorNoRequired},
      {"all given", {required("6"), required("x", 2)}, 3, false, kMonitorComplete},
      {"one given as *", {required("6"), required("*")}, 1, false, kMonitorMissing},
      {"one blank", {required("  \t")}, 1, false, kMonitorMissing},
      {"one empty", {required("")}, 1, false, kMonitorMissing},
      {"unset in any case", {required("value UnSeT")}, 1, false, kMonitorMissing},
      {"red stays red", {required("*"), required("6")}, 1, false, kMonitorMissing},
      {"basic input skips other items", {required("*", 0, 0)}, 1, true, kMonitorNoRequired},
      {"basic input counts basic items", {required("*", 0, 1)}, 1, true, kMonitorMissing},
      {"a * inside a value is a value", {required("2*3")}, 1, false, kMonitorComplete},
  };
  for (const Case& c : cases)
    EXPECT_EQ(monitorStatus(c.items, c.mask, c.basic), c.colour) << c.name;
}

class FormMonitorRows : public testing::ShellProgramTest {
 protected:
  void SetUp() override {
    ShellProgramTest::SetUp();
    start();
    ASSERT_FALSE(gbQuitProgram);
    sb_InitTabbedForms(true);
  }
  // Makes an item of the databank required.
  static void require(std::int16_t record, std::int16_t number) {
    auto items = fn_objItems();
    for (std::int16_t i = 0; i < items->Count(); ++i)
      if (items->Item(i)->iInpRecNum == record && items->Item(i)->iItemNumber == number) {
        items->Item(i)->iReqStatus = 1;
        return;
      }
    ADD_FAILURE() << "no item " << record << "." << number;
  }
};

TEST_F(FormMonitorRows, OneRowPerTabbedFormThenThePhysicalProperties) {
  // Case: "Relaxation" (its default text blank) is missing; Geometry: the
  // tube length given; Rating has no tab in this mode.
  require(1, 7);
  require(101, 3);
  require(102, 1);
  const std::vector<MonitorRow> rows = monitorRows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(fn_iFormsMax()) + 2);
  std::vector<std::string> seen;
  for (const MonitorRow& row : rows) seen.push_back(row.caption + " " + std::to_string(row.colour));
  EXPECT_EQ(seen, (std::vector<std::string>{"Case 12", "Geometry 14", "Process 10", "Rating 10",
                                            "Estimate 10", "Physical Properties 10"}));

  // Given a value, the form turns yellow at the next refresh.
  datamodel::ItemDataType value;
  value.sStrVal("0.5");
  value.fFloatVal(0.5f);
  std::int16_t type = 0;
  sb_PutInputValue(1, 7, 0, 0, value, type);
  EXPECT_EQ(monitorRows().front().colour, kMonitorComplete);
}

}  // namespace
}  // namespace keld::app
