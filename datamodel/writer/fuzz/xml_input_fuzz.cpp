// Fuzz target: arbitrary bytes as an input file in the XML form, read by the
// library's reader into a data set of the KELD databank. A read ends with
// its flags or the library's error; nothing else may escape, crash or leak.


#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/error.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

using namespace keld::datamodel;

namespace {

const std::string& keldBank() {
  static const std::string bytes = [] {
    std::ifstream in(std::string(KELD_PROGRAM_DIR) + "/" + compiledDatabankName("KELD"),
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return bytes;
}

const std::string& inputPath() {
  // In a folder of the run's own under $TMPDIR, removed when the run ends.
  static const keld::platform::test::TestFolder folder;
  static const std::string path = folder.file("fuzz.KDI");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    // Boxes answer their default button without a word.
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    return true;
  }();
  (void)quiet;
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DBDataSet ds;
  ds.ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds.CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds.CalculationMode(1);
  try {
    ds.loadCompiledDatabank(keldBank(), "KELDDB.DAT");
    ds.fn_ReadInputFile(inputPath(), nullptr);
  } catch (const DatabaseError&) {
  }
  return 0;
}
