#pragma once
// The XML form of the case file: the card-image deck in the CDATA section of
// ThermalInput beside the thermodynamics configuration of the main window's
// streams, written without declaration and without indentation. The layout,
// the CDATA rules and the hardened parsing are the data model's XML form
// (datamodel/writer/xml_form.h, xml_reading.h), which the library uses too,
// so a file saved here reads in the library and the other way round.
//
// The main window's stream collection (MainForm().ThermoStreams()) holds a
// SavedThermoStreams (app/streaminput/thermo/thermo_stream_xml.h) or nothing: each
// readable Stream element is read as a stream of the thermodynamics control
// and written in the Stream XML form; one that does not read is kept as its
// node and written back unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/streaminput/thermo/thermo_stream_xml.h"
#include "datamodel/reader/xml_document.h"
#include "datamodel/writer/xml_form.h"

namespace keld::app {

// The path of the XML input file loaded last.
extern std::string gsLastXMLInputFile;
// The program's version as the XML form names it (VerMajor, VerMinor); the
// build's version, which tests may change.
extern std::int16_t giProgramMajorVersion;
extern std::int16_t giProgramMinorVersion;

// "ThermalData".
std::string fn_sThermalDataTag();

// The main window's stream collection, or nothing.
std::shared_ptr<SavedThermoStreams> fn_objThermoStreams();

// ThermoDataConfiguration of the main window's streams (none for WESK): the
// streams, then ThermoDefinitions holding the definitions of the stream
// property window when it is set up, else the first MainRoot element of
// gsLastXMLInputFile (left out when there is none). Definitions that do not
// parse are a file error (datamodel::DatabaseError).
std::vector<datamodel::XmlNode> fn_objThermoConfigXML();

// The text of the XML form of a deck (8-bit text, any line ends). A deck
// holding "]]>" or a control character other than a line end is refused
// with a file error (datamodel::DatabaseError).
std::string fn_sXMLInputFileText(const std::string& deck);

// Replaces the deck file at path by its XML form: the form is written to a
// temporary file in the same folder and renamed over the deck only when it
// is complete. Every failure (a deck that cannot be read or is refused, a
// folder that cannot be written) leaves the file as it was and is raised to
// the caller as datamodel::DatabaseError.
void sb_WriteXMLInputFile(const std::string& path);

// Restores the thermodynamics configuration of a case file in the XML form
// and records it as gsLastXMLInputFile; true when it did. A missing file or
// a plain deck gives false quietly. A file whose first non-blank character is
// "<" but that does not parse (a document with a DOCTYPE, external entities
// or too large included) or has no ThermalData element is reported in a box
// naming it; the stream collection and gsLastXMLInputFile stay as they were.
// Also fn_bLoadXMLInputFile.
bool sb_LoadXMLInputFile(const std::string& path);

// The configuration below ThermalData (ThermoDataConfiguration, else the
// beta versions' ThermoDataElement): its Stream elements become the main
// window's stream collection, none clears it; without either element the
// collection stays as it was.
void sb_ReadThermoConfigXML(const datamodel::XmlNode& thermalData);

}  // namespace keld::app
