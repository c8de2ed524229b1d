// Equality compares ranges before elements: arrays and views whose elements
// agree at every index they share, and whose ranges differ in one bound of
// one dimension, are not equal, compared either way round.
#include <bounded_array>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexRange;
using bounded_array::RowMajor;

// a == b, b == a, a != b and b != a, which must agree. Where one's ranges
// hold the other's, the smaller one comes first: compared that way round,
// ranges taken as equal would lead to an element comparison that is true,
// rather than to an access outside the smaller one's ranges.
template <class A, class B>
void expectEqual(const A& a, const B& b, bool equal, const std::string& what) {
  EXPECT_EQ(a == b, equal) << what;
  EXPECT_EQ(b == a, equal) << what << ", the other way round";
  EXPECT_EQ(a != b, !equal) << what;
  EXPECT_EQ(b != a, !equal) << what << ", the other way round";
}

// The 1-D array over [lower, upper) whose element at index i is f(i).
template <class F>
BoundedArray over(int lower, int upper, const F& f) {
  BoundedArray a(lower, upper);
  for (const int i : a.indexes()) {
    a[i] = f(i);
  }
  return a;
}

const auto byIndex = [](int i) { return (10 * (i % 1000)) + 1; };
const auto same = [](int /*i*/) { return 7; };

// Pairs of ranges, the second with one bound moved: the same upper bound
// and another lower, or the same lower bound and another upper.
struct BoundsCase {
  std::string name;
  std::pair<int, int> first;
  std::pair<int, int> second;
};

const std::vector<BoundsCase> boundsCases{
    {"SameUpperLowerOneMore", {0, 3}, {1, 3}},
    {"SameUpperLowerOneLess", {-2, 3}, {-3, 3}},
    {"SameUpperBelowZero", {-5, 0}, {-4, 0}},
    {"SameUpperAtIntMax", {INT_MAX - 3, INT_MAX}, {INT_MAX - 1, INT_MAX}},
    {"SameLowerUpperOneLess", {0, 3}, {0, 2}},
    {"SameLowerUpperOneMore", {-2, 3}, {-2, 4}},
    {"SameLowerAtIntMin", {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MIN + 3}},
    {"SameLowerOneEmpty", {4, 4}, {4, 5}},
};

// Arrays, and views of one array holding both, whose elements are equal at
// every shared index (all 7, or one that depends on the index) and whose
// ranges differ.
TEST(Equality, OneDimensionalRangesThatDifferInOneBoundAreNotEqual) {
  for (const BoundsCase& c : boundsCases) {
    SCOPED_TRACE(c.name);
    for (const auto& [values, f] : {std::pair<std::string, std::function<int(int)>>{"by index", byIndex},
                                    std::pair<std::string, std::function<int(int)>>{"all 7", same}}) {
      const BoundedArray a = over(c.first.first, c.first.second, f);
      const BoundedArray b = over(c.second.first, c.second.second, f);
      expectEqual(a, b, false, "arrays, " + values);
      expectEqual(a, BasicBoundedArray<long>(b.lower(), b), false, "arrays of other types, " + values);
      expectEqual(a, BasicBoundedSpan<const int>(b), false, "an array and a view, " + values);
      // Both as sections of one array, over the same elements where they meet.
      const int lower = std::min(c.first.first, c.second.first);
      const int upper = std::max(c.first.second, c.second.second);
      const BoundedArray whole = over(lower, upper, f);
      expectEqual(whole.section(c.first.first, c.first.second), whole.section(c.second.first, c.second.second), false,
                  "sections, " + values);
      expectEqual(a, BoundedArray(a), true, "a copy, " + values);
      expectEqual(a, whole.section(a.lower(), a.upper()), true, "the same range of the whole, " + values);
    }
  }
}

// The array over `ranges` whose element at each index depends on it.
template <class Layout, std::size_t Rank>
BasicBoundedMdArray<int, Rank, Layout> filled(const std::array<IndexRange, Rank>& ranges) {
  auto a = [&ranges]<std::size_t... D>(std::index_sequence<D...>) {
    return BasicBoundedMdArray<int, Rank, Layout>(ranges[D]...);
  }(std::make_index_sequence<Rank>{});
  const auto fill = [&a](const auto& self, std::array<int, Rank>& at, std::size_t d) -> void {
    if (d == Rank) {
      int value = 0;
      for (const int i : at) {
        value = (10 * value) + i;
      }
      std::apply([&a, value](auto... i) { a(i...) = value; }, at);
      return;
    }
    for (const int i : a.indexes(d)) {
      at[d] = i;
      self(self, at, d + 1);
    }
  };
  std::array<int, Rank> at{};
  fill(fill, at, 0);
  return a;
}

// The block of `a` over `ranges`.
template <class A, std::size_t Rank>
auto blockOf(A& a, const std::array<IndexRange, Rank>& ranges) {
  return [&]<std::size_t... D>(std::index_sequence<D...>) {
    return a.block(ranges[D]...);
  }(std::make_index_sequence<Rank>{});
}

// In each dimension in turn, the lower bound one more with the upper the
// same, and the upper one less with the lower the same: arrays in either
// order, and blocks of one array, which view the very same elements.
template <std::size_t Rank>
void expectEachDimensionCounts(const std::array<IndexRange, Rank>& base) {
  const auto rows = filled<RowMajor>(base);
  const auto columns = filled<ColumnMajor>(base);
  expectEqual(rows, columns, true, "the same ranges in both orders");
  expectEqual(rows, blockOf(rows, base), true, "the whole as a block");
  for (std::size_t d = 0; d < Rank; ++d) {
    for (const bool moveLower : {true, false}) {
      std::array<IndexRange, Rank> moved = base;
      moved[d] = moveLower ? IndexRange{base[d].lower() + 1, base[d].upper()}
                           : IndexRange{base[d].lower(), base[d].upper() - 1};
      const std::string what = "rank " + std::to_string(Rank) + ", dimension " + std::to_string(d) +
                               (moveLower ? ", lower bound one more" : ", upper bound one less");
      expectEqual(filled<RowMajor>(moved), rows, false, what + ", row-major arrays");
      expectEqual(filled<ColumnMajor>(moved), columns, false, what + ", column-major arrays");
      expectEqual(filled<ColumnMajor>(moved), rows, false, what + ", arrays in both orders");
      expectEqual(blockOf(rows, moved), rows, false, what + ", a block of the array");
      expectEqual(blockOf(columns, moved), blockOf(columns, base), false, what + ", two blocks");
    }
  }
}

TEST(Equality, ArraysOfAnyRankWhoseRangesDifferInOneBoundAreNotEqual) {
  expectEachDimensionCounts<1>({IndexRange{-2, 3}});
  expectEachDimensionCounts<2>({IndexRange{-2, 1}, IndexRange{3, 6}});
  expectEachDimensionCounts<3>({IndexRange{-1, 2}, IndexRange{0, 3}, IndexRange{-4, -1}});
  // A view of memory against an array over ranges one index shorter.
  std::vector<int> memory{7, 7, 7, 7, 7, 7};
  const BoundedMdSpan<2> view(memory, {0, 2}, {1, 4});
  expectEqual(BoundedMdArray<2>({1, 2}, {1, 4}, 7), view, false, "a view of memory, lower bound one more");
  expectEqual(BoundedMdArray<2>({0, 2}, {1, 3}, 7), view, false, "a view of memory, upper bound one less");
  expectEqual(view, BoundedMdArray<2>({0, 2}, {1, 4}, 7), true, "a view of memory, the same ranges");
}

}  // namespace
