// A deck that is no bounded regular file is refused at once by each reader
// of decks: a FIFO is never waited on, /dev/zero never read without end.
#include <gtest/gtest.h>

#include "app/inputfile/deck_extras.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/deck_text_file.h"
#include "platform/testing/refused_files.h"
#include "platform/tests/test_folder.h"

namespace keld::app {
namespace {

TEST(DeckFileRefusal, WhatIsNoBoundedRegularFileIsNotRead) {
  platform::test::TestFolder folder;
  const std::string path = folder.file("case.KDI");
  platform::test::Watchdog watchdog;
  for (const auto& c : platform::test::kRefusedFiles) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::test::makeRefusedFile(c.kind, path, kMaxDeckFileBytes));
    DeckTextFile deck;
    EXPECT_FALSE(deck.open(path));
    EXPECT_FALSE(deck.isOpen());
    EXPECT_TRUE(fn_objDeckExtrasOfFile(path).empty());
  }
}

}  // namespace
}  // namespace keld::app
