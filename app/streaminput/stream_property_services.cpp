/*
 * Answers the stream property windows' questions about units, phase, name and tab, from the
 * installed callbacks where set and otherwise from the current stream's records. The callbacks sit
 * in one shared object that is looked up again at each call, so setting or clearing a member takes
 * effect at once. The two windows opened from here follow the same rule, with a message box when
 * their callback is empty.
 */
#include "app/streaminput/stream_property_services.h"

#include "app/inputaccess/inputmgr.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "datamodel/model/item_data.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// Depends on giCurrentStream and giCurrentPressureLevel, which must be set before a fallback is
// used.
datamodel::ItemDataType read(std::int16_t record, std::int16_t item) {
  datamodel::ItemDataType v;
  std::int16_t type = 0;
  sb_getInputValue(record, item, giCurrentStream, giCurrentPressureLevel, v, type);
  return v;
}

void notInThisBuild(const std::string& window) {
  platform::messageBox(window + " is not in this build.", gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

}  // namespace

// Returns a changeable reference: whoever provides a window assigns its members here.
StreamPropertyWindowServices& streamPropertyWindowServices() {
  static StreamPropertyWindowServices services;
  return services;
}

std::int16_t fn_iStreamWindowUnitSet() {
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  const std::int16_t position = s.unitsPosition ? s.unitsPosition() : read(301, 9).iIntVal();
  const auto set = static_cast<std::int16_t>(position + 1);
  // List position 1 gives set 2, while position 4 would give 5 and is turned into 6.
  return set == 5 ? std::int16_t{6} : set;
}

std::int16_t fn_iStreamWindowPhase() {
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  return s.phasePosition ? s.phasePosition() : read(302, 6).iIntVal();
}

std::string fn_sStreamTableCaption() {
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  const std::string name = datamodel::trimBlanks(
      s.streamName ? s.streamName() : fn_sTrimAtNull(read(301, 11).sStrVal()));
  // A name of blanks alone counts as none, since it was trimmed above.
  if (!name.empty()) return name;
  const std::int16_t tab = s.tabNumber ? s.tabNumber() : static_cast<std::int16_t>(giCurrentStream + 1);
  return "Stream" + signedNumberText(tab);
}

void sb_ShowNonNewtonian() {
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  // Both callbacks are needed, as the type would have no effect without the window.
  if (!s.advanceType || !s.showAdvanced) {
    notInThisBuild("The advanced options window (fPPPadvanced)");
    return;
  }
  // Set before the window is shown, because a modal show returns after the user has closed it.
  s.advanceType(4);
  s.showAdvanced();
}

void sb_ShowPropertyGraph(const std::string& propertyName, const std::string& temperatureName) {
  const StreamPropertyWindowServices& s = streamPropertyWindowServices();
  if (!s.showPropertyGraph) {
    notInThisBuild("The property graph window (PropGraphForm)");
    return;
  }
  s.showPropertyGraph(0, propertyName, temperatureName);
}

}  // namespace keld::app
