// A section of a 1-D array walked over the section's own indexes. Compiled by vectorisation_check.py.
#include <bounded_array>
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_section_rank1(bounded_array::BasicBoundedArray<double>& a, int first, int last, double factor) {
  const auto part = a.section(first, last);
  for (const int i : part.indexes()) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
    part[i] = part[i] * factor + 1.0;
  }
}
