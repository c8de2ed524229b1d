// The index types an array accepts, and an index as the caller passed it.
#ifndef BOUNDED_ARRAY_DETAIL_INDEX_HPP_
#define BOUNDED_ARRAY_DETAIL_INDEX_HPP_

#include <climits>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <type_traits>

#include "platform.hpp"

namespace bounded_array {

namespace detail {

template <class I>
concept IntegerIndex = std::integral<I> && !std::same_as<I, bool> && sizeof(I) <= sizeof(std::uint64_t);

}  // namespace detail

// What may index an array, or give a count or a bound: any integer type up
// to 64 bits wide but bool, and unscoped enumerations of such a type. Every
// value is taken as it is, never narrowed first. Floating-point types, bool,
// scoped enumerations and class types are not indexes.
template <class I>
concept IndexType = detail::IntegerIndex<std::remove_cv_t<I>> ||
                    (std::is_enum_v<I> && std::is_convertible_v<I, std::underlying_type_t<I>> &&
                     detail::IntegerIndex<std::underlying_type_t<I>>);

namespace detail {

// What the accessors and constructors take: every arithmetic or enumeration
// type, so that one that is not an IndexType reaches refuseUnlessIndex()
// and its message, rather than a list of candidates that did not match.
template <class I>
concept ArithmeticOrEnum = std::is_arithmetic_v<I> || std::is_enum_v<I>;

template <class I>
constexpr void refuseUnlessIndex() noexcept {
  static_assert(IndexType<I>,
                "a BoundedArray index, count or bound must have an integer type; bool, floating-point and scoped "
                "enumeration types are refused");
}

// The value of an index as an integer: an enumerator's underlying value.
template <IndexType I>
[[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr auto integerValue(I index) noexcept {
  if constexpr (std::is_enum_v<I>) {
    return static_cast<std::underlying_type_t<I>>(index);
  } else {
    return index;
  }
}

// Whether every value of the integer type V is a value of int.
template <std::integral V>
inline constexpr bool alwaysFitsInInt = sizeof(V) < sizeof(int) || (std::is_signed_v<V> && sizeof(V) == sizeof(int));

// Whether `value` is a value of int. Decided by the type where it can be, so
// that an int index costs no test at all.
template <std::integral V>
[[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr bool fitsInInt(V value) noexcept {
  if constexpr (alwaysFitsInInt<V>) {
    return true;
  } else if constexpr (std::is_signed_v<V>) {
    return value >= V{INT_MIN} && value <= V{INT_MAX};
  } else {
    return value <= V{INT_MAX};
  }
}

}  // namespace detail

// An index exactly as a caller passed it, whatever its type. No built-in
// type holds every value of every integer type, so it is a sign and a
// magnitude; zero is never negative.
struct IndexValue {
  bool negative = false;
  std::uint64_t magnitude = 0;

  // Returns the value of `index`.
  template <IndexType I>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE static constexpr IndexValue of(I index) noexcept {
    const auto value = detail::integerValue(index);
    if constexpr (std::is_signed_v<decltype(value)>) {
      const auto wide = static_cast<std::int64_t>(value);  // NOLINT(bugprone-signed-char-misuse): a number
      // Negated in unsigned arithmetic, which is exact even for INT64_MIN.
      return wide < 0 ? IndexValue{true, std::uint64_t{0} - static_cast<std::uint64_t>(wide)}
                      : IndexValue{false, static_cast<std::uint64_t>(wide)};
    } else {
      return IndexValue{false, static_cast<std::uint64_t>(value)};
    }
  }

  // Returns the value as a signed 64-bit integer, or nothing where it is
  // not one (above INT64_MAX).
  [[nodiscard]] constexpr std::optional<std::int64_t> signedValue() const noexcept {
    constexpr auto limit = static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude <= limit) {
      const auto value = static_cast<std::int64_t>(magnitude);
      return negative ? -value : value;
    }
    // -2^63 is the one magnitude past INT64_MAX that is still a value.
    if (negative && magnitude == limit + 1) {
      return INT64_MIN;
    }
    return std::nullopt;
  }

  [[nodiscard]] friend constexpr bool operator==(const IndexValue&, const IndexValue&) noexcept = default;
  // Orders values as numbers.
  [[nodiscard]] friend constexpr std::strong_ordering operator<=>(const IndexValue& a, const IndexValue& b) noexcept {
    if (a.negative != b.negative) {
      return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return a.negative ? b.magnitude <=> a.magnitude : a.magnitude <=> b.magnitude;
  }
  // Whether `index` has this value, compared as numbers: -1 is not SIZE_MAX.
  template <IndexType I>
  [[nodiscard]] friend constexpr bool operator==(const IndexValue& value, I index) noexcept {
    return value == of(index);
  }
};

namespace detail {
// Marks a CallSite made by a default argument rather than by the caller.
struct DefaultedSite {};
}  // namespace detail

// The place in a caller's source that a report names: by default where the
// call is written. Made implicitly from a std::source_location, so that an
// accessor of the caller's own can take one and pass it on, but never from
// {}: a stray pair of braces in a call is refused rather than taken for a
// place.
class CallSite {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): a location passes as a call site
  BOUNDED_ARRAY_ACCESSOR constexpr CallSite(std::source_location where) noexcept : where_(where), given_(true) {}
  // The default argument's form: where the call is written.
  BOUNDED_ARRAY_ACCESSOR constexpr CallSite(std::source_location where, detail::DefaultedSite /*unused*/) noexcept
      : where_(where) {}

  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr std::source_location where() const noexcept { return where_; }
  // Whether the caller named the place, rather than a default argument.
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr bool given() const noexcept { return given_; }

 private:
  std::source_location where_;
  bool given_ = false;
};

// An index together with the place in the caller's source that used it.
// Subscripts take one, made implicitly from any IndexType (any other
// arithmetic or enumeration type is refused by a static_assert), because
// operator[] cannot have a defaulted std::source_location parameter of its
// own: the default argument here is evaluated where the caller wrote a[i].
// When the index is an int the compiler sees that it fits, and the check is
// the int check alone.
class LocatedIndex {
 public:
  template <detail::ArithmeticOrEnum I>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): a[i] converts i implicitly
  BOUNDED_ARRAY_ACCESSOR constexpr LocatedIndex(I index, CallSite where = {std::source_location::current(),
                                                                           detail::DefaultedSite{}}) noexcept
      : where_(where) {
    detail::refuseUnlessIndex<I>();
    if constexpr (IndexType<I>) {
      const auto integer = detail::integerValue(index);
      fitsInInt_ = detail::fitsInInt(integer);
      if (fitsInInt_) {
        narrow_ = static_cast<int>(integer);  // NOLINT(bugprone-signed-char-misuse): a number
      } else {
        wide_ = IndexValue::of(integer);
      }
    }
  }

  // Whether the index is a value of int: then narrow() is the index, and
  // otherwise wide() is.
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr bool fitsInInt() const noexcept { return fitsInInt_; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr int narrow() const noexcept { return narrow_; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr IndexValue wide() const noexcept { return wide_; }
  // Returns the index as the caller passed it.
  [[nodiscard]] constexpr IndexValue value() const noexcept { return fitsInInt_ ? IndexValue::of(narrow_) : wide_; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr std::source_location where() const noexcept { return where_.where(); }
  // Whether the caller named the place, as in LocatedIndex(i, where).
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr bool placeGiven() const noexcept { return where_.given(); }

 private:
  IndexValue wide_{false, 0};  // aggregate-initialised: a default constructor is one more call to inline
  CallSite where_;
  int narrow_ = 0;
  bool fitsInInt_ = true;
};

namespace detail {

// The parameter type of the functions that take one index per dimension.
template <std::size_t>
using IndexFor = LocatedIndex;

// The default argument of every checked call: where the call is written.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): a default argument must name current() itself
#define BOUNDED_ARRAY_HERE \
  (::bounded_array::CallSite{std::source_location::current(), ::bounded_array::detail::DefaultedSite{}})

// The place a report names: the call's, unless the call's was left to its
// default and an index was given one of its own, as
// a(LocatedIndex(i, where), LocatedIndex(j, where)) gives.
template <class... Index>
[[nodiscard]] constexpr std::source_location placeOf(CallSite caller, const Index&... index) noexcept {
  if (!caller.given()) {
    std::source_location named = caller.where();
    bool found = false;
    ((!found && index.placeGiven() ? (named = index.where(), found = true) : false), ...);
    return named;
  }
  return caller.where();
}

}  // namespace detail

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_INDEX_HPP_
