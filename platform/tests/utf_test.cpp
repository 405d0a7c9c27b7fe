/*
 * Pins the UTF-8 and UTF-16 conversions: malformed UTF-8 yields no value, while malformed UTF-16
 * is repaired.
 */
#include "platform/utf.h"

#include <gtest/gtest.h>

namespace keld::platform {
namespace {

TEST(Utf, ConvertsEveryPlaneBothWays) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // A, e acute, euro, an emoji
  const std::optional<std::u16string> wide = utf8ToUtf16(text);
  ASSERT_TRUE(wide);
  // U+1F600 lies above 0xFFFF, so it takes the surrogate pair D83D DE00.
  EXPECT_EQ(*wide, (std::u16string{u'A', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf16ToUtf8(*wide), text);
}

TEST(Utf, RefusesInvalidUtf8AndMendsLoneSurrogates) {
  // In order: two overlong slashes, an encoded surrogate, a value above U+10FFFF, a cut-off
  // sequence, a stray continuation byte and a byte UTF-8 never uses.
  for (const char* bad :
       {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xFF"})
    EXPECT_FALSE(utf8ToUtf16(bad)) << bad;
  // EF BF BD is U+FFFD, put in place of the surrogate alone; its neighbours survive.
  EXPECT_EQ(utf16ToUtf8(std::u16string{u'x', 0xD800, u'y'}), "x\xEF\xBF\xBDy");
  EXPECT_EQ(utf16ToUtf8(std::u16string{0xDE00}), "\xEF\xBF\xBD");
}

} // namespace
} // namespace keld::platform
