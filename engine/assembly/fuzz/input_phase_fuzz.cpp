// Fuzz target of the whole input phase. The input bytes are a deck, one line
// per record, run through the engine entry of the assembled engine as the
// automation server runs a deck that its host keeps (file-open mode 4: every
// engine file a unit in memory, the deck from the storage layer), at output
// level 2, with the floating-point traps of the server on. Each case of the
// deck goes through the reader (with the property line reader), the range
// check, the defaults and the checks, the transfer and the property driver.
//
// A trapped fault (invalid operation, division by zero, overflow, a denormal
// operand), an exception that escapes the run, a sanitizer report or a failed
// assertion ends the input as a finding; so does a run that ends without its
// KD9 status, and initial calculations that end fatal without saying why (no
// fatal message printed and no step named as not in this build).
//
// The initial calculations are the real ones, up to the first step that this
// build does not contain; the harness then carries on as if they had
// succeeded, and the main and final calculations and the output phase are
// stand-ins that succeed, so that every case of a deck reaches its input
// phase and its initial calculations. The property-package files are units in
// memory too (no databank input is named, as in a plain keldrun run), and the
// X-side user databank is a file in a folder of the target's own, written
// afresh before every input with one entry: what an input stores there is gone
// before the next, so inputs stay independent and the file does not grow.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assembly/fuzz/engine_fuzz_support.h"

namespace {

using namespace keld::engine;
using namespace keld::engine::fuzz;

// Whether a run-monitor line named a step that this build does not contain.
bool stepNotBuilt = false;

// The real initial calculations; a fatal end must say why.
void initialCalculations(int& status) {
  const int fatalBefore = qcntrl.NMSGCQ(2, 0);
  stepNotBuilt = false;
  INICAL(status);
  check(status == 1 || status == 2);
  check(status == 2 || qcntrl.NMSGCQ(2, 0) > fatalBefore || stepNotBuilt);
  status = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = ownFolder("input");
  writeDatabank("input");
  startClean();
  installRunSeams();
  EngineSeams& s = engineSeams();
  s.INICAL = &initialCalculations;
  s.MAINSW = [](int&) {};
  s.UACALC = [](int&) {};
  s.WOUTPT = [](int&, int&, RunControl&) {};
  s.MonitorPrintLine = [](std::string_view text) {
    if (text.find(" is not available in this build") != std::string_view::npos) stepNotBuilt = true;
  };
  runDeckBytes(data, size, folder);
  return 0;
}
