/*
 * Runs the data model's range check of one value with the program's globals as context. The
 * context is built anew on each call, so a changed suppression flag counts from the next value on.
 */
#include "app/inputaccess/new_item_check.h"

#include <stdexcept>

#include "app/inputaccess/item_check.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"

namespace keld::app {

NewItemCheckContext programNewItemCheckContext() {
  NewItemCheckContext c;
  fillProgramCheckServices(c);
  c.unitSetOfGroup = [](std::int16_t g) -> std::int16_t {
    // Tested before the cast to size_t, which would turn -1 into a huge index; 9 is the first
    // group past the table.
    if (g < 0 || g > 8)
      throw std::out_of_range("record group " + std::to_string(g) + " outside the unit table");
    return giUnitsCurrentBlocks[0][static_cast<std::size_t>(g)];
  };
  c.suppressWarningMessages = giSuppressWarningMessages;
  c.suppressWarningsCurrent = giSuppressWarningsCurrent;
  c.limitText = [](float v) { return fn_sFormatCheckValue(v); };
  return c;
}

std::int16_t NewItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                               const std::string& sRecordLabel, datamodel::NewEnumTypes& xtEnums,
                               datamodel::NewItemTypes& xtItems, std::int16_t iItemIndex,
                               std::int16_t, std::int16_t) {
  return newItemRangeCheck(xtInputValue, sRecordLabel, xtEnums, xtItems, iItemIndex,
                           programNewItemCheckContext());
}

}  // namespace keld::app
