/*
 * Reads a compound file whole into a tree of nodes in memory, serves storages and streams from
 * that tree, and writes the whole tree back on commit. Parser turns the bytes into nodes, and
 * serialize turns nodes into a new image, in version 3 whatever version was read. CfbStorage and
 * CfbStream are handles onto one shared Document, so a change through one handle is at once
 * visible through the others, but reaches the disk only when saveDocument runs. An element that is
 * destroyed or replaced is marked, and handles still open on it then answer STG_E_REVERTED to
 * reads, writes and commits. Access is checked twice: by the mode of the handle for changes in
 * memory, and by the document's writable flag for saving.
 */
#include "platform/storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "platform/atomic_file.h"
#include "platform/error_info.h"
#include "platform/paths.h"
#include "platform/utf.h"

// The compound-file format, as this file reads and writes it:
//
// A header of 512 bytes (padded to a whole sector in version 4) is followed
// by sectors of 512 (version 3) or 4096 bytes (version 4), numbered from 0.
// The file allocation table (FAT) gives for each sector the next sector of its
// chain (or end of chain, free, or a mark for FAT and DIFAT sectors); the
// FAT's own sectors are listed in the header (109 entries) and then in a
// chain of DIFAT sectors. The directory is a chain of 128-byte entries: entry
// 0 is the root storage, and each storage holds its elements as a red-black
// tree of entries (left and right siblings, ordered by name length and then
// upper-cased name). A stream of 4096 bytes or more is a chain of sectors; a
// shorter stream is a chain of 64-byte mini sectors inside the mini stream
// (the root entry's own stream), chained by the mini FAT.
//
// Reading checks every sector number against the file, every chain for
// sectors it shares with another (which also ends loops), every stream length
// against its chain, and every directory link for entries reached twice.
// Writing lays out, in order: the FAT, the DIFAT (only for files of more than
// 109 FAT sectors), the directory, the mini FAT, the mini stream, and the
// large streams, each contiguous.

namespace keld::platform {

namespace {

// Sector numbers from here up are reserved for the marks below, so a real sector number has to
// stay under it; serialize refuses any file that would reach it.
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
// Stream sizes under this live in the mini stream and the others in sectors of their own: 4095
// bytes take 64 mini sectors, 4096 bytes take 8 whole sectors of 512. Reader and writer have to
// use the same limit, since the directory entry does not say which table its start refers to.
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr std::size_t kDirEntrySize = 128;
// In UTF-16 units. A directory entry has 64 bytes for the name, which is 32 units including the
// closing zero.
constexpr std::size_t kMaxNameUnits = 31;
// Bounds the depth of storages accepted from a file. The root has depth 0, so a storage at depth
// 256 is still read and one at 257 is refused.
constexpr int kMaxNesting = 256;
constexpr std::uint64_t kMaxStreamSize = 0xFFFFFFFFu; // the size field of version 3
// The largest compound file opened: it is read whole into memory. The
// documents of this system (a case with its decks and outputs) stay far
// below; a gigabyte is the margin.
constexpr std::size_t kMaxCompoundFileBytes = std::size_t{1} << 30;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

enum : std::uint8_t { kTypeUnused = 0, kTypeStorage = 1, kTypeStream = 2, kTypeRoot = 5 };
enum : std::uint8_t { kRed = 0, kBlack = 1 };

// ---------------------------------------------------------------------------
// Names.

char16_t upperUnit(char16_t c) {
  // ASCII, Latin-1, Greek and Cyrillic letters are mapped; a unit outside the ranges below is
  // returned as it is and so compares by its exact code. compareNames uses the result for order
  // and for equality alike, so adding a range could make two names of an existing file equal,
  // which buildTree then rejects.
  if (c >= u'a' && c <= u'z')
    return static_cast<char16_t>(c - 32);
  if (c < 0xE0)
    return c;
  // These letters lie 32 above their capitals. 0xF7 sits among them but is the division sign, so
  // it is kept.
  if (c <= 0xFE)
    return c == 0xF7 ? c : static_cast<char16_t>(c - 32);
  // The capital of this letter lies outside Latin-1, so it needs a case of its own.
  if (c == 0xFF)
    return 0x178;
  // 0x3C2 is the final sigma: 32 below it, at 0x3A2, there is no letter, so it stays unchanged.
  if ((c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
    return static_cast<char16_t>(c - 32);
  // This Cyrillic block has its capitals 80 lower: 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F)
    return static_cast<char16_t>(c - 80);
  return c;
}

// The format's order of names: shorter first, then by upper-cased units.
int compareNames(const std::u16string& a, const std::u16string& b) {
  // Length decides before spelling, so "Z" comes before "aa". A result of 0 means the same name
  // but for case, which is what find() and the duplicate check take as equal.
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = upperUnit(a[i]);
    const char16_t y = upperUnit(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The file in memory.

struct Node {
  std::u16string name;
  bool isStorage = false;
  Guid clsid{};
  std::uint32_t stateBits = 0;
  std::uint64_t created = 0;
  std::uint64_t modified = 0;
  // Kept sorted by compareNames at all times: find() searches it by halves, and serialize builds
  // the sibling tree from it without sorting again.
  std::vector<std::shared_ptr<Node>> children; // in the format's order of names
  // The whole contents of a stream; stays empty for a storage.
  std::string data;
  // Set when the element is destroyed or replaced, and never cleared. Open handles keep the node
  // alive through their own pointer and look at this flag to know that it has left the tree.
  bool removed = false;
};

// Frees a tree without recursing as deep as it is nested.
void dismantle(std::shared_ptr<Node> top) {
  if (!top)
    return;
  // Children move into this list before their parent is released, so a node destroyed here has an
  // empty child list and its destructor goes no deeper. Stack use therefore does not grow with
  // nesting.
  std::vector<std::shared_ptr<Node>> pending{std::move(top)};
  while (!pending.empty()) {
    std::shared_ptr<Node> n = std::move(pending.back());
    pending.pop_back();
    for (auto& c : n->children)
      pending.push_back(std::move(c));
    n->children.clear();
  }
}

// One open compound file, shared by the root storage and the handles opened below it. It lives
// until the last of them is gone, so a stream stays usable after its storage was released.
struct Document {
  std::string path; // empty for a file held in memory only
  // Fixed when the file is opened or created, and checked by saveDocument. It stays false for an
  // image held in memory, which therefore cannot be committed.
  bool writable = false;
  std::shared_ptr<Node> root;
  ~Document() { dismantle(std::move(root)); }
};

// Marks the whole subtree, not just its top, because a handle may be open on an element far below
// the one destroyed. Uses a list in place of recursion for the same reason as dismantle.
void markRemoved(Node& top) {
  std::vector<Node*> pending{&top};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    n->removed = true;
    for (const auto& c : n->children)
      pending.push_back(c.get());
  }
}

std::uint16_t get16(const char* p) {
  // The casts to unsigned char matter: where char is signed, a byte such as 0xFE would be extended
  // with ones and spoil the upper half. Bytes are put together one by one, so neither alignment
  // nor the byte order of the machine plays a part.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}
std::uint32_t get32(const char* p) {
  return std::uint32_t{get16(p)} | (std::uint32_t{get16(p + 2)} << 16);
}
std::uint64_t get64(const char* p) {
  return std::uint64_t{get32(p)} | (std::uint64_t{get32(p + 4)} << 32);
}
void put16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
void put32(char* p, std::uint32_t v) {
  put16(p, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}
void put64(char* p, std::uint64_t v) {
  put32(p, static_cast<std::uint32_t>(v & 0xFFFFFFFF));
  put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// ---------------------------------------------------------------------------
// Reading.

struct RawEntry {
  // A directory entry as found in the file. Its links, start and size are still unchecked here;
  // buildTree and readStreamData test them before use.
  std::u16string name;
  std::uint8_t type = kTypeUnused;
  std::uint32_t left = kNoStream;
  std::uint32_t right = kNoStream;
  std::uint32_t child = kNoStream;
  Guid clsid{};
  std::uint32_t stateBits = 0;
  std::uint64_t created = 0;
  std::uint64_t modified = 0;
  std::uint32_t start = kEndOfChain;
  std::uint64_t size = 0;
};

// Reads one image, in steps that depend on each other: the header gives the sector size, the FAT
// is needed to follow chains, the directory holds the root entry that locates the mini stream, and
// the tree needs all of these to fetch stream contents. The image is kept by reference and padded
// in place, so it must outlive the parser and its bytes no longer equal the file's once parse has
// run.
class Parser {
public:
  explicit Parser(std::string& image) : f_(image) {}

  HResult parse(std::shared_ptr<Node>& root) {
    if (const HResult hr = readHeader(); failed(hr))
      return hr;
    if (const HResult hr = readFat(); failed(hr))
      return hr;
    if (const HResult hr = readDirectory(); failed(hr))
      return hr;
    if (const HResult hr = readMiniStream(); failed(hr))
      return hr;
    return buildTree(root);
  }

  // Filled when a check in the parser fails; an exception such as std::bad_alloc leaves it unset,
  // so parseImage reports that case in its own words.
  const std::string& why() const { return why_; }

private:
  // For bytes that are no compound file of a known version, as opposed to corrupt(), which is for
  // one that is recognised but breaks the rules. The caller sees the difference in the code.
  HResult notCompound(std::string what) {
    why_ = std::move(what);
    return STG_E_INVALIDHEADER;
  }
  HResult corrupt(std::string what) {
    why_ = std::move(what);
    return STG_E_DOCFILECORRUPT;
  }

  const char* sector(std::uint32_t id) const {
    // The header takes the place of one whole sector, hence the 1 added: with 512-byte sectors,
    // sector 0 starts at byte 512. The number is not checked here, so callers pass it through
    // mark() first.
    return f_.data() + (std::size_t{id} + 1) * sectorSize_;
  }

  // Whether the first `bytes` of the sector lie inside the file (the last
  // sector may be cut short after what is used of it).
  HResult within(std::uint32_t id, std::uint64_t bytes, const char* what) {
    // Compares with the length before padding, so zeros added by readHeader do not count as
    // contents. The sum is made in 64 bits, where a 32-bit sector number cannot overflow it.
    if ((std::uint64_t{id} + 1) * sectorSize_ + bytes > fileSize_)
      return corrupt(std::string(what) + " is cut short by the end of the file");
    return S_OK;
  }

  // Claims a sector for one owner. FAT and DIFAT sectors are claimed as well as chains, so a
  // stream cannot run through the tables. A chain that loops comes back to a sector it has claimed
  // itself and fails here, which is why the loops that follow links need no counter.
  HResult mark(std::uint32_t id) {
    if (id >= sectorCount_)
      return corrupt("a sector number lies beyond the end of the file");
    if (used_[id])
      return corrupt("a sector belongs to two chains");
    used_[id] = true;
    return S_OK;
  }

  // The sectors of a chain: all of it (limit 0) or its first `limit` sectors.
  HResult chain(std::uint32_t start, std::uint64_t limit, std::vector<std::uint32_t>& out,
                const char* what) {
    out.clear();
    std::uint32_t id = start;
    // With a limit the walk stops as soon as enough sectors are found and does not look at what
    // follows, so a chain longer than its stream is accepted. With limit 0 it has to arrive at the
    // end mark.
    while (limit == 0 || out.size() < limit) {
      if (id == kEndOfChain) {
        if (limit == 0)
          return S_OK;
        return corrupt(std::string(what) + " is shorter than its length");
      }
      // The FAT may have fewer or more entries than the file has sectors, so both bounds are
      // tested before the number is used as an index. The free mark and the other special values
      // are caught here too, being far above either bound.
      if (id >= fat_.size() || id >= sectorCount_)
        return corrupt(std::string(what) + " leaves the file allocation table");
      if (const HResult hr = mark(id); failed(hr))
        return hr;
      out.push_back(id);
      id = fat_[id];
    }
    return S_OK;
  }

  // Whether the sectors of a stream of `size` bytes hold those bytes inside the file.
  HResult checkEnds(const std::vector<std::uint32_t>& ids, std::uint64_t size, const char* what) {
    for (std::size_t k = 0; k < ids.size(); ++k) {
      // The last sector may be partly used: 1000 bytes in sectors of 512 need 512 bytes of the
      // first and 488 of the second. The subtraction cannot go below zero, since callers ask
      // chain() for just as many sectors as the size needs.
      const std::uint64_t used = std::min<std::uint64_t>(sectorSize_, size - k * sectorSize_);
      if (const HResult hr = within(ids[k], used, what); failed(hr))
        return hr;
    }
    return S_OK;
  }

  HResult readHeader() {
    if (f_.size() < 512)
      return notCompound("the file is shorter than a compound-file header");
    if (std::memcmp(f_.data(), kSignature, sizeof kSignature) != 0)
      return notCompound("the file has no compound-file signature");
    const char* h = f_.data();
    if (get16(h + 0x1C) != 0xFFFE)
      return notCompound("the byte-order mark is not little-endian");
    const std::uint16_t major = get16(h + 0x1A);
    const std::uint16_t shift = get16(h + 0x1E);
    // Version and sector size have to agree: shift 9 gives 512 bytes for version 3, shift 12 gives
    // 4096 for version 4.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
      return notCompound("unknown version or sector size");
    version4_ = major == 4;
    sectorSize_ = std::uint32_t{1} << shift;
    if (get16(h + 0x20) != 6)
      return corrupt("the mini sector size is not 64 bytes");
    if (get32(h + 0x38) != kMiniCutoff)
      return corrupt("the mini stream cutoff is not 4096");
    // The check for 512 bytes above covers the fields just read; in version 4 the header fills a
    // sector of 4096, and the count of sectors below relies on that one being complete.
    if (f_.size() < sectorSize_)
      return corrupt("the header sector is cut short");
    // Has to be taken before the padding below, because within() needs the true length. For 1100
    // bytes in sectors of 512, `whole` is 3, the image grows to 1536 bytes and sectorCount_ is 2,
    // without the header; the last sector then has 76 real bytes.
    fileSize_ = f_.size();
    // A last sector cut short reads as if padded with zeros.
    const std::size_t whole = (f_.size() + sectorSize_ - 1) / sectorSize_;
    if (whole - 1 > kMaxRegSect)
      return corrupt("the file has more sectors than the format can number");
    f_.resize(whole * sectorSize_, '\0');
    sectorCount_ = static_cast<std::uint32_t>(whole - 1);
    used_.assign(sectorCount_, false);
    return S_OK;
  }

  HResult readFat() {
    const char* h = f_.data();
    const std::uint32_t fatCount = get32(h + 0x2C);
    // Also bounds the memory reserved for fat_ below, which would otherwise follow a count taken
    // straight from the file.
    if (fatCount > sectorCount_)
      return corrupt("more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatSectors;
    for (std::uint32_t i = 0; i < fatCount && i < 109; ++i)
      fatSectors.push_back(get32(h + 0x4C + 4 * std::size_t{i}));
    // The last number in a DIFAT sector links to the next DIFAT sector, so 127 of 128 slots list
    // FAT sectors when a sector has 512 bytes.
    const std::uint32_t perDifat = sectorSize_ / 4 - 1;
    std::uint32_t difat = get32(h + 0x44);
    // Skipped when the header's 109 slots list them all. Each round claims a new sector through
    // mark(), so a DIFAT that loops ends with an error.
    while (fatSectors.size() < fatCount) {
      if (difat == kEndOfChain || difat == kFreeSect)
        return corrupt("the DIFAT ends before it lists every FAT sector");
      if (const HResult hr = mark(difat); failed(hr))
        return hr;
      if (const HResult hr = within(difat, sectorSize_, "the DIFAT"); failed(hr))
        return hr;
      const char* s = sector(difat);
      for (std::uint32_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(get32(s + 4 * std::size_t{i}));
      difat = get32(s + 4 * std::size_t{perDifat});
    }
    const std::uint32_t perFat = sectorSize_ / 4;
    fat_.reserve(std::size_t{fatCount} * perFat);
    // The order of this list gives the entries their meaning: the k-th FAT sector describes
    // sectors from k * perFat on, so the sectors have to be appended as listed.
    for (const std::uint32_t id : fatSectors) {
      if (const HResult hr = mark(id); failed(hr))
        return hr;
      if (const HResult hr = within(id, sectorSize_, "the FAT"); failed(hr))
        return hr;
      const char* s = sector(id);
      for (std::uint32_t i = 0; i < perFat; ++i)
        fat_.push_back(get32(s + 4 * std::size_t{i}));
    }
    return S_OK;
  }

  HResult readDirectory() {
    std::vector<std::uint32_t> ids;
    if (const HResult hr = chain(get32(f_.data() + 0x30), 0, ids, "the directory"); failed(hr))
      return hr;
    if (ids.empty())
      return corrupt("the file has no directory");
    // 4 entries for 512-byte sectors and 32 for 4096. An entry's index in dir_ is the number by
    // which directory links refer to it, so unused entries are kept as well.
    const std::size_t perSector = sectorSize_ / kDirEntrySize;
    dir_.reserve(ids.size() * perSector);
    for (const std::uint32_t id : ids) {
      if (const HResult hr = within(id, sectorSize_, "the directory"); failed(hr))
        return hr;
      for (std::size_t k = 0; k < perSector; ++k) {
        const char* e = sector(id) + k * kDirEntrySize;
        RawEntry r;
        r.type = static_cast<std::uint8_t>(e[66]);
        // The name of an unused or unknown entry is not looked at, so leftovers in it do not make
        // the file unreadable. buildTree rejects such an entry if a link leads to it.
        if (r.type == kTypeStorage || r.type == kTypeStream || r.type == kTypeRoot) {
          const std::uint16_t nameBytes = get16(e + 64);
          if (nameBytes > 64 || nameBytes % 2 != 0)
            return corrupt("a directory entry has an invalid name length");
          // The length counts bytes including the closing zero, so the last unit is left out: 22
          // bytes give 10 characters. A length of 0 or 2 gives an empty name, and a zero unit
          // inside ends the name early.
          for (std::size_t u = 0; u + 1 < nameBytes / 2u; ++u) {
            const char16_t c = get16(e + 2 * u);
            if (c == 0)
              break;
            r.name += c;
          }
        }
        r.left = get32(e + 68);
        r.right = get32(e + 72);
        r.child = get32(e + 76);
        r.clsid = Guid::fromBytes(reinterpret_cast<const std::uint8_t*>(e + 80));
        r.stateBits = get32(e + 96);
        r.created = get64(e + 100);
        r.modified = get64(e + 108);
        r.start = get32(e + 116);
        // Version 3 files may hold anything in the upper half of the size.
        r.size = version4_ ? get64(e + 120) : get32(e + 120);
        dir_.push_back(std::move(r));
      }
    }
    if (dir_[0].type != kTypeRoot)
      return corrupt("the first directory entry is not the root");
    return S_OK;
  }

  HResult readMiniStream() {
    std::vector<std::uint32_t> ids;
    if (const HResult hr = chain(get32(f_.data() + 0x3C), 0, ids, "the mini FAT"); failed(hr))
      return hr;
    for (const std::uint32_t id : ids) {
      if (const HResult hr = within(id, sectorSize_, "the mini FAT"); failed(hr))
        return hr;
      for (std::uint32_t i = 0; i < sectorSize_ / 4; ++i)
        miniFat_.push_back(get32(sector(id) + 4 * std::size_t{i}));
    }

    const RawEntry& root = dir_[0];
    // Bounds the number of sectors asked for before any work is done on a size that comes from the
    // file.
    if (root.size > f_.size())
      return corrupt("the mini stream is longer than the file");
    if (root.size > 0) {
      const std::uint64_t need = (root.size + sectorSize_ - 1) / sectorSize_;
      if (const HResult hr = chain(root.start, need, ids, "the mini stream"); failed(hr))
        return hr;
      if (const HResult hr = checkEnds(ids, root.size, "the mini stream"); failed(hr))
        return hr;
      miniStream_.reserve(ids.size() * sectorSize_);
      for (const std::uint32_t id : ids)
        miniStream_.append(sector(id), sectorSize_);
      miniStream_.resize(static_cast<std::size_t>(root.size));
    }
    // Rounded up to whole mini sectors, so that readStreamData can copy 64 bytes at a time without
    // passing the end: 100 bytes become 128, which is 2 mini sectors. miniUsed_ has a flag for
    // each of them and so serves as the bound on mini sector numbers.
    miniStream_.resize(
        (miniStream_.size() + kMiniSectorSize - 1) / kMiniSectorSize * kMiniSectorSize, '\0');
    miniUsed_.assign(miniStream_.size() / kMiniSectorSize, false);
    return S_OK;
  }

  HResult readStreamData(const RawEntry& e, std::string& out) {
    // An empty stream has no chain, and whatever its start field holds is ignored.
    if (e.size == 0)
      return S_OK;
    if (e.size < kMiniCutoff) {
      const std::uint64_t need = (e.size + kMiniSectorSize - 1) / kMiniSectorSize;
      out.reserve(static_cast<std::size_t>(need * kMiniSectorSize));
      std::uint32_t id = e.start;
      for (std::uint64_t k = 0; k < need; ++k) {
        // An end mark met too early fails this test as well, since it is larger than either table,
        // so a chain shorter than the stream's size is an error. The link after the last needed
        // mini sector is not examined.
        if (id >= miniFat_.size() || id >= miniUsed_.size())
          return corrupt("a short stream leaves the mini stream");
        if (miniUsed_[id])
          return corrupt("a mini sector belongs to two streams");
        // Plays the part of mark() for the mini stream: it finds sharing between streams and ends
        // loops.
        miniUsed_[id] = true;
        out.append(miniStream_.data() + std::size_t{id} * kMiniSectorSize, kMiniSectorSize);
        id = miniFat_[id];
      }
    } else {
      if (e.size > f_.size())
        return corrupt("a stream is longer than the file");
      std::vector<std::uint32_t> ids;
      const std::uint64_t need = (e.size + sectorSize_ - 1) / sectorSize_;
      if (const HResult hr = chain(e.start, need, ids, "a stream"); failed(hr))
        return hr;
      if (const HResult hr = checkEnds(ids, e.size, "a stream"); failed(hr))
        return hr;
      out.reserve(ids.size() * sectorSize_);
      for (const std::uint32_t id : ids)
        out.append(sector(id), sectorSize_);
    }
    // Both branches append whole units, so the bytes after the stream's end are cut off here.
    out.resize(static_cast<std::size_t>(e.size));
    return S_OK;
  }

  HResult buildTree(std::shared_ptr<Node>& rootOut) {
    auto root = std::make_shared<Node>();
    root->isStorage = true;
    root->name = dir_[0].name;
    root->clsid = dir_[0].clsid;
    root->stateBits = dir_[0].stateBits;
    root->created = dir_[0].created;
    root->modified = dir_[0].modified;

    // One flag per directory entry over the whole file, not per storage, so an entry cannot be
    // hung into two storages or lead back to one above it. The root counts as visited from the
    // start, so no link may name it.
    std::vector<bool> visited(dir_.size(), false);
    visited[0] = true;
    struct Pending {
      // Stays valid while the tree grows: the node is owned by a shared pointer in its parent's
      // list, and growing or sorting that list moves the pointers, not the nodes.
      Node* storage;
      std::uint32_t child;
      int depth;
    };
    std::vector<Pending> storages{{root.get(), dir_[0].child, 0}};
    std::vector<std::uint32_t> siblings;
    while (!storages.empty()) {
      const Pending p = storages.back();
      storages.pop_back();
      if (p.depth > kMaxNesting)
        return corrupt("storages are nested too deeply");
      // Collects one storage's elements by following left and right links from its child entry, in
      // whatever order they come. Colours and the order of the tree are not checked, because the
      // list is sorted afterwards; a file with a badly ordered tree is still read.
      siblings.assign(1, p.child);
      while (!siblings.empty()) {
        const std::uint32_t id = siblings.back();
        siblings.pop_back();
        if (id == kNoStream)
          continue;
        if (id >= dir_.size())
          return corrupt("a directory link points past the directory");
        if (visited[id])
          return corrupt("a directory entry is reached twice");
        visited[id] = true;
        const RawEntry& e = dir_[id];
        if (e.type != kTypeStorage && e.type != kTypeStream)
          return corrupt("a directory link points to an entry that is no element");
        if (e.name.empty())
          return corrupt("an element has no name");
        auto node = std::make_shared<Node>();
        node->name = e.name;
        node->isStorage = e.type == kTypeStorage;
        node->clsid = e.clsid;
        node->stateBits = e.stateBits;
        node->created = e.created;
        node->modified = e.modified;
        if (node->isStorage) {
          // Storages are queued and their contents read in a later round, while stream data is
          // loaded at once. Depth is tested when a storage is taken from the queue.
          storages.push_back({node.get(), e.child, p.depth + 1});
        } else if (const HResult hr = readStreamData(e, node->data); failed(hr)) {
          return hr;
        }
        p.storage->children.push_back(std::move(node));
        siblings.push_back(e.left);
        siblings.push_back(e.right);
      }
      auto& kids = p.storage->children;
      // Sorting puts names that differ by case alone side by side, so comparing neighbours finds
      // every duplicate. They have to be refused because find() could reach just one of the two.
      std::sort(kids.begin(), kids.end(),
                [](const auto& a, const auto& b) { return compareNames(a->name, b->name) < 0; });
      for (std::size_t k = 1; k < kids.size(); ++k)
        if (compareNames(kids[k - 1]->name, kids[k]->name) == 0)
          return corrupt("a storage holds two elements named \"" + utf16ToUtf8(kids[k]->name) +
                         "\"");
    }
    rootOut = std::move(root);
    return S_OK;
  }

  std::string& f_;
  bool version4_ = false;
  std::uint64_t fileSize_ = 0;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t sectorCount_ = 0;
  std::vector<bool> used_;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::string miniStream_;
  std::vector<bool> miniUsed_;
  std::vector<RawEntry> dir_;
  std::string why_;
};

// ---------------------------------------------------------------------------
// Writing (version 3).

struct OutEntry {
  // Borrowed from the tree being written, which must stay unchanged while serialize runs.
  const Node* node = nullptr;
  std::uint8_t type = kTypeUnused;
  std::uint8_t color = kBlack;
  std::uint32_t left = kNoStream;
  std::uint32_t right = kNoStream;
  std::uint32_t child = kNoStream;
  // A mini sector number for streams under the cutoff and a sector number for longer ones; in the
  // root's entry, the first sector of the mini stream.
  std::uint32_t start = kEndOfChain;
  std::uint64_t size = 0;
};

// Links entries [lo, hi) into a balanced tree and returns its root. The tree
// is a valid red-black tree: every level is black except the deepest one when
// it is not full, which is red.
std::uint32_t linkBalanced(std::vector<OutEntry>& entries, std::uint32_t lo, std::uint32_t hi,
                           int depth, int redDepth) {
  // The two halves differ in size by at most one, so all levels but the deepest are full. For 4
  // entries, index 2 is the root, 1 and 3 are its children, and 0 alone lies at depth 2 and is
  // red. Name order is kept because the entries of the range are already sorted.
  if (lo >= hi)
    return kNoStream;
  const std::uint32_t mid = lo + (hi - lo) / 2;
  entries[mid].color = depth == redDepth ? kRed : kBlack;
  entries[mid].left = linkBalanced(entries, lo, mid, depth + 1, redDepth);
  entries[mid].right = linkBalanced(entries, mid + 1, hi, depth + 1, redDepth);
  return mid;
}

// Builds the whole image from the tree in two passes: first it decides the place of everything,
// then it fills the bytes. `why` is set for the limits that need explaining and otherwise left
// alone. The image is replaced only once the layout is known to fit.
HResult serialize(const Node& root, std::string& image, std::string& why) {
  // The directory: the root, then each storage's elements in name order.
  std::vector<OutEntry> entries(1);
  entries[0].node = &root;
  entries[0].type = kTypeRoot;
  std::vector<std::uint32_t> storages{0};
  // The list grows while it is walked, so an index is used and not an iterator. The children of a
  // storage are appended together, which gives linkBalanced the unbroken range [base, base + n).
  for (std::size_t s = 0; s < storages.size(); ++s) {
    const std::uint32_t parent = storages[s];
    // Refers to the node in the tree and not to the entry, so it stays valid when push_back below
    // moves the entries.
    const Node& node = *entries[parent].node;
    const auto base = static_cast<std::uint32_t>(entries.size());
    const auto n = static_cast<std::uint32_t>(node.children.size());
    if (std::uint64_t{base} + n >= kMaxRegSect)
      return STG_E_MEDIUMFULL;
    for (const auto& c : node.children) {
      OutEntry e;
      e.node = c.get();
      e.type = c->isStorage ? kTypeStorage : kTypeStream;
      if (c->isStorage) {
        storages.push_back(static_cast<std::uint32_t>(entries.size()));
      } else {
        if (c->data.size() > kMaxStreamSize) {
          why = "a stream is longer than the format allows";
          return STG_E_MEDIUMFULL;
        }
        e.size = c->data.size();
      }
      entries.push_back(e);
    }
    int height = 0;
    // Finds the fewest levels that hold n entries. With n = 4 the height is 3 and, as 7 places are
    // not filled, depth 2 is red; with n = 3 or n = 0 the levels are full and -1 makes nothing
    // red.
    while ((std::uint64_t{1} << height) - 1 < n)
      ++height;
    const int redDepth = ((std::uint64_t{1} << height) - 1 == n) ? -1 : height - 1;
    entries[parent].child = linkBalanced(entries, base, base + n, 0, redDepth);
  }

  // Short streams into the mini stream.
  std::vector<std::uint32_t> miniFat;
  std::uint64_t miniBytes = 0;
  for (OutEntry& e : entries) {
    if (e.type != kTypeStream || e.size == 0 || e.size >= kMiniCutoff)
      continue;
    const auto count = static_cast<std::uint32_t>((e.size + kMiniSectorSize - 1) / kMiniSectorSize);
    // The stream starts at the next free mini sector and its links simply count up. If 5 are
    // taken, a stream of 100 bytes gets 5 and 6, with links 6 and end of chain.
    e.start = static_cast<std::uint32_t>(miniFat.size());
    for (std::uint32_t k = 0; k < count; ++k)
      miniFat.push_back(k + 1 < count ? e.start + k + 1 : kEndOfChain);
    miniBytes += std::uint64_t{count} * kMiniSectorSize;
  }

  constexpr std::uint64_t kSector = 512;
  // Rounds up to whole sectors; 0 bytes need none.
  auto sectorsFor = [](std::uint64_t bytes) { return (bytes + kSector - 1) / kSector; };
  const std::uint64_t dirSectors = sectorsFor(entries.size() * kDirEntrySize);
  const std::uint64_t miniFatSectors = sectorsFor(miniFat.size() * 4);
  const std::uint64_t miniStreamSectors = sectorsFor(miniBytes);
  std::uint64_t bigSectors = 0;
  for (const OutEntry& e : entries)
    if (e.type == kTypeStream && e.size >= kMiniCutoff)
      bigSectors += sectorsFor(e.size);
  const std::uint64_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;
  std::uint64_t fatSectors = 0;
  std::uint64_t difatSectors = 0;
  // The FAT also has to describe its own sectors and those of the DIFAT, so the counts are raised
  // until they no longer change. With 128 data sectors the first round gives 1 FAT sector, but 129
  // sectors need 2, and 130 still fit into 2. The counts never shrink from round to round, so it
  // settles.
  for (;;) {
    const std::uint64_t total = dataSectors + fatSectors + difatSectors;
    const std::uint64_t needFat = (total + 127) / 128;
    // The header lists 109 FAT sectors and a DIFAT sector 127 more: 110 to 236 FAT sectors need
    // one DIFAT sector, 237 need two.
    const std::uint64_t needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
    if (needFat == fatSectors && needDifat == difatSectors)
      break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const std::uint64_t total = dataSectors + fatSectors + difatSectors;
  if (total >= kMaxRegSect) {
    why = "the file would have more sectors than the format can number";
    return STG_E_MEDIUMFULL;
  }

  std::vector<std::uint32_t> fat(fatSectors * 128, kFreeSect);
  std::uint32_t next = 0;
  // Takes the next `count` sectors as one contiguous chain and returns the first, or the end mark
  // for an empty one. Calls advance `next`, so their order is the layout of the file. Together
  // with the FAT and DIFAT they use exactly the `total` computed above, which keeps the index
  // inside `fat`.
  auto place = [&](std::uint64_t count) {
    if (count == 0)
      return kEndOfChain;
    const std::uint32_t first = next;
    for (std::uint64_t k = 0; k < count; ++k, ++next)
      fat[next] = k + 1 < count ? next + 1 : kEndOfChain;
    return first;
  };
  const std::uint32_t firstFat = next;
  for (std::uint64_t k = 0; k < fatSectors; ++k)
    fat[next++] = kFatSect;
  const std::uint32_t firstDifat = difatSectors > 0 ? next : kEndOfChain;
  for (std::uint64_t k = 0; k < difatSectors; ++k)
    fat[next++] = kDifSect;
  const std::uint32_t firstDir = place(dirSectors);
  const std::uint32_t firstMiniFat = place(miniFatSectors);
  // The root's entry carries the mini stream. Both fields have to be set before the directory is
  // written and before short streams are copied, as that copy works from this start.
  entries[0].start = place(miniStreamSectors);
  entries[0].size = miniBytes;
  for (OutEntry& e : entries)
    if (e.type == kTypeStream && e.size >= kMiniCutoff)
      e.start = place(sectorsFor(e.size));

  try {
    // The zeros are relied on below: header fields, name endings, padding and directory fields
    // that are not written keep the value 0.
    image.assign(static_cast<std::size_t>((total + 1) * kSector), '\0');
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  auto at = [&](std::uint32_t id) { return image.data() + (std::size_t{id} + 1) * kSector; };

  char* h = image.data();
  std::memcpy(h, kSignature, sizeof kSignature);
  put16(h + 0x18, 0x003E);
  put16(h + 0x1A, 3);
  put16(h + 0x1C, 0xFFFE);
  put16(h + 0x1E, 9);
  put16(h + 0x20, 6);
  put32(h + 0x2C, static_cast<std::uint32_t>(fatSectors));
  put32(h + 0x30, firstDir);
  put32(h + 0x38, kMiniCutoff);
  put32(h + 0x3C, firstMiniFat);
  put32(h + 0x40, static_cast<std::uint32_t>(miniFatSectors));
  put32(h + 0x44, firstDifat);
  put32(h + 0x48, static_cast<std::uint32_t>(difatSectors));
  // FAT sectors are contiguous, so the list is a run of numbers; slots without a FAT sector get
  // the free mark, as 0 would name a real sector.
  for (std::uint32_t i = 0; i < 109; ++i)
    put32(h + 0x4C + 4 * std::size_t{i}, i < fatSectors ? firstFat + i : kFreeSect);
  for (std::uint64_t d = 0; d < difatSectors; ++d) {
    char* s = at(static_cast<std::uint32_t>(firstDifat + d));
    for (std::uint32_t i = 0; i < 127; ++i) {
      // Continues the numbering where the header's list stopped: the first slot of the second
      // DIFAT sector (d = 1) holds FAT sector 236.
      const std::uint64_t k = 109 + d * 127 + i;
      put32(s + 4 * std::size_t{i},
            k < fatSectors ? static_cast<std::uint32_t>(firstFat + k) : kFreeSect);
    }
    put32(s + std::size_t{4} * 127,
          d + 1 < difatSectors ? static_cast<std::uint32_t>(firstDifat + d + 1) : kEndOfChain);
  }
  // 128 entries fill one FAT sector. The vector was made a multiple of that size, so the unused
  // tail goes out as free marks.
  for (std::size_t i = 0; i < fat.size(); ++i)
    put32(at(static_cast<std::uint32_t>(firstFat + i / 128)) + 4 * (i % 128), fat[i]);

  for (std::size_t k = 0; k < dirSectors * 4; ++k) {
    char* e = at(static_cast<std::uint32_t>(firstDir + k / 4)) + (k % 4) * kDirEntrySize;
    // Fills up the last directory sector. The links have to be set explicitly, since a zero there
    // would point to entry 0, the root.
    if (k >= entries.size()) {
      put32(e + 68, kNoStream);
      put32(e + 72, kNoStream);
      put32(e + 76, kNoStream);
      continue;
    }
    const OutEntry& o = entries[k];
    // The root gets its fixed name whatever the node holds; a newly created document leaves it
    // empty.
    const std::u16string name = k == 0 ? std::u16string(u"Root Entry") : o.node->name;
    for (std::size_t u = 0; u < name.size() && u < kMaxNameUnits; ++u)
      put16(e + 2 * u, name[u]);
    // Counts bytes with the closing zero: "Root Entry" has 10 units and gives 22.
    put16(e + 64, static_cast<std::uint16_t>((std::min(name.size(), kMaxNameUnits) + 1) * 2));
    e[66] = static_cast<char>(o.type);
    e[67] = static_cast<char>(o.color);
    put32(e + 68, o.left);
    put32(e + 72, o.right);
    put32(e + 76, o.child);
    if (o.type != kTypeStream)
      o.node->clsid.toBytes(reinterpret_cast<std::uint8_t*>(e + 80));
    put32(e + 96, o.node->stateBits);
    // Times are written for storages below the root; for the root and for streams they stay 0.
    if (o.type == kTypeStorage) {
      put64(e + 100, o.node->created);
      put64(e + 108, o.node->modified);
    }
    // A storage has no data of its own, so start and size are 0. The root is of another type and
    // keeps the values of the mini stream.
    put32(e + 116, o.type == kTypeStorage ? 0 : o.start);
    put64(e + 120, o.type == kTypeStorage ? 0 : o.size);
  }

  for (std::size_t i = 0; i < miniFatSectors * 128; ++i)
    put32(at(static_cast<std::uint32_t>(firstMiniFat + i / 128)) + 4 * (i % 128),
          i < miniFat.size() ? miniFat[i] : kFreeSect);

  for (const OutEntry& e : entries) {
    if (e.type != kTypeStream || e.size == 0)
      continue;
    const std::string& data = e.node->data;
    if (e.size < kMiniCutoff) {
      const std::uint64_t offset = std::uint64_t{e.start} * kMiniSectorSize;
      // Copies piece by piece up to each sector edge. A stream of 200 bytes starting at mini
      // sector 7 has offset 448: 64 bytes fill the rest of that sector and 136 go into the next.
      // Adding pos / kSector to the start is right because place() made the mini stream
      // contiguous.
      for (std::size_t done = 0; done < data.size();) {
        const std::uint64_t pos = offset + done;
        const auto sec = static_cast<std::uint32_t>(entries[0].start + pos / kSector);
        const std::size_t room = static_cast<std::size_t>(kSector - pos % kSector);
        const std::size_t n = std::min(room, data.size() - done);
        std::memcpy(at(sec) + pos % kSector, data.data() + done, n);
        done += n;
      }
    } else {
      // One copy is enough, since the chain is contiguous; the rest of the last sector stays zero.
      std::memcpy(at(e.start), data.data(), data.size());
    }
  }
  return S_OK;
}

// ---------------------------------------------------------------------------
// The objects.

HResult checkAccess(std::uint32_t mode) { return (mode & 3) == 3 ? STG_E_INVALIDFLAG : S_OK; }
// The low two bits of the mode hold the access: read, write, or both. The value 3 is none of these
// and is turned away by checkAccess, so it should be called before this is relied on.
bool wantsWrite(std::uint32_t mode) { return (mode & 3) != kStgmRead; }

// Writes the entire tree, whichever handle asked for it, so changes made through other handles are
// saved too. The cost follows the size of the document and not that of the change.
HResult saveDocument(Document& doc) {
  if (!doc.writable || doc.path.empty())
    return reportError(STG_E_ACCESSDENIED, "the compound file is open for reading only", "Storage");
  std::string image;
  std::string why;
  if (const HResult hr = serialize(*doc.root, image, why); failed(hr))
    return reportError(hr, doc.path + ": " + why, "Storage");
  if (const std::optional<std::string> failure =
          writeFileAtomically(doc.path, image, 0644, /*createFolder=*/false))
    return reportError(STG_E_WRITEFAULT, *failure, "Storage");
  return S_OK;
}

// A handle on one stream with a position of its own. Two handles on the same stream share the
// contents, so a write through one is seen by the other, while their positions move independently.
class CfbStream final : public Object, public Stream {
public:
  CfbStream(std::shared_ptr<Document> doc, std::shared_ptr<Node> node, std::uint32_t mode)
      : doc_(std::move(doc)), node_(std::move(node)), mode_(mode) {}

  HResult read(void* buffer, std::size_t count, std::size_t& done) override {
    done = 0;
    if (node_->removed)
      return STG_E_REVERTED;
    if ((mode_ & 3) == kStgmWrite)
      return STG_E_ACCESSDENIED;
    if (count > 0 && buffer == nullptr)
      return STG_E_INVALIDPOINTER;
    const std::string& data = node_->data;
    // At or past the end is no error: the call succeeds with `done` 0. The test also keeps the
    // subtraction below from wrapping.
    if (position_ >= data.size())
      return S_OK;
    // A read near the end is cut short: 4 bytes asked for at position 8 of 10 give 2, and the
    // position becomes 10. Callers have to look at `done` and not just at the result.
    done = static_cast<std::size_t>(std::min<std::uint64_t>(count, data.size() - position_));
    std::memcpy(buffer, data.data() + position_, done);
    position_ += done;
    return S_OK;
  }

  HResult write(const void* bytes, std::size_t count) override {
    if (node_->removed)
      return STG_E_REVERTED;
    if (!wantsWrite(mode_))
      return STG_E_ACCESSDENIED;
    if (count == 0)
      return S_OK;
    if (bytes == nullptr)
      return STG_E_INVALIDPOINTER;
    // Tested in two parts so that neither the sum nor the difference can wrap, since seek allows
    // positions far beyond the largest stream.
    if (position_ > kMaxStreamSize || count > kMaxStreamSize - position_)
      return STG_E_MEDIUMFULL;
    try {
      std::string& data = node_->data;
      const auto end = static_cast<std::size_t>(position_ + count);
      // After a seek past the end, the gap up to the position is filled with zeros. Writing at 10
      // into a stream of 4 bytes makes bytes 4 to 9 zero.
      if (end > data.size())
        data.resize(end, '\0');
      std::memcpy(data.data() + position_, bytes, count);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    // Advanced only after the copy, so a failed write leaves the position where it was.
    position_ += count;
    return S_OK;
  }

  HResult seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override {
    if (node_->removed)
      return STG_E_REVERTED;
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
      base = static_cast<std::int64_t>(position_);
    if (origin == SeekOrigin::End)
      base = static_cast<std::int64_t>(node_->data.size());
    // Tested before adding, because overflow of a signed sum is undefined. The base is not
    // negative here, so a negative offset cannot overflow and needs just the test for a result
    // below 0. Positions past the end are allowed.
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
      return STG_E_INVALIDFUNCTION;
    position_ = static_cast<std::uint64_t>(base + offset);
    if (position != nullptr)
      *position = position_;
    return S_OK;
  }

  HResult setSize(std::uint64_t size) override {
    if (node_->removed)
      return STG_E_REVERTED;
    if (!wantsWrite(mode_))
      return STG_E_ACCESSDENIED;
    if (size > kMaxStreamSize)
      return STG_E_MEDIUMFULL;
    try {
      // Growing adds zeros and shrinking drops the tail. The position is left alone and may then
      // lie past the end, which read and write both handle.
      node_->data.resize(static_cast<std::size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
  }

  std::uint64_t size() override { return node_->data.size(); }

  HResult commit() override {
    if (node_->removed)
      return STG_E_REVERTED;
    // Saves the whole document, not this stream alone.
    return saveDocument(*doc_);
  }

protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<Stream>(this, iid); }

private:
  std::shared_ptr<Document> doc_;
  std::shared_ptr<Node> node_;
  std::uint32_t mode_;
  std::uint64_t position_ = 0;
};

// A handle on one storage. Changes go straight into the shared node tree; the handles it gives out
// hold the same document, and commit on any of them saves everything.
class CfbStorage final : public Object, public Storage {
public:
  CfbStorage(std::shared_ptr<Document> doc, std::shared_ptr<Node> node, std::uint32_t mode)
      : doc_(std::move(doc)), node_(std::move(node)), mode_(mode) {}

  HResult createStream(std::string_view name, std::uint32_t mode, Ref<Stream>& out) override {
    out.reset();
    std::shared_ptr<Node> node;
    if (const HResult hr = createElement(name, mode, false, node); failed(hr))
      return hr;
    return makeObject<CfbStream>(nullptr, nullptr, Stream::kIid, out.out(), doc_, node, mode);
  }

  HResult openStream(std::string_view name, std::uint32_t mode, Ref<Stream>& out) override {
    out.reset();
    std::shared_ptr<Node> node;
    if (const HResult hr = openElement(name, mode, false, node); failed(hr))
      return hr;
    return makeObject<CfbStream>(nullptr, nullptr, Stream::kIid, out.out(), doc_, node, mode);
  }

  HResult createStorage(std::string_view name, std::uint32_t mode, Ref<Storage>& out) override {
    out.reset();
    std::shared_ptr<Node> node;
    if (const HResult hr = createElement(name, mode, true, node); failed(hr))
      return hr;
    return makeObject<CfbStorage>(nullptr, nullptr, Storage::kIid, out.out(), doc_, node, mode);
  }

  HResult openStorage(std::string_view name, std::uint32_t mode, Ref<Storage>& out) override {
    out.reset();
    std::shared_ptr<Node> node;
    if (const HResult hr = openElement(name, mode, true, node); failed(hr))
      return hr;
    return makeObject<CfbStorage>(nullptr, nullptr, Storage::kIid, out.out(), doc_, node, mode);
  }

  HResult elements(std::vector<StorageElement>& out) override {
    out.clear();
    if (node_->removed)
      return STG_E_REVERTED;
    // The list is a copy, so creating or destroying elements afterwards does not disturb a caller
    // who walks it.
    for (const auto& c : node_->children) {
      StorageElement e;
      e.name = utf16ToUtf8(c->name);
      e.type = c->isStorage ? ElementType::Storage : ElementType::Stream;
      e.size = c->isStorage ? 0 : c->data.size();
      e.clsid = c->clsid;
      out.push_back(std::move(e));
    }
    return S_OK;
  }

  HResult destroyElement(std::string_view name) override {
    std::u16string wide;
    // Asks for write access on the caller's behalf, so a handle opened for reading is refused
    // here.
    if (const HResult hr = prepare(name, kStgmReadWrite, wide); failed(hr))
      return hr;
    auto& kids = node_->children;
    const auto it = find(wide);
    if (it == kids.end())
      return STG_E_FILENOTFOUND;
    // Marked before it is taken out of the list, since the list may hold the last pointer to it.
    // Handles open on it or below it fail from now on.
    markRemoved(**it);
    kids.erase(it);
    return S_OK;
  }

  Guid classId() override { return node_->clsid; }

  HResult setClassId(const Guid& clsid) override {
    if (node_->removed)
      return STG_E_REVERTED;
    if (!wantsWrite(mode_))
      return STG_E_ACCESSDENIED;
    node_->clsid = clsid;
    return S_OK;
  }

  HResult commit() override {
    if (node_->removed)
      return STG_E_REVERTED;
    return saveDocument(*doc_);
  }

protected:
  void* findInterface(const Guid& iid) override { return offerInterfaces<Storage>(this, iid); }

private:
  using Children = std::vector<std::shared_ptr<Node>>;

  Children::iterator find(const std::u16string& name) {
    auto& kids = node_->children;
    const auto it =
        std::lower_bound(kids.begin(), kids.end(), name,
                         [](const auto& c, const auto& n) { return compareNames(c->name, n) < 0; });
    // lower_bound gives the first name not smaller than the one sought, which may be another name,
    // so equality is tested as well.
    return (it != kids.end() && compareNames((*it)->name, name) == 0) ? it : kids.end();
  }

  // Checks the storage, the name and the wanted access.
  HResult prepare(std::string_view name, std::uint32_t mode, std::u16string& wide) {
    if (node_->removed)
      return STG_E_REVERTED;
    if (const HResult hr = checkAccess(mode); failed(hr))
      return hr;
    if (!validElementName(name))
      return STG_E_INVALIDNAME;
    // An element cannot be opened with more access than the storage it is opened from.
    if (wantsWrite(mode) && !wantsWrite(mode_))
      return STG_E_ACCESSDENIED;
    // The conversion has a value here because validElementName has already made the same one and
    // required it to succeed.
    wide = *utf8ToUtf16(name);
    return S_OK;
  }

  HResult createElement(std::string_view name, std::uint32_t mode, bool storage,
                        std::shared_ptr<Node>& out) {
    std::u16string wide;
    if (const HResult hr = prepare(name, mode, wide); failed(hr))
      return hr;
    // prepare() compares the mode wanted for the new element, so a request for reading passes it;
    // creating changes this storage and needs write access in any case.
    if (!wantsWrite(mode_))
      return STG_E_ACCESSDENIED;
    auto& kids = node_->children;
    auto it = find(wide);
    if (it != kids.end()) {
      // An existing name is replaced only on request, and then whatever its kind: a storage goes
      // with all that is below it, even if a stream takes its name.
      if ((mode & kStgmCreate) == 0)
        return STG_E_FILEALREADYEXISTS;
      markRemoved(**it);
      kids.erase(it);
    }
    auto node = std::make_shared<Node>();
    node->name = std::move(wide);
    node->isStorage = storage;
    // Searched afresh, because the erase above makes the earlier iterator invalid. Inserting here
    // keeps the list in the order that find() and serialize depend on.
    const auto at =
        std::lower_bound(kids.begin(), kids.end(), node, [](const auto& a, const auto& b) {
          return compareNames(a->name, b->name) < 0;
        });
    kids.insert(at, node);
    out = std::move(node);
    return S_OK;
  }

  HResult openElement(std::string_view name, std::uint32_t mode, bool storage,
                      std::shared_ptr<Node>& out) {
    std::u16string wide;
    if (const HResult hr = prepare(name, mode, wide); failed(hr))
      return hr;
    const auto it = find(wide);
    // An element of the other kind counts as not found.
    if (it == node_->children.end() || (*it)->isStorage != storage)
      return STG_E_FILENOTFOUND;
    out = *it;
    return S_OK;
  }

  std::shared_ptr<Document> doc_;
  std::shared_ptr<Node> node_;
  std::uint32_t mode_;
};

HResult openRoot(std::shared_ptr<Document> doc, std::uint32_t mode, Ref<Storage>& root) {
  // Copied out first, because `doc` is moved from in the next statement.
  std::shared_ptr<Node> node = doc->root;
  return makeObject<CfbStorage>(nullptr, nullptr, Storage::kIid, root.out(), std::move(doc),
                                std::move(node), mode);
}

HResult parseImage(std::string& image, const std::string& label, std::shared_ptr<Node>& root) {
  // The parser pads `image` in place. The nodes hold copies of their data, so the image may be
  // dropped once this returns.
  Parser parser(image);
  HResult hr = S_OK;
  try {
    hr = parser.parse(root);
  } catch (const std::bad_alloc&) {
    return reportError(STG_E_INSUFFICIENTMEMORY, label + ": not enough memory to read it",
                       "Storage");
  }
  if (failed(hr))
    return reportError(hr, label + ": " + parser.why(), "Storage");
  return S_OK;
}

} // namespace

// ---------------------------------------------------------------------------

bool validElementName(std::string_view name) {
  // Any name containing ".." is refused, not just ".." itself, and so are the separators below and
  // text that cannot be converted to UTF-16.
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
    return false;
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '!' || c == '\0')
      return false;
  const std::optional<std::u16string> wide = utf8ToUtf16(name);
  // The limit is in UTF-16 units, not bytes or characters: a character outside the basic plane
  // counts as two.
  return wide && wide->size() <= kMaxNameUnits;
}

HResult createCompoundFile(const std::string& path, std::uint32_t mode, Ref<Storage>& root) {
  root.reset();
  if (const HResult hr = checkAccess(mode); failed(hr))
    return hr;
  // Creating writes the file at once, so a mode for reading makes no sense here.
  if (!wantsWrite(mode))
    return STG_E_INVALIDFLAG;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (mode & kStgmCreate) == 0)
    return reportError(STG_E_FILEALREADYEXISTS, path + " already exists", "Storage");
  const std::string folder = folderOf(path);
  if (!folder.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
    return reportError(STG_E_PATHNOTFOUND, "no folder " + folder, "Storage");
  auto doc = std::make_shared<Document>();
  doc->path = path;
  doc->writable = true;
  doc->root = std::make_shared<Node>();
  doc->root->isStorage = true;
  // Puts an empty compound file on disk before any handle exists, so a path that cannot be written
  // fails now and not at the first commit. With kStgmCreate an existing file is replaced at this
  // point.
  if (const HResult hr = saveDocument(*doc); failed(hr))
    return hr;
  return openRoot(std::move(doc), mode, root);
}

HResult openCompoundFile(const std::string& path, std::uint32_t mode, Ref<Storage>& root) {
  root.reset();
  if (const HResult hr = checkAccess(mode); failed(hr))
    return hr;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return reportError(errno == ENOENT ? STG_E_FILENOTFOUND : STG_E_PATHNOTFOUND, "no file " + path,
                       "Storage");
  // A folder or device is refused before anything is read from it.
  if (!S_ISREG(st.st_mode))
    return reportError(STG_E_FILENOTFOUND, path + " is no file", "Storage");
  // Finds a file that cannot be written at opening time, before the caller has made changes that
  // could not be saved.
  if (wantsWrite(mode) && ::access(path.c_str(), W_OK) != 0)
    return reportError(STG_E_ACCESSDENIED, path + " cannot be written", "Storage");
  std::string error;
  std::optional<std::string> image;
  try {
    image = readWholeFile(path, kMaxCompoundFileBytes, &error);
  } catch (const std::bad_alloc&) {
    return reportError(STG_E_INSUFFICIENTMEMORY, path + ": not enough memory to read it",
                       "Storage");
  }
  if (!image)
    return reportError(STG_E_ACCESSDENIED, error, "Storage");
  auto doc = std::make_shared<Document>();
  doc->path = path;
  doc->writable = wantsWrite(mode);
  if (const HResult hr = parseImage(*image, path, doc->root); failed(hr))
    return hr;
  return openRoot(std::move(doc), mode, root);
}

HResult openCompoundFileImage(std::string image, Ref<Storage>& root) {
  root.reset();
  auto doc = std::make_shared<Document>();
  if (const HResult hr = parseImage(image, "compound file image", doc->root); failed(hr))
    return hr;
  // Opened for reading, with no path and not writable: changes are refused by the handles and a
  // commit by saveDocument.
  return openRoot(std::move(doc), kStgmRead, root);
}

HResult readStreamContents(Stream& stream, std::string& bytes) {
  bytes.clear();
  // Moves the caller's position: after a successful read it stands behind the last byte read.
  if (const HResult hr = stream.seek(0, SeekOrigin::Begin); failed(hr))
    return hr;
  const std::uint64_t size = stream.size();
  if (size > kMaxStreamSize)
    return STG_E_MEDIUMFULL;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  if (const HResult hr = stream.read(bytes.data(), bytes.size(), done); failed(hr))
    return hr;
  // Keeps just what was delivered, should the stream give fewer bytes than its size.
  bytes.resize(done);
  return S_OK;
}

HResult writeStreamContents(Stream& stream, std::string_view bytes) {
  // Emptied first so that no tail of longer old contents remains, then rewound, since setSize does
  // not move the position of a CfbStream. If the write fails, the old contents are already gone
  // from memory. Nothing is saved until a commit.
  if (const HResult hr = stream.setSize(0); failed(hr))
    return hr;
  if (const HResult hr = stream.seek(0, SeekOrigin::Begin); failed(hr))
    return hr;
  return stream.write(bytes.data(), bytes.size());
}

} // namespace keld::platform
