// Ranges fixed in the type, run through the bounds table: arrays whose
// ranges are all static, all dynamic or mixed, ranks 1 to 3, in both storage
// orders, each range case in every dimension.
#include <bounded_array>

#include <gtest/gtest.h>

#include "every_index.hpp"
#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using bounded_array::BoundedArrayOf;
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
  return here(line) + elementReport(a, at, bad);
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

// The whole table for case `c` in dimension `at` of `a`, whose ranges must
// be `expected`. Only the array's type is a template parameter, so that the
// arrays whose ranges are dynamic share one instantiation.
template <class A>
void checkArray(A& a, const RangeCase& c, std::size_t at, const std::array<IndexRange, A::rank()>& expected) {
  constexpr std::size_t Rank = A::rank();
  SCOPED_TRACE(testing::Message() << c.name << ", rank " << Rank << ", dimension " << at);
  const std::array<std::ptrdiff_t, Rank> strides = packedStrides<typename A::layout_type>(expected);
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

template <std::size_t C, std::size_t Rank, std::size_t at, class Form, class Layout>
void checkPlacement() {
  using Maker = ArrayFor<C, Rank, at, Form, Layout>;
  typename Maker::type a = Maker::make();
  checkArray(a, kCases[C], at, Maker::expected());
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

}  // namespace
