#pragma once
// The run monitor handed to the engine for one run. Of the four reports it
// receives it shows two in the status window's progress box: every status
// text (WinMon), and every print line (WinPrint) when the program was
// started with "/winprint". Messages (WinMsg) and run lines (WinRun) are
// accepted and dropped. The engine reaches it through INORVMonitor or, by
// member name, through late binding.
//
// The engine calls it on the run's worker thread: each member copies its
// text and posts it to the main thread, where sb_AppendStatusLine adds it to
// the box.

#include <cstdint>
#include <string>

#include "engine/server/interfaces.h"
#include "platform/dispatch.h"
#include "platform/unknown.h"

namespace keld::app {

class NORVMonitor final : public platform::Object,
                          public engine::server::INORVMonitor,
                          public platform::DispatchImpl<NORVMonitor> {
 public:
  // The monitor's members, which are also those of INORVMonitor and those
  // reached by name; each answers success.
  platform::HResult WinMsg(std::int32_t Code, const std::string& msg) override;
  platform::HResult WinMon(const std::string& Code, const std::string& msg) override;
  platform::HResult WinPrint(const std::string& msg) override;
  platform::HResult WinRun(const std::string& msg) override;

  static const platform::DispatchTable<NORVMonitor>& dispatchTable();

 protected:
  void* findInterface(const platform::Guid& iid) override;

 private:
  // Copies the line and queues it to the main thread, which appends it; a
  // status text of the engine (`step`) also becomes the status window's
  // step caption, so that the window says where the run is and, after it,
  // how it ended.
  static void queueStatusLine(std::string sLine, bool step = false);
  // On the main thread: a line break and the line after the box's text, the
  // caret at the end, the window repainted.
  static void sb_AppendStatusLine(const std::string& sLine);
};

// A new monitor, as its INORVMonitor interface.
platform::Ref<engine::server::INORVMonitor> newNORVMonitor();

}  // namespace keld::app
