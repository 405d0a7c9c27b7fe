/*
 * Turns a missing component into a message box and a flag that lasts for the session.
 * reportMissingComponent sets the flag componentMissing reads; resetProgramState clears them all
 * through resetOutsideComponents.
 */
#include "app/util/outside_components.h"

#include <array>

#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

namespace {

// Built on the first call, so the reset that runs during static initialisation finds it ready.
std::array<bool, 4>& missing() {
  static std::array<bool, 4> m{};
  return m;
}

// The enumerators run from 0 to 3 and index the flags directly; a fifth needs a longer array.
std::size_t slot(OutsideComponent c) { return static_cast<std::size_t>(c); }

}  // namespace

std::string outsideComponentName(OutsideComponent c) {
  switch (c) {
  case OutsideComponent::SettingPlan: return "setting plan server";
  case OutsideComponent::BudgetCost: return "budget cost server";
  case OutsideComponent::FileConverter: return "KELD5 to KELD6 file converter";
  case OutsideComponent::ProcessSimulator: return "SIMVO process simulator";
  }
  return "outside component";
}

std::string missingComponentText(OutsideComponent c, const std::string& command) {
  return "The " + outsideComponentName(c) + " is not part of this installation." + "\r\r" +
         "The command \"" + command + "\" needs it, and is not available for the rest of this session.";
}

void reportMissingComponent(OutsideComponent c, const std::string& command) {
  // Set before the box, so componentMissing already answers true while it is open.
  missing()[slot(c)] = true;
  platform::messageBox(missingComponentText(c, command),
                       gsProgramName.empty() ? std::string("KELD") : gsProgramName,
                       platform::kMbOk | platform::kMbIconInformation);
}

bool componentMissing(OutsideComponent c) { return missing()[slot(c)]; }

void resetOutsideComponents() { missing().fill(false); }

}  // namespace keld::app
