// The last triggers of the item-change pass: the bundle check, the inlet
// distribution form and the number of fin sets the curve values raise.

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"

namespace keld::app::fieldrules::testing {
namespace {

class CurveRules : public RulesTest {
 protected:
  // A curve Reynolds number of fin set `set` (1 to 20) at point `point` (1
  // to 16) stored as the grid stores it, and handed to the pass. The data
  // set holds no set beyond the grid's: the pass is handed the value alone.
  void enter710(std::int16_t set, std::int16_t point, float reynolds) {
    const auto card = static_cast<std::int16_t>((point - 1) / 2);
    const auto item = static_cast<std::int16_t>(point % 2 == 1 ? 1 : 4);
    datamodel::ItemDataType v;
    std::int16_t type = 0;
    if (set <= 20) {
      sb_getInputValue(710, item, static_cast<std::int16_t>(set - 1), card, v, type);
      v.fFloatVal(reynolds);
      v.sStrVal(std::to_string(reynolds));
      sb_PutInputValue(710, item, static_cast<std::int16_t>(set - 1), card, v, type);
    } else {
      v.fFloatVal(reynolds);
    }
    datamodel::NewItemType d;
    d.iInpRecNum = 710;
    d.iItemNumber = 1;
    ApplyInputRules(d, v);
  }
};

TEST_F(CurveRules, TheFinSetsFollowTheCurvesThatHoldValues) {
  struct Case {
    std::int16_t count, set, point;
    float value;
    std::int16_t expected;
    const char* what;
  };
  const Case kCases[] = {
      {1, 3, 1, 2000, 3, "a third curve"},
      {3, 2, 1, 2000, 3, "never lowered"},
      {1, 1, 7, 2000, 1, "the seventh point of the first curve is still the first set (mended)"},
      {0, 2, 16, 2000, 2, "the last point of the second curve"},
      {1, 3, 1, 1E-05f, 1, "1E-05 is no value"},
      {1, 3, 1, 0, 1, "nor is 0"},
      {1, 3, 1, -3, 1, "nor a negative number"},
      {20, 20, 1, 2000, 20, "the last set of the grid"},
      {2, 20, 2, 3.4E+38f, 20, "the largest value in the last set"},
      {2, 5, 1, std::nextafter(1E-05f, 1.0f), 5, "the smallest value above 1E-05"},
      {2, 21, 1, 2000, 2, "a value for a set beyond the grid's 20 raises nothing"},
      {2, 21, 1, 3.4E+38f, 2, "however large"},
  };
  for (const Case& c : kCases) {
    sb_ResetInputData();
    enter(3, 0);
    giNumberOfFins = c.count;
    enter710(c.set, c.point, c.value);
    EXPECT_EQ(giNumberOfFins, c.expected) << c.what;
  }
  // The grid's current cell is not read: a value stored in the third set
  // while the cursor stands where the first set's would.
  sb_ResetInputData();
  FakeForm& f = load(6);
  f.activeRow = 3;
  giCurrentTabForm = 6;
  giNumberOfFins = 1;
  enter710(3, 1, 2000);
  EXPECT_EQ(giNumberOfFins, 3);
  // A value of an earlier set entered later raises the count to the highest
  // set that holds one.
  giNumberOfFins = 0;
  enter710(1, 1, 5000);
  EXPECT_EQ(giNumberOfFins, 3);
}

TEST_F(RulesTest, TheBundleDirectionChecksTheBundleOutsideDesignMode) {
  store(105, 1, 60);
  for (std::int16_t calc : {1, 2, 3}) {
    enter(calc, 0);
    boxes.clear();
    change(105, 5, 1);
    change(105, 5, -45);
    const std::string box = "ERROR|Invalid Input - Number of Passes must be below 50|16";
    const std::vector<std::string> expected =
        calc == 1 ? std::vector<std::string>{} : std::vector<std::string>{box, box};
    EXPECT_EQ(boxes, expected) << "mode " << calc;
  }
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
