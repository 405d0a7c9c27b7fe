#pragma once
// Identity and execution-time messages of the heat-transfer and pressure
// gradient package (QARNE). The package only counts its messages (/CPKMSB/);
// the output phase prints the counted ones with CPKPRT.

#include <string>
#include <string_view>

namespace keld::engine {

// Identity of the package: version 3.21, release letter blank, id "QARNE "
// and the 60-character banner.
void CPKGID(float& version, std::string& letter, std::string& id, std::string& banner);

// Raises package message `number`. With the recording switch of /CPKMSB/ off
// every count is cleared instead (the number is not counted); with it on, a
// number from 1 to 60 is counted and any other number is ignored.
void CPKMSG(int number);

// The package messages raised while a log is open, in their order, so that a
// kept result can raise them again (raiseLogged) and leave the counts the
// calculation itself would leave. A log holds up to kLoggedMessages numbers;
// one more makes it incomplete, and an incomplete log serves no kept result.
// The messages of a log opened inside another go into both.
inline constexpr int kLoggedMessages = 8;
struct PackageMessageLog {
  int numbers[kLoggedMessages] = {};
  int count = 0;
  bool complete = true;
};

// Opens `log` (emptied) for the scope of this object.
class OpenPackageMessageLog {
 public:
  explicit OpenPackageMessageLog(PackageMessageLog& log);
  ~OpenPackageMessageLog();
  OpenPackageMessageLog(const OpenPackageMessageLog&) = delete;
  OpenPackageMessageLog& operator=(const OpenPackageMessageLog&) = delete;

 private:
  PackageMessageLog& log_;
  PackageMessageLog* outer_;
};

// Raises the logged messages again, in their order, through CPKMSG.
void raiseLogged(const PackageMessageLog& log);

// Prints the counted messages with their occurrence counts and texts:
// selector 1 to unitA (unpaged, no heading), 2 to unitB (paged with
// pageLength lines per page, with the package heading), 3 to both; any other
// selector writes nothing. The counts stay as they are.
void CPKPRT(int unitA, int unitB, int pageLength, int selector);

// Page control of the printout on the paged unit: a block of `need` lines
// that does not fit (and any negative need) starts a new page with the
// package's page heading. line and page are read and written.
void CPKPAG(int unit, int pageLength, int& line, int& page, int need);

// Entry of the package's message table: type letter ('E' error, 'W' warning,
// 'I' information, ' ' unused) and four text lines of up to 74 characters
// (two reason lines, the program's action, the user's action).
struct PackageMessage {
  char type;
  std::string_view lines[4];
};

// The table entry of message 1 to 60 (entries 30 to 60 are blank).
const PackageMessage& packageMessage(int number);

}  // namespace keld::engine
