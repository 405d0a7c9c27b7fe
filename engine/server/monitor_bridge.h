#pragma once
// The run monitor bridge: the routines through which the engine reports its
// progress while the server runs it, and the connection they report to.
//
// A unit-operation run sets a host callback, which then receives every text
// (its trace method). Otherwise an Engine run connects the caller's monitor
// (through its monitor interface, or by its member names for an object that
// lacks the interface) and the second message sink for the run's duration.
// With neither, the texts go nowhere. The connection serves one run at a time.

#include <cstdint>
#include <string_view>

#include "engine/server/interfaces.h"
#include "platform/unknown.h"

namespace keld::engine::server {

// Keeps the monitor (its monitor interface, else a dispatch bridge over it)
// and the second sink (when it has that interface), replacing any others.
void connectMonitor(Unknown* monitor, Unknown* secondSink);
// Releases the monitor and the second sink.
void disconnectMonitor();
// Sets (or, with nullptr, empties) the host callback of a unit-operation run;
// the caller keeps the callback alive while it is set.
void setHostCallback(INORVCallBack* callback);

// Connects the monitor of one run and disconnects it at the end of the scope.
class MonitorConnection {
 public:
  MonitorConnection(Unknown* monitor, Unknown* secondSink) { connectMonitor(monitor, secondSink); }
  ~MonitorConnection() { disconnectMonitor(); }
  MonitorConnection(const MonitorConnection&) = delete;
  MonitorConnection& operator=(const MonitorConnection&) = delete;
};

// A monitor that calls an object's methods WinMon, WinRun, WinPrint and WinMsg
// by name (a member the object does not have answers E_FAIL), and passes its
// own late-bound calls through to the object.
platform::Ref<INORVMonitor> makeDispatchBridge(Unknown* object);

// The routines the engine calls, each with its text as the engine passes it
// (a fixed-length field, trailing blanks included). A host callback receives
// the text whole (MonitorMessage: at most 40 characters); the monitor and the
// second sink receive it without its trailing blanks. MonitorPrintLine returns
// the result of the call it made, 0 when it made none.
void MonitorStatus(std::string_view code, std::string_view text);
void MonitorRunLine(std::string_view text);
void MonitorMessage(std::int32_t number, std::string_view text);
platform::HResult MonitorPrintLine(std::string_view text);

}  // namespace keld::engine::server
