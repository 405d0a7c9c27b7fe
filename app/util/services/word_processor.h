#pragma once
// The word processor and the data-sheet template of the data sheets, found
// once at start-up from section "M" & program name of the user INI file.

#include <cstdint>
#include <string>

namespace keld::app {

// The template the build ships in the program folder.
inline constexpr const char* kShippedSheetTemplate = "APISHEET.ott";

// The TEMASht value, trimmed; without one the program folder's shipped
// template where it is there; else empty.
extern std::string gsSheetTemplate;
extern std::string gsWordProcessor;  // the DDEWP value when it names a regular file, else empty
extern std::string gsSheetFileExt;   // "." & program prefix & "S"

// Sets the three globals above. A failing INI read asks whether the start-up
// is to go on; No sets bStop.
void FindWordProcessor(std::int16_t& bStop);

}  // namespace keld::app
