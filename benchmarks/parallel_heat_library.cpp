// The OpenMP heat step through the library's views, as its users write it.
#include "parallel_heat.hpp"

namespace parallel_heat {

// The views are made inside the parallel region, by every thread: there
// the compiler sees that each has the ranges of `inner`, and takes the
// checks out of the inner loop as in a serial step. Made outside, they are
// shared objects that the region reads through pointers, and every access
// is checked.
void libraryStep(const Grid& u, Grid& next, int rows, int columns, double r, int threads) {
#pragma omp parallel num_threads(threads)
  {
    const auto inner = u.block({0, rows}, {0, columns});
    const auto north = u.shifted(inner, -1, 0);
    const auto south = u.shifted(inner, 1, 0);
    const auto west = u.shifted(inner, 0, -1);
    const auto east = u.shifted(inner, 0, 1);
    const auto out = next.shifted(inner, 0, 0);
#pragma omp for
    for (const int i : inner.indexes(0)) {
      for (const int j : inner.indexes(1)) {
        out(i, j) = inner(i, j) + r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - 4.0 * inner(i, j));
      }
    }
  }
}

}  // namespace parallel_heat
