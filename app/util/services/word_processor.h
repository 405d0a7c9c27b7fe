#pragma once
// The word processor and the data-sheet template of the data sheets, found
// once at start-up from section "M" & program name of the user INI file.

#include <cstdint>
#include <string>

namespace keld::app {

extern std::string gsSheetTemplate;  // the TEMASht value, trimmed; empty when none
extern std::string gsWordProcessor;  // the DDEWP value when it names a regular file, else empty
extern std::string gsSheetFileExt;   // "." & program prefix & "S"

// Sets the three globals above. A failing INI read asks whether the start-up
// is to go on; No sets bStop.
void FindWordProcessor(std::int16_t& bStop);

}  // namespace keld::app
