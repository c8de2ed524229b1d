// A block of a grid walked over the block's own indexes. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 2>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_nested_block(Grid& a, int n, int m, double factor) {
  const auto inner = a.block({0, n}, {0, m});
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
      inner(i, j) = inner(i, j) * factor + 1.0;
    }
  }
}
