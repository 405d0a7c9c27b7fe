#include "platform/dispatch.h"

namespace keld::platform {

HResult invokeByName(Unknown* object, std::string_view name, InvokeKind kind,
                     std::span<Variant> args, Variant* result) {
  if (object == nullptr)
    return E_POINTER;
  Ref<Dispatch> dispatch;
  if (const HResult hr = queryInterface(object, dispatch); failed(hr))
    return hr;
  DispId id = kUnknownDispId;
  if (const HResult hr = dispatch->memberId(name, id); failed(hr))
    return hr;
  clearErrorInfo();
  return dispatch->invoke(id, kind, args, result);
}

HResult putProperty(Unknown* object, std::string_view name, const Variant& value) {
  Variant arg = value;
  return invokeByName(object, name, InvokeKind::PropertyPut, std::span<Variant>(&arg, 1), nullptr);
}

} // namespace keld::platform
