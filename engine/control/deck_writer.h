#pragma once
// The input deck writer: the input data blocks of one case written as a
// card-image deck in a chosen unit set, with the stream property lines of
// every stream, laid out in the fixed ten-column fields that the deck reader
// reads back. Called without a file name it writes nothing and converts the
// blocks in place instead, as a deck import needs them in internal units.
//
// Values are converted by the property package's unit conversion (seam
// PPUCNV), each item by the unit kind that the range check converts it by
// (itemUnitKind), so that a deck written here and read again, or imported in
// place, holds every item in the units the range check expects. The stream
// data come from the package (seam streamSets). When
// either is needed and not available, nothing is written and nothing is
// converted: the writer reports the failure instead of writing values in the
// wrong units or a deck without its stream lines.

#include <span>
#include <string>
#include <string_view>

#include "engine/common/input_blocks.h"

namespace keld::engine {

// Unit number of the deck file while the writer has it open.
inline constexpr int kDeckWriterUnit = 24;

// Writes the case as a deck on `path` (replacing an existing file), or, when
// the path has five characters or fewer, converts the blocks in place into
// `target` and sets the block unit sets qcntrl.JUNIT to it. runType 1 writes
// "SIMU" on the START line, 2-6 "SIM0" to "SIM4", any other no START line.
// target: 1 SI, 2 British, 3 metric; 0 (internal units) only in place.
// Returns false, having written and changed nothing, when the target cannot
// be written, a conversion or the stream data are not available, or the file
// is busy; a failed open or write stays with the file layer as well.
bool WRTDCK(int runType, int target, std::string_view path, InputBlocks& blocks);

// Writes the stream property lines of every stream of the property package on
// the unit in the target unit set. Returns false when the stream data or a
// conversion are not available (then nothing is written) or a write fails.
bool WRTSTR(int target, int unit);

// One record line: the six values converted from unit set `from` into
// `target` by their conversion codes (a quantity code of the property
// package, 0 none, -2 an integer written without decimals) and written in
// ten-column fields after the four-character record text. With unit -1 the
// values are converted in place and nothing is written. A line whose values
// are all unset is not written. Returns false when a conversion is not
// available (the values are then unchanged) or the write fails.
bool WRTFLD(std::string_view record, int unit, int from, int target, std::span<float, 6> values,
            std::span<const int, 6> codes);

// The ten columns of one value in a deck line: "*" right-aligned for an unset
// value; otherwise the value in fixed notation with as many decimals as its
// size leaves (four for temperatures, none for integers), trailing zeros of
// the fraction dropped. A value that does not fit the ten columns, or that
// fixed notation would keep to fewer than five significant digits, is
// written in exponent notation ("1.23457E9", "2.5E-10") when that keeps it
// better; every field reads back with the deck reader.
std::string deckField(float value, int code);

}  // namespace keld::engine
