#pragma once
// The card lines of a range of one block of the program's data set: each
// record's first line and its continuation lines, 64 columns, the record
// label in columns 1 to 3 ("START" for record 0), the letter of a
// continuation or of a repeat of records 108, 603 and 604 in column 4, every
// value in the field its item definition gives, and "*" in the last column
// of every blank field before the last value placed.

#include <cstdint>
#include <string>

#include "app/inputfile/deck_output.h"
#include "datamodel/model/item_tables.h"

namespace keld::app {

// "START" for 0; "00" and the digit for 1 to 9; "0" and the digits for 10
// to 99; the digits from 100 on.
std::string fn_sRecordLabel(std::int16_t record);

// Writes items iFirst to iLast of xtBlock, column iStep, as card lines. When
// iBaseRec (the block's header record, or 603/604 written alone) is not 0,
// its item 2 sets giDataUnitSet ("S" 1, "B" 2, else 3). iSimulationOption is
// the case's simulation option plus one (0 none), written on the START line
// outside the design and checking modes.
//
// Every line that holds data is written, the last one included, with the
// letter its place in the record gives (records 110, 111, 112 and 710 carry
// none). A real keeps its text when the text fits the field and is otherwise
// written in the form that keeps the most digits the field holds. A position
// outside the block, a keyword outside its list, a mode outside 1 to 8, a
// repeat beyond "Z" or a value that no form fits into its field is the data
// model's error: the lines already written stay, the current one is lost.
void sb_WriteBlockCards(DeckOutput& deck, std::int16_t iBaseRec, datamodel::ItemDataTypes& xtBlock,
                        std::int16_t iFirst, std::int16_t iLast, std::int16_t iStep,
                        std::int16_t iSimulationOption);

}  // namespace keld::app
