// Fuzz target of the Stream XML reader: any document is parsed by the
// hardened parser and each element read as a stream. A stream that reads
// stays within the model's limits and finite, and writes back to a form
// that reads to the same stream; one that does not read is kept as its node
// and written back unchanged. The document element's children read as a
// case's stream collection (as a data set's StreamData), written back and
// read again, give the same collection.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datamodel/model/thermo_streams.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check(const keld::datamodel::XmlNode& node) {
  using namespace keld::datamodel;
  const std::optional<ThermoStream> stream = fn_objReadThermoStreamXML(node, kThermoGridPoints);
  if (stream) {
    require(stream->Levels().Count() <= kThermoMaxLevels);
    require(stream->Name().size() <= kThermoMaxText);
    require(std::isfinite(stream->LowTemperature()) && std::isfinite(stream->HighTemperature()));
    for (std::int32_t l = 1; l <= stream->Levels().Count(); ++l) {
      const ThermoLevel& level = *stream->Levels().Item(l);
      require(!level.Pressure() || std::isfinite(*level.Pressure()));
      require(level.Points().Count() <= kThermoGridPoints);
    }
    const std::optional<ThermoStream> again = fn_objReadThermoStreamXML(fn_objThermoStreamXML(*stream), kThermoGridPoints);
    require(again && *again == *stream);
  }
  const SavedThermoStreams saved = SavedThermoStreams::fromNodes({node});
  const std::vector<keld::datamodel::XmlNode> back = saved.nodes();
  require(back.size() == 1);
  if (!stream) require(keld::datamodel::serializeXml(back[0]) == keld::datamodel::serializeXml(node));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  keld::datamodel::XmlParseResult parsed = keld::datamodel::parseXmlText(text);
  if (!parsed.root) return 0;
  check(*parsed.root);
  for (const keld::datamodel::XmlNode& child : parsed.root->children)
    check(child);
  using namespace keld::datamodel;
  const ThermoStreams streams = fn_objReadThermoStreamsXML(parsed.root->children);
  require(streams.Count() <= kThermoMaxStreams);
  require(fn_objReadThermoStreamsXML(fn_vThermoStreamsXML(streams)) == streams);
  return 0;
}
