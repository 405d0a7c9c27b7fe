// Fuzz target: arbitrary bytes as an input deck read into a data set loaded
// from the compiled KELD databanks. A read never raises to its caller and
// never touches a cell outside its table; every box is answered at once.


#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

using namespace keld::datamodel;

namespace {

DBDataSet& dataSet() {
  static std::unique_ptr<DBDataSet> ds = [] {
    keld::platform::setPrompt([](const std::string&, const std::string&, int flags) {
      return keld::platform::defaultButton(flags);
    });
    auto d = std::make_unique<DBDataSet>();
    d->ProgramName("KELD");
    for (std::int16_t m = 1; m <= 8; ++m)
      d->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
    d->CalculationMode(1);
    const std::string dir = KELD_PROGRAM_DIR;
    if (!d->sb_ReadCompiledDatabank(dir + "/" + compiledDatabankName("KELD"))) abort();
    d->NeedPPP(true);
    if (!d->sb_ReadPPPCompiledDataBank(dir + "/" + kPropertyDatabankName)) abort();
    return d;
  }();
  return *ds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DBDataSet& ds = dataSet();
  // The deck lies in a folder of the run's own under $TMPDIR, removed when
  // the run ends.
  static const keld::platform::test::TestFolder folder;
  static const std::string path = folder.file("fuzz.KDI");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The same data set reads deck after deck, as a host's does.
  ds.fn_ReadInputFile(path, nullptr);
  return 0;
}
