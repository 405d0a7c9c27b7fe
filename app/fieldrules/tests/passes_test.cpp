// The two passes and the range procedure: the Input menu entries of the
// whole-form pass, field addressing, and how the passes treat forms that are
// not loaded, not active or short of controls.

#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"

namespace keld::app::fieldrules::testing {
namespace {

// Exercises the range procedure on a hand-built form, then both passes on the fixture's forms,
// comparing the forms' logs and the recorded menu calls entry by entry. Exact logs matter because
// they also show order and unwanted sets that a final state would hide. The later tests remove the
// form, make another one active or shorten its controls, and check that the copies are still kept
// and the remaining rows still run.
TEST(RangeProcedure, SkipsWhatTheContainerLacksAndSetsKindByKind) {
  struct Case {
    std::int16_t first, last;
    bool l, e, u, c;
    std::vector<std::string> log;
  };
  // The form has 3 labels, 9 text boxes, 2 units labels and 2 combos. So 8 to 9 sets only E8, 1 to
  // 2 stops at U1 and C1, and -1 is passed over. Kinds go in the order L, E, U, C. The last row
  // ends at the largest 16-bit value, where a counter of that width could not step past the end.
  const Case kCases[] = {
      {8, 9, false, true, false, false, {"T0 E8 off"}},
      {5, 4, true, true, true, true, {}},
      {-1, 0, false, true, false, false, {"T0 E0 off"}},
      {1, 2, true, true, true, true,
       {"T0 L1 off", "T0 L2 off", "T0 E1 off", "T0 E2 off", "T0 U1 off", "T0 C1 off"}},
      {32766, 32767, true, true, true, true, {}},
  };
  for (const Case& c : kCases) {
    FakeForm form(1, {{3, 9, 2, 2, 1}});
    sb_SetItemsEnabled({&form, 0}, c.first, c.last, c.l, c.e, c.u, c.c, false);
    EXPECT_EQ(form.log, c.log) << c.first << " to " << c.last;
  }
  FakeForm form(1, {{3, 9, 2, 2, 1}});
  sb_SetItemsEnabled({&form, 0}, 0, 2, true, false, false, false, false);
  sb_SetItemsEnabled({&form, 0}, 1, 1, true, false, false, false, true);
  EXPECT_TRUE(form.on(0, "L1")) << "a later row decides";
  EXPECT_FALSE(form.on(0, "L2"));
  sb_SetItemsEnabled({&form, 5}, 0, 2, true, true, true, true, false);
  sb_SetItemsEnabled({nullptr, 0}, 0, 2, true, true, true, true, false);
  setDirect({&form, 0}, ViewControl::Text, 9, false);
  setDirect({&form, -1}, ViewControl::Text, 0, false);
  // The four entries are the three labels turned off and L1 turned on again; none of the calls
  // after that adds one.
  EXPECT_EQ(form.log.size(), 4u) << "no container, no form and no control: nothing set";
}

TEST_F(RulesTest, WholeFormPassSetsForms6And7ByModeAndChangesNoFieldOfForms0_3_7) {
  struct Mode {
    std::int16_t calc, basic;
    bool on;
  };
  for (const Mode& m : {Mode{1, 0, false}, Mode{2, 0, true}, Mode{3, 0, true}, Mode{2, 1, false}}) {
    enter(m.calc, m.basic);
    for (std::int16_t n = 0; n <= 7; ++n) {
      FakeForm& form = load(n);
      // Cleared after loading, so the comparison sees only the calls made by the activation.
      menus.calls.clear();
      activate(n);
      const std::string s = m.on ? " 1" : " 0";
      EXPECT_EQ(menus.calls, (std::vector<std::string>{
                                 "Menu Menu_Input_ControlArray 6" + s,
                                 "sb_EnableToolButton INPUT6 16" + s,
                                 "Menu Menu_Input_ControlArray 7" + s,
                                 "sb_EnableToolButton INPUT7 17" + s}))
          << "mode " << m.calc << " basic " << m.basic << " form " << n;
      if (n == 0 || n == 3 || n == 7) {
        EXPECT_TRUE(form.log.empty()) << "form " << n;
      }
    }
  }
}

TEST_F(RulesTest, SpecialEditRunsThePassTwiceForTheOptionAndBasicSwitches) {
  enter(2, 0);
  std::vector<std::string> runs;
  auto& s = specialEditServices();
  // A copy of the function is taken before it is replaced, so the wrapper can record the item and
  // pass the call on without calling itself.
  auto rules = s.ApplyInputRules;
  s.ApplyInputRules = [&](const datamodel::NewItemType& item, const datamodel::ItemDataType& v) {
    runs.push_back(std::to_string(item.iInpRecNum) + "." + std::to_string(item.iItemNumber));
    rules(item, v);
  };
  for (std::int16_t number : {8, 9}) {
    auto item = *fn_objItems()->Item(fn_objItems()->IndexOf(0, number));
    datamodel::ItemDataType value;
    value.iIntVal(0);
    fn_iSpecialEdit(item, value);
  }
  auto item = *fn_objItems()->Item(fn_objItems()->IndexOf(110, 4));
  datamodel::ItemDataType value;
  value.iIntVal(3);
  fn_iSpecialEdit(item, value);
  // Items 0.8 and 0.9 run the pass twice in a row for one edit, while an ordinary item such as
  // 110.4 runs it once.
  EXPECT_EQ(runs, (std::vector<std::string>{"0.8", "0.8", "0.9", "0.9", "110.4"}));
  EXPECT_EQ(giRec110Field4, 3);
}

TEST_F(RulesTest, ATriggerActsOnlyOnTheFormItWasWrittenForAndMakesNoForm) {
  enter(2, 0);
  FakeForm& fins = load(2);
  giCurrentTabForm = 2;
  change(110, 4, 4);
  EXPECT_TRUE(fins.log.empty()) << "the Geometry form's indices name fields of fin type 3 here";
  EXPECT_EQ(giRec110Field4, 4) << "the copy is still stored";

  // No loaded form: the copies are kept and nothing is made.
  forms.clear();
  for (std::int16_t n = 0; n <= 7; ++n) activate(n);
  giCurrentTabForm = 1;
  change(110, 5, 1);
  change(141, 1, 1);
  EXPECT_EQ(giRec110Field5, 1);
  EXPECT_TRUE(forms.empty());
}

TEST_F(RulesTest, AMissingControlIsSkippedAndTheRowsAfterItRun) {
  enter(2, 0);
  // The properties tab short of labels 8 and 9 and of text box 9.
  FakeForm& geometry = load(1);
  // Eight labels leave 0 to 7 and nine text boxes leave 0 to 8.
  geometry.tabs[5].enabled[0].resize(8);
  geometry.tabs[5].enabled[1].resize(9);
  giCurrentTabForm = 1;
  store(143, 5, 0, 0.f);
  store(143, 6, 0, 0.f);
  change(143, 4, 0);
  // Switching off fields 8 and 9 would normally make six entries; the two labels and text box 9
  // are missing, and U9 after them is still set.
  EXPECT_EQ(geometry.log, (std::vector<std::string>{"T5 E8 off", "T5 U8 off", "T5 U9 off"}));
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
