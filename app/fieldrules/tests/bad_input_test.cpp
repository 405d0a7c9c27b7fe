// Values at the ends of their range, forms that are missing or short of
// controls, and a form unloaded while the pass shows its box: the passes set
// nothing outside the containers and show no box but their own.

#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"

namespace keld::app::fieldrules::testing {
namespace {

struct Item {
  std::int16_t record, item, form;
};
const Item kGoverning[] = {{0, 5, 1},   {0, 8, 1},   {0, 9, 1},   {20, 1, 1},  {250, 1, 4},
                           {110, 4, 1}, {110, 5, 1}, {110, 6, 1}, {141, 1, 1}, {141, 4, 1},
                           {142, 1, 1}, {142, 4, 1}, {143, 1, 1}, {143, 4, 1}, {111, 1, 2},
                           {114, 1, 2}, {116, 1, 2}, {118, 1, 2}, {240, 1, 4}, {602, 2, 1}};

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
        for (std::int16_t active : {-1, 0, 1, 2, 4, 99}) {
          enter(calc, 0);
          for (std::int16_t n : {1, 2, 4}) forms[n] = shapes(n, variant, walkedForm(n, calc, 0));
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
          for (std::int16_t n : {-1, 0, 1, 2, 4, 99}) activate(n);
        }
  // The only box of these passes: design mode for another application.
  for (const std::string& box : boxes)
    EXPECT_NE(box.find("Design mode is only applicable"), std::string::npos) << box;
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
