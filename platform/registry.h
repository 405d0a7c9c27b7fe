#pragma once
// The registry: a persistent hierarchical store of keys and string values.
//
// Every root (HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, ...)
// lives in one file per user under the Windows folder, so what one user
// registers never changes what another user's programs load. Key and value
// names are compared without regard to ASCII case and keep the spelling they
// were created with; subkeys and values are enumerated in that case-blind
// alphabetical order. Each key has a default value (set or not) and named
// string values.
//
// The store file ("registry.txt" in the Windows folder) is plain text:
//
//   KELD registry 1
//   ; a comment
//   [HKEY_CLASSES_ROOT\KELD1310.Engine]
//   @="Engine Class"
//   [HKEY_CLASSES_ROOT\KELD1310.Engine\CurVer]
//   @="KELD1310.Engine.1"
//   "ThreadingModel"="Apartment"
//
// The first line names the format and its version. A line "[ROOT\path]" starts
// a key (its missing parents exist implicitly); "@=" sets the key's default
// value and "\"name\"=" a named value. Quoted texts escape \\ \" \n \r \t and
// other control bytes as \xHH; they are UTF-8 otherwise. Lines starting with
// ';' and blank lines are ignored; a line may end in CR LF.
//
// Every change is written at once and atomically (temporary file in the same
// folder, flushed, renamed over the store), under an advisory lock so that
// processes sharing the file do not lose each other's changes; each access
// first picks up a file that another process has replaced. A store file that
// cannot be parsed, or that is not the user's own (another owner, or writable
// by group or others), is not used: reads find nothing, changes fail with
// RegStatus::Unusable, and problem() says why (with the line of a parse
// error). Such a file is never overwritten.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace keld::platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_CLASSES_ROOT" and the like.
std::string_view registryRootName(RegistryRoot root);
// A root by its full name or its short form (HKCR, HKCU, HKLM, HKU, HKCC), any case.
std::optional<RegistryRoot> parseRegistryRoot(std::string_view name);

enum class RegStatus {
  Ok,
  NotFound,    // the key or value does not exist
  BadName,     // an empty, over-long or unprintable key name, or an attempt on a root itself
  Unusable,    // the store file cannot be used (see Registry::problem())
  WriteFailed, // the store file could not be written; nothing changed
};
const char* regStatusName(RegStatus status);

class Registry;
class RegistryEditor;

// A key of a registry, by root and path ("CLSID\{...}\InprocServer32", parts
// separated by backslashes; an empty path is the root). A handle is only a
// name: it may name a key that does not exist (yet or any more), and every
// operation looks the key up afresh.
class RegistryKey {
public:
  RegistryKey() = default;
  RegistryKey(Registry& registry, RegistryRoot root, std::string path);

  RegistryRoot root() const { return root_; }
  const std::string& path() const { return path_; }
  // The handle of a key below this one (a relative path).
  RegistryKey subkey(std::string_view relativePath) const;

  bool exists() const;
  // Creates the key and its missing parents; an existing key is kept.
  RegStatus create() const;
  // Removes the key with all its subkeys and values (not allowed on a root).
  RegStatus deleteTree() const;

  // The default value (empty name) or a named value; nothing when the key or
  // value does not exist or the default value is not set.
  std::optional<std::string> value(std::string_view name = {}) const;
  // Sets the default value (empty name) or a named value of an existing key.
  RegStatus setValue(std::string_view name, std::string_view data) const;
  RegStatus setDefault(std::string_view data) const { return setValue({}, data); }
  // Removes a named value, or unsets the default value (empty name).
  RegStatus deleteValue(std::string_view name = {}) const;

  // The names of the direct subkeys, and of the named values (the default
  // value is not among them).
  std::vector<std::string> subkeyNames() const;
  std::vector<std::string> valueNames() const;

private:
  template <class Read> auto read(Read&& read) const;

  Registry* registry_ = nullptr;
  RegistryRoot root_ = RegistryRoot::ClassesRoot;
  std::string path_;
};

class Registry {
public:
  // A store kept in the given file (created with mode 0600 on the first change).
  explicit Registry(std::string filePath);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  const std::string& filePath() const { return path_; }
  // Why the store file cannot be used (empty when it can).
  std::string problem();

  RegistryKey key(RegistryRoot root, std::string_view path = {}) {
    return {*this, root, std::string(path)};
  }

  // Applies several changes as one: they are made on the current contents
  // under the file lock and written once. When `change` returns anything but
  // Ok, or the write fails, nothing of it is kept.
  template <class Change> RegStatus edit(Change&& change);

private:
  friend class RegistryKey;
  friend class RegistryEditor;
  struct Node;
  struct Tree;
  struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0; // also moves when the permission bits change
    bool operator==(const Stamp&) const = default;
  };

  // Reloads the file when it changed since the last load (caller holds mutex_).
  void refresh();
  void load();
  static Stamp stampOf(const struct stat& st);
  std::string serialize() const;
  RegStatus editImpl(RegStatus (*call)(void*, RegistryEditor&), void* context);

  std::string path_;
  std::mutex mutex_;
  Stamp stamp_;
  bool loaded_ = false;
  std::string problem_;
  Tree* tree_;
};

// The view of a registry that an edit works on (valid only inside Registry::edit).
class RegistryEditor {
public:
  bool exists(RegistryRoot root, std::string_view path) const;
  RegStatus create(RegistryRoot root, std::string_view path);
  RegStatus setValue(RegistryRoot root, std::string_view path, std::string_view name,
                     std::string_view data);
  RegStatus deleteValue(RegistryRoot root, std::string_view path, std::string_view name);
  RegStatus deleteTree(RegistryRoot root, std::string_view path);
  std::vector<std::string> subkeyNames(RegistryRoot root, std::string_view path) const;
  std::vector<std::string> valueNames(RegistryRoot root, std::string_view path) const;
  std::optional<std::string> value(RegistryRoot root, std::string_view path,
                                   std::string_view name) const;

private:
  friend class Registry;
  friend class RegistryKey;
  explicit RegistryEditor(Registry::Tree& tree) : tree_(tree) {}
  Registry::Tree& tree_;
  bool changed_ = false;
};

template <class Change> RegStatus Registry::edit(Change&& change) {
  return editImpl(
      [](void* context, RegistryEditor& editor) -> RegStatus {
        return (*static_cast<std::remove_reference_t<Change>*>(context))(editor);
      },
      &change);
}

// The registry of the current user: the file "registry.txt" in the Windows
// folder (windowsFolder(), $KELD_WINDIR in tests). The instance follows a
// change of that folder. Inside an in-process server loaded by this platform
// it is the loading process's registry.
Registry& userRegistry();
// The store file name inside the Windows folder.
inline constexpr std::string_view kRegistryFileName = "registry.txt";

// Makes userRegistry() answer with another process-wide registry (an
// in-process server attaches to its loader's registry this way); nullptr
// returns to this library's own.
void setUserRegistryProvider(Registry& (*provider)());
// The current user's registry of this copy of the platform library, whatever
// the provider.
Registry& localUserRegistry();

} // namespace keld::platform
