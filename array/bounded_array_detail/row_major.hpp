// C's storage order, the default: the last index varies fastest, so a row
// of a grid is contiguous.
#ifndef BOUNDED_ARRAY_DETAIL_ROW_MAJOR_HPP_
#define BOUNDED_ARRAY_DETAIL_ROW_MAJOR_HPP_

#include <array>
#include <cstddef>
#include <version>

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

struct RowMajor {
  // The dimension whose neighbouring elements are adjacent in memory.
  template <std::size_t Rank>
  static constexpr std::size_t unitDimension = Rank - 1;

  // Whether an array may own its elements in this order, packed.
  static constexpr bool packs = true;

  // The dimensions from the one that varies slowest in memory to the one
  // that varies fastest: the order of packing and of iteration.
  template <std::size_t Rank, class StrideOf>
  [[nodiscard]] static constexpr std::array<std::size_t, Rank> order(StrideOf /*strides*/) noexcept {
    std::array<std::size_t, Rank> dimensions{};
    for (std::size_t d = 0; d < Rank; ++d) {
      dimensions[d] = d;
    }
    return dimensions;
  }

#if defined(__cpp_lib_mdspan)
  using standard_layout = std::layout_right;
#endif
};

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_ROW_MAJOR_HPP_
