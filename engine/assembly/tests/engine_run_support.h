#pragma once
// Running decks through the assembled engine in tests and benchmarks: the
// engine with its seams at the real routines and a quiet monitor, a whole
// run through the engine entry with every file in one folder, the input
// phase alone with its outputs in memory, and the lines of the files a run
// reads and writes. Free of the test framework, so that the benchmarks use
// it too.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/deck_writer.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "platform/fileio.h"

namespace keld::engine::test {

using Lines = std::vector<std::string>;

// The lines of a text file, without the carriage return of a CRLF line.
inline Lines fileLines(const std::string& path) {
  std::ifstream in(path);
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Writes `lines` to `path`, each ended by a newline, replacing the file.
inline void writeLines(const std::string& path, const Lines& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines)
    out << line << "\n";
}

// Case n (1 the first) of a deck, START to EXEC, as a deck of its own.
inline Lines caseOf(const Lines& deck, int n) {
  Lines out;
  int seen = 0;
  for (const std::string& line : deck) {
    if (line.rfind("START", 0) == 0) ++seen;
    if (seen != n) continue;
    out.push_back(line);
    if (line.rfind("EXEC", 0) == 0) break;
  }
  out.push_back("FINISH");
  return out;
}

// Every block and seam back at its start, the units closed, and the
// assembled engine's routines installed (with `thermal`, the thermal
// calculation's as well); the monitor takes no line.
inline void startAssembledEngine(bool thermal) {
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  resetReportSeams();
  resetCalcSeams();
  platform::closeAllUnits();
  installEngineRoutines();
  if (thermal) installThermalSeams();
  EngineSeams& s = engineSeams();
  s.MonitorStatus = [](std::string_view, std::string_view) {};
  s.MonitorPrintLine = [](std::string_view) {};
  s.MonitorRunLine = [](std::string_view) {};
}

// The units closed, a kept I/O failure dropped, and every seam and block
// back at its start.
inline void stopAssembledEngine() {
  platform::closeAllUnits();
  platform::takeIoFailure();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  resetReportSeams();
  resetCalcSeams();
  resetCommons();
}

// A whole run of `deck` through the engine entry, every file in `folder`;
// the entry's result (-1 without a fatal error).
inline int runDeck(const std::string& deck, const std::string& folder) {
  RunControl rc;
  int a = 0, b = 0;
  return ENGRUN(2, rc, deck, folder, folder, folder, "", "", "", 3, a, b);
}

// The units of the input phase run on its own: the deck on kDeckUnit, the
// outputs and the property package's files in memory.
constexpr int kDeckUnit = 41;
constexpr int kEightyUnit = 42;
constexpr int kPrinterUnit = 43;
constexpr int kErrorsUnit = 44;
constexpr int kMonitorUnit = 45;

// The records written to a memory unit (none for a unit not in memory).
inline Lines recordsOf(int unit) {
  const Lines* r = platform::memoryRecords(unit);
  return r != nullptr ? *r : Lines{};
}

// Every block and seam back at its start, the assembled engine's routines
// installed, the input phase at output level `level` and its units open on
// `path`; false where a unit did not open.
inline bool startInputPhase(const std::string& path, int level) {
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  platform::closeAllUnits();
  installEngineRoutines();
  qcntrl.INOUTQ = level;
  qdvice.MREADQ = kDeckUnit;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MWARNQ = kErrorsUnit;
  qdvice.MONTRQ = kMonitorUnit;
  qdvice.MLNMXQ = 85;
  bool opened = true;
  for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit, kMonitorUnit, kUnitPROPFI, kUnitPROPAD})
    opened = platform::openUnitMemory(u, "out") && opened;
  return platform::openUnit(kDeckUnit, path, platform::OpenStatus::Old) && opened;
}

// Writes the case that a reading left (its blocks, which hold internal units
// after the input phase, and its stream tables) to `path` with the deck
// writer, in unit set `units`; whether the deck was written. The run
// control's seams are back at their start afterwards.
inline bool writeCaseBack(const InputBlocks& read, const decltype(PPINDT::SINDAT)& streamValues,
                          int streamSets, int units, const std::string& path) {
  installEngineRoutines();
  InputBlocks blocks = read;
  qcntrl.JUNIT.fill(0);
  ppindt.SINDAT = streamValues;
  ppindt.NSTRIN = streamSets;
  ppindt.SUNSYS(1) = 1;
  const bool written = WRTDCK(1, units, path, blocks);
  resetSeams();
  return written;
}

}  // namespace keld::engine::test
