#pragma once
// Reading the XML form of the input file: the thermodynamics configuration
// of its streams, the source of the definitions, the Exchanger flag and the
// host's program-specific event. The deck lines are the main reader's.

#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/reader/xml_document.h"

namespace keld::datamodel {

std::string fn_sThermalDataElementName();

// ---- the shared reading (the library's reader and the desktop program's) ----

// What a file is, read as the XML form. PlainDeck: it does not parse and its
// first non-blank character is not "<" (a card-image deck). Broken: its first
// non-blank character is "<" and it does not parse (a document the hardened
// parser refuses included), or its document element has no ThermalData
// child; `error` says why. The caller has made sure that the file exists.
enum class XmlInputFileKind { PlainDeck, Form, Broken };
struct XmlInputFile {
  XmlInputFileKind kind = XmlInputFileKind::PlainDeck;
  std::optional<XmlNode> root;  // the document element of a Form
  std::string error;
  // The ThermalData child of the document element of a Form.
  const XmlNode& thermalData() const { return *root->child(fn_sThermalDataElementName()); }
};
XmlInputFile fn_objReadXMLInputFile(const std::string& fileName);

// The Stream elements of the configuration below ThermalData (the first
// ThermoDataConfiguration, else the first ThermoDataElement of beta
// versions), in document order, with the writer's indentation taken away;
// nothing when neither element exists.
std::optional<std::vector<XmlNode>> fn_vThermoConfigurationStreams(const XmlNode& thermalData);

// ---- the library's reader ----

// A file that parses as the XML form restores StreamData (a new collection
// of its Stream elements, read with the point limit of the data set's
// property sheet; one that does not read is kept as its element), names
// itself the definitions file and sets bExchangerData; a plain deck only clears
// ThermoCases. A file whose first non-blank character is "<" but that does
// not parse is a file error (a plain deck never begins so).
void sb_ReadXMLInputDocument(const std::string& sFileName, DBDataSet& ds, bool& bExchangerData);
void sb_ReadThermoDataConfiguration(const XmlNode& thermalData, DBDataSet& ds);
bool fn_bFileExists(const std::string& sFileName);
void sb_CheckProgramSpecificXMLData(XmlNode& root, DBDataSet& ds);

}  // namespace keld::datamodel
