// One dimension's range of indexes, as a caller writes it and as arrays and
// views keep it.
#ifndef BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_
#define BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "index.hpp"
#include "index_view.hpp"

namespace bounded_array {

namespace detail {

// A bound is kept in a type of its own: an element store through an int&
// may alias any int, and the compiler would then reload the bounds and
// re-check after every store in a loop over them.
enum class Bound : int {};

// Returns `bound` as an int, or refuses it (std::length_error) when it is
// not a value of int. Defined with the other checks, in contracts.hpp.
template <ArithmeticOrEnum I>
[[nodiscard]] constexpr int intBound(I bound, std::string_view what);

}  // namespace detail

// The indexes [lower, upper) of one dimension: written {-1, n + 1} where a
// range is asked for. A range whose upper bound is not above its lower bound
// is empty and is kept as [lower, lower), as an array's is, so that
// upper() - lower() == size() always holds. Trivially copyable.
class IndexRange {
 public:
  // [0, 0).
  constexpr IndexRange() noexcept = default;

  // [lower, upper), bounds of any IndexType. Throws std::length_error when a
  // bound is not a value of int.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): {lower, upper} reads as a range
  constexpr IndexRange(L lower, U upper) noexcept(alwaysInt<L> && alwaysInt<U>)
      : IndexRange(Clamped{}, bound(lower, "lower bound"), bound(upper, "upper bound")) {}

  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr int lower() const noexcept { return static_cast<int>(lower_); }
  // One past the last index; lower() when empty.
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr int upper() const noexcept { return static_cast<int>(upper_); }
  // The number of indexes, at most 2^32 - 1.
  [[nodiscard]] constexpr std::size_t size() const noexcept {
    return static_cast<std::uint32_t>(upper()) - static_cast<std::uint32_t>(lower());
  }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr bool empty() const noexcept { return lower_ == upper_; }
  // Whether `index`, of any IndexType, is in the range.
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr bool contains(I index) const noexcept {
    const LocatedIndex located(index);
    return located.fitsInInt() && lower() <= located.narrow() && located.narrow() < upper();
  }
  [[nodiscard]] constexpr IndexView indexes() const noexcept { return {lower(), upper()}; }

  // The offset of a valid index, or of upper(), from lower().
  [[nodiscard]] constexpr std::size_t offsetOf(int index) const noexcept {
    return static_cast<std::size_t>(static_cast<std::int64_t>(index) - lower());
  }

  [[nodiscard]] friend constexpr bool operator==(const IndexRange&, const IndexRange&) noexcept = default;

 private:
  struct Clamped {};
  // The clamp is made in an int, not in a Bound: GCC cannot count the
  // iterations of a loop whose end it sees as a Bound, and so cannot
  // vectorise it.
  constexpr IndexRange(Clamped /*unused*/, int lower, int upper) noexcept
      : lower_(detail::Bound{lower}), upper_(detail::Bound{clamped(lower, upper)}) {}
  [[nodiscard]] static constexpr int clamped(int lower, int upper) noexcept {
    const int last = upper > lower ? upper : lower;
    return last;
  }

  // Whether every value of I is a value of int: then no bound can fail.
  template <class I>
  [[nodiscard]] static constexpr bool alwaysIntOf() noexcept {
    if constexpr (IndexType<I>) {
      return detail::alwaysFitsInInt<decltype(detail::integerValue(I{}))>;
    } else {
      return false;
    }
  }
  template <class I>
  static constexpr bool alwaysInt = alwaysIntOf<I>();

  template <class I>
  [[nodiscard]] static constexpr int bound(I value, std::string_view what) noexcept(alwaysInt<I>) {
    if constexpr (alwaysInt<I>) {
      return static_cast<int>(detail::integerValue(value));
    } else {
      // cppcheck-suppress throwInNoexceptFunction ; noexcept(false) here: cppcheck does not evaluate the condition
      return detail::intBound(value, what);
    }
  }

  detail::Bound lower_{};
  detail::Bound upper_{};
};

namespace detail {

// A range per dimension, as a mapping keeps them. Not a std::array: its
// subscript and data() are calls, which GCC leaves uninlined until late in
// a function that checked accesses have grown large, after the passes that
// prove a loop's indexes in range; these are inlined with the access.
template <std::size_t N>
struct Ranges {
  IndexRange at[N];

  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr IndexRange& operator[](std::size_t d) noexcept { return at[d]; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr const IndexRange& operator[](std::size_t d) const noexcept {
    return at[d];
  }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr const IndexRange* data() const noexcept { return &at[0]; }
  [[nodiscard]] constexpr const IndexRange* begin() const noexcept { return &at[0]; }
  [[nodiscard]] constexpr const IndexRange* end() const noexcept { return &at[0] + N; }

  [[nodiscard]] static constexpr Ranges of(const std::array<IndexRange, N>& ranges) noexcept {
    Ranges all{};
    for (std::size_t d = 0; d < N; ++d) {
      all.at[d] = ranges[d];
    }
    return all;
  }
};

}  // namespace detail

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_
