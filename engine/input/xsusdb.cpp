#include "engine/input/xsusdb.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/format.h"
#include "engine/common/geometry_blocks.h"
#include "engine/control/deck_rows.h"
#include "engine/control/input_range.h"
#include "engine/input/input_support.h"
#include "platform/atomic_file.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "engine/xsideformat/xside_format.h"

namespace keld::engine {

namespace {

namespace io = keld::platform;
namespace xf = keld::xsideformat;

constexpr int kUnit = kXsideDatabankUnit;
constexpr int kElements = xf::kElements;
constexpr std::size_t kIdentityWidth = xf::kIdentityWidth;
constexpr float kTiny = 1.0e-5f;

// Not-found messages of fin types 1-4.
constexpr std::array<int, 4> kNotFound{570, 571, 590, 591};
// The databank is full (or ends in an entry that cannot be read), and an
// entry holds a value out of range.
constexpr int kDatabankFull = 550;
constexpr int kBadEntry = 551;

using xf::Entry;
using xf::Kind;
using xf::Read;

// What the count of the databank found.
struct Databank {
  int count = 0;
  std::array<Kind, kXsideDatabankEntries + 1> kinds{};  // kinds(1..count)
  bool overflow = false;                                // more entries than the databank holds
  int completeEntries = 0;                              // entries up to the last whole entry
  int completeRecords = 0;                              // their records
  bool tailBlank = true;                                // only blank records follow them
};

Databank countEntries(const std::vector<std::string>& lines) {
  const xf::Walk walk = xf::walkEntries(lines);
  Databank db;
  db.count = static_cast<int>(walk.entries.size());
  for (int i = 1; i <= db.count; ++i)
    db.kinds[static_cast<std::size_t>(i)] = walk.entries[static_cast<std::size_t>(i - 1)].kind;
  db.overflow = walk.overflow();
  db.completeEntries = walk.completeEntries;
  db.completeRecords = walk.completeRecords;
  db.tailBlank = walk.tailBlank;
  return db;
}

// ---------------------------------------------------------------------------
// The working variables of a fin type and the entry elements.

int iv(float v) { return ival(v); }

template <typename T> void takeIfUnset(T& target, float value) {
  if constexpr (std::is_integral_v<T>) {
    if (!(static_cast<float>(target) > kTiny)) target = iv(value);
  } else {
    if (!(target > kTiny)) target = value;
  }
}

// The first element of an entry that its working variable cannot take, or
// nothing: an entry bypasses the range check of the deck, so the copy checks
// what the transfer and the calculation rely on, the codes against the
// permitted range of the deck item they stand for.
std::optional<int> badElement(const Entry& en) {
  xf::CodeRanges ranges{};
  for (std::size_t c = 0; c < ranges.size(); ++c) {
    const xf::CodeItem item = xf::kCodeItems[c];
    const ItemCheck limits =
        itemCheck(InputArray::DTGM, findRow(kBlockGeometry, item.record, 0), item.item);
    ranges[c] = {xf::kCodeElements[c], limits.lowPermitted, limits.highPermitted};
  }
  return xf::badElement(en, ranges);
}

// Copies an entry into fin type k: the method digits, the performance data,
// the fin type code and the tube shape always; every other element only into
// a working variable that is not given (the deck's values take precedence).
// An entry of kind N (or a truncated one) carries no elements beyond its
// lines; those working variables keep their values.
void copyEntry(const Entry& en, int k) {
  QPBUND& p = qpbund;
  QGTUBE& t = qgtube;
  const auto& e = en.e;
  auto present = [&](int i) { return i <= en.present; };

  p.JHIXSQ(k) = iv(e[1]);
  p.JPIXSQ(k) = iv(e[2]);
  p.JFIXSQ(k) = iv(e[3]);
  p.JMIXSQ(k) = iv(e[4]);
  if (p.JMIXSQ(k) == 1) {
    (p.JFIXSQ(k) == 1 ? p.GXAR1Q : p.FPXS1Q)(k) = e[5];
    (p.JHIXSQ(k) == 1 ? p.HTAR1Q : p.HPXS1Q)(k) = e[6];
    (p.JPIXSQ(k) == 1 ? p.PDAR1Q : p.PPXS1Q)(k) = e[7];
    (p.JFIXSQ(k) == 1 ? p.GXAR2Q : p.FPXS2Q)(k) = e[8];
    (p.JHIXSQ(k) == 1 ? p.HTAR2Q : p.HPXS2Q)(k) = e[9];
    (p.JPIXSQ(k) == 1 ? p.PDAR2Q : p.PPXS2Q)(k) = e[10];
  } else if (p.JMIXSQ(k) == 2) {
    p.HPXSCQ(k) = e[5];
    p.HPXSEQ(k) = e[6];
    p.PPXSCQ(k) = e[7];
    p.PPXSEQ(k) = e[8];
  }
  if (present(11)) t.JTPFNQ(k) = iv(e[11]);
  if (present(23)) t.JSHTUQ = iv(e[23]);
  const bool nonCircular = t.JSHTUQ > 0;

  if (present(20)) {
    takeIfUnset(t.ZDFNFQ(k), e[12]);
    takeIfUnset(t.DIFNTQ(k), e[13]);
    if (nonCircular) takeIfUnset(t.DDTUWQ(k), e[13]);
    takeIfUnset(t.ZDFNTQ(k), e[14]);
    takeIfUnset(t.DIFNRQ(k), e[15]);
    if (nonCircular) takeIfUnset(t.DDFNRQ(k), e[15]);
    takeIfUnset(t.JEXMTQ(k + 1), e[16]);
    takeIfUnset(t.NFNCRQ(k), e[17]);
    takeIfUnset(t.DDFNWQ(k), e[18]);
    takeIfUnset(t.CNEXMQ(k + 1), e[19]);
    takeIfUnset(t.GDEXMQ(k + 1), e[20]);
  }
  if (present(28)) {
    takeIfUnset(t.CNEXMQ(1), e[21]);
    takeIfUnset(t.GDEXMQ(1), e[22]);
    if (nonCircular) {
      takeIfUnset(t.DMTUEQ(k), e[24]);
      takeIfUnset(t.DNTUEQ(k), e[25]);
      takeIfUnset(t.DMFNDQ(k), e[26]);
      takeIfUnset(t.DNFNDQ(k), e[27]);
    } else {
      takeIfUnset(t.DITUEQ(k), e[24]);
      takeIfUnset(t.DITUIQ(k), e[25]);
    }
    takeIfUnset(t.JEXMTQ(1), e[28]);
  }
  if (!nonCircular) {
    t.DDTUWQ(k) = (t.DITUEQ(k) - t.DITUIQ(k)) / 2.0f;
  } else {
    if (!(t.DMTUIQ(k) > kTiny)) t.DMTUIQ(k) = t.DMTUEQ(k) - 2.0f * t.DDTUWQ(k);
    if (!(t.DNTUIQ(k) > kTiny)) t.DNTUIQ(k) = t.DNTUEQ(k) - 2.0f * t.DDTUWQ(k);
  }
}

// The 28 elements of fin type k's working data (non-circular tubes carry the
// wall thickness in element 13 and the fin root thickness in element 15).
std::array<float, kElements + 1> entryElements(int k) {
  const QPBUND& p = qpbund;
  const QGTUBE& t = qgtube;
  const bool nonCircular = t.JSHTUQ > 0;
  auto r = [](int v) { return static_cast<float>(v); };
  std::array<float, kElements + 1> e{};
  e[1] = r(p.JHIXSQ(k));
  e[2] = r(p.JPIXSQ(k));
  e[3] = r(p.JFIXSQ(k));
  e[4] = r(p.JMIXSQ(k));
  if (p.JMIXSQ(k) == 1) {
    e[5] = (p.JFIXSQ(k) == 1 ? p.GXAR1Q : p.FPXS1Q)(k);
    e[6] = (p.JHIXSQ(k) == 1 ? p.HTAR1Q : p.HPXS1Q)(k);
    e[7] = (p.JPIXSQ(k) == 1 ? p.PDAR1Q : p.PPXS1Q)(k);
    e[8] = (p.JFIXSQ(k) == 1 ? p.GXAR2Q : p.FPXS2Q)(k);
    e[9] = (p.JHIXSQ(k) == 1 ? p.HTAR2Q : p.HPXS2Q)(k);
    e[10] = (p.JPIXSQ(k) == 1 ? p.PDAR2Q : p.PPXS2Q)(k);
  } else if (p.JMIXSQ(k) == 2) {
    e[5] = p.HPXSCQ(k);
    e[6] = p.HPXSEQ(k);
    e[7] = p.PPXSCQ(k);
    e[8] = p.PPXSEQ(k);
  }
  e[11] = r(t.JTPFNQ(k));
  e[12] = t.ZDFNFQ(k);
  e[13] = nonCircular ? t.DDTUWQ(k) : t.DIFNTQ(k);
  e[14] = t.ZDFNTQ(k);
  e[15] = nonCircular ? t.DDFNRQ(k) : t.DIFNRQ(k);
  e[16] = r(t.JEXMTQ(k + 1));
  e[17] = r(t.NFNCRQ(k));
  e[18] = t.DDFNWQ(k);
  e[19] = t.CNEXMQ(k + 1);
  e[20] = t.GDEXMQ(k + 1);
  e[21] = t.CNEXMQ(1);
  e[22] = t.GDEXMQ(1);
  e[23] = r(t.JSHTUQ);
  e[24] = nonCircular ? t.DMTUEQ(k) : t.DITUEQ(k);
  e[25] = nonCircular ? t.DNTUEQ(k) : t.DITUIQ(k);
  if (nonCircular) {
    e[26] = t.DMFNDQ(k);
    e[27] = t.DNFNDQ(k);
  }
  e[28] = r(t.JEXMTQ(1));
  return e;
}

bool writeEntry(int number, const std::string& identity,
                const std::array<float, kElements + 1>& e) {
  static const Layout kHeader("I10, A10, 4E9.3, A1");
  static const Layout kLines("6E9.3");
  FmtValues head{number, fixedText(identity, kIdentityWidth), e[1], e[2], e[3], e[4], "E"};
  FmtValues rest;
  for (int i = 5; i <= kElements; ++i)
    rest.add(e[static_cast<std::size_t>(i)]);
  const bool ok = writeFormatted(kUnit, kHeader, head);
  return writeFormatted(kUnit, kLines, rest) && ok;
}

// ---------------------------------------------------------------------------
// The file.

// An exclusive lock on the databank file for the whole of a storing call. The
// file is replaced by a rename when stored to, so after the lock is granted
// the name must still be the locked file; otherwise the lock is taken again on
// the file now under that name. The open neither follows a link nor waits (a
// FIFO in the file's place), and only a regular file is locked; a refusal is
// noted with the file's name and the reason.
class DatabankLock {
 public:
  DatabankLock() = default;
  DatabankLock(const DatabankLock&) = delete;
  DatabankLock& operator=(const DatabankLock&) = delete;
  ~DatabankLock() { release(); }

  bool acquire(const std::string& path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                   0644);
      if (fd_ < 0) {
        const int err = errno;
        io::noteIoFailure(path, err == ELOOP    ? std::string("open: the name is a symbolic link, "
                                                                 "which is not followed")
                                : err == EISDIR ? std::string("open: it is a folder")
                                                : std::string("open: ") + std::strerror(err));
        return false;
      }
      struct stat opened {};
      if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        io::noteIoFailure(path, S_ISDIR(opened.st_mode)
                                    ? std::string("open: it is a folder")
                                    : std::string("open: not a regular file (a FIFO, a device "
                                                  "or a socket)"));
        release();
        return false;
      }
      int rc = 0;
      while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
      }
      struct stat held {};
      struct stat named {};
      if (rc == 0 && ::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        return true;
      }
      const int err = errno;
      release();
      if (rc != 0) {
        io::noteIoFailure(path, std::string("open: cannot lock the file: ") + std::strerror(err));
        return false;
      }
    }
    io::noteIoFailure(path, "open: the file kept being replaced while it was locked");
    return false;
  }

 private:
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// The records of the file (its lines without their line ends); a missing
// file has none.
bool loadRecords(const std::string& path, std::vector<std::string>& records) {
  records.clear();
  std::string error;
  io::ReadFault fault = io::ReadFault::None;
  const std::optional<std::string> bytes =
      io::readWholeFile(path, xf::kMaxDatabankBytes, &error, &fault);
  if (!bytes) {
    if (fault == io::ReadFault::Missing) return true;
    io::noteIoFailure(path, "read: " + error);
    return false;
  }
  records = xf::splitLines(*bytes);
  return true;
}

bool commitRecords(const std::string& path) {
  const std::vector<std::string>* records = io::memoryRecords(kUnit);
  if (records == nullptr) return false;
  std::string bytes;
  for (const std::string& r : *records)
    bytes.append(r).append("\r\n");
  if (const std::optional<std::string> failure =
          io::writeFileAtomically(path, bytes, 0644, false)) {
    io::noteIoFailure(path, "write: " + *failure);
    return false;
  }
  return true;
}

}  // namespace

std::string xsideDatabankPath() {
  switch (qcntrl.JFILEQ) {
  case 1: return "fort." + std::to_string(kUnit);
  case 2: {
    const char* mapped = std::getenv("USRXDB");
    return mapped != nullptr && *mapped != '\0' ? std::string(mapped) : std::string("USRXDB");
  }
  default: return xf::userDatabankFile();
  }
}

std::string xsideDatabankReadPath() {
  if (qcntrl.JFILEQ == 1 || qcntrl.JFILEQ == 2) return xsideDatabankPath();
  return xf::databankFileToRead(std::string(trimRight(qcntrl.moduleFolder)));
}

// The databank is read whole into unit 52 (an in-memory unit), served there
// request by request, and written back whole when an entry was stored.
void XSUSDB(const FArray<std::string, 4>& identities, int& status) {
  qdvice.MUSRXQ = kUnit;
  QPBUND& p = qpbund;
  const std::string path = xsideDatabankPath();
  const bool storing = std::any_of(p.JXUSEQ.begin(), p.JXUSEQ.end(), [](int r) { return r == 2; });

  // A storing call holds the lock from its first read to its last write, so
  // that its count, its duplicate test and its new entry numbers see every
  // entry stored by another run. The user's copy may lie in a Windows folder
  // that does not exist yet.
  const bool userCopy = qcntrl.JFILEQ != 1 && qcntrl.JFILEQ != 2;
  if (storing && userCopy && !io::makeFolders(io::folderOf(path))) {
    io::noteIoFailure(path, std::string("open: cannot make its folder: ") + std::strerror(errno));
    raiseInput(572, status);
    return;
  }
  // A refused lock is reported by the file failure it noted, which says
  // what happened (a link, a FIFO, the lock itself): the file was found, so
  // the "not found" message would mislead.
  DatabankLock lock;
  if (storing && !lock.acquire(path)) {
    status = 1;
    return;
  }
  // Read after the lock is held: a user without a copy of their own (the
  // lock has just made an empty one) reads the shipped copy, and a store
  // writes the user's copy from it.
  const std::string source = xsideDatabankReadPath();
  std::vector<std::string> lines;
  if (!loadRecords(source, lines) || !io::openUnitMemory(kUnit, path)) {
    raiseInput(572, status);
    io::closeUnit(kUnit);
    return;
  }
  for (const std::string& l : lines)
    io::writeRecord(kUnit, l);

  Databank db = countEntries(lines);
  if (db.overflow) raiseInput(kDatabankFull, status, {kXsideDatabankEntries});

  bool stored = false;
  for (int k = 1; k <= 4; ++k) {
    const int request = p.JXUSEQ(k);
    if (request != 1 && request != 2) continue;
    const std::string identity = fixedText(identities(k), kIdentityWidth);

    // Read the counted entries in order; a copy stops at its entry.
    const std::vector<std::string>* unitLines = io::memoryRecords(kUnit);
    std::size_t next = 0;
    int lastNumber = 0;
    bool found = false;
    for (int i = 1; unitLines != nullptr && i <= db.count && !found; ++i) {
      Entry en;
      xf::readEntry(*unitLines, next, en, db.kinds[static_cast<std::size_t>(i)]);
      if (i <= db.completeEntries) lastNumber = en.number;
      if (en.identity != identity) continue;
      found = true;
      if (request != 1) continue;
      // An entry with a value out of range is reported and not taken.
      if (const std::optional<int> bad = badElement(en)) {
        raiseMessage(kBadEntry, {{en.e[static_cast<std::size_t>(*bad)]}}, {k, *bad});
        status = 1;
      } else {
        copyEntry(en, k);
      }
    }

    if (request == 1) {
      if (!found) raiseInput(kNotFound[static_cast<std::size_t>(k - 1)], status);
      continue;
    }
    if (found) {
      raiseInput(592, status, {k});
      continue;
    }
    if (db.completeEntries >= kXsideDatabankEntries || !db.tailBlank) {
      // Full, or an entry that cannot be read stands at the end: a new entry
      // would not be found again.
      raiseInput(kDatabankFull, status, {kXsideDatabankEntries});
      continue;
    }
    // The new entry follows the last whole entry; blank lines after it (read
    // as the start of an entry) give way.
    io::rewindUnit(kUnit);
    for (int r = 0; r < db.completeRecords; ++r)
      io::readRecord(kUnit);
    if (!writeEntry(lastNumber + 1, identity, entryElements(k))) {
      raiseInput(572, status);
      continue;
    }
    db.count = ++db.completeEntries;
    db.kinds[static_cast<std::size_t>(db.count)] = Kind::E;
    db.completeRecords += 5;
    stored = true;
  }

  if (stored && !commitRecords(path)) raiseInput(572, status);
  io::closeUnit(kUnit);
}

}  // namespace keld::engine
