#pragma once
// The interfaces of the engine's automation server as its clients see them:
// the classes and type library of KELD1310, the run interface of an Engine,
// the run monitor that a caller hands to a run, the second message sink, and
// the trace callback of a unit-operation host. Header only, so that a client
// uses them without linking the server.

#include <cstdint>
#include <string>

#include "platform/unknown.h"
#include "platform/variant.h"

namespace keld::engine::server {

using platform::Guid;
using platform::HResult;
using platform::makeGuid;
using platform::Unknown;
using platform::Variant;

// Classes and type library of KELD1310.
inline constexpr Guid kEngineClsid = makeGuid("{995D4718-9287-477B-B52E-912620AFFD27}");
inline constexpr Guid kKeldExecutableClsid = makeGuid("{C2F65381-56E0-11D6-806E-00A0C9DF3EE6}");
inline constexpr Guid kTypeLibraryId = makeGuid("{00E66D34-0851-497D-A5C6-3498EB34EB8A}");
inline constexpr const char* kEngineProgId = "KELD1310.Engine";

// The Engine's own dual interface; its members are those of late binding.
class IEngine : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{11012F39-C70D-45F2-B63B-954386626845}");
};

// The run interface of an Engine. Texts are UTF-8; a completion flag receives
// 1 when the engine reported no fatal error, else 0.
class IEngineRun : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{1B967848-5EE9-11D4-9961-00C04F84076A}");

  // Runs a case whose engine units are streams of `storage` (an object).
  virtual HResult RunWithStorage(std::int32_t mode, const std::string& inputName,
                                 const Variant& storage, std::int32_t reserved, Unknown* monitor,
                                 Unknown* secondSink, std::int16_t* completed) = 0;
  // Runs the case of the input deck at `inputPath`; `mode` is the output level.
  virtual HResult RunCase(std::int32_t mode, const std::string& inputPath,
                          const std::string& streamBank, const std::string& componentBank,
                          const std::string& dipprFolder, const std::string& workFolder,
                          Unknown* reserved, Unknown* monitor, Unknown* secondSink,
                          std::int16_t* completed) = 0;
  // The value as right-aligned text of `width` characters (at most 50).
  virtual HResult FormatValue(const Variant& value, std::int32_t width, std::string* text) = 0;
  // Three members the interface holds for its other implementers; no effect here.
  virtual HResult Reserved1(std::int32_t a, std::int32_t b) = 0;
  virtual HResult Reserved2(std::int32_t a) = 0;
  virtual HResult Reserved3(const std::int32_t (&args)[6], void* out) = 0;
};

// The run monitor of a caller: status code with text, run line, print line,
// numbered message. A monitor without this interface is called by these
// member names instead.
class INORVMonitor : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{1B967844-5EE9-11D4-9961-00C04F84076A}");

  virtual HResult WinMon(const std::string& code, const std::string& text) = 0;
  virtual HResult WinRun(const std::string& text) = 0;
  virtual HResult WinPrint(const std::string& text) = 0;
  virtual HResult WinMsg(std::int32_t number, const std::string& text) = 0;
};

// The second message sink of a run: receives each numbered message after the
// monitor (the one member of its interface that the server calls).
class MessageSink : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{1B967846-5EE9-11D4-9961-00C04F84076A}");

  virtual HResult message(std::int32_t number, const std::string& text) = 0;
};

// The trace callback of a unit-operation host, which shows the engine's
// progress texts (zero-terminated narrow text).
class INORVCallBack : public virtual Unknown {
 public:
  static constexpr Guid kIid = makeGuid("{B89D7AC4-F854-4095-8147-3E55906FE293}");
  virtual HResult DoTrace(const char* text) = 0;
};

}  // namespace keld::engine::server
