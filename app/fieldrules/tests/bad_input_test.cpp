// Values at the ends of their range, forms that are missing or short of
// controls, and a form unloaded while the pass shows its box: the passes set
// nothing outside the containers and show no box but their own.

#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"
#include "app/inputaccess/inputmgr.h"

namespace keld::app::fieldrules::testing {
namespace {

struct Item {
  std::int16_t record, item, form;
};
const Item kGoverning[] = {{0, 5, 1},   {0, 8, 1},   {0, 9, 1},   {20, 1, 1},  {250, 1, 4},
                           {110, 4, 1}, {110, 5, 1}, {110, 6, 1}, {141, 1, 1}, {141, 4, 1},
                           {142, 1, 1}, {142, 4, 1}, {143, 1, 1}, {143, 4, 1}, {111, 1, 2},
                           {114, 1, 2}, {116, 1, 2}, {118, 1, 2}, {240, 1, 4}, {602, 2, 1},
                           {241, 1, 5}, {220, 1, 5}, {250, 3, 6}, {250, 5, 6}, {258, 1, 6},
                           {258, 3, 6}, {105, 5, 1}, {710, 1, 6}};

// The boxes the passes show: their own, the bundle check's and the notices
// of the windows not in this build.
bool passBox(const std::string& box) {
  for (const char* own :
       {"Design mode is only applicable", "Please input the appropriate data for the Fouling",
        "Fin Performance Data - Format of Input Data|Please note that", "ERROR|Invalid Input - ",
        "Wrong Input|Invalid number of Tubes", "Invalid Input|You cannot display more than",
        "|The X-side user databank window is not in this build.",
        "|The tube-pass layout window is not in this build."})
    if (box.find(own) != std::string::npos) return true;
  return false;
}

TEST_F(RulesTest, ExtremeValuesAndOddFormsSetNothingOutsideAContainer) {
  const std::int16_t kValues[] = {-32768, -1, 32767};
  // Full forms, forms without containers, and forms of one control a kind.
  auto shapes = [](std::int16_t n, int variant, FakeForm walked) {
    if (variant == 0) return walked;
    if (variant == 1) return FakeForm(n, {});
    return FakeForm(n, std::vector<std::array<std::int16_t, 5>>(7, {1, 1, 1, 1, 1}));
  };
  for (std::int16_t calc : {1, 3})
    for (int variant = 0; variant < 3; ++variant)
      for (std::int16_t v : kValues)
        for (std::int16_t active : {-1, 0, 1, 2, 4, 5, 6, 99}) {
          enter(calc, 0);
          for (std::int16_t n : {1, 2, 4, 5, 6}) forms[n] = shapes(n, variant, walkedForm(n, calc, 0));
          giCurrentTabForm = active;
          // The data set holds only the entries of a list; the pass is
          // handed any value.
          for (const Item& i : kGoverning) {
            const auto d = fn_objItems()->IndexOf(i.record, i.item);
            if (d >= 0 && fn_objItems()->Item(d)->iDataType == 3) {
              datamodel::NewItemType item;
              item.iInpRecNum = i.record;
              item.iItemNumber = i.item;
              datamodel::ItemDataType value;
              value.iIntVal(v);
              ApplyInputRules(item, value);
            } else {
              change(i.record, i.item, v);
            }
          }
          // The whole-form passes over the values stored, also for forms
          // that are not there.
          for (std::int16_t n : {-1, 0, 1, 2, 4, 5, 6, 99}) activate(n);
          // The copies the Tubeside Options and X-side Performance rules
          // read, at the ends of their range.
          for (std::int16_t copy : {v, std::int16_t{-1}}) {
            giRec240Item1 = copy;
            giSimulationOption = copy;
            giRec110Field4 = copy;
            activate(5);
            activate(6);
          }
        }
  for (const std::string& box : boxes) EXPECT_TRUE(passBox(box)) << box;
}

TEST_F(RulesTest, AUnitSetOutsideTheTablesGivesTheNotesFirstParagraphAlone) {
  enter(3, 0);
  load(6);
  giCurrentTabForm = 6;
  for (std::int16_t code : {3, -2, 32767, -32768}) {
    datamodel::ItemDataType units;
    std::int16_t type = 0;
    sb_getInputValue(201, 2, 1, 0, units, type);
    units.iIntVal(code);
    sb_PutInputValue(201, 2, 1, 0, units, type);
    boxes.clear();
    change(250, 3, 9);
    ASSERT_EQ(boxes.size(), 1u) << code;
    EXPECT_EQ(boxes[0].find("\r"), std::string::npos) << code << ": " << boxes[0];
    const std::string end = "please enter the converted values manually.|0";
    EXPECT_EQ(boxes[0].substr(boxes[0].size() - end.size()), end) << code;
  }
}

TEST_F(RulesTest, WithNeitherWindowInstalledThePassEndsNormally) {
  enter(3, 0);
  FakeForm& f = load(6);
  giCurrentTabForm = 6;
  change(602, 2, 3);
  change(250, 3, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"KELD|The X-side user databank window is not in this build.|64"})
      << "no window is shown; the databank's absence is said";
  EXPECT_EQ(giXsdbSource, 1);
  EXPECT_TRUE(f.on(1, "L12")) << "the fields were set before";
}

TEST_F(RulesTest, AFormUnloadedWhileTheBoxIsShownIsNotTouched) {
  enter(1, 0);
  load(1);
  giCurrentTabForm = 1;
  giRec20Item1 = 1;
  auto prompt = platform::setPrompt([this](const std::string&, const std::string&, int) {
    forms.erase(1);
    return platform::kIdOk;
  });
  change(0, 5, 0);
  platform::setPrompt(prompt);
  EXPECT_TRUE(forms.empty());
  EXPECT_FALSE(menus.input(3));
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
