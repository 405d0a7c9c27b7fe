// Fuzz target of the U-bend connection list reader. The input bytes are the
// connection file, one record per line. The first byte chooses the size of
// the list (1 to 64 elements, or the whole NTUPCQ of /QGUNIT/ when it is 0),
// so that long files meet the bound; the rest is the file. The reader must
// stop at the bound with its message, never write past the list, and leave
// every element that it did not store as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/geometry_blocks.h"
#include "engine/thermal/ubend_list.h"

namespace {

using namespace keld::engine;

constexpr int kUntouched = -1;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chosen = data[0] % 65;
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  // One element beyond the list, which the reader must never reach.
  std::vector<int> storage(chosen == 0 ? qgunit.NTUPCQ.size() + 1 : chosen + 1, kUntouched);
  const std::span<int> list(storage.data(), storage.size() - 1);

  int records = 0;
  const auto next = [&]() -> std::optional<std::string> {
    if (file.empty()) return std::nullopt;
    std::size_t end = file.find('\n');
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(0, end);
    file.remove_prefix(std::min(end + 1, file.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++records;
    return std::string(line);
  };
  const UbendListRead read = readUbendList(next, list);

  check(read.message == 0 || read.message == 3071 || read.message == 3072);
  check(read.count >= 0 && static_cast<std::size_t>(read.count) <= list.size());
  check(read.record == records);
  check(read.message != 3071 || static_cast<std::size_t>(read.count) == list.size());
  for (std::size_t i = 0; i < static_cast<std::size_t>(read.count); ++i)
    check(list[i] >= 0 && list[i] <= 99999);
  for (std::size_t i = static_cast<std::size_t>(read.count); i < storage.size(); ++i)
    check(storage[i] == kUntouched);
  return 0;
}
