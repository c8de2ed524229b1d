// Arrays and views of several element types, ranks and storage orders, in a
// known state at the marked line, for printers_test.sh to print.
#include <array>
#include <bounded_array>
#include <cstdio>

#include "halves.hpp"

namespace {

struct Point {
  int x;
  double y;
};

using Readings = bounded_array::BasicBoundedArray<double>;
// Higher ranks by names of the program's own, which every compiler writes
// alike in the debug information.
using Grid = bounded_array::BasicBoundedMdArray<double, 2>;
using GridView = bounded_array::BasicBoundedMdSpan<const double, 2>;
using GridColumn = bounded_array::BasicBoundedMdSpan<const double, 1, bounded_array::Strided>;
using Cube = bounded_array::BoundedMdArray<3, bounded_array::ColumnMajor>;
using CubeFace = bounded_array::BoundedMdSpan<2, bounded_array::Strided>;
using Cells = bounded_array::BoundedMdArray<4>;
using Volume = bounded_array::BoundedMdSpan<3>;
// Every range static: the elements held in the array itself, the ranges in
// the type only. Kernel is not square, so that swapped strides show.
using Table = bounded_array::BoundedArrayOf<int, bounded_array::StaticRange<-2, 6>>;
using Kernel = bounded_array::BoundedArrayOf<
    int, bounded_array::Bounds<bounded_array::StaticRange<-1, 2>, bounded_array::StaticRange<0, 2>>,
    bounded_array::ColumnMajor>;
using Box = bounded_array::BoundedArrayOf<
    int, bounded_array::Bounds<bounded_array::StaticRange<0, 2>, bounded_array::StaticRange<-1, 1>,
                               bounded_array::StaticRange<1, 3>>>;
using Reversed = bounded_array::BoundedArrayOf<int, bounded_array::StaticRange<4, 1>>;
using NoKernel = bounded_array::BoundedArrayOf<
    int, bounded_array::Bounds<bounded_array::StaticRange<2, 2>, bounded_array::StaticRange<-1, 2>>>;

}  // namespace

int main() {
  bounded_array::BoundedArray numbers(-2, 6);
  numbers[-2] = 7;
  numbers[0] = 54;
  numbers[5] = -3;
  const bounded_array::BoundedArray empty;
  const bounded_array::BoundedArray emptyAbove(4, 1);
  Readings halves(-1, 3);
  fillWithHalves(halves);
  bounded_array::BasicBoundedArray<Point> points(10, 12);
  points[10] = {1, 2.5};
  points[11] = {-4, 0.125};
  const bounded_array::BoundedArray& alias = numbers;
  const bounded_array::BoundedSpan middle = numbers.section(-1, 2);
  const bounded_array::BasicBoundedSpan<const double> readOnly = halves.reindexed(100);
  const bounded_array::BoundedSpan noElements;
  const bounded_array::BoundedSpan emptySection = numbers.section(3, 3);
  const bounded_array::IndexView indexes = numbers.indexes();
  const bounded_array::IndexView noIndexes = empty.indexes();

  // Each element of grid, cube and deep holds its place in memory, counted
  // from 1, so that a printer that walks them in the wrong order shows it.
  const Grid grid({-1, 2}, {0, 3}, std::array{1, 2, 3, 4, 5, 6, 7, 8, 9});
  Cube cube({0, 2}, {-1, 1}, {1, 3}, std::array{1, 2, 3, 4, 5, 6, 7, 8});
  const Cells deep({0, 1}, {0, 2}, {0, 1}, {5, 7}, std::array{1, 2, 3, 4});
  const GridView corner = grid.block({0, 2}, {1, 3});
  const GridColumn column = grid.slice<1>(2);
  // A view whose indexes are not its children's positions.
  const GridColumn fromOne = grid.reindexed(1, 0).slice<1>(2);
  const CubeFace face = cube.slice<0>(1);
  const Grid noRows({4, 4}, {0, 3});
  const Volume noView;
  // kernel and box hold their places in memory too, as grid does.
  Table table{7, 0, 54, 0, 0, 0, 0, -3};
  const Kernel kernel{1, 2, 3, 4, 5, 6};
  const Box box{1, 2, 3, 4, 5, 6, 7, 8};
  const Reversed reversed;
  const NoKernel noKernel;
  std::printf("%d %d %d %zu %zu\n", table[-2], kernel(1, 1), box(1, 0, 2), reversed.size(), noKernel.size());
  std::printf("%g %d %d %g %g %g %d %zu %zu\n", grid(1, 2), cube(1, 0, 2), deep(0, 1, 0, 6), corner(1, 2), column(0),
              fromOne(1), face(0, 2), noRows.size(), noView.size());
  std::printf("%d %zu %zu %d %d %g %zu %zu %d\n", alias[0], emptyAbove.size(), halves.size(), points[11].x, middle[-1],
              readOnly[100], noElements.size(), emptySection.size(),
              *indexes.begin() + static_cast<int>(noIndexes.empty()));  // GDB stops here
  return 0;
}
