// The array as a standard range, in constant expressions, and with element
// types other than int.
#include <bounded_array>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BoundedArray;

// These checks run at compile time, so losing a range property stops the build before a test runs.
// The const type is asserted on its own because a concept satisfied by a type says nothing about
// its const form.
static_assert(std::ranges::contiguous_range<BoundedArray>);
static_assert(std::ranges::contiguous_range<const BoundedArray>);
static_assert(std::ranges::sized_range<BoundedArray>);
static_assert(std::ranges::common_range<BoundedArray>);
using Indexes = decltype(BoundedArray().indexes());
static_assert(std::ranges::view<Indexes> && std::ranges::random_access_range<Indexes>);
static_assert(std::ranges::sized_range<Indexes> && std::ranges::common_range<Indexes>,
              "a common range, for the algorithms that take two iterators of one type");
static_assert(std::same_as<decltype(BasicBoundedArray<double, 3>().indexes(2)), Indexes>,
              "indexes(d) gives the same view at every rank");
// This tag is separate from the C++20 concept asserted above: an iterator can model
// std::random_access_iterator and still carry a weaker iterator_category, which is what algorithms
// taking iterator pairs look at.
static_assert(std::same_as<std::iterator_traits<Indexes::Iterator>::iterator_category, std::random_access_iterator_tag>,
              "the parallel algorithms split only ranges they know to be random access");
static_assert(std::same_as<std::ranges::range_value_t<Indexes>, int>);
static_assert(std::ranges::borrowed_range<Indexes>, "an index view refers to no array");
static_assert(std::same_as<decltype(std::ranges::find(BoundedArray(3).indexes(), 1)), Indexes::Iterator>,
              "a search of a temporary array's indexes gives an iterator, not std::ranges::dangling");
static_assert(std::regular<BoundedArray>);
// std::vector moves its elements when it grows only if their move cannot throw; otherwise it
// copies those that are copyable. Losing noexcept here would turn such moves into full copies.
static_assert(std::is_nothrow_move_constructible_v<BoundedArray> && std::is_nothrow_move_assignable_v<BoundedArray>);
static_assert(std::is_nothrow_swappable_v<BoundedArray>);
// The trait tests implicit conversion only, so BoundedArray(3) still compiles while passing a bare
// 3 where an array is expected does not.
static_assert(!std::is_convertible_v<int, BoundedArray>, "a count must not silently become an array");

using MoveOnly = BasicBoundedArray<std::unique_ptr<int>>;
static_assert(std::movable<MoveOnly>);
// The copy operations have to be absent from overload resolution, not just fail when instantiated:
// a copy constructor declared unconditionally would make the trait true and break only where it is
// used.
static_assert(!std::is_copy_constructible_v<MoveOnly> && !std::is_copy_assignable_v<MoveOnly>);

// Everything a caller does with an array, evaluated by the compiler: returns
// the sum of a copy of a sorted, moved, assigned array over [-2, 6).
constexpr int constantWorkout() {
  // Memory allocated during constant evaluation has to be released within it, so a leak in the
  // move, the assignment or a destructor would make the assertion below fail to compile.
  BoundedArray a(-2, 6);
  for (const int i : a.indexes()) {
    // Index -2 gets 12 and index 5 gets 5, a descending order that the sort has to reverse
    // completely.
    a.element(i) = 10 - i;
  }
  std::ranges::sort(a);
  BoundedArray moved = std::move(a);
  // It starts over [0, 3), so the assignment has to replace both the bounds and the number of
  // elements.
  BoundedArray assigned(3);
  assigned = moved;
  const BoundedArray copy = assigned;
  if (!(copy == moved) || !copy.contains(5) || copy.contains(6) || copy.size() != 8) {
    return -1;
  }
  // The sum is 68 in whatever order the elements stand, so the second term checks the sort: the
  // smallest value, 5, must be at index -2 and adds 500. The failure value -1 cannot be mistaken
  // for 568.
  return std::accumulate(copy.begin(), copy.end(), 0) + (copy.element(-2) * 100);
}
static_assert(constantWorkout() == (12 + 11 + 10 + 9 + 8 + 7 + 6 + 5) + 500);

// Counts its copies, so that a constant expression sees that elements are
// value-initialised, copied one by one and destroyed.
struct Counted {
  int copies = 0;
  constexpr Counted() = default;
  constexpr Counted(const Counted& other) : copies(other.copies + 1) {}
  constexpr Counted& operator=(const Counted& other) {
    copies = other.copies + 1;
    return *this;
  }
  // Defaulted moves carry the count over unchanged, so only real copies raise it.
  constexpr Counted(Counted&&) noexcept = default;
  constexpr Counted& operator=(Counted&&) noexcept = default;
  constexpr ~Counted() {}  // NOLINT(modernize-use-equals-default): must not be trivial
};

constexpr bool constantNonTrivialElements() {
  BasicBoundedArray<Counted> a(-1, 2);
  // Traced through the two copies below, 10 becomes 11 in `copy` and 12 in `assigned`, while the
  // untouched element at -1 goes from 0 to 2. An extra or a skipped element copy would change
  // these numbers.
  a.element(1).copies = 10;
  const auto copy = a;
  auto assigned = BasicBoundedArray<Counted>(5);
  assigned = copy;
  return assigned.lower() == -1 && assigned.element(-1).copies == 2 && assigned.element(1).copies == 12;
}
static_assert(constantNonTrivialElements());

// libstdc++ 12's std::string cannot be default-constructed in a constant
// expression under clang; everywhere else it can.
#if !(defined(__clang__) && defined(__GLIBCXX__))
constexpr bool constantStrings() {
  BasicBoundedArray<std::string> words(-1, 2);
  // Index 0 is left unassigned on purpose: it must still be an empty string after the copy.
  words.element(-1) = "a";
  words.element(1) = "c";
  const auto copy = words;
  return copy.element(-1) == "a" && copy.element(0).empty() && copy.element(1) == "c";
}
static_assert(constantStrings());
#endif

// An array over [-2, 6) holding 5, -1, 7, 3, 0, 9, -4, 2.
BoundedArray mixed() {
  BoundedArray a(-2, 6);
  const int values[] = {5, -1, 7, 3, 0, 9, -4, 2};
  // std::ranges::copy does not check its destination, so the list needs no more values than the
  // array has indexes; here both are 8.
  std::ranges::copy(values, a.begin());
  return a;
}

TEST(Ranges, IterationIsInIndexOrder) {
  BoundedArray a = mixed();
  std::vector<int> seen;
  for (const int value : a) {
    seen.push_back(value);
  }
  EXPECT_EQ(seen, (std::vector<int>{5, -1, 7, 3, 0, 9, -4, 2}));
  std::vector<int> indexes;
  for (const int i : a.indexes()) {
    indexes.push_back(i);
    // Adding 2 turns an index into a position in `seen`: index -2 is position 0 and index 5 is
    // position 7.
    EXPECT_EQ(a.element(i), seen[static_cast<std::size_t>(i + 2)]) << "index " << i;
  }
  EXPECT_EQ(indexes, (std::vector<int>{-2, -1, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(std::ranges::size(a.indexes()), 8U);
  EXPECT_EQ(std::vector<int>(a.rbegin(), a.rend()), (std::vector<int>{2, -4, 9, 0, 3, 7, -1, 5}));
  EXPECT_EQ(a.data(), &a.element(-2));
  const std::span<const int> view = std::as_const(a).span();
  EXPECT_EQ(view.data(), a.data());
  EXPECT_EQ(view.size(), 8U);
}

TEST(Ranges, WorkWithStandardAlgorithms) {
  BoundedArray a = mixed();
  std::ranges::sort(a);
  EXPECT_TRUE(std::ranges::is_sorted(a));
  EXPECT_EQ(a.element(-2), -4);
  EXPECT_EQ(a.element(5), 9);
  // Declaring the result with `auto*` compiles only while the array's iterator is a plain pointer.
  const auto* const found = std::ranges::find(a, 3);
  ASSERT_NE(found, a.end());
  // Sorted, the values are -4, -1, 0, 2, 3, 5, 7, 9. The 3 is at offset 4, and adding the lower
  // bound -2 gives index 2.
  EXPECT_EQ(a.lower() + (found - a.begin()), 2);
  EXPECT_EQ(std::ranges::find(a, 42), a.end());
  EXPECT_EQ(a.lower(), -2);
  EXPECT_EQ(a.upper(), 6);
}

TEST(Ranges, EmptyArraysHaveNoIndexesAndNoElements) {
  // The three ways to be empty are the default, equal bounds, and reversed bounds, which are
  // accepted and hold nothing.
  for (const BoundedArray& a : {BoundedArray(), BoundedArray(4, 4), BoundedArray(5, -5)}) {
    EXPECT_TRUE(std::ranges::empty(a.indexes()));
    EXPECT_EQ(std::ranges::size(a.indexes()), 0U);
    EXPECT_EQ(a.begin(), a.end());
    EXPECT_FALSE(a.contains(a.lower()));
  }
}

// The const and the reverse iterators are at the positions of the others.
TEST(Ranges, ConstAndReverseIteratorsAreAtTheSamePositions) {
  // The five arrays cover eight elements, one element at a negative and at a positive lower bound,
  // and two empty arrays with different bounds.
  std::vector<BoundedArray> arrays;
  arrays.push_back(mixed());
  arrays.emplace_back(-2, std::vector<int>{7});
  arrays.emplace_back(3, 4);
  arrays.emplace_back();
  arrays.emplace_back(4, 4);
  for (BoundedArray& a : arrays) {
    SCOPED_TRACE(testing::Message() << "[" << a.lower() << ", " << a.upper() << ")");
    const BoundedArray& c = a;
    const auto size = static_cast<std::ptrdiff_t>(a.size());
    EXPECT_EQ(a.cbegin(), a.begin());
    EXPECT_EQ(a.cend(), a.end());
    EXPECT_EQ(c.cbegin(), c.begin());
    EXPECT_EQ(c.cend(), c.end());
    EXPECT_EQ(a.cend() - a.cbegin(), size);
    EXPECT_TRUE(a.crbegin() == a.rbegin());
    EXPECT_TRUE(a.crend() == a.rend());
    EXPECT_TRUE(c.crbegin() == c.rbegin());
    EXPECT_TRUE(c.crend() == c.rend());
    // A reverse iterator's base() is one position after the element it refers to, so the reverse
    // beginning has the end as its base and the reverse end has the beginning.
    EXPECT_EQ(a.crbegin().base(), a.end());
    EXPECT_EQ(a.crend().base(), a.begin());
    EXPECT_EQ(c.rbegin().base(), c.end());
    EXPECT_EQ(c.rend().base(), c.begin());
    EXPECT_EQ(a.crend() - a.crbegin(), size);
    EXPECT_EQ(std::ranges::cbegin(a), a.begin());
    EXPECT_EQ(std::ranges::cend(a), a.end());
    // An empty array has no element to dereference, so the address checks are left out for it.
    if (!a.empty()) {
      EXPECT_EQ(&*a.crbegin(), &a.back());
      EXPECT_EQ(&*(a.crend() - 1), &a.front());
    }
  }
}

// The indexes of a range as IndexView(first, last) gives them, and as a
// dimension of a view of rank 2 gives them (its loops test both bounds).
TEST(Ranges, IndexViewsCountTheirIndexesAndAReversedOneIsEmpty) {
  struct Case {
    int first;
    int last;
    // Sixty-four bits are needed because [INT_MIN, INT_MAX) has 4294967295 indexes, more than an
    // int can count.
    std::int64_t size;
  };
  // The extreme rows expose 32-bit arithmetic: INT_MIN - INT_MAX wrapped to 32 bits is 1, so the
  // fourth row would seem to have one index instead of none.
  const Case cases[] = {{-2, 6, 8},
                        {5, 3, 0},
                        {3, 3, 0},
                        {INT_MAX, INT_MIN, 0},
                        {INT_MAX - 1, INT_MAX, 1},
                        {INT_MIN, INT_MAX, std::int64_t{UINT32_MAX}}};
  const auto ofDimension = [](const Case& c) {
    // The first dimension is [0, 0), so the view needs no elements and an empty span will do,
    // whatever bounds the second dimension is given.
    const bounded_array::BasicBoundedMdSpan<const int, 2> none(std::span<const int>{}, {0, 0}, {c.first, c.last});
    return none.indexes(1);
  };
  for (const Case& c : cases) {
    for (const bounded_array::IndexView indexes : {bounded_array::IndexView(c.first, c.last), ofDimension(c)}) {
      EXPECT_EQ(static_cast<std::int64_t>(std::ranges::size(indexes)), c.size) << c.first << ", " << c.last;
      // For a sized range this takes the size instead of stepping, so the case with over four
      // billion indexes costs nothing.
      EXPECT_EQ(std::ranges::distance(indexes), c.size) << c.first << ", " << c.last;
      EXPECT_EQ(indexes.begin() - indexes.end(), -c.size) << c.first << ", " << c.last;
      EXPECT_EQ(std::ranges::empty(indexes), c.size == 0) << c.first << ", " << c.last;
      EXPECT_EQ(indexes.begin() == indexes.end(), c.size == 0) << c.first << ", " << c.last;
      EXPECT_EQ(indexes.begin() + static_cast<std::ptrdiff_t>(c.size), indexes.end()) << c.first << ", " << c.last;
      // The steps below visit every index and store it in a vector, so they are limited to the
      // small ranges.
      if (c.size > 0 && c.size < 100) {
        std::vector<int> seen;
        std::ranges::copy(indexes, std::back_inserter(seen));
        ASSERT_EQ(static_cast<std::int64_t>(seen.size()), c.size);
        EXPECT_EQ(seen.front(), c.first);
        EXPECT_EQ(seen.back(), c.last - 1);
        EXPECT_EQ(*(indexes.end() - 1), c.last - 1) << "the end steps back to the last index";
        std::vector<int> backwards(seen.rbegin(), seen.rend());
        EXPECT_TRUE(std::ranges::equal(indexes | std::views::reverse, backwards));
        for (std::size_t k = 0; k < seen.size(); ++k) {
          const auto at = static_cast<std::ptrdiff_t>(k);
          EXPECT_EQ(indexes.begin()[at], seen[k]);
          EXPECT_EQ(indexes[at], seen[k]);
          EXPECT_LT(indexes.begin() + at, indexes.end());
          EXPECT_EQ(indexes.end() - (indexes.begin() + at), c.size - at);
        }
      }
    }
  }
  // The array and its view are gone after this statement. The iterator stays usable because it
  // refers to neither of them.
  const auto found = std::ranges::find(BoundedArray(-2, 6).indexes(), 3);
  EXPECT_EQ(*found, 3);
}

TEST(Contains, MatchesTheHalfOpenRange) {
  const BoundedArray a(-2, 6);
  for (const int i : {-2, 0, 5}) {
    EXPECT_TRUE(a.contains(i)) << i;
  }
  // -3 and 6 are the nearest values on either side; the two extremes would show a comparison that
  // overflows.
  for (const int i : {-3, 6, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(a.contains(i)) << i;
  }
}

TEST(Equality, ComparesBoundsAndElements) {
  const BoundedArray base = mixed();
  BoundedArray changed = mixed();
  changed.element(5) = 0;
  // It holds the same eight values one index higher, so only the bounds can make it unequal to
  // `base`.
  BoundedArray shifted(-1, 7);
  std::ranges::copy(base, shifted.begin());

  EXPECT_EQ(base, mixed());
  EXPECT_NE(base, changed);
  EXPECT_NE(base, shifted) << "equal elements over another range";
  // A reversed pair keeps its lower bound and takes it as its upper bound too, so (3, 1) becomes
  // [3, 3).
  EXPECT_EQ(BoundedArray(3, 3), BoundedArray(3, 1)) << "both empty from 3";
  EXPECT_NE(BoundedArray(0, 0), BoundedArray(3, 3));
}

TEST(ElementTypes, StringsAreValueInitialisedAndCopiedDeeply) {
  BasicBoundedArray<std::string> words(-1, 2);
  EXPECT_TRUE(std::ranges::all_of(words, &std::string::empty));
  // A hundred characters exceed the small-string buffer of the usual standard libraries, so the
  // text is on the heap and a shallow copy would share it.
  words.element(-1) = std::string(100, 'x');
  auto copy = words;
  words.element(-1).clear();
  EXPECT_EQ(copy.element(-1), std::string(100, 'x'));
}

TEST(ElementTypes, MoveOnlyElementsMoveWithTheArray) {
  MoveOnly owners(-1, 1);
  owners.element(-1) = std::make_unique<int>(7);
  const int* const held = owners.element(-1).get();
  MoveOnly taken = std::move(owners);
  // cppcheck-suppress mismatchingContainers ; the pointer moved with the array, which is the point
  EXPECT_EQ(taken.element(-1).get(), held);
  EXPECT_EQ(taken.element(0), nullptr);
  EXPECT_TRUE(owners.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is specified
}

// Throws on the copy that exhausts a shared budget.
struct FragileCopy {
  int* copiesLeft = nullptr;
  int value = 0;
  FragileCopy() = default;
  FragileCopy(const FragileCopy& other) : copiesLeft(other.copiesLeft), value(other.value) {
    // A null pointer means no limit. With a budget of 2, the first two copies lower it to 1 and 0,
    // and the third finds 0 and throws.
    if (copiesLeft != nullptr && (*copiesLeft)-- == 0) {
      throw std::runtime_error("copy failed");
    }
  }
  // Assignment does not draw on the budget, so only copy construction can throw.
  FragileCopy& operator=(const FragileCopy&) = default;
  FragileCopy(FragileCopy&&) noexcept = default;
  FragileCopy& operator=(FragileCopy&&) noexcept = default;
  ~FragileCopy() = default;
};

TEST(ElementTypes, AFailedCopyLeavesTheTargetUnchanged) {
  int copiesLeft = 2;
  BasicBoundedArray<FragileCopy> source(0, 4);
  for (FragileCopy& element : source) {
    element.copiesLeft = &copiesLeft;
    element.value = 1;
  }
  // The target differs from the source in bounds, size and values, so a change made before the
  // failing third copy would show in the checks below.
  BasicBoundedArray<FragileCopy> target(-5, -3);
  target.element(-5).value = 42;

  EXPECT_THROW(target = source, std::runtime_error);
  EXPECT_EQ(target.lower(), -5);
  EXPECT_EQ(target.upper(), -3);
  EXPECT_EQ(target.element(-5).value, 42);
}

}  // namespace
