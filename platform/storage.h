#pragma once
// Structured storage: storages (folders) and streams (files) inside one
// compound file, in the standard compound-file format (version 3, 512-byte
// sectors, when written; versions 3 and 4 are read), so that files of other
// tools can be read and files written here are read by other tools.
//
// Storage and Stream are interfaces, as automation callers pass them around
// (a caller hands a storage to a server as an object in a Variant). The
// compound-file implementation keeps the whole file in memory once it is
// opened: every change stays there until commit() on any storage or stream
// of the file writes the whole file anew, atomically (temporary file in the
// same folder, flushed, renamed over the old one). Changes that are never
// committed are dropped with the last reference.
//
// Element names are at most 31 UTF-16 units and are compared without regard
// to the case of Latin, Greek and Cyrillic letters, as the format compares
// them. A name given by a caller must be valid UTF-8 and must not hold '/',
// '\\', ':', '!', NUL or "..", nor be "." (STG_E_INVALIDNAME). A file that
// does not follow the format is refused (STG_E_INVALIDHEADER for one that is
// no compound file, STG_E_DOCFILECORRUPT for damage inside), never read past
// its end: every sector chain, stream length and directory link is checked
// against the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/unknown.h"

namespace keld::platform {

// Access flags of the standard storage interfaces (their values).
inline constexpr std::uint32_t kStgmRead = 0x0;
inline constexpr std::uint32_t kStgmWrite = 0x1;
inline constexpr std::uint32_t kStgmReadWrite = 0x2;
inline constexpr std::uint32_t kStgmShareExclusive = 0x10; // accepted; sharing is not enforced
inline constexpr std::uint32_t kStgmCreate = 0x1000;       // replace an existing element or file

enum class ElementType { Storage = 1, Stream = 2 };

struct StorageElement {
  std::string name;
  ElementType type = ElementType::Stream;
  std::uint64_t size = 0; // streams: their length in bytes
  Guid clsid{};           // storages: their class identifier
};

enum class SeekOrigin { Begin, Current, End };

class Stream : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{0000000C-0000-0000-C000-000000000046}");

  // Reads up to `count` bytes from the current position; `done` receives the
  // number read (0 at the end of the stream).
  virtual HResult read(void* buffer, std::size_t count, std::size_t& done) = 0;
  // Writes at the current position, lengthening the stream as needed.
  virtual HResult write(const void* data, std::size_t count) = 0;
  // Moves the position (not before the start; past the end is allowed, and a
  // write there fills the gap with zeros).
  virtual HResult seek(std::int64_t offset, SeekOrigin origin,
                       std::uint64_t* position = nullptr) = 0;
  virtual HResult setSize(std::uint64_t size) = 0;
  virtual std::uint64_t size() = 0;
  // Writes the compound file that holds the stream.
  virtual HResult commit() = 0;
};

class Storage : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{0000000B-0000-0000-C000-000000000046}");

  // A new stream; an existing element of the name is replaced only with
  // kStgmCreate (else STG_E_FILEALREADYEXISTS).
  virtual HResult createStream(std::string_view name, std::uint32_t mode, Ref<Stream>& out) = 0;
  // An existing stream (STG_E_FILENOTFOUND when there is none of the name).
  virtual HResult openStream(std::string_view name, std::uint32_t mode, Ref<Stream>& out) = 0;
  virtual HResult createStorage(std::string_view name, std::uint32_t mode, Ref<Storage>& out) = 0;
  virtual HResult openStorage(std::string_view name, std::uint32_t mode, Ref<Storage>& out) = 0;
  // The direct elements, in the format's order of names.
  virtual HResult elements(std::vector<StorageElement>& out) = 0;
  // Removes an element (a storage with everything in it).
  virtual HResult destroyElement(std::string_view name) = 0;
  virtual Guid classId() = 0;
  virtual HResult setClassId(const Guid& clsid) = 0;
  // Writes the compound file that holds the storage.
  virtual HResult commit() = 0;
};

// Creates a new, empty compound file (written at once) and opens its root
// storage. An existing file is replaced only with kStgmCreate.
HResult createCompoundFile(const std::string& path, std::uint32_t mode, Ref<Storage>& root);
// Opens the root storage of an existing compound file.
HResult openCompoundFile(const std::string& path, std::uint32_t mode, Ref<Storage>& root);
// Opens the root storage of a compound file held in memory, for reading.
HResult openCompoundFileImage(std::string image, Ref<Storage>& root);

// Whether a caller's element name may be used (see above).
bool validElementName(std::string_view name);

// The whole contents of a stream, read from its start.
HResult readStreamContents(Stream& stream, std::string& bytes);
// Replaces the whole contents of a stream.
HResult writeStreamContents(Stream& stream, std::string_view bytes);

} // namespace keld::platform
