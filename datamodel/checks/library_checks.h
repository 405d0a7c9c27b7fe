#pragma once
// The data-model library's item checks and check pass: the shared checks
// (item_checks.h, input_check_pass.h) run with the library's context, which
// reads the data set given where the desktop program reads its globals. The
// data set's ItemErrorCheck, NewItemErrorCheck and CheckInputFile reach these
// through its seams; the deck writer runs the pass before it writes.

#include <cstdint>
#include <string>

#include "datamodel/checks/input_check_pass.h"
#include "datamodel/checks/item_checks.h"
#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// The unit set under check (giUnits of the data set's reader context), the pressure
// level given, the data set's ReadQRI, user databanks, value get and unit
// conversion; replies into the data set's reply value (LastMessageAnswer); a
// reset real sets CreateExecutionFile; message 29 from the library's
// catalogue; numbers with "." as the decimal point.
ItemCheckContext libraryItemCheckContext(DBDataSet& dataSet, std::int16_t pressureLevel);
// The data set's UnitsCurrentBlocks(0, group), SuppressWarningMessages,
// SuppressWarningsCurrent and ReadQRI, the library's conversion and limit
// format, replies into LastMessageAnswer. A value of KELD's X side (value set
// 1 of the process block, or its records from 250 on) is checked in the X
// side's unit set against the X side's limits.
NewItemCheckContext libraryNewItemCheckContext(DBDataSet& dataSet, std::int16_t valueSet = 0);
// The data set's blocks, property groups (counts from their tables), streams,
// levels, calculation mode and fatal-error flag; the library's item checks
// through the data set's seams; the 180-group count the reader kept; a local
// level counter; no caption and no pointer; record 401 item 5 rounded.
InputCheckContext libraryInputCheckContext(DBDataSet& dataSet);

std::int16_t fn_iItemRangeCheck(ItemDataType& value, RecordType& record, EnumTypes& enums,
                                ItemTypes& items, std::int16_t itemOffset, std::int16_t stream,
                                std::int16_t component, std::int16_t pressure, DBDataSet& dataSet);
std::int16_t fn_iNewItemRangeCheck(ItemDataType& value, const std::string& recordLabel,
                                   NewEnumTypes& enums, NewItemTypes& items, std::int16_t position,
                                   std::int16_t stream, std::int16_t component, DBDataSet& dataSet);
// -1 when the data set's FatalErrorFound is set as the pass ends, else 0.
std::int16_t fn_iCheckInputData(DBDataSet& dataSet);

}  // namespace keld::datamodel
