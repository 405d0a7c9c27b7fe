#include "datamodel/reader/user_databank.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/atomic_file.h"
#include "platform/ui.h"

namespace keld::datamodel {

namespace {

// The column (1 or 2) where the bank's mark starts, or 0 for another line.
int markColumn(const std::string& line, char bank) {
  const std::string mark = std::string(1, bank) + "01";
  if (line.compare(0, 3, mark) == 0) return 1;
  if (line.size() >= 4 && line.compare(1, 3, mark) == 0) return 2;
  return 0;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Holds an exclusive lock on "<databank>.lock" while it lives.
class BankLock {
 public:
  explicit BankLock(const std::string& bank) {
    fd_ = ::open((bank + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~BankLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The largest user databank read: at most 999 entries are written to it
// (32 767 are counted), each some card lines of 80 characters: well below a
// megabyte; 64 is the margin.
constexpr std::size_t kMaxUserDataBankBytes = 64u * 1024u * 1024u;
// The largest physical-property output read for its databank lines: the
// property program's printout of one case, some hundreds of kilobytes; 64
// megabytes is the margin.
constexpr std::size_t kMaxPropertyOutputBytes = 64u * 1024u * 1024u;

}  // namespace

std::int16_t UserDataBank::SetupDataBank(std::int16_t iBankNumber, const std::string& sFileName,
                                         const std::string& sOutputName) {
  sBankChar_ = integerText(iBankNumber)[0];
  UserDataBankName = sFileName;
  PPPOutputName = sOutputName;
  return 0;
}

bool UserDataBank::GetDataItems(std::int16_t& iCount, std::int16_t& iHighest) {
  iCount = 0;
  iHighest = 0;
  std::optional<std::string> text =
      platform::readWholeFile(UserDataBankName, kMaxUserDataBankBytes);
  if (!text) return false;
  for (const std::string& line : linesOf(*text)) {
    const int p = markColumn(line, sBankChar_);
    if (p == 0) continue;
    if (iCount == 32767) return false;
    ++iCount;
    char key[16];
    std::snprintf(key, sizeof key, "DB%05d", static_cast<int>(iCount));
    for (const auto& item : colBankItems)
      if (item.first == key) return false;  // a second listing on the same object
    const std::size_t from = static_cast<std::size_t>(p + 4);
    colBankItems.emplace_back(key, from < line.size() ? line.substr(from) : std::string());
    const double n = deckNumber(deckField(line, p + 5, 3));
    if (n > iHighest && n <= 32767) iHighest = static_cast<std::int16_t>(n);
  }
  return true;
}

bool UserDataBank::AddData() {
  std::string reason;
  platform::ReadFault fault = platform::ReadFault::None;
  std::optional<std::string> output =
      platform::readWholeFile(PPPOutputName, kMaxPropertyOutputBytes, &reason, &fault);
  if (!output) {
    // The box's own text for a missing file; the reason for one that is
    // there but cannot be read.
    platform::messageBox(fault == platform::ReadFault::Missing ? PPPOutputName + " File not found"
                                                               : reason,
                         "", platform::kMbOk);
    return false;
  }
  BankLock lock(UserDataBankName);
  if (!lock.held()) {
    platform::messageBox(UserDataBankName + " cannot be locked", "", platform::kMbOk);
    return false;
  }
  // A databank that is there but cannot be read is left as it is: it is
  // never started afresh over its entries.
  std::string bank;
  if (std::optional<std::string> text =
          platform::readWholeFile(UserDataBankName, kMaxUserDataBankBytes, &reason, &fault)) {
    bank = std::move(*text);
  } else if (fault != platform::ReadFault::Missing) {
    platform::messageBox(reason, "", platform::kMbOk);
    return false;
  }
  std::int16_t count = 0, highest = 0;
  if (!bank.empty()) {
    std::vector<std::pair<std::string, std::string>> kept;
    kept.swap(colBankItems);
    GetDataItems(count, highest);
    colBankItems.swap(kept);
    // Appended after the last complete line.
    if (bank.back() != '\n' && bank.back() != '\r') bank += "\r\n";
  }
  std::string merged = bank;
  for (const std::string& line : linesOf(*output)) {
    const int p = markColumn(line, sBankChar_);
    if (p == 0) {
      merged += line + "\r\n";
      continue;
    }
    if (highest >= 999) {
      platform::messageBox("User databank " + UserDataBankName +
                               " is full: entry numbers above 999 cannot be written.",
                           "", platform::kMbOk);
      return false;  // the databank is left as it was
    }
    ++highest;
    ++count;
    std::string header = line;
    const std::size_t at = static_cast<std::size_t>(p + 4);
    if (header.size() < at + 3) header.resize(at + 3, ' ');
    char number[8];
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(highest));
    header.replace(at, 3, number);
    header = header.substr(1, 64);
    merged += header + "\r\n";
  }
  if (auto error = platform::writeFileAtomically(UserDataBankName, merged)) {
    platform::messageBox(UserDataBankName + " " + *error, "", platform::kMbOk);
    return false;
  }
  return true;
}

}  // namespace keld::datamodel
