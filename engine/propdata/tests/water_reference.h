#pragma once
// Reader of the water and steam reference tables in data/reference/water (published
// coefficients and check values, see the README there): one header row, then rows of
// comma-separated fields.

#include "keld_test_paths.h"
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace keld::engine::testing {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;

  double number(std::size_t row, const std::string& column) const {
    return parseNumber(rows.at(row).at(column));
  }
  // A number, or a fraction written as "a/b".
  static double parseNumber(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
      return std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
    }
    return std::stod(text);
  }
};

inline std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    if (!field.empty() && field.back() == '\r') field.pop_back();
    fields.push_back(field);
  }
  return fields;
}

// The table data/reference/water/<name>; empty when the file cannot be read.
inline CsvTable readWaterReference(const std::string& name) {
  CsvTable table;
  std::ifstream in(std::string(KELD_SOURCE_DIR) + "/data/reference/water/" + name);
  std::string line;
  if (!std::getline(in, line)) return table;
  table.header = splitCsvLine(line);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = splitCsvLine(line);
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < table.header.size() && i < fields.size(); ++i) {
      row[table.header[i]] = fields[i];
    }
    table.rows.push_back(row);
  }
  return table;
}

}  // namespace keld::engine::testing
