// Fortran's storage order: the first index varies fastest, so a column of
// a grid is contiguous and data() can go to a routine that expects a
// Fortran array.
#ifndef BOUNDED_ARRAY_DETAIL_COLUMN_MAJOR_HPP_
#define BOUNDED_ARRAY_DETAIL_COLUMN_MAJOR_HPP_

#include <array>
#include <cstddef>
#include <version>

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

struct ColumnMajor {
  // The dimension whose neighbouring elements are adjacent in memory.
  template <std::size_t Rank>
  static constexpr std::size_t unitDimension = 0;

  // Whether an array may own its elements in this order, packed.
  static constexpr bool packs = true;

  // The dimensions from the one that varies slowest in memory to the one
  // that varies fastest: the order of packing and of iteration.
  template <std::size_t Rank, class StrideOf>
  [[nodiscard]] static constexpr std::array<std::size_t, Rank> order(StrideOf /*strides*/) noexcept {
    std::array<std::size_t, Rank> dimensions{};
    for (std::size_t d = 0; d < Rank; ++d) {
      dimensions[d] = Rank - 1 - d;
    }
    return dimensions;
  }

#if defined(__cpp_lib_mdspan)
  using standard_layout = std::layout_left;
#endif
};

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_COLUMN_MAJOR_HPP_
