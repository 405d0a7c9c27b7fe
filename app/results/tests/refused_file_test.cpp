// An interface file that is no bounded regular file is refused at once: a
// FIFO is never waited on, /dev/zero never read without end.
#include <gtest/gtest.h>

#include "app/results/results_reader.h"
#include "platform/testing/refused_files.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace {

TEST(ResultsFileRefusal, WhatIsNoBoundedRegularFileIsNotOpened) {
  platform::test::TestFolder folder;
  const std::string path = folder.file("case.KDF");
  platform::test::Watchdog watchdog;
  for (const auto& c : platform::test::kRefusedFiles) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::test::makeRefusedFile(c.kind, path, 64u * 1024u * 1024u));
    ResultsFile file;
    EXPECT_FALSE(file.open(path));
    EXPECT_FALSE(file.isOpen());
  }
}

}  // namespace
}  // namespace keld::app
