/*
 * Holds the case-shape values as process-wide globals and puts them back to their start values.
 * Those values stand both in the definitions and in sb_ClearCaseShape, so a change to one must be
 * made in the other.
 */
#include "app/util/case_shape.h"

#include <algorithm>

#include "app/util/program_state.h"

namespace keld::app {

bool gbReadError = false;
bool gbRecordBeforeStart = false;
bool gbFreeFormat = false;
bool gbWriteOptionData = true;
std::int16_t giNumberOf108Records = 0;
bool gbNo108Records = true;
bool gbHas107Record = false;
std::int16_t giRec110Field4 = 0;
std::int16_t giRec110Field5 = 0;
std::int16_t giRec110Field6 = 2;
std::int16_t giRec250Letter = 0;
bool gbWriteXSideProperties = false;
bool gbHas600Records = false;
std::int16_t giNumberOf603Records = 0;
std::int16_t giNumberOf604Records = 0;
std::int16_t giNumberOfFins = 0;
std::array<std::int16_t, 16> gvComponentLines{};
std::int16_t giSimulationOption = 0;

std::int16_t giNumDistRecords() {
  const std::int16_t lines = std::max(giNumberOf603Records, giNumberOf604Records);
  // Line counts 3 and 5 give 5; two zero counts give 1 with gbHas600Records set and 0 without it.
  return gbHas600Records ? std::max<std::int16_t>(lines, 1) : lines;
}

void sb_ClearCaseShape() {
  gbRecordBeforeStart = false;
  gbFreeFormat = false;
  gbWriteOptionData = true;
  giNumberOf108Records = 0;
  gbNo108Records = true;
  gbHas107Record = false;
  giRec110Field4 = 0;
  giRec110Field5 = 0;
  giRec110Field6 = 2;
  giRec250Letter = 0;
  gbWriteXSideProperties = false;
  gbHas600Records = false;
  giNumberOf603Records = 0;
  giNumberOf604Records = 0;
  giNumberOfFins = 0;
  gvComponentLines.fill(0);
  // This array is defined elsewhere but is part of the shape, so it is cleared along with it.
  giFin710Lines.fill(0);
  giSimulationOption = 0;
}

void resetReadState() {
  gbReadError = false;
  sb_ClearCaseShape();
}

}  // namespace keld::app
