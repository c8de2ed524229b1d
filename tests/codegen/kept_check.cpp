// A loop whose element check cannot be proven: the last column's right
// neighbour is outside the grid. The control of the checks-proven rule of
// vectorisation_check.py, which must find the check kept in every build
// named below.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<int, 2>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_kept_check(Grid& a, int value) {
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {  // vectorised:
      a(i, j) = a(i, j + 1) + value;
    }
  }
}
