#pragma once
// Labelled value blocks of the thermal routines' monitor output: a heading
// line, then the values six to a line, each under its name. Written to the
// monitor unit MONTRQ of /QDVICE/ only when that unit is open, so a monitor
// level switched on without a monitor file writes nothing. An empty heading
// writes no heading line (a block that continues the one before).

#include <initializer_list>
#include <string_view>

namespace keld::engine {

struct TraceReal {
  const char* name;
  float value;
};
struct TraceInt {
  const char* name;
  int value;
};

void writeTraceBlock(std::string_view heading, std::initializer_list<TraceReal> reals,
                     std::initializer_list<TraceInt> ints = {});

}  // namespace keld::engine
