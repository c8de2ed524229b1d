/*
 * Fills an array through its own index range.
 */
#include "halves.hpp"

#include <bounded_array>

void fillWithHalves(bounded_array::BasicBoundedArray<double>& array) {
  for (const int i : array.indexes()) {
    // 2.0 avoids integer division: -1 gives -0.5.
    array[i] = i / 2.0;
  }
}
