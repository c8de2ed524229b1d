// Views of rank 2 and 3 that keep their indexes: blocks, slices, shifted
// and reindexed views, views of plain memory, and the order they iterate in.
#include <bounded_array>

#include <gtest/gtest.h>

#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedMdSpan;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexError;
using bounded_array::IndexRange;
using bounded_array::RowMajor;
using bounded_array::Strided;

// The const sits in the element type, not on the view object, so a ConstView and a BoundedMdSpan
// of the same layout differ in nothing but what may be written through them.
template <std::size_t Rank, class Layout = RowMajor>
using ConstView = BasicBoundedMdSpan<const int, Rank, Layout>;

// Copying a view copies no elements, so the tests below pass views by value and keep ones made
// from temporaries.
static_assert(std::is_trivially_copyable_v<BoundedMdSpan<2>> && std::is_trivially_copyable_v<ConstView<3, Strided>>);
// A forward range may be walked more than once, which walked() and the range algorithms rely on.
// It holds for Strided too, where steps are not of one element.
static_assert(std::ranges::forward_range<BoundedMdSpan<2>> && std::ranges::forward_range<ConstView<2, Strided>>);
// A borrowed range lets iterators outlive the view object they came from, since they refer to the
// array's storage. The storage must still outlive both.
static_assert(std::ranges::view<BoundedMdSpan<3>> && std::ranges::borrowed_range<BoundedMdSpan<3>>);
// Iteration yields real references rather than proxies, so taking an address or writing through a
// loop variable reaches the element itself.
static_assert(std::same_as<std::ranges::range_reference_t<ConstView<2>>, const int&>);

// Which views convert to which: const only ever gets added, the layout is
// kept, and only a contiguous view of rank 1 is a BasicBoundedSpan.
static_assert(std::is_convertible_v<BoundedMdArray<2>&, BoundedMdSpan<2>> &&
              std::is_convertible_v<BoundedMdArray<2>&, ConstView<2>>);
// A const array gives a view of const elements and no other, so a view can't be used to get round
// the array's constness.
static_assert(std::is_convertible_v<const BoundedMdArray<2>&, ConstView<2>> &&
              !std::is_convertible_v<const BoundedMdArray<2>&, BoundedMdSpan<2>>);
static_assert(std::is_convertible_v<BoundedMdSpan<2>, ConstView<2>> &&
              !std::is_convertible_v<ConstView<2>, BoundedMdSpan<2>>);
// Row-major and column-major views of the same memory place (i, j) at different offsets, so one
// may not turn silently into the other.
static_assert(!std::is_convertible_v<BoundedMdSpan<2, ColumnMajor>, BoundedMdSpan<2>>);
// Strided accepts either storage order because it can describe any step per dimension. The way
// back is refused, since a Strided type says nothing at compile time about its steps.
static_assert(std::is_convertible_v<BoundedMdSpan<2, ColumnMajor>, BoundedMdSpan<2, Strided>> &&
              std::is_convertible_v<BoundedMdSpan<2>, ConstView<2, Strided>> &&
              std::is_convertible_v<BoundedMdArray<2, ColumnMajor>&, BoundedMdSpan<2, Strided>> &&
              std::is_convertible_v<const BoundedMdArray<2>&, ConstView<2, Strided>> &&
              !std::is_convertible_v<BoundedMdSpan<2, Strided>, BoundedMdSpan<2>>);
static_assert(!std::is_convertible_v<BoundedMdArray<2, ColumnMajor>&, BoundedMdSpan<2>>);
// With a single dimension both storage orders mean adjacent elements, so either converts to the
// one-dimensional view, with const added if wanted.
static_assert(std::is_convertible_v<BoundedMdSpan<1>, BasicBoundedSpan<int>> &&
              std::is_convertible_v<BoundedMdSpan<1, ColumnMajor>, BasicBoundedSpan<int>> &&
              std::is_convertible_v<BoundedMdSpan<1>, BasicBoundedSpan<const int>> &&
              std::is_convertible_v<ConstView<1>, BasicBoundedSpan<const int>> &&
              !std::is_convertible_v<ConstView<1>, BasicBoundedSpan<int>>);
static_assert(!std::is_convertible_v<BoundedMdSpan<1, Strided>, BasicBoundedSpan<int>>, "a column is not contiguous");
template <class View>
concept Fills = requires(const View view) { view.fill(0); };
// The concept calls fill() on a const view, so it also shows that constness of the view object
// does not stop writes to mutable elements.
static_assert(Fills<BoundedMdSpan<2>> && !Fills<ConstView<2>>, "only a view of mutable elements fills them");

// The layout of each slice.
using Grid = BoundedMdArray<2>;
// Fixing the first index of a row-major array leaves one row, whose elements are adjacent, so the
// slice keeps the contiguous layout.
static_assert(std::same_as<decltype(std::declval<Grid&>().slice<0>(0)), BoundedMdSpan<1, RowMajor>>);
// Fixing the last index leaves elements a whole row apart, which RowMajor of rank 1 can't express,
// hence Strided.
static_assert(std::same_as<decltype(std::declval<Grid&>().slice<1>(0)), BoundedMdSpan<1, Strided>>);
static_assert(std::same_as<decltype(std::declval<const Grid&>().slice<1>(0)), ConstView<1, Strided>>);
static_assert(
    std::same_as<decltype(std::declval<BoundedMdArray<2, ColumnMajor>&>().slice<0>(0)), BoundedMdSpan<1, Strided>>);
static_assert(
    std::same_as<decltype(std::declval<BoundedMdArray<2, ColumnMajor>&>().slice<1>(0)), BoundedMdSpan<1, ColumnMajor>>);
// Fixing the middle index still leaves the last dimension with adjacent elements. RowMajor
// therefore remains possible, with a wider step between rows than the slice's own row length.
static_assert(std::same_as<decltype(std::declval<BoundedMdArray<3>&>().slice<1>(0)), BoundedMdSpan<2, RowMajor>>);
static_assert(std::same_as<decltype(std::declval<BoundedMdArray<3>&>().slice<2>(0)), BoundedMdSpan<2, Strided>>);
// A slice of a Strided view stays Strided whichever index is fixed, because the steps are known at
// run time and not from the type.
static_assert(
    std::same_as<decltype(std::declval<BoundedMdSpan<2, Strided>&>().slice<0>(0)), BoundedMdSpan<1, Strided>>);

// A 2-D array over [-1, 2) x [-2, 2): element (i, j) is 10 * i + j.
template <class Layout = RowMajor>
BasicBoundedMdArray<int, 2, Layout> grid() {
  // With three rows and four columns the strides are 4 and 1 in row-major order, and 1 and 3 in
  // column-major order. The expected strides and walks below follow from these.
  BasicBoundedMdArray<int, 2, Layout> a({-1, 2}, {-2, 2});
  // indexes(d) runs over the dimension's own indexes, here from -1 and from -2. The values go from
  // -12 at (-1, -2) to 11 at (1, 1) with no duplicates, so an expected value identifies one
  // element.
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a(i, j) = (10 * i) + j;
    }
  }
  return a;
}

// A 3-D array over [-1, 1) x [-2, 1) x [3, 5): element (i, j, k) is
// 100 * i + 10 * j + k.
template <class Layout = RowMajor>
BasicBoundedMdArray<int, 3, Layout> cube() {
  // The extents are 2, 3 and 2, which gives strides 6, 2 and 1 in row-major order and 1, 2 and 6
  // in column-major order. The first element, at (-1, -2, 3), is -100 - 20 + 3 = -117.
  BasicBoundedMdArray<int, 3, Layout> a({-1, 1}, {-2, 1}, {3, 5});
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      for (const int k : a.indexes(2)) {
        a(i, j, k) = (100 * i) + (10 * j) + k;
      }
    }
  }
  return a;
}

// Copies the elements in iteration order, so comparing the result checks the order as well as the
// values. The copy is independent of later writes to the array.
template <class View>
std::vector<int> walked(const View& view) {
  // The vector's range constructor takes two iterators of one type, so a view's begin() and end()
  // must agree in type.
  return std::vector<int>(view.begin(), view.end());
}

// The whole of standard error: one line from `line` of this file.
std::string reportFrom(int line, const std::string& text) {
  // The line has to be handed in, because __LINE__ written here would give this line and not that
  // of the call. The text is given with its brackets plain, while patterns passed straight to
  // EXPECT_EXIT escape them.
  return wholeReport(std::string(__FILE__) + ":" + std::to_string(line) + ": " + text);
}

// The fixture holds no state. It exists to carry the layout as TypeParam, and the tests build
// their own arrays, so writes in one can't affect another.
template <class Layout>
class Blocks : public testing::Test {};
using Layouts = testing::Types<RowMajor, ColumnMajor>;
TYPED_TEST_SUITE(Blocks, Layouts);

// Addresses are compared rather than values, which proves that the block refers to the array's own
// elements and is not a copy of them.
TYPED_TEST(Blocks, KeepTheirIndexesAndViewTheElements) {
  auto a = grid<TypeParam>();
  const auto block = a.block({0, 2}, {-1, 1});
  static_assert(std::same_as<decltype(block), const BasicBoundedMdSpan<int, 2, TypeParam>>);
  EXPECT_EQ(block.range(0), (IndexRange{0, 2}));
  EXPECT_EQ(block.range(1), (IndexRange{-1, 1}));
  EXPECT_EQ(block.size(), 4U);
  for (const int i : block.indexes(0)) {
    for (const int j : block.indexes(1)) {
      EXPECT_EQ(&block(i, j), &a(i, j));
      EXPECT_EQ(&block.at(i, j), &a(i, j));
      EXPECT_EQ(&block.element(i, j), &a(i, j));
    }
  }
  // A block keeps its parent's strides although it is narrower. In row-major order stride(0) stays
  // 4 with two columns in the block, because stepping to the next row must still pass the columns
  // left out.
  EXPECT_EQ(block.stride(0), a.stride(0));
  EXPECT_EQ(block.stride(1), a.stride(1));
  // data() points at the element at the block's lower corner, not at the start of the array.
  EXPECT_EQ(block.data(), &a(0, -1));
  // The block is declared const, yet the write is allowed, since its elements are mutable ints.
  block(1, 0) = 99;
  // The inner block is given in the same indexes as the array, not counted from the outer block's
  // corner. It covers the single element (1, -1).
  block.block({1, 2}, {-1, 0}).fill(77);
  EXPECT_EQ(a(1, 0), 99);
  EXPECT_EQ(a(1, -1), 77);
  EXPECT_FALSE(block.contains(-1, 0));
  EXPECT_FALSE(block.contains(0, 1));
  // The unsigned value is 4294967295 and must be compared as that. Converted to int first it would
  // be -1, which is inside [-1, 1), and the answer would wrongly be true.
  EXPECT_FALSE(block.contains(1L, static_cast<unsigned>(-1)));

  const auto whole = std::as_const(a).block({-1, 2}, {-2, 2});
  EXPECT_TRUE(whole == a);
  EXPECT_EQ(whole.data(), a.data());
}

TEST(Blocks, OfA3DArrayKeepTheirIndexes) {
  auto a = cube();
  // The block has two elements, at j = -1 and j = 0 with k = 4, so the values are -10 + 4 = -6 and
  // 4. They are two apart in memory, and the walk must skip what lies between.
  const BoundedMdSpan<3> part = a.block({0, 1}, {-1, 1}, {4, 5});
  EXPECT_EQ(part.size(), 2U);
  EXPECT_EQ(part(0, -1, 4), -6);
  EXPECT_EQ(part(0, 0, 4), 4);
  EXPECT_EQ(&part(0, 0, 4), &a(0, 0, 4));
  EXPECT_EQ(walked(part), (std::vector<int>{-6, 4}));
}

// An empty range may lie anywhere; the block is then empty, keeps the
// ranges it was given, and reports any access.
TEST(Blocks, AnEmptyRangeMayLieAnywhere) {
  auto a = grid();
  const BoundedMdSpan<2> far = a.block({100, 100}, {-2, 2});
  EXPECT_TRUE(far.empty());
  EXPECT_EQ(far.range(0), (IndexRange{100, 100}));
  EXPECT_EQ(far.range(1), (IndexRange{-2, 2}));
  // The second range has its upper bound below its lower one. It counts as empty and is kept as
  // [50, 50), the lower bound deciding where it lies.
  const BoundedMdSpan<2> reversed = a.block({0, 2}, {50, 10});
  EXPECT_TRUE(reversed.empty());
  EXPECT_EQ(reversed.range(1), (IndexRange{50, 50}));
  EXPECT_EQ(walked(reversed), std::vector<int>{});
  const BoundedMdSpan<2> atEnd = a.block({2, 2}, {INT_MIN, INT_MIN});
  EXPECT_TRUE(atEnd.empty());
  EXPECT_EQ(atEnd.range(1), (IndexRange{INT_MIN, INT_MIN}));
  // The column index 0 is valid, so the row is what fails: 100 is not in [100, 100). The pattern
  // is tied to the end of standard error and leaves the file and line unchecked.
  EXPECT_EXIT((void)far(100, 0), testing::ExitedWithCode(1),
              "BoundedArray index \\(100, 0\\) is outside its range \\[100, 100\\) x \\[-2, 2\\) in dimension 1\n$");
  EXPECT_EXIT((void)reversed(0, 50), testing::ExitedWithCode(1),
              "BoundedArray index \\(0, 50\\) is outside its range \\[0, 2\\) x \\[50, 50\\) in dimension 2\n$");
}

// A range that is not inside its dimension's is reported as a bad section
// in that dimension, with the line that asked for the block.
TEST(Blocks, ARangeOutsideItsDimensionIsReportedWithTheDimension) {
  auto a = grid();
  const auto& constant = a;
  const BoundedMdSpan<2> view = a;
  auto c = cube();
  // The line is stored with the call because the call runs later, in the loop below. In the list,
  // __LINE__ must stay on the same source line as its lambda's call, or the expected location no
  // longer matches.
  struct Call {
    std::function<void()> call;
    int line;
    std::string text;
  };
  // In the last case the cube itself reaches 5 in its third dimension, but the second block is
  // checked against the first one's narrowed range [3, 4), so [4, 5) is out.
  const std::vector<Call> calls{
      {[&] { (void)a.block({-2, 1}, {0, 1}); }, __LINE__,
       "section [-2, 1) is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.block({0, 3}, {0, 1}); }, __LINE__, "section [0, 3) is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.block({0, 1}, {0, 3}); }, __LINE__, "section [0, 3) is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)constant.block({0, 1}, {-3, -2}); }, __LINE__,
       "section [-3, -2) is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)view.block({0, 1}, {5, 6}); }, __LINE__,
       "section [5, 6) is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)c.block({-1, 2}, {-2, 1}, {3, 5}); }, __LINE__,
       "section [-1, 2) is outside its range [-1, 1) in dimension 1"},
      {[&] { (void)c.block({-1, 1}, {-3, 0}, {3, 5}); }, __LINE__,
       "section [-3, 0) is outside its range [-2, 1) in dimension 2"},
      {[&] { (void)c.block({-1, 1}, {-2, 1}, {3, 6}); }, __LINE__,
       "section [3, 6) is outside its range [3, 5) in dimension 3"},
      {[&] { (void)c.block({-1, 1}, {-2, 1}, {3, 4}).block({0, 1}, {0, 1}, {4, 5}); }, __LINE__,
       "section [4, 5) is outside its range [3, 4) in dimension 3"},
  };
  // EXPECT_EXIT runs the call in a child process, so a report that ends that process leaves the
  // loop free to go on to the next case.
  for (const Call& call : calls) {
    EXPECT_EXIT(call.call(), testing::ExitedWithCode(1), reportFrom(call.line, "BoundedArray " + call.text));
  }
}

// The views of an array with an empty range keep its null data(), wherever
// they start: slices at indexes above the lower bound of a dimension that is
// not empty, blocks, shifted views, in both storage orders and as Strided.
template <class Layout>
class OfAnEmptyArray : public testing::Test {};
TYPED_TEST_SUITE(OfAnEmptyArray, Layouts);

// A view normally starts at an offset from data(), and adding a nonzero offset to a null pointer
// is undefined behaviour. In slice<0>(4) of rows that start at -5, for example, the index is 9
// above the lower bound, yet the pointer must stay null.
TYPED_TEST(OfAnEmptyArray, ViewsKeepANullData) {
  const BasicBoundedMdArray<int, 2, TypeParam> noColumns({-5, 5}, {3, 3});
  // This array is not const, so that slices of mutable elements are covered as well as those of
  // const ones.
  BasicBoundedMdArray<int, 2, TypeParam> noRows({7, 7}, {-4, 6});
  const BasicBoundedMdArray<int, 3, TypeParam> noPlanes({-3, 4}, {2, 2}, {10, 20});
  const ConstView<2, Strided> strided = noColumns;
  const BasicBoundedMdSpan<int, 2, TypeParam> noMemory(std::span<int>(), {-5, 5}, {0, 0});
  // These are ASSERTs because the cases below prove nothing unless the arrays themselves start
  // from a null data().
  ASSERT_EQ(noColumns.data(), nullptr);
  ASSERT_EQ(noRows.data(), nullptr);
  ASSERT_EQ(noPlanes.data(), nullptr);
  // Holds the pointer and size alone, so the views may be temporaries that are gone by the time
  // the cases are checked.
  struct Case {
    std::string view;
    const int* data = nullptr;
    std::size_t size = 0;
  };
  const auto of = [](std::string name, const auto& view) { return Case{std::move(name), view.data(), view.size()}; };
  // The word template is needed in these calls because the arrays' types depend on TypeParam.
  // Without it the < after slice would be parsed as less-than.
  const std::vector<Case> cases{
      of("slice<0>(4), rank 2", noColumns.template slice<0>(4)),
      of("slice<1>(5), rank 2, mutable", noRows.template slice<1>(5)),
      of("slice<0>(3), rank 3", noPlanes.template slice<0>(3)),
      of("slice<2>(19), rank 3", noPlanes.template slice<2>(19)),
      of("slice<0>(3) of slice<2>(19)", noPlanes.template slice<2>(19).template slice<0>(3)),
      of("slice<0>(4) of a Strided view", strided.template slice<0>(4)),
      of("slice<0>(4) of a view of no memory", noMemory.template slice<0>(4)),
      of("block [2, 5) x [3, 3)", noColumns.block({2, 5}, {3, 3})),
      of("block [1, 4) x a reversed range", noColumns.block({1, 4}, {100, 50})),
      of("block [0, 3) x [2, 2) x [15, 20)", noPlanes.block({0, 3}, {2, 2}, {15, 20})),
      of("shifted by (5, 0)", noColumns.shifted(noColumns.block({-5, 0}, {3, 3}), 5, 0)),
      of("shifted by (2, 0, 4)", noPlanes.shifted(noPlanes.block({-3, 1}, {2, 2}, {10, 15}), 2, 0, 4)),
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.data, nullptr) << c.view;
    EXPECT_EQ(c.size, 0U) << c.view;
  }
}

TEST(Slices, ARowIsContiguousAndAColumnStrided) {
  auto a = grid();
  // Row 1 holds 10 + j for j from -2 to 1, that is 8 to 11. The slice drops the fixed dimension,
  // and the remaining one becomes dimension 0 with its range unchanged.
  const BoundedMdSpan<1> row = a.slice<0>(1);
  EXPECT_EQ(row.range(0), (IndexRange{-2, 2}));
  EXPECT_EQ(row.data(), &a(1, -2));
  EXPECT_EQ(row.stride(0), 1);
  EXPECT_EQ(walked(row), (std::vector<int>{8, 9, 10, 11}));
  const BasicBoundedSpan<int> asSpan = row;
  EXPECT_EQ(asSpan.lower(), -2);
  EXPECT_EQ(asSpan.upper(), 2);
  EXPECT_EQ(&asSpan[1], &a(1, 1));

  // The column steps by 4, the length of a row, and reads 10 * i - 1 for i from -1 to 1: -11, -1
  // and 9.
  const BoundedMdSpan<1, Strided> column = a.slice<1>(-1);
  EXPECT_EQ(column.range(0), (IndexRange{-1, 2}));
  EXPECT_EQ(column.stride(0), 4);
  EXPECT_EQ(walked(column), (std::vector<int>{-11, -1, 9}));
  for (const int i : column.indexes(0)) {
    EXPECT_EQ(&column(i), &a(i, -1));
  }
  column.fill(5);
  EXPECT_EQ(walked(a.slice<1>(-1)), (std::vector<int>{5, 5, 5}));
  // In memory a(0, -2) lies between a(-1, -1) and a(0, -1), both of which were filled, so a fill
  // that ignored the stride and ran through the gap would change it.
  EXPECT_EQ(a(0, -2), -2) << "fill stays in its column";

  // Column-major: a column is contiguous, a row strided.
  auto f = grid<ColumnMajor>();
  EXPECT_EQ(f.slice<1>(0).data(), &f(-1, 0));
  EXPECT_EQ(walked(f.slice<1>(0)), (std::vector<int>{-10, 0, 10}));
  // In column-major order a row steps by the number of rows, 3, to get from one column to the
  // next.
  EXPECT_EQ(f.slice<0>(0).stride(0), 3);
  EXPECT_EQ(walked(f.slice<0>(0)), (std::vector<int>{-2, -1, 0, 1}));
  const BasicBoundedSpan<const int> fColumn = std::as_const(f).slice<1>(1);
  EXPECT_EQ(fColumn.lower(), -1);
  EXPECT_EQ(&fColumn[1], &f(1, 1));
}

TEST(Slices, OfA3DArrayKeepTheOtherIndexes) {
  auto a = cube();
  // Dimensions are renumbered once j is fixed: range(0) is still that of i, and range(1) is now
  // that of k. The walk gives 100 * i - 10 + k with k fastest.
  const BoundedMdSpan<2> plane = a.slice<1>(-1);
  EXPECT_EQ(plane.range(0), (IndexRange{-1, 1}));
  EXPECT_EQ(plane.range(1), (IndexRange{3, 5}));
  EXPECT_EQ(&plane(0, 4), &a(0, -1, 4));
  EXPECT_EQ(walked(plane), (std::vector<int>{-107, -106, -7, -6}));
  const BoundedMdSpan<2, Strided> across = a.slice<2>(4);
  // With k fixed, the steps are those of i and j in the cube: 6, which is 3 * 2, and 2.
  EXPECT_EQ(across.stride(0), 6);
  EXPECT_EQ(across.stride(1), 2);
  EXPECT_EQ(&across(-1, 0), &a(-1, 0, 4));
  EXPECT_EQ(walked(across), (std::vector<int>{-116, -106, -96, -16, -6, 4}));
  // A slice of a slice: one element's line through the cube.
  EXPECT_EQ(walked(a.slice<0>(0).slice<1>(3)), (std::vector<int>{-17, -7, 3}));
  // The view across has i and j left, so its slice<1> fixes j = -2, giving 100 * i - 20 + 4 for i
  // = -1 and 0.
  EXPECT_EQ(walked(across.slice<1>(-2)), (std::vector<int>{-116, -16}));
}

// A bad index for a slice names that one index, its range and its
// dimension, with the line that asked for the slice.
TEST(Slices, ABadIndexIsReportedWithItsDimension) {
  auto a = grid();
  auto c = cube();
  const ConstView<3> constant = c;
  struct Call {
    std::function<void()> call;
    int line;
    std::string text;
  };
  // The index -1U is reported as 4294967295. Taken as an int it would be -1, a valid column. In
  // the last case the failing index belongs to the cube's third dimension, but is reported as
  // dimension 2 of the rank-2 slice.
  const std::vector<Call> calls{
      {[&] { (void)a.slice<0>(2); }, __LINE__, "index 2 is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.slice<1>(-3); }, __LINE__, "index -3 is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)a.slice<1>(-1U); }, __LINE__, "index 4294967295 is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)constant.slice<0>(1); }, __LINE__, "index 1 is outside its range [-1, 1) in dimension 1"},
      {[&] { (void)constant.slice<1>(1); }, __LINE__, "index 1 is outside its range [-2, 1) in dimension 2"},
      {[&] { (void)constant.slice<2>(2); }, __LINE__, "index 2 is outside its range [3, 5) in dimension 3"},
      {[&] { (void)constant.slice<0>(0).slice<1>(5); }, __LINE__, "index 5 is outside its range [3, 5) in dimension 2"},
  };
  for (const Call& call : calls) {
    EXPECT_EXIT(call.call(), testing::ExitedWithCode(1), reportFrom(call.line, "BoundedArray " + call.text));
  }
}

// shifted(like, offsets...) views like's exact ranges, each element being the
// one at the offset from it: a stencil's neighbour.
TEST(Shifted, ViewsTheRangesOfLikeAtAnOffset) {
  auto a = grid();
  // The block leaves one row before it and one column on either side, but no row after it, so the
  // offsets below fit exactly.
  const auto inner = a.block({0, 2}, {-1, 1});
  // The view answers to inner's indexes while reading elsewhere: up(0, -1) is a(-1, -1). The range
  // that must fit inside the array is the moved one, [-1, 1) for the rows.
  const auto up = a.shifted(inner, -1, 0);
  const auto right = std::as_const(a).shifted(inner, 0, 1);
  const auto corner = BoundedMdSpan<2>(a).shifted(inner, -1, 1L);
  for (std::size_t d = 0; d < 2; ++d) {
    EXPECT_EQ(up.range(d), inner.range(d));
    EXPECT_EQ(right.range(d), inner.range(d));
    EXPECT_EQ(corner.range(d), inner.range(d));
  }
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      EXPECT_EQ(&up(i, j), &a(i - 1, j));
      EXPECT_EQ(&right(i, j), &a(i, j + 1));
      EXPECT_EQ(&corner(i, j), &a(i - 1, j + 1));
    }
  }
  // The like may be of another element type and layout.
  const BoundedMdArray<2, ColumnMajor> shape({-1, 1}, {-2, 0});
  // The ranges [-1, 1) x [-2, 0) moved by (1, 2) are [0, 2) x [0, 2) of the array. The walk 0, 1,
  // 10, 11 is in the array's row order. The like supplies ranges, not its column-major layout.
  const auto low = a.shifted(BasicBoundedMdSpan<const int, 2, ColumnMajor>(shape), 1, 2);
  EXPECT_EQ(low(-1, -2), a(0, 0));
  EXPECT_EQ(walked(low), (std::vector<int>{0, 1, 10, 11}));
  // An empty like may lie anywhere.
  EXPECT_TRUE(a.shifted(a.block({0, 0}, {-2, 2}), 100, 0).empty());
  // A shifted view is checked against like's ranges.
  EXPECT_EXIT((void)up(-1, 0), testing::ExitedWithCode(1),
              "BoundedArray index \\(-1, 0\\) is outside its range \\[0, 2\\) x \\[-1, 1\\) in dimension 1\n$");
}

TEST(Shifted, AShiftOutOfTheRangeIsReportedAsABadSection) {
  auto a = grid();
  const auto inner = a.block({0, 2}, {-1, 1});
  struct Call {
    std::function<void()> call;
    int line;
    std::string text;
  };
  // The reported section is the moved range, not inner's own. For the offset 2^40, inner's columns
  // [-1, 1) become [2^40 - 1, 2^40 + 1), and the sums must be formed without wrapping even at
  // 2^63.
  const std::vector<Call> calls{
      {[&] { (void)a.shifted(inner, -2, 0); }, __LINE__, "section [-2, 0) is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.shifted(inner, 1, 0); }, __LINE__, "section [1, 3) is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.shifted(inner, 0, 2); }, __LINE__, "section [1, 3) is outside its range [-2, 2) in dimension 2"},
      // Out in both dimensions: the first is reported.
      {[&] { (void)a.shifted(inner, -2, 2); }, __LINE__, "section [-2, 0) is outside its range [-1, 2) in dimension 1"},
      {[&] { (void)a.shifted(inner, 0, std::int64_t{1} << 40); }, __LINE__,
       "section [1099511627775, 1099511627777) is outside its range [-2, 2) in dimension 2"},
      // Beyond every int64_t: the part, inside where it is, is moved past the range.
      {[&] { (void)a.shifted(inner, 0, std::uint64_t{1} << 63U); }, __LINE__,
       "section [9223372036854775807, 9223372036854775809) is outside its range [-2, 2) in dimension 2"},
      {[&] { (void)a.shifted(inner, std::numeric_limits<std::int64_t>::min(), 0); }, __LINE__,
       "section [-9223372036854775808, -9223372036854775806) is outside its range [-1, 2) in dimension 1"},
  };
  for (const Call& call : calls) {
    EXPECT_EXIT(call.call(), testing::ExitedWithCode(1), reportFrom(call.line, "BoundedArray " + call.text));
  }
}

// `like` may be any array or view of the same rank: an array serves as well
// as a view of it.
template <class A, class Like>
concept ShiftsOver = requires(A& a, const Like& like) { a.shifted(like, 0, 0); };

// Asked through a concept, an unsupported like shows up as a failed expectation rather than a
// compile error. The extra parentheses keep the commas of the template arguments from splitting
// the macro's argument.
TEST(Shifted, AnArrayServesAsLike) {
  EXPECT_TRUE((ShiftsOver<BoundedMdArray<2>, BoundedMdSpan<2>>));
  EXPECT_TRUE((ShiftsOver<BoundedMdArray<2>, BoundedMdArray<2>>)) << "an array as like";
  EXPECT_TRUE((ShiftsOver<BoundedMdSpan<2>, BoundedMdArray<2, ColumnMajor>>)) << "an array as like";
}

// An offset that is not an int moves a range onto ints when the range lies
// far enough the other way: [INT_MIN, INT_MIN + 3) moved by 2^31 is
// [0, 3), and [INT_MAX - 3, INT_MAX) moved by -2^31 - 1 is [-5, -2), both
// inside the array's [-5, 5), and the views are made.
TEST(Shifted, AnOffsetBeyondIntThatMovesTheRangeInsideMakesTheView) {
  BoundedMdArray<2> a({-5, 5}, {0, 2});
  // Three rows of two columns need six elements. Both views share this memory, which is harmless
  // here because shifted() is used for their ranges and nothing is read through them.
  std::vector<int> memory(6);
  const ConstView<2> low(memory, {INT_MIN, INT_MIN + 3}, {0, 2});
  const ConstView<2> high(memory, {INT_MAX - 3, INT_MAX}, {0, 2});
  // The child process exits with 0 when all addresses match and with 2 when one does not, while a
  // bounds report would exit with 1. The pattern also requires that nothing is printed.
  EXPECT_EXIT(
      {
        const auto fromLow = a.shifted(low, std::int64_t{1} << 31, 0);
        const auto fromLowUnsigned = a.shifted(low, 2147483648U, 0);
        const auto fromHigh = a.shifted(high, -(std::int64_t{1} << 31) - 1, 0);
        bool same = fromLow.range(0) == low.range(0) && fromHigh.range(0) == high.range(0);
        for (const int j : a.indexes(1)) {
          // k counts rows from the start of each range. Row INT_MIN + k must be the array's row k,
          // and row INT_MAX - 3 + k its row k - 5. With k at most 2, none of these sums overflows
          // int.
          for (int k = 0; k < 3; ++k) {
            same = same && &fromLow(INT_MIN + k, j) == &a(k, j) && &fromLowUnsigned(INT_MIN + k, j) == &a(k, j) &&
                   &fromHigh(INT_MAX - 3 + k, j) == &a(k - 5, j);
          }
        }
        std::_Exit(same ? 0 : 2);
      },
      testing::ExitedWithCode(0), "^$");
}

TEST(Reindexed, TheSameElementsFromOtherLowerBounds) {
  auto a = grid();
  // The arguments are new lower bounds, not offsets. The extents 3 and 4 are kept, so the upper
  // bounds become 13 and -96, and (12, -97) is two rows and three columns in: a(1, 1).
  const BoundedMdSpan<2> moved = a.reindexed(10, -100);
  EXPECT_EQ(moved.range(0), (IndexRange{10, 13}));
  EXPECT_EQ(moved.range(1), (IndexRange{-100, -96}));
  EXPECT_EQ(&moved(10, -100), &a(-1, -2));
  EXPECT_EQ(&moved(12, -97), &a(1, 1));
  EXPECT_EQ(walked(moved), walked(a.block({-1, 2}, {-2, 2})));
  const auto zeroBased = std::as_const(a).block({0, 2}, {0, 2}).reindexed(0U, 0L);
  EXPECT_EQ(zeroBased(0, 0), 0);
  EXPECT_EQ(zeroBased(1, 1), 11);
  // The second dimension has 4 columns, so the upper bound would be 2147483645 + 4 = 2147483649.
  // This is thrown as an exception, unlike a block outside its array, which ends the process.
  try {
    (void)a.reindexed(0, INT_MAX - 2);
    ADD_FAILURE() << "made a view past INT_MAX";
  } catch (const std::length_error& error) {
    EXPECT_STREQ(error.what(), "BoundedArray upper bound 2147483649 does not fit in int");
  }
  // The bound is one below INT_MIN and is passed as 64 bits, so it must be refused before any
  // conversion to int could wrap it.
  EXPECT_THROW((void)a.reindexed(std::int64_t{INT_MIN} - 1, 0), std::length_error);
  // The limit itself is allowed: INT_MAX - 4 plus 4 columns gives an upper bound of INT_MAX. It is
  // exclusive, so the last index is INT_MAX - 1.
  EXPECT_EQ(a.reindexed(INT_MIN, INT_MAX - 4).range(1), (IndexRange{INT_MAX - 4, INT_MAX}));
}

TEST(MemoryViews, ViewAVectorWithRanges) {
  std::vector<int> memory{1, 2, 3, 4, 5, 6, 7};
  // The ranges need 2 * 3 = 6 of the 7 elements, and spare memory is accepted. In row order (0, 5)
  // is one row of 3 in, so it reads the fourth element.
  const BoundedMdSpan<2> rows(memory, {-1, 1}, {5, 8});
  EXPECT_EQ(rows(-1, 5), 1);
  EXPECT_EQ(rows(-1, 7), 3);
  EXPECT_EQ(rows(0, 5), 4);
  EXPECT_EQ(rows.data(), memory.data());
  // Over the same memory, column order makes (0, 5) the second element and (-1, 6) the third.
  const BoundedMdSpan<2, ColumnMajor> columns(memory, {-1, 1}, {5, 8});
  EXPECT_EQ(columns(0, 5), 2);
  EXPECT_EQ(columns(-1, 6), 3);
  rows(0, 7) = 60;
  EXPECT_EQ(memory[5], 60);
  // The extents are 1, 2 and 3, so (0, -2, 2) is 3 elements in and reads 4. The walk ends in 60
  // because the write through rows reached the shared vector.
  const ConstView<3> cube3(std::span<const int>(memory).first(6), {0, 1}, {-3, -1}, {2, 5});
  EXPECT_EQ(cube3(0, -2, 2), 4);
  EXPECT_EQ(walked(cube3), (std::vector<int>{1, 2, 3, 4, 5, 60}));
  EXPECT_TRUE(BoundedMdSpan<2>().empty());
  try {
    (void)BoundedMdSpan<2>(memory, {0, 2}, {0, 4});
    ADD_FAILURE() << "viewed 8 elements of 7";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "BoundedArray view: the memory has fewer elements than its ranges");
  }
  // The bound 2^32 must be tested at full width. Cut to int it would be 0, and the result would be
  // an empty view instead of an exception.
  EXPECT_THROW((void)BoundedMdSpan<2>(memory, {0, 2}, {0, std::int64_t{1} << 32}), std::length_error);
  // An empty range needs no elements, so a span with no memory is enough even though the other
  // range has six indexes.
  const BoundedMdSpan<2> none(std::span<int>(), {3, 3}, {-1, 5});
  EXPECT_TRUE(none.empty());
  EXPECT_EXIT((void)rows(1, 5), testing::ExitedWithCode(1),
              "BoundedArray index \\(1, 5\\) is outside its range \\[-1, 1\\) x \\[5, 8\\) in dimension 1\n$");
}

TEST(Conversions, MutableToConstAndRankOneToTheOneDimensionalView) {
  auto a = grid();
  const BoundedMdSpan<2> view = a;
  const ConstView<2> constant = view;
  EXPECT_EQ(constant.data(), a.data());
  EXPECT_EQ(constant.range(0), a.range(0));
  EXPECT_EQ(constant.range(1), a.range(1));
  EXPECT_TRUE(constant == a);
  // The slice is a temporary, but the span made from it refers to the array's storage and stays
  // usable while the array lives.
  const BasicBoundedSpan<const int> row = constant.slice<0>(0);
  EXPECT_EQ(row.lower(), -2);
  EXPECT_EQ(row.size(), 4U);
  EXPECT_EQ(&row[-2], &a(0, -2));
  std::vector<int> memory{4, 5, 6};
  // The vector owns the elements and must outlive the span. With the lower bound -1, index 1 is
  // the third element, memory[2].
  const BasicBoundedSpan<int> line = BoundedMdSpan<1>(memory, {-1, 2});
  line[1] = 9;
  EXPECT_EQ(memory[2], 9);
  EXPECT_EQ(line.lower(), -1);
  // An empty one, over its own range.
  const BasicBoundedSpan<int> empty = BoundedMdSpan<1>(std::span<int>(), {7, 7});
  EXPECT_EQ(empty.lower(), 7);
  EXPECT_TRUE(empty.empty());
}

// Iteration follows memory: for a block, the rows (or columns) it crosses in
// turn; for a Strided view, the last dimension fastest.
TEST(Iteration, ABlockAndAColumnInMemoryOrder) {
  auto rows = grid();
  auto columns = grid<ColumnMajor>();
  // The same block gives two orders: by rows -1, 0 and then 9, 10, and by columns -1, 9 and then
  // 0, 10. In both, the walk jumps over elements outside the block.
  EXPECT_EQ(walked(rows.block({0, 2}, {-1, 1})), (std::vector<int>{-1, 0, 9, 10}));
  EXPECT_EQ(walked(columns.block({0, 2}, {-1, 1})), (std::vector<int>{-1, 9, 0, 10}));
  EXPECT_EQ(walked(std::as_const(rows).slice<1>(1)), (std::vector<int>{-9, 1, 11}));
  EXPECT_EQ(walked(BoundedMdSpan<2>(rows)), std::vector<int>(rows.begin(), rows.end()));
  EXPECT_EQ(walked(BoundedMdSpan<2, ColumnMajor>(columns)), std::vector<int>(columns.begin(), columns.end()));
  // The iterator is a forward iterator: copies walk independently.
  const auto column = rows.slice<1>(1);
  // Advancing one copy must leave the other in place. Post-increment returns the old position, so
  // second still reads -9 and then equals first.
  auto first = column.begin();
  auto second = first;
  ++first;
  EXPECT_EQ(*second, -9);
  EXPECT_EQ(*first, 1);
  EXPECT_EQ(*second++, -9);
  EXPECT_EQ(second, first);
  EXPECT_EQ(std::ranges::distance(column), 3);
  // The loop variable is a reference, so the zeros land in the array: the last two columns of row
  // -1 change, and its first two keep -12 and -11.
  for (int& v : rows.block({-1, 0}, {0, 2})) {
    v = 0;
  }
  EXPECT_EQ(walked(rows.slice<0>(-1)), (std::vector<int>{-12, -11, 0, 0}));

  // A Strided view walks by descending stride, whatever order it came from.
  auto f = cube<ColumnMajor>();
  // Fixing i in column-major order leaves j with stride 2 and k with stride 6. The smaller stride
  // runs fastest, so the walk takes j = -2, -1, 0 at k = 3 and then again at k = 4.
  const BoundedMdSpan<2, Strided> plane = f.slice<0>(0);
  EXPECT_EQ(plane.stride(0), 2);
  EXPECT_EQ(plane.stride(1), 6);
  EXPECT_EQ(walked(plane), (std::vector<int>{-17, -7, 3, -16, -6, 4}));
  const BoundedMdSpan<2, Strided> asStrided = columns;
  EXPECT_EQ(walked(asStrided), std::vector<int>(columns.begin(), columns.end()));
  EXPECT_TRUE(asStrided == columns);
}

TEST(BadIndex, AViewReportsEachDimensionAsTheArrayDoes) {
  auto a = cube();
  const BoundedMdSpan<3> view = a;
  const std::string ranges = " is outside its range [-1, 1) x [-2, 1) x [3, 5) in dimension ";
  // All three reads go through this one lambda, so one line number serves for them all. The next
  // statement computes it as __LINE__ - 1 and must stay directly below.
  const auto read = [&view](std::int64_t i, std::int64_t j, std::int64_t k) { return view(i, j, k); };
  const int line = __LINE__ - 1;
  EXPECT_EXIT((void)read(1, 0, 3), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (1, 0, 3)" + ranges + "1"));
  EXPECT_EXIT((void)read(0, -3, 3), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (0, -3, 3)" + ranges + "2"));
  EXPECT_EXIT((void)read(0, 0, 5), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (0, 0, 5)" + ranges + "3"));
  // at() throws where the call operator ends the process, so it can be checked without a child.
  // The exception's axis() counts from 0, giving 2 for what a report's text calls dimension 3.
  try {
    (void)view.at(0, 0, -1L);
    ADD_FAILURE() << "at() returned";
  } catch (const IndexError& error) {
    EXPECT_EQ(error.axis(), 2U);
    EXPECT_EQ(error.index(), -1);
  }
}

}  // namespace
