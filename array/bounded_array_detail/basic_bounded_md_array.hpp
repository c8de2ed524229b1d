// The owning array of any rank.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_ARRAY_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_ARRAY_HPP_

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <source_location>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <version>

#include "basic_bounded_md_span.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "md_shape.hpp"
#include "platform.hpp"
#include "storage.hpp"

namespace bounded_array {

// An array of `T` with `Rank` dimensions, each over its own range of
// indexes: BasicBoundedMdArray<double, 2> grid({-1, n + 1}, {-1, m + 1}).
//
// The elements are contiguous, in `Layout`'s order: RowMajor (the default,
// C's order) or ColumnMajor (Fortran's, so that data() can go to a routine
// that expects a Fortran array). An empty range is kept as [lower, lower),
// and an array with one is empty. Every index of every access is checked
// against its own dimension's range; a bad one reports every index, every
// range and the dimension that is out (see Violation::message()).
//
// Construction: (ranges...) value-initialises the elements; (ranges...,
// value) copies one value; (ranges..., range) takes exactly size() values
// in memory order (a std::array or std::vector of them, say), and throws
// std::invalid_argument for any other number; (other) copies an array or
// view of the same rank index by index, whatever its order. There is no
// (ranges..., {values...}): one range too many would read as a list of
// values. A bound that is not a value
// of int, or more than PTRDIFF_MAX elements, throws std::length_error;
// exceptions from allocation and from the elements are passed on, with
// nothing leaked. O(size()).
//
// Value semantics, as BasicBoundedArray: copies are deep, a move takes the
// storage in O(1) and leaves the source empty over [0, 0) in every
// dimension. Every operation is usable in a constant expression.
template <class T, std::size_t Rank, class Layout = RowMajor, class Dimensions = std::make_index_sequence<Rank>>
class BasicBoundedMdArray;

template <class T, std::size_t Rank, class Layout, std::size_t... D>
class BOUNDED_ARRAY_OWNER(T) BasicBoundedMdArray<T, Rank, Layout, std::index_sequence<D...>>
    : public detail::MdQueries<Rank, Layout> {
  static_assert(std::same_as<Layout, RowMajor> || std::same_as<Layout, ColumnMajor>,
                "an array is RowMajor or ColumnMajor; only a view is Strided");
  using Shape = detail::MdShape<Rank, Layout>;

 public:
  using value_type = T;
  using index_type = int;
  using size_type = std::size_t;
  using layout_type = Layout;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;
  using view_type = BasicBoundedMdSpan<T, Rank, Layout>;
  using const_view_type = BasicBoundedMdSpan<const T, Rank, Layout>;

  // An empty array over [0, 0) in every dimension.
  constexpr BasicBoundedMdArray() noexcept = default;

  constexpr explicit BasicBoundedMdArray(detail::RangeFor<D>... ranges)
    requires std::default_initializable<T>
      : BasicBoundedMdArray(Shape::packed({ranges...}), [](T* slot) { std::construct_at(slot); }) {}

  constexpr explicit BasicBoundedMdArray(detail::RangeFor<D>... ranges, const T& value)
    requires std::copy_constructible<T>
      : BasicBoundedMdArray(Shape::packed({ranges...}), [&value](T* slot) { std::construct_at(slot, value); }) {}

  template <std::ranges::input_range R>
    requires std::constructible_from<T, std::ranges::range_reference_t<R>> &&
             (std::ranges::forward_range<R> || std::ranges::sized_range<R>) && (!std::convertible_to<R, const T&>)
  // NOLINTNEXTLINE(cppcoreguidelines-missing-std-forward): the elements are read, whatever the range's category
  constexpr explicit BasicBoundedMdArray(detail::RangeFor<D>... ranges, R&& values)
      : detail::MdQueries<Rank, Layout>(Shape::packed({ranges...})) {
    if (static_cast<std::size_t>(std::ranges::distance(values)) != this->size()) {
      detail::refuseArgument<std::invalid_argument>("BoundedArray: the number of values is not the number of elements");
    }
    acquireStorage([next = std::ranges::begin(values)](T* slot) mutable {
      std::construct_at(slot, *next);
      ++next;
    });
  }

  // A copy of `other`, an array or view of the same rank in any order,
  // over its ranges: element (i, j, ...) is other(i, j, ...), laid out in
  // this array's order. The way to hand a row-major grid to a routine that
  // expects Fortran's order.
  template <class U, class From, class E>
    requires std::constructible_from<T, const U&>
  constexpr explicit BasicBoundedMdArray(const BasicBoundedMdSpan<U, Rank, From, E>& other)
      : BasicBoundedMdArray(Shape::packed({other.range(D)...}),
                            [&other, at = std::array<int, Rank>{other.lower(D)...}](T* slot) mutable {
                              std::construct_at(slot, other(at[D]...));
                              // The next index in this array's memory order.
                              for (std::size_t step = 0; step < Rank; ++step) {
                                const std::size_t d = std::same_as<Layout, ColumnMajor> ? step : Rank - 1 - step;
                                if (++at[d] < other.upper(d)) {
                                  return;
                                }
                                at[d] = other.lower(d);
                              }
                            }) {}
  template <class U, class From, class E>
    requires std::constructible_from<T, const U&>
  constexpr explicit BasicBoundedMdArray(const BasicBoundedMdArray<U, Rank, From, E>& other)
      : BasicBoundedMdArray(BasicBoundedMdSpan<const U, Rank, From>(other)) {}

  constexpr BasicBoundedMdArray(const BasicBoundedMdArray& other)
    requires std::copy_constructible<T>
      : BasicBoundedMdArray(other.shape, [next = other.begin()](T* slot) mutable {
          std::construct_at(slot, *next);
          ++next;
        }) {}
  constexpr BasicBoundedMdArray(BasicBoundedMdArray&& other) noexcept { swap(other); }
  // Strong guarantee: if copying an element throws, *this is unchanged.
  constexpr BasicBoundedMdArray& operator=(const BasicBoundedMdArray& other)
    requires std::copy_constructible<T>
  {
    if (this != &other) {
      BasicBoundedMdArray copy(other);
      swap(copy);
    }
    return *this;
  }
  constexpr BasicBoundedMdArray& operator=(BasicBoundedMdArray&& other) noexcept {
    BasicBoundedMdArray taken(std::move(other));
    swap(taken);
    return *this;
  }
  constexpr ~BasicBoundedMdArray() { detail::releaseElements(storage, this->size()); }

  // The element at (index...), one index of any IndexType per dimension,
  // each checked against its dimension's range: a(i, j), or a[i, j] in
  // C++23. A bad index ends the process (see <bounded_array>), or in a
  // constant expression fails to compile; at() throws IndexError instead.
  // The report names the caller; an accessor of the caller's own forwards a
  // location as LocatedIndex(i, where). O(Rank).
  [[nodiscard]] constexpr T& element(detail::IndexFor<D>... index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
  [[nodiscard]] constexpr const T& element(detail::IndexFor<D>... index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
  [[nodiscard]] constexpr T& operator()(detail::IndexFor<D>... index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
  [[nodiscard]] constexpr const T& operator()(detail::IndexFor<D>... index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
#if defined(__cpp_multidimensional_subscript)
  [[nodiscard]] constexpr T& operator[](detail::IndexFor<D>... index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
  [[nodiscard]] constexpr const T& operator[](detail::IndexFor<D>... index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index...)];
  }
#endif
  [[nodiscard]] constexpr T& at(detail::IndexFor<D>... index) BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(index...)];
  }
  [[nodiscard]] constexpr const T& at(detail::IndexFor<D>... index) const BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(index...)];
  }

  // rank(), range(d), lower(d), upper(d), extent(d), indexes(d), stride(d),
  // size(), empty() and contains(index...) come from MdQueries.

  // Views of parts that keep their indexes: block(ranges...), slice<d>(i),
  // shifted(block, offsets...) and reindexed(lower...); see
  // BasicBoundedMdSpan.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr view_type block(
      detail::RangeFor<D>... ranges,
      std::source_location caller = std::source_location::current()) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().block(ranges..., caller);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const_view_type block(
      detail::RangeFor<D>... ranges,
      std::source_location caller = std::source_location::current()) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().block(ranges..., caller);
  }
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] constexpr auto slice(LocatedIndex index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().template slice<fixed>(index);
  }
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] constexpr auto slice(LocatedIndex index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().template slice<fixed>(index);
  }
  template <class U, class L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr view_type shifted(
      const BasicBoundedMdSpan<U, Rank, L>& like, detail::IndexFor<D>... offset) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().shifted(like, offset...);
  }
  template <class U, class L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const_view_type shifted(
      const BasicBoundedMdSpan<U, Rank, L>& like,
      detail::IndexFor<D>... offset) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().shifted(like, offset...);
  }
  template <detail::ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr view_type reindexed(L... lower) BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().reindexed(lower...);
  }
  template <detail::ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr const_view_type reindexed(L... lower) const BOUNDED_ARRAY_LIFETIMEBOUND {
    return view().reindexed(lower...);
  }

  // A view of every element, keeping the indexes.
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator view_type() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return view(); }
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator const_view_type() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return view(); }
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator BasicBoundedMdSpan<T, Rank, Strided>() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return view(); }
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator BasicBoundedMdSpan<const T, Rank, Strided>() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return view();
  }

#if defined(__cpp_lib_mdspan)
  using mdspan_type = std::mdspan<T, std::dextents<std::size_t, Rank>, typename detail::StandardLayoutOf<Layout>::type>;
  using const_mdspan_type =
      std::mdspan<const T, std::dextents<std::size_t, Rank>, typename detail::StandardLayoutOf<Layout>::type>;

  // A zero-based std::mdspan of the same elements in the same layout.
  [[nodiscard]] constexpr mdspan_type to_mdspan() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return mdspan_type(storage, extents());
  }
  [[nodiscard]] constexpr const_mdspan_type to_mdspan() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_mdspan_type(storage, extents());
  }
#endif

  constexpr void fill(const T& value) { std::fill(begin(), end(), value); }

  // The elements in memory order: data() is the element at the lower
  // corner. Null when empty. Unchecked, like every iterator.
  [[nodiscard]] constexpr T* data() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const T* data() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr std::span<T> span() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return {storage, this->size()}; }
  [[nodiscard]] constexpr std::span<const T> span() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return {storage, this->size()};
  }
  [[nodiscard]] constexpr iterator begin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const_iterator begin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr iterator end() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage + this->size(); }
  [[nodiscard]] constexpr const_iterator end() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage + this->size();
  }

  constexpr void swap(BasicBoundedMdArray& other) noexcept {
    std::swap(this->shape, other.shape);
    std::swap(storage, other.storage);
  }
  friend constexpr void swap(BasicBoundedMdArray& a, BasicBoundedMdArray& b) noexcept { a.swap(b); }

 private:
  template <class Construct>
  constexpr BasicBoundedMdArray(const Shape& whole, Construct construct) : detail::MdQueries<Rank, Layout>(whole) {
    acquireStorage(construct);
  }

  template <class Construct>
  constexpr void acquireStorage(Construct construct) {
    storage = detail::makeElements<T>(this->size(), construct);
  }

  // Always inlined, as the shape's is. Under clang it also tells the
  // optimiser that the elements and this array are apart, which is true of
  // every array: it allocates its elements itself, and an array never lives
  // inside its own elements. The shape's loads in a loop lose their type
  // (alias) information when clang moves them out of an inner loop past its
  // guard, and an element store may then alias them: a rank-3 write over an
  // array held by reference reloaded the inner bounds on every row and
  // compared with the reloaded value, so clang kept every innermost row's
  // last 1-8 elements in a scalar loop in case the check failed (int 3.2x
  // raw, double 1.8x; with this 1.1x and 1.0x). Past the check, so an empty
  // array's null pointer never reaches it.
  template <detail::OnViolation onViolation>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::ptrdiff_t offsetOf(const detail::IndexFor<D>&... index) const
      noexcept(onViolation == detail::OnViolation::exit) {
    const std::ptrdiff_t offset = this->shape.template offsetOf<onViolation>(std::index_sequence<D...>{}, index...);
#if defined(__clang__) && __has_builtin(__builtin_assume_separate_storage)
    if (!std::is_constant_evaluated()) {
      __builtin_assume_separate_storage(storage, this);
    }
#endif
    return offset;
  }

  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr view_type view() noexcept {
    return view_type(this->shape, storage);
  }
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr const_view_type view() const noexcept {
    return const_view_type(this->shape, storage);
  }

#if defined(__cpp_lib_mdspan)
  [[nodiscard]] constexpr std::dextents<std::size_t, Rank> extents() const noexcept {
    return std::dextents<std::size_t, Rank>(this->shape.ranges[D].size()...);
  }
#endif

  T* storage = nullptr;  // owned; exactly size() elements, null when empty
};

// The array of int elements.
template <std::size_t Rank, class Layout = RowMajor>
using BoundedMdArray = BasicBoundedMdArray<int, Rank, Layout>;

namespace detail {

template <class A>
struct IsBoundedMd : std::false_type {};
template <class T, std::size_t Rank, class Layout, class D>
struct IsBoundedMd<BasicBoundedMdArray<T, Rank, Layout, D>> : std::true_type {};
template <class T, std::size_t Rank, class Layout, class D>
struct IsBoundedMd<BasicBoundedMdSpan<T, Rank, Layout, D>> : std::true_type {};

// An array or a view of any rank.
template <class A>
concept BoundedMd = IsBoundedMd<A>::value;

// Whether the elements of `a` and `b`, of equal shapes, are equal index by
// index, whatever their storage orders.
template <class A, class B>
[[nodiscard]] constexpr bool equalElements(const A& a, const B& b) {
  return std::ranges::all_of(a.indexes(0), [&a, &b](int i) {
    if constexpr (A::rank() == 1) {
      return std::equal_to<>{}(a(i), b(i));
    } else {
      return equalElements(a.template slice<0>(i), b.template slice<0>(i));
    }
  });
}

}  // namespace detail

// Equal when the ranges of every dimension are equal and so is every pair of
// elements at the same indexes, for arrays and views of any storage order.
// O(size()): empty ones are not walked, for the other ranges may be long.
template <detail::BoundedMd A, detail::BoundedMd B>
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

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_ARRAY_HPP_
