#include "app/shell/registration_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <optional>

#include "app/util/program_state.h"
#include "app/util/services/file_helpers.h"
#include "platform/registry.h"
#include "platform/ui.h"

extern char** environ;

namespace keld::app {

namespace {

std::map<std::uint32_t, platform::RegistryKey>& openKeys() {
  static std::map<std::uint32_t, platform::RegistryKey> keys;
  return keys;
}
std::uint32_t gNextKey = 1;

std::string beforeNul(const std::string& s) { return s.substr(0, s.find('\0')); }

// The lookup of one default value: opened, read, always closed.
std::optional<std::string> defaultValue(const std::string& subkey) {
  std::uint32_t key = 0;
  if (!fn_bRegOpenKey(kHkeyClassesRoot, subkey, key)) return std::nullopt;
  std::string value;
  const bool read = fn_bRegQueryString(key, "", value);
  fn_bRegCloseKey(key);
  return read ? value : std::string();
}

struct RunResult {
  bool ran = false;
  int exitCode = -1;
  std::string output;
};

// Runs the program with its arguments, its standard output and error
// collected; killed after the timeout.
RunResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                     int timeoutSeconds) {
  RunResult result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    result.output = "cannot start " + program;
    return result;
  }
  result.ran = true;
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  bool timedOut = false;
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long elapsedMs =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    const long long leftMs = timeoutSeconds * 1000LL - elapsedMs;
    if (leftMs <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(leftMs));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      timedOut = n == 0;
      break;
    }
    char buffer[512];
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (result.output.size() < 4096) result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  if (timedOut) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    result.output += "\nno answer within " + std::to_string(timeoutSeconds) + " seconds";
  } else if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  while (!result.output.empty() &&
         (result.output.back() == '\n' || result.output.back() == '\r'))
    result.output.pop_back();
  return result;
}

bool registeredFrom(const std::string& name, const std::string& folder) {
  const std::string registered = fn_sShortPathName(fn_sEngineDllPath(name));
  return !registered.empty() &&
         registered == fn_sShortPathName(engineLibraryPath(name, folder));
}

}  // namespace

bool fn_bRegOpenKey(std::uint32_t root, const std::string& subkey, std::uint32_t& key) {
  if (root != kHkeyClassesRoot) return false;
  platform::RegistryKey k =
      platform::userRegistry().key(platform::RegistryRoot::ClassesRoot, subkey);
  if (!k.exists()) return false;
  key = gNextKey++;
  if (gNextKey == 0) gNextKey = 1;
  openKeys()[key] = k;
  return true;
}

bool fn_bRegQueryString(std::uint32_t key, const std::string& name, std::string& value) {
  const auto it = openKeys().find(key);
  if (it == openKeys().end()) return false;
  const auto v = it->second.value(name);
  if (!v) return false;
  value = beforeNul(*v);
  return true;
}

bool fn_bRegCloseKey(std::uint32_t key) { return openKeys().erase(key) == 1; }

std::string fn_sInprocServerPath(const std::string& progId) {
  const auto classId = defaultValue(progId + "\\clsid");
  if (!classId) return {};
  return defaultValue("clsid\\" + *classId + "\\inprocserver32").value_or(std::string());
}

std::string fn_sEngineDllPath(const std::string& name) {
  return fn_sInprocServerPath(name + ".Engine");
}

std::string engineLibraryPath(const std::string& name, const std::string& folder) {
  return folder + "/lib" + name + ".so";
}

bool fn_bCheckEngineRegistered(const std::string& name, const std::string& folder) {
  if (registeredFrom(name, folder)) return true;
  const std::string library = engineLibraryPath(name, folder);
  const std::string tool = folder + "/keldreg";
  const std::string text =
      "The calculation engine is not correctly registered." + kCrLf +
      "Either select 'Yes' for the program to attempt to register the files for you" + kCrLf +
      kCrLf + "\tOR" + kCrLf + kCrLf +
      "Select 'No' and issue the following command and then restart the program:" + kCrLf +
      kCrLf + "\t" + tool + " " + library + kCrLf + kCrLf;
  const int answer = platform::messageBox(text, "Program Registration Details", platform::kMbYesNo);
  if (answer != platform::kIdYes) return false;
  const RunResult run = runAndWait(tool, {"-s", library}, 30);
  if (run.ran && run.exitCode == 0 && registeredFrom(name, folder)) return true;
  std::string failure = "The calculation engine could not be registered.";
  if (run.ran && run.exitCode > 0)
    failure += kCrLf + "keldreg ended with exit code " + std::to_string(run.exitCode) + ".";
  if (!run.output.empty()) failure += kCrLf + kCrLf + run.output;
  platform::messageBox(failure, "Program Registration Details",
                       platform::kMbOk | platform::kMbIconStop);
  return false;
}

}  // namespace keld::app
