// Arrays made from values, and arrays and views printed.
#include <bounded_array>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <forward_list>
#include <iomanip>
#include <iterator>
#include <list>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedSpan;

// No default constructor: made only from values.
struct Label {
  // Being explicit, this constructor never turns a string into a Label silently, so a test that
  // builds Labels from strings shows that the array constructs its elements directly.
  explicit Label(std::string value) : text(std::move(value)) {}
  std::string text;
  bool operator==(const Label&) const = default;
};
static_assert(!std::is_default_constructible_v<Label>);
// Two bounds without a value would need default-made elements, so for Label that constructor must
// not take part at all, rather than fail once it is chosen.
static_assert(!std::is_constructible_v<BasicBoundedArray<Label>, int, int>);
// Braces alone do not pick a constructor that reads them as bounds.
template <class A>
concept BuiltFromThreeInBraces = requires { A{1, 2, 3}; };
template <class A>
concept BuiltFromTwoInBraces = requires { A{-2, 6}; };
static_assert(!BuiltFromThreeInBraces<BoundedArray> && !BuiltFromTwoInBraces<BoundedArray>);
static_assert(!BuiltFromThreeInBraces<BasicBoundedArray<long>>);
// In parentheses the same three ints are accepted, read as lower bound, upper bound and fill
// value.
static_assert(std::is_constructible_v<BoundedArray, int, int, int> && std::is_default_constructible_v<BoundedArray>);

// Neither copied nor moved: made only in place, from an int.
struct Pinned {
  explicit Pinned(int v) : value(v) {}
  Pinned(const Pinned&) = delete;
  Pinned(Pinned&&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  Pinned& operator=(Pinned&&) = delete;
  ~Pinned() = default;
  int value;
};

// The element type deduced from the values.
static_assert(std::same_as<decltype(BasicBoundedArray(-2, {1.5, 2.5})), BasicBoundedArray<double>>);
// The first two arguments are bounds here, so only the fill value decides the element type.
static_assert(std::same_as<decltype(BasicBoundedArray(0, 3, 'x')), BasicBoundedArray<char>>);
static_assert(
    std::same_as<decltype(BasicBoundedArray(1, std::declval<const std::vector<long>&>())), BasicBoundedArray<long>>);
static_assert(std::same_as<decltype(BasicBoundedArray(1, std::declval<BoundedSpan>())), BoundedArray>);

// Pairs each index with its element, so that one comparison checks bounds, order and values
// together. An empty array gives an empty vector whatever its bounds, so tests of empty arrays
// check lower() separately.
template <class T>
std::vector<std::pair<int, T>> indexed(const BasicBoundedArray<T>& a) {
  std::vector<std::pair<int, T>> pairs;
  for (const int i : a.indexes()) {
    pairs.emplace_back(i, a[i]);
  }
  return pairs;
}

TEST(FromValues, AFillValueOverARange) {
  // The upper bound is excluded: [-2, 1) has the three indexes -2, -1 and 0.
  EXPECT_EQ(indexed(BoundedArray(-2, 1, 9)), (std::vector<std::pair<int, int>>{{-2, 9}, {-1, 9}, {0, 9}}));
  EXPECT_TRUE(BoundedArray(4, 1, 9).empty()) << "a reversed range is empty, as for (lower, upper)";
  // A reversed range keeps the lower bound it was given, although it holds nothing.
  EXPECT_EQ(BoundedArray(4, 1, 9).lower(), 4);
  const BasicBoundedArray<Label> labels(5, 7, Label("x"));
  EXPECT_EQ(labels[6], Label("x"));
}

TEST(FromValues, ABracedListStartsAtTheLowerBound) {
  const BoundedArray a(-2, {7, 0, 54});
  EXPECT_EQ(a.lower(), -2);
  // The upper bound follows from the count: -2 + 3 values = 1.
  EXPECT_EQ(a.upper(), 1);
  EXPECT_EQ(indexed(a), (std::vector<std::pair<int, int>>{{-2, 7}, {-1, 0}, {0, 54}}));
  EXPECT_EQ(BoundedArray(3, {}).lower(), 3);
  EXPECT_TRUE(BoundedArray(3, {}).empty());
  // The highest placement two values can have: the upper bound is exactly INT_MAX and the last
  // index is INT_MAX - 1.
  const BasicBoundedArray<Label> labels(INT_MAX - 2, {Label("a"), Label("b")});
  EXPECT_EQ(labels.back(), Label("b"));
  EXPECT_EQ(labels.upper(), INT_MAX);
}

TEST(FromValues, AnyInputRangeIsCopiedInOrder) {
  const std::vector<std::pair<int, int>> expected{{10, 4}, {11, 5}, {12, 6}};
  EXPECT_EQ(indexed(BoundedArray(10, std::vector<int>{4, 5, 6})), expected);
  EXPECT_EQ(indexed(BoundedArray(10, std::list<short>{4, 5, 6})), expected);
  EXPECT_EQ(indexed(BoundedArray(10, std::forward_list<int>{4, 5, 6})), expected) << "forward, not sized";
  // The filter drops 1 to 3 and take keeps 4, 5 and 6. A filtered range has no size to ask for, so
  // the count has to come from walking it.
  EXPECT_EQ(indexed(BoundedArray(
                10, std::views::iota(1, 10) | std::views::filter([](int v) { return v > 3; }) | std::views::take(3))),
            expected);
  std::istringstream text("4 5 6");
  EXPECT_EQ(
      indexed(BoundedArray(10, std::ranges::subrange(std::istream_iterator<int>(text), std::istream_iterator<int>()))),
      expected)
      << "a single pass";
  // Read once into memory that grows as it fills: past its first size, the
  // elements read so far move, in order.
  std::string manyWords;
  // A hundred words from lower bound -50 end at upper bound 50, so index i must hold word number i
  // + 50: index -50 has word0 and index 49 has word99.
  for (int i = 0; i < 100; ++i) {
    manyWords += "word" + std::to_string(i) + ' ';
  }
  std::istringstream wordText(manyWords);
  const BasicBoundedArray<std::string> read(-50, std::views::istream<std::string>(wordText));
  ASSERT_EQ(read.upper(), 50);
  for (const int i : read.indexes()) {
    EXPECT_EQ(read[i], "word" + std::to_string(i + 50));
  }

  BoundedArray source(-2, {1, 2, 3, 4});
  // The new array starts at the bound passed to it, not at the section's own. The section holds 2
  // and 3 at indexes -1 and 0, and the copy holds them at -2 and -1.
  const BoundedArray copied(source.lower(), source.section(-1, 1));
  EXPECT_EQ(indexed(copied), (std::vector<std::pair<int, int>>{{-2, 2}, {-1, 3}}));
  const std::vector<std::string> words{"one", "two"};
  EXPECT_EQ(BasicBoundedArray<Label>(0, words)[1], Label("two"));
  // A range that can be read twice is counted first and each element built
  // in its place, so the elements need not be copyable or movable.
  const BasicBoundedArray<Pinned> pinned(-1, std::forward_list<int>{4, 5});
  EXPECT_EQ(pinned.upper(), 1);
  EXPECT_EQ(pinned[-1].value, 4);
  EXPECT_EQ(pinned[0].value, 5);
}

TEST(FromValues, TooManyValuesForTheIntRangeAreRefused) {
  try {
    const BoundedArray a(INT_MAX - 1, {1, 2});
    // Reached only when nothing was thrown, and then shows the bounds that were wrongly accepted.
    ADD_FAILURE() << "made over [" << a.lower() << ", " << a.upper() << ")";
  } catch (const std::length_error& error) {
    // INT_MAX - 1 plus two values is 2147483648, one more than an int holds. The message gives the
    // sum as computed in a wider type.
    EXPECT_STREQ(error.what(), "BoundedArray upper bound 2147483648 does not fit in int");
  }
  // The low 32 bits of 2^40 are all zero, so a bound cut down to int would become 0 and pass
  // unnoticed. Here and in the next line the full value has to be checked before any narrowing.
  EXPECT_THROW((BoundedArray(-(std::int64_t{1} << 40), std::vector<int>{1})), std::length_error);
  EXPECT_THROW((BoundedArray(0, std::uint64_t{1} << 40, 5)), std::length_error);

  // A sized range too long for any bound: its count, or its end, is named
  // by its true value, never a wrapped one.
  const auto huge = std::views::iota(std::uint64_t{0}, ~std::uint64_t{0});
  // Returns the error text, or a fixed phrase if construction succeeds, so that each case below is
  // a single string comparison.
  const auto refusal = [&huge](int lower) {
    try {
      (void)BoundedArray(lower, huge);
    } catch (const std::length_error& error) {
      return std::string(error.what());
    }
    return std::string("nothing thrown");
  };
  // With a lower bound of 5 the end would be 5 + (2^64 - 1), which not even 64 unsigned bits hold,
  // so the message names the count instead.
  EXPECT_EQ(refusal(5), "BoundedArray count 18446744073709551615 does not fit in int");
  EXPECT_EQ(refusal(INT_MAX), "BoundedArray count 18446744073709551615 does not fit in int");
  EXPECT_EQ(refusal(0), "BoundedArray upper bound 18446744073709551615 does not fit in int");
  // Here the end can be represented, so it is the number named: 2^64 - 1 - 3 =
  // 18446744073709551612.
  EXPECT_EQ(refusal(-3), "BoundedArray upper bound 18446744073709551612 does not fit in int");
}

TEST(FillFrontBack, ReachTheEndsAndEveryElement) {
  BoundedArray a(-2, 3);
  // fill writes all five elements; the two assignments after it then replace only those at -2 and
  // 2.
  a.fill(4);
  a.front() = 1;
  a.back() = 9;
  EXPECT_EQ(indexed(a), (std::vector<std::pair<int, int>>{{-2, 1}, {-1, 4}, {0, 4}, {1, 4}, {2, 9}}));
  EXPECT_EQ(std::as_const(a).front(), 1);
  EXPECT_EQ(std::as_const(a).back(), 9);
  // The check ends the process, so it runs in a child process whose exit code and error output are
  // matched. For an empty array front() reports the lower bound as the bad index.
  EXPECT_EXIT((void)BoundedArray(5, 5).front(), testing::ExitedWithCode(1),
              "bounded_array_values_test.cpp:[0-9]+: BoundedArray index 5 is outside its range \\[5, 5\\)\n$");
  const BoundedArray empty;
  // back() on an empty array also names the lower bound, 0, and not the index before it, -1.
  EXPECT_EXIT((void)empty.back(), testing::ExitedWithCode(1), "index 0 is outside its range \\[0, 0\\)\n$");
}

// Printing: what each form writes, by stream and by std::format.
template <class Printable>
std::string streamed(const Printable& printable) {
  std::ostringstream out;
  out << printable;
  return out.str();
}

TEST(Printing, WritesTheRangeThenTheElements) {
  BoundedArray a(-2, {7, 0, 54, 0, 15, 0, 8, 0});
  EXPECT_EQ(streamed(a), "[-2, 6): {7, 0, 54, 0, 15, 0, 8, 0}");
  EXPECT_EQ(streamed(std::as_const(a).section(0, 3)), "[0, 3): {54, 0, 15}");
  EXPECT_EQ(streamed(a.section(4, 4)), "[4, 4): {}");
  EXPECT_EQ(streamed(BoundedArray()), "[0, 0): {}");
  // The bounds stay exact at the lowest int: INT_MIN + 2 = -2147483646.
  EXPECT_EQ(streamed(BasicBoundedArray(INT_MIN, {0.5, -1.25})), "[-2147483648, -2147483646): {0.5, -1.25}");
  const std::vector<std::string> words{"a b", ""};
  // Strings are written without quotes, so the empty second one leaves nothing between the
  // separator and the closing brace.
  EXPECT_EQ(streamed(BasicBoundedSpan(1, words)), "[1, 3): {a b, }");
}

TEST(Printing, AFailedStreamGetsNothing) {
  std::ostringstream out;
  // The stream has failed before the first write, so neither the array nor the view may leave even
  // a bracket behind.
  out.setstate(std::ios_base::failbit);
  out << BoundedArray(-2, {1, 2}) << BoundedArray().section(0, 0);
  EXPECT_EQ(out.str(), "");
}

TEST(Printing, TheStreamsSettingsApplyToEachElementNotToTheBounds) {
  const BoundedArray a(-2, {255, 0, 16});
  std::ostringstream out;
  // A plain setw would serve only the next item written; here each element is padded to four, so
  // 255 becomes ..ff, while the bounds stay decimal and unpadded. The final 10 prints as a because
  // hex outlives the array.
  out << std::hex << std::setw(4) << std::setfill('.') << a << '|' << 10;
  EXPECT_EQ(out.str(), "[-2, 1): {..ff, ...0, ..10}|a") << "the width is used up, the other settings kept";
  std::wostringstream wide;
  wide << a;
  EXPECT_EQ(wide.str(), L"[-2, 1): {255, 0, 16}");
}

TEST(Printing, AnIndexValueIsItsFullValue) {
  // Both ends of the 64-bit types are tried, since a value held only as signed or only as unsigned
  // would print one of them wrongly.
  EXPECT_EQ(streamed(bounded_array::IndexValue::of(std::int64_t{INT64_MIN})), "-9223372036854775808");
  EXPECT_EQ(streamed(bounded_array::IndexValue::of(~std::uint64_t{0})), "18446744073709551615");
  EXPECT_EQ(streamed(bounded_array::IndexValue::of(0)), "0");
}

#if defined(__cpp_lib_format)
TEST(Printing, FormatWritesWhatTheStreamWrites) {
  BoundedArray a(-2, {7, 0, 54});
  EXPECT_EQ(std::format("{}", a), streamed(a));
  EXPECT_EQ(std::format("{}", a.section(-1, 1)), "[-1, 1): {0, 54}");
  // The format specification goes to each element and not to the bounds: with >3 the 7 is padded
  // to three characters, and with x the 255 becomes ff.
  EXPECT_EQ(std::format("{:>3}|{:x}", a, BoundedArray(0, {255})), "[-2, 1): {  7,   0,  54}|[0, 1): {ff}");
  EXPECT_EQ(std::format("{}", BoundedArray()), "[0, 0): {}");
  EXPECT_EQ(std::format(L"{}", a), L"[-2, 1): {7, 0, 54}");
}
#endif

// Bytes print as numbers, as std::format writes them, so that an array of
// them is one readable line whatever they hold.
TEST(Printing, BytesAreNumbers) {
  const bounded_array::BasicBoundedArray<unsigned char> bytes(-1, {static_cast<unsigned char>(0), '\n', 'A', 255});
  EXPECT_EQ(streamed(bytes), "[-1, 3): {0, 10, 65, 255}");
  // The signed type must keep its sign, so -128 is not printed as 128, and the null and tab
  // characters appear as 0 and 9.
  const bounded_array::BasicBoundedArray<signed char> small(0, {static_cast<signed char>(-128), '\0', '\t'});
  EXPECT_EQ(streamed(small), "[0, 3): {-128, 0, 9}");
  // One row of two columns, both filled with the newline character, prints as one inner pair of
  // braces holding 10 twice.
  bounded_array::BasicBoundedMdArray<unsigned char, 2> grid({0, 1}, {0, 2}, '\n');
  EXPECT_EQ(streamed(grid), "[0, 1) x [0, 2): {{10, 10}}");
#if defined(__cpp_lib_format)
  EXPECT_EQ(std::format("{}", bytes), streamed(bytes));
#endif
}

}  // namespace
