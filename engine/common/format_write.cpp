// Write statements on file units. Kept apart from the formatter itself so that
// code which only formats lines does not pull in the file layer.
#include "engine/common/format.h"
#include "platform/fileio.h"

namespace keld::engine {

bool writeFormatted(int unit, const Layout& layout, std::span<const FmtValue> values) {
  // The first record that cannot be written ends the statement, so the file
  // never holds later lines of a statement without the earlier ones.
  for (const std::string& line : formatLines(layout, values)) {
    if (!platform::writeRecord(unit, line)) return false;
  }
  return true;
}

}  // namespace keld::engine
