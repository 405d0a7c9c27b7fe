#include "platform/type_info.h"

#include <gtest/gtest.h>

namespace keld::platform {
namespace {

TypeLibrary sample() {
  TypeLibrary t;
  t.name = "SampleLib";
  t.id = makeGuid("{11111111-2222-3333-4444-555555555555}");
  InterfaceInfo base{"IBase", makeGuid("{11111111-2222-3333-4444-000000000001}"), "", "IUnknown",
                     false, {}};
  base.members.push_back({"Open", MemberKind::Method, {{"name", ParamType::String}}});
  base.members.push_back({"Close", MemberKind::Method, {}});
  InterfaceInfo derived{"IDerived", makeGuid("{11111111-2222-3333-4444-000000000002}"), "",
                        "IBase", false, {}};
  derived.members.push_back(
      {"Read", MemberKind::Method,
       {{"count", ParamType::Int32}, {"text", ParamType::String, ParamDirection::Out}}});
  // Two interfaces that name each other as their base.
  InterfaceInfo loopA{"ILoopA", {}, "", "ILoopB", false, {{"A", MemberKind::Method, {}}}};
  InterfaceInfo loopB{"ILoopB", {}, "", "ILoopA", false, {{"B", MemberKind::Method, {}}}};
  t.interfaces = {base, derived, loopA, loopB};
  t.classes.push_back({"Thing", makeGuid("{11111111-2222-3333-4444-0000000000AA}"), "", {"IDerived"}});
  t.enums.push_back({"tagColour", {{"eRed", 0}, {"eBlue", 7}}});
  return t;
}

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
