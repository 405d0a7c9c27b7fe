#include "engine/common/cleared_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace keld::engine {

namespace {

std::uintptr_t pageSize() {
  static const std::uintptr_t size = [] {
    const long s = sysconf(_SC_PAGESIZE);
    return s > 0 ? static_cast<std::uintptr_t>(s) : std::uintptr_t{4096};
  }();
  return size;
}

}  // namespace

void clearMemory(void* data, std::size_t size) {
  auto* const bytes = static_cast<unsigned char*>(data);
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(bytes);
  const std::uintptr_t end = start + size;
  const std::uintptr_t page = pageSize();
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = end / page * page;
  if (size < 2 * page || last <= first) {
    std::memset(bytes, 0, size);
    return;
  }
  // The partial pages at both ends are shared with other data: written.
  std::memset(bytes, 0, first - start);
  std::memset(bytes + (last - start), 0, end - last);
  // Private pages given up come back filled with zeros when next touched.
  void* const whole = bytes + (first - start);
  if (madvise(whole, last - first, MADV_DONTNEED) != 0) std::memset(whole, 0, last - first);
}

}  // namespace keld::engine
