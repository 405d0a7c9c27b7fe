/*
 * Builds a one-line identity of the running process and later judges whether its owner has ended.
 * The process number alone can be reused, so boot, host and start time go with it. processGone
 * splits the line that ownProcessIdentity joins, so the order of the four parts and the absence of
 * blanks inside them must stay in step. Doubt is answered with false.
 */
#include "platform/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/atomic_file.h"

namespace keld::platform {

namespace {

// A process's stat line and the boot identifier are single short lines.
constexpr std::size_t kProcLineBytes = 64 * 1024;

std::string firstWord(const std::optional<std::string>& text) {
  if (!text) return std::string();
  std::istringstream in(*text);
  std::string word;
  in >> word;
  return word;
}

std::string bootId() {
  return firstWord(readWholeFile("/proc/sys/kernel/random/boot_id", kProcLineBytes));
}

std::string hostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, so a name cut to the buffer is still terminated.
  if (::gethostname(name, sizeof name - 1) != 0) return std::string();
  std::string host(name);
  // A blank inside the name would shift the later parts when processGone splits the identity.
  for (char& c : host)
    if (c == ' ' || c == '\n' || c == '\t') c = '_';
  return host;
}

}  // namespace

// Field 22 of the stat line, after the command in parentheses (which may
// hold blanks).
std::string processStartTicks(long pid) {
  const std::optional<std::string> stat =
      readWholeFile("/proc/" + std::to_string(pid) + "/stat", kProcLineBytes);
  if (!stat) return std::string();
  // The last ')' is sought because the command may contain one itself, as in "7 (a) b) S 1".
  const std::size_t close = stat->rfind(')');
  if (close == std::string::npos || close + 2 > stat->size()) return std::string();
  std::istringstream fields(stat->substr(close + 2));
  std::string field;
  // The text after ") " starts at field 3, hence the count from 3.
  for (int i = 3; i <= 22 && (fields >> field); ++i) {
    if (i == 22) return field;
  }
  return std::string();
}

std::string ownProcessIdentity() {
  const long pid = static_cast<long>(::getpid());
  return bootId() + " " + hostName() + " " + std::to_string(pid) + " " + processStartTicks(pid);
}

bool processGone(const std::string& identity) {
  std::istringstream in(identity);
  std::string boot, host, pidText, start;
  // A part that was empty when written leaves fewer than four words, which ends here as not gone.
  if (!(in >> boot >> host >> pidText >> start)) return false;
  // The host is compared before the boot, since another machine's boot identifier always differs
  // and would look like a restart.
  if (host != hostName()) return false;
  const std::string thisBoot = bootId();
  if (thisBoot.empty()) return false;
  if (boot != thisBoot) return true;
  char* end = nullptr;
  const long pid = std::strtol(pidText.c_str(), &end, 10);
  if (end == pidText.c_str() || *end != '\0' || pid <= 0) return false;
  // Only ESRCH proves absence; EPERM means the process exists under another user.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
  const std::string now = processStartTicks(pid);
  return !now.empty() && now != start;
}

}  // namespace keld::platform
