/*
 * Writes a case file's deck in its XML form and takes the stream configuration back out of such a
 * file. Writing goes from sb_WriteXMLInputFile through fn_sXMLInputFileText to
 * fn_objThermoConfigXML; loading goes from sb_LoadXMLInputFile to sb_ReadThermoConfigXML. Both
 * directions share the main window's stream collection and gsLastXMLInputFile, so the path kept by
 * a load decides where a later write finds its definitions when no stream window is set up.
 */
#include "app/util/services/xml_input_file.h"

#include "app/streaminput/stream_data_window.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "datamodel/model/error.h"
#include "datamodel/writer/xml_reading.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::app {

using datamodel::ErrorKind;
using datamodel::raise;
using datamodel::XmlNode;

std::string gsLastXMLInputFile;
std::int16_t giProgramMajorVersion = KELD_VERSION_MAJOR;
std::int16_t giProgramMinorVersion = KELD_VERSION_MINOR;

std::string fn_sThermalDataTag() { return datamodel::fn_sThermalDataElementName(); }

std::shared_ptr<SavedThermoStreams> fn_objThermoStreams() {
  // Only this module and the thermodynamics input store a collection there,
  // and always of this class.
  return std::static_pointer_cast<SavedThermoStreams>(MainForm().ThermoStreams());
}

std::vector<XmlNode> fn_objThermoConfigXML() {
  if (gsProgramName == "WESK") return {};
  std::shared_ptr<SavedThermoStreams> streams = fn_objThermoStreams();
  // No collection is not the WESK case: one configuration node is still returned, built without
  // streams or definitions.
  if (!streams) return {datamodel::fn_objThermoConfiguration(nullptr, std::nullopt)};
  const StreamDataInputWindow* window = frmStreamDataInput().get();
  const std::string text = window && window->Initialized()
                               ? window->DefinitionsXML()
                               : datamodel::fn_sMainRootText(gsLastXMLInputFile);
  // Stays without a value when the text is empty, which is different from text that fails to
  // parse: that one raises and stops the write.
  std::optional<std::vector<XmlNode>> definitions;
  if (!text.empty()) {
    datamodel::XmlParseResult parsed = datamodel::parseXmlText(text);
    if (!parsed.root)
      raise(ErrorKind::File,
            "the thermodynamics definitions are not well-formed XML: " + parsed.error);
    definitions.emplace().push_back(std::move(*parsed.root));
  }
  // A named local, because the next call takes its address.
  const std::vector<XmlNode> nodes = streams->nodes();
  return {datamodel::fn_objThermoConfiguration(&nodes, definitions)};
}

std::string fn_sXMLInputFileText(const std::string& deck) {
  datamodel::XmlInputForm form;
  form.program = gsProgramName;
  form.major = giProgramMajorVersion;
  form.minor = giProgramMinorVersion;
  form.deck = deck;
  std::vector<XmlNode> config = fn_objThermoConfigXML();
  // The vector holds at most one node and is empty for WESK, so front() needs this check.
  if (!config.empty()) form.configuration = std::move(config.front());
  // The mechanical-data fragment of this program is empty: nothing to add.
  return datamodel::fn_sXMLInputText(datamodel::fn_objXMLInputForm(form), false);
}

namespace {
// The largest deck read back to be written as XML: the deck reader's limit.
constexpr std::size_t kMaxRunDeckBytes = 64u * 1024u * 1024u;
}  // namespace

void sb_WriteXMLInputFile(const std::string& path) {
  std::string error;
  std::optional<std::string> deck = platform::readWholeFile(path, kMaxRunDeckBytes, &error);
  if (!deck) raise(ErrorKind::File, "the deck " + path + " cannot be read: " + error);
  // The whole text is composed before the write starts, so an error raised in composing it never
  // reaches the deck on disk.
  const std::string text = fn_sXMLInputFileText(*deck);
  if (auto failure = platform::writeFileAtomically(path, text, 0644, false))
    raise(ErrorKind::File, "the input file " + path + " could not be saved: " + *failure);
}

void sb_ReadThermoConfigXML(const XmlNode& thermalData) {
  std::optional<std::vector<XmlNode>> streams =
      datamodel::fn_vThermoConfigurationStreams(thermalData);
  if (!streams) return;
  // Three outcomes: no value keeps the present collection, an empty list clears it, and a filled
  // list replaces it as a whole rather than adding to it.
  if (streams->empty()) {
    MainForm().ThermoStreams(nullptr);
    return;
  }
  MainForm().ThermoStreams(
      std::make_shared<SavedThermoStreams>(fn_SavedThermoStreamsOf(*streams)));
}

bool sb_LoadXMLInputFile(const std::string& path) {
  if (!fn_bFileExists(path)) return false;
  datamodel::XmlInputFile file = datamodel::fn_objReadXMLInputFile(path);
  if (file.kind == datamodel::XmlInputFileKind::PlainDeck) return false;
  if (file.kind == datamodel::XmlInputFileKind::Broken) {
    platform::messageBox(path + kCrLf + kCrLf +
                             "This file begins as an XML document but cannot be read as the XML "
                             "form of an input file; its thermodynamics configuration was not "
                             "loaded." +
                             kCrLf + kCrLf + file.error,
                         gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  sb_ReadThermoConfigXML(file.thermalData());
  // Recorded after the configuration was taken over, so an exception raised there leaves the
  // earlier path in place.
  gsLastXMLInputFile = path;
  return true;
}

}  // namespace keld::app
