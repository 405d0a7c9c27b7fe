/*
 * Adds up the component rows that the qualifying streams need, then the rows the components
 * supply, and asks the user when the two disagree. The answer decides whether the caller goes on,
 * and one answer also clears the component count.
 */
#include "app/streaminput/component_count_check.h"

#include <cmath>
#include <string>

#include "app/inputaccess/inputmgr.h"
#include "app/inputaccess/lookup/enumerations.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

std::array<std::int16_t, 20> giCompStreamRows{};

namespace {

datamodel::ItemDataType streamValue(std::int16_t item, std::int16_t stream) {
  datamodel::ItemDataType value;
  std::int16_t type = 0;
  sb_getInputValue(301, item, stream, 1, value, type);
  return value;
}

double numberOf(const datamodel::ItemDataType& value) {
  return datamodel::readLeadingNumber(datamodel::trimBlanks(value.sStrVal()));
}

}  // namespace

bool fn_vCheckPPDataSetCount() {
  long needed = 0;
  for (std::int16_t s = 0; s < giStreamCount && s < 16; ++s) {
    // A stream without a property data set (the air of the X side) needs none.
    if (giPressureLevelCounts[static_cast<std::size_t>(s)] < 1) continue;
    if (numberOf(streamValue(3, s)) != 3 || numberOf(streamValue(4, s)) != 0) continue;
    const std::int16_t n = streamValue(5, s).iIntVal();
    if (n >= 2) {
      needed += n;
    } else if (n == 1) {
      // A lone component adds a row only when its name looks up as 0; another result adds nothing.
      const std::string name = streamValue(11, s).sStrVal();
      if (fn_sNormaliseFieldValue(402, 7, name) == 0) needed += 1;
    } else {
      needed += 1;
    }
  }
  long supplied = 0;
  for (std::int16_t c = 1; c <= giComponentCount && c <= 20; ++c)
    supplied += giCompStreamRows[static_cast<std::size_t>(c - 1)];

  // Tested before the comparison, so components that no stream needs raise message 57, not 58.
  // Answer 7 is No and leaves the count alone.
  if (needed == 0 && giComponentCount > 0) {
    if (ShowMessage(57, 4) == 7) return false;
    giComponentCount = 0;
    datamodel::ItemDataType zero;
    zero.iIntVal(0);
    zero.sStrVal("0");
    std::int16_t type = 0;
    sb_PutInputValue(0, 7, 0, 0, zero, type);
    return true;
  }
  // Streams needing 3 and 1 rows against 5 supplied compare 4 with 5, so the question appears.
  if (needed != supplied) return ShowMessage(58, 4) != 6;
  return true;
}

}  // namespace keld::app
