#pragma once
// The XML form of the input file: the deck as one CDATA section of
// ThermalInput, the thermodynamics configuration of the case's streams, the
// optional declaration, indented four blanks a level.

#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/reader/xml_document.h"

namespace keld::datamodel {

// The host part of the namespace base, a host of the reserved ".invalid"
// domain: the namespace is this, the program key, "/", the major version,
// "." and the minor version of at least two digits.
inline constexpr const char* kNamespaceBase = "http://keld.invalid/Namespace/";

// The stream collection of the thermodynamics input control. The library's
// own implementation keeps each Stream element as it was read and gives it
// back unchanged, so the XML form round-trips without the control.
class ThermoStreamCollection : public ThermoStreamData {
 public:
  void Add(XmlNode stream) { streams_.push_back(std::move(stream)); }
  const std::vector<XmlNode>& Streams() const { return streams_; }

 private:
  std::vector<XmlNode> streams_;
};

// The ThermoDataConfiguration element of the case, or nothing for WESK.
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
