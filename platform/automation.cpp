/*
 * Finds classes by identifier or ProgID and creates their objects from server libraries loaded
 * into the process; it also holds the code such a library uses to offer and register its own
 * classes. A creation gets a class factory first, from the objects registered in the process or
 * else from the library path in the registry, which is checked before it is loaded. The loader
 * hands a library a ProcessServices table, and once attached, the library's own lookups go back
 * through the loader. One recursive mutex guards the library list and the class object table.
 */
#include "platform/automation.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/paths.h"

namespace keld::platform {

namespace {

// A library opened with dlopen, listed under the path it was asked for by. getClassObject may be
// null: a library without that export can still be loaded, and the lack is reported when a class
// is requested from it.
struct Library {
  std::string path;
  void* handle = nullptr;
  DllGetClassObjectFunction getClassObject = nullptr;
};

// Recursive because foreign code runs while it is held: a library's initialisers during dlopen, a
// factory's queryInterface, DllCanUnloadNow. If one of these calls back into the loader on the
// same thread, a plain mutex would deadlock.
std::recursive_mutex& loaderMutex() {
  static std::recursive_mutex m;
  return m;
}

// Needs the loader mutex. A pointer to an entry holds only until the list next grows or shrinks,
// so what is needed after the lock must be copied out.
std::vector<Library>& libraries() {
  static std::vector<Library> list;
  return list;
}

// Class objects offered by running code, which win over the registry. An entry holds a reference
// to its factory until it is revoked.
std::map<Guid, Ref<ClassFactory>>& classObjects() {
  static std::map<Guid, Ref<ClassFactory>> table;
  return table;
}

// Null in the process that does the loading. In a server library with its own copy of this code,
// attachProcessServices points it at the loader's lookup.
HResult (*gLoaderGetClassObject)(const Guid&, const Guid&, void**) = nullptr;

// Whether the text can serve as one registry key name: 1 to 255 bytes, no control characters, and
// no backslash, which would turn it into a path of several keys.
bool validProgIdKey(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  for (const char c : name) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test, refusing
    // non-ASCII names.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\') return false;
  }
  return true;
}

std::string classKey(const Guid& clsid) { return "CLSID\\" + clsid.toString(); }

// Keeps the permission bits and drops the file type: 0100775 becomes "0775". Four digits and the
// terminator fit the buffer.
std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why a library whose path has these folders may not be loaded: a folder that
// others than its owner can write to (without the sticky bit, which keeps
// them from replacing what they do not own). Empty when none is.
std::string writableFolder(std::string path) {
  // Climbs from the innermost folder, since write access to a higher one is enough to swap a whole
  // branch below it. Mode 0775 is reported; 1777, with the sticky bit, is not.
  for (std::string folder = folderOf(path); !folder.empty(); folder = folderOf(folder)) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 &&
        (st.st_mode & S_ISVTX) == 0)
      return "others can write to its folder " + folder + " (mode " + octal(st.st_mode) +
             ", without the sticky bit)";
    // The root is itself checked before the climb ends here, whatever folderOf gives for "/".
    if (folder == "/") break;
  }
  return {};
}

}  // namespace

// Returns the first reason found, or an empty string. Empty is also the answer for a path that
// stat cannot examine, so a caller has to establish that the file exists, as checkLibraryPath does
// beforehand.
std::string libraryWriteProblem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::string why;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    why = "others can write to it (mode " + octal(st.st_mode) + ")";
  if (why.empty()) why = writableFolder(path);
  if (why.empty()) {
    // A link may sit in a protected folder and point into a writable one. The walk above saw the
    // folders of the path as given, so the resolved path is walked too when it differs.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr && path != resolved)
      why = writableFolder(resolved);
  }
  return why;
}

namespace {

// Checks that a registered library path may be loaded: absolute, an existing
// regular file, and neither the library nor a folder it lies in (by its path
// as given or with its links resolved) writable by others than its owner, who
// could otherwise put their code in this process.
HResult checkLibraryPath(const std::string& path, const std::string& source) {
  // dlopen searches the system's library folders for a name without a slash and takes other
  // relative paths from the current folder, so what gets loaded would depend on the surroundings.
  // Testing for empty first also keeps front() valid.
  if (path.empty() || path.front() != '/')
    return reportError(REGDB_E_INVALIDVALUE,
                       "the registered server library path is not absolute: \"" + path + "\"",
                       source);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return reportError(
        CO_E_DLLNOTFOUND,
        "the registered server library is not an existing regular file: \"" + path + "\"", source);
  const std::string why = libraryWriteProblem(path);
  if (!why.empty())
    return reportError(E_ACCESSDENIED,
                       "the registered server library \"" + path + "\" is not loaded: " + why,
                       source);
  return S_OK;
}

// The loaded library of the path, loading it when needed (caller holds the loader mutex).
HResult loadLibrary(const std::string& path, const std::string& source, Library*& out) {
  // Paths are compared as text, so another spelling of the same file gets an entry and a dlopen
  // count of its own. A library already listed is returned without checking its path again.
  for (Library& lib : libraries()) {
    if (lib.path == path) {
      out = &lib;
      return S_OK;
    }
  }
  if (const HResult hr = checkLibraryPath(path, source); failed(hr)) return hr;
  // RTLD_NOW makes a missing symbol fail here, where it can be reported, not at some later call.
  // RTLD_LOCAL keeps the libraries' equally named exports out of one another's symbol resolution.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Read at once, as a later dl call may replace the text; it can also be null.
    const char* why = ::dlerror();
    return reportError(CO_E_ERRORINDLL,
                       "the server library \"" + path +
                           "\" cannot be loaded: " + (why != nullptr ? why : "unknown reason"),
                       source);
  }
  Library lib;
  lib.path = path;
  lib.handle = handle;
  lib.getClassObject =
      reinterpret_cast<DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
  libraries().push_back(lib);
  out = &libraries().back();
  return S_OK;
}

// Looks up the factory in three steps: registered class objects, the registry's library path, then
// that library's DllGetClassObject. The steps that use shared tables run under the mutex.
HResult localGetClassObject(const Guid& clsid, const Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const std::string source = clsid.toString();
  DllGetClassObjectFunction entry = nullptr;
  std::string path;
  {
    std::lock_guard lock(loaderMutex());
    const auto it = classObjects().find(clsid);
    if (it != classObjects().end()) return it->second->queryInterface(iid, object);

    Registry& registry = userRegistry();
    const std::optional<std::string> registered = registeredLibrary(clsid);
    if (!registered) {
      // Asked first, because with an unusable registry a registered class would look unregistered.
      // The two cases after it share one code and differ in the text: no key for the class, or a
      // key without a library path.
      const std::string problem = registry.problem();
      if (!problem.empty())
        return reportError(REGDB_E_READREGDB, "the registry cannot be used: " + problem, source);
      if (!registry.key(RegistryRoot::ClassesRoot, classKey(clsid)).exists())
        return reportError(REGDB_E_CLASSNOTREG, "the class " + source + " is not registered",
                           source);
      return reportError(REGDB_E_CLASSNOTREG,
                         "the class " + source + " has no registered server library", source);
    }
    path = *registered;
    Library* lib = nullptr;
    if (const HResult hr = loadLibrary(path, source, lib); failed(hr)) return hr;
    // Copied while the lock is held, since lib points into a list that another thread may change
    // afterwards.
    entry = lib->getClassObject;
  }
  if (entry == nullptr)
    return reportError(CO_E_ERRORINDLL,
                       "the server library \"" + path + "\" has no DllGetClassObject", source);
  // Called without the mutex, so a server that is slow or waits on another thread does not hold up
  // the loader.
  return entry(&clsid, &iid, object, &localProcessServices());
}

Registry& loaderRegistry() { return localUserRegistry(); }

// Loads the library if needed and finds one export by name. The cast is unchecked, so the caller's
// function type must match the export's real signature. The lock ends on return and the caller
// runs the function without it.
template <class Function>
HResult callLibraryExport(const std::string& path, const char* name, Function& function) {
  std::lock_guard lock(loaderMutex());
  Library* lib = nullptr;
  if (const HResult hr = loadLibrary(path, path, lib); failed(hr)) return hr;
  function = reinterpret_cast<Function>(::dlsym(lib->handle, name));
  if (function == nullptr)
    return reportError(CO_E_ERRORINDLL,
                       "the server library \"" + path + "\" has no " + std::string(name), path);
  return S_OK;
}

}  // namespace

// ---------------------------------------------------------------------------

HResult StandardClassFactory::createInstance(Unknown* outer, const Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return create_(module_, outer, iid, object);
}

HResult StandardClassFactory::lockServer(bool lock) {
  // A factory made without a module accepts the call and does nothing.
  if (module_ != nullptr) {
    if (lock)
      module_->lock();
    else
      module_->unlock();
  }
  return S_OK;
}

// ---------------------------------------------------------------------------

const ProcessServices& localProcessServices() {
  // Built once, so its address also identifies this copy of the code: attachProcessServices
  // compares against it. Version and size let a library built against another layout refuse the
  // table.
  static const ProcessServices services{kProcessServicesVersion, sizeof(ProcessServices),
                                        &localErrorSlot, &loaderRegistry, &localGetClassObject};
  return services;
}

// Makes this copy use the loader's error slot, registry and class lookup. A null loader, or this
// copy's own table, changes nothing and counts as success.
bool attachProcessServices(const ProcessServices* loader) {
  if (loader == nullptr || loader == &localProcessServices()) return true;
  // Checked before any function pointer is taken, so a refused table leaves the present providers
  // as they were.
  if (loader->version != kProcessServicesVersion || loader->size != sizeof(ProcessServices))
    return false;
  setErrorSlotProvider(loader->errorSlot);
  setUserRegistryProvider(loader->registry);
  gLoaderGetClassObject = loader->getClassObject;
  return true;
}

// ---------------------------------------------------------------------------

ServerModule::ServerModule(std::vector<ServerClass> classes)
    : classes_(std::move(classes)), factories_(classes_.size()) {}

ServerModule::~ServerModule() { terminate(); }

// Drops the module's references but keeps the slots, so a later getClassObject makes a new
// factory. One that a client still holds lives on until that client releases it.
void ServerModule::terminate() {
  for (Ref<ClassFactory>& f : factories_)
    f.reset();
}

HResult ServerModule::getClassObject(const Guid& clsid, const Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The two lists run in parallel: factories_ was sized from classes_, and slot k belongs to class
  // k. A factory is made on the first request for its class and reused afterwards.
  for (std::size_t k = 0; k < classes_.size(); ++k) {
    if (classes_[k].clsid != clsid) continue;
    if (!factories_[k]) {
      const HResult hr = makeObject<StandardClassFactory>(
          nullptr, nullptr, ClassFactory::kIid, factories_[k].out(), classes_[k].create, &locks_);
      if (failed(hr)) return hr;
    }
    return factories_[k]->queryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Runs the classes' scripts in order with MODULE standing for the library's path. It stops at the
// first failure, and the classes before it stay registered.
HResult ServerModule::registerServer(const std::string& modulePath) {
  for (const ServerClass& c : classes_) {
    const HResult hr = applyRegistrationScript(
        userRegistry(), c.registrationScript, RegistrationMode::Register, {{"MODULE", modulePath}});
    if (failed(hr)) return hr;
  }
  return S_OK;
}

// Applies the same scripts in the same order in the opposite mode, again stopping at the first
// failure.
HResult ServerModule::unregisterServer(const std::string& modulePath) {
  for (const ServerClass& c : classes_) {
    const HResult hr =
        applyRegistrationScript(userRegistry(), c.registrationScript, RegistrationMode::Unregister,
                                {{"MODULE", modulePath}});
    if (failed(hr)) return hr;
  }
  return S_OK;
}

// Finds the library that contains the address. The name dladdr gives may be relative or a link, so
// it is resolved: checkLibraryPath accepts absolute paths alone. Empty when either step fails.
std::string modulePathOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
    return {};
  char resolved[PATH_MAX];
  if (::realpath(info.dli_fname, resolved) == nullptr) return {};
  return resolved;
}

namespace detail {

HResult serverGetClassObject(ServerModule& module, const Guid* clsid, const Guid* iid,
                             void** object, const ProcessServices* loader) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (clsid == nullptr || iid == nullptr) return E_INVALIDARG;
  // Must come before the lookup, so that what the module does next already uses the loader's
  // services.
  if (!attachProcessServices(loader)) return E_UNEXPECTED;
  return module.getClassObject(*clsid, *iid, object);
}

// The address has to lie inside the server library itself, because the path found from it is the
// one written to the registry.
HResult serverRegister(ServerModule& module, const void* address, const ProcessServices* loader,
                       RegistrationMode mode) {
  if (!attachProcessServices(loader)) return E_UNEXPECTED;
  const std::string path = modulePathOf(address);
  if (path.empty()) return reportError(E_UNEXPECTED, "the server library cannot find its own path");
  return mode == RegistrationMode::Register ? module.registerServer(path)
                                            : module.unregisterServer(path);
}

}  // namespace detail

// ---------------------------------------------------------------------------

HResult classIdFromProgId(std::string_view progId, Guid& clsid) {
  // Cleared first, so a failed call leaves the empty identifier and not an old one.
  clsid = Guid{};
  // Text that is already a class identifier is taken as it stands; whether the class is registered
  // is not looked at.
  if (const std::optional<Guid> direct = Guid::parse(progId)) {
    clsid = *direct;
    return S_OK;
  }
  const std::string asked(progId);
  Registry& registry = userRegistry();
  std::string name = asked;
  // A version-independent ProgID names its class directly or through CurVer;
  // a few hops at most, so a loop of CurVer keys ends.
  for (int hop = 0; hop < 8 && validProgIdKey(name); ++hop) {
    const RegistryKey key = registry.key(RegistryRoot::ClassesRoot, name);
    // CLSID takes precedence over CurVer. A malformed one ends the search with an error instead of
    // trying the next name.
    if (const std::optional<std::string> text = key.subkey("CLSID").value()) {
      if (const std::optional<Guid> g = Guid::parse(*text)) {
        clsid = *g;
        return S_OK;
      }
      return reportError(CO_E_CLASSSTRING,
                         "\"" + name + "\" names no valid class identifier: \"" + *text + "\"",
                         asked);
    }
    const std::optional<std::string> current = key.subkey("CurVer").value();
    if (!current) break;
    // For example, "App.Thing" without a CLSID but with CurVer "App.Thing.2" is resolved on the
    // second pass. The new name comes from the registry, so the loop condition validates it before
    // it is used as a key.
    name = *current;
  }
  const std::string problem = registry.problem();
  if (!problem.empty())
    return reportError(REGDB_E_READREGDB, "the registry cannot be used: " + problem, asked);
  return reportError(CO_E_CLASSSTRING, "no class is registered as \"" + asked + "\"", asked);
}

std::optional<std::string> progIdFromClassId(const Guid& clsid) {
  return userRegistry().key(RegistryRoot::ClassesRoot, classKey(clsid) + "\\ProgID").value();
}

// Takes a single CurVer step and does not follow a chain, unlike classIdFromProgId.
std::optional<std::string> currentProgIdVersion(std::string_view progId) {
  if (!validProgIdKey(progId)) return std::nullopt;
  return userRegistry().key(RegistryRoot::ClassesRoot, std::string(progId) + "\\CurVer").value();
}

// Gives the path as registered, with no check of the file; that happens when the library is
// loaded.
std::optional<std::string> registeredLibrary(const Guid& clsid) {
  return userRegistry()
      .key(RegistryRoot::ClassesRoot, classKey(clsid) + "\\InprocServer32")
      .value();
}

HResult getClassObject(const Guid& clsid, const Guid& iid, void** object) {
  if (gLoaderGetClassObject != nullptr) return gLoaderGetClassObject(clsid, iid, object);
  return localGetClassObject(clsid, iid, object);
}

HResult createInstance(const Guid& clsid, Unknown* outer, const Guid& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Holds the factory for the length of the call; the created object has to live without this
  // reference.
  Ref<ClassFactory> factory;
  if (const HResult hr = getClassObject(clsid, ClassFactory::kIid, factory.out()); failed(hr))
    return hr;
  return factory->createInstance(outer, iid, object);
}

HResult registerClassObject(const Guid& clsid, const Ref<ClassFactory>& factory) {
  if (!factory) return E_POINTER;
  std::lock_guard lock(loaderMutex());
  // emplace does not overwrite: a second factory for the same class is refused and the first stays
  // in force.
  if (!classObjects().emplace(clsid, factory).second) return E_INVALIDARG;
  return S_OK;
}

HResult revokeClassObject(const Guid& clsid) {
  // Locals are destroyed in reverse order, so this must stay above the lock. The last release can
  // run the factory's destructor, which is foreign code.
  Ref<ClassFactory> released;  // released after the mutex
  std::lock_guard lock(loaderMutex());
  const auto it = classObjects().find(clsid);
  if (it == classObjects().end()) return E_INVALIDARG;
  released = std::move(it->second);
  classObjects().erase(it);
  return S_OK;
}

void freeUnusedLibraries() {
  std::lock_guard lock(loaderMutex());
  std::vector<Library>& libs = libraries();
  for (auto it = libs.begin(); it != libs.end();) {
    // A library without this export cannot say that it is idle, so it stays loaded.
    const auto canUnload =
        reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(it->handle, "DllCanUnloadNow"));
    // Anything but S_OK means the library is still in use. After dlclose, pointers into it are
    // invalid, including an entry function obtained earlier.
    if (canUnload != nullptr && canUnload() == S_OK) {
      ::dlclose(it->handle);
      it = libs.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns copies in load order, a snapshot that stays valid when libraries come and go later.
std::vector<std::string> loadedServerLibraries() {
  std::lock_guard lock(loaderMutex());
  std::vector<std::string> paths;
  for (const Library& lib : libraries())
    paths.push_back(lib.path);
  return paths;
}

HResult registerServerLibrary(const std::string& path) {
  DllRegisterServerFunction function = nullptr;
  if (const HResult hr = callLibraryExport(path, "DllRegisterServer", function); failed(hr))
    return hr;
  // Passing the services lets the library write its entries through this process's registry. The
  // library stays loaded afterwards, until freeUnusedLibraries finds it idle.
  return function(&localProcessServices());
}

HResult unregisterServerLibrary(const std::string& path) {
  DllUnregisterServerFunction function = nullptr;
  if (const HResult hr = callLibraryExport(path, "DllUnregisterServer", function); failed(hr))
    return hr;
  return function(&localProcessServices());
}

}  // namespace keld::platform
