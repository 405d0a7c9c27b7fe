/*
 * Turns the engine's reports into lines of the status window's progress box. Calls arrive directly
 * or, by name, through the dispatch table, whose entries unpack their arguments and call the same
 * members. A line to be shown is copied into a call posted to the main thread, and there the box's
 * text is read, extended and written back. The monitor keeps no lines itself, so their order is
 * that of the queue, and the window is touched only from posted calls.
 */
#include "app/run/norv_monitor.h"

#include <algorithm>
#include <cctype>

#include "app/run/run_services.h"
#include "app/shell/start_procedure.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

using platform::HResult;
using platform::S_OK;
using platform::Variant;

namespace {

bool printLinesShown() {
  std::string command = commandLine();
  // Lower case on both sides makes /WINPRINT count too; the unsigned char keeps tolower defined
  // for bytes above 127.
  std::transform(command.begin(), command.end(), command.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return command.find("/winprint") != std::string::npos;
}

// A text argument of a late-bound call.
std::string textOf(const Variant& v) {
  Variant text;
  // An argument that cannot become text counts as empty text, so the call still goes through.
  if (platform::failed(v.deref().changeType(platform::VarType::String, text))) return {};
  return text.stringValue();
}

}  // namespace

HResult NORVMonitor::WinMsg(std::int32_t Code, const std::string& msg) {
  (void)Code, (void)msg;
  return S_OK;
}

HResult NORVMonitor::WinMon(const std::string& Code, const std::string& msg) {
  (void)Code;
  queueStatusLine(msg, true);
  return S_OK;
}

HResult NORVMonitor::WinPrint(const std::string& msg) {
  if (printLinesShown()) queueStatusLine(msg);
  return S_OK;
}

HResult NORVMonitor::WinRun(const std::string& msg) {
  (void)msg;
  return S_OK;
}

void NORVMonitor::queueStatusLine(std::string sLine, bool step) {
  postToMainThread([line = std::move(sLine), step] {
    sb_AppendStatusLine(line);
    const RunWindowServices& s = runWindowServices();
    // A blank status text still adds its line to the box but leaves the last step caption
    // standing.
    if (step && s.setStepCaption && !datamodel::trimBlanks(line).empty()) s.setStepCaption(line);
  });
}

void NORVMonitor::sb_AppendStatusLine(const std::string& sLine) {
  const RunWindowServices& s = runWindowServices();
  const std::string text = (s.statusText ? s.statusText() : std::string()) + kCrLf + sLine;
  if (s.setStatusText) s.setStatusText(text);
  // The caret counts CR LF as two characters: "before", a break and "one" give 6 + 2 + 3 = 11.
  if (s.setStatusSelStart) s.setStatusSelStart(static_cast<int>(text.size()));
  if (s.refreshStatus) s.refreshStatus();
}

const platform::DispatchTable<NORVMonitor>& NORVMonitor::dispatchTable() {
  static const platform::DispatchTable<NORVMonitor> table = [] {
    platform::DispatchTable<NORVMonitor> t;
    t.method(
        "WinMsg",
        [](NORVMonitor& self, std::span<Variant> a, Variant&) {
          return self.WinMsg(static_cast<std::int32_t>(a[0].deref().integerValue()), textOf(a[1]));
        },
        2);
    t.method(
        "WinMon",
        [](NORVMonitor& self, std::span<Variant> a, Variant&) {
          return self.WinMon(textOf(a[0]), textOf(a[1]));
        },
        2);
    t.method(
        "WinPrint",
        [](NORVMonitor& self, std::span<Variant> a, Variant&) { return self.WinPrint(textOf(a[0])); },
        1);
    t.method(
        "WinRun",
        [](NORVMonitor& self, std::span<Variant> a, Variant&) { return self.WinRun(textOf(a[0])); },
        1);
    return t;
  }();
  return table;
}

void* NORVMonitor::findInterface(const platform::Guid& iid) {
  return platform::offerInterfaces<engine::server::INORVMonitor, platform::Dispatch>(this, iid);
}

platform::Ref<engine::server::INORVMonitor> newNORVMonitor() {
  return platform::makeRef<NORVMonitor, engine::server::INORVMonitor>();
}

}  // namespace keld::app
