#include "platform/error_info.h"

#include <utility>

namespace keld::platform {

namespace {

ErrorSlot* (*gProvider)() = nullptr;

ErrorSlot& slot() { return gProvider != nullptr ? *gProvider() : *localErrorSlot(); }

} // namespace

ErrorSlot* localErrorSlot() {
  thread_local ErrorSlot local;
  return &local;
}

void setErrorSlotProvider(ErrorSlot* (*provider)()) { gProvider = provider; }

void setErrorInfo(ErrorInfo info) { slot() = std::move(info); }

std::optional<ErrorInfo> takeErrorInfo() { return std::exchange(slot(), std::nullopt); }

void clearErrorInfo() { slot().reset(); }

HResult reportError(HResult code, std::string description, std::string source, const Guid& iid) {
  ErrorInfo info;
  info.code = code;
  info.description = std::move(description);
  info.source = std::move(source);
  info.iid = iid;
  setErrorInfo(std::move(info));
  return code;
}

} // namespace keld::platform
