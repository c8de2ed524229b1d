// The owning array.
#ifndef BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
#define BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <source_location>
#include <span>
#include <utility>

#include "check.hpp"
#include "index.hpp"
#include "index_view.hpp"
#include "platform.hpp"

namespace bounded_array {

// An array of `T` over the indexes lower, lower + 1, ..., upper - 1.
//
// A range whose upper bound is not above its lower bound is empty and is
// kept as [lower, lower): then upper() - lower() == size() always holds. Any
// bounds from INT_MIN to INT_MAX are accepted. Elements are
// value-initialised (zero for arithmetic types) and laid out contiguously in
// index order, so begin() is the element at lower().
//
// Ownership: the array owns its elements and has value semantics. Copying
// copies the bounds and every element; moving transfers the storage in O(1)
// and leaves the source empty over [0, 0). Storage is released when the array
// goes; references, pointers, spans and iterators into it die with it. Every
// operation is usable in a constant expression.
template <class T>
class BOUNDED_ARRAY_OWNER(T) BasicBoundedArray {
 public:
  using value_type = T;
  using index_type = int;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  // An empty array over [0, 0).
  constexpr BasicBoundedArray() noexcept = default;

  // An array over [0, count); empty over [0, 0) when count <= 0.
  // Throws std::length_error when count is not a value of int, and
  // std::bad_alloc when the storage cannot be obtained. O(count).
  template <detail::ArithmeticOrEnum C>
    requires std::default_initializable<T>
  constexpr explicit BasicBoundedArray(C count) : BasicBoundedArray(Range{0, detail::intBound(count, "count")}) {}

  // An array over [lower, upper); empty over [lower, lower) when upper <= lower.
  // Throws std::length_error when a bound is not a value of int, and
  // std::bad_alloc when the storage cannot be obtained. O(upper - lower).
  template <detail::ArithmeticOrEnum L, detail::ArithmeticOrEnum U>
    requires std::default_initializable<T>
  constexpr explicit BasicBoundedArray(L lower, U upper)
      : BasicBoundedArray(Range{detail::intBound(lower, "lower bound"), detail::intBound(upper, "upper bound")}) {}

  // Copies are deep; a type whose elements cannot be copied is move-only.
  constexpr BasicBoundedArray(const BasicBoundedArray& other)
    requires std::copy_constructible<T>
      : lowerBound(other.lowerBound), upperBound(other.upperBound) {
    acquireStorage([&other](T* slot, size_type offset) { std::construct_at(slot, other.storage[offset]); });
  }

  constexpr BasicBoundedArray(BasicBoundedArray&& other) noexcept { swap(other); }

  // Strong guarantee: if copying an element throws, *this is unchanged.
  constexpr BasicBoundedArray& operator=(const BasicBoundedArray& other)
    requires std::copy_constructible<T>
  {
    if (this != &other) {
      BasicBoundedArray copy(other);
      swap(copy);
    }
    return *this;
  }

  constexpr BasicBoundedArray& operator=(BasicBoundedArray&& other) noexcept {
    BasicBoundedArray taken(std::move(other));
    swap(taken);
    return *this;
  }

  constexpr ~BasicBoundedArray() { releaseStorage(); }

  // Returns the element at `index`, an integer of any type taken by its
  // value, so that no wider index wraps into the range. O(1).
  // REQUIRES: lower() <= index < upper(); otherwise the violation handler
  // runs (by default the process ends; see <bounded_array>), or, in a
  // constant expression, compilation fails. The report names `caller`: an
  // accessor of the caller's own can take and forward a location.
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& element(I index, std::source_location caller = std::source_location::current()) noexcept
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(LocatedIndex(index, caller))];
  }
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr const T& element(I index, std::source_location caller = std::source_location::current())
      const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(LocatedIndex(index, caller))];
  }

  // The same as element(index), reporting where a[index] was written.
  [[nodiscard]] constexpr T& operator[](LocatedIndex index) noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index)];
  }
  [[nodiscard]] constexpr const T& operator[](LocatedIndex index) const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::exit>(index)];
  }

  // The same as element(index), except that a bad index throws IndexError
  // and leaves the array as it was (without exceptions, it is element).
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr T& at(I index, std::source_location caller = std::source_location::current())
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(LocatedIndex(index, caller))];
  }
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr const T& at(I index, std::source_location caller = std::source_location::current()) const
      BOUNDED_ARRAY_LIFETIMEBOUND {
    return storage[offsetOf<detail::OnViolation::raise>(LocatedIndex(index, caller))];
  }

  // Returns the first valid index.
  [[nodiscard]] constexpr int lower() const noexcept { return static_cast<int>(lowerBound); }
  // Returns one past the last valid index; lower() for an empty array.
  [[nodiscard]] constexpr int upper() const noexcept { return static_cast<int>(upperBound); }
  // Returns the number of elements, upper() - lower(), at most 2^32 - 1.
  [[nodiscard]] constexpr size_type size() const noexcept {
    return static_cast<std::uint32_t>(upper()) - static_cast<std::uint32_t>(lower());
  }
  [[nodiscard]] constexpr bool empty() const noexcept { return lowerBound == upperBound; }
  // Returns whether `index`, of any IndexType, is valid: lower() <= index < upper().
  template <detail::ArithmeticOrEnum I>
  [[nodiscard]] constexpr bool contains(I index) const noexcept {
    const LocatedIndex located(index);
    return located.fitsInInt() && lower() <= located.narrow() && located.narrow() < upper();
  }

  // Returns the valid indexes in ascending order, as a sized view of int.
  [[nodiscard]] constexpr IndexView indexes() const noexcept { return IndexView(lower(), upper()); }

  // The elements in index order: data()[k] is element(lower() + k). Null
  // when empty. Unchecked, like every iterator: the range is the check.
  [[nodiscard]] constexpr T* data() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const T* data() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr std::span<T> span() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return {storage, size()}; }
  [[nodiscard]] constexpr std::span<const T> span() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return {storage, size()};
  }

  [[nodiscard]] constexpr iterator begin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr const_iterator begin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage; }
  [[nodiscard]] constexpr iterator end() noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage + size(); }
  [[nodiscard]] constexpr const_iterator end() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return storage + size(); }
  [[nodiscard]] constexpr const_iterator cbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return begin(); }
  [[nodiscard]] constexpr const_iterator cend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return end(); }
  [[nodiscard]] constexpr reverse_iterator rbegin() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(end());
  }
  [[nodiscard]] constexpr const_reverse_iterator rbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(end());
  }
  [[nodiscard]] constexpr reverse_iterator rend() noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return reverse_iterator(begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator rend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return const_reverse_iterator(begin());
  }
  [[nodiscard]] constexpr const_reverse_iterator crbegin() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND {
    return rbegin();
  }
  [[nodiscard]] constexpr const_reverse_iterator crend() const noexcept BOUNDED_ARRAY_LIFETIMEBOUND { return rend(); }

  constexpr void swap(BasicBoundedArray& other) noexcept {
    std::swap(lowerBound, other.lowerBound);
    std::swap(upperBound, other.upperBound);
    std::swap(storage, other.storage);
  }
  friend constexpr void swap(BasicBoundedArray& a, BasicBoundedArray& b) noexcept { a.swap(b); }

  // Equal when the bounds are equal and so is every pair of elements at the
  // same index: equal elements over different ranges are not equal. O(size()).
  [[nodiscard]] friend constexpr bool operator==(const BasicBoundedArray& a, const BasicBoundedArray& b)
    requires std::equality_comparable<T>
  {
    return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  struct Range {
    int lower;
    int upper;
  };

  constexpr explicit BasicBoundedArray(Range range)
      : lowerBound(Bound{range.lower}), upperBound(Bound{range.upper > range.lower ? range.upper : range.lower}) {
    acquireStorage([](T* slot, size_type) { std::construct_at(slot); });
  }

  // The slot of `index`, or what `onViolation` says for a bad one.
  template <detail::OnViolation onViolation>
  [[nodiscard]] constexpr size_type offsetOf(LocatedIndex index) const
      noexcept(onViolation == detail::OnViolation::exit) {
    return detail::checkedOffset<onViolation>(index, lower(), upper());
  }

  // Obtains storage for size() elements and builds each slot with
  // `construct(slot, offset)`. If a construction throws, what was built is
  // destroyed and the storage released before the exception propagates.
  template <class Construct>
  constexpr void acquireStorage(Construct construct) {
    const size_type count = size();
    if (count == 0) {
      return;
    }
    storage = std::allocator<T>{}.allocate(count);
    size_type built = 0;
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
    try {
#endif
      for (; built < count; ++built) {
        construct(storage + built, built);
      }
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
    } catch (...) {
      std::destroy_n(storage, built);
      std::allocator<T>{}.deallocate(storage, count);
      throw;
    }
#endif
  }

  constexpr void releaseStorage() noexcept {
    if (storage != nullptr) {
      std::destroy_n(storage, size());
      std::allocator<T>{}.deallocate(storage, size());
    }
  }

  // The bounds are kept in a type of their own: an element store through an
  // int& may alias any int, and the compiler would then reload the bounds
  // and re-check after every store in a loop over them.
  enum class Bound : int {};

  Bound lowerBound{};
  Bound upperBound{};    // never below lowerBound
  T* storage = nullptr;  // owned; exactly size() elements, null when empty
};

// The integer array: `BoundedArray list(-2, 6);` has the indexes -2 ... 5.
using BoundedArray = BasicBoundedArray<int>;

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_BASIC_BOUNDED_ARRAY_HPP_
