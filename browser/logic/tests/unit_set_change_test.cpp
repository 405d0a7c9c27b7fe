#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/logic/browser_core.h"
#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/tests/case_image.h"

namespace keld::browser::testing {
namespace unit_set_change_test {

using datamodel::testing::caseImage;
using datamodel::testing::CaseImage;
using datamodel::testing::exactDifferences;

std::string lines(const std::vector<std::string>& findings) {
  std::string out;
  for (const std::string& f : findings) out += "\n  " + f;
  return out;
}

class UnitSetChange : public BrowserFixture {
 protected:
  virtual const char* source() const { return KELD_EXAMPLE_CASE; }
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(source())));
    ASSERT_GE(core.Combo1.Items.size(), 3u);
    core.hooks.unitsConversion = [this](std::int16_t& units, bool& done, bool& cancelled) {
      asked.push_back(units);
      done = answerDone;
      cancelled = answerCancelled;
    };
    core.hooks.dropStreams = [this] { ++dropped; };
  }
  datamodel::DBDataSet& ds() { return core.fn_GetDataSet(); }
  float value(std::int16_t record, std::int16_t item, std::int16_t index = 0) {
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    ds().sb_getInputValue(record, item, index, 0, v, type);
    return v.fFloatVal();
  }
  // The user picks position p: the list shows it, then the handler runs.
  void choose(std::int32_t p) {
    core.Combo1.ListIndex = p;
    core.Combo1_Click(p);
  }

  std::vector<std::int16_t> asked;
  bool answerDone = false, answerCancelled = false;
  int dropped = 0;
};

TEST_F(UnitSetChange, TheControlConvertsTheWholeCaseWhenTheHostLeavesItAndBackAgain) {
  const float inlet = value(204, 1), flow = value(202, 2);
  const std::size_t shownBefore = panel.shown.size();
  choose(1);  // British
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], 1);
  EXPECT_EQ(dropped, 1) << "the stream pages load again in the new units";
  EXPECT_FALSE(core.m_bPropertiesLoaded);
  for (std::int16_t block : {0, 1, 2})
    EXPECT_EQ(ds().UnitsCurrentBlocks(0, block), 2) << "block " << block;
  EXPECT_NEAR(value(204, 1), inlet * 1.8f + 32.0f, 0.01f) << "95 C in F";
  EXPECT_EQ(panel.shown.size(), shownBefore + 1) << "the shown form again";
  choose(2);  // Metric
  choose(0);  // SI
  EXPECT_NEAR(value(204, 1), inlet, 1e-4f * std::fabs(inlet));
  EXPECT_NEAR(value(202, 2), flow, 1e-5f * std::fabs(flow));
  EXPECT_EQ(ds().UnitsCurrentBlocks(0, 0), 1);
}

TEST_F(UnitSetChange, TheHostsAnswersDecideWhatTheControlDoes) {
  const float inlet = value(204, 1);
  // Done alone: the host converted; nothing here, no refresh.
  answerDone = true;
  std::size_t shown = panel.shown.size();
  choose(1);
  EXPECT_EQ(value(204, 1), inlet);
  EXPECT_EQ(panel.shown.size(), shown);
  EXPECT_EQ(core.Combo1.ListIndex, 1);
  // Both: the panel's units are applied and named in the list.
  answerCancelled = true;
  panel.unitsText = core.Combo1.Items[2];
  choose(0);
  EXPECT_EQ(panel.applied, 1);
  EXPECT_EQ(core.Combo1.ListIndex, 2);
  // Cancelled alone: the list goes back to the set in force.
  answerDone = false;
  choose(1);
  EXPECT_EQ(core.Combo1.ListIndex, 0) << "the case is still in SI";
  EXPECT_EQ(value(204, 1), inlet);
  // Busy: no event at all.
  const std::size_t before = asked.size();
  core.m_bComboBusy = true;
  core.Combo1_Click(2);
  core.m_bComboBusy = false;
  EXPECT_EQ(asked.size(), before);
}

TEST_F(UnitSetChange, MoreLevelsThanTheTableBooksAreRefusedWithNothingChanged) {
  ds().NumberOfStreams(8);
  for (std::int16_t s = 0; s < 8; ++s)
    ds().NumberOfPressureLevels(s, s < 7 ? 10 : 5);
  const float inlet = value(204, 1);
  const CaseImage before = caseImage(ds());
  choose(1);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0],
            "The unit set cannot be changed: the case has 75 pressure levels over its streams, "
            "and at most 70 can be converted.");
  EXPECT_EQ(value(204, 1), inlet);
  EXPECT_EQ(ds().UnitsCurrentBlocks(0, 0), 1);
  EXPECT_EQ(core.Combo1.ListIndex, 0) << "back to the set in force";
  const std::vector<std::string> d = exactDifferences(before, caseImage(ds()));
  EXPECT_TRUE(d.empty()) << d.size() << " values changed:" << lines(d);
}

// An unexpected failure of the library part-way leaves the case as it was
// and the list on the set in force; the error goes on to the control.
TEST_F(UnitSetChange, AFailurePartWayLeavesTheCaseAndTheListAsTheyWere) {
  const CaseImage before = caseImage(ds());
  ds().onUnitSetBlockChanged = [](datamodel::DBDataSet&, std::int16_t block) {
    if (block == 2) throw std::runtime_error("the process block failed");
  };
  EXPECT_THROW(choose(1), std::runtime_error);
  ds().onUnitSetBlockChanged = nullptr;
  EXPECT_EQ(core.Combo1.ListIndex, 0);
  const std::vector<std::string> d = exactDifferences(before, caseImage(ds()));
  EXPECT_TRUE(d.empty()) << d.size() << " values changed:" << lines(d);
}

// Which tables a change touches: without property input the record blocks
// only (a KELD case has no 500 block and keeps its performance curves, so
// the blocks of 1, 101 and 201 with its 600 block); with it the stream data
// sets too, booked one entry each over the streams in order.
TEST_F(UnitSetChange, WithoutPropertyInputOnlyTheRecordBlocksChange) {
  ds().NeedPPP(false);
  const CaseImage before = caseImage(ds());
  choose(1);
  const CaseImage after = caseImage(ds());
  ASSERT_EQ(after.size(), before.size());
  std::map<std::string, int> changed;
  for (std::size_t k = 0; k < before.size(); ++k) {
    const datamodel::testing::ImageValue &b = before[k], &a = after[k];
    if (a.integer != b.integer || a.real != b.real || a.text != b.text) {
      std::string table = b.table;
      if (table == "unit-set table") table += " column " + std::to_string(b.column);
      ++changed[table];
    }
  }
  std::string tables;
  for (const auto& [table, n] : changed) tables += table + " ";
  EXPECT_EQ(tables, "600 geometry options process thermo unit set, execution file "
                    "unit-set table column 0 unit-set table column 1 unit-set table column 2 "
                    "unit-set table column 6 ");
  EXPECT_EQ(ds().gxt500Data()->Count(), 0) << "a KELD case has no record 501";
}

TEST_F(UnitSetChange, StreamDataSetsAreBookedOneEntryEachOverTheStreams) {
  ds().NumberOfStreams(3);
  const std::int16_t levels[] = {2, 1, 3};
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  for (std::int16_t s = 0; s < 3; ++s) {
    ds().NumberOfPressureLevels(s, levels[s]);
    for (std::int16_t p = 1; p <= levels[s]; ++p) {
      v.sStrVal("S");
      v.iIntVal(0);
      ds().sb_PutInputValue(301, 9, s, p, v, type, datamodel::idsUser, false, false, false);
    }
  }
  for (std::int16_t k = 1; k <= 7; ++k) ds().UnitsCurrentBlocks(k, 3, 1);
  choose(2);  // Metric
  for (std::int16_t k = 1; k <= 6; ++k) EXPECT_EQ(ds().UnitsCurrentBlocks(k, 3), 3) << "entry " << k;
  EXPECT_EQ(ds().UnitsCurrentBlocks(7, 3), 1) << "no seventh data set";
  EXPECT_EQ(ds().ThermoUnitsSet, 3);
}

// The program's every-record case through the list: SI, British, metric and
// SI again, every block naming the set its values are in, and every value
// back within the rounding of its conversions.
class EveryRecordUnitSetChange : public UnitSetChange {
 protected:
  const char* source() const override { return KELD_EVERY_RECORD_CASE; }
};

TEST_F(EveryRecordUnitSetChange, EveryValueComesBackThroughTheList) {
  const CaseImage original = caseImage(ds());
  for (std::int32_t position : {1, 2, 0}) {
    SCOPED_TRACE(core.Combo1.Items[static_cast<std::size_t>(position)]);
    // The panel shows the form again in the set it is in.
    panel.unitsText = core.Combo1.Items[static_cast<std::size_t>(position)];
    choose(position);
    EXPECT_EQ(core.Combo1.ListIndex, position);
    const auto names = datamodel::testing::unitSetNameFindings(
        ds(), static_cast<std::int16_t>(position + 1));
    EXPECT_TRUE(names.empty()) << names.size() << " not named:" << lines(names);
  }
  const auto d = datamodel::testing::roundTripDifferences(original, caseImage(ds()));
  EXPECT_TRUE(d.empty()) << d.size() << " differences:" << lines(d);
}

}  // namespace unit_set_change_test
}  // namespace keld::browser::testing
