/*
 * Measures how much address space the process has left, reports larger changes to the main window,
 * and compares file times to tell whether an output belongs to the current input. Each timer tick
 * goes through fn_iFreeMemoryPercent, which asks the installed memory source or, if that is empty,
 * the figures from /proc and the process limit. The last reported percent is kept between ticks.
 */
#include "app/util/resources.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"

namespace keld::app {

namespace {

// The size of the user address space: the end of the main thread's stack,
// which the kernel places just below the top of it, rounded up to a power of
// two (2^47 on x86-64, 2^48 or 2^39 on arm64). Read once: it does not change
// while the program runs.
unsigned long long userAddressSpaceSize() {
  static const unsigned long long size = [] {
    unsigned long long top = 0;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find("[stack]") == std::string::npos) continue;
      const std::size_t dash = line.find('-');
      const std::size_t blank = line.find(' ');
      if (dash == std::string::npos || blank == std::string::npos || blank < dash) break;
      top = std::strtoull(line.substr(dash + 1, blank - dash - 1).c_str(), nullptr, 16);
      break;
    }
    // Reached with 0 when the maps cannot be opened or have no usable stack line; the fallback is
    // 2^47 bytes for 64-bit pointers and 3 GiB for 32-bit ones.
    if (top == 0) return sizeof(void*) >= 8 ? 1ULL << 47 : 3ULL << 30;
    // An end of 7ffd12345000 (hex) gives 2^47. The bound at 2^63 stops the shift from running over
    // to 0 and looping for ever.
    unsigned long long power = 1;
    while (power < top && power < (1ULL << 63))
      power <<= 1;
    return power;
  }();
  return size;
}

MemorySource& memorySource() {
  static MemorySource source;
  return source;
}

std::int16_t gLastReportedPercent = 0;

bool modificationTime(const std::string& path, struct timespec& time, off_t* size = nullptr) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  time = st.st_mtim;
  if (size) *size = st.st_size;
  return true;
}

bool sameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative values, hence the casts to unsigned char for bytes above
  // 127.
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

}  // namespace

MemorySource setMemorySource(MemorySource source) {
  // The old source is handed back so that the caller can restore it later.
  MemorySource old = std::move(memorySource());
  memorySource() = std::move(source);
  return old;
}

std::function<void()>& pendingEventsRunner() {
  // Callers run this without testing it, so install a callable one: an empty std::function throws
  // when called.
  static std::function<void()> runner = [] {};
  return runner;
}

MemoryStatus addressSpaceStatus(const AddressSpace& space) {
  MemoryStatus status;
  // A limit of 4 GiB with 1 GiB used gives a total of 4 GiB and 3 GiB available, 75 percent. A
  // userSize of 0 counts as unknown, and the limit then stands alone.
  status.total = space.limit != 0 && (space.userSize == 0 || space.limit < space.userSize)
                     ? space.limit
                     : space.userSize;
  status.available = status.total > space.used ? status.total - space.used : 0;
  return status;
}

AddressSpace processAddressSpace() {
  AddressSpace space;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    space.limit = limit.rlim_cur;
  space.userSize = userAddressSpaceSize();
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmSize:", 0) != 0) continue;
    // The number follows the seven characters of "VmSize:" and is in units of 1024 bytes.
    space.used = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    break;
  }
  return space;
}

std::int16_t fn_iFreeMemoryPercent() {
  MemoryStatus s = memorySource() ? memorySource()() : addressSpaceStatus(processAddressSpace());
  if (s.total == 0) return 0;
  double percent = 100.0 * static_cast<double>(s.available) / static_cast<double>(s.total);
  return static_cast<std::int16_t>(std::nearbyint(std::min(percent, 100.0)));
}

void resetResourceMonitor() { gLastReportedPercent = 0; }

void sb_CheckSystemResources() {
  pendingEventsRunner()();
  std::int16_t p = fn_iFreeMemoryPercent();
  // Compared with the last reported value, not the last tick, so a slow drift from 80 is reported
  // once it reaches 74.
  if (std::abs(p - gLastReportedPercent) > 5) {
    gLastReportedPercent = p;
    if (p < 20) ShowMessage(70, 0);
    MainForm().ResourceCaption(static_cast<float>(p));
  }
  pendingEventsRunner()();
}

bool sb_CheckOutputIsCurrent(const std::string& sExtension) {
  if (gsCasePath.empty()) return true;
  std::string stem = gsCasePath;
  std::size_t slash = stem.rfind('/');
  std::size_t dot = stem.rfind('.');
  // Only a dot after the last slash starts an extension: "/runs.v2/case" keeps its folder name
  // whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
  const std::string output = stem + sExtension;
  struct stat st {};
  bool inputExists = ::stat(gsCasePath.c_str(), &st) == 0;
  bool outputExists = ::stat(output.c_str(), &st) == 0;
  if (!inputExists || !outputExists) return true;
  // st was filled last by the output's stat, so the order of the two calls above matters.
  if (st.st_size == 0) return true;
  struct timespec input {
  }, result{};
  // Both paths exist here, so this fails mainly for something other than a regular file, such as a
  // folder.
  if (!modificationTime(gsCasePath, input) || !modificationTime(output, result)) {
    ShowMessage(77, 0);
    return true;
  }
  bool current = result.tv_sec > input.tv_sec ||
                 (result.tv_sec == input.tv_sec && result.tv_nsec >= input.tv_nsec);
  if (!current) ShowMessage(47, 0);
  return current;
}

void SetInputChanged(bool bChanged) {
  gbInputChanged = bChanged;
  MainWindowServices& main = MainForm();
  // The button is only ever switched on here; passing false leaves an enabled one as it is.
  if (!main.ReturnToSIMVOEnabled() && main.Enabled()) main.ReturnToSIMVOEnabled(bChanged);
}

bool fn_bCollectionKeyExists(const std::vector<std::pair<std::string, std::string>>& list,
                             const std::string& key) {
  for (const auto& entry : list)
    if (sameKey(entry.first, key)) return true;
  return false;
}

}  // namespace keld::app
