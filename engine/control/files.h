#pragma once
// The engine files: unit numbers, names by file-open mode and output level,
// the errors-and-warnings header, the lineprinter closing line, the run date
// and time, and the wrappers that the storage layer calls.

#include <string>
#include <string_view>

#include "engine/common/farray.h"
#include "engine/control/seams.h"

namespace keld::engine {

// Identification record of the engine: release year, month, day, build kind, six zeros.
using IdentRecord = FArray<int, 10>;

// Letters of the files named from the input path in file-open mode 3.
inline constexpr char kMonitorLetter = 'M';
inline constexpr char kLineprinterLetter = 'L';
inline constexpr char kEightyColumnLetter = 'T';
inline constexpr char kSummaryLetter = 'V';
inline constexpr char kInterfaceLetter = 'F';
inline constexpr char kScratchInterfaceLetter = 'C';
inline constexpr char kErrorsLetter = 'E';
inline constexpr char kConnectionLetter = 'U';

// The name of an engine file in mode 3: the trimmed input path with its last
// character replaced by the letter (the letter alone for an empty path).
std::string engineFileName(std::string_view inputPath, char letter);
// Whether the input path can name the engine files in mode 3: it is not empty,
// fits the 254 characters that the names are made from, and its last letter
// (in either case) is none of the letters of the engine's own files and the
// property results file (C, E, F, L, M, P, T, U, V), so the deck can never be
// written over, deleted or read as another file. `reason` says why not (and is
// empty for a usable path).
bool usableInputPath(std::string_view inputPath, std::string& reason);

// Sets the unit table and opens the engine files for JFILEQ and INOUTQ, then
// writes the errors-and-warnings header. In a mode other than 1 to 3 no file is
// opened: the output units are opened in memory, so the engine's records still
// have a destination. In mode 3 an input path that usableInputPath() refuses
// opens nothing. Returns false when a file could not be opened or written; the
// failure stays with the file layer for the caller (platform takeIoFailure).
bool OPNUNT(const IdentRecord& ident, const RunControl& rc);
// Writes the lineprinter closing line and closes the engine files; the second
// interface file is deleted. Returns false when a record could not be written
// or a file not closed; the failure stays with the file layer.
bool CLSUNT(const IdentRecord& ident, int status, const RunControl& rc);
// Appends the property-package scratch pad (unit 32) to the given unit.
void PPMCPY(int unit);

// The run date and time, "DD-MON-CCYY hh:mm" (17 characters).
std::string RunDate();

// Wrappers of the storage layer: open with status "UNKNOWN" (-1 on success, 0
// on failure), read one record into a buffer of the given length (0 at end of
// file, else the length), close, rewind, backspace.
int RtOpen(int unit, std::string_view name, int reserved);
int RtRead(int unit, std::string& buffer, int length);
void RtClose(int unit);
void RtRewind(int unit);
void RtBackspace(int unit);

}  // namespace keld::engine
