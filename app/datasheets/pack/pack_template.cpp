// Builds the data-sheet template of the program folder from its parts:
// keld_sheet_template <output.ott> <folder> writes the folder's mimetype
// first, then content.xml, styles.xml, meta.xml and META-INF/manifest.xml,
// each stored uncompressed, as an OpenDocument package asks.

#include <cstdio>
#include <string>
#include <vector>

#include "app/datasheets/odf_sheet.h"
#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: keld_sheet_template <output.ott> <folder>\n");
    return 2;
  }
  const std::string folder = argv[2];
  std::vector<keld::app::ZipEntry> entries;
  for (const char* name : {"mimetype", "content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"}) {
    std::optional<std::string> data =
        keld::platform::readWholeFile(folder + "/" + name, keld::app::kOdfMaxPackageBytes);
    if (!data) {
      std::fprintf(stderr, "keld_sheet_template: cannot read %s/%s\n", folder.c_str(), name);
      return 1;
    }
    entries.push_back({name, *data});
  }
  if (auto error = keld::platform::writeFileAtomically(argv[1], keld::app::writeStoredZip(entries))) {
    std::fprintf(stderr, "keld_sheet_template: %s\n", error->c_str());
    return 1;
  }
  return 0;
}
