// Fuzz target of the X-side user databank window's logic: any bytes as
// XSUSER.DAT, through the shared walk into the window's entry table, then
// the entry block of every listed entry in each unit set (0 to 3: the
// mended sets included). Every count must lie inside the table it indexes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/results/results_texts.h"
#include "app/util/program_state.h"
#include "app/xsidedb/xsidedb_logic.h"
#include "platform/ui.h"

namespace {

// A folder of the run's own, removed at exit.
struct Folder {
  std::filesystem::path path;
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::filesystem::path(tmp ? tmp : "/tmp") / ("keld_fuzz_xsdb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  static Folder folder;
  static const bool started = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int) {
      return keld::platform::kIdOk;
    });
    sb_BuildResultsTexts();
    gsDecimalSep = ".";
    return true;
  }();
  (void)started;
  {
    std::ofstream out(folder.path / "XSUSER.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const xsidedb::LoadResult r = xsidedb::loadEntries(folder.path.string());
  if (r.count < 0 || r.count > 100) std::abort();
  if (static_cast<std::size_t>(r.count) != xsidedb::gXsdbEntries.size()) std::abort();
  for (int n = 0; n < r.count; ++n) {
    const int values = xsidedb::giXsdbEntryValues[static_cast<std::size_t>(n)];
    if (values != 6 && values != 16 && values != 24) std::abort();
    if (gsXsdbEntryName[static_cast<std::size_t>(n)].size() != 10) std::abort();
    for (int u = 0; u <= 3; ++u) {
      xsidedb::EntryBlock block;
      xsidedb::showEntry(block, n, u);
    }
  }
  return 0;
}
