#pragma once
// Arrays with the engine's own indexing: each dimension has its own lower and
// upper bound (1-based unless stated), elements are stored column-major (the
// first index varies fastest) in one contiguous block, so an array can be
// copied word for word to and from a caller's data image.
//
//   FArray<float, 6, 63> DTGM;                 // DTGM(1..6, 1..63)
//   FArray<int, 2, Bounds{0, 9}> NMSGCQ;       // NMSGCQ(1..2, 0..9)
//
// Indices are checked in debug builds.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

namespace keld::engine {

// Inclusive index range of one dimension.
struct Bounds {
  int lo;
  int hi;
  constexpr int extent() const { return hi - lo + 1; }
};

namespace detail {
constexpr Bounds toBounds(Bounds b) { return b; }
constexpr Bounds toBounds(int n) { return Bounds{1, n}; }
}  // namespace detail

template <typename T, auto... Dims>
class FArray {
  static_assert(sizeof...(Dims) >= 1, "an array needs at least one dimension");
  static constexpr std::size_t kRank = sizeof...(Dims);
  static constexpr std::array<Bounds, kRank> kBounds{detail::toBounds(Dims)...};

  static constexpr std::size_t computeSize() {
    std::size_t n = 1;
    for (const Bounds& b : kBounds) n *= static_cast<std::size_t>(b.extent());
    return n;
  }

 public:
  static constexpr std::size_t kSize = computeSize();
  using value_type = T;

  static constexpr int lower(std::size_t dim) { return kBounds[dim].lo; }
  static constexpr int upper(std::size_t dim) { return kBounds[dim].hi; }
  static constexpr int extent(std::size_t dim) { return kBounds[dim].extent(); }

  template <typename... I>
  T& operator()(I... idx) {
    return data_[offset(idx...)];
  }
  template <typename... I>
  const T& operator()(I... idx) const {
    return data_[offset(idx...)];
  }

  // Element at the 0-based position in storage order.
  T& flat(std::size_t k) {
    assert(k < kSize && "flat index out of range");
    return data_[k];
  }
  const T& flat(std::size_t k) const {
    assert(k < kSize && "flat index out of range");
    return data_[k];
  }

  void fill(const T& v) { data_.fill(v); }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  static constexpr std::size_t size() { return kSize; }

  T* begin() { return data_.data(); }
  T* end() { return data_.data() + kSize; }
  const T* begin() const { return data_.data(); }
  const T* end() const { return data_.data() + kSize; }

  bool operator==(const FArray&) const = default;

 private:
  template <typename... I>
  static std::size_t offset(I... idx) {
    static_assert(sizeof...(I) == kRank, "wrong number of indices");
    const int ix[] = {static_cast<int>(idx)...};
    std::size_t off = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < kRank; ++d) {
      assert(ix[d] >= kBounds[d].lo && ix[d] <= kBounds[d].hi && "array index out of bounds");
      off += static_cast<std::size_t>(ix[d] - kBounds[d].lo) * stride;
      stride *= static_cast<std::size_t>(kBounds[d].extent());
    }
    return off;
  }

  std::array<T, kSize> data_{};
};

}  // namespace keld::engine
