// The place a report names, and the arguments that say where: every entry
// point names the line where its call starts, with both compilers, however
// the call is spread over lines; a stray {} is not a place; a dimension
// argument is checked as an index is.
#include <bounded_array>

#include <gtest/gtest.h>

#include "report_pattern.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>

namespace {

using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::IndexRange;
using bounded_array::LocatedIndex;

std::string at(std::uint_least32_t line) { return std::string(__FILE__) + ":" + std::to_string(line) + ": "; }

// A grid over [0, 3) x [0, 4).
// NOLINTNEXTLINE(modernize-return-braced-init-list): the constructor is explicit
BoundedMdArray<2> grid() { return BoundedMdArray<2>({0, 3}, {0, 4}); }

// Each call starts on the line after its constant and goes on over more.
// clang-format off
constexpr std::uint_least32_t elementLine = __LINE__ + 2;
int elementOverLines(const BoundedMdArray<2>& g) {
  return g(0,
           5);
}
constexpr std::uint_least32_t atLine = __LINE__ + 2;
int atOverLines(const BoundedMdArray<2>& g) {
  return g.at(
      1,
      9);
}
constexpr std::uint_least32_t shiftLine = __LINE__ + 2;
int shiftOverLines(const BoundedMdArray<2>& g) {
  return g.shifted(g.block({0, 3}, {0, 4}),
                   0,
                   1)(0, 0);
}
constexpr std::uint_least32_t blockLine = __LINE__ + 2;
int blockOverLines(const BoundedMdArray<2>& g) {
  return g.block({0, 2},
                 {0, 5})(0, 0);
}
constexpr std::uint_least32_t rankOneLine = __LINE__ + 2;
int rankOneOverLines(const BoundedArray& a) {
  return a.element(
      7);
}
// clang-format on

TEST(CallSite, EveryEntryPointNamesTheLineItsCallStartsOn) {
  const auto g = grid();
  EXPECT_EXIT(
      (void)elementOverLines(g), testing::ExitedWithCode(1),
      wholeReport(at(elementLine) + "BoundedArray index (0, 5) is outside its range [0, 3) x [0, 4) in dimension 2"));
  EXPECT_THROW((void)atOverLines(g), bounded_array::IndexError);
  try {
    (void)atOverLines(g);
  } catch (const bounded_array::IndexError& error) {
    EXPECT_EQ(error.where().line(), atLine);
    EXPECT_EQ(error.axis(), 1U);
  }
  EXPECT_EXIT((void)shiftOverLines(g), testing::ExitedWithCode(1),
              wholeReport(at(shiftLine) + "BoundedArray section [1, 5) is outside its range [0, 4) in dimension 2"));
  EXPECT_EXIT((void)blockOverLines(g), testing::ExitedWithCode(1),
              wholeReport(at(blockLine) + "BoundedArray section [0, 5) is outside its range [0, 4) in dimension 2"));
  EXPECT_EXIT((void)rankOneOverLines(BoundedArray(3)), testing::ExitedWithCode(1),
              wholeReport(at(rankOneLine) + "BoundedArray index 7 is outside its range [0, 3)"));
}

// An accessor of the caller's own passes its caller's place on, as the last
// argument or, per index, as LocatedIndex(i, where).
int& forwarded(BoundedMdArray<2>& g, int i, int j, std::source_location where = std::source_location::current()) {
  return g(i, j, where);
}
int& forwardedPerIndex(BoundedMdArray<2>& g, int i, int j,
                       std::source_location where = std::source_location::current()) {
  return g(LocatedIndex(i, where), LocatedIndex(j, where));
}

constexpr std::uint_least32_t forwardedLine = __LINE__ + 1;
void writeForwarded(BoundedMdArray<2>& g) { forwarded(g, 3, 0) = 1; }
constexpr std::uint_least32_t perIndexLine = __LINE__ + 1;
void writeForwardedPerIndex(BoundedMdArray<2>& g) { forwardedPerIndex(g, 0, -1) = 1; }

TEST(CallSite, AnAccessorOfTheCallersOwnNamesItsCaller) {
  auto g = grid();
  EXPECT_EXIT(
      writeForwarded(g), testing::ExitedWithCode(1),
      wholeReport(at(forwardedLine) + "BoundedArray index (3, 0) is outside its range [0, 3) x [0, 4) in dimension 1"));
  EXPECT_EXIT(
      writeForwardedPerIndex(g), testing::ExitedWithCode(1),
      wholeReport(at(perIndexLine) + "BoundedArray index (0, -1) is outside its range [0, 3) x [0, 4) in dimension 2"));
}

// A stray pair of braces where the ranges or indexes end is refused, not
// taken for the place of the call.
template <class G>
concept BlockTakesAStrayBrace = requires(G g) { g.block({0, 2}, {0, 3}, {}); };
template <class G>
concept CallTakesAStrayBrace = requires(G g) { g(0, 0, {}); };
template <class G>
concept AtTakesAStrayBrace = requires(G g) { g.at(0, 0, {}); };
template <class G>
concept ElementTakesAStrayBrace = requires(G g) { g.element(0, 0, {}); };
template <class G>
concept TakesAStrayBrace =
    BlockTakesAStrayBrace<G> || CallTakesAStrayBrace<G> || AtTakesAStrayBrace<G> || ElementTakesAStrayBrace<G>;
static_assert(!TakesAStrayBrace<BoundedMdArray<2>&> && !TakesAStrayBrace<bounded_array::BoundedMdSpan<2>>);
template <class A>
concept RankOneElementTakesAStrayBrace = requires(A a) { a.element(0, {}); };
template <class A>
concept SectionTakesAStrayBrace = requires(A a) { a.section(0, 1, {}); };
template <class A>
concept FrontTakesAStrayBrace = requires(A a) { a.front({}); };
template <class A>
concept LowerTakesAStrayBrace = requires(A a) { a.lower(0, {}); };
static_assert(!RankOneElementTakesAStrayBrace<BoundedArray&> && !SectionTakesAStrayBrace<BoundedArray&> &&
              !FrontTakesAStrayBrace<BoundedArray&> && !LowerTakesAStrayBrace<BoundedArray&>);
// The rank's own number of ranges, with braces, still reads as ranges, and a
// place may be given.
template <class G>
concept TakesItsRanges = requires(G g, std::source_location where) {
  g.block({0, 2}, {0, 3});
  g.block({0, 2}, {0, 3}, where);
  g(0, 0, where);
};
static_assert(TakesItsRanges<BoundedMdArray<2>&>);

// Dimension arguments: any IndexType, checked by value, reported as passed.
constexpr std::uint_least32_t dimensionLine = __LINE__ + 1;
int lowerOfMinusOne(const BoundedMdArray<2>& g) { return g.lower(-1); }
std::size_t extentOfAWideOne(const BoundedMdArray<2>& g) { return g.extent(std::uint64_t{1} << 32U); }
std::ptrdiff_t strideOfTwo(const BoundedMdArray<2>& g) { return g.stride(2); }

TEST(DimensionArgument, IsCheckedAsAnIndexIs) {
  const auto g = grid();
  EXPECT_EQ(g.lower(1U), 0);
  EXPECT_EQ(g.extent(std::int64_t{1}), 4U);
  EXPECT_EQ(g.upper(static_cast<unsigned char>(0)), 3);
  EXPECT_EXIT((void)lowerOfMinusOne(g), testing::ExitedWithCode(1),
              wholeReport(at(dimensionLine) + "BoundedArray dimension -1 is outside its range [0, 2)"));
  EXPECT_EXIT((void)extentOfAWideOne(g), testing::ExitedWithCode(1),
              wholeReport(at(dimensionLine + 1) + "BoundedArray dimension 4294967296 is outside its range [0, 2)"));
  EXPECT_EXIT((void)strideOfTwo(g), testing::ExitedWithCode(1),
              wholeReport(at(dimensionLine + 2) + "BoundedArray dimension 2 is outside its range [0, 2)"));
}
template <class G, class D>
concept TakesDimension = requires(G g, D d) { g.lower(d); };
static_assert(TakesDimension<BoundedMdArray<2>, int> && TakesDimension<BoundedMdArray<2>, std::size_t>);

}  // namespace
