#pragma once
// The Stream XML form of the thermodynamics control's streams as the program
// reads them: the data model's form (datamodel/model/thermo_streams.h) with
// the program's point limit (fn_iThermoPointLimit).

#include <optional>
#include <vector>

#include "app/streaminput/thermo/thermo_model.h"

namespace keld::app {

using datamodel::fn_objThermoStreamXML;
using datamodel::kThermoMaxText;
using datamodel::SavedThermoStreams;

// The stream a Stream element describes, or nothing when it is unreadable.
std::optional<ThermoStream> fn_objReadThermoStreamXML(const datamodel::XmlNode& node);
// The saved streams of a case file's Stream elements, read with the
// program's point limit.
SavedThermoStreams fn_SavedThermoStreamsOf(const std::vector<datamodel::XmlNode>& nodes);

}  // namespace keld::app
