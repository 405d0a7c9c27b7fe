#pragma once
// RegFunctions: a small read-only view of one registry key of the user's
// registry (platform::userRegistry()). The caller sets a root and a key path
// and then reads the key's subkey names, its string values by name, or all
// its values at once. Nothing is ever written.
//
// The key is "opened" on the first read after the path is set, and again at
// once whenever the root or the path changes: the open takes a snapshot of
// the subkey and value counts, which later reads of the same open key keep
// (a value added afterwards is not counted until the key is opened again).
// Values are cached by name, case-blind, in enumeration order, the key's
// unnamed value under the empty name; every open empties the cache, so a
// failed open never serves the values of the key opened before it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace keld::browser {

// The predefined roots, as the reader's callers pass them.
inline constexpr std::int32_t kHKeyClassesRoot = static_cast<std::int32_t>(0x80000000u);
inline constexpr std::int32_t kHKeyCurrentUser = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t kHKeyLocalMachine = static_cast<std::int32_t>(0x80000002u);
// The access mask asked for on the NT family of the platform.
inline constexpr std::uint32_t kKeyRead = 0x20019;

class RegFunctions {
 public:
  RegFunctions();
  ~RegFunctions();
  RegFunctions(const RegFunctions&) = delete;
  RegFunctions& operator=(const RegFunctions&) = delete;

  // Any other value than the three predefined roots is HKEY_CURRENT_USER.
  void Root(std::int32_t root);
  std::int32_t Root() const { return root_; }
  // The key path below the root ("Software\Pellmark\NORV"); empty is ignored.
  void Key(const std::string& path);
  const std::string& Key() const { return keyPath_; }

  // The value's text; nothing when the key has no value of that name.
  std::optional<std::string> Value(const std::string& name);
  // (name, text) per value in enumeration order; empty when none.
  std::vector<std::pair<std::string, std::string>> AllValues();
  // The subkey names in enumeration order; empty when none.
  std::vector<std::string> AllKeys();
  std::int32_t ValueCount();
  std::int32_t KeyCount();

  bool IsOpen() const { return open_; }
  bool NtPlatform() const { return ntPlatform_; }
  std::uint32_t AccessMask() const { return accessMask_; }

 private:
  struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  void open();
  void close();
  bool ensureOpen();
  void load();
  void clearValues();

  std::uint32_t accessMask_ = 0;
  std::int32_t root_ = kHKeyCurrentUser;
  std::string keyPath_;
  bool open_ = false;
  std::int32_t subkeyCount_ = 0, valueCount_ = 0;
  std::int32_t longestSubkeyName_ = 0, longestValueName_ = 0, longestValueData_ = 0;
  bool ntPlatform_ = true;
  // The cache: entries in enumeration order, and their positions by name.
  std::vector<std::pair<std::string, std::string>> values_;
  std::map<std::string, std::size_t, CaseLess> positions_;
};

}  // namespace keld::browser
