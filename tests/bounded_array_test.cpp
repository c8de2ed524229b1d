#include <bounded_array>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BoundedArray;

// An array made from `made` (a count, or a lower and an upper bound) and the
// range, size and invalid indexes it must have.
struct BoundsCase {
  std::string name;
  std::vector<int> made;
  int lower;
  int upper;
  std::size_t size;
  std::vector<int> invalid;
};

void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

BoundedArray make(const BoundsCase& c) {
  return c.made.size() == 1 ? BoundedArray(c.made[0]) : BoundedArray(c.made[0], c.made[1]);
}

const std::vector<BoundsCase>& boundsCases() {
  static const std::vector<BoundsCase> cases = {
      {"Count5", {5}, 0, 5, 5, {-1, 5}},
      {"Count0", {0}, 0, 0, 0, {0, -1, 1}},
      {"CountNegative", {-3}, 0, 0, 0, {0, -1, -3}},
      {"MinusTwoToSix", {-2, 6}, -2, 6, 8, {-3, 6}},
      {"MinusThreeToMinusOne", {-3, -1}, -3, -1, 2, {-4, -1, 0}},
      {"ThreeToSeven", {3, 7}, 3, 7, 4, {2, 7, 0}},
      {"MinusTwoToMinusTwo", {-2, -2}, -2, -2, 0, {-2, -3, 0}},
      {"Reversed", {3, 2}, 3, 3, 0, {2, 3}},
      {"AtIntMin", {INT_MIN, INT_MIN + 2}, INT_MIN, INT_MIN + 2, 2, {INT_MIN + 2, INT_MAX, 0}},
      {"AtIntMax", {INT_MAX - 2, INT_MAX}, INT_MAX - 2, INT_MAX, 2, {INT_MAX, INT_MAX - 3, INT_MIN, 0}},
      {"SingleAtIntMin", {INT_MIN, INT_MIN + 1}, INT_MIN, INT_MIN + 1, 1, {INT_MIN + 1, INT_MAX}},
      {"SingleAtIntMax", {INT_MAX - 1, INT_MAX}, INT_MAX - 1, INT_MAX, 1, {INT_MAX, INT_MAX - 2, INT_MIN}},
      {"ReversedExtremes", {INT_MAX, INT_MIN}, INT_MAX, INT_MAX, 0, {INT_MIN, INT_MAX, 0}},
  };
  return cases;
}

class Bounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(Bounds, HasTheRangeItWasMadeWith) {
  const BoundsCase& c = GetParam();
  const BoundedArray a = make(c);
  EXPECT_EQ(a.lower(), c.lower);
  EXPECT_EQ(a.upper(), c.upper);
  EXPECT_EQ(a.size(), c.size);
  EXPECT_EQ(a.empty(), c.size == 0);
}

TEST_P(Bounds, EveryValidIndexStartsAtZeroAndKeepsItsOwnValue) {
  const BoundsCase& c = GetParam();
  BoundedArray a = make(c);
  for (std::int64_t i = c.lower; i < c.upper; ++i) {
    EXPECT_EQ(a.element(static_cast<int>(i)), 0) << "index " << i;
  }
  // Distinct values reveal two indexes sharing a slot.
  for (std::int64_t i = c.lower; i < c.upper; ++i) {
    a.element(static_cast<int>(i)) = static_cast<int>((i * 3) + 1);
  }
  for (std::int64_t i = c.lower; i < c.upper; ++i) {
    EXPECT_EQ(std::as_const(a).element(static_cast<int>(i)), static_cast<int>((i * 3) + 1)) << "index " << i;
  }
}

TEST_P(Bounds, EveryInvalidIndexEndsTheProcess) {
  const BoundsCase& c = GetParam();
  BoundedArray a = make(c);
  for (const int index : c.invalid) {
    EXPECT_EXIT((void)a.element(index), testing::ExitedWithCode(1), "BoundedArray index") << "index " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Bounds, testing::ValuesIn(boundsCases()),
                         [](const testing::TestParamInfo<BoundsCase>& param) { return param.param.name; });

// A zero-based reference over a sweep of lower bounds and sizes: the array
// must behave as a vector shifted by its lower bound.
TEST(Oracle, MatchesAShiftedVector) {
  for (int lower = -7; lower <= 7; ++lower) {
    for (int count = 0; count <= 9; ++count) {
      BoundedArray a(lower, lower + count);
      std::vector<int> reference(static_cast<std::size_t>(count));
      ASSERT_EQ(a.size(), reference.size());
      for (int step = 0; step < 3 * count; ++step) {
        const int index = lower + ((step * 5) % count);
        a.element(index) += step;
        reference[static_cast<std::size_t>(index - lower)] += step;
      }
      for (int index = lower; index < lower + count; ++index) {
        ASSERT_EQ(a.element(index), reference[static_cast<std::size_t>(index - lower)])
            << "array over [" << lower << ", " << lower + count << "), index " << index;
      }
    }
  }
}

// An array over [-2, 3) holding -20, -10, 0, 10, 20.
BoundedArray tens() {
  BoundedArray a(-2, 3);
  for (int i = -2; i < 3; ++i) {
    a.element(i) = 10 * i;
  }
  return a;
}

TEST(ValueSemantics, CopiesAreIndependent) {
  BoundedArray original = tens();
  const BoundedArray copy = original;
  BoundedArray assigned(7);
  assigned = original;

  original.element(0) = 99;
  for (const BoundedArray& a : {std::cref(copy), std::cref(assigned)}) {
    EXPECT_EQ(a.lower(), -2);
    EXPECT_EQ(a.upper(), 3);
    EXPECT_EQ(a.element(0), 0);
    EXPECT_EQ(a.element(2), 20);
  }
}

TEST(ValueSemantics, SelfAssignmentKeepsTheElements) {
  BoundedArray a = tens();
  BoundedArray& alias = a;
  a = alias;
  EXPECT_EQ(a.element(-2), -20);
  a = std::move(alias);
  EXPECT_EQ(a.element(-2), -20);
}

TEST(ValueSemantics, MoveTransfersTheElementsAndEmptiesTheSource) {
  BoundedArray source = tens();
  const BoundedArray moved = std::move(source);
  EXPECT_EQ(moved.element(-1), -10);
  EXPECT_EQ(moved.size(), 5U);
  // The moved-from state is specified: empty over [0, 0).
  // NOLINTBEGIN(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(source.lower(), 0);
  EXPECT_EQ(source.upper(), 0);
  // NOLINTEND(bugprone-use-after-move,clang-analyzer-cplusplus.Move)

  BoundedArray target(-9, 9);
  target = tens();
  EXPECT_EQ(target.lower(), -2);
  EXPECT_EQ(target.element(1), 10);
}

// Makes an array of 2^32 - 1 elements of `bytes` each and uses it; no
// overflow in the extent may shrink the request.
template <std::size_t bytes>
void makeHugeArray() {
  const BasicBoundedArray<std::array<char, bytes>> huge(INT_MIN, INT_MAX);
  // Publishing the address keeps the compiler from eliding the allocation.
  const void* first = &huge.element(INT_MIN);
  asm volatile("" : : "r"(first) : "memory");
}

TEST(Allocation, AByteSizeBeyondTheAllocatorsLimitThrowsBadAlloc) {
  // 2^64 bytes: refused by the allocator before any memory is asked for.
  EXPECT_THROW(makeHugeArray<std::size_t{1} << 32U>(), std::bad_alloc);
}

#if defined(__SANITIZE_ADDRESS__)
#define BOUNDED_ARRAY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BOUNDED_ARRAY_UNDER_ASAN 1
#endif
#endif

TEST(Allocation, AByteSizeNoMachineHasThrowsBadAlloc) {
#ifdef BOUNDED_ARRAY_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reports a failed operator new instead of throwing";
#else
  // 2^52 bytes: within the allocator's limit, refused by operator new.
  EXPECT_THROW(makeHugeArray<std::size_t{1} << 20U>(), std::bad_alloc);
#endif
}

// The failure message, checked whole: the regex is anchored at both ends of
// everything the process wrote to standard error.
std::string escapeRegex(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

std::string expectedMessage(std::uint_least32_t line, int index, int lower, int upper) {
  return "^" +
         escapeRegex(std::string(__FILE__) + ":" + std::to_string(line) + ": BoundedArray index " +
                     std::to_string(index) + " is outside its range [" + std::to_string(lower) + ", " +
                     std::to_string(upper) + ")") +
         "\n$";
}

constexpr std::uint_least32_t writeLine = __LINE__ + 1;
void writeAt(BoundedArray& a, int index) { a.element(index) = 1; }

constexpr std::uint_least32_t readLine = __LINE__ + 1;
int readAt(const BoundedArray& a, int index) { return a.element(index); }

TEST(BadIndex, NamesIndexRangeAndCallerThenExitsWithStatusOne) {
  struct Case {
    int lower;
    int upper;
    int index;
  };
  const Case cases[] = {{-2, 6, -3}, {-2, 6, 6}, {0, 5, 5}, {0, 5, -1}, {3, 3, 2}, {INT_MIN, INT_MIN + 1, INT_MAX}};
  for (const Case& c : cases) {
    BoundedArray a(c.lower, c.upper);
    EXPECT_EXIT(writeAt(a, c.index), testing::ExitedWithCode(1), expectedMessage(writeLine, c.index, c.lower, c.upper));
    EXPECT_EXIT((void)readAt(a, c.index), testing::ExitedWithCode(1),
                expectedMessage(readLine, c.index, c.lower, c.upper));
  }
}

}  // namespace
