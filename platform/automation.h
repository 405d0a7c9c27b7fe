#pragma once
// Automation: class objects, creation of objects by programmatic or class
// identifier, and in-process servers (shared libraries that the platform
// loads by their registered path).
//
// Identifiers live in the registry as registration scripts write them, under
// HKEY_CLASSES_ROOT:
//   <ProgID>\CLSID             (default) = "{class identifier}"
//   <ProgID>\CurVer            (default) = "<ProgID>.<version>"   (version-independent ProgIDs)
//   CLSID\{class identifier}\ProgID                  (default) = "<ProgID>.<version>"
//   CLSID\{class identifier}\InprocServer32          (default) = "/absolute/path/of/library.so"
//
// Creation by identifier: the ProgID gives the class identifier (its CLSID
// key, else through CurVer); a class object registered in this process
// answers first; otherwise the class's InprocServer32 path is checked (it must
// be absolute and name an existing regular file that neither it nor a folder
// above it lets others than its owner write to, unless such a folder has the
// sticky bit; or nothing is loaded), the
// library is loaded (dlopen), its DllGetClassObject gives the class object,
// and the class object creates the object.
//
// An in-process server library exports four C functions by name (below),
// most simply through KELD_INPROC_SERVER(module) over a ServerModule. Each
// export receives the loading process's services, so that error information,
// the registry and class creation inside the server are those of its loader
// (the server carries its own copy of this static library).

#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/registration.h"
#include "platform/registry.h"
#include "platform/unknown.h"
#include "platform/variant.h"

namespace keld::platform {

// ---------------------------------------------------------------------------
// Class objects.

class ClassFactory : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{00000001-0000-0000-C000-000000000046}");

  // Creates an object of the class; with an outer object, as part of that
  // aggregate (then only Unknown may be asked for).
  virtual HResult createInstance(Unknown* outer, const Guid& iid, void** object) = 0;
  // Counts (true) or releases (false) a lock that keeps the server loaded.
  virtual HResult lockServer(bool lock) = 0;
};

// How a server creates an object of one of its classes (makeObject<T> fits).
using CreateFunction = HResult (*)(ModuleLockCount* module, Unknown* outer, const Guid& iid,
                                   void** object);

template <class T>
HResult createInstanceOf(ModuleLockCount* module, Unknown* outer, const Guid& iid, void** object) {
  return makeObject<T>(module, outer, iid, object);
}

// The standard class object of one class.
class StandardClassFactory final : public Object, public ClassFactory {
 public:
  StandardClassFactory(CreateFunction create, ModuleLockCount* module)
      : create_(create), module_(module) {}
  HResult createInstance(Unknown* outer, const Guid& iid, void** object) override;
  HResult lockServer(bool lock) override;

 protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<ClassFactory>(this, iid); }

 private:
  CreateFunction create_;
  ModuleLockCount* module_;
};

// ---------------------------------------------------------------------------
// Process services: what a server library shares with the process that loaded it.

struct ProcessServices {
  std::uint32_t version;
  std::uint32_t size;  // sizeof(ProcessServices) of the loader
  ErrorSlot* (*errorSlot)();
  Registry& (*registry)();
  HResult (*getClassObject)(const Guid& clsid, const Guid& iid, void** object);
};
inline constexpr std::uint32_t kProcessServicesVersion = 1;

// This library's services, which it passes to every server it loads.
const ProcessServices& localProcessServices();
// Uses the loader's services from now on (called by a server's exports);
// false for services of another version, which are then not used.
bool attachProcessServices(const ProcessServices* loader);

// ---------------------------------------------------------------------------
// The exports of an in-process server, looked up by these names.

using DllGetClassObjectFunction = HResult (*)(const Guid* clsid, const Guid* iid, void** object,
                                              const ProcessServices* loader);
using DllCanUnloadNowFunction = HResult (*)();
using DllRegisterServerFunction = HResult (*)(const ProcessServices* loader);
using DllUnregisterServerFunction = HResult (*)(const ProcessServices* loader);

// One creatable class of a server: its identifier, its registration script
// (with "%MODULE%" for the library's path) and how to create its objects.
struct ServerClass {
  Guid clsid;
  std::string_view registrationScript;
  CreateFunction create;
};

// The module object of an in-process server: its class map, the class
// objects (made on first request and kept), and the lock count of its live
// objects and server locks.
class ServerModule {
 public:
  explicit ServerModule(std::vector<ServerClass> classes);
  ~ServerModule();
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;

  ModuleLockCount& locks() { return locks_; }
  const std::vector<ServerClass>& classes() const { return classes_; }

  // The class object of a class of the map, asked for iid;
  // CLASS_E_CLASSNOTAVAILABLE (and a null pointer) for any other class.
  HResult getClassObject(const Guid& clsid, const Guid& iid, void** object);
  // S_OK when no object of the server lives and no lock is held, else S_FALSE.
  HResult canUnloadNow() const { return locks_.value() == 0 ? S_OK : S_FALSE; }
  // Runs every class's script in map order, with "%MODULE%" replaced by the
  // library's path; the first failure stops and is returned.
  HResult registerServer(const std::string& modulePath);
  HResult unregisterServer(const std::string& modulePath);
  // Releases the class objects.
  void terminate();

 private:
  std::vector<ServerClass> classes_;
  std::vector<Ref<ClassFactory>> factories_;
  ModuleLockCount locks_;
};

// The absolute path of the loaded library (or executable) that holds the address.
std::string modulePathOf(const void* address);

namespace detail {
HResult serverGetClassObject(ServerModule& module, const Guid* clsid, const Guid* iid,
                             void** object, const ProcessServices* loader);
HResult serverRegister(ServerModule& module, const void* address, const ProcessServices* loader,
                       RegistrationMode mode);
}  // namespace detail

// Defines the four exports of an in-process server over `moduleRef`, an
// expression giving its ServerModule& (a function returning a static one).
#define KELD_INPROC_SERVER(moduleRef)                                                              \
  extern "C" __attribute__((visibility("default"))) ::keld::platform::HResult DllGetClassObject(   \
      const ::keld::platform::Guid* clsid, const ::keld::platform::Guid* iid, void** object,       \
      const ::keld::platform::ProcessServices* loader) {                                           \
    return ::keld::platform::detail::serverGetClassObject(moduleRef, clsid, iid, object, loader);  \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) ::keld::platform::HResult DllCanUnloadNow() {  \
    return (moduleRef).canUnloadNow();                                                             \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) ::keld::platform::HResult DllRegisterServer(   \
      const ::keld::platform::ProcessServices* loader) {                                           \
    return ::keld::platform::detail::serverRegister(                                               \
        moduleRef, reinterpret_cast<const void*>(&DllRegisterServer), loader,                      \
        ::keld::platform::RegistrationMode::Register);                                             \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) ::keld::platform::HResult DllUnregisterServer( \
      const ::keld::platform::ProcessServices* loader) {                                           \
    return ::keld::platform::detail::serverRegister(                                               \
        moduleRef, reinterpret_cast<const void*>(&DllUnregisterServer), loader,                    \
        ::keld::platform::RegistrationMode::Unregister);                                           \
  }

// ---------------------------------------------------------------------------
// Identifiers.

// The class identifier of a ProgID ("KELD1310.Engine", "KELD1310.Engine.1")
// or of a class identifier's text ("{...}"): CO_E_CLASSSTRING when the
// registry has neither (with error information).
HResult classIdFromProgId(std::string_view progId, Guid& clsid);
// The class's versioned ProgID (CLSID\{...}\ProgID), if registered.
std::optional<std::string> progIdFromClassId(const Guid& clsid);
// The current version of a version-independent ProgID (its CurVer), if any.
std::optional<std::string> currentProgIdVersion(std::string_view progId);
// Why a library at this path (an existing file) may not be loaded into this
// process: it, or a folder it lies in (by its path as given or with its links
// resolved), can be written to by others than its owner (a folder with the
// sticky bit excepted), who could otherwise put their code in the process.
// Empty when none can. Every library this system loads by a path is checked
// so.
std::string libraryWriteProblem(const std::string& path);

// The library registered for the class (InprocServer32), as written.
std::optional<std::string> registeredLibrary(const Guid& clsid);

// ---------------------------------------------------------------------------
// Creation.

// The class object of a class: one registered in this process, else the
// registered library's. Failures (each with error information):
// REGDB_E_CLASSNOTREG (no class key or no InprocServer32 path),
// REGDB_E_INVALIDVALUE (the path is not absolute), CO_E_DLLNOTFOUND (the path
// is not an existing regular file), E_ACCESSDENIED (others can write to the
// library or to a folder it lies in), CO_E_ERRORINDLL (the library does not load
// or lacks DllGetClassObject), or the library's own failure.
HResult getClassObject(const Guid& clsid, const Guid& iid, void** object);
// Creates an object of the class through its class object.
HResult createInstance(const Guid& clsid, Unknown* outer, const Guid& iid, void** object);

template <class I> HResult createInstance(const Guid& clsid, Ref<I>& out) {
  out.reset();
  return createInstance(clsid, nullptr, I::kIid, out.out());
}

// Creates an object by ProgID (or class identifier text), asking for interface I.
template <class I = Unknown> HResult createObject(std::string_view progId, Ref<I>& out) {
  out.reset();
  Guid clsid;
  if (const HResult hr = classIdFromProgId(progId, clsid); failed(hr)) return hr;
  return createInstance(clsid, out);
}

// Registers a class object in this process (found before the registry);
// E_INVALIDARG when the class already has one here.
HResult registerClassObject(const Guid& clsid, const Ref<ClassFactory>& factory);
HResult revokeClassObject(const Guid& clsid);

// Releases the loaded server libraries whose DllCanUnloadNow answers S_OK
// (dlclose; the system may keep a library mapped, as it does for libraries
// with unique symbols, which g++ gives C++ inline variables).
void freeUnusedLibraries();
// The paths of the server libraries this process has loaded and not released.
std::vector<std::string> loadedServerLibraries();

// Registers or unregisters a server library by calling its DllRegisterServer
// or DllUnregisterServer (with the same checks of the path as creation).
HResult registerServerLibrary(const std::string& path);
HResult unregisterServerLibrary(const std::string& path);

}  // namespace keld::platform
