// The std::vector peers of the stencil, unchecked ([]) and through at(),
// the two in this one translation unit.
#include <cstddef>
#include <vector>

#include "md_path.hpp"

namespace bench::md {
namespace {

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

}  // namespace

const StencilPath* vectorStencilPaths() {
  using Unchecked = VectorStencilLoops<false>;
  using Checked = VectorStencilLoops<true>;
  static const StencilPath paths[] = {
      {"vector[]", &Unchecked::make, &Unchecked::destroy, &stepOf<Unchecked>, &Unchecked::result},
      {"vector.at", &Checked::make, &Checked::destroy, &stepOf<Checked>, &Checked::result},
      {nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  return &paths[0];
}

}  // namespace bench::md
