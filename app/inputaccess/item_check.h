#pragma once
// The item range check of one old-style property value (ItemErrorCheck):
// permitted and expected ranges of reals and integers, yes/no values,
// enumerations and user databank codes, with a warning box and a repair
// where the definition says how.
//
// The rules are the data model's one implementation (itemRangeCheck), which
// the library's fn_iItemRangeCheck runs too; the program runs it with its
// globals as context (programItemCheckContext).

#include <cstdint>

#include "datamodel/checks/item_checks.h"

namespace keld::app {

using datamodel::ItemCheckContext;
using datamodel::itemRangeCheck;

// The program's part of both checks' contexts: ConvertUnits, giMsgBoxReply,
// gbReadQRI and number texts with the user's decimal separator.
void fillProgramCheckServices(datamodel::CheckServices& services);
// One input value (record, item, index, step) through sb_getInputValue: the
// look-up of both the item check's and the check pass's contexts.
void programInputValue(std::int16_t record, std::int16_t item, std::int16_t index,
                       std::int16_t step, datamodel::ItemDataType& value);

// The program's context: giDataUnitSet, giPressureLevel, gbReadQRI,
// gsSUDBName and gsCUDBName, sb_getInputValue, ConvertUnits, giMsgBoxReply,
// gbInputChanged (the flag alone) for a reset real, the program's message
// table, and number texts with the user's decimal separator.
ItemCheckContext programItemCheckContext();

// The program's check; always 0.
std::int16_t ItemErrorCheck(datamodel::ItemDataType& xtInputValue,
                            const datamodel::RecordType& xtRecord, datamodel::EnumTypes& xtEnums,
                            datamodel::ItemTypes& xtItems, std::int16_t iItemOffset,
                            std::int16_t iStreamIndex, std::int16_t iCompNumber);

}  // namespace keld::app
