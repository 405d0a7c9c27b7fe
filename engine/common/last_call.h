#pragma once

// The results of a calculation kept for the inputs of its last call.
//
// The element's coefficients are formed in two passes, and much of what the
// second pass asks of a correlation depends only on the bulk state, which
// the first pass asked for already. A calculation whose results follow from
// its inputs alone keeps them here for the inputs of its last call. Inputs
// are compared by their bits, so a kept result is exactly what the
// calculation would give again (a negative zero or a NaN is an input of its
// own). Whatever the calculation reads besides its arguments (a common block
// it depends on) is compared too: `Blocks` are copies of such blocks.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace keld::engine {

using InputWord = std::uint32_t;

inline InputWord inputWord(float v) { return std::bit_cast<InputWord>(v); }
inline InputWord inputWord(int v) { return static_cast<InputWord>(v); }

template <typename... V> std::array<InputWord, sizeof...(V)> inputWords(V... v) {
  return {inputWord(v)...};
}

// Two blocks of plain fields hold the same bits.
template <typename Block> bool sameBits(const Block& a, const Block& b) {
  static_assert(std::is_trivially_copyable_v<Block>);
  return std::memcmp(&a, &b, sizeof(Block)) == 0;
}

template <std::size_t N, typename Result, typename... Blocks> class LastCall {
 public:
  using Key = std::array<InputWord, N>;

  // The kept results when the arguments' words and the blocks are the last
  // call's, else nullptr.
  const Result* find(const Key& key, const Blocks&... blocks) const {
    if (!known_ || !sameBits(key, key_)) return nullptr;
    return sameBlocks(std::index_sequence_for<Blocks...>{}, blocks...) ? &result_ : nullptr;
  }
  void keep(const Key& key, const Result& result, const Blocks&... blocks) {
    key_ = key;
    blocks_ = std::tuple<Blocks...>(blocks...);
    result_ = result;
    known_ = true;
  }
  void forget() { known_ = false; }

 private:
  template <std::size_t... I>
  bool sameBlocks(std::index_sequence<I...>, const Blocks&... blocks) const {
    return (sameBits(std::get<I>(blocks_), blocks) && ...);
  }

  Key key_{};
  std::tuple<Blocks...> blocks_{};
  Result result_{};
  bool known_ = false;
};

}  // namespace keld::engine
