// Views that keep their indexes: made from arrays, sections and plain
// memory, checked as arrays are.
#include <bounded_array>

#include <gtest/gtest.h>

#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ranges>
#include <source_location>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedSpan;
using bounded_array::IndexError;
using ConstSpan = BasicBoundedSpan<const int>;

static_assert(std::is_trivially_copyable_v<BoundedSpan> && std::is_trivially_copyable_v<ConstSpan>);
static_assert(sizeof(BoundedSpan) <= sizeof(int*) + (2 * sizeof(int)), "a pointer and two ints");
static_assert(std::ranges::contiguous_range<ConstSpan> && std::ranges::sized_range<ConstSpan>);
static_assert(std::ranges::borrowed_range<BoundedSpan> && std::ranges::view<BoundedSpan>);
static_assert(std::ranges::view<BasicBoundedSpan<const double>>);
static_assert(std::same_as<std::ranges::range_reference_t<ConstSpan>, const int&>);

// Which views convert to which: const only ever gets added.
static_assert(std::is_convertible_v<BoundedArray&, BoundedSpan> && std::is_convertible_v<BoundedArray&, ConstSpan>);
static_assert(std::is_convertible_v<const BoundedArray&, ConstSpan>);
static_assert(!std::is_convertible_v<const BoundedArray&, BoundedSpan>);
static_assert(std::is_convertible_v<BoundedSpan, ConstSpan> && !std::is_convertible_v<ConstSpan, BoundedSpan>);
static_assert(!std::is_convertible_v<BasicBoundedArray<long>&, BasicBoundedSpan<const int>>);
template <class View>
concept Fills = requires(const View view) { view.fill(0); };
static_assert(Fills<BoundedSpan> && !Fills<ConstSpan>, "only a view of mutable elements fills them");

// The class template argument from what is viewed.
static_assert(
    std::same_as<decltype(BasicBoundedSpan(-1, std::declval<std::vector<double>&>())), BasicBoundedSpan<double>>);
static_assert(std::same_as<decltype(BasicBoundedSpan(0, std::declval<const std::vector<int>&>())), ConstSpan>);
static_assert(std::same_as<decltype(BasicBoundedSpan(std::declval<const BoundedArray&>())), ConstSpan>);
static_assert(std::same_as<decltype(std::declval<const BoundedArray&>().section(0, 1)), ConstSpan>);

// What a function taking a read-only view sees: its range and each index
// with its element.
struct Seen {
  int lower;
  int upper;
  std::vector<std::pair<int, int>> elements;
  bool operator==(const Seen&) const = default;
};

Seen look(ConstSpan view) {
  Seen seen{view.lower(), view.upper(), {}};
  for (const int i : view.indexes()) {
    seen.elements.emplace_back(i, view[i]);
  }
  return seen;
}

TEST(Views, AnArrayASectionAndWrappedMemoryKeepTheirIndexes) {
  BoundedArray a(-2, {7, 0, 54, 0, 15, 0, 8, 0});
  const BoundedArray& constant = a;
  std::vector<int> v{1, 2, 3};
  std::array<int, 2> fixed{9, 8};
  int plain[] = {5, 6};  // NOLINT(*-avoid-c-arrays): a C array is one of the things a view wraps

  EXPECT_EQ(look(a), (Seen{-2, 6, {{-2, 7}, {-1, 0}, {0, 54}, {1, 0}, {2, 15}, {3, 0}, {4, 8}, {5, 0}}}));
  EXPECT_EQ(look(constant), look(a));
  EXPECT_EQ(look(a.section(0, 3)), (Seen{0, 3, {{0, 54}, {1, 0}, {2, 15}}}));
  EXPECT_EQ(look(a.section(-2, -1)), (Seen{-2, -1, {{-2, 7}}}));
  EXPECT_EQ(look(BoundedSpan(-40, v)), (Seen{-40, -37, {{-40, 1}, {-39, 2}, {-38, 3}}}));
  EXPECT_EQ(look(BoundedSpan(1, fixed)), (Seen{1, 3, {{1, 9}, {2, 8}}}));
  EXPECT_EQ(look(BoundedSpan(-1, plain)), (Seen{-1, 1, {{-1, 5}, {0, 6}}}));
  EXPECT_EQ(look(a.section(1, 3).reindexed(-10)), (Seen{-10, -8, {{-10, 0}, {-9, 15}}}));
  EXPECT_EQ(look(BoundedSpan(INT_MAX - 3, v)),
            (Seen{INT_MAX - 3, INT_MAX, {{INT_MAX - 3, 1}, {INT_MAX - 2, 2}, {INT_MAX - 1, 3}}}));
  EXPECT_EQ(look(BoundedSpan(INT_MIN, v).section(INT_MIN + 1, INT_MIN + 2)),
            (Seen{INT_MIN + 1, INT_MIN + 2, {{INT_MIN + 1, 2}}}));
  EXPECT_EQ(look(ConstSpan()), (Seen{0, 0, {}}));
}

TEST(Views, WritesGoToTheViewedElements) {
  BoundedArray a(-2, 6);
  const BoundedSpan middle = a.section(0, 4);  // a const view of mutable elements, as a const std::span
  middle[1] = 11;
  middle.element(2) = 12;
  middle.at(3) = 13;
  middle.section(0, 1).front() = 10;
  a.section(-2, 0).fill(-1);
  EXPECT_EQ(look(a), (Seen{-2, 6, {{-2, -1}, {-1, -1}, {0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 0}, {5, 0}}}));

  std::vector<int> v(3);
  BoundedSpan(5, v).back() = 4;
  EXPECT_EQ(v, (std::vector<int>{0, 0, 4}));
}

TEST(Views, EqualWhenBoundsAndElementsAreEqual) {
  BoundedArray a(-2, {1, 2, 3, 1, 2});
  std::vector<int> v{1, 2};
  EXPECT_TRUE(a.section(-2, 0) == BoundedSpan(-2, v));
  EXPECT_TRUE(ConstSpan(a) == a);
  EXPECT_TRUE(std::as_const(a) == a.section(-2, 3));
  const std::vector<long> wider{1, 2};
  EXPECT_TRUE(a.section(-2, 0) == BasicBoundedSpan(-2, wider)) << "elements compared as values";
  EXPECT_FALSE(a.section(-2, 0) == a.section(1, 3)) << "equal elements under other indexes";
  EXPECT_TRUE(a.section(-2, 0) == a.section(1, 3).reindexed(-2));
  EXPECT_FALSE(a.section(0, 0) == a.section(1, 1)) << "empty views over other ranges";
  EXPECT_FALSE(a.section(-2, 0) == a.section(-2, 1)) << "a shorter range from the same lower bound";
  EXPECT_FALSE(a.section(-2, 1) == a.section(-2, 0)) << "a longer range from the same lower bound";
}

TEST(Views, ABadIndexThroughAViewIsReportedAsForTheArray) {
  BoundedArray a(-2, 6);
  const BoundedSpan part = a.section(0, 3);
  EXPECT_EXIT(part[3] = 1, testing::ExitedWithCode(1),
              "^[^\n]*bounded_array_views_test.cpp:[0-9]+: BoundedArray index 3 is outside its range \\[0, 3\\)\n$");
  EXPECT_EXIT((void)part.element(-1), testing::ExitedWithCode(1), "index -1 is outside its range \\[0, 3\\)\n$");
  EXPECT_EXIT((void)part.element(std::int64_t{1} << 40), testing::ExitedWithCode(1),
              "index 1099511627776 is outside its range \\[0, 3\\)\n$");
  EXPECT_EXIT((void)ConstSpan().front(), testing::ExitedWithCode(1), "index 0 is outside its range \\[0, 0\\)\n$");
  EXPECT_EXIT((void)a.section(4, 4).back(), testing::ExitedWithCode(1), "index 4 is outside its range \\[4, 4\\)\n$");
  try {
    (void)part.at(5);
    ADD_FAILURE() << "at(5) returned";
  } catch (const IndexError& error) {
    EXPECT_EQ(error.index(), 5);
    EXPECT_EQ(error.lower(), 0);
    EXPECT_EQ(error.upper(), 3);
  }
}

// Sections of a view over [-2, 6): which are taken, and what they become.
struct SectionCase {
  std::string name;
  std::int64_t first;
  std::int64_t last;
  int lower;  // of the section made
  int upper;
};

void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }

class Sections : public testing::TestWithParam<SectionCase> {};

TEST_P(Sections, AreTakenWithTheirIndexes) {
  BoundedArray a(-2, {7, 0, 54, 0, 15, 0, 8, 0});
  const SectionCase& c = GetParam();
  const BoundedSpan section = a.section(c.first, c.last);
  EXPECT_EQ(section.lower(), c.lower);
  EXPECT_EQ(section.upper(), c.upper);
  for (const int i : section.indexes()) {
    EXPECT_EQ(&section[i], &a[i]) << "index " << i;
  }
  // A section inside the range, an empty one too, starts where its first
  // index is, as std::span::subspan does: its data() is a position in a.
  if (a.lower() <= c.lower && c.lower <= a.upper()) {
    EXPECT_EQ(section.data(), a.data() + (c.lower - a.lower()));
  }
  const ConstSpan ofConstant = std::as_const(a).section(c.first, c.last);
  EXPECT_EQ(ofConstant, section);
}

INSTANTIATE_TEST_SUITE_P(Table, Sections,
                         testing::Values(SectionCase{"Whole", -2, 6, -2, 6}, SectionCase{"Middle", 0, 3, 0, 3},
                                         SectionCase{"FirstOnly", -2, -1, -2, -1}, SectionCase{"LastOnly", 5, 6, 5, 6},
                                         SectionCase{"EmptyInside", 2, 2, 2, 2}, SectionCase{"EmptyAtEnd", 6, 6, 6, 6},
                                         SectionCase{"EmptyAtStart", -2, -2, -2, -2},
                                         SectionCase{"ReversedIsEmpty", 4, 1, 4, 4},
                                         SectionCase{"EmptyFarOutside", 100, 50, 100, 100},
                                         SectionCase{"EmptyAtIntMin", INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                                         SectionCase{"EmptyWithAWideEnd", 3, std::int64_t{INT_MIN} - 1, 3, 3}),
                         [](const auto& param) { return param.param.name; });

class BadSections : public testing::TestWithParam<std::pair<std::int64_t, std::int64_t>> {};

TEST_P(BadSections, EndTheProcessWithALineNamingBothRanges) {
  BoundedArray a(-2, 6);
  const auto [first, last] = GetParam();
  const std::string expected = "^[^\n]*bounded_array_views_test.cpp:[0-9]+: BoundedArray section \\[" +
                               std::to_string(first) + ", " + std::to_string(last) +
                               "\\) is outside its range \\[-2, 6\\)\n$";
  EXPECT_EXIT((void)a.section(first, last), testing::ExitedWithCode(1), expected);
  EXPECT_EXIT((void)ConstSpan(a).section(first, last), testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BadSections,
                         testing::Values(std::pair{-3, 2}, std::pair{0, 7}, std::pair{-3, 7}, std::pair{6, 7},
                                         std::pair{-5, -3}, std::pair{std::int64_t{INT_MIN} - 1, 0},
                                         std::pair{0, std::int64_t{INT_MAX} + 1}, std::pair{std::int64_t{1} << 40, 0}));

// Each checked call made through a view or on the ends of a range names the
// line it is written on, not a line inside the library.
TEST(Views, EveryCheckedCallNamesTheLineThatMadeIt) {
  BoundedArray empty(4, 4);
  const BoundedArray& constant = empty;
  const ConstSpan view = empty;
  const std::vector<int> listed{2};
  std::vector<int> out(1);
  struct Call {
    int line;
    int index;
    std::function<void()> call;
  };
  const std::vector<Call> calls{
      {__LINE__, 4, [&] { (void)empty.front(); }},
      {__LINE__, 4, [&] { (void)empty.back(); }},
      {__LINE__, 4, [&] { (void)constant.front(); }},
      {__LINE__, 4, [&] { (void)constant.back(); }},
      {__LINE__, 4, [&] { (void)view.front(); }},
      {__LINE__, 4, [&] { (void)view.back(); }},
      {__LINE__, 2, [&] { empty.gather(listed, out.begin()); }},
      {__LINE__, 2, [&] { view.gather(listed, out.begin()); }},
  };
  for (const Call& c : calls) {
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1),
                "^[^\n]*bounded_array_views_test.cpp:" + std::to_string(c.line) + ": BoundedArray index " +
                    std::to_string(c.index) + " is outside its range \\[4, 4\\)\n$");
  }
}

TEST(Views, ASectionOfASectionIsCheckedAgainstIt) {
  BoundedArray a(-2, 6);
  EXPECT_EXIT((void)a.section(0, 3).section(2, 4), testing::ExitedWithCode(1),
              "section \\[2, 4\\) is outside its range \\[0, 3\\)\n$");
}

TEST(Views, BoundsThatDoNotFitInIntAreRefused) {
  std::vector<int> three(3);
  BoundedArray a(0, 2);
  const auto message = [](auto make) {
    try {
      (void)make();
    } catch (const std::length_error& error) {
      return std::string(error.what());
    }
    return std::string("nothing thrown");
  };
  EXPECT_EQ(message([&] { return BoundedSpan(INT_MAX - 2, three); }),
            "BoundedArray upper bound 2147483648 does not fit in int");
  EXPECT_EQ(message([&] { return BoundedSpan(std::int64_t{INT_MIN} - 1, three); }),
            "BoundedArray lower bound -2147483649 does not fit in int");
  EXPECT_EQ(message([&] { return a.reindexed(INT_MAX - 1); }),
            "BoundedArray upper bound 2147483648 does not fit in int");
  EXPECT_EQ(message([&] { return a.reindexed(INT_MAX - 2).reindexed(INT_MIN); }), "nothing thrown");
}

// The elements at a list of indexes of a view over [-2, 3).
TEST(Gather, CopiesTheElementsAtTheIndexesInOrder) {
  BoundedArray a(-2, {7, 0, 54, 0, 15});
  std::vector<int> out(4);
  const std::vector<long> indexes{2, -2, 0, 2};
  EXPECT_EQ(a.gather(indexes, out.begin()), out.end());
  EXPECT_EQ(out, (std::vector<int>{15, 7, 54, 15}));

  std::vector<double> widened;
  a.section(0, 3).gather(std::array<std::int8_t, 2>{1, 2}, std::back_inserter(widened));
  EXPECT_EQ(widened, (std::vector<double>{0, 15}));

  // The output is the index list itself: each index is read before its slot
  // is written.
  std::vector<int> overwritten{0, 1, -2};
  a.gather(overwritten, overwritten.begin());
  EXPECT_EQ(overwritten, (std::vector<int>{54, 0, 7}));
}

// When the copying rewrites indexes not yet used, each is checked when it is
// used. Here the output runs one slot ahead of the list, so that each
// element copied is the next index: a chain through the array.
TEST(Gather, WritesToVolatileMemory) {
  const BoundedArray a(-1, {4, 5});
  volatile int out[2] = {};  // NOLINT(*-avoid-c-arrays): memory that only a plain loop may write
  const std::array<int, 2> indexes{0, -1};
  a.gather(indexes, std::begin(out));
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 4);
}

TEST(Gather, AnOutputAheadOfTheListUsesAndChecksWhatItWrote) {
  const BoundedArray next(0, {2, 3, 1, 0});
  std::vector<int> chain{0, 0, 0, -1};  // the first three are the list
  next.gather(std::span<const int>(chain.data(), 3), chain.begin() + 1);
  EXPECT_EQ(chain, (std::vector<int>{0, 2, 1, 3}));

  const BoundedArray a(-2, {7, 0, 54, 0, 15});
  std::vector<int> list{0, 1, 2, 0};
  EXPECT_EXIT(a.gather(std::span<const int>(list.data(), 3), list.begin() + 1), testing::ExitedWithCode(1),
              "index 54 is outside its range \\[-2, 3\\)\n$");
}

// An element whose assignment of its own rewrites the last index of a list.
std::array<int, 3> rewrittenList{};
struct Rewriter {
  int value = 0;
  Rewriter() = default;
  Rewriter(const Rewriter&) = default;
  Rewriter(Rewriter&&) = default;
  // NOLINTNEXTLINE(cert-oop54-cpp): a self-assignment rewrites the list as well
  Rewriter& operator=(const Rewriter& other) {
    value = other.value;
    rewrittenList.back() = 99;
    return *this;
  }
  Rewriter& operator=(Rewriter&&) = delete;
  ~Rewriter() = default;
};
static_assert(!std::is_trivially_copyable_v<Rewriter>);

TEST(Gather, ElementsWithAnAssignmentOfTheirOwnHaveEachIndexCheckedWhenUsed) {
  const BasicBoundedArray<Rewriter> a(0, 3);
  std::vector<Rewriter> out(3);
  rewrittenList = {0, 1, 2};
  EXPECT_EXIT(a.gather(rewrittenList, out.begin()), testing::ExitedWithCode(1),
              "index 99 is outside its range \\[0, 3\\)\n$");
}

// Writes the buffer that a gather was given, then ends the process.
std::array<int, 3> gathered{-1, -1, -1};
void showGathered(const bounded_array::Violation& violation) {
  std::fprintf(stderr, "%s | %d %d %d\n", violation.message().c_str(), gathered[0], gathered[1], gathered[2]);
  std::_Exit(3);
}

TEST(Gather, ABadIndexIsReportedBeforeAnythingIsWritten) {
  BoundedArray a(-2, {7, 0, 54, 0, 15});
  // Each list holds one bad index or more; the first bad one in order is
  // reported, whether it is the least, the greatest or neither.
  struct Case {
    std::string reported;
    std::function<void()> gather;
  };
  const std::vector<Case> cases{
      {"3", [&] { a.gather(std::vector<int>{0, 1, 3}, gathered.begin()); }},
      {"-3", [&] { a.gather(std::vector<std::int64_t>{-3, 0, std::int64_t{1} << 33}, gathered.begin()); }},
      {"-3", [&] { a.gather(std::vector<short>{0, -3, 2}, gathered.begin()); }},
      {"5", [&] { a.gather(std::vector<long>{2, 5, -2}, gathered.begin()); }},
      {"-4", [&] { a.gather(std::vector<int>{1, -4, 9}, gathered.begin()); }},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          bounded_array::setViolationHandler(showGathered);
          c.gather();
        },
        testing::ExitedWithCode(3), "index " + c.reported + " is outside its range \\[-2, 3\\) \\| -1 -1 -1\n$");
  }
  EXPECT_EXIT(a.gather(std::vector<std::uint64_t>{0, ~std::uint64_t{0}}, gathered.begin()), testing::ExitedWithCode(1),
              "index 18446744073709551615 is outside its range \\[-2, 3\\)\n$");
}

// Lists of the lengths around the check pass's blocks: a list of valid
// indexes is gathered, and one bad index at any place of it is reported.
TEST(Gather, EveryPlaceOfALongListIsChecked) {
  BoundedArray a(-2, {7, 0, 54, 0, 15});
  for (const std::size_t length : {std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{17}}) {
    std::vector<int> indexes(length);
    for (std::size_t k = 0; k < length; ++k) {
      indexes[k] = static_cast<int>(k % 5) - 2;
    }
    std::vector<int> out(length, -1);
    a.gather(indexes, out.begin());
    for (std::size_t k = 0; k < length; ++k) {
      EXPECT_EQ(out[k], a[indexes[k]]) << "length " << length << ", place " << k;
    }
    for (std::size_t place = 0; place < length; ++place) {
      std::vector<int> bad = indexes;
      bad[place] = place % 2 == 0 ? 3 : -3;
      EXPECT_EXIT(a.gather(bad, out.begin()), testing::ExitedWithCode(1),
                  "index " + std::to_string(bad[place]) + " is outside its range \\[-2, 3\\)\n$")
          << "length " << length << ", place " << place;
    }
  }
}

// Indexes of the 64-bit types, where the least and the greatest index decide
// the check: a bad one below the lower bound with a valid greatest, one that
// is an int only when truncated, and two bad ones, the first in order
// reported. Each is reported as element() reports that index, and nothing
// is written. The view is `a.section(first, last)` of an array over [2, 7),
// so that an unsigned index can be below it.
struct WideGatherCase {
  std::string name;
  std::string line;               // the report line
  std::function<void()> gather;   // into `gathered`
  std::function<void()> element;  // element() of the index reported
};

void PrintTo(const WideGatherCase& c, std::ostream* out) { *out << c.name; }

template <class I>
WideGatherCase wideGather(std::string name, int first, int last, const std::vector<I>& indexes, I reported,
                          std::source_location where = std::source_location::current()) {
  const auto view = [first, last] {
    static const BoundedArray a(2, {20, 30, 40, 50, 60});
    return a.section(first, last);
  };
  std::ostringstream line;
  line << where.file_name() << ':' << where.line() << ": BoundedArray index " << +reported << " is outside its range ["
       << first << ", " << last << ")";
  return {std::move(name), line.str(), [=] { view().gather(indexes, gathered.begin(), where); },
          [=] { (void)view().element(reported, where); }};
}

class WideGather : public testing::TestWithParam<WideGatherCase> {};

TEST_P(WideGather, ReportsTheIndexAsElementDoesAndWritesNothing) {
  const WideGatherCase& c = GetParam();
  EXPECT_EXIT(c.gather(), testing::ExitedWithCode(1), wholeReport(c.line));
  EXPECT_EXIT(c.element(), testing::ExitedWithCode(1), wholeReport(c.line));
  EXPECT_EXIT(
      {
        bounded_array::setViolationHandler(showGathered);
        c.gather();
      },
      testing::ExitedWithCode(3), wholeReport(c.line + " | -1 -1 -1"));
}

constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Table, WideGather,
    testing::Values(wideGather<std::int64_t>("Int64BelowTheLowerBound", 2, 7, {4, 1, 6}, 1),
                    wideGather<std::int64_t>("Int64Least", 2, 7, {3, int64Min, 6}, int64Min),
                    wideGather<std::uint64_t>("UInt64BelowTheLowerBound", 2, 7, {4, 1, 6}, 1),
                    wideGather<std::uint64_t>("UInt64Zero", 2, 7, {6, 0, 2}, 0),
                    wideGather<long long>("LongLongBelowTheLowerBound", 2, 7, {5, -1, 2}, -1),
                    wideGather<long>("LongBelowInt", 2, 7, {6, -2147483649L, 3}, -2147483649L),
                    wideGather<std::uint64_t>("UInt64TwoWhenTruncated", 2, 7, {3, (std::uint64_t{1} << 32) + 2, 4},
                                              (std::uint64_t{1} << 32) + 2),
                    wideGather<long long>("LongLongThreeWhenTruncated", 2, 7, {2, (1LL << 32) + 3, 4}, (1LL << 32) + 3),
                    wideGather<std::int64_t>("Int64FirstOfTwoBadIsTheLeast", 2, 7, {3, 1, 9}, 1),
                    wideGather<std::int64_t>("Int64FirstOfTwoBadIsTheGreatest", 2, 7, {9, 1, 3}, 9),
                    wideGather<std::uint64_t>("UInt64BelowASection", 3, 6, {4, 2, 5}, 2),
                    wideGather<long long>("LongLongBelowASection", 3, 6, {5, 2, 4}, 2)),
    [](const testing::TestParamInfo<WideGatherCase>& param) { return param.param.name; });

// Sections, views of memory, reindexing and gathering, evaluated by the
// compiler.
constexpr int constantViews() {
  BoundedArray a(-2, {7, 0, 54, 0, 15});
  const BoundedSpan middle = a.section(-1, 2);
  middle[0] = 3;
  std::array<int, 3> memory{1, 2, 3};
  const BoundedSpan wrapped(10, memory);
  std::array<int, 2> out{};
  const std::array<int, 2> indexes{1, -2};
  a.gather(indexes, out.begin());
  return middle.reindexed(0)[1] + wrapped.back() + (out[0] * 100) + (out[1] * 1000) + middle.lower();
}
static_assert(constantViews() == 3 + 3 + (0 * 100) + (7 * 1000) - 1);

// An output that grows the very list of indexes moves it: each index is
// read from the list as it is when it is used.
TEST(Gather, AnOutputThatGrowsTheListReadsItWhereItNowIs) {
  const BoundedArray a(-2, {10, 11, 12, 13, 14});
  std::vector<int> indexes{2, -2, 0};
  indexes.shrink_to_fit();  // so that the first write reallocates
  a.gather(indexes, std::back_inserter(indexes));
  EXPECT_EQ(indexes, (std::vector<int>{2, -2, 0, 14, 10, 12}));
}

}  // namespace
