/*
 * Exercises name and identifier lookups on a type library, and the process-wide registration of
 * libraries. Small builders fill in the descriptions, and sample() assembles them into a library
 * returned by value, so each test works on its own copy. Interfaces refer to their bases, and
 * classes to their interfaces, by name alone, which is what lets the sample hold a cycle of bases.
 */
#include "platform/type_info.h"

#include <gtest/gtest.h>

namespace keld::platform {
namespace {

ParamInfo param(const char* name, ParamType type, ParamDirection d = ParamDirection::In) {
  ParamInfo p;
  p.name = name;
  p.type = type;
  p.direction = d;
  return p;
}

MemberInfo member(const char* name, std::vector<ParamInfo> params = {}) {
  MemberInfo m;
  m.name = name;
  m.params = std::move(params);
  return m;
}

InterfaceInfo interfaceNamed(const char* name, const char* base, std::vector<MemberInfo> members) {
  InterfaceInfo i;
  i.name = name;
  i.base = base;
  i.members = std::move(members);
  return i;
}

TypeLibrary sample() {
  TypeLibrary t;
  t.name = "SampleLib";
  t.id = makeGuid("{11111111-2222-3333-4444-555555555555}");
  InterfaceInfo base = interfaceNamed(
      "IBase", "IUnknown", {member("Open", {param("name", ParamType::String)}), member("Close")});
  base.iid = makeGuid("{11111111-2222-3333-4444-000000000001}");
  InterfaceInfo derived = interfaceNamed(
      "IDerived", "IBase",
      {member("Read", {param("count", ParamType::Int32),
                       param("text", ParamType::String, ParamDirection::Out)})});
  derived.iid = makeGuid("{11111111-2222-3333-4444-000000000002}");
  // Two interfaces that name each other as their base.
  const InterfaceInfo loopA = interfaceNamed("ILoopA", "ILoopB", {member("A")});
  // ILoopB closes the circle, so a walk along base names that kept no record of its steps would
  // never end here.
  const InterfaceInfo loopB = interfaceNamed("ILoopB", "ILoopA", {member("B")});
  t.interfaces = {base, derived, loopA, loopB};
  ClassInfo thing;
  thing.name = "Thing";
  thing.clsid = makeGuid("{11111111-2222-3333-4444-0000000000AA}");
  thing.interfaces = {"IDerived"};
  t.classes.push_back(thing);
  t.enums.push_back({"tagColour", {{"eRed", 0}, {"eBlue", 7}}});
  return t;
}

// IBase gives Open and Close, then IDerived gives Read, hence three members with Read at index 2.
// IUnknown is named as a base but is not in the sample, so it adds nothing. The pointers refer
// into t, which has to outlive them.
TEST(TypeInfo, MembersAreFoundByNameWithTheirBasesFirst) {
  const TypeLibrary t = sample();
  const auto all = t.allMembers("IDerived");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "Open");
  EXPECT_EQ(all[2]->name, "Read");
  const MemberInfo* read = t.findInterface("iderived")->findMember("READ");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->params[1].type, ParamType::String);
  EXPECT_EQ(read->params[1].direction, ParamDirection::Out);
  EXPECT_EQ(t.findInterface("IDerived")->findMember("Open"), nullptr) << "own members only";
  EXPECT_EQ(t.allMembers("ILoopA").size(), 2u) << "a cycle of bases ends";
  EXPECT_EQ(t.allMembers("INone").size(), 0u);
  EXPECT_EQ(t.findClass(makeGuid("{11111111-2222-3333-4444-0000000000AA}"))->name, "Thing");
  EXPECT_EQ(t.findEnum("tagColour")->valueOf("eBlue"), 7);
  EXPECT_FALSE(t.findEnum("tagColour")->valueOf("EBLUE")) << "enumerators compare exactly";
}

// Both samples carry the same identifier but live at different addresses, so comparing pointers
// shows which one is registered. The closing revoke also keeps the registry from holding the
// address of a local that is about to go.
TEST(TypeInfo, LibrariesAreRegisteredInTheProcess) {
  const TypeLibrary a = sample();
  const TypeLibrary b = sample();
  EXPECT_EQ(findTypeLibrary(a.id), nullptr);
  registerTypeLibrary(a);
  EXPECT_EQ(findTypeLibrary(a.id), &a);
  registerTypeLibrary(b);
  EXPECT_EQ(findTypeLibrary(a.id), &b) << "the same identifier replaces";
  revokeTypeLibrary(a.id);
  EXPECT_EQ(findTypeLibrary(a.id), nullptr);
}

}  // namespace
}  // namespace keld::platform
