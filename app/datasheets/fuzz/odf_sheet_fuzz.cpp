// Fuzz target of the data-sheet template reader: the bytes read as an
// OpenDocument package (zip directory, entries, content.xml and its
// bookmark scan), and when they read, every bookmark written once and the
// package written and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/datasheets/odf_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  keld::app::OdfSheetDocument document;
  if (document.load(bytes)) return 0;
  for (const std::string& name : document.bookmarkNames()) {
    if (!document.insertAfter(name, "1")) std::abort();
  }
  keld::app::OdfSheetDocument again;
  if (again.load(document.packageBytes())) std::abort();
  return 0;
}
