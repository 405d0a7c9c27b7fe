// The two passes agree: after any sequence of stores of the governing items
// on their form, activating that form again changes no field that both
// passes govern.

#include <random>
#include <string>
#include <vector>

#include "app/fieldrules/tests/rules_fixture.h"

namespace keld::app::fieldrules::testing {
namespace {

struct Governing {
  std::int16_t record, item, low, high;
};

// The items stored on each form, with the values the tables use.
const std::vector<Governing> kGeometryItems = {
    {110, 4, 0, 5}, {110, 5, 0, 3}, {110, 6, 0, 3}, {141, 1, 0, 2}, {141, 4, 0, 2},
    {142, 1, 0, 2}, {142, 4, 0, 2}, {143, 1, 0, 2}, {143, 4, 0, 2}};
const std::vector<Governing> kFinItems = {
    {111, 1, 0, 16}, {114, 1, 0, 16}, {116, 1, 0, 16}, {118, 1, 0, 16}};
// The fouling option's own trigger comes with the Tubeside Options rules;
// the X-side fluid decides the Air tab.
const std::vector<Governing> kProcessItems = {{250, 1, 0, 3}};

std::vector<std::string> differences(const std::vector<std::string>& a,
                                     const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out.push_back(a[i] + " -> " + b[i]);
  return out;
}

TEST_F(RulesTest, ReactivatingAFormAfterItsStoresChangesNoField) {
  struct Form {
    std::int16_t number;
    const std::vector<Governing>* items;
  };
  std::mt19937 random(5417);
  for (const Form& form : {Form{1, &kGeometryItems}, Form{2, &kFinItems}, Form{4, &kProcessItems}}) {
    for (std::int16_t calc = 1; calc <= 3; ++calc) {
      for (std::int16_t basic = 0; basic <= 1; ++basic) {
        enter(calc, basic);
        FakeForm& f = load(form.number);
        activate(form.number);
        for (int step = 0; step < 600; ++step) {
          // Now and then the Geometry form's counts change while this form
          // is elsewhere; the activation brings it into line.
          if (form.number != 1 && step % 50 == 0) {
            giCurrentTabForm = 1;
            for (const Governing& g : {kGeometryItems[0], kGeometryItems[1], kGeometryItems[2]})
              change(g.record, g.item,
                     std::uniform_int_distribution<int>(g.low, g.high)(random));
            activate(form.number);
          }
          const auto& items = *form.items;
          const Governing& g =
              items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
          const auto v = static_cast<std::int16_t>(std::uniform_int_distribution<int>(g.low, g.high)(random));
          giCurrentTabForm = form.number;
          change(g.record, g.item, v);
          const auto afterChange = f.snapshot();
          activate(form.number);
          const auto afterActivation = f.snapshot();
          ASSERT_EQ(differences(afterChange, afterActivation), std::vector<std::string>{})
              << "form " << form.number << " mode " << calc << " basic " << basic << " step "
              << step << ": (" << g.record << ", " << g.item << ") := " << v;
        }
      }
    }
  }
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
