// The whole-form rules of the Process form (tabbed form 4): the tube-side
// fouling fields of tab 3 by the fouling option, and the Air tab.

#include "app/fieldrules/rule_support.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {
constexpr std::int16_t kFoulingTab = 3, kAirTab = 4;
}  // namespace

void foulingFields(TabFormView* form) {
  if (giBasicMode == 1) return;
  const Container fouling{form, kFoulingTab};
  // The first two items of the tab have labels only: field group g has
  // label g + 2 and text box and units label g.
  auto group = [&](std::int16_t g, bool state) {
    setDirect(fouling, ViewControl::Label, static_cast<std::int16_t>(g + 2), state);
    setDirect(fouling, ViewControl::Text, g, state);
    setDirect(fouling, ViewControl::Unit, g, state);
  };
  // 2.1. All three off.
  for (std::int16_t g = 0; g <= 2; ++g)
    group(g, false);
  if (giRec240Item1 <= 1) {
    // 2.2. The fouling resistance.
    group(2, true);
  } else if (giRec240Item1 == 2) {
    // 2.3. The fouling layer's conductivity and thickness.
    group(0, true);
    group(1, true);
  }
}

void airTab(TabFormView* form) { setTab(form, kAirTab, !gbXSideStream); }

void processFormRules(TabFormView* form) {
  // 1. The copy of the fouling option, in every mode.
  giRec240Item1 = inputInt(240, 1);
  // 2. The fouling fields outside basic mode.
  foulingFields(form);
  // 3. The Air tab unless the X side is a process stream.
  airTab(form);
}

}  // namespace keld::app::fieldrules
