/*
 * Holds the run-control blocks and offers one reset for the engine's global state, assigning its
 * own blocks directly and calling a reset function for each other group.
 */
#include "engine/common/commons.h"

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/propdata_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/shell_blocks.h"
#include "engine/common/shell_geometry.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/twophase_state.h"

namespace keld::engine {

QCNTRL qcntrl;
QDVICE qdvice;
QMONTR qmontr;
RunState runState;
MessageRecords messageRecords;
ExternalBank externalBank;

void resetCommons() {
  // Refills the texts with blanks as well as zeroing numbers: releaseYear() takes substr(6, 4),
  // which would throw on an empty releaseDate.
  qcntrl = QCNTRL{};
  qdvice = QDVICE{};
  qmontr = QMONTR{};
  runState = RunState{};
  messageRecords = MessageRecords{};
  externalBank = ExternalBank{};
  // Each group clears its own globals; a new group needs a call here, or its values carry over.
  resetPropdataBlocks();
  resetPropcalcBlocks();
  resetFoulingBlocks();
  resetThermalBlocks();
  resetInputBlocks();
  resetGeometryBlocks();
  resetCalcBlocks();
  resetStreamBlocks();
  resetResultBlocks();
  resetCorrelationBlocks();
  resetShellBlocks();
  resetTwoPhaseState();
  resetShellGeometry();
}

}  // namespace keld::engine
