// Where each element of an array or view lies: a range and a stride per
// dimension, in one of the storage orders (row_major.hpp, column_major.hpp,
// strided.hpp), and the checked offset of an element, a block, a slice and
// a shift.
#ifndef BOUNDED_ARRAY_DETAIL_MAPPING_HPP_
#define BOUNDED_ARRAY_DETAIL_MAPPING_HPP_

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <type_traits>
#include <utility>

#include "column_major.hpp"
#include "contracts.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "platform.hpp"
#include "row_major.hpp"
#include "static_range.hpp"
#include "strided.hpp"

namespace bounded_array::detail {

template <class L>
concept StorageOrder = std::same_as<L, RowMajor> || std::same_as<L, ColumnMajor> || std::same_as<L, Strided>;

// Whether neighbours in one dimension of a `Layout` view are adjacent.
template <class Layout>
concept Contiguous = StorageOrder<Layout> && Layout::packs;

// Kept in a type of its own for the reason Bound is.
enum class Stride : std::ptrdiff_t {};

// The strides that a mapping keeps: every dimension's but the unit one's.
// None for a contiguous view of rank 1, which is then a pointer and a range.
template <std::size_t N>
struct KeptStrides {
  std::array<Stride, N> values = ones();

  [[nodiscard]] static constexpr std::array<Stride, N> ones() noexcept {
    std::array<Stride, N> all{};
    for (Stride& stride : all) {
      stride = Stride{1};
    }
    return all;
  }
};
template <>
struct KeptStrides<0> {};

template <std::size_t Rank, class Layout, class RangeKinds = DynamicBounds>
struct Mapping;

// A part of a mapping (a block, a shifted view) and the offset of its lower
// corner. Not a std::pair, whose constructor and get are calls that GCC
// inlines late, as Ranges says.
template <class M>
struct PlacedMapping {
  M mapping;
  std::ptrdiff_t offset;
};

// The order of a view that fixes dimension `fixed` of a `Layout` view.
template <class Layout, std::size_t Rank, std::size_t fixed>
using SliceLayout = std::conditional_t<Layout::template unitDimension<Rank> == fixed, Strided, Layout>;

// The element at (i0, i1, ...) is Σ (id - lower(d)) * stride(d) elements
// from the one at the lower corner. Trivially copyable; a default one is
// empty over [0, 0) in every dynamic dimension, with every stride 1.
// `RangeKinds` (a Bounds<...>, or DynamicBounds) says
// which dimensions' ranges are static: `ranges` holds those too, always
// equal to their constants, and range(d) and the checks use the constants.
template <std::size_t Rank, class Layout, class RangeKinds>
struct Mapping {
  static_assert(Rank >= 1, "an array has at least one dimension");
  static_assert(StorageOrder<Layout>, "the layout is RowMajor, ColumnMajor or Strided");

  using shape = Shape<RangeKinds, Rank>;
  using Dynamic = Mapping<Rank, Layout>;

  // The dimension whose stride is always 1; Rank when none is.
  static constexpr std::size_t unit = Layout::template unitDimension<Rank>;
  static constexpr std::size_t kept = unit < Rank ? Rank - 1 : Rank;

  Ranges<Rank> ranges = Ranges<Rank>::of(shape::ranges);
  [[no_unique_address]] KeptStrides<kept> strides{};

  // Dimension d's range: a constant where it is static.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const IndexRange& range(std::size_t d) const noexcept {
    if constexpr (shape::allDynamic) {
      return ranges[d];
    } else {
      return shape::isStatic[d] ? shape::ranges[d] : ranges[d];
    }
  }
  template <std::size_t d>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const IndexRange& range() const noexcept {
    if constexpr (shape::isStatic[d]) {
      return shape::ranges[d];
    } else {
      return ranges[d];
    }
  }

  // The packed mapping whose dynamic dimensions have the ranges `given`.
  [[nodiscard]] static constexpr Mapping packedOver(const std::array<IndexRange, shape::dynamicCount>& given) {
    return packed(shape::complete(given));
  }

  // The mapping of `ranges` with no gap between elements, in Layout's
  // order. Refuses (std::length_error) more than PTRDIFF_MAX elements.
  [[nodiscard]] static constexpr Mapping packed(const std::array<IndexRange, Rank>& ranges) {
    static_assert(Layout::packs, "a Strided view has no packed form");
    Mapping mapping;
    mapping.ranges = Ranges<Rank>::of(ranges);
    // An empty mapping keeps every stride 1: it has no element to place,
    // and its other extents may be too many to multiply.
    if (elementCount(mapping.ranges) == 0) {
      return mapping;
    }
    const std::array<std::size_t, Rank> order = mapping.order();
    std::ptrdiff_t stride = 1;
    for (std::size_t step = Rank; step-- > 0;) {
      mapping.setStride(order[step], stride);
      stride *= static_cast<std::ptrdiff_t>(ranges[order[step]].size());
    }
    return mapping;
  }

  // The number of elements between neighbours in dimension d.
  [[nodiscard]] constexpr std::ptrdiff_t stride(std::size_t d) const noexcept {
    if constexpr (kept == 0) {
      return 1;
    } else {
      return d == unit ? 1 : static_cast<std::ptrdiff_t>(strides.values[slot(d)]);
    }
  }
  constexpr void setStride(std::size_t d, std::ptrdiff_t stride) noexcept {
    if constexpr (kept > 0) {
      if (d != unit) {
        strides.values[slot(d)] = Stride{stride};
      }
    }
  }

  [[nodiscard]] constexpr std::size_t size() const noexcept {
    if constexpr (shape::allStatic) {
      return shape::count();
    } else {
      std::size_t count = 1;
      for (std::size_t d = 0; d < Rank; ++d) {
        count *= range(d).size();
      }
      return count;
    }
  }

  // The dimensions from the slowest in memory to the fastest.
  [[nodiscard]] constexpr std::array<std::size_t, Rank> order() const noexcept {
    return Layout::template order<Rank>([this](std::size_t d) { return stride(d); });
  }

  // The offset of the element at (index...), every index checked against
  // its dimension's range in the form CheckFormFor<Rank> says; a bad one is
  // reported as `onViolation` says, naming placeOf(caller, index...).
  // Always inlined: out of line, the indexes of a rank-3 access go through
  // the stack and the call is made for every element.
  template <OnViolation onViolation, std::size_t... D>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::ptrdiff_t offset(std::index_sequence<D...> dimensions,
                                                                            CallSite caller,
                                                                            const IndexFor<D>&... index) const
      noexcept(onViolation == OnViolation::exit) {
    if constexpr (Rank == 1) {
      const int first = range<0>().lower();
      const int last = range<0>().upper();
      return static_cast<std::ptrdiff_t>(checkedOffset<onViolation>(index..., first, last, placeOf(caller, index...))) *
             stride(0);
    } else if constexpr (shape::allDynamic) {
      checkIndexes<onViolation, Rank>(ranges, dimensions, checkOrder(dimensions), caller, index...);
      const IndexRange* const range = ranges.data();
      return (((std::ptrdiff_t{index.narrow()} - range[D].lower()) * stride(D)) + ...);
    } else {
      // The static dimensions' bounds as constants, for the checks to compare with.
      const Ranges<Rank> known{{range<D>()...}};
      checkIndexes<onViolation, Rank>(known, dimensions, checkOrder(dimensions), caller, index...);
      return (((std::ptrdiff_t{index.narrow()} - known.data()[D].lower()) * stride(D)) + ...);
    }
  }

  // The order an access checks its indexes in: the dimension that varies
  // fastest last, so that in a nest of loops in memory order the checks of
  // the outer loops' indexes come first in the inner loop, where clang at
  // -O2 moves them out of it. Which one is reported does not depend on it.
  template <std::size_t... D>
  [[nodiscard]] static constexpr auto checkOrder(std::index_sequence<D...> /*dimensions*/) noexcept {
    if constexpr (unit == 0) {
      return std::index_sequence<(Rank - 1 - D)...>{};
    } else {
      return std::index_sequence<D...>{};
    }
  }

  // The offset of the element at `index` in dimension `fixed` and at the
  // lower bound in the others, or 0 when the mapping is empty; a bad index
  // is reported as one index of that dimension.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::ptrdiff_t fixedOffset(
      std::size_t fixed, const LocatedIndex& index, std::source_location where) const noexcept {
    const int at = checkedFixedIndex(range(fixed), index, fixed, Rank, where);
    // cppcheck-suppress ignoredReturnValue ; size() is compared: cppcheck misreads the conditional
    return size() == 0 ? 0 : (std::ptrdiff_t{at} - range(fixed).lower()) * stride(fixed);
  }

  // The mapping without dimension `fixed`, in the order its view has.
  template <std::size_t fixed>
  using Without = Mapping<Rank - 1, SliceLayout<Layout, Rank, fixed>, BoundsWithout<RangeKinds, fixed>>;
  template <std::size_t fixed>
  [[nodiscard]] constexpr Without<fixed> without() const noexcept {
    Without<fixed> rest;
    for (std::size_t d = 0, next = 0; d < Rank; ++d) {
      if (d != fixed) {
        rest.ranges[next] = ranges[d];
        rest.setStride(next, stride(d));
        ++next;
      }
    }
    return rest;
  }

  // The same mapping in order `To`, every stride kept, with the bounds
  // `ToBounds`: these, or every range dynamic.
  template <class To, class ToBounds = RangeKinds>
  [[nodiscard]] constexpr Mapping<Rank, To, ToBounds> as() const noexcept {
    static_assert(std::is_same_v<ToBounds, RangeKinds> || std::is_same_v<ToBounds, DynamicBounds>,
                  "a range fixed in the type cannot come from a run-time one");
    Mapping<Rank, To, ToBounds> same;
    same.ranges = ranges;
    for (std::size_t d = 0; d < Rank; ++d) {
      same.setStride(d, stride(d));
    }
    return same;
  }

  // The part over `parts` (a block) and the offset of its lower corner.
  // Each range must lie inside its dimension's, except that a block with an
  // empty range may lie anywhere (its offset is then 0); any other is
  // reported as a bad section, the first one out in order. Always inlined,
  // and over the dimensions as a fold rather than a loop, so that the
  // block's mapping stays in registers in the caller's loop: out of line,
  // clang returns it through memory and then reloads every bound of every
  // view on every row.
  template <std::size_t... D>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr PlacedMapping<Dynamic> block(
      std::index_sequence<D...> /*dimensions*/, std::source_location where,
      const RangeFor<D>&... parts) const noexcept {
    Dynamic part = as<Layout, DynamicBounds>();
    std::ptrdiff_t at = 0;
    bool empty = false;
    const auto cut = [&](std::size_t d, const IndexRange& range) BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA {
      const Section section =
          sectionOf(this->range(d), LocatedIndex(range.lower()), LocatedIndex(range.upper()), where, d, Rank);
      part.ranges[d] = section.range;
      at += static_cast<std::ptrdiff_t>(section.offset) * stride(d);
      empty = empty || section.range.empty();
    };
    (cut(D, parts), ...);
    return {part, empty ? 0 : at};
  }

  // The mapping over `over` (a view's ranges) whose element at (i, j, ...)
  // is this one's at (i + by0, j + by1, ...), and the offset of its lower
  // corner; reported as a bad section in the first dimension that is out.
  // Always inlined, for the reason block() is.
  // The result has the bounds of `over`'s: the view's own.
  template <class OverLayout, class OverBounds, std::size_t... D>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr PlacedMapping<Mapping<Rank, Layout, OverBounds>> shifted(
      std::index_sequence<D...> /*dimensions*/, const Mapping<Rank, OverLayout, OverBounds>& over,
      std::source_location where, const IndexFor<D>&... by) const noexcept {
    Mapping<Rank, Layout, OverBounds> moved;
    moved.ranges = over.ranges;
    moved.strides = strides;
    const Shift shifts[] = {shiftOf(range<D>(), over.template range<D>(), shiftBy(by))...};
    // One exit for every dimension: a call per dimension in each shifted
    // view made GCC's stencils too large for it to vectorise.
    if ((shifts[D].outside || ...)) [[unlikely]] {
      shiftsOutOfRange(std::index_sequence<D...>{}, where, range<D>()..., over.template range<D>()..., valueOf(by)...);
    }
    const std::ptrdiff_t at = ((static_cast<std::ptrdiff_t>(shifts[D].offset) * stride(D)) + ...);
    const bool empty = (over.template range<D>().empty() || ...);
    return {moved, empty ? 0 : at};
  }

  // The same mapping with dimension d's range starting at lower[d], of any
  // IndexType. Refuses (std::length_error) a bound that is not a value of
  // int, the first in order of the dimensions, lower bound before upper.
  template <ArithmeticOrEnum... L>
  [[nodiscard]] constexpr Dynamic reindexed(L... lower) const {
    Dynamic moved = as<Layout, DynamicBounds>();
    std::size_t d = 0;
    ((moved.ranges[d] = countedRange(intBound(lower, "lower bound"), range(d).size()), ++d), ...);
    return moved;
  }

 private:
  // Where dimension d's stride is kept (d is not the unit dimension).
  [[nodiscard]] static constexpr std::size_t slot(std::size_t d) noexcept { return d < unit ? d : d - 1; }
};

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_MAPPING_HPP_
