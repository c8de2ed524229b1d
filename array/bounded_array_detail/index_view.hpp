// The valid indexes of a range, as a view.
#ifndef BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_
#define BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_

#include <compare>
#include <cstddef>
#include <iterator>
#include <limits>
#include <ranges>

namespace bounded_array {

class IndexView;
namespace detail {
[[nodiscard]] constexpr IndexView dimensionIndexes(int first, int last) noexcept;
}  // namespace detail

// The indexes [first, last) in ascending order; empty when last <= first.
// A common, sized, random-access view whose elements are values, as
// std::views::iota's; it refers to no array, so its iterators never dangle.
class IndexView : public std::ranges::view_interface<IndexView> {
 public:
  // An index, the range's last, and the least index that is not taken for
  // the end, `lowest` (the range's first, or INT_MIN). Its position is the
  // index inside [lowest, last), and last otherwise: every iterator at or
  // past last is the end, so that `it != end()` is `index < last` (and
  // `lowest <= index`), from which a compiler sees in
  // `for (int i : a.indexes()) a[i]` that every index is below last, and
  // drops the check; `index != last` would not show it. The same rule makes
  // a reversed range empty with no clamp for the compiler to see through:
  // its begin is its end.
  class Iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    // Random access for the algorithms that go by the older categories too,
    // as the parallel algorithms do to split a range: every operation they
    // use is here, though `*it` is a value, not a reference.
    using iterator_category = std::random_access_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int;

    constexpr Iterator() noexcept = default;
    constexpr Iterator(int index, int last) noexcept : Iterator(index, std::numeric_limits<int>::min(), last) {}
    // Written out, not defaulted, so that clang passes an iterator in
    // memory: packed in one register, it hid a loop's end from the check.
    // NOLINTNEXTLINE(modernize-use-equals-default)
    constexpr Iterator(const Iterator& other) noexcept
        : index_(other.index_), lowest_(other.lowest_), last_(other.last_) {}
    // NOLINTNEXTLINE(modernize-use-equals-default)
    constexpr Iterator& operator=(const Iterator& other) noexcept {
      index_ = other.index_;
      lowest_ = other.lowest_;
      last_ = other.last_;
      return *this;
    }
    constexpr Iterator(Iterator&&) noexcept = default;
    constexpr Iterator& operator=(Iterator&&) noexcept = default;
    ~Iterator() = default;

    // Valid before the end, as for any iterator: the index then fits an int.
    [[nodiscard]] constexpr int operator*() const noexcept { return index_; }
    [[nodiscard]] constexpr int operator[](difference_type n) const noexcept { return *(*this + n); }

    constexpr Iterator& operator++() noexcept {
      ++index_;
      return *this;
    }
    constexpr Iterator operator++(int) noexcept {
      const Iterator old = *this;
      ++index_;
      return old;
    }
    constexpr Iterator& operator--() noexcept {
      --index_;
      return *this;
    }
    constexpr Iterator operator--(int) noexcept {
      const Iterator old = *this;
      --*this;
      return old;
    }
    constexpr Iterator& operator+=(difference_type n) noexcept {
      index_ = static_cast<int>(index_ + n);
      return *this;
    }
    constexpr Iterator& operator-=(difference_type n) noexcept { return *this += -n; }
    [[nodiscard]] friend constexpr Iterator operator+(Iterator at, difference_type n) noexcept { return at += n; }
    [[nodiscard]] friend constexpr Iterator operator+(difference_type n, Iterator at) noexcept { return at += n; }
    [[nodiscard]] friend constexpr Iterator operator-(Iterator at, difference_type n) noexcept { return at -= n; }
    [[nodiscard]] friend constexpr difference_type operator-(const Iterator& a, const Iterator& b) noexcept {
      return static_cast<difference_type>(a.position()) - b.position();
    }

    [[nodiscard]] friend constexpr bool operator==(const Iterator& a, const Iterator& b) noexcept {
      return a.position() == b.position();
    }
    [[nodiscard]] friend constexpr std::strong_ordering operator<=>(const Iterator& a, const Iterator& b) noexcept {
      return a.position() <=> b.position();
    }

   private:
    friend class IndexView;
    constexpr Iterator(int index, int lowest, int last) noexcept : index_(index), lowest_(lowest), last_(last) {}

    // Under GCC, where every lowest is INT_MIN, the same rule is written
    // min(index, last), the form that GCC folds soon enough.
    [[nodiscard]] constexpr int position() const noexcept {
#if defined(__clang__)
      return lowest_ <= index_ && index_ < last_ ? index_ : last_;
#else
      return index_ < last_ ? index_ : last_;
#endif
    }

    int index_ = 0;
    int lowest_ = std::numeric_limits<int>::min();
    int last_ = 0;
  };

  constexpr IndexView() noexcept = default;
  constexpr IndexView(int first, int last) noexcept : first_(first), last_(last) {}
  [[nodiscard]] constexpr Iterator begin() const noexcept { return {first_, lowest_, last_}; }
  [[nodiscard]] constexpr Iterator end() const noexcept { return {last_, lowest_, last_}; }

 private:
  friend constexpr IndexView detail::dimensionIndexes(int first, int last) noexcept;
  constexpr IndexView(int first, int last, int lowest) noexcept : first_(first), last_(last), lowest_(lowest) {}

  int first_ = 0;
  int last_ = 0;
  int lowest_ = std::numeric_limits<int>::min();
};

namespace detail {

// The indexes of one dimension of an array or view of rank 2 or more.
// Under clang their iterators take an index below first for the end, so
// that a loop's test names both bounds, as the check of such an array does
// (CheckFormFor): clang proves an outer index's lower bound only from that
// test. Rank 1 and GCC, which prove the lower bound anyway, lose vector
// loops to the extra test.
[[nodiscard]] constexpr IndexView dimensionIndexes(int first, int last) noexcept {
#if defined(__clang__)
  return {first, last, first};
#else
  return {first, last};
#endif
}

}  // namespace detail

}  // namespace bounded_array

template <>
inline constexpr bool std::ranges::enable_borrowed_range<bounded_array::IndexView> = true;

#endif  // BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_
