#pragma once
// The property line splitter PPRDLN: reads one property data line (from a
// unit, or the text given) and splits it into its record number and values.
//
// A property line has its record number in columns 1-3, or in columns 2-4
// when column 1 is blank (the line is indented by one column and every column
// below moves one to the right); the values start in column 5 (6). Each value
// is read by the package's number reader (PPRNUM, in the property-table
// library, which installs itself with setNumberReader()); a value field that
// holds one of the words SI, OUI, OK, JA, Y, YES reads 1.0, one of NE, NEIN,
// NON, N, NO reads 0.0.

#include <span>
#include <string>
#include <string_view>

#include "engine/common/farray.h"

namespace keld::engine {

// Width of a property line as the package keeps it.
inline constexpr int kPropertyLineWidth = 80;

// Reads and splits one line.
// - unit: 1 or more reads the next record of that unit into `line` (status
//   100 at end of file, with nothing else changed); 0 or less splits `line`.
// - format: 2 fixed ten-column fields (columns 1-64 are read); any other value
//   is free format and also the last column read, clamped to 64..80.
// - count: the number of values wanted (the first `count` elements of values
//   are written; at most values.size()).
// - digits: the table positions of the three record-number characters in
//   "1234567890SECF *" (1-9 the digits 1-9, 0 for the digit 0, 11-16 for
//   S, E, C, F, blank, asterisk; -1 for any other character).
// - record: the record number, 0 when the three characters are not digits.
// - status: 0, or -1 when column 1 is blank; for a line whose first record
//   character is a digit but a later one is not, the column of the first
//   character that is not; while splitting the values, the column at which a
//   field could not be read; 100 at end of file.
void PPRDLN(int unit, int format, int count, std::string& line, FArray<int, 3>& digits, int& record,
            std::span<float> values, int& status);

// The number reader that the splitter calls for each field: reads a number
// from column `start` of `line` (1-based) in the given format; returns the
// last column looked at, the value (1E-20 when none was found) and the column
// at which the field was found bad (0 when it was not).
using NumberReader = void (*)(int format, std::string_view line, int start, int& last, float& value,
                              int& errpos);
void setNumberReader(NumberReader reader);

}  // namespace keld::engine
