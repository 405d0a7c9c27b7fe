/*
 * Sorts an input file into plain deck, form or broken, copies the stream elements out of a form's
 * tree and fills the data set from them. sb_ReadXMLInputDocument drives the library's reading; the
 * reading functions it rests on touch no data set, so other callers can share them.
 */
#include "datamodel/writer/xml_reading.h"

#include <fstream>

#include "datamodel/model/error.h"
#include "datamodel/model/thermo_streams.h"
#include "datamodel/writer/xml_form.h"

namespace keld::datamodel {

namespace {

// Searches depth first and never tests e itself, so a match deep inside an earlier child wins over
// a later direct child.
const XmlNode* firstBelow(const XmlNode& e, const std::string& name) {
  for (const XmlNode& c : e.children) {
    if (c.name == name) return &c;
    if (const XmlNode* found = firstBelow(c, name)) return found;
  }
  return nullptr;
}

// Goes on below a match too, so nested elements of the same name are listed as well. The pointers
// lead into e's tree and hold only while it stays unchanged.
void everyBelow(const XmlNode& e, const std::string& name, std::vector<const XmlNode*>& found) {
  for (const XmlNode& c : e.children) {
    if (c.name == name) found.push_back(&c);
    everyBelow(c, name, found);
  }
}

// Takes away the indentation the writer put around child elements: an
// element's text that ends in a line feed and blanks loses them.
XmlNode withoutIndentation(XmlNode e) {
  // Blanks count as indentation only after a line feed: "abc", a line feed and four blanks become
  // "abc", while "abc  " keeps its blanks.
  if (!e.cdata) {
    std::size_t end = e.text.find_last_not_of(' ');
    if (end != std::string::npos && e.text[end] == '\n') {
      std::size_t keep = e.text.find_last_not_of("\n ");
      e.text.resize(keep == std::string::npos ? 0 : keep + 1);
    } else if (e.text.find_first_not_of("\n ") == std::string::npos) {
      e.text.clear();
    }
  }
  for (XmlNode& c : e.children)
    c = withoutIndentation(std::move(c));
  return e;
}

// An empty or all-blank file gives false, so it ends up as a plain deck.
bool beginsAsMarkup(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  char c;
  while (in.get(c))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c == '<';
  return false;
}

}  // namespace

std::string fn_sThermalDataElementName() { return "ThermalData"; }

bool fn_bFileExists(const std::string& sFileName) {
  if (sFileName.empty()) return false;
  std::ifstream in(sFileName, std::ios::binary);
  return in.is_open();
}

std::optional<std::vector<XmlNode>> fn_vThermoConfigurationStreams(const XmlNode& thermalData) {
  const XmlNode* config = firstBelow(thermalData, "ThermoDataConfiguration");
  if (!config) config = firstBelow(thermalData, "ThermoDataElement");
  // Nothing and an empty list are different answers: sb_ReadThermoDataConfiguration keeps
  // StreamData for the first and drops it for the second.
  if (!config) return std::nullopt;
  std::vector<const XmlNode*> found;
  everyBelow(*config, "Stream", found);
  std::vector<XmlNode> streams;
  streams.reserve(found.size());
  for (const XmlNode* s : found)
    streams.push_back(withoutIndentation(*s));
  return streams;
}

XmlInputFile fn_objReadXMLInputFile(const std::string& fileName) {
  XmlInputFile file;
  XmlParseResult parsed = parseXmlFile(fileName);
  if (!parsed.root) {
    if (beginsAsMarkup(fileName)) {
      file.kind = XmlInputFileKind::Broken;
      file.error = "the input file " + fileName + " is not well-formed XML: " + parsed.error;
    }
    return file;
  }
  if (!parsed.root->child(fn_sThermalDataElementName())) {
    file.kind = XmlInputFileKind::Broken;
    file.error = "the input file " + fileName + " has no ThermalData element";
    return file;
  }
  file.kind = XmlInputFileKind::Form;
  file.root = std::move(parsed.root);
  return file;
}

void sb_ReadThermoDataConfiguration(const XmlNode& thermalData, DBDataSet& ds) {
  std::optional<std::vector<XmlNode>> streams = fn_vThermoConfigurationStreams(thermalData);
  if (!streams) return;
  if (streams->empty()) {
    ds.StreamData.reset();
    return;
  }
  ds.StreamData = std::make_shared<ThermoStreams>(
      fn_objReadThermoStreamsXML(*streams, fn_iThermoPointLimit(*ds.gxtMixtureSprdShtRecords())));
}

// The handler gets the tree itself, not a copy, so this runs after the streams and the Exchanger
// flag have been taken from it.
void sb_CheckProgramSpecificXMLData(XmlNode& root, DBDataSet& ds) {
  if (ds.ProgramName() == "QORT") ds.RaiseProgramSpecificXMLEvent(0, &root, nullptr);
}

void sb_ReadXMLInputDocument(const std::string& sFileName, DBDataSet& ds, bool& bExchangerData) {
  if (!fn_bFileExists(sFileName)) return;
  // Comes before the sorting, so a broken file clears the old cases too; a file that cannot be
  // opened leaves them.
  ds.ThermoCases.clear();
  XmlInputFile file = fn_objReadXMLInputFile(sFileName);
  if (file.kind == XmlInputFileKind::PlainDeck) return;
  if (file.kind == XmlInputFileKind::Broken) raise(ErrorKind::File, file.error);
  XmlNode& root = *file.root;
  sb_ReadThermoDataConfiguration(file.thermalData(), ds);
  ds.ThermoDefsFileName = sFileName;
  std::vector<const XmlNode*> exchangers;
  everyBelow(root, "Exchanger", exchangers);
  // Set for a form alone; with a plain deck the caller's value stays.
  bExchangerData = !exchangers.empty();
  sb_CheckProgramSpecificXMLData(root, ds);
}

}  // namespace keld::datamodel
