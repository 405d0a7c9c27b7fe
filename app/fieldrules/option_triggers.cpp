// The item-change pass's prologue and the option and geometry triggers: the
// Input menu, the toolbar and the special input entry follow basic mode, the
// calculation mode and the application on every call; the option items keep
// their copies; the number of fin types and the tube shape switch the tube
// fields of the Geometry form.

#include "app/fieldrules/rule_support.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/util/case_shape.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::fieldrules {

namespace {
constexpr std::int16_t kGeometryForm = 1, kProcessForm = 4;
}  // namespace

void optionTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  // 1. The basic-mode switch.
  if (is(item, 0, 9)) giBasicMode = value.iIntVal();
  // 2. The Tubeside Options, X-side Performance and Fin Performance forms
  // are not offered in basic mode.
  {
    const bool on = giBasicMode != 1;
    for (std::int16_t k = 5; k <= 7; ++k) {
      menuInput(k, on);
      toolbarInput(k, on);
    }
  }
  // 3. The application.
  if (is(item, 20, 1)) giRec20Item1 = value.iIntVal();
  // 4. Design mode chosen for an application other than the air cooler.
  if (is(item, 0, 5) && giCalcMode < 2 && giRec20Item1 > 0)
    platform::messageBox(
        "Design mode is only applicable to Air-cooled Heat Exchangers.\rPlease re-set values.",
        kProgramTitle, platform::kMbOk);
  // 5. The simulation option, which the START line's run type follows.
  if (is(item, 0, 8)) giSimulationOption = value.iIntVal();
  // 6. Forms 6 and 7 apply outside design and basic mode.
  {
    const bool on = giCalcMode >= 2 && giBasicMode != 1;
    menuInput(6, on);
    toolbarInput(6, on);
    menuInput(7, on);
    toolbarInput(7, on);
  }
  // 7. Special input entry 4 outside design mode.
  specialInputMenu(4, giCalcMode >= 2);
  // 8. The X-side fluid; the Process form's Air tab follows at once when
  // that form is the active one.
  if (is(item, 250, 1)) {
    giXSideFluidCode = static_cast<std::int16_t>(value.iIntVal() - 1);
    gbXSideStream = giXSideFluidCode == 2;
    if (TabFormView* form = activeFormIf(kProcessForm)) airTab(form);
  }
  // 9. The Fans form applies to the air cooler only.
  {
    const bool on = giRec20Item1 <= 0;
    menuInput(3, on);
    toolbarInput(3, on);
  }
  // 10 and 11. The number of fin types (0 kept as 1) and the tube shape;
  // the copies are stored in every mode, which the deck writer and the Fins
  // form read, and the tube fields follow outside design and basic mode.
  const bool finTypes = is(item, 110, 4), shape = is(item, 110, 5);
  if (finTypes) giRec110Field4 = value.iIntVal() != 0 ? value.iIntVal() : std::int16_t{1};
  if (shape) giRec110Field5 = value.iIntVal();
  // The dimensions of tab 6 follow the shape in the later record-110 block.
  if ((finTypes || shape) && giCalcMode > 1 && giBasicMode != 1) {
    if (TabFormView* form = activeFormIf(kGeometryForm)) {
      if (finTypes)
        tubeTypeFields(form, false);
      else
        tubeDiameterFields(form, false);
    }
  }
  // 12. The X-side correlation method.
  if (is(item, 110, 6)) giRec110Field6 = value.iIntVal();
}

}  // namespace keld::app::fieldrules
