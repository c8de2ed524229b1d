// The 5-point stencil through shifted views, in one translation unit with
// a plain stencil over the same grid type, as a program holds both. Beside
// it, GCC 12 inlined the views' getters into this kernel only late, after
// the passes that prove its indexes in range, and left the loop scalar.
// Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 2>;

void plainStencil(const Grid& u, Grid& next, double r) {
  for (int i = u.lower(0) + 1; i < u.upper(0) - 1; ++i) {
    for (int j = u.lower(1) + 1; j < u.upper(1) - 1; ++j) {
      next(i, j) = u(i, j) + r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - 4.0 * u(i, j));
    }
  }
}

// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_stencil_shifted_2d_beside_others(const Grid& u, Grid& next, double r) {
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
