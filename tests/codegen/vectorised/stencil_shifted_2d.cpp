// The 5-point stencil through shifted views over the interior of a grid
// with a ghost ring. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 2>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_stencil_shifted_2d(const Grid& u, Grid& next, double r) {
  const auto inner = u.block({u.lower(0) + 1, u.upper(0) - 1}, {u.lower(1) + 1, u.upper(1) - 1});
  const auto north = u.shifted(inner, -1, 0);
  const auto south = u.shifted(inner, 1, 0);
  const auto west = u.shifted(inner, 0, -1);
  const auto east = u.shifted(inner, 0, 1);
  const auto out = next.shifted(inner, 0, 0);
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
      out(i, j) = inner(i, j) + r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - 4.0 * inner(i, j));
    }
  }
}
