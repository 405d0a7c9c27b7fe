#pragma once
// The folder of a fuzz target's own in the temporary folder, for the files an
// input needs: "keld-fuzz-<tag>-<process id>-XXXXXX", made afresh. It is
// removed when the fuzzer exits; a run that ends in a finding cannot remove
// it, so each start removes the folders of that tag whose process is gone.

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"

namespace keld::platform::fuzz {

inline void removeFoldersOfEndedRuns(const std::filesystem::path& parent,
                                     const std::string& prefix) {
  std::error_code ec;
  std::vector<std::filesystem::path> ended;
  for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    const std::string digits = rest.substr(0, dash);
    if (dash == std::string::npos || digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      ended.push_back(entry.path());
  }
  for (const auto& folder : ended)
    std::filesystem::remove_all(folder, ec);
}

// The folder, made on the first call with the tag of that call.
inline const std::string& ownFolder(const char* tag) {
  // Never destroyed, so that the removal at exit can still read it.
  static const std::string& folder = *[tag] {
    const std::filesystem::path parent(tempFolder());
    const std::string prefix = std::string("keld-fuzz-") + tag + "-";
    removeFoldersOfEndedRuns(parent, prefix);
    auto* path =
        new std::string((parent / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string());
    if (::mkdtemp(path->data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return path;
  }();
  return folder;
}

}  // namespace keld::platform::fuzz
