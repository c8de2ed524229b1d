// The view: elements that someone else owns, over the indexes they keep.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_

#include <array>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <version>

#include "array_core.hpp"
#include "contracts.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "mapping.hpp"
#include "platform.hpp"

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

namespace detail {

// Whether a `To` view can view what a `From` view does, as it is: the same
// order, any order as Strided, or at rank 1 either contiguous order.
// A view's ranges may stay as static as they were, or all become dynamic.
template <class From, class To>
concept KeepsBounds = std::same_as<From, To> || std::same_as<To, DynamicBounds>;

template <class From, class To, std::size_t Rank>
concept ViewsAs =
    std::same_as<From, To> || std::same_as<To, Strided> || (Rank == 1 && Contiguous<From> && Contiguous<To>);

#if defined(__cpp_lib_mdspan)
// Whether a `Layout` view can view what a std::mdspan in `Standard` maps:
// the standard layouts only, whose mappings have no offset and positive
// strides.
template <class Layout, class Standard>
concept ViewsStandardLayout = std::same_as<typename Layout::standard_layout, Standard> ||
                              (std::same_as<Layout, Strided> &&
                               (std::same_as<Standard, std::layout_right> || std::same_as<Standard, std::layout_left>));
#endif

}  // namespace detail

// A view of elements of `T` (const for a read-only view) over a range of
// indexes in each of `Rank` dimensions, checked exactly as an array's: every
// index against its own dimension's range, with the same report by the same
// policy. Rank 1 is the 1-D view, BasicBoundedSpan<T>.
//
// It owns nothing and is as cheap to pass by value as a std::span or
// std::mdspan: a pointer, and a range per dimension and a stride per
// dimension that is not contiguous (a contiguous view of rank 1 is a
// pointer and two ints). Trivially copyable. Copies view the same elements;
// constness is shallow. It is valid while the elements it views are; an
// array's views die with the array's storage. `Layout` is RowMajor or
// ColumnMajor when the elements of its fastest dimension are adjacent (a
// whole array, a block, a row of a row-major grid), and Strided otherwise (a
// column of a row-major grid). Arrays convert to their views, so a function
// taking BasicBoundedSpan<const T, Rank> accepts an array, a part of one,
// or any memory given its indexes. Every operation is usable in a constant
// expression.
//
// Assigning a view rebinds it, as a std::span's does; to copy elements from
// one array or view to another of the same extents, use assign().
template <class T, std::size_t Rank, class Layout, detail::BoundsOfRank<Rank> RangeKinds>
class BOUNDED_ARRAY_POINTER(T) BasicBoundedSpan : public detail::Core<T, Rank, Layout, false, RangeKinds> {
  using Core = detail::Core<T, Rank, Layout, false, RangeKinds>;
  using Map = detail::Mapping<Rank, Layout, RangeKinds>;

 public:
  using element_type = T;
  using value_type = std::remove_cv_t<T>;
  using index_type = int;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using layout_type = Layout;
  using bounds_type = RangeKinds;
  using reference = T&;
  using pointer = T*;
  using iterator = detail::IteratorOf<T, Rank, Layout>;
  using reverse_iterator = std::reverse_iterator<iterator>;

  // An empty view over [0, 0) in every dimension. A view with a static
  // range has none: it would claim elements it has not.
  constexpr BasicBoundedSpan() noexcept
    requires std::same_as<RangeKinds, DynamicBounds>
  = default;

  // Copies view the same elements. Only a named view can be rebound: an
  // assignment to a temporary view (a.block(...) = b.block(...)) would
  // change nothing, so it does not compile; assign() copies elements.
  constexpr BasicBoundedSpan(const BasicBoundedSpan&) noexcept = default;
  constexpr BasicBoundedSpan(BasicBoundedSpan&&) noexcept = default;
  constexpr BasicBoundedSpan& operator=(const BasicBoundedSpan&) & noexcept = default;
  constexpr BasicBoundedSpan& operator=(BasicBoundedSpan&&) & noexcept = default;
  constexpr ~BasicBoundedSpan() = default;

  // (memory, ranges...): a view of `memory`, laid out in Layout's order with
  // no gaps: a grid is BasicBoundedSpan<double, 2>(v, {-1, n + 1}, {-1, m + 1}).
  // Throws std::invalid_argument when memory has fewer elements than the
  // ranges need, and std::length_error when a bound is not a value of int.
  using Core::Core;

  // Rank 1: a view of `memory` (a std::vector's, a std::array's, a C
  // array's, ...), its first element at index `lower`, without copying it.
  // Throws std::length_error when lower or lower + memory.size() is not a
  // value of int.
  template <detail::ArithmeticOrEnum L>
    requires(Rank == 1 && std::same_as<RangeKinds, DynamicBounds> && detail::Contiguous<Layout>)
  constexpr explicit BasicBoundedSpan(L lower, std::span<T> memory)
      : Core(detail::ViewedElements<T, Map>(
            Map{{detail::countedRange(detail::intBound(lower, "lower bound"), memory.size())}}, memory.data())) {}

  // A view of the same elements from a view of mutable ones (read-only), or
  // from a view in another order (as Strided): as std::mdspan converts.
  template <class U, class From, class S>
    requires std::is_convertible_v<U (*)[], T (*)[]> &&  // NOLINT(*-avoid-c-arrays): the standard's test
             detail::ViewsAs<From, Layout, Rank> && detail::KeepsBounds<S, RangeKinds>
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): as std::span converts
  constexpr BasicBoundedSpan(const BasicBoundedSpan<U, Rank, From, S>& other) noexcept
      : Core(detail::ViewedElements<T, Map>(detail::Parts::mapping(other).template as<Layout, RangeKinds>(),
                                            detail::Parts::first(other))) {}

#if defined(__cpp_lib_mdspan)
  // A view of what `standard` views (a std::mdspan in a standard layout,
  // with the default accessor), dimension d starting at lower[d]. Throws
  // std::length_error when a bound is not a value of int.
  template <class U, class Extents, class StandardLayout, detail::ArithmeticOrEnum... L>
    requires(std::same_as<RangeKinds, DynamicBounds> && Extents::rank() == Rank && sizeof...(L) == Rank &&
             std::is_convertible_v<U (*)[], T (*)[]> &&  // NOLINT(*-avoid-c-arrays): the standard's test
             detail::ViewsStandardLayout<Layout, StandardLayout>)
  constexpr explicit BasicBoundedSpan(std::mdspan<U, Extents, StandardLayout, std::default_accessor<U>> standard,
                                      L... lower)
      : Core(detail::ViewedElements<T, Map>(mappingOf(standard, {detail::intBound(lower, "lower bound")...}),
                                            standard.data_handle())) {}
#endif

  // Rank 1, contiguous: the elements as a std::span.
  [[nodiscard]] constexpr std::span<T> span() const noexcept
    requires(Rank == 1 && detail::Contiguous<Layout>)
  {
    return {this->data(), this->size()};
  }
  // Rank 1: the elements in descending index order.
  [[nodiscard]] constexpr reverse_iterator rbegin() const noexcept
    requires(Rank == 1)
  {
    return reverse_iterator(this->end());
  }
  [[nodiscard]] constexpr reverse_iterator rend() const noexcept
    requires(Rank == 1)
  {
    return reverse_iterator(this->begin());
  }

  // Copies every element of `source`, an array or view of the same rank and
  // the same extents in every dimension (its ranges may start elsewhere),
  // to the element at the same position here: a.block(...).assign(b.block(...))
  // is Fortran's a(...) = b(...). Overlapping elements are copied as if
  // through a temporary. Throws std::invalid_argument when the extents
  // differ. O(size()).
  template <detail::BoundedOfRank<Rank> Source>
    requires(!std::is_const_v<T> && std::is_assignable_v<T&, const typename Source::value_type&>)
  constexpr void assign(const Source& source) const {
    bool same = true;
    for (std::size_t d = 0; d < Rank; ++d) {
      same = same && source.extent(d) == this->extent(d);
    }
    detail::requireArgument<std::invalid_argument>(same, "BoundedArray assign: the extents differ");
    if (this->empty()) {
      return;
    }
    // In a constant expression addresses cannot be compared, so the copy
    // always goes through a temporary there.
    if (std::is_constant_evaluated() || overlaps(source)) {
      // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is the point, apart from both
      const BasicBoundedArray<value_type, Rank, RowMajor> copy(source);
      copyFrom(BasicBoundedSpan<const value_type, Rank, RowMajor>(copy));
    } else {
      copyFrom(source);
    }
  }

 private:
  friend struct detail::Parts;
  template <class, std::size_t, class, bool, class, class, class>
  friend class detail::Core;
  template <class U, std::size_t R, class L, detail::BoundsOfRank<R> S>
  friend class BasicBoundedSpan;

  constexpr explicit BasicBoundedSpan(detail::ViewedElements<T, Map> held) noexcept : Core(held) {}

#if defined(__cpp_lib_mdspan)
  template <class Standard>
  [[nodiscard]] static constexpr Map mappingOf(const Standard& standard, const std::array<int, Rank>& lowers) {
    Map mapping;
    for (std::size_t d = 0; d < Rank; ++d) {
      mapping.ranges[d] = detail::countedRange(lowers[d], static_cast<std::size_t>(standard.extent(d)));
      mapping.setStride(d, static_cast<std::ptrdiff_t>(standard.stride(d)));
    }
    return mapping;
  }
#endif

  // Whether any element of `source` lies within this view's memory span.
  template <class Source>
  [[nodiscard]] constexpr bool overlaps(const Source& source) const noexcept {
    if (source.empty()) {
      return false;
    }
    const auto [mine, myEnd] = bytes(*this);
    const auto [theirs, theirEnd] = bytes(source);
    return detail::addressBefore(mine, theirEnd) && detail::addressBefore(theirs, myEnd);
  }
  // The first and one past the last byte that the elements of `a` span.
  template <class A>
  [[nodiscard]] static std::pair<const void*, const void*> bytes(const A& a) noexcept {
    const auto* first = detail::Parts::first(a);
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = 0;
    for (std::size_t d = 0; d < Rank; ++d) {
      const std::ptrdiff_t reach = a.stride(d) * static_cast<std::ptrdiff_t>(a.extent(d) - 1);
      (reach < 0 ? low : high) += reach;
    }
    return {static_cast<const void*>(first + low), static_cast<const void*>(first + high + 1)};
  }

  // Copies element by element, in index order, from `source` of the same
  // extents.
  template <class Source>
  constexpr void copyFrom(const Source& source) const {
    if constexpr (Rank == 1) {
      iterator to = this->begin();
      for (const auto& element : source) {
        *to++ = element;
      }
    } else {
      for (std::size_t k = 0; k < this->extent(0); ++k) {
        const int mine = this->lower(0) + static_cast<int>(k);
        const int theirs = source.lower(0) + static_cast<int>(k);
        this->template slice<0>(mine).copyFrom(source.template slice<0>(theirs));
      }
    }
  }
};

// The 1-D view of int elements, as BoundedArray is the array of them, and
// the views of any rank under the names of their rank.
using BoundedSpan = BasicBoundedSpan<int>;
template <class T, std::size_t Rank, class Layout = RowMajor>
using BasicBoundedMdSpan = BasicBoundedSpan<T, Rank, Layout>;
template <std::size_t Rank, class Layout = RowMajor>
using BoundedMdSpan = BasicBoundedSpan<int, Rank, Layout>;

// A view with static ranges, named as BoundedArrayOf names an array.
template <class T, class Ranges, class Layout = RowMajor>
using BoundedSpanOf =
    BasicBoundedSpan<T, detail::WrittenBounds<Ranges>::rank, Layout, typename detail::WrittenBounds<Ranges>::type>;

template <class L, std::ranges::contiguous_range R>
  requires detail::ArithmeticOrEnum<L>
BasicBoundedSpan(L, R&&) -> BasicBoundedSpan<std::remove_reference_t<std::ranges::range_reference_t<R>>>;
template <class T, std::size_t Rank, class Layout>
BasicBoundedSpan(BasicBoundedArray<T, Rank, Layout>&) -> BasicBoundedSpan<T, Rank, Layout>;
template <class T, std::size_t Rank, class Layout>
BasicBoundedSpan(const BasicBoundedArray<T, Rank, Layout>&) -> BasicBoundedSpan<const T, Rank, Layout>;
template <class T, std::size_t Rank, class Layout, class S>
  requires(!std::same_as<S, DynamicBounds>)
BasicBoundedSpan(BasicBoundedArray<T, Rank, Layout, S>&) -> BasicBoundedSpan<T, Rank, Layout, S>;
template <class T, std::size_t Rank, class Layout, class S>
  requires(!std::same_as<S, DynamicBounds>)
BasicBoundedSpan(const BasicBoundedArray<T, Rank, Layout, S>&) -> BasicBoundedSpan<const T, Rank, Layout, S>;

#if defined(__cpp_lib_mdspan)
template <class T, class Extents, class... L>
BasicBoundedSpan(std::mdspan<T, Extents, std::layout_right>, L...) -> BasicBoundedSpan<T, Extents::rank(), RowMajor>;
template <class T, class Extents, class... L>
BasicBoundedSpan(std::mdspan<T, Extents, std::layout_left>, L...) -> BasicBoundedSpan<T, Extents::rank(), ColumnMajor>;
template <class T, class Extents, class... L>
BasicBoundedSpan(std::mdspan<T, Extents, std::layout_stride>, L...) -> BasicBoundedSpan<T, Extents::rank(), Strided>;
#endif

}  // namespace bounded_array

template <class T, std::size_t Rank, class Layout, class S>
inline constexpr bool std::ranges::enable_borrowed_range<bounded_array::BasicBoundedSpan<T, Rank, Layout, S>> = true;
template <class T, std::size_t Rank, class Layout, class S>
inline constexpr bool std::ranges::enable_view<bounded_array::BasicBoundedSpan<T, Rank, Layout, S>> = true;

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_SPAN_HPP_
