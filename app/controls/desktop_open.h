#pragma once
// The desktop opener: hands a document or an address to the user's desktop,
// which opens it with the program the user chose for it. Tests replace it, so
// that nothing leaves the test.

#include <functional>
#include <string>

namespace keld::app::controls {

// Opens the address (a URL, or a path of a local file); true when the
// desktop took it.
using DesktopOpener = std::function<bool(const std::string& address)>;
// Installs an opener and returns the one it replaces (an empty one restores
// the desktop's).
DesktopOpener setDesktopOpener(DesktopOpener opener);
bool openOnDesktop(const std::string& address);

}  // namespace keld::app::controls
