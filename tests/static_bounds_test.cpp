// Ranges fixed in the type: inline storage, use in constant expressions,
// views that keep what is static, constant indexes, and the conversions to
// the run-time form.
#include <bounded_array>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>
#include <version>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedArrayOf;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedSpanOf;
using bounded_array::Bounds;
using bounded_array::ColumnMajor;
using bounded_array::DynamicRange;
using bounded_array::StaticRange;

// A lookup table over [-2, 6) and a 3 x 3 kernel, fully static; a grid
// whose rows are chosen at run time and whose columns are [-1, 9).
using Table = BoundedArrayOf<int, StaticRange<-2, 6>>;
using Kernel = BoundedArrayOf<double, Bounds<StaticRange<-1, 2>, StaticRange<-1, 2>>>;
using Grid = BoundedArrayOf<double, Bounds<DynamicRange, StaticRange<-1, 9>>>;

struct Point {
  int x;
  int y;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};
using Points = BoundedArrayOf<Point, Bounds<StaticRange<1, 3>, StaticRange<-1, 1>, StaticRange<0, 2>>, ColumnMajor>;

// Held inline: the size of the elements, trivially copyable, no heap.
static_assert(sizeof(Table) == 8 * sizeof(int) && std::is_trivially_copyable_v<Table>);
static_assert(sizeof(Kernel) == 9 * sizeof(double) && std::is_trivially_copyable_v<Kernel>);
static_assert(sizeof(Points) == 8 * sizeof(Point) && std::is_trivially_copyable_v<Points>);
static_assert(std::is_trivially_destructible_v<Kernel> && std::is_nothrow_move_constructible_v<Kernel>);
static_assert(!std::is_trivially_copyable_v<BoundedArrayOf<std::string, StaticRange<0, 2>>>);
// A mixed array still owns its elements on the heap.
static_assert(!std::is_trivially_copyable_v<Grid>);
// Every range dynamic names the run-time array itself.
static_assert(std::is_same_v<BoundedArrayOf<int, DynamicRange>, BoundedArray>);
static_assert(std::is_same_v<BoundedArrayOf<int, Bounds<DynamicRange, DynamicRange>>, BoundedMdArray<2>>);

// A view is made from elements: with a static range there is no empty one.
static_assert(!std::is_default_constructible_v<BoundedSpanOf<int, StaticRange<0, 2>>> &&
              !std::is_default_constructible_v<BoundedSpanOf<double, Grid::bounds_type>> &&
              std::is_default_constructible_v<BasicBoundedSpan<int, 2>>);

// Usable in constant expressions and in static constexpr tables.
constexpr Table kSquares{4, 1, 0, 1, 4, 9, 16, 25};
static_assert(kSquares[-2] == 4 && kSquares[5] == 25 && kSquares.lower() == -2 && kSquares.upper() == 6);
static_assert(kSquares.element<3>() == 9);
constexpr Kernel kBox(1.0 / 9);
static_assert(kBox(-1, 1) == 1.0 / 9 && kBox.size() == 9 && kBox.stride(0) == 3);
constexpr Points kPoints = [] {
  Points p;
  p(2, 0, 1) = Point{7, 8};
  return p;
}();
static_assert(kPoints(2, 0, 1) == Point{7, 8} && kPoints(1, -1, 0) == Point{0, 0} && kPoints.stride(2) == 4);
struct Filter {
  static constexpr Kernel weights{1, 2, 1, 2, 4, 2, 1, 2, 1};
  Table lookup;  // a member with no indirection
};
static_assert(Filter::weights(0, 0) == 4 && sizeof(Filter) == sizeof(Table));
constexpr int sumOfSlice() {
  int sum = 0;
  for (const int i : kSquares.indexes()) {
    sum += kSquares[i];
  }
  return sum;
}
static_assert(sumOfSlice() == 60);

// A constant index of a static dimension is checked when compiled.
template <class A, int... I>
concept ReadsAt = requires(const A& a) { a.template element<I...>(); };
static_assert(ReadsAt<Table, -2> && ReadsAt<Table, 5> && !ReadsAt<Table, 6> && !ReadsAt<Table, -3>);
static_assert(!ReadsAt<Table, 0, 0> && ReadsAt<Kernel, 1, -1> && !ReadsAt<Kernel, 2, 0> && !ReadsAt<Kernel, 0, -2>);
// A dynamic dimension's constant is checked at run time.
static_assert(ReadsAt<Grid, 1000, 8> && !ReadsAt<Grid, 0, 9>);

TEST(StaticStorage, CopiesAndSwapsAreElementByElement) {
  Table a{1, 2, 3, 4, 5, 6, 7, 8};
  Table b = a;
  b[0] = 30;
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(b[0], 30);
  swap(a, b);
  EXPECT_EQ(a[0], 30);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(a.data(), &a[-2]);
  EXPECT_EQ(static_cast<const void*>(a.data()), static_cast<const void*>(&a));
}

TEST(StaticStorage, AWrongNumberOfValuesIsRefused) {
  EXPECT_THROW((Table{1, 2, 3}), std::invalid_argument);
  EXPECT_THROW((Table(std::vector<int>(9))), std::invalid_argument);
  EXPECT_EQ(Table(std::vector<int>(8, 5))[5], 5);
}

TEST(StaticStorage, TheBadConstantIndexOfADynamicDimensionIsReported) {
  Grid grid({0, 2});
  grid.element<1, 8>() = 2.5;
  EXPECT_EQ(grid(1, 8), 2.5);
  EXPECT_EXIT(((void)grid.element<2, 0>()), testing::ExitedWithCode(1),
              "BoundedArray index \\(2, 0\\) is outside its range \\[0, 2\\) x \\[-1, 9\\) in dimension 1");
}

TEST(StaticViews, SlicesAndShiftsKeepWhatIsStatic) {
  Grid grid({0, 4});
  for (const int i : grid.indexes(0)) {
    for (const int j : grid.indexes(1)) {
      grid(i, j) = (10 * i) + j;
    }
  }
  const auto row = grid.slice<0>(2);
  static_assert(std::is_same_v<decltype(row)::bounds_type, Bounds<StaticRange<-1, 9>>>);
  EXPECT_EQ(row[8], 28);
  const auto column = grid.slice<1>(3);
  static_assert(std::is_same_v<decltype(column)::bounds_type, bounded_array::DynamicBounds>);
  EXPECT_EQ(column[3], 33);

  // Each element of a 3 x 3 kernel-shaped view at a distance from (2, 4).
  const Kernel kernel;
  const auto around = grid.shifted(kernel, 2, 4);
  static_assert(std::is_same_v<decltype(around)::bounds_type, Kernel::bounds_type>);
  EXPECT_EQ(around(-1, -1), 13);
  EXPECT_EQ(around(1, 1), 35);

  // A block is made of run-time ranges: it is dynamic.
  const auto block = grid.block({1, 3}, {-1, 2});
  static_assert(std::is_same_v<decltype(block)::bounds_type, bounded_array::DynamicBounds>);
  EXPECT_EQ(block(2, 1), 21);
  EXPECT_EXIT((void)grid.shifted(kernel, 0, 4), testing::ExitedWithCode(1), "BoundedArray");
}

TEST(StaticViews, ConvertToTheRunTimeFormAndCompareAndPrintAsIt) {
  Kernel kernel{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const BoundedSpanOf<const double, Kernel::bounds_type> same = kernel;
  const BasicBoundedSpan<const double, 2> dynamic = kernel;
  const BasicBoundedSpan<const double, 2, bounded_array::Strided> strided = same;
  EXPECT_EQ(&same(1, 1), &kernel(1, 1));
  EXPECT_EQ(&dynamic(1, 1), &kernel(1, 1));
  EXPECT_EQ(strided(0, -1), 4);
  EXPECT_TRUE(kernel == dynamic);
  const BasicBoundedArray<double, 2> copy(kernel);
  EXPECT_TRUE(copy == kernel);
  EXPECT_FALSE(copy.reindexed(0, 0) == kernel);

  std::ostringstream printed;
  std::ostringstream printedDynamic;
  printed << kernel;
  printedDynamic << copy;
  EXPECT_EQ(printed.str(), printedDynamic.str());
  EXPECT_EQ(printed.str(), "[-1, 2) x [-1, 2): {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}");
}

#if defined(__cpp_lib_mdspan)
TEST(StaticViews, MdspanHasStaticExtentsWhereTheRangesAreStatic) {
  Grid grid({0, 4});
  const auto standard = grid.to_mdspan();
  static_assert(decltype(standard)::rank_dynamic() == 1 && decltype(standard)::static_extent(1) == 10);
  EXPECT_EQ(standard.extent(0), 4U);
  const Kernel kernel(2.0);
  const auto fixed = kernel.to_mdspan();
  static_assert(decltype(fixed)::rank_dynamic() == 0 && decltype(fixed)::static_extent(0) == 3);
  EXPECT_EQ((&fixed[2, 2]), &kernel(1, 1));
}
#endif

}  // namespace
