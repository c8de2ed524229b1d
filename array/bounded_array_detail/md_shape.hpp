// What arrays of any rank share: the storage orders, the shape (a range and
// a stride per dimension), the check of a whole access, and the queries
// answered from the shape alone.
#ifndef BOUNDED_ARRAY_DETAIL_MD_SHAPE_HPP_
#define BOUNDED_ARRAY_DETAIL_MD_SHAPE_HPP_

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <stdexcept>
#include <utility>

#include "bounds.hpp"
#include "check.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "index_view.hpp"
#include "platform.hpp"
#include "violation.hpp"

namespace bounded_array {

// The storage orders. An array is RowMajor (C's order: the last index
// varies fastest, so a row of a grid is contiguous) or ColumnMajor
// (Fortran's: the first index varies fastest). A view may also be Strided:
// any distance between neighbours in each dimension, as in a column of a
// row-major grid.
struct RowMajor {};
struct ColumnMajor {};
struct Strided {};

namespace detail {

template <class L>
concept StorageOrder = std::same_as<L, RowMajor> || std::same_as<L, ColumnMajor> || std::same_as<L, Strided>;

// The dimension whose neighbouring elements are adjacent in memory; Rank
// when none is known to be.
template <class Layout, std::size_t Rank>
[[nodiscard]] constexpr std::size_t unitDimensionOf() noexcept {
  if constexpr (std::same_as<Layout, RowMajor>) {
    return Rank - 1;
  } else if constexpr (std::same_as<Layout, ColumnMajor>) {
    return 0;
  } else {
    return Rank;
  }
}
template <class Layout, std::size_t Rank>
inline constexpr std::size_t unitDimension = unitDimensionOf<Layout, Rank>();

// The order of a view that fixes dimension `fixed` of a `Layout` view.
template <class Layout, std::size_t Rank, std::size_t fixed>
using SliceLayout = std::conditional_t<unitDimension<Layout, Rank> == fixed, Strided, Layout>;

// Kept in a type of its own for the reason Bound is.
enum class Stride : std::ptrdiff_t {};

// The parameter types of the functions that take one range, or one index,
// per dimension.
template <std::size_t>
using RangeFor = IndexRange;
template <std::size_t>
using IndexFor = LocatedIndex;

// The exit for an access to an element of an array of rank `Rank` whose
// index in `dimension` is out: reports every index and every range.
template <OnViolation onViolation, std::size_t Rank>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void elementOutOfRange(
    std::size_t dimension, std::array<IndexValue, Rank> indexes, std::array<Bounds, Rank> ranges,
    std::source_location where) noexcept(onViolation == OnViolation::exit) {
  std::array<IndexRange, Rank> written{};
  for (std::size_t d = 0; d < Rank; ++d) {
    written[d] = IndexRange(ranges[d].lower(), ranges[d].upper());
  }
  Violation violation{indexes[dimension], ranges[dimension].lower(), ranges[dimension].upper(), where};
  violation.rank = Rank;
  violation.dimension = dimension;
  violation.indexes = indexes;
  violation.ranges = written;
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  if constexpr (onViolation == OnViolation::raise) {
    // cppcheck-suppress throwInNoexceptFunction ; noexcept(false) here: cppcheck does not evaluate the condition
    throw IndexError(violation);
  }
#endif
  reportViolation(violation);
}

// The exit for an index that fixes one dimension of an array of rank `rank`.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void fixedIndexOutOfRange(IndexValue index, int lower, int upper,
                                                                              std::size_t dimension, std::size_t rank,
                                                                              std::source_location where) noexcept {
  Violation violation{index, lower, upper, where};
  violation.rank = rank;
  violation.dimension = dimension;
  reportViolation(violation);
}

// The exit for a dimension outside [0, rank).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void dimensionOutOfRange(std::size_t dimension, std::size_t rank,
                                                                             std::source_location where) noexcept {
  Violation violation{IndexValue::of(dimension), 0, static_cast<int>(rank), where};
  violation.rank = rank;
  violation.dimension = dimension;
  violation.badDimension = true;
  reportViolation(violation);
}

// Throws Error(message), or without exceptions, writes the message and
// aborts: for an argument that no array of these ranges can take.
template <class Error>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void refuseArgument(const char* message) {
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  throw Error(message);
#else
  std::fputs(message, stderr);
  std::fputs("\n", stderr);
  std::abort();
#endif
}

// The indexes of an array of rank `Rank`, and where each element lies: the
// element at (i0, i1, ...) is Σ (id - lower(d)) * stride(d) elements from the
// one at the lower corner. Trivially copyable.
template <std::size_t Rank, class Layout>
struct MdShape {
  static_assert(Rank >= 1, "an array has at least one dimension");

  std::array<Bounds, Rank> ranges{};
  std::array<Stride, Rank> strides{};

  // The shape of `ranges` with no gap between elements, in Layout's order.
  // Throws std::length_error when the element count is beyond PTRDIFF_MAX.
  [[nodiscard]] static constexpr MdShape packed(const std::array<IndexRange, Rank>& ranges) {
    static_assert(!std::same_as<Layout, Strided>, "a Strided shape has no packed form");
    MdShape shape;
    for (std::size_t d = 0; d < Rank; ++d) {
      shape.ranges[d] = Bounds::over(ranges[d].lower(), ranges[d].upper());
    }
    // An empty shape has every stride 1: it has no element to place, and
    // its other extents may be too many to multiply. Otherwise every count
    // is below PTRDIFF_MAX, and so no stride overflows.
    bool empty = false;
    for (const Bounds& range : shape.ranges) {
      empty = empty || range.empty();
    }
    std::uint64_t stride = 1;
    for (std::size_t step = 0; step < Rank; ++step) {
      const std::size_t d = std::same_as<Layout, RowMajor> ? Rank - 1 - step : step;
      shape.strides[d] = Stride{static_cast<std::ptrdiff_t>(empty ? 1 : stride)};
      const std::uint64_t extent = shape.ranges[d].size();
      if (!empty && stride > std::uint64_t{PTRDIFF_MAX} / extent) [[unlikely]] {
        refuseArgument<std::length_error>("BoundedArray element count is beyond PTRDIFF_MAX");
      }
      stride *= extent;
    }
    return shape;
  }

  // An index as its caller passed it, read from its fields here rather than
  // through a call, which on the failure path would keep every index of
  // the loop in memory, stored again on every pass.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE static constexpr IndexValue valueOf(const LocatedIndex& index) noexcept {
    return index.fitsInInt() ? IndexValue::of(index.narrow()) : index.wide();
  }

  [[nodiscard]] constexpr std::ptrdiff_t stride(std::size_t d) const noexcept {
    return d == unitDimension<Layout, Rank> ? 1 : static_cast<std::ptrdiff_t>(strides[d]);
  }

  [[nodiscard]] constexpr std::size_t size() const noexcept {
    std::size_t count = 1;
    for (const Bounds& range : ranges) {
      count *= range.size();
    }
    return count;
  }

  // The offset of the element at `index...`, each index checked against its
  // dimension's range in order; the first one out is reported, with every
  // index and range, as `onViolation` says. The test is two compares under
  // both compilers, unlike the one-dimensional check's: in the loops an
  // array of rank 2 or more is mostly walked with, one per dimension over
  // its own indexes, clang proves two compares true and removes them, where
  // it tests one compare ahead of the loop but keeps the last iterations of
  // every row out of the vector loop in case they fail (a column-major
  // write over 32-element columns: 1.42x raw with one compare, 1.03x with
  // two). The price is a loop over indexes the compiler cannot relate to
  // the ranges, such as u(i - 1, j): clang then keeps a test per element.
  // Always inlined: out of line, clang passes the indexes of a rank-3
  // access through the stack and calls it for every element.
  template <OnViolation onViolation, std::size_t... D>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::ptrdiff_t offsetOf(std::index_sequence<D...> /*dimensions*/,
                                                                              const IndexFor<D>&... index) const
      noexcept(onViolation == OnViolation::exit) {
#if defined(__clang__)
    // Every bound read before the first test, as checkedOffset's are: clang
    // otherwise speculates the later dimensions' loads above the earlier
    // tests, drops their alias information doing so, and reloads them on
    // every row of a loop that stores to the elements (a row-major write
    // over an array held by reference: 1.48x raw, 1.01x so). GCC is given
    // the loads where they are used: reading them first cost its plain
    // stencil 3.5 times as much.
    const std::array<int, Rank> lowers{ranges[D].lower()...};
    const std::array<int, Rank> uppers{ranges[D].upper()...};
#endif
    const auto check = [&](std::size_t d, const LocatedIndex& one) {
#if defined(__clang__)
      const int first = lowers[d];
      const int last = uppers[d];
#else
      const int first = ranges[d].lower();
      const int last = ranges[d].upper();
#endif
      if (!one.fitsInInt() || TwoCompares::outside(one.narrow(), first, last)) [[unlikely]] {
        elementOutOfRange<onViolation, Rank>(d, std::array<IndexValue, Rank>{valueOf(index)...}, ranges, one.where());
      }
    };
    (check(D, index), ...);
    return (((std::ptrdiff_t{index.narrow()} - ranges[D].lower()) * stride(D)) + ...);
  }

  // The offset of the element at `index` in dimension `d` and at the lower
  // bound in the others, or 0 when the shape is empty; reported as one
  // index of an array of rank Rank.
  [[nodiscard]] constexpr std::ptrdiff_t fixedOffset(std::size_t d, LocatedIndex index) const noexcept {
    const int first = ranges[d].lower();
    const int last = ranges[d].upper();
    if (!index.fitsInInt() || CheckForm::outside(index.narrow(), first, last)) [[unlikely]] {
      fixedIndexOutOfRange(index.value(), first, last, d, Rank, index.where());
    }
    // cppcheck-suppress ignoredReturnValue ; size() is compared: cppcheck misreads the conditional
    return size() == 0 ? 0 : (std::ptrdiff_t{index.narrow()} - first) * stride(d);
  }

  // The shape without dimension `fixed`, in the order its view has.
  template <std::size_t fixed>
  [[nodiscard]] constexpr MdShape<Rank - 1, SliceLayout<Layout, Rank, fixed>> without() const noexcept {
    MdShape<Rank - 1, SliceLayout<Layout, Rank, fixed>> rest;
    for (std::size_t d = 0, kept = 0; d < Rank; ++d) {
      if (d != fixed) {
        rest.ranges[kept] = ranges[d];
        rest.strides[kept] = Stride{stride(d)};
        ++kept;
      }
    }
    return rest;
  }

  // The same shape, with every stride kept: in particular as Strided.
  template <class To>
  [[nodiscard]] constexpr MdShape<Rank, To> as() const noexcept {
    MdShape<Rank, To> same;
    same.ranges = ranges;
    for (std::size_t d = 0; d < Rank; ++d) {
      same.strides[d] = Stride{stride(d)};
    }
    return same;
  }

  [[nodiscard]] friend constexpr bool operator==(const MdShape&, const MdShape&) noexcept = default;
};

// The part [ranges) of `whole`: its shape, and the offset of its lower
// corner. Each range must lie inside its dimension's, except that a block
// with an empty range may lie anywhere (its offset is then 0); any other is
// reported as a bad section in that dimension, the first one in order.
// Always inlined, and over the dimensions as a fold rather than a loop over
// an array, so that the block's shape stays in registers in the caller's
// loop: out of line, clang returns it through memory and then reloads every
// bound of every view on every row.
template <std::size_t Rank, class Layout, std::size_t... D>
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::pair<MdShape<Rank, Layout>, std::ptrdiff_t> blockOf(
    const MdShape<Rank, Layout>& whole, std::index_sequence<D...> /*dimensions*/, std::source_location where,
    const RangeFor<D>&... ranges) noexcept {
  MdShape<Rank, Layout> part = whole;
  std::ptrdiff_t offset = 0;
  bool empty = false;
  const auto cut = [&](std::size_t d, const IndexRange& range) {
    const Section section =
        sectionOf(whole.ranges[d], LocatedIndex(range.lower(), where), LocatedIndex(range.upper(), where), d, Rank);
    part.ranges[d] = section.bounds;
    offset += static_cast<std::ptrdiff_t>(section.offset) * whole.stride(d);
    empty = empty || section.bounds.empty();
  };
  (cut(D, ranges), ...);
  return {part, empty ? 0 : offset};
}

// What arrays and views of rank `Rank` answer from their shape alone,
// written once. A dimension `d` is counted from 0; one outside [0, Rank) is
// reported as a bad index is, naming `caller`.
template <std::size_t Rank, class Layout>
class MdQueries {
 public:
  [[nodiscard]] static constexpr std::size_t rank() noexcept { return Rank; }

  // The range of dimension d, its first index, one past its last, and its
  // number of indexes.
  [[nodiscard]] constexpr IndexRange range(
      std::size_t d, std::source_location caller = std::source_location::current()) const noexcept {
    const Bounds& bounds = boundsOf(d, caller);
    return {bounds.lower(), bounds.upper()};
  }
  [[nodiscard]] constexpr int lower(std::size_t d,
                                    std::source_location caller = std::source_location::current()) const noexcept {
    return boundsOf(d, caller).lower();
  }
  [[nodiscard]] constexpr int upper(std::size_t d,
                                    std::source_location caller = std::source_location::current()) const noexcept {
    return boundsOf(d, caller).upper();
  }
  [[nodiscard]] constexpr std::size_t extent(
      std::size_t d, std::source_location caller = std::source_location::current()) const noexcept {
    return boundsOf(d, caller).size();
  }
  // The valid indexes of dimension d in ascending order, for a nest of
  // `for (int i : a.indexes(0))` loops. Made here from the two bounds, and
  // always inlined: through Bounds::indexes(), clang copies both bounds in
  // one untyped 64-bit load, which an element store may alias, and a loop
  // over an array held by reference then reloaded its bounds on every row.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr IndexView indexes(
      std::size_t d, std::source_location caller = std::source_location::current()) const noexcept {
    const Bounds& bounds = boundsOf(d, caller);
    return {bounds.lower(), bounds.upper()};
  }
  // The number of elements between neighbours in dimension d.
  [[nodiscard]] constexpr std::ptrdiff_t stride(
      std::size_t d, std::source_location caller = std::source_location::current()) const noexcept {
    static_cast<void>(boundsOf(d, caller));
    return shape.stride(d);
  }

  // The number of elements: the product of the extents.
  [[nodiscard]] constexpr std::size_t size() const noexcept { return shape.size(); }
  [[nodiscard]] constexpr bool empty() const noexcept { return size() == 0; }

  // Whether (index...), one index of any IndexType per dimension, is valid.
  template <ArithmeticOrEnum... I>
    requires(sizeof...(I) == Rank)
  [[nodiscard]] constexpr bool contains(I... index) const noexcept {
    std::size_t d = 0;
    return (shape.ranges[d++].contains(LocatedIndex(index)) && ...);
  }

 protected:
  constexpr MdQueries() noexcept = default;
  constexpr explicit MdQueries(const MdShape<Rank, Layout>& whole) noexcept : shape(whole) {}

  MdShape<Rank, Layout> shape;  // NOLINT(*-non-private-member-variables-in-classes): the derived types' own state

 private:
  [[nodiscard]] constexpr const Bounds& boundsOf(std::size_t d, std::source_location caller) const noexcept {
    if (d >= Rank) [[unlikely]] {
      dimensionOutOfRange(d, Rank, caller);
    }
    return shape.ranges[d];
  }
};

}  // namespace detail

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_MD_SHAPE_HPP_
