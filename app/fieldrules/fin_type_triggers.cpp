// The item-change triggers of the fin type codes of records 111, 114, 116
// and 118: the fields of that fin type's tab of the Fins form follow at once.

#include "app/fieldrules/rule_support.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

void finTypeTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  constexpr std::int16_t kFinsForm = 2;
  constexpr std::int16_t kRecords[] = {111, 114, 116, 118};
  for (int member = 0; member < 4; ++member) {
    // Fin types 2 to 4 follow outside basic and design mode only.
    if (member > 0 && (giBasicMode == 1 || giCalcMode <= 1)) break;
    if (!is(item, kRecords[member], 1)) continue;
    if (TabFormView* form = activeFormIf(kFinsForm))
      finTypeFields({form, static_cast<std::int16_t>(member)}, member, value.iIntVal());
  }
}

}  // namespace keld::app::fieldrules
