#pragma once
// The Stream XML form of the thermodynamics control's streams, as the
// ThermoDataConfiguration of a case file holds them:
//
//   <Stream Name=".." DataSource=".." StreamCode=".." MolecularWeight=".."
//           LowTemperature=".." HighTemperature=".." StreamOption="..">
//     <Level Pressure="..">
//       <Point Temperature=".." TemperatureGiven="true" Active="true"
//              IsBubblePoint="false" IsDewPoint="false" P1=".." ... P17=".."/>
//     </Level>
//   </Stream>
//
// One Stream element per stream, one Level element per pressure level, one
// Point element per point. Numbers are in internal units (SI, kelvin), with
// "." as the decimal separator, in the shortest text that reads back to the
// same double; Pressure and P1 to P17 are left out when not given; the
// Booleans are "true" or "false". The stream's Changed mark is not kept.
//
// The reader takes nothing on trust: a Stream with another attribute or
// child element (an older layout), more than 10 levels or more points than
// the point limit, a text longer than 256 characters, or a number that does
// not read or is not finite, is unreadable. An unreadable Stream is kept as
// its node and written back unchanged; the thermodynamics input window
// builds that stream anew from the case's records.

#include <cstddef>
#include <optional>
#include <vector>

#include "app/thermo/thermo_model.h"
#include "datamodel/reader/xml_document.h"

namespace keld::app {

inline constexpr std::size_t kThermoMaxText = 256;

// The Stream element of a stream.
datamodel::XmlNode fn_objThermoStreamXML(const ThermoStream& stream);
// The stream a Stream element describes, or nothing when it is unreadable.
std::optional<ThermoStream> fn_objReadThermoStreamXML(const datamodel::XmlNode& node);

// The saved stream collection of the main window (SavedThermoStreams): the
// streams of the last store, each either readable or kept as its node.
class SavedThermoStreams {
 public:
  struct Entry {
    std::optional<ThermoStream> stream;      // a readable stream
    std::optional<datamodel::XmlNode> node;  // an unreadable Stream, kept as it was read
  };
  // A copy of the control's streams.
  static SavedThermoStreams copyOf(const ThermoStreams& streams);
  // The Stream elements of a case file (at most 16 are kept; the rest are
  // dropped, as the case holds no more streams).
  static SavedThermoStreams fromNodes(const std::vector<datamodel::XmlNode>& nodes);

  const std::vector<Entry>& Entries() const { return entries_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // The Stream elements to write: each readable stream in the form above,
  // each unreadable one as its node.
  std::vector<datamodel::XmlNode> nodes() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace keld::app
