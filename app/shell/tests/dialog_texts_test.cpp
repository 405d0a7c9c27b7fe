// The texts of the splash dialog, the About box and the acknowledgements
// window, the credits spot, and the framework details read from the registry.
#include "app/shell/dialog_texts.h"

#include <gtest/gtest.h>

#include "app/util/tests/app_test_support.h"
#include "platform/registry.h"

namespace keld::app {
namespace {

// The beta and pre-release marks are looked for separately, in any letter case and anywhere in the
// comment, so one comment can set both.
TEST(SplashTexts, MarksFollowTheComment) {
  struct Case {
    const char* comment;
    bool beta;
    const char* betaText;
    bool preRelease;
  };
  // Only what follows "beta" without a blank joins the text: "Beta2 test" gives "(Beta 2)", while
  // "beta 3" stays at "(Beta)". The text is "(Beta)" even where the mark is hidden.
  const Case cases[] = {
      {"", false, "(Beta)", false},
      {"beta", true, "(Beta)", false},
      {"beta 3", true, "(Beta)", false},
      {"Beta2 test", true, "(Beta 2)", false},
      {"xBETA12a rc", true, "(Beta 12a)", false},
      {"pre-release beta4", true, "(Beta 4)", true},
      {"Pre-Release", false, "(Beta)", true},
      {"release candidate", false, "(Beta)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    const SplashTexts t = splashTexts("KELD", 13, 1, 2035, c.comment);
    EXPECT_EQ(t.betaVisible, c.beta);
    EXPECT_EQ(t.betaText, c.betaText);
    EXPECT_EQ(t.preReleaseVisible, c.preRelease);
  }
}

TEST(SplashTexts, VersionAndBuildNumbers) {
  const SplashTexts t = splashTexts("KELD", 13, 1, 2035, "");
  // The minor number is padded to two digits, which keeps 13.01 apart from 13.10. The build number
  // is padded to four, so 35 gives "0035", but a longer one such as 123456 is not cut.
  EXPECT_EQ(t.versionNumber, "13.01");
  EXPECT_EQ(t.buildNumber, "2035");
  EXPECT_EQ(t.program, "KELD 13.01");
  EXPECT_EQ(splashTexts("KELD", 13, 10, 35, "").versionNumber, "13.10");
  EXPECT_EQ(splashTexts("KELD", 13, 10, 35, "").buildNumber, "0035");
  EXPECT_EQ(splashTexts("KELD", 13, 1, 123456, "").buildNumber, "123456");
}

TEST(AboutTexts, VersionTextOfTheReleaseInformation) {
  // Outer blanks and a final ".0" go, while "13.04" and "13.4.2" keep all their parts. A text that
  // is no number comes back as it is, and the 40-digit one must not lose digits.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},          {"13", "13"},          {"13.0", "13"},     {" 13.1 ", "13.1"},
      {"13.4.2", "13.4.2"}, {"abc.1", "abc.1"}, {"99999", "99999"}, {" 13 ", "13"},
      {"13.04", "13.04"}, {"1234567890123456789012345678901234567890",
                           "1234567890123456789012345678901234567890"},
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    EXPECT_EQ(aboutVersionText(given), shown);
  }
  // With no version the caption keeps the blank that would have stood before it.
  EXPECT_EQ(aboutCaption("KELD", aboutVersionText("")), "About Velra KELD ");
  EXPECT_EQ(aboutCaption("KELD", aboutVersionText("13.0")), "About Velra KELD 13");
  // The same three numbers are shown in two ways: unpadded with a 0 in third place here, and with
  // the two-digit minor number in the acknowledgements.
  EXPECT_EQ(aboutVersionLabel(13, 1, 2035), "Version 2004 (13.1.0.2035)");
  EXPECT_EQ(acknowledgementsVersion(13, 1, 2035), "Version 13.01  Build 2035");
  EXPECT_EQ(acknowledgementsCaption("KELD"), "KELD - Acknowledgements");
}

TEST(AboutTexts, CreditsSpotAndHint) {
  EXPECT_TRUE(onCreditsSpot(1245, 75));
  // This point is still inside; one step further right, at 1295, is outside.
  EXPECT_TRUE(onCreditsSpot(1294, 124));
  EXPECT_FALSE(onCreditsSpot(1295, 75));
  EXPECT_FALSE(onCreditsSpot(1245, 25));
  CreditsHint hint;
  std::string caption = "About Velra KELD 13";
  // Each result is fed back in as the next caption, as a window title would be. The mark must
  // therefore come off completely when the pointer leaves the spot, and go on again at the next
  // visit.
  caption = hint.caption(caption, true);
  EXPECT_EQ(caption, "About Velra KELD 13 - ?");
  caption = hint.caption(caption, false);
  EXPECT_EQ(caption, "About Velra KELD 13");
  caption = hint.caption(caption, true);
  EXPECT_EQ(caption, "About Velra KELD 13 - ?");
  const std::string message = creditsMessage();
  // A find result of 0 means the message starts with this text; more may follow it.
  EXPECT_EQ(message.find("A lot of effort has gone into producing this user interface!\r\n\r\n"
                         "The main contributors were:\r\n\tThe KELD project\r\n\r\n"
                         "past contibutions from:\r\n\tThe KELD project"),
            0u);
}

class FrameworkInfo : public testing::ProgramTest {
 protected:
  platform::RegistryKey key() {
    return platform::userRegistry().key(platform::RegistryRoot::LocalMachine, kFrameworkKey);
  }
};

TEST_F(FrameworkInfo, ValuesOfEachTypeAndAMissingKey) {
  // The "x" shows that a missing key overwrites the version with an empty text rather than leaving
  // the caller's value.
  std::string version = "x", models, databases;
  sb_GetFrameworkInfo(version, models, databases);
  EXPECT_EQ(version, "");
  EXPECT_EQ(models, kDefaultModelsPath);
  EXPECT_EQ(databases, kDefaultDatabasesPath);
  EXPECT_EQ(frameworkLabel(version), "Using BRAKE Version ");

  ASSERT_EQ(key().create(), platform::RegStatus::Ok);
  ASSERT_EQ(key().setValue("ModelsPath", "/opt/brake/models"), platform::RegStatus::Ok);
  // The 32-bit numbers are read as signed, so 0000000d gives 13 and ffffffff gives -1. The NUL
  // case passes its length because a plain literal would end at the NUL.
  const std::pair<std::string, std::string> versions[] = {
      {"4.2", "4.2"},                   // a text
      {std::string("4.2\0", 4), "4.2"},  // a text with its NUL: only the NUL goes
      {"dword:0000000d", "13"},         // a 32-bit number
      {"dword:ffffffff", "-1"},
      {"hex:01,02", ""},                // binary: the default stays
  };
  for (const auto& [stored, shown] : versions) {
    SCOPED_TRACE(shown);
    ASSERT_EQ(key().setValue("Version", stored), platform::RegStatus::Ok);
    // The version still holds the previous round's result, so the empty text expected for the
    // binary value proves that the default is written afresh.
    sb_GetFrameworkInfo(version, models, databases);
    EXPECT_EQ(version, shown);
    // The path was stored without its final slash, which the read adds.
    EXPECT_EQ(models, "/opt/brake/models/");
    EXPECT_EQ(databases, kDefaultDatabasesPath);
  }
  std::string untouched = "kept";
  // Version still holds the binary value from the last round. Both failing queries, by type and by
  // missing name, must leave the caller's text alone.
  EXPECT_EQ(fn_lRegQueryValue(key(), "Version", untouched), kRegOtherType);
  EXPECT_EQ(untouched, "kept");
  EXPECT_EQ(fn_lRegQueryValue(key(), "NoSuchValue", untouched), kRegFileNotFound);
  EXPECT_EQ(untouched, "kept");
  // A text that ends in another character keeps it.
  ASSERT_EQ(key().setValue("Version", "13.1x"), platform::RegStatus::Ok);
  EXPECT_EQ(fn_lRegQueryValue(key(), "Version", untouched), kRegSuccess);
  EXPECT_EQ(untouched, "13.1x");
  // A megabyte of version text is read whole.
  ASSERT_EQ(key().setValue("Version", std::string(1 << 20, '7')), platform::RegStatus::Ok);
  sb_GetFrameworkInfo(version, models, databases);
  EXPECT_EQ(version.size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace keld::app
