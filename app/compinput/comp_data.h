#pragma once
// One component on the component list: the header values its tab holds
// until the list is stored.

#include <cstdint>
#include <string>

namespace keld::app {

struct CompData {
  std::string Name;
  std::int16_t Phase = 0;       // position in the phase list
  std::int16_t Source = 0;      // position in the data-source list
  std::int32_t Code = 0;        // code in the data source
  std::int16_t OutputToDB = 0;  // 0 or 1
  std::int16_t UNITS = 0;       // position in the units list
  bool DIPPRStatus = false;     // the databank search button is shown
};

}  // namespace keld::app
