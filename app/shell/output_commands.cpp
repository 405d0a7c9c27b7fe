/*
 * Turns plain arguments, the extension globals and a file's state on disk into answers for the
 * menus; the functions keep no state and don't call one another, so they can be called in any
 * order.
 */
#include "app/shell/output_commands.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

#include "app/shell/shell_state.h"

namespace keld::app {

std::int16_t runModeOfEntry(int index) {
  if (index == 0) return 1;
  if (index == 1 || index == 2) return static_cast<std::int16_t>(index + 1);
  return 0;
}

StreamOutputs streamOutputs(bool resultsRead, bool propSectionRead, bool sthxSectionRead,
                            std::int16_t fracSections) {
  return {resultsRead && propSectionRead, resultsRead && sthxSectionRead,
          resultsRead && fracSections > 0};
}

// Each call copies the extensions as they are then, so a list kept from earlier misses later
// changes to them.
std::vector<TextOutput> textOutputs() {
  return {{"op_Brief", gsBriefExt, 5},
          {"op_lp", gsLinePrinterExt, 0},
          {"op_tt", gsColumn80Ext, 1},
          {"op_pp", gsPropOutExt, 2},
          {"op_errors", gsErrorExt, -1}};
}

bool textOutputEnabled(const std::string& stem, const std::string& runStem,
                       const std::string& extension) {
  if (stem.empty() || stem == runStem) return false;
  struct stat st {};
  const std::string path = stem + extension;
  // A failed stat ends the test before st is read; a folder of that name also gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool isUntitledCase(const std::string& casePath) {
  std::string lower = casePath;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Folder names count too: "/Untitled/a.x" gives true.
  return lower.find("untitled") != std::string::npos;
}

void addressListAfterNavigate(std::vector<std::string>& list, const std::string& address) {
  const auto found = std::find(list.begin(), list.end(), address);
  // Erasing first keeps a revisit from adding a duplicate: a, b, c with b becomes b, a, c.
  if (found != list.end()) list.erase(found);
  list.insert(list.begin(), address);
}

}  // namespace keld::app
