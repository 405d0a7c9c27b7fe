/*
 * Answers lookups in type descriptions and keeps the process-wide list of registered libraries.
 * Lookups scan in declaration order and return pointers into the library's own vectors, so results
 * stay valid only while the library lives and those vectors are unchanged. The registry likewise
 * stores addresses rather than copies, and one mutex guards each access to it.
 */
#include "platform/type_info.h"

#include <algorithm>
#include <mutex>

namespace keld::platform {

// Folds only ASCII letters, 'R' (82) to 'r' (114); other bytes must match exactly, whatever the
// locale. The length check also keeps b[i] in range.
bool sameMemberName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Looks at this interface's own members only; allMembers() is the way to reach inherited ones.
const MemberInfo* InterfaceInfo::findMember(std::string_view n) const {
  for (const MemberInfo& m : members)
    if (sameMemberName(m.name, n)) return &m;
  return nullptr;
}

// Compares case exactly, unlike the other name lookups here.
std::optional<std::int32_t> EnumInfo::valueOf(std::string_view n) const {
  for (const auto& [k, v] : values)
    if (k == n) return v;
  return std::nullopt;
}

const ClassInfo* TypeLibrary::findClass(std::string_view n) const {
  for (const ClassInfo& c : classes)
    if (sameMemberName(c.name, n)) return &c;
  return nullptr;
}

const ClassInfo* TypeLibrary::findClass(const Guid& clsid) const {
  for (const ClassInfo& c : classes)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

const InterfaceInfo* TypeLibrary::findInterface(std::string_view n) const {
  for (const InterfaceInfo& i : interfaces)
    if (sameMemberName(i.name, n)) return &i;
  return nullptr;
}

const InterfaceInfo* TypeLibrary::findInterface(const Guid& iid) const {
  for (const InterfaceInfo& i : interfaces)
    if (i.iid == iid) return &i;
  return nullptr;
}

const EnumInfo* TypeLibrary::findEnum(std::string_view n) const {
  for (const EnumInfo& e : enums)
    if (sameMemberName(e.name, n)) return &e;
  return nullptr;
}

// Walks from the named interface up through its bases, then reads that chain backwards so base
// members come first. An unknown name gives an empty result, and a base that is not in this
// library simply ends the walk.
std::vector<const MemberInfo*> TypeLibrary::allMembers(std::string_view interfaceName) const {
  std::vector<const InterfaceInfo*> chain;
  for (const InterfaceInfo* i = findInterface(interfaceName); i != nullptr;
       i = findInterface(i->base)) {
    // From ILoopA the chain gains ILoopB, then meets ILoopA again and stops with two entries.
    if (std::find(chain.begin(), chain.end(), i) != chain.end()) break;  // a cycle ends it
    chain.push_back(i);
  }
  std::vector<const MemberInfo*> members;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const MemberInfo& m : (*it)->members)
      members.push_back(&m);
  return members;
}

namespace {

// A local static is built on first use, so registering works even while other globals are still
// being initialised.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::vector<const TypeLibrary*>& libraries() {
  static std::vector<const TypeLibrary*> l;
  return l;
}

}  // namespace

// The caller keeps ownership and must keep the library alive until it is revoked or replaced.
void registerTypeLibrary(const TypeLibrary& library) {
  const std::lock_guard lock(registryMutex());
  auto& l = libraries();
  // Dropping the old entry first keeps at most one library per identifier.
  std::erase_if(l, [&](const TypeLibrary* t) { return t->id == library.id; });
  l.push_back(&library);
}

// Removes whichever library now holds the identifier; an unknown one changes nothing.
void revokeTypeLibrary(const Guid& id) {
  const std::lock_guard lock(registryMutex());
  std::erase_if(libraries(), [&](const TypeLibrary* t) { return t->id == id; });
}

// The lock covers the search only, so the library must stay alive while the caller uses the
// returned pointer.
const TypeLibrary* findTypeLibrary(const Guid& id) {
  const std::lock_guard lock(registryMutex());
  for (const TypeLibrary* t : libraries())
    if (t->id == id) return t;
  return nullptr;
}

}  // namespace keld::platform
