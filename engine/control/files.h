#pragma once
// The engine files: unit numbers, names by file-open mode and output level,
// the errors-and-warnings header, the lineprinter closing line, the run date
// and time, and the wrappers that the storage layer calls.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// have a destination, and the deck is read from the storage layer when it
// gives decks (else it is not opened). In mode 3 an input path that usableInputPath() refuses
// opens nothing. Returns false when a file could not be opened or written; the
// failure stays with the file layer for the caller (platform takeIoFailure).
bool OPNUNT(const IdentRecord& ident, const RunControl& rc);
// Writes the lineprinter closing line and closes the engine files; the second
// interface file is deleted. The records of an output file in memory go to the
// storage layer, when it keeps outputs, before its unit is closed. Returns false when a record could not be written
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

// The storage layer of the automation server: while the server runs the engine
// it reads the units' records (SioRead), and in a run on a host's structured
// storage (file-open mode 4) it gives the deck and keeps the output files. All
// three are empty outside the server, so the engine's files are its own.
struct StorageLayer {
  // Reads the next record of the unit into a buffer of `length` characters:
  // nonzero when a record was read, 0 at the end of the data.
  std::function<int(int unit, std::string& buffer, int length)> read;
  // The records of the deck named by the input path; false, with the reason,
  // when it cannot be had.
  std::function<bool(std::string_view inputPath, std::vector<std::string>& records,
                     std::string& reason)>
      loadDeck;
  // Keeps the records of an output file (named by its logical name) as the run
  // closes it; false, with the reason, when they cannot be kept.
  std::function<bool(std::string_view name, const std::vector<std::string>& records,
                     std::string& reason)>
      keepOutput;
};
StorageLayer& storageLayer();

// Reads the next record of the unit into a buffer of `length` characters
// through the storage layer, else from the unit's file (RtRead): nonzero when
// a record was read, 0 at the end of the data.
int SioRead(int unit, std::string& buffer, int length);

}  // namespace keld::engine
