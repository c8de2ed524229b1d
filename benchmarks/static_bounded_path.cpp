// This library: the filter a static 3 x 3 array over [-1, 2) x [-1, 2), the
// table a static array over [-2, 6), the grid a run-time array over its
// ghost ring; every access checked.
#include <bounded_array>

#include <span>

#include "static_paths.hpp"

namespace static_paths {

namespace {
using Kernel = bounded_array::BoundedArrayOf<
    double, bounded_array::Bounds<bounded_array::StaticRange<-1, 2>, bounded_array::StaticRange<-1, 2>>>;
using Table = bounded_array::BoundedArrayOf<int, bounded_array::StaticRange<-2, 6>>;

constexpr Kernel weights{kWeights[0][0], kWeights[0][1], kWeights[0][2], kWeights[1][0], kWeights[1][1],
                         kWeights[1][2], kWeights[2][0], kWeights[2][1], kWeights[2][2]};
constexpr Table table{kTable[0], kTable[1], kTable[2], kTable[3], kTable[4], kTable[5], kTable[6], kTable[7]};
}  // namespace

double convolveStatic(std::span<const double> in, std::span<double> out, int n, int m) {
  const bounded_array::BasicBoundedMdSpan<const double, 2> grid(in, {-1, n + 1}, {-1, m + 1});
  const bounded_array::BasicBoundedMdSpan<double, 2> result(out, {0, n}, {0, m});
  double total = 0;
  for (const int i : result.indexes(0)) {
    for (const int j : result.indexes(1)) {
      double sum = 0;
      for (const int di : weights.indexes(0)) {
        for (const int dj : weights.indexes(1)) {
          sum += weights(di, dj) * grid(i + di, j + dj);
        }
      }
      result(i, j) = sum;
      total += sum;
    }
  }
  return total;
}

// The window of the grid under the filter at (i, j) is a view with the
// filter's static ranges: checked once, where it is made, and the taps
// over its own indexes not at all.
double convolveStaticWindow(std::span<const double> in, std::span<double> out, int n, int m) {
  const bounded_array::BasicBoundedMdSpan<const double, 2> grid(in, {-1, n + 1}, {-1, m + 1});
  const bounded_array::BasicBoundedMdSpan<double, 2> result(out, {0, n}, {0, m});
  double total = 0;
  for (const int i : result.indexes(0)) {
    for (const int j : result.indexes(1)) {
      const auto window = grid.shifted(weights, i, j);
      double sum = 0;
      for (const int di : weights.indexes(0)) {
        for (const int dj : weights.indexes(1)) {
          sum += weights(di, dj) * window(di, dj);
        }
      }
      result(i, j) = sum;
      total += sum;
    }
  }
  return total;
}

long lookupStatic(std::span<const int> keys) {
  long sum = 0;
  for (const int key : keys) {
    sum += table[key];
  }
  return sum;
}

}  // namespace static_paths
