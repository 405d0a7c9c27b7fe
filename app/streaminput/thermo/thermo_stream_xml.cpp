/*
 * Both calls hand the work to the data model, adding the point limit in force at the moment of
 * reading.
 */
#include "app/streaminput/thermo/thermo_stream_xml.h"

namespace keld::app {

std::optional<ThermoStream> fn_objReadThermoStreamXML(const datamodel::XmlNode& node) {
  return datamodel::fn_objReadThermoStreamXML(node, fn_iThermoPointLimit());
}

SavedThermoStreams fn_SavedThermoStreamsOf(const std::vector<datamodel::XmlNode>& nodes) {
  return SavedThermoStreams::fromNodes(nodes, fn_iThermoPointLimit());
}

}  // namespace keld::app
