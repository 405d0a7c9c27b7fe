#pragma once
// The XML form of the case file: the deck in a CDATA section beside the
// thermodynamics configuration. NOT IN THIS BUILD: building and parsing the
// document needs the hardened XML wrapper and the stream collection of the
// data model's XML form, which are not part of this build yet. Until they
// are, these routines are a seam that says so: the writer leaves the deck
// file as it is and raises the failure to its caller; the reader passes a
// plain deck over and reports a file that looks like an XML document.

#include <stdexcept>
#include <string>

namespace keld::app {

// The path of the XML input file loaded last.
extern std::string gsLastXMLInputFile;

// "ThermalData".
std::string fn_sThermalDataTag();

// The failure the seam raises.
class XmlFormNotBuilt : public std::runtime_error {
 public:
  XmlFormNotBuilt();
};

// Would replace the deck at path by its XML form; raises XmlFormNotBuilt and
// leaves the file unchanged.
void sb_WriteXMLInputFile(const std::string& path);
// True when it loaded the file's thermodynamics configuration. A missing file
// or a plain deck (first non-blank character not "<") gives false quietly; a
// file that looks like an XML document is reported as not readable in this
// build, and the state stays as it was.
bool sb_LoadXMLInputFile(const std::string& path);

}  // namespace keld::app
