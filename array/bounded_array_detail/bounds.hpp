// The range of valid indexes that arrays and views share, and every check
// made against it.
#ifndef BOUNDED_ARRAY_DETAIL_BOUNDS_HPP_
#define BOUNDED_ARRAY_DETAIL_BOUNDS_HPP_

#include <climits>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

#include "check.hpp"
#include "index.hpp"
#include "index_view.hpp"
#include "platform.hpp"
#include "violation.hpp"

namespace bounded_array::detail {

// A bound is kept in a type of its own: an element store through an int&
// may alias any int, and the compiler would then reload the bounds and
// re-check after every store in a loop over them.
enum class Bound : int {};

// The indexes [lower, upper) of an array or a view. Trivially copyable;
// upper is never below lower, so upper - lower is the number of elements.
struct Bounds {
  Bound lowerBound{};
  Bound upperBound{};

  // [lower, upper), or [lower, lower) when upper <= lower.
  [[nodiscard]] static constexpr Bounds over(int lower, int upper) noexcept {
    return Bounds{Bound{lower}, Bound{upper > lower ? upper : lower}};
  }

  // [lower, lower + count). Throws std::length_error when lower + count is
  // not a value of int.
  [[nodiscard]] static constexpr Bounds counted(int lower, std::size_t count) {
    const auto room = static_cast<std::uint64_t>(std::int64_t{INT_MAX} - lower);
    if (count > room) [[unlikely]] {
      // The sum, exact in unsigned arithmetic where it is below 2^64 (it is
      // positive here); beyond, the count itself is what does not fit.
      const auto shift = static_cast<std::uint64_t>(static_cast<std::int64_t>(lower));
      if (lower > 0 && std::uint64_t{count} > UINT64_MAX - shift) {
        boundOutOfRange(IndexValue{false, std::uint64_t{count}}, "count");
      }
      boundOutOfRange(IndexValue{false, std::uint64_t{count} + shift}, "upper bound");
    }
    return over(lower, static_cast<int>(lower + static_cast<std::int64_t>(count)));
  }

  [[nodiscard]] constexpr int lower() const noexcept { return static_cast<int>(lowerBound); }
  [[nodiscard]] constexpr int upper() const noexcept { return static_cast<int>(upperBound); }
  [[nodiscard]] constexpr std::size_t size() const noexcept {
    return static_cast<std::uint32_t>(upper()) - static_cast<std::uint32_t>(lower());
  }
  [[nodiscard]] constexpr bool empty() const noexcept { return lowerBound == upperBound; }
  [[nodiscard]] constexpr bool contains(LocatedIndex index) const noexcept {
    return index.fitsInInt() && lower() <= index.narrow() && index.narrow() < upper();
  }
  [[nodiscard]] constexpr IndexView indexes() const noexcept { return {lower(), upper()}; }

  // The offset of `index` from lower(), or what `onViolation` says for a bad one.
  template <OnViolation onViolation>
  [[nodiscard]] constexpr std::size_t offsetOf(LocatedIndex index) const noexcept(onViolation == OnViolation::exit) {
    return checkedOffset<onViolation>(index, lower(), upper());
  }

  // The same range starting at `lower`. Throws std::length_error when a
  // bound is not a value of int.
  [[nodiscard]] constexpr Bounds startingAt(int lower) const { return counted(lower, size()); }

  [[nodiscard]] friend constexpr bool operator==(const Bounds&, const Bounds&) noexcept = default;

  // The offset of a valid index, or of upper(), from lower().
  [[nodiscard]] constexpr std::size_t offsetFrom(int index) const noexcept {
    return static_cast<std::size_t>(static_cast<std::int64_t>(index) - lower());
  }
};

struct Section {
  Bounds bounds;
  std::size_t offset = 0;  // of the section's first element from the whole's first
};

// The section [first, last) of `whole`, or [first, first) when last <=
// first. It must lie inside `whole`, except that an empty section may lie
// anywhere its first index is a value of int (its offset is then 0). Any
// other is reported as a bad section.
// Inlined: out of line, clang passes the two indexes through the stack and
// the call costs more than a loop over a short section.
// For an array of rank 2 or more, `dimension` and `rank` name the dimension
// in the report.
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Section sectionOf(const Bounds& whole, LocatedIndex first,
                                                                      LocatedIndex last, std::size_t dimension = 0,
                                                                      std::size_t rank = 1) noexcept {
  const bool empty = last.value() <= first.value();
  const bool inside =
      first.fitsInInt() &&
      (empty || (last.fitsInInt() && whole.lower() <= first.narrow() && last.narrow() <= whole.upper()));
  if (!inside) [[unlikely]] {
    sectionOutOfRange(first.value(), last.value(), whole.lower(), whole.upper(), first.where(), dimension, rank);
  }
  const int at = first.narrow();
  if (empty) {
    const bool reachable = whole.lower() <= at && at <= whole.upper();
    return Section{Bounds::over(at, at), reachable ? whole.offsetFrom(at) : 0};
  }
  return Section{Bounds::over(at, last.narrow()), whole.offsetFrom(at)};
}

// What arrays and views answer from their bounds alone: their public
// lower(), upper(), size(), empty(), contains() and indexes(), written once.
class RangeQueries {
 public:
  // Returns the first valid index.
  [[nodiscard]] constexpr int lower() const noexcept { return bounds.lower(); }
  // Returns one past the last valid index; lower() when empty.
  [[nodiscard]] constexpr int upper() const noexcept { return bounds.upper(); }
  // Returns the number of elements, upper() - lower(), at most 2^32 - 1.
  [[nodiscard]] constexpr std::size_t size() const noexcept { return bounds.size(); }
  [[nodiscard]] constexpr bool empty() const noexcept { return bounds.empty(); }
  // Returns whether `index`, of any IndexType, is valid: lower() <= index < upper().
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr bool contains(I index) const noexcept {
    return bounds.contains(LocatedIndex(index));
  }
  // Returns the valid indexes in ascending order, as a sized view of int.
  [[nodiscard]] constexpr IndexView indexes() const noexcept { return bounds.indexes(); }

 protected:
  constexpr RangeQueries() noexcept = default;
  constexpr explicit RangeQueries(Bounds range) noexcept : bounds(range) {}

  Bounds bounds;  // NOLINT(*-non-private-member-variables-in-classes): the derived types' own state
};

// Checks every index of `indexes` against `whole` in one pass that has no
// branch per index, and reports the first bad one, in order, as an access
// would. For an index type whose every value is an int, the pass tests each
// index's offset from lower(), in 32-bit unsigned arithmetic, against the
// extent (an index is valid exactly when that offset is below it) and ors
// the results; for a wider type, the least and the greatest index decide.
template <IndexType I>
constexpr void checkAll(const Bounds& whole, std::span<const I> indexes, std::source_location where) noexcept {
  if (indexes.empty()) {
    return;
  }
  bool allInside = true;
  if constexpr (alwaysFitsInInt<decltype(integerValue(I{}))>) {
    const auto first = static_cast<std::uint32_t>(whole.lower());
    const auto extent = static_cast<std::uint32_t>(whole.size());
    std::uint32_t outside = 0;
    for (const I index : indexes) {
      const auto offset = static_cast<std::uint32_t>(static_cast<int>(integerValue(index))) - first;
      outside |= static_cast<std::uint32_t>(offset >= extent);
    }
    allInside = outside == 0;
  } else {
    auto least = integerValue(indexes.front());
    auto greatest = least;
    for (const I index : indexes) {
      const auto value = integerValue(index);
      least = value < least ? value : least;
      greatest = value > greatest ? value : greatest;
    }
    allInside = whole.contains(LocatedIndex(least)) && whole.contains(LocatedIndex(greatest));
  }
  if (allInside) [[likely]] {
    return;
  }
  for (const I index : indexes) {
    static_cast<void>(whole.offsetOf<OnViolation::exit>(LocatedIndex(index, where)));
  }
}

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_BOUNDS_HPP_
