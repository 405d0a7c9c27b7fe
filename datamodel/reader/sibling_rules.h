#pragma once
// The reader's rules for the sibling programs that share the library: the
// item corrections of their deck lines (packed and moved values, counts that
// set the data set), the geometry items a GIRD material enables, the heater
// keyword of an older FURN deck and the FURN tube-bank consistency. None of
// them touches a case of a program they do not name (KELD among them).

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"

namespace keld::datamodel {

// Called by the record placer for a value whose definition has special edit
// 1 or 5, before the placer takes the value from the line. It may rewrite
// the value's field on the line, change the value, store other values,
// change a count of the data set, or change the repeat index at which the
// placer stores the rest of the line (FURN record 180).
void sb_CorrectProgramSpecificItem(NewItemType& xtItem, std::string& sLine,
                                   std::int16_t& iRepeatIndex, ItemDataType& xtValue,
                                   DBDataSet& objDataSet);

// Enables or disables the definitions of the geometry values (102, 1) to
// (102, 6), (103, 1) and (103, 2) that the geometry table holds.
void sb_EnableGeometryItems(DBDataSet& objDataSet, bool bEnabled);

// Writes the heater-configuration keyword of an older FURN deck into the
// field of START item 5, from records 102 and 170 of the deck's lines.
// iError is 1 when a free-format line could not be converted (sStartLine is
// then unchanged), else 0.
void sb_SetHeaterConfigurationKeyword(DBDataSet& objDataSet, std::vector<std::string>& colLines,
                                      std::string& sStartLine, std::int16_t& iError);

// FURN: brings the tube-bank values in line after the number of tube banks
// (record 10) or the heater configuration (record 11) changed, and warns
// when the two disagree. Always false; nothing for another program.
bool fn_bCheckTubeBanksConsistent(DBDataSet& objDataSet, std::int16_t iRecordNumber,
                                  ItemDataType& xtValue);

}  // namespace keld::datamodel
