// Fuzz target of the process-stream file scanner: any bytes as a file's
// content, scanned into streams and property sets; every member of each is
// asked, and the indexes the scanner gives must lie inside its lists.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/import/psf_scanner.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app::psf;
  PSFScanner scanner;
  const bool valid =
      scanner.ScanBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.psf");
  require(valid == scanner.IsValid());
  require(valid == (scanner.StreamCount() > 0));
  require(valid ? scanner.State() == 2 || scanner.State() == 3 : scanner.State() == 1);
  (void)scanner.Title();
  (void)scanner.ExchangerName();
  require(scanner.Streams(scanner.StreamCount()) == nullptr);
  for (std::int16_t s = 0; s < scanner.StreamCount(); ++s) {
    const auto stream = scanner.Streams(s);
    require(stream != nullptr && stream->IsValid());
    (void)stream->Title(), (void)stream->Caption(), (void)stream->ExchangerName();
    (void)stream->tInlet(), (void)stream->tOutlet();
    require(stream->PropertyImportCount() <= stream->PropertyCount());
    require(stream->PropertySets(stream->PropertyCount()) == nullptr);
    for (std::int16_t j = 0; j < stream->PropertyCount(); ++j) {
      const auto set = stream->PropertySet(j);
      require(set != nullptr);
      (void)set->Title();
      const float p = set->FileData().fn_fGetNumberedValue(303, 0);
      (void)stream->ContainsPressureForImport(p);
      for (std::int16_t line = 300; line <= 335; ++line)
        (void)set->FileData().fn_iGetMaxLineIndex(line);
    }
  }
  return 0;
}
