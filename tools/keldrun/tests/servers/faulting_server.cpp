// A server library for the tests of keldrun: KELD1310 itself, with a fault
// put after the input phase (a division by zero in a routine that holds
// memory), so that keldrun's handling of a run that ends in a fault can be
// seen from outside.

#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/control/seams.h"
#include "engine/server/module.h"

using keld::engine::server::keld1310Module;
using keld::engine::server::registerKeld1310;
using keld::platform::Guid;
using keld::platform::HResult;
using keld::platform::ProcessServices;
using keld::platform::RegistrationMode;

namespace {

__attribute__((noinline)) void divideByZero(int& status) {
  std::vector<float> values(100, 1.0f);
  std::string name(100, 'x');
  volatile float zero = 0.0f;
  values[1] = values[0] / zero;
  status = static_cast<int>(values[1]) + static_cast<int>(name.size());
}

void assembleFaultingEngine() {
  static const bool assembled = [] {
    keld::engine::installEngineRoutines();
    keld::engine::EngineSeams& seams = keld::engine::engineSeams();
    seams.INPRUN = [input = seams.INPRUN](int& status, int& jexec, int& jinput, int& ncase,
                                          keld::engine::RunControl& rc) {
      input(status, jexec, jinput, ncase, rc);
      divideByZero(status);
    };
    return true;
  }();
  (void)assembled;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HResult DllCanUnloadNow() {
  return keld1310Module().canUnloadNow();
}

extern "C" __attribute__((visibility("default"))) HResult
DllGetClassObject(const Guid* clsid, const Guid* iid, void** object,
                  const ProcessServices* loader) {
  assembleFaultingEngine();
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
