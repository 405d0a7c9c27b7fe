#pragma once
// Registry access over the user's registry (root HKEY_CLASSES_ROOT only), the
// lookup of the in-process server registered for an identifier, and the
// start-up check that the engine is registered from the program's folder,
// with an offer to register it there.

#include <cstdint>
#include <string>

namespace keld::app {

constexpr std::uint32_t kHkeyClassesRoot = 0x80000000u;

// Opens root\subkey ("\"-separated); key receives a handle for the other two.
bool fn_bRegOpenKey(std::uint32_t root, const std::string& subkey, std::uint32_t& key);
// The key's default value (empty name) or a named string value, cut at its
// first NUL; value is left as it was when there is none.
bool fn_bRegQueryString(std::uint32_t key, const std::string& name, std::string& value);
bool fn_bRegCloseKey(std::uint32_t key);

// The server file registered for the identifier, or "".
std::string fn_sInprocServerPath(const std::string& progId);
// fn_sInprocServerPath of name & ".Engine".
std::string fn_sEngineDllPath(const std::string& name);
// The library the program folder holds for an engine: folder/libNAME.so.
std::string engineLibraryPath(const std::string& name, const std::string& folder);
// True when the engine is registered from the folder's library (canonical
// paths compared). Otherwise asks whether to register it: Yes runs
// folder/keldreg on the library, waits for it (at most 30 s) and answers
// true only when the registration then matches; the failure is shown with
// the tool's own message. No answers false.
bool fn_bCheckEngineRegistered(const std::string& name, const std::string& folder);

}  // namespace keld::app
