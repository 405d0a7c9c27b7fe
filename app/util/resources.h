#pragma once
// The resource monitor, the input-changed flag and the check that the
// results on file belong to the current input.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keld::app {

// The memory status of the program's own virtual address space: the bytes
// still available in it and its total size. Tests replace the source.
struct MemoryStatus {
  unsigned long long available = 0, total = 0;
};
using MemorySource = std::function<MemoryStatus()>;
MemorySource setMemorySource(MemorySource source);  // empty: the process's own

// What the status is made of: the address-space limit of the process
// (RLIMIT_AS; 0 when none is set), the size of the user address space, and
// the address space the process has mapped (VmSize of /proc/self/status).
struct AddressSpace {
  unsigned long long limit = 0, userSize = 0, used = 0;
};
// The total is the limit where one is set (and smaller than the user address
// space), otherwise the user address space; available = total - used, 0
// when the process has mapped more.
MemoryStatus addressSpaceStatus(const AddressSpace& space);
// The figures of the running process.
AddressSpace processAddressSpace();

// What lets pending window events run (the widget layer installs Qt's; the
// default does nothing).
std::function<void()>& pendingEventsRunner();

// 100 x available / total of the address space, rounded to the nearest
// integer (halves to even); 0 when the total is 0.
std::int16_t fn_iFreeMemoryPercent();
// One tick of the resource timer: a change of more than 5 points from the
// last reported percent is shown in the main window (with message 70 below
// 20 percent). resetResourceMonitor() forgets the last percent.
void sb_CheckSystemResources();
void resetResourceMonitor();
// Whether the output file of the case (the case path without its extension,
// then sExtension) is current: its modification time is not earlier than the
// input's. When it is not, message 47; when a file's time cannot be read,
// message 77. Nothing is shown, and true returned, when the case path is
// empty or a file is missing or the output is empty.
bool sb_CheckOutputIsCurrent(const std::string& sExtension);
// Sets gbInputChanged; a change enables the main window's disabled return
// button while the main window is enabled.
void SetInputChanged(bool bChanged);
// True when the keyed list holds the key (compared without case).
bool fn_bCollectionKeyExists(const std::vector<std::pair<std::string, std::string>>& list,
                             const std::string& key);

}  // namespace keld::app
