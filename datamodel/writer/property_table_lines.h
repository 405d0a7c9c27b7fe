#pragma once
// The lines of the property tables of a deck (component and stream tables,
// phase components and their compositions), laid out by the definitions of
// the physical-property databank. The library's deck writer and the
// program's write them through this one code, each to its own line sink.
//
// Every line is 64 characters: the record number from column 1, the
// continuation letter in column 4 ("A" on the record's second line) and each
// value right-aligned in its item's field. A record's values go six to a
// line; a line is written only when it holds a value. A value is written in
// the form that keeps the most digits in its field (fitNumberInColumns); a
// cell of 1E+30 or beyond (not given) leaves its field blank.

#include <cstdint>
#include <functional>
#include <string>

#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::datamodel {

using DeckLineSink = std::function<void(const std::string& line)>;

// The definitions and the values of one family of property tables.
struct PropertyTable {
  RecordTypes& records;
  ItemTypes& items;
  SingleTypes& data;
};

// The most phase components a level can write: the record numbers 351 to 359
// and 371 to 379 name them by one digit.
inline constexpr std::int16_t kLargestPhaseCount = 9;

// The cell of value p (from 0) of phase component n (from 0) at pressure
// level `level` (from 1) in a stream's row of the phase-component table: a
// level takes `itemCount` cells (the item count of the table's definitions),
// a phase component the items of the first record type.
long phaseComponentCell(const RecordType& first, std::int32_t itemCount, std::int16_t level,
                        std::int16_t n, std::int16_t p);

// True for a cell that holds no value.
bool notGivenCell(float value);
// The text of a cell in a field of `width` columns; empty when not given.
std::string tableValueText(float value, std::int16_t width);
// A blank line with the label from column 1 and, unless blank, the letter in
// column 4.
std::string tableLine(const std::string& label, char letter = ' ');
// Places a text right-aligned in the field of the item; false (nothing
// placed) for an empty text. A field outside the line is an out-of-range
// error.
bool placeInField(std::string& line, const ItemType& item, const std::string& text);

// The records of component `component` (from 1) in column `column`: group 0
// the records up to 416, 1 those from 431, any other all.
void writeComponentTableLines(const PropertyTable& table, std::int16_t column,
                              std::int16_t component, std::int16_t group, const DeckLineSink& sink);
// The records of stream `stream` (from 0) at pressure level `level` (from
// 1): group 0 the records up to 323, 1 those from 321, any other all. The
// last line of record 321 waits for the first written line of 322 unless
// `thxOverride` (the number of record 304 item 18) is above 1; it is written
// before any later record in every case.
void writeStreamTableLines(const PropertyTable& table, std::int16_t stream, std::int16_t level,
                           std::int16_t group, double thxOverride, const DeckLineSink& sink);
// One record-350 line for each of `count` phase components; false, with
// nothing written, for more than kLargestPhaseCount.
bool writePhaseComponentLines(const PropertyTable& table, std::int16_t count, std::int16_t stream,
                              std::int16_t level, const DeckLineSink& sink);
// The compositions of `count` phase components: records 351 to 350 + count,
// then 371 to 370 + count; false, with nothing written, for more than
// kLargestPhaseCount.
bool writePhaseCompositionLines(const PropertyTable& table, std::int16_t count, std::int16_t stream,
                                std::int16_t level, const DeckLineSink& sink);

}  // namespace keld::datamodel
