// The elements an array owns, with their mapping: obtained and built in one
// step, copied deeply, moved in O(1), destroyed and released in one step.
// The arrays hold one and need no special members of their own.
#ifndef BOUNDED_ARRAY_DETAIL_STORAGE_HPP_
#define BOUNDED_ARRAY_DETAIL_STORAGE_HPP_

#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform.hpp"

namespace bounded_array::detail {

// Destroys the first `live` elements at `first` and gives back the memory
// that held them, obtained for `room` elements; nothing for null.
template <class T>
constexpr void releaseElements(T* first, std::size_t live, std::size_t room) noexcept {
  if (first != nullptr) {
    std::destroy_n(first, live);
    std::allocator<T>{}.deallocate(first, room);
  }
}

// Exactly mapping().size() elements of T, null when there are none, laid
// out as `Mapping` (a packed one) says. A moved-from one is empty with a
// default mapping.
template <class T, class Mapping>
class OwnedElements {
 public:
  constexpr OwnedElements() noexcept = default;

  // Elements for `mapping`, each slot built in order by `construct(slot)`.
  // If a construction throws, what was built is destroyed and the storage
  // released before the exception propagates.
  template <class Construct>
  constexpr OwnedElements(const Mapping& mapping, Construct construct) : mapping_(mapping) {
    const std::size_t count = mapping_.size();
    if (count == 0) {
      return;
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
      releaseElements(first, built, count);
      throw;
    }
#endif
    first_ = first;
  }

  // Copies are deep; elements that cannot be copied make this move-only.
  constexpr OwnedElements(const OwnedElements& other)
    requires std::copy_constructible<T>
      : OwnedElements(other.mapping_, [next = other.first_](T* slot) mutable { std::construct_at(slot, *next++); }) {}
  constexpr OwnedElements(OwnedElements&& other) noexcept { swap(other); }

  // Strong guarantee: if copying an element throws, *this is unchanged.
  constexpr OwnedElements& operator=(const OwnedElements& other)
    requires std::copy_constructible<T>
  {
    if (this != &other) {
      OwnedElements copy(other);
      swap(copy);
    }
    return *this;
  }
  constexpr OwnedElements& operator=(OwnedElements&& other) noexcept {
    OwnedElements taken(std::move(other));
    swap(taken);
    return *this;
  }

  constexpr ~OwnedElements() { releaseElements(first_, mapping_.size(), mapping_.size()); }

  constexpr void swap(OwnedElements& other) noexcept {
    std::swap(mapping_, other.mapping_);
    std::swap(first_, other.first_);
  }

  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr const Mapping& mapping() const noexcept { return mapping_; }
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr T* first() const noexcept { return first_; }

 private:
  Mapping mapping_;
  T* first_ = nullptr;
};

// The elements of a range that can be read only once, appended as they
// come to memory that doubles whenever it is full: for an array whose count
// is known only once its elements are read.
template <class T>
class GrowingElements {
 public:
  constexpr GrowingElements() noexcept = default;
  GrowingElements(const GrowingElements&) = delete;
  GrowingElements(GrowingElements&&) = delete;
  GrowingElements& operator=(const GrowingElements&) = delete;
  GrowingElements& operator=(GrowingElements&&) = delete;
  constexpr ~GrowingElements() { releaseElements(first_, size_, capacity_); }

  template <class V>
  constexpr void append(V&& value) {
    if (size_ == capacity_) {
      grow();
    }
    std::construct_at(first_ + size_, std::forward<V>(value));
    ++size_;
  }

  [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
  [[nodiscard]] constexpr T* first() const noexcept { return first_; }

 private:
  // Moves the elements to memory with twice the room. If a move throws,
  // what was moved is destroyed and the new memory released; the old keeps
  // every element, for the destructor.
  constexpr void grow() {
    const std::size_t capacity = capacity_ == 0 ? 8 : 2 * capacity_;
    T* const first = std::allocator<T>{}.allocate(capacity);
    std::size_t moved = 0;
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
    try {
#endif
      for (; moved < size_; ++moved) {
        std::construct_at(first + moved, std::move(first_[moved]));
      }
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
    } catch (...) {
      releaseElements(first, moved, capacity);
      throw;
    }
#endif
    releaseElements(first_, size_, capacity_);
    first_ = first;
    capacity_ = capacity;
  }

  T* first_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The elements of an array whose every range is static, held in the array
// itself: nothing is allocated, and the storage is trivially copyable, and a
// literal type, where T is. `Mapping` (packed, of static bounds only) is a
// constant of the type, not stored. Copies and moves are element by element.
template <class T, class Mapping>
class InlineElements {
  static constexpr std::size_t count = Mapping::shape::count();

 public:
  // Value-initialised elements.
  constexpr InlineElements() = default;

  // Element k made from valueAt(k), in order from k = 0.
  template <class ValueAt>
  constexpr explicit InlineElements(ValueAt valueAt) : elements_(made(valueAt, std::make_index_sequence<count>{})) {}

  constexpr void swap(InlineElements& other) noexcept(std::is_nothrow_swappable_v<T>) {
    std::swap(elements_, other.elements_);
  }

  [[nodiscard]] static constexpr const Mapping& mapping() noexcept { return kMapping; }
  // Null when there are no elements, as an allocated array's. The array's
  // constness is its own: const_cast gives its const members what the
  // owner's shared code expects, and they hand out only const access.
  [[nodiscard]] BOUNDED_ARRAY_ACCESSOR constexpr T* first() const noexcept {
    if constexpr (count == 0) {
      return nullptr;
    } else {
      return const_cast<T*>(elements_.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast): see above
    }
  }

 private:
  template <class ValueAt, std::size_t... K>
  [[nodiscard]] static constexpr std::array<T, count> made(ValueAt& valueAt, std::index_sequence<K...> /*k*/) {
    return {{static_cast<T>(valueAt(K))...}};
  }

  static constexpr Mapping kMapping = Mapping::packedOver({});
  std::array<T, count> elements_{};
};

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_STORAGE_HPP_
