#pragma once
// Small edits of a deck's lines for the tests that run variants of a deck
// through the engine: the run type, a field of a line, a new line, a number
// written with a given number of decimals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assembly/tests/engine_run_support.h"

namespace keld::engine::test {

// The run type of the START line ("SIMU ", "SIM0 ", "SIM1 ").
inline void setRunType(Lines& deck, const char* type) {
  for (std::string& line : deck) {
    if (line.rfind("START", 0) != 0) continue;
    const std::size_t at = line.find("SIMU ");
    ASSERT_NE(at, std::string::npos) << line;
    line.replace(at, 5, type);
  }
}

// Replaces field `field` (1..6: columns 5-14, 15-24, ...) of the first line
// with key `key` after the line that starts with `after` (empty: from the
// start).
inline void setField(Lines& deck, const std::string& after, const std::string& key, int field,
              const std::string& text) {
  bool open = after.empty();
  for (std::string& line : deck) {
    if (!open) {
      open = line.rfind(after, 0) == 0;
      continue;
    }
    if (line.rfind(key + " ", 0) != 0) continue;
    line.resize(std::max<std::size_t>(line.size(), 64), ' ');
    const std::size_t start = 4 + 10 * static_cast<std::size_t>(field - 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10s", text.c_str());
    line.replace(start, 10, buf);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    return;
  }
  ADD_FAILURE() << "no line " << key << " after " << after;
}

// A deck line: the key, then fields of ten columns from column 5.
inline std::string record(const std::string& key, const std::vector<std::string>& fields) {
  std::string line = key + " ";
  for (const std::string& f : fields) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10s", f.c_str());
    line += buf;
  }
  return line;
}

inline std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace keld::engine::test
