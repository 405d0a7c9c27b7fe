// The Geometry form: its whole-form rules, the triggers of the number of fin
// types, the tube shape and the X-side method, and the material switches.

#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"

namespace keld::app::fieldrules::testing {
namespace {

// "1" when label, text box and units label of field i are all on, "0" when
// all off, "m" for a mixture.
std::string field(const FakeForm& f, std::int16_t tab, int i) {
  const std::string n = std::to_string(i);
  const bool l = f.on(tab, "L" + n), e = f.on(tab, "E" + n), u = f.on(tab, "U" + n);
  return l && e && u ? "1" : !l && !e && !u ? "0" : "m";
}
// Both ends are included: fields(f, 2, 2, 9) gives eight characters, the first of them for field
// 2.
std::string fields(const FakeForm& f, std::int16_t tab, int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += field(f, tab, i);
  return s;
}
// Pairs 2 to 4 on tab 4 are a label and a combo without a units label, so field() does not fit
// them. "110" means pairs 2 and 3 are on and pair 4 is off.
std::string materials(const FakeForm& f) {
  std::string s;
  for (int k = 2; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    const bool l = f.on(4, "L" + n), c = f.on(4, "C" + n);
    s += l && c ? "1" : !l && !c ? "0" : "m";
  }
  return s;
}

class GeometryRules : public RulesTest {
 protected:
  // Stores a full starting case: the count, the shape, method 2 and every material switch at 0. It
  // writes to the case alone, so an activation or a change has to follow before the form shows it.
  void caseOf(std::int16_t finTypes, std::int16_t shape) {
    store(110, 4, finTypes);
    store(110, 5, shape);
    store(110, 6, 2);
    for (auto [r, i] : {std::pair{141, 1}, {141, 4}, {142, 1}, {142, 4}, {143, 1}, {143, 4}})
      store(static_cast<std::int16_t>(r), static_cast<std::int16_t>(i), 0);
    // The property values are set to zero because a field that holds a value stays on whatever its
    // switch says, which would upset the expected strings.
    for (auto [r, i] : {std::pair{141, 2}, {141, 3}, {141, 5}, {141, 6}, {142, 2}, {142, 3},
                        {143, 2}, {143, 3}, {143, 5}, {143, 6}, {142, 5}})
      store(static_cast<std::int16_t>(r), static_cast<std::int16_t>(i), 0, 0.f);
  }
};

TEST_F(GeometryRules, WholeFormTubeFieldsFollowTheCountAndTheShape) {
  struct Case {
    std::int16_t count, shape;
    std::int16_t copy;
    const char* tubes;       // T2 fields 2 to 9
    const char* materials;   // T4 L,C 2 to 4
    const char* dimensions;  // T6 fields 0 to 11
  };
  // A count of 0 is copied as 1, while 7 is kept as 7 and shows the fields of 4. Each further type
  // adds two tube fields, so 3 gives "11111100", but any shape other than 0 leaves only fields 2
  // and 3. Shape 1 with one type turns on dimensions 0, 2 and 4; with three types it turns on 0 to
  // 6, 8 and 10. The materials follow the count alone.
  const Case kCases[] = {
      {0, 0, 1, "11000000", "000", "000000000000"},
      {0, 1, 1, "11000000", "000", "101010000000"},
      {4, 0, 4, "11111111", "111", "000000000000"},
      {4, 2, 4, "11000000", "111", "111111111111"},
      {3, 0, 3, "11111100", "110", "000000000000"},
      {3, 1, 3, "11000000", "110", "111111101010"},
      {2, 0, 2, "11110000", "100", "000000000000"},
      {7, 0, 7, "11111111", "111", "000000000000"},
  };
  for (const Case& c : kCases) {
    enter(2, 0);
    caseOf(c.count, c.shape);
    FakeForm& f = load(1);
    // Tabs start out shown, so tab 0 is hidden first to prove that the activation shows it.
    f.tabs[0].shown = false;
    activate(1);
    const std::string at = "count " + std::to_string(c.count) + " shape " + std::to_string(c.shape);
    EXPECT_EQ(giRec110Field4, c.copy) << at;
    EXPECT_EQ(giRec110Field5, c.shape) << at;
    EXPECT_TRUE(f.tabs[0].shown) << at;
    EXPECT_EQ(fields(f, 2, 2, 9), c.tubes) << at;
    EXPECT_EQ(materials(f), c.materials) << at;
    EXPECT_EQ(fields(f, 6, 0, 11), c.dimensions) << at;
  }
}

TEST_F(GeometryRules, InDesignAndBasicModeTheCopiesAreStoredAndNoFieldChanges) {
  // The bundle tab is shown in design mode too: the engine needs its rows.
  for (auto [calc, basic] : {std::pair<std::int16_t, std::int16_t>{1, 0}, {2, 1}}) {
    enter(calc, basic);
    caseOf(0, 2);
    // Replaces the method 2 that caseOf stored, so that the copy checked below differs from the
    // usual one.
    store(110, 6, 3);
    FakeForm& f = load(1);
    f.tabs[0].shown = false;
    activate(1);
    // The whole log is compared, so a single control set would fail the test, even one that left
    // the state as it was.
    EXPECT_EQ(f.log, std::vector<std::string>{"Tab 0 on"}) << calc << basic;
    EXPECT_EQ(giRec110Field4, 1);
    EXPECT_EQ(giRec110Field5, 2);
    EXPECT_EQ(giRec110Field6, 3);
  }
}

TEST_F(GeometryRules, MaterialPropertyFieldsFollowTheirSwitchUnlessTheyHoldAValue) {
  enter(2, 0);
  caseOf(4, 0);
  store(143, 4, 1);
  FakeForm& f = load(1);
  activate(1);
  // Switch 143.4 is 1 and keeps fields 8 and 9 on; switch 143.1 is 0 and turns 6 and 7 off.
  EXPECT_EQ(fields(f, 5, 6, 9), "0011");
  // A given density is used whatever the material: its field stays on.
  store(143, 2, 0, 0.5f);
  activate(1);
  EXPECT_EQ(fields(f, 5, 6, 9), "1011");

  // The tube material switched from the user's own: text box 1 keeps its state.
  for (std::int16_t v : {0, 2}) {
    // The switch goes back to 1 and the form is activated before each value, so that both fields
    // are on and the next activation has something to turn off.
    store(141, 1, 1);
    activate(1);
    EXPECT_EQ(fields(f, 5, 0, 1), "11");
    store(141, 1, v);
    activate(1);
    EXPECT_EQ(field(f, 5, 0), "0") << v;
    EXPECT_FALSE(f.on(5, "L1"));
    EXPECT_FALSE(f.on(5, "U1"));
    EXPECT_TRUE(f.on(5, "E1")) << v;
  }
}

TEST_F(GeometryRules, NumberOfFinTypesAndShapeSwitchTheTubeFieldsAtOnce) {
  enter(3, 0);
  caseOf(1, 0);
  FakeForm& f = load(1);
  activate(1);
  change(110, 4, 0);
  EXPECT_EQ(giRec110Field4, 1);
  EXPECT_EQ(fields(f, 2, 2, 9), "11000000");
  change(110, 4, 7);
  EXPECT_EQ(giRec110Field4, 7) << "acts as 4 and keeps 7";
  EXPECT_EQ(fields(f, 2, 2, 9), "11111111");
  EXPECT_EQ(materials(f), "111");
  change(110, 5, 2);
  EXPECT_EQ(giRec110Field5, 2);
  EXPECT_EQ(fields(f, 2, 2, 9), "11000000") << "type 1's diameters stay on for every shape";
  EXPECT_EQ(fields(f, 6, 0, 11), "111111111111");
  // Shape 2 is still in force while the count drops to 3. The change to shape 0 must therefore
  // find the new count in the stored copy to give six fields.
  change(110, 4, 3);
  change(110, 5, 0);
  EXPECT_EQ(fields(f, 2, 2, 9), "11111100") << "on again by the count";
  EXPECT_EQ(fields(f, 6, 0, 11), "000000000000");

  // Design and basic mode: the copy is stored, the fields are left.
  for (auto [calc, basic] : {std::pair<std::int16_t, std::int16_t>{1, 0}, {3, 1}}) {
    giCalcMode = calc;
    giBasicMode = basic;
    f.log.clear();
    change(110, 4, 2);
    change(110, 6, 1);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(giRec110Field4, 2);
    EXPECT_EQ(giRec110Field6, 1) << "the X-side method in design mode";
    // Moves the copy away from 2, so the next round's check cannot pass on the value left by this
    // one.
    change(110, 4, 3);
  }
}

TEST_F(GeometryRules, MaterialSwitchesSwitchTheirFieldPairs) {
  struct Member {
    std::int16_t record, item;
    int a, b;
  };
  // Each row names a switch and the fields on tab 5 that it governs; -1 means there is no second
  // field, as for 142.4 with field 10 alone.
  const Member kMembers[] = {{142, 4, 10, -1}, {143, 4, 8, 9}, {143, 1, 6, 7},
                             {142, 1, 4, 5},   {141, 4, 2, 3}, {141, 1, 0, 1}};
  enter(2, 0);
  caseOf(4, 0);
  FakeForm& f = load(1);
  activate(1);
  for (const Member& m : kMembers) {
    const std::string at = std::to_string(m.record) + "." + std::to_string(m.item);
    auto pair = [&] { return field(f, 5, m.a) + (m.b < 0 ? "" : field(f, 5, m.b)); };
    const std::string on = m.b < 0 ? "1" : "11";
    change(m.record, m.item, 1);
    EXPECT_EQ(pair(), on) << at;
    for (std::int16_t v : {0, 2}) {
      // Turned on again before each value and the log cleared afterwards, so the log holds only
      // what turning off does.
      change(m.record, m.item, 1);
      f.log.clear();
      change(m.record, m.item, v);
      if (m.a == 0) {
        EXPECT_EQ(f.log, (std::vector<std::string>{"T5 L0 off", "T5 E0 off", "T5 U0 off",
                                                   "T5 L1 off", "T5 U1 off"}))
            << "text box 1 kept";
      } else {
        EXPECT_EQ(pair(), m.b < 0 ? "0" : "00") << at << " := " << v;
        // A field makes three entries, for its label, text box and units label, so a pair makes
        // six.
        EXPECT_EQ(f.log.size(), m.b < 0 ? 3u : 6u) << "no other field changes";
      }
    }
  }
  // A field that holds a value stays on.
  store(143, 5, 0, 2.5f);
  change(143, 4, 0);
  // Field 8 holds the 2.5 just stored and stays on; field 9 holds zero and goes off with the
  // switch.
  EXPECT_EQ(fields(f, 5, 8, 9), "10");
  // Design and basic mode, items 2 and 3: nothing.
  for (auto [calc, basic] : {std::pair<std::int16_t, std::int16_t>{1, 0}, {2, 1}}) {
    giCalcMode = calc;
    giBasicMode = basic;
    f.log.clear();
    change(141, 1, 1);
    EXPECT_TRUE(f.log.empty());
  }
  giCalcMode = 2;
  giBasicMode = 0;
  f.log.clear();
  change(141, 2, 1);
  change(143, 3, 0);
  EXPECT_TRUE(f.log.empty());
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
