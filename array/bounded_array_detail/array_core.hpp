// What the owning array and the view share, written once for every rank:
// the checked access, the queries, and the views of parts. The two public
// class templates (basic_bounded_array.hpp, basic_bounded_span.hpp) derive
// from it and add only how they hold their elements and are made.
#ifndef BOUNDED_ARRAY_DETAIL_ARRAY_CORE_HPP_
#define BOUNDED_ARRAY_DETAIL_ARRAY_CORE_HPP_

#include <array>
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
#include <version>

#include "contracts.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "index_view.hpp"
#include "iterator.hpp"
#include "mapping.hpp"
#include "platform.hpp"
#include "static_range.hpp"
#include "storage.hpp"

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

template <class T, std::size_t Rank = 1, class Layout = RowMajor, detail::BoundsOfRank<Rank> RangeKinds = DynamicBounds>
class BasicBoundedSpan;
template <class T, std::size_t Rank = 1, class Layout = RowMajor, detail::BoundsOfRank<Rank> RangeKinds = DynamicBounds>
class BasicBoundedArray;

namespace detail {

// The view of `T` with bounds `B`, named without them when they are the
// default, so that compilers and debuggers name it as its users write it.
template <class T, std::size_t Rank, class Layout, class B>
struct SpanNamed {
  using type = BasicBoundedSpan<T, Rank, Layout, B>;
};
template <class T, std::size_t Rank, class Layout>
struct SpanNamed<T, Rank, Layout, DynamicBounds> {
  using type = BasicBoundedSpan<T, Rank, Layout>;
};
template <class T, std::size_t Rank, class Layout, class B>
using SpanFor = typename SpanNamed<T, Rank, Layout, B>::type;

template <class A>
struct IsBounded : std::false_type {};
template <class T, std::size_t Rank, class Layout, class RangeKinds>
struct IsBounded<BasicBoundedArray<T, Rank, Layout, RangeKinds>> : std::true_type {};
template <class T, std::size_t Rank, class Layout, class RangeKinds>
struct IsBounded<BasicBoundedSpan<T, Rank, Layout, RangeKinds>> : std::true_type {};

// An array or a view, of any rank.
template <class A>
concept Bounded = IsBounded<std::remove_cvref_t<A>>::value;

// An array or a view of rank `Rank`.
template <class A, std::size_t Rank>
concept BoundedOfRank = Bounded<A> && std::remove_cvref_t<A>::rank() == Rank;

// The elements a view sees: someone else's, laid out as `Mapping` says.
template <class T, class Mapping>
class ViewedElements {
 public:
  constexpr ViewedElements() noexcept = default;
  constexpr ViewedElements(const Mapping& mapping, T* first) noexcept : mapping_(mapping), first_(first) {}
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr const Mapping& mapping() const noexcept { return mapping_; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr T* first() const noexcept { return first_; }

 private:
  Mapping mapping_;
  T* first_ = nullptr;  // the element at the lower corner; not owned
};

// Whether address `a` comes before `b` in the one order of all addresses
// (std::less's, without <functional>), for memory of unrelated objects.
// Not for constant evaluation.
[[nodiscard]] inline bool addressBefore(const void* a, const void* b) noexcept {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the order is that of the addresses as integers
  return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
}

// Reads the mapping and the first element of any array or view, for the
// members of other instantiations that build on them.
struct Parts {
  template <class A>
  [[nodiscard]] static constexpr const auto& mapping(const A& a) noexcept {
    return a.held_.mapping();
  }
  template <class A>
  [[nodiscard]] static constexpr auto* first(const A& a) noexcept {
    return a.held_.first();
  }
  // The view `View` over `mapping` whose lower corner is at `first`.
  template <class View, class Mapping>
  [[nodiscard]] static constexpr View view(const Mapping& mapping, typename View::element_type* first) noexcept {
    return View(ViewedElements<typename View::element_type, Mapping>(mapping, first));
  }
};

// The place a subscript names: its first index's.
[[nodiscard]] constexpr CallSite subscriptSite(const LocatedIndex& first, const auto&... /*rest*/) noexcept {
  return {first.where()};
}

// Memory that a copy of trivially copyable `V`s writes and nothing else.
template <class Out, class V>
concept PlainCopyTarget =
    std::contiguous_iterator<Out> && std::same_as<std::iter_value_t<Out>, V> && std::is_trivially_copyable_v<V> &&
    !std::is_volatile_v<std::remove_reference_t<std::iter_reference_t<Out>>>;

// The shared part of BasicBoundedArray<T, Rank, Layout, RangeKinds>
// (Owning) and BasicBoundedSpan<T, Rank, Layout, RangeKinds>. An owner's
// access is const-correct and its results are bound to its lifetime (clang
// warns of a reference into a temporary array); a view's constness is
// shallow, as a std::span's. An owner whose every range is static holds its
// elements inline; the constructors take a range for each dynamic dimension
// (K...) only.
template <class T, std::size_t Rank, class Layout, bool Owning, class RangeKinds,
          class Dimensions = std::make_index_sequence<Rank>,
          class DynamicDimensions = typename DynamicDimensionsOf<RangeKinds, Rank>::type>
class Core;

template <class T, std::size_t Rank, class Layout, bool Owning, class RangeKinds, std::size_t... D, std::size_t... K>
class Core<T, Rank, Layout, Owning, RangeKinds, std::index_sequence<D...>, std::index_sequence<K...>> {
  using Map = Mapping<Rank, Layout, RangeKinds>;
  static constexpr bool inlineStorage = Owning && Shape<RangeKinds, Rank>::allStatic;
  using Holder =
      std::conditional_t<Owning, std::conditional_t<inlineStorage, InlineElements<T, Map>, OwnedElements<T, Map>>,
                         ViewedElements<T, Map>>;
  // Parts whose ranges are run-time values: blocks, sections, reindexed views.
  using View = BasicBoundedSpan<T, Rank, Layout>;
  using ConstView = BasicBoundedSpan<const T, Rank, Layout>;
  template <std::size_t fixed>
  using SliceBounds = BoundsWithout<RangeKinds, fixed>;
  template <std::size_t fixed>
  using Slice = SpanFor<T, Rank - 1, SliceLayout<Layout, Rank, fixed>, SliceBounds<fixed>>;
  template <std::size_t fixed>
  using ConstSlice = SpanFor<const T, Rank - 1, SliceLayout<Layout, Rank, fixed>, SliceBounds<fixed>>;
  // Whether each constant index I of a static dimension is in its range.
  template <int... I>
  static constexpr bool ConstantsAdmitted =
      ((!Shape<RangeKinds, Rank>::isStatic[D] || Shape<RangeKinds, Rank>::ranges[D].contains(I)) && ...);
  // A shifted view has the ranges, static or not, of the view it is like.
  template <class U, class Like>
  using ShiftedView = SpanFor<U, Rank, Layout, typename std::remove_cvref_t<Like>::bounds_type>;
  // An array's elements are packed: its iterators are pointers.
  using Iterator = std::conditional_t<Owning, T*, IteratorOf<T, Rank, Layout>>;
  using ConstIterator = std::conditional_t<Owning, const T*, IteratorOf<T, Rank, Layout>>;

 public:
  [[nodiscard]] static constexpr std::size_t rank() noexcept { return Rank; }

  // ------------------------------------------------------------------------
  // Element access. element(i, j, ...), a(i, j, ...) and a[i] (a[i, j, ...]
  // in C++23) take one index of any IndexType per dimension, each checked
  // against its own dimension's range, and return the element there. A bad
  // index ends the process (see <bounded_array>), or in a constant
  // expression fails to compile; at() throws IndexError instead and leaves
  // the array as it was. The report names the call's place; an accessor of
  // the caller's own passes its own as the last argument. O(Rank).
  // The indexes are taken by reference: a LocatedIndex passed by value is
  // copied when the access is inlined, padding and all, and the copies of
  // its padding keep clang from merging the checks of two accesses to one
  // element, as in a(i, j, k) = a(i, j, k) * f, so that the second stays in
  // the inner loop and keeps it scalar.

  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& element(
      const IndexFor<D>&... index, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const T& element(
      const IndexFor<D>&... index, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& element(const IndexFor<D>&... index,
                                                                 CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return *locate<OnViolation::exit>(caller, index...);
  }

  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator()(
      const IndexFor<D>&... index, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const T& operator()(
      const IndexFor<D>&... index, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator()(const IndexFor<D>&... index,
                                                                    CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return *locate<OnViolation::exit>(caller, index...);
  }

#if defined(__cpp_multidimensional_subscript)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator[](const IndexFor<D>&... index) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(subscriptSite(index...), index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const T& operator[](const IndexFor<D>&... index) const noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(subscriptSite(index...), index...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator[](const IndexFor<D>&... index) const noexcept
    requires(!Owning)
  {
    return *locate<OnViolation::exit>(subscriptSite(index...), index...);
  }
#else
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator[](LocatedIndex index) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return *locate<OnViolation::exit>(subscriptSite(index), index);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const T& operator[](LocatedIndex index) const noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return *locate<OnViolation::exit>(subscriptSite(index), index);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& operator[](LocatedIndex index) const noexcept
    requires(!Owning && Rank == 1)
  {
    return *locate<OnViolation::exit>(subscriptSite(index), index);
  }
#endif

  [[nodiscard]] constexpr T& at(IndexFor<D>... index, CallSite caller = BOUNDED_ARRAY_HERE) BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::raise>(caller, index...);
  }
  [[nodiscard]] constexpr const T& at(IndexFor<D>... index,
                                      CallSite caller = BOUNDED_ARRAY_HERE) const BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::raise>(caller, index...);
  }
  [[nodiscard]] constexpr T& at(IndexFor<D>... index, CallSite caller = BOUNDED_ARRAY_HERE) const
    requires(!Owning)
  {
    return *locate<OnViolation::raise>(caller, index...);
  }

  // The element at the constant indexes (I...). An index of a static
  // dimension is checked when the program is compiled: out of its range,
  // the call does not compile. One of a dynamic dimension is checked as
  // element() checks it. O(number of dynamic dimensions).
  template <int... I>
    requires(sizeof...(I) == Rank && ConstantsAdmitted<I...>)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& element(CallSite caller = BOUNDED_ARRAY_HERE) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, LocatedIndex(I)...);
  }
  template <int... I>
    requires(sizeof...(I) == Rank && ConstantsAdmitted<I...>)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const T& element(
      CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return *locate<OnViolation::exit>(caller, LocatedIndex(I)...);
  }
  template <int... I>
    requires(sizeof...(I) == Rank && ConstantsAdmitted<I...>)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T& element(CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return *locate<OnViolation::exit>(caller, LocatedIndex(I)...);
  }

  // Rank 1: the elements at lower() and upper() - 1, checked as element()
  // is: an empty array reports index lower().
  [[nodiscard]] constexpr T& front(CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return element(lower(), caller);
  }
  [[nodiscard]] constexpr const T& front(CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return element(lower(), caller);
  }
  [[nodiscard]] constexpr T& front(CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning && Rank == 1)
  {
    return element(lower(), caller);
  }
  [[nodiscard]] constexpr T& back(CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return element(last(), caller);
  }
  [[nodiscard]] constexpr const T& back(CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return element(last(), caller);
  }
  [[nodiscard]] constexpr T& back(CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning && Rank == 1)
  {
    return element(last(), caller);
  }

  // ------------------------------------------------------------------------
  // Queries. A dimension d is counted from 0 and may be of any IndexType;
  // one outside [0, rank()) is reported as a bad index is, naming the call.

  // The range of dimension d, its first index, one past its last, and its
  // number of indexes.
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr IndexRange range(I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    return rangeOf(d, caller);
  }
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr int lower(I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    return rangeOf(d, caller).lower();
  }
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr int upper(I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    return rangeOf(d, caller).upper();
  }
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr std::size_t extent(I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    return rangeOf(d, caller).size();
  }
  // The valid indexes of dimension d in ascending order, for a nest of
  // `for (int i : a.indexes(0))` loops. Made here from the two bounds, and
  // always inlined: through IndexRange::indexes(), clang copies both bounds
  // in one untyped 64-bit load, which an element store may alias, and a
  // loop over an array held by reference then reloads its bounds on every
  // row.
  template <ArithmeticOrEnum I>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr IndexView indexes(
      I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    const IndexRange& range = rangeOf(d, caller);
    if constexpr (Rank == 1) {
      return {range.lower(), range.upper()};
    } else {
      return detail::dimensionIndexes(range.lower(), range.upper());
    }
  }
  // The number of elements between neighbours in dimension d: 1 in the
  // dimension that is contiguous, and 1 in every dimension of an empty array.
  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr std::ptrdiff_t stride(I d, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept {
    return mapping().stride(checkedDimension(d, Rank, caller.where()));
  }

  // Rank 1: the first valid index, one past the last (lower() when empty),
  // and the valid indexes in ascending order.
  [[nodiscard]] constexpr int lower() const noexcept
    requires(Rank == 1)
  {
    return mapping().template range<0>().lower();
  }
  [[nodiscard]] constexpr int upper() const noexcept
    requires(Rank == 1)
  {
    return mapping().template range<0>().upper();
  }
  // Made from the two bounds and always inlined, as indexes(d) is; a call
  // of indexes(0) instead lengthens GCC's loops over sections.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr IndexView indexes() const noexcept
    requires(Rank == 1)
  {
    const IndexRange& range = mapping().template range<0>();
    return {range.lower(), range.upper()};
  }

  // The number of elements: the product of the extents (at most 2^32 - 1
  // for rank 1).
  [[nodiscard]] constexpr std::size_t size() const noexcept { return mapping().size(); }
  [[nodiscard]] constexpr bool empty() const noexcept { return size() == 0; }

  // Whether (index...), one index of any IndexType per dimension, is valid.
  template <ArithmeticOrEnum... I>
    requires(sizeof...(I) == Rank)
  [[nodiscard]] constexpr bool contains(I... index) const noexcept {
    return (mapping().template range<D>().contains(index) && ...);
  }

  // ------------------------------------------------------------------------
  // Views of parts, which keep their indexes. Each is checked once, when it
  // is made; a part that is not inside is reported as a bad section, in the
  // first dimension that is out. O(Rank).

  // The elements over `ranges`, one per dimension: a.block({0, 2}, {0, 3})
  // (1, 2) is a(1, 2). A block with an empty range may lie anywhere.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr View block(
      RangeFor<D>... ranges, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return blockOf<View>(caller, ranges...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ConstView block(
      RangeFor<D>... ranges, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return blockOf<ConstView>(caller, ranges...);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr View block(RangeFor<D>... ranges,
                                                                 CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return blockOf<View>(caller, ranges...);
  }

  // Rank 1: the elements over [first, last): a.section(2, 5)[2] is a[2]. An
  // empty section ([first, first) when last <= first) may lie anywhere, as
  // in Fortran and Ada, provided first is a value of int.
  template <ArithmeticOrEnum F, ArithmeticOrEnum L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr View section(
      F first, L last, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return sectionOf<View>(first, last, caller);
  }
  template <ArithmeticOrEnum F, ArithmeticOrEnum L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ConstView section(
      F first, L last, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires(Owning && Rank == 1)
  {
    return sectionOf<ConstView>(first, last, caller);
  }
  template <ArithmeticOrEnum F, ArithmeticOrEnum L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr View section(F first, L last,
                                                                   CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning && Rank == 1)
  {
    return sectionOf<View>(first, last, caller);
  }

  // The view of one rank less in which dimension `fixed` is at `index`:
  // grid.slice<0>(i) is row i and grid.slice<1>(j) column j. A bad index is
  // reported as one index in dimension `fixed`.
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Slice<fixed> slice(
      LocatedIndex index, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return sliceOf<fixed, T>(index, caller);
  }
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ConstSlice<fixed> slice(
      LocatedIndex index, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return sliceOf<fixed, const T>(index, caller);
  }
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Slice<fixed> slice(
      LocatedIndex index, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return sliceOf<fixed, T>(index, caller);
  }

  // The view over the ranges of `like` (an array or view of this rank: a
  // block, say) whose element at (i, j, ...) is this one's at (i + by0,
  // j + by1, ...): the neighbours of each element of a block at one
  // distance, as a stencil reads them. Its ranges are exactly like's, so
  // that a loop over like.indexes(d) needs no check of its own on it.
  template <BoundedOfRank<Rank> Like>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ShiftedView<T, Like> shifted(
      const Like& like, IndexFor<D>... by, CallSite caller = BOUNDED_ARRAY_HERE) noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return shiftedOf<ShiftedView<T, Like>>(Parts::mapping(like), caller, by...);
  }
  template <BoundedOfRank<Rank> Like>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ShiftedView<const T, Like> shifted(
      const Like& like, IndexFor<D>... by,
      CallSite caller = BOUNDED_ARRAY_HERE) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return shiftedOf<ShiftedView<const T, Like>>(Parts::mapping(like), caller, by...);
  }
  template <BoundedOfRank<Rank> Like>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr ShiftedView<T, Like> shifted(
      const Like& like, IndexFor<D>... by, CallSite caller = BOUNDED_ARRAY_HERE) const noexcept
    requires(!Owning)
  {
    return shiftedOf<ShiftedView<T, Like>>(Parts::mapping(like), caller, by...);
  }

  // The same elements with dimension d's range starting at lower[d]. Throws
  // std::length_error when a bound is not a value of int.
  template <ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr View reindexed(L... lower) BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return Parts::view<View>(mapping().reindexed(lower...), first());
  }
  template <ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr ConstView reindexed(L... lower) const BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return Parts::view<ConstView>(mapping().reindexed(lower...), first());
  }
  template <ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr View reindexed(L... lower) const
    requires(!Owning)
  {
    return Parts::view<View>(mapping().reindexed(lower...), first());
  }

  // Rank 1: copies the elements at `indexes` (a contiguous range of any
  // IndexType) in order to `out`, and returns the end of what it wrote.
  // All the indexes are checked first, in one pass with no branch per
  // index; a bad one (the first, in order) is reported as element() reports
  // it, and nothing is written. `out` may write over the indexes or, as a
  // back_inserter into the list, move them: each is then read and checked
  // when it is used. O(indexes.size()).
  template <std::ranges::contiguous_range R, std::output_iterator<const T&> Out>
    requires(Rank == 1 && IndexType<std::ranges::range_value_t<R>>)
  // NOLINTNEXTLINE(modernize-use-nodiscard): as with std::copy, the end is there for a caller who wants it
  constexpr Out gather(const R& indexes, Out out, CallSite caller = BOUNDED_ARRAY_HERE) const {
    using I = std::ranges::range_value_t<R>;
    const std::span<const I> list(std::ranges::data(indexes), std::ranges::size(indexes));
    const IndexRange& whole = mapping().template range<0>();
    checkAll(whole, list, caller.where());
    if (copiesWithoutTouching<Out>(list, out)) {
      for (const I index : list) {
        *out = constFirst()[whole.offsetOf(static_cast<int>(integerValue(index)))];
        ++out;
      }
    } else {
      // Each index is read when it is used, from the range as it is then,
      // and checked again: the copying may have changed the rest, or (as a
      // back_inserter into the list) moved it.
      const std::size_t count = list.size();
      for (std::size_t k = 0; k < count && k < std::ranges::size(indexes); ++k) {
        *out = constFirst()[checkedOffset<OnViolation::exit>(LocatedIndex(std::ranges::data(indexes)[k]), whole.lower(),
                                                             whole.upper(), caller.where())];
        ++out;
      }
    }
    return out;
  }

  // ------------------------------------------------------------------------
  // The elements as a whole, in memory order. Unchecked, like every
  // iterator: the range is the check.

  // Assigns `value` to every element. O(size()).
  constexpr void fill(const std::remove_cv_t<T>& value)
    requires Owning
  {
    for (T& element : *this) {
      element = value;
    }
  }
  constexpr void fill(const std::remove_cv_t<T>& value) const
    requires(!Owning && !std::is_const_v<T>)
  {
    for (T& element : *this) {
      element = value;
    }
  }

  // The element at the lower corner; null when an array is empty.
  [[nodiscard]] constexpr T* data() noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return first();
  }
  [[nodiscard]] constexpr const T* data() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return constFirst();
  }
  [[nodiscard]] constexpr T* data() const noexcept
    requires(!Owning)
  {
    return first();
  }

  [[nodiscard]] constexpr Iterator begin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return first();
  }
  [[nodiscard]] constexpr ConstIterator begin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return constFirst();
  }
  [[nodiscard]] constexpr Iterator begin() const noexcept
    requires(!Owning)
  {
    return iteratorAt(0);
  }
  [[nodiscard]] constexpr Iterator end() noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return first() + size();
  }
  [[nodiscard]] constexpr ConstIterator end() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return constFirst() + size();
  }
  [[nodiscard]] constexpr Iterator end() const noexcept
    requires(!Owning)
  {
    return iteratorAt(size());
  }

#if defined(__cpp_lib_mdspan)
  // A zero-based std::mdspan of the same elements: in the array's own
  // layout for an array, with the same strides for a view.
  [[nodiscard]] constexpr auto to_mdspan() noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return mdspanOf<T, typename Layout::standard_layout>();
  }
  [[nodiscard]] constexpr auto to_mdspan() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND
    requires Owning
  {
    return mdspanOf<const T, typename Layout::standard_layout>();
  }
  [[nodiscard]] constexpr auto to_mdspan() const noexcept
    requires(!Owning)
  {
    return mdspanOf<T, std::layout_stride>();
  }
#endif

  // The constructors that take one range per dimension, which the array
  // and the view inherit.
  // An array over `ranges...` of value-initialised elements, of copies of
  // `value`, or of exactly size() `values` in memory order (otherwise
  // std::invalid_argument).
  // The ranges are those of the dynamic dimensions, in order; an array
  // whose every range is static takes none, and (values) may be braces.
  constexpr explicit Core(RangeFor<K>... ranges)
    requires(Owning && !inlineStorage && std::default_initializable<T>)
      : held_(Map::packedOver({ranges...}), [](T* slot) { std::construct_at(slot); }) {}
  constexpr explicit Core(RangeFor<K>... ranges, const T& value)
    requires(Owning && std::copy_constructible<T>)
      : held_(makeHeld(
            Map::packedOver({ranges...}), [&value](T* slot) { std::construct_at(slot, value); },
            // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): used while `value` lives, to copy it
            [&value](std::size_t /*k*/) -> const T& { return value; })) {}
  template <std::ranges::input_range R>
    requires(Owning && std::constructible_from<T, std::ranges::range_reference_t<R>> &&
             (std::ranges::forward_range<R> || std::ranges::sized_range<R>) && !std::convertible_to<R, const T&>)
  // NOLINTNEXTLINE(cppcoreguidelines-missing-std-forward): the elements are read, whatever the range's category
  constexpr explicit Core(RangeFor<K>... ranges, R&& values)
      : held_(makeHeld(
            counted(Map::packedOver({ranges...}), static_cast<std::size_t>(std::ranges::distance(values))),
            [next = std::ranges::begin(values)](T* slot) mutable {
              std::construct_at(slot, *next);
              ++next;
            },
            [next = std::ranges::begin(values)](std::size_t /*k*/) mutable -> decltype(auto) { return *next++; })) {}
  constexpr Core(std::initializer_list<T> values)
    requires(inlineStorage && std::copy_constructible<T>)
      : Core(std::span<const T>(values.begin(), values.size())) {}

  // A view of `memory`, laid out in Layout's order with no gaps, over
  // `ranges`. Throws std::invalid_argument when memory has fewer elements
  // than the ranges need.
  constexpr explicit Core(std::span<T> memory, RangeFor<K>... ranges)
    requires(!Owning && Contiguous<Layout>)
      : held_(Map::packedOver({ranges...}), memory.data()) {
    requireArgument<std::invalid_argument>(memory.size() >= size(),
                                           "BoundedArray view: the memory has fewer elements than its ranges");
  }

 protected:
  constexpr Core() noexcept = default;
  constexpr explicit Core(Holder held) noexcept : held_(std::move(held)) {}

  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr const Map& mapping() const noexcept { return held_.mapping(); }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr T* first() const noexcept { return held_.first(); }
  [[nodiscard]] constexpr const T* constFirst() const noexcept { return held_.first(); }

  Holder held_;  // NOLINT(*-non-private-member-variables-in-classes): the derived types' one state

 private:
  friend struct Parts;

  // The storage for `mapping`: built slot by slot by `construct`, or, held
  // inline, element k made from valueAt(k).
  template <class Construct, class ValueAt>
  [[nodiscard]] static constexpr Holder makeHeld(const Map& mapping, Construct construct, ValueAt valueAt) {
    if constexpr (inlineStorage) {
      return Holder(valueAt);
    } else {
      return Holder(mapping, construct);
    }
  }

  // `mapping` when it places exactly `count` elements; otherwise refused.
  [[nodiscard]] static constexpr Map counted(const Map& mapping, std::size_t count) {
    requireArgument<std::invalid_argument>(count == mapping.size(),
                                           "BoundedArray: the number of values is not the number of elements");
    return mapping;
  }

  template <ArithmeticOrEnum I>
  [[nodiscard]] constexpr const IndexRange& rangeOf(I d, CallSite caller) const noexcept {
    if constexpr (Shape<RangeKinds, Rank>::allDynamic) {
      return mapping().ranges[checkedDimension(d, Rank, caller.where())];
    } else {
      return mapping().range(checkedDimension(d, Rank, caller.where()));
    }
  }

  [[nodiscard]] constexpr int last() const noexcept {
    const IndexRange& range = mapping().template range<0>();
    return range.empty() ? range.lower() : range.upper() - 1;
  }

  // The element at (index...), or what `onViolation` says for a bad index.
  // Always inlined, as the mapping's offset is. Under clang an array's also
  // tells the optimiser that its elements and the array are apart, which is
  // true of every array: it allocates its elements itself, and an array
  // never lives inside its own elements. Without it, the mapping's loads
  // lose their alias information when clang moves them out of an inner loop
  // past its guard, and a rank-3 write reloads its inner bounds on every row
  // (docs/design.md, "An array's elements are apart from the array"). Past
  // the check, so an empty array's null pointer never reaches it.
  template <OnViolation onViolation>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr T* locate(CallSite caller, const IndexFor<D>&... index) const
      noexcept(onViolation == OnViolation::exit) {
    T* const elements = first();
    const std::ptrdiff_t offset = mapping().template offset<onViolation>(std::index_sequence<D...>{}, caller, index...);
#if defined(__clang__) && __has_builtin(__builtin_assume_separate_storage)
    if constexpr (Owning && Rank > 1) {
      if (!std::is_constant_evaluated()) {
        __builtin_assume_separate_storage(elements, this);
      }
    }
#endif
    return elements + offset;
  }

  template <class Result>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Result blockOf(CallSite caller,
                                                                     const RangeFor<D>&... ranges) const noexcept {
    const auto [part, offset] = mapping().block(std::index_sequence<D...>{}, caller.where(), ranges...);
    return Parts::view<Result>(part, first() + offset);
  }

  template <class Result, class F, class L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Result sectionOf(F from, L to, CallSite caller) const noexcept {
    const Section section =
        detail::sectionOf(mapping().template range<0>(), LocatedIndex(from), LocatedIndex(to), caller.where());
    auto part = mapping().template as<Layout, DynamicBounds>();
    part.ranges[0] = section.range;
    return Parts::view<Result>(part, first() + (static_cast<std::ptrdiff_t>(section.offset) * mapping().stride(0)));
  }

  template <std::size_t fixed, class U>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr SpanFor<U, Rank - 1, SliceLayout<Layout, Rank, fixed>,
                                                              SliceBounds<fixed>>
  sliceOf(const LocatedIndex& index, CallSite caller) const noexcept {
    const std::ptrdiff_t offset = mapping().fixedOffset(fixed, index, placeOf(caller, index));
    return Parts::view<SpanFor<U, Rank - 1, SliceLayout<Layout, Rank, fixed>, SliceBounds<fixed>>>(
        mapping().template without<fixed>(), first() + offset);
  }

  template <class Result, class Over>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Result shiftedOf(const Over& over, CallSite caller,
                                                                       const IndexFor<D>&... by) const noexcept {
    const auto [moved, offset] = mapping().shifted(std::index_sequence<D...>{}, over, placeOf(caller, by...), by...);
    return Parts::view<Result>(moved, first() + offset);
  }

  [[nodiscard]] constexpr Iterator iteratorAt(std::size_t position) const noexcept {
    if constexpr (std::is_pointer_v<Iterator>) {
      return first() + position;
    } else if constexpr (Rank == 1) {
      return Iterator(first(), mapping().stride(0), static_cast<std::ptrdiff_t>(position));
    } else {
      return Iterator(mapping().template as<Layout, DynamicBounds>(), first(), size() - position);
    }
  }

  // Whether copying elements to `out` certainly leaves `indexes` as they
  // are: a plain copy of trivially copyable elements to memory apart from
  // them. Decided conservatively, and never during constant evaluation.
  template <class Out, class I>
  [[nodiscard]] static constexpr bool copiesWithoutTouching(std::span<const I> indexes, const Out& out) noexcept {
    if constexpr (PlainCopyTarget<Out, std::remove_cv_t<T>>) {
      if (std::is_constant_evaluated()) {
        return false;
      }
      const auto* const written = static_cast<const void*>(std::to_address(out));
      const auto* const writtenEnd = static_cast<const void*>(std::to_address(out) + indexes.size());
      const auto* const read = static_cast<const void*>(indexes.data());
      const auto* const readEnd = static_cast<const void*>(indexes.data() + indexes.size());
      return !addressBefore(written, readEnd) || !addressBefore(read, writtenEnd);
    } else {
      return false;
    }
  }

#if defined(__cpp_lib_mdspan)
  template <class U, class StandardLayout>
  [[nodiscard]] constexpr auto mdspanOf() const noexcept {
    // Static extents where the ranges are static.
    using Static = Shape<RangeKinds, Rank>;
    using Extents =
        std::extents<std::size_t, (Static::isStatic[D] ? Static::ranges[D].size() : std::dynamic_extent)...>;
    const Extents extents(mapping().template range<D>().size()...);
    if constexpr (std::same_as<StandardLayout, std::layout_stride>) {
      // A mapping's strides are positive; an empty view's are never used.
      const std::array<std::size_t, Rank> strides{
          (mapping().stride(D) > 1 ? static_cast<std::size_t>(mapping().stride(D)) : std::size_t{1})...};
      return std::mdspan<U, Extents, std::layout_stride>(
          first(), typename std::layout_stride::template mapping<Extents>(extents, strides));
    } else {
      return std::mdspan<U, Extents, StandardLayout>(first(), extents);
    }
  }
#endif
};

}  // namespace detail

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_ARRAY_CORE_HPP_
