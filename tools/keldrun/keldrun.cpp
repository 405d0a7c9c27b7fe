// keldrun: runs an input deck through the engine from the command line and
// prints what the engine reports to its run monitor: the version line, the
// run line and every status code with its text.
//
// Exit code: 0 when the run ended without a fatal error, 1 when it ended with
// one, 2 for bad arguments or a deck that cannot be read.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/common/fixed_text.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "platform/paths.h"

namespace {

using keld::engine::trimRight;

constexpr const char* kUsage =
    "usage: keldrun [options] DECK\n"
    "\n"
    "Runs the input deck DECK (for example case.KDI) through the KELD engine.\n"
    "The engine writes its files beside the deck, named after it with the last\n"
    "letter replaced (case.KDE errors and warnings, case.KDF interface file, ...).\n"
    "\n"
    "options:\n"
    "  --output-level N       0 errors file only, 1 also the interface file,\n"
    "                         2 also the printed outputs (default 2)\n"
    "  --work-folder DIR      folder for the property-package scratch files\n"
    "                         (default: the deck's folder)\n"
    "  --module-folder DIR    folder of the engine's data files such as XSUSER.DAT\n"
    "                         (default: the folder of this program)\n"
    "  --stream-bank FILE     stream user databank to read\n"
    "  --component-bank FILE  component user databank to read\n"
    "  --help                 this text\n"
    "\n"
    "exit code: 0 no fatal error, 1 fatal error, 2 bad arguments or unreadable deck\n";

struct Options {
  int outputLevel = 2;
  std::string deck;
  std::string workFolder;
  std::string moduleFolder;
  std::string streamBank;
  std::string componentBank;
};

int usageError(const std::string& message) {
  std::cerr << "keldrun: " << message << "\n" << "Try 'keldrun --help'.\n";
  return 2;
}

// Parses the arguments; returns -1 to go on, else the exit code.
int parseArguments(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--output-level") {
      std::string v;
      if (!value(v) || v.size() != 1 || v[0] < '0' || v[0] > '2') {
        return usageError("--output-level needs 0, 1 or 2");
      }
      opt.outputLevel = v[0] - '0';
    } else if (arg == "--work-folder") {
      if (!value(opt.workFolder)) return usageError("--work-folder needs a folder");
    } else if (arg == "--module-folder") {
      if (!value(opt.moduleFolder)) return usageError("--module-folder needs a folder");
    } else if (arg == "--stream-bank") {
      if (!value(opt.streamBank)) return usageError("--stream-bank needs a file");
    } else if (arg == "--component-bank") {
      if (!value(opt.componentBank)) return usageError("--component-bank needs a file");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + std::string(arg));
    } else if (opt.deck.empty()) {
      opt.deck = arg;
    } else {
      return usageError("only one deck can be run at a time");
    }
  }
  if (opt.deck.empty()) return usageError("no deck given");
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  const int parsed = parseArguments(argc, argv, opt);
  if (parsed >= 0) return parsed;

  {
    std::ifstream deck(opt.deck);
    if (!deck) {
      std::cerr << "keldrun: cannot read deck " << opt.deck << ": " << std::strerror(errno)
                << "\n";
      return 2;
    }
  }
  if (opt.workFolder.empty()) {
    opt.workFolder = keld::platform::folderOf(opt.deck);
    if (opt.workFolder.empty()) opt.workFolder = ".";
  }
  if (opt.moduleFolder.empty()) opt.moduleFolder = keld::platform::programFolder();

  keld::engine::EngineSeams& seams = keld::engine::engineSeams();
  seams.MonitorPrintLine = [](std::string_view text) {
    std::cout << trimRight(text) << "\n";
  };
  seams.MonitorRunLine = [](std::string_view text) { std::cout << trimRight(text) << "\n"; };
  seams.MonitorStatus = [](std::string_view code, std::string_view text) {
    std::cout << code << " " << trimRight(text) << "\n";
  };

  keld::engine::RunControl rc;
  int outA = 0;
  int outB = 0;
  const int result = keld::engine::ENGRUN(opt.outputLevel, rc, opt.deck, opt.moduleFolder,
                                          opt.workFolder, opt.workFolder, opt.streamBank,
                                          opt.componentBank, "", 3, outA, outB);
  std::cout.flush();
  return result == -1 ? 0 : 1;
}
