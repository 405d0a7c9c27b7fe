#pragma once
// Monitor output of the element routines: the traces and monitor blocks that
// the levels of JMNTRQ switch on, written to the monitor unit MONTRQ. Only
// called when a level asks for output, so never on the hot path.

#include <initializer_list>
#include <string_view>

namespace keld::engine {

// A named value of a monitor block: a real, or an integer when `integer`.
struct MonitorValue {
  std::string_view name;
  double value;
  bool integer = false;
};

// The monitor unit when it is open, else 0 (output left out).
int monitorUnit();
// Writes the heading line " S/R <routine> <kind>" (kind "MONITOR OUTPUT", ...).
void monitorHeading(int unit, std::string_view text);
// Writes one line per value: the name, " = " and the value.
void monitorValues(int unit, std::initializer_list<MonitorValue> values);
// Writes the status word line "IERFTL = status".
void monitorStatus(int unit, int status);

}  // namespace keld::engine
