// A width given to the stream, or in the format options, is each element's:
// every element of every row of arrays and views of rank 1, 2 and 3 is
// padded, and the ranges and braces are not.
#include <bounded_array>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iomanip>
#include <ios>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <version>

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;

// Something printable, written with `width` set on the stream, and what it
// must print; its std::format("{:>width}") must print the same.
struct WidthCase {
  std::string name;
  std::function<void(std::ostream&)> print;
  // Left empty where the library has no std::format; calling it then would throw
  // std::bad_function_call, so the test that uses it sits behind the same macro.
  std::function<std::string(int width)> format;
  int width;
  std::string expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its name instead
// of a dump of the struct's bytes.
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

// Both closures hold their own copy of `printable`, so a case may be made from a temporary. A
// copied view still refers to the elements it was made over, which must outlive the case.
template <class A>
WidthCase widthCase(std::string name, const A& printable, int width, std::string expected) {
  WidthCase c{std::move(name), [printable](std::ostream& out) { out << printable; }, {}, width, std::move(expected)};
#if defined(__cpp_lib_format)
  c.format = [printable](int w) {
    // The width is known only at run time, so the format string is built here and goes to
    // std::vformat. The explicit > matters for strings, which std::format aligns left by default
    // while a stream pads them on the left.
    return std::vformat("{:>" + std::to_string(w) + "}", std::make_format_args(printable));
  };
#endif
  return c;
}

const BoundedMdArray<2> rows({-1, 1}, {0, 3}, std::array{1, 2, 3, 4, 5, 6});
// Listed in storage order, column by column, so that it holds the same grid as `rows` and must
// print the same text.
const BoundedMdArray<2, ColumnMajor> columns({-1, 1}, {0, 3}, std::array{1, 4, 2, 5, 3, 6});
const BoundedMdArray<3> cube({-1, 1}, {-2, 1}, {3, 5}, std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
const BoundedArray line(-2, {7, 0, 54, -3});
// At namespace scope because the StringView case only views it.
const std::vector<std::string> words{"a", "bcd", ""};

const std::vector<WidthCase>& widthCases() {
  // A width is a minimum: 1234 at width 3 is printed whole, and the empty string at width 2
  // becomes two blanks. An empty last dimension still prints its rows, {{}, {}}, while an empty
  // first one prints {}.
  static const std::vector<WidthCase> cases{
      widthCase("Array", line, 3, "[-2, 2): {  7,   0,  54,  -3}"),
      widthCase("ArrayWiderElements", BoundedArray(-1, {1234, -5}), 3, "[-1, 1): {1234,  -5}"),
      widthCase("Section", line.section(-1, 1), 4, "[-1, 1): {   0,   54}"),
      widthCase("EmptyArray", BoundedArray(), 3, "[0, 0): {}"),
      widthCase("StringView", BasicBoundedSpan(1, words), 2, "[1, 4): { a, bcd,   }"),
      widthCase("Doubles", BasicBoundedArray(0, {0.5, -1.25}), 6, "[0, 2): {   0.5,  -1.25}"),
      widthCase("RankOne", BoundedMdArray<1>({-2, 1}, std::array{7, 8, 9}), 3, "[-2, 1): {  7,   8,   9}"),
      widthCase("RowMajor", rows, 3, "[-1, 1) x [0, 3): {{  1,   2,   3}, {  4,   5,   6}}"),
      widthCase("ColumnMajor", columns, 3, "[-1, 1) x [0, 3): {{  1,   2,   3}, {  4,   5,   6}}"),
      widthCase("Rank3", cube, 3,
                "[-1, 1) x [-2, 1) x [3, 5): {{{  1,   2}, {  3,   4}, {  5,   6}}, {{  7,   8}, {  9,  10}, "
                "{ 11,  12}}}"),
      widthCase("Block", rows.block({-1, 1}, {1, 3}), 2, "[-1, 1) x [1, 3): {{ 2,  3}, { 5,  6}}"),
      widthCase("StridedColumn", rows.slice<1>(0), 3, "[-1, 1): {  1,   4}"),
      widthCase("StridedPlane", cube.slice<2>(4), 3, "[-1, 1) x [-2, 1): {{  2,   4,   6}, {  8,  10,  12}}"),
      widthCase("EmptyDimension", BoundedMdArray<2>({-1, 1}, {2, 2}), 3, "[-1, 1) x [2, 2): {{}, {}}"),
      widthCase("EmptyMd", BoundedMdArray<2>(), 3, "[0, 0) x [0, 0): {}"),
      widthCase("ViewOfMemory", BoundedMdSpan<2>(std::span<int>(), {0, 0}, {0, 0}), 3, "[0, 0) x [0, 0): {}"),
  };
  return cases;
}

class PrintingWidth : public testing::TestWithParam<WidthCase> {};

// std::setw(n) pads each element, and is used up: what follows is not.
TEST_P(PrintingWidth, TheStreamsWidthIsEachElements) {
  const WidthCase& c = GetParam();
  std::ostringstream out;
  out << std::setw(c.width);
  c.print(out);
  // A width left over would fall on the '|': after setw(3) it would come out as two blanks and the
  // bar.
  out << '|' << 5;
  EXPECT_EQ(out.str(), c.expected + "|5");
  EXPECT_EQ(out.width(), 0);
}

// The fill and the adjustment apply to each element too, and stay set.
TEST(PrintingWidth, TheFillAndTheAdjustmentAreEachElementsToo) {
  std::ostringstream out;
  // The width is set again before each item because printing uses it up; the fill and adjustment
  // are set once. The block holds 11 and 12, which already fill width 2, and the final 1 comes out
  // as "1.".
  out << std::left << std::setfill('.') << std::setw(3) << rows << ' ' << std::setw(4) << line << ' ' << std::setw(2)
      << cube.block({0, 1}, {0, 1}, {3, 5}) << ' ' << std::setw(2) << 1;
  EXPECT_EQ(out.str(),
            "[-1, 1) x [0, 3): {{1.., 2.., 3..}, {4.., 5.., 6..}} [-2, 2): {7..., 0..., 54.., -3..} "
            "[0, 1) x [0, 1) x [3, 5): {{{11, 12}}} 1.");
}

#if defined(__cpp_lib_format)
TEST_P(PrintingWidth, TheFormatWidthIsEachElements) {
  const WidthCase& c = GetParam();
  EXPECT_EQ(c.format(c.width), c.expected);
}
#endif

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PrintingWidth, testing::ValuesIn(widthCases()),
                         [](const testing::TestParamInfo<WidthCase>& param) { return param.param.name; });

}  // namespace
