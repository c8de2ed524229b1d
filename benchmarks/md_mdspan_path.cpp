// The stencil over std::mdspan under libc++'s fast hardening mode, which
// checks every index of operator[] against its extent. Compiled with
// -stdlib=libc++ -std=c++23 into a binary linked against libstdc++: only
// plain types cross the boundary, and nothing here may need libc++'s shared
// library. std::mdspan's indexes start at 0, so the grid over
// [-1, n + 1) x [-1, m + 1) is reached at (i + 1, j + 1).
#include <cstddef>
#include <cstdlib>
#include <mdspan>
#include <memory>

#include "md_path.hpp"

// operator[]'s check reports through this hook; the benchmark never reaches
// it, and defining it keeps libc++'s library out of the link.
namespace std::inline __1 {
[[noreturn]] void __libcpp_verbose_abort(const char* /*format*/, ...) { std::abort(); }
}  // namespace std::inline __1

namespace bench::md {
namespace {

template <class Grid>
struct MdspanStencilLoops {
  struct Both {
    std::unique_ptr<double[]> uElements;
    std::unique_ptr<double[]> nextElements;
    Grid u;
    Grid next;
  };
  static void* make(int n, int m) {
    const auto rows = static_cast<std::size_t>(n) + 2;
    const auto columns = static_cast<std::size_t>(m) + 2;
    auto* grids =
        new Both{std::make_unique<double[]>(rows * columns), std::make_unique<double[]>(rows * columns), {}, {}};
    grids->u = Grid(grids->uElements.get(), rows, columns);
    grids->next = Grid(grids->nextElements.get(), rows, columns);
    for (std::size_t i = 0; i < rows; ++i) {
      for (std::size_t j = 0; j < columns; ++j) {
        grids->u[i, j] = initial(static_cast<int>(i) - 1, static_cast<int>(j) - 1);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    const Grid& next = static_cast<const Both*>(grids)->next;
    for (std::size_t k = 0; k < next.size(); ++k) {
      out[k] = next.data_handle()[k];
    }
  }
  [[gnu::noinline]] static void step(Grid u, Grid next, double r) {
    const int n = static_cast<int>(u.extent(0)) - 2;
    const int m = static_cast<int>(u.extent(1)) - 2;
    for (int i = 1; i < n + 1; ++i) {
      for (int j = 1; j < m + 1; ++j) {
        next[i, j] = u[i, j] + (r * (u[i - 1, j] + u[i + 1, j] + u[i, j - 1] + u[i, j + 1] - (4.0 * u[i, j])));
      }
    }
  }
};

using Grid = std::mdspan<double, std::dextents<int, 2>>;

}  // namespace

StencilPath mdspanStencilPath() {
  using L = MdspanStencilLoops<Grid>;
  return {"mdspan-hardened", &L::make, &L::destroy,
          [](void* g, double r) {
            auto& both = *static_cast<L::Both*>(g);
            L::step(both.u, both.next, r);
          },
          &L::result};
}

}  // namespace bench::md
