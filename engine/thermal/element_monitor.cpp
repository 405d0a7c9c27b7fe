#include "engine/thermal/element_monitor.h"

#include <string>

#include "engine/common/commons.h"
#include "engine/common/format.h"
#include "platform/fileio.h"

namespace keld::engine {

namespace {

const Layout kHeading("1X, A");
const Layout kReal("3X, A, T12, '= ', 1PE14.6");
const Layout kInteger("3X, A, T12, '= ', I10");

}  // namespace

int monitorUnit() {
  const int unit = qdvice.MONTRQ;
  return unit > 0 && platform::isOpen(unit) ? unit : 0;
}

void monitorHeading(int unit, std::string_view text) {
  if (unit <= 0) return;
  writeFormatted(unit, kHeading, {std::string(text)});
}

void monitorValues(int unit, std::initializer_list<MonitorValue> values) {
  if (unit <= 0) return;
  for (const MonitorValue& v : values) {
    if (v.integer) {
      writeFormatted(unit, kInteger, {v.name, static_cast<int>(v.value)});
    } else {
      writeFormatted(unit, kReal, {v.name, v.value});
    }
  }
}

void monitorStatus(int unit, int status) {
  monitorValues(unit, {{"IERFTL", static_cast<double>(status), true}});
}

}  // namespace keld::engine
