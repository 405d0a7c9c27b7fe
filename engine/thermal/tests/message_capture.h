#pragma once
// The messages a routine under test raised: the fatal ones printed to the
// errors-and-warnings file (a memory unit), and the counted warnings.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "platform/fileio.h"

namespace keld::engine::test {

// Numbers of the fatal messages printed to `unit`, in order.
inline std::vector<int> fatalMessages(int unit) {
  std::vector<int> numbers;
  if (const std::vector<std::string>* lines = platform::memoryRecords(unit)) {
    for (const std::string& l : *lines) {
      int n = 0;
      if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1) numbers.push_back(n);
    }
  }
  return numbers;
}

// Occurrences of warning `number` counted since the last reset.
inline int warningCount(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

// The record of message `number` (its values).
inline const MessageRecord& messageRecord(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

// Every line written to the memory unit `unit`, joined with newlines.
inline std::string unitText(int unit) {
  std::string all;
  if (const std::vector<std::string>* lines = platform::memoryRecords(unit)) {
    for (const std::string& l : *lines)
      all += l + "\n";
  }
  return all;
}

}  // namespace keld::engine::test
