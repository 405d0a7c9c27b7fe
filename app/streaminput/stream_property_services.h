#pragma once
// What the stream property windows read of the main stream property window
// fPPP, which is not in this build: the position of its units list (the
// stream's unit set - 1; position 4 stands for set 6), of its phase list (0
// liquid, 1 vapour, 2 two phase), its stream name box and the number of its
// selected tab. An empty member is fPPP not built: the windows then read the
// current stream's record 301 item 9 (units) and record 302 item 6 (phase)
// at the current pressure level, the name from record 301 item 11 and tab
// number giCurrentStream + 1.
//
// The advanced options window fPPPadvanced and the property graph window
// PropGraphForm are not in this build either; their members here say so
// when they are asked for.

#include <cstdint>
#include <functional>
#include <string>

namespace keld::app {

struct StreamPropertyWindowServices {
  std::function<std::int16_t()> unitsPosition;  // fPPP.ddlUnits.ListIndex
  std::function<std::int16_t()> phasePosition;  // fPPP.ddlPhase.ListIndex
  std::function<std::string()> streamName;      // fPPP.tbName
  std::function<std::int16_t()> tabNumber;      // the selected tab, from 1
  // fPPPadvanced: its AdvanceType and its modal Show.
  std::function<void(std::int16_t type)> advanceType;
  std::function<void()> showAdvanced;
  // PropGraphForm shown modally with giGraphSource, gsGraphPropertyName and
  // gsGraphTemperatureName set.
  std::function<void(std::int16_t source, const std::string& propertyName,
                     const std::string& temperatureName)>
      showPropertyGraph;
};
StreamPropertyWindowServices& streamPropertyWindowServices();

// The stream's unit set as the windows take it (the list position + 1, 5 as
// 6); the phase position; the caption of the table window: the name, or
// "Stream " and the tab number in its signed text form.
std::int16_t fn_iStreamWindowUnitSet();
std::int16_t fn_iStreamWindowPhase();
std::string fn_sStreamTableCaption();
// The advanced options window and the property graph: shown when built,
// else a box saying that the window is not in this build.
void sb_ShowNonNewtonian();
void sb_ShowPropertyGraph(const std::string& propertyName, const std::string& temperatureName);

}  // namespace keld::app
