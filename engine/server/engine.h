#pragma once
// The class Engine ("KELD1310.Engine"): runs one case through the engine per
// call of a run method, from the input deck of a file (RunCase) or from the
// streams of a caller's structured storage (RunWithStorage), with the
// caller's run monitor connected for the run; and formats values as text.
//
// A run method holds the run lock for its whole duration, refuses a path
// longer than the engine's field of it (E_INVALIDARG with error information)
// instead of letting the engine cut it, and gives the run a private folder
// for its scratch and hand-over files when the caller names no work folder
// (RunWithStorage always). Both methods run the engine under the
// floating-point guard (callEngineGuarded): a floating-point fault inside the
// engine or an exception escaping it ends the run, the engine's frames unwind,
// the engine's files are closed (ENGABT), the monitor gets a line naming the
// fault and the phase, the completion flag is 0, and E_FAIL is returned with
// error information "ERROR". (A storage run is guarded too: a fault or an
// exception crossing into the caller would end the caller's process.)

#include <cstdint>
#include <string>

#include "engine/server/interfaces.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/type_info.h"

namespace keld::engine::server {

class Engine final : public platform::Object,
                     public platform::DispatchImpl<Engine>,
                     public IEngine,
                     public IEngineRun,
                     public platform::SupportErrorInfo,
                     public platform::ProvideTypeInfo {
 public:
  static const platform::DispatchTable<Engine>& dispatchTable();

  HResult RunWithStorage(std::int32_t mode, const std::string& inputName, const Variant& storage,
                         std::int32_t reserved, Unknown* monitor, Unknown* secondSink,
                         std::int16_t* completed) override;
  HResult RunCase(std::int32_t mode, const std::string& inputPath, const std::string& streamBank,
                  const std::string& componentBank, const std::string& dipprFolder,
                  const std::string& workFolder, Unknown* reserved, Unknown* monitor,
                  Unknown* secondSink, std::int16_t* completed) override;
  HResult FormatValue(const Variant& value, std::int32_t width, std::string* text) override;
  HResult Reserved1(std::int32_t, std::int32_t) override { return platform::S_OK; }
  HResult Reserved2(std::int32_t) override { return platform::S_OK; }
  HResult Reserved3(const std::int32_t (&)[6], void* out) override {
    return out == nullptr ? platform::E_POINTER : platform::S_OK;
  }

  HResult interfaceSupportsErrorInfo(const Guid& iid) override;
  const platform::TypeLibrary& typeLibrary() override;
  const platform::ClassInfo* classInfo() override;

 protected:
  void* findInterface(const Guid& iid) override;
};

// The folder of this library (without a trailing "/"), or "" when its path
// cannot be had.
std::string moduleFolder();

// The value as right-aligned text of exactly `width` characters: "*" for an
// empty or null value, integers in full (E_FAIL when wider), reals with as
// many significant digits as fit (E_FAIL when none does), anything else as
// its text cut to the width. E_INVALIDARG for a width outside 0 to 50.
HResult formatValue(const Variant& value, std::int32_t width, std::string& text);

}  // namespace keld::engine::server
