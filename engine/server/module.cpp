#include "engine/server/module.h"

#include "engine/server/engine.h"
#include "engine/server/interfaces.h"
#include "engine/server/keld_executable.h"
#include "engine/server/type_library.h"
#include "platform/paths.h"

namespace keld::engine::server {

using namespace platform;

// The class Engine: both ProgIDs, and its class key below CLSID, which is
// shared with every other class and so never removed.
const std::string_view kEngineScript = R"(
HKEY_CLASSES_ROOT
{
  key KELD1310.Engine.1 = "Engine Class"
  {
    key CLSID = "{995D4718-9287-477b-B52E-912620AFFD27}"
  }
  key KELD1310.Engine = "Engine Class"
  {
    key CLSID = "{995D4718-9287-477b-B52E-912620AFFD27}"
    key CurVer = "KELD1310.Engine.1"
  }
  keep CLSID
  {
    whole "{995D4718-9287-477b-B52E-912620AFFD27}" = "Engine Class"
    {
      key ProgID = "KELD1310.Engine.1"
      key VersionIndependentProgID = "KELD1310.Engine"
      whole Programmable
      key InprocServer32 = "%MODULE%"
      {
        value ThreadingModel = "Apartment"
      }
      key TypeLib = "{00E66D34-0851-497d-A5C6-3498EB34EB8A}"
    }
  }
}
)";

// The unit-operation class KeldExecutable, of the same shape. Its TypeLib
// value is the one the class was always registered with, not this library's.
const std::string_view kKeldExecutableScript = R"(
HKEY_CLASSES_ROOT
{
  key Keld1310.KeldExecutable.1 = "KeldExecutable Class"
  {
    key CLSID = "{C2F65381-56E0-11d6-806E-00A0C9DF3EE6}"
  }
  key Keld1310.KeldExecutable = "KeldExecutable Class"
  {
    key CLSID = "{C2F65381-56E0-11d6-806E-00A0C9DF3EE6}"
    key CurVer = "Keld1310.KeldExecutable.1"
  }
  keep CLSID
  {
    whole "{C2F65381-56E0-11d6-806E-00A0C9DF3EE6}" = "KeldExecutable Class"
    {
      key ProgID = "Keld1310.KeldExecutable.1"
      key VersionIndependentProgID = "Keld1310.KeldExecutable"
      whole Programmable
      key InprocServer32 = "%MODULE%"
      {
        value ThreadingModel = "Apartment"
      }
      key TypeLib = "{3DD0D6F1-56EA-11d6-806E-00A0C9DF3EE6}"
    }
  }
}
)";

// The type library KELD1310Lib 1.0 (locale 0x409), held by the library itself,
// and the installation of the program: the folder of the library, where the
// programs, the databanks and the data browser look for it.
const std::string_view kTypeLibraryScript = R"(
HKEY_CLASSES_ROOT
{
  key TypeLib
  {
    whole "{00E66D34-0851-497D-A5C6-3498EB34EB8A}"
    {
      key 1.0 = "KELD1310 1.0 Type Library"
      {
        key 409
        {
          key linux = "%MODULE%"
        }
        key FLAGS = 0
        key HELPDIR = "%MODULEDIR%"
      }
    }
  }
  key Software
  {
    key Pellmark
    {
      key NORV
      {
        key KELD1310
        {
          key InstallLoc = "%MODULEDIR%"
        }
      }
    }
  }
}
)";

ServerModule& keld1310Module() {
  static ServerModule module({
      {kEngineClsid, kEngineScript, &createInstanceOf<Engine>},
      {kKeldExecutableClsid, kKeldExecutableScript, &createInstanceOf<KeldExecutable>},
  });
  // The type information of the library, for callers inside this process.
  static const bool typesKnown = [] {
    registerTypeLibrary(keld1310TypeLibrary());
    return true;
  }();
  (void)typesKnown;
  return module;
}

HResult registerKeld1310(const void* address, const ProcessServices* loader,
                         RegistrationMode mode) {
  if (const HResult hr = platform::detail::serverRegister(keld1310Module(), address, loader, mode);
      failed(hr))
    return hr;
  const std::string path = modulePathOf(address);
  return applyRegistrationScript(userRegistry(), kTypeLibraryScript, mode,
                                 {{"MODULE", path}, {"MODULEDIR", folderOf(path)}});
}

}  // namespace keld::engine::server
