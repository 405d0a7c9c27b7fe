/*
 * Looks up numbered texts through one installed reader, kept in a static built on first use, and
 * parses "number=text" files into a table such a reader can serve.
 */
#include "app/util/string_resources.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace keld::app {

namespace {
StringResourceReader& installedReader() {
  static StringResourceReader reader;
  return reader;
}
}  // namespace

void setStringResourceReader(StringResourceReader reader) { installedReader() = std::move(reader); }

std::string fn_sResString(int id) {
  const StringResourceReader& reader = installedReader();
  if (!reader)
    throw std::logic_error("the program's string resources are not installed (resource " +
                           std::to_string(id) + ")");
  return reader(id);
}

std::map<int, std::string> readStringResourceFile(const std::string& path) {
  std::map<int, std::string> table;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    int id = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + eq, id);
    // The number must fill everything before the first "=": "12=a=b" gives 12 with "a=b", while
    // "12 =a" and " 12=a" are skipped.
    if (ec != std::errc() || end != line.data() + eq) continue;
    // A repeated number keeps its last text.
    table[id] = line.substr(eq + 1);
  }
  return table;
}

}  // namespace keld::app
