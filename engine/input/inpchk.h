#pragma once
// The input checks of a case: INPCHK checks the input data blocks after the
// range check and the defaults (values in internal units), fills the defaults
// that depend on other items, corrects values that contradict each other and
// reports each finding as a numbered input message (501-620) in the unit set
// of the block whose items it quotes. Flags written: 3 supplied or changed by
// the checks, 4 in error; a few fields get 0 or 1.
//
// It runs in two sections: the geometry (headers, nozzles, passes and rows,
// tube lengths and pitch, tube diameters, the four fin types, fans, design
// limits), then the process data (tubeside and X-side streams, the X-side
// inlet distribution, the air inlet state and the design-option limits).
//
// A fatal finding sets the status word to 1 and checking goes on; a warning
// never sets it back to 2, so a case with a fatal input error is not
// calculated. The checks end early on a single-row plain-tube bundle (576), a
// natural-convection case with an X-side flow direction of 90 degrees (577)
// and a relative humidity at a pressure not above the saturation pressure (573).

#include <string>

#include "engine/common/farray.h"
#include "engine/common/input_blocks.h"

namespace keld::engine {

// Checks the blocks of the case. identities: the names of the X-side user
// databank data of fin types 1-4 (records 250 items 4 and 6, 258 items 2 and
// 4); a fin type with a name takes its fin data from the databank, so the
// checks of the fin data that the databank supplies are skipped for it.
// status: 2 go on, set to 1 on a fatal finding.
void INPCHK(InputBlocks& blocks, const FArray<std::string, 4>& identities, int& status);

// The air inlet state as the checks derive it from the X-side records 250 and
// 251. Without a dry-bulb temperature 251.1 the temperature and the saturation
// pressure stay 0: nothing is derived from the unset value.
struct AirInletState {
  int airMode = 0;        // 1 dry air (250.1 = 3), 2 humid air (4), 3 a stream (2), else 0
  float pressure = 0.0f;  // Pa: atmospheric pressure at the altitude 251.6 plus the gauge 251.2
  bool temperatureGiven = false;  // 251.1 is given
  float temperature = 0.0f;       // deg C, from the dry-bulb temperature 251.1
  float saturation = 0.0f;        // Pa: saturation pressure of water at that temperature
};
AirInletState airInletState(const InputBlocks& blocks);

// Sets the input-checks seam of the run control to INPCHK.
void installInputChecks();

}  // namespace keld::engine
