// This library's stencil as a user first writes it: every neighbour reached
// by its own indexes, each access checked.
#include <bounded_array>

#include "md_bounded_grid.hpp"
#include "md_path.hpp"

namespace bench::md {
namespace {

using bounded_array::IndexRange;

struct PlainStencil : BoundedStencilGrids {
  // Every neighbour reached by its own index, each checked.
  [[gnu::noinline]] static void step(const BoundedGrid& u, BoundedGrid& next, double r) {
    const IndexRange rows{u.lower(0) + 1, u.upper(0) - 1};
    const IndexRange columns{u.lower(1) + 1, u.upper(1) - 1};
    for (const int i : rows.indexes()) {
      for (const int j : columns.indexes()) {
        next(i, j) = u(i, j) + (r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - (4.0 * u(i, j))));
      }
    }
  }
};

}  // namespace

StencilPath plainStencilPath() {
  using S = PlainStencil;
  return {"plain", &S::make, &S::destroy, &stepOf<S>, &S::result};
}

}  // namespace bench::md
