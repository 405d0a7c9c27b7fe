#pragma once
// Error information: the description and source of a failure, set by the
// callee of a failing call and read by its caller. Each thread has one slot;
// in an in-process server loaded by this platform it is the loading process's
// slot, so what a server sets reaches its client.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/unknown.h"

namespace keld::platform {

struct ErrorInfo {
  HResult code = S_OK;
  std::string description;
  std::string source; // the class or component that failed
  Guid iid{};         // the interface that failed (null when none)
  std::string helpFile;
  std::uint32_t helpContext = 0;
};

// Replaces the calling thread's error information.
void setErrorInfo(ErrorInfo info);
// The calling thread's error information, which is cleared.
std::optional<ErrorInfo> takeErrorInfo();
void clearErrorInfo();
// Sets error information and returns its code, for `return reportError(...)`.
HResult reportError(HResult code, std::string description, std::string source = {},
                    const Guid& iid = {});

// Tells callers which interfaces of an object set error information on failure.
class SupportErrorInfo : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  // S_OK for an interface whose failures set error information, else S_FALSE.
  virtual HResult interfaceSupportsErrorInfo(const Guid& iid) = 0;
};

using ErrorSlot = std::optional<ErrorInfo>;
// The calling thread's slot of this copy of the platform library.
ErrorSlot* localErrorSlot();
// Makes the error functions use another process-wide slot (an in-process
// server attaches to its loader's this way); nullptr returns to the local one.
void setErrorSlotProvider(ErrorSlot* (*provider)());

} // namespace keld::platform
