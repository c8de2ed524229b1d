// The valid indexes of a range, as a view.
#ifndef BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_
#define BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_

#include <iterator>
#include <ranges>

namespace bounded_array {

// The indexes [first, last) in ascending order; empty when last <= first.
// Its end is a sentinel that compares as index >= last rather than
// index == last: only then can a compiler see in
// `for (int i : a.indexes()) a[i]` that every index is below last, and drop
// the check. That comparison also makes a reversed range empty with no
// clamp that the compiler would have to see through. It refers to no array,
// so its iterators never dangle.
class IndexView : public std::ranges::view_interface<IndexView> {
 public:
  using Iterator = std::ranges::iterator_t<std::ranges::iota_view<int, int>>;

  class Sentinel {
   public:
    constexpr Sentinel() noexcept = default;
    constexpr explicit Sentinel(int last) noexcept : last_(last) {}
    [[nodiscard]] friend constexpr bool operator==(const Iterator& index, Sentinel end) noexcept {
      return *index >= end.last_;
    }
    // The number of indexes from `index` to the end: never negative.
    [[nodiscard]] friend constexpr std::iter_difference_t<Iterator> operator-(Sentinel end,
                                                                              const Iterator& index) noexcept {
      return index == end ? 0 : static_cast<std::iter_difference_t<Iterator>>(end.last_) - *index;
    }
    [[nodiscard]] friend constexpr std::iter_difference_t<Iterator> operator-(const Iterator& index,
                                                                              Sentinel end) noexcept {
      return -(end - index);
    }

   private:
    int last_ = 0;
  };

  constexpr IndexView() noexcept = default;
  constexpr IndexView(int first, int last) noexcept : first_(first), last_(last) {}
  [[nodiscard]] constexpr Iterator begin() const noexcept {
    return std::ranges::iota_view<int, int>(first_, first_).begin();
  }
  [[nodiscard]] constexpr Sentinel end() const noexcept { return Sentinel(last_); }

 private:
  int first_ = 0;
  int last_ = 0;
};

}  // namespace bounded_array

template <>
inline constexpr bool std::ranges::enable_borrowed_range<bounded_array::IndexView> = true;

#endif  // BOUNDED_ARRAY_DETAIL_INDEX_VIEW_HPP_
