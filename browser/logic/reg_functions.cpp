/*
 * Reads one registry key and keeps two things from it in memory: the counts taken when the key was
 * opened, and its values. A read opens the key by way of ensureOpen when it is not open yet, while
 * a change of root or path on a key already named reopens at once. load fills two members that
 * must agree: a vector in enumeration order and a case-blind map from name to index in that
 * vector. The key is looked up again for each enumeration, so open_ says only that the key existed
 * at the last open.
 */
#include "browser/logic/reg_functions.h"

#include <algorithm>
#include <cctype>

#include "platform/registry.h"

namespace keld::browser {

namespace {

platform::RegistryRoot rootOf(std::int32_t root) {
  switch (root) {
    case kHKeyClassesRoot: return platform::RegistryRoot::ClassesRoot;
    case kHKeyLocalMachine: return platform::RegistryRoot::LocalMachine;
    default: return platform::RegistryRoot::CurrentUser;
  }
}

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool sameCaseBlind(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A size above INT32_MAX is capped, since a plain cast could turn the count negative.
std::int32_t count32(std::size_t n) {
  return static_cast<std::int32_t>(std::min<std::size_t>(n, INT32_MAX));
}

// The names a value enumeration gives: the unnamed value (when set) first,
// then the named values in the store's order.
std::vector<std::string> enumeratedValueNames(const platform::RegistryKey& key) {
  std::vector<std::string> names;
  if (key.value({})) names.emplace_back();
  for (auto& name : key.valueNames()) names.push_back(std::move(name));
  return names;
}

// A text cut at its first NUL, as the enumeration calls deliver it.
std::string cutAtNul(std::string text) {
  if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

}  // namespace

bool RegFunctions::CaseLess::operator()(const std::string& a, const std::string& b) const {
  // Names that differ only in case are neither less than the other, so the map holds them as one:
  // "Path" and "PATH" reach the same entry.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

RegFunctions::RegFunctions() {
  // The platform is always of the NT family here.
  ntPlatform_ = true;
  accessMask_ = kKeyRead;
}

RegFunctions::~RegFunctions() { close(); }

void RegFunctions::Root(std::int32_t root) {
  // The fallback comes before the comparison, so an unknown number given while the current user
  // root is set changes nothing and reopens nothing.
  if (root != kHKeyClassesRoot && root != kHKeyCurrentUser && root != kHKeyLocalMachine)
    root = kHKeyCurrentUser;
  if (root == root_) return;
  root_ = root;
  if (!keyPath_.empty()) open();
}

void RegFunctions::Key(const std::string& path) {
  if (path.empty()) return;
  // The first path is only stored; the open waits for the first read.
  if (keyPath_.empty()) {
    keyPath_ = path;
    return;
  }
  if (sameCaseBlind(path, keyPath_)) return;
  keyPath_ = path;
  open();
}

void RegFunctions::clearValues() {
  values_.clear();
  positions_.clear();
}

void RegFunctions::open() {
  // Closing first leaves open_ false when the key does not exist. The counts of the former key
  // then remain, so readers must pass ensureOpen before using them.
  close();
  // Every open empties the cache, a failed one too.
  clearValues();
  const platform::RegistryKey key = platform::userRegistry().key(rootOf(root_), keyPath_);
  if (!key.exists()) return;
  open_ = true;
  const auto subkeys = key.subkeyNames();
  const auto names = enumeratedValueNames(key);
  subkeyCount_ = count32(subkeys.size());
  valueCount_ = count32(names.size());
  longestSubkeyName_ = longestValueName_ = longestValueData_ = 0;
  for (const auto& s : subkeys) longestSubkeyName_ = std::max(longestSubkeyName_, count32(s.size()));
  for (const auto& n : names) {
    longestValueName_ = std::max(longestValueName_, count32(n.size()));
    longestValueData_ = std::max(longestValueData_, count32(key.value(n).value_or("").size() + 1));
  }
}

void RegFunctions::close() { open_ = false; }

bool RegFunctions::ensureOpen() {
  if (keyPath_.empty()) return false;
  // After a failed open the next read tries again, so a key created in the meantime is found.
  if (!open_) open();
  return open_;
}

void RegFunctions::load() {
  if (!ensureOpen() || valueCount_ == 0) return;
  clearValues();
  const platform::RegistryKey key = platform::userRegistry().key(rootOf(root_), keyPath_);
  const auto names = enumeratedValueNames(key);
  // The enumeration goes by the count of the open; a value gone since is skipped.
  const std::size_t n = std::min(names.size(), static_cast<std::size_t>(valueCount_));
  for (std::size_t i = 0; i < n; ++i) {
    const auto data = key.value(names[i]);
    if (!data) continue;
    const std::string name = cutAtNul(names[i]);
    std::string text = cutAtNul(*data);
    // Two names can become one after the cut or by case. The later text then replaces the earlier,
    // while the first position and spelling stay.
    if (const auto at = positions_.find(name); at != positions_.end()) {
      values_[at->second].second = std::move(text);
    } else {
      // The index is taken before the append, when size() is still the new entry's position.
      positions_.emplace(name, values_.size());
      values_.emplace_back(name, std::move(text));
    }
  }
}

std::optional<std::string> RegFunctions::Value(const std::string& name) {
  // An empty cache stands for "not loaded", so a key without values goes through load at each
  // call.
  if (values_.empty()) load();
  if (const auto at = positions_.find(name); at != positions_.end()) return values_[at->second].second;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> RegFunctions::AllValues() {
  if (!ensureOpen() || valueCount_ == 0) return {};
  if (values_.empty()) load();
  return values_;
}

std::vector<std::string> RegFunctions::AllKeys() {
  if (!ensureOpen() || subkeyCount_ == 0) return {};
  const platform::RegistryKey key = platform::userRegistry().key(rootOf(root_), keyPath_);
  auto names = key.subkeyNames();
  // As many elements as the open counted; one gone since stays empty.
  std::vector<std::string> result(static_cast<std::size_t>(subkeyCount_));
  for (std::size_t i = 0; i < result.size() && i < names.size(); ++i)
    result[i] = cutAtNul(std::move(names[i]));
  return result;
}

// This is the count of the last open, which can exceed the cached entries when names merge.
std::int32_t RegFunctions::ValueCount() { return ensureOpen() ? valueCount_ : 0; }

std::int32_t RegFunctions::KeyCount() { return ensureOpen() ? subkeyCount_ : 0; }

}  // namespace keld::browser
