#pragma once
// Late binding: objects whose members are found by name and called with
// Variant arguments.
//
// Member names are compared without regard to ASCII case. Arguments are
// passed in the order of the member's parameters (first parameter first); an
// argument made with Variant::byRef() lets the member write a value back to
// the caller. A failing member may set error information (reportError), which
// the caller reads with takeErrorInfo().

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_info.h"
#include "platform/unknown.h"
#include "platform/variant.h"

namespace keld::platform {

using DispId = std::int32_t;
inline constexpr DispId kUnknownDispId = -1;

enum class InvokeKind {
  Method,      // a call; also answered by a property getter of that name
  PropertyGet, // a property read; also answered by a method of that name
  PropertyPut, // a property write: the new value is the last argument
};

class Dispatch : public virtual Unknown {
public:
  static constexpr Guid kIid = makeGuid("{00020400-0000-0000-C000-000000000046}");

  // The identifier of a member; DISP_E_UNKNOWNNAME (and kUnknownDispId) when
  // the object has no member of that name.
  virtual HResult memberId(std::string_view name, DispId& id) = 0;
  // Calls a member: DISP_E_MEMBERNOTFOUND for an identifier or kind the
  // object does not have, DISP_E_BADPARAMCOUNT for a wrong number of
  // arguments, else the member's own result. `result` may be null.
  virtual HResult invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result) = 0;
};

// The name -> member table of a class T with late-bound members. Each member
// is a function (a capture-less lambda) of the object, the arguments and the
// result slot.
template <class T> class DispatchTable {
public:
  using Member = HResult (*)(T& self, std::span<Variant> args, Variant& result);

  // A method taking minArgs to maxArgs arguments (maxArgs -1: exactly minArgs;
  // kAnyCount: no upper limit).
  DispatchTable& method(std::string_view name, Member fn, int minArgs = 0, int maxArgs = -1) {
    return add(name, kMethod, fn, minArgs, maxArgs);
  }
  // A property read, with index arguments when it has them.
  DispatchTable& getter(std::string_view name, Member fn, int minArgs = 0, int maxArgs = -1) {
    return add(name, kGet, fn, minArgs, maxArgs);
  }
  // A property write: index arguments, then the new value (counted in the limits).
  DispatchTable& setter(std::string_view name, Member fn, int minArgs = 1, int maxArgs = -1) {
    return add(name, kPut, fn, minArgs, maxArgs);
  }

  HResult memberId(std::string_view name, DispId& id) const {
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      if (equalNames(entries_[k].name, name)) {
        id = static_cast<DispId>(k + 1);
        return S_OK;
      }
    }
    id = kUnknownDispId;
    return DISP_E_UNKNOWNNAME;
  }

  HResult invoke(T& self, DispId id, InvokeKind kind, std::span<Variant> args,
                 Variant* result) const {
    if (id < 1 || static_cast<std::size_t>(id) > entries_.size())
      return DISP_E_MEMBERNOTFOUND;
    const Entry& e = entries_[static_cast<std::size_t>(id - 1)];
    int slot = kind == InvokeKind::PropertyPut ? kPut : kind == InvokeKind::Method ? kMethod : kGet;
    if (e.fn[slot] == nullptr && slot != kPut)
      slot = slot == kMethod ? kGet : kMethod;
    if (e.fn[slot] == nullptr)
      return DISP_E_MEMBERNOTFOUND;
    const auto count = static_cast<int>(args.size());
    if (count < e.minArgs[slot] || (e.maxArgs[slot] != kAnyCount && count > e.maxArgs[slot]))
      return DISP_E_BADPARAMCOUNT;
    Variant scratch;
    return e.fn[slot](self, args, result != nullptr ? *result : scratch);
  }

  static constexpr int kAnyCount = -2;

private:
  enum { kMethod, kGet, kPut };
  struct Entry {
    std::string name;
    Member fn[3] = {nullptr, nullptr, nullptr};
    int minArgs[3] = {0, 0, 0};
    int maxArgs[3] = {0, 0, 0};
  };

  static bool equalNames(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
      const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
      if (x != y)
        return false;
    }
    return true;
  }

  DispatchTable& add(std::string_view name, int slot, Member fn, int minArgs, int maxArgs) {
    Entry* e = nullptr;
    for (Entry& x : entries_)
      if (equalNames(x.name, name))
        e = &x;
    if (e == nullptr) {
      entries_.push_back(Entry{std::string(name)});
      e = &entries_.back();
    }
    e->fn[slot] = fn;
    e->minArgs[slot] = minArgs;
    e->maxArgs[slot] = maxArgs == -1 ? minArgs : maxArgs;
    return *this;
  }

  std::vector<Entry> entries_; // a member's identifier is its position + 1
};

// Dispatch for a class T that has `static const DispatchTable<T>& dispatchTable();`.
template <class T> class DispatchImpl : public Dispatch {
public:
  HResult memberId(std::string_view name, DispId& id) override {
    return T::dispatchTable().memberId(name, id);
  }
  HResult invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result) override {
    return T::dispatchTable().invoke(static_cast<T&>(*this), id, kind, args, result);
  }
};

// Calls a member of an object by name: E_NOINTERFACE for an object without
// late binding, DISP_E_UNKNOWNNAME for a name it does not have, else the
// member's result. The thread's error information is cleared first, so after
// a failure it holds only what the member set.
HResult invokeByName(Unknown* object, std::string_view name, InvokeKind kind,
                     std::span<Variant> args, Variant* result);
inline HResult callMethod(Unknown* object, std::string_view name, std::span<Variant> args = {},
                          Variant* result = nullptr) {
  return invokeByName(object, name, InvokeKind::Method, args, result);
}
inline HResult getProperty(Unknown* object, std::string_view name, Variant& result,
                           std::span<Variant> index = {}) {
  return invokeByName(object, name, InvokeKind::PropertyGet, index, &result);
}
HResult putProperty(Unknown* object, std::string_view name, const Variant& value);

} // namespace keld::platform
