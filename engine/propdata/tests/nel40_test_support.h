#pragma once
// Helpers of the databank tests: a component loaded alone into slot 1 and the
// reference tables of data/reference/components.

#include <map>
#include <string>
#include <vector>

namespace keld::engine::test {

// Clears the working set and loads component n (1..40) into slot 1.
void loadAlone(int n);

struct RefPoint {
  double t;
  double v;
};

// Columns of the reference table of component n, empty cells left out.
std::map<std::string, std::vector<RefPoint>> referenceTable(int n);

// Rows of a CSV file (fields split at commas outside quotes).
std::vector<std::vector<std::string>> readCsv(const std::string& path);

}  // namespace keld::engine::test
