#pragma once
// Stream and component property data sets: the header checks, defaults and
// completion of the stream and component data sets before any property table
// is made (PPSTRM), the transfer of the sets' input into the property table
// store (PPSTIN), and the results of the checks that the store does not hold.
//
// A stream data set S (input lines 301-335) is pressure level S of the store
// (engine/common/propcalc_blocks.h); a component data set C (lines 401-441)
// is its phase component C. The sets' input stays in /PPINDT/ as entered
// (names are completed there); checked values go to the store in SI.

#include <span>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Results of the data set checks beside the store.
struct PropertySets {
  // Stream data sets.
  FArray<int, 25> negativeSource;  // 1 = the data source was given negative
  FArray<int, 25> bankCode;        // databank code of line 302 item 5
  FArray<int, 25> occurrence;      // place within its stream (0 = the stream's only set)
  FArray<float, 25> tLow;          // temperature range limits of line 303, K
  FArray<float, 25> tHigh;
  int checkedSets = 0;   // stream sets read from the input (before defaults)
  float runTLow = 0.0f;  // run-wide temperature range, K (unset when none given)
  float runTHigh = 0.0f;

  // Streams.
  FArray<int, 15> streamError;   // 1 = a component set of the stream raised errors
  FArray<int, 15> maxComponent;  // largest component number of the stream
  FArray<int, 20, 15> origin;    // per component number: its component set, or minus the
                                 // stream set of an implicit set

  // Component data sets.
  FArray<int, 20> compNegativeSource;
  FArray<int, 20> compPhase;       // 0 liquid, 1 vapour, 2 both
  FArray<float, 20> diffusion;     // diffusion parameter of line 403 item 6
  FArray<float, 20, 15> amount;    // amount in each stream (line 402 item 6), unset when none
  FArray<int, 20, 15> massAmount;  // 1 = the amount is a mass amount
  FArray<int, 20> needsLiquid;     // 1 = liquid data are needed
  FArray<int, 20> needsVapour;     // 1 = vapour data are needed
  int ppdsStreams = 0;
  int ppdsComponents = 0;

  void reset();
};
extern PropertySets ppsets;

// Checks and completes the stream and component data sets of the run.
// compositionFlags: per stream, -1 = the caller needs the component amounts;
// molecularWeightFlag 1 = the stream molecular weight is required; streams:
// the number of streams; pressures: the system pressure of each stream (Pa).
// Findings are P messages, counted in counts.
void PPSTRM(std::span<int> control, std::span<const int> compositionFlags, int molecularWeightFlag,
            int streams, std::span<const float> pressures, MessageCounts& counts);

// Transfers input into the store: component -1 all component sets, C > 0
// that set, anything else none; then stream -1 all stream sets, S > 0 that
// set, anything else none. With both negative the store and the results
// above are first set to their start values.
void PPSTIN(int stream, int component);

}  // namespace keld::engine
