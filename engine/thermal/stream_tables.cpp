#include "engine/thermal/stream_tables.h"

#include "engine/control/seams.h"

namespace keld::engine {

namespace {

StreamTableServices defaultServices() {
  StreamTableServices s;
  s.PPTVAL = [](int, int, int, float, float&, float&, float&, float&, int& flag) {
    MonitorPrintLine(" PPTVAL: the stream property tables are not available in this build");
    flag = 1;
  };
  return s;
}

}  // namespace

StreamTableServices& streamTableServices() {
  static StreamTableServices services = defaultServices();
  return services;
}

void resetStreamTableServices() { streamTableServices() = defaultServices(); }

}  // namespace keld::engine
