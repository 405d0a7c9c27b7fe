#pragma once
// The lines of an input file saved in its XML form, as every reader of a
// deck takes them (the engine's deck reader and the data model's reader), so
// that both read the same lines as the deck's.
//
// The XML form holds the deck of a case in one CDATA section of its
// ThermalInput element: the declaration, the elements' tags and the
// opening of the section stand on lines of their own before the deck's
// first line, the section's closing "]]>" begins the line after its last,
// and the tags of the rest of the document follow, each line indented.

#include <string_view>

namespace keld::platform {

// A text meant as the XML form: its first character that is no blank, tab
// or line end (after a UTF-8 byte-order mark) is "<". A text of blanks alone
// is not.
bool beginsAsMarkup(std::string_view text);

// A line of a file in the XML form that is its markup, no line of the deck:
// its first character that is no blank or tab (after a UTF-8 byte-order
// mark) is "<" (a tag, the
// declaration, the line that opens the CDATA section), or it begins with the
// "]]>" that closes the section. A deck line never begins so: neither "<"
// nor "]" is a record digit or a control letter.
bool isXmlFormMarkupLine(std::string_view line);

}  // namespace keld::platform
