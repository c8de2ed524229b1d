// Ranges fixed in the type: the bounds of a dimension written as constants
// (StaticRange<-2, 6>) or left to run time (DynamicRange), one per
// dimension in a Bounds<...>, as std::extents mixes static and dynamic
// extents.
#ifndef BOUNDED_ARRAY_DETAIL_STATIC_RANGE_HPP_
#define BOUNDED_ARRAY_DETAIL_STATIC_RANGE_HPP_

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "index_range.hpp"

namespace bounded_array {

// The indexes [Lower, Upper) of one dimension, known when the program is
// compiled. Empty, and kept as [Lower, Lower), when Upper <= Lower, as a
// run-time range is. An empty type: it names a range, it holds nothing.
template <int Lower, int Upper>
struct StaticRange {
  static constexpr IndexRange value{Lower, Upper};

  [[nodiscard]] static constexpr int lower() noexcept { return value.lower(); }
  [[nodiscard]] static constexpr int upper() noexcept { return value.upper(); }
  [[nodiscard]] static constexpr std::size_t size() noexcept { return value.size(); }
  [[nodiscard]] static constexpr bool empty() noexcept { return value.empty(); }
  [[nodiscard]] static constexpr bool contains(int index) noexcept { return value.contains(index); }
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions): a static range is a range
  constexpr operator IndexRange() const noexcept { return value; }
};

// A dimension whose range is chosen when the array or view is made.
struct DynamicRange {};

// One range per dimension, each a StaticRange or DynamicRange:
// Bounds<DynamicRange, StaticRange<-1, 9>> is a grid whose rows are chosen
// at run time and whose columns are [-1, 9).
template <class... R>
struct Bounds {
  static constexpr std::size_t rank = sizeof...(R);
};

// Every range dynamic, whatever the rank: the bounds of the arrays and
// views that name only a rank, and the one spelling of a Bounds<...> of
// DynamicRange only.
struct DynamicBounds {};

namespace detail {

template <class R>
struct IsStaticRange : std::false_type {};
template <int L, int U>
struct IsStaticRange<StaticRange<L, U>> : std::true_type {};

template <class R>
concept RangeDescriptor = IsStaticRange<R>::value || std::is_same_v<R, DynamicRange>;

template <class B>
struct IsBounds : std::false_type {};
template <class... R>
struct IsBounds<Bounds<R...>> : std::bool_constant<(RangeDescriptor<R> && ...)> {};

// Each shape has one spelling, so that an array of run-time ranges is
// BasicBoundedArray<T, Rank, Layout> whichever way it is named:
// DynamicBounds, or a Bounds<...> of `Rank` ranges with a static one.
// `B` in its one spelling.
template <class B>
struct CanonicalOf {
  using type = B;
};
template <class... R>
  requires(std::is_same_v<R, DynamicRange> && ...)
struct CanonicalOf<Bounds<R...>> {
  using type = DynamicBounds;
};

template <class B, std::size_t Rank>
concept BoundsOfRank =
    std::is_same_v<B, DynamicBounds> ||
    (IsBounds<B>::value && B::rank == Rank && !std::is_same_v<typename CanonicalOf<B>::type, DynamicBounds>);

// A static dimension's range; [0, 0) for a dynamic one.
template <class R>
[[nodiscard]] constexpr IndexRange staticRangeOf() noexcept {
  if constexpr (IsStaticRange<R>::value) {
    return R::value;
  } else {
    return {};
  }
}

template <std::size_t>
using AlwaysDynamic = DynamicRange;

template <class B, class Dimensions>
struct ExpandedOf {
  using type = B;
};
template <std::size_t... D>
struct ExpandedOf<DynamicBounds, std::index_sequence<D...>> {
  using type = Bounds<AlwaysDynamic<D>...>;
};

template <class Expanded>
struct ShapeOf;

// What the bounds `B` of an array of rank `Rank` say: for each dimension,
// whether its range is static and, if so, which it is.
template <class B, std::size_t Rank>
using Shape = ShapeOf<typename ExpandedOf<B, std::make_index_sequence<Rank>>::type>;

template <class... R>
struct ShapeOf<Bounds<R...>> {
  static constexpr std::size_t rank = sizeof...(R);
  static constexpr std::array<bool, rank> isStatic{IsStaticRange<R>::value...};
  static constexpr bool allStatic = (IsStaticRange<R>::value && ...);
  static constexpr bool allDynamic = (!IsStaticRange<R>::value && ...);
  static constexpr std::size_t dynamicCount = (std::size_t{!IsStaticRange<R>::value} + ... + 0);
  // The static dimensions' ranges; [0, 0) where a dimension's is dynamic.
  static constexpr std::array<IndexRange, rank> ranges{staticRangeOf<R>()...};

  // The dynamic dimensions, in order.
  [[nodiscard]] static constexpr std::array<std::size_t, dynamicCount> dynamicDimensions() noexcept {
    std::array<std::size_t, dynamicCount> dimensions{};
    std::size_t next = 0;
    for (std::size_t d = 0; d < rank; ++d) {
      if (!isStatic[d]) {
        dimensions[next++] = d;
      }
    }
    return dimensions;
  }

  // Every dimension's range: the static ones' own and, in order, `given`
  // for the dynamic ones.
  [[nodiscard]] static constexpr std::array<IndexRange, rank> complete(
      const std::array<IndexRange, dynamicCount>& given) noexcept {
    std::array<IndexRange, rank> all = ranges;
    for (std::size_t k = 0; k < dynamicCount; ++k) {
      all[dynamicDimensions()[k]] = given[k];
    }
    return all;
  }

  // The number of elements when every range is static.
  [[nodiscard]] static constexpr std::size_t count() noexcept {
    std::size_t elements = 1;
    for (const IndexRange& range : ranges) {
      elements *= range.size();
    }
    return elements;
  }
};

// The bounds without dimension `fixed`, as a slice has them.
template <class B, std::size_t fixed, class Kept = Bounds<>, std::size_t d = 0>
struct WithoutOf;
template <std::size_t fixed>
struct WithoutOf<DynamicBounds, fixed> {
  using type = DynamicBounds;
};
template <std::size_t fixed, class... Kept, std::size_t d>
struct WithoutOf<Bounds<>, fixed, Bounds<Kept...>, d> {
  using type = typename CanonicalOf<Bounds<Kept...>>::type;
};
template <class First, class... Rest, std::size_t fixed, class... Kept, std::size_t d>
struct WithoutOf<Bounds<First, Rest...>, fixed, Bounds<Kept...>, d>
    : WithoutOf<Bounds<Rest...>, fixed, std::conditional_t<d == fixed, Bounds<Kept...>, Bounds<Kept..., First>>,
                d + 1> {};
template <class B, std::size_t fixed>
using BoundsWithout = typename WithoutOf<B, fixed>::type;

// The dynamic dimensions of bounds `B` of rank `Rank`, as an index sequence.
template <class B, std::size_t Rank, class Positions = std::make_index_sequence<Shape<B, Rank>::dynamicCount>>
struct DynamicDimensionsOf;
template <class B, std::size_t Rank, std::size_t... K>
struct DynamicDimensionsOf<B, Rank, std::index_sequence<K...>> {
  using type = std::index_sequence<Shape<B, Rank>::dynamicDimensions()[K]...>;
};

// Ranges written as one range (StaticRange<-2, 6>) or as Bounds<...>: their
// rank and their bounds in the one spelling.
template <class S>
struct WrittenBounds {
  static constexpr std::size_t rank = 1;
  using type = typename CanonicalOf<Bounds<S>>::type;
};
template <class... R>
struct WrittenBounds<Bounds<R...>> {
  static constexpr std::size_t rank = sizeof...(R);
  using type = typename CanonicalOf<Bounds<R...>>::type;
};

}  // namespace detail

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_STATIC_RANGE_HPP_
