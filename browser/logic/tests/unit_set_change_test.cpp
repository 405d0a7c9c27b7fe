#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "browser/logic/browser_core.h"
#include "browser/logic/tests/browser_fixture.h"
#include "datamodel/model/data_set.h"
#include "datamodel/model/item_data.h"

namespace keld::browser::testing {
namespace unit_set_change_test {

class UnitSetChange : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_TRUE(attach(copyCase(KELD_EXAMPLE_CASE)));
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
  choose(1);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0],
            "The unit set cannot be changed: the case has 75 pressure levels over its streams, "
            "and at most 70 can be converted.");
  EXPECT_EQ(value(204, 1), inlet);
  EXPECT_EQ(ds().UnitsCurrentBlocks(0, 0), 1);
  EXPECT_EQ(core.Combo1.ListIndex, 0) << "back to the set in force";
}

}  // namespace unit_set_change_test
}  // namespace keld::browser::testing
