// A 1-D array walked over its own indexes. Compiled by vectorisation_check.py.
#include <bounded_array>
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_own_range_rank1(bounded_array::BasicBoundedArray<double>& a, double factor) {
  for (const int i : a.indexes()) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
    a[i] = a[i] * factor + 1.0;
  }
}
