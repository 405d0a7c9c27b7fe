#pragma once
// The range check of one new-style value (NewItemErrorCheck): both ranges in
// the message with the limits of reals through fn_sFormatCheckValue,
// expected-range warnings suppressed per context, the unit set of the
// value's record group, and a result that says whether the value was reset.
//
// The rules are the data model's one implementation (newItemRangeCheck),
// which the library's fn_iNewItemRangeCheck runs too; the program runs it
// with its globals as context (programNewItemCheckContext).

#include <cstdint>
#include <string>

#include "datamodel/checks/item_checks.h"

namespace keld::app {

using datamodel::NewItemCheckContext;
using datamodel::newItemRangeCheck;

// The program's context: entry [0, group] of giUnitsCurrentBlocks (a group
// outside 0 to 8 throws std::out_of_range), giSuppressWarningMessages,
// giSuppressWarningsCurrent, gbReadQRI, ConvertUnits, giMsgBoxReply and the
// program's fn_sFormatCheckValue.
NewItemCheckContext programNewItemCheckContext();

std::int16_t NewItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                               const std::string& sRecordLabel, datamodel::NewEnumTypes& xtEnums,
                               datamodel::NewItemTypes& xtItems, std::int16_t iItemIndex,
                               std::int16_t iStreamIndex, std::int16_t iCompNumber);

}  // namespace keld::app
