// Fuzz target of the deck-line services: the input bytes are a deck file. Its
// lines are brought to card form one by one and loaded as numbered-line
// blocks, one block after another from the same file, with every query asked
// of each block. A card form must keep its head and a load must leave the
// file inside it: any violation traps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/inputfile/block_scanner.h"
#include "app/inputfile/fix_input_line.h"
#include "app/util/case_shape.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  DeckTextFile file;
  file.setContent(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line : file.lines()) {
    resetReadState();
    const std::string card = fn_sFixInputLine(line);
    // A record line keeps its four-column head.
    if (!card.empty() && line.compare(0, 4, "STAR") != 0 && card.size() > line.size() && line.size() >= 4)
      check(card.compare(0, 4, line.substr(0, 4)) == 0 || line[0] == ' ');
    if (gbReadError) check(card.empty());
  }
  file.seek(0);
  for (int block = 0; block < 64 && !file.atEnd(); ++block) {
    const std::size_t before = file.position();
    QRIBlockScanner scanner;
    const bool loaded = scanner.fn_bLoadFromFile(file, "fuzz", block % 2 ? 300 : 1,
                                                 block % 2 ? 335 : 299);
    check(file.position() <= file.lines().size());
    if (!loaded && scanner.iLineCount() != 0) __builtin_trap();
    std::array<float, 24> values{};
    for (const QRILineRecord* r = scanner.fn_objInitLineScan(); r != nullptr;
         r = scanner.fn_objNextScanLine()) {
      scanner.fn_sGetNumberedLine(r->iLineNum, r->iLineSec);
      scanner.fn_fGetNumberedValue(r->iLineNum, 7);
      scanner.fn_iGetMaxLineIndex(r->iLineNum);
      scanner.sb_GetNumberedValueSet(r->iLineNum, values, 3);
    }
    // A load that stores nothing and does not move may stop the walk.
    if (file.position() == before) file.seek(before + 1);
  }
  return 0;
}
