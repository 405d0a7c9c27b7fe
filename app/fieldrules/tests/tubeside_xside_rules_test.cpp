// The Tubeside Options and X-side Performance forms in both passes, the
// fouling option's box and fields on the Process form, the tube dimensions
// on the Geometry form, and the boxes and windows of the fin performance
// data formats.

#include <string>
#include <vector>

#include "app/fieldrules/fin_units_note.h"
#include "app/fieldrules/tests/rules_fixture.h"

namespace keld::app::fieldrules::testing {
namespace {

// The states of controls first to last of a kind on a tab, as 1 and 0.
std::string bits(const FakeForm& f, std::int16_t tab, char kind, int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += f.on(tab, std::string(1, kind) + std::to_string(i)) ? '1' : '0';
  return s;
}

// No entry of the log sets one of these controls.
bool untouched(const FakeForm& f, const std::vector<std::string>& controls) {
  for (const std::string& entry : f.log)
    for (const std::string& c : controls)
      if (entry.find(" " + c + " ") != std::string::npos) return false;
  return true;
}

enum class Pass { WholeForm, ItemChange };
const char* name(Pass p) { return p == Pass::WholeForm ? " (activation)" : " (change)"; }

class FormRules : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    enter(3, 0);
  }
  // Every control of the form off, so that the rows' "on" show.
  static void allOff(FakeForm& f) {
    for (auto& t : f.tabs)
      for (auto& kind : t.enabled) kind.assign(kind.size(), false);
    f.log.clear();
  }
};

TEST_F(FormRules, TheEnhancementFieldsFollowTheEnhancementInBothPasses) {
  struct Case {
    std::int16_t v;
    const char* labels;  // L0 to L13
    const char* texts;   // E0 to E11
    const char* units;   // U0, U1
    const char* combos;  // C0, C1
  };
  // 4 and 5: the enhanced passes for every enhancement, and the intensity
  // for the inserts (mended).
  const Case kCases[] = {
      {0, "10000000000000", "000000000000", "00", "10"},
      {1, "10111100000000", "111100000000", "00", "10"},
      {2, "10001111111100", "001111111100", "00", "10"},
      {3, "10001100000011", "001100000011", "11", "10"},
      {4, "10001100000000", "001100000000", "00", "10"},
      {5, "11001100000000", "001100000000", "00", "11"},
      {6, "10000000000000", "000000000000", "00", "10"},
  };
  for (const Case& c : kCases)
    for (Pass pass : {Pass::WholeForm, Pass::ItemChange}) {
      FakeForm& f = load(5);
      // Label 0 and list 0, the enhancement itself, are on and stay on.
      allOff(f);
      f.tabs[1].enabled[static_cast<std::size_t>(ViewControl::Label)][0] = true;
      f.tabs[1].enabled[static_cast<std::size_t>(ViewControl::Combo)][0] = true;
      if (pass == Pass::WholeForm) {
        store(220, 1, c.v);
        activate(5);
      } else {
        giCurrentTabForm = 5;
        change(220, 1, c.v);
      }
      const std::string at = std::to_string(c.v) + name(pass);
      EXPECT_EQ(bits(f, 1, 'L', 0, 13), c.labels) << at;
      EXPECT_EQ(bits(f, 1, 'E', 0, 11), c.texts) << at;
      EXPECT_EQ(bits(f, 1, 'U', 0, 1), c.units) << at;
      EXPECT_EQ(bits(f, 1, 'C', 0, 1), c.combos) << at;
      if (pass == Pass::ItemChange) {
        EXPECT_TRUE(untouched(f, {"L0", "C0"})) << at;
      }
    }
}

TEST_F(FormRules, TheFoulingOptionFieldsFollowTheStoredOptionInBothPasses) {
  struct Case {
    std::int16_t option;
    const char* labels;  // L0 to L10
    const char* texts;   // E0 to E9
    const char* units;   // U0 to U5
    bool combo;
  };
  const Case kCases[] = {
      {0, "00000000000", "0000000000", "000000", false},
      {2, "00000000000", "0000000000", "000000", false},
      {3, "11000000000", "1000000000", "000000", true},
      {4, "00111111000", "0111111000", "111000", false},
      {7, "00111111000", "0111111000", "111000", false},
      {8, "00000000111", "0000000111", "000111", false},
      {9, "00000000000", "0000000000", "000000", false},
  };
  for (const Case& c : kCases)
    for (Pass pass : {Pass::WholeForm, Pass::ItemChange}) {
      FakeForm& f = load(5);  // every control on
      giRec240Item1 = c.option;
      if (pass == Pass::WholeForm) {
        activate(5);
      } else {
        giCurrentTabForm = 5;
        change(241, 1, 1);
      }
      const std::string at = std::to_string(c.option) + name(pass);
      EXPECT_EQ(bits(f, 2, 'L', 0, 10), c.labels) << at;
      EXPECT_EQ(bits(f, 2, 'E', 0, 9), c.texts) << at;
      EXPECT_EQ(bits(f, 2, 'U', 0, 5), c.units) << at;
      EXPECT_EQ(f.on(2, "C0"), c.combo) << at << ": the fluid goes with its option (mended)";
      EXPECT_TRUE(untouched(f, {"K0"})) << at << ": the tab has no check box";
    }
  // The fluid does not stay on after the option moves from 3 to another.
  FakeForm& f = load(5);
  giRec240Item1 = 3;
  activate(5);
  ASSERT_TRUE(f.on(2, "C0"));
  giRec240Item1 = 9;
  activate(5);
  EXPECT_FALSE(f.on(2, "C0"));
}

TEST_F(FormRules, TheFoulingOptionSetsTheProcessFormsFieldsAfterItsBox) {
  const std::string kBox =
      "KELD|Please input the appropriate data for the Fouling Option selected, on the Fouling "
      "Options tab of the Tubeside Options input data.|0";
  struct Case {
    std::int16_t option;
    const char* groups;  // L2 E0 U0 | L3 E1 U1 | L4 E2 U2
    bool box;
  };
  for (const Case& c : {Case{0, "001", false}, Case{1, "001", false}, Case{2, "110", false},
                        Case{3, "000", true}, Case{8, "000", true}}) {
    FakeForm& f = load(4);
    giCurrentTabForm = 4;
    boxes.clear();
    // The box is shown before the fields change.
    std::string atBox;
    auto prompt = platform::setPrompt([&](const std::string& text, const std::string& title, int flags) {
      boxes.push_back(title + "|" + text + "|" + std::to_string(flags));
      atBox = bits(f, 3, 'L', 2, 4);
      return platform::kIdOk;
    });
    f.log.clear();
    change(240, 1, c.option);
    platform::setPrompt(prompt);
    EXPECT_EQ(giRec240Item1, c.option);
    std::string groups;
    for (int g = 0; g <= 2; ++g)
      groups += f.on(3, "L" + std::to_string(g + 2)) && f.on(3, "E" + std::to_string(g)) &&
                        f.on(3, "U" + std::to_string(g))
                    ? '1'
                    : '0';
    EXPECT_EQ(groups, c.groups) << c.option;
    const std::vector<std::string> expected = c.box ? std::vector<std::string>{kBox} : std::vector<std::string>{};
    EXPECT_EQ(boxes, expected) << c.option;
    if (c.box) {
      EXPECT_EQ(atBox, "111") << "the fields are set after the box";
    }
    EXPECT_TRUE(untouched(f, {"L0", "L1"})) << "the tab's first two items have labels only";
  }
  // In basic mode: no box, no field, the copy kept.
  enter(3, 1);
  FakeForm& f = load(4);
  giCurrentTabForm = 4;
  boxes.clear();
  f.log.clear();
  change(240, 1, 5);
  EXPECT_EQ(giRec240Item1, 8);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(f.log.empty());
}

TEST_F(FormRules, TheTubeShapeSetsTheTubeDimensionsByTheTubeRule) {
  struct Case {
    std::int16_t calc, basic, shape;
    const char* dimensions;  // fields 0 to 11 of tab 6
  };
  for (const Case& c : {Case{3, 0, 1, "111111000000"}, Case{3, 0, 0, "000000000000"},
                        Case{2, 0, 2, "111111000000"}}) {
    enter(c.calc, c.basic);
    FakeForm& f = load(1);
    allOff(f);
    giRec110Field4 = 2;
    giCurrentTabForm = 1;
    change(110, 5, c.shape);
    std::string dims;
    for (int i = 0; i <= 11; ++i)
      dims += f.on(6, "L" + std::to_string(i)) && f.on(6, "E" + std::to_string(i)) &&
                      f.on(6, "U" + std::to_string(i))
                  ? '1'
                  : '0';
    EXPECT_EQ(dims, c.dimensions) << "shape " << c.shape;
  }
  // Neither block switches a field in design or basic mode.
  for (std::int16_t basic : {0, 1}) {
    enter(basic == 1 ? 3 : 1, basic);
    FakeForm& f = load(1);
    giCurrentTabForm = 1;
    change(110, 5, 1);
    EXPECT_TRUE(f.log.empty()) << "basic " << basic;
  }
}

// ---- the X-side Performance form ----

struct FinTab {
  std::string l, e;  // L1 to L12, E0 to E11
};
FinTab finTab(const FakeForm& f, std::int16_t tab) { return {bits(f, tab, 'L', 1, 12), bits(f, tab, 'E', 0, 11)}; }

constexpr std::int16_t kFormatRecords[4][2] = {{250, 3}, {250, 5}, {258, 1}, {258, 3}};

TEST_F(FormRules, TheFinDataTabsFollowTheNumberOfFinTypes) {
  for (std::int16_t count : {0, 1, 2, 3, 4, 5}) {
    FakeForm& f = load(6);
    giRec110Field4 = count;
    activate(6);
    std::string shown;
    for (std::size_t t = 1; t <= 4; ++t) shown += f.tabs[t].shown ? '1' : '0';
    const char* expected = count == 2 ? "1100" : count == 3 ? "1110" : count == 4 ? "1111" : "1000";
    EXPECT_EQ(shown, expected) << count;
  }
}

TEST_F(FormRules, EachFinDataSetFollowsItsFormatInBothPasses) {
  // From every control off: the result of the format. L1 and E0 (the
  // databank entry) only the activation opens, for format 1; the scaling
  // factor L12, E11 is on for every format (mended).
  struct Case {
    std::int16_t format;
    FinTab activation, change;
  };
  const Case kCases[] = {
      {0, {"000000000001", "000000000001"}, {"000000000001", "000000000001"}},
      {1, {"100000000001", "100000000001"}, {"000000000001", "000000000001"}},
      {2, {"011111100001", "011111100001"}, {"011111100001", "011111100001"}},
      {8, {"011111100001", "011111100001"}, {"011111100001", "011111100001"}},
      {9, {"000000011111", "000000011111"}, {"000000011111", "000000011111"}},
      {15, {"000000011111", "000000011111"}, {"000000011111", "000000011111"}},
      {-1, {"000000000001", "000000000001"}, {"000000000001", "000000000001"}},
  };
  for (const Case& c : kCases)
    for (std::int16_t member = 0; member < 4; ++member)
      for (Pass pass : {Pass::WholeForm, Pass::ItemChange}) {
        FakeForm& f = load(6);
        allOff(f);
        const auto tab = static_cast<std::int16_t>(member + 1);
        if (pass == Pass::WholeForm) {
          store(kFormatRecords[member][0], kFormatRecords[member][1], c.format);
          activate(6);
        } else {
          giCurrentTabForm = 6;
          change(kFormatRecords[member][0], kFormatRecords[member][1], c.format);
        }
        const FinTab& expected = pass == Pass::WholeForm ? c.activation : c.change;
        const FinTab got = finTab(f, tab);
        const std::string at = "set " + std::to_string(tab) + " format " + std::to_string(c.format) + name(pass);
        EXPECT_EQ(got.l, expected.l) << at;
        EXPECT_EQ(got.e, expected.e) << at;
        if (pass == Pass::ItemChange) {
          EXPECT_TRUE(untouched(f, {"L0", "L1", "E0"})) << at;
          EXPECT_EQ(giXsdbSource, tab) << at;
        }
      }
}

TEST_F(FormRules, TheActivationSetsEverySetByItsOwnFormatAndTheDesignTargetsByTheOption) {
  FakeForm& f = load(6);
  giRec110Field4 = 1;  // tabs 2 to 4 hidden: their fields are set all the same
  store(250, 3, 1);
  store(250, 5, 9);
  store(258, 1, 2);
  store(258, 3, 0);
  allOff(f);
  activate(6);
  EXPECT_EQ(finTab(f, 1).l, "100000000001");
  EXPECT_EQ(finTab(f, 2).l, "000000011111");
  EXPECT_EQ(finTab(f, 3).l, "011111100001");
  EXPECT_EQ(finTab(f, 4).l, "000000000001");
  EXPECT_FALSE(f.tabs[2].shown);

  // The required face velocity for option 7, the bundle pressure drop for
  // 8, neither for any other option (mended).
  struct Case {
    std::int16_t option;
    const char* targets;  // L0 E0 U0 L1 E1 U1
  };
  for (const Case& c : {Case{7, "111000"}, Case{8, "000111"}, Case{0, "000000"}, Case{1, "000000"},
                        Case{6, "000000"}, Case{7, "111000"}, Case{2, "000000"}}) {
    giSimulationOption = c.option;
    activate(6);
    std::string targets;
    for (const char* control : {"L0", "E0", "U0", "L1", "E1", "U1"}) targets += f.on(5, control) ? '1' : '0';
    EXPECT_EQ(targets, c.targets) << c.option;
  }
}

TEST_F(FormRules, TheFormatsBringTheUnitsNoteAndTheDatabankWindow) {
  int opened = 0;
  std::int16_t sourceWhenOpened = 0;
  xsidedb::setXsideDatabankOpener([&] {
    ++opened;
    sourceWhenOpened = giXsdbSource;
  });
  const std::string note = composeFinDataUnitsNote(0, gsSquareSign);
  const char* kTitles[] = {"1st. Fin Performance Data - Format of Input Data",
                           "2nd. Fin Performance Data - Format of Input Data",
                           "3rd. Fin Performance Data - Format of Input Data",
                           "4th. Fin Performance Data - Format of Input Data"};
  for (std::int16_t member = 0; member < 4; ++member)
    for (std::int16_t format : {0, 1, 2, 3, 8, 9, 10, -1}) {
      FakeForm& f = load(6);
      giCurrentTabForm = 6;
      const auto tab = static_cast<std::int16_t>(member + 1);
      boxes.clear();
      opened = 0;
      std::string atBox;
      auto prompt = platform::setPrompt([&](const std::string& text, const std::string& title, int flags) {
        boxes.push_back(title + "|" + text + "|" + std::to_string(flags));
        atBox = finTab(f, tab).l.substr(1) + finTab(f, tab).e.substr(1);
        return platform::kIdOk;
      });
      change(kFormatRecords[member][0], kFormatRecords[member][1], format);
      platform::setPrompt(prompt);
      const std::string at = "set " + std::to_string(tab) + " format " + std::to_string(format);
      if (format == 2 || format == 9) {
        EXPECT_EQ(boxes, std::vector<std::string>{std::string(kTitles[member]) + "|" + note + "|0"}) << at;
        EXPECT_EQ(atBox, std::string(22, '0')) << at << ": every data field off while the note shows";
      } else {
        EXPECT_TRUE(boxes.empty()) << at;
      }
      EXPECT_EQ(opened, format == 1 ? 1 : 0) << at;
      EXPECT_EQ(giXsdbSource, tab) << at;
      EXPECT_TRUE(f.on(tab, "L0") && f.on(tab, "L1") && f.on(tab, "E0")) << at;
    }
  // The last set named is the one the window fills.
  change(258, 1, 3);
  EXPECT_EQ(giXsdbSource, 3);
  opened = 0;
  change(250, 5, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(sourceWhenOpened, 2);

  // On another form: no field there, the set and the window all the same.
  FakeForm& other = load(5);
  FakeForm& six = load(6);
  giCurrentTabForm = 5;
  other.log.clear();
  six.log.clear();
  opened = 0;
  change(258, 3, 1);
  EXPECT_TRUE(other.log.empty());
  EXPECT_TRUE(six.log.empty());
  EXPECT_EQ(giXsdbSource, 4);
  EXPECT_EQ(opened, 1);
}

TEST_F(FormRules, WithoutTheDatabankWindowTheFormatSaysItIsNotInThisBuild) {
  giCurrentTabForm = 6;
  load(6);
  change(250, 3, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"KELD|The X-side user databank window is not in this build.|64"});
  EXPECT_EQ(giXsdbSource, 1);
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
