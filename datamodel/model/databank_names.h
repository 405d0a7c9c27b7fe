#pragma once
// The file names of the compiled databanks, as the build writes them into the
// program folder and installs them beside the program. Every host composes
// the paths it hands to sb_ReadCompiledDatabank and sb_ReadPPPCompiledDataBank
// from these names.

#include <string>
#include <string_view>

namespace keld::datamodel {

// The compiled databank of a program: its key followed by "DB.DAT" ("KELDDB.DAT").
inline std::string compiledDatabankName(std::string_view programKey) {
  return std::string(programKey) + "DB.DAT";
}

// The physical-property databank that the programs of the family share.
inline constexpr const char* kPropertyDatabankName = "PPPDB.DAT";

}  // namespace keld::datamodel
