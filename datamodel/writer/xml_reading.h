#pragma once
// Reading the XML form of the input file: the thermodynamics configuration
// of its streams, the source of the definitions, the Exchanger flag and the
// host's program-specific event. The deck lines are the main reader's.

#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/reader/xml_document.h"

namespace keld::datamodel {

// A file that parses as the XML form restores StreamData, names itself the
// definitions file and sets bExchangerData; a plain deck only clears
// ThermoCases. A file whose first non-blank character is "<" but that does
// not parse is a file error (a plain deck never begins so).
void sb_ReadXMLInputDocument(const std::string& sFileName, DBDataSet& ds, bool& bExchangerData);
void sb_ReadThermoDataConfiguration(const XmlNode& thermalData, DBDataSet& ds);
std::string fn_sThermalDataElementName();
bool fn_bFileExists(const std::string& sFileName);
void sb_CheckProgramSpecificXMLData(XmlNode& root, DBDataSet& ds);

}  // namespace keld::datamodel
