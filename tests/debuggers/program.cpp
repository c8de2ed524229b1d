// Arrays and views of several element types, in a known state at the
// marked line, for printers_test.sh to print.
#include <bounded_array>
#include <cstdio>

#include "halves.hpp"

namespace {

struct Point {
  int x;
  double y;
};

using Readings = bounded_array::BasicBoundedArray<double>;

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
  std::printf("%d %zu %zu %d %d %g %zu %zu %d\n", alias[0], emptyAbove.size(), halves.size(), points[11].x, middle[-1],
              readOnly[100], noElements.size(), emptySection.size(),
              *indexes.begin() + static_cast<int>(noIndexes.empty()));  // GDB stops here
  return 0;
}
