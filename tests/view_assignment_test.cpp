// Assigning views: a named view is rebound, a temporary one cannot be
// assigned (it would change nothing), and assign() copies elements between
// arrays and views of equal extents.
#include <bounded_array>

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::BoundedSpan;
using bounded_array::ColumnMajor;
using bounded_array::Strided;

// The temporaries that a.block(...) = b.block(...), a.slice<0>(4) =
// b.slice<0>(1) and x.section(1, 3) = y.section(2, 4) would assign to.
static_assert(!std::is_assignable_v<BoundedSpan, BoundedSpan> && !std::is_assignable_v<BoundedSpan&&, BoundedSpan>);
static_assert(!std::is_assignable_v<BoundedMdSpan<2>, BoundedMdSpan<2>>);
static_assert(!std::is_assignable_v<BoundedMdSpan<1, Strided>, BoundedMdSpan<1, Strided>>);
static_assert(!std::is_assignable_v<BasicBoundedSpan<const int>, BasicBoundedSpan<const int>>);
// A named view is still rebound, and still trivially copyable.
static_assert(std::is_assignable_v<BoundedSpan&, BoundedSpan> &&
              std::is_assignable_v<BoundedMdSpan<2>&, BoundedMdSpan<2>>);
static_assert(std::is_trivially_copyable_v<BoundedSpan> && std::is_trivially_copyable_v<BoundedMdSpan<3, Strided>>);

// Element (i, j) of a 4 x 4 grid over [0, 4) x [0, 4) is 10 * i + j.
template <class Layout = bounded_array::RowMajor>
bounded_array::BasicBoundedArray<int, 2, Layout> numbered() {
  bounded_array::BasicBoundedArray<int, 2, Layout> a({0, 4}, {0, 4});
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a(i, j) = 10 * i + j;
    }
  }
  return a;
}

TEST(Assign, CopiesASectionToAnotherOfTheSameExtent) {
  BoundedArray x(0, {0, 1, 2, 3, 4});
  const BoundedArray y(0, {50, 51, 52, 53, 54});
  x.section(1, 3).assign(y.section(2, 4));
  EXPECT_EQ(x, BoundedArray(0, {0, 52, 53, 3, 4}));
}

TEST(Assign, CopiesBlocksAndSlicesPositionByPositionWhateverTheOrder) {
  BoundedMdArray<2> a({0, 4}, {0, 4});
  const auto b = numbered<ColumnMajor>();
  a.block({0, 2}, {1, 3}).assign(b.block({2, 4}, {0, 2}));
  EXPECT_EQ(a(0, 1), 20);
  EXPECT_EQ(a(0, 2), 21);
  EXPECT_EQ(a(1, 1), 30);
  EXPECT_EQ(a(1, 2), 31);
  EXPECT_EQ(a(0, 0), 0) << "outside the block";

  a.slice<0>(3).assign(b.slice<1>(2));  // row 3 of a from column 2 of b
  for (const int j : a.indexes(1)) {
    EXPECT_EQ(a(3, j), b(j, 2));
  }
}

TEST(Assign, AnArrayTakesAViewOfTheSameExtents) {
  BoundedMdArray<2> a({-1, 1}, {-1, 1});
  const auto b = numbered();
  a.assign(b.block({1, 3}, {2, 4}));
  EXPECT_EQ(a(-1, -1), 12);
  EXPECT_EQ(a(0, 0), 23);
}

// Overlapping parts of one array are copied as if through a temporary, in
// either direction.
TEST(Assign, OverlappingPartsAreCopiedAsIfThroughATemporary) {
  BoundedArray left(0, {0, 1, 2, 3, 4});
  left.section(0, 4).assign(left.section(1, 5));
  EXPECT_EQ(left, BoundedArray(0, {1, 2, 3, 4, 4}));
  BoundedArray right(0, {0, 1, 2, 3, 4});
  right.section(1, 5).assign(right.section(0, 4));
  EXPECT_EQ(right, BoundedArray(0, {0, 0, 1, 2, 3}));

  auto grid = numbered();
  grid.block({1, 4}, {1, 4}).assign(grid.block({0, 3}, {0, 3}));
  const auto before = numbered();
  for (const int i : grid.indexes(0)) {
    for (const int j : grid.indexes(1)) {
      EXPECT_EQ(grid(i, j), i > 0 && j > 0 ? before(i - 1, j - 1) : before(i, j)) << i << ", " << j;
    }
  }
}

// In a constant expression too, where addresses cannot be compared.
constexpr bool shiftsRightInAConstantExpression() {
  BoundedArray right(0, {0, 1, 2, 3, 4});
  right.section(1, 5).assign(right.section(0, 4));
  return right == BoundedArray(0, {0, 0, 1, 2, 3});
}
static_assert(shiftsRightInAConstantExpression());

TEST(Assign, OtherExtentsAreRefusedAndNothingIsCopied) {
  BoundedMdArray<2> a({0, 2}, {0, 3}, 7);
  const auto b = numbered();
  EXPECT_THROW(a.assign(b.block({0, 3}, {0, 2})), std::invalid_argument);
  EXPECT_THROW(a.block({0, 2}, {0, 2}).assign(b.block({0, 2}, {0, 3})), std::invalid_argument);
  EXPECT_EQ(a, (BoundedMdArray<2>({0, 2}, {0, 3}, 7)));
  BoundedArray x(5);
  EXPECT_THROW(x.section(0, 2).assign(BoundedArray(3)), std::invalid_argument);
}

TEST(Assign, EmptyPartsCopyNothing) {
  BoundedArray x(0, {1, 2});
  x.section(1, 1).assign(BoundedArray(4, 4));
  EXPECT_EQ(x, BoundedArray(0, {1, 2}));
}

}  // namespace
