// Reads decks through the data model's input-file reader, the way a host of
// the library does: the compiled KELD and physical-property databanks loaded
// into a data set with its defaults, then one case of each deck read (every
// box answered at once and counted). For whole-process measurements
// (farm-bench, /usr/bin/time) of the reader, and for comparing two builds'
// readings: with -w FOLDER each data set read is written back by the
// library's writer as FOLDER/<n>.KDI, with its flags and boxes in
// FOLDER/<n>.txt.
//
//   keld_read_deck [-w FOLDER] DECK...    (no deck: the databanks only)

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/loaded_data_set.h"
#include "datamodel/model/data_set.h"
#include "platform/ui.h"

namespace {

using keld::datamodel::DBDataSet;

std::unique_ptr<DBDataSet> loaded() { return keld::bench::loadedDataSet(); }

}  // namespace

int main(int argc, char** argv) {
  std::string boxes;
  keld::platform::setPrompt([&boxes](const std::string& text, const std::string&, int flags) {
    boxes += text + "\n";
    return keld::platform::defaultButton(flags);
  });
  int first = 1;
  std::string folder;
  if (argc > 2 && std::string(argv[1]) == "-w") {
    folder = argv[2];
    first = 3;
  }
  int refused = 0;
  for (int i = first; i < argc; ++i) {
    auto ds = loaded();
    boxes.clear();
    ds->fn_ReadInputFile(argv[i], nullptr);
    if (ds->ErrorReadingInputFile || ds->ErrorReadingStart) ++refused;
    if (folder.empty()) continue;
    const std::string stem = folder + "/" + std::to_string(i - first + 1);
    std::ofstream(stem + ".txt") << argv[i] << "\nflags " << ds->ErrorReadingInputFile << " "
                                 << ds->ErrorReadingStart << " " << ds->FatalErrorFound
                                 << "\nboxes\n"
                                 << boxes;
    if (!ds->ErrorReadingInputFile && !ds->ErrorReadingStart) ds->sb_WriteInputData(stem + ".KDI");
  }
  std::printf("%d decks read, %d refused\n", argc - first, refused);
  return 0;
}
