// The registry reader over the user's registry.

#include <gtest/gtest.h>

#include "browser/logic/reg_functions.h"
#include "browser/logic/tests/browser_test_support.h"

namespace keld::browser {
namespace reg_functions_test {

using platform::RegistryRoot;
using testing::OwnRegistry;

// A reader without a path answers its defaults, the current user's root and read access. Its reads
// and counts give empty or 0 without opening a key, so IsOpen is still false after five of them. A
// path that does not exist ends the same way, with no key left open.
TEST(RegFunctions, NoKeyAnswersEmptyAndOpensNothing) {
  OwnRegistry reg;
  RegFunctions r;
  EXPECT_EQ(r.Root(), kHKeyCurrentUser);
  EXPECT_EQ(r.AccessMask(), kKeyRead);
  EXPECT_FALSE(r.Value("").has_value());
  EXPECT_TRUE(r.AllValues().empty());
  EXPECT_TRUE(r.AllKeys().empty());
  EXPECT_EQ(r.ValueCount(), 0);
  EXPECT_EQ(r.KeyCount(), 0);
  EXPECT_FALSE(r.IsOpen());
  // A missing key reads the same.
  r.Key("Software\\Nowhere");
  EXPECT_EQ(r.KeyCount(), 0);
  EXPECT_FALSE(r.Value("x").has_value());
  EXPECT_FALSE(r.IsOpen());
}

TEST(RegFunctions, ReadsValuesAndSubkeysOfOneKey) {
  OwnRegistry reg;
  auto k = reg.key(RegistryRoot::CurrentUser, "Software\\Test");
  k.setDefault("the default");
  k.setValue("Name", "Value one");
  // The length of 8 keeps the embedded zero in the stored string (c, u, t, zero, h, e, r, e).
  // Without it the literal would already end at "cut", and the read below would not show that the
  // reader stops at the first zero.
  k.setValue("Other", std::string("cut\0here", 8));
  // B is made before A, so the order A, B that AllKeys gives cannot be the order of creation.
  reg.key(RegistryRoot::CurrentUser, "Software\\Test\\B");
  reg.key(RegistryRoot::CurrentUser, "Software\\Test\\A");

  RegFunctions r;
  r.Key("Software\\Test");
  EXPECT_FALSE(r.IsOpen());  // the first read opens it
  EXPECT_EQ(r.Value("").value_or("?"), "the default");
  // Value names match in any letter case, while AllValues below gives them as they were stored.
  EXPECT_EQ(r.Value("NAME").value_or("?"), "Value one");
  EXPECT_EQ(r.Value("other").value_or("?"), "cut");
  EXPECT_FALSE(r.Value("missing").has_value());
  // The default value is counted with the named ones: the default, Name and Other make 3.
  EXPECT_EQ(r.ValueCount(), 3);
  EXPECT_EQ(r.KeyCount(), 2);
  EXPECT_EQ(r.AllKeys(), (std::vector<std::string>{"A", "B"}));
  const auto all = r.AllValues();
  ASSERT_EQ(all.size(), 3u);
  // The default value comes first in the list, under an empty name.
  EXPECT_EQ(all[0], (std::pair<std::string, std::string>{"", "the default"}));
  EXPECT_EQ(all[1].first, "Name");
  EXPECT_EQ(all[2].first, "Other");

  // A key with no values, and one with no subkeys.
  r.Key("Software\\Test\\A");
  EXPECT_TRUE(r.AllValues().empty());
  EXPECT_TRUE(r.AllKeys().empty());
  EXPECT_EQ(r.KeyCount(), 0);
}

TEST(RegFunctions, RootsAndKeyCaseFollowTheirRules) {
  OwnRegistry reg;
  reg.key(RegistryRoot::CurrentUser, "Software\\Where").setValue("v", "user");
  reg.key(RegistryRoot::ClassesRoot, "Software\\Where").setValue("v", "classes");
  for (std::int32_t root : {0, 7, kHKeyCurrentUser, 12345}) {
    RegFunctions r;
    // The other root is set first, so the checks show that an unknown root goes back to the
    // current user instead of leaving the earlier root in place.
    r.Root(kHKeyClassesRoot);
    r.Root(root);
    EXPECT_EQ(r.Root(), kHKeyCurrentUser) << root;
    r.Key("Software\\Where");
    EXPECT_EQ(r.Value("v").value_or("?"), "user") << root;
  }
  RegFunctions r;
  r.Key("Software\\Where");
  EXPECT_EQ(r.Value("v").value_or("?"), "user");
  r.Root(kHKeyClassesRoot);  // reopens at once
  EXPECT_EQ(r.Value("v").value_or("?"), "classes");
  // Another letter case of the same path does not reopen and keeps the path.
  reg.key(RegistryRoot::ClassesRoot, "Software\\Where").setValue("w", "later");
  r.Key("SOFTWARE\\WHERE");
  EXPECT_EQ(r.Key(), "Software\\Where");
  EXPECT_EQ(r.ValueCount(), 1);  // the value added after the open is not counted
  EXPECT_FALSE(r.Value("w").has_value());
  // Only a change of path drops the open key. Going to the parent and back makes the second
  // assignment a change, and the read after it sees the value added meanwhile.
  r.Key("Software");
  r.Key("Software\\Where");  // opened again
  EXPECT_EQ(r.ValueCount(), 2);
  EXPECT_EQ(r.Value("w").value_or("?"), "later");
}

TEST(RegFunctions, AFailedOpenServesNothingOfTheKeyBefore) {
  OwnRegistry reg;
  reg.key(RegistryRoot::CurrentUser, "Software\\Here").setValue("v", "here");
  RegFunctions r;
  r.Key("Software\\Here");
  // This read opens the key, so there is an open key with a value that could wrongly outlive the
  // next path.
  EXPECT_EQ(r.Value("v").value_or("?"), "here");
  r.Key("Software\\Gone");
  EXPECT_FALSE(r.Value("v").has_value());
  EXPECT_TRUE(r.AllValues().empty());
  EXPECT_EQ(r.ValueCount(), 0);
}

TEST(RegFunctions, ManySubkeysAndALongValue) {
  OwnRegistry reg;
  platform::userRegistry().edit([](platform::RegistryEditor& e) {
    for (int i = 0; i < 10000; ++i)
      e.create(RegistryRoot::ClassesRoot, "Software\\Many\\K" + std::to_string(i));
    return platform::RegStatus::Ok;
  });
  // 1 << 20 is 1048576 characters. Only the sizes are compared, which is enough to show that the
  // value is not cut short.
  const std::string big(1 << 20, 'x');
  reg.classes("Software\\Many").setDefault(big);
  RegFunctions r;
  r.Root(kHKeyClassesRoot);
  r.Key("Software\\Many");
  EXPECT_EQ(r.KeyCount(), 10000);
  EXPECT_EQ(r.AllKeys().size(), 10000u);
  EXPECT_EQ(r.Value("").value_or("").size(), big.size());
}

}  // namespace reg_functions_test
}  // namespace keld::browser
