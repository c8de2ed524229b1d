// The owning array.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "array_core.hpp"
#include "basic_bounded_span.hpp"
#include "contracts.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "mapping.hpp"
#include "platform.hpp"
#include "storage.hpp"

namespace bounded_array {

// An array of `T` with `Rank` dimensions (1 by default), each over its own
// range of indexes: BasicBoundedArray<int> a(-2, 6) has the indexes -2 ... 5,
// BasicBoundedArray<double, 2> grid({-1, n + 1}, {-1, m + 1}) a ghost ring.
//
// A range whose upper bound is not above its lower bound is empty and is
// kept as [lower, lower); an array with one is empty. Any bounds from
// INT_MIN to INT_MAX are accepted. The elements are contiguous, in
// `Layout`'s order: RowMajor (the default, C's order) or ColumnMajor
// (Fortran's, so that data() can go to a routine that expects a Fortran
// array). Every index of every access is checked against its own
// dimension's range; a bad one reports every index, every range and the
// dimension that is out (see Violation::message()).
//
// Which constructor, any rank: (ranges...) for value-initialised elements
// (zero for arithmetic types); (ranges..., value) for copies of one value;
// (ranges..., range) for exactly size() values in memory order (a
// std::array or std::vector of them), std::invalid_argument otherwise;
// (other) for a copy of any array or view of the same rank index by index,
// whatever its order. Rank 1 also takes (count) and (lower, upper) for
// value-initialised elements, (lower, upper, value), (lower, {values...})
// and (lower, range), which copies any input range. A bound that is not a
// value of int, or more than PTRDIFF_MAX elements, throws
// std::length_error; exceptions from allocation and from the elements'
// constructors are passed on, with nothing leaked. O(size()).
//
// Ownership: the array owns its elements and has value semantics. Copying
// copies the ranges and every element (strong guarantee on assignment);
// moving transfers the storage in O(1) and leaves the source empty over
// [0, 0) in every dimension. Storage is released when the array goes;
// references, pointers, views and iterators into it die with it. The array
// converts to its views, so functions take those. Every operation is usable
// in a constant expression.
//
// With static ranges (RangeKinds, a Bounds<...>; see BoundedArrayOf) the
// constructors take a range for each dynamic dimension only, and an array
// whose every range is static holds its elements itself: it allocates
// nothing, is trivially copyable and a literal type where T is, and is
// made by (), (value), (values) or {values...}, exactly size() of them.
template <class T, std::size_t Rank, class Layout, detail::BoundsOfRank<Rank> RangeKinds>
class BOUNDED_ARRAY_OWNER(T) BasicBoundedArray : public detail::Core<T, Rank, Layout, true, RangeKinds> {
  static_assert(detail::Contiguous<Layout>, "an array is RowMajor or ColumnMajor; only a view is Strided");
  using Core = detail::Core<T, Rank, Layout, true, RangeKinds>;
  using Map = detail::Mapping<Rank, Layout, RangeKinds>;
  using Owned = detail::OwnedElements<T, Map>;

 public:
  using value_type = T;
  using index_type = int;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using layout_type = Layout;
  using bounds_type = RangeKinds;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using view_type = detail::SpanFor<T, Rank, Layout, RangeKinds>;
  using const_view_type = detail::SpanFor<const T, Rank, Layout, RangeKinds>;

  // An empty array over [0, 0) in every dynamic dimension; with every
  // range static, value-initialised elements.
  constexpr BasicBoundedArray() noexcept = default;

  // (ranges...), (ranges..., value) and (ranges..., values).
  using Core::Core;

  // Rank 1: an array over [0, count); empty over [0, 0) when count <= 0.
  template <detail::ArithmeticOrEnum C>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> && std::default_initializable<T>)
  constexpr explicit BasicBoundedArray(C count)
      : Core(Owned(Map{{IndexRange(0, detail::intBound(count, "count"))}}, [](T* slot) { std::construct_at(slot); })) {}

  // Rank 1: an array over [lower, upper); empty over [lower, lower) when
  // upper <= lower.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> && std::default_initializable<T>)
  constexpr explicit BasicBoundedArray(L lower, U upper)
      : Core(Owned(rangeOver(lower, upper), [](T* slot) { std::construct_at(slot); })) {}

  // Rank 1: an array over [lower, upper) of copies of `value`.
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> && std::copy_constructible<T>)
  constexpr explicit BasicBoundedArray(L lower, U upper, const T& value)
      : Core(Owned(rangeOver(lower, upper), [&value](T* slot) { std::construct_at(slot, value); })) {}

  // Rank 1: an array of `values` in order, the first at index `lower`:
  // BoundedArray(-2, {7, 0, 54}) is over [-2, 1).
  template <detail::ArithmeticOrEnum L>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> && std::copy_constructible<T>)
  constexpr explicit BasicBoundedArray(L lower, std::initializer_list<T> values)
      : BasicBoundedArray(lower, std::span<const T>(values.begin(), values.size())) {}

  // Rank 1: an array of the elements of `values` in order, the first at
  // index `lower`. A range that is neither sized nor a forward range is
  // read once, into a buffer.
  template <detail::ArithmeticOrEnum L, std::ranges::input_range R>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> &&
             std::constructible_from<T, std::ranges::range_reference_t<R>> &&
             (std::ranges::forward_range<R> || std::ranges::sized_range<R> || std::move_constructible<T>))
  // NOLINTNEXTLINE(cppcoreguidelines-missing-std-forward): the elements are read, whatever the range's category
  constexpr explicit BasicBoundedArray(L lower, R&& values)
      : Core(read(detail::intBound(lower, "lower bound"), values)) {}

  // Braces alone would read as a list of elements, as they do for
  // std::vector, but pick a constructor above: BoundedArray{1, 2, 3} would
  // be [1, 2) holding 3. Write BoundedArray(lower, upper) or
  // BoundedArray(lower, {values...}) instead.
  BasicBoundedArray(std::initializer_list<T>)
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds>)
  = delete;

  // A copy of `other`, an array or view of the same rank in any order, over
  // its ranges: element (i, j, ...) is other(i, j, ...), laid out in this
  // array's order. The way to hand a row-major grid to a routine that
  // expects Fortran's order.
  template <class U, class From, class S>
    requires(std::same_as<RangeKinds, DynamicBounds> && std::constructible_from<T, const U&>)
  constexpr explicit BasicBoundedArray(const BasicBoundedSpan<U, Rank, From, S>& other) : Core(copyOf(other)) {}
  template <class U, class From, class S>
    requires(std::same_as<RangeKinds, DynamicBounds> && std::constructible_from<T, const U&>)
  constexpr explicit BasicBoundedArray(const BasicBoundedArray<U, Rank, From, S>& other)
      : BasicBoundedArray(detail::SpanFor<const U, Rank, From, S>(other)) {}

  // The view of every element, keeping the indexes, in this array's order
  // or as Strided; and, at rank 1, in either contiguous order. It keeps
  // the static ranges, or has every range dynamic.
  template <class U, class To, class S>
    requires std::is_convertible_v<T (*)[], U (*)[]> &&  // NOLINT(*-avoid-c-arrays): the standard's test
             detail::ViewsAs<Layout, To, Rank> && detail::KeepsBounds<RangeKinds, S>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): an array passes as its view
  constexpr operator BasicBoundedSpan<U, Rank, To, S>() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return detail::Parts::view<BasicBoundedSpan<U, Rank, To, S>>(this->mapping().template as<To, S>(), this->first());
  }
  template <class U, class To, class S>
    requires std::is_convertible_v<const T (*)[], U (*)[]> &&  // NOLINT(*-avoid-c-arrays): the standard's test
             detail::ViewsAs<Layout, To, Rank> && detail::KeepsBounds<RangeKinds, S>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): an array passes as its view
  constexpr operator BasicBoundedSpan<U, Rank, To, S>() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return detail::Parts::view<BasicBoundedSpan<U, Rank, To, S>>(this->mapping().template as<To, S>(), this->first());
  }

  // The elements in memory order as a std::span.
  [[nodiscard]] constexpr std::span<T> span() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return {this->first(), this->size()};
  }
  [[nodiscard]] constexpr std::span<const T> span() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return {this->constFirst(), this->size()};
  }
  [[nodiscard]] constexpr const_iterator cbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return this->begin(); }
  [[nodiscard]] constexpr const_iterator cend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return this->end(); }
  [[nodiscard]] constexpr reverse_iterator rbegin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(this->end());
  }
  [[nodiscard]] constexpr const_reverse_iterator rbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(this->end());
  }
  [[nodiscard]] constexpr reverse_iterator rend() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(this->begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator rend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(this->begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator crbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return rbegin();
  }
  [[nodiscard]] constexpr const_reverse_iterator crend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return rend(); }

  // Copies the elements of `source`, an array or view of the same extents,
  // to the same positions here; see BasicBoundedSpan::assign().
  template <detail::BoundedOfRank<Rank> Source>
    requires std::is_assignable_v<T&, const typename Source::value_type&>
  constexpr void assign(const Source& source) {
    view_type(*this).assign(source);
  }

  constexpr void swap(BasicBoundedArray& other) noexcept { this->held_.swap(other.held_); }
  friend constexpr void swap(BasicBoundedArray& a, BasicBoundedArray& b) noexcept { a.swap(b); }

 private:
  template <class L, class U>
  [[nodiscard]] static constexpr Map rangeOver(L lower, U upper) {
    return Map{{IndexRange(detail::intBound(lower, "lower bound"), detail::intBound(upper, "upper bound"))}};
  }

  // The elements of `values` from index `lower` on.
  template <class R>
  [[nodiscard]] static constexpr Owned read(int lower, R& values) {
    if constexpr (std::ranges::forward_range<R> || std::ranges::sized_range<R>) {
      const Map mapping{{detail::countedRange(lower, static_cast<size_type>(std::ranges::distance(values)))}};
      return Owned(mapping, [next = std::ranges::begin(values)](T* slot) mutable {
        std::construct_at(slot, *next);
        ++next;
      });
    } else {
      detail::GrowingElements<T> elements;
      for (auto&& value : values) {
        elements.append(std::forward<decltype(value)>(value));
      }
      const Map mapping{{detail::countedRange(lower, elements.size())}};
      return Owned(mapping, [next = elements.first()](T* slot) mutable {
        std::construct_at(slot, std::move(*next));
        ++next;
      });
    }
  }

  // A copy of `other`, index by index, in this array's memory order.
  template <class View>
  [[nodiscard]] static constexpr Owned copyOf(const View& other) {
    std::array<IndexRange, Rank> ranges{};
    std::array<int, Rank> at{};
    for (std::size_t d = 0; d < Rank; ++d) {
      ranges[d] = other.range(d);
      at[d] = ranges[d].lower();
    }
    const Map mapping = Map::packed(ranges);
    const std::array<std::size_t, Rank> order = mapping.order();
    return Owned(mapping, [&](T* slot) {
      std::construct_at(slot, std::apply([&other](auto... index) -> decltype(auto) { return other(index...); }, at));
      // The next index in this array's memory order.
      for (std::size_t step = Rank; step-- > 0;) {
        const std::size_t d = order[step];
        if (++at[d] < ranges[d].upper()) {
          return;
        }
        at[d] = ranges[d].lower();
      }
    });
  }
};

// The 1-D array of int: `BoundedArray list(-2, 6);` has the indexes -2 ... 5;
// and the arrays of any rank under the names of their rank.
using BoundedArray = BasicBoundedArray<int>;
template <class T, std::size_t Rank, class Layout = RowMajor>
using BasicBoundedMdArray = BasicBoundedArray<T, Rank, Layout>;
template <std::size_t Rank, class Layout = RowMajor>
using BoundedMdArray = BasicBoundedArray<int, Rank, Layout>;

// An array with static ranges: `Ranges` is one range, StaticRange<-2, 6>,
// or a Bounds<...> of one StaticRange or DynamicRange per dimension.
template <class T, class Ranges, class Layout = RowMajor>
using BoundedArrayOf =
    BasicBoundedArray<T, detail::WrittenBounds<Ranges>::rank, Layout, typename detail::WrittenBounds<Ranges>::type>;

template <class L, std::ranges::input_range R>
  requires detail::ArithmeticOrEnum<L>
BasicBoundedArray(L, R&&) -> BasicBoundedArray<std::ranges::range_value_t<R>>;

namespace detail {

// Whether the elements of `a` and `b`, of equal ranges, are equal index by
// index, whatever their storage orders. Elements compare by their own ==,
// exactly for floating point too, as std::equal compares them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfloat-equal"
template <class A, class B>
[[nodiscard]] constexpr bool equalElements(const A& a, const B& b) {
  if constexpr (std::remove_cvref_t<A>::rank() == 1) {
    auto other = b.begin();
    for (const auto& element : a) {
      if (!(element == *other++)) {
        return false;
      }
    }
  } else {
    for (const int i : a.indexes(0)) {
      if (!equalElements(a.template slice<0>(i), b.template slice<0>(i))) {
        return false;
      }
    }
  }
  return true;
}
#pragma GCC diagnostic pop

}  // namespace detail

// Equal when the ranges of every dimension are equal and so is every pair of
// elements at the same indexes, for arrays and views of any storage order:
// equal elements over different ranges are not equal. O(size()); empty ones
// are not walked, for their other ranges may be long.
template <detail::Bounded A, detail::Bounded B>
  requires(A::rank() == B::rank() &&
           std::equality_comparable_with<const typename A::value_type&, const typename B::value_type&>)
[[nodiscard]] constexpr bool operator==(const A& a, const B& b) {
  for (std::size_t d = 0; d < A::rank(); ++d) {
    if (a.range(d) != b.range(d)) {
      return false;
    }
  }
  return a.empty() || detail::equalElements(a, b);
}

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
