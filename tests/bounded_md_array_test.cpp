// Arrays of rank 2 and 3: their ranges and queries, every index checked in
// its own dimension, value semantics, both storage orders, printing, and
// the line that a bad index reports.
#include <bounded_array>

#include <gtest/gtest.h>

#include "every_index.hpp"
#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <limits>
#include <list>
#include <new>
#include <source_location>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace {

using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedMdSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexError;
using bounded_array::IndexRange;
using bounded_array::IndexValue;
using bounded_array::RowMajor;
using bounded_array::Violation;

// The array over `ranges`, value-initialised.
template <std::size_t Rank, class Layout = RowMajor>
BasicBoundedMdArray<int, Rank, Layout> make(const std::array<IndexRange, Rank>& ranges) {
  // The index sequence turns the array of ranges into separate constructor arguments. With Rank 3
  // the pack D is 0, 1, 2 and the call becomes (ranges[0], ranges[1], ranges[2]), since the
  // constructor wants one range per dimension.
  return [&ranges]<std::size_t... D>(std::index_sequence<D...>) {
    return BasicBoundedMdArray<int, Rank, Layout>(ranges[D]...);
  }(std::make_index_sequence<Rank>{});
}

std::string here(std::uint_least32_t line) { return std::string(__FILE__) + ":" + std::to_string(line) + ": "; }

// The report line of a bad index of `a` at `at`, whose first bad dimension
// is `bad` (from 0), from `line` of this file.
template <class A>
std::string elementLine(std::uint_least32_t line, const A& a, const Indexes<A::rank()>& at, std::size_t bad) {
  return here(line) + elementReport(a, at, bad);
}

// Accessors on lines of their own, so that a report can be matched to the
// line exactly.
constexpr std::uint_least32_t writeLine = __LINE__ + 3;
template <std::size_t Rank, class Layout>
void writeAt(BasicBoundedMdArray<int, Rank, Layout>& a, const Indexes<Rank>& at, int value) {
  std::apply([&](auto... i) { a(i...) = value; }, at);
}
// The constant counts three lines down to the access inside readAt, as writeLine and atLine do for
// theirs. A line added or removed between a constant and its access makes the expected report name
// the wrong line, so notes belong above the constant.
constexpr std::uint_least32_t readLine = __LINE__ + 3;
template <std::size_t Rank, class Layout>
int readAt(const BasicBoundedMdArray<int, Rank, Layout>& a, const Indexes<Rank>& at) {
  return std::apply([&](auto... i) { return a.element(i...); }, at);
}
// The lambda in atAt spells out int& because a plain lambda would return a copy of the element.
// The tests compare the address of the result with the expected slot, so the reference has to come
// through std::apply unchanged.
constexpr std::uint_least32_t atLine = __LINE__ + 3;
template <std::size_t Rank, class Layout>
int& atAt(BasicBoundedMdArray<int, Rank, Layout>& a, const Indexes<Rank>& at) {
  return std::apply([&](auto... i) -> int& { return a.at(i...); }, at);
}

// One dimension's range as made from two bounds, the range it must be, and
// indexes that are not in it. Each is placed in every dimension of a 2-D
// and of a 3-D array whose other ranges start below zero.
struct RangeCase {
  // The bounds `first` and `last` are 64-bit as handed to IndexRange, while `lower` and `upper`
  // are what the range must answer afterwards. They differ for reversed bounds: 3 and 2 must give
  // [3, 3) with size 0. The `invalid` values are 64-bit too, so that they can lie just past int,
  // such as INT_MIN - 1.
  std::string name;
  std::int64_t first;
  std::int64_t last;
  int lower;
  int upper;
  std::size_t size;
  std::vector<std::int64_t> invalid;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a test parameter.
// Without it the failure output would show the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid afterwards.
const std::vector<RangeCase>& rangeCases() {
  // Each case lists the neighbours of its range. For bounds -2 and 1 the indexes are -2, -1 and 0,
  // so -3 is just below and 1, the exclusive upper bound, is the first one past the end. For the
  // same reason INT_MAX is invalid even in the range that ends there.
  static const std::vector<RangeCase> cases = {
      {"MinusTwoToOne", -2, 1, -2, 1, 3, {-3, 1}},
      {"ZeroToTwo", 0, 2, 0, 2, 2, {-1, 2}},
      {"MinusThreeToMinusOne", -3, -1, -3, -1, 2, {-4, -1, 0}},
      {"ThreeToFive", 3, 5, 3, 5, 2, {2, 5, 0}},
      {"EmptyAtZero", 0, 0, 0, 0, 0, {0, -1, 1}},
      {"EmptyBelowZero", -2, -2, -2, -2, 0, {-2, -3, 0}},
      {"Reversed", 3, 2, 3, 3, 0, {2, 3}},
      {"AtIntMin", INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 2, 2, {INT_MIN + 2, INT_MAX, 0}},
      {"AtIntMax", INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX, 2, {INT_MAX, INT_MAX - 3, INT_MIN, 0}},
      {"SingleAtIntMin", INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN + 1, 1, {INT_MIN + 1, std::int64_t{INT_MIN} - 1}},
      {"SingleAtIntMax", INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX, 1, {INT_MAX, std::int64_t{INT_MAX} + 1}},
      {"ReversedExtremes", INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0, {INT_MIN, INT_MAX, 0}},
  };
  return cases;
}

// The ranges of the other dimensions.
const std::array<IndexRange, 3> otherRanges = {IndexRange{-1, 1}, IndexRange{-3, 0}, IndexRange{-2, -1}};

// Puts the case's range in dimension `at` and takes the rest from otherRanges. ThreeToFive at
// dimension 1 of rank 3 gives [-1, 1) x [3, 5) x [-2, -1). Rank can be at most 3, the number of
// ranges in otherRanges.
template <std::size_t Rank>
std::array<IndexRange, Rank> placed(const RangeCase& c, std::size_t at) {
  std::array<IndexRange, Rank> ranges{};
  for (std::size_t d = 0; d < Rank; ++d) {
    ranges[d] = d == at ? IndexRange{c.first, c.last} : otherRanges[d];
  }
  return ranges;
}

// Parameterised over rangeCases(). One case yields five arrays, two of rank 2 and three of rank 3,
// and `check` receives each as a temporary together with the dimension that holds the case's
// range. A check may therefore take the array by value and change it freely.
class Bounds : public testing::TestWithParam<RangeCase> {
 protected:
  // Runs `check` on the array of rank 2 and the one of rank 3 with the
  // case's range in each dimension `at`.
  template <class Check>
  void everyPlacement(Check check) {
    for (std::size_t at = 0; at < 2; ++at) {
      // The trace adds rank and dimension to a failure message; the assertions inside `check` are
      // shared by all five placements and could not tell them apart.
      SCOPED_TRACE(testing::Message() << "rank 2, dimension " << at);
      check(make<2>(placed<2>(GetParam(), at)), at);
    }
    for (std::size_t at = 0; at < 3; ++at) {
      SCOPED_TRACE(testing::Message() << "rank 3, dimension " << at);
      check(make<3>(placed<3>(GetParam(), at)), at);
    }
  }
};

TEST_P(Bounds, EveryQueryAnswersFromTheRanges) {
  const RangeCase& c = GetParam();
  // The lambda names its array type A so that A::rank() can be used as a constant for either rank.
  everyPlacement([&c]<class A>(const A& a, std::size_t at) {
    std::size_t size = 1;
    std::ptrdiff_t stride = 1;
    // Dimensions are visited from last to first because a row-major stride is the product of the
    // extents after it. With extents 3, 3 and 1 the strides found are 1 for dimension 2, 1 for
    // dimension 1 and 3 for dimension 0, and `size` ends at 9.
    for (std::size_t step = 0; step < A::rank(); ++step) {
      const std::size_t d = A::rank() - 1 - step;
      const IndexRange expected = d == at ? IndexRange{c.lower, c.upper} : otherRanges[d];
      EXPECT_EQ(a.range(d), expected) << "dimension " << d;
      EXPECT_EQ(a.lower(d), expected.lower());
      EXPECT_EQ(a.upper(d), expected.upper());
      EXPECT_EQ(a.extent(d), expected.size());
      // Row-major strides; an empty array's are all 1.
      EXPECT_EQ(a.stride(d), c.size == 0 ? 1 : stride) << "dimension " << d;
      std::vector<int> indexes;
      for (const int i : a.indexes(d)) {
        indexes.push_back(i);
      }
      EXPECT_EQ(indexes.size(), expected.size());
      for (std::size_t k = 0; k < indexes.size(); ++k) {
        // The position is cast to a signed type before the addition. Added as std::size_t, it
        // would turn a negative lower bound into a huge unsigned value.
        EXPECT_EQ(indexes[k], static_cast<std::int64_t>(expected.lower()) + static_cast<std::int64_t>(k));
      }
      size *= expected.size();
      stride *= static_cast<std::ptrdiff_t>(expected.size());
    }
    EXPECT_EQ(a.range(at).size(), c.size);
    EXPECT_EQ(a.size(), size);
    // The case's own size decides emptiness here because the three ranges in otherRanges each hold
    // at least one index.
    EXPECT_EQ(a.empty(), c.size == 0);
    EXPECT_EQ(a.data() == nullptr, c.size == 0);
    EXPECT_EQ(static_cast<std::size_t>(a.end() - a.begin()), size);
  });
}

TEST_P(Bounds, EveryValidIndexReachesAnElementOfItsOwn) {
  // The array is taken by value, since this check writes to it. For an empty case the list of
  // indexes must be empty as well, and both loops then do nothing.
  everyPlacement([]<class A>(A a, std::size_t /*at*/) {
    const auto all = everyIndex(a);
    ASSERT_EQ(all.size(), a.size());
    int value = 1;
    for (const auto& at : all) {
      EXPECT_TRUE(std::apply([&a](auto... i) { return a.contains(i...); }, at));
      // The read comes before the write in the same pass, so an index that shares a slot with an
      // earlier one would already show a nonzero value here.
      EXPECT_EQ(readAt(a, at), 0) << "value-initialised";
      writeAt(a, at, value++);
    }
    // Distinct values reveal two indexes sharing a slot; the slot is where
    // the strides put it.
    value = 1;
    for (const auto& at : all) {
      const int* slot = &atAt(a, at);
      std::ptrdiff_t offset = 0;
      for (std::size_t d = 0; d < A::rank(); ++d) {
        // An element's offset is the sum of its distances from the lower bounds, each times its
        // stride. Over [-1, 1) x [-2, 1) the strides are 3 and 1, so index (0, -1) lies at 1 * 3 +
        // 1 * 1 = 4.
        offset += static_cast<std::ptrdiff_t>(at[d] - a.lower(d)) * a.stride(d);
      }
      EXPECT_EQ(slot, a.data() + offset);
      EXPECT_EQ(*slot, value++);
      // The const overloads of operator() and at() must reach the same slot as the mutable ones.
      // The explicit const int& return type matters: without it the lambda would return a copy,
      // and there would be no element address to compare.
      EXPECT_EQ(slot, &std::apply([&a](auto... i) -> const int& { return std::as_const(a)(i...); }, at));
      EXPECT_EQ(slot, &std::apply([&a](auto... i) -> const int& { return std::as_const(a).at(i...); }, at));
    }
  });
}

TEST_P(Bounds, AnIndexOutsideItsDimensionIsReportedInThatDimension) {
  const RangeCase& c = GetParam();
  everyPlacement([&c]<class A>(A a, std::size_t at) {
    // The index tuple starts at the lower bound of each dimension, then the one at `at` is
    // replaced by the invalid value. The other ranges are not empty, so their lower bounds are
    // valid and `at` is the single bad dimension the report can name.
    for (const std::int64_t index : c.invalid) {
      Indexes<A::rank()> where{};
      for (std::size_t d = 0; d < A::rank(); ++d) {
        where[d] = a.lower(d);
      }
      where[at] = index;
      EXPECT_FALSE(std::apply([&a](auto... i) { return a.contains(i...); }, where)) << "index " << index;
      // EXPECT_EXIT runs the access in a child process and checks its exit code and its error
      // output. This process and its copy of the array go on to the next index unaffected.
      EXPECT_EXIT(writeAt(a, where, 1), testing::ExitedWithCode(1), wholeReport(elementLine(writeLine, a, where, at)))
          << "index " << index;
      EXPECT_EXIT((void)readAt(a, where), testing::ExitedWithCode(1), wholeReport(elementLine(readLine, a, where, at)))
          << "index " << index;
      // Unlike the two accesses above, at() throws, so it can be checked in this process. Its
      // message has to be the same line of text, with the line number of the at() call.
      try {
        (void)atAt(a, where);
        ADD_FAILURE() << "no exception for index " << index;
      } catch (const IndexError& error) {
        EXPECT_EQ(std::string(error.what()), elementLine(atLine, a, where, at));
        EXPECT_EQ(error.axis(), at);
        // The exception must keep the index in full width. For SingleAtIntMin that includes
        // INT_MIN - 1, which no int can hold.
        EXPECT_EQ(error.index(), index);
        EXPECT_EQ(error.lower(), a.lower(at));
        EXPECT_EQ(error.upper(), a.upper(at));
        EXPECT_EQ(error.where().line(), atLine);
      }
    }
  });
}

// The case's name becomes the last part of the test's name, as in Table/Bounds.<test>/Reversed.
// GoogleTest requires these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, Bounds, testing::ValuesIn(rangeCases()),
                         [](const testing::TestParamInfo<RangeCase>& param) { return param.param.name; });

// A bound that is not a value of int is refused, naming its value; bounds of
// any integer type that are ints are taken.
TEST(Ranges, BoundsOfWideTypesAreTakenByTheirValue) {
  // The extra parentheses around the braced ranges are needed because the preprocessor does not
  // treat braces as grouping: a comma inside them would split the macro's arguments.
  EXPECT_EQ((IndexRange{-2L, 6U}), (IndexRange{-2, 6}));
  EXPECT_EQ((IndexRange{std::int64_t{INT_MIN}, std::uint64_t{INT_MAX}}), (IndexRange{INT_MIN, INT_MAX}));
  EXPECT_EQ((IndexRange{INT_MAX, INT_MIN}).size(), 0U) << "reversed: [INT_MAX, INT_MAX)";
  // The widest range holds INT_MAX - INT_MIN = 2^32 - 1 indexes, a count that does not fit in int.
  EXPECT_EQ((IndexRange{INT_MIN, INT_MAX}).size(), 0xffffffffU);
  // Returns the message of the refusal, or "made" when the range is accepted. The first bound is
  // signed and the last unsigned, so the cases can go below INT_MIN and up to 2^64 - 1 without
  // changing value on the way in.
  const auto refused = [](std::int64_t first, std::uint64_t last) {
    try {
      (void)IndexRange{first, last};
    } catch (const std::length_error& error) {
      return std::string(error.what());
    }
    return std::string("made");
  };
  EXPECT_EQ(refused(std::int64_t{INT_MIN} - 1, 0), "BoundedArray lower bound -2147483649 does not fit in int");
  EXPECT_EQ(refused(0, std::uint64_t{1} << 40), "BoundedArray upper bound 1099511627776 does not fit in int");
  EXPECT_EQ(refused(0, ~std::uint64_t{0}), "BoundedArray upper bound 18446744073709551615 does not fit in int");
  // 2^31 is one more than INT_MAX, the smallest upper bound that must be refused. It is given for
  // the second dimension, so the check has to cover more than the first.
  EXPECT_THROW((BoundedMdArray<2>({0, 2}, {0, std::int64_t{1} << 31})), std::length_error);
}

TEST(Ranges, AnElementCountPastPtrdiffMaxIsRefused) {
  EXPECT_THROW((BoundedMdArray<3>({INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MAX})), std::length_error);
  // 2^31 * 2^31 * 4 = 2^64 elements: a product that wraps to 0 in 64 bits.
  EXPECT_THROW((BoundedMdArray<3>({INT_MIN, 0}, {INT_MIN, 0}, {0, 4})), std::length_error);
  // The vector holds 4 ints, far too few for the ranges, yet the view must report the impossible
  // count with length_error and not the shortage of memory.
  std::vector<int> memory(4);
  EXPECT_THROW((BoundedMdSpan<3>(memory, {INT_MIN, 0}, {INT_MIN, 0}, {0, 4})), std::length_error);
  // An empty dimension makes any other extent harmless.
  const BoundedMdArray<3> empty({INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}, {5, 5});
  EXPECT_TRUE(empty.empty());
  // The ranges survive as given although the array holds nothing, so extent(0) still answers 2^32
  // - 1.
  EXPECT_EQ(empty.extent(0), 0xffffffffU);
}

// Indexes of other integer types are taken by their value in every
// dimension: one that reaches the range only by wrapping is out, and the
// report shows it as the caller wrote it. The array is over [-2, 6) x [-1, 3).
enum Unscoped : short { minusOne = -1, two = 2 };  // NOLINT(performance-enum-size): a short on purpose

// Cases of different integer types share one table because the accesses are stored as
// std::function, with the index kept in its own type inside. `slot` has a meaning only for a
// dimension whose `valid` entry is true.
struct WideIndexCase {
  std::string name;
  std::string text;           // the value in the report line
  int slot;                   // the int it names when it is valid
  std::array<bool, 2> valid;  // in each dimension
  // The access with the index in dimension `d` and the lower bound in the other.
  std::function<int&(BoundedMdArray<2>&, std::size_t d)> element;
  std::function<int&(BoundedMdArray<2>&, std::size_t d)> at;
  std::function<bool(const BoundedMdArray<2>&, std::size_t d)> contains;
};

void PrintTo(const WideIndexCase& c, std::ostream* out) { *out << c.name; }

// Builds a case from an index of type I. Validity is worked out here with IndexValue comparisons
// rather than by asking the array, so the expectation does not come from the access under test.
template <class I>
WideIndexCase wideIndex(std::string name, I index, std::string text) {
  const IndexValue value = IndexValue::of(index);
  // Both sides are compared as IndexValue, by sign and magnitude. A plain comparison with int
  // could convert the negative bound to unsigned, and a std::size_t of 2^64 - 1 would then equal
  // -1.
  const auto in = [&value](int lower, int upper) {
    return value >= IndexValue::of(lower) && value < IndexValue::of(upper);
  };
  // The remainder makes the cast to int fit for any magnitude. Valid indexes here lie in [-2, 6),
  // so theirs is unchanged; 4294967298 becomes 98, which is never used because that case is valid
  // in neither dimension.
  const auto magnitude = static_cast<int>(value.magnitude % 100);
  // The index is captured by copy and in type I. The lambdas outlive this call inside the returned
  // case, and the conversion to be tested must happen in the array, not here.
  const auto element = [index](BoundedMdArray<2>& a, std::size_t d) -> int& {
    return d == 0 ? a(index, -1) : a(-2, index);
  };
  const auto at = [index](BoundedMdArray<2>& a, std::size_t d) -> int& {
    return d == 0 ? a.at(index, -1) : a.at(-2, index);
  };
  const auto contains = [index](const BoundedMdArray<2>& a, std::size_t d) {
    return d == 0 ? a.contains(index, -1) : a.contains(-2, index);
  };
  return {
      std::move(name), std::move(text), value.negative ? -magnitude : magnitude, {in(-2, 6), in(-1, 3)}, element, at,
      contains};
}

class WideIndexes : public testing::TestWithParam<WideIndexCase> {
 protected:
  // GoogleTest makes a new fixture object for each test, so every case starts with its own zeroed
  // 8 by 4 array.
  BoundedMdArray<2> array = BoundedMdArray<2>({-2, 6}, {-1, 3});
};

// For each dimension the index is either valid, and must reach the very element that the plain int
// reaches, or invalid, and must be reported with its original text. The value 5L does both: it is
// inside [-2, 6) and outside [-1, 3).
TEST_P(WideIndexes, AreTakenByTheirValueInEachDimension) {
  const WideIndexCase& c = GetParam();
  for (std::size_t d = 0; d < 2; ++d) {
    SCOPED_TRACE(testing::Message() << "dimension " << d);
    EXPECT_EQ(c.contains(array, d), c.valid[d]);
    if (c.valid[d]) {
      int& expected = d == 0 ? array(c.slot, -1) : array(-2, c.slot);
      EXPECT_EQ(&c.element(array, d), &expected);
      EXPECT_EQ(&c.at(array, d), &expected);
      continue;
    }
    const std::string indexes = d == 0 ? "(" + c.text + ", -1)" : "(-2, " + c.text + ")";
    // The pattern accepts any line number because the access is made inside a lambda of wideIndex.
    // The text of the index is escaped, since its parentheses would otherwise act as regex
    // operators.
    std::string line = "^[^\n]*bounded_md_array_test\\.cpp:[0-9]+: BoundedArray index ";
    line += escapeRegex(indexes);
    line += R"( is outside its range \[-2, 6\) x \[-1, 3\) in dimension )";
    // The report counts dimensions from 1, whereas IndexError::axis() below counts from 0.
    line += std::to_string(d + 1);
    line += "\n$";
    EXPECT_EXIT(c.element(array, d) = 1, testing::ExitedWithCode(1), line);
    try {
      c.at(array, d) = 1;
      ADD_FAILURE() << "at() did not throw";
    } catch (const IndexError& error) {
      EXPECT_EQ(error.axis(), d);
      EXPECT_NE(std::string(error.what()).find(indexes + " is outside"), std::string::npos) << error.what();
    }
  }
  // The array must still hold only zeros. Valid accesses took an address without writing, the
  // assignment after operator() ran in a child process, and the one after at() is cut off by the
  // exception.
  EXPECT_EQ(array, BoundedMdArray<2>({-2, 6}, {-1, 3})) << "an access changed the array";
}

// The wrapping cases are chosen so that a cast to 32 bits would make them valid: 4294967295 would
// become -1, 2^32 + 2 would become 2, and the smallest long long would become 0. Each of those
// lies in both ranges.
INSTANTIATE_TEST_SUITE_P(
    Table, WideIndexes,
    testing::Values(wideIndex("LongLong", -2LL, "-2"), wideIndex("Unsigned", 2U, "2"),
                    wideIndex("SizeTZero", std::size_t{0}, "0"), wideIndex("Short", short{-1}, "-1"),
                    wideIndex("UnscopedEnum", two, "2"), wideIndex("UnscopedEnumNegative", minusOne, "-1"),
                    wideIndex("UnsignedPastBoth", 6U, "6"), wideIndex("LongFive", 5L, "5"),
                    wideIndex("SizeTMinusOneIsNotMinusOne", static_cast<std::size_t>(-1), "18446744073709551615"),
                    wideIndex("UnsignedWrappingToMinusOne", 4294967295U, "4294967295"),
                    wideIndex("LongLongWrappingToTwo", (1LL << 32) + 2, "4294967298"),
                    wideIndex("LongLongMin", std::numeric_limits<long long>::min(), "-9223372036854775808")),
    [](const testing::TestParamInfo<WideIndexCase>& param) { return param.param.name; });

// A dimension outside [0, rank) asked of any query is reported with the line
// that asked.
TEST(Queries, ABadDimensionIsReportedByEveryQuery) {
  const BoundedMdArray<2> a({-1, 1}, {0, 3});
  // A default-made view has no elements but still has three dimensions, so a query for dimension 3
  // is the first bad one.
  const BoundedMdSpan<3> view;
  struct Call {
    std::uint_least32_t line;
    std::size_t dimension;
    std::size_t rank;
    std::function<void()> call;
  };
  // Each entry takes __LINE__ on the same source line as its call, so an entry must not be split
  // over two lines. The values go from the rank itself, the first bad dimension, up to SIZE_MAX.
  const std::vector<Call> calls{
      {__LINE__, 2, 2, [&] { (void)a.range(2); }},     {__LINE__, 2, 2, [&] { (void)a.lower(2); }},
      {__LINE__, 3, 2, [&] { (void)a.upper(3); }},     {__LINE__, 2, 2, [&] { (void)a.extent(2); }},
      {__LINE__, 99, 2, [&] { (void)a.indexes(99); }}, {__LINE__, 2, 2, [&] { (void)a.stride(2); }},
      {__LINE__, 3, 3, [&] { (void)view.lower(3); }},  {__LINE__, SIZE_MAX, 3, [&] { (void)view.extent(SIZE_MAX); }},
  };
  for (const Call& c : calls) {
    // Here the dimension is printed as it was passed, counted from 0, so 2 is reported as outside
    // [0, 2). Index reports number their dimensions from 1.
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1),
                wholeReport(here(c.line) + "BoundedArray dimension " + std::to_string(c.dimension) +
                            " is outside its range [0, " + std::to_string(c.rank) + ")"));
  }
}

// A 3-D array over [-1, 1) x [-2, 1) x [3, 5) holding 1, 2, ... in memory order.
template <class Layout = RowMajor>
BasicBoundedMdArray<int, 3, Layout> counting() {
  // The extents 2, 3 and 2 call for twelve values. The layout decides where the second one goes:
  // RowMajor puts 2 at (-1, -2, 4), ColumnMajor puts it at (0, -2, 3).
  return BasicBoundedMdArray<int, 3, Layout>({-1, 1}, {-2, 1}, {3, 5},
                                             std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

TEST(BadIndex, EachDimensionOfA3DArrayIsNamedInTheLine) {
  BoundedMdArray<3> a = counting();
  // Each entry pairs an index tuple with the dimension to be blamed. Where several are out of
  // range the first one counts: (5, 5, 5) is bad in all three and is reported in dimension 0,
  // while (0, 7, 9) is reported in dimension 1.
  const std::vector<std::pair<Indexes<3>, std::size_t>> cases{
      {{-2, 0, 3}, 0}, {{1, 0, 3}, 0}, {{0, -3, 4}, 1},
      {{0, 1, 4}, 1},  {{0, 0, 2}, 2}, {{0, 0, 5}, 2},
      {{5, 5, 5}, 0},  {{0, 7, 9}, 1}, {{-1, -2, std::int64_t{1} << 40}, 2}};
  for (const auto& [at, bad] : cases) {
    EXPECT_EXIT(writeAt(a, at, 0), testing::ExitedWithCode(1), wholeReport(elementLine(writeLine, a, at, bad)));
    EXPECT_EXIT((void)readAt(a, at), testing::ExitedWithCode(1), wholeReport(elementLine(readLine, a, at, bad)));
    try {
      (void)atAt(a, at);
      ADD_FAILURE() << "at() returned";
    } catch (const IndexError& error) {
      EXPECT_EQ(std::string(error.what()), elementLine(atLine, a, at, bad));
      EXPECT_EQ(error.axis(), bad);
    }
  }
  EXPECT_EQ(a, counting()) << "a bad index changed the array";
  // The line as it is documented, written out once.
  EXPECT_EQ(elementLine(7, a, {0, 0, 5}, 2),
            std::string(__FILE__) +
                ":7: BoundedArray index (0, 0, 5) is outside its range [-1, 1) x [-2, 1) x [3, 5) in dimension 3");
}

// A rank-1 array reports exactly as BoundedArray does.
constexpr std::uint_least32_t rankOneLine = __LINE__ + 1;
int readRankOne(const BoundedMdArray<1>& a, int i) { return a(i); }

TEST(BadIndex, RankOneReportsTheOneDimensionalLine) {
  const BoundedMdArray<1> a(IndexRange{-2, 1});  // braces alone read as values at rank 1
  EXPECT_EXIT((void)readRankOne(a, 1), testing::ExitedWithCode(1),
              wholeReport(here(rankOneLine) + "BoundedArray index 1 is outside its range [-2, 1)"));
  // The expected line in the handler is __LINE__ - 3, counted back from the check to the at()
  // call. Lines added or removed between the two would break the match.
  try {
    (void)a.at(-3);
    ADD_FAILURE() << "at() returned";
  } catch (const IndexError& error) {
    EXPECT_EQ(std::string(error.what()), here(__LINE__ - 3) + "BoundedArray index -3 is outside its range [-2, 1)");
    EXPECT_EQ(error.axis(), 0U);
  }
}

// What a handler is given for a bad index of a 3-D array: every index and
// every range, for the duration of the call.
void showFacts(const Violation& v) {
  std::ostringstream facts;
  facts << "rank " << v.rank << " dimension " << v.axis << " indexes";
  for (const IndexValue& i : v.indexes) {
    facts << ' ' << i;
  }
  facts << " ranges";
  for (const IndexRange& r : v.ranges) {
    facts << ' ' << r.lower() << ".." << r.upper();
  }
  // The single index and bounds must repeat the entry of the lists that is at fault: for (0, -2,
  // 5) that is index 5 in 3..5. The badDimension flag tells a bad index from a query for a
  // dimension that does not exist.
  facts << " index " << v.index << " in " << v.lower << ".." << v.upper << " bad dimension "
        << (v.badDimension ? "yes" : "no");
  std::fprintf(stderr, "%s\n", facts.str().c_str());
  // Exit code 3 differs from the 1 that the library's own report ends with, so the test can tell
  // that this handler ended the process. The text goes out first, because _Exit runs no
  // destructors or exit handlers.
  std::_Exit(3);
}

TEST(BadIndex, AHandlerIsGivenEveryIndexAndEveryRange) {
  BoundedMdArray<3> a = counting();
  // The handler is set inside the death-test statement, which runs in a child process. The handler
  // of the test program itself stays as it was for later tests.
  EXPECT_EXIT(
      {
        bounded_array::setViolationHandler(showFacts);
        writeAt(a, {0, -2, 5}, 1);
      },
      testing::ExitedWithCode(3),
      "^rank 3 dimension 2 indexes 0 -2 5 ranges -1..1 -2..1 3..5 index 5 in 3..5 bad dimension no\n$");
}

// rank() has to be usable without an object and in constant expressions, because the tests use it
// as a template argument, as in Indexes<A::rank()>.
static_assert(BoundedMdArray<2>::rank() == 2 && BoundedMdArray<3, ColumnMajor>::rank() == 3 &&
              BoundedMdSpan<1>::rank() == 1);

// Value semantics, with the elements' storage order as a type parameter.
template <class Layout>
class ValueSemantics : public testing::Test {};
using Layouts = testing::Types<RowMajor, ColumnMajor>;
TYPED_TEST_SUITE(ValueSemantics, Layouts);

TYPED_TEST(ValueSemantics, CopiesAreDeepAndMovesEmptyTheSource) {
  using Array = BasicBoundedMdArray<int, 3, TypeParam>;
  Array original = counting<TypeParam>();
  const Array copy = original;
  // The target starts with other ranges and a single element, so the assignment has to replace
  // both the ranges and the storage.
  Array assigned({0, 1}, {0, 1}, {0, 1});
  assigned = original;
  // The original is changed after both copies were taken. If either shared its memory, the
  // comparison with counting() in the loop would see the 99.
  original(0, 0, 4) = 99;
  for (const Array* a : std::array<const Array*, 2>{&copy, &assigned}) {
    EXPECT_EQ(*a, counting<TypeParam>());
    EXPECT_NE(a->data(), original.data());
  }

  Array moved = std::move(original);
  EXPECT_EQ(moved(0, 0, 4), 99);
  // The moved-from state is documented: empty over [0, 0) in every dimension.
  // NOLINTBEGIN(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
  EXPECT_TRUE(original.empty());
  EXPECT_EQ(original.data(), nullptr);
  for (std::size_t d = 0; d < 3; ++d) {
    EXPECT_EQ(original.range(d), (IndexRange{0, 0}));
  }
  // Index (0, 0, 4) is outside the target's first ranges, whose third is [0, 2). The read after
  // the move succeeds only if the ranges moved along with the elements.
  Array target({-5, 5}, {0, 2}, {0, 2});
  target = std::move(moved);
  EXPECT_EQ(target(0, 0, 4), 99);
  EXPECT_EQ(target.range(0), (IndexRange{-1, 1}));
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.range(2), (IndexRange{0, 0}));
  // NOLINTEND(bugprone-use-after-move,clang-analyzer-cplusplus.Move)

  Array& alias = target;
  target = alias;
  EXPECT_EQ(target(0, 0, 4), 99) << "self-assignment keeps the elements";
  // The unqualified call finds the array's own swap by argument-dependent lookup. The 99 moves to
  // `assigned`, and the plain counting values come back to `target`.
  swap(target, assigned);
  EXPECT_EQ(assigned(0, 0, 4), 99);
  EXPECT_EQ(target, counting<TypeParam>());
}

// Element counts, in both storage orders. An array with an empty range holds
// no element, whatever its other extents multiply to, and each of its
// strides is 1; one whose count passes PTRDIFF_MAX is refused, by every
// constructor and by a view of memory, whatever its product is in 64 bits.
template <class Layout>
class ElementCounts : public testing::Test {};
TYPED_TEST_SUITE(ElementCounts, Layouts);

constexpr IndexRange everyInt{INT_MIN, INT_MAX};  // 2^32 - 1 indexes

// What making an array over `ranges` does, from nothing, from a value and
// from `values`, and what a view of `values` over them does: "made", or the
// exception.
template <class Layout, std::size_t Rank>
std::vector<std::string> madeOver(const std::array<IndexRange, Rank>& ranges, std::span<int> values) {
  // Turns the result of one construction into text, so that four of them can be compared as a
  // vector. An exception of any other type is not caught here and fails the test.
  const auto outcome = [](auto make) -> std::string {
    try {
      make();
    } catch (const std::length_error& error) {
      return std::string("length_error: ") + error.what();
    } catch (const std::invalid_argument& error) {
      return std::string("invalid_argument: ") + error.what();
    } catch (const std::bad_alloc&) {
      return "bad_alloc";
    }
    return "made";
  };
  return [&]<std::size_t... D>(std::index_sequence<D...>) {
    // The results come in a fixed order: ranges alone, ranges with the fill value 7, ranges with
    // values, and the view. A braced list is evaluated from left to right, so the strings keep
    // that order.
    return std::vector<std::string>{
        outcome([&] { (void)BasicBoundedMdArray<int, Rank, Layout>(ranges[D]...); }),
        outcome([&] { (void)BasicBoundedMdArray<int, Rank, Layout>(ranges[D]..., 7); }),
        outcome([&] { (void)BasicBoundedMdArray<int, Rank, Layout>(ranges[D]..., values); }),
        outcome([&] { (void)BasicBoundedMdSpan<int, Rank, Layout>(values, ranges[D]...); }),
    };
  }(std::make_index_sequence<Rank>{});
}

// Every array and view over `ranges`, one of them empty, is empty, with
// every range as given and every stride 1.
template <class Layout, std::size_t Rank>
void expectEmptyOver(const std::array<IndexRange, Rank>& ranges) {
  EXPECT_EQ(madeOver<Layout>(ranges, {}), std::vector<std::string>(4, "made"));
  // One generic check serves arrays and views. The ranges are compared with those given, so an
  // empty array may not fall back to [0, 0) in its other dimensions.
  const auto expectEmpty = [&ranges](const auto& a) {
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.size(), 0U);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_TRUE(a.begin() == a.end());
    for (std::size_t d = 0; d < Rank; ++d) {
      EXPECT_EQ(a.range(d), ranges[d]) << "dimension " << d;
      EXPECT_EQ(a.stride(d), 1) << "dimension " << d;
    }
  };
  [&]<std::size_t... D>(std::index_sequence<D...>) {
    expectEmpty(BasicBoundedMdArray<int, Rank, Layout>(ranges[D]...));
    expectEmpty(BasicBoundedMdArray<int, Rank, Layout>(ranges[D]..., 7));
    expectEmpty(BasicBoundedMdArray<int, Rank, Layout>(ranges[D]..., std::vector<int>{}));
    expectEmpty(BasicBoundedMdSpan<int, Rank, Layout>(std::span<int>(), ranges[D]...));
  }(std::make_index_sequence<Rank>{});
}

TYPED_TEST(ElementCounts, AnEmptyRangeMakesAnEmptyArrayWhateverTheOtherExtents) {
  // Each dimension empty in turn, the others of 2^32 - 1 indexes each.
  for (std::size_t at = 0; at < 3; ++at) {
    SCOPED_TRACE(testing::Message() << "rank 3, dimension " << at << " empty");
    std::array<IndexRange, 3> ranges{everyInt, everyInt, everyInt};
    ranges[at] = IndexRange{5, 5};
    expectEmptyOver<TypeParam>(ranges);
  }
  for (std::size_t at = 0; at < 4; ++at) {
    SCOPED_TRACE(testing::Message() << "rank 4, dimension " << at << " reversed");
    std::array<IndexRange, 4> ranges{everyInt, everyInt, IndexRange{0, 3}, everyInt};
    // Bounds in reverse become [INT_MAX, INT_MAX), an empty range. The remaining extents still
    // multiply to far more than 64 bits can hold when the [0, 3) dimension is the one replaced.
    ranges[at] = IndexRange{INT_MAX, INT_MIN};
    expectEmptyOver<TypeParam>(ranges);
  }
}

TYPED_TEST(ElementCounts, ACountPastPtrdiffMaxIsRefusedWhateverItWrapsTo) {
  // The same message is expected from all four constructions, so the count has to be checked
  // before the number of values or the size of the memory is compared.
  const std::vector<std::string> refused(4, "length_error: BoundedArray element count is beyond PTRDIFF_MAX");
  // Four values are given because one of the products wraps to exactly 4. A check on the wrapped
  // count would find that the values and the memory fit, and accept the ranges.
  std::vector<int> four(4, 1);
  struct Case {
    std::string product;
    std::function<std::vector<std::string>()> made;
  };
  // The products fail in different ways. Some wrap to a small number, while 2^63 fits in an
  // unsigned 64-bit count without wrapping and is caught only by the comparison with PTRDIFF_MAX.
  const std::vector<Case> cases{
      {"(2^32 - 1)^2, unwrapped", [&] { return madeOver<TypeParam>(std::array{everyInt, everyInt}, four); }},
      {"(2^32 - 1)^3, unwrapped", [&] { return madeOver<TypeParam>(std::array{everyInt, everyInt, everyInt}, four); }},
      {"2^31 * 2^31 * 4 = 2^64, wrapping to 0",
       [&] { return madeOver<TypeParam>(std::array<IndexRange, 3>{{{INT_MIN, 0}, {INT_MIN, 0}, {0, 4}}}, four); }},
      {"769546 * 494770 * 48448661 = 2^64 + 4, wrapping to 4",
       [&] {
         return madeOver<TypeParam>(std::array<IndexRange, 3>{{{0, 769546}, {-494770, 0}, {5, 48448666}}}, four);
       }},
      {"(2^16)^4 = 2^64, wrapping to 0",
       [&] {
         return madeOver<TypeParam>(std::array<IndexRange, 4>{{{0, 65536}, {0, 65536}, {0, 65536}, {0, 65536}}}, four);
       }},
      {"(2^16)^3 * (2^16 + 1), wrapping to 2^48",
       [&] {
         return madeOver<TypeParam>(std::array<IndexRange, 4>{{{0, 65536}, {0, 65537}, {0, 65536}, {0, 65536}}}, four);
       }},
      {"2^31 * 2^31 * 2 = PTRDIFF_MAX + 1",
       [&] { return madeOver<TypeParam>(std::array<IndexRange, 3>{{{INT_MIN, 0}, {0, 2}, {INT_MIN, 0}}}, four); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.made(), refused) << c.product;
  }
  // 454279 * 31252369 * 649657 = PTRDIFF_MAX itself is a count, of more
  // elements than any storage or memory holds.
  EXPECT_EQ(madeOver<TypeParam>(std::array<IndexRange, 3>{{{0, 454279}, {0, 31252369}, {-649657, 0}}}, four),
            (std::vector<std::string>{"bad_alloc", "bad_alloc",
                                      "invalid_argument: BoundedArray: the number of values is not the number of "
                                      "elements",
                                      "invalid_argument: BoundedArray view: the memory has fewer elements than its "
                                      "ranges"}));
}

// An element whose copy throws when told to, and that counts the live ones.
struct Fragile {
  // Both counters are static and shared by all objects, so a test has to reset them before it
  // starts. A negative copiesLeft means that copies never throw.
  static inline int live = 0;
  static inline int copiesLeft = -1;  // throws when it reaches 0
  int value = 0;
  Fragile() { ++live; }
  explicit Fragile(int v) : value(v) { ++live; }
  Fragile(const Fragile& other) : value(other.value) {
    // The throw comes before live is raised. No destructor runs for an object whose constructor
    // threw, so counting it earlier would leave live one too high.
    if (copiesLeft == 0) {
      throw std::runtime_error("copy failed");
    }
    if (copiesLeft > 0) {
      --copiesLeft;
    }
    ++live;
  }
  // A move makes one more live object; the source still counts until it is destroyed. Moves are
  // noexcept and leave copiesLeft alone, so only copies can fail.
  Fragile(Fragile&& other) noexcept : value(other.value) { ++live; }
  // With both assignments deleted, an array of Fragile can take new contents only by constructing
  // elements, never by overwriting old ones.
  Fragile& operator=(const Fragile&) = delete;
  Fragile& operator=(Fragile&&) = delete;
  ~Fragile() { --live; }
  bool operator==(const Fragile& other) const { return value == other.value; }
};

TEST(Assignment, AThrowingCopyLeavesTheTargetAsItWas) {
  Fragile::live = 0;
  Fragile::copiesLeft = -1;
  {
    // The source holds 3 * 2 = 6 elements and the target 2 * 1 = 2, which makes 8 once the
    // temporary fill values are gone.
    const BasicBoundedMdArray<Fragile, 2> source({-1, 2}, {-2, 0}, Fragile(7));
    BasicBoundedMdArray<Fragile, 2> target({0, 2}, {5, 6}, Fragile(3));
    ASSERT_EQ(Fragile::live, 8);
    Fragile* const before = target.data();
    // Four of the six copies succeed and the fifth throws. Those four must be destroyed again,
    // which brings live back to 8, and the target must keep its memory, ranges and value.
    Fragile::copiesLeft = 4;
    EXPECT_THROW(target = source, std::runtime_error);
    Fragile::copiesLeft = -1;
    EXPECT_EQ(Fragile::live, 8) << "the partial copy is destroyed";
    EXPECT_EQ(target.data(), before);
    EXPECT_EQ(target.range(0), (IndexRange{0, 2}));
    EXPECT_EQ(target.range(1), (IndexRange{5, 6}));
    EXPECT_EQ(target(1, 5).value, 3);
    EXPECT_EQ(source(1, -1).value, 7);
    // The same for the copy constructor: the third copy throws, and the two finished ones must not
    // leak.
    Fragile::copiesLeft = 2;
    EXPECT_THROW((void)(BasicBoundedMdArray<Fragile, 2>(source)), std::runtime_error);
    Fragile::copiesLeft = -1;
    EXPECT_EQ(Fragile::live, 8);
    target = source;
    EXPECT_EQ(target, source);
  }
  // The inner block has ended, so both arrays are destroyed and every constructed element must
  // have been matched by one destruction.
  EXPECT_EQ(Fragile::live, 0);
}

// Equal: equal ranges in every dimension and equal elements index by index,
// whatever the storage orders.
TEST(Equality, ComparesIndexByIndexAcrossLayoutsAndViews) {
  const BoundedMdArray<2> rows({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
  const BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {0, 3}, std::array{1, 4, 2, 5, 3, 6});
  EXPECT_TRUE(rows == columns);
  EXPECT_TRUE(columns == rows);
  // The block covers the whole array, so this compares a row-major array with a view that steps
  // through column-major memory.
  EXPECT_TRUE(rows == columns.block({-1, 1}, {0, 3}));
  std::vector<int> memory{1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(rows == BoundedMdSpan<2>(memory, {-1, 1}, {0, 3}));
  EXPECT_TRUE((rows == BasicBoundedMdArray<long, 2>({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6})))
      << "compared as values";
  // slice<1>(2) fixes dimension 1 at index 2 and leaves a rank-1 view over [-1, 1). Its elements 3
  // and 6 lie three ints apart in memory.
  EXPECT_TRUE(rows.slice<1>(2) == BoundedMdArray<1>({-1, 1}, std::array{3, 6})) << "a Strided column";

  // Each of the following differs from `rows` in one respect. Ranges count even where the elements
  // agree, and two empty arrays are unequal when their ranges differ. In the ColumnMajor case the
  // memory is the same, but index (-1, 1) holds 3 instead of 2.
  EXPECT_FALSE(rows == (BoundedMdArray<2>({0, 2}, {0, 3}, std::array{1, 2, 3, 4, 5, 6}))) << "other lower bound";
  EXPECT_FALSE(rows == (BoundedMdArray<2>({-1, 1}, {1, 4}, std::array{1, 2, 3, 4, 5, 6}))) << "other second range";
  EXPECT_FALSE(rows == (BoundedMdArray<2>({-1, 2}, {0, 2}, std::array{1, 2, 3, 4, 5, 6}))) << "same count, other shape";
  EXPECT_FALSE(rows == (BoundedMdArray<2>({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 7}))) << "one element";
  EXPECT_FALSE(rows == (BoundedMdArray<2, ColumnMajor>({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6})))
      << "memory order alone";
  EXPECT_FALSE((BoundedMdArray<2>({0, 0}, {0, 3})) == (BoundedMdArray<2>({0, 0}, {0, 4}))) << "both empty";
  EXPECT_TRUE((BoundedMdArray<2>({0, 0}, {0, 3})) == (BoundedMdArray<2>({0, 0}, {0, 3})));
  EXPECT_TRUE(rows != columns.block({-1, 1}, {0, 2}));
}

template <class A>
std::string printed(const A& a) {
  std::ostringstream out;
  out << a;
  return out.str();
}

TEST(Printing, RangesThenElementsNestedInIndexOrder) {
  const BoundedMdArray<2> rows({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
  const BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {0, 3}, std::array{1, 4, 2, 5, 3, 6});
  EXPECT_EQ(printed(rows), "[-1, 1) x [0, 3): {{1, 2, 3}, {4, 5, 6}}");
  EXPECT_EQ(printed(columns), "[-1, 1) x [0, 3): {{1, 2, 3}, {4, 5, 6}}");
  EXPECT_EQ(printed(counting()), "[-1, 1) x [-2, 1) x [3, 5): {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}, {11, 12}}}");
  // The nesting follows the indexes and not the memory. In column-major order the last dimension
  // has stride 6, so 1 and 7 print side by side.
  EXPECT_EQ(printed(counting<ColumnMajor>()),
            "[-1, 1) x [-2, 1) x [3, 5): {{{1, 7}, {3, 9}, {5, 11}}, {{2, 8}, {4, 10}, {6, 12}}}");
  EXPECT_EQ(printed(rows.slice<1>(1)), "[-1, 1): {2, 5}");
  EXPECT_EQ(printed(rows.block({0, 1}, {1, 3})), "[0, 1) x [1, 3): {{5, 6}}");
  EXPECT_EQ(printed(BoundedMdArray<2>()), "[0, 0) x [0, 0): {}");
  // An empty last dimension still prints one pair of braces for each index of the first. When the
  // first dimension is empty there is nothing to nest and a single {} remains.
  EXPECT_EQ(printed(BoundedMdArray<2>({-1, 1}, {2, 2})), "[-1, 1) x [2, 2): {{}, {}}");
  EXPECT_EQ(printed(BoundedMdArray<3>({4, 1}, {0, 2}, {0, 2})), "[4, 4) x [0, 2) x [0, 2): {}");
  // Rank 1 is the 1-D form.
  const BoundedMdArray<1> line({-2, 1}, std::array{7, 0, 54});
  EXPECT_EQ(printed(line), "[-2, 1): {7, 0, 54}");
  EXPECT_EQ(printed(line), printed(BoundedArray(-2, std::array{7, 0, 54})));
  EXPECT_EQ(printed(BoundedMdArray<1>()), printed(BoundedArray()));
  // A stream's width is each element's.
  std::ostringstream padded;
  // The width applies to 1 and 2 but not to the ranges before them. The bar after the array shows
  // that no width is left over for the next output.
  padded << std::setw(3) << rows.block({-1, 0}, {0, 2}) << '|';
  EXPECT_EQ(padded.str(), "[-1, 0) x [0, 2): {{  1,   2}}|");
#if defined(__cpp_lib_format)
  EXPECT_EQ(std::format("{}", columns), printed(rows));
  EXPECT_EQ(std::format("{:>2}", rows.block({0, 1}, {1, 3})), "[0, 1) x [1, 3): {{ 5,  6}}");
#endif
}

// No default constructor: made only from values.
struct Label {
  explicit Label(std::string value) : text(std::move(value)) {}
  std::string text;
  bool operator==(const Label&) const = default;
};
// Ranges alone would need default-made elements, which Label cannot supply, so that constructor
// must not take part at all. The fill value in the next line makes the construction possible.
static_assert(!std::is_constructible_v<BasicBoundedMdArray<Label, 2>, IndexRange, IndexRange>);
static_assert(std::is_constructible_v<BasicBoundedMdArray<Label, 2>, IndexRange, IndexRange, Label>);
static_assert(std::is_constructible_v<BoundedMdArray<2>, IndexRange, IndexRange>);
static_assert(!std::is_constructible_v<BoundedMdArray<2>, IndexRange>, "one range per dimension");
static_assert(!std::is_convertible_v<IndexRange, BoundedMdArray<1>>);

TEST(Construction, FromAFillValue) {
  const BoundedMdArray<3> nines({-2, 0}, {-1, 2}, {0, 2}, 9);
  EXPECT_EQ(nines.size(), 12U);
  for (const int v : nines) {
    EXPECT_EQ(v, 9);
  }
  const BasicBoundedMdArray<Label, 2> labels({-1, 1}, {5, 7}, Label("x"));
  EXPECT_EQ(labels(0, 6), Label("x"));
  // The fill value has no element to go to here, and the upper bound 1 is raised to the lower
  // bound 4.
  EXPECT_TRUE((BoundedMdArray<2>({4, 1}, {0, 3}, 9)).empty()) << "a reversed range is empty";
  EXPECT_EQ((BoundedMdArray<2>({4, 1}, {0, 3}, 9)).range(0), (IndexRange{4, 4}));
}

TEST(Construction, FromValuesInMemoryOrder) {
  const BoundedMdArray<2> rows({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(rows(-1, 0), 1);
  EXPECT_EQ(rows(-1, 2), 3);
  EXPECT_EQ(rows(0, 0), 4);
  // The same six values as in `rows` land on other indexes, because the first dimension now runs
  // fastest: the second value goes to (0, 0) and not to (-1, 1).
  const BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(columns(-1, 0), 1);
  EXPECT_EQ(columns(0, 0), 2);
  EXPECT_EQ(columns(-1, 1), 3);
  EXPECT_EQ(columns(0, 2), 6);
  // From ranges of other kinds: a list, a vector of another type, a view.
  EXPECT_EQ((BoundedMdArray<2>({-1, 1}, {0, 3}, std::list<short>{1, 2, 3, 4, 5, 6})), rows);
  EXPECT_EQ((BoundedMdArray<2>({-1, 1}, {0, 3}, std::vector<long>{1, 2, 3, 4, 5, 6})), rows);
  // span() is a flat run of memory without indexes, so its values are taken in the order in which
  // they lie. Constructing from `columns` itself keeps each element at its index instead.
  EXPECT_EQ((BoundedMdArray<2>({-1, 1}, {0, 3}, columns.span())), rows) << "the column-major memory, read row by row";
  const BasicBoundedMdArray<Label, 2> labels({0, 1}, {-1, 1}, std::array{Label("a"), Label("b")});
  EXPECT_EQ(labels(0, 0).text, "b");
  EXPECT_TRUE((BoundedMdArray<2>({0, 2}, {3, 3}, std::vector<int>{})).empty());
}

// A copy in another storage order holds the same element at each index,
// laid out in its own order.
TEST(Construction, FromAnArrayOrViewInAnotherOrder) {
  const BoundedMdArray<2> rows({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
  const BoundedMdArray<2, ColumnMajor> columns(rows);
  EXPECT_EQ(columns, rows);
  EXPECT_EQ(std::vector<int>(columns.begin(), columns.end()), (std::vector<int>{1, 4, 2, 5, 3, 6}));
  const BoundedMdArray<2> back(columns);
  EXPECT_EQ(std::vector<int>(back.begin(), back.end()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The block holds 2, 3 in its first row and 5, 6 in its second. Stored column by column and
  // widened to long, it becomes 2, 5, 3, 6, and it keeps the block's range [1, 3).
  const BasicBoundedMdArray<long, 2, ColumnMajor> ofBlock(rows.block({-1, 1}, {1, 3}));
  EXPECT_EQ(ofBlock.range(1), (IndexRange{1, 3}));
  EXPECT_EQ(std::vector<long>(ofBlock.begin(), ofBlock.end()), (std::vector<long>{2, 5, 3, 6}));
  const BoundedMdArray<1> ofColumn(rows.slice<1>(2));
  EXPECT_EQ(printed(ofColumn), "[-1, 1): {3, 6}");
  const BoundedMdArray<3, ColumnMajor> cube(counting());
  EXPECT_EQ(cube, counting());
  EXPECT_EQ(&cube.data()[1], &cube(0, -2, 3));
  // Memory position 1 of the column-major copy is index (0, -2, 3). In the row-major source that
  // index has offset 6 and so holds the seventh value.
  EXPECT_EQ(cube.data()[1], 7);
}

TEST(Construction, AWrongNumberOfValuesIsRefused) {
  const auto refused = [](auto make) {
    try {
      (void)make();
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    return std::string("made");
  };
  const std::string message = "BoundedArray: the number of values is not the number of elements";
  EXPECT_EQ(refused([] { return BoundedMdArray<2>({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5}); }), message);
  EXPECT_EQ(refused([] { return BoundedMdArray<2>({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6, 7}); }), message);
  // An array with an empty range has zero elements, so even one value is too many.
  EXPECT_EQ(refused([] { return BoundedMdArray<3>({0, 1}, {0, 1}, {0, 0}, std::vector<int>{1}); }), message);
  EXPECT_EQ(refused([] { return BoundedMdArray<2, ColumnMajor>({0, 2}, {0, 2}, std::list<int>{1, 2, 3}); }), message);
  EXPECT_EQ(refused([] { return BasicBoundedMdArray<Label, 2>({0, 1}, {0, 2}, std::array{Label("a")}); }), message);
}

// Both storage orders, seen in memory.
TEST(Layout, DataIsInTheStorageOrder) {
  BoundedMdArray<2> rows({-1, 1}, {2, 5});
  BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {2, 5});
  EXPECT_EQ(&rows.data()[1], &rows(-1, 3));
  EXPECT_EQ(&columns.data()[1], &columns(0, 2)) << "ColumnMajor data()[1] is (lower0 + 1, lower1)";
  EXPECT_EQ(&rows.data()[3], &rows(0, 2));
  EXPECT_EQ(&columns.data()[2], &columns(-1, 3));
  // With extents 2 and 3, a step in the first dimension of the row-major array skips a row of 3.
  // In the column-major one, a step in the second dimension skips a column of 2.
  EXPECT_EQ(rows.stride(0), 3);
  EXPECT_EQ(rows.stride(1), 1);
  EXPECT_EQ(columns.stride(0), 1);
  EXPECT_EQ(columns.stride(1), 2);

  const auto rows3 = counting();
  const auto columns3 = counting<ColumnMajor>();
  EXPECT_EQ((std::array{rows3.stride(0), rows3.stride(1), rows3.stride(2)}), (std::array<std::ptrdiff_t, 3>{6, 2, 1}));
  EXPECT_EQ((std::array{columns3.stride(0), columns3.stride(1), columns3.stride(2)}),
            (std::array<std::ptrdiff_t, 3>{1, 2, 6}));
  EXPECT_EQ(&columns3.data()[1], &columns3(0, -2, 3));
  EXPECT_EQ(&columns3.data()[2], &columns3(-1, -1, 3));
  EXPECT_EQ(&columns3.data()[6], &columns3(-1, -2, 4));
  EXPECT_EQ(rows3.span().data(), rows3.data());
  EXPECT_EQ(rows3.span().size(), 12U);
}

TEST(Layout, IterationIsInMemoryOrder) {
  BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {0, 3});
  int next = 0;
  // The loop writes 0 to 5 in memory order. The printed rows {0, 2, 4} and {1, 3, 5} then show
  // that iteration went down the columns.
  for (int& v : columns) {
    v = next++;
  }
  EXPECT_EQ(printed(columns), "[-1, 1) x [0, 3): {{0, 2, 4}, {1, 3, 5}}");
  EXPECT_EQ(columns.begin(), columns.data());
  EXPECT_EQ(std::as_const(columns).end(), columns.data() + 6);
  columns.fill(4);
  EXPECT_EQ(columns, (BoundedMdArray<2>({-1, 1}, {0, 3}, 4)));
}

// Everything an array offers, evaluated by the compiler.
constexpr int constantGrid() {
  BoundedMdArray<2> a({-2, 1}, {-1, 2});
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      // Each element encodes its index, so the values used later can be worked out by hand: a(-2,
      // 1) is -19, a(0, 1) is 1 and a(0, -1) is -1.
      a(i, j) = (10 * i) + j;
    }
  }
  BoundedMdArray<2> copy = a;
  // Changing the copy makes it differ from `a`, so the comparison in the sum adds 0 and not 1000.
  copy.at(-2, -1) = 100;
  // The extents are 2, 1 and 2 with strides 1, 2 and 2, so cube(1, -1, 6) lies at offset 1 + 0 + 2
  // = 3 and holds 4.
  const BoundedMdArray<3, ColumnMajor> cube({0, 2}, {-1, 0}, {5, 7}, std::array{1, 2, 3, 4});
  const auto column = a.slice<1>(1);
  const int sum = column(-2) + column(0);  // -19 + 1
  return copy(-2, -1) + a(0, -1) + sum + cube(1, -1, 6) + static_cast<int>(a.size()) + (a == copy ? 1000 : 0) +
         (a.block({-1, 1}, {0, 2}) == a.block({-1, 1}, {0, 2}) ? 10000 : 0) + static_cast<int>(a.stride(0)) +
         a.lower(0);
}
// The terms stand in the order of the return expression, so a mismatch can be traced to its part.
// Evaluation at compile time also rejects undefined behaviour and any memory not freed by the end.
static_assert(constantGrid() == 100 + -1 + -18 + 4 + 9 + 0 + 10000 + 3 + -2);

// Every stride of an array or view that has no elements is 1, as of an
// empty one made with ranges.
TEST(Strides, AreOneWhenDefaultMadeOrMovedFrom) {
  BoundedMdArray<3> moved({0, 2}, {0, 3}, {0, 4});
  const BoundedMdArray<3> taken(std::move(moved));
  const BoundedMdArray<3> made;
  const BoundedMdSpan<2, bounded_array::Strided> view;
  for (std::size_t d = 0; d < 3; ++d) {
    EXPECT_EQ(made.stride(d), 1) << d;
    // NOLINTNEXTLINE(bugprone-use-after-move,hicpp-invalid-access-moved,clang-analyzer-cplusplus.Move): its state
    EXPECT_EQ(moved.stride(d), 1) << d;
    EXPECT_EQ(BoundedMdSpan<3>().stride(d), 1) << d;
  }
  EXPECT_EQ(view.stride(0), 1);
  EXPECT_EQ(view.stride(1), 1);
  // The strides go with the elements: 3 * 4 = 12 for the first dimension, while the moved-from
  // array is back at 1.
  EXPECT_EQ(taken.stride(0), 12);
}

// The storage order follows the rank, and the one parameter after it takes
// only a Bounds<...> of that rank: nothing else can name the dimensions
// some other way.
template <template <class, std::size_t, class...> class A, class Extra>
concept TakesAFourthParameter = requires { typename A<int, 2, RowMajor, Extra>; };
template <template <class, std::size_t, class...> class A>
concept TakesThreeParameters = requires { typename A<int, 2, RowMajor>; };
// These show that the templates accept three parameters, so the refusals below are due to the
// fourth one and not to some other mismatch.
static_assert(TakesThreeParameters<bounded_array::BasicBoundedArray> &&
              TakesThreeParameters<bounded_array::BasicBoundedSpan>);
static_assert(!TakesAFourthParameter<bounded_array::BasicBoundedArray, std::index_sequence<0, 0>> &&
              !TakesAFourthParameter<bounded_array::BasicBoundedSpan, std::index_sequence<0, 0>> &&
              !TakesAFourthParameter<bounded_array::BasicBoundedArray, std::index_sequence<0, 1>>);

// A rank-1 array of any spelling is the 1-D array, and its report carries
// no list of indexes or ranges.
static_assert(std::same_as<BoundedMdArray<1>, BoundedArray> &&
              std::same_as<bounded_array::BoundedMdSpan<1>, bounded_array::BoundedSpan>);
// Prints the sizes of the lists and not their contents, since at rank 1 both are expected to be
// empty.
void noteLists(const Violation& violation) {
  std::fprintf(stderr, "indexes %zu ranges %zu rank %zu\n", violation.indexes.size(), violation.ranges.size(),
               violation.rank);
  std::_Exit(3);
}
TEST(BadIndex, RankOneCarriesNoListsOfIndexesOrRanges) {
  const BoundedMdArray<1> a(IndexRange{-2, 1});
  // The rank-2 array is the counterpart: the same handler must see two indexes and two ranges
  // there, which shows that the zeros at rank 1 belong to the rank.
  const BoundedMdArray<2> g({0, 1}, {0, 1});
  EXPECT_EXIT(
      {
        bounded_array::setViolationHandler(noteLists);
        (void)a(5);
      },
      testing::ExitedWithCode(3), "^indexes 0 ranges 0 rank 1\n$");
  EXPECT_EXIT(
      {
        bounded_array::setViolationHandler(noteLists);
        (void)g(0, 5);
      },
      testing::ExitedWithCode(3), "^indexes 2 ranges 2 rank 2\n$");
}

// Arrays print where their elements do, and only there.
struct Unprintable {};
// The concept asks only whether the expression is well formed. For it to be false, operator<< has
// to drop out of overload resolution for such elements; an error inside its body would go
// unnoticed here.
template <class A>
concept Streams = requires(std::ostream& out, const A& a) { out << a; };
static_assert(Streams<BoundedMdArray<2>> && !Streams<BasicBoundedMdArray<Unprintable, 2>> &&
              !Streams<bounded_array::BasicBoundedMdSpan<Unprintable, 3, bounded_array::Strided>> &&
              !Streams<bounded_array::BasicBoundedArray<Unprintable>>);

}  // namespace
