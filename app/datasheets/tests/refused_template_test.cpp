// A data-sheet template that is no bounded regular file is refused at once:
// a FIFO is never waited on, /dev/zero never read without end, and no
// document is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/datasheets/tema_word_link.h"
#include "platform/testing/refused_files.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace {

TEST(SheetTemplateRefusal, WhatIsNoBoundedRegularFileGivesNoDocument) {
  platform::test::TestFolder folder;
  const std::string path = folder.file("TEMA.ott");
  platform::test::Watchdog watchdog;
  for (const auto& c : platform::test::kRefusedFiles) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::test::makeRefusedFile(c.kind, path, kOdfMaxPackageBytes));
    TEMAWordContext context;
    context.gsDataSheetTemplate = path;
    context.sWorkFolder = folder.file("out");
    TEMAWordLink link;
    EXPECT_EQ(link.TEMAWordOutput(context), std::nullopt);
    EXPECT_EQ(link.miWordMode, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out")));
  }
}

}  // namespace
}  // namespace keld::app
