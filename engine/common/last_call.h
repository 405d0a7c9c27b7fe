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

// The results of the last few calls, for a calculation whose callers take
// turns (the liquid and the vapour of one element, say): up to `Entries`
// keys, the oldest giving way to a new one.
template <std::size_t N, typename Result, std::size_t Entries> class RecentCalls {
 public:
  using Key = std::array<InputWord, N>;

  const Result* find(const Key& key) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (sameBits(keys_[i], key)) return &results_[i];
    }
    return nullptr;
  }
  void keep(const Key& key, const Result& result) {
    keys_[next_] = key;
    results_[next_] = result;
    next_ = (next_ + 1) % Entries;
    if (count_ < Entries) ++count_;
  }
  void forget() {
    count_ = 0;
    next_ = 0;
  }

 private:
  std::array<Key, Entries> keys_{};
  std::array<Result, Entries> results_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace keld::engine
