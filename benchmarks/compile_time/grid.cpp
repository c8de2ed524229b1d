// What a user pays who makes a 2-D array and indexes it.
#include <bounded_array>

int main() {
  bounded_array::BasicBoundedArray<double, 2> grid({-1, 5}, {0, 4});
  grid(0, 1) = 2.0;
  return static_cast<int>(grid(0, 1) + grid(-1, 3));
}
