#pragma once
// The XML form of the input file: the deck as one CDATA section of
// ThermalInput, the thermodynamics configuration of the case's streams, the
// optional declaration, indented four blanks a level.
//
// The layout of the document, the rules of its CDATA section and the reading
// of its configuration are one implementation, which the library's writer and
// reader and the desktop program's XML form both call (fn_objXMLInputForm,
// fn_objThermoConfiguration, fn_objReadXMLInputFile and
// fn_vThermoConfigurationStreams); every parse goes through the hardened
// wrapper of xml_document.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/reader/xml_document.h"

namespace keld::datamodel {

// The host part of the namespace base, a host of the reserved ".invalid"
// domain: the namespace is this, the program key, "/", the major version,
// "." and the minor version of at least two digits.
inline constexpr const char* kNamespaceBase = "http://keld.invalid/Namespace/";

// ---- the shared layout ----

// What one document holds.
struct XmlInputForm {
  std::string program;  // App, and the namespace's program part
  std::int32_t major = 0, minor = 0;
  // The deck as written: 8-bit text whose bytes of 128 and above are
  // ISO-8859-1, with any line ends (carriage returns are left out).
  std::string deck;
  // ThermoDataConfiguration, or nothing to leave it out (WESK).
  std::optional<XmlNode> configuration;
};

// The namespace of a program and version: kNamespaceBase, the program, "/",
// the major version, "." and the minor version of at least two digits.
std::string fn_sXMLNamespace(const std::string& program, std::int32_t major, std::int32_t minor);

// The document element NORVData with ThermalData: ThermalInput (Format
// "Block", xml:space "preserve") whose CDATA section is a line feed and the
// deck with line feeds only, brought to UTF-8, then the configuration. A deck
// holding "]]>" or a control character other than a line end is refused (a
// file error), since no CDATA section can hold it unchanged.
XmlNode fn_objXMLInputForm(const XmlInputForm& form);

// ThermoDataConfiguration: without a stream collection (streams null) the
// text "Real data should have appear here if there was any..."; otherwise the
// stream elements in order, then ThermoDefinitions holding `definitions` when
// they are given.
XmlNode fn_objThermoConfiguration(const std::vector<XmlNode>* streams,
                                  const std::optional<std::vector<XmlNode>>& definitions);

// The text of the first MainRoot element of an XML file; empty when the file
// is missing, does not parse or holds none.
std::string fn_sMainRootText(const std::string& fileName);

// The document's text: the declaration line when one is given, the document
// element (indented four blanks a level, or on one line), a line feed.
std::string fn_sXMLInputText(const XmlNode& root, bool indent, const std::string& declaration = {});

// ---- the library's form ----

// The ThermoDataConfiguration element of the case, or nothing for WESK: the
// Stream elements of the data set's StreamData (thermo_streams.h), so a
// stream the layout cannot read goes back as it was read.
std::vector<XmlNode> fn_objThermoDataConfiguration(DBDataSet& ds);

// The text of the XML form around the deck's bytes. A deck holding "]]>" or
// control characters other than line ends is refused (a file error); bytes
// of 128 and above are taken as ISO-8859-1 and written in the declared
// encoding (UTF-8 unless the INI file names ISO-8859-1).
std::string fn_sBuildXMLInputDocument(const std::string& deck, DBDataSet& ds);

// Reads the deck in the named file and saves its XML form over it.
void sb_WriteXMLInputDocument(const std::string& fileName, DBDataSet& ds);

// Writes the element at indentation level `level` (1 for the root): before
// each child element a line feed and 4 level blanks, after the content a
// line feed and 4 (level - 1) blanks; MainRoot, MechErrorLists and
// MechOPComponents keep their insides as they are.
void sb_IndentXMLElement(int level, const XmlNode& element, std::string& out, bool indent = true);

}  // namespace keld::datamodel
