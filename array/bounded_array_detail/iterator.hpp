// Walking the elements of a view in memory order. A contiguous view of
// rank 1 walks with a plain pointer; these are the others.
#ifndef BOUNDED_ARRAY_DETAIL_ITERATOR_HPP_
#define BOUNDED_ARRAY_DETAIL_ITERATOR_HPP_

#include <array>
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "mapping.hpp"

namespace bounded_array::detail {

// The elements of a view of rank 1 whose neighbours are `stride` apart: a
// random-access iterator. It keeps its position as a count from the first
// element, so that no pointer past the viewed elements is ever formed.
template <class T>
class StridedIterator {
 public:
  using value_type = std::remove_cv_t<T>;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using iterator_concept = std::random_access_iterator_tag;
  using iterator_category = std::random_access_iterator_tag;

  constexpr StridedIterator() noexcept = default;
  constexpr StridedIterator(T* first, std::ptrdiff_t stride, std::ptrdiff_t position) noexcept
      : first_(first), stride_(stride), position_(position) {}

  [[nodiscard]] constexpr T& operator*() const noexcept { return first_[position_ * stride_]; }
  [[nodiscard]] constexpr T& operator[](std::ptrdiff_t n) const noexcept { return first_[(position_ + n) * stride_]; }

  constexpr StridedIterator& operator++() noexcept {
    ++position_;
    return *this;
  }
  constexpr StridedIterator operator++(int) noexcept {
    StridedIterator before = *this;
    ++position_;
    return before;
  }
  constexpr StridedIterator& operator--() noexcept {
    --position_;
    return *this;
  }
  constexpr StridedIterator operator--(int) noexcept {
    StridedIterator before = *this;
    --position_;
    return before;
  }
  constexpr StridedIterator& operator+=(std::ptrdiff_t n) noexcept {
    position_ += n;
    return *this;
  }
  constexpr StridedIterator& operator-=(std::ptrdiff_t n) noexcept {
    position_ -= n;
    return *this;
  }
  [[nodiscard]] friend constexpr StridedIterator operator+(StridedIterator at, std::ptrdiff_t n) noexcept {
    return at += n;
  }
  [[nodiscard]] friend constexpr StridedIterator operator+(std::ptrdiff_t n, StridedIterator at) noexcept {
    return at += n;
  }
  [[nodiscard]] friend constexpr StridedIterator operator-(StridedIterator at, std::ptrdiff_t n) noexcept {
    return at -= n;
  }
  [[nodiscard]] friend constexpr std::ptrdiff_t operator-(const StridedIterator& a, const StridedIterator& b) noexcept {
    return a.position_ - b.position_;
  }
  [[nodiscard]] friend constexpr bool operator==(const StridedIterator& a, const StridedIterator& b) noexcept {
    return a.position_ == b.position_;
  }
  [[nodiscard]] friend constexpr std::strong_ordering operator<=>(const StridedIterator& a,
                                                                  const StridedIterator& b) noexcept {
    return a.position_ <=> b.position_;
  }

 private:
  T* first_ = nullptr;
  std::ptrdiff_t stride_ = 1;
  std::ptrdiff_t position_ = 0;
};

// The elements of a view of rank 2 or more in memory order, the dimension
// with the smallest stride fastest: a forward iterator. Two iterators over
// one view are equal when as many elements remain after each.
template <class T, std::size_t Rank, class Layout>
class MdIterator {
 public:
  using value_type = std::remove_cv_t<T>;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::forward_iterator_tag;

  constexpr MdIterator() noexcept = default;
  constexpr MdIterator(const Mapping<Rank, Layout>& mapping, T* first, std::size_t remaining) noexcept
      : mapping_(mapping), order_(mapping.order()), at_(first), remaining_(remaining) {}

  [[nodiscard]] constexpr T& operator*() const noexcept { return *at_; }
  constexpr MdIterator& operator++() noexcept {
    --remaining_;
    for (std::size_t step = 0; step < Rank; ++step) {
      const std::size_t d = order_[Rank - 1 - step];
      if (remaining_ == 0) {
        break;
      }
      if (position_[d] + 1 < mapping_.ranges[d].size()) {
        ++position_[d];
        at_ += mapping_.stride(d);
        break;
      }
      at_ -= mapping_.stride(d) * static_cast<std::ptrdiff_t>(position_[d]);
      position_[d] = 0;
    }
    return *this;
  }
  constexpr MdIterator operator++(int) noexcept {
    MdIterator before = *this;
    ++*this;
    return before;
  }
  [[nodiscard]] friend constexpr bool operator==(const MdIterator& a, const MdIterator& b) noexcept {
    return a.remaining_ == b.remaining_;
  }

 private:
  Mapping<Rank, Layout> mapping_;
  std::array<std::size_t, Rank> order_{};
  T* at_ = nullptr;
  std::array<std::size_t, Rank> position_{};
  std::size_t remaining_ = 0;
};

// The iterator of a view of `T`, `Rank`, `Layout`.
template <class T, std::size_t Rank, class Layout>
using IteratorOf = std::conditional_t<Rank == 1, std::conditional_t<Contiguous<Layout>, T*, StridedIterator<T>>,
                                      MdIterator<T, Rank, Layout>>;

}  // namespace bounded_array::detail

#endif  // BOUNDED_ARRAY_DETAIL_ITERATOR_HPP_
