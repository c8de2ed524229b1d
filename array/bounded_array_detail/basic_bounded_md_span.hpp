// The view of any rank: elements that someone else owns, over the indexes
// they keep in each dimension.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_SPAN_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_SPAN_HPP_

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <source_location>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <version>

#include "basic_bounded_span.hpp"
#include "check.hpp"
#include "index.hpp"
#include "index_range.hpp"
#include "md_shape.hpp"
#include "platform.hpp"

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

template <class T, std::size_t Rank, class Layout, class Dimensions>
class BasicBoundedMdArray;

namespace detail {

// Walks the elements of a shape in memory order: the dimension with the
// smallest stride fastest. A forward iterator; two iterators over one view
// are equal when as many elements remain after each.
template <class T, std::size_t Rank, class Layout>
class MdIterator {
 public:
  using value_type = std::remove_cv_t<T>;
  using difference_type = std::ptrdiff_t;
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::forward_iterator_tag;

  constexpr MdIterator() noexcept = default;
  constexpr MdIterator(const MdShape<Rank, Layout>& shape, T* first, std::size_t remaining) noexcept
      : shape_(shape), at_(first), remaining_(remaining) {
    // The dimensions from the slowest to the fastest: by layout, or for
    // Strided, by descending stride (ties in index order).
    for (std::size_t d = 0; d < Rank; ++d) {
      order_[d] = std::same_as<Layout, ColumnMajor> ? Rank - 1 - d : d;
    }
    if constexpr (std::same_as<Layout, Strided>) {
      std::ranges::stable_sort(order_, std::ranges::greater{}, [this](std::size_t d) { return shape_.stride(d); });
    }
  }

  [[nodiscard]] constexpr T& operator*() const noexcept { return *at_; }
  constexpr MdIterator& operator++() noexcept {
    --remaining_;
    for (std::size_t step = 0; step < Rank; ++step) {
      const std::size_t d = order_[Rank - 1 - step];
      if (remaining_ == 0) {
        break;
      }
      if (position_[d] + 1 < shape_.ranges[d].size()) {
        ++position_[d];
        at_ += shape_.stride(d);
        break;
      }
      at_ -= shape_.stride(d) * static_cast<std::ptrdiff_t>(position_[d]);
      position_[d] = 0;
    }
    return *this;
  }
  constexpr MdIterator operator++(int) noexcept {
    MdIterator before = *this;
    ++*this;
    return before;
  }
  [[nodiscard]] friend constexpr bool operator==(const MdIterator& a, const MdIterator& b) noexcept {
    return a.remaining_ == b.remaining_;
  }

 private:
  MdShape<Rank, Layout> shape_;
  T* at_ = nullptr;
  std::array<std::size_t, Rank> position_{};
  std::array<std::size_t, Rank> order_{};
  std::size_t remaining_ = 0;
};

#if defined(__cpp_lib_mdspan)
template <class Layout>
struct StandardLayoutOf {
  using type = std::layout_stride;
};
template <>
struct StandardLayoutOf<RowMajor> {
  using type = std::layout_right;
};
template <>
struct StandardLayoutOf<ColumnMajor> {
  using type = std::layout_left;
};

// Whether a view in `Layout` can view what a std::mdspan in `Standard` maps.
template <class Layout, class Standard>
concept ViewsStandardLayout =
    std::same_as<Layout, Strided> || std::same_as<typename StandardLayoutOf<Layout>::type, Standard>;
#endif

}  // namespace detail

// A view of elements of `T` (const for a read-only view) over a range of
// indexes in each of `Rank` dimensions, checked exactly as an array's: every
// index, against its own dimension's range.
//
// It owns nothing and is as cheap to pass by value as a std::mdspan: a
// pointer, and a range and a stride per dimension. Copies view the same
// elements; constness is shallow. It is valid while the elements it views
// are. `Layout` is RowMajor or ColumnMajor when the elements of its fastest
// dimension are adjacent (a whole array, a block, a row of a row-major
// grid), and Strided otherwise (a column of a row-major grid).
template <class T, std::size_t Rank, class Layout = RowMajor, class Dimensions = std::make_index_sequence<Rank>>
class BasicBoundedMdSpan;

template <class T, std::size_t Rank, class Layout, std::size_t... D>
class BOUNDED_ARRAY_POINTER(T) BasicBoundedMdSpan<T, Rank, Layout, std::index_sequence<D...>>
    : public detail::MdQueries<Rank, Layout> {
  static_assert(detail::StorageOrder<Layout>, "the layout is RowMajor, ColumnMajor or Strided");

 public:
  using element_type = T;
  using value_type = std::remove_cv_t<T>;
  using index_type = int;
  using size_type = std::size_t;
  using layout_type = Layout;
  using reference = T&;
  using pointer = T*;
  using iterator = detail::MdIterator<T, Rank, Layout>;

  // An empty view over [0, 0) in every dimension.
  constexpr BasicBoundedMdSpan() noexcept = default;

  // A view of `memory`, laid out in Layout's order with no gaps, over
  // `ranges`: a grid is BasicBoundedMdSpan<double, 2>(v, {-1, n + 1}, {-1, m + 1}).
  // Throws std::invalid_argument when memory has fewer elements than the
  // ranges need, and std::length_error when a bound is not a value of int.
  constexpr explicit BasicBoundedMdSpan(std::span<T> memory, detail::RangeFor<D>... ranges)
    requires(!std::same_as<Layout, Strided>)
      : detail::MdQueries<Rank, Layout>(detail::MdShape<Rank, Layout>::packed({ranges...})), elements(memory.data()) {
    if (memory.size() < this->size()) {
      detail::refuseArgument<std::invalid_argument>("BoundedArray view: the memory has fewer elements than its ranges");
    }
  }

  // A view of the same elements from a view of mutable ones (read-only),
  // or from a view in another order (as Strided): as std::mdspan converts.
  template <class U, class From>
    requires std::is_convertible_v<U (*)[], T (*)[]> &&  // NOLINT(*-avoid-c-arrays): the standard's test
                 (std::same_as<From, Layout> || std::same_as<Layout, Strided>)
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr BasicBoundedMdSpan(const BasicBoundedMdSpan<U, Rank, From>& other) noexcept
      : detail::MdQueries<Rank, Layout>(other.shape.template as<Layout>()), elements(other.elements) {}

  // The element at (index...), one index of any IndexType per dimension,
  // each checked against its dimension's range. A bad one ends the process
  // (see <bounded_array>); at() throws IndexError instead. O(Rank).
  [[nodiscard]] constexpr T& element(detail::IndexFor<D>... index) const noexcept {
    return elements[this->shape.template offsetOf<detail::OnViolation::exit>(dimensions, index...)];
  }
  [[nodiscard]] constexpr T& operator()(detail::IndexFor<D>... index) const noexcept {
    return elements[this->shape.template offsetOf<detail::OnViolation::exit>(dimensions, index...)];
  }
#if defined(__cpp_multidimensional_subscript)
  [[nodiscard]] constexpr T& operator[](detail::IndexFor<D>... index) const noexcept {
    return elements[this->shape.template offsetOf<detail::OnViolation::exit>(dimensions, index...)];
  }
#endif
  [[nodiscard]] constexpr T& at(detail::IndexFor<D>... index) const {
    return elements[this->shape.template offsetOf<detail::OnViolation::raise>(dimensions, index...)];
  }

  // rank(), range(d), lower(d), upper(d), extent(d), indexes(d), stride(d),
  // size(), empty() and contains(index...) come from MdQueries.

  // The elements over `ranges`, one per dimension, keeping their indexes:
  // a.block({0, 2}, {0, 3})(1, 2) is a(1, 2). Each range must lie inside its
  // dimension's; one that does not is reported as a bad section in that
  // dimension. A block with an empty range may lie anywhere. O(Rank).
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr BasicBoundedMdSpan block(
      detail::RangeFor<D>... ranges, std::source_location caller = std::source_location::current()) const noexcept {
    const auto [part, offset] = detail::blockOf(this->shape, dimensions, caller, ranges...);
    return BasicBoundedMdSpan(part, elements + offset);
  }

  // The view over the ranges of `like` (a block, say) whose element at
  // (i, j, ...) is this one's at (i + offset0, j + offset1, ...): the
  // neighbours of each element of a block at one distance, as a stencil
  // reads them. Checked once, here: the shifted ranges must lie inside this
  // view's, and ones that do not are reported as a bad section in the first
  // dimension that is out. Its ranges are exactly like's, so that a loop
  // over like.indexes(d) needs no check of its own on it. O(Rank).
  template <class U, class L>
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr BasicBoundedMdSpan shifted(
      const BasicBoundedMdSpan<U, Rank, L>& like, detail::IndexFor<D>... offset) const noexcept {
    return shiftedOver(like.shape.ranges, offset...);
  }

  // The view of one rank less in which dimension `fixed` is at `index`,
  // keeping the other indexes: grid.slice<0>(i) is row i, and
  // grid.slice<1>(j) column j. A bad index is reported as one index in
  // dimension `fixed`. O(Rank).
  template <std::size_t fixed>
    requires(fixed < Rank && Rank > 1)
  [[nodiscard]] constexpr auto slice(LocatedIndex index) const noexcept {
    using Slice = BasicBoundedMdSpan<T, Rank - 1, detail::SliceLayout<Layout, Rank, fixed>>;
    const std::ptrdiff_t offset = this->shape.fixedOffset(fixed, index);
    return Slice(this->shape.template without<fixed>(), elements + offset);
  }

  // The same elements with dimension d's range starting at lower[d]. Throws
  // std::length_error when a bound is not a value of int. O(Rank).
  template <detail::ArithmeticOrEnum... L>
    requires(sizeof...(L) == Rank)
  [[nodiscard]] constexpr BasicBoundedMdSpan reindexed(L... lower) const {
    detail::MdShape<Rank, Layout> moved = this->shape;
    std::size_t d = 0;
    ((moved.ranges[d] = moved.ranges[d].startingAt(detail::intBound(lower, "lower bound")), ++d), ...);
    return BasicBoundedMdSpan(moved, elements);
  }

  // A contiguous view of rank 1 is a BasicBoundedSpan of the same elements,
  // read-only or not.
  template <class U>
    requires(Rank == 1 && !std::same_as<Layout, Strided> &&
             std::is_convertible_v<T (*)[], U (*)[]>)  // NOLINT(*-avoid-c-arrays): the standard's test
  // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr operator BasicBoundedSpan<U>() const noexcept {
    return BasicBoundedSpan<U>(this->lower(0), std::span<U>(elements, this->size()));
  }

  constexpr void fill(const value_type& value) const
    requires(!std::is_const_v<T>)
  {
    std::fill(begin(), end(), value);
  }

  // The element at the lower corner; unchecked, like every iterator.
  [[nodiscard]] constexpr T* data() const noexcept { return elements; }
  // Every element, in memory order.
  [[nodiscard]] constexpr iterator begin() const noexcept { return iterator(this->shape, elements, this->size()); }
  [[nodiscard]] constexpr iterator end() const noexcept { return iterator(this->shape, elements, 0); }

#if defined(__cpp_lib_mdspan)
  using mdspan_type = std::mdspan<T, std::dextents<std::size_t, Rank>, std::layout_stride>;

  // A zero-based std::mdspan of the same elements, with the same strides.
  [[nodiscard]] constexpr mdspan_type to_mdspan() const noexcept {
    std::array<std::size_t, Rank> extents{};
    std::array<std::size_t, Rank> strides{};
    for (std::size_t d = 0; d < Rank; ++d) {
      extents[d] = this->shape.ranges[d].size();
      // A mapping's strides are positive; an empty view's are never used.
      strides[d] = std::max<std::size_t>(1, static_cast<std::size_t>(this->shape.stride(d)));
    }
    return mdspan_type(elements, typename std::layout_stride::template mapping<std::dextents<std::size_t, Rank>>(
                                     std::dextents<std::size_t, Rank>(extents), strides));
  }

  // A view of what `standard` views, dimension d starting at lower[d].
  // Throws std::length_error when a bound is not a value of int.
  template <class Extents, class StandardLayout, detail::ArithmeticOrEnum... L>
    requires(Extents::rank() == Rank && sizeof...(L) == Rank && detail::ViewsStandardLayout<Layout, StandardLayout>)
  constexpr explicit BasicBoundedMdSpan(std::mdspan<T, Extents, StandardLayout> standard, L... lower)
      : elements(standard.data_handle()) {
    std::size_t d = 0;
    ((this->shape.ranges[d] =
          detail::Bounds::counted(detail::intBound(lower, "lower bound"), static_cast<std::size_t>(standard.extent(d))),
      this->shape.strides[d] = detail::Stride{static_cast<std::ptrdiff_t>(standard.stride(d))}, ++d),
     ...);
  }
#endif

 private:
  template <class, std::size_t, class, class>
  friend class BasicBoundedMdSpan;
  template <class, std::size_t, class, class>
  friend class BasicBoundedMdArray;

  static constexpr std::index_sequence<D...> dimensions{};

  // shifted()'s work, always inlined and over the dimensions as a fold, for
  // the reason blockOf is.
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr BasicBoundedMdSpan shiftedOver(
      const std::array<detail::Bounds, Rank>& ranges, const detail::IndexFor<D>&... offsets) const noexcept {
    detail::MdShape<Rank, Layout> over = this->shape;
    over.ranges = ranges;
    std::ptrdiff_t offset = 0;
    const auto move = [&](std::size_t d, const LocatedIndex& by) {
      const detail::Bounds& whole = this->shape.ranges[d];
      const detail::Bounds& part = ranges[d];
      if (part.empty()) {
        return;
      }
      // Exact in 64 bits whenever the offset is an int; any other moves a
      // non-empty range out of every int range.
      const std::int64_t first = std::int64_t{part.lower()} + by.narrow();
      const std::int64_t last = std::int64_t{part.upper()} + by.narrow();
      if (!by.fitsInInt() || first < whole.lower() || last > whole.upper()) [[unlikely]] {
        const IndexValue shift = by.value();
        // bound + shift, exact unless its magnitude passes 2^64 - 1, where
        // it stops.
        const auto moved = [&shift](int bound) {
          const IndexValue base = IndexValue::of(bound);
          if (base.negative == shift.negative) {
            const std::uint64_t sum = base.magnitude + shift.magnitude;
            return IndexValue{base.negative, sum < base.magnitude ? UINT64_MAX : sum};
          }
          if (base.magnitude >= shift.magnitude) {
            const std::uint64_t rest = base.magnitude - shift.magnitude;
            return IndexValue{base.negative && rest != 0, rest};
          }
          return IndexValue{shift.negative, shift.magnitude - base.magnitude};
        };
        detail::sectionOutOfRange(moved(part.lower()), moved(part.upper()), whole.lower(), whole.upper(), by.where(), d,
                                  Rank);
      }
      offset += (first - whole.lower()) * this->shape.stride(d);
    };
    (move(D, offsets), ...);
    const bool empty = (ranges[D].empty() || ...);
    return BasicBoundedMdSpan(over, elements + (empty ? 0 : offset));
  }

  constexpr BasicBoundedMdSpan(const detail::MdShape<Rank, Layout>& whole, T* first) noexcept
      : detail::MdQueries<Rank, Layout>(whole), elements(first) {}

  T* elements = nullptr;  // the element at the lower corner; not owned
};

// The view of int elements.
template <std::size_t Rank, class Layout = RowMajor>
using BoundedMdSpan = BasicBoundedMdSpan<int, Rank, Layout>;

template <class T, std::size_t Rank, class Layout, class D>
BasicBoundedMdSpan(BasicBoundedMdArray<T, Rank, Layout, D>&) -> BasicBoundedMdSpan<T, Rank, Layout>;
template <class T, std::size_t Rank, class Layout, class D>
BasicBoundedMdSpan(const BasicBoundedMdArray<T, Rank, Layout, D>&) -> BasicBoundedMdSpan<const T, Rank, Layout>;

#if defined(__cpp_lib_mdspan)
template <class T, class Extents, class... L>
BasicBoundedMdSpan(std::mdspan<T, Extents, std::layout_right>, L...)
    -> BasicBoundedMdSpan<T, Extents::rank(), RowMajor>;
template <class T, class Extents, class... L>
BasicBoundedMdSpan(std::mdspan<T, Extents, std::layout_left>, L...)
    -> BasicBoundedMdSpan<T, Extents::rank(), ColumnMajor>;
template <class T, class Extents, class... L>
BasicBoundedMdSpan(std::mdspan<T, Extents, std::layout_stride>, L...)
    -> BasicBoundedMdSpan<T, Extents::rank(), Strided>;
#endif

}  // namespace bounded_array

template <class T, std::size_t Rank, class Layout, class D>
inline constexpr bool std::ranges::enable_borrowed_range<bounded_array::BasicBoundedMdSpan<T, Rank, Layout, D>> = true;
template <class T, std::size_t Rank, class Layout, class D>
inline constexpr bool std::ranges::enable_view<bounded_array::BasicBoundedMdSpan<T, Rank, Layout, D>> = true;

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_MD_SPAN_HPP_
