// This library before static ranges: the same filter and table as arrays
// whose ranges are run-time values, for the difference the constants make.
#include <bounded_array>

#include <span>

#include "static_paths.hpp"

namespace static_paths {

double convolveDynamicKernel(std::span<const double> in, std::span<double> out, int n, int m) {
  // Static, so the array is built on the first call only and later calls do not pay for filling
  // it; its ranges remain run-time values all the same.
  static const bounded_array::BasicBoundedMdArray<double, 2> weights(
      {-1, 2}, {-1, 2},
      std::array{kWeights[0][0], kWeights[0][1], kWeights[0][2], kWeights[1][0], kWeights[1][1], kWeights[1][2],
                 kWeights[2][0], kWeights[2][1], kWeights[2][2]});
  const bounded_array::BasicBoundedMdSpan<const double, 2> grid(in, {-1, n + 1}, {-1, m + 1});
  const bounded_array::BasicBoundedMdSpan<double, 2> result(out, {0, n}, {0, m});
  double total = 0;
  for (const int i : result.indexes(0)) {
    for (const int j : result.indexes(1)) {
      double sum = 0;
      for (const int di : weights.indexes(0)) {
        for (const int dj : weights.indexes(1)) {
          // i + di runs from -1 to n and j + dj from -1 to m, which is exactly the grid's range
          // with its ghost ring, so border cells need no special case.
          sum += weights(di, dj) * grid(i + di, j + dj);
        }
      }
      result(i, j) = sum;
      total += sum;
    }
  }
  return total;
}

long lookupDynamic(std::span<const int> keys) {
  // Built once, like the filter. The first argument is the lowest key: table[-2] is kTable[0] = 3
  // and table[5] is kTable[7] = 6.
  static const bounded_array::BoundedArray table(
      -2, {kTable[0], kTable[1], kTable[2], kTable[3], kTable[4], kTable[5], kTable[6], kTable[7]});
  long sum = 0;
  for (const int key : keys) {
    sum += table[key];
  }
  return sum;
}

}  // namespace static_paths
