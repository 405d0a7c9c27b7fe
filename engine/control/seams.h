#pragma once
// Seams of the run control: the routines of higher engine subsystems (input
// phase, calculation phases, output phase, interface file, property-package
// files, page header) and the run monitor of the automation server, reached
// through one table that the real routines are installed into and that tests
// replace. resetSeams() restores the defaults: a routine that this build does
// not contain reports plainly that it is not available (a fatal status and a
// line to the run monitor), never a silent success; the monitor calls go
// nowhere, as when no monitor is connected.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

// Run-control record of the engine entry: the flag (0 ordinary run from the
// deck, 1 read the deck only, 3 input arrays from the caller's data image, one
// case) and the caller's data image of 32-bit words, with its length, so that
// nothing reads or writes past its end (empty when there is none).
struct RunControl {
  int flag = 0;
  std::span<std::int32_t> dataImage;
};

// One stream data set of the property package as the deck writer writes it
// back: its unit-set code (1-3, or 4-6 with absolute temperatures), its 75
// rows of six values (the 301-335 lines) and its 24 rows of six values of the
// stream table area, both column-major (item, row) as the package keeps them.
struct StreamSetData {
  int unitSet = 1;
  std::array<float, 6 * 75> values{};
  std::array<float, 6 * 24> table{};
};

struct EngineSeams {
  // Input phase of one case: status word, execute flag, more-input flag, case counter.
  std::function<void(int& status, int& jexec, int& jinput, int& ncase, RunControl& rc)> INPRUN;
  // Transfer of a checked case into the working variables of the calculation:
  // the four fin-data identities of records 250 and 258, the input blocks
  // (some items and flags change), the status word.
  std::function<void(const FArray<std::string, 4>& identities, InputBlocks& blocks, int& status)>
      INPSET;
  // Input checks of one case: the input data blocks, the names of the X-side
  // user databank data of fin types 1-4, the status word.
  std::function<void(InputBlocks& blocks, const FArray<std::string, 4>& identities, int& status)>
      INPCHK;
  // Initial, main and final calculations of one case.
  std::function<void(int& status)> INICAL;
  std::function<void(int& status)> MAINSW;
  std::function<void(int& status)> UACALC;
  // Output phase of one case.
  std::function<void(int& ncase, int& status, RunControl& rc)> WOUTPT;
  // Interface file of a failed case: call kind, case number, status word.
  std::function<void(int kind, int ncase, int& status, RunControl& rc)> WRTITF;
  // Property-package files: action (1 open, -1 close), second argument, file-open mode, JPPDSQ.
  std::function<void(int action, int arg2, int mode, int jppds)> PPFILE;
  // Copy of the property-package scratch pad into the given unit.
  std::function<void(int unit)> PPMCPY;
  // Page service of the lineprinter output: line count, section, new-page flag.
  std::function<void(int lines, int section, int newPage)> WRTHDR;
  // Stream property-table interpolation (the sixteen arguments of PRPSEL).
  std::function<void(int& stream, int& order, int& phase, float& t, float& p, int& f1, int& f2,
                     int& f3, int& f4, int& f5, float& r1, float& r2, float& r3, float& r4,
                     float& r5, int& status)>
      PPTINT;
  // Humid-air and water properties of the X-side stream at pressure p (Pa) and
  // temperature t (K): density, specific heat, viscosity, thermal conductivity.
  std::function<void(float p, float t, float& r1, float& r2, float& r3, float& r4)> AIRPRP;
  // Line reader of the property package for the stream and component lines of
  // the deck: output control record (the deck reader's device list), mode (0
  // clear the package's data at a START line, with the deck's field format 2
  // fixed or 72 free in `code`; 1 records 302 and 402 as split; -1 every other
  // record 301-441, split again by the package), record number, up to twelve
  // values (unset 1E-20), the 80-character line, and the input error counters
  // IERRDT (errors, last class, warnings).
  std::function<void(std::span<int, 7> ioctrl, int mode, int& code, std::span<float, 12> values,
                     std::string_view line, std::span<int, 3> counters)>
      PPRDIN;
  // Input warning of the deck reader: device list (lineprinter and 80-column
  // units first), kind (2 an incorrect character, 3 too many blocks), record
  // number (0 for a control line), column, the line, IERRDT (item 2 set to -1,
  // item 3 counts the warnings).
  std::function<void(std::span<const int, 7> devices, int kind, int lineNumber, int column,
                     std::string_view line, std::span<int, 3> IERRDT)>
      INPWRN;
  // Unit conversion of the property package: `value` of quantity `code` from
  // unit set `from` to unit set `to` (0 internal units, 1 SI, 2 British, 3
  // metric, 4-6 the same with absolute temperatures). Returns false, leaving
  // the value as it was, when the conversion is not available.
  std::function<bool(int code, int from, int to, float& value)> PPUCNV;
  // The stream data sets of the property package (at most 25), for the deck
  // writer. Returns false when the package's data are not available.
  std::function<bool(std::vector<StreamSetData>& sets)> streamSets;

  // Run monitor: status code with a 40-character text, run line, print line.
  std::function<void(std::string_view code, std::string_view text)> MonitorStatus;
  std::function<void(std::string_view text)> MonitorRunLine;
  std::function<void(std::string_view text)> MonitorPrintLine;
  // The progress line of long main iterations, for a host's monitor only (a
  // line that comes by the clock, which no run's own outputs hold).
  std::function<void(std::string_view text)> MonitorProgress;
};

// The seam table in use.
EngineSeams& engineSeams();
// Every seam back to its default.
void resetSeams();

// The monitor calls of the engine, through the seam table.
void MonitorStatus(std::string_view code, std::string_view text);
void MonitorRunLine(std::string_view text);
void MonitorPrintLine(std::string_view text);

// The run monitor's line for a routine that this build does not contain:
// " ROUTINE: what is not available in this build".
void notAvailable(std::string_view routine, std::string_view what);

// Sends status `code` with `text` in a 40-character blank-padded field.
void sendStatus(std::string_view code, std::string_view text);

}  // namespace keld::engine
