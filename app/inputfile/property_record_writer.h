#pragma once
// The stream records (the 300 block) of one stream at one pressure level and
// the component records (the 400 block) of one 402 line of one component,
// laid out by the property databank's old-style schema (gxtProperty,
// gxtComp) from the program's value tables. Every line is 64 characters, its
// record number from column 1; a line whose data flag stays clear is dropped.

#include <cstdint>

#include "app/inputfile/deck_output.h"

namespace keld::app {

// Stream iStream (0-based) at giPressureLevel. iItem2 is the whole number of
// record 301 item 2 and iItem19 the integer of record 301 item 19 of that
// stream and level. An empty number is written "*".
void sb_WriteStreamRecords(DeckOutput& deck, std::int16_t iStream, std::int16_t iItem2,
                           std::int16_t iItem19);

// Line iLine (from 1) of the iLines record-402 lines of component iComp
// (from 1): record 401 with the first line, record 402 with each line, the
// records above 402 with the last. iFlag18 is the integer of record 401 item
// 18 of the component. An empty number leaves its field blank; a yes/no value
// 0 is written 2.
void sb_WriteComponentRecords(DeckOutput& deck, std::int16_t iLine, std::int16_t iComp,
                              std::int16_t iFlag18, std::int16_t iLines);

}  // namespace keld::app
