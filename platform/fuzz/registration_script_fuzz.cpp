// Fuzz target: registration scripts, applied and then removed again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error_info.h"
#include "platform/registration.h"

using namespace keld::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    std::string pattern = "/tmp/keld-fuzz-script-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    return pattern;
  }();
  const std::string file = folder + "/registry.txt";
  ::unlink(file.c_str());
  Registry registry(file);
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const ScriptReplacements replacements = {{"MODULE", "/opt/keld/lib.so"}};
  if (succeeded(
          applyRegistrationScript(registry, script, RegistrationMode::Register, replacements)))
    applyRegistrationScript(registry, script, RegistrationMode::Unregister, replacements);
  takeErrorInfo();
  return 0;
}
