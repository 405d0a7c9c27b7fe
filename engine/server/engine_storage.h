#pragma once
// Engine file I/O over a host's structured storage.
//
// While a caller's storage is set, the engine's units can be streams of it:
// a table maps unit numbers to open streams, and the unit operations below
// work on a unit's stream. Without a storage each falls back to the engine's
// own file operation (RtOpen, RtRead, ...). The storage and the table serve
// the one run in progress; they are not locked.
//
// A stream is a sequence of value records (little-endian): the value's type
// number (2 bytes), 6 reserved bytes, 8 bytes of value; a text (type 8)
// carries no value there but is followed by its number of UTF-16 units
// (4 bytes) and the units. A value of a type without a plain form is written
// as its text. Records of the types 9, 12 to 15 and above 23 are refused.
//
// A unit's stream is named from the file name the engine gives: the text after
// its first ".", else the text before a final ".", else the whole name (trailing
// blanks removed). A name that is no valid element name (a separator, "..",
// more than 31 characters) is refused before the storage is asked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage.h"
#include "platform/variant.h"

namespace keld::engine::server {

// Sets the storage: the object's Storage interface, or none when it lacks one
// (a null object changes nothing).
void SetEngineStorage(platform::Unknown* object);
// Releases the storage; the unit table stays as it is.
void ClearEngineStorage();
// 1 when a storage is set, else 0.
int EngineStorageActive();

// The stream name of a unit's file name, or nothing when it yields no valid one.
std::optional<std::string> unitStreamName(std::string_view fileName);

// Unit operations. With a storage: 1 on success, 0 on failure (SioClose:
// nonzero when the unit had a stream); without one, the engine's own file
// operation (SioOpen -1 on success, SioRead the buffer length) or 0.
int SioOpen(int unit, std::string_view fileName, std::uint32_t access);
int SioCreate(int unit, std::string_view fileName, std::uint32_t access);
int SioWrite(int unit, std::string_view text);
// Reads the next record into `buffer` of `length` characters (blank-padded).
int SioRead(int unit, std::string& buffer, int length);
int SioClose(int unit);
int SioCommit(int unit);
int SioRewind(int unit);
int SioBackspace(int unit);
// 0 while the unit's stream position lies before its end, else 1.
int SioAtEnd(int unit);
int SioReadReal(int unit, double& value);
int SioReadInteger(int unit, std::int32_t& value);
int SioWriteReal(int unit, double value);
int SioWriteInteger(int unit, std::int32_t value);

// One value record at the stream's position: S_OK, or a failure (a short
// record, a refused type, a failed stream call) that leaves `value` unchanged.
platform::HResult readValueRecord(platform::Stream& stream, platform::Variant& value);
platform::HResult writeValueRecord(platform::Stream& stream, const platform::Variant& value);

// The deck and the outputs of a run on the storage (file-open mode 4): the deck
// is the stream named from the input name, each output file a stream named by
// its logical name, written over. Without a storage the deck cannot be had and
// outputs are dropped. False, with the reason, on a failure.
bool loadDeckFromStorage(std::string_view inputName, std::vector<std::string>& records,
                         std::string& reason);
bool keepOutputInStorage(std::string_view name, const std::vector<std::string>& records,
                         std::string& reason);
// Commits the storage when outputs were written into it since the last call;
// S_OK when there was nothing to commit.
platform::HResult commitEngineOutputs();

}  // namespace keld::engine::server
