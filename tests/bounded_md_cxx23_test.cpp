// Built as C++23: the subscript with several indexes, a[i, j], and the
// conversions to and from std::mdspan where the standard library has it.
#include <bounded_array>

#include <gtest/gtest.h>

#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#if defined(__cpp_lib_mdspan)
#include <mdspan>
#endif

// Checks two C++23 additions to the bounded arrays: the subscript a[i, j] and the conversions
// between views and std::mdspan. Each group is compiled only where its feature macro is defined,
// and the first test fails if a toolchain known to have the feature does not announce it. Most
// checks compare addresses rather than values, so a subscript, a view or an mdspan must reach the
// very element that the call operator does. The tests keep coming back to one shift: bounded
// arrays start at their own lower bounds, an mdspan at zero.
static_assert(__cplusplus > 202002L, "this test is built as C++23");

namespace {

// Whether this compiler, in C++23, must offer a[i, j] (g++ 12 and clang 19
// on do), and this standard library std::mdspan (libc++ 19 on does).
#if defined(__clang__)
[[maybe_unused]] constexpr bool subscriptExpected = __clang_major__ >= 19;
#elif defined(__GNUC__)
// Clang defines __GNUC__ as well, so it has to be tested before this branch.
[[maybe_unused]] constexpr bool subscriptExpected = __GNUC__ >= 12;
#else
[[maybe_unused]] constexpr bool subscriptExpected = false;
#endif
#if defined(_LIBCPP_VERSION)
[[maybe_unused]] constexpr bool mdspanExpected = _LIBCPP_VERSION >= 190000;
#else
// With other standard libraries a missing std::mdspan is accepted and its tests are left out.
[[maybe_unused]] constexpr bool mdspanExpected = false;
#endif

using bounded_array::BasicBoundedMdSpan;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexRange;
using bounded_array::RowMajor;
using bounded_array::Strided;

// Without this test a lost feature macro would silently remove the tests below. Each expectation
// exists only when its macro is missing, and then fails only if the toolchain was expected to have
// it.
TEST(Cxx23, TheFeaturesThisToolchainMustHaveAreThere) {
#if !defined(__cpp_multidimensional_subscript)
  EXPECT_FALSE(subscriptExpected) << "__cpp_multidimensional_subscript is missing: a[i, j] is not tested";
#endif
#if !defined(__cpp_lib_mdspan)
  EXPECT_FALSE(mdspanExpected) << "__cpp_lib_mdspan is missing: the std::mdspan conversions are not tested";
#endif
  SUCCEED();
}

#if defined(__cpp_multidimensional_subscript)

std::string reportFrom(int line, const std::string& text) {
  // The report starts with file and line. __FILE__ is taken here, so the helper fits only
  // subscripts written in this same source file.
  return wholeReport(std::string(__FILE__) + ":" + std::to_string(line) + ": " + text);
}

TEST(Subscript, ReachesTheElementThatTheCallOperatorDoes) {
  BoundedMdArray<2> a({-1, 2}, {-2, 1});
  const BoundedMdArray<2>& constant = a;
  const BoundedMdSpan<2> view = a;
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a[i, j] = (10 * i) + j;
      // The extra parentheses are needed: square brackets do not shield a comma from the
      // preprocessor, which would split a[i, j] into two macro arguments.
      EXPECT_EQ((&a[i, j]), &a(i, j));
      EXPECT_EQ((&constant[i, j]), &a(i, j));
      EXPECT_EQ((&view[i, j]), &a(i, j));
      // The indexes may be of different integer types within one subscript.
      EXPECT_EQ((&a[static_cast<long>(i), static_cast<short>(j)]), &a(i, j));
    }
  }
  EXPECT_EQ((a[1, -2]), 8);

  BoundedMdArray<3, ColumnMajor> c({-1, 1}, {0, 2}, {-3, -1});
  c[0, 1, -2] = 7;
  EXPECT_EQ(c(0, 1, -2), 7);
  // In column-major order the first index varies fastest, so the lower bounds give offset 0 and
  // raising the first index by one gives offset 1.
  EXPECT_EQ((&c[-1, 0, -3]), c.data());
  EXPECT_EQ((&c[0, 0, -3]), c.data() + 1);
  // A block keeps the indexes of its array, so the same (0, 1, -2) names the same element in both.
  EXPECT_EQ((&std::as_const(c).block({0, 1}, {1, 2}, {-2, -1})[0, 1, -2]), &c(0, 1, -2));
}

TEST(Subscript, ABadIndexInEachDimensionIsReportedWithTheLineOfTheSubscript) {
  BoundedMdArray<3> a({-1, 1}, {0, 2}, {-3, -1});
  const std::string ranges = " is outside its range [-1, 1) x [0, 2) x [-3, -1) in dimension ";
  const auto write = [&a](long i, long j, long k) { a[i, j, k] = 1; };
  // This must stay directly below the lambda, which must stay on one line: the expected report
  // names the line of the subscript.
  const int line = __LINE__ - 1;
  // The three calls each put one index out of range: 1 is the excluded upper bound of the first
  // dimension, -1 is below the second and -1 is the excluded upper bound of the third. Dimensions
  // are counted from 1 in the report.
  EXPECT_EXIT(write(1, 0, -3), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (1, 0, -3)" + ranges + "1"));
  EXPECT_EXIT(write(0, -1, -3), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (0, -1, -3)" + ranges + "2"));
  EXPECT_EXIT(write(0, 1, -1), testing::ExitedWithCode(1),
              reportFrom(line, "BoundedArray index (0, 1, -1)" + ranges + "3"));
}

// The subscript with several indexes, evaluated by the compiler.
constexpr int constantSubscript() {
  BoundedMdArray<2> a({-1, 1}, {3, 5}, std::array{1, 2, 3, 4});
  // Row-major order puts 4 at (0, 4), so this makes it 14; with the 1 at (-1, 3) the sum is 15.
  a[0, 4] += 10;
  return a[-1, 3] + a[0, 4];
}
static_assert(constantSubscript() == 1 + 14);

#endif

#if defined(__cpp_lib_mdspan)

TEST(Mdspan, AnArrayIsAZeroBasedMdspanOfItsLayout) {
  BoundedMdArray<2> rows({-1, 1}, {2, 5}, std::array{1, 2, 3, 4, 5, 6});
  const auto m = rows.to_mdspan();
  static_assert(std::same_as<decltype(m)::layout_type, std::layout_right>);
  EXPECT_EQ(m.extent(0), 2U);
  EXPECT_EQ(m.extent(1), 3U);
  EXPECT_EQ(m.data_handle(), rows.data());
  // Zero-based (1, 2) plus the lower bounds (-1, 2) is (0, 4).
  EXPECT_EQ((&m[1, 2]), &rows(0, 4));
  EXPECT_EQ((m[0, 1]), 2);

  const BoundedMdArray<3, ColumnMajor> columns({0, 2}, {-1, 1}, {5, 6}, std::array{1, 2, 3, 4});
  const auto f = columns.to_mdspan();
  static_assert(std::same_as<decltype(f)::layout_type, std::layout_left>);
  // A const array gives an mdspan of const elements.
  static_assert(std::same_as<decltype(f)::element_type, const int>);
  EXPECT_EQ((&f[1, 0, 0]), &columns(1, -1, 5));
  EXPECT_EQ((&f[0, 1, 0]), &columns(0, 0, 5));
  // The first extent is 2, so a step in the second dimension skips 2 elements.
  EXPECT_EQ(f.stride(1), 2U);
}

TEST(Mdspan, AViewIsAStridedMdspan) {
  BoundedMdArray<2> a({-1, 2}, {-2, 2});
  int next = 0;
  for (int& v : a) {
    v = next++;
  }
  // Fixing the second index of a 3 x 4 row-major array leaves 3 elements, each 4 apart. Element 2
  // counted from zero is row -1 + 2 = 1.
  const auto column = a.slice<1>(1).to_mdspan();
  static_assert(std::same_as<decltype(column)::layout_type, std::layout_stride>);
  EXPECT_EQ(column.extent(0), 3U);
  EXPECT_EQ(column.stride(0), 4U);
  EXPECT_EQ(&column[2], &a(1, 1));
  const auto block = a.block({0, 2}, {-1, 1}).to_mdspan();
  EXPECT_EQ(block.stride(0), 4U);
  EXPECT_EQ(block.stride(1), 1U);
  EXPECT_EQ((&block[1, 1]), &a(1, 0));
}

// The std::mdspan of a view that is not square has the view's extents, in
// order, and m[i - lower(0), j - lower(1)] is the view's element (i, j).
template <class View>
void expectTheSameElements(const View& view) {
  const auto m = view.to_mdspan();
  static_assert(std::same_as<typename decltype(m)::layout_type, std::layout_stride>);
  ASSERT_EQ(m.rank(), View::rank());
  for (std::size_t d = 0; d < View::rank(); ++d) {
    EXPECT_EQ(m.extent(d), view.extent(d)) << "dimension " << d;
    EXPECT_EQ(m.stride(d), static_cast<std::size_t>(view.stride(d))) << "dimension " << d;
  }
  EXPECT_EQ(m.data_handle(), view.data());
  // Turns an index of the view into a zero-based one: with lower bound -1, index 0 becomes 1.
  const auto at = [&view](std::size_t d, int i) { return static_cast<std::size_t>(i - view.lower(d)); };
  // The other branch passes two indexes, so this helper is for views of rank 1 or 2.
  if constexpr (View::rank() == 1) {
    for (const int i : view.indexes(0)) {
      EXPECT_EQ(&m[at(0, i)], &view(i)) << i;
    }
  } else {
    for (const int i : view.indexes(0)) {
      for (const int j : view.indexes(1)) {
        EXPECT_EQ((&m[at(0, i), at(1, j)]), &view(i, j)) << i << ", " << j;
      }
    }
  }
}

TEST(Mdspan, AStridedViewThatIsNotSquareKeepsItsExtentsAndElements) {
  // The extents differ in every array, so swapped extents or strides cannot go unnoticed as they
  // could in a square one.
  BoundedMdArray<2> rows({-1, 4}, {-2, 1});                  // 5 x 3
  BoundedMdArray<2, ColumnMajor> columns({-1, 4}, {-2, 2});  // 5 x 4
  BoundedMdArray<3> cube({0, 2}, {-3, 1}, {5, 8});           // 2 x 4 x 3
  const auto column = rows.slice<1>(0);
  static_assert(std::same_as<decltype(column)::layout_type, Strided>);
  EXPECT_EQ(column.to_mdspan().extent(0), 5U);
  EXPECT_EQ(column.to_mdspan().stride(0), 3U);
  EXPECT_EQ(&column.to_mdspan()[4], &rows(3, 0));
  expectTheSameElements(column);
  const auto block = columns.block({0, 3}, {-1, 1});  // 3 x 2
  EXPECT_EQ(block.to_mdspan().extent(0), 3U);
  EXPECT_EQ(block.to_mdspan().extent(1), 2U);
  // The block starts at (0, -1), so [2, 1] is (2, 0). Its strides are 1 and 5, those of the
  // column-major array.
  EXPECT_EQ((&block.to_mdspan()[2, 1]), &columns(2, 0));
  expectTheSameElements(block);
  expectTheSameElements(BoundedMdSpan<2, Strided>(block));
  expectTheSameElements(rows.block({1, 4}, {-2, 0}));  // 3 x 2, row-major
  expectTheSameElements(cube.slice<2>(6));             // 2 x 4, strides 12 and 3
  // Fixing the first index leaves 4 x 3 const elements, of which the block takes 3 x 2 with
  // strides 3 and 1.
  expectTheSameElements(std::as_const(cube).slice<0>(1).block({-2, 1}, {6, 8}));
}

TEST(Mdspan, AnMdspanIsViewedWithLowerBoundsOfItsOwn) {
  std::vector<int> memory{1, 2, 3, 4, 5, 6};
  const std::mdspan rows(memory.data(), 2, 3);
  // The element type, rank and layout are deduced from the mdspan. One lower bound is given for
  // each dimension, here of two integer types, and the upper bounds follow from the extents: -1 +
  // 2 = 1 and 5 + 3 = 8.
  const BasicBoundedMdSpan viewRows(rows, -1, 5L);
  static_assert(std::same_as<decltype(viewRows), const BoundedMdSpan<2, RowMajor>>);
  EXPECT_EQ(viewRows.range(0), (IndexRange{-1, 1}));
  EXPECT_EQ(viewRows.range(1), (IndexRange{5, 8}));
  EXPECT_EQ(&viewRows(0, 6), (&rows[1, 1]));

  const std::mdspan<const int, std::dextents<std::size_t, 2>, std::layout_left> columns(memory.data(), 2, 3);
  const BasicBoundedMdSpan viewColumns(columns, 0, 0);
  static_assert(std::same_as<decltype(viewColumns), const BasicBoundedMdSpan<const int, 2, ColumnMajor>>);
  // The same memory read by columns: (1, 0) is offset 1 and (0, 1) is offset 2.
  EXPECT_EQ(viewColumns(1, 0), 2);
  EXPECT_EQ(viewColumns(0, 1), 3);

  using Mapping = std::layout_stride::mapping<std::dextents<std::size_t, 2>>;
  const std::mdspan<int, std::dextents<std::size_t, 2>, std::layout_stride> everyOther(
      memory.data(), Mapping(std::dextents<std::size_t, 2>(2, 2), std::array<std::size_t, 2>{3, 2}));
  const BasicBoundedMdSpan strided(everyOther, 10, -10);
  static_assert(std::same_as<decltype(strided), const BoundedMdSpan<2, Strided>>);
  // With strides 3 and 2, (10, -9) is offset 2, (11, -10) offset 3 and (11, -9) offset 5, the last
  // of the six elements.
  EXPECT_EQ(strided(10, -9), 3);
  EXPECT_EQ(strided(11, -10), 4);
  EXPECT_EQ(strided(11, -9), 6);
  EXPECT_EXIT((void)strided(12, -10), testing::ExitedWithCode(1),
              "index \\(12, -10\\) is outside its range \\[10, 12\\) x \\[-10, -8\\) in dimension 1\n$");
  // The second upper bound would be INT_MAX - 1 + 3, which an int cannot hold.
  EXPECT_THROW((void)BasicBoundedMdSpan(rows, 0, INT_MAX - 1), std::length_error);

  // There and back: the same elements under the same indexes.
  BoundedMdArray<2> a({-1, 1}, {2, 5}, std::array{1, 2, 3, 4, 5, 6});
  EXPECT_TRUE(BasicBoundedMdSpan(a.to_mdspan(), -1, 2) == a);
  // The slice has one dimension left, the rows, so a single lower bound restores its indexes.
  EXPECT_TRUE(BasicBoundedMdSpan(BoundedMdSpan<2>(a).slice<1>(3).to_mdspan(), -1) == a.slice<1>(3));
}

#endif

#if defined(__cpp_lib_mdspan)
// A layout other than the standard three may offset or reverse its
// elements: a view cannot be made from one, in any order.
struct Reversed {
  template <class Extents>
  struct mapping {
    using extents_type = Extents;
    using index_type = typename Extents::index_type;
    using size_type = typename Extents::size_type;
    using rank_type = typename Extents::rank_type;
    using layout_type = Reversed;
    Extents shape;
    constexpr const Extents& extents() const noexcept { return shape; }
    // With extent 4, index 0 maps to offset 3 and index 3 to offset 0.
    constexpr index_type operator()(index_type i) const noexcept { return shape.extent(0) - 1 - i; }
    constexpr index_type required_span_size() const noexcept { return shape.extent(0); }
    static constexpr bool is_always_unique() noexcept { return true; }
    static constexpr bool is_always_exhaustive() noexcept { return true; }
    static constexpr bool is_always_strided() noexcept { return true; }
    static constexpr bool is_unique() noexcept { return true; }
    static constexpr bool is_exhaustive() noexcept { return true; }
    // The mapping says yes to every property query, so these answers alone cannot tell it from a
    // standard layout.
    static constexpr bool is_strided() noexcept { return true; }
    // The index type may be unsigned: for the std::size_t of ReversedSpan, -1 becomes the largest
    // value.
    static constexpr index_type stride(rank_type) noexcept { return -1; }
    friend constexpr bool operator==(const mapping&, const mapping&) noexcept = default;
  };
};
using ReversedSpan = std::mdspan<int, std::dextents<std::size_t, 1>, Reversed>;
// is_constructible looks only at declarations, so the refusal must be a constraint on the
// constructor; an assertion inside its body would not be seen here.
static_assert(!std::is_constructible_v<BoundedMdSpan<1, Strided>, ReversedSpan, int> &&
              !std::is_constructible_v<BoundedMdSpan<1>, ReversedSpan, int>);
// Nor from an accessor of its own, which may do anything on access.
template <class T>
struct Logging : std::default_accessor<T> {};
// Layout, rank and number of lower bounds all suit the view, which leaves the accessor as the
// reason for the refusal.
static_assert(
    !std::is_constructible_v<
        BoundedMdSpan<2>, std::mdspan<int, std::dextents<std::size_t, 2>, std::layout_right, Logging<int>>, int, int>);

// A read-only view of what a mutable std::mdspan views.
TEST(Mdspan, AMutableOneGivesAReadOnlyView) {
  std::array<int, 6> memory{1, 2, 3, 4, 5, 6};
  const std::mdspan<int, std::dextents<std::size_t, 2>> grid(memory.data(), 2, 3);
  const bounded_array::BasicBoundedMdSpan<const int, 2> view(grid, -1, 1);
  // (0, 3) is zero-based (1, 2), offset 1 * 3 + 2 = 5, which holds 6.
  EXPECT_EQ(view(0, 3), 6);
  EXPECT_EQ(&view(-1, 1), memory.data());
  // A row-major mdspan can also be viewed as strided; (1, 0) is then offset 3.
  const bounded_array::BasicBoundedMdSpan<const int, 2, Strided> strided(grid, 0, 0);
  EXPECT_EQ(strided(1, 0), 4);
}
#endif

}  // namespace
