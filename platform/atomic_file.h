#pragma once
// Whole-file writes that either replace a file completely or leave it as it was.

#include <optional>
#include <string>
#include <string_view>

namespace keld::platform {

// Writes the bytes to a temporary file in the target's folder (".NAME.tmp-PID"),
// flushes it to the disk, and renames it over the target (then flushes the
// folder), so a reader sees either the old file or the new one, never a
// partial one. The temporaries of the same target that a killed writer left
// (its process gone, or older than the process now bearing its number) are
// removed first. A
// missing folder is created (mode 0700) when `createFolder` is set. A new file
// gets `mode` less the process's umask, as any file the process creates; a
// replaced file keeps its own permission bits. Returns the reason on failure.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes,
                                               unsigned mode = 0644, bool createFolder = true);

// Creates the folder and its missing parents (each with `mode`).
bool makeFolders(const std::string& folder, unsigned mode = 0700);

// The whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error = nullptr);
// The rest of an open file (named `path` in the reason on failure).
std::optional<std::string> readWholeFile(int fd, const std::string& path,
                                         std::string* error = nullptr);

}  // namespace keld::platform
