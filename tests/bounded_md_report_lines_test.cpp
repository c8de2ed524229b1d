// The whole report line of every view that fails when it is made: a slice's
// index, a block's range and a shifted range, in each dimension of rank 2
// and rank 3, with the dimension counted from 1, and the facts a handler is
// given for them. Moved bounds are written exactly, 0 as 0, and one whose
// magnitude passes 2^64 - 1 as 18446744073709551615.
#include <bounded_array>

#include <gtest/gtest.h>

#include "report_pattern.hpp"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <source_location>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bounded_array::BasicBoundedMdSpan;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexRange;
using bounded_array::IndexValue;
using bounded_array::Violation;

// The grid's ranges, and the greatest and least 64-bit offsets.
constexpr IndexRange gridRows{-2, 1};
constexpr IndexRange gridColumns{3, 7};
constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

std::string here(int line) { return std::string(__FILE__) + ":" + std::to_string(line) + ": "; }

// A view over any ranges of at most 32 elements, to serve as shifted()'s
// `like`.
std::array<int, 32> likeMemory{};
BasicBoundedMdSpan<const int, 2> like(IndexRange rows, IndexRange columns) {
  // NOLINTNEXTLINE(modernize-return-braced-init-list): the constructor is explicit
  return BasicBoundedMdSpan<const int, 2>(std::span<const int>(likeMemory), rows, columns);
}
BasicBoundedMdSpan<const int, 3> like(IndexRange r0, IndexRange r1, IndexRange r2) {
  // NOLINTNEXTLINE(modernize-return-braced-init-list): the constructor is explicit
  return BasicBoundedMdSpan<const int, 3>(std::span<const int>(likeMemory), r0, r1, r2);
}

// A view made on `line` that fails, the line it must report after
// "<file>:<line>: BoundedArray ", and the rank and dimension (from 0) that
// the handler must be given.
struct LineCase {
  int line;
  std::function<void()> make;
  std::string text;
  std::size_t rank;
  std::size_t dimension;
};

class ReportLines : public testing::Test {
 protected:
  // The index that slice<d>(i) fixes, in each dimension of both ranks.
  std::vector<LineCase> sliceCases() {
    return {
        {__LINE__, [&] { (void)grid.slice<0>(-3); }, "index -3 is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)constGrid.slice<0>(1); }, "index 1 is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)grid.slice<1>(2); }, "index 2 is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)gridView.slice<1>(7); }, "index 7 is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.slice<1>(std::int64_t{1} << 40); },
         "index 1099511627776 is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)cube.slice<0>(-2); }, "index -2 is outside its range [-1, 2) in dimension 1", 3, 0},
        {__LINE__, [&] { (void)cubeView.slice<0>(2); }, "index 2 is outside its range [-1, 2) in dimension 1", 3, 0},
        {__LINE__, [&] { (void)cube.slice<1>(-1); }, "index -1 is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)constCube.slice<1>(2U); }, "index 2 is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)cube.slice<2>(-6); }, "index -6 is outside its range [-5, -2) in dimension 3", 3, 2},
        {__LINE__, [&] { (void)cubeView.slice<2>(std::numeric_limits<std::uint64_t>::max()); },
         "index 18446744073709551615 is outside its range [-5, -2) in dimension 3", 3, 2},
        // A slice of a slice is of rank 2, and counts its own dimensions.
        {__LINE__, [&] { (void)cube.slice<0>(0).slice<1>(-2); },
         "index -2 is outside its range [-5, -2) in dimension 2", 2, 1},
    };
  }

  // A block's range that is not inside its dimension's; the first such
  // dimension is the one reported, and an empty range elsewhere does not
  // excuse one that is out.
  std::vector<LineCase> blockCases() {
    return {
        {__LINE__, [&] { (void)grid.block({-3, 0}, {3, 7}); },
         "section [-3, 0) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)constGrid.block({-2, 2}, {3, 7}); },
         "section [-2, 2) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)grid.block({-2, 1}, {2, 4}); },
         "section [2, 4) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)gridView.block({0, 0}, {6, 8}); },
         "section [6, 8) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.block({5, 6}, {0, 1}); },
         "section [5, 6) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)cube.block({-2, 0}, {0, 2}, {-5, -2}); },
         "section [-2, 0) is outside its range [-1, 2) in dimension 1", 3, 0},
        {__LINE__, [&] { (void)cubeView.block({-1, 3}, {0, 2}, {-5, -2}); },
         "section [-1, 3) is outside its range [-1, 2) in dimension 1", 3, 0},
        {__LINE__, [&] { (void)cube.block({-1, 2}, {-1, 1}, {-5, -2}); },
         "section [-1, 1) is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)constCube.block({0, 1}, {1, 3}, {-5, -2}); },
         "section [1, 3) is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)cube.block({-1, 2}, {0, 2}, {-6, -4}); },
         "section [-6, -4) is outside its range [-5, -2) in dimension 3", 3, 2},
        {__LINE__, [&] { (void)cubeView.block({5, 5}, {0, 2}, {-3, -1}); },
         "section [-3, -1) is outside its range [-5, -2) in dimension 3", 3, 2},
    };
  }

  // shifted() ranges moved out of the grid's. A moved bound of 0 comes from
  // a bound and an offset of opposite signs and equal magnitude; a sum past
  // 2^64 - 1 stops there.
  std::vector<LineCase> shiftedCases() {
    return {
        // Dimension 1: [-2, 1), whose upper bound 1 a range may not pass.
        {__LINE__, [&] { (void)grid.shifted(like({-4, -1}, gridColumns), 4, 0); },
         "section [0, 3) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)grid.shifted(like({-1, 1}, gridColumns), 1, 0); },
         "section [0, 2) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)grid.shifted(like({-1, 2}, gridColumns), -2, 0); },
         "section [-3, 0) is outside its range [-2, 1) in dimension 1", 2, 0},
        {__LINE__, [&] { (void)grid.shifted(like({-5, -2}, gridColumns), 2L, 0); },
         "section [-3, 0) is outside its range [-2, 1) in dimension 1", 2, 0},
        // Dimension 2: [3, 7), so a moved range that ends at 0 is far below.
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {-7, -3}), 0, 3); },
         "section [-4, 0) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {2, 5}), 0, -2); },
         "section [0, 3) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {-3, 0}), 0, std::int64_t{3}); },
         "section [0, 3) is outside its range [3, 7) in dimension 2", 2, 1},
        // An offset that is not an int, moving INT_MIN to exactly 0.
        {__LINE__, [&] { (void)grid.shifted(like({INT_MIN, INT_MIN + 4}, gridColumns), std::int64_t{1} << 31, 0); },
         "section [0, 4) is outside its range [-2, 1) in dimension 1", 2, 0},
        // Offsets whose sum with a bound passes 2^64 - 1: it is written as
        // 2^64 - 1, while a sum that reaches exactly 2^64 - 1 is exact.
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {1, 3}), 0, most); },
         "section [18446744073709551615, 18446744073709551615) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {-1, 2}), 0, most); },
         "section [18446744073709551614, 18446744073709551615) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.shifted(like(gridRows, {-2, 0}), 0, most); },
         "section [18446744073709551613, 18446744073709551615) is outside its range [3, 7) in dimension 2", 2, 1},
        {__LINE__, [&] { (void)grid.shifted(like({INT_MAX - 2, INT_MAX}, gridColumns), most - 1, 0U); },
         "section [18446744073709551615, 18446744073709551615) is outside its range [-2, 1) in dimension 1", 2, 0},
        // The most negative sum has no such stop: it is exact.
        {__LINE__, [&] { (void)grid.shifted(like({INT_MIN, INT_MIN + 1}, gridColumns), least, 0); },
         "section [-9223372039002259456, -9223372039002259455) is outside its range [-2, 1) in dimension 1", 2, 0},
        // Rank 3: every dimension, and the first one out when two are.
        {__LINE__, [&] { (void)cube.shifted(like({-3, 0}, {0, 2}, {-5, -2}), 3, 0, 0); },
         "section [0, 3) is outside its range [-1, 2) in dimension 1", 3, 0},
        {__LINE__, [&] { (void)cube.shifted(like({-1, 2}, {-2, 1}, {-5, -2}), 0, 2, 0); },
         "section [0, 3) is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)cube.shifted(like({-1, 2}, {-2, 0}, {-5, -2}), 0, 1, 0); },
         "section [-1, 1) is outside its range [0, 2) in dimension 2", 3, 1},
        {__LINE__, [&] { (void)constCube.shifted(like({-1, 2}, {0, 2}, {-5, -3}), 0, 0, 3); },
         "section [-2, 0) is outside its range [-5, -2) in dimension 3", 3, 2},
        {__LINE__, [&] { (void)cubeView.shifted(like({-1, 2}, {0, 1}, {1, 3}), 0, 5, -1); },
         "section [5, 6) is outside its range [0, 2) in dimension 2", 3, 1},
    };
  }

 private:
  BoundedMdArray<2> grid = BoundedMdArray<2>(gridRows, gridColumns);
  const BoundedMdArray<2>& constGrid = grid;
  BoundedMdSpan<2> gridView = grid;
  BoundedMdArray<3, ColumnMajor> cube = BoundedMdArray<3, ColumnMajor>({-1, 2}, {0, 2}, {-5, -2});
  const BoundedMdArray<3, ColumnMajor>& constCube = cube;
  BoundedMdSpan<3, ColumnMajor> cubeView = cube;
};

void expectWholeLines(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    EXPECT_EXIT(c.make(), testing::ExitedWithCode(1), wholeReport(here(c.line) + "BoundedArray " + c.text));
  }
}

TEST_F(ReportLines, ASliceIndexNamesItsDimension) { expectWholeLines(sliceCases()); }
TEST_F(ReportLines, ABlockRangeNamesItsDimension) { expectWholeLines(blockCases()); }
TEST_F(ReportLines, AShiftedRangeIsWrittenExactlyOrAt2To64Minus1) { expectWholeLines(shiftedCases()); }

// What a handler is given for a view that fails when it is made: the rank
// and the dimension from 0, whether it is a section, and no list of every
// index, which only an element's report has.
void writeFacts(const Violation& v) {
  std::ostringstream facts;
  facts << v.message() << " | rank " << v.rank << " dimension " << v.axis << " section "
        << (v.sectionEnd ? "yes" : "no") << " indexes " << v.indexes.size() << " ranges " << v.ranges.size();
  std::fprintf(stderr, "%s\n", facts.str().c_str());
  std::_Exit(3);
}

void expectFacts(const std::vector<LineCase>& cases, bool section) {
  for (const LineCase& c : cases) {
    const std::string facts = here(c.line) + "BoundedArray " + c.text + " | rank " + std::to_string(c.rank) +
                              " dimension " + std::to_string(c.dimension) + " section " + (section ? "yes" : "no") +
                              " indexes 0 ranges 0";
    EXPECT_EXIT(
        {
          bounded_array::setViolationHandler(writeFacts);
          c.make();
        },
        testing::ExitedWithCode(3), wholeReport(facts));
  }
}

TEST_F(ReportLines, AHandlerIsGivenTheRankAndTheDimension) {
  expectFacts(sliceCases(), false);
  expectFacts(blockCases(), true);
  expectFacts(shiftedCases(), true);
}

// The line of a Violation as a handler builds it: " in dimension <d>" with
// d counted from 1 for every rank above 1, and nothing for rank 1.
TEST(ViolationMessage, NamesTheDimensionFromOneAboveRankOne) {
  const std::source_location where = std::source_location::current();
  for (const std::size_t rank : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}}) {
    for (std::size_t dimension = 0; dimension < rank; ++dimension) {
      SCOPED_TRACE(testing::Message() << "rank " << rank << ", dimension " << dimension);
      const auto line = [&](const char* text) {
        std::string whole = here(static_cast<int>(where.line()));
        whole += "BoundedArray ";
        whole += text;
        if (rank > 1) {
          whole += " in dimension " + std::to_string(dimension + 1);
        }
        return whole;
      };
      Violation index{IndexValue::of(-7), -5, -2, where};
      index.rank = rank;
      index.axis = dimension;
      EXPECT_EQ(index.message(), line("index -7 is outside its range [-5, -2)"));
      Violation section{IndexValue::of(0), -5, -2, where, IndexValue::of(std::uint64_t{1} << 63)};
      section.rank = rank;
      section.axis = dimension;
      EXPECT_EQ(section.message(), line("section [0, 9223372036854775808) is outside its range [-5, -2)"));
    }
  }
}

}  // namespace
