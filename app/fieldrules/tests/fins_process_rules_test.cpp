// The Fins form's tabs and fin type fields in both passes, the Process
// form's fouling fields and Air tab, and the menus of the item-change pass.

#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"

namespace keld::app::fieldrules::testing {
namespace {

// Drives the Fins form (2), the Process form (4) and the menus through store, activate and change,
// then reads control states, shown tabs, menu entries and the copies held in globals. Mode, counts
// and stored values are set before the pass under test, because the pass works from them. FinRules
// sends one fin type through either pass, and finTab condenses the resulting tab into bit strings
// that a table can state. The later tests check that the global copies and the menus follow item
// changes and a reset of the case.
constexpr std::int16_t kTypeRecords[] = {111, 114, 116, 118};

// The states of labels 1 to 12, text boxes 0 to 11 and units labels 0 to 8
// of a fin tab as three strings of 1 and 0.
struct FinTab {
  // The label string starts at label 1 and the other two at element 0, so l[0] is label 1 while
  // e[0] is text box 0. A field whose label number is one above its text box therefore has the
  // same position in both strings.
  std::string l, e, u;
};
FinTab finTab(const FakeForm& f, std::int16_t tab) {
  FinTab s;
  // An element the tab does not hold gives '-'. The count is tested first because on() ends in
  // at(), which throws for a missing control.
  auto bit = [&](char k, int i, int count) {
    return i < count ? (f.on(tab, std::string(1, k) + std::to_string(i)) ? '1' : '0') : '-';
  };
  for (int i = 1; i <= 12; ++i) s.l += bit('L', i, f.controlCount(tab, ViewControl::Label));
  for (int i = 0; i <= 11; ++i) s.e += bit('E', i, f.controlCount(tab, ViewControl::Text));
  for (int i = 0; i <= 8; ++i) s.u += bit('U', i, f.controlCount(tab, ViewControl::Unit));
  return s;
}

// Both passes over one fin type: the whole-form pass on activation and the
// item-change pass after the type code is stored on the active form.
enum class Pass { WholeForm, ItemChange };

class FinRules : public RulesTest {
 protected:
  // The type code goes to the record of the tab, 111 for tab 0 up to 118 for tab 3. For the
  // whole-form pass it must be stored before the activation that reads it; for the item-change
  // pass form 2 must be the active one before the change.
  FinTab run(Pass pass, std::int16_t tab, std::int16_t v) {
    FakeForm& f = load(2);
    if (pass == Pass::WholeForm) {
      store(kTypeRecords[tab], 1, v);
      activate(2);
    } else {
      giCurrentTabForm = 2;
      change(kTypeRecords[tab], 1, v);
    }
    return finTab(f, tab);
  }
  // Writes the three copies straight into the globals and sets all four type codes to 0, so that
  // no code from an earlier case remains. It has to come before run(), which sets the code under
  // test.
  void counts(std::int16_t finTypes, std::int16_t shape, std::int16_t method) {
    giRec110Field4 = finTypes;
    giRec110Field5 = shape;
    giRec110Field6 = method;
    for (std::int16_t r : kTypeRecords) store(r, 1, 0);
  }
};

TEST_F(FinRules, TabsOpenByTheNumberOfFinTypesOutsideBasicMode) {
  struct Case {
    std::int16_t finTypes, basic;
    const char* tabs;  // tabs 0 to 3 shown
  };
  // Counts 2 to 4 show that many tabs, while 0, 1 and 5 leave only the first. In basic mode a
  // count of 4 also shows just one.
  for (const Case& c : {Case{0, 0, "1000"}, Case{1, 0, "1000"}, Case{5, 0, "1000"},
                        Case{2, 0, "1100"}, Case{3, 0, "1110"}, Case{4, 0, "1111"},
                        Case{4, 1, "1000"}}) {
    enter(2, c.basic);
    counts(c.finTypes, 0, 2);
    FakeForm& f = load(2);
    activate(2);
    std::string tabs;
    for (std::int16_t t = 0; t < 4; ++t) tabs += f.tabs[static_cast<std::size_t>(t)].shown ? '1' : '0';
    EXPECT_EQ(tabs, c.tabs) << c.finTypes << " basic " << c.basic;
  }
}

TEST_F(FinRules, FinTypeFieldsAgreeInBothPasses) {
  struct Case {
    std::int16_t calc, basic, finTypes, shape, method, tab, v;
    FinTab expected;
    const char* what;
  };
  // Reading the studs row: calculation mode 2, four fin types, tab 1, code 12. "111101100010"
  // means labels 1, 2, 3, 4, 6, 7 and 11 are on, the second string means text boxes 0, 1, 2, 3, 5,
  // 6 and 10, and "111010000" means units labels 0, 1, 2 and 4.
  const Case kCases[] = {
      {2, 0, 1, 0, 2, 0, 8, {"000000000010", "000000000010", "000000000"},
       "only the area factor (one fin type: no last row)"},
      {2, 0, 2, 0, 2, 0, 8, {"100000000010", "100000000010", "000000000"},
       "last row and area factor"},
      {2, 0, 2, 1, 2, 0, 0, {"111100011010", "111100011010", "111001100"},
       "a short code on non-round tubes"},
      {1, 0, 2, 0, 2, 0, 8, {"100000000010", "100000000010", "000000000"},
       "design mode: last row by the count and the area factor on"},
      {2, 0, 4, 0, 2, 1, 12, {"111101100010", "111101100010", "111010000"},
       "studs on tab 1"},
      {2, 0, 4, 0, 2, 1, 15, {"100000000000", "100000000000", "000000000"},
       "from 15 only the last row"},
      {2, 0, 2, 0, 2, 1, 15, {"000000000000", "000000000000", "000000000"},
       "the last type has no last row"},
      {2, 0, 4, 0, 2, 3, 4, {"011110000010", "011110000010", "111100000"},
       "fin type 4 never shows a last row"},
      {2, 0, 4, 0, 2, 0, 15, {"111101100010", "111101100010", "111010000"},
       "chamfered stud: the area factor too"},
      {2, 0, 2, 0, 3, 0, 9, {"111110000010", "111110000010", "111100000"},
       "serrated fin under method 3: its segment width has no field"},
      {3, 0, 4, 0, 3, 1, 8, {"111110000010", "111110000010", "111100000"},
       "serrated fin on tab 1 under method 3"},
  };
  for (const Case& c : kCases) {
    for (Pass pass : {Pass::WholeForm, Pass::ItemChange}) {
      // Mode and counts are set again for each pass, so the second does not start from what the
      // first left behind.
      enter(c.calc, c.basic);
      counts(c.finTypes, c.shape, c.method);
      const FinTab got = run(pass, c.tab, c.v);
      // The spaces on both sides keep " L0 " from matching an entry such as "T0 L10 off".
      for (const std::string& entry : forms[2].log)
        EXPECT_EQ(entry.find(" L0 "), std::string::npos) << "label 0, the type itself, is left";
      const std::string at = std::string(c.what) + (pass == Pass::WholeForm ? " (activation)" : " (change)");
      // Only the first 11 label and text positions and the first 8 units positions are compared
      // with the table; the last position of each string is checked separately below.
      EXPECT_EQ(got.l.substr(0, 11), c.expected.l.substr(0, 11)) << at;
      EXPECT_EQ(got.e.substr(0, 11), c.expected.e.substr(0, 11)) << at;
      EXPECT_EQ(got.u.substr(0, 8), c.expected.u.substr(0, 8)) << at;
      // Three dashes mean that the tab has no label 12, no text box 11 and no units label 8.
      EXPECT_EQ(got.l.substr(11) + got.e.substr(11) + got.u.substr(8), "---")
          << "the segment width has no field of its own";
    }
  }
}

TEST_F(FinRules, InBasicModeTabs1To3KeepTheirFieldsAndRowFiveIsLeftOutForOtherValues) {
  enter(2, 1);
  counts(4, 1, 2);
  FakeForm& f = load(2);
  f.log.clear();
  activate(2);
  // rfind with position 0 is a prefix test: only sets on tab 0 and tab visibility are allowed.
  for (const std::string& entry : f.log) EXPECT_TRUE(entry.rfind("T0", 0) == 0 || entry.rfind("Tab", 0) == 0) << entry;
  f.log.clear();
  giCurrentTabForm = 2;
  change(114, 1, 3);
  EXPECT_TRUE(f.log.empty());

  // Basic mode 2: the family runs, the outline rows do not.
  giBasicMode = 2;
  change(114, 1, 3);
  // Controls start enabled and nothing has touched tab 1 so far, so label 8 being off shows that
  // the pass ran in basic mode 2. The table above has the same label on for shape 1 with code 0 in
  // mode 0.
  EXPECT_FALSE(f.on(1, "L8"));
  EXPECT_TRUE(f.on(1, "L5")) << "a middle code keeps the root diameter";
}

TEST_F(RulesTest, ProcessFormFoulingFieldsAndAirTab) {
  struct Case {
    std::int16_t basic, option;
    bool stream;
    const char* groups;  // first, second, third field group
    bool air;
  };
  // Option 0 leaves the third group on, option 2 the first two and option 5 none. The last row has
  // option 2 in basic mode, where all three groups stay on. The Air tab depends on the stream flag
  // and not on the option.
  for (const Case& c : {Case{0, 0, false, "001", true}, Case{0, 2, false, "110", true},
                        Case{0, 5, false, "000", true}, Case{0, 1, true, "001", false},
                        Case{1, 2, false, "111", true}}) {
    enter(2, c.basic);
    store(240, 1, c.option);
    gbXSideStream = c.stream;
    FakeForm& f = load(4);
    activate(4);
    EXPECT_EQ(giRec240Item1, c.option);
    std::string groups;
    for (int g = 0; g <= 2; ++g) {
      // Group g is label g + 2 with text box g and units label g, so group 0 is L2, E0 and U0. One
      // control that is off is enough to make the group '0'.
      const bool on = f.on(3, "L" + std::to_string(g + 2)) && f.on(3, "E" + std::to_string(g)) &&
                      f.on(3, "U" + std::to_string(g));
      groups += on ? '1' : '0';
    }
    EXPECT_EQ(groups, c.groups) << "option " << c.option << " basic " << c.basic;
    EXPECT_EQ(f.tabs[4].shown, c.air);
  }
}

TEST_F(RulesTest, TheXSideFluidSetsItsCopiesAndTheAirTabOfTheActiveProcessForm) {
  enter(2, 0);
  FakeForm& f = load(4);
  giCurrentTabForm = 4;
  struct Case {
    std::int16_t value, code;
    bool stream;
  };
  // The code is the value minus one, so 3 gives 2 and 0 gives -1, and only value 3 sets the stream
  // flag. Value 3 comes again at the end to show that the Air tab closes after it was reopened.
  for (const Case& c : {Case{3, 2, true}, Case{1, 0, false}, Case{2, 1, false}, Case{0, -1, false},
                        Case{3, 2, true}}) {
    change(250, 1, c.value);
    EXPECT_EQ(giXSideFluidCode, c.code) << c.value;
    EXPECT_EQ(gbXSideStream, c.stream) << c.value;
    EXPECT_EQ(f.tabs[4].shown, !c.stream) << c.value;
  }
}

TEST_F(RulesTest, EveryChangeKeepsTheMenusInStep) {
  struct Case {
    std::int16_t calc, basic, application;
  };
  datamodel::NewItemType other;
  other.iInpRecNum = 105;
  other.iItemNumber = 1;
  for (std::int16_t calc = 1; calc <= 3; ++calc)
    for (std::int16_t basic = 0; basic <= 1; ++basic)
      for (std::int16_t application : {-1, 0, 1}) {
        // The globals are written directly, with no change of their own items, so the entries can
        // only be brought into step by the pass for the unrelated item 105.1.
        giCalcMode = calc;
        giBasicMode = basic;
        giRec20Item1 = application;
        ApplyInputRules(other, datamodel::ItemDataType{});
        const std::string at = std::to_string(calc) + std::to_string(basic) + std::to_string(application);
        // An application of -1 counts like 0 here. Entries 6 and 7 need both a mode of at least 2
        // and no basic mode, while the special menu's entry 4 looks at the calculation mode alone.
        EXPECT_EQ(menus.input(3), application <= 0) << at;
        EXPECT_EQ(menus.input(5), basic != 1) << at;
        EXPECT_EQ(menus.input(6), calc >= 2 && basic != 1) << at;
        EXPECT_EQ(menus.input(7), calc >= 2 && basic != 1) << at;
        EXPECT_EQ(menus.MenuEnabled("Menu_Special_Input_ControlArray", 4), calc >= 2) << at;
      }
  // The basic switch and the application act in the same pass.
  for (std::int16_t calc : {1, 2}) {
    giCalcMode = calc;
    giRec20Item1 = 0;
    change(0, 9, 1);
    EXPECT_FALSE(menus.input(5) || menus.input(6) || menus.input(7));
    menus.calls.clear();
    change(0, 9, 0);
    EXPECT_TRUE(menus.input(5));
    EXPECT_EQ(menus.input(6), calc >= 2);
    change(20, 1, 1);
    EXPECT_FALSE(menus.input(3));
    EXPECT_EQ(giRec20Item1, 1);
    change(20, 1, 0);
    EXPECT_TRUE(menus.input(3));
  }
  change(0, 8, 4);
  EXPECT_EQ(giSimulationOption, 4) << "the START line's run type follows the option";
}

TEST_F(RulesTest, DesignModeForAnotherApplicationShowsItsBoxAndGoesOn) {
  giCalcMode = 1;
  // Any application above 0 also turns entry 3 off, which the check after the box uses to see that
  // the pass went on.
  giRec20Item1 = 2;
  change(0, 5, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "KELD|Design mode is only applicable to Air-cooled Heat Exchangers.\rPlease re-set "
            "values.|0");
  EXPECT_FALSE(menus.input(3)) << "the menu rows after the box run";
  giRec20Item1 = 0;
  change(0, 5, 0);
  // Still one box: application 0 in design mode adds none.
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(RulesTest, TheInletDistributionFormOpensForItsMethodWhenTheWindowIsThere) {
  int shown = 0;
  // Runs before the counting handler is set, so it cannot add to the total.
  change(602, 2, 1);
  fieldRuleWindows().showInpDistribution = [&] { ++shown; };
  change(602, 2, 0);
  change(602, 2, 2);
  change(602, 1, 2);
  EXPECT_EQ(shown, 2);
}

TEST_F(RulesTest, CaseCopiesFollowTheCaseAndTheReset) {
  store(20, 1, 1);
  store(250, 1, 3);
  store(240, 1, 2);
  // The globals are filled here from the stored case: fluid value 3 becomes code 2 and sets the
  // stream flag.
  takeCaseCopies();
  EXPECT_EQ(giRec20Item1, 1);
  EXPECT_EQ(giXSideFluidCode, 2);
  EXPECT_TRUE(gbXSideStream);
  EXPECT_EQ(giRec240Item1, 2);
  sb_ResetInputData();
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(250, 1, 0, 0, v, type);
  // The expected code is read from the new case instead of being fixed here, so the test does not
  // depend on the default fluid.
  EXPECT_EQ(giXSideFluidCode, v.iIntVal() - 1) << "the reset takes the new case's copies";
  EXPECT_FALSE(gbXSideStream);
  EXPECT_EQ(giRec20Item1, 0);
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
