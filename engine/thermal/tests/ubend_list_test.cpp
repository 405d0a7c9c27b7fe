/*
 * Feeds in-memory records to readUbendList and checks the numbers it stores, their count, the
 * message number and the record it reached. Every read goes through readAll, which hands over one
 * record per call and a pre-filled list of fixed size. Message 0 marks an accepted read, 3072 a
 * record that is not one chain, 3071 a list that is too short. Each read has its own list, so the
 * tests share no state.
 */
#include "engine/thermal/ubend_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace keld::engine {
namespace {

struct ListRead {
  UbendListRead read;
  std::vector<int> list;
};

// Reads the records into a list of `size` elements that starts filled with -7,
// so that an element the reader leaves alone is seen.
ListRead readAll(const std::vector<std::string>& records, std::size_t size = 16) {
  ListRead r;
  // Sized before the span is taken: the reader gets a fixed view of this storage and cannot
  // lengthen it.
  r.list.assign(size, -7);
  std::size_t next = 0;
  r.read = readUbendList(
      [&]() -> std::optional<std::string> {
        // An empty optional tells the reader that the records have ended; a blank record is still
        // a string and counts as read.
        if (next == records.size()) return std::nullopt;
        return records[next++];
      },
      std::span<int>(r.list));
  return r;
}

// Copies the first read.count elements, so the count must not exceed the size of the list.
std::vector<int> stored(const ListRead& r) {
  return {r.list.begin(), r.list.begin() + r.read.count};
}

struct ChainCase {
  std::vector<std::string> records;
  std::vector<int> numbers;
  const char* why;
};

TEST(UbendList, ReadsTheChainsOfAllRecordsIntoOneList) {
  const std::string blanks(140, ' ');
  // The last two cases sit at the column limits: 3 + 115 characters put the closing dash of "9-8"
  // in column 119, and 116 ones put their dash in column 117, with only the first five digits
  // kept.
  const ChainCase cases[] = {
      {{"1-2-3-4" + blanks}, {1, 2, 3, 4}, "a chain followed by blanks"},
      {{"1-2-3-4"}, {1, 2, 3, 4}, "a short record ends in blanks"},
      {{"1-2", "3-4", "5-6-7"}, {1, 2, 3, 4, 5, 6, 7}, "the records follow each other"},
      {{"  12-345"}, {12, 345}, "blanks before the first number"},
      {{"123456-7"}, {12345, 7}, "a field of six characters reads its first five"},
      {{"1--2-"}, {1, 2}, "empty fields between dashes add nothing"},
      {{" -1-2"}, {1, 2}, "a blank field before a dash holds no number"},
      {{"+5-6"}, {5, 6}, "a sign before the digits"},
      {{"", "   ", "1-2"}, {1, 2}, "blank records add nothing"},
      {{"9-8" + std::string(115, ' ') + "-"}, {9, 8}, "a dash in column 119 is the last separator"},
      {{std::string(116, '1') + "-2"},
       {11111, 2},
       "a field opened before column 120 is read to its separator"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.why);
    const ListRead r = readAll(c.records);
    EXPECT_EQ(r.read.message, 0);
    EXPECT_EQ(stored(r), c.numbers);
    EXPECT_EQ(r.read.record, static_cast<int>(c.records.size()));
    // Needs a count below the default 16 elements; the longest case stores 7.
    EXPECT_EQ(r.list[static_cast<std::size_t>(r.read.count)], -7) << "nothing written beyond";
  }
}

TEST(UbendList, AnEmptyFileLeavesTheListUntouched) {
  const ListRead r = readAll({});
  EXPECT_EQ(r.read.message, 0);
  EXPECT_EQ(r.read.count, 0);
  EXPECT_EQ(r.list, std::vector<int>(16, -7));
}

struct BadCase {
  std::vector<std::string> records;
  int record;                // the record that raises 3072
  std::vector<int> numbers;  // stored before it
  const char* why;
};

// Records that the scan would read wrongly or drop in part: each is refused
// with 3072 and the number of its record.
TEST(UbendList, ARecordThatIsNotOneChainIsRefused) {
  // Column sums: "1-" and 117 blanks put the 2 in column 120, and "1-2-" with 146 threes fills 150
  // columns without a closing separator.
  const BadCase cases[] = {
      {{"1-2", "1-X-3"}, 2, {1, 2, 1}, "a field that is not a number"},
      {{"7"}, 1, {}, "one number without a dash is never ended"},
      {{"1 2 3"}, 1, {}, "numbers joined by blanks are no chain"},
      {{"1-2 3-4"}, 1, {1, 2}, "a blank inside the chain would drop the 3"},
      {{"1-2-3-4 xyz"}, 1, {1, 2, 3, 4}, "text after the chain"},
      {{"      1-2"}, 1, {}, "six blanks leave the first five characters blank"},
      {{"1 2-3"}, 1, {}, "digits split by a blank would read as 12"},
      {{"1-" + std::string(117, ' ') + "2"}, 1, {1}, "a number beyond column 119 is not scanned"},
      {{std::string(149, ' ') + "1-" + std::string(148, '2')},
       1,
       {},
       "a field is read from 150 characters"},
      {{"1-2-" + std::string(146, '3')}, 1, {1, 2}, "a chain cut by the end of the record"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.why);
    const ListRead r = readAll(c.records);
    EXPECT_EQ(r.read.message, 3072);
    EXPECT_EQ(r.read.record, c.record);
    // Numbers stored ahead of the refused field stay in the list: "1-2" then "1-X-3" leaves 1, 2,
    // 1.
    EXPECT_EQ(stored(r), c.numbers);
  }
}

// The list holds as many numbers as its array: one more raises 3071 at the
// record that brings it, and nothing is written past the end.
TEST(UbendList, NumbersBeyondTheListAreRefused) {
  // An exact fit is accepted, since the limit is raised only by a further number.
  const ListRead full = readAll({"1-2", "3-4"}, 4);
  EXPECT_EQ(full.read.message, 0);
  EXPECT_EQ(stored(full), (std::vector<int>{1, 2, 3, 4}));

  const ListRead over = readAll({"1-2", "3-4-5"}, 4);
  EXPECT_EQ(over.read.message, 3071);
  EXPECT_EQ(over.read.record, 2);
  EXPECT_EQ(over.read.count, 4);
  EXPECT_EQ(over.list, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace keld::engine
