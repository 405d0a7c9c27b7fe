// Fuzz target of the engine's whole calculation. The input bytes are a deck,
// one line per record, run through the engine entry of the assembled engine
// with its real routines throughout (the thermal calculation's included):
// every case goes through the input phase, the initial, main and final
// calculations and the output phase, with the floating-point traps of the
// server on, as the automation server runs a deck that its host keeps (file-
// open mode 4: every file a unit in memory). A trapped fault, an exception
// that escapes the run, a sanitizer report, a failed assertion or a run that
// ends without its KD9 status ends the input as a finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assembly/fuzz/engine_fuzz_support.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/thermal_seams.h"

using namespace keld::engine::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = ownFolder("calculation");
  writeDatabank("calculation");
  startClean();
  keld::engine::resetReportSeams();
  keld::engine::resetCalcSeams();
  keld::engine::installEngineRoutines();
  keld::engine::installThermalSeams();
  installRunSeams();
  runDeckBytes(data, size, folder);
  return 0;
}
