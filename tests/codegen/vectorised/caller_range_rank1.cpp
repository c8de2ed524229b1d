// A 1-D array walked over a range its caller passes in, every index checked.
// Compiled by vectorisation_check.py.
#include <bounded_array>
extern "C" void kernel_caller_range_rank1(bounded_array::BasicBoundedArray<double>& a, int first, int last,
                                          double factor) {
  for (int i = first; i < last; ++i) {  // vectorised: clang-O2 clang-O3-native
    a[i] = a[i] * factor + 1.0;
  }
}
