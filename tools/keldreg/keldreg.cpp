// keldreg: registers an in-process server library in the current user's
// registry, or unregisters it, by calling the library's own registration
// export, as the standard registration tool does.
//
// The registry is the file registry.txt in the Windows folder ($KELD_WINDIR,
// else $XDG_CONFIG_HOME/keld, else ~/.config/keld). The library is named by
// its path; a relative path is taken from the current folder.
//
// Exit code: 0 done, 1 bad arguments, 3 the library cannot be loaded (also
// when others can write to it or to its folder) or is no server library, 5
// its registration failed.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/automation.h"
#include "platform/paths.h"

namespace {

using namespace keld::platform;

constexpr const char* kUsage =
    "usage: keldreg [-u] [-s] LIBRARY\n"
    "\n"
    "Registers the server library LIBRARY (for example libKELD1310.so) in the\n"
    "registry of the current user, or with -u unregisters it.\n"
    "\n"
    "options:\n"
    "  -u, --unregister  unregister instead of register\n"
    "  -s, --silent      no message on success\n"
    "  --help            this text\n"
    "\n"
    "The registry is registry.txt in $KELD_WINDIR (default ~/.config/keld).\n"
    "exit code: 0 done, 1 bad arguments, 3 the library cannot be loaded or is no\n"
    "server library, 5 its registration failed\n";

int usageError(const std::string& message) {
  std::cerr << "keldreg: " << message << "\nTry 'keldreg --help'.\n";
  return 1;
}

// The library's absolute path, with its links resolved when it exists.
std::string absoluteLibraryPath(const std::string& given) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  if (ec) return given;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
  return (ec ? absolute : resolved).string();
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool silent = false;
  std::optional<std::string> library;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "-u" || arg == "--unregister") {
      unregister = true;
    } else if (arg == "-s" || arg == "--silent") {
      silent = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + std::string(arg));
    } else if (library) {
      return usageError("only one library can be registered at a time");
    } else {
      library = std::string(arg);
    }
  }
  if (!library) return usageError("no library given");

  const std::string path = absoluteLibraryPath(*library);
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  clearErrorInfo();
  const HResult hr = unregister ? unregisterServerLibrary(path) : registerServerLibrary(path);
  if (succeeded(hr)) {
    if (!silent) std::cout << "keldreg: " << entry << " in " << path << " succeeded.\n";
    return 0;
  }
  const std::optional<ErrorInfo> info = takeErrorInfo();
  std::cerr << "keldreg: " << entry << " in " << path << " failed: "
            << (info && !info->description.empty() ? info->description : resultName(hr)) << " ("
            << resultName(hr) << ")\n";
  const bool notLoaded = hr == CO_E_DLLNOTFOUND || hr == REGDB_E_INVALIDVALUE ||
                         hr == CO_E_ERRORINDLL || hr == E_ACCESSDENIED;
  return notLoaded ? 3 : 5;
}
