#include "datamodel/writer/xml_reading.h"

#include <fstream>

#include "datamodel/model/error.h"
#include "datamodel/writer/xml_form.h"

namespace keld::datamodel {

namespace {

const XmlNode* firstBelow(const XmlNode& e, const std::string& name) {
  for (const XmlNode& c : e.children) {
    if (c.name == name) return &c;
    if (const XmlNode* found = firstBelow(c, name)) return found;
  }
  return nullptr;
}

void everyBelow(const XmlNode& e, const std::string& name, std::vector<const XmlNode*>& found) {
  for (const XmlNode& c : e.children) {
    if (c.name == name) found.push_back(&c);
    everyBelow(c, name, found);
  }
}

// Takes away the indentation the writer put around child elements: an
// element's text that ends in a line feed and blanks loses them.
XmlNode withoutIndentation(XmlNode e) {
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

void sb_ReadThermoDataConfiguration(const XmlNode& thermalData, DBDataSet& ds) {
  const XmlNode* config = firstBelow(thermalData, "ThermoDataConfiguration");
  if (!config) config = firstBelow(thermalData, "ThermoDataElement");
  if (!config) return;
  std::vector<const XmlNode*> streams;
  everyBelow(*config, "Stream", streams);
  auto collection = std::make_shared<ThermoStreamCollection>();
  for (const XmlNode* s : streams)
    collection->Add(withoutIndentation(*s));
  if (collection->Streams().empty())
    ds.StreamData.reset();
  else
    ds.StreamData = collection;
}

void sb_CheckProgramSpecificXMLData(XmlNode& root, DBDataSet& ds) {
  if (ds.ProgramName() == "QORT") ds.RaiseProgramSpecificXMLEvent(0, &root, nullptr);
}

void sb_ReadXMLInputDocument(const std::string& sFileName, DBDataSet& ds, bool& bExchangerData) {
  if (!fn_bFileExists(sFileName)) return;
  ds.ThermoCases.clear();
  XmlParseResult parsed = parseXmlFile(sFileName);
  if (!parsed.root) {
    if (beginsAsMarkup(sFileName))
      raise(ErrorKind::File, "the input file " + sFileName + " is not well-formed XML: " +
                                 parsed.error);
    return;
  }
  XmlNode& root = *parsed.root;
  const XmlNode* thermal = root.child(fn_sThermalDataElementName());
  if (!thermal)
    raise(ErrorKind::File, "the input file " + sFileName + " has no ThermalData element");
  sb_ReadThermoDataConfiguration(*thermal, ds);
  ds.ThermoDefsFileName = sFileName;
  std::vector<const XmlNode*> exchangers;
  everyBelow(root, "Exchanger", exchangers);
  bExchangerData = !exchangers.empty();
  sb_CheckProgramSpecificXMLData(root, ds);
}

}  // namespace keld::datamodel
