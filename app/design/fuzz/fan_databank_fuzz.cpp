// Fuzz target of the fan databank's reader: the bytes as the program
// folder's FanDB.dat, listed by the design window in each unit set; the
// list holds at most 51 sets, each of the unit set's own units.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/design/design_globals.h"
#include "app/design/fan_databank.h"
#include "app/design/fuzz/fuzz_view.h"
#include "app/util/program_state.h"
#include "platform/ui.h"
#include "platform/fuzz/own_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  static const std::string folder = [] {
    keld::platform::setPrompt(
        [](const std::string&, const std::string&, int) { return keld::platform::kIdOk; });
    // A folder of the run's own, removed when it ends; the user's fan
    // databank (in the Windows folder) is this folder's too.
    std::string own = keld::platform::fuzz::ownFolder("fans");
    ::setenv("KELD_WINDIR", own.c_str(), 1);
    return own;
  }();
  gsProgramFolder = folder;
  {
    std::ofstream out(design::fanDatabankPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (std::int16_t unitSet : {1, 2, 3}) {
    resetDesignGlobals();
    design::fuzzing::SilentView view;
    DesignServices services;
    DesignWindowModel model(view, services);
    model.m_iUnitSet = unitSet;
    model.sb_FanDatabank(1);
    if (view.items < 0 || view.items > kFanDBEntries) std::abort();
    for (int e = 0; e < view.items; ++e) {
      const std::string& unit = gsFanDBText[0][static_cast<std::size_t>(e)];
      if ((unit == "in" && unitSet == 1) || (unit == "mm" && unitSet == 2)) std::abort();
    }
  }
  return 0;
}
