// The interior block of a grid, written over the block's own indexes.
// Compiled by vectorisation_check.py.
#include <bounded_array>
using Grid = bounded_array::BasicBoundedMdArray<int, 2>;
// checks proven: gcc-O2 gcc-O3-native clang-O2 clang-O3-native
extern "C" void kernel_nested_block_interior(Grid& a, int value) {
  const auto inner = a.block({a.lower(0) + 1, a.upper(0) - 1}, {a.lower(1) + 1, a.upper(1) - 1});
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {  // vectorised: gcc-O3-native clang-O2 clang-O3-native
      inner(i, j) = i + j + value;
    }
  }
}
