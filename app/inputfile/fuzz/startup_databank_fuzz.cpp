// Fuzz target of the program's start-up databank load. The first byte of the
// input chooses the databank (even: the program's compiled databank
// KELDDB.DAT, odd: the physical-property databank PPPDB.DAT), the other bytes
// are that file; the build's other databank lies beside it in a program
// folder of the target's own. The start-up's initialisation then runs as the
// program runs it (every box answered at once). A start that fails must have
// shown message 85 or 55 and asked the program to end, through its return
// path (the program's end action does not exit); one that succeeds shows
// neither and holds the tables of the compiled databank.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/inputfile/tests/program_case.h"
#include "platform/fuzz/own_folder.h"
#include "platform/ui.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

std::string& boxTitles() {
  static std::string titles;
  return titles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const bool quiet = [] {
    keld::platform::setPrompt([](const std::string&, const std::string& title, int flags) {
      boxTitles() += title + "\n";
      return keld::platform::defaultButton(flags);
    });
    return true;
  }();
  (void)quiet;
  const std::string& folder = keld::platform::fuzz::ownFolder("startup");
  const bool property = (data[0] & 1) != 0;
  const std::string dir = KELD_PROGRAM_DIR;
  const std::string bank = folder + "/bank.dat", ppp = folder + "/ppp.dat";
  {
    std::ofstream out(property ? ppp : bank, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  std::filesystem::copy_file(property ? dir + "/KELDDB.DAT" : dir + "/PPPDB.DAT",
                             property ? bank : ppp,
                             std::filesystem::copy_options::overwrite_existing);
  keld::app::testing::resetProgramStart();
  keld::app::gbQuitProgram = false;
  boxTitles().clear();
  const bool started = keld::app::testing::startProgram(folder, bank, ppp);
  const std::string& titles = boxTitles();
  const bool said = titles.find("Message  85") != std::string::npos ||
                    titles.find("Message  55") != std::string::npos;
  if (started) {
    require(!said);
  } else {
    require(said);
    require(keld::app::gbQuitProgram);
  }
  return 0;
}
