#pragma once
// Clearing of large engine tables without touching the memory they do not
// use.

#include <cstddef>
#include <type_traits>

namespace keld::engine {

// Sets the `size` bytes at `data` to zero. The whole pages inside the range
// are handed back to the system instead of being written: they read as zero
// from then on and take memory again only where they are written. A table of
// several hundred kilobytes that a case uses a small part of is so cleared
// without faulting in every page of it. For memory of the process's own
// (zero-initialised statics, the heap, the stack), never a mapping of a file.
void clearMemory(void* data, std::size_t size);

// Sets every element of a table of whole numbers to 0 in the same way.
template <typename Table> void clearTable(Table& table) {
  using Element = std::remove_reference_t<decltype(*table.data())>;
  static_assert(std::is_integral_v<Element>, "all zero bytes are 0 only for whole numbers");
  clearMemory(table.data(), table.size() * sizeof(Element));
}

}  // namespace keld::engine
