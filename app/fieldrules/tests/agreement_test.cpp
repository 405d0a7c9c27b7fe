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
// The X-side fluid decides the Air tab, the fouling option the fouling
// fields.
const std::vector<Governing> kProcessItems = {{250, 1, 0, 3}, {240, 1, 0, 9}};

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

// The Tubeside Options and X-side Performance forms, in the checking and a
// simulation mode. The fouling option and the simulation option are stored
// on other forms; the activation that follows brings the form into line.
// Only the activation opens the databank entry's fields (labels 1, text
// boxes 0 of the fin data tabs) and sets the design targets (tab 5).
TEST_F(RulesTest, ReactivatingTheTubesideAndXSideFormsAfterTheirStoresChangesNoField) {
  struct Form {
    std::int16_t number;
    std::vector<Governing> items, elsewhere;
  };
  const Form kForms[] = {
      {5, {{220, 1, 0, 6}, {241, 1, 0, 2}}, {{240, 1, 0, 9}}},
      {6, {{250, 3, -1, 16}, {250, 5, -1, 16}, {258, 1, -1, 16}, {258, 3, -1, 16}},
       {{0, 8, 0, 8}, {110, 4, 0, 5}}},
  };
  auto governedByBoth = [](std::int16_t form, const std::vector<std::string>& snapshot) {
    std::vector<std::string> out;
    for (const std::string& s : snapshot) {
      if (form == 6 && (s.rfind("T5 ", 0) == 0 || s.find(" L1 ") != std::string::npos ||
                        s.find(" E0 ") != std::string::npos))
        continue;
      out.push_back(s);
    }
    return out;
  };
  for (const Form& form : kForms)
    for (std::int16_t calc : {2, 3}) {
      std::mt19937 random(static_cast<unsigned>(7919 * form.number + calc));
      enter(calc, 0);
      FakeForm& f = load(form.number);
      activate(form.number);
      auto pick = [&](const std::vector<Governing>& items, std::int16_t& v) -> const Governing& {
        const Governing& g = items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
        v = static_cast<std::int16_t>(std::uniform_int_distribution<int>(g.low, g.high)(random));
        return g;
      };
      for (int step = 0; step < 600; ++step) {
        std::int16_t v = 0;
        if (step % 7 == 0) {
          const Governing& g = pick(form.elsewhere, v);
          giCurrentTabForm = g.record == 240 ? 4 : g.record == 110 ? 1 : 0;
          change(g.record, g.item, v);
          activate(form.number);
        }
        const Governing& g = pick(form.items, v);
        giCurrentTabForm = form.number;
        change(g.record, g.item, v);
        const auto afterChange = governedByBoth(form.number, f.snapshot());
        activate(form.number);
        const auto afterActivation = governedByBoth(form.number, f.snapshot());
        ASSERT_EQ(differences(afterChange, afterActivation), std::vector<std::string>{})
            << "form " << form.number << " mode " << calc << " step " << step << ": ("
            << g.record << ", " << g.item << ") := " << v;
      }
    }
}

}  // namespace
}  // namespace keld::app::fieldrules::testing
