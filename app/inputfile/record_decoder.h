#pragma once
// The record line decoder of the deck reader (sb_DecodeRecordLine): the
// fields of one card line into the value items of its record in a data block,
// at the columns the item definitions give, by data type, with the settings
// some items carry (calculation mode, units of the block, thermosyphon flag,
// simulation option, basic mode).

#include <cstdint>
#include <string>

#include "datamodel/model/item_tables.h"

namespace keld::app {

// Decodes the card line sLine of record iRecNum into the block xtBlock
// (positions 0 to iMaxIndex, repetition iStep; iBaseRec / 100 the block's
// number). A further line of the same record goes on with the items after
// those the lines before walked; a line lettered in column 4 starts at the
// card line its letter names (A the second), except the repeated records
// 108, 603 and 604 and the unlettered 110, 111, 112 and 710. A letter naming
// a line the record does not have is ignored, as the engine ignores it.
//
// A number outside 16 bits where an integer is stored, a real beyond the
// single range, a calculation mode, step or block outside its table raise
// datamodel::DatabaseError (naming the line) for the reader's error handler.
void sb_DecodeRecordLine(std::int16_t iRecNum, const std::string& sLine, std::int16_t iMaxIndex,
                         datamodel::ItemDataTypes& xtBlock, std::int16_t iStep,
                         std::int16_t iBaseRec);

// The number a card line's letter in column 4 gives: A 1, B 2, ... Z 26; 0
// for a line without one.
std::int16_t deckLineLetter(const std::string& line);

// The decoder's state (the previous record number and the items its lines
// walked) back to its start (tests).
void resetRecordDecoder();

}  // namespace keld::app
