// The std::vector peers of the stencil: a flat vector per grid with
// hand-written offsets. Include it only from a path's own translation unit.
#ifndef BOUNDED_ARRAY_BENCHMARKS_MD_VECTOR_GRID_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_MD_VECTOR_GRID_HPP_

#include <cstddef>
#include <vector>

#include "md_path.hpp"

namespace bench::md {

// A flat std::vector per grid with hand-written offsets, unchecked ([]) or
// through at(), which checks the flat offset only: a bad index in one
// dimension that lands inside the buffer goes unnoticed.
struct VectorGrid {
  std::vector<double> elements;
  int n;
  int m;
};

template <bool checked>
struct VectorStencilLoops {
  using Both = Grids<VectorGrid>;
  static void* make(int n, int m) {
    const std::size_t count = static_cast<std::size_t>(n + 2) * static_cast<std::size_t>(m + 2);
    auto* grids = new Both{{std::vector<double>(count), n, m}, {std::vector<double>(count), n, m}};
    fillInitial(grids->u.elements.data(), n, m);
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    for (const double x : static_cast<const Both*>(grids)->next.elements) {
      *out++ = x;
    }
  }
  static decltype(auto) at(auto& v, int i, int j, int width) {
    // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): an int offset, as hand-written code computes it
    const auto offset = static_cast<std::size_t>(((i + 1) * width) + (j + 1));
    if constexpr (checked) {
      return v.at(offset);
    } else {
      return v[offset];
    }
  }
  [[gnu::noinline]] static void step(const VectorGrid& uGrid, VectorGrid& nextGrid, double r) {
    const std::vector<double>& u = uGrid.elements;
    std::vector<double>& next = nextGrid.elements;
    const int n = uGrid.n;
    const int m = uGrid.m;
    const int w = m + 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) {
        at(next, i, j, w) = at(u, i, j, w) + (r * (at(u, i - 1, j, w) + at(u, i + 1, j, w) + at(u, i, j - 1, w) +
                                                   at(u, i, j + 1, w) - (4.0 * at(u, i, j, w))));
      }
    }
  }
};

// The path of the stencil through VectorStencilLoops<checked>.
template <bool checked>
StencilPath vectorStencilPath(const char* name) {
  using L = VectorStencilLoops<checked>;
  return {name, &L::make, &L::destroy, &stepOf<L>, &L::result};
}

}  // namespace bench::md

#endif  // BOUNDED_ARRAY_BENCHMARKS_MD_VECTOR_GRID_HPP_
