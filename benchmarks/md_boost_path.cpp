// The stencil over boost::multi_array<double, 2> with index bases at -1 and
// its range checks on: compiled without NDEBUG, since Boost checks through
// assert.
#include <boost/multi_array.hpp>

#include "md_path.hpp"

namespace bench::md {
namespace {

// Runs the heat step over two boost grids and exposes it through the void-pointer functions of a
// StencilPath. make fills u, ghost ring included, step writes only the interior of next, and
// result copies all of next, so the ring that step never touches is compared too.
struct BoostStencilLoops {
  using Grid = boost::multi_array<double, 2>;
  struct Both {
    Grid u;
    Grid next;
  };
  static Grid grid(int n, int m) {
    using Range = boost::multi_array_types::extent_range;
    // The ranges are half-open, so n = 7 gives the indexes -1 to 7, nine rows.
    return Grid(boost::extents[Range(-1, n + 1)][Range(-1, m + 1)]);
  }
  static void* make(int n, int m) {
    auto* grids = new Both{grid(n, m), grid(n, m)};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < m + 1; ++j) {
        grids->u[i][j] = initial(i, j);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    const Grid& next = static_cast<const Both*>(grids)->next;
    // data() is the first element in storage, the one at (-1, -1), not the one at (0, 0).
    const double* const first = next.data();
    for (std::size_t k = 0; k < next.num_elements(); ++k) {
      out[k] = first[k];
    }
  }
  [[gnu::noinline]] static void step(const Grid& u, Grid& next, double r) {
    // shape() counts the ghost ring, hence the 2 taken off.
    const int n = static_cast<int>(u.shape()[0]) - 2;
    const int m = static_cast<int>(u.shape()[1]) - 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) {
        next[i][j] = u[i][j] + (r * (u[i - 1][j] + u[i + 1][j] + u[i][j - 1] + u[i][j + 1] - (4.0 * u[i][j])));
      }
    }
  }
};

}  // namespace

StencilPath boostStencilPath() {
  using L = BoostStencilLoops;
  return {"boost::multi_array", &L::make, &L::destroy,
          [](void* g, double r) {
            auto& both = *static_cast<L::Both*>(g);
            L::step(both.u, both.next, r);
          },
          &L::result};
}

}  // namespace bench::md
