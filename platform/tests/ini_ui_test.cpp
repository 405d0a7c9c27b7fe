// Profile files, the replaceable prompt and the numeric separators.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/ini.h"
#include "platform/numeric_locale.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::platform {
namespace {

std::string scratchFile(const char* name) {
  // The process id keeps test runs at the same time from sharing a file.
  return ::testing::TempDir() + "/keld_ini_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Profile, ReadsWithoutCaseAndGivesDefaultsForWhatIsMissing) {
  std::string file = scratchFile("read.ini");
  // The result is true on failure, hence the ASSERT_FALSE. The text mixes LF with CR LF and puts
  // blanks around the equals sign and after a value, none of which may show up in what is read.
  ASSERT_FALSE(writeFileAtomically(
      file, "; comment\n[General]\nStdUnitChars = 0\r\nName=keld \n[intl]\nsDecimal=,\n"));
  EXPECT_EQ(getProfileString(file, "general", "STDUNITCHARS", "1"), "0");
  EXPECT_EQ(getProfileString(file, "General", "Name", ""), "keld");
  EXPECT_EQ(getProfileString(file, "INTL", "sdecimal", "."), ",");
  EXPECT_EQ(getProfileString(file, "General", "sDecimal", "."), ".")
      << "keys belong to their section";
  EXPECT_EQ(getProfileInt(file, "General", "StdUnitChars", 1), 0);
  EXPECT_EQ(getProfileInt(file, "General", "Missing", 7), 7);
  // A missing file is treated like a missing key and gives the default.
  EXPECT_EQ(getProfileString(scratchFile("none.ini"), "General", "Name", "dflt"), "dflt");
  std::remove(file.c_str());
}

TEST(Profile, WritesReplaceOrAddTheKeyAndKeepTheRest) {
  std::string file = scratchFile("write.ini");
  // Without a file, the first write has to create both the file and its section.
  std::remove(file.c_str());
  ASSERT_TRUE(writeProfileString(file, "General", "A", "1"));
  // Matches the existing key without regard to case and replaces only its value, so the spelling A
  // stays.
  ASSERT_TRUE(writeProfileString(file, "general", "a", "2"));
  ASSERT_TRUE(writeProfileString(file, "Other", "B", "x"));
  // The new key goes to the end of its own section, ahead of [Other], and not to the end of the
  // file.
  ASSERT_TRUE(writeProfileString(file, "GENERAL", "C", "3"));
  EXPECT_EQ(*readWholeFile(file, 1 << 30), "[General]\nA=2\nC=3\n[Other]\nB=x\n");
  std::remove(file.c_str());
  EXPECT_EQ(familySettingsFile(), windowsFolder() + "/NORV.ini");
}

TEST(Prompt, AReplacedPromptAnswersAndTheHeadlessOneTakesTheDefaultButton) {
  std::vector<std::string> seen;
  // The former prompt is kept to be put back. The replacement refers to the local `seen`, so it
  // must not stay installed after the test.
  Prompt old = setPrompt([&](const std::string& text, const std::string& title, int flags) {
    seen.push_back(title + "|" + text + "|" + std::to_string(flags));
    return kIdNo;
  });
  EXPECT_EQ(messageBox("Continue?", "Question", kMbYesNo | kMbIconQuestion), kIdNo);
  // 36 is the two flags combined, passed on to the prompt unchanged.
  EXPECT_EQ(seen, std::vector<std::string>{"Question|Continue?|36"});
  setPrompt(std::move(old));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(messageBox("Saved.", "Done", kMbOk), kIdOk);
  // The first button counts as the default, here Yes. The title and the text go to the error
  // stream on lines of their own.
  EXPECT_EQ(messageBox("Go on?", "Ask", kMbYesNoCancel), kIdYes);
  EXPECT_EQ(messageBox("Go on?", "Ask", kMbOkCancel), kIdOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Done\nSaved.\nAsk\nGo on?\nAsk\nGo on?\n");
  {
    // The busy state ends with the object, so the inner block decides when it is over.
    BusyPointer busy;
    EXPECT_TRUE(busyPointerShown());
  }
  EXPECT_FALSE(busyPointerShown());
}

TEST(NumericSeparators, TheSourceCanBeReplaced) {
  // The former source is kept and put back before the second half, which tests it.
  SeparatorSource old = setSeparatorSource([] { return NumericSeparators{",", "."}; });
  EXPECT_EQ(numericSeparators().decimal, ",");
  EXPECT_EQ(numericSeparators().thousands, ".");
  setSeparatorSource(std::move(old));
  // The C locale of the environment: a point and no thousands separator.
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string keep = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(numericSeparators().decimal, ".");
  EXPECT_EQ(numericSeparators().thousands, "");
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace keld::platform
