// The 7-point stencil through shifted views over the interior of a 3-D
// grid with a ghost layer. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 3>;
// checks proven: clang-O2 clang-O3-native gcc-O2 gcc-O3-native
extern "C" void kernel_stencil_shifted_3d(const Grid& u, Grid& next, double r) {
  const auto c =
      u.block({u.lower(0) + 1, u.upper(0) - 1}, {u.lower(1) + 1, u.upper(1) - 1}, {u.lower(2) + 1, u.upper(2) - 1});
  const auto below = u.shifted(c, -1, 0, 0);
  const auto above = u.shifted(c, 1, 0, 0);
  const auto north = u.shifted(c, 0, -1, 0);
  const auto south = u.shifted(c, 0, 1, 0);
  const auto west = u.shifted(c, 0, 0, -1);
  const auto east = u.shifted(c, 0, 0, 1);
  const auto out = next.shifted(c, 0, 0, 0);
  for (const int i : c.indexes(0)) {
    for (const int j : c.indexes(1)) {
      for (const int k : c.indexes(2)) {  // vectorised: clang-O2 clang-O3-native gcc-O3-native
        out(i, j, k) = c(i, j, k) + r * (below(i, j, k) + above(i, j, k) + north(i, j, k) + south(i, j, k) +
                                         west(i, j, k) + east(i, j, k) - 6.0 * c(i, j, k));
      }
    }
  }
}
