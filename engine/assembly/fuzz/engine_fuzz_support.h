#pragma once
// What the fuzz targets of the engine's runs share: the deck's records from
// the input bytes, a clean engine with its real routines, the property-
// package files and the engine's files in memory (file-open mode 4: the deck
// from the storage layer), an X-side user databank in a folder of the
// target's own, the server's floating-point traps, and KELD_FUZZ_SHOW for
// looking at a finding.

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/files.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propdata/ppfile.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/thermal_phases.h"
#include "platform/fileio.h"
#include "platform/fuzz/own_folder.h"

namespace keld::engine::fuzz {
using namespace keld::engine;
namespace io = keld::platform;
using keld::platform::fuzz::ownFolder;

// The deck's name as the run is given it; in mode 4 it names no file.
constexpr std::string_view kDeckName = "FUZZ.KDI";

// One X-side user databank entry (kind E: data form 1, round tubes) in the
// file's layout, I10, A10, 4E9.3, A1, then four lines of 6E9.3; the
// dictionary holds its name.
constexpr std::string_view kDatabank =
    "         1FUZZFIN-A 0.100E+010.100E+010.100E+010.100E+01E\r\n"
    "0.400E+010.500E+020.300E+020.600E+010.600E+020.500E+02\r\n"
    "0.100E+010.433E+030.572E-010.400E-030.254E-010.120E+02\r\n"
    "0.000E+000.000E+000.205E+030.270E+040.450E+020.785E+04\r\n"
    "0.000E+000.254E-010.212E-010.000E+000.000E+000.100E+02\r\n";

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Writes the databank afresh into the target's own folder (tagged `tag`),
// which is the run's Windows folder too: the user's X-side databank that a
// deck reads and stores into is that folder's copy, never the user's own.
inline void writeDatabank(const char* tag) {
  ::setenv("KELD_WINDIR", ownFolder(tag).c_str(), 1);
  const std::string path = ownFolder(tag) + "/XSUSER.DAT";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fwrite(kDatabank.data(), 1, kDatabank.size(), f);
  std::fclose(f);
}

// The property-package files of the run in memory. Opening sets the link
// words and the external databank as PPFILE sets them (its part for the
// external databank, which names no file here), the bank units of the file
// record, and opens the results file, the scratch pad and the two databank
// outputs in memory; closing is PPFILE's own.
inline void packageFilesInMemory(int action, int /*which*/, int /*mode*/, int option) {
  if (action != 1) {
    PPFILE(-1, 0, 0, 0);
    return;
  }
  PPFILE(1, 7, 0, option);
  packageFiles.bankUnits(1) = kUnitSBANKI;
  packageFiles.bankUnits(2) = kUnitCBANKI;
  packageFiles.bankUnits(3) = kUnitSBANKO;
  packageFiles.bankUnits(4) = kUnitCBANKO;
  for (const int unit : {kUnitPROPFI, kUnitPROPAD, kUnitSBANKO, kUnitCBANKO})
    io::openUnitMemory(unit, propertyFileName(unit));
}

// The deck's records: its lines without their line ends.
inline std::vector<std::string> deckRecords(std::string_view bytes) {
  std::vector<std::string> records;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    records.emplace_back(line);
    start = end + 1;
  }
  return records;
}

// Every seam and block back to its start, the units closed, and the real
// routines installed, as each test of the assembled engine starts.
inline void startClean() {
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  resetGenerationCalls();
  resetStreamTableServices();
  io::closeAllUnits();
  io::takeIoFailure();
  installEngineRoutines();
}

// The traps of the server's guarded call: the pending status cleared, then
// invalid operation, division by zero and overflow enabled, and on SSE the
// denormal operand (bit 8 of MXCSR masks it).
inline void enableTraps() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#if defined(__SSE__)
  __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~0x0100u);
#endif
}

// For looking at a finding: with KELD_FUZZ_SHOW set, the output files of the
// run (NORVER the errors-and-warnings file, NORVLP the lineprinter output, or
// ALL) and the status codes go to the standard error as the run closes them.
inline const char* shown() {
  static const char* name = std::getenv("KELD_FUZZ_SHOW");
  return name;
}

inline bool showOutput(std::string_view name, const std::vector<std::string>& records, std::string&) {
  const std::string_view wanted = shown();
  if (wanted != "ALL" && wanted != name) return true;
  std::fprintf(stderr, "---- %.*s\n", static_cast<int>(name.size()), name.data());
  for (const std::string& r : records)
    std::fprintf(stderr, "%s\n", r.c_str());
  return true;
}

// The status code the run monitor was given last.
inline std::string& lastStatus() {
  static std::string status;
  return status;
}

// The property-package files in memory, and the run monitor's status codes
// kept (and shown with KELD_FUZZ_SHOW); after startClean, before the
// target's own seams.
inline void installRunSeams() {
  EngineSeams& s = engineSeams();
  s.PPFILE = &packageFilesInMemory;
  s.MonitorStatus = [](std::string_view code, std::string_view text) {
    lastStatus() = code;
    if (shown() != nullptr)
      std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(code.size()), code.data(),
                   static_cast<int>(text.size()), text.data());
  };
}

// The bytes as a deck through the engine entry at output level 2, every file
// in memory and the traps on; the entry must give its result and the run end
// with its KD9 status.
inline void runDeckBytes(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  lastStatus().clear();
  std::vector<std::string> records =
      deckRecords(std::string_view(reinterpret_cast<const char*>(data), size));
  StorageLayer& storage = storageLayer();
  storage = StorageLayer{};
  storage.loadDeck = [&records](std::string_view, std::vector<std::string>& deck, std::string&) {
    deck = std::move(records);
    return true;
  };
  if (shown() != nullptr) storage.keepOutput = &showOutput;

  RunControl rc;
  int outputA = 0;
  int outputB = 0;
  std::fenv_t saved;
  std::fegetenv(&saved);
  enableTraps();
  const int result =
      ENGRUN(2, rc, kDeckName, folder, folder, folder, "", "", "", 4, outputA, outputB);
  std::fesetenv(&saved);

  check(result == -1 || result == 0);
  check(lastStatus() == "KD9");
  storage = StorageLayer{};
  io::closeAllUnits();
}

}  // namespace keld::engine::fuzz
