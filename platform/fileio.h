#pragma once
// Unit-number sequential formatted files, as the engine uses them.
//
// A unit is opened on a named file (or on a logical name, or on no name, or on
// an in-memory record list) and then read and written one record at a time.
// Records are text lines; a written record is ended by carriage return and line
// feed, and a read record is returned without its line end (LF or CR LF).
// Opening with status "UNKNOWN" keeps an existing file and creates a missing
// one; as in any sequential file, writing a record makes it the last record of
// the file, so a file that is written from its start is replaced (and one that
// is written after a rewind, a backspace or a partial read is cut there).
// A unit is opened at its first record. Only a regular file is opened: a name
// that is a symbolic link (the last component; the folders on the way are
// taken as they are) or that leads to a FIFO, a device or a socket is
// refused, without waiting and before anything is read, written or emptied.
// A file that may not be written is
// opened for reading only (its writes then fail); a file that is already open
// on another unit is not opened again.
//
// Every operation reports failure through its result. The first failure of a
// run is also kept (with the file's name) until takeIoFailure() collects it,
// so a caller that cannot test each write still learns that one failed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keld::platform {

enum class OpenStatus {
  Unknown,  // existing file kept, missing file created
  Old,      // the file must exist
  New,      // the file must not exist
  Replace,  // an existing file is emptied, a missing file created
};

// Opens the unit on the named file. A unit that is already open is closed first.
bool openUnit(int unit, std::string_view path, OpenStatus status = OpenStatus::Unknown);
// Opens the unit without a name: the file "fort.<unit>" in the current folder.
bool openUnitDefault(int unit, OpenStatus status = OpenStatus::Unknown);
// Opens the unit on a logical name: the file named by the environment variable
// of that name when it is set, else the file of that name in the current folder.
bool openUnitLogical(int unit, std::string_view logicalName,
                     OpenStatus status = OpenStatus::Unknown);
// Opens the unit on an in-memory record list (no file), empty or holding the
// given records from its first: a destination, or a source, for a run whose
// files are kept by its host.
bool openUnitMemory(int unit, std::string_view label, std::vector<std::string> records = {});

bool isOpen(int unit);
// The file name the unit is open on (the label for an in-memory unit), or "".
std::string unitName(int unit);
// The records of an in-memory unit, or nullptr for another or a closed unit.
const std::vector<std::string>* memoryRecords(int unit);

// Whether the name is there and no folder (a symbolic link counts, whatever
// it points at).
bool fileExists(std::string_view path);

// The next record of the unit, or nothing at end of file (or on failure, which
// is then kept as the run's failure).
std::optional<std::string> readRecord(int unit);
// The same into the caller's string (its storage reused from one record to
// the next): false at end of file or on failure, the string then unchanged.
bool readRecordInto(int unit, std::string& line);
// Writes one record at the current position; it becomes the last record.
bool writeRecord(int unit, std::string_view text);
// Back to the first record.
bool rewindUnit(int unit);
// Back over one record (nothing at the first record). After a read that met
// end of file, back over the end of file: the unit then stands after its last
// record, so a write appends and a second backspace goes back over the last
// record.
bool backspaceUnit(int unit);
// Stands the unit before its record `record` (counted from 0), as a rewind
// and that many reads would, without reading again what it has passed: back
// by one seek, on by reading the records between. Returns the record it then
// stands before: `record`, or the file's count of records when it holds fewer
// (the unit then stands at its end as after a read that met it).
std::size_t toRecord(int unit, std::size_t record);
// Closes the unit, keeping or deleting its file; the records still buffered
// are written first, and a failure to write them is the close's failure.
// Closing a unit that is not open does nothing and succeeds.
bool closeUnit(int unit, bool deleteFile = false);
// Closes every open unit, keeping the files (tests and emergency close).
void closeAllUnits();

struct IoFailure {
  std::string file;  // the file's name (or the unit, when it has none)
  std::string what;  // what failed: "open", "read", "write", "close" and the reason
};
// The first failure since the last call, if any, and clears it.
std::optional<IoFailure> takeIoFailure();
// Keeps a failure that a caller found before it touched the file (unless one
// is kept already), so that it reaches takeIoFailure() as the others do.
void noteIoFailure(std::string_view file, std::string_view what);

}  // namespace keld::platform
