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
//
// The element access is forced inline, in every build, and its offset is one
// sum over the indices with the bounds and strides as constants of the code:
// the engine's inner loops index these arrays on every step, and the
// unoptimised sanitizer build would otherwise call an offset function that
// loops over the dimensions, the bounds' extent and the storage's own
// operator[] for every element (the deck mutation test took nearly twice as
// long). The index check and the sanitizers' checks of the access stay.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#define KELD_FARRAY_INLINE [[gnu::always_inline]] inline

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
  // The bounds as plain arrays, which the unoptimised build reads without a
  // call.
  static constexpr int kLower[kRank] = {detail::toBounds(Dims).lo...};
  static constexpr int kUpper[kRank] = {detail::toBounds(Dims).hi...};
  static constexpr std::size_t kExtent[kRank] = {
      static_cast<std::size_t>(detail::toBounds(Dims).extent())...};

  static constexpr std::size_t computeSize() {
    std::size_t n = 1;
    for (const Bounds& b : kBounds) n *= static_cast<std::size_t>(b.extent());
    return n;
  }

 public:
  static constexpr std::size_t kSize = computeSize();
  using value_type = T;

  KELD_FARRAY_INLINE static constexpr int lower(std::size_t dim) { return kLower[dim]; }
  KELD_FARRAY_INLINE static constexpr int upper(std::size_t dim) { return kUpper[dim]; }
  KELD_FARRAY_INLINE static constexpr int extent(std::size_t dim) {
    return static_cast<int>(kExtent[dim]);
  }

  template <typename... I>
  KELD_FARRAY_INLINE T& operator()(I... idx) {
    return data_[offset(idx...)];
  }
  template <typename... I>
  KELD_FARRAY_INLINE const T& operator()(I... idx) const {
    return data_[offset(idx...)];
  }

  // Element at the 0-based position in storage order.
  KELD_FARRAY_INLINE T& flat(std::size_t k) {
    assert(k < kSize && "flat index out of range");
    return data_[k];
  }
  KELD_FARRAY_INLINE const T& flat(std::size_t k) const {
    assert(k < kSize && "flat index out of range");
    return data_[k];
  }

  // Every element v. In a large array a trivially copyable v is written into
  // a first block, which is then copied on in doubling blocks: the same bytes
  // in every element as an element-by-element loop writes, in a fraction of
  // its instructions (the engine's property and input blocks hold some
  // hundred thousand reals, filled with the unset marker on every run). A
  // small array, which the copies' calls would only slow, takes the loop.
  void fill(const T& v) {
    constexpr std::size_t kFirstBlock = 16;
    constexpr std::size_t kCopiedAbove = 256;
    if constexpr (std::is_trivially_copyable_v<T> && kSize > kCopiedAbove) {
      const T value = v;  // v may be an element of this array
      std::fill_n(data_, kFirstBlock, value);
      std::size_t done = kFirstBlock;
      while (done < kSize) {
        const std::size_t n = std::min(done, kSize - done);
        std::memcpy(data_ + done, data_, n * sizeof(T));
        done += n;
      }
    } else {
      std::fill_n(data_, kSize, v);
    }
  }

  KELD_FARRAY_INLINE T* data() { return data_; }
  KELD_FARRAY_INLINE const T* data() const { return data_; }
  static constexpr std::size_t size() { return kSize; }

  KELD_FARRAY_INLINE T* begin() { return data_; }
  KELD_FARRAY_INLINE T* end() { return data_ + kSize; }
  KELD_FARRAY_INLINE const T* begin() const { return data_; }
  KELD_FARRAY_INLINE const T* end() const { return data_ + kSize; }

  bool operator==(const FArray&) const = default;

 private:
  static constexpr std::array<std::size_t, kRank> computeStrides() {
    std::array<std::size_t, kRank> strides{};
    std::size_t stride = 1;
    for (std::size_t d = 0; d < kRank; ++d) {
      strides[d] = stride;
      stride *= kExtent[d];
    }
    return strides;
  }
  static constexpr std::array<std::size_t, kRank> kStride = computeStrides();

  // The bounds and strides of one dimension as constants of the code, so that
  // even the unoptimised build reads no table and runs no loop.
  template <std::size_t D>
  static constexpr int kLowerOf = std::integral_constant<int, kLower[D]>::value;
  template <std::size_t D>
  static constexpr int kUpperOf = std::integral_constant<int, kUpper[D]>::value;
  template <std::size_t D>
  static constexpr std::size_t kStrideOf = std::integral_constant<std::size_t, kStride[D]>::value;

  template <typename... I>
  KELD_FARRAY_INLINE static std::size_t offset(I... idx) {
    static_assert(sizeof...(I) == kRank, "wrong number of indices");
    return offsetIn(std::make_index_sequence<kRank>{}, static_cast<int>(idx)...);
  }

  template <std::size_t... D, typename... I>
  KELD_FARRAY_INLINE static std::size_t offsetIn(std::index_sequence<D...>, I... ix) {
    assert(((ix >= kLowerOf<D> && ix <= kUpperOf<D>) && ...) && "array index out of bounds");
    return ((static_cast<std::size_t>(ix - kLowerOf<D>) * kStrideOf<D>) + ...);
  }

  // A plain array, so that an element access is the built-in subscript.
  T data_[kSize]{};
};

#undef KELD_FARRAY_INLINE

}  // namespace keld::engine
