#pragma once
// The program's numbered texts (its string resources) for code that touches
// no widget. The main window installs the reader of its own resource table
// at start-up; until a reader is installed, reading a text fails plainly.
// Tests install the same table straight from its file.

#include <functional>
#include <map>
#include <string>

namespace keld::app {

// Returns the text of a resource number; throws std::out_of_range for a
// number the program does not carry.
using StringResourceReader = std::function<std::string(int)>;

// Installs the reader (an empty one uninstalls it).
void setStringResourceReader(StringResourceReader reader);
// The text of resource `id`; std::logic_error while no reader is installed,
// std::out_of_range (from the reader) for a number the program lacks.
std::string fn_sResString(int id);

// The resource table of a file of "number=text" lines; lines without a
// number before "=" are passed over. An unreadable file gives no entries.
std::map<int, std::string> readStringResourceFile(const std::string& path);

}  // namespace keld::app
