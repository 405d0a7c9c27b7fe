// The four exports of the server library KELD1310, by name.

#include "engine/assembly/engine_assembly.h"
#include "engine/server/module.h"

using keld::engine::server::keld1310Module;
using keld::engine::server::registerKeld1310;
using keld::platform::Guid;
using keld::platform::HResult;
using keld::platform::ProcessServices;
using keld::platform::RegistrationMode;

extern "C" __attribute__((visibility("default"))) HResult DllCanUnloadNow() {
  return keld1310Module().canUnloadNow();
}

namespace {

// The engine's routines go behind their seams once, before the library hands
// out its first class object.
void assembleEngine() {
  static const bool assembled = [] {
    keld::engine::installEngineRoutines();
    return true;
  }();
  (void)assembled;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HResult
DllGetClassObject(const Guid* clsid, const Guid* iid, void** object,
                  const ProcessServices* loader) {
  assembleEngine();
  return keld::platform::detail::serverGetClassObject(keld1310Module(), clsid, iid, object, loader);
}

extern "C" __attribute__((visibility("default"))) HResult
DllRegisterServer(const ProcessServices* loader) {
  return registerKeld1310(reinterpret_cast<const void*>(&DllRegisterServer), loader,
                          RegistrationMode::Register);
}

extern "C" __attribute__((visibility("default"))) HResult
DllUnregisterServer(const ProcessServices* loader) {
  return registerKeld1310(reinterpret_cast<const void*>(&DllUnregisterServer), loader,
                          RegistrationMode::Unregister);
}
