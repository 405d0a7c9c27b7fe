/*
 * Both monitors write the same text for the same call, whether it arrives through INORVMonitor or
 * by name through a DispatchTable, so one expected list can serve both routes. The recorders
 * append to a Calls vector that belongs to the test; several of them may share one, which then
 * shows the order of calls across objects. They hold a bare pointer to it, so the vector must
 * outlive them. What an object admits to being is settled in findInterface.
 */
#pragma once
// Run monitors, message sinks and host callbacks for the server tests: each
// records the calls it receives, one text per call ("WinMon KD3|text").

#include <string>
#include <vector>

#include "engine/server/interfaces.h"
#include "platform/dispatch.h"

namespace keld::engine::server::test {

using platform::DispatchImpl;
using platform::DispatchTable;
using platform::Object;
using platform::offerInterfaces;
using platform::S_OK;

using Calls = std::vector<std::string>;

// A monitor with the monitor interface.
class InterfaceMonitor final : public Object, public INORVMonitor {
 public:
  explicit InterfaceMonitor(Calls* calls) : calls_(calls) {}
  HResult WinMon(const std::string& code, const std::string& text) override {
    return note("WinMon " + code + "|" + text);
  }
  HResult WinRun(const std::string& text) override { return note("WinRun " + text); }
  HResult WinPrint(const std::string& text) override { return note("WinPrint " + text); }
  HResult WinMsg(std::int32_t number, const std::string& text) override {
    return note("WinMsg " + std::to_string(number) + "|" + text);
  }

 protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<INORVMonitor>(this, iid); }

 private:
  HResult note(std::string call) {
    calls_->push_back(std::move(call));
    return S_OK;
  }
  Calls* calls_;
};

// A monitor written for late binding: the four members by name (all of them,
// or only WinMon), no monitor interface.
template <bool kStatusOnly>
class NamedMonitor final : public Object, public DispatchImpl<NamedMonitor<kStatusOnly>> {
 public:
  explicit NamedMonitor(Calls* calls) : calls_(calls) {}

  // The table is a function-local static, built on first use and shared by the monitors of one
  // instantiation. It therefore holds no per-object state: the handlers receive the monitor as
  // self. The full and the WinMon-only variants are separate types with separate tables.
  static const DispatchTable<NamedMonitor>& dispatchTable() {
    static const DispatchTable<NamedMonitor> table = [] {
      DispatchTable<NamedMonitor> t;
      t.method(
          "WinMon",
          [](NamedMonitor& self, std::span<Variant> a, Variant&) -> HResult {
            // An argument that has no text form is recorded as "?", so a bad argument shows up in
            // the list instead of ending the test.
            return self.note("WinMon " + a[0].toString().value_or("?") + "|" +
                             a[1].toString().value_or("?"));
          },
          2);
      if (!kStatusOnly) {
        t.method(
            "winrun",  // names are found whatever their case
            [](NamedMonitor& self, std::span<Variant> a, Variant&) -> HResult {
              return self.note("WinRun " + a[0].toString().value_or("?"));
            },
            1);
        t.method(
            "WinPrint",
            [](NamedMonitor& self, std::span<Variant> a, Variant&) -> HResult {
              return self.note("WinPrint " + a[0].toString().value_or("?"));
            },
            1);
        t.method(
            "WinMsg",
            [](NamedMonitor& self, std::span<Variant> a, Variant&) -> HResult {
              // A number that cannot be converted is recorded as -1, for example "WinMsg -1|text".
              return self.note("WinMsg " + std::to_string(a[0].toInt32().value_or(-1)) + "|" +
                               a[1].toString().value_or("?"));
            },
            2);
      }
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }

 private:
  HResult note(std::string call) {
    calls_->push_back(std::move(call));
    return S_OK;
  }
  Calls* calls_;
};

class RecordingSink final : public Object, public MessageSink {
 public:
  explicit RecordingSink(Calls* calls) : calls_(calls) {}
  HResult message(std::int32_t number, const std::string& text) override {
    calls_->push_back("Sink " + std::to_string(number) + "|" + text);
    return S_OK;
  }

 protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<MessageSink>(this, iid); }

 private:
  Calls* calls_;
};

// Unlike the other recorders this one does not derive from Object and keeps no reference count.
class RecordingCallback final : public INORVCallBack {
 public:
  explicit RecordingCallback(Calls* calls) : calls_(calls) {}
  HResult DoTrace(const char* text) override {
    calls_->push_back("DoTrace " + std::string(text));
    return S_OK;
  }
  HResult queryInterface(const Guid&, void** object) override {
    *object = nullptr;
    // The out pointer is cleared before the refusal, so object itself must not be null.
    return platform::E_NOINTERFACE;
  }
  // The constant count means that release never deletes the callback; its creator owns it and must
  // keep it alive while it can be called.
  std::uint32_t addRef() override { return 1; }
  std::uint32_t release() override { return 1; }

 private:
  Calls* calls_;
};

// An object without the monitor interface and without late binding.
class Mute final : public Object {
 protected:
  void* findInterface(const Guid&) override { return nullptr; }
};

}  // namespace keld::engine::server::test
