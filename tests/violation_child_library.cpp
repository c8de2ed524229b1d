// A shared library, built with hidden visibility as libraries often are,
// that hits a bad index: the handler its program installed must still be
// the one that runs.
#include <bounded_array>

[[gnu::visibility("default")]] int badIndexInLibrary() {
  const bounded_array::BoundedArray array(0, 3);
  return array[5];
}
