// One dimension's range of indexes as a caller writes it, and the test
// that a count or bound is a value of int.
#ifndef BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_
#define BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "index.hpp"
#include "index_view.hpp"
#include "platform.hpp"

namespace bounded_array {

namespace detail {

// Passes `value` in signed decimal to `append` as a std::string_view.
template <class Append>
void appendDecimal(IndexValue value, Append& append) {
  std::array<char, 24> digits{};
  char* first = digits.data();
  if (value.negative) {
    *first++ = '-';
  }
  const char* const end = std::to_chars(first, digits.data() + digits.size(), value.magnitude).ptr;
  append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// A count or bound that is not a value of int, named by `what`: throws
// std::length_error, or without exceptions, writes the message and aborts.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void boundOutOfRange(IndexValue value, std::string_view what) {
  std::string message = "BoundedArray ";
  message += what;
  message += ' ';
  auto append = [&message](std::string_view piece) { message += piece; };
  appendDecimal(value, append);
  message += " does not fit in int";
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  throw std::length_error(message);
#else
  message += '\n';
  std::fputs(message.c_str(), stderr);
  std::abort();
#endif
}

// Returns `bound` as an int, or when it is not a value of int, fails as
// boundOutOfRange does.
template <ArithmeticOrEnum I>
[[nodiscard]] constexpr int intBound(I bound, std::string_view what) {
  refuseUnlessIndex<I>();
  if constexpr (IndexType<I>) {
    const auto value = integerValue(bound);
    if (!fitsInInt(value)) [[unlikely]] {
      boundOutOfRange(IndexValue::of(bound), what);
    }
    return static_cast<int>(value);
  } else {
    return 0;
  }
}

}  // namespace detail

// The indexes [lower, upper) of one dimension: written {-1, n + 1} where a
// range is asked for. A range whose upper bound is not above its lower bound
// is empty and is kept as [lower, lower), as an array's is. Trivially
// copyable.
class IndexRange {
 public:
  // [0, 0).
  constexpr IndexRange() noexcept = default;

  // [lower, upper), bounds of any IndexType. Throws std::length_error when a
  // bound is not a value of int.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): {lower, upper} reads as a range
  constexpr IndexRange(L lower, U upper) noexcept(alwaysInt<L> && alwaysInt<U>)
      : lower_(bound(lower, "lower bound")), upper_(bound(upper, "upper bound")) {
    upper_ = upper_ > lower_ ? upper_ : lower_;
  }

  [[nodiscard]] constexpr int lower() const noexcept { return lower_; }
  // One past the last index; lower() when empty.
  [[nodiscard]] constexpr int upper() const noexcept { return upper_; }
  [[nodiscard]] constexpr std::size_t size() const noexcept {
    return static_cast<std::uint32_t>(upper_) - static_cast<std::uint32_t>(lower_);
  }
  [[nodiscard]] constexpr bool empty() const noexcept { return lower_ == upper_; }
  // Whether `index`, of any IndexType, is in the range.
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr bool contains(I index) const noexcept {
    detail::refuseUnlessIndex<I>();
    if constexpr (IndexType<I>) {
      const auto value = detail::integerValue(index);
      return detail::fitsInInt(value) && lower_ <= static_cast<int>(value) && static_cast<int>(value) < upper_;
    } else {
      return false;
    }
  }
  [[nodiscard]] constexpr IndexView indexes() const noexcept { return {lower_, upper_}; }

  [[nodiscard]] friend constexpr bool operator==(const IndexRange&, const IndexRange&) noexcept = default;

 private:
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

  int lower_ = 0;
  int upper_ = 0;
};

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_INDEX_RANGE_HPP_
