/*
 * Maps a closed or non-positive monitor unit to 0, which leaves the array output out.
 */
#include "engine/thermal/element_monitor.h"

#include "engine/common/commons.h"
#include "platform/fileio.h"

namespace keld::engine {

int monitorUnit() {
  const int unit = qdvice.MONTRQ;
  return unit > 0 && platform::isOpen(unit) ? unit : 0;
}

}  // namespace keld::engine
