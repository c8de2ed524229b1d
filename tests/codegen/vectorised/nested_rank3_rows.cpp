// A row-major array of rank 3 walked over its own indexes. Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<double, 3>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_nested_rank3_rows(Grid& a, double factor) {
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      for (const int k : a.indexes(2)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
        a(i, j, k) = a(i, j, k) * factor + 1.0;
      }
    }
  }
}
