#include "engine/thermal/stream_tables.h"

#include "engine/propcalc/pptval.h"

namespace keld::engine {

// The property package's evaluation: its status 0 is success, anything else
// (not converged, no tables) the failure flag.
void packageTableValue(int stream, int order, int mode, float p, float& t, float& h, float& x,
                       float& w, int& flag) {
  int status = 0;
  PPTVAL(stream, order, mode, p, t, h, x, w, status);
  flag = status == 0 ? 0 : 1;
}

namespace {

StreamTableServices defaultServices() {
  StreamTableServices s;
  s.PPTVAL = &packageTableValue;
  return s;
}

}  // namespace

StreamTableServices& streamTableServices() {
  static StreamTableServices services = defaultServices();
  return services;
}

void resetStreamTableServices() { streamTableServices() = defaultServices(); }

}  // namespace keld::engine
