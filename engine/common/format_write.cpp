// Write statements on file units. Kept apart from the formatter itself so that
// code which only formats lines does not pull in the file layer.
#include "engine/common/format.h"

#include <string>
#include <vector>

#include "platform/fileio.h"

namespace keld::engine {

bool writeFormatted(int unit, const Layout& layout, std::span<const FmtValue> values) {
  // The first record that cannot be written ends the statement, so the file
  // never holds later lines of a statement without the earlier ones.
  // The lines of one statement after another go through the same strings;
  // a statement written while another is being written has lines of its own.
  thread_local std::vector<std::string> kept;
  thread_local bool writing = false;
  std::vector<std::string> own;
  std::vector<std::string>& lines = writing ? own : kept;
  struct Writing {
    bool outer;
    ~Writing() {
      if (outer) writing = false;
    }
  } scope{!writing};
  writing = true;
  const std::size_t n = formatLinesInto(layout, values, lines);
  for (std::size_t i = 0; i < n; ++i) {
    if (!platform::writeRecord(unit, lines[i])) return false;
  }
  return true;
}

}  // namespace keld::engine
