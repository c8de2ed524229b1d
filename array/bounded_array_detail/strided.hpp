// The storage order of a view whose neighbours in every dimension may be
// apart, as in a column of a row-major grid. Only views have it.
#ifndef BOUNDED_ARRAY_DETAIL_STRIDED_HPP_
#define BOUNDED_ARRAY_DETAIL_STRIDED_HPP_

#include <array>
#include <cstddef>
#include <version>

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

namespace bounded_array {

struct Strided {
  // No dimension is known to have adjacent neighbours: every stride is kept.
  template <std::size_t Rank>
  static constexpr std::size_t unitDimension = Rank;

  static constexpr bool packs = false;

  // The dimensions by descending stride, ties in index order: the order of
  // iteration, from the slowest in memory to the fastest. Sorted in place,
  // so that it allocates nothing and works in constant expressions.
  template <std::size_t Rank, class StrideOf>
  [[nodiscard]] static constexpr std::array<std::size_t, Rank> order(StrideOf stride) noexcept {
    std::array<std::size_t, Rank> dimensions{};
    for (std::size_t d = 0; d < Rank; ++d) {
      std::size_t at = d;
      for (; at > 0 && stride(dimensions[at - 1]) < stride(d); --at) {
        dimensions[at] = dimensions[at - 1];
      }
      dimensions[at] = d;
    }
    return dimensions;
  }

#if defined(__cpp_lib_mdspan)
  using standard_layout = std::layout_stride;
#endif
};

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_STRIDED_HPP_
