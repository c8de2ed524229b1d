// A row-major grid walked over its own indexes, rows outside. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 2>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_nested_rank2_rows(Grid& a, double factor) {
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
      a(i, j) = a(i, j) * factor + 1.0;
    }
  }
}
