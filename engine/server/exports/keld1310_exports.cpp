// The four exports of the server library KELD1310, by name.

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

extern "C" __attribute__((visibility("default"))) HResult
DllGetClassObject(const Guid* clsid, const Guid* iid, void** object,
                  const ProcessServices* loader) {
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
