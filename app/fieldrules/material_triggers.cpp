// The item-change triggers of the material switches of records 141 to 143:
// the conductivity and density fields of the Geometry form's tab 5 follow
// whether the material is the user's own (code 1).

#include "app/fieldrules/rule_support.h"
#include "app/util/program_state.h"

namespace keld::app::fieldrules {

namespace {
constexpr std::int16_t kGeometryForm = 1;
}  // namespace

void materialTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value) {
  struct Member {
    std::int16_t record, number, a, b;
  };
  // In the order the pass tests them; (141, 1) leaves text box 1 alone when
  // switching off.
  constexpr Member kMembers[] = {{142, 4, 10, -1}, {143, 4, 8, 9}, {143, 1, 6, 7},
                                 {142, 1, 4, 5},   {141, 4, 2, 3}, {141, 1, 0, 1}};
  for (const Member& m : kMembers) {
    if (!is(item, m.record, m.number) || giCalcMode <= 1 || giBasicMode == 1) continue;
    if (TabFormView* form = activeFormIf(kGeometryForm))
      materialFields(form, m.a, m.b, value.iIntVal() == 1, m.record == 141 && m.number == 1);
  }
}

}  // namespace keld::app::fieldrules
