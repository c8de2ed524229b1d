// This library's stencil through views: the interior as a block and one
// shifted view per neighbour, each checked once, when it is made.
#include <bounded_array>

#include "md_bounded_grid.hpp"
#include "md_path.hpp"

namespace bench::md {
namespace {

struct ShiftedStencil : BoundedStencilGrids {
  // The neighbours as views over the interior's ranges, checked once each.
  [[gnu::noinline]] static void step(const BoundedGrid& u, BoundedGrid& next, double r) {
    const auto c = u.block({u.lower(0) + 1, u.upper(0) - 1}, {u.lower(1) + 1, u.upper(1) - 1});
    const auto north = u.shifted(c, -1, 0);
    const auto south = u.shifted(c, 1, 0);
    const auto west = u.shifted(c, 0, -1);
    const auto east = u.shifted(c, 0, 1);
    const auto out = next.shifted(c, 0, 0);
    for (const int i : c.indexes(0)) {
      for (const int j : c.indexes(1)) {
        out(i, j) = c(i, j) + (r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - (4.0 * c(i, j))));
      }
    }
  }
};

}  // namespace

StencilPath shiftedStencilPath() {
  using S = ShiftedStencil;
  return {"shifted", &S::make, &S::destroy, &stepOf<S>, &S::result};
}

}  // namespace bench::md
