// A column-major array of rank 4 walked over its own indexes. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 4, bounded_array::ColumnMajor>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_nested_rank4_columns(Grid& a, double factor) {
  for (const int l : a.indexes(3)) {
    for (const int k : a.indexes(2)) {
      for (const int j : a.indexes(1)) {
        for (const int i : a.indexes(0)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
          a(i, j, k, l) = a(i, j, k, l) * factor + 1.0;
        }
      }
    }
  }
}
