#pragma once
// The monitor unit of the element routines' array blocks (the labelled value
// blocks go through writeTraceBlock, engine/thermal/monitor_lines.h).

namespace keld::engine {

// The monitor unit MONTRQ when it is open, else 0 (the output is left out).
int monitorUnit();

}  // namespace keld::engine
