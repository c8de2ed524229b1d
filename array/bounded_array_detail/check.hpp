// The index check, written once for every array: whether an index is in
// [first, last), and its offset from first when it is.
#ifndef BOUNDED_ARRAY_DETAIL_CHECK_HPP_
#define BOUNDED_ARRAY_DETAIL_CHECK_HPP_

#include <cstddef>
#include <cstdint>
#include <source_location>

#include "index.hpp"
#include "violation.hpp"

namespace bounded_array::detail {

// Two forms of the same test, each the one a compiler's optimiser handles.
// Both are always compiled, so that the tests of every build exercise both.

// One compare of the 64-bit offset against the extent: the form that clang
// can test once ahead of a loop, over the array's own bounds or a caller's,
// and then vectorise the loop; it cannot with two compares.
struct OneCompare {
  [[nodiscard]] static constexpr bool outside(int index, int first, int last) noexcept {
    const auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(index) - first);
    return offset >= static_cast<std::uint64_t>(static_cast<std::int64_t>(last) - first);
  }
};

// Two signed compares: the form that GCC proves in a loop from lower() to
// upper(), where the one-compare form stays in the loop.
struct TwoCompares {
  [[nodiscard]] static constexpr bool outside(int index, int first, int last) noexcept {
    return index < first || index >= last;
  }
};

#if defined(__clang__)
using CheckForm = OneCompare;
#else
using CheckForm = TwoCompares;
#endif

// What a failed check does: end the process (element, operator[]) or throw
// (at).
enum class OnViolation : bool { exit, raise };

// Reports a bad index (an int, or the IndexValue of a wider one) as
// `onViolation` says.
template <OnViolation onViolation, class Index>
[[noreturn]] constexpr void fail(Index index, int first, int last,
                                 std::source_location where) noexcept(onViolation == OnViolation::exit) {
  if constexpr (onViolation == OnViolation::exit) {
    indexOutOfRange(index, first, last, where);
  } else {
    // cppcheck-suppress throwInNoexceptFunction ; noexcept(false) here: cppcheck does not evaluate the condition
    throwIndexError(index, first, last, where);
  }
}

// Returns the offset of `index` from `first`, or, when it is outside
// [first, last) (first <= last), reports it as `onViolation` says. The
// caller reads both bounds before the call, so that neither load is
// speculated past the branch, which would cost it its alias information.
template <OnViolation onViolation, class Form = CheckForm>
[[nodiscard]] constexpr std::size_t checkedOffset(LocatedIndex index, int first,
                                                  int last) noexcept(onViolation == OnViolation::exit) {
  // Two tests, so that for an int index, where the first is known false,
  // what remains is the int check and nothing else.
  if (!index.fitsInInt()) [[unlikely]] {
    fail<onViolation>(index.wide(), first, last, index.where());
  }
  if (Form::outside(index.narrow(), first, last)) [[unlikely]] {
    fail<onViolation>(index.narrow(), first, last, index.where());
  }
  return static_cast<std::size_t>(static_cast<std::int64_t>(index.narrow()) - first);
}

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_CHECK_HPP_
