/*
 * Defines the variables that the component input forms share, and sets them all back to their
 * start values, with no form loaded and no component current.
 */
#include "app/compinput/component_state.h"

namespace keld::app {

bool gbCompFormLoaded = false;
std::int16_t giCurrentComponent = 0;
std::int16_t giGraphSource = 0;
std::string gsGraphXTitle;
std::string gsGraphYTitle;
std::int16_t giCompositionColumns = 0;
std::array<std::int16_t, 16> giCompositionType{};

void resetComponentState() {
  gbCompFormLoaded = false;
  giCurrentComponent = 0;
  giGraphSource = 0;
  gsGraphXTitle.clear();
  gsGraphYTitle.clear();
  giCompositionColumns = 0;
  giCompositionType.fill(0);
}

}  // namespace keld::app
