// Fuzz target: registration scripts, applied and then removed again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error_info.h"
#include "platform/fuzz/own_folder.h"
#include "platform/registration.h"

using namespace keld::platform;
using fuzz::ownFolder;

// The same folder serves all inputs of a process, so the store left by the previous input is
// unlinked before the registry opens it; otherwise a result would depend on what ran earlier.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = ownFolder("script") + "/registry.txt";
  ::unlink(file.c_str());
  Registry registry(file);
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const ScriptReplacements replacements = {{"MODULE", "/opt/keld/lib.so"},
                                           {"MODULEDIR", "/opt/keld"}};
  // Removal runs only after a successful registration and on the same registry, so it meets the
  // keys the script made.
  if (succeeded(
          applyRegistrationScript(registry, script, RegistrationMode::Register, replacements)))
    applyRegistrationScript(registry, script, RegistrationMode::Unregister, replacements);
  takeErrorInfo();
  return 0;
}
