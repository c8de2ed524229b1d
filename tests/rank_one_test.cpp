// Arrays and views of rank 1, whatever made them (a 1-D array, a row, a
// column, a block of a 1-D view): every access form, the standard range
// concepts and algorithms, and iteration in constant expressions.
#include <bounded_array>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <vector>

namespace {

using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::BoundedSpan;
using bounded_array::ColumnMajor;
using bounded_array::RowMajor;
using bounded_array::Strided;

// A row is contiguous, a column of a row-major grid strided; both are
// random-access views, so the standard algorithms take them.
static_assert(std::ranges::contiguous_range<BoundedMdSpan<1>> && std::ranges::contiguous_range<BoundedSpan>);
static_assert(std::ranges::contiguous_range<BoundedMdSpan<1, ColumnMajor>>);
static_assert(std::ranges::random_access_range<BoundedMdSpan<1, Strided>> &&
              std::ranges::sized_range<BoundedMdSpan<1, Strided>> && std::ranges::view<BoundedMdSpan<1, Strided>> &&
              std::ranges::borrowed_range<BoundedMdSpan<1, Strided>>);
static_assert(std::random_access_iterator<BoundedMdSpan<1, Strided>::iterator>);
static_assert(std::sortable<BoundedMdSpan<1, Strided>::iterator>);

// Every access form, on every kind of rank-1 array and view.
template <class A>
concept TakesEveryForm = requires(A a) {
  { a[0] } -> std::same_as<int&>;
  { a(0) } -> std::same_as<int&>;
  { a.element(0) } -> std::same_as<int&>;
  { a.at(0) } -> std::same_as<int&>;
  { a.front() } -> std::same_as<int&>;
  { a.back() } -> std::same_as<int&>;
  { a.lower() } -> std::same_as<int>;
  { a.lower(0) } -> std::same_as<int>;
  a.section(0, 1);
};
static_assert(TakesEveryForm<BoundedArray&> && TakesEveryForm<BoundedSpan> && TakesEveryForm<BoundedMdArray<1>&> &&
              TakesEveryForm<BoundedMdSpan<1, Strided>> && TakesEveryForm<BoundedMdSpan<1, ColumnMajor>>);
// Rank-1 members are not members of the higher ranks.
template <class A>
concept HasLower = requires(A a) { a.lower(); };
template <class A>
concept HasSection = requires(A a) { a.section(0, 1); };
template <class A>
concept HasFront = requires(A a) { a.front(); };
template <class A>
concept HasIndexes = requires(A a) { a.indexes(); };
template <class A>
concept HasRankOneMembers = HasLower<A> || HasSection<A> || HasFront<A> || HasIndexes<A>;
static_assert(!HasRankOneMembers<BoundedMdArray<2>&> && !HasRankOneMembers<BoundedMdSpan<3, Strided>>);

// A 3 x 4 grid over [1, 4) x [-1, 3), rows descending.
BoundedMdArray<2> grid() {
  BoundedMdArray<2> g({1, 4}, {-1, 3});
  int value = 100;
  for (const int i : g.indexes(0)) {
    for (const int j : g.indexes(1)) {
      g(i, j) = value--;
    }
  }
  return g;
}

TEST(RankOne, EveryFormReachesTheSameElement) {
  auto g = grid();
  const auto column = g.slice<1>(2);  // strided, over [1, 4)
  const auto row = g.slice<0>(2);     // contiguous, over [-1, 3)
  for (const int i : column.indexes()) {
    EXPECT_EQ(&column[i], &g(i, 2));
    EXPECT_EQ(&column(i), &g(i, 2));
    EXPECT_EQ(&column.element(i), &g(i, 2));
  }
  for (const int j : row.indexes()) {
    EXPECT_EQ(&row[j], &g(2, j));
    EXPECT_EQ(&row(j), &g(2, j));
  }
  BoundedArray a(-2, 3);
  EXPECT_EQ(&a(-2), &a[-2]);
  EXPECT_EQ(&a.section(-1, 2)(1), &a[1]);
}

TEST(RankOne, RowsAndColumnsSortInPlace) {
  auto g = grid();
  std::ranges::sort(g.slice<0>(2));
  EXPECT_TRUE(std::ranges::is_sorted(g.slice<0>(2)));
  std::ranges::sort(g.slice<1>(0));
  EXPECT_TRUE(std::ranges::is_sorted(g.slice<1>(0)));
  EXPECT_EQ(g(1, 0), 91) << "column 0 sorted ascending: the bottom row's value first";
  EXPECT_EQ(g(2, 0), 94) << "row 2, sorted before, gave column 0 its 94";
  EXPECT_EQ(g(3, 0), 99);
  std::ranges::sort(g.slice<1>(1), std::ranges::greater{});
  EXPECT_TRUE(std::ranges::is_sorted(g.slice<1>(1), std::ranges::greater{}));
}

TEST(RankOne, AColumnIteratesInIndexOrderBothWays) {
  const auto g = grid();
  const auto column = g.slice<1>(-1);
  EXPECT_EQ(std::vector<int>(column.begin(), column.end()), (std::vector<int>{100, 96, 92}));
  EXPECT_EQ(std::vector<int>(column.rbegin(), column.rend()), (std::vector<int>{92, 96, 100}));
  EXPECT_EQ(column.end() - column.begin(), 3);
  EXPECT_EQ(column.begin()[2], 92);
}

// A column walked, read and sorted during constant evaluation, which also
// shows that its iteration allocates nothing it does not free.
constexpr int sortedColumnSum() {
  BoundedMdArray<2, ColumnMajor> g({0, 3}, {0, 2});
  g(0, 1) = 3;
  g(1, 1) = 1;
  g(2, 1) = 2;
  BoundedMdSpan<2, Strided> strided = g;
  auto column = strided.slice<1>(1);
  std::ranges::sort(column);
  int weighted = 0;
  for (const int i : column.indexes()) {
    weighted += (i + 1) * column[i];
  }
  int total = 0;
  for (const int value : BoundedMdSpan<2, Strided>(g)) {
    total += value;
  }
  return (weighted * 100) + total;
}
static_assert(sortedColumnSum() == ((((1 * 1) + (2 * 2) + (3 * 3)) * 100) + 6));

TEST(RankOne, AStridedBlockOfARankOneViewIsARankOneView) {
  auto g = grid();
  const BoundedMdSpan<1, Strided> column = g.slice<1>(0);
  const auto part = column.section(2, 4);
  EXPECT_EQ(part.lower(), 2);
  EXPECT_EQ(part.size(), 2U);
  EXPECT_EQ(&part[3], &g(3, 0));
  EXPECT_EQ(&column.block({1, 2})(1), &g(1, 0));
}

}  // namespace
