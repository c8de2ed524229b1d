// The owned elements of an array: obtained and built in one step, destroyed
// and released in one step, for every array type.
#ifndef BOUNDED_ARRAY_DETAIL_STORAGE_HPP_
#define BOUNDED_ARRAY_DETAIL_STORAGE_HPP_

#include <cstddef>
#include <memory>

#include "platform.hpp"

namespace bounded_array::detail {

// Returns storage for `count` elements, each slot built in order by
// `construct(slot)`; null when count is 0. If a construction throws, what
// was built is destroyed and the storage released before the exception
// propagates.
template <class T, class Construct>
[[nodiscard]] constexpr T* makeElements(std::size_t count, Construct& construct) {
  if (count == 0) {
    return nullptr;
  }
  T* const first = std::allocator<T>{}.allocate(count);
  std::size_t built = 0;
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  try {
#endif
    for (; built < count; ++built) {
      construct(first + built);
    }
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  } catch (...) {
    std::destroy_n(first, built);
    std::allocator<T>{}.deallocate(first, count);
    throw;
  }
#endif
  return first;
}

// Destroys and releases what makeElements(count, ...) returned.
template <class T>
constexpr void releaseElements(T* first, std::size_t count) noexcept {
  if (first != nullptr) {
    std::destroy_n(first, count);
    std::allocator<T>{}.deallocate(first, count);
  }
}

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_STORAGE_HPP_
