#pragma once
// Who owns a file or folder that a run leaves for itself: an identity of a
// running process that a later process given the same number does not share.

#include <string>

namespace keld::platform {

// When the process of that number started, in clock ticks since the boot
// (field 22 of its stat line); "" when it does not run or cannot be read.
std::string processStartTicks(long pid);

// The identity of this process: "BOOT HOST PID START", where BOOT is the
// machine's boot identifier, HOST its name and START the process's start
// time in clock ticks since the boot. A name that has no blank.
std::string ownProcessIdentity();

// Whether the process that had this identity is surely gone: this machine
// was restarted since, no process has the number, or the one that has it
// started at another time. A process of another machine (a folder shared
// over the network) or an identity that cannot be read is never taken for
// gone.
bool processGone(const std::string& identity);

}  // namespace keld::platform
