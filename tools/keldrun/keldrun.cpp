// keldrun: runs an input deck through the engine from the command line and
// prints what the engine reports to its run monitor: the version line, the
// run line and every status code with its text.
//
// The engine is the automation server KELD1310, created by its identifier
// "KELD1310.Engine" from the current user's registry and run through its run
// method with a monitor of this program. When the server is not registered
// there (or its registered library is gone), the library that lies beside
// this program is registered for the user first.
//
// Exit code: 0 when the run ended without a fatal error, 1 when it ended with
// one (or with a fault, which the monitor's last lines name), 2 for bad
// arguments, a deck that is no readable file or an engine that cannot be
// created. A run stopped by SIGINT or SIGTERM ends as after a fatal error
// (the engine closes its files first), and keldrun then ends by that signal,
// as a program stopped by it does (exit status 128 + the signal's number).

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/server/interfaces.h"
#include "platform/automation.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace {

using namespace keld::platform;
using keld::engine::server::IEngineRun;
using keld::engine::server::INORVMonitor;
using keld::engine::server::kEngineProgId;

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
    "  --stream-bank FILE     stream user databank to read\n"
    "  --component-bank FILE  component user databank to read\n"
    "  --help                 this text\n"
    "\n"
    "The engine is the server KELD1310.Engine of the registry in $KELD_WINDIR\n"
    "(default ~/.config/keld); when it is not registered there, the server\n"
    "library beside keldrun is registered first.\n"
    "\n"
    "exit code: 0 no fatal error, 1 fatal error, 2 bad arguments, unreadable deck\n"
    "or no engine\n";

constexpr const char* kServerLibrary = "libKELD1310.so";

struct Options {
  int outputLevel = 2;
  std::string deck;
  std::string workFolder;
  std::string streamBank;
  std::string componentBank;
};

int usageError(const std::string& message) {
  std::cerr << "keldrun: " << message << "\n"
            << "Try 'keldrun --help'.\n";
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

// The signal that asked this program to stop while the engine ran, or 0.
// The engine holds a signal back until its files are closed and then raises
// it again, so that it arrives here after the run.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
  if (stopSignal == 0) stopSignal = signal;
}

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
}

// Ends the program by the signal that stopped the run, after its output.
void endByStopSignal() {
  const int signal = stopSignal;
  if (signal == 0) return;
  std::cout.flush();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  _exit(128 + signal);
}

// The run monitor: every text the engine reports, one line each.
class Monitor final : public Object, public INORVMonitor {
 public:
  HResult WinMon(const std::string& code, const std::string& text) override {
    std::cout << code << " " << text << "\n" << std::flush;
    return S_OK;
  }
  HResult WinRun(const std::string& text) override { return line(text); }
  HResult WinPrint(const std::string& text) override { return line(text); }
  HResult WinMsg(std::int32_t, const std::string& text) override { return line(text); }

 protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<INORVMonitor>(this, iid); }

 private:
  // Each line as it comes, also into a pipe, so that a long run is seen
  // to work.
  static HResult line(const std::string& text) {
    std::cout << text << "\n" << std::flush;
    return S_OK;
  }
};

std::string errorText(HResult hr) {
  const std::optional<ErrorInfo> info = takeErrorInfo();
  std::string text = info && !info->description.empty() ? info->description : resultName(hr);
  return text + " (" + resultName(hr) + ")";
}

// Failures that registering the library beside this program can mend.
bool notRegistered(HResult hr) {
  return hr == CO_E_CLASSSTRING || hr == REGDB_E_CLASSNOTREG || hr == CO_E_DLLNOTFOUND ||
         hr == REGDB_E_INVALIDVALUE;
}

// The engine, registering the server beside this program when the registry
// does not lead to one.
HResult createEngine(Ref<IEngineRun>& engine) {
  clearErrorInfo();
  HResult hr = createObject(kEngineProgId, engine);
  if (succeeded(hr) || !notRegistered(hr)) return hr;
  const std::string folder = programFolder();
  const std::string library = (folder.empty() ? std::string(".") : folder) + "/" + kServerLibrary;
  if (!fileExists(library)) return hr;
  const std::string why = errorText(hr);
  clearErrorInfo();
  if (const HResult registered = registerServerLibrary(library); failed(registered)) {
    std::cerr << "keldrun: " << why << "; registering " << library
              << " failed: " << errorText(registered) << "\n";
    return registered;
  }
  std::cerr << "keldrun: registered " << library << " in " << userRegistry().filePath() << "\n";
  return createObject(kEngineProgId, engine);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  const int parsed = parseArguments(argc, argv, opt);
  if (parsed >= 0) return parsed;

  // The deck must be a file that can be read, and is looked at before it is
  // opened: opening a FIFO would wait for a writer. Nothing is created before.
  struct stat st {};
  if (::stat(opt.deck.c_str(), &st) != 0) {
    std::cerr << "keldrun: cannot read deck " << opt.deck << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  if (!S_ISREG(st.st_mode)) {
    std::cerr << "keldrun: the deck " << opt.deck
              << (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file")
              << "; give the input deck file (for example case.KDI)\n";
    return 2;
  }
  {
    std::ifstream deck(opt.deck);
    if (!deck) {
      std::cerr << "keldrun: cannot read deck " << opt.deck << ": " << std::strerror(errno) << "\n";
      return 2;
    }
  }
  if (opt.workFolder.empty()) {
    opt.workFolder = folderOf(opt.deck);
    if (opt.workFolder.empty()) opt.workFolder = ".";
  }

  Ref<IEngineRun> engine;
  if (const HResult hr = createEngine(engine); failed(hr)) {
    std::cerr << "keldrun: cannot create the engine " << kEngineProgId << ": " << errorText(hr)
              << "\n";
    return 2;
  }
  const Ref<INORVMonitor> monitor = makeRef<Monitor, INORVMonitor>();
  std::int16_t completed = 0;
  clearErrorInfo();
  catchStopSignals();
  const HResult hr =
      engine->RunCase(opt.outputLevel, opt.deck, opt.streamBank, opt.componentBank, "",
                      opt.workFolder, nullptr, monitor.get(), nullptr, &completed);
  std::cout.flush();
  endByStopSignal();
  if (failed(hr)) {
    std::cerr << "keldrun: the run failed: " << errorText(hr) << "\n";
    return hr == E_INVALIDARG ? 2 : 1;
  }
  return completed == 1 ? 0 : 1;
}
