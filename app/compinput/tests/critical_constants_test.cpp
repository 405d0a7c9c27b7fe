/*
 * Checks the form for a component's critical constants, whose five boxes are items 11 to 15 of
 * record 403. Form_Load takes the unit choice as its argument but finds the component through
 * giCurrentComponent, which must therefore be set first. Edits made with change stay in the form
 * until OK or the close box stores them; Cancel leaves the record alone.
 */
#include "app/compinput/critical_constants.h"

#include <gtest/gtest.h>

#include "app/compinput/tests/comp_fixture.h"
#include "app/inputaccess/dataset/unit_tables.h"

namespace keld::app {
namespace {

using Box = CriticalConstants::Box;
using testing::ScriptedPrompt;

class CriticalConstantsTest : public testing::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    readExample("LPG");
    // Component 2 is also the last index in the record reads and writes below; the two must agree.
    giCurrentComponent = 2;
  }
};

TEST_F(CriticalConstantsTest, TheBoxesAreItemsElevenToFifteenWithTheirUnits) {
  EXPECT_EQ(criticalConstantItem(CriticalConstants::CriticalTemperature), 11);
  EXPECT_EQ(criticalConstantItem(CriticalConstants::CriticalPressure), 12);
  EXPECT_EQ(criticalConstantItem(CriticalConstants::CriticalDensity), 13);
  EXPECT_EQ(criticalConstantItem(CriticalConstants::AcentricFactor), 14);
  EXPECT_EQ(criticalConstantItem(CriticalConstants::DiffusionParameter), 15);
  CriticalConstants british;
  // The argument selects the unit labels: 1 gives British units, 4 kelvin and bar, 2 kgf/cm² for
  // pressure.
  british.Form_Load(1);
  EXPECT_EQ(british.Caption, "Advanced Options - Component 2");
  EXPECT_EQ(british.Label7, gsDegreeSign + "F");
  EXPECT_EQ(british.Label8, "psi");
  EXPECT_EQ(british.Label9, "lb/ft" + gsCubeSign);
  CriticalConstants kelvin;
  kelvin.Form_Load(4);
  EXPECT_EQ(kelvin.Label7, "K");
  EXPECT_EQ(kelvin.Label8, "bar");
  EXPECT_EQ(kelvin.Label9, "kg/m" + gsCubeSign);
  CriticalConstants metric;
  metric.Form_Load(2);
  EXPECT_EQ(metric.Label8, "kgf/cm" + gsSquareSign);
}

TEST_F(CriticalConstantsTest, ZeroIsNotGivenButForTheAcentricFactor) {
  // Both boxes get the same stored 0, so any difference in what they show comes from the box
  // itself: 0 is a valid acentric factor but means no value for a temperature.
  for (Box b : {CriticalConstants::CriticalTemperature, CriticalConstants::AcentricFactor})
    putValue(403, criticalConstantItem(b), 0, 2, 0, 0, "0");
  // A stored asterisk also shows as an empty box.
  putValue(403, criticalConstantItem(CriticalConstants::CriticalDensity), 0, 2, 0, 0, "*");
  CriticalConstants form;
  form.Form_Load(0);
  EXPECT_EQ(form.text[CriticalConstants::CriticalTemperature], "");
  EXPECT_EQ(form.text[CriticalConstants::CriticalDensity], "");
  EXPECT_EQ(form.text[CriticalConstants::AcentricFactor], "0");
  // Editing one box makes OK store the form, and the temperature's 0 then becomes empty although
  // that box was not touched.
  form.change(CriticalConstants::DiffusionParameter, "12.5");
  EXPECT_TRUE(gbPropertyDataChanged);
  form.bOK_Click();
  EXPECT_EQ(compText(403, 11, 0, 2), "") << "a stored 0 is not given after an edit";
  EXPECT_EQ(compText(403, 14, 0, 2), "0");
  EXPECT_FLOAT_EQ(inputValue(403, 15, 0, 2).fFloatVal(), 12.5);

  // The value is put in both as a number and as text; comparing the text afterwards shows that it
  // was not formatted anew.
  putValue(403, 11, 0, 2, 0, 369.8F, "369.8");
  CriticalConstants kept;
  kept.Form_Load(0);
  kept.change(CriticalConstants::CriticalDensity, "220");
  kept.bOK_Click();
  EXPECT_EQ(compText(403, 11, 0, 2), "369.8") << "a box left as shown keeps its value";
}

TEST_F(CriticalConstantsTest, CancelLeavesTheRecordAndBadNumbersKeepTheHeldValue) {
  putValue(403, 12, 0, 2, 0, 3.8E6F, "3.8E6");
  // Taken after the pressure is put in, so the comparison covers just what the cancelled form did.
  const auto before = testing::caseSnapshot();
  CriticalConstants cancelled;
  cancelled.Form_Load(0);
  cancelled.change(CriticalConstants::CriticalPressure, "1");
  cancelled.bCancel_Click();
  EXPECT_EQ(testing::listingDifferences(before, testing::caseSnapshot()), "");

  ScriptedPrompt invalid({platform::kIdOk});
  CriticalConstants form;
  form.Form_Load(0);
  // Three kinds of entry: 1E40 is too large for single precision, raises the one box and leaves
  // 3.8E6 held; a lone minus sign raises none and is stored as empty; 220 is stored as typed, so a
  // refused entry does not stop the others.
  form.change(CriticalConstants::CriticalPressure, "1E40");
  form.change(CriticalConstants::CriticalTemperature, "-");
  form.change(CriticalConstants::CriticalDensity, "220");
  form.Form_Unload();  // the close box stores as OK does
  ASSERT_EQ(invalid.boxes.size(), 1u);
  EXPECT_EQ(invalid.boxes[0].text, "Invalid Input");
  EXPECT_FLOAT_EQ(inputValue(403, 12, 0, 2).fFloatVal(), 3.8E6F);
  EXPECT_EQ(compText(403, 11, 0, 2), "");
  EXPECT_FLOAT_EQ(inputValue(403, 13, 0, 2).fFloatVal(), 220);
}

}  // namespace
}  // namespace keld::app
