#pragma once
// Card form of a free-format deck line: the record number and its letter in
// columns 1 to 4, then the values in ten-character fields.

#include <cstddef>
#include <string>

namespace keld::app {

// The card form of one trimmed free-format line. A START line has FIX written
// at columns 13 to 15 and what followed FRE moved to column 17; the caller's
// string is rewritten to the same text. Lines of records 1 to 5, the block
// headers and 9999 come back unchanged; a line whose head reads as 0 gives
// the empty text. A number too long for its field is written in ten columns
// in the form that keeps the most digits; a field that is no number and does
// not fit, or a line too long to be addressed, sets gbReadError and gives the
// empty text. Shows no message.
std::string fn_sFixInputLine(std::string& line);

// The value in at most ten characters, as the library's deck writer writes
// it (datamodel::fitNumberInColumns): the fewest significant digits that
// read back (with "." as the decimal point) to the same single, else the
// most digits the field keeps.
std::string fitNumberInTenColumns(float value);

}  // namespace keld::app
