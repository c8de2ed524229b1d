// The view: elements that someone else owns, over the indexes they keep.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <source_location>
#include <span>
#include <type_traits>

#include "bounds.hpp"
#include "check.hpp"
#include "index.hpp"
#include "index_view.hpp"
#include "platform.hpp"

namespace bounded_array {

template <class T>
class BasicBoundedArray;

namespace detail {

// Memory that a copy of trivially copyable `V`s writes and nothing else.
template <class Out, class V>
concept PlainCopyTarget =
    std::contiguous_iterator<Out> && std::same_as<std::iter_value_t<Out>, V> && std::is_trivially_copyable_v<V> &&
    !std::is_volatile_v<std::remove_reference_t<std::iter_reference_t<Out>>>;

}  // namespace detail

// A view of contiguous elements of `T` (const for a read-only view) over
// the indexes lower, lower + 1, ..., upper - 1, checked exactly as an
// array's: a bad index reports the same line by the same policy.
//
// It owns nothing and is as cheap to pass by value as a std::span: a
// pointer and two ints, trivially copyable. Copies view the same elements;
// constness is shallow, as a std::span's. It is valid while the elements it
// views are; an array's views die with the array's storage. An array
// converts to one implicitly, so a function taking
// BasicBoundedSpan<const T> accepts an array, a section of one, or any
// contiguous memory given a lower bound. Every operation is usable in a
// constant expression.
template <class T>
class BOUNDED_ARRAY_POINTER(T) BasicBoundedSpan : public detail::RangeQueries {
 public:
  using element_type = T;
  using value_type = std::remove_cv_t<T>;
  using index_type = int;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using pointer = T*;
  using iterator = T*;
  using reverse_iterator = std::reverse_iterator<iterator>;

  // An empty view over [0, 0).
  constexpr BasicBoundedSpan() noexcept = default;

  // A view of `memory` (a std::vector's, a std::array's, a C array's, ...),
  // its first element at index `lower`, without copying it. Throws
  // std::length_error when lower or lower + memory.size() is not a value of
  // int.
  template <detail::ArithmeticOrEnum L>
  constexpr explicit BasicBoundedSpan(L lower, std::span<T> memory)
      : RangeQueries(detail::Bounds::counted(detail::intBound(lower, "lower bound"), memory.size())),
        elements(memory.data()) {}

  // A read-only view of the same elements, from a view of mutable ones.
  template <class U>
    requires std::is_convertible_v<U (*)[], T (*)[]>  // NOLINT(*-avoid-c-arrays): the standard's test
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): as std::span converts
  constexpr BasicBoundedSpan(BasicBoundedSpan<U> other) noexcept
      : RangeQueries(other.bounds), elements(other.elements) {}

  // Access as an array's: element(index) and view[index] end the process on
  // a bad index (see <bounded_array>), at(index) throws IndexError. O(1).
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& element(I index,
                                     std::source_location caller = std::source_location::current()) const noexcept {
    return elements[bounds.offsetOf<detail::OnViolation::exit>(LocatedIndex(index, caller))];
  }
  [[nodiscard]] constexpr T& operator[](LocatedIndex index) const noexcept {
    return elements[bounds.offsetOf<detail::OnViolation::exit>(index)];
  }
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& at(I index, std::source_location caller = std::source_location::current()) const {
    return elements[bounds.offsetOf<detail::OnViolation::raise>(LocatedIndex(index, caller))];
  }
  // The elements at lower() and upper() - 1; an empty view reports lower().
  [[nodiscard]] constexpr T& front(std::source_location caller = std::source_location::current()) const noexcept {
    return element(lower(), caller);
  }
  [[nodiscard]] constexpr T& back(std::source_location caller = std::source_location::current()) const noexcept {
    return element(empty() ? lower() : upper() - 1, caller);
  }

  // lower(), upper(), size(), empty(), contains(index) and indexes() are
  // the array's, from RangeQueries.

  // The elements over [first, last), keeping their indexes; see
  // BasicBoundedArray::section().
  template <detail::ArithmeticOrEnum F, detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan section(
      F first, L last, std::source_location caller = std::source_location::current()) const noexcept {
    const detail::Section part = detail::sectionOf(bounds, LocatedIndex(first, caller), LocatedIndex(last, caller));
    return BasicBoundedSpan(part.bounds, elements + part.offset);
  }
  // The same elements over the indexes [lower, lower + size()). Throws
  // std::length_error when a bound is not a value of int.
  template <detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan reindexed(L lower) const {
    return BasicBoundedSpan(bounds.startingAt(detail::intBound(lower, "lower bound")), elements);
  }

  // Copies the elements at `indexes` (a contiguous range of any IndexType)
  // in order to `out`, and returns the end of what it wrote. All the indexes
  // are checked first, in one pass with no branch per index; a bad one (the
  // first, in order) is reported as element() reports it, and nothing is
  // written. The form for a list of indexes. O(indexes.size()).
  template <std::ranges::contiguous_range R, std::output_iterator<const T&> Out>
    requires IndexType<std::ranges::range_value_t<R>>
  // NOLINTNEXTLINE(modernize-use-nodiscard): as with std::copy, the end is there for a caller who wants it
  constexpr Out gather(const R& indexes, Out out, std::source_location caller = std::source_location::current()) const {
    using I = std::ranges::range_value_t<R>;
    const std::span<const I> list(std::ranges::data(indexes), std::ranges::size(indexes));
    detail::checkAll(bounds, list, caller);
    if (copiesWithoutTouching<Out>(list, out)) {
      for (const I index : list) {
        *out = elements[bounds.offsetFrom(static_cast<int>(detail::integerValue(index)))];
        ++out;
      }
    } else {
      // Each index is checked again: the copying may have changed the rest.
      for (const I index : list) {
        *out = element(index, caller);
        ++out;
      }
    }
    return out;
  }

  constexpr void fill(const value_type& value) const
    requires(!std::is_const_v<T>)
  {
    std::fill(begin(), end(), value);
  }

  // data()[k] is element(lower() + k); unchecked, like every iterator.
  [[nodiscard]] constexpr T* data() const noexcept { return elements; }
  [[nodiscard]] constexpr std::span<T> span() const noexcept { return {elements, size()}; }
  [[nodiscard]] constexpr iterator begin() const noexcept { return elements; }
  [[nodiscard]] constexpr iterator end() const noexcept { return elements + size(); }
  [[nodiscard]] constexpr reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
  [[nodiscard]] constexpr reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }

 private:
  template <class>
  friend class BasicBoundedSpan;
  template <class>
  friend class BasicBoundedArray;

  constexpr BasicBoundedSpan(detail::Bounds range, T* first) noexcept : RangeQueries(range), elements(first) {}

  // Whether copying elements to `out` certainly leaves `indexes` as they
  // are: a plain copy of trivially copyable elements to memory apart from
  // them. Decided conservatively, and never during constant evaluation.
  template <class Out, class I>
  [[nodiscard]] static constexpr bool copiesWithoutTouching(std::span<const I> indexes, const Out& out) noexcept {
    if constexpr (detail::PlainCopyTarget<Out, value_type>) {
      if (std::is_constant_evaluated()) {
        return false;
      }
      const auto* const written = static_cast<const void*>(std::to_address(out));
      const auto* const writtenEnd = static_cast<const void*>(std::to_address(out) + indexes.size());
      const auto* const read = static_cast<const void*>(indexes.data());
      const auto* const readEnd = static_cast<const void*>(indexes.data() + indexes.size());
      const std::less<> before;
      return !before(written, readEnd) || !before(read, writtenEnd);
    } else {
      return false;
    }
  }

  T* elements = nullptr;  // the element at lower(); not owned
};

// The view of int elements, as BoundedArray is the array of them.
using BoundedSpan = BasicBoundedSpan<int>;

template <class L, std::ranges::contiguous_range R>
BasicBoundedSpan(L, R&&) -> BasicBoundedSpan<std::remove_reference_t<std::ranges::range_reference_t<R>>>;
template <class T>
BasicBoundedSpan(BasicBoundedArray<T>&) -> BasicBoundedSpan<T>;
template <class T>
BasicBoundedSpan(const BasicBoundedArray<T>&) -> BasicBoundedSpan<const T>;

}  // namespace bounded_array

template <class T>
inline constexpr bool std::ranges::enable_borrowed_range<bounded_array::BasicBoundedSpan<T>> = true;
template <class T>
inline constexpr bool std::ranges::enable_view<bounded_array::BasicBoundedSpan<T>> = true;

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_
