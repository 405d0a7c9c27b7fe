#pragma once
// The property line reader: files the values of the property data lines of a
// case (records 300 to 499 of the input deck, of the bank files and of the
// scratch pad) in the property input block /PPINDT/, with the change lines
// that alter single values and the scratch-pad reader.

#include <span>
#include <string>
#include <string_view>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// PPRDIN modes.
inline constexpr int kPpClear = 0;       // clear the block; code = the deck's field format
inline constexpr int kPpNormal = 1;      // file the line
inline constexpr int kPpChange = 2;      // change mode (lines go to PPRDCH unless marked C)
inline constexpr int kPpSecondName = 3;  // as 1, names of 301/401 into the second names
// Above 10 in magnitude: as 1 with the stream set or component forced to
// abs(mode) - 10. A negative mode splits the line text again (up to twelve
// values) and returns the code and values it found.

// Files one property line.
// - ioctrl: the output control record of the warnings (words 1, 2 and 7).
// - code: the record number (300-499; others are ignored); in mode 0 the
//   deck's field format (2 fixed ten-column fields, otherwise free format).
// - values: the line's values, unset = 1E-20 (up to twelve; missing elements
//   count as unset).
// - line: the line text (80 columns; shorter texts count as blank-padded).
// - counters: the package's message counts; cleared in mode 0.
void PPRDIN(std::span<int> ioctrl, int mode, int& code, std::span<float> values,
            std::string_view line, MessageCounts& counters);

// Applies a change line (up to four position/value changes) to the stream set
// or component selected by an earlier change line 301 or 401.
void PPRDCH(std::span<int> ioctrl, int code, std::span<const float> values, std::string_view line,
            MessageCounts& counters);

// Reads the property lines of the scratch-pad file (at most 1000) and files
// each with PPRDIN in the given mode (mode 0 only positions the file). unit
// receives the scratch-pad unit; the file is left rewound.
void PPRDPD(std::span<int> ioctrl, int mode, int& unit, MessageCounts& counters);

}  // namespace keld::engine
