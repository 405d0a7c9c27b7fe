#pragma once
// The bookmarked document of the parser library (see xml_parser.h) over the
// Xerces DOM.

#include <string>

#include "datamodel/xml/xml_parser.h"

namespace keld::datamodel::xml {

BookmarkedParse parseBookmarkedDocument(const std::string& text, const std::string& name);

}  // namespace keld::datamodel::xml
