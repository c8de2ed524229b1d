// The OpenMP heat step with views made ahead of the parallel region.
#include "parallel_heat.hpp"

namespace parallel_heat {

void librarySharedViewsStep(const Grid& u, Grid& next, int rows, int columns, double r, int threads) {
  const auto inner = u.block({0, rows}, {0, columns});
  const auto north = u.shifted(inner, -1, 0);
  const auto south = u.shifted(inner, 1, 0);
  const auto west = u.shifted(inner, 0, -1);
  const auto east = u.shifted(inner, 0, 1);
  const auto out = next.shifted(inner, 0, 0);
#pragma omp parallel for num_threads(threads)
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      out(i, j) = inner(i, j) + r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - 4.0 * inner(i, j));
    }
  }
}

}  // namespace parallel_heat
