#pragma once
// The range check of one new-style value (NewItemErrorCheck): both ranges in
// the message with the limits of reals through fn_sFormatCheckValue,
// expected-range warnings suppressed per context, the unit set of the
// value's record group, and a result that says whether the value was reset.
//
// One implementation, newItemRangeCheck, run with a context: the program's
// (programNewItemCheckContext) reads its globals.

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/schema.h"

namespace keld::app {

struct NewItemCheckContext {
  // The unit set of a record group (the record number divided by 100).
  std::function<std::int16_t(std::int16_t)> unitSetOfGroup;
  std::int16_t suppressWarningMessages = 0;  // 1 file read, 2 viewing a tab, 4 file save
  std::int16_t suppressWarningsCurrent = 0;  // the context of this check
  bool readQRI = false;
  std::function<void(std::int16_t, std::int16_t, std::int16_t, float, float&)> convert;
  std::function<void(std::int16_t)> storeReply;
};

// The program's context: entry [0, group] of giUnitsCurrentBlocks (a group
// outside 0 to 8 throws std::out_of_range), giSuppressWarningMessages,
// giSuppressWarningsCurrent, gbReadQRI, ConvertUnits and giMsgBoxReply.
NewItemCheckContext programNewItemCheckContext();

// 1 when the value was outside its permitted range and has been reset, else 0.
std::int16_t newItemRangeCheck(datamodel::ItemDataType& xtInputValue,
                               const std::string& sRecordLabel, datamodel::NewEnumTypes& xtEnums,
                               datamodel::NewItemTypes& xtItems, std::int16_t iItemIndex,
                               const NewItemCheckContext& context);

std::int16_t NewItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                               const std::string& sRecordLabel, datamodel::NewEnumTypes& xtEnums,
                               datamodel::NewItemTypes& xtItems, std::int16_t iItemIndex,
                               std::int16_t iStreamIndex, std::int16_t iCompNumber);

}  // namespace keld::app
