#pragma once
// Seams of the input phase: the routines it calls that lie in libraries above
// it or that this build does not contain, reached through one table that the
// real routines are installed into and that tests replace.
//
// resetInputPhaseSeams() restores the defaults:
// - The property driver is the package's driver PPDRIV (runPropertyDriver).
// - The start values of the written-result blocks for the case are set by
//   INPCLR (engine/common/result_blocks.h).
// - The outputs that a case can do without, the input data listing DTWOUT
//   and the formatted input echo WRTECH, say on the run monitor that they are
//   not available and leave the status word alone.
// - The identification of the correlation package names no package and says
//   in its banner that the package is not available.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

// Control record of the property package as the input phase hands it to the
// property driver: the print units (0 when the package prints nothing there),
// the lines per page, the property output switch (010.2) and the units of
// output (010.1), the number of process streams (1, or 2 when the X-side is a
// process stream), and the two package values that the driver may change and
// the input phase takes back.
struct PackageControl {
  int lineprinter = 0;
  int eighty = 0;
  int linesPerPage = 0;
  int propertyOutput = 0;
  int unitsOfOutput = 0;
  int streamCount = 1;
  float valueA = 0.0f;
  float valueB = 0.0f;
};

// What the input phase gives the property driver for the two process streams
// (1 the tubeside, 2 the X-side): composition switches (record 202 item 5;
// 1: the component flows are mass flows, which the driver takes as mass
// fractions, else 0: molar), the 20 component flows of each, reference
// pressures (Pa) and temperatures (K), and the program tag "KELD6".
struct PropertyStreams {
  std::array<int, 2> compositionSwitches{};
  FArray<float, 20, 2> componentFlows;
  std::array<float, 2> referencePressures{};
  std::array<float, 2> referenceTemperatures{};
  std::string programTag = "KELD6";
};

struct InputPhaseSeams {
  // Identification of the correlation package: version, status letter, six-
  // character identifier, 60-character banner.
  std::function<void(float& version, std::string& letter, std::string& id, std::string& banner)>
      CPKGID;
  // The property driver: tables of the case's process streams. Returns false
  // when the driver is not available; `errors` receives the errors it found.
  std::function<bool(PackageControl& control, const PropertyStreams& streams, int& errors)> PPDRIV;
  // Input data listing of the five blocks with their data flags (switch 1).
  std::function<void(const InputBlocks& blocks, int listing)> DTWOUT;
  // Formatted input echo of the case in the unit set of each block.
  std::function<void(const InputBlocks& blocks, const FArray<int, Bounds{0, 46}>& JUNIT)> WRTECH;
  // Gives the written-result blocks their start values before the
  // calculation phases of a case.
  std::function<void()> INPCLR;
};

// The property package driver for the case's process streams: the control
// record as PPDRIV takes it (the package values in words 11 and 12, taken
// back), 20 composition rows of two streams, the two reference pressures and
// temperatures and the program tag. errors: the driver's error count.
bool runPropertyDriver(PackageControl& control, const PropertyStreams& streams, int& errors);

// The seam table in use.
InputPhaseSeams& inputPhaseSeams();
// Every seam back to its default.
void resetInputPhaseSeams();

}  // namespace keld::engine
