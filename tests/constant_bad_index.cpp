// Compiled by the build's tests, never linked: a bad index in a constant
// expression must stop compilation. With BOUNDED_ARRAY_VALID_INDEX the same
// file must compile, which shows that the index is the only fault.
#include <bounded_array>

constexpr int readAt(int index) {
  const bounded_array::BoundedArray a(-2, 6);
  return a.element(index);
}

#ifdef BOUNDED_ARRAY_VALID_INDEX
static_assert(readAt(5) == 0);
#else
static_assert(readAt(6) == 0);
#endif
