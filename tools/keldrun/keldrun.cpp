// keldrun: runs an input deck through the engine from the command line and
// prints what the engine reports to its run monitor: the version line, the
// run line and every status code with its text. After a run that ended with
// a fatal error, standard error names the first message of the run's
// errors-and-warnings file (.KDE) that says which deck line and item are
// wrong, or else its first fatal message, and that file.
//
// The engine is the automation server KELD1310, created by its identifier
// "KELD1310.Engine" from the current user's registry and run through its run
// method with a monitor of this program. When the server is not registered
// there (or its registered library is gone), the library that lies beside
// this program is registered for the user first.
//
// Exit code: 0 when the run ended without a fatal error, 1 when it ended with
// one (or with a fault, which the monitor's last lines name), 2 for bad
// arguments and for faults of the environment: a deck that is no readable
// file, a deck folder in which no file can be made, an engine that cannot be
// created. A run stopped by SIGINT or SIGTERM ends as after a fatal error
// (the engine closes its files first), and keldrun then ends by that signal,
// as a program stopped by it does (exit status 128 + the signal's number); a
// run that has not ended 0.8 s after the signal (one waiting on a read)
// is ended by it at once, as is one given a second signal.

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/control/engine_version.h"
#include "engine/server/interfaces.h"
#include "platform/automation.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/stop_signals.h"

namespace {

using namespace keld::platform;
using keld::engine::server::IEngineRun;
using keld::engine::server::INORVMonitor;
using keld::engine::server::kEngineProgId;

constexpr const char* kUsage =
    "usage: keldrun [options] [--] DECK\n"
    "\n"
    "Runs the input deck DECK (for example case.KDI) through the KELD engine.\n"
    "The engine writes its files beside the deck, named after it with the last\n"
    "letter replaced (case.KDE errors and warnings, case.KDF interface file, ...).\n"
    "After a fatal error, standard error names the first message that says which\n"
    "deck line and item are wrong (with how many more), or else the first fatal\n"
    "message (its number and reason), and the errors-and-warnings file that\n"
    "holds the rest.\n"
    "\n"
    "options (an option's value follows it, or is joined to it by '=' as in\n"
    "--output-level=1):\n"
    "  --output-level N       0 errors file only, 1 also the interface file,\n"
    "                         2 also the printed outputs (default 2)\n"
    "  --work-folder DIR      folder for the property-package scratch files\n"
    "                         (default: the deck's folder)\n"
    "  --stream-bank FILE     stream user databank to read\n"
    "  --component-bank FILE  component user databank to read\n"
    "  --version              the program's name and version, then exit\n"
    "  -h, --help             this text, then exit\n"
    "  --                     ends the options: what follows is the deck, even\n"
    "                         when its name begins with '-'\n"
    "\n"
    "The engine is the server KELD1310.Engine of the registry in $KELD_WINDIR\n"
    "(default ~/.config/keld); when it is not registered there, the server\n"
    "library beside keldrun is registered first.\n"
    "\n"
    "exit code:\n"
    "  0  the run ended without a fatal error\n"
    "  1  the run ended with a fatal error (or a fault, which the last lines name)\n"
    "  2  bad arguments, or a fault of the environment: a deck that cannot be\n"
    "     read, a deck folder in which no file can be made, no engine\n"
    "  128+N  the run was stopped by signal N (SIGINT, SIGTERM) after the engine\n"
    "     closed its files, or at once when the run had not ended 0.8 s after\n"
    "     the signal or was given a second one\n";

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

// An option that takes a value, the field it fills and what the value is.
struct ValueOption {
  std::string_view name;
  std::string Options::*field;
  const char* what;
};

constexpr ValueOption kValueOptions[] = {
    {"--output-level", nullptr, "0, 1 or 2"},
    {"--work-folder", &Options::workFolder, "a folder"},
    {"--stream-bank", &Options::streamBank, "a file"},
    {"--component-bank", &Options::componentBank, "a file"},
};

// Parses the arguments; returns -1 to go on, else the exit code.
int parseArguments(int argc, char** argv, Options& opt) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (!options || arg.size() < 2 || arg[0] != '-') {
      if (!opt.deck.empty()) return usageError("only one deck can be run at a time");
      opt.deck = arg;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const std::optional<std::string_view> joined =
        equals == std::string_view::npos ? std::nullopt
                                         : std::optional<std::string_view>(arg.substr(equals + 1));
    if (name == "--help" || name == "-h" || name == "--version") {
      if (joined) return usageError("option " + std::string(name) + " takes no value");
      if (name == "--version") {
        std::cout << "keldrun (KELD) " << keld::engine::versionText() << "\n";
      } else {
        std::cout << kUsage;
      }
      return 0;
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& o : kValueOptions)
      if (o.name == name) option = &o;
    if (option == nullptr) return usageError("unknown option " + std::string(arg));
    std::string value;
    if (joined) {
      value = *joined;
    } else if (i + 1 < argc) {
      value = argv[++i];
    }
    const std::string needs = std::string(option->name) + " needs " + option->what;
    if (value.empty()) return usageError(needs);
    if (option->field == nullptr) {
      if (value.size() != 1 || value[0] < '0' || value[0] > '2') return usageError(needs);
      opt.outputLevel = value[0] - '0';
    } else {
      opt.*(option->field) = value;
    }
  }
  if (opt.deck.empty()) return usageError("no deck given");
  return -1;
}

// A request to stop (SIGINT, SIGTERM) while the engine runs. Both signals
// are blocked in every thread and taken by a watcher thread of their own,
// which hands the first to the handler in place (the engine's, while it
// runs: the run stops at its next check and closes its files) and gives the
// run 0.8 s to end, so that the program has ended within a second. A run
// that has not ended by then (a read that waits, say), and a second
// request, end the program by the signal at once; the run's second
// interface file (scratch, which the engine deletes at the end of every
// run) is removed first.
class StopWatcher {
 public:
  explicit StopWatcher(std::string scratchFile) : scratchFile_(std::move(scratchFile)) {
    sigemptyset(&signals_);
    for (const int signal : {SIGINT, SIGTERM}) {
      struct sigaction old {};
      // A signal the caller ignores (a background job's SIGINT) stays ignored.
      if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
        sigaddset(&signals_, signal);
    }
    pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    watcher_ = std::thread([this] { watch(); });
  }
  // The run has ended: the watcher stops, and the program ends by the signal
  // that stopped the run (after its output), or goes on with the signals as
  // they were.
  ~StopWatcher() {
    ended_ = true;
    watcher_.join();
    const int signal = caught_;
    if (signal != 0) {
      std::cout.flush();
      std::signal(signal, SIG_DFL);
      // The engine raised the signal again when it closed its files; it is
      // pending here and arrives with the unblocking.
      pthread_sigmask(SIG_SETMASK, &before_, nullptr);
      std::raise(signal);
      _exit(128 + signal);
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  StopWatcher(const StopWatcher&) = delete;
  StopWatcher& operator=(const StopWatcher&) = delete;

 private:
  using Clock = std::chrono::steady_clock;

  void watch() {
    Clock::time_point deadline{};
    while (!ended_) {
      const timespec tick{0, 50'000'000};
      const int signal = sigtimedwait(&signals_, nullptr, &tick);
      if (signal <= 0) {
        if (caught_ != 0 && Clock::now() >= deadline) endNow(caught_);
        continue;
      }
      if (caught_ != 0) endNow(signal);
      caught_ = signal;
      deadline = Clock::now() + std::chrono::milliseconds(800);
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
          current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN)
        endNow(signal);
      current.sa_handler(signal);
    }
  }

  // Ends the program by the signal, whatever the run is doing.
  // The temporaries of the atomic writes in progress go with it.
  [[noreturn]] void endNow(int signal) {
    ::unlink(scratchFile_.c_str());
    keld::platform::endBySignal(signal);
  }

  const std::string scratchFile_;
  sigset_t signals_{};
  sigset_t before_{};
  std::atomic<bool> ended_{false};
  std::atomic<int> caught_{0};
  std::thread watcher_;
};

// The run monitor: every text the engine reports, one line each. The first
// fatal line the engine prints (a run refused before its files are opened
// writes no errors-and-warnings file) is kept for the summary.
class Monitor final : public Object, public INORVMonitor {
 public:
  explicit Monitor(std::string* firstFatal) : firstFatal_(firstFatal) {}

  HResult WinMon(const std::string& code, const std::string& text) override {
    std::cout << code << " " << text << "\n" << std::flush;
    return S_OK;
  }
  HResult WinRun(const std::string& text) override { return line(text); }
  HResult WinPrint(const std::string& text) override {
    constexpr std::string_view kFatal = " ** FATAL ERROR: ";
    if (firstFatal_->empty() && text.rfind(kFatal, 0) == 0)
      *firstFatal_ = "fatal error: " + text.substr(kFatal.size());
    return line(text);
  }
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

  std::string* firstFatal_;
};

// A file's identity and last change, to tell a file the run wrote from one
// an earlier run left.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  static FileStamp of(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.changed = st.st_mtim;
    return stamp;
  }
  bool sameAs(const FileStamp& o) const {
    return exists == o.exists && device == o.device && inode == o.inode &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

// The first fatal message of an errors-and-warnings file: "fatal error 501: "
// and its reason for a numbered one (heading " ** FATAL ERROR  501 **", then
// " REASON:" with its text from column 20 and the lines that carry it on up
// to " PROGRAM RESPONSE:"), the line's own text for a named file or folder
// that could not be used (" ** FATAL ERROR: KELD FILE ..."); empty when the
// file holds none.
std::string firstFatalMessage(const std::string& errorsFile) {
  constexpr std::string_view kHeading = " ** FATAL ERROR";
  constexpr std::size_t kTextColumn = 19;
  std::ifstream in(errorsFile, std::ios::binary);
  std::string line;
  auto next = [&] {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  auto trimmed = [](std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
  };
  while (next()) {
    if (line.rfind(kHeading, 0) != 0) continue;
    const std::string_view rest = std::string_view(line).substr(kHeading.size());
    if (!rest.empty() && rest[0] == ':') return "fatal error: " + trimmed(rest.substr(1));
    std::string number = trimmed(rest);
    if (number.size() > 2 && number.compare(number.size() - 2, 2, "**") == 0)
      number = trimmed(number.substr(0, number.size() - 2));
    std::string reason;
    if (next() && line.rfind(" REASON:", 0) == 0) {
      do {
        const std::string part = line.size() > kTextColumn ? trimmed(line.substr(kTextColumn)) : "";
        if (!part.empty()) reason += (reason.empty() ? "" : " ") + part;
      } while (next() && line.size() > 1 && line.find_first_not_of(' ') >= kTextColumn);
    }
    return "fatal error " + number + (reason.empty() ? "" : ": " + reason);
  }
  return {};
}

// The messages of an errors-and-warnings file that name the deck line and
// item whose value was refused (" **  ERROR  501 IN LINE  109 ITEM 2 : ..."):
// the lines of the first (its heading, then the value line and the set line
// that follow it, without their trailing blanks) and how many there are.
struct LineErrors {
  std::vector<std::string> first;
  int count = 0;
};
LineErrors lineErrorMessages(const std::string& errorsFile) {
  constexpr std::string_view kHeading = " **  ERROR ";
  constexpr std::string_view kLine = " IN LINE ";
  LineErrors found;
  std::ifstream in(errorsFile, std::ios::binary);
  std::string line;
  bool inFirst = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
    if (line.rfind(kHeading, 0) == 0 && line.find(kLine) != std::string::npos) {
      inFirst = ++found.count == 1;
      if (inFirst) found.first.push_back(line);
      continue;
    }
    if (inFirst && line.rfind(" ** ", 0) == 0) {
      found.first.push_back(line);
    } else {
      inFirst = false;
    }
  }
  return found;
}

// After a run that ended with a fatal error, on standard error: the first
// message that names a refused deck line and item, in full, with how many
// more there are; the first fatal message of the run, unless it is only the
// input's summary 501 behind those; and the file that holds every message.
void reportFatalError(const std::string& errorsFile, const FileStamp& before,
                      const std::string& monitorFatal) {
  const FileStamp after = FileStamp::of(errorsFile);
  const bool written = after.exists && !after.sameAs(before);
  const LineErrors lineErrors = written ? lineErrorMessages(errorsFile) : LineErrors{};
  for (const std::string& line : lineErrors.first)
    std::cerr << "keldrun: " << std::string_view(line).substr(1) << "\n";
  if (lineErrors.count > 1) {
    const int more = lineErrors.count - 1;
    std::cerr << "keldrun: and " << more << " more input value" << (more == 1 ? "" : "s")
              << " refused as above\n";
  }
  const std::string fromFile = written ? firstFatalMessage(errorsFile) : std::string();
  const std::string& first = fromFile.empty() ? monitorFatal : fromFile;
  const bool onlyTheSummary = lineErrors.count > 0 && first.rfind("fatal error 501:", 0) == 0;
  if (!onlyTheSummary)
    std::cerr << "keldrun: " << (first.empty() ? "the run ended with a fatal error" : first)
              << "\n";
  if (written) {
    std::cerr << "keldrun: every message of the run is in " << errorsFile << "\n";
  } else {
    std::cerr << "keldrun: the run wrote no errors-and-warnings file " << errorsFile << "\n";
  }
}

// The folder the engine writes its files into, as the user gave it (the
// current folder, absolute, for a bare deck name).
std::string deckFolder(const std::string& deck) {
  const std::string folder = folderOf(deck);
  if (!folder.empty()) return folder;
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  return ec ? std::string(".") : current.string();
}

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
  // The engine writes its files beside the deck: a folder in which no file
  // can be made is a fault of the environment, named before anything runs.
  const std::string folder = deckFolder(opt.deck);
  if (const int error = fileMakingError(folder); error != 0) {
    std::cerr << "keldrun: no file can be made in the deck's folder " << folder << ": "
              << std::strerror(error) << "; the run writes its files there\n";
    return 2;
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
  std::string monitorFatal;
  const Ref<INORVMonitor> monitor = makeRef<Monitor, INORVMonitor>(&monitorFatal);
  // The errors-and-warnings file, named as the engine names it: the deck's
  // name with its last letter replaced.
  const std::string errorsFile = opt.deck.substr(0, opt.deck.size() - 1) + "E";
  const FileStamp errorsBefore = FileStamp::of(errorsFile);
  std::int16_t completed = 0;
  clearErrorInfo();
  HResult hr = S_OK;
  {
    const StopWatcher stopWatcher(opt.deck.substr(0, opt.deck.size() - 1) + "C");
    hr = engine->RunCase(opt.outputLevel, opt.deck, opt.streamBank, opt.componentBank, "",
                         opt.workFolder, nullptr, monitor.get(), nullptr, &completed);
    std::cout.flush();
  }
  if (failed(hr)) {
    std::cerr << "keldrun: the run failed: " << errorText(hr) << "\n";
    return hr == E_INVALIDARG ? 2 : 1;
  }
  if (completed == 1) return 0;
  reportFatalError(errorsFile, errorsBefore, monitorFatal);
  return 1;
}
