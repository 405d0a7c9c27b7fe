// Fuzz target of the deck reader. The input bytes are the deck, one line per
// record; the deck is read case after case as the engine entry reads it, with
// the echo and the messages written to in-memory units. After every call the
// reader's state must hold what the blocks can take: any violation traps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/control/deck_reader.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace {

using namespace keld::engine;
namespace io = keld::platform;

constexpr int kDeckUnit = 15;
constexpr int kEightyUnit = 16;
constexpr int kPrinterUnit = 17;
constexpr int kErrorsUnit = 61;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void checkState(int status, int jexec, int jinput) {
  const DeckReaderData& r = deckReader;
  check(status == 1 || status == 2);
  check(jexec == 1 || jexec == 2);
  check(jinput == 1 || jinput == 2);
  check(r.ICNTRL >= 0 && r.ICNTRL <= 4);
  check(r.readWidth == kWidthBeforeStart || r.readWidth == kWidthFixed ||
        r.readWidth == kWidthFree);
  check(qcntrl.JOPTNQ >= 0 && qcntrl.JOPTNQ <= 10);
  for (int u : qcntrl.JUNIT)
    check(u >= 0 && u <= 3);
  check(r.performanceBlocks >= 0 && r.performanceBlocks <= kPerformanceCurves + 1);
  check(r.curveLine >= -1 && r.curveLine <= 27);
  check(r.processSide >= 0 && r.processSide <= 2);
  for (const std::string& n : r.names)
    check(n.size() == 10);
  for (const std::string& t : inputBlocks.BLKTXT)
    check(t.size() == kBlockTitleWidth);
  for (const std::string& c : qcntrl.OPTCOM)
    check(c.size() == 64);
  check(qcntrl.ITMTAG.size() == 8 && qcntrl.ITMTTL.size() == 52 && qcntrl.RUNID.size() == 5);
  check(qdvice.MLNMXQ == 60 || (qdvice.MLNMXQ >= 30 && qdvice.MLNMXQ <= 85));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resetCommons();
  resetSeams();
  qcntrl.INOUTQ = 2;
  qdvice.MREADQ = kDeckUnit;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MWARNQ = kErrorsUnit;
  qdvice.MLNMXQ = 60;
  qcntrl.inputPath = fixedText("FUZZ.KDI", kPathWidth);
  const int devices[] = {kPrinterUnit, kEightyUnit, 60, 0, 0, 0, 1};
  for (int k = 0; k < kDeviceListSize; ++k)
    deckReader.deviceList(k + 1) = devices[k];
  for (int u : {kDeckUnit, kEightyUnit, kPrinterUnit, kErrorsUnit})
    io::openUnitMemory(u, "fuzz");

  // One record per line, without its line end, as the file layer reads them.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    io::writeRecord(kDeckUnit, line);
    ++lines;
    start = end + 1;
  }
  io::rewindUnit(kDeckUnit);

  // Every call reads at least one line, so the deck is through after as many
  // calls as it has lines; a fatal error of one call does not stop the next.
  int jexec = 2;
  int jinput = 2;
  for (int call = 0; call <= lines && jinput == 2; ++call) {
    int status = 2;
    RDCASE(jexec, jinput, status);
    checkState(status, jexec, jinput);
  }
  return 0;
}
