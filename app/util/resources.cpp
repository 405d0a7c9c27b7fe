#include "app/util/resources.h"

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

MemoryStatus kernelMemoryStatus() {
  MemoryStatus status;
  std::ifstream in("/proc/meminfo");
  std::string key;
  unsigned long long kib;
  std::string unit;
  while (in >> key >> kib) {
    std::getline(in, unit);
    if (key == "MemTotal:") status.total = kib * 1024;
    if (key == "MemAvailable:") status.available = kib * 1024;
  }
  return status;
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
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

}  // namespace

MemorySource setMemorySource(MemorySource source) {
  MemorySource old = std::move(memorySource());
  memorySource() = std::move(source);
  return old;
}

std::function<void()>& pendingEventsRunner() {
  static std::function<void()> runner = [] {};
  return runner;
}

std::int16_t fn_iFreeMemoryPercent() {
  MemoryStatus s = memorySource() ? memorySource()() : kernelMemoryStatus();
  if (s.total == 0) return 0;
  double percent = 100.0 * static_cast<double>(s.available) / static_cast<double>(s.total);
  return static_cast<std::int16_t>(std::nearbyint(std::min(percent, 100.0)));
}

void resetResourceMonitor() { gLastReportedPercent = 0; }

void sb_CheckSystemResources() {
  pendingEventsRunner()();
  std::int16_t p = fn_iFreeMemoryPercent();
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
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
  const std::string output = stem + sExtension;
  struct stat st {};
  bool inputExists = ::stat(gsCasePath.c_str(), &st) == 0;
  bool outputExists = ::stat(output.c_str(), &st) == 0;
  if (!inputExists || !outputExists) return true;
  if (st.st_size == 0) return true;
  struct timespec input {
  }, result{};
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
  if (!main.ReturnToSIMVOEnabled() && main.Enabled()) main.ReturnToSIMVOEnabled(bChanged);
}

bool fn_bCollectionKeyExists(const std::vector<std::pair<std::string, std::string>>& list,
                             const std::string& key) {
  for (const auto& entry : list)
    if (sameKey(entry.first, key)) return true;
  return false;
}

}  // namespace keld::app
