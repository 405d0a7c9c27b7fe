/*
 * Puts one component alone into the shared working set, and turns reference CSV files into point
 * lists keyed by column heading, with readCsv doing the parsing for referenceTable.
 */
#include "nel40_test_support.h"

#include <filesystem>
#include <fstream>

#include "engine/common/propdata_blocks.h"
#include "engine/propdata/nel40.h"
#include "keld_test_paths.h"

namespace keld::engine::test {

void loadAlone(int n) {
  resetPropdataBlocks();
  const int numbers[1] = {n};
  NLLOAD(1, numbers);
  nelWorkingSet.slot(1).present = true;
  nelWorkingSet.slot(1).x = 1.0f;
}

std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::string cur;
    bool quoted = false;
    for (char ch : line) {
      // Quote marks only toggle the state and are dropped, so "a,b",c gives the two fields a,b and
      // c.
      if (ch == '"')
        quoted = !quoted;
      else if (ch == ',' && !quoted) {
        fields.push_back(cur);
        cur.clear();
      } else if (ch != '\r') {
        cur += ch;
      }
    }
    // No comma follows the last field, so it is stored here; a line ending in a comma gets an
    // empty one.
    fields.push_back(cur);
    rows.push_back(fields);
  }
  return rows;
}

std::map<std::string, std::vector<RefPoint>> referenceTable(int n) {
  const std::filesystem::path dir =
      std::filesystem::path(KELD_SOURCE_DIR) / "data/reference/components";
  std::map<std::string, std::vector<RefPoint>> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The hyphen keeps n = 1 from also matching a name starting with 15-.
    if (name.rfind(std::to_string(n) + "-", 0) != 0) continue;
    const auto rows = readCsv(entry.path().string());
    // Row 0 holds the headings and column 0 the t values, so both loops start at 1.
    for (std::size_t j = 1; j < rows[0].size(); ++j)
      for (std::size_t i = 1; i < rows.size(); ++i)
        if (j < rows[i].size() && !rows[i][j].empty())
          out[rows[0][j]].push_back({std::stod(rows[i][0]), std::stod(rows[i][j])});
  }
  return out;
}

}  // namespace keld::engine::test
