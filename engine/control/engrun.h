#pragma once
// The engine entry: one call runs every case of an input deck.

#include <string>
#include <string_view>

#include "engine/control/files.h"
#include "engine/control/seams.h"

namespace keld::engine {

// Runs the deck: identifies the engine, opens the engine and property-package
// files, runs up to 21 cases through the input, initial, main, final and output
// phases with a status code to the run monitor for each, closes everything and
// returns -1 when the run ended without a fatal error, else 0. Integer outputs
// A and B are always 0.
int ENGRUN(int outputLevel, RunControl& rc, std::string_view inputPath,
           std::string_view moduleFolder, std::string_view workFolder,
           std::string_view secondFolder, std::string_view streamBankFile,
           std::string_view componentBankFile, std::string_view extBankPath, int fileMode,
           int& outputA, int& outputB);

// Emergency close after an exception escaped a run: engine files, then
// property-package files. Returns 0.
int ENGABT(int fileMode);

// Identification of the engine: version 6.32, version letter, program name,
// banner and the release record (2004, 7, 31, build kind 0, six zeros).
void ENGIDN(float& version, std::string& letter, std::string& name, std::string& banner,
            IdentRecord& ident);

}  // namespace keld::engine
