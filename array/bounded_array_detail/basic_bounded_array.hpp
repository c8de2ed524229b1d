// The owning array.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <source_location>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "basic_bounded_span.hpp"
#include "bounds.hpp"
#include "check.hpp"
#include "index.hpp"
#include "index_view.hpp"
#include "platform.hpp"
#include "storage.hpp"

namespace bounded_array {

// An array of `T` over the indexes lower, lower + 1, ..., upper - 1.
//
// A range whose upper bound is not above its lower bound is empty and is
// kept as [lower, lower): then upper() - lower() == size() always holds. Any
// bounds from INT_MIN to INT_MAX are accepted. Elements are laid out
// contiguously in index order, so begin() is the element at lower().
//
// Which constructor: (count) or (lower, upper) for value-initialised
// elements (zero for arithmetic types); (lower, upper, value) for copies of
// one value; (lower, {values...}) for a few known values; (lower, range) to
// copy any input range, a std::vector or a view of another array included.
// The last three need no default constructor. Every constructor throws
// std::length_error for a bound or count that is not a value of int, and
// std::bad_alloc when the storage cannot be obtained; if an element's
// constructor throws, what was built is destroyed and the exception passed
// on. Construction is O(size()).
//
// Ownership: the array owns its elements and has value semantics. Copying
// copies the bounds and every element; moving transfers the storage in O(1)
// and leaves the source empty over [0, 0). Storage is released when the array
// goes; references, pointers, spans and iterators into it die with it. Every
// operation is usable in a constant expression.
template <class T>
class BOUNDED_ARRAY_OWNER(T) BasicBoundedArray : public detail::RangeQueries {
 public:
  using value_type = T;
  using index_type = int;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  // An empty array over [0, 0).
  constexpr BasicBoundedArray() noexcept = default;

  // An array over [0, count); empty over [0, 0) when count <= 0.
  template <detail::ArithmeticOrEnum C>
    requires std::default_initializable<T>
  constexpr explicit BasicBoundedArray(C count)
      : BasicBoundedArray(detail::Bounds::over(0, detail::intBound(count, "count")),
                          [](T* slot) { std::construct_at(slot); }) {}

  // An array over [lower, upper); empty over [lower, lower) when upper <= lower.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
    requires std::default_initializable<T>
  constexpr explicit BasicBoundedArray(L lower, U upper)
      : BasicBoundedArray(boundsOver(lower, upper), [](T* slot) { std::construct_at(slot); }) {}

  // An array over [lower, upper) of copies of `value`.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
    requires std::copy_constructible<T>
  constexpr explicit BasicBoundedArray(L lower, U upper, const T& value)
      : BasicBoundedArray(boundsOver(lower, upper), [&value](T* slot) { std::construct_at(slot, value); }) {}

  // An array of `values` in order, the first at index `lower`:
  // BoundedArray(-2, {7, 0, 54}) is over [-2, 1).
  template <detail::ArithmeticOrEnum L>
    requires std::copy_constructible<T>
  constexpr explicit BasicBoundedArray(L lower, std::initializer_list<T> values)
      : BasicBoundedArray(lower, std::span<const T>(values.begin(), values.size())) {}

  // An array of the elements of `values` in order, the first at index
  // `lower`. A range that is neither sized nor a forward range is read once,
  // into a buffer.
  template <detail::ArithmeticOrEnum L, std::ranges::input_range R>
    requires std::constructible_from<T, std::ranges::range_reference_t<R>> &&
             (std::ranges::forward_range<R> || std::ranges::sized_range<R> || std::move_constructible<T>)
  // NOLINTNEXTLINE(cppcoreguidelines-missing-std-forward): the elements are read, whatever the range's category
  constexpr explicit BasicBoundedArray(L lower, R&& values) {
    const int first = detail::intBound(lower, "lower bound");
    if constexpr (std::ranges::forward_range<R> || std::ranges::sized_range<R>) {
      bounds = detail::Bounds::counted(first, static_cast<size_type>(std::ranges::distance(values)));
      acquireStorage([next = std::ranges::begin(values)](T* slot) mutable {
        std::construct_at(slot, *next);
        ++next;
      });
    } else {
      std::vector<T> read;
      for (auto&& value : values) {
        read.emplace_back(std::forward<decltype(value)>(value));
      }
      bounds = detail::Bounds::counted(first, read.size());
      acquireStorage([next = read.begin()](T* slot) mutable {
        std::construct_at(slot, std::move(*next));
        ++next;
      });
    }
  }

  // Braces alone would read as a list of elements, as they do for
  // std::vector, but pick a constructor above: BoundedArray{1, 2, 3} would
  // be [1, 2) holding 3. Write BoundedArray(lower, upper) or
  // BoundedArray(lower, {values...}) instead.
  BasicBoundedArray(std::initializer_list<T>) = delete;

  // Copies are deep; a type whose elements cannot be copied is move-only.
  constexpr BasicBoundedArray(const BasicBoundedArray& other)
    requires std::copy_constructible<T>
      : BasicBoundedArray(other.bounds, [next = other.begin()](T* slot) mutable {
          std::construct_at(slot, *next);
          ++next;
        }) {}

  constexpr BasicBoundedArray(BasicBoundedArray&& other) noexcept { swap(other); }

  // Strong guarantee: if copying an element throws, *this is unchanged.
  constexpr BasicBoundedArray& operator=(const BasicBoundedArray& other)
    requires std::copy_constructible<T>
  {
    if (this != &other) {
      BasicBoundedArray copy(other);
      swap(copy);
    }
    return *this;
  }

  constexpr BasicBoundedArray& operator=(BasicBoundedArray&& other) noexcept {
    BasicBoundedArray taken(std::move(other));
    swap(taken);
    return *this;
  }

  constexpr ~BasicBoundedArray() { releaseStorage(); }

  // Returns the element at `index`, an integer of any type taken by its
  // value, so that no wider index wraps into the range. O(1).
  // REQUIRES: lower() <= index < upper(); otherwise the violation handler
  // runs (by default the process ends; see <bounded_array>), or, in a
  // constant expression, compilation fails. The report names `caller`: an
  // accessor of the caller's own can take and forward a location.
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& element(I index, std::source_location caller = std::source_location::current()) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(LocatedIndex(index, caller))];
  }
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr const T& element(I index, std::source_location caller = std::source_location::current())
      const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(LocatedIndex(index, caller))];
  }

  // The same as element(index), reporting where a[index] was written.
  [[nodiscard]] constexpr T& operator[](LocatedIndex index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index)];
  }
  [[nodiscard]] constexpr const T& operator[](LocatedIndex index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index)];
  }

  // The same as element(index), except that a bad index throws IndexError
  // and leaves the array as it was (without exceptions, it is element).
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& at(I index, std::source_location caller = std::source_location::current())
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(LocatedIndex(index, caller))];
  }
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr const T& at(I index, std::source_location caller = std::source_location::current()) const
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(LocatedIndex(index, caller))];
  }

  // The elements at lower() and upper() - 1, checked as element() is: an
  // empty array reports index lower().
  [[nodiscard]] constexpr T& front(std::source_location caller = std::source_location::current()) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().front(caller);
  }
  [[nodiscard]] constexpr const T& front(std::source_location caller = std::source_location::current()) const noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().front(caller);
  }
  [[nodiscard]] constexpr T& back(std::source_location caller = std::source_location::current()) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().back(caller);
  }
  [[nodiscard]] constexpr const T& back(std::source_location caller = std::source_location::current()) const noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().back(caller);
  }

  // A view of the elements over [first, last), which keep their indexes:
  // a.section(2, 5)[2] is a[2]. Checked once, here: a section must lie
  // inside [lower(), upper()), and one that does not is a bad section,
  // reported as a bad index is (the line names the section's range). An
  // empty section ([first, first) when last <= first) may lie anywhere, as
  // in Fortran and Ada, provided first is a value of int. O(1).
  template <detail::ArithmeticOrEnum F, detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan<T> section(
      F first, L last,
      std::source_location caller = std::source_location::current()) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().section(first, last, caller);
  }
  template <detail::ArithmeticOrEnum F, detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan<const T> section(
      F first, L last,
      std::source_location caller = std::source_location::current()) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().section(first, last, caller);
  }

  // A view of the same elements over [lower, lower + size()). Throws
  // std::length_error when a bound is not a value of int. O(1).
  template <detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan<T> reindexed(L lower) BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().reindexed(lower);
  }
  template <detail::ArithmeticOrEnum L>
  [[nodiscard]] constexpr BasicBoundedSpan<const T> reindexed(L lower) const BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().reindexed(lower);
  }

  // A view of every element, keeping the indexes. Implicit, so that an
  // array goes wherever a view does.
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator BasicBoundedSpan<T>() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return view(); }
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator BasicBoundedSpan<const T>() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return view(); }

  // Copies the elements at `indexes` in order to `out`, every index checked
  // before anything is written; see BasicBoundedSpan::gather().
  template <std::ranges::contiguous_range R, std::output_iterator<const T&> Out>
    requires IndexType<std::ranges::range_value_t<R>>
  // NOLINTNEXTLINE(modernize-use-nodiscard): as with std::copy, the end is there for a caller who wants it
  constexpr Out gather(const R& indexes, Out out, std::source_location caller = std::source_location::current()) const {
    return view().gather(indexes, out, caller);
  }

  // Assigns `value` to every element. O(size()).
  constexpr void fill(const T& value) { std::fill(begin(), end(), value); }

  // lower(), upper(), size(), empty(), contains(index) (of any IndexType)
  // and indexes() come from RangeQueries.

  // The elements in index order: data()[k] is element(lower() + k). Null
  // when empty. Unchecked, like every iterator: the range is the check.
  [[nodiscard]] constexpr T* data() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const T* data() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr std::span<T> span() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return {storage, size()}; }
  [[nodiscard]] constexpr std::span<const T> span() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return {storage, size()};
  }

  [[nodiscard]] constexpr iterator begin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const_iterator begin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr iterator end() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage + size(); }
  [[nodiscard]] constexpr const_iterator end() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage + size(); }
  [[nodiscard]] constexpr const_iterator cbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return begin(); }
  [[nodiscard]] constexpr const_iterator cend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return end(); }
  [[nodiscard]] constexpr reverse_iterator rbegin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(end());
  }
  [[nodiscard]] constexpr const_reverse_iterator rbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(end());
  }
  [[nodiscard]] constexpr reverse_iterator rend() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator rend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator crbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return rbegin();
  }
  [[nodiscard]] constexpr const_reverse_iterator crend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return rend(); }

  constexpr void swap(BasicBoundedArray& other) noexcept {
    std::swap(bounds, other.bounds);
    std::swap(storage, other.storage);
  }
  friend constexpr void swap(BasicBoundedArray& a, BasicBoundedArray& b) noexcept { a.swap(b); }

 private:
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
  [[nodiscard]] static constexpr detail::Bounds boundsOver(L lower, U upper) {
    return detail::Bounds::over(detail::intBound(lower, "lower bound"), detail::intBound(upper, "upper bound"));
  }

  // An array over `range` whose elements `construct(slot)` builds, in order.
  template <class Construct>
  constexpr BasicBoundedArray(detail::Bounds range, Construct construct) : RangeQueries(range) {
    acquireStorage(construct);
  }

  [[nodiscard]] constexpr BasicBoundedSpan<T> view() noexcept { return BasicBoundedSpan<T>(bounds, storage); }
  [[nodiscard]] constexpr BasicBoundedSpan<const T> view() const noexcept {
    return BasicBoundedSpan<const T>(bounds, storage);
  }

  // The slot of `index`, or what `onViolation` says for a bad one.
  template <detail::OnViolation onViolation>
  [[nodiscard]] constexpr size_type offsetOf(LocatedIndex index) const
      noexcept(onViolation == detail::OnViolation::exit) {
    return bounds.offsetOf<onViolation>(index);
  }

  // Builds size() elements, in order, with `construct(slot)`.
  template <class Construct>
  constexpr void acquireStorage(Construct construct) {
    storage = detail::makeElements<T>(size(), construct);
  }

  constexpr void releaseStorage() noexcept { detail::releaseElements(storage, size()); }

  T* storage = nullptr;  // owned; exactly size() elements, null when empty
};

// The integer array: `BoundedArray list(-2, 6);` has the indexes -2 ... 5.
using BoundedArray = BasicBoundedArray<int>;

template <class L, std::ranges::input_range R>
BasicBoundedArray(L, R&&) -> BasicBoundedArray<std::ranges::range_value_t<R>>;

namespace detail {

template <class A>
struct IsBounded : std::false_type {};
template <class T>
struct IsBounded<BasicBoundedArray<T>> : std::true_type {};
template <class T>
struct IsBounded<BasicBoundedSpan<T>> : std::true_type {};

// An array or a view.
template <class A>
concept Bounded = IsBounded<A>::value;

}  // namespace detail

// Equal when the bounds are equal and so is every pair of elements at the
// same index, for arrays and views alike: equal elements over different
// ranges are not equal. O(size()).
template <detail::Bounded A, detail::Bounded B>
  requires std::equality_comparable_with<const std::ranges::range_value_t<A>&, const std::ranges::range_value_t<B>&>
[[nodiscard]] constexpr bool operator==(const A& a, const B& b) {
  return a.lower() == b.lower() && a.upper() == b.upper() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
