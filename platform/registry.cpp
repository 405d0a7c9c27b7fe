/*
 * Keeps a small registry of named keys and text values in memory and mirrors it in one text file.
 * A reader takes the mutex, lets refresh() reload the file if its stamp has changed, and then
 * walks the tree. An edit also holds a lock file, runs its callback on the tree, and writes the
 * whole tree back if something changed. Whatever goes wrong in loading leaves an empty tree and a
 * text in problem_, which makes edits stop before they write. Key handles hold just a registry, a
 * root and a path, so they look their key up anew on each call.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace keld::platform {

namespace {

// Written as the first line of the store file and required there when loading, compared byte for
// byte. Changing it makes existing files unreadable.
constexpr std::string_view kHeader = "KELD registry 1";
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
// Keys nest at most this deep, which also bounds the recursion over the tree.
constexpr std::size_t kMaxKeyDepth = 512;
// The largest registry file read: the user's registry holds the engine and
// server registrations and the programs' settings, some kilobytes; 64
// megabytes is a wide margin that still keeps a stray file out of memory.
constexpr std::size_t kMaxRegistryFileBytes = 64u * 1024 * 1024;

// The position in this array is the numeric value of the RegistryRoot, since the code casts
// between the two. The order must therefore match that enumeration, and the short names below must
// stay parallel to it. These full names are also the ones written to the file.
constexpr std::array<std::string_view, 5> kRootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                        "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                                        "HKEY_CURRENT_CONFIG"};
constexpr std::array<std::string_view, 5> kRootShortNames = {"HKCR", "HKCU", "HKLM", "HKU", "HKCC"};

// Folds A to Z and nothing else, independent of the locale, so the order of the maps cannot shift
// with the user's settings. Letters outside ASCII stay case-sensitive.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Orders names without regard to ASCII case, so "Clsid" and "CLSID" are one map entry.
// is_transparent lets the maps be searched with a string_view without building a string first. It
// must agree with equalNoCase on what counts as equal.
struct CaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not char is
      // signed.
      const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
      const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
      if (x != y) return x < y;
    }
    // With a common prefix the shorter name comes first: "Key" sorts before "Key1". Equal lengths
    // give false both ways round, which the map takes as the same key.
    return a.size() < b.size();
  }
};

// Key names are written unquoted in a "[...]" line, so control characters, above all a line break,
// would split that line, and a backslash would read as a path separator. A ']' is allowed because
// the loader looks for the closing one at the very end of the line.
bool validKeyName(std::string_view name) {
  if (name.empty() || name.size() > kMaxKeyNameLength) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\') return false;
  }
  return true;
}

// Looser than for keys, because value names are written quoted and escaped. The empty name passes:
// the editor's methods take it to mean the key's default value.
bool validValueName(std::string_view name) {
  return name.size() <= kMaxValueNameLength && name.find('\0') == std::string_view::npos;
}

// Splits a key path at its backslashes; false when a part is not a valid key name.
bool splitPath(std::string_view path, std::vector<std::string_view>& parts) {
  // The parts are views into `path`, so its text must outlive them. An empty path gives no parts
  // and stands for the root itself. "A\B" gives "A" and "B", while "A\" fails, because the part
  // after the last backslash is empty. The 513th part fails too.
  parts.clear();
  if (path.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find('\\', start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!validKeyName(part) || parts.size() == kMaxKeyDepth) return false;
    parts.push_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string quote(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char c : text) {
    // Without the unsigned type, bytes from 0x80 up could be negative and pass for control
    // characters. As it is, they go through unchanged and UTF-8 text stays readable in the file.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (u < 0x20 || u == 0x7F) {
        // Two digits for each byte, as unquote() expects: 0x1B gives 1 and 11, hence "\x1B". A
        // zero byte becomes "\x00" and so survives a save and a load.
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 15];
      } else {
        out += c;
      }
    }
  }
  out += '"';
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool unquote(std::string_view line, std::size_t& pos, std::string& out, std::string& error) {
  out.clear();
  if (pos >= line.size() || line[pos] != '"') {
    error = "a quoted text was expected";
    return false;
  }
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character leaves the loop and ends in the "not closed" error below.
    if (++pos >= line.size()) break;
    switch (line[pos]) {
    case '\\': out += '\\'; break;
    case '"': out += '"'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case 'x': {
      // pos is on the 'x' here. Digits beyond the end of the line count as invalid, so nothing is
      // read past it. For "\x1B", hi is 1 and lo is 11, giving 27; pos then moves to the second
      // digit and the loop steps past it.
      const int hi = pos + 1 < line.size() ? hexDigit(line[pos + 1]) : -1;
      const int lo = pos + 2 < line.size() ? hexDigit(line[pos + 2]) : -1;
      if (hi < 0 || lo < 0) {
        error = "\\x must be followed by two hexadecimal digits";
        return false;
      }
      out += static_cast<char>(hi * 16 + lo);
      pos += 2;
      break;
    }
    default: error = std::string("unknown escape \\") + line[pos]; return false;
    }
  }
  error = "the quoted text is not closed";
  return false;
}

bool onlyBlanksFrom(std::string_view line, std::size_t pos) {
  for (; pos < line.size(); ++pos)
    if (line[pos] != ' ' && line[pos] != '\t') return false;
  return true;
}

// Null means that userRegistry() uses the registry of this user's file.
Registry& (*gRegistryProvider)() = nullptr;

}  // namespace

std::string_view registryRootName(RegistryRoot root) {
  return kRootNames[static_cast<std::size_t>(root)];
}

std::optional<RegistryRoot> parseRegistryRoot(std::string_view name) {
  // Takes the full or the short name in any ASCII case: "hkcu" matches at index 1 and gives the
  // root whose full name is HKEY_CURRENT_USER.
  for (std::size_t i = 0; i < kRootNames.size(); ++i)
    if (equalNoCase(name, kRootNames[i]) || equalNoCase(name, kRootShortNames[i]))
      return static_cast<RegistryRoot>(i);
  return std::nullopt;
}

const char* regStatusName(RegStatus status) {
  switch (status) {
  case RegStatus::Ok: return "Ok";
  case RegStatus::NotFound: return "NotFound";
  case RegStatus::BadName: return "BadName";
  case RegStatus::Unusable: return "Unusable";
  case RegStatus::WriteFailed: return "WriteFailed";
  }
  // Reached for a number that is none of the enumerators. There is no default case, so a compiler
  // can warn when a new status is not handled.
  return "?";
}

// ---------------------------------------------------------------------------
// The tree in memory.

struct Registry::Node {
  // The spelling used when the key was first created. It equals the key under which the parent's
  // map holds this node, and a later use in another case does not change it.
  std::string name;
  // Kept apart from the named values so that a default value that is not set differs from one set
  // to an empty text.
  std::optional<std::string> defaultValue;
  std::map<std::string, std::string, CaseLess> values;
  // Each node owns its children, so erasing one entry frees everything below it. Node addresses
  // stay the same while other entries come and go.
  std::map<std::string, std::unique_ptr<Node>, CaseLess> children;
};

struct Registry::Tree {
  std::array<Node, kRootNames.size()> roots;

  Node& root(RegistryRoot r) { return roots[static_cast<std::size_t>(r)]; }

  // The node at the path, or nullptr (also for an invalid path).
  Node* find(RegistryRoot r, std::string_view path) {
    std::vector<std::string_view> parts;
    if (!splitPath(path, parts)) return nullptr;
    Node* node = &root(r);
    for (const std::string_view part : parts) {
      const auto it = node->children.find(part);
      if (it == node->children.end()) return nullptr;
      node = it->second.get();
    }
    return node;
  }

  // Creates the path's missing keys; `created` tells whether any was new.
  Node* make(Node& from, const std::vector<std::string_view>& parts, bool& created) {
    Node* node = &from;
    for (const std::string_view part : parts) {
      auto it = node->children.find(part);
      if (it == node->children.end()) {
        auto child = std::make_unique<Node>();
        child->name = std::string(part);
        // Moving the unique_ptr leaves the Node where it is, so the name passed as the map key
        // stays valid throughout the call.
        it = node->children.emplace(child->name, std::move(child)).first;
        created = true;
      }
      node = it->second.get();
    }
    return node;
  }

  // Frees every key below the roots, so Node pointers obtained earlier must not be used after it.
  void clear() {
    for (Node& n : roots)
      n = Node{};
  }
};

// ---------------------------------------------------------------------------
// Reading and writing the store file.

Registry::Stamp Registry::stampOf(const struct stat& st) {
  // Size alone would miss an edit that keeps the length. The inode changes when a new file is
  // renamed into place, and the change time moves even if the modification time is set back. Times
  // are joined into nanoseconds: 2 s and 5 ns give 2000000005.
  return Stamp{true,
               st.st_dev,
               st.st_ino,
               st.st_size,
               static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
               static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
}

void Registry::load() {
  tree_->clear();
  problem_.clear();
  // Set before anything can fail, so that a failed load counts as loaded too. refresh() then does
  // not parse a bad file again on each call, but waits until its stamp changes.
  loaded_ = true;
  stamp_ = Stamp{};

  // One open, which neither waits (a FIFO in the file's place) nor follows a
  // link; the checks and the read are of that one descriptor.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is not a problem: the registry is simply empty, and the first edit that
    // changes something creates the file. The stamp stays at its default, which is also what
    // refresh() compares with while the file is absent.
    if (errno == ELOOP)
      problem_ = path_ + " is a link; the registry file must be a regular file";
    else if (errno != ENOENT)
      problem_ = "cannot open " + path_ + ": " + std::strerror(errno);
    return;
  }
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } closeFd{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    problem_ = "cannot examine " + path_ + ": " + std::strerror(errno);
    return;
  }
  // Taken before the content is read. If the file changes during the read, its stamp no longer
  // matches this one and the next refresh() loads it again.
  stamp_ = stampOf(st);
  if (!S_ISREG(st.st_mode)) {
    problem_ = path_ + " is not a regular file";
    return;
  }
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem_ = path_ + " is not used: it must belong to this user and be writable by no one else";
    return;
  }
  std::string error;
  const std::optional<std::string> text = readWholeFile(fd, path_, kMaxRegistryFileBytes, &error);
  if (!text) {
    problem_ = error;
    return;
  }

  std::size_t lineNo = 0;
  std::size_t pos = 0;
  Node* current = nullptr;
  std::vector<std::string_view> parts;
  // Drops the keys parsed so far, so readers see either the whole file or nothing. `current`
  // dangles afterwards, so callers must return at once.
  auto fail = [&](const std::string& what) {
    tree_->clear();
    problem_ = path_ + " line " + std::to_string(lineNo) + ": " + what;
  };
  while (pos < text->size()) {
    std::size_t end = text->find('\n', pos);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + pos, end - pos);
    // Goes one past the end when the last line has no line break, which also ends the loop.
    pos = end + 1;
    ++lineNo;
    // Accepts files with CRLF line ends. No data is lost, since quote() writes a carriage return
    // inside a text as \r.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      if (line != kHeader)
        return fail("not a registry file (the first line must be \"" + std::string(kHeader) +
                    "\")");
      continue;
    }
    // Comment lines are not kept in the tree, so the next edit that writes the file drops them.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) return fail("a key line must end in ']'");
      const std::string_view full = line.substr(1, line.size() - 2);
      // "[HKCR\A\B]" gives the root "HKCR" and the rest "A\B". Without a backslash, substr(0,
      // npos) takes the whole text as the root's name and the rest is empty.
      const std::size_t slash = full.find('\\');
      const std::optional<RegistryRoot> root = parseRegistryRoot(full.substr(0, slash));
      if (!root) return fail("unknown root \"" + std::string(full.substr(0, slash)) + "\"");
      const std::string_view rest =
          slash == std::string_view::npos ? std::string_view() : full.substr(slash + 1);
      // The empty rest needs its own check: splitPath() accepts an empty path as the root, so
      // "[HKCR\]" would otherwise pass for "[HKCR]".
      if ((slash != std::string_view::npos && rest.empty()) || !splitPath(rest, parts))
        return fail("invalid key name in \"" + std::string(full) + "\"");
      bool created = false;
      // Missing parent keys are created as well, and a key that appears in two blocks is merged
      // into one node.
      current = tree_->make(tree_->root(*root), parts, created);
      continue;
    }
    if (current == nullptr) return fail("a value before the first key");
    std::string name;
    std::string data;
    std::size_t at = 0;
    bool isDefault = false;
    if (line[0] == '@') {
      isDefault = true;
      at = 1;
    } else if (line[0] == '"') {
      if (!unquote(line, at, name, error)) return fail(error);
      if (!validValueName(name)) return fail("invalid value name");
    } else {
      return fail("expected a key, a value or a comment");
    }
    if (at >= line.size() || line[at] != '=') return fail("'=' expected after the value name");
    ++at;
    if (!unquote(line, at, data, error)) return fail(error);
    if (!onlyBlanksFrom(line, at)) return fail("text after the value");
    // When the same value is given twice, the later line wins.
    if (isDefault)
      current->defaultValue = std::move(data);
    else
      current->values[name] = std::move(data);
  }
  if (lineNo == 0) fail("the file is empty");
}

// Gives the text that load() reads back. The maps are sorted, so the same tree gives the same
// text, and a key comes before its subkeys.
std::string Registry::serialize() const {
  std::string out(kHeader);
  out += '\n';
  auto writeValues = [&out](const Node& node) {
    // The default value's '@' is unquoted, so a value that is really named "@" is written as
    // "\"@\"" and cannot be confused with it.
    if (node.defaultValue) out += "@=" + quote(*node.defaultValue) + "\n";
    for (const auto& [name, data] : node.values) {
      out += quote(name);
      out += '=';
      out += quote(data);
      out += '\n';
    }
  };
  // A lambda cannot call itself by name, so it gets itself as the first argument. The recursion
  // goes no deeper than kMaxKeyDepth, the limit splitPath() sets for each path.
  auto writeNode = [&](auto& self, const Node& node, const std::string& nodePath) -> void {
    // Written even for a key without values; otherwise an empty key would be gone after the next
    // load.
    out += "[" + nodePath + "]\n";
    writeValues(node);
    for (const auto& [name, child] : node.children) {
      std::string childPath = nodePath;
      childPath += '\\';
      childPath += name;
      self(self, *child, childPath);
    }
  };
  for (std::size_t i = 0; i < tree_->roots.size(); ++i) {
    const Node& root = tree_->roots[i];
    const std::string rootName(kRootNames[i]);
    // The roots exist in each tree, so one gets a block of its own just when it has values to
    // hold.
    if (root.defaultValue || !root.values.empty()) {
      out += "[" + rootName + "]\n";
      writeValues(root);
    }
    for (const auto& [name, child] : root.children) {
      std::string childPath = rootName;
      childPath += '\\';
      childPath += name;
      writeNode(writeNode, *child, childPath);
    }
  }
  return out;
}

// The caller must hold mutex_, as this may replace the whole tree.
void Registry::refresh() {
  struct stat st {};
  Stamp now;
  // Uses lstat because load() does not follow a link either. If the call fails, the default stamp
  // stands for "no file", so a file that has been deleted leads to a reload and an empty tree.
  if (::lstat(path_.c_str(), &st) == 0) now = stampOf(st);
  if (loaded_ && now == stamp_) return;
  load();
}

// ---------------------------------------------------------------------------

Registry::Registry(std::string filePath) : path_(std::move(filePath)), tree_(new Tree) {}

// Tree is defined in this source file, so the delete has to be here, where its destructor is
// known.
Registry::~Registry() { delete tree_; }

std::string Registry::problem() {
  std::lock_guard lock(mutex_);
  refresh();
  return problem_;
}

RegStatus Registry::editImpl(RegStatus (*call)(void*, RegistryEditor&), void* context) {
  // mutex_ keeps out other threads of this process and must be taken before the lock file. The
  // folder is made next, because the lock file lies in it too.
  std::lock_guard lock(mutex_);
  if (!makeFolders(folderOf(path_))) return RegStatus::WriteFailed;

  // The lock file keeps other processes from editing between our load and our rename.
  const std::string lockPath = path_ + ".lock";
  const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd < 0) return RegStatus::WriteFailed;
  // A signal can interrupt the wait, so it is tried again.
  while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct Unlock {
    int fd;
    // Closing the descriptor releases the lock, on every way out of this method. The lock file
    // itself stays in place for the next edit.
    ~Unlock() { ::close(fd); }
  } unlock{lockFd};

  // Has to come after the lock is held. Otherwise an edit that another process saved while this
  // one waited would be missing from the tree and be overwritten.
  refresh();
  // A file that could not be read or parsed is left as it is, instead of being replaced by an
  // almost empty tree.
  if (!problem_.empty()) return RegStatus::Unusable;

  RegistryEditor editor(*tree_);
  const RegStatus status = call(context, editor);
  if (status != RegStatus::Ok || !editor.changed_) {
    // Calls load() and not refresh(): the file has not changed, so refresh() would see the same
    // stamp and keep the half-done change.
    if (editor.changed_) load();  // drop what the failed change left
    return status;
  }
  // A true result means the write failed. The tree in memory is then ahead of the file and is
  // loaded again to match it.
  if (writeFileAtomically(path_, serialize(), 0600)) {
    load();
    return RegStatus::WriteFailed;
  }
  struct stat st {};
  // Records our own write as already loaded, so the next refresh() does not parse the file just
  // written.
  if (::lstat(path_.c_str(), &st) == 0) stamp_ = stampOf(st);
  return RegStatus::Ok;
}

// ---------------------------------------------------------------------------
// Edits.

bool RegistryEditor::exists(RegistryRoot root, std::string_view path) const {
  return tree_.find(root, path) != nullptr;
}

RegStatus RegistryEditor::create(RegistryRoot root, std::string_view path) {
  std::vector<std::string_view> parts;
  if (!splitPath(path, parts)) return RegStatus::BadName;
  // changed_ becomes true just when a key was new, so creating an existing key succeeds without
  // writing the file.
  tree_.make(tree_.root(root), parts, changed_);
  return RegStatus::Ok;
}

RegStatus RegistryEditor::setValue(RegistryRoot root, std::string_view path, std::string_view name,
                                   std::string_view data) {
  if (!validValueName(name)) return RegStatus::BadName;
  Registry::Node* node = tree_.find(root, path);
  // The key must exist already; setting a value does not create it.
  if (node == nullptr) return RegStatus::NotFound;
  if (name.empty()) {
    // Data that is already there does not count as a change, which spares a write. A default value
    // that is not set differs even from an empty text, so setting "" the first time is a change.
    if (node->defaultValue == data) return RegStatus::Ok;
    node->defaultValue = std::string(data);
  } else {
    const auto it = node->values.find(name);
    if (it != node->values.end() && it->second == data) return RegStatus::Ok;
    // An existing value keeps the spelling of its name and gets new data.
    if (it != node->values.end())
      it->second = std::string(data);
    else
      node->values.emplace(std::string(name), std::string(data));
  }
  changed_ = true;
  return RegStatus::Ok;
}

RegStatus RegistryEditor::deleteValue(RegistryRoot root, std::string_view path,
                                      std::string_view name) {
  Registry::Node* node = tree_.find(root, path);
  if (node == nullptr) return RegStatus::NotFound;
  if (name.empty()) {
    if (!node->defaultValue) return RegStatus::NotFound;
    node->defaultValue.reset();
  } else {
    const auto it = node->values.find(name);
    if (it == node->values.end()) return RegStatus::NotFound;
    node->values.erase(it);
  }
  changed_ = true;
  return RegStatus::Ok;
}

RegStatus RegistryEditor::deleteTree(RegistryRoot root, std::string_view path) {
  std::vector<std::string_view> parts;
  // No parts means the root itself, which cannot be deleted.
  if (!splitPath(path, parts) || parts.empty()) return RegStatus::BadName;
  const std::string_view last = parts.back();
  parts.pop_back();
  Registry::Node* parent = &tree_.root(root);
  // Walks to the parent, since the entry to erase is in the parent's map: for "A\B\C" it goes
  // through A and B and then erases C with all that is below it.
  for (const std::string_view part : parts) {
    const auto it = parent->children.find(part);
    if (it == parent->children.end()) return RegStatus::NotFound;
    parent = it->second.get();
  }
  const auto it = parent->children.find(last);
  if (it == parent->children.end()) return RegStatus::NotFound;
  parent->children.erase(it);
  changed_ = true;
  return RegStatus::Ok;
}

std::vector<std::string> RegistryEditor::subkeyNames(RegistryRoot root,
                                                     std::string_view path) const {
  // Returns copies, so a caller can delete the keys while going through the list. A missing key
  // gives an empty list, just like one without subkeys; exists() tells them apart.
  std::vector<std::string> names;
  if (const Registry::Node* node = tree_.find(root, path))
    for (const auto& [name, child] : node->children)
      names.push_back(name);
  return names;
}

std::vector<std::string> RegistryEditor::valueNames(RegistryRoot root,
                                                    std::string_view path) const {
  std::vector<std::string> names;
  if (const Registry::Node* node = tree_.find(root, path))
    for (const auto& [name, data] : node->values)
      names.push_back(name);
  return names;
}

std::optional<std::string> RegistryEditor::value(RegistryRoot root, std::string_view path,
                                                 std::string_view name) const {
  const Registry::Node* node = tree_.find(root, path);
  if (node == nullptr) return std::nullopt;
  if (name.empty()) return node->defaultValue;
  const auto it = node->values.find(name);
  if (it == node->values.end()) return std::nullopt;
  return it->second;
}

// ---------------------------------------------------------------------------
// Key handles.

RegistryKey::RegistryKey(Registry& registry, RegistryRoot root, std::string path)
    : registry_(&registry), root_(root), path_(std::move(path)) {}

// Joins the paths without checking them. A bad name shows up when the new handle is used: reads
// find nothing, and create() gives BadName.
RegistryKey RegistryKey::subkey(std::string_view relativePath) const {
  if (registry_ == nullptr) return {};
  if (path_.empty()) return {*registry_, root_, std::string(relativePath)};
  if (relativePath.empty()) return *this;
  return {*registry_, root_, path_ + "\\" + std::string(relativePath)};
}

// Locks, refreshes and runs one query. Two calls in a row may therefore see different states of
// the file. problem_ is not looked at, so an unusable registry reads as an empty one.
template <class Read> auto RegistryKey::read(Read&& read) const {
  using Result = decltype(read(std::declval<RegistryEditor&>()));
  // A handle without a registry answers with the empty result of its type: false, nullopt or an
  // empty list.
  if (registry_ == nullptr) return Result{};
  std::lock_guard lock(registry_->mutex_);
  registry_->refresh();
  RegistryEditor view(*registry_->tree_);
  return read(view);
}

bool RegistryKey::exists() const {
  return read([&](RegistryEditor& v) { return v.exists(root_, path_); });
}

std::optional<std::string> RegistryKey::value(std::string_view name) const {
  return read([&](RegistryEditor& v) { return v.value(root_, path_, name); });
}

std::vector<std::string> RegistryKey::subkeyNames() const {
  return read([&](RegistryEditor& v) { return v.subkeyNames(root_, path_); });
}

std::vector<std::string> RegistryKey::valueNames() const {
  return read([&](RegistryEditor& v) { return v.valueNames(root_, path_); });
}

// Like the other changing methods below, this is a whole edit of its own, with its own lock and
// write. Changes that must take effect together belong in one edit.
RegStatus RegistryKey::create() const {
  if (registry_ == nullptr) return RegStatus::NotFound;
  return registry_->edit([&](RegistryEditor& e) { return e.create(root_, path_); });
}

RegStatus RegistryKey::deleteTree() const {
  if (registry_ == nullptr) return RegStatus::NotFound;
  return registry_->edit([&](RegistryEditor& e) { return e.deleteTree(root_, path_); });
}

RegStatus RegistryKey::setValue(std::string_view name, std::string_view data) const {
  if (registry_ == nullptr) return RegStatus::NotFound;
  return registry_->edit([&](RegistryEditor& e) { return e.setValue(root_, path_, name, data); });
}

RegStatus RegistryKey::deleteValue(std::string_view name) const {
  if (registry_ == nullptr) return RegStatus::NotFound;
  return registry_->edit([&](RegistryEditor& e) { return e.deleteValue(root_, path_, name); });
}

// ---------------------------------------------------------------------------

void setUserRegistryProvider(Registry& (*provider)()) { gRegistryProvider = provider; }

Registry& userRegistry() {
  return gRegistryProvider != nullptr ? gRegistryProvider() : localUserRegistry();
}

Registry& localUserRegistry() {
  static std::mutex mutex;
  // One Registry for each path, so all users in this process share its mutex and tree. Entries are
  // not removed, so the returned reference stays good until the statics are destroyed at exit.
  static std::map<std::string, std::unique_ptr<Registry>> registries;
  // Worked out on each call, so a different Windows folder leads to a different registry.
  const std::string path = windowsFolder() + "/" + std::string(kRegistryFileName);
  std::lock_guard lock(mutex);
  std::unique_ptr<Registry>& slot = registries[path];
  if (!slot) slot = std::make_unique<Registry>(path);
  return *slot;
}

}  // namespace keld::platform
