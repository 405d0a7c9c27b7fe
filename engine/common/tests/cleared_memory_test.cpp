#include "engine/common/cleared_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/common/thermal_blocks.h"

namespace keld::engine {
namespace {

// Ranges that start and end inside a page, on a page, and span no whole page
// or several; the bytes of the range read 0 afterwards and the bytes around
// it keep their values.
TEST(ClearedMemory, ClearsExactlyTheRange) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  struct Range {
    std::size_t offset, size;
  };
  const std::vector<Range> ranges = {{0, 0},
                                     {5, 17},
                                     {page - 3, 6},
                                     {0, 2 * page},
                                     {page, 3 * page},
                                     {7, 2 * page},
                                     {page / 2, 5 * page + 123},
                                     {1, 8 * page - 2}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << "offset " << r.offset << " size " << r.size);
    // Page-aligned storage so that the offsets fall where they are meant to.
    const std::size_t total = 10 * page;
    auto* raw = static_cast<unsigned char*>(std::aligned_alloc(page, total));
    ASSERT_NE(raw, nullptr);
    std::unique_ptr<unsigned char, decltype(&std::free)> owner(raw, &std::free);
    std::memset(raw, 0xA5, total);
    unsigned char* const at = raw + page + r.offset;
    clearMemory(at, r.size);
    EXPECT_TRUE(std::all_of(raw, at, [](unsigned char c) { return c == 0xA5; }));
    EXPECT_TRUE(std::all_of(at, at + r.size, [](unsigned char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(at + r.size, raw + total, [](unsigned char c) { return c == 0xA5; }));
    // Pages given back take values written afterwards like any other.
    if (r.size > 0) {
      at[r.size - 1] = 7;
      EXPECT_EQ(at[r.size - 1], 7);
    }
  }
}

// The tube groups cleared after a case hold what fresh ones hold.
TEST(ClearedMemory, ClearedTubeGroupsAreFreshOnes) {
  auto used = std::make_unique<TubeGroups>();
  std::memset(static_cast<void*>(used.get()), 0x5A, sizeof(TubeGroups));
  used->clear();
  const auto fresh = std::make_unique<TubeGroups>();
  EXPECT_EQ(std::memcmp(used.get(), fresh.get(), sizeof(TubeGroups)), 0);
  EXPECT_EQ(used->NTUGT, 0);
  EXPECT_EQ(used->NTUSS(kGroupListWords), 0);
}

}  // namespace
}  // namespace keld::engine
