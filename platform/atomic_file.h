#pragma once
// Whole-file writes that either replace a file completely or leave it as it was.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace keld::platform {

// Writes the bytes to a temporary file in the target's folder (".NAME.tmp-PID"),
// flushes it to the disk, and renames it over the target (then flushes the
// folder), so a reader sees either the old file or the new one, never a
// partial one. The temporaries of the same target that a killed writer left
// (its process gone, or older than the process now bearing its number) are
// removed first; a process ended by a signal (platform/stop_signals.h) removes
// the temporary of a write in progress on its way out. A
// missing folder is created (mode 0700) when `createFolder` is set. A new file
// gets `mode` less the process's umask, as any file the process creates; a
// replaced file keeps its own permission bits. Returns the reason on failure.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               unsigned mode = 0644, bool createFolder = true);

// Creates the folder and its missing parents (each with `mode`).
bool makeFolders(const std::string& folder, unsigned mode = 0700);

// How much of a file the reader takes, and whether it follows a symbolic link
// as the file's own name. `maxBytes` is the largest file of the caller's kind
// (with a margin): a larger one is refused, and so is one that grows past it
// while it is read.
struct ReadLimits {
  ReadLimits(std::size_t maxBytes, bool followLastLink = true)  // NOLINT: a size reads as limits
      : maxBytes(maxBytes), followLastLink(followLastLink) {}
  std::size_t maxBytes;
  bool followLastLink;
};

// Why a whole-file read failed.
enum class ReadFault {
  None,
  Missing,     // no such file (or a folder on its way is missing)
  Unreadable,  // the system refused the open or the read (the reason says why)
  NotRegular,  // a folder, a FIFO, a device, a socket, or a link not followed
  TooLarge,    // more than the caller's limit
};

// The whole contents of a regular file, or nothing when it cannot be read.
// Nothing waits on the open (a FIFO in the file's place is refused, not
// waited on), and only a regular file is read. On failure `error` gets a
// reason that names the file, and `fault` what kind of failure it was.
std::optional<std::string> readWholeFile(const std::string& path, ReadLimits limits,
                                         std::string* error = nullptr, ReadFault* fault = nullptr);
// The rest of an open file (named `path` in the reason on failure), refused
// as above when it is no regular file or is larger than the limit.
std::optional<std::string> readWholeFile(int fd, const std::string& path, ReadLimits limits,
                                         std::string* error = nullptr, ReadFault* fault = nullptr);

// Makes a new empty file `folder` + `base` + `extension` (the folder ends in
// "/"), or, where that name is taken, the first free of `base` " (2)",
// " (3)", ... up to 1000: made exclusively and never through a link, so no
// other file is written over. Returns its path; nullopt with the reason in
// `error` when it cannot be made or every numbered name is taken.
std::optional<std::string> createNumberedFile(const std::string& folder, const std::string& base,
                                              const std::string& extension, std::string* error);

}  // namespace keld::platform
