#pragma once
// The outside components some commands hand their work to, none of which
// this installation contains: the setting-plan and budget-cost servers, the
// older-file converter and the process simulator. A command that finds its
// component missing says so in one box that names the component and the
// command; the component then counts as missing for the rest of the session,
// and the command is switched off where it has a menu entry.

#include <string>

namespace keld::app {

enum class OutsideComponent { SettingPlan, BudgetCost, FileConverter, ProcessSimulator };

// The component's name as the box gives it.
std::string outsideComponentName(OutsideComponent c);
// The box's text for the command that needs the component.
std::string missingComponentText(OutsideComponent c, const std::string& command);
// Shows the box and notes the component missing for the session.
void reportMissingComponent(OutsideComponent c, const std::string& command);
// Whether the component was found missing in this session.
bool componentMissing(OutsideComponent c);
// A new session: nothing found missing yet.
void resetOutsideComponents();

}  // namespace keld::app
