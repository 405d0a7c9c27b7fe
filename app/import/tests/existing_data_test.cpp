// The scan of what the case holds where an import could write.

#include <gtest/gtest.h>

#include "app/compinput/tests/deck_identity.h"
#include "app/import/existing_data.h"
#include "app/import/psf_utils.h"
#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/shell/input_reset.h"

namespace keld::app::psf {
namespace existing_data_test {

class ExistingData : public testing::DeckIdentityTest {
 protected:
  void SetUp() override {
    DeckIdentityTest::SetUp();
    sb_ResetInputData();
    giStreamCount = 2;
  }
  static void putReal(std::int16_t record, std::int16_t item, std::int16_t index,
                      std::int16_t step, float x) {
    datamodel::ItemDataType v;
    v.fFloatVal(x);
    v.sStrVal(datamodel::generalText(x));
    std::int16_t type = 0;
    sb_PutInputValue(record, item, index, step, v, type);
  }
  static void putTable(std::int16_t stream, std::int16_t record, std::int16_t level,
                       std::int16_t point, float x) {
    gxtMixtureSprdSht.data->Item(stream,
                                 static_cast<std::int16_t>(fn_iTableRow(record, level) + point), x);
  }
  testing::ScriptedPrompt prompt_;
};

TEST_F(ExistingData, ProcessItemsThatCount) {
  sb_FindExistingStreamData(2);
  ASSERT_EQ(gtExistingData.size(), 2u);
  EXPECT_FALSE(gtExistingData[0].bHasProcessData);
  EXPECT_FALSE(gtExistingData[1].bHasProcessData);
  // Record 202 item 1 is outside the table.
  datamodel::ItemDataType number;
  number.iIntVal(7);
  number.sStrVal("7");
  std::int16_t type = 0;
  sb_PutInputValue(202, 1, 0, 0, number, type);
  sb_FindExistingStreamData(2);
  EXPECT_FALSE(gtExistingData[0].bHasProcessData);
  putReal(205, 3, 1, 0, 12.0F);
  sb_FindExistingStreamData(2);
  EXPECT_FALSE(gtExistingData[0].bHasProcessData);
  EXPECT_TRUE(gtExistingData[1].bHasProcessData);
}

TEST_F(ExistingData, LevelsKeptAndDropped) {
  // A new case: one empty level per stream, which the scan drops.
  sb_FindExistingStreamData(2);
  EXPECT_EQ(gtExistingData[0].LevelCount(), 0u);
  EXPECT_FLOAT_EQ(gtExistingData[0].tLevels(0).sngPressure, -1.0F);
  EXPECT_FALSE(gtExistingData[0].tLevels(0).bHasPropertyData);

  // Two levels, a pressure only in level 1: one element, index 1, in kPa.
  giPressureLevelCounts[0] = 2;
  float shown = 0;
  std::string a, b;
  ConvertUnits(1, fn_iPropertyMergeUnitsSet(0), 12, 250000.0F, shown, a, b);
  putReal(303, 14, 0, 1, shown);
  sb_FindExistingStreamData(2);
  ASSERT_EQ(gtExistingData[0].LevelCount(), 1u);
  EXPECT_NEAR(gtExistingData[0].tLevels(1).sngPressure, 250.0F, 1e-3F);

  // A level without a pressure but with a 322 value stays.
  putTable(0, 322, 2, 0, 5.0F);
  sb_FindExistingStreamData(2);
  ASSERT_EQ(gtExistingData[0].LevelCount(), 2u);
  EXPECT_FLOAT_EQ(gtExistingData[0].tLevels(2).sngPressure, 0.0F);
  EXPECT_TRUE(gtExistingData[0].tLevels(2).bHasPropertyData);
}

TEST_F(ExistingData, PropertyValuesThatCount) {
  // Position 11 (the stream's name) alone is no property data.
  datamodel::ItemDataType name;
  name.sStrVal("NAMED ONLY");
  std::int16_t type = 0;
  sb_PutInputValue(301, 11, 1, 1, name, type);
  sb_FindExistingStreamData(2);
  EXPECT_EQ(gtExistingData[1].LevelCount(), 0u);
  // A value at point 20 of record 312: the record's own points count.
  putTable(1, 312, 1, 20, 900.0F);
  sb_FindExistingStreamData(2);
  ASSERT_EQ(gtExistingData[1].LevelCount(), 1u);
  EXPECT_TRUE(gtExistingData[1].tLevels(1).bHasPropertyData);
  EXPECT_TRUE(fn_bTableDataPresent(311, 316, 1, 0));
  EXPECT_FALSE(fn_bTableDataPresent(321, 323, 1, 0));
  // Another property item changed from its default counts.
  sb_ResetInputData();
  putReal(303, 12, 0, 1, 58.0F);  // the stream's molecular weight
  sb_FindExistingStreamData(2);
  ASSERT_EQ(gtExistingData[0].LevelCount(), 1u);
  EXPECT_TRUE(gtExistingData[0].tLevels(1).bHasPropertyData);
}

}  // namespace existing_data_test
}  // namespace keld::app::psf
