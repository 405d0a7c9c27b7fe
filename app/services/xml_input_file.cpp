/*
 * The writer throws before touching the path, while the loader judges a file by its first
 * non-blank byte and returns false on every route, showing a box only for "<". Neither assigns
 * gsLastXMLInputFile.
 */
#include "app/services/xml_input_file.h"

#include <fstream>

#include "app/services/case_names.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app {

std::string gsLastXMLInputFile;

namespace {
const char* const kNotBuilt =
    "The XML form of the input file is not in this build: the file was left as a card-image deck.";
}

XmlFormNotBuilt::XmlFormNotBuilt() : std::runtime_error(kNotBuilt) {}

std::string fn_sThermalDataTag() { return "ThermalData"; }

void sb_WriteXMLInputFile(const std::string& path) {
  (void)path;
  throw XmlFormNotBuilt();
}

bool sb_LoadXMLInputFile(const std::string& path) {
  if (!fn_bFileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c) && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
  }
  // In an empty or all-blank file the loop ends on a failed read, which !in catches; "KELD6" stops
  // it at "K", which counts as a deck.
  if (!in || c != '<') return false;
  platform::messageBox(path + kCrLf + kCrLf +
                           "This file is in the XML form of the input file, which this build "
                           "cannot read yet; its thermodynamics configuration was not loaded.",
                       gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
  return false;
}

}  // namespace keld::app
