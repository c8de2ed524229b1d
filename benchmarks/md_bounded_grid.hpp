// This library's grid of the stencil, as its two paths (md_plain_path.cpp,
// md_shifted_path.cpp) make, free and read it. Include it only from a
// path's own translation unit.
#ifndef BOUNDED_ARRAY_BENCHMARKS_MD_BOUNDED_GRID_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_MD_BOUNDED_GRID_HPP_

#include <bounded_array>

#include "md_path.hpp"

namespace bench::md {

// A grid over [-1, n + 1) x [-1, m + 1).
using BoundedGrid = bounded_array::BasicBoundedMdArray<double, 2>;

struct BoundedStencilGrids {
  using Both = Grids<BoundedGrid>;
  static void* make(int n, int m) {
    auto* grids = new Both{BoundedGrid({-1, n + 1}, {-1, m + 1}), BoundedGrid({-1, n + 1}, {-1, m + 1})};
    for (const int i : grids->u.indexes(0)) {
      for (const int j : grids->u.indexes(1)) {
        grids->u(i, j) = initial(i, j);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    const BoundedGrid& next = static_cast<const Both*>(grids)->next;
    for (const double x : next) {
      *out++ = x;
    }
  }
};

}  // namespace bench::md

#endif  // BOUNDED_ARRAY_BENCHMARKS_MD_BOUNDED_GRID_HPP_
