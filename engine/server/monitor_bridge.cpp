/*
 * Passes the engine's status, run, message and print texts on to the objects connected for a run.
 * One process-wide Connection holds a host callback, a monitor and a second sink; each Monitor
 * routine looks at the callback first, and while it is set the other two receive nothing. A
 * monitor object without the monitor interface is wrapped in a DispatchBridge, which reaches it by
 * member name. The calls that deliver a text go through callOut, which keeps the engine's
 * floating-point state apart from that of the called object and turns an exception into E_FAIL.
 */
#include "engine/server/monitor_bridge.h"

#include <cfenv>
#include <string>

#include "engine/common/fixed_text.h"
#include "engine/server/code_page.h"
#include "platform/dispatch.h"

namespace keld::engine::server {

using namespace platform;

namespace {

// Process-wide: one run at a time.
struct Connection {
  INORVCallBack* callback = nullptr;  // not counted: the unit operation holds it
  Ref<INORVMonitor> monitor;
  Ref<MessageSink> sink;
};

Connection& connection() {
  static Connection c;
  return c;
}

// A call out to the caller's objects runs in the floating-point environment of
// a caller, with every exception masked (the engine's traps are for the
// engine), and nothing it throws reaches the engine.
template <class Call> HResult callOut(Call&& call) {
  std::fenv_t engine;
  std::feholdexcept(&engine);
  HResult hr = E_FAIL;
  try {
    hr = call();
  } catch (...) {
    hr = E_FAIL;
  }
  // Puts the saved environment back whole, status flags included. Flags the called object raised
  // are dropped here; feupdateenv would raise them again under the engine's traps.
  std::fesetenv(&engine);
  return hr;
}

// A text for the monitor: without its trailing blanks, in the automation form.
std::string monitorText(std::string_view text) { return fromCodePage(trimRight(text)); }

// The callback must be set: it is used without a test, and the Monitor routines check it before
// they come here.
HResult traceToHost(std::string_view text) {
  const std::string copy(text);  // ended by a zero byte
  INORVCallBack* callback = connection().callback;
  return callOut([&] { return callback->DoTrace(copy.c_str()); });
}

// The values index both kMemberNames and ids_, so the names must stay in this order; kMembers is
// their count.
enum Member { kWinMon, kWinMsg, kWinPrint, kWinRun, kMembers };
constexpr const char* kMemberNames[kMembers] = {"WinMon", "WinMsg", "WinPrint", "WinRun"};

// The monitor interface over an object that is reached by member names only.
class DispatchBridge final : public Object, public INORVMonitor, public Dispatch {
 public:
  explicit DispatchBridge(Unknown* object) {
    if (object != nullptr) platform::queryInterface(object, object_);
    for (int m = 0; m < kMembers; ++m) {
      ids_[m] = kUnknownDispId;
      // A failed lookup may have written to the id, so it is set back to the unknown mark that
      // call() tests.
      if (object_ && failed(object_->memberId(kMemberNames[m], ids_[m]))) ids_[m] = kUnknownDispId;
    }
  }

  HResult WinMon(const std::string& code, const std::string& text) override {
    Variant args[] = {Variant(code), Variant(text)};
    return call(kWinMon, args);
  }
  HResult WinRun(const std::string& text) override {
    Variant args[] = {Variant(text)};
    return call(kWinRun, args);
  }
  HResult WinPrint(const std::string& text) override {
    Variant args[] = {Variant(text)};
    return call(kWinPrint, args);
  }
  HResult WinMsg(std::int32_t number, const std::string& text) override {
    Variant args[] = {Variant(number), Variant(text)};
    return call(kWinMsg, args);
  }

  HResult memberId(std::string_view name, DispId& id) override {
    if (!object_) {
      id = kUnknownDispId;
      return E_FAIL;
    }
    return object_->memberId(name, id);
  }
  HResult invoke(DispId id, InvokeKind kind, std::span<Variant> args, Variant* result) override {
    if (!object_) return E_FAIL;
    return object_->invoke(id, kind, args, result);
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return offerInterfaces<INORVMonitor, Dispatch>(this, iid);
  }

 private:
  HResult call(Member m, std::span<Variant> args) {
    // An object without a dispatch interface leaves object_ empty, and every member then answers
    // E_FAIL.
    if (!object_ || ids_[m] == kUnknownDispId) return E_FAIL;
    return object_->invoke(ids_[m], InvokeKind::Method, args, nullptr);
  }

  Ref<Dispatch> object_;
  DispId ids_[kMembers];
};

}  // namespace

Ref<INORVMonitor> makeDispatchBridge(Unknown* object) {
  return makeRef<DispatchBridge, INORVMonitor>(object);
}

void connectMonitor(Unknown* monitor, Unknown* secondSink) {
  Connection& c = connection();
  // Both are released before the new objects are asked for their interfaces, so a null or
  // unsuitable argument leaves an empty connection and not the previous run's objects.
  c.monitor.reset();
  c.sink.reset();
  if (monitor != nullptr) {
    queryInterface(monitor, c.monitor);
    if (!c.monitor) c.monitor = makeDispatchBridge(monitor);
  }
  if (secondSink != nullptr) queryInterface(secondSink, c.sink);
}

void disconnectMonitor() {
  Connection& c = connection();
  c.monitor.reset();
  c.sink.reset();
}

void setHostCallback(INORVCallBack* callback) { connection().callback = callback; }

void MonitorStatus(std::string_view code, std::string_view text) {
  Connection& c = connection();
  if (c.callback != nullptr) {
    traceToHost(text);
    return;
  }
  if (!c.monitor) return;
  const std::string codeText = monitorText(code);
  const std::string statusText = monitorText(text);
  callOut([&] { return c.monitor->WinMon(codeText, statusText); });
}

void MonitorRunLine(std::string_view text) {
  Connection& c = connection();
  if (c.callback != nullptr) {
    traceToHost(text);
    return;
  }
  if (!c.monitor) return;
  const std::string line = monitorText(text);
  callOut([&] { return c.monitor->WinRun(line); });
}

void MonitorMessage(std::int32_t number, std::string_view text) {
  Connection& c = connection();
  if (c.callback != nullptr) {
    // The number is not passed on here. substr takes what there is: a text of 55 characters gives
    // 40, one of 12 gives all 12.
    traceToHost(text.substr(0, 40));
    return;
  }
  const std::string message = monitorText(text);
  if (c.monitor) callOut([&] { return c.monitor->WinMsg(number, message); });
  // The sink is served even when there is no monitor or its call failed; neither result is
  // reported to the engine.
  if (c.sink) callOut([&] { return c.sink->message(number, message); });
}

HResult MonitorPrintLine(std::string_view text) {
  Connection& c = connection();
  if (c.callback != nullptr) return traceToHost(text);
  if (!c.monitor) return S_OK;
  const std::string line = monitorText(text);
  return callOut([&] { return c.monitor->WinPrint(line); });
}

}  // namespace keld::engine::server
