// The item-change triggers of the tube shape (its second block), the
// tube-side fouling option, the fouling correlation's fluid and the
// enhancement: the dimensions of non-round tubes on the Geometry form, the
// fouling fields of the Process form with the box that points to the
// Tubeside Options form, and the fouling option and enhancement fields of
// the Tubeside Options form.

#include "app/fieldrules/rule_support.h"
#include "app/shell/shell_state.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::fieldrules {

namespace {
constexpr std::int16_t kGeometryForm = 1, kProcessForm = 4, kTubesideForm = 5;
}  // namespace

void tubesideTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  // The tube shape, outside design and basic mode: the dimensions of each
  // tube type in use on tab 6, by the same tube rule as the whole-form pass.
  if (is(item, 110, 5) && giCalcMode > 1 && giBasicMode != 1)
    if (TabFormView* form = activeFormIf(kGeometryForm)) tubeDimensionFields(form, false);

  // The fouling option, outside basic mode.
  if (is(item, 240, 1) && giBasicMode != 1) {
    giRec240Item1 = value.iIntVal();
    if (giRec240Item1 > 2)
      platform::messageBox(
          "Please input the appropriate data for the Fouling Option selected, on the Fouling "
          "Options tab of the Tubeside Options input data.",
          kProgramTitle, platform::kMbOk);
    // The form may have gone while the box was shown: it is looked up after.
    if (TabFormView* form = activeFormIf(kProcessForm)) foulingFields(form);
  }

  // The fouling correlation's fluid: the fouling option fields again.
  if (is(item, 241, 1))
    if (TabFormView* form = activeFormIf(kTubesideForm)) foulingOptionFields(form);

  // The enhancement.
  if (is(item, 220, 1))
    if (TabFormView* form = activeFormIf(kTubesideForm)) enhancementFields(form, value.iIntVal());
}

}  // namespace keld::app::fieldrules
