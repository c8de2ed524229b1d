/*
 * Exits 0 only when elements set to their own indexes, -2 to 5, sum to 12.
 */
#include <bounded_array>

#include <cstdio>
#include <numeric>

int main() {
  bounded_array::BoundedArray a(-2, 6);
  for (const int i : a.indexes()) {
    a.element(i) = i;
  }
  const int sum = std::accumulate(a.begin(), a.end(), 0);
  std::printf("sum over [-2, 6): %d\n", sum);
  return sum == 12 ? 0 : 1;
}
