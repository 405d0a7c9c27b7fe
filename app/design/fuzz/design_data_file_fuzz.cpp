// Fuzz target of the design data file's reader: the bytes as a case's .k5d
// file, read by the design window's reader in each unit set; every limit and
// diameter it leaves must be finite and positive, and every entry filled.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/design/design_data_file.h"
#include "app/design/design_globals.h"
#include "app/design/fuzz/fuzz_view.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "platform/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace keld::app;
  static const bool started = [] {
    keld::platform::setPrompt(
        [](const std::string&, const std::string&, int) { return keld::platform::kIdOk; });
    sb_InitUnitTables();
    return true;
  }();
  (void)started;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DesignServices services;
  services.readDesignData = [&](const std::string&) { return bytes; };
  services.writeDesignData = [](const std::string&, std::string_view) { return 0; };
  for (std::int16_t unitSet : {1, 2, 3}) {
    resetDesignGlobals();
    design::fuzzing::SilentView view;
    DesignWindowModel model(view, services);
    model.m_iUnitSet = unitSet;
    model.sb_ReadDesignDataFile();
    const float values[] = {gfMaxBundleWidth,  gfMinBundleWidth,  gfSideFrameWidth,
                            gfFanDiaAllowance, gfCutOffAreaRatio, gfMaxFanCoverage,
                            gfMinFanCoverage,  gfFanDia[0],       gfFanDia[1],
                            gfFanDia[2],       gfFanDia[3]};
    for (float v : values)
      if (!std::isfinite(v) || !(v > 0.0f)) std::abort();
    // What the reader took is what an update writes back.
    const design::DesignData again = design::decodeDesignData(
        design::encodeDesignData({values[0], values[1], values[2], values[3], values[4], values[5],
                                  values[6], values[7], values[8], values[9], values[10]}));
    for (std::size_t k = 0; k < again.size(); ++k)
      if (again[k] != values[k]) std::abort();
  }
  return 0;
}
