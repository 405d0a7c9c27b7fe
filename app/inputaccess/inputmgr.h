#pragma once
// Value get and put of the open case (module INPUTMGR). A value is addressed
// by record number, item number, index number (value set: stream, fin or
// repeat; 0 for the base values) and step index (line repeat of a multi-line
// record, 6 positions apart; the pressure level or the component, from 1, in
// the property tables). The record number routes the request:
//   0 start data; below 100 option data; 100-199 geometry; 200-299 process;
//   301-310 stream property tables; 400-409 component property tables;
//   300 and 410-599 the 500 data; 600-699; 700-799 (fins 0 to 20);
//   800-899; anything else (311-399, 900 up) nowhere.
// Neither marks the input as changed: callers call SetInputChanged.
//
// Every index from a caller is bounded before it addresses a table (streams
// 0 to 15, pressure levels 1 to 10, components 1 to 20, fins 0 to 20, value
// positions within their table): outside them the call throws the data
// model's out-of-range error and touches nothing.

#include <cstdint>
#include <vector>

#include "datamodel/model/item_data.h"
#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"

namespace keld::app {

// Fills xtInputValue (cleared first: 0, 0 and an empty text) with the stored
// value; iInputType receives the item's data-type code when the value is
// found and is left as it was otherwise. Sets glHelpIndex, giInputSize,
// giPositionInTable, giItemIndex and, for enumerations of records 100 to 199
// and 800 to 899, gsEnumDisplayValue.
void sb_getInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                      std::int16_t iStepIndex, datamodel::ItemDataType& xtInputValue,
                      std::int16_t& iInputType);
// Stores xtInputValue by the item's data type (the transfer step). For the
// property tables iInputType receives the data-type code.
void sb_PutInputValue(std::int16_t iRecordNumber, std::int16_t iItem, std::int16_t iIndexNumber,
                      std::int16_t iStepIndex, const datamodel::ItemDataType& xtInputValue,
                      std::int16_t& iInputType);
// The block read behind the get; returns the position read, -1 when the
// block holds no such value (after its message). iNData is not used.
std::int16_t fn_iLoadRecord(datamodel::ItemDataTypes& xtDataSrc, std::int16_t iNData,
                            std::int16_t iRecordNumber, std::int16_t iItem,
                            std::int16_t iIndexNumber, std::int16_t iStepIndex,
                            datamodel::ItemDataType& xtInputValue, std::int16_t& iInputType);
// The distinct record numbers of the first iCount definitions (-1 and a
// repeat of the previous one skipped), ascending, into iList; returns the
// highest index filled. iList grows to hold them.
std::int16_t fn_iSortedRecordList(std::int16_t iCount, datamodel::ItemTypes& xtItems,
                                  std::vector<std::int16_t>& iList);

// The text the put stores for a real: "0.#######" strictly between 0.001 and
// 1, else the general form; the user's decimal separator.
std::string putRealText(float x);

}  // namespace keld::app
