#pragma once
// Golden files of the tests: records compared line by line with a file kept
// under the test folder's golden/, checked by hand once. With
// KELD_UPDATE_GOLDEN=1 in the environment the file is rewritten instead;
// review its diff before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace keld::platform::test {

inline std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// Compares `records` with golden/<name>.txt in `folder`, or rewrites it on
// request.
inline void expectGolden(const std::string& folder, const std::string& name,
                         const std::vector<std::string>& records) {
  const std::string path = folder + "/golden/" + name + ".txt";
  const char* update = std::getenv("KELD_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : records)
      out << line << '\n';
    return;
  }
  const std::vector<std::string> golden = readLines(path);
  ASSERT_FALSE(golden.empty()) << "no golden file " << path;
  const std::size_t n = std::min(golden.size(), records.size());
  for (std::size_t k = 0; k < n; ++k) {
    ASSERT_EQ(golden[k], records[k]) << name << ", line " << k + 1;
  }
  EXPECT_EQ(golden.size(), records.size()) << name;
}

}  // namespace keld::platform::test
