// Ranges fixed in the type: the bounds table run over arrays whose ranges
// are all static, all dynamic or mixed, ranks 1 to 3, in both storage
// orders; inline storage; views that keep what is static; constant indexes.
#include <bounded_array>

#include <gtest/gtest.h>

#include "every_index.hpp"
#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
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
using bounded_array::IndexError;
using bounded_array::IndexRange;
using bounded_array::RowMajor;
using bounded_array::StaticRange;

// One dimension's range as written, the range it must be, and indexes that
// are not in it: the table of the run-time arrays' tests.
struct RangeCase {
  const char* name;
  int first;
  int last;
  int lower;
  int upper;
  std::size_t size;
  std::array<std::int64_t, 4> invalid;
  std::size_t invalidCount;
};

constexpr std::array<RangeCase, 12> kCases = {{
    {"MinusTwoToOne", -2, 1, -2, 1, 3, {-3, 1}, 2},
    {"ZeroToTwo", 0, 2, 0, 2, 2, {-1, 2}, 2},
    {"MinusThreeToMinusOne", -3, -1, -3, -1, 2, {-4, -1, 0}, 3},
    {"ThreeToFive", 3, 5, 3, 5, 2, {2, 5, 0}, 3},
    {"EmptyAtZero", 0, 0, 0, 0, 0, {0, -1, 1}, 3},
    {"EmptyBelowZero", -2, -2, -2, -2, 0, {-2, -3, 0}, 3},
    {"Reversed", 3, 2, 3, 3, 0, {2, 3}, 2},
    {"AtIntMin", INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 2, 2, {INT_MIN + 2, INT_MAX, 0}, 3},
    {"AtIntMax", INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX, 2, {INT_MAX, INT_MAX - 3, INT_MIN, 0}, 4},
    {"SingleAtIntMin", INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN + 1, 1, {INT_MIN + 1, std::int64_t{INT_MIN} - 1}, 2},
    {"SingleAtIntMax", INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX, 1, {INT_MAX, std::int64_t{INT_MAX} + 1}, 2},
    {"ReversedExtremes", INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0, {INT_MIN, INT_MAX, 0}, 3},
}};

// The ranges of the other dimensions.
constexpr std::array<std::pair<int, int>, 3> kOthers = {{{-1, 1}, {-3, 0}, {-2, -1}}};

// Which dimensions have static ranges: the case's own, the others, both or
// neither.
struct AllDynamic {
  static constexpr bool caseStatic = false;
  static constexpr bool othersStatic = false;
};
struct AllStatic {
  static constexpr bool caseStatic = true;
  static constexpr bool othersStatic = true;
};
struct CaseStatic {
  static constexpr bool caseStatic = true;
  static constexpr bool othersStatic = false;
};
struct OthersStatic {
  static constexpr bool caseStatic = false;
  static constexpr bool othersStatic = true;
};

// Dimension d's range written for case C placed in dimension `at`.
template <std::size_t C, std::size_t at, std::size_t d>
constexpr std::pair<int, int> written() {
  return d == at ? std::pair{kCases[C].first, kCases[C].last} : kOthers[d];
}

template <std::size_t C, std::size_t at, std::size_t d, class Form>
using RangeKind = std::conditional_t<(d == at ? Form::caseStatic : Form::othersStatic),
                                     StaticRange<written<C, at, d>().first, written<C, at, d>().second>, DynamicRange>;

template <std::size_t C, std::size_t Rank, std::size_t at, class Form, class Layout,
          class D = std::make_index_sequence<Rank>>
struct ArrayFor;
template <std::size_t C, std::size_t Rank, std::size_t at, class Form, class Layout, std::size_t... D>
struct ArrayFor<C, Rank, at, Form, Layout, std::index_sequence<D...>> {
  using type = BoundedArrayOf<int, Bounds<RangeKind<C, at, D, Form>...>, Layout>;
  static constexpr std::array<bool, Rank> isStatic{(D == at ? Form::caseStatic : Form::othersStatic)...};

  // The array, given a range for each of its dynamic dimensions.
  static type make() {
    return [&]<std::size_t... K>(std::index_sequence<K...>) {
      [[maybe_unused]] constexpr std::array<std::size_t, sizeof...(K)> dynamic = dynamicDimensions<sizeof...(K)>();
      return type(IndexRange{written<C, at, dynamic[K]>().first, written<C, at, dynamic[K]>().second}...);
    }(std::make_index_sequence<dynamicCount()>{});
  }
  static constexpr std::size_t dynamicCount() { return ((isStatic[D] ? 0 : 1) + ... + 0); }
  template <std::size_t N>
  static constexpr std::array<std::size_t, N> dynamicDimensions() {
    std::array<std::size_t, N> dims{};
    std::size_t next = 0;
    for (std::size_t d = 0; d < Rank; ++d) {
      if (!isStatic[d]) {
        dims[next++] = d;
      }
    }
    return dims;
  }
  static std::array<IndexRange, Rank> expected() {
    return {
        (D == at ? IndexRange{kCases[C].lower, kCases[C].upper} : IndexRange{kOthers[D].first, kOthers[D].second})...};
  }
};

std::string here(std::uint_least32_t line) { return std::string(__FILE__) + ":" + std::to_string(line) + ": "; }

// The report line of a bad index of `a` at `at`, whose first bad dimension
// is `bad`, from `line` of this file.
template <class A>
std::string elementLine(std::uint_least32_t line, const A& a, const Indexes<A::rank()>& at, std::size_t bad) {
  if constexpr (A::rank() == 1) {
    return here(line) + "BoundedArray index " + std::to_string(at[0]) + " is outside its range [" +
           std::to_string(a.lower()) + ", " + std::to_string(a.upper()) + ")";
  } else {
    std::string text = here(line) + "BoundedArray index (";
    for (std::size_t d = 0; d < A::rank(); ++d) {
      text += (d > 0 ? ", " : "") + std::to_string(at[d]);
    }
    text += ") is outside its range ";
    for (std::size_t d = 0; d < A::rank(); ++d) {
      text += d > 0 ? " x [" : "[";
      text += std::to_string(a.lower(d)) + ", " + std::to_string(a.upper(d)) + ")";
    }
    return text + " in dimension " + std::to_string(bad + 1);
  }
}

// Accessors on lines of their own, so that a report can be matched to the
// line exactly.
constexpr std::uint_least32_t readLine = __LINE__ + 3;
template <class A>
int readAt(const A& a, const Indexes<A::rank()>& at) {
  return std::apply([&](auto... i) { return a.element(i...); }, at);
}
constexpr std::uint_least32_t atLine = __LINE__ + 3;
template <class A>
int& atAt(A& a, const Indexes<A::rank()>& at) {
  return std::apply([&](auto... i) -> int& { return a.at(i...); }, at);
}

// The packed strides of `ranges` in `Layout`'s order; all 1 when empty.
template <class Layout, std::size_t Rank>
std::array<std::ptrdiff_t, Rank> packedStrides(const std::array<IndexRange, Rank>& ranges) {
  std::array<std::ptrdiff_t, Rank> strides{};
  strides.fill(1);
  std::size_t count = 1;
  for (const IndexRange& range : ranges) {
    count *= range.size();
  }
  if (count == 0) {
    return strides;
  }
  std::ptrdiff_t stride = 1;
  for (std::size_t step = 0; step < Rank; ++step) {
    const std::size_t d = std::is_same_v<Layout, RowMajor> ? Rank - 1 - step : step;
    strides[d] = stride;
    stride *= static_cast<std::ptrdiff_t>(ranges[d].size());
  }
  return strides;
}

// The whole table for case C in dimension `at` of the array of `Rank`.
template <std::size_t C, std::size_t Rank, std::size_t at, class Form, class Layout>
void checkPlacement() {
  using Maker = ArrayFor<C, Rank, at, Form, Layout>;
  using A = typename Maker::type;
  SCOPED_TRACE(testing::Message() << kCases[C].name << ", rank " << Rank << ", dimension " << at);
  A a = Maker::make();
  const std::array<IndexRange, Rank> expected = Maker::expected();
  const std::array<std::ptrdiff_t, Rank> strides = packedStrides<Layout>(expected);
  std::size_t size = 1;
  for (std::size_t d = 0; d < Rank; ++d) {
    EXPECT_EQ(a.range(d), expected[d]) << "dimension " << d;
    EXPECT_EQ(a.lower(d), expected[d].lower());
    EXPECT_EQ(a.upper(d), expected[d].upper());
    EXPECT_EQ(a.extent(d), expected[d].size());
    EXPECT_EQ(a.stride(d), strides[d]) << "dimension " << d;
    std::vector<int> indexes;
    for (const int i : a.indexes(d)) {
      indexes.push_back(i);
    }
    ASSERT_EQ(indexes.size(), expected[d].size());
    for (std::size_t k = 0; k < indexes.size(); ++k) {
      EXPECT_EQ(indexes[k], static_cast<std::int64_t>(expected[d].lower()) + static_cast<std::int64_t>(k));
    }
    size *= expected[d].size();
  }
  EXPECT_EQ(a.size(), size);
  EXPECT_EQ(a.empty(), size == 0);
  EXPECT_EQ(a.data() == nullptr, size == 0);

  // Every valid index reaches a slot of its own, where the strides put it.
  const auto all = everyIndex(a);
  ASSERT_EQ(all.size(), size);
  int value = 1;
  for (const auto& index : all) {
    EXPECT_TRUE(std::apply([&a](auto... i) { return a.contains(i...); }, index));
    EXPECT_EQ(readAt(a, index), 0) << "value-initialised";
    atAt(a, index) = value++;
  }
  value = 1;
  for (const auto& index : all) {
    std::ptrdiff_t offset = 0;
    for (std::size_t d = 0; d < Rank; ++d) {
      offset += static_cast<std::ptrdiff_t>(index[d] - a.lower(d)) * strides[d];
    }
    const int* slot = &std::apply([&a](auto... i) -> const int& { return std::as_const(a)(i...); }, index);
    EXPECT_EQ(slot, a.data() + offset);
    EXPECT_EQ(*slot, value++);
  }

  // An index outside its dimension is reported in that dimension.
  const RangeCase& c = kCases[C];
  for (std::size_t k = 0; k < c.invalidCount; ++k) {
    Indexes<Rank> where{};
    for (std::size_t d = 0; d < Rank; ++d) {
      where[d] = a.lower(d);
    }
    where[at] = c.invalid[k];
    EXPECT_FALSE(std::apply([&a](auto... i) { return a.contains(i...); }, where)) << "index " << c.invalid[k];
    try {
      (void)atAt(a, where);
      ADD_FAILURE() << "no exception for index " << c.invalid[k];
    } catch (const IndexError& error) {
      EXPECT_EQ(std::string(error.what()), elementLine(atLine, a, where, at));
      EXPECT_EQ(error.axis(), at);
      EXPECT_EQ(error.index(), c.invalid[k]);
      EXPECT_EQ(error.lower(), a.lower(at));
      EXPECT_EQ(error.upper(), a.upper(at));
    }
    // The exit shares the check with at(); one death per placement.
    if (k == 0) {
      EXPECT_EXIT((void)readAt(a, where), testing::ExitedWithCode(1), wholeReport(elementLine(readLine, a, where, at)));
    }
  }
}

template <std::size_t C, class Form, class Layout>
void checkCase() {
  checkPlacement<C, 1, 0, Form, Layout>();
  [&]<std::size_t... At>(std::index_sequence<At...>) {
    (checkPlacement<C, 2, At, Form, Layout>(), ...);
  }(std::make_index_sequence<2>{});
  [&]<std::size_t... At>(std::index_sequence<At...>) {
    (checkPlacement<C, 3, At, Form, Layout>(), ...);
  }(std::make_index_sequence<3>{});
}

template <class Form, class Layout>
struct Kind {
  using form = Form;
  using layout = Layout;
};

template <class K>
class StaticBoundsTable : public testing::Test {};
using Kinds = testing::Types<Kind<AllStatic, RowMajor>, Kind<AllStatic, ColumnMajor>, Kind<AllDynamic, RowMajor>,
                             Kind<AllDynamic, ColumnMajor>, Kind<CaseStatic, RowMajor>, Kind<CaseStatic, ColumnMajor>,
                             Kind<OthersStatic, RowMajor>, Kind<OthersStatic, ColumnMajor>>;
TYPED_TEST_SUITE(StaticBoundsTable, Kinds);

TYPED_TEST(StaticBoundsTable, EveryCaseInEveryDimensionOfRanksOneToThree) {
  [&]<std::size_t... C>(std::index_sequence<C...>) {
    (checkCase<C, typename TypeParam::form, typename TypeParam::layout>(), ...);
  }(std::make_index_sequence<kCases.size()>{});
}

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
