#pragma once
// The record lookups with the calculation-mode check (module UTILITY): find
// the old-style record definition of an input line number, with or without
// the records that cover several line numbers, and the new-style item
// definition of a record and item number.
//
// The rules are one implementation, findOldStyleRecord, run with a context:
// the current mode's mask and where the reply of the informative message
// goes. The program's routines run it with its globals (giCalcMode,
// giCalcModeMasks, giMsgBoxReply).

#include <cstdint>
#include <functional>

#include "datamodel/model/schema.h"

namespace keld::app {

struct RecordLookupContext {
  // The mask of the current mode; read only when a line number matches.
  std::function<std::int16_t()> currentModeMask;
  // Receives the reply (1 OK, 2 Cancel) of the informative message.
  std::function<void(std::int16_t)> storeReply;
};

// The program's context. Its mask is entry giCalcMode - 1 of
// giCalcModeMasks; a mode outside 1 to 8 throws std::out_of_range.
const RecordLookupContext& programLookupContext();

// The index of the first record of xtRecords (of the first iRecCount) whose
// number is iTarget and that applies in the current mode; with xtItems, also
// a combined record (first number differing from its last) one of whose items
// is written on line iTarget, whatever the mode. None: the informative
// message ("not required for this mode" when the number was seen, "is
// illegal" otherwise) in an OK/Cancel box, its reply to the context, and -1.
std::int16_t findOldStyleRecord(datamodel::RecordTypes& xtRecords, datamodel::ItemTypes* xtItems,
                                std::int16_t iRecCount, std::int16_t iTarget,
                                const RecordLookupContext& context);

std::int16_t fn_iFindCombinedRecord(datamodel::RecordTypes& xtRecords,
                                    datamodel::ItemTypes& xtItems, std::int16_t iRecCount,
                                    std::int16_t iTarget);
std::int16_t fn_iFindRecordInList(datamodel::RecordTypes& xtRecords, std::int16_t iRecCount,
                                  std::int16_t iTarget);
// The index in gxtItems of the first definition of (iRecNum, iItemNum) that
// applies in the current mode (or whose iMode is 0); -1 without a message.
std::int16_t fn_iFindItemType(std::int16_t iRecNum, std::int16_t iItemNum);

}  // namespace keld::app
