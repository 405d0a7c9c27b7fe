#pragma once
// The engine's version: the number its run line prints ("Running KELD
// version 6.32"), kept here alone so that a host can name it without linking
// the engine (keldrun --version).

#include <string>

namespace keld::engine {

inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 32;

// The version as the run line prints it ("6.32").
inline std::string versionText() {
  return std::to_string(kVersionMajor) + "." + (kVersionMinor < 10 ? "0" : "") +
         std::to_string(kVersionMinor);
}

}  // namespace keld::engine
