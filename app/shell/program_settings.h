#pragma once
// The program settings read at start-up: folders and program key, the user
// INI file NORV.ini, the developer INI file NORVDEV.ini, the engine list
// engines.ini, the engine's registration and creation, the checks of the work
// folder, help files and databanks, and the locale separators.

#include <cstdint>
#include <string>

namespace keld::app {

// Sets bQuit when the start-up must end; never clears it.
void ReadProgramSettings(bool& bQuit);

// The steps of the settings that bind the program to its engine and check
// its files, each run by ReadProgramSettings in its place.
void sb_ReadEngineList();  // gcolEngines and sEngineId
// The work folder, help file and compiled databank checks; may set bQuit.
void sb_CheckProgramFiles(bool& bQuit);
void sb_CheckUserDatabanks();

// The leading decimal number of a text with "." as the decimal point (0 when
// it has none), and that number rounded to the nearest integer, a half to the
// even neighbour.
double fn_dNumberValue(const std::string& text);
std::int32_t fn_lIntegerValue(const std::string& text);
// The number as text, as the settings write a number back ("9", "9.5", "0").
std::string fn_sNumberText(double value);

// The current folder as the user databanks' default names start from it:
// the root gives an empty text, so that the name holds a single "/".
std::string fn_sBankFolder(const std::string& currentFolder);

// The developer INI file's name and the message when it lacks "ProgDir".
std::string developerINIFile();
std::string missingProgDirMessage();

}  // namespace keld::app
