// Raw C arrays, the baseline: the filter and the table as constant C
// arrays, the grid through pointer arithmetic, nothing checked.
#include <cstddef>
#include <span>

#include "static_paths.hpp"

namespace static_paths {

double convolveRaw(std::span<const double> in, std::span<double> out, int n, int m) {
  const double* const g = in.data();
  double* const o = out.data();
  const std::ptrdiff_t width = m + 2;
  double total = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    for (std::ptrdiff_t j = 0; j < m; ++j) {
      double sum = 0;
      for (std::ptrdiff_t di = 0; di < 3; ++di) {
        for (std::ptrdiff_t dj = 0; dj < 3; ++dj) {
          sum += kWeights[di][dj] * g[((i + di) * width) + j + dj];
        }
      }
      o[(i * m) + j] = sum;
      total += sum;
    }
  }
  return total;
}

long lookupRaw(std::span<const int> keys) {
  long sum = 0;
  for (const int key : keys) {
    sum += kTable[key + 2];
  }
  return sum;
}

}  // namespace static_paths
